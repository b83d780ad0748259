/*
 * Drives one item slot of the laboratory, from which the item can be crafted, upgraded or have its
 * running upgrade finished early. updateDisplayInternal does the main work: it reads the bound
 * tile and item afresh, then derives locked, upgrading and crafting from the building's
 * appointments and the player's item level. While an upgrade runs, a one-second timer refreshes
 * its time and price, and a redraw follows when the upgrade is gone. Clicks check the state again,
 * then open a confirmation whose answer goes to BuildingManager with the callbacks of the parent
 * CraftItemsDialog. Without that parent, the craft and upgrade actions do nothing.
 */
#include "game/hud/dialog/buildings/CraftingItemDialogButton.h"

#include "engine/objects/Tile.h"
#include "engine/tags/LootTag.h"
#include "engine/util/Utils.h"
#include "engine/vo/CostVO.h"
#include "engine/vo/MonsterSkillVO.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/buildings/CraftItemsDialog.h"
#include "game/player/Player.h"
#include "generated/io2/ItemSaveData.h"
#include "managers/buildings/BuildingAppointmentDataVO.h"
#include "managers/buildings/BuildingItemVO.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/data/LocalizationManager.h"
#include "managers/data/UIManager.h"
#include "managers/loot/LootManager.h"
#include "managers/network/TimeManager.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/MovieClip.h"

