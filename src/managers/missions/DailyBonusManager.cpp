/*
 * Picks a login reward from the number of claims and the player's level. init() loads the days and
 * their items into file-level lists that the lookups read. getDailyBonusReward() wraps the claim
 * count to a day, follows that day's m_ItemId to an item, takes the item's band for the player's
 * level and lets a seeded generator choose among its candidates. A link missing along that path
 * ends in null.
 */
#include "managers/missions/DailyBonusManager.h"

#include "engine/tags/RewardTag.h"
#include "engine/util/Rand.h"
#include "game/player/Player.h"
#include "managers/buildings/BuildingConstants.h"
#include "managers/data/GlobalDataManager.h"
#include "managers/data/RegisterClassAliases.h"
#include "managers/missions/DailyBonusVO.h"

namespace driftkin {

namespace {

constexpr char kBonusesKey[] = "DailyBonusManager.dailyBonuses";
constexpr char kItemsKey[] = "DailyBonusManager.m_DailyBonusItems";

bool s_Inited = false;
std::vector<Ref<DailyBonusVO>> s_Bonuses;
std::vector<Ref<DailyBonusItemVO>> s_Items;

int dayCount() {
    return static_cast<int>(s_Bonuses.size());
}

/// The candidates of the first band that holds the level; null when none does.
Ref<DailyBonusItemRewardsVO> bandFor(const DailyBonusItemVO& item, int level) {
    // The shortest list sets the bound, so uneven data cannot be read past its end: 3 minimums, 3
    // maximums and 2 rewards leave bands 0 and 1.
    const std::size_t bands = std::min({item.m_MinLevels.size(), item.m_MaxLevels.size(), item.m_Rewards.size()});
    for (std::size_t b = 0; b < bands; ++b) {
        // Both limits are inclusive and the earlier band wins: with bands 1-10 and 10-20, level 10
        // takes the first.
        if (item.m_MinLevels[b] <= level && level <= item.m_MaxLevels[b]) return item.m_Rewards[b];
    }
    return nullptr;
}

}  // namespace

void DailyBonusManager::registerClassAliases() {
    RegisterClassAliases::add<DailyBonusVO>("managers.vo.DailyBonusVO");
    RegisterClassAliases::add<DailyBonusItemVO>("managers.vo.DailyBonusItemVO");
    RegisterClassAliases::add<DailyBonusItemRewardsVO>("managers.vo.DailyBonusItemRewardsVO");
}

void DailyBonusManager::init() {
    s_Bonuses = GlobalDataManager::getList<DailyBonusVO>(kBonusesKey);
    s_Items = GlobalDataManager::getList<DailyBonusItemVO>(kItemsKey);
    // Set even when the lists came back empty, so inited() tells that loading ran, not that there
    // are bonuses.
    s_Inited = true;
}

bool DailyBonusManager::inited() {
    return s_Inited;
}

Ref<RewardTag> DailyBonusManager::getDailyBonusReward(int /*time*/, int count) {
    const int days = dayCount();
    // The second remainder lifts a negative count into range: with 7 days, 9 gives day 2 and -1
    // gives day 6.
    const int dayIndex = days > 0 ? ((count % days) + days) % days : 0;
    Ref<DailyBonusVO> bonus = getDailyBonusByDay(dayIndex);
    if (bonus && bonus->m_ItemName == kCrystalGiftString &&
        Player::player->getBuildingTiles(BuildingConstants::kBuildingTypeCrystallizer).empty()) {
        // The fallback is looked up by name, so without such an entry the bonus becomes null and
        // so does the result.
        bonus = getDailyBonusByName(kDefaultDailyGiftString);
    }
    const Ref<DailyBonusItemVO> item = bonus ? getDailyBonusItem(bonus->m_ItemId) : nullptr;
    const Ref<DailyBonusItemRewardsVO> band = item ? bandFor(*item, Player::player->level()) : nullptr;
    if (!band || band->m_RewardsPerLevel.empty()) return nullptr;
    // The seed depends on the count alone, so asking again with the same count and band makes the
    // same choice.
    Rand generator(static_cast<std::uint32_t>(count), Rand::kRandSeedInitializeSpin);
    const int last = static_cast<int>(band->m_RewardsPerLevel.size()) - 1;
    return band->m_RewardsPerLevel[static_cast<std::size_t>(generator.randInRangeInt(0, last))];
}

Ref<DailyBonusVO> DailyBonusManager::getDailyBonusByDay(int day) {
    // Days here start at 0, one below what getDailyBonusDay() returns, and are not wrapped.
    const auto found = std::ranges::find_if(s_Bonuses, [day](const Ref<DailyBonusVO>& b) { return b->day == day; });
    return found == s_Bonuses.end() ? nullptr : *found;
}

Ref<DailyBonusVO> DailyBonusManager::getDailyBonusByName(const std::string& name) {
    const auto found =
        std::ranges::find_if(s_Bonuses, [&name](const Ref<DailyBonusVO>& b) { return b->m_ItemName == name; });
    return found == s_Bonuses.end() ? nullptr : *found;
}

Ref<DailyBonusItemVO> DailyBonusManager::getDailyBonusItem(int id) {
    const auto found = std::ranges::find_if(s_Items, [id](const Ref<DailyBonusItemVO>& i) { return i->id == id; });
    return found == s_Items.end() ? nullptr : *found;
}

int DailyBonusManager::getDailyBonusDayCount() {
    return dayCount();
}

int DailyBonusManager::getDailyBonusDay() {
    const int days = dayCount();
    // With 7 days, 6 claims give day 7 and 7 claims start again at day 1.
    return days > 0 ? Player::player->getDailyBonusCount() % days + 1 : 0;
}

void DailyBonusVO::describe(Members<DailyBonusVO>& m) {
    m.include<DefsTag>()
        .field("day", &DailyBonusVO::day)
        .field("m_ItemName", &DailyBonusVO::m_ItemName)
        .field("m_ItemId", &DailyBonusVO::m_ItemId);
}

void DailyBonusItemRewardsVO::describe(Members<DailyBonusItemRewardsVO>& m) {
    m.field("m_RewardsPerLevel", &DailyBonusItemRewardsVO::m_RewardsPerLevel);
}

void DailyBonusItemVO::describe(Members<DailyBonusItemVO>& m) {
    m.include<DefsTag>()
        .field("m_MinLevels", &DailyBonusItemVO::m_MinLevels)
        .field("m_MaxLevels", &DailyBonusItemVO::m_MaxLevels)
        .field("m_Rewards", &DailyBonusItemVO::m_Rewards);
}

}  // namespace driftkin
