/*
 * Keeps the controls over a battle in step with its simulation: speed, usable items, cooldowns and
 * ready attackers are read from there, and the speed is written back on a tap. Icons, counters and
 * ready texts sit in maps keyed by the address of their item or entity, so an entry has to go when
 * its subject does. Icon places and tap cells come from the same arithmetic over `m_UsableItems`,
 * which keeps drawing and hit test in agreement. Item events change the icons and lay the strip
 * out again; `checkItemTimers` adds and moves the counters, and `updateItemTimers` counts them
 * down.
 */
#include "engine/display/GpuUtils.h"
#include "engine/models/Model.h"
#include "engine/models/ModelManager.h"
#include "engine/util/TextUtils.h"
#include "game/Debug.h"
#include "game/Globals.h"
#include "game/battle/Battle.h"
#include "game/battle/BattleEvent.h"
#include "game/battle/BattleItem.h"
#include "game/battle/entities/BattleEntity.h"
#include "game/battle/simulation/TimeActiveSimulation.h"
#include "game/battle/view/BattleElementWheel.h"
#include "game/battle/view/BattleReadyText.h"
#include "game/battle/view/BattleView.h"
#include "managers/DialogManager.h"
#include "managers/data/LocalizationManager.h"
#include "managers/sound/SoundManager.h"
#include "platform/display/MovieClip.h"
#include "platform/display/SymbolLibrary.h"
#include "platform/display/TextField.h"
#include "platform/scene/Events.h"
#include "platform/scene/Filter.h"
#include "platform/scene/Image.h"
#include "platform/scene/Stage.h"
#include "platform/scene/TextField.h"

// The speed button, the item strip with its cooldowns, the ready texts, the element chart and the name labels.

