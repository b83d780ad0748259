#include "game/GameLoader.h"
#include "game/screen/Game.h"

namespace driftkin {
namespace {

TEST(Reload, AReloadAskedForBeforeTheGameScreenExistsWaitsForIt) {
    GameLoader::forceReload();
    EXPECT_EQ(GameLoader::errorFlags(), GameLoader::kFlagsNeedSessionData);
    const auto game = make<Game>();
    GameLoader::setGame(*game);
    EXPECT_EQ(GameLoader::errorFlags(), GameLoader::kFlagsNeedSessionData | GameLoader::kFlagsNeedPlayerData);
}

TEST(Reload, AGameScreenWithoutAReloadToServeStartsClean) {
    const auto game = make<Game>();
    GameLoader::setGame(*game);
    EXPECT_EQ(GameLoader::errorFlags(), GameLoader::kFlagsNoError);
}

}  // namespace
}  // namespace driftkin
