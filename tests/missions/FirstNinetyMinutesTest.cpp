// The pace of the player's levels over the first ninety minutes, on the packed content: two played ledgers with the
// gains that the tuning decides put back at their values in the content (tools/first-ninety-minutes.py holds the
// same ledgers and prints every level's minute).

#include "engine/tags/RewardTag.h"
#include "engine/tags/SkillPointTag.h"
#include "game/player/Player.h"
#include "managers/data/Macro.h"
#include "managers/missions/SkillPointManager.h"
#include "support/game/RulesTest.h"

#include <map>

namespace driftkin {
namespace {

using FirstNinetyMinutes = test::RulesTest;

struct Point {
    double minute;
    double xp;
};

struct Ledger {
    const char* name;
    /// The experience that the tuning below does not decide (battles, buildings, training, spending), as played.
    std::vector<Point> otherXp;
    /// Missions completed at a minute of play, by id.
    std::vector<std::pair<double, int>> missions;
    /// Raids won: the minute and the beaten party's experience before the raid factor.
    std::vector<Point> raids;
};

// The slower player: the campaign stalled on the third planet, and raids carried the last half hour.
const Ledger kSlower{
    "slower",
    {{0, 0},
     {6, 40},
     {12, 124},
     {16, 264},
     {19, 472},
     {21, 760},
     {33.9, 974},
     {34, 1498},
     {52, 1659},
     {64, 2187},
     {83, 2501},
     {90, 2501}},
    {{44, 22}, {59, 26}, {61, 29}, {83.1, 27}},
    {{22, 50.4}, {27, 50.4}, {49, 50.4}, {50, 50.4}, {51, 50.4}, {71, 50.4}, {72, 50.4}, {74, 84}, {84, 50.4}},
};

// The faster player, as played to minute 60 and carried on at its own pace from level 8 to then.
const Ledger kFaster{
    "faster",
    {{0, 0},
     {4, 40},
     {9, 124},
     {12, 264},
     {16, 472},
     {18, 760},
     {25, 1014},
     {38, 1435},
     {43, 1835},
     {52, 2313},
     {60, 2528},
     {120, 5509}},
    {{41, 29}, {42, 26}, {51, 22}},
    {{21, 50.4}, {23, 50.4}, {30, 50.4}},
};

/// The mission that reaching level 10 completes, paid when the level comes.
constexpr int kLevelTenMission = 4;

double interpolate(const std::vector<Point>& points, double minute) {
    for (std::size_t i = 1; i < points.size(); ++i) {
        if (minute <= points[i].minute) {
            const Point& a = points[i - 1];
            const Point& b = points[i];
            return a.xp + (b.xp - a.xp) * (minute - a.minute) / (b.minute - a.minute);
        }
    }
    return points.back().xp;
}

int missionXp(int id) {
    const Ref<SkillPointTag> mission = SkillPointManager::getSkillPoint(id);
    EXPECT_TRUE(mission) << "mission " << id;
    int xp = 0;
    if (mission) {
        for (const Ref<RewardTag>& reward : mission->m_Rewards)
            if (reward->m_Type == RewardTag::kRewardTypeGameVar && reward->m_GameVar == Player::GAME_VAR_XP)
                xp += reward->m_Value;
    }
    return xp;
}

/// The minute at which each level comes, within ninety minutes, on the content's thresholds and gains.
std::map<int, double> levelMinutes(const Ledger& ledger) {
    const double raidFactor = Macro::getVal(Macro::kPvpXpBonus);
    std::map<int, double> reached;
    for (int tenth = 0; tenth <= 900; ++tenth) {
        const double minute = tenth / 10.0;
        double total = interpolate(ledger.otherXp, minute);
        for (const auto& [at, id] : ledger.missions)
            if (at <= minute) total += missionXp(id);
        for (const Point& raid : ledger.raids)
            if (raid.minute <= minute) total += std::trunc(raid.xp * raidFactor);
        if (reached.contains(10)) total += missionXp(kLevelTenMission);
        for (int level = 2; level <= 14; ++level)
            if (!reached.contains(level) && total >= Player::calcXpForLevel(level)) reached[level] = minute;
    }
    return reached;
}

// Past level 8 a level asks 600 to 1,000 experience; the missions and raids of that time must carry a player who plays
// honestly to level 12 within the first ninety minutes, while the tutorial's levels and the unlocks at 6, 8 and 9 come
// at most five minutes sooner than they did.
TEST_F(FirstNinetyMinutes, LevelTwelveComesWithinNinetyMinutesAndTheEarlyLevelsKeepTheirPace) {
    struct Case {
        const Ledger& ledger;
        double levelSixNotBefore, levelEightNotBefore, levelNineNotBefore, levelTwelveBy;
    };
    for (const Case& each : {Case{kSlower, 20, 32, 48, 85}, Case{kFaster, 17, 33, 40, 80}}) {
        SCOPED_TRACE(each.ledger.name);
        const std::map<int, double> at = levelMinutes(each.ledger);
        ASSERT_TRUE(at.contains(6) && at.contains(8) && at.contains(9));
        EXPECT_GE(at.at(6), each.levelSixNotBefore);
        EXPECT_GE(at.at(8), each.levelEightNotBefore);
        EXPECT_GE(at.at(9), each.levelNineNotBefore);
        ASSERT_TRUE(at.contains(12)) << "level 12 not within ninety minutes";
        EXPECT_LE(at.at(12), each.levelTwelveBy);
        EXPECT_FALSE(at.contains(14)) << "level 14 at minute " << at.at(14);
    }
}

// What comes after level 12 must keep asking more, level after level.
TEST_F(FirstNinetyMinutes, TheLevelsAfterTwelveAskMoreEachTime) {
    for (int level = 13; level <= 100; ++level) {
        SCOPED_TRACE(level);
        EXPECT_GT(Player::calcXpDeltaForLevel(level), Player::calcXpDeltaForLevel(level - 1));
    }
    EXPECT_GE(Player::calcXpDeltaForLevel(13), 1100);
}

}  // namespace
}  // namespace driftkin
