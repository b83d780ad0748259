/*
 * Runs the loading of the device's ids against real files in a temporary folder. A test writes an
 * id file in one of its formats, calls start(), and compares the list in PlatformManager::s_Uuids
 * with what it expects, and often the file as stored() or readText() gives it back. Globals and
 * PlatformManager keep their state in statics, so SetUp() has to set the storage folder, the
 * transport and the environment before a test's first start().
 */
#include <gmock/gmock.h>
#include <sys/stat.h>

#include "game/Globals.h"
#include "managers/network/PlatformManager.h"
#include "platform/codec/Json.h"
#include "platform/io/Files.h"
#include "platform/io/HttpTransport.h"
#include "support/TempFolder.h"

namespace driftkin {
namespace {

using testing::ElementsAre;
using testing::Pair;

/// An id and its environment, as the list in memory holds them.
using Entry = std::pair<std::string, int>;

constexpr int kDevel = Globals::kEnvironmentDevel;
constexpr int kProd = Globals::kEnvironmentProd;
constexpr int kQa = Globals::kEnvironmentQa;

// Builds one entry of the binary format: the length in two bytes, high byte first, then the id.
// "old-1" becomes the bytes 0 and 5 followed by its five characters.
std::string legacyEntry(const std::string& id) {
    // The braces make a string of exactly these two characters, zero bytes included; round
    // brackets would select the constructor that takes a count and a character.
    return std::string{static_cast<char>(id.size() >> 8), static_cast<char>(id.size() & 0xFF)} + id;
}

std::string v3File(const std::vector<std::pair<std::string, const char*>>& ids) {
    ValueList uuids;
    for (const auto& [id, environment] : ids) {
        // The environment is stored by name, such as "prod", while the list in memory holds its
        // number.
        uuids.emplace_back(ValueMap{{"uuid", id}, {"spoof", false}, {"environment", environment}});
    }
    return json::stringify(ValueMap{{"version", "3"}, {"uuids", uuids}});
}

/// A device whose log-in never gets an answer, so that only the files matter.
class DeviceId : public testing::Test {
protected:
    void SetUp() override {
        Files::setStorageDirectory(storage.path().string());
        HttpTransport::replace(
            std::make_unique<DirectTransport>([](const HttpRequest&) { return std::optional<HttpResponse>(); }));
        // The expected results rest on prod: a file without an id for prod gets a new one
        // appended.
        Globals::s_Environment = Globals::kEnvironmentProd;
    }
    void TearDown() override { HttpTransport::replace(nullptr); }

    static std::string path() { return Files::inStorage(PlatformManager::kUserGuidPath); }

    static void write(const std::string& content) { Files::writeText(path(), content); }

    /// Loads the ids as the start does, and gives them.
    static std::vector<Entry> start() {
        // Several tests start more than once and expect only the ids of the current file, so
        // init() has to replace the list and not append to it.
        PlatformManager::init();
        std::vector<Entry> entries;
        for (const UuidPlayerIdPair& entry : PlatformManager::s_Uuids)
            entries.emplace_back(entry.m_Uuid, entry.m_Environment);
        return entries;
    }

    /// The entries of the file as it now stands.
    static std::vector<std::pair<std::string, std::string>> stored() {
        const Value file = json::parse(Files::readText(path()));
        // An EXPECT, since the ASSERT macros return without a value and cannot be used in a
        // function that returns one.
        EXPECT_EQ(file["version"], Value("3"));
        std::vector<std::pair<std::string, std::string>> entries;
        for (const Value& entry : file["uuids"].list()) {
            EXPECT_EQ(entry["spoof"], Value(false));
            entries.emplace_back(entry["uuid"].asText(), entry["environment"].asText());
        }
        return entries;
    }

    static unsigned modeOf(const std::string& file) {
        // Zeroed first, so that a file that does not exist yields mode 0 and fails the comparison
        // with 0600.
        struct stat status{};
        stat(file.c_str(), &status);
        // The mask drops the file type bits: a regular file's 0100600 becomes 0600.
        return status.st_mode & 0777;
    }

