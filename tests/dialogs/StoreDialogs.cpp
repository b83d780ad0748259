#include "dialogs/DialogCase.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/dialog/InfoDialog.h"
#include "game/player/Player.h"
#include "managers/DialogManager.h"
#include "managers/campaign/CampaignPlanetTag.h"
#include "managers/data/LocalizationManager.h"
#include "managers/store/StoreItemVO.h"
#include "managers/store/StoreManager.h"
#include "managers/store/StoreTabVO.h"

namespace driftkin::test {

DRIFTKIN_DIALOG_CASE(StoreMainPage) {
    return HudCreationManager::storeDialog();
}

DRIFTKIN_DIALOG_CASE(StoreAtAnItem) {
    return HudCreationManager::storeDialog(StoreManager::getItemById(24));
}

// The arena's Info in the store: its repair and what its tournaments take.
DRIFTKIN_DIALOG_CASE(StoreArenaInfo) {
    constexpr int kArenaItem = 46;
    const Ref<StoreItemVO> item = StoreManager::getItemById(kArenaItem);
    return HudCreationManager::infoDialog(item->getLocName(), item->getDescription());
}

DRIFTKIN_DIALOG_CASE(StoreChallengeTab) {
    return HudCreationManager::storeDialog(*StoreManager::getStoreTabByID(StoreManager::s_ChallengeStoreID));
}

// The eggs tab holds a sub-tab for each rarity, each with its own egg.
DRIFTKIN_DIALOG_CASE(StoreEggsTab) {
    for (const Ref<StoreTabVO>& tab : StoreManager::s_Tabs) {
        if (tab->m_UiLink == StoreManager::kTabEggs) return HudCreationManager::storeDialog(*tab);
    }
    return nullptr;
}

// Its fills and packs name their amounts, so the names must agree with the numbers in every language.
DRIFTKIN_DIALOG_CASE(StoreCurrencyTab) {
    for (const Ref<StoreTabVO>& tab : StoreManager::s_Tabs) {
        if (tab->m_UiLink == "currency") return HudCreationManager::storeDialog(*tab);
    }
    return nullptr;
}

DRIFTKIN_DIALOG_CASE(PromotionPair) {
    return HudCreationManager::promotionDialog(*StoreManager::getItemById(4911), *StoreManager::getItemById(4912));
}

// The pair that stays on offer through the hour after level 5, whatever level the title names.
DRIFTKIN_DIALOG_CASE(PromotionLevelFivePair) {
    return HudCreationManager::promotionDialog(*StoreManager::getItemById(4912), *StoreManager::getItemById(4884));
}

DRIFTKIN_DIALOG_CASE(PromotionSingle) {
    return HudCreationManager::promotionDialogSingle(*StoreManager::getItemById(4901));
}

DRIFTKIN_DIALOG_CASE(PromotionVip) {
    return HudCreationManager::promotionDialogVIP();
}

DRIFTKIN_DIALOG_CASE(StargemThanks) {
    constexpr int kStargemPouch = 101;
    HudCreationManager::showStargemThanksDialog(*StoreManager::getItemById(kStargemPouch));
    return DialogManager::queuedDialogs().back();
}

DRIFTKIN_DIALOG_CASE(LunarShortfall) {
    return HudCreationManager::insufficientFundsLunarDialog([](DialogResult) {},
                                                            {.lunarAmount = DialogTable::player().currency() + 700});
}

// A purchase that brings more lunar than the ship's capacity holds: the notice says how much was lost.
DRIFTKIN_DIALOG_CASE(LunarLostBeyondTheCap) {
    constexpr int kRoom = 100;
    constexpr int kLost = 12345;
    Player& player = DialogTable::player();
    player.setCurrency(player.getMaxCurrency() - kRoom);
    player.grantGameVar(Player::GAME_VAR_CURRENCY, kRoom + kLost, "store purchase");
    return DialogManager::getDialogByType<InfoDialog>();
}

DRIFTKIN_DIALOG_CASE(DustShortfall) {
    return HudCreationManager::insufficientFundsDustDialog([](DialogResult) {},
                                                           {.dustAmount = DialogTable::player().getDust() + 40});
}

DRIFTKIN_DIALOG_CASE(StargemShortfall) {
    return HudCreationManager::insufficientFundsStargemsDialog("You need more stargems for that.");
}

DRIFTKIN_DIALOG_CASE(SpendStargems) {
    return HudCreationManager::confirmationDialogUseStarGems([](DialogResult) {},
                                                             {.stargems = 40, .info = "infodialog_51_info"});
}

DRIFTKIN_DIALOG_CASE(SpendLunar) {
    return HudCreationManager::confirmationDialogUseLunar([](DialogResult) {}, {.lunar = 12500});
}

DRIFTKIN_DIALOG_CASE(BuyFuel) {
    DialogTable::player().setFuel(2);
    return HudCreationManager::purchaseFuelDialog(10, [](DialogResult, double) {});
}

DRIFTKIN_DIALOG_CASE(BuyFuelForAPlanet) {
    const auto planet = make<CampaignPlanetTag>();
    planet->m_BattleFuelCost = 8;
    DialogTable::player().setFuel(0);
    return HudCreationManager::purchaseFuelFromBattleDialog([](DialogResult, double) {}, {.planet = planet});
}

/// The question before a building is placed among the others, named after a building whose name runs long.
DRIFTKIN_DIALOG_CASE(PlaceAmongTheOthers) {
    constexpr int kQuantumBooster = 45;
    return HudCreationManager::placeAmongOthersDialog([](DialogResult) {},
                                                      StoreManager::getItemById(kQuantumBooster)->getLocName());
}

/// The same question where the cheapest expansion costs more than the player's storage holds: its longest advice.
DRIFTKIN_DIALOG_CASE(PlaceAmongTheOthersWhereTheExpansionNeedsALargerStorage) {
    constexpr int kQuantumBooster = 45;
    for (const int expansion : {701, 702}) DialogTable::player().setHomeworldExpansion(expansion);
    return HudCreationManager::placeAmongOthersDialog([](DialogResult) {},
                                                      StoreManager::getItemById(kQuantumBooster)->getLocName());
}

/// The notice of a building that no spot on the player's islands can take, with what would make room.
DRIFTKIN_DIALOG_CASE(NoRoomForABuilding) {
    return HudCreationManager::infoDialog(LocalizationManager::msg("Purchase Failed"),
                                          LocalizationManager::msg("store_no_room_info", {StoreManager::roomAdvice()}));
}

/// The same notice where the player can buy the cheapest expansion now, with one of the longest words for where its
/// flag stands.
DRIFTKIN_DIALOG_CASE(NoRoomForABuildingSayingWhereTheExpansionLies) {
    const std::string advice = LocalizationManager::msgForCount(
        "store_room_advice_expansion", 2'500, {"2,500", LocalizationManager::msg("store_room_where_down_right")});
    return HudCreationManager::infoDialog(LocalizationManager::msg("Purchase Failed"),
                                          LocalizationManager::msg("store_no_room_info", {advice}));
}

/// The question before an epic egg is bought that none of the player's habitats can house.
DRIFTKIN_DIALOG_CASE(EggWithoutAHome) {
    constexpr int kEpicFlameEgg = 340;
    return HudCreationManager::askAboutEggsWithoutAHome(StoreManager::getItemById(kEpicFlameEgg)->m_Rewards, {});
}

/// The notices of a purchase refused because every island holds as many of the building as it may.
DRIFTKIN_DIALOG_CASE(EveryIslandHoldsItsHabitats) {
    return HudCreationManager::infoDialog(LocalizationManager::msg("Purchase Failed"),
                                          LocalizationManager::msg("Max Habitats Per Island"));
}

DRIFTKIN_DIALOG_CASE(EveryIslandHoldsItsBooster) {
    return HudCreationManager::infoDialog(LocalizationManager::msg("Purchase Failed"),
                                          LocalizationManager::msg("Max Quantums Per Island"));
}

}  // namespace driftkin::test
