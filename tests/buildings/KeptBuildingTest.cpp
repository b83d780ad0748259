#include "engine/objects/Tile.h"
#include "engine/playfield/Playfield.h"
#include "managers/buildings/BuildingAppointmentDataVO.h"
#include "managers/buildings/BuildingManager.h"
#include "support/game/RulesTest.h"

namespace driftkin::test {
namespace {

using BM = BuildingManager;
using KeptBuilding = RulesTest;

// The player's own buildings outlive the level, and are put on the next one as they are.
TEST_F(KeptBuilding, AnUpgradesTimerShowsAgainOnTheNextLevel) {
    const Ref<Playfield> playfield = make<Playfield>();
    const Ref<Tile> habitat = addBuilding("habitat");
    playfield->addTile(*habitat, Playfield::LAYER_FOREGROUND);
    ASSERT_EQ(BM::scheduleAppointment(*habitat, BM::kAppointmentTypeUpgrade, BM::kAppointmentSlotIdle),
              BM::kAppointmentErrorNone);
    const Ref<BuildingAppointmentDataVO> upgrade = BM::getAppointmentData(*habitat, BM::kAppointmentTypeUpgrade, 0);
    habitat->displayTimer(upgrade);
    ASSERT_EQ(playfield->hudLayer->numChildren(), 1);

    playfield->unloadAll();
    // Loading the next level starts with an empty layer of overlays.
    playfield->hudLayer->removeChildren();
    playfield->addTile(*habitat, Playfield::LAYER_FOREGROUND);
    habitat->displayTimer(upgrade);
    EXPECT_EQ(playfield->hudLayer->numChildren(), 1);
}

// A reload of the player's data replaces the player and then the level. The old player's buildings never come back, so
// the unload lets them go with the beasts that they showed, rather than keep those figures and their art for ever.
TEST_F(KeptBuilding, AReplacedPlayersHabitatGoesWithItsBeastsWhenTheLevelUnloads) {
    const Ref<Playfield> playfield = make<Playfield>();
    const Ref<Tile> habitat = addBuilding(BM::kBuildingTypeHabitat);
    playfield->addTile(*habitat, Playfield::LAYER_FOREGROUND);
    addPet(5);
    BM::findHomesForWaywardPets();
    BM::updateBuildingOverlays(*habitat);
    ASSERT_EQ(habitat->decos().size(), 1U);

    playfield->unloadAll();
    EXPECT_EQ(habitat->decos().size(), 1U) << "the player's own habitat keeps its beasts for the next level";
    playfield->addTile(*habitat, Playfield::LAYER_FOREGROUND);

    loadPlayer();
    playfield->unloadAll();
    EXPECT_THAT(habitat->decos(), testing::IsEmpty());
    frames();
    EXPECT_EQ(Object::census()["TileDecoPet"], 0);
}

}  // namespace
}  // namespace driftkin::test
