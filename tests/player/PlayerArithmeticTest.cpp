// The rules that need nothing but a save and the tuning values, tried on a player who is not the main one.

#include "data/DataFixtures.h"
#include "engine/tags/RewardTag.h"
#include "engine/vo/CostVO.h"
#include "managers/loot/UnclaimedRewardVO.h"
#include "managers/network/TimeManager.h"
#include "managers/saves/SaveDataManager.h"
#include "platform/core/Clock.h"
#include "support/game/RulesTest.h"

namespace driftkin {
namespace {

using test::EventLog;
using test::setTuning;
using testing::ElementsAre;
using testing::IsEmpty;

// Every test begins at this server time, in seconds, so end times are checked as kStart plus the
// seconds that passed.
constexpr int kStart = 1'000'000'000;
constexpr int kDay = 86400;

// The fixture gives every test its own small tuning table and a player whose id is 11. That player
// is not made Player::player, so a test that needs the main player has to set it.
class PlayerArithmetic : public testing::Test {
protected:
    void SetUp() override {
        const std::map<std::string, Macro::Rows> tuning = {
            {"gameVarCapCurrency", {{1000}}},
            {"gameVarCapFuel", {{60, 200, 210, 220, 230, 240}}},
            {"fuelReplenishPerSecond", {{1}, {2}, {3}, {4}, {5}, {6}}},
            // Levels 1 to 4 begin at 0, 30, 80 and 150.
            {"playerXpThresh", {{-10}, {0}, {10}, {0}}},
            {"lunarJackBPOffset", {{1, 1}}},
            {"lunarJackSources", {{0.5, 0}, {0.25, 0.125}}},
            {"lunarJackIdlePercent", {{0.5}}},
            {"lunarJackCap", {{10, 2, 100}}},
        };
        std::vector<Ref<MacroValVO>> tags;
        for (const auto& [name, rows] : tuning) {
            // The tag is built before it is added to the list, so ids count from 1.
            tags.push_back(test::record<MacroValVO>({{"id", tags.size() + 1}, {"name", name}}));
            tags.back()->valArr = rows;
        }
        // The tags must be in the list before Macro::init() runs, and the player is made last so
        // that it finds the tuning, the save manager and the server time in place.
        GlobalDataManager::setList("Macro.s_AllTags", tags);
        Macro::init();
        SaveDataManager::init();
        TimeManager::setServerTime(kStart);
        test::reportedErrors();
        player = addPlayer(11);
        save = player->m_PlayerSaveData;
    }

    // Any error still in the list fails the test, so a test that provokes one takes it out with
    // std::exchange.
    void TearDown() override { EXPECT_THAT(test::reportedErrors(), IsEmpty()); }

    static Ref<Player> addPlayer(int id) { return Player::createInstance(id, {.loadBlobData = false}); }
    // The clock counts in milliseconds; the LL suffix keeps the product in 64 bits.
    static void wait(int seconds) { Clock::advance(seconds * 1000LL); }

    // Sends an instant upgrade through the reward handler, with the player as the main one just
    // for that call. The level travels in m_Value. For a speed upgrade, count is its length in
    // minutes, and 0 makes it lasting. The handler has to return true even for a level that
    // changes nothing.
    void grantUpgrade(RewardTag::InstantFunction function, int level, int count = 0) {
        Player::player = player;
        UnclaimedRewardVO offer{.m_RewardTag = make<RewardTag>()};
        offer.m_RewardTag->m_Type = RewardTag::kRewardTypeInstant;
        offer.m_RewardTag->m_InstantFunction = function;
        offer.m_RewardTag->m_GameVar = "fuel";
        offer.m_RewardTag->m_Value = level;
        offer.m_RewardTag->m_Count = count;
        EXPECT_TRUE(player->onMiscRewardHandler(offer));
        Player::player = nullptr;
    }

