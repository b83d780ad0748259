// Tiles: footprints, art, gates, switches and the spots of a habitat's beasts.

#include <cmath>

#include "engine/events/CustomEvent.h"
#include "engine/models/Model.h"
#include "engine/objects/TileDeco.h"
#include "engine/playfield/Playfield.h"
#include "engine/vo/CostVO.h"
#include "engine/vo/TileRecords.h"
#include "game/screen/Game.h"
#include "generated/io2/PlayerSaveData.h"
#include "generated/io2/TileSaveData.h"
#include "managers/network/TimeManager.h"
#include "objects/ObjectsTest.h"
#include "platform/core/Clock.h"

namespace driftkin {
namespace {

using Tiles = test::ObjectsTest;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

// Drops the height and turns cells into pairs, which the matchers can compare and print.
std::vector<std::pair<double, double>> cellsOf(const std::vector<IsoVec>& cells) {
    std::vector<std::pair<double, double>> pairs;
    for (const IsoVec& cell : cells) pairs.emplace_back(cell.x, cell.y);
    return pairs;
}

// The position is a corner of the footprint and its first cell. At rotation 0 a 2 by 3 tile at
// (10, 10) runs towards lower values, x 10 to 9 and y 10 to 8; at rotation 2 it runs to 11 and 12.
// In both lists y changes fastest, and ElementsAre holds that order fixed.
TEST_F(Tiles, AFootprintExtendsFromThePositionByItsRotation) {
    const Ref<Tile> wide = tile(tileTag(2, 3));
    wide->setRot(0);
    wide->setPosition(10, 10, 0);
    EXPECT_THAT(cellsOf(wide->getPosGrid()), ElementsAre(std::pair{10., 10.}, std::pair{10., 9.}, std::pair{10., 8.},
                                                         std::pair{9., 10.}, std::pair{9., 9.}, std::pair{9., 8.}));
    wide->setRot(2);
    EXPECT_THAT(cellsOf(wide->getPosGrid()),
                ElementsAre(std::pair{10., 10.}, std::pair{10., 11.}, std::pair{10., 12.}, std::pair{11., 10.},
                            std::pair{11., 11.}, std::pair{11., 12.}));

    const Ref<Tile> square = tile(tileTag(3, 3));
    // Of the 9 cells of a 3 by 3 tile, edgesOnly leaves out the middle one.
    EXPECT_EQ(square->getPosGrid({.edgesOnly = true}).size(), 8u);
    const Ref<Tile> single = tile(tileTag());
    // Cells are rounded to the nearest whole number: 4.4 becomes 4 and 2.6 becomes 3.
    single->setPosition(4.4, 2.6, 0);
    EXPECT_THAT(cellsOf(single->getPosGrid()), ElementsAre(std::pair{4., 3.}));
}

TEST_F(Tiles, AnAnimationAskedForBeforeLoadingIsShownOnceItsArtArrives) {
    const Ref<Tile> door = tile(tileTag(1, 1, {"idle", "open"}));
    // The request comes before load(), so the tile has to remember the name and apply it when the
    // models exist.
    door->playAnim("open");
    door->load();
    settle();
    EXPECT_EQ(door->curAnimName, "open");
    const Ref<Model> shown = refCast<Model>(door->getMainModel());
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->movieName, "open");
    // A name without art falls back to the first animation of the tag, here "idle", and does not
    // keep "open".
    door->playAnim("missing");
    EXPECT_EQ(door->curAnimName, "idle");
}

TEST_F(Tiles, ArtThatArrivesAfterItsAnimationEndedIsNotShown) {
    // "open" comes from a library that is not loaded yet when it is asked for, and "close" from one that takes longer
    // than the test, so that the tile still has art on its way when "open" arrives.
    m_Served["late.zip"] = props();
    // Builds a record whose art is fetched when its animation is asked for and not by load().
    const auto onDemand = [](const std::string& file, const std::string& anim) {
        const Ref<FilenameTagVO> record = make<FilenameTagVO>(file);
        record->animName = anim;
        record->m_OnDemand = true;
        return record;
    };
    const Ref<TileTag> tag = tileTag(1, 1, {"idle"});
    tag->filenames.push_back(onDemand("art/late.zip", "open"));
    tag->filenames.push_back(onDemand("art/never.zip", "close"));
    const Ref<Tile> door = tile(tag);
    door->load();
    // This first settle brings in "idle" alone, so the two requests below start from a tile that
    // already shows its art.
    settle();
    // "close" stays pending for good, "open" is on its way, and "idle" is the animation in force
    // when "open" arrives. The late art must not take the place of what was asked for last.
    door->playAnim("close");
    door->playAnim("open");
    door->playAnim("idle");
    settle();
    EXPECT_EQ(door->curAnimName, "idle");
    const Ref<Model> shown = refCast<Model>(door->getMainModel());
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->movieName, "idle");
}

