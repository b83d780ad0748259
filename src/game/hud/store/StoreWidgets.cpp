/*
 * Fills the store's main page and its scrolling item lists from the catalogue that StoreManager
 * holds. StoreMain binds each catalogue tab that has a button in the art to that button. A tap
 * stores the button in `m_TargetTab` and then dispatches an event, so a listener can ask
 * `targetTab` which tab was meant; sub-tab cells in StoreItems work the same way. StoreItems
 * measures its grid once from the art's placeholders, then clears and rebuilds its cells on each
 * display update that finds a bound tab. Names bound while filling are remembered, because cleanup
 * has to remove the same bindings.
 */
#include "game/hud/store/StoreWidgets.h"

#include <cmath>

#include "engine/events/ButtonMouseEvent.h"
#include "engine/tags/RewardTag.h"
#include "engine/tags/TileTag.h"
#include "game/Globals.h"
#include "game/hud/HudEvent.h"
#include "game/hud/HudManager.h"
#include "game/player/Player.h"
#include "managers/missions/EventManager.h"
#include "managers/store/StoreItemVO.h"
#include "managers/store/StoreManager.h"
#include "managers/store/StoreTabVO.h"
#include "managers/tutorial/TutorialManager.h"
#include "managers/tutorial/TutorialTargets.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Stage.h"
#include "platform/display/SymbolLibrary.h"

