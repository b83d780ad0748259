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

}  // namespace
}  // namespace driftkin::test