// Both positions are tried because a failure must not stop the loading of the tile, whether it
// comes first in the list or is the last request to end.
TEST_F(Tiles, ArtThatFailsToLoadIsLeftOutAndTheRestIsShown) {
    // The art that fails is the tile's first animation, from a library that is not there, or the request that ends
    // last, from a library that cannot be read.
    m_Served["broken.zip"] = Bytes(64, 0x5A);
    for (const bool failsFirst : {true, false}) {
        const Ref<TileTag> tag = tileTag(1, 1, {"idle"});
        const Ref<FilenameTagVO> missing = make<FilenameTagVO>(failsFirst ? "art/missing.zip" : "art/broken.zip");
        missing->animName = "open";
        tag->filenames.insert(failsFirst ? tag->filenames.begin() : tag->filenames.end(), missing);
        const Ref<Tile> door = tile(tag);
        door->load();
        // The failing request has to be given up before the result is checked; until then the tile
        // would still count as loading.
        waitUntilGivenUp();
        settle();
        // The failed art leaves no entry behind, so the single model is the one for "idle".
        ASSERT_EQ(door->models.size(), 1u) << failsFirst;
        const Ref<Model> shown = refCast<Model>(door->getMainModel());
        ASSERT_TRUE(shown) << failsFirst;
        EXPECT_EQ(shown->movieName, "idle");
        door->playAnim("open");
        EXPECT_EQ(door->curAnimName, "idle") << "a tile without the art of an animation shows its first one";
        // The fallback keeps the model already on show and does not build another.
        EXPECT_EQ(door->getMainModel(), shown);
    }
}

// A level need not define each animation itself. "working" exists in level 0 and still serves
// level 1, while "overlay" exists in level 1 and is shown at level 0 too.
TEST_F(Tiles, ABuildingShowsTheAnimationsOfItsLevelAndStage) {
    // Each animation is drawn by a movie of its own, so that the overlay shown can be told apart.
    const auto level = [](const std::vector<std::pair<std::string, std::string>>& animsAndMovies) {
        const Ref<TileUpgradeVO> upgrade = make<TileUpgradeVO>();
        for (const auto& [anim, movie] : animsAndMovies) {
            const Ref<FilenameTagVO> file = make<FilenameTagVO>("art/props.zip");
            file->animName = anim;
            file->m_MovieName = movie;
            file->m_OnDemand = true;
            upgrade->filenames.push_back(file);
        }
        return upgrade;
    };
    const Ref<TileTag> tag = tileTag(2, 2);
    tag->upgrades = {level({{"idle0", "idle"}, {"working", "walk"}, {"construct0", "close"}}),
                     level({{"idle1", "open"}, {"construct1", "closing"}, {"overlay", "trigger1"}})};
    const Ref<Tile> barn = tile(tag);
    barn->setRot(0);  // as the tiles of the player's buildings stand
    barn->load();
    // The barn's own art hangs directly in its sprite, so a model with some other parent is the
    // overlay. Models without a parent are not on display and are passed over.
    const auto overlayMovie = [&barn]() -> std::string {
        for (const Ref<Model>& model : barn->models) {
            if (model && model->parent() && model->parent() != barn->m_Model.get()) return model->movieName;
        }
        return "";
    };
    struct Case {
        int upgrade;
        Tile::BuildingStage stage;
        std::string anim;
        std::string overlay;
    };
    // The cases run on one barn without a reset, so each also tests the change from the one
    // before. Construction of level 1 shows "idle0", the look of the level below, with the movie
    // of "construct1" as overlay in place of the usual one. Level 0 has none below it and uses its
    // own "idle0". Upgrade 7 is past the end and is held to the last level, which gives "idle1".
    for (const Case& c :
         {Case{0, Tile::kStageIdle, "idle0", "trigger1"}, Case{0, Tile::kStageWorking, "working", "trigger1"},
          Case{1, Tile::kStageWorking, "working", "trigger1"}, Case{1, Tile::kStageConstruction, "idle0", "closing"},
          Case{0, Tile::kStageConstruction, "idle0", "close"}, Case{7, Tile::kStageIdle, "idle1", "trigger1"}}) {
        barn->gotoBuildingAnimation(c.upgrade, c.stage);
        EXPECT_EQ(barn->curAnimName, c.anim) << c.upgrade << " " << c.stage;
        EXPECT_EQ(overlayMovie(), c.overlay) << c.upgrade << " " << c.stage;
    }

    const Ref<Tile> shed = tile(tileTag(1, 1, {"idle", "open"}));
    shed->load();
    shed->playAnim("open");
    shed->gotoBuildingAnimation(0, Tile::kStageIdle);
    EXPECT_EQ(shed->curAnimName, "idle") << "without levels a building shows its first animation";
}

