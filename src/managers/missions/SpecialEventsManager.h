#pragma once

#include "platform/core/Core.h"

namespace driftkin {

struct MonsterTag;
struct SpecialEventStateVO;
struct SpecialEventTag;

/// Polls the server for live events, applies them while they run, and pays what they owe.
class SpecialEventsManager {
public:
    enum Category : int {
        kEventMacroModification = 0,
        kEventBreedingScarcityModification = 1,
        kEventGoodwillGiveaway = 2,
        kEventActivityGiveaway = 3,
        kEventBonusRewardGiveaway = 4,
    };

    static void registerClassAliases();
    static void init();
    static bool inited();

    static void refreshSpecialEvents(Callback<void()> callback = {});
    static void onRefreshSpecialEventsComplete(const Value& reply);
    static Ref<SpecialEventTag> getTag(int id);
    /// By the id of the run; null unless it is running.
    static Ref<SpecialEventStateVO> getState(int id);
    /// The breeding scarcity that a running event gives the species, or 0.
    static double isModifiedBeast(const MonsterTag& beast);
};

}  // namespace driftkin
