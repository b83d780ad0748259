// The pictures of the bubbles that float over a building, on the packed content.

#include "managers/data/UIManager.h"
#include "platform/io/Files.h"
#include "support/game/ContentFolder.h"
#include "support/game/RulesTest.h"
#include "wire/AssetStash.h"

namespace driftkin {
namespace {

using TileBubbles = test::RulesTest;

// Each name goes through UIManager to a file name, which must then be listed in the decoded
// contents of the pack. This catches a picture that was renamed or left out.
TEST_F(TileBubbles, EveryBubbleAndItsBackdropNameAPictureOfThePack) {
    const AssetStash::Contents contents =
        AssetStash::decodeContents(Files::read((test::packedContentFolder() / AssetStash::kContentsFile).string()));
    for (const char* name : {"collectible_backdrop", "collectible_pet", "collectible_egg", "collectible_crystal",
                             "lunar_coin", "lunar_coins", "cosmic_dust", "cosmic_dusts", "arena_swords"}) {
        SCOPED_TRACE(name);
        const std::string file = UIManager::getImageFilename(name);
        // An empty file name ends the test here, while a picture absent from the pack lets the
        // remaining names be checked.
        ASSERT_FALSE(file.empty());
        EXPECT_TRUE(contents.contains(file)) << file;
    }
}

}  // namespace
}  // namespace driftkin
