#include <gmock/gmock.h>

#include <fstream>

#include "platform/codec/Amf3.h"
#include "server/core/GameData.h"
#include "support/TempFolder.h"
#include "wire/PackedData.h"

namespace driftkin::server {
namespace {

/// The packed content of the build, which the server reads as it reads an installation's.
GameData packedData() {
    return GameData(std::filesystem::path(DRIFTKIN_BINARY_DIR) / "app");
}

TEST(GameData, TablesReadAtDifferentTimesAgreeWithTheFileAndKeepWhatWasReplaced) {
    GameData data = packedData();
    data.setTable("Test.s_Replaced", ValueList{ValueMap{{"id", 7}}});
    const int rooms = static_cast<int>(data.tuning("globalChatRooms"));
    EXPECT_GT(rooms, 0);

    // Each table comes from its own reading of the file; one read later finds the same records.
    const Value habitat = data.find("BuildingManager.allTags", "type", "habitat");
    EXPECT_FALSE(habitat.isNull());
    EXPECT_EQ(packedData().find("BuildingManager.allTags", "type", "habitat"), habitat);
    EXPECT_EQ(data.tuning("globalChatRooms"), rooms);
    EXPECT_EQ(data.table("Test.s_Replaced")[0]["id"].asInt(), 7);

    // A table that the file lacks is null, and one replaced after it was read stays replaced.
    EXPECT_TRUE(data.table("Nobody.s_Has").isNull());
    data.setTable("BuildingManager.allTags", ValueList{});
    EXPECT_TRUE(data.find("BuildingManager.allTags", "type", "habitat").isNull());
    EXPECT_EQ(data.tuning("globalChatRooms"), rooms);
}

TEST(GameData, EveryTableReadsAsTheWholeFileDecodedAtOnceHoldsIt) {
    GameData data = packedData();
    const Value file = amf3::decode(unpackData(*data.asset(kGlobalDataPath)), {.typedAsMaps = true});
    ASSERT_GT(file.size(), 10u);
    for (const auto& [name, table] : file.map()) {
        EXPECT_EQ(data.table(name), table) << name;
        EXPECT_EQ(data.table(name), table) << name << ", read again";
    }
}

TEST(GameData, TablesFirstAskedForAfterTheStashWasReplacedComeFromTheReadingBeforeIt) {
    namespace fs = std::filesystem;
    const test::TempFolder folder;
    const fs::path built = fs::path(DRIFTKIN_BINARY_DIR) / "app";
    for (const char* name : {AssetStash::kStashFile, AssetStash::kContentsFile})
        fs::copy_file(built / name, folder.path() / name);
    GameData data(folder.path());
    EXPECT_GT(data.tuning("globalChatRooms"), 0);

    // A new packing of the content replaces the stash while the server runs, so the places of its files change.
    std::ofstream(folder.path() / AssetStash::kStashFile, std::ios::trunc) << "packed again";
    const Value species = data.table("MonsterManager.tagsArray");
    EXPECT_FALSE(species.list().empty());
    EXPECT_EQ(species, packedData().table("MonsterManager.tagsArray"));
    EXPECT_EQ(data.find("BuildingManager.allTags", "type", "habitat"),
              packedData().find("BuildingManager.allTags", "type", "habitat"));
}

// The residents speak in the words that each language's game texts use for the same things: its word for a raid and
// a beast, its party and habitat, and Brazilian forms in Portuguese. The rows are readings that were heard.
TEST(GameData, TheResidentsLinesUseTheWordsOfTheGamesTexts) {
    GameData data = packedData();
    const Value residents = data.file("residents");
    ASSERT_FALSE(residents.isNull());
    const struct {
        const char* language;
        std::vector<std::string> foreign;
    } cases[] = {
        {"it", {"razzi", "bestia", "bestie"}},
        {"pt", {"assalt", "vossa", "vosso", "equipa", "desejem-me"}},
        {"de", {"Truppe"}},
        {"ru", {"жилищ"}},
    };
    for (const auto& each : cases) {
        for (const char* set : {"chat", "allianceChat"}) {
            const Value& lines = residents[set][each.language];
            ASSERT_FALSE(lines.list().empty()) << set << " " << each.language;
            for (const Value& line : lines.list()) {
                for (const std::string& word : each.foreign)
                    EXPECT_THAT(line.asText(), testing::Not(testing::HasSubstr(word))) << set << " " << each.language;
            }
        }
    }
}

// A line of the residents that the file reads as anything but text (an unquoted "word: word" is a map) would be
// posted as an empty message.
TEST(GameData, EveryResidentsLineIsAText) {
    GameData data = packedData();
    const Value residents = data.file("residents");
    ASSERT_FALSE(residents.isNull());
    for (const char* set : {"chat", "allianceChat"}) {
        for (const char* language : {"en", "fr", "it", "de", "es", "ru", "pt"}) {
            const Value& lines = residents[set][language];
            ASSERT_FALSE(lines.list().empty()) << set << " " << language;
            for (const Value& line : lines.list()) {
                EXPECT_TRUE(line.isText()) << set << " " << language;
                EXPECT_FALSE(line.asText().empty()) << set << " " << language;
            }
        }
    }
}

TEST(GameData, AFolderWithoutPackedContentHasEmptyTables) {
    GameData data{std::filesystem::path()};
    EXPECT_TRUE(data.table("Macro.s_AllTags").isNull());
    EXPECT_EQ(data.tuning("globalChatRooms"), 0);
}

}  // namespace
}  // namespace driftkin::server
