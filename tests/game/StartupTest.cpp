/*
 * Checks the start-up in two halves. The first takes the table from Main::initStepNames as a graph
 * and shows, from names and dependencies alone, that its steps can complete in some order. The
 * second drives a bare Main through its file checks and follows it by the native alert it raises,
 * where a press and then a frame lead on to the next state. The first-time flag, the folders set
 * in Files and the current alert are shared by the whole process, so a test sets what it depends
 * on before it calls Main.
 */
#include "fileIoAne/FileIoAne.h"
#include "game/Globals.h"
#include "game/startup/Main.h"
#include "managers/data/LocalizationManager.h"
#include "platform/core/Clock.h"
#include "platform/desktop/Application.h"
#include "platform/io/Files.h"
#include "platform/services/NativeAlert.h"
#include "support/TempFolder.h"
#include "wire/AssetStash.h"

#include <fstream>

namespace driftkin {
namespace {

// Keeps the order of the table and any duplicates: one test looks at the last name, another
// compares the number of names with the number of distinct ones.
std::vector<std::string> namesOf(const std::vector<Main::InitStepName>& steps) {
    std::vector<std::string> names;
    for (const auto& step : steps) names.push_back(step.name);
    return names;
}

TEST(StartupSteps, AReturningPlayerStartsEveryManagerAndAFirstTimePlayerAlsoWaitsForTheLoadingScreen) {
    Globals::s_FirstTimePlayer = false;
    const auto returning = namesOf(Main::initStepNames());
    // The 46 steps of the start-up table, and three managers that it leaves out.
    EXPECT_EQ(returning.size(), 49);
    EXPECT_THAT(returning, testing::IsSupersetOf({"PvpManager", "ChallengeManager", "MPTournamentManager",
                                                  "FriendsInfoManager", "PlayfieldManager", "QuantumManager"}));
    EXPECT_THAT(returning, testing::Not(testing::Contains("WaitForLoadingScreen")));
    EXPECT_THAT(returning, testing::Not(testing::Contains("DummyPlayerTags")));

    // The flag is set before the table is asked for, because the list depends on it: 49 steps for
    // a returning player, and one more at the end for a first-time player.
    Globals::s_FirstTimePlayer = true;
    const auto firstTime = namesOf(Main::initStepNames());
    EXPECT_EQ(firstTime.size(), 50);
    EXPECT_EQ(firstTime.back(), "WaitForLoadingScreen");
}

TEST(StartupSteps, EveryDependencyIsAStepAndNoneWaitsForItself) {
    const auto steps = Main::initStepNames();
    const auto names = namesOf(steps);
    std::set<std::string> unique(names.begin(), names.end());
    // A duplicate must be caught here, because the map below is keyed by name and would keep only
    // the later step's dependencies.
    EXPECT_EQ(unique.size(), names.size()) << "a step is registered twice";
    // Steps complete in some order only if the dependencies form no cycle: take away those that can complete.
    std::map<std::string, std::vector<std::string>> waiting;
    for (const auto& step : steps) {
        for (const auto& dependency : step.dependencies) {
            // An unknown name could never complete, so the count at the end would fail as well;
            // this check tells which step asked for it.
            EXPECT_TRUE(unique.contains(dependency)) << step.name << " waits for the unknown " << dependency;
        }
        waiting[step.name] = step.dependencies;
    }
    std::set<std::string> complete;
    // Repeats whole passes until one completes nothing. If A waits for B and B for nothing, the
    // first pass visits A too early and completes B, the second completes A, and the third finds
    // no progress and ends the loop.
    for (bool progress = true; progress;) {
        progress = false;
        for (const auto& [name, dependencies] : waiting) {
            // Skipping completed steps also protects the flag: inserting a name again would return
            // false and wipe out the progress made earlier in the same pass.
            if (complete.contains(name)) continue;
            // With no dependencies all_of is true, so those steps complete first and give the
            // others a start.
            if (std::ranges::all_of(dependencies, [&](const auto& d) { return complete.contains(d); })) {
                progress = complete.insert(name).second;
            }
        }
    }
    // Steps on a cycle, and those that wait behind one, are never inserted, which leaves the set
    // smaller than the table.
    EXPECT_EQ(complete.size(), steps.size()) << "some steps can never start";
}

TEST(StartupSteps, TheRaidCheckWaitsForTheChannelAndTheGameData) {
    for (const auto& step : Main::initStepNames()) {
        if (step.name == "PvpManager") {
            // ElementsAre fixes the order of the dependencies too, and allows no extra one.
            EXPECT_THAT(step.dependencies, testing::ElementsAre("TransactionManager", "GlobalDataManager"));
        }
        if (step.name == "GlobalDataManager") {
            EXPECT_THAT(step.dependencies, testing::ElementsAre("Platform"));
        }
    }
}

TEST(Startup, DownloadProgressIsTheShareOfTheTwoAmounts) {
    // 30.5 of 122 is a quarter, so 25 percent. Thousands separators are skipped over, as 1,024 of
    // 2,048 gives 50, and a text that lacks the second amount or both gives 0 instead of a
    // division by nothing.
    const std::vector<std::pair<std::string, double>> cases = {
        {"30.5MB/122MB", 25},    {"0.00MB/5.00MB", 0}, {"5.00MB/5.00MB", 100},
        {"1,024KB/2,048KB", 50}, {"12/", 0},           {"no amounts", 0},
    };
    for (const auto& [text, percent] : cases) EXPECT_DOUBLE_EQ(Main::downloadPercent(text), percent) << text;
}

TEST(Startup, TheDeviceComesFromTheManufacturer) {
    // Linux appears in both the desktop and the Android text, so that word alone can't decide the
    // device.
    EXPECT_EQ(RodeDev::deviceTypeOf("Desktop Linux"), Globals::kDeviceTypePc);
    EXPECT_EQ(RodeDev::deviceTypeOf("Apple iOS"), Globals::kDeviceTypeiOS);
    EXPECT_EQ(RodeDev::deviceTypeOf("Android Linux"), Globals::kDeviceTypeAndroid);
}

/// The download of the expansion file, with a main that is not on a stage, so that nothing else starts.
class ExpansionDownload : public testing::Test {
protected:
    void SetUp() override { main = make<Main>(); }

