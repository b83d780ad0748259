/*
 * Checks the static tables that the game's data is loaded into, from decoding the stored bytes to
 * looking up single records. A test stores its rows under the key that the owning class reads,
 * calls that class's init, and then queries it. The order matters, since init builds the lookups
 * from what is stored at that moment. The tables are static and shared, so a test sets up the ones
 * it relies on. Many cases pin down what a failed lookup returns: null, an empty value, -1 or a
 * reported error.
 */
#include "data/DataFixtures.h"
#include "engine/tags/EffectTag.h"
#include "engine/tags/LevelTag.h"
#include "engine/tags/RewardTag.h"
#include "engine/tags/SkillPointTag.h"
#include "engine/tags/TileTag.h"
#include "engine/vo/CostVO.h"
#include "engine/vo/LevelRecords.h"
#include "engine/vo/TileRecords.h"
#include "engine/vo/TimeLengthVO.h"
#include "game/Globals.h"
#include "managers/data/DeviceCapabilitiesManager.h"
#include "managers/data/RegisterClassAliases.h"
#include "managers/data/Settings.h"
#include "managers/data/SettingsRecords.h"
#include "managers/data/UIManager.h"
#include "managers/missions/ABTestManager.h"
#include "managers/missions/GameActionVO.h"
#include "platform/codec/Amf3.h"
#include "platform/codec/XmlNode.h"
#include "platform/desktop/Application.h"