TEST_F(Tiles, ARotationWithoutArtShowsAnotherOneMirrored) {
    const Ref<TileTag> tag = tileTag();
    // Art exists for rotations 2 and 0, with 2 listed first. Rotation 1 has none and must borrow
    // that of 2.
    tag->filenames = art({"idle"}, 2);
    tag->filenames.push_back(art({"idle"}, 0).front());
    const Ref<Tile> statue = tile(tag);
    statue->load();
    settle();
    statue->setRot(1);
    const Ref<Model> shown = refCast<Model>(statue->getMainModel());
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->rot, 2);
}

TEST_F(Tiles, ATileShowsItsArtEvenWhenAPlacementTookItsPlaceholderAway) {
    const Ref<Tile> bought = tile(tileTag(1, 1, {"idle"}));
    // Until the art arrives the main model is a placeholder, and the test takes it out of the
    // sprite by hand.
    bought->load();
    // A placement that ends before the art arrives leaves the placeholder outside the tile's sprite.
    bought->getMainModel()->removeFromParent();
    settle();
    const Ref<scene::DisplayObject> shown = bought->getMainModel();
    // The cast shows that real art has replaced the placeholder. Its parent is checked as well,
    // since a model put where the placeholder was would end up outside the sprite and stay unseen.
    ASSERT_TRUE(refCast<Model>(shown));
    EXPECT_EQ(shown->parent(), bought->m_Model);
}

// The tile is built from the save record and stays tied to it. While it is being moved, the record
// keeps 3 and 4 through both position changes, so an unfinished move never reaches the save.
TEST_F(Tiles, AMovedTileWritesItsPlaceToTheSaveOnlyOnceTheMoveHasEnded) {
    const Ref<TileSaveData> record = Player::player->m_PlayerSaveData->m_Tiles.add();
    record->setX(3);
    record->setY(4);
    const Ref<Tile> shed = Tile::io2Constructor(*record);
    shed->setPlayfieldMode(Tile::kPlayfieldModeMoving);
    shed->setPosition(5, 6, 0);
    shed->setPosition(7, 8, 0);
    EXPECT_EQ(record->getX(), 3);
    EXPECT_EQ(record->getY(), 4);
    shed->setPlayfieldMode(Tile::kPlayfieldModeDefault);
    // The fraction is cut off and not rounded: 7.6 is saved as 7. This differs from getPosGrid,
    // which rounds to the nearest cell.
    shed->setPosition(7.6, 8.2, 0);
    EXPECT_EQ(record->getX(), 7) << "the save holds whole cells";
    EXPECT_EQ(record->getY(), 8);
}

TEST_F(Tiles, AGateOpensAndClosesOnTriggersAndRemembersItsState) {
    const Ref<Tile> gate = tile(tileTag(), Tile::ACTION_GATE);
    gate->setLuid(7);
    // The trigger and the update go together: the state is read after the tile has had its frame.
    gate->trigger();
    gate->update();
    EXPECT_EQ(gate->state, Tile::STATE_OPEN);
    // An open gate counts as inactive and offers no action, and closing it brings it back.
    EXPECT_TRUE(gate->inactive);
    EXPECT_FALSE(gate->hasAction());
    gate->trigger();
    gate->update();
    EXPECT_EQ(gate->state, Tile::STATE_CLOSED);
    EXPECT_FALSE(gate->inactive);
    // Two changes leave one entry, so the state saved for a gate is overwritten and not appended
    // to.
    ASSERT_EQ(savedStates().size(), 1u);
    EXPECT_EQ(savedStates()[0].luid, 7);
    EXPECT_EQ(savedStates()[0].state, Tile::STATE_CLOSED);
}