    void frames(int count = 1) {
        for (int i = 0; i < count; ++i) {
            // The clock moves before the frame runs, so the frame sees 33 ms as already passed,
            // about 30 frames a second.
            Clock::advance(33);
            Application::current().runFrame();
        }
    }

    Ref<Main> main;
};

TEST_F(ExpansionDownload, AFirstStartWithoutRoomWaitsBehindTheFreeSpaceAlert) {
    const test::TempFolder folder;
    // A plain file at this path keeps a folder from being created there, so writing below it fails
    // however much room the disk has.
    std::ofstream(folder.path() / "storage") << "a file where the storage folder should be";
    Files::setStorageDirectory((folder.path() / "storage").string());

    main->doMain0();
    const Ref<NativeAlert> first = NativeAlert::current();
    ASSERT_TRUE(first) << "neither file exists, so the room to write them is tested first";
    EXPECT_EQ(first->options().message, LocalizationManager::msg(Main::kNeedFreeSpaceTag));
    first->press(0);
    frames();
    const Ref<NativeAlert> again = NativeAlert::current();
    ASSERT_TRUE(again) << "closing the alert tests again";
    EXPECT_NE(again, first);
    // The alert would otherwise stay the current one after this test.
    again->dispose();
}

TEST_F(ExpansionDownload, TwoFailuresInARowShowOneAlertAndAFailureForGoodReplacesIt) {
    main->expansionFilesStateHandler("Failed_Internet");
    const Ref<NativeAlert> first = NativeAlert::current();
    ASSERT_TRUE(first);
    main->expansionFilesStateHandler("Failed_Internet");
    // The same object is expected, not just an equal message: a repeated failure must not stack a
    // second alert on the first.
    EXPECT_EQ(NativeAlert::current(), first);

    main->expansionFilesStateHandler("Failed");
    const Ref<NativeAlert> last = NativeAlert::current();
    ASSERT_TRUE(last);
    EXPECT_NE(last, first);
    EXPECT_FALSE(first->isShowing());
    // This alert ends the application, and the exit code is read once a frame has followed the
    // press.
    last->press(0);
    frames();
    EXPECT_EQ(Application::current().exitCode(), 1);
}

TEST_F(ExpansionDownload, DamagedScreenSymbolsHoldStartUpBehindAnAlertThatTriesAgain) {
    const test::TempFolder package;
    std::ofstream(package.path() / AssetStash::kUiSymbolsFile, std::ios::binary) << "not a symbol file";
    // The application folder is set for the whole process, so the old one is kept and put back at
    // the end.
    const std::string installed = Files::applicationDirectory();
    Files::setApplicationDirectory(package.path().string());

    EXPECT_FALSE(Main::installUiSymbols());
    main->startWithUiSymbols();
    const Ref<NativeAlert> first = NativeAlert::current();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->options().message, LocalizationManager::msg(Main::kUiFilesDamagedTag));
    // If the lookup handed back the tag itself, the line above would still hold; this one demands
    // a real text.
    EXPECT_NE(first->options().message, Main::kUiFilesDamagedTag);
    // The display is still unset, which shows that start-up went no further than the alert.
    EXPECT_FALSE(main->m_NativeDisplay);

    first->press(0);
    frames();
    const Ref<NativeAlert> again = NativeAlert::current();
    ASSERT_TRUE(again);
    EXPECT_NE(again, first);
    EXPECT_FALSE(main->m_NativeDisplay);
    again->dispose();
    Files::setApplicationDirectory(installed);
}

TEST_F(ExpansionDownload, ThePackedStashServesAsTheExpansionFile) {
    if (!Globals::s_FileIoAne) Globals::s_FileIoAne = make<FileIoAne>();
    const test::TempFolder package;
    const std::string installed = Files::applicationDirectory();
    Files::setApplicationDirectory(package.path().string());
    EXPECT_FALSE(Main::expansionMounted()) << "nothing is there to play from";
    // The content is no real stash: the presence of the file is enough for this check.
    std::ofstream(package.path() / AssetStash::kStashFile, std::ios::binary) << "stash";
    EXPECT_TRUE(Main::expansionMounted());
    Files::setApplicationDirectory(installed);
}

}  // namespace
}  // namespace driftkin
