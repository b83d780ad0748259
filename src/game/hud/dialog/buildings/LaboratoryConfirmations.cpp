/*
 * Turns a craft or upgrade request into texts, buttons and an answer. The common base keeps the
 * loot tag, building item and appointment, and derives from them the item's level and the effect
 * text that the questions show. Questions about a craft in progress add a listener on the shared
 * second timer, which rewrites the remaining time and closes the question with an empty answer
 * when the time is up. That listener is added in start and must be taken off in cleanup.
 */
#include "game/hud/dialog/buildings/LaboratoryConfirmations.h"

#include <cmath>

#include "engine/objects/Tile.h"
#include "engine/tags/LootTag.h"
#include "engine/util/TextUtils.h"
#include "engine/vo/CostVO.h"
#include "engine/vo/MonsterSkillVO.h"
#include "game/hud/common/HudText.h"
#include "game/player/Player.h"
#include "generated/io2/ItemSaveData.h"
#include "managers/buildings/BuildingAppointmentDataVO.h"
#include "managers/buildings/BuildingItemVO.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/network/TimeManager.h"
#include "managers/store/StoreManager.h"

namespace driftkin {
namespace {

using BM = BuildingManager;

// Passed to secsToString for the ticking text alone; the craft and upgrade times are formatted
// without it.
constexpr int kTimeUnits = 2;

// Carries over just the fields the general dialog takes; the tag, item, appointment and level stay
// with the laboratory classes.
ConfirmationOptions baseOptions(const CraftConfirmationOptions& options) {
    return {.title = options.title, .info = options.info, .tile = options.tile, .sound = options.sound};
}

// Reads the first cost only and converts it to an integer. An empty list or a null first entry
// gives "0".
std::string firstValueText(const std::vector<Ref<CostVO>>& costs) {
    return costs.empty() || !costs.front() ? "0" : std::to_string(toInt(costs.front()->value));
}

}  // namespace

// ---- Common ----

LaboratoryConfirmation::LaboratoryConfirmation(const std::string& symbol, ConfirmationCallback callback,
                                               const CraftConfirmationOptions& options)
    : ConfirmationDialog(symbol, kDialogFlagHaveBlackBackground, std::move(callback), baseOptions(options)),
      m_LootTag(options.tag),
      m_BuildingItem(options.buildingItem),
      m_Appointment(options.appointment) {}

void LaboratoryConfirmation::initVariablesInternal() {
    addVariable(m_LootTag, kValueLoot);
    ConfirmationDialog::initVariablesInternal();
}

void LaboratoryConfirmation::cleanupInternal() {
    removeVariable(kValueLoot);
    ConfirmationDialog::cleanupInternal();
}

// The level is a zero-based index: a table of 5 rows serves levels 0 to 4, and level 5 gives an
// empty text, as does a null row. Callers may therefore ask for the level after the current one
// without checking first.
std::string LaboratoryConfirmation::effectAt(int level) const {
    if (!m_LootTag || level < 0 || level >= std::ssize(m_LootTag->battleUpgradeInfo)) return {};
    const auto& row = m_LootTag->battleUpgradeInfo[level];
    return row ? row->m_Description : std::string();
}

// The building item's id comes first, then the loot tag's, then -1. An item without an upgrade
// record counts as level 0, and so does every item while there is no player. Nothing is cached, so
// each call reads the record afresh.
int LaboratoryConfirmation::currentLevel() const {
    const int lootId = m_BuildingItem ? m_BuildingItem->getItemId() : m_LootTag ? m_LootTag->id : -1;
    const auto record = Player::player ? Player::player->getItemUpgradeData(lootId) : nullptr;
    return record ? record->getUpgradeLevel() : 0;
}

// ---- Crafting ----

ConfirmationDialogCraftItem::ConfirmationDialogCraftItem(ConfirmationCallback callback,
                                                         const CraftConfirmationOptions& options)
    : LaboratoryConfirmation(kSymbol, std::move(callback), options), m_UpgradeLevel(options.upgradeLevel) {}

void ConfirmationDialogCraftItem::describe(Members<ConfirmationDialogCraftItem>& m) {
    m.include<ConfirmationDialog>()
        .getter("craftingItemInfo", &ConfirmationDialogCraftItem::craftingItemInfo)
        .getter("craftingUpgradeCost", &ConfirmationDialogCraftItem::craftingUpgradeCost)
        .getter("craftingTimeInfo", &ConfirmationDialogCraftItem::craftingTimeInfo);
}

std::string ConfirmationDialogCraftItem::craftingItemInfo() const {
    return effectAt(currentLevel());
}

// Converts the build time into a price through timeToCost, using the level handed over in the
// options. No item or no price gives "0".
std::string ConfirmationDialogCraftItem::craftingUpgradeCost() const {
    if (!m_BuildingItem) return "0";
    const auto price = StoreManager::timeToCost(toInt(m_BuildingItem->getBuildTimeInSeconds(m_UpgradeLevel)));
    return price ? std::to_string(toInt(price->value)) : "0";
}

std::string ConfirmationDialogCraftItem::craftingTimeInfo() const {
    return m_BuildingItem ? TimeManager::secsToString(m_BuildingItem->getBuildTimeInSeconds(m_UpgradeLevel))
                          : std::string();
}

// Looks for the craft button's own symbol in place of the base's lookup. The click goes to
// onAcceptClick, which this class inherits unchanged.
void ConfirmationDialogCraftItem::initButtons() {
    m_AcceptButton = getChildElementByDisplayType<ButtonElement>(kAcceptSymbol);
    if (m_AcceptButton) m_AcceptButton->addClickFunction(weakly(this, &ConfirmationDialogCraftItem::onAcceptClick));
}

void ConfirmationDialogCraftItem::cleanupInternal() {
    if (m_AcceptButton) m_AcceptButton->removeClickFunction();
    LaboratoryConfirmation::cleanupInternal();
}

// ---- Upgrading ----

ConfirmationDialogUpgradeItem::ConfirmationDialogUpgradeItem(ConfirmationCallback callback,
                                                             const CraftConfirmationOptions& options)
    : LaboratoryConfirmation(kSymbol, std::move(callback), options) {}

void ConfirmationDialogUpgradeItem::describe(Members<ConfirmationDialogUpgradeItem>& m) {
    m.include<ConfirmationDialog>()
        .getter("upgradeItemInfo", &ConfirmationDialogUpgradeItem::upgradeItemInfo)
        .getter("upgradeTimeInfo", &ConfirmationDialogUpgradeItem::upgradeTimeInfo)
        .getter("newItemCost", &ConfirmationDialogUpgradeItem::newItemCost);
}

// Looks one row ahead: an item at level 2 shows row 3, and an item at its last row shows an empty
// text.
std::string ConfirmationDialogUpgradeItem::upgradeItemInfo() const {
    return effectAt(currentLevel() + 1);
}

// The time is asked for with the level being left, the price in newItemCost with the level being
// reached: at level 2 these are getUpgradeTimeInSeconds(2) and getBuildCost(3).
std::string ConfirmationDialogUpgradeItem::upgradeTimeInfo() const {
    return m_BuildingItem ? TimeManager::secsToString(m_BuildingItem->getUpgradeTimeInSeconds(currentLevel()))
                          : std::string();
}

std::string ConfirmationDialogUpgradeItem::newItemCost() const {
    return m_BuildingItem ? firstValueText(m_BuildingItem->getBuildCost(currentLevel() + 1)) : "0";
}

// ---- Questions that follow a craft's time ----

CraftTimerConfirmation::CraftTimerConfirmation(const std::string& symbol, ConfirmationCallback callback,
                                               const CraftConfirmationOptions& options)
    : LaboratoryConfirmation(symbol, std::move(callback), options) {}

// Fractions are cut off, so 59.9 seconds read as 59 and 0.8 as 0, which onTick already treats as
// over. Without an appointment the result is 0 as well.
int CraftTimerConfirmation::remainingSeconds() const {
    return m_Appointment ? toInt(std::trunc(m_Appointment->getTimeRemaining(TimeManager::getServerTime()))) : 0;
}

// Publishes the starting value; onTick publishes later ones under the same name.
void CraftTimerConfirmation::initVariablesInternal() {
    addVariable(remainingSeconds(), kValueTimeRemaining);
    addVariable(m_Appointment, kValueAppointment);
    LaboratoryConfirmation::initVariablesInternal();
}

void CraftTimerConfirmation::start() {
    LaboratoryConfirmation::start();
    // Written once by hand, because the field would otherwise show no computed time until the
    // first tick.
    writeTime(remainingSeconds());
    TimeManager::secondTimer().addEventListener(TimeManager::kEventTimer, this, &CraftTimerConfirmation::onTick);
}

// The format is chosen for the new text before it is set. Resizing comes last because it receives
// only the field and so has to find the new text in it. A layout without the field is accepted.
void CraftTimerConfirmation::writeTime(int remaining) {
    const auto field = findChild<HudText>(kTimeText);
    if (!field) return;
    const std::string text = TimeManager::secsToString(remaining, kTimeUnits);
    TextUtils::selectWhichTextFormatForTextField(text, field->textField());
    field->setText(text);
    TextUtils::resizeTextToTextfield(field->textField());
}

void CraftTimerConfirmation::onTick() {
    if (isClosed()) return;
    const int remaining = remainingSeconds();
    if (remaining <= 0) return answer(kReturnTypeNone);
    addVariable(remaining, kValueTimeRemaining);
    writeTime(remaining);
    // Comes after the new variable is published, so that the refresh sees the current remaining
    // time.
    updateDisplay();
}

void CraftTimerConfirmation::cleanupInternal() {
    // Must name the same event, object and method as start did, since the timer is shared and goes
    // on ticking without this dialog.
    TimeManager::secondTimer().removeEventListener(TimeManager::kEventTimer, this, &CraftTimerConfirmation::onTick);
    removeVariable(kValueTimeRemaining);
    removeVariable(kValueAppointment);
    LaboratoryConfirmation::cleanupInternal();
}

void ConfirmationDialogCancelItem::describe(Members<ConfirmationDialogCancelItem>& m) {
    m.include<ConfirmationDialog>().getter("craftingItemInfo", &ConfirmationDialogCancelItem::craftingItemInfo);
}

// ---- Finishing a craft now ----

void ConfirmationDialogSpeedUpCraftItem::describe(Members<ConfirmationDialogSpeedUpCraftItem>& m) {
    m.include<ConfirmationDialog>()
        .getter("craftingItemInfo", &ConfirmationDialogSpeedUpCraftItem::craftingItemInfo)
        .getter("craftingUpgradeCost", &ConfirmationDialogSpeedUpCraftItem::craftingUpgradeCost);
}

// Shows the tag's general description, not the effect at the item's level as the cancel question
// does.
std::string ConfirmationDialogSpeedUpCraftItem::craftingItemInfo() const {
    return m_LootTag ? m_LootTag->description : std::string();
}

// Worked out at each call from the tile and the appointment's slot, so the price is never stored
// here. If either is absent the text is "0".
std::string ConfirmationDialogSpeedUpCraftItem::craftingUpgradeCost() const {
    if (!m_TargetTile || !m_Appointment) return "0";
    return std::to_string(BM::getStargemCostForSpeedUpAppointment(*m_TargetTile, BM::kAppointmentTypeCraftItem,
                                                                  m_Appointment->getSlot()));
}

// The base binds its usual buttons first, then the stargem button is added beside them. It answers
// with its own value, which lets the callback tell paying with stargems from a plain accept.
void ConfirmationDialogSpeedUpCraftItem::initButtons() {
    LaboratoryConfirmation::initButtons();
    m_StargemButton = getChildElementByDisplayType<ButtonElement>(kStargemSymbol);
    if (m_StargemButton) {
        m_StargemButton->addClickFunction(
            weakly(this, &ConfirmationDialogSpeedUpCraftItem::answer, kReturnTypeStarGems));
    }
}

void ConfirmationDialogSpeedUpCraftItem::cleanupInternal() {
    if (m_StargemButton) m_StargemButton->removeClickFunction();
    CraftTimerConfirmation::cleanupInternal();
}

}  // namespace driftkin
