#include "dialogs/DialogCase.h"
#include "engine/objects/Tile.h"
#include "engine/tags/LootTag.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/dialog/PayoutWords.h"
#include "game/player/Player.h"
#include "managers/buildings/BuildingAppointmentDataVO.h"
#include "managers/buildings/BuildingItemVO.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/buildings/BuildingTagVO.h"
#include "managers/data/LocalizationManager.h"
#include "managers/loot/LootManager.h"
#include "managers/tutorial/TutorialManager.h"

namespace driftkin::test {
namespace {

using BM = BuildingManager;

/// A laboratory of the second level with one craft running, and the options of a question about it.
CraftConfirmationOptions runningCraft() {
    TutorialManager::setTutorialDialogViewed(290);
    DialogTable::player().adjustGameVar(Player::GAME_VAR_CURRENCY, 5000, "test");
    const auto laboratory = DialogTable::addBuilding(BM::kBuildingTypeLaboratory, 1);
    const auto item = laboratory->getBuildingTag()->items.at(0);
    BM::payForAndScheduleAppointment(*laboratory, BM::kAppointmentTypeCraftItem, BM::kAppointmentSlotIdle,
                                     {.lootId = item->getItemId()});
    return {.title = LocalizationManager::msg("laboratory_finish_now"),
            .info = LocalizationManager::msgForCount("laboratory_finish_now_info", 1, ValueList{"1"}),
            .tile = laboratory,
            .tag = LootManager::getTagById(item->getItemId()),
            .buildingItem = item,
            .appointment = BM::getCraftItemAppointmentById(*laboratory, item->getItemId())};
}

}  // namespace

DRIFTKIN_DIALOG_CASE(BuildingUpgrade) {
    return HudCreationManager::confirmationDialogUpgradeBuilding({}, {.tile = DialogTable::addBuilding("habitat")});
}

// The space ship's upgrade lists what grows with it: the lunar it holds, the tank, the room for the party.
DRIFTKIN_DIALOG_CASE(SpaceShipUpgrade) {
    return HudCreationManager::confirmationDialogUpgradeBuilding(
        {}, {.tile = DialogTable::addBuilding(BM::kBuildingTypeSpaceShip)});
}

// The third upgrade of a habitat costs more than the first space ship holds: the reason names the lunar capacity.
DRIFTKIN_DIALOG_CASE(BuildingUpgradeBeyondTheLunarCapacity) {
    return HudCreationManager::confirmationDialogUpgradeBuilding({}, {.tile = DialogTable::addBuilding("habitat", 2)});
}

// A forge priced beyond the dust that the player's first forge holds: the reason names the dust capacity.
DRIFTKIN_DIALOG_CASE(ForgeUpgradeBeyondTheDustCapacity) {
    DialogTable::addBuilding("cosmic forge");
    return HudCreationManager::confirmationDialogUpgradeBuilding({},
                                                                 {.tile = DialogTable::addBuilding("cosmic forge", 2)});
}

DRIFTKIN_DIALOG_CASE(BuildingRepair) {
    return HudCreationManager::confirmationDialogUpgradeBuilding({}, {.tile = DialogTable::addBuilding("arena")});
}

DRIFTKIN_DIALOG_CASE(LaboratoryUpgrade) {
    return HudCreationManager::confirmationDialogUpgradeBuilding({},
                                                                 {.tile = DialogTable::addBuilding("laboratory", 1)});
}

DRIFTKIN_DIALOG_CASE(IslandExpansion) {
    return HudCreationManager::newExpansionPurchaseDialog({}, {.storeItemId = 701});
}

DRIFTKIN_DIALOG_CASE(SellTile) {
    return HudCreationManager::confirmationDialogSellTile(
        {}, {.title = LocalizationManager::msg("confirmation_dialog_confirm"),
             .info = LocalizationManager::msgForCount("sell_deco_for", 25, ValueList{25}),
             .tile = DialogTable::addBuilding("habitat")});
}

// The same question with a nearly full storage, which says how much of the price would be lost; a crystal from the
// cargo is asked about in the same window.
DRIFTKIN_DIALOG_CASE(SellTileAtTheCap) {
    Player& player = DialogTable::player();
    player.setCurrency(player.getMaxCurrency() - 10);
    return HudCreationManager::confirmationDialogSellTile(
        {}, {.title = LocalizationManager::msg("confirmation_dialog_confirm"),
             .info = saleQuestionFor("sell_deco_for", 25),
             .tile = DialogTable::addBuilding("habitat")});
}

DRIFTKIN_DIALOG_CASE(CancelUpgrade) {
    const auto habitat = DialogTable::addBuilding("habitat");
    return HudCreationManager::confirmationDialogCancelUpgrade(
        {}, {.title = LocalizationManager::msg("infodialog_28_title"),
             .info = LocalizationManager::msg("infodialog_58_info", ValueList{habitat->tileName()}),
             .tile = habitat});
}

// The forge's refund with a nearly full dust store: its longest words.
DRIFTKIN_DIALOG_CASE(CancelForgeUpgradeAtTheCap) {
    const auto forge = DialogTable::addBuilding(BM::kBuildingTypeCosmicForge);
    Player& player = DialogTable::player();
    player.setDust(player.getMaxDust() - 10);
    return HudCreationManager::confirmationDialogCancelUpgrade(
        {}, {.title = LocalizationManager::msg("infodialog_28_title"),
             .info = withLostBeyondTheCaps(LocalizationManager::msg("infodialog_71_info", ValueList{forge->tileName()}),
                                           0, 1250),
             .tile = forge});
}

/// The notice of a habitat tapped while the player holds as much lunar as the space ship allows.
DRIFTKIN_DIALOG_CASE(LunarCapacityReached) {
    return HudCreationManager::infoDialog(LocalizationManager::msg("collect_max_lunar_title"),
                                          LocalizationManager::msg("collect_max_lunar_info"));
}

/// The notice of a dust collector tapped with the dust store full, before the player has a cosmic forge.
DRIFTKIN_DIALOG_CASE(DustStoreFullWithoutAForge) {
    return HudCreationManager::infoDialog(LocalizationManager::msg("collect_max_dust_title"),
                                          LocalizationManager::msg("collect_max_dust_noforge_info"));
}

/// The sentences of a notice, one after another.
std::string sentences(std::initializer_list<const char*> keys) {
    std::string text;
    for (const char* key : keys) text += (text.empty() ? "" : " ") + LocalizationManager::msg(key);
    return text;
}

/// The notice of a full habitat offered to a new beast during the tutorial, while an upgrade would make room.
DRIFTKIN_DIALOG_CASE(HabitatFull) {
    return HudCreationManager::infoDialog(LocalizationManager::msg("infodialog_23_title"),
                                          sentences({"infodialog_3_info", "room_advice_upgrade_later",
                                                     "room_advice_build_habitat", "room_advice_buy_cryo"}));
}

/// The same notice once the habitat's upgrades make no more room, for a beast just hatched in the only incubator.
DRIFTKIN_DIALOG_CASE(HabitatFullAtItsLargest) {
    return HudCreationManager::infoDialog(LocalizationManager::msg("infodialog_23_title"),
                                          sentences({"habitat_full_no_more_room_info", "room_advice_other_habitat",
                                                     "room_advice_cryo", "room_advice_second_incubator"}));
}

/// A beast too rare for the habitat, just hatched in the only incubator, with no Cryo Vault yet.
DRIFTKIN_DIALOG_CASE(BeastTooRareForTheHabitat) {
    return HudCreationManager::infoDialog(LocalizationManager::msg("infodialog_1_title"),
                                          LocalizationManager::msg("infodialog_1_info", {5}) + " " +
                                              sentences({"room_advice_buy_cryo", "room_advice_second_incubator"}));
}

/// The notice of dust lost beyond the cap before the player has a cosmic forge.
DRIFTKIN_DIALOG_CASE(DustLostWithoutAForge) {
    return HudCreationManager::infoDialog(
        LocalizationManager::msg("collect_max_dust_title"),
        LocalizationManager::msgForCount("reward_dust_over_cap_part_noforge_info", 250, {"250", "300", "50"}));
}

/// The notice of fuel lost at a full tank: five of a star's seven, in the form that each language gives that count.
DRIFTKIN_DIALOG_CASE(FuelLostAtAFullTank) {
    return HudCreationManager::infoDialog(
        LocalizationManager::msg("reward_fuel_over_cap_title"),
        LocalizationManager::msgForCount("reward_fuel_over_cap_part_info", 5, {"5", "7", "2"}));
}

DRIFTKIN_DIALOG_CASE(HabitatCard) {
    return HudCreationManager::tileInfoDialog(*DialogTable::addBuilding("habitat"));
}

DRIFTKIN_DIALOG_CASE(IncubatorCard) {
    return HudCreationManager::tileInfoDialog(*DialogTable::addBuilding("incubation"));
}

DRIFTKIN_DIALOG_CASE(BreedingCard) {
    return HudCreationManager::tileInfoDialog(*DialogTable::addBuilding("breeding"));
}

DRIFTKIN_DIALOG_CASE(FusionCard) {
    return HudCreationManager::tileInfoDialog(*DialogTable::addBuilding("fusion"));
}

DRIFTKIN_DIALOG_CASE(ArenaCard) {
    return HudCreationManager::tileInfoDialog(*DialogTable::addBuilding("arena"));
}

DRIFTKIN_DIALOG_CASE(DustCollectorCard) {
    return HudCreationManager::tileInfoDialog(*DialogTable::addBuilding("cosmic dust collector"));
}

DRIFTKIN_DIALOG_CASE(BuildingCard) {
    return HudCreationManager::tileInfoDialog(*DialogTable::addBuilding("cryo"));
}

// The longest of the texts that tell what a building is for.
DRIFTKIN_DIALOG_CASE(CommTowerCard) {
    return HudCreationManager::tileInfoDialog(*DialogTable::addBuilding("comm tower"));
}

DRIFTKIN_DIALOG_CASE(Laboratory) {
    const auto options = runningCraft();
    return HudCreationManager::craftItemsDialog(*options.tile);
}

// A finished craft waits in the queue for the next battle.
DRIFTKIN_DIALOG_CASE(LaboratoryWithAReadyItem) {
    const auto options = runningCraft();
    DialogTable::player().adjustGameVar(Player::GAME_VAR_CURRENCY2, 100, "test");
    BM::payForAndSpeedUpAppointment(*options.tile, BM::kAppointmentTypeCraftItem, options.appointment->getSlot());
    return HudCreationManager::craftItemsDialog(*options.tile);
}

// The second item's level rises while the first is crafted: its slot shows the time left under its cover.
DRIFTKIN_DIALOG_CASE(LaboratoryWithAnItemUpgrading) {
    const auto options = runningCraft();
    const auto item = options.tile->getBuildingTag()->items.at(1);
    const int scheduled = BM::payForAndScheduleAppointment(*options.tile, BM::kAppointmentTypeUpgradeItem,
                                                           BM::kAppointmentSlotIdle, {.lootId = item->getItemId()});
    if (scheduled < 0 || !BM::getUpgradeItemAppointmentById(*options.tile, item->getItemId())) return nullptr;
    return HudCreationManager::craftItemsDialog(*options.tile);
}

DRIFTKIN_DIALOG_CASE(CraftItem) {
    auto options = runningCraft();
    options.title = options.tag->localizedName();
    options.info = "150 " + LocalizationManager::msgForCount("currency", 150);
    return HudCreationManager::confirmationDialogCraftItem({}, options);
}

DRIFTKIN_DIALOG_CASE(UpgradeItem) {
    auto options = runningCraft();
    options.title = options.tag->localizedName();
    options.info = LocalizationManager::msgForCount("laboratory_upgrade_potion", 800, ValueList{"800"});
    return HudCreationManager::confirmationDialogUpgradeItem({}, options);
}

DRIFTKIN_DIALOG_CASE(CancelCraft) {
    auto options = runningCraft();
    options.title = LocalizationManager::msg("laboratory_craft_cancel");
    options.info = LocalizationManager::msg("laboratory_craft_cancel_info");
    return HudCreationManager::confirmationDialogCancelItem({}, options);
}

// With a nearly full lunar storage the question also says how much of the refund would be lost.
DRIFTKIN_DIALOG_CASE(CancelCraftAtTheCap) {
    auto options = runningCraft();
    Player& player = DialogTable::player();
    player.setCurrency(player.getMaxCurrency() - 10);
    options.title = LocalizationManager::msg("laboratory_craft_cancel");
    options.info = withLostBeyondTheCaps(LocalizationManager::msg("laboratory_craft_cancel_info"),
                                         BM::craftRefund(*options.tile, *options.appointment));
    return HudCreationManager::confirmationDialogCancelItem({}, options);
}

DRIFTKIN_DIALOG_CASE(FinishCraftNow) {
    return HudCreationManager::confirmationDialogSpeedUpCraftItem({}, runningCraft());
}

}  // namespace driftkin::test

