// An epic egg bought in the store, by taps alone: its beast is too rare for a habitat raised to the elite level, so it
// waits in the incubator; once the habitat is raised one level more, it moves in, and lives there after the next start.

#include <map>

#include "engine/objects/Pet.h"
#include "engine/objects/Tile.h"
#include "engine/playfield/Playfield.h"
#include "engine/tags/MonsterTag.h"
#include "game/hud/dialog/ConfirmationDialogSimple.h"
#include "game/hud/dialog/InfoDialog.h"
#include "game/hud/dialog/beasts/NewPetDialog.h"
#include "game/hud/dialog/beasts/breeding/NewBattleEggDialog.h"
#include "game/hud/dialog/store/SpendingConfirmations.h"
#include "game/hud/dialog/store/StoreDialog.h"
#include "game/hud/main/MainHud.h"
#include "game/hud/store/StoreItemButton.h"
#include "game/hud/store/StoreWidgets.h"
#include "game/player/Player.h"
#include "game/screen/Game.h"
#include "managers/DialogManager.h"
#include "managers/beasts/MonsterRarityManager.h"
#include "managers/beasts/MonsterRarityTagVO.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/data/LocalizationManager.h"
#include "managers/store/StoreItemVO.h"
#include "managers/store/StoreManager.h"
#include "managers/store/StoreTabVO.h"
#include "server/core/Players.h"
#include "server/saves/SaveStore.h"
#include "support/game/Journey.h"
#include "support/game/JourneyScreen.h"

namespace driftkin::test {
namespace {

using BM = BuildingManager;

constexpr int kEpicFlameEgg = 340;
constexpr int kEpicEggsTab = 205;
constexpr int kCommonFlameEgg = 300;
constexpr int kCommonEggsTab = 201;
/// What it costs, all that the player holds.
constexpr int kCommonEggPrice = 300;
/// The habitat's step from the elite level to the epic one.
constexpr int kEpicStep = 25'000;
/// For the epic egg and for finishing the habitat's last upgrade at once.
constexpr int kStargems = 2000;
/// The habitat's level that houses elite beasts at most.
constexpr int kEliteLevel = 3;
/// The ship's level that holds lunar enough for the habitat's step to the epic level.
constexpr int kShipLevel = 2;

class RareEgg : public Journey {
protected:
    /// Starts a player who has done the tutorial and has raised the habitat to the elite level and the ship far enough
    /// to hold the lunar of the habitat's next step, as the server's tools would set the stored buildings; the
    /// habitat's upgrades themselves are played out in journeys of their own.
    void startWithRaisedBuildings() {
        start(Save::afterTutorial().withStargems(kStargems));
        const std::int64_t me = Player::player->playerID;
        const std::map<int, int> levels = {{newestBuilding(BM::kBuildingTypeHabitat)->luid(), kEliteLevel},
                                           {newestBuilding(BM::kBuildingTypeSpaceShip)->luid(), kShipLevel}};
        onServer([me, levels](server::Context& context) {
            for (const auto& [path, building] : context.saves.elements(me, "buildingTable")) {
                const auto level = levels.find(building["luid"].asInt());
                if (level != levels.end()) context.saves.setFields(me, path, ValueMap{{"upgrade", level->second}});
            }
            context.players.requireReload(me);
        });
        restart();
    }

    /// Opens the store from the HUD, goes to the page of eggs and taps the egg.
    void tapTheEgg(int page, int item) {
        dismissDialogs();
        putTheActionBarAway();
        Journey::tap(*Game::getInstance()->m_MainHud->findChild("ShopButtonMC"));
        runFor(500);
        const auto store = DialogManager::getDialogByType<StoreDialog>();
        if (!store) throw std::runtime_error("the store did not open");
        Journey::tap(store->child(StoreManager::kTabEggs));
        runFor(500);
        Ref<StoreTabButton> eggs;
        store->storeItems()->forEachChildElementByType<StoreTabButton>([&](StoreTabButton& cell) {
            const auto tab = cell.getObject<StoreTabVO>(StoreItems::kValueStoreTab);
            if (tab && tab->id == page) eggs = Ref<StoreTabButton>(&cell);
        });
        if (!eggs) throw std::runtime_error("no such page of eggs");
        Journey::tap(*eggs);
        runFor(500);
        Ref<StoreItemButton> egg;
        store->storeItems()->forEachChildElementByType<StoreItemButton>([&](StoreItemButton& button) {
            if (button.selectedItem() && button.selectedItem()->id == item) egg = Ref<StoreItemButton>(&button);
        });
        if (!egg) throw std::runtime_error("no such egg in the store");
        Journey::tap(*egg);
        runFor(500);
    }