    test::TempFolder storage;
};

TEST_F(DeviceId, WithoutAFileTheDeviceGetsANewIdThatOnlyItsOwnerCanRead) {
    const std::vector<Entry> entries = start();
    ASSERT_EQ(entries.size(), 1U);
    EXPECT_EQ(entries[0].second, kProd);
    EXPECT_THAT(stored(), ElementsAre(Pair(entries[0].first, "prod")));
    EXPECT_EQ(modeOf(path()), 0600U);
}

TEST_F(DeviceId, IdsOfOtherEnvironmentsAndOlderFormatsAreKeptAndAnIdOfThisOneIsAdded) {
    write(v3File({{"q-1", "qa"}, {"q-2", "qa"}}));
    std::vector<Entry> entries = start();
    ASSERT_EQ(entries.size(), 3U);
    // Only the first two entries have known ids. The third is generated, so it is checked by its
    // environment and then against the file.
    EXPECT_THAT(std::vector(entries.begin(), entries.begin() + 2), ElementsAre(Entry{"q-1", kQa}, Entry{"q-2", kQa}));
    EXPECT_EQ(entries[2].second, kProd);
    EXPECT_THAT(stored(), ElementsAre(Pair("q-1", "qa"), Pair("q-2", "qa"), Pair(entries[2].first, "prod")));

    // This format has no field for the environment. Both ids come out as devel, so prod has none
    // and a third entry is added.
    write(legacyEntry("old-1") + legacyEntry("old-2"));
    entries = start();
    ASSERT_EQ(entries.size(), 3U);
    EXPECT_THAT(stored(), ElementsAre(Pair("old-1", "devel"), Pair("old-2", "devel"), Pair(entries[2].first, "prod")));
    EXPECT_FALSE(Files::exists(path() + ".damaged")) << "a whole legacy file is not damaged";
}

TEST_F(DeviceId, AFileWithTwoIdsOfThisEnvironmentIsLeftAsItIs) {
    const std::string content = v3File({{"p-1", "prod"}, {"p-2", "prod"}});
    write(content);
    EXPECT_THAT(start(), ElementsAre(Entry{"p-1", kProd}, Entry{"p-2", kProd}));
    // Compared as text, so even a rewrite with the same entries in another layout would fail.
    EXPECT_EQ(Files::readText(path()), content);
}

TEST_F(DeviceId, EarlyPlaytestFilesTakeTheEnvironmentThatTheyMeant) {
    const std::string v1 = R"({"uuids": [{"uuid": "a"}]})";
    const std::string v2 = R"({"version": "2", "uuids": [{"uuid": "b", "environment": "devel"}]})";
    // The same content must give different environments under different profiles: v1, which names
    // none, becomes prod for playtest and devel for store; the "devel" of v2 becomes qa for
    // playtest and stays devel for internal.
    const struct {
        Globals::Profile profile;
        std::string content;
        int environment;
    } cases[] = {
        {Globals::kProfilePlaytest, v1, kProd},
        {Globals::kProfileStore, v1, kDevel},
        {Globals::kProfilePlaytest, v2, kQa},
        {Globals::kProfileInternal, v2, kDevel},
    };
    for (const auto& [profile, content, environment] : cases) {
        Globals::s_ProfileId = profile;
        write(content);
        // Only the first entry is from the file; where that one is not prod, a new prod id follows
        // it.
        EXPECT_EQ(start().front().second, environment) << content << " under profile " << profile;
    }
}

// The file is the only way back into the account, so a damaged one is kept for whoever can still read an id out of it.
TEST_F(DeviceId, ADamagedFileIsKeptAsideAndTheIdsThatCanBeReadStay) {
    // The second entry keeps 5 of its 11 bytes: the two length bytes, which promise nine
    // characters, and then just "cut".
    const std::string cut = legacyEntry("whole") + legacyEntry("cut-short").substr(0, 5);
    write(cut);
    std::vector<Entry> entries = start();
    // The whole entry and the new prod id; the cut one gives no entry.
    ASSERT_EQ(entries.size(), 2U);
    EXPECT_EQ(entries[0], (Entry{"whole", kDevel}));
    EXPECT_EQ(Files::readText(path() + ".damaged"), cut);
    EXPECT_EQ(modeOf(path() + ".damaged"), 0600U);

    // The text ends inside a key, so it is not valid JSON. Though the id can be read by eye, none
    // is taken from it and the device gets a new one.
    const std::string broken = R"({"version": "3", "uuids": [{"uuid": "lost-id", "environ)";
    write(broken);
    entries = start();
    ASSERT_EQ(entries.size(), 1U);
    EXPECT_NE(entries[0].first, "lost-id");
    EXPECT_EQ(Files::readText(path() + ".damaged"), cut) << "an earlier copy is not overwritten";
    EXPECT_EQ(Files::readText(path() + ".damaged2"), broken);
    EXPECT_THAT(stored(), ElementsAre(Pair(entries[0].first, "prod")));

    write("");
    EXPECT_EQ(start().size(), 1U);
    EXPECT_FALSE(Files::exists(path() + ".damaged3")) << "an empty file holds nothing to keep";
}

TEST_F(DeviceId, TheVersionFileRemembersTheBuildOfTheLastStart) {
    EXPECT_TRUE(PlatformManager::needToCreateFiles()) << "a first start writes both files";
    Globals::s_BuildIdentifier = "1.2.0";
    // Each call returns the build that the previous call stored and stores the current one, so the
    // first has nothing to return.
    EXPECT_EQ(PlatformManager::initAppVersion(), std::nullopt);
    EXPECT_TRUE(PlatformManager::needToCreateFiles()) << "only one of the two files exists";
    start();
    EXPECT_FALSE(PlatformManager::needToCreateFiles());
    EXPECT_EQ(PlatformManager::initAppVersion(), "1.2.0");
    Globals::s_BuildIdentifier = "1.3.0";
    // The changed build still yields the old one here; the next call, with no further change,
    // yields 1.3.0.
    EXPECT_EQ(PlatformManager::initAppVersion(), "1.2.0");
    EXPECT_EQ(PlatformManager::initAppVersion(), "1.3.0");
}

}  // namespace
}  // namespace driftkin