namespace driftkin::test {
namespace {

using testing::ElementsAre;

// The alias is what makes a plain map be written as a record of a named class.
ValueMap stored(const std::string& alias, ValueMap fields) {
    fields.alias = alias;
    return fields;
}

TEST(GlobalData, DecodedRecordsComeBackTypedWithTheirDefaults) {
    const ValueMap art = stored("com.vivevurizarav.engine.vo.FilenameTagVO", file("hut.zip"));
    // The field "extra" is there to show that a stored field the class does not know is passed
    // over.
    const ValueMap tile =
        stored("com.vivevurizarav.engine.TileTag", {{"id", 7}, {"filenames", listOf(art)}, {"extra", 1}});
    const Bytes bytes = amf3::encode(ValueMap{{"tiles", listOf(tile)},
                                              {"mixed", listOf(tile, art)},
                                              {"unknown", listOf(stored("Other", {}))},
                                              {"empty", ValueList{}}});
    // The alias has to be registered before the bytes are decoded, so that a record's class name
    // can lead to TileTag.
    TileTag::registerClassAliases();
    EXPECT_FALSE(GlobalDataManager::inited());
    GlobalDataManager::setGlobalData(amf3::decode(bytes).map());
    EXPECT_TRUE(GlobalDataManager::inited());

    const auto tiles = GlobalDataManager::getList<TileTag>("tiles");
    ASSERT_EQ(tiles.size(), 1u);
    // The stored tile has no tileGroup, so the -1 is the default of the class.
    EXPECT_EQ(std::tuple(tiles[0]->id, tiles[0]->tileGroup, tiles[0]->getFilename()), std::tuple(7, -1, "hut.zip"));
    // A list that mixes two classes, a list of an unregistered class and a missing key each give
    // an empty list instead of a partial one.
    for (const char* key : {"mixed", "unknown", "absent"})
        EXPECT_TRUE(GlobalDataManager::getList<TileTag>(key).empty()) << key;
    EXPECT_TRUE(GlobalDataManager::getData("empty").isList());
    GlobalDataManager::cleanup();
    EXPECT_TRUE(GlobalDataManager::getData("tiles").isNull());
}

TEST(GlobalData, APatchIsWrittenWithTheClassesOfItsActions) {
    RegisterClassAliases::registerClassAliases();
    const auto patch = make<PatchTagVO>();
    patch->actions.push_back(make<GameActionVO>());
    patch->actions[0]->type = "unlock region";
    const Bytes written = amf3::encode(ValueMap{{"patches", listOf(patch)}});
    // Decoding typed records as maps exposes the alias written with the nested action, which a
    // normal decode would use up in building the object.
    const Value asStored = amf3::decode(written, {.typedAsMaps = true});
    EXPECT_EQ(asStored["patches"][0]["actions"][0].map().alias, "com.vivevurizarav.managers.vo.GameActionVO");

    GlobalDataManager::setGlobalData(amf3::decode(written).map());
    const auto patches = GlobalDataManager::getList<PatchTagVO>("patches");
    ASSERT_EQ(patches.size(), 1u);
    EXPECT_EQ(patches[0]->actions.at(0)->type, "unlock region");
}

TEST(FileVersions, OnlyLargeVersionsBecomePartOfTheName) {
    // The smallest version that goes into a name is 1000000; 999999 is left out.
    GlobalDataManager::setData(
        "FilenameTagVO.filenameVersionLookup",
        ValueMap{{"ui/gem.png", 1427496999006}, {"a.b/c.png", 1000000}, {"old.png", 999999}, {"bare", 1000000}});
    FilenameTagVO::init();
    // The small version 3 does not displace the large one already in the table, as the first case
    // below expects.
    FilenameTagVO::setFilenameVersion("ui/gem.png", 3);
    // The version goes in before the first dot of the whole path, so for "a.b/c.png" it lands in
    // the folder's name. A path without a dot gets it at the end, and one that is not in the table
    // stays as it is.
    const std::map<std::string, std::string> cases{{"ui/gem.png", "ui/gem_1427496999006.png"},
                                                   {"a.b/c.png", "a_1000000.b/c.png"},
                                                   {"old.png", "old.png"},
                                                   {"bare", "bare_1000000"},
                                                   {"x.png", "x.png"}};
    for (const auto& [path, versioned] : cases) {
        EXPECT_EQ(FilenameTagVO::getVersionedFilename(path), versioned);
        EXPECT_EQ(FilenameTagVO::getVersionedFilename(path, FilenameTagVO::GET_FILENAME_FLAG_OMIT_VERSION), path);
    }
}

TEST(TimeLength, NormalisesPrintsAndParses) {
    // Normalising drops the fraction, so 59.9 prints as 59, and carries into larger units: 94025
    // is 86400 + 2 * 3600 + 7 * 60 + 5, that is 1d 2:07:05.
    const std::map<double, std::string> cases{
        {0, " 0:00:00"}, {59.9, " 0:00:59"}, {61, " 0:01:01"}, {94025, " 1d 2:07:05"}};
    for (const auto& [seconds, text] : cases) EXPECT_EQ(make<TimeLengthVO>(seconds)->normalize().toString(), text);
    // Without normalize nothing is carried over or cut off: 75 minutes stay 75, and the half
    // second is printed.
    EXPECT_EQ(make<TimeLengthVO>(1.5, 75)->toString(), " 0:75:01.5");

    const XmlNode node = XmlNode::parse("<r><time_length><days>1</days><minutes>2</minutes></time_length><t/><t/></r>");
    // One day and two minutes are 86400 + 120 = 86520 seconds.
    EXPECT_EQ(TimeLengthVO::parseXmlTimeLength(node)->getTotalSeconds(), 86520);
    // Asking for "t", which occurs twice and is empty, gives null, whereas a map without its
    // time_length throws, as the last check shows.
    EXPECT_FALSE(TimeLengthVO::parseXmlTimeLength(node, "t"));
    EXPECT_EQ(TimeLengthVO::parseTimeLength(ValueMap{{"time_length", ValueMap{{"hours", 2}}}})->getTotalSeconds(),
              7200);
    EXPECT_ANY_THROW(TimeLengthVO::parseTimeLength(ValueMap{}));
}

TEST(Tiles, AreFoundByTheirStoredNamesAlsoAfterAChangeOfGroup) {
    loadTexts({{"hut", "Cosy Hut"}});
    // Both rows have the same id, name, group and index. The second belongs to group 1 of test 5,
    // so it must stay out of the lookups until that group is chosen.
    storeTable<TileTag>("TileTag.allTags", {{{"id", 1}, {"name", "hut"}, {"tileGroup", 3}, {"groupIndex", 0}},
                                            {{"id", 1},
                                             {"name", "hut"},
                                             {"tileGroup", 3},
                                             {"groupIndex", 0},
                                             {"xTiles", 2},
                                             {"m_AbTestId", 5},
                                             {"m_AbTestGroupId", 1}}});
    TileTag::init();
    EXPECT_EQ(TileTag::getTag("hut")->name, "Cosy Hut");
    // An xTiles of 1 shows that the row without a test is the one in use; the test's row has 2.
    EXPECT_EQ(TileTag::getTagByGroupAndIndex(3, 0)->xTiles, 1);

    // The replacement has to reach every way of finding the tile: by id, by stored name, by group
    // and index, and in the full list. One left behind would still answer with the old row.
    ABTestManager::replaceTags(5, 1);
    for (const auto& tile :
         {TileTag::getTag(1), TileTag::getTag("hut"), TileTag::getTagByGroupAndIndex(3, 0), TileTag::allTags()[0]})
        EXPECT_EQ(tile->xTiles, 2);
    // After loading, name holds the translated text, but the lookup still goes by the stored
    // "hut".
    EXPECT_FALSE(TileTag::getTag("Cosy Hut"));
    EXPECT_FALSE(TileTag::getTagByGroupAndIndex(3, 1));
}

TEST(Tiles, QueryTypes) {
    // Tries a query on one new tile of each type and returns the types that pass, in ascending
    // order.
    const auto typesWhere = [](const Callback<bool(TileTag&)>& test) {
        std::vector<int> types;
        for (int type = 0; type < TileTag::TOTAL_ITEM_TYPES; ++type) {
            if (test(*TileTag::newTileTag(type))) types.push_back(type);
        }
        return types;
    };
    // A negative argument stands for a set of types, and the sets overlap: 9 and 10 are in three
    // of them. A type's own number, such as 6, matches only itself.
    const std::map<int, std::vector<int>> cases{
        {-2, {3, 4, 5, 6, 7, 8, 9, 10, 11}}, {-3, {0, 9, 10}}, {-4, {0, 1, 2, 9, 10, 11}}, {-5, {4, 11}}, {6, {6}}};
    for (const auto& each : cases)
        EXPECT_EQ(typesWhere([&each](TileTag& tile) { return tile.isType(each.first); }), each.second) << each.first;
    EXPECT_THAT(typesWhere(&TileTag::isMovable), ElementsAre(3, 4, 6, 7, 11));
    EXPECT_EQ(TileTag::getItemTypeByName("LEFT RAMP"), 9);
}

TEST(Tiles, ArtFallsBackToTheUpgradesButIconsDoNot) {
    const ValueMap upgrade{{"filenames", listOf(file("up0"), file("up2", "", 2))},
                           {"m_StaticImageFileName", file("icon")}};
    const auto tile = record<TileTag>(
        {{"filenames", listOf(file("own"))}, {"upgrades", listOf(ValueMap{}, upgrade)}, {"_respawn", 1.5}});
    // The argument is a rotation. The tile's own art covers 0 and hides the upgrade's "up0", no
    // art exists for 1, and 2 is found only among the upgrades.
    EXPECT_THAT((std::array{tile->getFilename(0), tile->getFilename(1), tile->getFilename(2)}),
                ElementsAre("own", "", "up2"));
    // Here the argument is an upgrade's index. The first upgrade has no icon, the second has one,
    // and 2 is past the end. Without an index the tile answers for itself and does not borrow the
    // upgrade's icon.
    EXPECT_THAT((std::array{tile->getIconPath(), tile->getIconPath(0), tile->getIconPath(1), tile->getIconPath(2)}),
                ElementsAre("", "", "icon", ""));
    // The respawn is stored in hours, so 1.5 becomes 5400 seconds. The value -1 is passed through
    // and not multiplied.
    EXPECT_EQ(tile->respawnInSecs(), 5400);
    tile->setRespawn(-1);
    EXPECT_EQ(tile->respawnInSecs(), -1);
}

TEST(Levels, GatesAndRegions) {
    loadTexts({{"cave", "The Cave"}, {"door", "Old Door"}});
    storeTable<LevelTag>("LevelTag.tagsArray",
                         {{{"id", 5},
                           {"name", "moon"},
                           {"filename", "moon.sno"},
                           {"regionTags", listOf(ValueMap{{"region", 2}, {"locNameTag", "cave"}, {"locked", true}})},
                           {"glowbugGateReqs", listOf(ValueMap{{"costsPerColor", listOf(10, 20, 30)}})},
                           {"customGates", listOf(ValueMap{{"nameTag", "door"}})}}});
    LevelTag::init();
    EXPECT_EQ(LevelTag::getTag("moon")->getFilename(), "assets/xml/levels/moon.sno");
    EXPECT_EQ(LevelTag::getRegionName(5, 2), "The Cave");
    EXPECT_FALSE(LevelTag::isRegionUnocked(5, 2));
    // Region 3 is not in the level's table, and a region that is not listed counts as unlocked.
    EXPECT_TRUE(LevelTag::isRegionUnocked(5, 3));
    EXPECT_EQ(LevelTag::getCustomGateNameTag(5, 0), "Old Door");
    EXPECT_EQ(LevelTag::getCustomGateNameTag(6, 0), "");

    // A gate's cost has one entry per colour, in the order of costsPerColor, so entry 2 carries
    // glowBugIndex 2 and the value 30.
    const auto costs = LevelTag::getGateCost(5, 0);
    ASSERT_EQ(costs.size(), 3u);
    EXPECT_EQ(std::tuple(costs[2]->m_Type, costs[2]->glowBugIndex, costs[2]->value, costs[2]->itemID),
              std::tuple(CostVO::kCostTypeItem, 2, 30.0, -1));
    // A colour index past the end takes the last cost, whereas a gate index out of range, below,
    // gives no costs at all.
    EXPECT_EQ(LevelTag::getTag(5)->glowbugGateReqs[0]->getCost(7), 30);
    for (const int gate : {-1, 1}) EXPECT_TRUE(LevelTag::getGateCost(5, gate).empty());
}

TEST(Settings, ChoosesAGroupByNameOrId) {
    const auto& errors = reportedErrors();
    // Before init there is already a usable settings object with its defaults.
    EXPECT_EQ(Settings::settings().initialMaxPetsInParty, 6);
    storeTable<Settings>("Settings.allSettingsGroups", {{{"id", 7}, {"name", "demo"}}, {{"id", 1}, {"name", "Main"}}});
    storeTable<CrmActionVO>("Settings.crmTags", {{{"id", 3}, {"name", "Give Pet"}}});
    Settings::init();
    // Init picks the group named "Main", although "demo" comes first in the table.
    EXPECT_EQ(Settings::settings().id, 1);
    // A string of digits is taken as an id, so "7" selects "demo".
    Settings::changeSettings("7");
    // An unknown id is reported and the current group stays in place, so "demo" is still active
    // afterwards.
    Settings::changeSettings(8);
    EXPECT_EQ(Settings::settings().name, "demo");
    EXPECT_THAT(errors, ElementsAre("Tried to set settings to invalid name or ID: 8"));
    // Tags are filed under their name in lower case, and the lookup takes its argument as given,
    // so callers must pass lower case.
    EXPECT_EQ(Settings::getCrmTag("give pet")->id, 3);
    EXPECT_FALSE(Settings::getCrmTag("Give Pet"));
}

TEST(UIAssets, TheLaterEntryOfANameAnswers) {
    storeTable<UIImageAssetVO>("UIManager.s_ImageAssetList",
                               {{{"m_Name", "shadow"}, {"m_Filenames", listOf(file("a"), file("b"), file("c"))}},
                                {{"m_Name", "shadow"}, {"m_Filenames", listOf(file("d"), file("e"))}}});
    storeTable<UIButtonSoundVO>("UIManager.s_UiButtonSoundList", {{{"m_Name", "default"}, {"m_SoundId", 7}}});
    UIManager::init();
    // The second "shadow" replaces the first entirely. Index 1 is "e", and index 2 is null instead
    // of reaching back to "c".
    EXPECT_EQ(UIManager::getImageFilename("shadow", 1), "e");
    EXPECT_FALSE(UIManager::getImageFile("shadow", 2));
    EXPECT_FALSE(UIManager::getImageFile("Shadow"));
    // A button without a sound of its own gives 0, not the default; the default must be asked for
    // separately.
    EXPECT_EQ(UIManager::getButtonSound("OkButtonMC"), 0);
    EXPECT_EQ(UIManager::getDefaultButtonSound(), 7);
}

TEST(Devices, LowMemoryIsDecidedByTheTableExceptOnADesktop) {
    // The two devices sit on either side of the limit: 1023 megabytes is low memory and 1024 is
    // not.
    storeTable<DeviceTag>("DeviceCapabilitiesManager.s_Devices",
                          {{{"m_DeviceName", "Tab"}, {"m_TotalMemoryMegabytes", 1023}},
                           {{"m_DeviceName", "Tab2"}, {"m_TotalMemoryMegabytes", 1024}}});
    // "Tab2" is recognised as a word of its own wherever it stands, while "Tab20" is matched to
    // "Tab" and so is low. An OS text that names no known device counts as low on Android but not
    // on a PC.
    const std::vector<std::tuple<Globals::DeviceType, std::string, bool>> cases{
        {Globals::kDeviceTypeAndroid, "Some OS 7.1 Tab2 x", false},
        {Globals::kDeviceTypeAndroid, "Some OS 7.1 Tab20", true},
        {Globals::kDeviceTypeAndroid, "Tab2 OS 7", false},
        {Globals::kDeviceTypeAndroid, "Linux", true},
        {Globals::kDeviceTypePc, "Linux", false}};
    for (const auto& [type, os, low] : cases) {
        // The OS text comes from the application and the type from Globals, so both are set anew
        // before init runs for each case.
        ApplicationOptions options;
        options.capabilities.os = os;
        Application::create(options);
        Globals::s_DeviceType = type;
        DeviceCapabilitiesManager::init();
        EXPECT_EQ(DeviceCapabilitiesManager::isLowMemory(), low) << os;
    }
    EXPECT_EQ(DeviceCapabilitiesManager::findDevice("MyTab20")->m_DeviceName, "Tab");
}

TEST(Effects, NamesAndOptions) {
    storeTable<EffectTag>(
        "EffectTag.tagsArray",
        {{{"id", 4}, {"name", "spark"}, {"codeEffectOptions", " a:1 , b, c:2:3"}}, {{"id", 5}, {"name", "Bolt"}}});
    EffectTag::init();
    // The options are split at commas and trimmed. "b" has no value and is dropped, and of "c:2:3"
    // only the first value is kept.
    EXPECT_EQ(EffectTag::getTagByName("SPARK")->getOptions(),
              (std::map<std::string, std::string>{{"a", "1"}, {"c", "2"}}));
    // The case of the query is ignored only for names stored in lower case: "SPARK" finds "spark",
    // but "Bolt" does not find "Bolt" and gives -1.
    EXPECT_EQ(EffectTag::getTagIdByName("Bolt"), -1);
}

TEST(Missions, OnlyOutrightAmountsCountAsTheirReward) {
    const auto lunar = [](int type, int amount) {
        return ValueMap{{"m_Type", type}, {"m_GameVar", "currency"}, {"m_Value", amount}};
    };
    // The two rewards of type 4 add up to 100 + 50 = 150. The 10 of type 256 is left out although
    // it names the same currency.
    const auto mission = record<SkillPointTag>({{"m_Rewards", listOf(lunar(4, 100), lunar(256, 10), lunar(4, 50))}});
    EXPECT_EQ(mission->getGameVar("currency"), 150);
    EXPECT_EQ(mission->getGameVar("fuel"), 0);
}

}  // namespace
}  // namespace driftkin::test
