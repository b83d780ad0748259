/*
 * Lays a text and an icon side by side, centred on the popup's origin, and moves them by the ticks
 * that pass between updates. setStartTime sets the clock before the first update; until the start
 * tick has passed, neither part is a child and nothing is drawn. After that the popup rises, then
 * fades, and isComplete tells the owner when to remove it.
 */
#include "game/battle/view/BattleStatChange.h"

#include "engine/models/Model.h"
#include "engine/models/ModelManager.h"
#include "game/Globals.h"
#include "game/battle/Battle.h"
#include "managers/data/LocalizationManager.h"
#include "platform/scene/BitmapFont.h"
#include "platform/scene/TextField.h"

namespace driftkin {

namespace {

constexpr int kLanguageRussian = 5;
constexpr std::uint32_t kTextColor = 0xFFFFFF;

// s_ImageLoadOptions is shared by all popups, so its size may be multiplied by the global scale
// only once; this flag records that.
bool s_IconSizeScaled = false;

}  // namespace

ModelParams BattleStatChange::s_ImageLoadOptions{
    .targetWidth = 50, .targetHeight = 50, .targetScaleMode = kTargetSizeScaleAspectFit};

double BattleStatChange::measure(const std::string& text, const std::string& font, double size) {
    // A field that sizes itself to its text gives the width.
    const Ref<scene::TextField> field = make<scene::TextField>(1, size * 2, text, font, size);
    field->setAutoSize(true);
    // The inset on the left is counted on both sides: bounds at x 2 with a width of 80 give 84.
    // The minimum of 1 keeps the field from having no width.
    return std::max(field->textBounds().width + field->textBounds().x * 2, 1.0);
}

BattleStatChange::BattleStatChange(const std::string& text, const std::string& iconFile)
    : m_String(text), m_Filename(iconFile) {
    const double scale = Globals::s_GlobalScale;
    if (!std::exchange(s_IconSizeScaled, true)) {
        s_ImageLoadOptions.targetWidth = *s_ImageLoadOptions.targetWidth * scale;
        s_ImageLoadOptions.targetHeight = *s_ImageLoadOptions.targetHeight * scale;
    }
    const std::string font = LocalizationManager::getLanguage() == kLanguageRussian ? Battle::kStatChangeCFontName
                                                                                    : Battle::kStatChangeFontName;
    double width = 0;
    if (!m_String.empty()) {
        const double size = kBaseFontSize * scale;
        m_Text = make<scene::TextField>(measure(m_String, font, size), kBaseTextHeight * scale, m_String, font, size,
                                        kTextColor);
        m_Text->setY(-m_Text->height() / 2);
        width = m_Text->width();
    }
    const double iconWidth = *s_ImageLoadOptions.targetWidth;
    if (!m_Filename.empty()) {
        m_Image = ModelManager::getModel(m_Filename, "", s_ImageLoadOptions);
        m_Image->setY(-*s_ImageLoadOptions.targetHeight / 2);
        width += iconWidth;
    }
    // A text 70 wide and an icon 50 wide make 120: the text starts at -60 and ends at 10, where
    // the icon begins. With one part alone, that part is centred.
    if (m_Text) m_Text->setX(-width / 2);
    if (m_Image) m_Image->setX(width / 2 - iconWidth);
}

void BattleStatChange::setStartTime(int time) {
    m_StartTime = time;
    m_LastTime = time;
}

void BattleStatChange::update(int time) {
    const int elapsed = time - m_LastTime;
    if (time > m_StartTime) {
        if (m_Text && !contains(m_Text)) addChild(m_Text);
        if (m_Image && !contains(m_Image)) addChild(m_Image);
        // Updated tick by tick, the popup first loses a ninth at tick 37 and reaches zero at tick
        // 45, which is kFloatTime.
        if (time > m_StartTime + kFadeTime) setAlpha(std::max(alpha() - elapsed * kFadeSpeed, 0.0));
        setY(y() - kRiseSpeed * elapsed);
    }
    // The time is also kept while the popup waits, so its first visible step covers one update and
    // not the whole delay.
    m_LastTime = time;
}

void BattleStatChange::cleanup() {
    // Only the icon comes from ModelManager and needs this step; a popup with text alone has
    // nothing to do here.
    if (!m_Image) return;
    m_Image->removeFromParent();
    m_Image->cleanup();
    m_Image.reset();
}

}  // namespace driftkin
