#include "game/GameLoader.h"
#include "game/screen/Game.h"

namespace driftkin {
namespace {

// The start-up loads the player's data once the game screen is made, so a reload asked for earlier would only load it
// a second time, in the middle of the first load.
TEST(Reload, AReloadAskedForBeforeTheGameScreenExistsIsDropped) {
    GameLoader::forceReload();
    GameLoader::forceReloadWithModal("client_reset_required_title", "client_reset_required_desc");
    EXPECT_EQ(GameLoader::errorFlags(), GameLoader::kFlagsNeedSessionData | GameLoader::kFlagsUserModal);
    const auto game = make<Game>();
    GameLoader::setGame(*game);
    EXPECT_EQ(GameLoader::errorFlags(), GameLoader::kFlagsNeedSessionData | GameLoader::kFlagsUserModal);
}

TEST(Reload, OnceTheGameScreenExistsAReloadIsServed) {
    const auto game = make<Game>();
    GameLoader::setGame(*game);
    EXPECT_EQ(GameLoader::errorFlags(), GameLoader::kFlagsNoError);
    GameLoader::forceReload();
    EXPECT_EQ(GameLoader::errorFlags(), GameLoader::kFlagsNeedSessionData | GameLoader::kFlagsNeedPlayerData);
}

}  // namespace
}  // namespace driftkin
