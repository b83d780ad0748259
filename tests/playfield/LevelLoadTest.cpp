/*
 * Feeds hand-built AMF3 levels to a Playfield and checks which records become tiles or objects,
 * which are dropped, and when a load counts as ready, failed or finished. The record helpers make
 * typed maps, levelBytes wraps them in one encoded level, and most tests hand the bytes straight
 * to receiveLevelCallback. Tests in which the fetch or the clearing of the old level matters go
 * through loadLevel instead. Where loadLevel is bypassed, state that belongs to a load, such as
 * the file name or the loading flag, is set by hand before the step that needs it.
 */
#include "engine/objects/LevelRect.h"
#include "engine/objects/Tile.h"
#include "engine/playfield/LevelDozads.h"
#include "engine/playfield/Playfield.h"
#include "engine/tags/TileTag.h"
#include "game/Debug.h"
#include "managers/assets/AssetManager.h"
#include "managers/data/GlobalDataManager.h"
#include "platform/codec/Amf3.h"
#include "platform/core/RunLoop.h"
#include "platform/io/Files.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>

namespace driftkin {
namespace {

constexpr char kPrefix[] = "com.vivevurizarav.engine.vo.";
constexpr int kFloorId = 1;
constexpr int kDecorId = 2;

// The alias is the class name that AMF3 stores with a typed object. The decoding side looks it up
// among registered classes, which is why SetUp registers the aliases before any level is received.
ValueMap typed(const std::string& name, ValueMap map) {
    map.alias = kPrefix + name;
    return map;
}

ValueMap tileRecord(int id, int luid, double col, double row, ValueMap more = {}) {
    ValueMap record{{"col", col}, {"row", row}, {"id", id}, {"luid", luid}};
    for (const auto& [key, value] : more) record.set(key, value);
    return typed("TileDozadVO", record);
}

// Entries in more are set after the defaults and so replace them: passing col -128 gives the cell
// (-128, 4), with the default row kept.
ValueMap objectRecord(int type, int luid, ValueMap more = {}) {
    ValueMap record{{"col", 3}, {"row", 4}, {"id", 0}, {"luid", luid}, {"type", type}};
    for (const auto& [key, value] : more) record.set(key, value);
    return typed("GameObjDozadVO", record);
}

// The stored highest luid of 500 is what the id test counts on: fresh ids have to start at 501.
Bytes levelBytes(ValueList tiles, ValueList objects) {
    return amf3::encode(typed("PlayfieldDozadVO", {{"m_Version", 2},
                                                   {"m_HighestLuid", 500},
                                                   {"m_AssetDozads", ValueList{}},
                                                   {"m_TileDozads", std::move(tiles)},
                                                   {"m_GameObjDozads", std::move(objects)},
                                                   {"m_ColorChips", ValueList{}}}));
}

class LevelLoad : public testing::Test {
protected:
    void SetUp() override {
        Playfield::registerClassAliases();
        // Tile records refer to definitions by id, so both must be listed before a level arrives.
        // A record with an unlisted id, such as 99 in the first test, builds no tile.
        const Ref<TileTag> floor = make<TileTag>(kFloorId);
        floor->itemType = TileTag::ITEM_TYPE_FLOOR;
        const Ref<TileTag> decor = make<TileTag>(kDecorId);
        decor->itemType = TileTag::ITEM_TYPE_DECOR;
        // A positive push makes the sign change visible: tile 6 stores none of its own and must
        // end up at -2, not 2.
        decor->depthPush = 2;
        GlobalDataManager::setList<TileTag>("TileTag.allTags", {floor, decor});
        TileTag::init();
        playfield = make<Playfield>();
    }