TEST_F(Tiles, AGateStartsInItsInitialStateUnlessOneWasSaved) {
    const Ref<Tile> fresh = tile(tileTag(), Tile::ACTION_GATE);
    fresh->setLuid(3);
    fresh->tileGameData()->initState = Tile::STATE_OPEN;
    // The id and the initial state must be in place before init(), which chooses the state from
    // them.
    fresh->init();
    EXPECT_EQ(fresh->state, Tile::STATE_OPEN);

    // The saved entry is matched by level and id. Its state 0 means closed and wins over the open
    // initial state, so a gate the player has shut stays shut.
    Player::player->gameObjStateTable.push_back({.level = Game::getCurLevel(), .luid = 4, .state = 0});
    const Ref<Tile> saved = tile(tileTag(), Tile::ACTION_GATE);
    saved->setLuid(4);
    saved->tileGameData()->initState = Tile::STATE_OPEN;
    saved->init();
    EXPECT_EQ(saved->state, Tile::STATE_CLOSED);
}

TEST_F(Tiles, AGateWithoutAnOpeningAnimationRestsOpenAtOnce) {
    // The tag has art for the two resting states but none for the movement between them.
    const Ref<Tile> gate = tile(tileTag(1, 1, {"close", "open"}), Tile::ACTION_GATE);
    gate->load();
    settle();
    gate->setState(Tile::STATE_OPEN);
    // With nothing to play in between, the gate goes straight to its resting sub-state in the same
    // call, without an update.
    EXPECT_EQ(gate->subState, 2);
    EXPECT_EQ(gate->curAnimName, "open");
}

// Counted from the moment it turns on, the switch is tried again at 1000 ms, within the lockout of
// 2 s. It is still on at exactly 5000 ms and is found off at 6001 ms, so the time of 5 s must be
// exceeded and not just reached.
TEST_F(Tiles, ASwitchFlipsOncePerLockoutAndTurnsItselfOff) {
    Clock::advance(1000);
    const Ref<Tile> lever = tile(tileTag(), Tile::ACTION_SWITCH);
    lever->tileGameData()->lockoutTimeInSecs = 2;
    lever->tileGameData()->deactivateTime = 5;
    lever->trigger();
    lever->update();
    EXPECT_EQ(lever->state, Tile::STATE_SWITCH_ON);
    Clock::advance(1000);
    // With the turn-off time at 0 the timer plays no part in this trigger, and the lockout alone
    // is tested.
    lever->tileGameData()->deactivateTime = 0;
    lever->trigger();
    lever->update();
    EXPECT_EQ(lever->state, Tile::STATE_SWITCH_ON) << "the lockout holds it";

    lever->tileGameData()->deactivateTime = 5;
    Clock::advance(4000);
    // The refused trigger is not kept for later: the lockout is long over by now, and the switch
    // still stays on.
    lever->update();
    EXPECT_EQ(lever->state, Tile::STATE_SWITCH_ON);
    Clock::advance(1001);
    lever->update();
    EXPECT_EQ(lever->state, Tile::STATE_SWITCH_OFF);
}

