#pragma once

#include "engine/tags/GameObjTag.h"

namespace driftkin {

struct LootTag;
struct MonsterSpawnChanceVO;

/// One item of a collection.
struct LootCollectionItemVO : Object {
    /// The item's weight when one item of the collection is rolled.
    int rarity = 1;
    Ref<LootTag> lootItem;
    int cost = 0;

    static void describe(Members<LootCollectionItemVO>& m);
};

/// A bundle of items that can be traded in together.
struct LootCollectionTag : GameObjTag {
    static constexpr char kDropTypeEnvironment[] = "environment";

    std::string dropType;
    int dropMonsterType = 0;
    std::string dropEnvironmentType;
    std::vector<Ref<LootCollectionItemVO>> items;
    /// The wild beasts of the environment.
    std::vector<Ref<MonsterSpawnChanceVO>> monsters;

    // What the trade-in grants.
    std::vector<int> rewardItems;
    int xp = 0;
    int currency = 0;
    int currency2 = 0;

    using GameObjTag::GameObjTag;

    std::string getRewardText() const;

    static void registerClassAliases();
    static void describe(Members<LootCollectionTag>& m);
};

}  // namespace driftkin
