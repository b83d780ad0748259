// Telemetry records checked against their schema, and A/B test assignment.

#include "game/Globals.h"
#include "managers/data/Settings.h"
#include "managers/missions/ABTestManager.h"
#include "managers/missions/ABTestTagVO.h"
#include "managers/telemetry/AppTrackerManager.h"
#include "managers/telemetry/StatEventVO.h"
#include "managers/telemetry/StatsManager.h"
#include "missions/MissionsTest.h"
#include "platform/core/Random.h"
#include "platform/services/Trackers.h"

namespace driftkin {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// Checks telemetry records against a schema, the draw that puts players into A/B tests, and what
// the trackers are told about revenue. The telemetry tests work with one option group and two
// events, which SetUp stores but does not yet activate, so a test decides when StatsManager::init
// reads them. Expected errors are collected with takeErrors and compared with the faults a test
// has provoked. The A/B tests store a list of tests, start ABTestManager and read the result from
// Globals, while the tracker tests look at the shared trackers after calls to AppTrackerManager.
class Telemetry : public test::MissionsTest {
protected:
    void SetUp() override {
        MissionsTest::SetUp();
        auto option = [](int id, const std::string& name, std::vector<std::string> aliases = {}) {
            auto made = make<StatOptionVO>();
            made->id = id;
            made->name = name;
            made->aliases = std::move(aliases);
            return made;
        };
        auto group = make<StatOptionGroupVO>();
        group->id = 3;
        group->name = "sources";
        // The second option can be reached by its name or by the alias "shop", and both must give
        // id 2.
        group->options = {option(1, "rate"), option(2, "storepurchase", {"shop"})};
        // Only the lists are set here. Calling init as well would break the test that reports an
        // event before the schema is read.
        GlobalDataManager::setList<StatOptionGroupVO>("StatsManager.optionGroups", {group});
        GlobalDataManager::setList<StatEventVO>("StatsManager.events",
                                                {event(12, "rateApp", {"options"}), event(13, "wide", {})});
    }

    static Ref<StatEventVO> event(int id, const std::string& name, const std::vector<std::string>& types) {
        auto made = make<StatEventVO>();
        made->id = id;
        made->name = name;
        for (std::size_t i = 0; i < types.size(); ++i) {
            auto stat = make<StatVO>();
            // Only a first stat of the options type is called "click", as rateApp needs it. The
            // others are called s0, s1 and so on by position, the names under which the row test
            // sends its values.
            stat->name = i == 0 && types[i] == StatsManager::STAT_TYPE_OPTIONS ? "click" : "s" + std::to_string(i);
            stat->type = types[i];
            stat->optionGroupID = 3;
            made->stats.push_back(stat);
        }
        return made;
    }

