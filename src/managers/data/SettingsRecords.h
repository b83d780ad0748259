#pragma once

#include "platform/core/Core.h"

namespace driftkin {

struct GameActionVO;
struct GameConditionVO;

/// A correction to the world or the player that is made when its conditions hold.
struct PatchTagVO : Object {
    static constexpr int kAnyLevel = -1;

    std::string name;
    int id = 0;
    int levelID = kAnyLevel;
    std::vector<Ref<GameConditionVO>> conditions;
    std::vector<Ref<GameActionVO>> actions;

    static void describe(Members<PatchTagVO>& m);
};

/// A kind of admin action that the server can send to a player.
struct CrmActionVO : Object {
    std::string name;
    int id = 0;
    /// One of the action types of `Settings`.
    std::string type;
    std::string gameVar;

    static void describe(Members<CrmActionVO>& m);
};

/// A game variable of a demo set-up.
struct GameVarSettingVO : Object {
    std::string gameVar;
    int val = 0;

    static void describe(Members<GameVarSettingVO>& m);
};

/// A player variable of a demo set-up.
struct PlayerVarSettingVO : Object {
    std::string playerVar;
    Value val;

    static void describe(Members<PlayerVarSettingVO>& m);
};

/// A beast of a demo set-up.
struct PetSettingVO : Object {
    int id = 0;
    int level = 0;

    static void describe(Members<PetSettingVO>& m);
};

/// An item of a demo set-up.
struct LootSettingVO : Object {
    int id = 0;
    int count = 0;

    static void describe(Members<LootSettingVO>& m);
};

/// A prepared state of play to start from.
struct DemoTagVO : Object {
    std::string name;
    int id = 0;
    int levelID = 0;
    int sectorUnlock = 0;
    bool doAllTutorials = false;
    std::vector<Ref<GameVarSettingVO>> gameVarSettings;
    std::vector<Ref<PlayerVarSettingVO>> playerVarSettings;
    std::vector<Ref<PetSettingVO>> pets;
    std::vector<Ref<LootSettingVO>> loot;
    std::vector<int> tutorialIDs;
    std::vector<int> questIDs;
    std::vector<int> gearIDs;
    std::vector<int> planetUnlocks;

    static void describe(Members<DemoTagVO>& m);
};

}  // namespace driftkin