namespace driftkin {
namespace {

using BM = BuildingManager;

constexpr char kUpgradeButton[] = "upgradeItemButton";
constexpr char kFinishUpgradeButton[] = "speedUpUpgradeButton";
constexpr char kInfoButton[] = "infoButton";
constexpr char kPictureButton[] = "buyItemButton";
constexpr char kUpgradeTimeText[] = "upgradeTimeRemaining";
constexpr char kUpgradeText[] = "upgradeText";
constexpr char kItemNameText[] = "itemName";
constexpr char kRequirementText[] = "labRequirement";
constexpr char kPriceText[] = "itemPrice";
constexpr char kUpgradeCostText[] = "upgradeCost";
constexpr char kCover[] = "grayOut";
constexpr int kTimeUnits = 2;

// Reads the first cost alone and ignores further ones. An empty list or a null first entry counts
// as 0, which the callers show as a price of 0.
int firstValue(const std::vector<Ref<CostVO>>& costs) {
    return costs.empty() || !costs.front() ? 0 : toInt(costs.front()->value);
}

/// Adds the grey look to the part's own filters, or takes it off, leaving the others as they are.
void setGrey(display::DisplayObject& part, bool grey) {
    display::FilterList filters = part.filters();
    // The filter is taken off before it may be added, so greying a part twice leaves one grey
    // filter, not two.
    std::erase(filters, display::Filter{ButtonElement::s_DesaturateFilter});
    if (grey) filters.emplace_back(ButtonElement::s_DesaturateFilter);
    part.setFilters(std::move(filters));
}

// The name alone is not enough: a part called "star0" that is no MovieClip is greyed like the
// rest.
bool isLevelMark(const display::DisplayObject& part) {
    return part.name().starts_with("star") && dynamic_cast<const display::MovieClip*>(&part) != nullptr;
}

/// Greys what lies under `part` but the level marks, which keep their colour: the marks count the item's level,
/// which stays what it is while the button cannot be pressed, and two grey stars beside a grey one read as none.
/// Returns whether `part` holds a mark.
bool greyAllButTheMarks(display::DisplayObject& part, bool grey) {
    if (isLevelMark(part)) {
        // Also takes off any grey that was put on the mark itself.
        setGrey(part, false);
        return true;
    }
    const auto container = dynamic_cast<display::DisplayObjectContainer*>(&part);
    bool holdsAMark = false;
    for (int child = 0; container && child < container->numChildren(); ++child) {
        // The recursive call stands on the left of the || on purpose. The other way round, the
        // first mark found would stop the calls for the remaining children and leave them in their
        // old look.
        holdsAMark = greyAllButTheMarks(*container->getChildAt(child), grey) || holdsAMark;
    }
    // A filter on a container colours everything inside it, so one that holds a mark is left
    // without grey; its other children have already been greyed one by one.
    if (holdsAMark) return true;
    setGrey(part, grey);
    return false;
}

/// The upgrade button drawn grey while it cannot be pressed, its level marks in colour.
void greyTheUpgradeButton(ButtonElement& button, bool grey) {
    const auto symbol = button.getDisplayAsContainer();
    if (!symbol) return;
    // Grey on the whole symbol would cover the marks too, so it is removed here and the children
    // are handled separately.
    setGrey(*symbol, false);
    for (int child = 0; child < symbol->numChildren(); ++child) greyAllButTheMarks(*symbol->getChildAt(child), grey);
}

/// The text of a direct child of the button, which is no widget of its own.
Ref<HudText> textInside(const Ref<ButtonElement>& button, const std::string& name) {
    return button ? button->findChild<HudText>(name) : nullptr;
}

}  // namespace

CraftingItemDialogButton::CraftingItemDialogButton(display::DisplayObject& display, const Ref<HudElement>& parent)
    : HudElement(display, parent) {}

// Makes itemPrice readable by name on the object that initVariablesInternal publishes under
// kValueInfo.
void CraftingItemDialogButton::describe(Members<CraftingItemDialogButton>& m) {
    m.getter("itemPrice", &CraftingItemDialogButton::itemPrice);
}

void CraftingItemDialogButton::initVariablesInternal() {
    m_UpgradeButton = findChild<ButtonElement>(kUpgradeButton);
    m_FinishUpgradeButton = findChild<ButtonElement>(kFinishUpgradeButton);
    m_InfoButton = findChild<ButtonElement>(kInfoButton);
    m_ImageClickArea = findChild<ButtonElement>(kPictureButton);
    // Looked up inside the upgrade button, so the button has to be found first; without a button
    // this is null.
    m_UpgradeText = textInside(m_UpgradeButton, kUpgradeText);
    m_UpgradeTimerText = findChild<HudText>(kUpgradeTimeText);
    m_ItemNameText = findChild<HudText>(kItemNameText);
    m_ItemRequirement = findChild<HudText>(kRequirementText);
    const auto container = getDisplayAsContainer();
    m_UpgradeStopper = container ? container->getChildByName(kCover) : nullptr;
    // Hidden until updateDisplayInternal knows whether the item is locked or upgrading.
    if (m_UpgradeStopper) m_UpgradeStopper->setVisible(false);
    addVariable(this, kValueInfo);
    // An empty loot value stands in until readBindings has found the item's tag.
    addVariable(nullptr, kValueLoot);
    HudElement::initVariablesInternal();
}

void CraftingItemDialogButton::initCompletedInternal() {
    if (m_ImageClickArea) {
        // The picture is the click area for crafting and should not shrink or grow when pressed.
        m_ImageClickArea->setScaleWithClick(false);
        m_ImageClickArea->addClickFunction(weakly(this, &CraftingItemDialogButton::onCraftClick));
    }
    if (m_InfoButton) m_InfoButton->addClickFunction(weakly(this, &CraftingItemDialogButton::onInfoClick));
    if (m_UpgradeButton) m_UpgradeButton->addClickFunction(weakly(this, &CraftingItemDialogButton::onUpgradeClick));
    if (m_FinishUpgradeButton) {
        m_FinishUpgradeButton->addClickFunction(weakly(this, &CraftingItemDialogButton::onFinishUpgradeClick));
    }
}

// ---- State ----

bool CraftingItemDialogButton::readBindings() {
    // Read again on each redraw, so the slot follows a changed binding. The loot is published even
    // when it is null, which clears the old picture, and the result is true only when tile, item
    // and tag are all there.
    m_Tile = getObject<Tile>(kValueTile);
    m_BuildingItem = getObject<BuildingItemVO>(kValueBuildingItem);
    m_LootTag = m_BuildingItem ? LootManager::getTagById(m_BuildingItem->getItemId()) : nullptr;
    addVariable(m_LootTag, kValueLoot);
    return m_Tile && m_BuildingItem && m_LootTag;
}

int CraftingItemDialogButton::itemLevel() const {
    if (!Player::player || !m_BuildingItem) return 0;
    const int lootId = m_BuildingItem->getItemId();
    auto record = Player::player->getItemUpgradeData(lootId);
    // Asking for the level can change the player's data: an item without a record gets one at
    // level 0, so later calls find it. Without a player or an item the answer is 0 and nothing is
    // created.
    if (!record) record = Player::player->createItemUpgradeData(lootId, 0);
    return record ? record->getUpgradeLevel() : 0;
}

// The mere presence of an upgrade appointment for this item counts, whether or not its time has
// run out.
bool CraftingItemDialogButton::isUpgrading() const {
    return m_Tile && m_BuildingItem && BM::getUpgradeItemAppointmentById(*m_Tile, m_BuildingItem->getItemId());
}

bool CraftingItemDialogButton::isCrafting() const {
    if (!m_Tile || !m_BuildingItem) return false;
    const auto craft = BM::getCraftItemAppointmentById(*m_Tile, m_BuildingItem->getItemId());
    // A craft that is finished but still in the queue does not count, so it does not block an
    // upgrade.
    return craft && craft->isScheduled() && !craft->isFinished(TimeManager::getServerTime());
}

bool CraftingItemDialogButton::isAtTopLevel(int level) const {
    // Levels start at 0, so an item with an upgrade count of 5 is at the top from level 4 on.
    return m_BuildingItem && level >= m_BuildingItem->getUpgradeCount() - 1;
}

int CraftingItemDialogButton::firstCraftCost() const {
    if (!m_Tile || !m_BuildingItem) return 0;
    // The price is asked for the idle slot, meaning a craft not yet placed in the queue, with the
    // item named by its loot id.
    return firstValue(BM::getCostsForAppointment(*m_Tile, BM::kAppointmentTypeCraftItem, BM::kAppointmentSlotIdle,
                                                 {.lootId = m_BuildingItem->getItemId()}));
}

std::string CraftingItemDialogButton::itemPrice() const {
    if (!m_Tile || !m_LootTag) return "0";
    return Utils::numberWithCommas(firstCraftCost());
}

// ---- Drawing ----

void CraftingItemDialogButton::updateDisplayInternal() {
    // A slot without a complete binding hides itself and stops here, so the code below can use
    // tile, item and tag without testing them.
    if (!readBindings()) {
        setVisible(false);
        return;
    }
    setVisible(true);
    const int level = itemLevel();
    const bool upgrading = isUpgrading();
    const bool crafting = isCrafting();
    const int required = m_BuildingItem->getRequiredUpgrade(0);
    // The requirement holds back items still at level 0. With a requirement of 2, a laboratory at
    // level 1 locks such an item, while one already at level 1 or higher stays open.
    const bool locked = level == 0 && BM::getUpgradeLevel(*m_Tile) < required;
    // Stored for the click handlers, which run between redraws and rely on this value.
    m_IsCraftable = !locked;
    if (m_ItemRequirement) {
        m_ItemRequirement->setVisible(locked);
        if (locked) {
            // Levels are counted from 0 in the data and from 1 on screen, so a requirement of 2 is
            // shown as 3.
            m_ItemRequirement->setText(
                LocalizationManager::msg("level_require_for_slot", ValueList{std::to_string(required + 1)}));
        }
    }
    // One cover serves both cases, since neither a locked item nor one being upgraded can be
    // crafted.
    if (m_UpgradeStopper) m_UpgradeStopper->setVisible(locked || upgrading);
    if (m_ItemNameText) m_ItemNameText->setText(m_LootTag->localizedName());
    if (isAtTopLevel(level) && m_UpgradeText)
        m_UpgradeText->setText(LocalizationManager::msg("laborartory_max_upgrade"));

    // A second text with the same name as the one inside the upgrade button. This one belongs to
    // the slot itself and shows only during an upgrade.
    const auto ownUpgradeText = getChildElementByName<HudText>(kUpgradeText);
    if (upgrading) {
        if (m_FinishUpgradeButton) m_FinishUpgradeButton->setVisible(true);
        if (m_UpgradeButton) m_UpgradeButton->setVisible(false);
        if (m_UpgradeTimerText) m_UpgradeTimerText->setVisible(true);
        if (ownUpgradeText) ownUpgradeText->setVisible(true);
        listenToTimer(true);
        // Fills in the time and price at once instead of leaving the old texts up until the first
        // tick.
        updateUpgradeTexts();
    } else {
        if (m_FinishUpgradeButton) m_FinishUpgradeButton->setVisible(false);
        if (m_UpgradeButton) m_UpgradeButton->setVisible(true);
        if (m_UpgradeTimerText) m_UpgradeTimerText->setVisible(false);
        if (ownUpgradeText) ownUpgradeText->setVisible(false);
        // Also reached when an upgrade has ended, which is how the timer is switched off after the
        // redraw.
        listenToTimer(false);
        // A locked item skips this block, so its upgrade button and level marks keep the look they
        // had.
        if (m_IsCraftable && m_UpgradeButton) {
            // The requirement is looked up with the current level, so at level 2 it is
            // getRequiredUpgrade(2) that the laboratory must reach. A craft of the same item in
            // progress also holds the button back.
            const bool pressable =
                !crafting && BM::getUpgradeLevel(*m_Tile) >= m_BuildingItem->getRequiredUpgrade(level);
            m_UpgradeButton->setEnabled(pressable);
            greyTheUpgradeButton(*m_UpgradeButton, !pressable);
            const auto button = m_UpgradeButton->getDisplayAsContainer();
            for (int i = 0; button && i < std::ssize(m_LootTag->battleUpgradeInfo); ++i) {
                if (const auto star = button->getChildByName<display::MovieClip>("star" + std::to_string(i))) {
                    // Marks count from 0 and level 0 already lights the first. With three marks at
                    // level 1, "star0" and "star1" are lit and "star2" shows "none".
                    star->gotoAndStop(level >= i ? "star" : "none");
                }
            }
        }
    }
    setChildText(kPriceText, std::to_string(firstCraftCost()));
}

void CraftingItemDialogButton::listenToTimer(bool listen) {
    // Redraws call this each time with the state they find, so an unchanged state must not add the
    // listener again.
    if (listen == m_ListeningToTimer) return;
    m_ListeningToTimer = listen;
    if (listen) {
        TimeManager::secondTimer().addEventListener(TimeManager::kEventTimer, this,
                                                    &CraftingItemDialogButton::updateUpgradeTexts);
    } else {
        TimeManager::secondTimer().removeEventListener(TimeManager::kEventTimer, this,
                                                       &CraftingItemDialogButton::updateUpgradeTexts);
    }
}

void CraftingItemDialogButton::updateUpgradeTexts() {
    const auto upgrade =
        m_Tile && m_BuildingItem ? BM::getUpgradeItemAppointmentById(*m_Tile, m_BuildingItem->getItemId()) : nullptr;
    // The upgrade has ended or was removed since the last tick. The timer is stopped and the whole
    // slot redrawn, which brings back the upgrade button.
    if (!upgrade) {
        listenToTimer(false);
        updateDisplay();
        return;
    }
    // A finish time already past would give a negative number; 3 seconds late is shown as 0.
    const double seconds = std::max(0.0, TimeManager::timeUntilSTS(upgrade->getFinishTime()));
    if (m_UpgradeTimerText) m_UpgradeTimerText->setText(TimeManager::secsToString(seconds, kTimeUnits));
    if (const auto cost = textInside(m_FinishUpgradeButton, kUpgradeCostText)) {
        cost->setText(std::to_string(
            BM::getStargemCostForSpeedUpAppointment(*m_Tile, BM::kAppointmentTypeUpgradeItem, upgrade->getSlot())));
    }
}

// ---- Clicks ----

void CraftingItemDialogButton::onCraftClick() {
    const auto dialog = getParentByType<CraftItemsDialog>();
    // The upgrade is checked at the click and not taken from the last redraw, because one may have
    // started since.
    if (!dialog || !m_Tile || !m_BuildingItem || !m_LootTag || isUpgrading()) return;
    // Without a cover in the art to stop it, a locked item's picture refuses here too.
    if (!m_IsCraftable) return;
    // The level is fixed at the click and passed both to the dialog and to the later answer, so
    // the craft that is confirmed has the level that was shown.
    const int level = itemLevel();
    const int price = firstCraftCost();
    // A free craft shows a bare "0"; a price of 50 is followed by the currency word in the form
    // that fits 50.
    const std::string info =
        price == 0 ? "0" : std::to_string(price) + " " + LocalizationManager::msgForCount("currency", price);
    HudCreationManager::confirmationDialogCraftItem(
        [tile = m_Tile, item = m_BuildingItem, callbacks = dialog->callbacks(), level](DialogResult result) {
            BM::beginCraftingItemConfirmation(*tile, *item, callbacks, level, result);
        },
        {.title = m_LootTag->localizedName(),
         .info = info,
         .tile = m_Tile,
         .tag = m_LootTag,
         .buildingItem = m_BuildingItem,
         .upgradeLevel = level});
}

void CraftingItemDialogButton::onInfoClick() {
    if (!m_LootTag) return;
    // An item that cannot be crafted now gets its description instead. For one that can, the info
    // button does the same as a click on the picture.
    if (!m_IsCraftable || isUpgrading()) {
        HudCreationManager::infoDialog(m_LootTag->localizedName(), LocalizationManager::msg(m_LootTag->descTag));
        return;
    }
    onCraftClick();
}

void CraftingItemDialogButton::onUpgradeClick() {
    const auto dialog = getParentByType<CraftItemsDialog>();
    // An item being crafted cannot be upgraded. This repeats the rule that disables the button, in
    // case the craft began after the last redraw.
    if (!dialog || !m_Tile || !m_BuildingItem || !m_LootTag || isCrafting()) return;
    const int level = itemLevel();
    // Tested before the price is read, since at the top level there is no further step to pay for.
    if (isAtTopLevel(level)) {
        HudCreationManager::infoDialog(LocalizationManager::msg("infodialog_20_title"),
                                       LocalizationManager::msg("infodialog_28_info"));
        return;
    }
    // The cost is stored under the level the item is leaving: going from 1 to 2 reads
    // getUpgradeCost(1).
    const int price = firstValue(m_BuildingItem->getUpgradeCost(level));
    HudCreationManager::confirmationDialogUpgradeItem(
        [tile = m_Tile, item = m_BuildingItem, callbacks = dialog->callbacks()](DialogResult result) {
            BM::beginUpgradingItemConfirmation(*tile, *item, callbacks, result);
        },
        {.title = m_LootTag->localizedName(),
         .info = LocalizationManager::msgForCount("laboratory_upgrade_potion", price, ValueList{std::to_string(price)}),
         .tile = m_Tile,
         .tag = m_LootTag,
         .buildingItem = m_BuildingItem,
         .sound = UIManager::getDefaultButtonSound()});
}

void CraftingItemDialogButton::onFinishUpgradeClick() {
    const auto dialog = getParentByType<CraftItemsDialog>();
    if (!dialog || !m_Tile || !m_BuildingItem) return;
    const auto upgrade = BM::getUpgradeItemAppointmentById(*m_Tile, m_BuildingItem->getItemId());
    // The upgrade may have ended between the last tick and the click, and then there is nothing to
    // speed up.
    if (!upgrade) return;
    // Two prices are passed: one taken at the click and a function that works it out anew while
    // the dialog is open. That function holds the tile weakly and the slot by value, so it does
    // not need this button.
    HudCreationManager::confirmationDialogSpeedUpItemUpgrade(
        [tile = m_Tile, item = m_BuildingItem, callbacks = dialog->callbacks()](DialogResult result) {
            BM::speedUpUpgradeItemCallBack(result, *tile, *item, callbacks);
        },
        {.title = LocalizationManager::msg("laboratory_finish_now"),
         .info = "laboratory_finish_upgrade",
         .tile = m_Tile,
         .buildingItem = m_BuildingItem,
         .stargems =
             BM::getStargemCostForSpeedUpAppointment(*m_Tile, BM::kAppointmentTypeUpgradeItem, upgrade->getSlot()),
         .livePrice = [tile = Weak<Tile>(m_Tile), slot = upgrade->getSlot()] {
             // Nothing is left to pay for once the upgrade has ended or its laboratory has gone.
             const Ref<Tile> alive = tile.lock();
             constexpr auto kType = BM::kAppointmentTypeUpgradeItem;
             // The tile is tested first because the two calls after it use it. An upgrade that is
             // no longer scheduled, or is already finished, costs 0.
             if (!alive || !BM::isAppointmentScheduled(*alive, kType, slot) ||
                 BM::isAppointmentFinished(*alive, kType, slot))
                 return 0;
             // Asked again on each call, so the price can follow the time that is left.
             return BM::getStargemCostForSpeedUpAppointment(*alive, kType, slot);
         }});
}

void CraftingItemDialogButton::cleanupInternal() {
    // The timer has to stop before the references below are dropped: a tick afterwards would find
    // no upgrade and start a redraw during cleanup.
    listenToTimer(false);
    for (const auto& button : {m_ImageClickArea, m_InfoButton, m_UpgradeButton, m_FinishUpgradeButton}) {
        // The art may lack some of these buttons, and those were left null when the slot was set
        // up.
        if (button) button->removeClickFunction();
    }
    removeVariable(kValueLoot);
    removeVariable(kValueInfo);
    // Releases the slot's hold on the building, the item and its tag. A confirmation that is still
    // open keeps its own references and can still be answered.
    m_Tile = nullptr;
    m_BuildingItem = nullptr;
    m_LootTag = nullptr;
    HudElement::cleanupInternal();
}

}  // namespace driftkin