namespace driftkin {

namespace {

// Added to the point of the entity's slot, in stage pixels; the global scale is not applied to
// them.
constexpr double kReadyTextOffsetX = 40;
constexpr double kReadyTextOffsetY = 64;
constexpr double kCounterBox = 100;
constexpr double kCounterFontSize = 36;
constexpr double kDarkening = -0.8;
constexpr double kFadedAlpha = 0.3;
constexpr double kNameScale = 1.4;
// Measured upwards from the bottom edge of the stage to the top of a name label.
constexpr double kNameTop = 50;

double stageWidth() {
    return Globals::stage->stageWidth();
}

double stageHeight() {
    return Globals::stage->stageHeight();
}

/// Each text in the font that has its letters, shrunk until it fits its box, as the HUD's texts are.
void fitTexts(display::DisplayObject& object) {
    // Empty fields are passed over. The font is chosen before the resize because the measured size
    // of a text depends on its font.
    if (auto* field = dynamic_cast<display::TextField*>(&object); field && !field->text().empty()) {
        TextUtils::selectWhichTextFormatForTextField(field->text(), *field);
        TextUtils::resizeTextToTextfield(*field);
    }
    // Descends through nested containers, so a text at whatever depth of the symbol gets fitted.
    if (auto* container = dynamic_cast<display::DisplayObjectContainer*>(&object)) {
        for (int i = 0; i < container->numChildren(); ++i) fitTexts(*container->getChildAt(i));
    }
}

// A null picture gives an empty container instead of a null one, so callers can place the face and
// listen on it regardless. It starts hidden; `showSpeedButton` decides which face is seen.
Ref<scene::Container> speedFace(const Ref<DisposableImage>& picture) {
    const Ref<scene::Container> face = make<scene::Container>();
    if (picture) face->addChild(picture);
    face->setScaleX(face->scaleX() * Globals::s_GlobalScale);
    face->setScaleY(face->scaleY() * Globals::s_GlobalScale);
    face->setVisible(false);
    return face;
}

}  // namespace

Ref<DisposableImage> BattleView::pictureOfControl(const std::string& symbol) {
    if (!display::hasSymbol(symbol)) {
        Debug::error(fmt::format("The symbol {} is missing", symbol));
        return nullptr;
    }
    const Ref<display::MovieClip> clip = display::createSymbol(symbol);
    // Translation comes before fitting, since `fitTexts` measures the words the fields hold at
    // that moment.
    LocalizationManager::localizeChildren(*clip);
    // The words of another language may be longer than the button was drawn for.
    fitTexts(*clip);
    // Converted last, so that the picture is taken from the translated and fitted clip.
    return GpuUtils::fromClassicDisplayObject(*clip);
}

// ---- Speed button ----

void BattleView::buildSpeedButtons() {
    m_SpeedOneButton = speedFace(pictureOfControl("SpeedOneButtonMC"));
    m_SpeedTwoButton = speedFace(pictureOfControl("SpeedTwoButtonMC"));
    m_SpeedFourButton = speedFace(pictureOfControl("SpeedFourButtonMC"));
    // All three faces share one spot, centred by the width of the first, so that changing speed
    // looks like one button changing its face.
    const double x = stageWidth() / 2 - m_SpeedOneButton->width() / 2;
    const double y = kSpeedButtonTop * stageHeight();
    for (const Ref<scene::Container>& face : {m_SpeedOneButton, m_SpeedTwoButton, m_SpeedFourButton}) {
        face->setPosition(x, y);
        m_TouchableHud->addChild(face);
        face->addEventListener(scene::TouchEvent::kTouch, this, &BattleView::onSpeedTouch);
    }
}

// Each face has this same listener, so the handler looks for the visible one and acts when a touch
// on it ends. An open dialog blocks the button.
void BattleView::onSpeedTouch(const scene::TouchEvent& event) {
    if (DialogManager::hasDialog()) return;
    for (const Ref<scene::Container>& face : {m_SpeedOneButton, m_SpeedTwoButton, m_SpeedFourButton}) {
        if (!face || !face->visible()) continue;
        if (!event.getTouch(*face, scene::TouchPhase::kEnded)) continue;
        const int speed = m_Simulation.getBattleSpeed();
        // Cycles 1, 2, 4 and back to 1; another speed is left as it is.
        const int next = speed == 1 ? 2 : speed == 2 ? 4 : speed == 4 ? 1 : speed;
        m_Simulation.setBattleSpeed(next);
        SoundManager::stopSoundByName(kCountdownSound);
        // Must follow `setBattleSpeed`, because the face is picked from the simulation's current
        // speed.
        showSpeedButton();
        // Leaving here matters: the next face has just become visible, and going on with the loop
        // would test it against the same touch and could advance the speed twice.
        return;
    }
}

void BattleView::setSpeedOptionsAvailable(bool available) {
    if (available) {
        showSpeedButton();
    } else {
        hideSpeedButton();
    }
}

// Hides every face first, so at most one is visible. A speed other than 1, 2 or 4 has no face and
// leaves the button hidden. The faces must have been built, as they are used here without a null
// check.
void BattleView::showSpeedButton() {
    hideSpeedButton();
    switch (m_Simulation.getBattleSpeed()) {
        case 1: m_SpeedOneButton->setVisible(true); break;
        case 2: m_SpeedTwoButton->setVisible(true); break;
        case 4: m_SpeedFourButton->setVisible(true); break;
        default: break;
    }
}

void BattleView::hideSpeedButton() {
    for (const Ref<scene::Container>& face : {m_SpeedOneButton, m_SpeedTwoButton, m_SpeedFourButton}) {
        if (face) face->setVisible(false);
    }
}

// ---- Element chart ----

void BattleView::buildElementChart() {
    m_ElementChart = make<BattleElementWheel>();
    m_ElementChart->setPosition(stageWidth() / 2 - m_ElementChart->width() / 2, kElementChartTop);
    m_DisplayHud->addChild(m_ElementChart);
}

// The chart is positioned by its top-left corner, so half its size is added to give its middle.
// Needs `buildElementChart` to have run.
Point BattleView::getElementChartPos() const {
    return {m_ElementChart->x() + m_ElementChart->width() / 2, m_ElementChart->y() + m_ElementChart->height() / 2};
}

// ---- Ready texts ----

void BattleView::updateReadyTexts() {
    const int time = m_Simulation.getBattleTime();
    for (BattleEntity* entity : m_Simulation.getActiveEntities(1)) {
        IBattleAttacker* attacker = entity->asAttacker();
        if (!attacker) continue;
        if (attacker->isAttackReady(time) && !attacker->getTarget() && !entity->isAtbFrozen()) {
            // An entity that already has its text is skipped, so the sound plays once when it
            // becomes ready and not at every update.
            if (m_ReadyTexts.contains(entity)) continue;
            const Ref<BattleReadyText> text = make<BattleReadyText>();
            const Point point = getScreenPosition(entity->getSide(), entity->getPosition());
            text->setPosition(point.x + kReadyTextOffsetX, point.y + kReadyTextOffsetY);
            m_DisplayHud->addChild(text);
            m_ReadyTexts[entity] = text;
            SoundManager::play(kReadySound);
        } else {
            removeReadyText(*entity);
        }
    }
}

void BattleView::removeReadyText(const BattleEntity& entity) {
    const auto found = m_ReadyTexts.find(&entity);
    if (found == m_ReadyTexts.end()) return;
    // This reference keeps the text alive after the map entry is erased, for the two calls below.
    const Ref<BattleReadyText> text = found->second;
    m_ReadyTexts.erase(found);
    text->cleanup();
    text->removeFromParent(true);
}

// ---- Items ----

void BattleView::onItemAdded(const BattleEvent& event) {
    if (!event.m_Item) return;
    BattleItem& item = *event.m_Item;
    const std::string file = item.getFilename();
    if (!file.empty()) {
        const Ref<Model> icon = ModelManager::getModel(file);
        const double side = kItemSize * Globals::s_GlobalScale;
        icon->setWidthHeight(side, side, kTargetSizeScaleAspectFit);
        m_ItemHash[&item] = icon;
        m_DisplayItems->addChild(icon);
    }
    // Also needed for an item without a file name: it gets no icon but still takes a slot, and so
    // shifts the others.
    placeItems();
}

void BattleView::onItemRemoved(const BattleEvent& event) {
    if (!event.m_Item) return;
    const BattleItem& item = *event.m_Item;
    if (const auto found = m_ItemHash.find(&item); found != m_ItemHash.end()) {
        const Ref<Model> icon = found->second;
        // Erased before `removeItemTimer` runs, which then finds no icon and leaves the cleaned-up
        // model's filter alone.
        m_ItemHash.erase(found);
        icon->removeFromParent();
        icon->cleanup();
    }
    removeItemTimer(item);
    placeItems();
    // The slots may have moved, so the remaining counters are centred again to follow their icons.
    checkItemTimers();
}

// An icon is drawn from its top-left corner, so its box is centred on its slot's point: placed at the point itself, it
// would hang below the stage's bottom edge and beside its tap cell.
void BattleView::placeItems() {
    const auto& items = m_Simulation.m_UsableItems;
    const double half = kItemSize * Globals::s_GlobalScale / 2;
    for (int index = 0; index < std::ssize(items); ++index) {
        if (const Ref<Model> icon = getItemGraphic(*items[index])) {
            const Point point = getScreenPositionForItemIndex(index);
            icon->setPosition(point.x - half, point.y - half);
        }
    }
}

// The strip is laid out in plain pixels, so that taps find the icons where they are drawn at every scale.
Point BattleView::getScreenPositionForItemIndex(int index) const {
    const double count = static_cast<double>(m_Simulation.m_UsableItems.size());
    return {stageWidth() / 2 - kItemSpacingX * (count - 1) / 2 + kItemSpacingX * index, stageHeight() + kItemOffsetY};
}

Point BattleView::getScreenPositionFromItem(const BattleItem& item) const {
    const auto& items = m_Simulation.m_UsableItems;
    const auto found = std::ranges::find_if(items, [&](const Ref<BattleItem>& entry) { return entry.get() == &item; });
    // An item that is not in the strip gets index -1, a point one spacing to the left of the first
    // slot.
    return getScreenPositionForItemIndex(found == items.end() ? -1 : static_cast<int>(found - items.begin()));
}

BattleItem* BattleView::getItemAtScreenPosition(double x, double y) const {
    const auto& items = m_Simulation.m_UsableItems;
    const double count = static_cast<double>(items.size());
    if (items.empty()) return nullptr;
    // The band reaches from 40 px above the row to the bottom of the stage.
    if (y < stageHeight() - kItemClickY || y > stageHeight()) return nullptr;
    // Turns x into slot units, where each cell reaches half a spacing to both sides of its point.
    // With three items on a stage 800 wide, x = 250 gives 0, x = 349 gives 0.99 (still slot 0) and
    // x = 350 gives 1.
    const double u = (x - stageWidth() / 2 + kItemSpacingX * (count - 1) / 2 + kItemSpacingX / 2) / kItemSpacingX;
    // Keeps the floored value a valid index; at u equal to the count, the tap is already past the
    // last cell.
    if (u < 0 || u >= count) return nullptr;
    return items[static_cast<std::size_t>(std::floor(u))].get();
}

Ref<Model> BattleView::getItemGraphic(const BattleItem& item) const {
    const auto found = m_ItemHash.find(&item);
    return found == m_ItemHash.end() ? nullptr : found->second;
}

// Works on alpha alone, so it combines with the darkening filter of a cooldown and neither undoes
// the other.
void BattleView::fadeItem(const BattleItem& item) {
    if (const Ref<Model> icon = getItemGraphic(item)) icon->setAlpha(kFadedAlpha);
}

void BattleView::unfadeItem(const BattleItem& item) {
    if (const Ref<Model> icon = getItemGraphic(item)) icon->setAlpha(1);
}

// Goes by the icons, so an item without one gets no counter here. `addItemTimer` changes
// `m_ItemTimers` and not the map being walked.
void BattleView::checkItemTimers() {
    for (const auto& [item, icon] : m_ItemHash) {
        const auto timer = m_ItemTimers.find(item);
        if (timer == m_ItemTimers.end() && m_Simulation.getItemCooldown(*item) != 0) {
            addItemTimer(*const_cast<BattleItem*>(item));
        } else if (timer != m_ItemTimers.end()) {
            centreCounterOnSlot(*timer->second, *item);
        }
    }
}

// The icon's position is its top-left corner (see `placeItems`); its middle is its slot's point.
void BattleView::centreCounterOnSlot(scene::TextField& counter, const BattleItem& item) const {
    const Point slot = getScreenPositionFromItem(item);
    counter.setPosition(slot.x - counter.width() / 2, slot.y - counter.height() / 2);
}

// Call it for an item that has no counter yet: a second one would take over the map entry while
// the first stayed on display. The "999" stands until `updateItemTimers` writes the time left.
Ref<scene::TextField> BattleView::addItemTimer(BattleItem& item) {
    const Ref<scene::TextField> counter =
        make<scene::TextField>(kCounterBox, kCounterBox, "999", Battle::kCooldownFontName, kCounterFontSize, 0xFFFFFF);
    m_DisplayItems->addChild(counter);
    m_ItemTimers[&item] = counter;
    if (const Ref<Model> icon = getItemGraphic(item)) {
        centreCounterOnSlot(*counter, item);
        const Ref<scene::ColorMatrixFilter> darker = make<scene::ColorMatrixFilter>();
        darker->adjustBrightness(kDarkening);
        icon->setFilter(darker);
    }
    return counter;
}

void BattleView::updateItemTimers() {
    // Loops over a copy, because `removeItemTimer` erases from `m_ItemTimers` on the way.
    for (const auto& [item, counter] : std::map(m_ItemTimers)) {
        const int remaining = m_Simulation.getItemCooldown(*item);
        if (remaining > 0) {
            // Rounds up to whole seconds, so a running cooldown never shows 0. At 30 frames a
            // second, 31 frames left show 2, and 30 down to 1 show 1.
            counter->setText(std::to_string((remaining + Globals::kFrameRate - 1) / Globals::kFrameRate));
        } else {
            removeItemTimer(*item);
        }
    }
}

void BattleView::removeItemTimer(const BattleItem& item) {
    const auto found = m_ItemTimers.find(&item);
    if (found == m_ItemTimers.end()) return;
    found->second->removeFromParent(true);
    m_ItemTimers.erase(found);
    // Clearing the filter gives the icon back its brightness from before the cooldown.
    if (const Ref<Model> icon = getItemGraphic(item)) icon->setFilter(nullptr);
}

void BattleView::removeAllItemTimers() {
    for (const auto& [item, counter] : std::map(m_ItemTimers)) removeItemTimer(*item);
}

// ---- Names ----

void BattleView::setPlayersNames(const std::string& leftName, const std::string& rightName) {
    const auto label = [&](Ref<scene::Image>& image, const std::string& name, double centre) {
        if (image) image->removeFromParent(true);
        image = make<scene::Image>(GpuUtils::textureFromText(name));
        image->setScaleX(image->scaleX() * kNameScale * Globals::s_GlobalScale);
        image->setScaleY(image->scaleY() * kNameScale * Globals::s_GlobalScale);
        // Set after the scaling, because the width used for centring has to be the scaled one.
        image->setPosition(centre - image->width() / 2, stageHeight() - kNameTop);
        image->setVisible(true);
        m_PlayersNames->addChild(image);
    };
    label(m_LeftPlayerName, leftName, stageWidth() / 5);
    label(m_RightPlayerName, rightName, 4 * stageWidth() / 5);
}

}  // namespace driftkin