    Ref<Player> player;
    Ref<PlayerSaveData> save;
};

TEST_F(PlayerArithmetic, AChangeIsClampedButReportsTheFullSum) {
    struct Case {
        const char* name;
        int before, delta, returned, stored;
    };
    constexpr int kMost = std::numeric_limits<int>::max();
    // The returned value is the sum before clamping, so a caller can't take it for what is stored:
    // 900 + 500 returns 1400 while the cap keeps 1000. A sum beyond the int range stops at kMost
    // instead of wrapping round. Currency and nectar stop at 0, but token may go below it. The
    // value set for metals is not kept: it reads as -1, which gives -1 + 10 = 9.
    for (const Case& c : {Case{"currency", 900, 500, 1400, 1000},
                          {"currency", 30, -50, -20, 0},
                          {"currency2", 5, 5000, 5005, 5005},
                          {"currency2", kMost - 1, 5, kMost, kMost},
                          {"token", 3, -5, -2, -2},
                          {"nectar", 1, -2, -1, 0},
                          {"fuel", 50, 20, 70, 60},
                          {"metals", 4, 10, 9, -1}}) {
        player->setGameVar(c.name, c.before);
        EXPECT_EQ(player->adjustGameVar(c.name, c.delta, "test"), c.returned) << c.name;
        EXPECT_EQ(player->getGameVar(c.name), c.stored) << c.name;
    }
}

TEST_F(PlayerArithmetic, DustGivenBeforeItIsUnlockedArrivesWhole) {
    // A stored -1 means that dust is still locked, not that one is owed. The gift therefore counts
    // from 0 and gives 200, not 199.
    save->setDust(-1);
    EXPECT_EQ(player->adjustGameVar(Player::kGameVarDust, 200, "test"), 200);
    EXPECT_EQ(player->getDust(), 200);
    EXPECT_EQ(player->adjustGameVar(Player::kGameVarDust, -50, "test"), 150);
}

TEST_F(PlayerArithmetic, AChangeNeedsASourceAndAVariable) {
    player->setCurrency(10);
    EXPECT_EQ(player->adjustGameVar("currency", 5, ""), -1);
    // The error is taken out here, or TearDown() would fail the test.
    EXPECT_THAT(std::exchange(test::reportedErrors(), {}), ElementsAre(testing::HasSubstr("valid source")));
    // These two cost types stand for no game variable. They give -1 as well, but report no error.
    EXPECT_EQ(player->adjustGameVarByCostType(CostVO::kCostTypeNone, 5, "test"), -1);
    EXPECT_EQ(player->adjustGameVarByCostType(CostVO::kCostTypeIap, 5, "test"), -1);
    EXPECT_EQ(player->food(), 0);
    // 10 - 4 = 6 also proves that the refused 5 was never added.
    EXPECT_EQ(player->adjustGameVarByCostType(CostVO::kCostTypeCurrency, -4, "test"), 6);
}

TEST_F(PlayerArithmetic, OneGainCanSpanSeveralLevels) {
    player->setCurrency(0);
    player->setFuel(0);
    // 95 passes the thresholds at 30 and 80 but not the one at 150. That makes level 3, with 95 -
    // 80 = 15 gained in it and 150 - 95 = 55 to go.
    player->incXP(95, "test");
    EXPECT_EQ(player->level(), 3);
    EXPECT_EQ(player->getXpTowardNextLevel(), 15);
    EXPECT_EQ(player->getXPToGoBeforeLevelingUp(), 55);
    EXPECT_EQ(player->currency(), 200);
    EXPECT_EQ(player->getFuel(), 60);

    // 95 - 16 = 79 would fall just below the 80 where level 3 begins. The whole loss is dropped,
    // not cut down to the threshold.
    player->incXP(-16, "test");
    EXPECT_EQ(player->getXp(), 95) << "a level is never lost";
}

TEST_F(PlayerArithmetic, ExperienceEndsAtTheTopLevel) {
    player->setLevel(99);
    player->incXP(1'000'000, "test");
    EXPECT_EQ(player->level(), 100);
    // Listening starts after the climb to level 100, so the count covers just the one point that
    // follows.
    const auto changes = EventLog::of(*player, Player::EVENT_XP_CHANGE);
    player->incXP(1, "test");
    EXPECT_EQ(player->getXpTowardNextLevel(), 0);
    EXPECT_EQ(changes->count(), 0);
}

TEST_F(PlayerArithmetic, FuelIsWorkedOutFromItsLastWrite) {
    player->setFuel(50);
    // 50 plus 100 seconds at 1 per second makes 150, which reads as 60 under the first cap.
    wait(100);
    EXPECT_EQ(player->getFuel(), 60);
    grantUpgrade(RewardTag::kActionInstantUpgradeCap, 1);
    // Reading the fuel did not store the capped 60. With the cap now at 200, the same last write
    // gives the full 150.
    EXPECT_EQ(player->getFuel(), 150);

    // Fuel can hold a fraction. 10.7 does not pay for 11, and the 0.7 left after paying 10 reads
    // as 0.
    player->setFuel(10.7);
    EXPECT_FALSE(player->payFuel(11, "test"));
    EXPECT_TRUE(player->payFuel(10, "test"));
    EXPECT_EQ(player->getFuel(), 0);
}

TEST_F(PlayerArithmetic, AnUpgradeNeverFallsAndStopsAtFive) {
    const auto changes = EventLog::of(*player, Player::kUpgradeCapChange);
    // The 1 is lower than the 2 already held and the second 2 is equal, so neither raises an
    // event. The 9 is cut to 5, the last of the six levels counted from 0 in the tuning rows.
    for (const int level : {2, 1, 2, 9}) grantUpgrade(RewardTag::kActionInstantUpgradeCap, level);
    EXPECT_THAT(changes->ids(), ElementsAre(2, 5));
}

TEST_F(PlayerArithmetic, ASpeedUpgradeLastsMinutesAndKeepsWhatItGained) {
    // The cap goes up to 200 first, because the 130 expected at the end would be hidden by the
    // first cap of 60.
    grantUpgrade(RewardTag::kActionInstantUpgradeCap, 1);
    player->setFuel(0);
    grantUpgrade(RewardTag::kActionInstantUpgradeSpeed, 1, 1);
    // The upgrade lasts one minute: it still holds at 59 seconds and has ended at exactly 60.
    wait(59);
    player->updateRechargables();
    EXPECT_EQ(player->getFuelSpeedUpgrade(), 1);
    wait(1);
    player->updateRechargables();
    wait(10);
    // The minute at level 1 counts at 2 per second and the ten seconds after it at 1, so 120 + 10
    // = 130. Working out the whole 70 seconds at the present speed would give 70.
    EXPECT_EQ(player->getFuel(), 60 * 2 + 10);
}

TEST_F(PlayerArithmetic, ATimedSpeedRewardNeverEndsALastingOrBetterUpgrade) {
    // Ended upgrades are dealt with in updateRechargables(), so it has to run between the wait and
    // the reading.
    const auto speedAfter = [this](int seconds) {
        wait(seconds);
        player->updateRechargables();
        return player->getFuelSpeedUpgrade();
    };
    constexpr auto kSpeed = RewardTag::kActionInstantUpgradeSpeed;
    grantUpgrade(kSpeed, 2);
    grantUpgrade(kSpeed, 1, 10);
    EXPECT_EQ(speedAfter(11 * 60), 2) << "a lasting level 2 outlives a ten-minute level 1";

    grantUpgrade(kSpeed, 4, 10);
    EXPECT_EQ(speedAfter(9 * 60), 4);
    // Nine minutes into the level 4, this level 3 starts an hour of its own. It runs unseen for
    // one minute and then shows until minute 69 of the level 4's time. The checks at minutes 11,
    // 68 and 70 give 3, 3 and 2.
    grantUpgrade(kSpeed, 3, 60);
    EXPECT_EQ(speedAfter(0), 4) << "a lower timed reward leaves the better one as it was";
    EXPECT_EQ(speedAfter(2 * 60), 3) << "the timed level 4 ends where it would have, and the level 3 holds on";
    EXPECT_EQ(speedAfter(57 * 60), 3);
    EXPECT_EQ(speedAfter(2 * 60), 2) << "the level 3 ends an hour after it came, back to the lasting level";

    // Both begin now, so the longer one decides: level 3 holds at minute 29 and is over at minute
    // 30.
    grantUpgrade(kSpeed, 3, 10);
    grantUpgrade(kSpeed, 3, 30);
    EXPECT_EQ(speedAfter(29 * 60), 3) << "the same level again ends at the later end";
    EXPECT_EQ(speedAfter(60), 2);
}

// Timed rewards that come one after the other each hold at their best for the whole of their own time, and a lasting
// upgrade that comes meanwhile is what they end in.
TEST_F(PlayerArithmetic, EachTimedSpeedRewardHoldsForItsOwnTime) {
    const auto speedAfter = [this](int seconds) {
        wait(seconds);
        player->updateRechargables();
        return player->getFuelSpeedUpgrade();
    };
    constexpr auto kSpeed = RewardTag::kActionInstantUpgradeSpeed;
    // Counted from now, level 2 ends at minute 60, level 3 at 30, level 4 at 10 and level 1 at 90.
    // The second level 3 would end at minute 20, within the first one's time, and so must not
    // shorten it.
    grantUpgrade(kSpeed, 2, 60);
    grantUpgrade(kSpeed, 3, 30);
    grantUpgrade(kSpeed, 4, 10);
    grantUpgrade(kSpeed, 1, 90);
    grantUpgrade(kSpeed, 3, 20);
    EXPECT_EQ(speedAfter(0), 4);
    EXPECT_EQ(speedAfter(11 * 60), 3);
    EXPECT_EQ(speedAfter(20 * 60), 2) << "minute 31: the level 3 of half an hour has ended";
    EXPECT_EQ(speedAfter(30 * 60), 1) << "minute 61";
    EXPECT_EQ(speedAfter(30 * 60), 0) << "minute 91";

    grantUpgrade(kSpeed, 4, 10);
    grantUpgrade(kSpeed, 2, 30);
    // With no count this one is lasting. It has to be remembered beneath the timed level 4 and not
    // replace it at once.
    grantUpgrade(kSpeed, 3);
    EXPECT_EQ(speedAfter(0), 4) << "a lasting level 3 leaves the better timed level as it was";
    EXPECT_EQ(speedAfter(11 * 60), 3) << "and is what it ends in; the timed level 2 gives nothing above it";
    EXPECT_EQ(speedAfter(60 * 60), 3);
}

TEST_F(PlayerArithmetic, RunningOutOfFuelIsAnnouncedOnce) {
    player->setFuel(15);
    ASSERT_TRUE(player->payBattleCosts(10));
    Player::player = player;
    player->m_PlayerDataLoaded = true;
    // The listeners come after the payment, so they hear just what update() sends. 15 - 10 leaves
    // 5, the id of the single fuel change, and the second update() adds nothing.
    const auto notices = EventLog::of(*player, "kOutOfFuel");
    const auto changes = EventLog::of(*player, "EventFuelChange");
    player->update();
    player->update();
    EXPECT_EQ(notices->count(), 1);
    EXPECT_THAT(changes->ids(), ElementsAre(5));
}

TEST_F(PlayerArithmetic, AShieldIsExtendedFromItsEndOrFromNow) {
    player->addShieldTime(1800);
    // The first shield is still running, so the second starts at its end: 1800 + 7200 = 9000.
    player->addShieldTime(7200);
    EXPECT_EQ(player->getShieldEndTime(), kStart + 9000);
    // The shield ended 1000 seconds ago. Clearing it raises no event, and the next one counts from
    // now: 10000 + 7200 = 17200.
    wait(10000);
    const auto changes = EventLog::of(*player, Player::kEventAddShieldTime);
    player->clearShieldTime();
    EXPECT_EQ(changes->count(), 0);
    player->addShieldTime(7200);
    EXPECT_EQ(player->getShieldEndTime(), kStart + 17200);
    player->clearShieldTime();
    EXPECT_FALSE(player->hasShield());
}

TEST_F(PlayerArithmetic, ChallengeFuelSpentFromAFullPoolBanksNoTimeSpentFull) {
    // Without a challenge map the pool holds 1 and refills in a second.
    player->initializeChallengeFuel(kStart);
    // The pool is full after the first second. If the other 29 were banked, the unit spent below
    // would be back at once.
    wait(30);
    EXPECT_EQ(player->getChallengeFuel(), 1);
    player->consumeChallengeFuel(1);
    EXPECT_EQ(player->getChallengeFuel(), 0);
    player->initializeChallengeFuel(kStart);
    EXPECT_EQ(player->getChallengeFuel(), 0) << "a challenge that began before the pool was last used";
    wait(1);
    EXPECT_EQ(player->getChallengeFuel(), 1);
}

TEST_F(PlayerArithmetic, TheRaidOffsetStaysWithinItsBounds) {
    EXPECT_EQ(Player::jackOffsetByPower(100, 100), 0);
    // The difference is measured against the second power: (100 - 150) / 100 = -0.5. By the same
    // reckoning 10 against 1000 would give 0.99, but the offset stops at 0.3. Two powers of 0 give
    // -1.
    EXPECT_EQ(Player::jackOffsetByPower(150, 100), -0.5);
    EXPECT_EQ(Player::jackOffsetByPower(10, 1000), 0.3);
    EXPECT_EQ(Player::jackOffsetByPower(0, 0), -1);
    setTuning("lunarJackBPOffset", {{0.5, 1}});
    EXPECT_EQ(Player::jackOffsetByPower(101, 100), -1);
}

TEST_F(PlayerArithmetic, ARaidsHaulDependsOnStorageAbsenceAndLevel) {
    struct Case {
        int lunar, away, level, haul;
    };
    const auto attacker = addPlayer(12);
    attacker->setLevel(50);
    // Without beasts the offset is -1, which leaves an eighth of the storage.
    for (const Case& c : {Case{23, 0, 1, 0},
                          {24, 0, 1, 3},
                          {400, 2 * kDay, 1, 50},
                          {400, 2 * kDay + 1, 1, 25},
                          {1000, 0, 5, 100},
                          {1000, 0, 6, 110},
                          {1000, 0, 7, 125}}) {
        player->setCurrency(c.lunar);
        player->setLevel(c.level);
        save->setLastPlayTime(kStart - c.away);
        EXPECT_EQ(attacker->getLunarJackAmount(*player), c.haul) << c.lunar << " at level " << c.level;
    }
}

TEST_F(PlayerArithmetic, ExpansionsAreRecordedOnceAndUpToSixteen) {
    for (int id = 1; id <= 16; ++id) {
        EXPECT_TRUE(player->canAddHomeworldExpansion());
        player->setHomeworldExpansion(id);
        // Recording expansion 1 again must not use up a place. If it did, the sixteen places would
        // be gone after eight rounds.
        player->setHomeworldExpansion(1);
    }
    player->setHomeworldExpansion(17);
    EXPECT_EQ(std::exchange(test::reportedErrors(), {}).size(), 1U);
    EXPECT_FALSE(player->hasHomeworldExpansion(17));
    // The list in the save and the one on the player must stay the same, also after the refused
    // seventeenth.
    EXPECT_EQ(save->m_ExpansionStoreItemIds.values(), player->homeworldExpansions);
}

TEST_F(PlayerArithmetic, OnlyANewPlanetForgetsWhereThePlayerStood) {
    player->setActivePlanet(3);
    player->planetLUID = 40;
    // Going home changes the planet in the save but not the active one. That is why the return to
    // planet 3 is no new planet and keeps the 40.
    player->setActivePlanet(Player::kHomeLevelId);
    EXPECT_EQ(save->getPlanetId(), Player::kHomeLevelId);
    EXPECT_EQ(save->getActivePlanetId(), 3);
    player->setActivePlanet(3);
    EXPECT_EQ(player->planetLUID, 40);
    player->setActivePlanet(4);
    EXPECT_EQ(player->planetLUID, -1);
}

TEST_F(PlayerArithmetic, APurgedPlayerCanBeLoadedAgain) {
    Player::player = player;
    const auto kept = addPlayer(12);
    const auto dropped = addPlayer(13);
    // Called without an id, createInstance() gives back the main player.
    EXPECT_EQ(Player::createInstance(), player);
    // The main player stays although its id is not in the list of those to keep.
    Player::purgeNonMainPlayers({12});
    EXPECT_THAT(Player::allInstances, ElementsAre(player, kept));
    EXPECT_NE(addPlayer(13), dropped);

    // The test still holds the purged object, as a late answer to a load might. Its handler must
    // report this and not carry on.
    dropped->loadPlayerHandler();
    EXPECT_THAT(std::exchange(test::reportedErrors(), {}), ElementsAre(testing::HasSubstr("destroyed player")));
}

}  // namespace
}  // namespace driftkin
