// In the whole game, by taps alone: a beast moved from its card into a cryo vault bought in the store, and thawed out
// of the vault's storage dialog back into a habitat, lives in that habitat in the save after a restart.

#include <algorithm>

#include "engine/objects/Pet.h"
#include "game/hud/dialog/beasts/PetInfoDialog.h"
#include "game/hud/dialog/beasts/lists/ManageCryoPetsDialog.h"
#include "managers/DialogManager.h"
#include "managers/buildings/BuildingManager.h"
#include "support/game/Journey.h"

namespace driftkin::test {
namespace {

using BM = BuildingManager;

constexpr int kCryoVaultStoreItem = 41;
/// The vault, a habitat for the starter's kin, and some.
constexpr int kLunar = 10'000;

SavedBeast savedBeast(Journey& game, int index) {
    const std::vector<SavedBeast> beasts = game.savedBeasts();
    const auto found = std::ranges::find(beasts, index, &SavedBeast::index);
    if (found == beasts.end()) throw std::runtime_error(fmt::format("the server holds no beast {}", index));
    return *found;
}

TEST_F(Journey, ABeastThawedOutOfCryoStorageLivesInAHabitatAgainAfterARestart) {
    // The vault takes a beast only while more than three others stay at home.
    start(Save::afterTutorial().withLunar(kLunar).withStarterKin(2, 1));
    buyBuilding(kCryoVaultStoreItem);

    // Frozen from its card: the first beast of the habitat that the kin moved into.
    tapTile(*newestBuilding(BM::kBuildingTypeHabitat)).tap("PetButtonMC");
    const auto card = DialogManager::getDialogByType<PetInfoDialog>();
    ASSERT_TRUE(card && card->shownPet());
    const int index = card->shownPet()->getIndex();
    tap(PetInfoDialog::kPlaceButton).chooseBuildingFor(BM::kBuildingTypeCryo, index);
    const SavedBeast frozen = savedBeast(*this, index);
    ASSERT_TRUE(frozen.inCryo);
    ASSERT_NE(frozen.cryo, 0);
    EXPECT_EQ(frozen.habitat, 0);

    tapBuilding(BM::kBuildingTypeCryo).tap("ManagePetsButtonMC").readNotices();
    const auto storage = DialogManager::getDialogByType<ManageCryoPetsDialog>();
    ASSERT_TRUE(storage);
    ASSERT_TRUE(storage->selectedPet());
    EXPECT_EQ(storage->selectedPet()->getIndex(), index) << "the only beast in the vault";
    savePicture("journey-cryo-storage");
    tap(ManageCryoPetsDialog::kPlaceButton).chooseBuildingFor(BM::kBuildingTypeHabitat, index);

    restart();
    const SavedBeast thawed = savedBeast(*this, index);
    EXPECT_FALSE(thawed.inCryo);
    EXPECT_EQ(thawed.cryo, 0) << "the vault holds it no longer";
    EXPECT_NE(thawed.habitat, 0) << "a habitat houses it";
    EXPECT_EQ(thawed.species, frozen.species);
    EXPECT_EQ(thawed.level, frozen.level);
}

}  // namespace
}  // namespace driftkin::test