namespace driftkin {
namespace {

constexpr char kBuildingsLink[] = "buildings";
// The comparison is strict: a stage 767 high gets one row on iOS, one of exactly 768 keeps two.
constexpr int kStageHeightForOneRow = 768;

// Null for an item with no reward or with several, so `isAtLimit` does not judge a bundle by what
// one of its parts would upgrade.
Ref<RewardTag> onlyReward(const StoreItemVO& item) {
    return item.m_Rewards.size() == 1 ? item.m_Rewards.front() : nullptr;
}

}  // namespace

// ---- StoreMain ----

StoreMain::StoreMain(display::DisplayObject& display, const Ref<HudElement>& parent) : HudElement(display, parent) {}

// The display list is asked first, so a tab whose button is missing from the art gives null before
// `findChild` is reached. Callers take null to mean that the tab is not on this page.
Ref<ButtonElement> StoreMain::buttonOf(const StoreTabVO& tab) const {
    if (tab.m_UiLink.empty()) return nullptr;
    const auto container = getDisplayAsContainer();
    if (!container || !container->getChildByName(tab.m_UiLink)) return nullptr;
    return findChild<ButtonElement>(tab.m_UiLink);
}

void StoreMain::initVariablesInternal() {
    for (const Ref<StoreTabVO>& tab : StoreManager::s_Tabs) {
        const Ref<ButtonElement> button = buttonOf(*tab);
        // Two tabs can name the same button. The first in catalogue order keeps it; a later one is
        // skipped, so the button gets one binding and one click function.
        if (!button || std::ranges::find(m_Tabs, button) != m_Tabs.end()) continue;
        addVariable(tab, kValueStoreTab, tab->m_UiLink);
        m_BoundNames.push_back(tab->m_UiLink);
        button->addClickFunction(weakly(this, &StoreMain::onTabClick));
        m_Tabs.push_back(button);
        m_TabsShown.push_back(tab);
    }
    HudElement::initVariablesInternal();
}

void StoreMain::onTabClick(ButtonMouseEvent& event) {
    m_TargetTab = event.targetButton();
    dispatchEvent(HudEvent(kEventOnTabSelected));
}

// Compares buttons rather than reading the binding. When two tabs share a button, this returns the
// first in catalogue order, the same one that `initVariablesInternal` bound.
Ref<StoreTabVO> StoreMain::targetTab() const {
    if (!m_TargetTab) return nullptr;
    for (const Ref<StoreTabVO>& tab : StoreManager::s_Tabs) {
        if (buttonOf(*tab) == m_TargetTab) return tab;
    }
    return nullptr;
}

void StoreMain::findItemInTab(const StoreItemVO& item) {
    for (const Ref<StoreTabVO>& tab : StoreManager::s_Tabs) {
        const Ref<ButtonElement> button = buttonOf(*tab);
        if (!button) continue;
        const bool lists = std::ranges::any_of(tab->m_Items, [&](const auto& entry) { return entry->m_Id == item.id; });
        if (!lists) continue;
        m_TargetTab = button;
        return;
    }
}

void StoreMain::onShow() {
    for (const Ref<StoreTabVO>& tab : StoreManager::s_Tabs) {
        if (tab->m_UiLink != kBuildingsLink) continue;
        if (const Ref<ButtonElement> button = buttonOf(*tab)) {
            TutorialManager::addTarget(TutorialTargets::kTargetBuildingTab, button->getDisplay());
            // Set only when a target was really added, so that `onHide` removes nothing it did not
            // register.
            m_TutorialTarget = true;
        }
        return;
    }
}

void StoreMain::onHide() {
    if (!m_TutorialTarget) return;
    TutorialManager::removeTarget(TutorialTargets::kTargetBuildingTab);
    m_TutorialTarget = false;
}

void StoreMain::cleanupInternal() {
    // The exchange empties the member before the loop runs, so a second cleanup finds nothing left
    // to remove.
    for (const std::string& name : std::exchange(m_BoundNames, {})) removeVariable(kValueStoreTab, name);
    for (const Ref<ButtonElement>& button : std::exchange(m_Tabs, {})) button->removeClickFunction();
    m_TabsShown.clear();
    // Covers a page that is torn down while still showing, whose tutorial target would otherwise
    // stay registered with a dead button.
    onHide();
    m_TargetTab = nullptr;
    HudElement::cleanupInternal();
}

// ---- StoreItems ----

StoreItems::StoreItems(display::DisplayObject& display, const Ref<HudElement>& parent)
    : ScrollCollection(display, parent, kDirectionX) {
    const auto container = getDisplayAsContainer();
    if (!container) return;
    bool first = true;
    // Iterates over a copy, since `removeFromParent` changes the container's child list during the
    // loop.
    for (const Ref<display::DisplayObject>& child : std::vector(container->children())) {
        if (child->linkageName() != kItemSymbol) continue;
        if (first) {
            m_OffsetX = child->x();
            m_OffsetY = child->y();
            m_ScaleX = child->scaleX();
            m_ScaleY = child->scaleY();
            m_RowCount = 1;
            // The first placeholder sets the origin and the scale. The later ones only refine the
            // pitch, or move the origin when they lie further left.
            first = false;
        } else if (child->x() < m_OffsetX) {
            // The origin moves to the leftmost placeholder and the row step is measured from
            // there. With placeholders at (300, 20) and then (100, 220), the pitch becomes 200,
            // the row step 20 - 220 = -200 and the origin (100, 220), so the second cell of a
            // column lands at y 20.
            const double d = m_OffsetX - child->x();
            if (d < m_SpaceX) {
                m_SpaceX = d;
                m_SpaceY = m_OffsetY - child->y();
            }
            m_OffsetX = child->x();
            m_OffsetY = child->y();
        } else {
            const double d = child->x() - m_OffsetX;
            // The smallest horizontal gap wins. The pitch starts at 1000, so a gap of 1000 or more
            // is ignored.
            if (d < m_SpaceX) {
                m_SpaceX = d;
                m_SpaceY = child->y() - m_OffsetY;
            }
        }
        child->removeFromParent();
    }
}

void StoreItems::initVariablesInternal() {
    if (m_Display->x() == kShiftedListX && m_Display->parent()) {
        // The parent's x is in stage units and is divided by the global scale first: a parent at
        // 100 with scale 2 moves the list from 55 to 5. After such a move x is no longer 55, so
        // running this again does not shift the list twice.
        m_Display->setX(m_Display->x() - m_Display->parent()->x() / Globals::s_GlobalScale);
    }
    ScrollCollection::initVariablesInternal();
}

// Needs a live player. The tile limit is tested first, with -1 meaning no limit; an item that
// passes it can still be capped by its single reward, when the player already has that upgrade
// level or a higher one.
bool StoreItems::isAtLimit(const StoreItemVO& item) {
    const Player& player = *Player::player;
    if (item.getItemTag() && item.m_Limit != -1 && item.getTileCount() >= item.m_Limit) return true;
    const Ref<RewardTag> reward = onlyReward(item);
    if (!reward) return false;
    switch (reward->m_Type) {
        case RewardTag::kRewardTypeTileGroupUpgrade: {
            const Ref<TileTag> highest = player.getHighestGroupUpgrade(reward->getId());
            // With a reward count of 4, a player whose highest group index is 4 is at the limit,
            // while one at 3 can still buy.
            return highest && highest->groupIndex >= reward->getCount();
        }
        case RewardTag::kRewardTypeBuildingUpgrade:
            return player.hasBuildingUpgradeAlready(reward->m_BuildingType, reward->getBuildingUpgradeLevel(), false);
        case RewardTag::kRewardTypeInstant:
            if (reward->m_InstantFunction == RewardTag::kActionInstantUpgradeSpeed && reward->m_GameVar == "fuel") {
                return player.getFuelSpeedUpgrade() >= reward->getValue();
            }
            if (reward->m_InstantFunction == RewardTag::kActionInstantUpgradeGift) {
                return player.getGiftsUpgradeLevel() >= reward->getValue();
            }
            return false;
        default: return false;
    }
}

bool StoreItems::isShown(StoreItemVO& item) {
    if (!item.m_Live) return false;
    if (!item.m_ShowIfLocked) {
        const auto conditions = item.getConditions();
        if (!conditions.empty() && !EventManager::checkConditionsComplete(conditions)) return false;
    }
    if (!item.m_ShowIfAtLimit && isAtLimit(item)) {
        // Reached only by items that are live and not hidden by a lock, so an item dropped by the
        // earlier tests keeps its unseen state.
        StoreManager::setSeenStoreItem(item.id);
        return false;
    }
    return true;
}

// Reads the tab bound to the tapped cell, so it has to be asked before the list is refilled:
// `clearCells` drops both the binding and `m_TargetTab`.
Ref<StoreTabVO> StoreItems::targetTab() const {
    return m_TargetTab ? m_TargetTab->getObject<StoreTabVO>(kValueStoreTab) : nullptr;
}

void StoreItems::clearCells() {
    clearItems();
    for (const Cell& cell : std::exchange(m_Cells, {})) {
        // A cell without an item is a sub-tab cell, and that decides which of the two variable
        // names was bound for it.
        removeVariable(cell.item ? kValueStoreItem : kValueStoreTab, cell.name);
        if (cell.clip->parent()) cell.clip->removeFromParent();
    }
    m_TargetTab = nullptr;
}

// `n` counts placed cells, not catalogue entries. Scale, position and the bound value are all set
// before `checkDisplay` is called on the clip.
Ref<display::MovieClip> StoreItems::placeCell(const std::string& symbol, const Value& value, const std::string& name,
                                              int n) {
    const auto clip = display::createSymbol(symbol);
    clip->setScaleX(m_ScaleX);
    clip->setScaleY(m_ScaleY);
    const bool oneRow =
        Globals::s_DeviceType == Globals::kDeviceTypeiOS && Globals::nativeStage->stageHeight() < kStageHeightForOneRow;
    const double shift = m_ScrollObjectRelativePosition - along(m_InitialObjectPosition);
    if (oneRow) {
        clip->setScaleX(2);
        clip->setScaleY(2);
        // Measured from the first clip after scaling and then reused, so all cells share one
        // pitch: a clip 200 wide gives 206, and cell 3 sits 618 to the right of the first.
        if (!m_SpaceXIphone) m_SpaceXIphone = clip->width() * kScaleWidth;
        clip->setPosition(m_OffsetX + n * *m_SpaceXIphone + shift, m_OffsetY);
    } else {
        // Integer division gives the column and the remainder gives the row: cell 5 goes to column
        // 2, second row.
        clip->setPosition(m_OffsetX + std::floor(n / 2) * m_SpaceX + shift, m_OffsetY + (n % 2) * m_SpaceY);
    }
    addVariable(value, name, clip->name());
    addScrollableObject(*clip);
    HudManager::checkDisplay(clip, this);
    return clip;
}

void StoreItems::updateDisplayInternal() {
    const Ref<StoreTabVO> tab = getObject<StoreTabVO>(kValueStoreTab);
    // Without a bound tab the present cells stay; a bound tab with no entries clears them.
    if (!tab) return;
    clearCells();
    if (tab->m_Items.empty()) return;
    int n = 0;
    Ref<display::MovieClip> firstNew;
    for (const Ref<StoreTabItemVO>& entry : tab->m_Items) {
        if (entry->m_Type == StoreTabItemVO::kTypeStoreTab) {
            const Ref<StoreTabVO> subTab = StoreManager::getStoreTabByID(entry->m_Id);
            // Skipped entries do not advance `n`, so hidden items and empty sub-tabs leave no gaps
            // in the grid.
            if (!subTab || !subTab->hasShownItems()) continue;
            const auto clip = placeCell(kTabSymbol, subTab, kValueStoreTab, n++);
            m_Cells.push_back({clip, clip->name(), nullptr});
            if (const auto button = getChildElementByDisplay<StoreTabButton>(*clip)) {
                button->addClickFunction(weakly(this, &StoreItems::onStoreTabClicked));
            }
        } else if (entry->m_Type == StoreTabItemVO::kTypeStoreItem) {
            const Ref<StoreItemVO> item = StoreManager::getItemById(entry->m_Id);
            if (!item || !isShown(*item)) continue;
            // Read before the card is made, so nothing the card does on creation can change the
            // answer.
            const bool unseen = StoreManager::isUnlockedAndUnseen(item->id);
            const auto clip = placeCell(kItemSymbol, item, kValueStoreItem, n++);
            m_Cells.push_back({clip, clip->name(), item});
            if (unseen && !firstNew) firstNew = clip;
        }
    }
    // The list goes to the first new card only when that card is out of view: one that shows already leaves every
    // card where the player saw it last, so that a tap from memory buys what it did before.
    if (firstNew && !liesInWindow(*firstNew)) scrollToObject(*firstNew);
}

bool StoreItems::liesInWindow(const display::DisplayObject& cell) const {
    if (!m_DragObject) return true;
    const double origin = m_MaskObject ? m_MaskObject->x() : 0;
    const double window =
        m_MaskObject ? m_MaskObject->width() : Globals::nativeStage->stageWidth() / Globals::s_GlobalScale;
    // The cell's left edge relative to the window. In a window 800 wide, a cell 200 wide at 650
    // ends at 850 and counts as out of view, as does one whose left edge is at -50.
    const double left = m_DragObject->x() + cell.x() - origin;
    return left >= 0 && left + cell.width() <= window;
}

void StoreItems::onStoreTabClicked(ButtonMouseEvent& event) {
    const Ref<ButtonElement> button = event.targetButton();
    if (!button) return;
    // Stored before the event goes out, because listeners use `targetTab` to learn which sub-tab
    // to open.
    m_TargetTab = button;
    dispatchEvent(HudEvent(kEventOnTabSelected));
}

// A list that spans the stage ends a little past its last card. A list inside a window of its own ends with the last
// card at the window's edge: measured by the stage instead, a wide stage could never show the last cards, and a
// narrow one would stop with the first column cut.
void StoreItems::setFinalObjects() {
    if (!m_DragObject) return;
    const double content = m_DragObject->width();
    if (m_MaskObject) {
        m_FinalObjectPosition = onAxis(std::max(0.0, content - m_MaskObject->width()));
        return;
    }
    const double stage = Globals::nativeStage->stageWidth();
    // Content is in list units and the stage in stage units. At scale 2 on a stage 1500 wide,
    // content of 1000 ends at 1000 - 750 + 110 = 360, while content of 700 fits and does not
    // scroll.
    const double end =
        content * Globals::s_GlobalScale <= stage ? 0 : content - stage / Globals::s_GlobalScale + kScrollExtra;
    m_FinalObjectPosition = onAxis(end);
}

void StoreItems::cleanupChildren() {
    clearCells();
    ScrollCollection::cleanupChildren();
}

// ---- StoreTabButton ----

StoreTabButton::StoreTabButton(display::DisplayObject& display, const Ref<HudElement>& parent)
    : ButtonElement(display, parent) {
    if (const auto container = getDisplayAsContainer()) {
        if (const auto badge = container->getChildByName(kNewIndicator)) badge->setVisible(false);
    }
}

}  // namespace driftkin
