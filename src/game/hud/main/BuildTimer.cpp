#include "game/hud/main/BuildTimer.h"

#include "engine/display/GpuUtils.h"
#include "engine/objects/Tile.h"
#include "engine/playfield/Iso.h"
#include "game/battle/Battle.h"
#include "managers/buildings/BuildingAppointmentDataVO.h"
#include "managers/data/LocalizationManager.h"
#include "managers/network/TimeManager.h"
#include "platform/scene/BitmapFont.h"
#include "platform/scene/Quad.h"
#include "platform/scene/TextField.h"

namespace driftkin {

namespace {

constexpr int kBarWidth = 104;
constexpr int kBarHeight = 18;
constexpr int kProgressWidth = 100;
constexpr int kProgressHeight = 14;
constexpr std::uint32_t kBarColor = 0x000000;
constexpr std::uint32_t kProgressColor = 0xFFFF00;
constexpr std::uint32_t kTextColor = 0xFFFFFF;
constexpr double kTextBox = 100;
constexpr double kFontSize = 30;
constexpr int kTimeUnits = 2;
/// The bar never shows less than 1 % of its width.
constexpr double kMaxEmptyShare = 0.99;
constexpr double kBarLift = 2;
/// The progress starts 2 pixels inside the bar's left edge, at every zoom.
constexpr double kProgressInset = 4;

/// The timer's fonts are the battle-scroll fonts under names of their own, registered once they exist.
void registerFonts() {
    const std::pair<const char*, const char*> fonts[] = {{BuildTimer::kFontName, Battle::kStatChangeFontName},
                                                         {BuildTimer::kFontNameCyrillic, Battle::kStatChangeCFontName}};
    for (const auto& [name, source] : fonts) {
        if (scene::BitmapFont::find(name)) continue;
        if (const Ref<scene::BitmapFont> font = scene::BitmapFont::find(source))
            scene::BitmapFont::registerFont(font, name);
    }
}

}  // namespace

BuildTimer::BuildTimer(Tile& tile, BuildingAppointmentDataVO& appointment)
    : m_ParentTile(tile), m_BuildingAppoinmentDataVO(appointment) {}

BuildTimer::~BuildTimer() = default;

void BuildTimer::start() {
    scene::Container::start();
    m_Scale = Iso::getScale();
    m_QuadBackgroundBar = GpuUtils::drawQuad(kBarWidth, kBarHeight, kBarColor);
    m_QuadProgressBar = GpuUtils::drawQuad(kProgressWidth, kProgressHeight, kProgressColor);
    m_QuadProgressBar->setScaleX(0);
    addChild(m_QuadBackgroundBar);
    addChild(m_QuadProgressBar);
    m_TimeText = TimeManager::secsToString(remainingSeconds(), kTimeUnits);
    buildText(m_TimeText);
    layout();
    TimeManager::secondTimer().addEventListener(TimeManager::kEventTimer, this, &BuildTimer::onTick);
    m_Ticking = true;
}

Ref<BuildingAppointmentDataVO> BuildTimer::buildingApointmentData() const {
    return m_BuildingAppoinmentDataVO;
}

double BuildTimer::remainingSeconds() const {
    return m_BuildingAppoinmentDataVO ? m_BuildingAppoinmentDataVO->getTimeRemaining(TimeManager::getServerTime()) : 0;
}

double BuildTimer::fill() const {
    if (!m_BuildingAppoinmentDataVO) return 0;
    const double duration = m_BuildingAppoinmentDataVO->getDuration();
    const double share = duration > 0 ? remainingSeconds() / duration : 0;
    return m_Scale * (1 - std::min(share, kMaxEmptyShare));
}

void BuildTimer::buildText(const std::string& text) {
    registerFonts();
    const bool russian = LocalizationManager::getLanguage() == LocalizationManager::kLanguageRussian;
    const std::string font = russian ? kFontNameCyrillic : kFontName;
    if (!m_RemainingTimeTextImage) {
        m_RemainingTimeTextImage = make<scene::TextField>(kTextBox, kTextBox, text, font, kFontSize, kTextColor);
        m_RemainingTimeTextImage->setAutoSize(true);
        addChild(m_RemainingTimeTextImage);
        return;
    }
    m_RemainingTimeTextImage->setFontName(font);
    m_RemainingTimeTextImage->setText(text);
}

// The timer stands on the top of its building. A building's picture stands on the front corner of its footprint, half
// a cell below the point of the tile, and reaches up by the tile's height; measured from a point half a cell above the
// tile instead, the timer would float a cell's depth over its building, where it reads as the time of the building
// behind.
void BuildTimer::layout() {
    const Ref<Tile> tile = m_ParentTile;
    const double y0 = Iso::TILE_H * Iso::getScale() / 2;
    const double tileHeight = tile && !std::isnan(tile->height()) ? tile->height() : 0;
    m_QuadBackgroundBar->setScaleX(m_Scale);
    m_QuadBackgroundBar->setScaleY(m_Scale);
    m_QuadBackgroundBar->setPosition(-m_QuadBackgroundBar->width() / 2, y0 - tileHeight - kBarLift);
    m_QuadProgressBar->setScaleY(m_Scale);
    m_QuadProgressBar->setPosition(
        -(m_QuadBackgroundBar->width() - kProgressInset) / 2,
        m_QuadBackgroundBar->y() + (m_QuadBackgroundBar->height() - m_QuadProgressBar->height()) / 2);
    if (m_RemainingTimeTextImage) {
        m_RemainingTimeTextImage->setScaleX(m_Scale);
        m_RemainingTimeTextImage->setScaleY(m_Scale);
        m_RemainingTimeTextImage->setPosition(-m_RemainingTimeTextImage->width() / 2,
                                              m_QuadBackgroundBar->y() - m_RemainingTimeTextImage->height());
    }
    if (remainingSeconds() > 0) m_QuadProgressBar->setScaleX(fill());
}

void BuildTimer::qvRender() {
    if (!m_QuadBackgroundBar) return;
    m_Scale = Iso::getScale();
    layout();
}

void BuildTimer::onTick() {
    if (!m_BuildingAppoinmentDataVO) return;
    const double remaining = remainingSeconds();
    if (remaining <= 0) {
        if (const Ref<Tile> tile = m_ParentTile) tile->endBuildTimer();
        return;
    }
    try {
        m_QuadProgressBar->setScaleX(fill());
        const std::string text = TimeManager::secsToString(remaining, kTimeUnits);
        if (text != m_TimeText) {
            buildText(text);
            layout();
            m_TimeText = text;
        }
    } catch (const std::exception&) {
        // The old text stays; the next tick tries again.
    }
}

void BuildTimer::cleanup() {
    if (m_Ticking) {
        TimeManager::secondTimer().removeEventListener(TimeManager::kEventTimer, this, &BuildTimer::onTick);
        m_Ticking = false;
    }
    removeChildren(true);
    m_QuadBackgroundBar = nullptr;
    m_QuadProgressBar = nullptr;
    m_RemainingTimeTextImage = nullptr;
    m_ParentTile = nullptr;
    m_BuildingAppoinmentDataVO = nullptr;
}

}  // namespace driftkin
