// An epic egg bought in the store, by taps alone: its beast is too rare for a habitat raised to the elite level, so it
// waits in the incubator; once the habitat is raised one level more, it moves in, and lives there after the next start.

#include "engine/objects/Pet.h"
#include "engine/objects/Tile.h"
#include "engine/playfield/Playfield.h"
#include "engine/tags/MonsterTag.h"
#include "game/hud/dialog/InfoDialog.h"
#include "game/hud/dialog/beasts/NewPetDialog.h"
#include "game/hud/dialog/beasts/breeding/NewBattleEggDialog.h"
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
#include "support/game/Journey.h"
#include "support/game/JourneyScreen.h"

namespace driftkin::test {
namespace {

using BM = BuildingManager;

constexpr int kEpicFlameEgg = 340;
constexpr int kEpicEggsTab = 205;
/// The ship's second upgrade.
constexpr int kSecondShip = 10'000;
/// The habitat's first three upgrades, and some.
constexpr int kLunar = 21'000;
/// The habitat's step from the elite level to the epic one.
constexpr int kEpicStep = 25'000;
constexpr int kStargems = 500;
/// Longer than any of the habitat's upgrades takes.
constexpr int kMostUpgradeMinutes = 4 * 60;
/// The habitat's level that houses elite beasts at most.
constexpr int kEliteLevel = 3;

class RareEgg : public Journey {
protected:
    /// Opens the store from the HUD, goes to the epic eggs and buys the flame one, accepting its stargem price.
    void buyTheEpicEgg() {
        dismissDialogs();
        putTheActionBarAway();
        Journey::tap(*Game::getInstance()->m_MainHud->findChild("ShopButtonMC"));
        runFor(500);
        const auto store = DialogManager::getDialogByType<StoreDialog>();
        if (!store) throw std::runtime_error("the store did not open");
        Journey::tap(store->child(StoreManager::kTabEggs));
        runFor(500);
        Ref<StoreTabButton> epic;
        store->storeItems()->forEachChildElementByType<StoreTabButton>([&](StoreTabButton& cell) {
            const auto tab = cell.getObject<StoreTabVO>(StoreItems::kValueStoreTab);
            if (tab && tab->id == kEpicEggsTab) epic = Ref<StoreTabButton>(&cell);
        });
        if (!epic) throw std::runtime_error("no page of epic eggs");
        Journey::tap(*epic);
        runFor(500);
        Ref<StoreItemButton> egg;
        store->storeItems()->forEachChildElementByType<StoreItemButton>([&](StoreItemButton& button) {
            if (button.selectedItem() && button.selectedItem()->id == kEpicFlameEgg)
                egg = Ref<StoreItemButton>(&button);
        });
        if (!egg) throw std::runtime_error("no epic flame egg in the store");
        Journey::tap(*egg);
        runFor(500);
        tap("OkButtonMC");
    }
};

TEST_F(RareEgg, AnEpicEggsBeastWaitsUntilAHabitatIsRaisedToItsRarityAndThenLivesThere) {
    start(Save::afterTutorial().withLunar(kLunar).withStargems(kStargems));
    // A new ship holds less lunar than the habitat's upgrades cost, so the player raises the ship twice first, and
    // then has saved up what the upgrades take.
    upgradeBuilding(*newestBuilding(BM::kBuildingTypeSpaceShip));
    Player::player->setCurrency(kSecondShip);
    upgradeBuilding(*newestBuilding(BM::kBuildingTypeSpaceShip));
    Player::player->setCurrency(kLunar);
    // The game may build the homeworld's tiles anew meanwhile (after a raid by one of the server's own players), so
    // the habitat is looked up again at each step.
    const int luid = newestBuilding(BM::kBuildingTypeHabitat)->luid();
    const auto habitat = [luid]() -> Tile& {
        for (const auto& building : Player::player->getBuildingTiles(BM::kBuildingTypeHabitat)) {
            if (building->luid() == luid) return *building;
        }
        throw std::runtime_error("the habitat is gone");
    };
    // Raises the habitat from its action bar and waits a minute at a time until the upgrade is done.
    const auto raise = [&] {
        tapTile(habitat()).tap("UpgradeButtonMC").tap("BuyBuildingUpgradeButtonMC");
        for (int minute = 0; BM::isAppointmentScheduled(habitat(), BM::kAppointmentTypeUpgrade); ++minute) {
            if (minute == kMostUpgradeMinutes) throw std::runtime_error("the habitat's upgrade does not end");
            wait(std::chrono::minutes(1));
        }
    };
    while (BM::getUpgradeLevel(habitat()) < kEliteLevel) raise();
    // The tutorial's own egg hatches first and takes the room that the upgrades made.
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
    why->close();
    runFor(500);
    Journey::tap(*Game::getInstance()->m_MainHud->findChild("CancelPlacementButtonMC"));
    runFor(500);
    ASSERT_FALSE(journey::playfield()->isTileSelectInProgress());
    ASSERT_FALSE(BM::getPetHome(*Player::player->getPetByPetIndex(index))) << "the beast waits without a home";

    // One level more houses epic beasts.
    Player::player->setCurrency(kEpicStep);
    raise();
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

}  // namespace
}  // namespace driftkin::test
