// The beasts that a habitat shows hopping about on its top.

#include "beasts/BeastTest.h"
#include "engine/objects/Pet.h"
#include "engine/objects/Tile.h"
#include "engine/objects/TileDecoPet.h"
#include "engine/tags/TileTag.h"
#include "game/Globals.h"
#include "game/player/Player.h"
#include "generated/io2/PlayerSaveData.h"
#include "managers/saves/SaveDataManager.h"

namespace driftkin {
namespace {

/// The small beast catalogue, a main player, and habitats of a given size without art.
class Habitat : public test::BeastTest {
protected:
    // The base sets up the catalogue that ownBeast draws its species from. The player comes last,
    // and ownBeast needs it for the save data and for the list of beasts.
    void SetUp() override {
        BeastTest::SetUp();
        SaveDataManager::init();
        Globals::playerID = 7;
        Player::player = make<Player>(PlayerOptions{.mainPlayer = true, .loadBlobData = false});
    }

    // The player is a static and would otherwise still be there when the next test starts.
    void TearDown() override { Player::player = nullptr; }

    // Enters the beast in the save data and in the player's list. The record gets its species and
    // level before the beast is made from it.
    static Ref<Pet> ownBeast(int level = 2) {
        const Ref<PetSaveData> stored = Player::player->m_PlayerSaveData->m_Pets.add();
        stored->setTagId(speciesId(kCommon, kFlame));
        stored->setLevel(level);
        const Ref<Pet> pet = make<Pet>(*stored, -1, kNoArt);
        Player::player->pets.push_back(pet);
        return pet;
    }

    static Ref<Tile> habitat(int size) {
        const Ref<TileTag> tag = TileTag::newTileTag(TileTag::ITEM_TYPE_BUILDING);
        tag->xTiles = tag->yTiles = size;
        const Ref<Tile> tile = make<Tile>();
        tile->setTag(tag);
        return tile;
    }

    // Finds a figure by the identity of its beast, so two beasts of the same species and level are
    // told apart. Null when the habitat does not show the beast.
    static Ref<TileDecoPet> figureOf(const Tile& tile, const Pet& pet) {
        for (const Ref<TileDeco>& deco : tile.decos()) {
            if (deco->gameObj().get() == &pet) return refCast<TileDecoPet>(deco);
        }
        return nullptr;
    }
};

TEST_F(Habitat, BeastsBeyondItsSpotsShareOneAndLeaveItToTheOthers) {
    // A habitat of size 3 has a single spot, at -1, -1, so its second beast has to share.
    const Ref<Tile> small = habitat(3);
    const Ref<Pet> first = ownBeast();
    const Ref<Pet> second = ownBeast();
    // The null entry is passed over: three entries give two figures.
    small->setDecoGameObjs({first, nullptr, second});
    ASSERT_EQ(small->decos().size(), 2u);
    for (const Ref<Pet>& pet : {first, second}) {
        const Ref<TileDecoPet> figure = figureOf(*small, *pet);
        ASSERT_TRUE(figure);
        EXPECT_EQ(figure->posOnTile(), (IsoVec{-1, -1, 0}));
    }

    // The list replaces the one before: the first beast leaves, while the second keeps its figure
    // and its spot.
    small->setDecoGameObjs({second});
    ASSERT_EQ(small->decos().size(), 1u);
    const Ref<TileDeco> stranger = make<TileDeco>(*small, *small);
    EXPECT_FALSE(small->reserveDecoPosition(*stranger, -1, -1)) << "the beast that stays still holds the spot";
}

TEST_F(Habitat, TheFirstBeastRunsAboutAtOnce) {
    // Size 4 gives the beast somewhere else to go, which size 3 would not.
    const Ref<Tile> home = habitat(4);
    const Ref<Pet> only = ownBeast();
    home->setDecoGameObjs({only});
    const Ref<TileDecoPet> figure = figureOf(*home, *only);
    ASSERT_TRUE(figure);
    // Copied, because the tick changes the figure's own position.
    const IsoVec before = *figure->posOnTile();
    figure->onSecondTick();
    ASSERT_TRUE(figure->posOnTile());
    const IsoVec after = *figure->posOnTile();
    EXPECT_NE(after, before);
    // A hop goes to a neighbouring cell, and may be diagonal. The position is that of the new cell
    // while the figure is still on its way.
    EXPECT_LE(std::abs(after.x - before.x), 1);
    EXPECT_LE(std::abs(after.y - before.y), 1);
    EXPECT_TRUE(figure->isHopping());
}

TEST_F(Habitat, ABeastThatLeavesFreesItsSpotAndLeavesTheOverlay) {
    const Ref<Tile> home = habitat(3);
    const Ref<Pet> pet = ownBeast();
    home->setDecoGameObjs({pet});
    // This reference keeps the figure alive after the habitat has dropped it, so that its missing
    // parent can be checked.
    const Ref<TileDecoPet> figure = figureOf(*home, *pet);
    ASSERT_TRUE(figure);
    EXPECT_TRUE(figure->parent());
    home->setDecoGameObjs({});
    EXPECT_TRUE(home->decos().empty());
    EXPECT_FALSE(figure->parent());
    const Ref<TileDeco> next = make<TileDeco>(*home, *home);
    // A newcomer gets the spot here because nobody is left on it, unlike in the shared case above.
    EXPECT_TRUE(home->reserveDecoPosition(*next, -1, -1));
}

}  // namespace
}  // namespace driftkin