// The lever knows no gate directly. Its actionGroup is matched against the group of the tiles on
// the playfield, so both tiles have to be added there.
TEST_F(Tiles, ASwitchOpensTheGatesOfItsGroupAndClosesThemAgainWhenItTurnsItselfOff) {
    const Ref<Playfield> playfield = make<Playfield>();
    Iso::setScale(1);
    Clock::advance(1000);
    const Ref<Tile> gate = tile(tileTag(), Tile::ACTION_GATE);
    gate->group = "doors";
    const Ref<Tile> lever = tile(tileTag(), Tile::ACTION_SWITCH);
    lever->tileGameData()->actionGroup = "doors";
    lever->tileGameData()->deactivateTime = 5;
    for (const Ref<Tile>& each : {gate, lever}) playfield->addTile(*each);
    int announced = 0;
    const auto count = [&announced](CustomEvent&) { ++announced; };
    Player::player->addEventListener(Player::EVENT_TILE_SWITCH_ACTIVATED, count);

    // A tap on a switch makes it flip at its next frame.
    lever->doAction();
    // The lever updates before the gate, because its flip is what triggers the gate, and the gate
    // then acts in its own update.
    lever->update();
    gate->update();
    EXPECT_EQ(lever->state, Tile::STATE_SWITCH_ON);
    EXPECT_EQ(gate->state, Tile::STATE_OPEN);
    EXPECT_EQ(announced, 1);

    // One millisecond past the 5 s is enough. The lever's own turn-off passes through the group
    // again and shuts the gate.
    Clock::advance(5001);
    lever->update();
    gate->update();
    EXPECT_EQ(lever->state, Tile::STATE_SWITCH_OFF);
    EXPECT_EQ(gate->state, Tile::STATE_CLOSED);
    EXPECT_EQ(announced, 1) << "turning itself off is no activation";
}

TEST_F(Tiles, AOneTimeSwitchStaysOnAndOffersNothingMore) {
    const Ref<Tile> lever = tile(tileTag(), Tile::ACTION_SWITCH);
    // The flag is text and not a bool, so it is set to the word "true".
    lever->tileGameData()->oneTimeUse = "true";
    EXPECT_TRUE(lever->hasClickAction());
    lever->trigger();
    lever->update();
    // The second trigger would turn an ordinary switch off; here it must change nothing, and the
    // click action is gone as well.
    lever->trigger();
    lever->update();
    EXPECT_EQ(lever->state, Tile::STATE_SWITCH_ON);
    EXPECT_FALSE(lever->hasClickAction());
}

// Item 12 has a count of 4 and becomes a cost. Item 9 is set without a count and must be left out,
// even though it sits in an earlier slot.
TEST_F(Tiles, GateCostsTakeOnlyTheItemsWithACount) {
    const Ref<Tile> gate = tile(tileTag(), Tile::ACTION_GATE);
    gate->tileGameData()->gateItem3 = 12;
    gate->tileGameData()->gateItemCount3 = 4;
    gate->tileGameData()->gateItem = 9;
    const std::vector<Ref<CostVO>> costs = gate->getGateCost();
    ASSERT_EQ(costs.size(), 1u);
    EXPECT_EQ(costs[0]->itemID, 12);
    EXPECT_EQ(costs[0]->value, 4);
}

// The footprint of 4 by 4 cells runs from 0 to -3 on both axes. Without its border the cells -1
// and -2 remain on each axis, which makes four spots.
TEST_F(Tiles, AHabitatHasItsInteriorCellsAsSpotsAndSharesOneWhenAllAreHeld) {
    const Ref<Tile> habitat = tile(tileTag(4, 4));
    std::vector<Ref<TileDeco>> beasts;
    std::vector<std::pair<double, double>> spots;
    for (int k = 0; k < 4; ++k) {
        beasts.push_back(make<TileDeco>(*habitat, *habitat));
        const IsoVec spot = habitat->reserveRandomDecoPosition(*beasts.back());
        spots.emplace_back(spot.x, spot.y);
    }
    // Four beasts receive four different spots. The order is random, so the comparison ignores it.
    EXPECT_THAT(spots, UnorderedElementsAre(std::pair{-1., -1.}, std::pair{-1., -2.}, std::pair{-2., -1.},
                                            std::pair{-2., -2.}));
    // All four spots are held by now, so (-1, -1) is refused as taken, and (0, 0) is refused
    // because it lies on the border.
    EXPECT_FALSE(habitat->reserveDecoPosition(*beasts[0], -1, -1));
    EXPECT_FALSE(habitat->reserveDecoPosition(*beasts[0], 0, 0));

    const Ref<TileDeco> fifth = make<TileDeco>(*habitat, *habitat);
    // With no spot free the random choice still returns one of the four, so a further beast has
    // somewhere to stand without becoming the holder.
    const IsoVec shared = habitat->reserveRandomDecoPosition(*fifth);
    EXPECT_THAT(spots, testing::Contains(std::pair{shared.x, shared.y}));
    // Leaving frees the spot only from the one that leaves.
    habitat->unreserveDecoPosition(shared, fifth.get());
    EXPECT_FALSE(habitat->reserveDecoPosition(*fifth, toInt(shared.x), toInt(shared.y)));
    // spots and beasts were filled together, so beasts[0] is the holder of spots[0]. Its leaving
    // does free the spot, and the fifth can then take it.
    habitat->unreserveDecoPosition(IsoVec{spots[0].first, spots[0].second, 0}, beasts[0].get());
    EXPECT_TRUE(habitat->reserveDecoPosition(*fifth, toInt(spots[0].first), toInt(spots[0].second)));
}