    /// Declares the event "wide" anew with stats of these types, s0, s1...
    static void declareWide(const std::vector<std::string>& types) {
        // Swaps the stats inside the event that the manager already holds, so no second init is
        // needed. The event has to be found, so its caller runs init first.
        StatsManager::getEvent("wide")->stats = event(13, "wide", types)->stats;
    }
};

TEST_F(Telemetry, OptionsMatchWithoutCaseSpacesAndUnderscores) {
    StatsManager::init();
    // Without case, spaces and underscores the first three are all "storepurchase"; the fourth is
    // the alias.
    for (const char* given : {"Store Purchase", "store_purchase", "STOREPURCHASE", "shop"}) {
        EXPECT_EQ(StatsManager::getOptionId(3, given), 2) << given;
    }
    // 0 is the answer both for an unknown name in a known group and for a known name in an unknown
    // group, and each reports an error of its own.
    EXPECT_EQ(StatsManager::getOptionId(3, "nothing"), 0);
    EXPECT_EQ(StatsManager::getOptionId(4, "rate"), 0);
    EXPECT_THAT(takeErrors(), ElementsAre(HasSubstr("bad option name of nothing passed to option group 'sources'"),
                                          HasSubstr("bad option group id of: 4")));
}

TEST_F(Telemetry, DatesAndSmallTimesAreFormatted) {
    struct Case {
        std::string type;
        Value given;
        Value sent;
    };
    // A date is packed as years since 1900 times 65536, plus month times 256, plus day: 2014.3.9
    // gives 7471104 + 768 + 9 = 7471881. Month and day may be 0, but month 13 and the year 1899
    // are refused and the text stays as given. A small time is counted in hours from
    // SMALL_TIME_START, so 1800 seconds make 0.5.
    const std::vector<Case> cases = {
        {"date", "2014.3.9", (2014 - 1900) * 65536 + 3 * 256 + 9},
        {"date", "2014.0.0", (2014 - 1900) * 65536},
        {"date", "2014.13.1", "2014.13.1"},
        {"date", "1899.1.1", "1899.1.1"},
        {"time small", StatsManager::SMALL_TIME_START + 3600, 1},
        {"time small", StatsManager::SMALL_TIME_START + 1800, 0.5},
        {"int", 5, 5},
    };
    for (const Case& c : cases) {
        DbStatVO stat{.type = c.type, .val = c.given};
        // Changes the value in place; the type stays and decides how the value is read.
        StatsManager::formatDbStat(stat);
        EXPECT_EQ(stat.val, c.sent) << c.type << " " << c.given.asText();
    }
    // One error for each of the two dates that were refused.
    EXPECT_EQ(takeErrors().size(), 2U);
    EXPECT_EQ((DbStatVO{.type = "int", .val = 4.0}.toObject()["val"]), "4");
    // Whole numbers are written with all their digits, without a fraction or an exponent.
    EXPECT_EQ((DbStatVO{.type = "int big", .val = 4e15}.toObject()["val"]), "4000000000000000");
    EXPECT_EQ((DbStatVO{.type = "int", .val = 0.5}.toObject()["val"]), "0.5");
    EXPECT_EQ((DbStatVO{.type = "boolean", .val = true}.toObject()["val"]), "true");
}

TEST_F(Telemetry, RecordsAreCheckedAgainstTheSchema) {
    StatsManager::event("rateApp", {{"click", "rate"}});
    EXPECT_THAT(takeErrors(), IsEmpty()) << "nothing is checked before the schema is read";

    StatsManager::init();
    // An event can be looked up by its id written as text as well as by its name.
    EXPECT_EQ(StatsManager::getEvent("12"), StatsManager::getEvent("rateApp"));
    StatsManager::event("rateApp", {{"click", "rate"}, {"extra", 1}});
    // Without its stat this one report gives two errors: "click" is missing, and the 0 used in its
    // place is no option name either.
    StatsManager::event("rateApp");
    StatsManager::event("noSuchEvent");
    EXPECT_THAT(takeErrors(),
                ElementsAre(HasSubstr("called with unrecognized stat 'extra'"), HasSubstr("missing stat 'click'"),
                            HasSubstr("bad option name of 0"), HasSubstr("unrecognized event - 'noSuchEvent'")));
}

TEST_F(Telemetry, ARecordMustFitOneRow) {
    StatsManager::init();
    struct Case {
        std::vector<std::string> types;
        std::string error;
    };
    // Each refused case is one value above its limit: 3 where 2 fit, 7 where 6 fit and 19 where 18
    // fit. An empty error marks a case that has to pass, such as exactly 18 booleans.
    const std::vector<Case> cases = {
        {{"int big", "int big", "int big"}, "there were 3 stat values of size 8 or bigger and only 2 will fit"},
        {std::vector<std::string>(7, "int med"), "there were 7 stat values of size 3 or bigger and only 6 will fit"},
        {std::vector<std::string>(7, "int"), ""},
        {std::vector<std::string>(18, "boolean"), ""},
        {std::vector<std::string>(19, "boolean"), "there were 19 stat values of size 1 or bigger and only 18 will fit"},
    };
    for (const Case& c : cases) {
        declareWide(c.types);
        StatsManager::Stats stats;
        for (std::size_t i = 0; i < c.types.size(); ++i) stats.emplace_back("s" + std::to_string(i), 1);
        StatsManager::event("wide", stats);
        // Taking the errors also clears them, so a case sees only its own.
        const std::vector<std::string> errors = takeErrors();
        if (c.error.empty()) {
            EXPECT_THAT(errors, IsEmpty());
        } else {
            EXPECT_THAT(errors, ElementsAre(HasSubstr(c.error)));
        }
    }
}

class ABTests : public test::MissionsTest {
protected:
    // A test that runs from 100 seconds before kStartTime to 100 after it and takes the whole
    // player base. Its only group has id 1, so a player who joins can only land there.
    static Ref<ABTestTagVO> test(int id, bool firstTimeOnly) {
        auto group = make<ABTestGroupVO>();
        group->id = 1;
        auto made = make<ABTestTagVO>();
        made->id = id;
        made->startTimestamp = kStartTime - 100;
        made->endTimestamp = kStartTime + 100;
        made->percentOfPlayerBase = 100;
        made->firstTimePlayersOnly = firstTimeOnly;
        made->groups = {group};
        return made;
    }
};

TEST_F(ABTests, FirstTimePlayersOnlyWaitsForTheSave) {
    GlobalDataManager::setList<ABTestTagVO>("ABTestManager.allTags", {test(5, true)});
    ABTestManager::init();
    // Whether this is a first-time player is not known until the save is loaded, so the assignment
    // has to wait, and id 0 means no test.
    player().m_PlayerDataLoaded = false;
    ABTestManager::doABTestAssignment();
    EXPECT_EQ(Globals::m_AbTestId, 0);

    save().setFirstTimePlayer(false);
    player().m_PlayerDataLoaded = true;
    // Brings on the assignment that was put off. The save now says that the player is not new, so
    // nobody joins, and the wait is over all the same.
    announce(Player::EVENT_PLAYER_DATA_LOADED);
    EXPECT_EQ(Globals::m_AbTestId, 0);

    // The player would qualify now, but a second announcement must not start another assignment;
    // only the direct call below does.
    save().setFirstTimePlayer(true);
    announce(Player::EVENT_PLAYER_DATA_LOADED);
    EXPECT_EQ(Globals::m_AbTestId, 0) << "the deferred assignment runs once";
    ABTestManager::doABTestAssignment();
    EXPECT_EQ(Globals::m_AbTestId, 5);
}

TEST_F(ABTests, ShareAboveTheWholePoolIsScaledDownAndBelowItLeavesRoomForNone) {
    struct Case {
        std::vector<double> percents;
        /// Joins of each test in 1000 draws, and of none, give or take 60.
        std::vector<int> joins;
        int none;
    };
    // In the first case the shares add up to 200, so each is halved: 50 becomes 25 percent, or 250
    // of 1000 draws, and 100 becomes 500. In the second they add up to 10 and are taken as they
    // are, 50 joins each, which leaves 900 draws without a test.
    const std::vector<Case> cases = {
        {{50, 50, 100}, {250, 250, 500}, 0},
        {{5, 5}, {50, 50}, 900},
    };
    // A fixed seed repeats the same draws in each run, so the counts cannot fall outside the
    // tolerance by chance.
    Random::seed(11);
    for (const Case& c : cases) {
        std::vector<Ref<ABTestTagVO>> tests;
        for (std::size_t i = 0; i < c.percents.size(); ++i) {
            // The ids start at 2, since 0 already means no test. The count below subtracts the 2
            // again to get the index.
            tests.push_back(test(static_cast<int>(i) + 2, false));
            tests.back()->percentOfPlayerBase = c.percents[i];
        }
        GlobalDataManager::setList<ABTestTagVO>("ABTestManager.allTags", tests);
        ABTestManager::init();
        player().m_PlayerDataLoaded = true;
        std::vector<int> joins(c.percents.size());
        int none = 0;
        for (int draw = 0; draw < 1000; ++draw) {
            // Each draw starts without a test, so that it does not depend on the result of the one
            // before.
            Globals::m_AbTestId = 0;
            ABTestManager::doABTestAssignment();
            if (Globals::m_AbTestId == 0) {
                ++none;
            } else {
                // at throws for an id that is not in the list, where plain indexing would write
                // outside the vector.
                ++joins.at(static_cast<std::size_t>(Globals::m_AbTestId - 2));
            }
        }
        for (std::size_t i = 0; i < joins.size(); ++i) EXPECT_NEAR(joins[i], c.joins[i], 60) << "test " << i;
        EXPECT_NEAR(none, c.none, 60);
        // The tolerance above would let up to 60 draws without a test pass, so a full pool is held
        // to exactly 0.
        if (c.none == 0) EXPECT_EQ(none, 0) << "a pool beyond the whole always joins";
    }
}

TEST_F(ABTests, AnEndedOrUnknownTestIsLeftForADrawAmongTheRunningOnes) {
    GlobalDataManager::setList<ABTestTagVO>("ABTestManager.allTags", {test(5, false)});
    ABTestManager::init();
    player().m_PlayerDataLoaded = true;
    // No test in the list has id 9, so this assignment must give way, and the group has to be
    // replaced together with the test.
    Globals::m_AbTestId = 9;
    Globals::m_AbTestGroupId = 2;
    ABTestManager::doABTestAssignment();
    EXPECT_EQ(Globals::m_AbTestId, 5);
    EXPECT_EQ(Globals::m_AbTestGroupId, 1);
    EXPECT_TRUE(ABTestManager::inGroup(1));

    // The only test ended 400 seconds before this time. It is dropped, and with nothing left to
    // draw from the id goes back to 0.
    TimeManager::setServerTime(kStartTime + 500);
    ABTestManager::doABTestAssignment();
    EXPECT_EQ(Globals::m_AbTestId, 0);
}

}  // namespace
}  // namespace driftkin