namespace driftkin::test {

DRIFTKIN_DIALOG_CASE(FinishItemUpgradeNow) {
    return HudCreationManager::confirmationDialogSpeedUpItemUpgrade(
        {}, {.title = LocalizationManager::msg("laboratory_finish_now"),
             .info = "laboratory_finish_upgrade",
             .stargems = 12});
}

DRIFTKIN_DIALOG_CASE(QuantumBoost) {
    return HudCreationManager::confirmationQuantumLunarBoost(
        {}, {.title = LocalizationManager::msg("quantum_title"),
             .info = LocalizationManager::msg("boosting_lunar_booster_desc"),
             .tile = DialogTable::addBuilding("quantum lunar booster")});
}

/// The question of a booster that stands on an island without a habitat, which says first that it boosts none.
DRIFTKIN_DIALOG_CASE(QuantumBoostWithoutAHabitat) {
    return HudCreationManager::confirmationQuantumLunarBoost(
        {}, {.title = LocalizationManager::msg("quantum_title"),
             .info = LocalizationManager::msg("boosting_lunar_booster_no_habitat") + " " +
                     LocalizationManager::msg("boosting_lunar_booster_desc"),
             .tile = DialogTable::addBuilding("quantum lunar booster")});
}

}  // namespace driftkin::test