// The second call meets a tile whose sprite is gone and whose model list is empty, and it has to
// cope with both.
TEST_F(Tiles, ASecondCleanupChangesNothing) {
    const Ref<Tile> shed = tile(tileTag(1, 1, {"idle"}));
    shed->load();
    settle();
    shed->cleanup();
    EXPECT_FALSE(shed->m_Model);
    EXPECT_THAT(shed->models, IsEmpty());
    shed->cleanup();
    EXPECT_FALSE(shed->m_Model);
}

TEST_F(Tiles, BubblesThatGoLeaveTheirBackdropsForTheNextOnes) {
    const Ref<Tile> farm = tile(tileTag(2, 2));
    // The probe is added just to learn which container holds the bubbles. The reference to its
    // parent is kept, so the container can still be examined after the probe is removed.
    const Ref<scene::Container> probe = make<scene::Container>();
    farm->addHudOverlay(*probe);
    const Ref<scene::Container> bubbles = probe->parent();
    ASSERT_TRUE(bubbles);
    farm->removeHudOverlay(*probe);
    // Lists the children by address, so that the test can tell a reused object from a new one that
    // looks the same.
    const auto shown = [&bubbles] {
        std::vector<scene::DisplayObject*> children;
        for (int k = 0; k < bubbles->numChildren(); ++k) children.push_back(bubbles->getChildAt(k).get());
        return children;
    };

    farm->setInfosByFilename({"collectible_pet", "collectible_egg", "collectible_crystal"});
    const std::vector<scene::DisplayObject*> three = shown();
    // Each bubble takes two children, its backdrop and then its picture, so three bubbles make 6
    // and the backdrops are at 0, 2 and 4.
    ASSERT_EQ(three.size(), 6u);
    farm->setInfosByFilename({"collectible_pet"});
    // The bubble that stays keeps both of its objects and its place at the front.
    EXPECT_THAT(shown(), ElementsAre(three[0], three[1]));
    farm->setInfosByFilename({"collectible_pet", "collectible_egg", "collectible_crystal"});
    const std::vector<scene::DisplayObject*> again = shown();
    ASSERT_EQ(again.size(), 6u);
    // Backdrops 2 and 4 had left the container and come back as the same objects. The pictures at
    // 3 and 5 are not compared.
    EXPECT_EQ(again[2], three[2]) << "the backdrop is used again";
    EXPECT_EQ(again[4], three[4]);
    farm->setInfosByFilename({});
    EXPECT_THAT(shown(), IsEmpty());
    farm->cleanup();
}

TEST_F(Tiles, BubblesOverATileWhoseArtHasNotArrivedStandAtAPlace) {
    const Ref<Tile> farm = tile(tileTag(2, 2, {"idle"}));
    // This is the precondition of the test: without art the height is not a number, and any
    // position calculated from it would not be one either.
    ASSERT_TRUE(std::isnan(farm->height()));
    farm->setInfosByFilename({"collectible_pet", "collectible_egg"});
    // The probe joins the container that holds the bubbles.
    const Ref<scene::Container> probe = make<scene::Container>();
    farm->addHudOverlay(*probe);
    ASSERT_TRUE(probe->parent());
    // Two bubbles of two children each and the probe make 5. The loop below stops at 4 to leave
    // out the probe, which was added last.
    ASSERT_EQ(probe->parent()->numChildren(), 5);
    for (int k = 0; k < 4; ++k) {
        const Ref<scene::DisplayObject> bubble = probe->parent()->getChildAt(k);
        EXPECT_TRUE(std::isfinite(bubble->x()) && std::isfinite(bubble->y())) << k;
    }
    farm->removeHudOverlay(*probe);
    farm->setInfosByFilename({});
    farm->cleanup();
}

}  // namespace
}  // namespace driftkin