namespace driftkin {
namespace {

using Trackers = test::MissionsTest;

TEST_F(Trackers, ADesktopReportsRevenueToTheAnalyticsAlone) {
    // The device type has to be set before initAttribution, which must not start the attribution
    // tracker on a desktop.
    Globals::s_DeviceType = Globals::kDeviceTypePc;
    AppTrackerManager::initAttribution();
    EXPECT_FALSE(AttributionTracker::shared().isStarted());
    // Without an item the event is called "unknown", and the part of a cent is cut off, not
    // rounded: 499.7 becomes 499.
    AppTrackerManager::trackRevenue(nullptr, 499.7);
    // A price made cents by its callers keeps its last cent.
    AppTrackerManager::trackRevenue(nullptr, 19.99 * 100);
    EXPECT_THAT(AnalyticsTracker::shared().businessEvents(),
                testing::ElementsAre(AnalyticsTracker::BusinessEvent{"unknown", 499, "USD"},
                                     AnalyticsTracker::BusinessEvent{"unknown", 1999, "USD"}));
    EXPECT_TRUE(AttributionTracker::shared().revenues().empty());
}

TEST_F(Trackers, TheKeysComeFromTheSettings) {
    EXPECT_EQ(Settings::settings().analyticsSecretKey, "");
    EXPECT_EQ(Settings::settings().adNetworkAppId, "");
    AppTrackerManager::initAnalytics();
    EXPECT_TRUE(AnalyticsTracker::shared().isStarted());
}

}  // namespace
}  // namespace driftkin
