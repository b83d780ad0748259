#pragma once

#include "platform/core/Core.h"

namespace driftkin {

namespace display {
class MovieClip;
}

/// The fields of a new `LootRewardVO`.
struct LootRewardOptions {
    std::string gameVar = {};
    int val = 0;
    int id = -1;
    int count = 0;
    int monsterLevel = 1;
    bool monsterSellable = true;
};

/// A reward in the short form of four kinds: an item, a table, a game variable or a beast.
struct LootRewardVO : Object {
    /// One of `LootManager`'s `REWARD_TYPE_` texts.
    std::string type;
    std::string gameVar;
    bool monsterSellable = true;
    int val = 0;
    int id = 0;
    int count = 1;
    int monsterLevel = 1;

    static Ref<LootRewardVO> create(const std::string& type, const LootRewardOptions& options = {});

    /// -1 for an unknown kind.
    int amount() const;
    std::string getRewardLocName() const;
    std::string getTooltip() const;
    Value toObject() const;
    std::string toJsonString() const;

    /// Always null: no kind has an icon.
    Ref<display::MovieClip> loadIcon(double width, double height);
    /// Fits the clip into the box.
    void onIconLoaded(double width, double height, display::MovieClip& clip);
    void destroy();

    static void describe(Members<LootRewardVO>& m);
};

/// One entry of rolled loot.
struct RolledLootVO {
    std::string type;
    int id = 0;
    double value = 0;
};

}  // namespace driftkin
