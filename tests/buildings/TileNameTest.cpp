#include "engine/objects/Tile.h"
#include "managers/data/LocalizationManager.h"
#include "support/game/RulesTest.h"

namespace driftkin::test {
namespace {

using TileName = RulesTest;

// The catalogue's names arrive localized, so the name must not be looked up as a key a second time (which reports a
// missing text and fails the fixture).
TEST_F(TileName, ABuildingShowsItsLocalizedNameOnce) {
    const Ref<Tile> habitat = addBuilding("habitat");
    const std::string name = habitat->tileName();
    EXPECT_FALSE(name.empty());
    EXPECT_FALSE(LocalizationManager::hasMsg(name)) << name << " is still a key";
}

}  // namespace
}  // namespace driftkin::test
