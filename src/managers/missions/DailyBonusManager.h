#pragma once

#include "platform/core/Core.h"

namespace driftkin {

struct DailyBonusItemVO;
struct DailyBonusVO;
struct RewardTag;

/// Chooses the daily login bonus.
class DailyBonusManager {
public:
    static constexpr char kDefaultDailyGiftString[] = "lunar";
    static constexpr char kCrystalGiftString[] = "crystals";

    static void registerClassAliases();
    static void init();
    static bool inited();

    /// The bonus after `count` claims, or null when no band holds the player's level. `time` has no say in it.
    static Ref<RewardTag> getDailyBonusReward(int time, int count);
    static Ref<DailyBonusVO> getDailyBonusByDay(int day);
    static Ref<DailyBonusVO> getDailyBonusByName(const std::string& name);
    static Ref<DailyBonusItemVO> getDailyBonusItem(int id);
    /// The day of the next bonus, from 1; 0 without bonus days.
    static int getDailyBonusDay();
    /// The number of days in the cycle.
    static int getDailyBonusDayCount();
};

}  // namespace driftkin