    Ref<Playfield> playfield;
};

// Tiles 5, 6 and 13 are built. Each of the other six breaks one rule: row 1001, z -51, type 12,
// the unknown id 99, region 20 and layer 3. A bad record costs only its own tile, and the level
// still counts as loaded.
TEST_F(LevelLoad, BuildsTheLevelsOwnTilesAndSkipsWhatCannotBeBuilt) {
    const ValueList tiles = listOf(
        tileRecord(kFloorId, 5, 0, 0,
                   {{"layer", 0}, {"depthPush", 3}, {"scale", 25}, {"name", "instance17"}, {"group", "a null b"}}),
        tileRecord(kDecorId, 6, 0, -100), tileRecord(kDecorId, 7, 0, 1001), tileRecord(kDecorId, 8, 0, 0, {{"z", -51}}),
        tileRecord(kDecorId, 9, 0, 0, {{"type", 12}}), tileRecord(99, 10, 0, 0),
        tileRecord(kDecorId, 11, 0, 0, {{"region", 20}}), tileRecord(kDecorId, 12, 0, 0, {{"layer", 3}}),
        tileRecord(kDecorId, 13, 2, 2, {{"region", 4}, {"group", "gates"}}));
    playfield->receiveLevelCallback(levelBytes(tiles, {}));

    EXPECT_TRUE(playfield->xmlDataReady());
    EXPECT_TRUE(playfield->xmlDataParsed());
    EXPECT_FALSE(playfield->levelLoadFailed());
    const Ref<Tile> floor = playfield->getTileByLuid(5);
    ASSERT_TRUE(floor);
    // The stored push of 3 is negated, and the stored scale of 25 is brought down to 10.
    EXPECT_EQ(floor->depthPush, -3);
    EXPECT_EQ(floor->_scale, 10);
    // The name "instance17" and the group "a null b" both come out empty, while the group "gates"
    // of tile 13 is kept.
    EXPECT_EQ(floor->name, "");
    EXPECT_EQ(floor->group, "");
    EXPECT_EQ(floor->depthAdj, Playfield::bgndObjDepthAdj);
    EXPECT_TRUE(floor->m_InWorldBuilderData);
    EXPECT_THAT(playfield->layerTiles[0], testing::ElementsAre(floor));

    const Ref<Tile> far = playfield->getTileByLuid(6);
    ASSERT_TRUE(far);
    // Without a stored depth push the definition's is taken, made non-positive.
    EXPECT_EQ(far->depthPush, -2);
    for (const int skipped : {7, 8, 9, 10, 11, 12}) EXPECT_FALSE(playfield->getTileByLuid(skipped)) << skipped;
    // Tiles 6 and 13 store no layer, so layer 1 is where such records land.
    EXPECT_EQ(playfield->layerTiles[1].size(), 2u);
    EXPECT_EQ(playfield->getTileByLuid(13)->group, "gates");
    // The dropped tile 11 must not leave its region 20 behind in the list.
    EXPECT_THAT(playfield->getRegions(), testing::ElementsAre(0, 4));
    EXPECT_EQ(playfield->regionTiles[4].size(), 1u);
}

// Unlike row 1001 in the first test, which loses just one tile, each of these positions refuses
// the whole level: column 200, row -1000, and an object at column -128. The report has to name the
// file.
TEST_F(LevelLoad, ALevelBeyondTheCellsThatTheGridsTellApartIsRefusedByName) {
    std::string reported;
    // The observer holds a reference to the local string, so it has to be replaced before the test
    // returns, which the last line does.
    Debug::setErrorObserver([&reported](const std::string& text) { reported = text; });
    // The bytes arrive without a loadLevel call, so the file name that the report quotes is filled
    // in here.
    playfield->m_PlayfieldLoadStatsVO->m_Filename = "assets/xml/levels/far.xml";
    const std::pair<ValueList, ValueList> refused[]{
        {listOf(tileRecord(kFloorId, 5, 200, 0, {{"layer", 0}})), {}},
        {listOf(tileRecord(kFloorId, 5, 0, -1000, {{"layer", 0}})), {}},
        {{}, listOf(objectRecord(5, 0, {{"col", -128}}))},
    };
    for (const auto& [tiles, objects] : refused) {
        // Emptied in each round, so that a report from the round before cannot satisfy the check.
        reported.clear();
        playfield->receiveLevelCallback(levelBytes(tiles, objects));
        EXPECT_TRUE(playfield->levelLoadFailed());
        EXPECT_FALSE(playfield->xmlDataReady());
        EXPECT_FALSE(playfield->getTileByLuid(5)) << "nothing of a refused level is placed";
        EXPECT_THAT(reported, testing::HasSubstr("assets/xml/levels/far.xml"));
    }
    // The text still comes from the last round, whose object took the default row 4.
    EXPECT_THAT(reported, testing::HasSubstr("(-128, 4)"));

    // The far edge of the keys still loads: a floor is filed for sorting four cells further back.
    playfield->m_LevelLoadFailed = false;
    // Row -123 filed four cells back gives -127, which is accepted together with column 127,
    // whereas -128 was refused above. The failed flag was lowered by hand because no loadLevel
    // runs here to do it.
    playfield->receiveLevelCallback(levelBytes(listOf(tileRecord(kFloorId, 5, 127, -123, {{"layer", 0}})), {}));
    EXPECT_FALSE(playfield->levelLoadFailed());
    EXPECT_TRUE(playfield->getTileByLuid(5));
    Debug::setErrorObserver({});
}

// Types 3 and 4, region 25, column 1001 and z -51 leave no gameplay object. Dropped records use up
// no id either: the first object of type 5 gets 501 and the one in region 2 gets 502, although a
// dropped record stands between them.
TEST_F(LevelLoad, ObjectsWithoutAnIdGetFreshOnesAboveTheFilesHighest) {
    const ValueList objects =
        listOf(objectRecord(3, 0), objectRecord(5, 0), objectRecord(4, 0), objectRecord(5, 0, {{"region", 2}}),
               objectRecord(5, 0, {{"region", 25}}), objectRecord(5, 0, {{"col", 1001}}),
               objectRecord(5, 0, {{"z", -51}}), objectRecord(5, 42));
    playfield->receiveLevelCallback(levelBytes({}, objects));
    ASSERT_EQ(playfield->gameplayObjects.size(), 3u);
    EXPECT_EQ(playfield->gameplayObjects[0]->luid(), 501);
    EXPECT_EQ(playfield->gameplayObjects[1]->luid(), 502);
    EXPECT_EQ(playfield->gameplayObjects[1]->region(), 2);
    // A stored id is kept as it is, even below the file's highest.
    EXPECT_EQ(playfield->gameplayObjects[2]->luid(), 42);
    EXPECT_TRUE(refCast<LevelRect>(playfield->getObjectByLuid(42)));
    // Only the objects of the shown region are visible.
    EXPECT_TRUE(playfield->gameplayObjects[0]->visible());
    EXPECT_FALSE(playfield->gameplayObjects[1]->visible());
}

// The failure has to come back as a flag: an exception leaving receiveLevelCallback would fail the
// test before the checks.
TEST_F(LevelLoad, AFileThatDoesNotDecodeIsReportedAndNeverReady) {
    playfield->receiveLevelCallback(Bytes{0x0A, 0x0B, 0x01});
    EXPECT_TRUE(playfield->levelLoadFailed());
    EXPECT_FALSE(playfield->xmlDataReady());
}

// Covers two moments of failure. A name without a file fails inside loadLevel itself, while a file
// that cannot be unpacked fails only once the run loop and the asset manager have been driven.
TEST_F(LevelLoad, ALevelThatCannotBeFetchedOrReadIsReportedInsteadOfWaitedFor) {
    // No file is named: no request starts.
    for (const char* name : {"", "assets/xml/levels/"}) {
        playfield->loadLevel(name);
        EXPECT_TRUE(playfield->levelLoadFailed()) << name;
        EXPECT_FALSE(playfield->xmlDataReady()) << name;
    }

    // Packaged level files that do not unpack, under the lower-cased names that are fetched: only a lower-case
    // extension becomes the packed one.
    const test::TempFolder package;
    Files::setApplicationDirectory(package.path());
    // The extension is compared before the name is lower-cased: "Broken.xml" becomes "broken.sno",
    // but "Moon1.XML" does not match and is merely lower-cased.
    const std::map<std::string, std::string> fetched{{"assets/xml/levels/Broken.xml", "assets/xml/levels/broken.sno"},
                                                     {"assets/xml/levels/Moon1.XML", "assets/xml/levels/moon1.xml"}};
    for (const auto& [name, path] : fetched) {
        Files::write(Files::inApplication(path), Bytes{1, 2, 3, 4});
        playfield->loadLevel(name);
        // The flag is still raised from the load before, so loadLevel itself has to lower it.
        EXPECT_FALSE(playfield->levelLoadFailed()) << name << ": a new load starts afresh";
        // The limit of three frames lets a failure that never arrives show up in the expectation
        // below.
        for (int frame = 0; frame < 3 && !playfield->levelLoadFailed(); ++frame) {
            // The loop body runs before the test for work, so each frame gets at least one turn
            // even when nothing is queued yet.
            do {
                RunLoop::turn();
            } while (RunLoop::busy());
            AssetManager::update(0);
        }
        EXPECT_TRUE(playfield->levelLoadFailed()) << name;
        EXPECT_FALSE(playfield->xmlDataReady()) << name;
    }
}

TEST_F(LevelLoad, ANewLoadForgetsTheRegionLeftInTheLevelBefore) {
    playfield->receiveLevelCallback(levelBytes(listOf(tileRecord(kDecorId, 6, 0, 0, {{"region", 3}})), {}));
    playfield->prevRegion = 3;
    // The empty name starts no request, yet the old level must be cleared all the same: its tile,
    // its region list and the previous region.
    playfield->loadLevel("");
    EXPECT_EQ(playfield->prevRegion, -1);
    EXPECT_FALSE(playfield->getTileByLuid(6));
    EXPECT_TRUE(playfield->regionTiles[3].empty());
}

TEST_F(LevelLoad, ARegionWhoseTilesStartNoArtStillFinishes) {
    playfield->receiveLevelCallback(levelBytes(listOf(tileRecord(kDecorId, 6, 0, 0)), {}));
    EXPECT_FALSE(playfield->m_OnPlayfieldLoadedTriggered);
    // No art starts loading, so no finished image can raise the trigger later; loadRegionTiles has
    // to raise it before it returns.
    playfield->loadRegionTiles();
    EXPECT_EQ(playfield->getNumTilesLoading(), 0);
    EXPECT_TRUE(playfield->m_OnPlayfieldLoadedTriggered);
}

// Follows the load state from 0 to 1 and back to 0 over two calls of handleTriggeredEvents.
// Listeners hear of the level only after the second.
TEST_F(LevelLoad, TheTwoStagesFinishALevelWithoutArt) {
    playfield->receiveLevelCallback(levelBytes(listOf(tileRecord(kFloorId, 6, 0, 0, {{"layer", 0}})), {}));
    // Set by hand because the bytes came in without loadLevel. With the flag down, a trigger does
    // not count as the end of a level load, as the last part of the test shows.
    playfield->m_LevelLoading = true;
    int loadedEvents = 0;
    playfield->addEventListener(Playfield::EVENT_PLAYFIELD_LOADED, [&loadedEvents] { ++loadedEvents; });
    playfield->loadRegionTiles();

    playfield->handleTriggeredEvents();
    EXPECT_EQ(playfield->m_PlayfieldLoadState, 1);
    EXPECT_EQ(loadedEvents, 0);
    // Nothing is pending, so the first stage asks for the second at once.
    EXPECT_TRUE(playfield->m_OnPlayfieldLoadedTriggered);

    playfield->handleTriggeredEvents();
    EXPECT_EQ(playfield->m_PlayfieldLoadState, 0);
    EXPECT_FALSE(playfield->m_LevelLoading);
    EXPECT_EQ(loadedEvents, 1);
    // Listeners may rely on both: by the end of the second stage the region's quad tree exists and
    // the foreground has no sort outstanding.
    EXPECT_TRUE(playfield->getQuadTree(0));
    EXPECT_FALSE(playfield->m_ForegroundDirty);

    // A trigger without a load under way only announces the region.
    playfield->m_OnPlayfieldLoadedTriggered = true;
    playfield->handleTriggeredEvents();
    playfield->m_OnPlayfieldLoadedTriggered = true;
    playfield->handleTriggeredEvents();
    // The two triggers together add one event, from 1 to 2, not one each.
    EXPECT_EQ(loadedEvents, 2);
}

}  // namespace
}  // namespace driftkin