    void tapTheEpicEgg() { tapTheEgg(kEpicEggsTab, kEpicFlameEgg); }

    /// Buys the epic flame egg from the store, though no habitat houses its beast yet, accepting its stargem price.
    void buyTheEpicEgg() {
        tapTheEpicEgg();
        tap(*journey::frontDialog<ConfirmationDialogSimple>("the question of the egg's home"), "OkButtonMC");
        tap("OkButtonMC");
    }
};

TEST_F(RareEgg, AnEpicEggsBeastWaitsUntilAHabitatIsRaisedToItsRarityAndThenLivesThere) {
    startWithRaisedBuildings();
    // The game may build the homeworld's tiles anew meanwhile (after a raid by one of the server's own players), so
    // the habitat is looked up again at each step.
    const int luid = newestBuilding(BM::kBuildingTypeHabitat)->luid();
    const auto habitat = [luid]() -> Tile& {
        for (const auto& building : Player::player->getBuildingTiles(BM::kBuildingTypeHabitat)) {
            if (building->luid() == luid) return *building;
        }
        throw std::runtime_error("the habitat is gone");
    };
    ASSERT_EQ(BM::getUpgradeLevel(habitat()), kEliteLevel);
    // The tutorial's own egg hatches first and takes a room of the raised habitat.
    waitUntilDone(BM::kBuildingTypeIncubation).hatchAndPlace();

    buyTheEpicEgg();
    // The stargems spent bring the next level, whose dialog stands in front of the egg's until the player reads it.
    for (int notice = 0; notice < 5 && !refCast<NewBattleEggDialog>(DialogManager::getActive()); ++notice) {
        DialogManager::onAndroidBackButton();
        runFor(500);
    }
    journey::frontDialog<NewBattleEggDialog>("the bought egg");
    tap("IncubateDialogButtonMC");
    waitUntilDone(BM::kBuildingTypeIncubation);
    tapBuilding(BM::kBuildingTypeIncubation);
    const Ref<Pet> beast =
        journey::frontDialog<NewPetDialog>("the hatched beast")->getObject<Pet>(HudValueNames::kValuePet);
    ASSERT_TRUE(beast);
    EXPECT_EQ(beast->tag->rarityId, MonsterRarityManager::getRarityByOrder(kEliteLevel + 1)->m_Id) << "an epic beast";
    const int index = beast->getIndex();

    // The elite habitat is offered with the mark that it refuses, and says why; the player gives up for now.
    tap(NewPetDialog::kPlaceButton);
    ASSERT_TRUE(journey::playfield()->isTileSelectInProgress());
    EXPECT_EQ(BM::validPetPlacementLocation(index, habitat()), kTileSelectInvalidButPossible);
    tapTile(habitat());
    const auto why = journey::frontDialog<InfoDialog>("why the habitat refuses");
    EXPECT_EQ(why->infoTitle(), LocalizationManager::msg("infodialog_1_title"));
    // Levels are shown counted from 1, so the upgrade after the elite one, which houses epic beasts, is shown as the
    // elite upgrade plus two.
    const std::string said = why->infoText();
    EXPECT_THAT(said, testing::StartsWith(LocalizationManager::msg("infodialog_1_info", {kEliteLevel + 2})))
        << "the notice says from which level a habitat houses the beast";
    // And what the player can do meanwhile, as it holds for the player's buildings: the beast keeps the only
    // incubator busy, and a Cryo Vault would keep it.
    const bool ownsACryoVault = !Player::player->getBuildingTiles(BM::kBuildingTypeCryo).empty();
    EXPECT_THAT(said, testing::HasSubstr(
                          LocalizationManager::msg(ownsACryoVault ? "room_advice_cryo" : "room_advice_buy_cryo")));
    ASSERT_EQ(Player::player->getBuildingTiles(BM::kBuildingTypeIncubation).size(), 1U);
    EXPECT_THAT(said, testing::HasSubstr(LocalizationManager::msg("room_advice_second_incubator")));
    savePicture("journey-rare-egg-too-rare");
    why->close();
    runFor(500);
    Journey::tap(*Game::getInstance()->m_MainHud->findChild("CancelPlacementButtonMC"));
    runFor(500);
    ASSERT_FALSE(journey::playfield()->isTileSelectInProgress());
    ASSERT_FALSE(BM::getPetHome(*Player::player->getPetByPetIndex(index))) << "the beast waits without a home";

    // One level more houses epic beasts. The step takes hours, which the player cuts short with stargems.
    Player::player->setCurrency(kEpicStep);
    tapTile(habitat()).tap("UpgradeButtonMC").tap("BuyBuildingUpgradeButtonMC");
    ASSERT_TRUE(BM::isAppointmentScheduled(habitat(), BM::kAppointmentTypeUpgrade));
    tapTile(habitat()).tap("FinishUpgradeButtonMC").tap("OkButtonMC");
    runFor(2000);
    ASSERT_FALSE(BM::isAppointmentScheduled(habitat(), BM::kAppointmentTypeUpgrade));
    EXPECT_EQ(BM::getUpgradeLevel(habitat()), kEliteLevel + 1);
    savePicture("journey-rare-egg-raised");
    tapBuilding(BM::kBuildingTypeIncubation);
    journey::frontDialog<NewPetDialog>("the beast that waited");
    tap(NewPetDialog::kPlaceButton).chooseBuildingFor(BM::kBuildingTypeHabitat, index);

    restart();
    const std::vector<SavedBeast> saved = savedBeasts();
    const auto kept = std::ranges::find_if(saved, [&](const SavedBeast& one) { return one.index == index; });
    ASSERT_NE(kept, saved.end());
    EXPECT_EQ(kept->habitat, luid) << "the epic beast lives in the raised habitat";
    EXPECT_FALSE(kept->inIncubation);
}

// A habitat houses an epic beast only once raised to level 5: the player hears so before any stargem is asked, and
// may go back, or buy the egg all the same.
TEST_F(RareEgg, TheStoreSaysBeforeThePurchaseThatNoHabitatHousesTheEggsBeastYet) {
    startWithRaisedBuildings();
    const int stargems = Player::player->getCurrency2();
    const std::size_t eggs = Player::player->m_BattleEggQueue.size();
    tapTheEpicEgg();
    const auto question = journey::frontDialog<ConfirmationDialogSimple>("the question of the egg's home");
    EXPECT_EQ(question->infoTitle(), LocalizationManager::msg("egg_without_home_title"));
    EXPECT_EQ(question->infoText(), LocalizationManager::msg("egg_without_home_info", {kEliteLevel + 2}));
    EXPECT_NE(question->infoText().find("5"), std::string::npos) << "the level as the habitat's card shows it";
    savePicture("journey-rare-egg-question");
    tap(*question, "CancelButtonMC");
    runFor(500);
    EXPECT_FALSE(refCast<ConfirmationDialogUseStarGems>(DialogManager::getActive())) << "going back asked the price";
    EXPECT_EQ(Player::player->getCurrency2(), stargems);
    EXPECT_EQ(Player::player->m_BattleEggQueue.size(), eggs);

    // Asked again, the player buys it all the same: the stargem price is asked next.
    dismissDialogs();
    tapTheEpicEgg();
    tap(*journey::frontDialog<ConfirmationDialogSimple>("the question of the egg's home"), "OkButtonMC");
    journey::frontDialog<ConfirmationDialogUseStarGems>("the egg's price");
    tap("OkButtonMC");
    EXPECT_LT(Player::player->getCurrency2(), stargems);
}

// An egg whose beast the first habitat houses is sold as before, without the question.
TEST_F(RareEgg, AnEggWhoseBeastAHabitatHousesIsSoldWithoutTheQuestion) {
    start(Save::afterTutorial().withLunar(kCommonEggPrice));
    tapTheEgg(kCommonEggsTab, kCommonFlameEgg);
    runFor(1000);

    for (const auto& dialog : DialogManager::queuedDialogs()) {
        const auto question = refCast<ConfirmationDialogSimple>(dialog);
        EXPECT_FALSE(question && question->infoTitle() == LocalizationManager::msg("egg_without_home_title"));
    }
    EXPECT_TRUE(DialogManager::getDialogByType<NewBattleEggDialog>()) << "the egg was not bought";
}

}  // namespace
}  // namespace driftkin::test
