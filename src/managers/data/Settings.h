#pragma once

#include "platform/core/Core.h"

namespace driftkin {

struct CrmActionVO;
struct DemoTagVO;

/// A named group of base parameters; also the owner of the groups, patches, admin actions and demo set-ups.
struct Settings : Object {
    static constexpr char kCrmActionTypeFinishTutorial[] = "finish tutorial";
    static constexpr char CRM_ACTION_TYPE_STOP_ALL_TRAINING[] = "stop all training";
    static constexpr char CRM_ACTION_TYPE_GIVE_LOOT[] = "give loot";
    static constexpr char CRM_ACTION_TYPE_GIVE_PET[] = "give pet";
    static constexpr char CRM_ACTION_TYPE_SET_BATTLE_RANKING[] = "set battle ranking";
    static constexpr char kCrmActionTypeAddGameVar[] = "add game var";
    static constexpr char CRM_ACTION_TYPE_TELEPORT_HOME[] = "teleport home";
    static constexpr char kCrmReasonTypeRedemption[] = "redemption";

    std::string name;
    int id = 0;
    int demoID = 0;
    int demoRestartFlag = 0;
    int initialMaxPetsInParty = 6;
    int baseMaxAura = 150;
    int tutorialLevelID = -1;
    int tutorialSectorID = -1;
    int dailyBonusResetHour = 6;
    int baseMaxPets = 0;
    double defaultLootCurrencyScaling = 1.4;
    double defaultLootXpScaling = 1.5;
    double monsterLootCurrencyScaling = 2.5;
    double monsterLootXpScaling = 1;
    double gameplayTipsRewardBase = 20;
    double gameplayTipsRewardScaling = 1.5;
    double featuredItemCooldown = 24;
    double petValueMultiplier = 200;
    // The keys of the outside trackers: secrets of their services, so none is built in.
    std::string analyticsSecretKey;
    std::string analyticsGameKey;
    std::string attributionAppToken;
    std::string attributionLaunchEventToken;
    std::string adNetworkAppId;
    std::string adNetworkAppSignature;

    static void registerClassAliases();
    static void init();
    static bool inited();

    /// The current group: the defaults until `init`, then the group "main".
    static Settings& settings();
    /// A text that reads as a number is an id. An unknown group is reported and changes nothing.
    static void changeSettings(const std::string& nameOrID);
    static void changeSettings(int groupId);

    static Ref<CrmActionVO> getCrmTag(int actionId);
    static Ref<CrmActionVO> getCrmTag(const std::string& lowerCaseName);
    static Ref<DemoTagVO> getTagByID(int demoId);

    /// Applies the patches of the loaded level whose conditions hold, and lets its others wait for theirs.
    static void applyPatches();
    static void applyAdHocPatches();

    static void describe(Members<Settings>& m);
};

}  // namespace driftkin
