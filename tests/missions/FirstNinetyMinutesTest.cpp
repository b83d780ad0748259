// The pace of the player's levels over the first ninety minutes, on the packed content: two played ledgers with the
// gains that the tuning decides put back at their values in the content (tools/first-ninety-minutes.py holds the
// same ledgers and prints every level's minute). And the arena's price against the lunar of two other played ledgers
// (tools/first-ninety-minutes-lunar.py holds them and prints the minutes).

#include "engine/tags/RewardTag.h"
#include "engine/tags/SkillPointTag.h"
#include "engine/tags/TileTag.h"
#include "engine/vo/CostVO.h"
#include "engine/vo/TimeLengthVO.h"
#include "game/player/Player.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/buildings/BuildingTagVO.h"
#include "managers/buildings/BuildingUpgradeVO.h"
#include "managers/data/Macro.h"
#include "managers/missions/SkillPointManager.h"
#include "managers/store/StoreItemVO.h"
#include "managers/store/StoreManager.h"
#include "support/game/RulesTest.h"

#include <algorithm>
#include <deque>
#include <map>
#include <optional>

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

/// Lunar that came in or went out at a minute of play; a purchase can wait for the lunar, the rest cannot.
struct Move {
    int minute;
    int lunar;
    bool purchase;
};

struct LunarLedger {
    const char* name;
    std::vector<Move> moves;
    /// The lunar that the HUD showed at the end.
    int end;
    /// The minute of level 9, from which the player wants the arena.
    int levelNine;
};

// Two new players' first ninety minutes, in English and in French, as played on the content before the arena was
// priced for the first hour; purchases are the buildings, eggs and training that they bought.
const LunarLedger kEnglish{
    "English",
    {{0, 1500, false},  {2, -80, true},    {3, 40, false},    {5, -1000, true},  {5, 123, false},   {9, 362, false},
     {11, 520, false},  {14, 600, false},  {16, -1200, true}, {16, 610, false},  {16, -300, true},  {18, 1632, false},
     {18, -2500, true}, {20, 3070, false}, {21, -270, false}, {22, 133, false},  {22, -500, true},  {25, 1656, false},
     {28, 88, false},   {28, -3000, true}, {28, 100, false},  {35, 1050, false}, {36, 428, false},  {40, 241, false},
     {40, -1700, true}, {41, 291, false},  {43, 1004, false}, {45, 300, false},  {45, -2000, true}, {51, 1460, false},
     {52, 100, false},  {56, -2000, true}, {61, 693, false},  {64, 613, false},  {64, -380, true},  {64, 100, false},
     {68, -142, false}, {79, 997, false},  {79, -1000, true}, {79, 1000, false}, {86, 894, false}},
    3533,
    43};
const LunarLedger kFrench{
    "French",
    {{0, 1500, false},  {2, -80, true},    {4, -1000, true},  {10, 1628, false}, {12, -1200, true}, {13, -300, true},
     {22, 5400, false}, {23, -5000, true}, {26, 349, false},  {28, 494, false},  {31, 100, false},  {39, 633, false},
     {39, -1177, true}, {41, 891, false},  {41, -2000, true}, {43, 100, false},  {51, 1419, false}, {53, -440, true},
     {56, 323, false},  {61, 888, false},  {64, 357, false},  {66, 464, false},  {66, -3000, true}, {70, 509, false},
     {71, -68, false},  {90, 2343, false}},
    3133,
    51};

struct Arena {
    int price = 0;
    int repair = 0;
    double repairMinutes = 0;
};

Arena arenaOfTheContent() {
    for (const Ref<TileTag>& tag : TileTag::allTags()) {
        const Ref<BuildingTagVO> building = tag->buildingID > 0 ? BuildingManager::getTag(tag->buildingID) : nullptr;
        if (!building || building->type != BuildingManager::kBuildingTypeArena) continue;
        const Ref<StoreItemVO> item = StoreManager::getStoreItemFromTileId(tag->id);
        if (!item || building->upgrades.empty()) break;
        const BuildingUpgradeVO& broken = *building->upgrades.front();
        return {StoreManager::getCostByType(item->getCosts(), CostVO::kCostTypeCurrency),
                StoreManager::getCostByType(broken.costs, CostVO::kCostTypeCurrency),
                broken.m_UpgradeTime ? broken.m_UpgradeTime->getTotalSeconds() / 60 : 0};
    }
    ADD_FAILURE() << "no arena in the store";
    return {};
}

struct Played {
    int end = 0;
    /// The minute at which the arena is open, when it is within ninety minutes.
    std::optional<double> arenaOpen;
    int purchasesLeft = 0;
};

/// Plays the ledger minute by minute. With an arena, the player buys it and then pays its repair as soon as the lunar
/// covers each from level 9 on, before the purchases still to come, which wait until the lunar covers them.
Played play(const LunarLedger& ledger, const std::optional<Arena>& arena) {
    struct Purchase {
        int minute;
        int lunar;
        bool arenaRepair = false;
    };
    std::deque<Purchase> purchases;
    for (const Move& move : ledger.moves)
        if (move.purchase) purchases.push_back({move.minute, move.lunar});
    if (arena) {
        const auto later =
            std::ranges::find_if(purchases, [&](const Purchase& p) { return p.minute >= ledger.levelNine; });
        purchases.insert(purchases.insert(later, {ledger.levelNine, -arena->repair, true}),
                         {ledger.levelNine, -arena->price});
    }
    int lunar = 0;
    Played played;
    for (int minute = 0; minute <= 90; ++minute) {
        for (const Move& move : ledger.moves)
            if (!move.purchase && move.minute == minute) lunar += move.lunar;
        while (!purchases.empty() && purchases.front().minute <= minute && lunar >= -purchases.front().lunar) {
            lunar += purchases.front().lunar;
            if (purchases.front().arenaRepair) played.arenaOpen = minute + arena->repairMinutes;
            purchases.pop_front();
        }
    }
    played.end = lunar;
    played.purchasesLeft = static_cast<int>(purchases.size());
    return played;
}

// The arena is the way into the tournaments; a player of the first hour must be able to open it beside the buildings
// of the first hour: both players, wanting it from level 9, have it open by minute 75, and every purchase of theirs
// is still made within the ninety minutes. (With 6,000 lunar and a repair of 10,000 neither could pay the repair.)
TEST_F(FirstNinetyMinutes, TheArenaOpensByMinuteSeventyFiveBesideEveryPurchaseOfTheFirstHour) {
    const Arena arena = arenaOfTheContent();
    for (const LunarLedger* ledger : {&kEnglish, &kFrench}) {
        SCOPED_TRACE(ledger->name);
        const Played asPlayed = play(*ledger, std::nullopt);
        EXPECT_EQ(asPlayed.end, ledger->end) << "the ledger adds up to what the HUD showed";
        EXPECT_EQ(asPlayed.purchasesLeft, 0);
        const Played withArena = play(*ledger, arena);
        ASSERT_TRUE(withArena.arenaOpen) << "the arena is not open within ninety minutes";
        EXPECT_LE(*withArena.arenaOpen, 75);
        EXPECT_EQ(withArena.purchasesLeft, 0) << "a purchase of the first hour waits past minute 90";
    }
}

}  // namespace
}  // namespace driftkin
