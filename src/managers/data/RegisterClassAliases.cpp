/*
 * Runs the alias registration of the record classes from one place, so that a single call prepares
 * the decoder. Apart from one class registered directly, each manager, tag or record class
 * registers its own aliases, and this code only calls them in turn. The registration has to be
 * done before data that names these classes is decoded. Some classes are reached by more than one
 * path, so registering the same alias again has to remain harmless.
 */
#include "managers/data/RegisterClassAliases.h"

#include "engine/playfield/Playfield.h"
#include "engine/tags/EffectTag.h"
#include "engine/tags/LevelTag.h"
#include "engine/tags/LootCollectionTag.h"
#include "engine/tags/LootTag.h"
#include "engine/tags/TileTag.h"
#include "engine/vo/FilenameTagVO.h"
#include "engine/vo/TileRecords.h"
#include "engine/vo/TimeLengthVO.h"
#include "game/battle/BattleRecordData.h"
#include "managers/alliances/AllianceManager.h"
#include "managers/arena/ChallengeManager.h"
#include "managers/arena/MPTournamentManager.h"
#include "managers/battle/ElementManager.h"
#include "managers/beasts/BreedingManager.h"
#include "managers/beasts/MonsterManager.h"
#include "managers/beasts/MonsterRarityManager.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/campaign/CampaignManager.h"
#include "managers/campaign/DummyPlayerTag.h"
#include "managers/data/DeviceCapabilitiesManager.h"
#include "managers/data/LocalizationManager.h"
#include "managers/data/Macro.h"
#include "managers/data/Settings.h"
#include "managers/data/UIManager.h"
#include "managers/loot/LootManager.h"
#include "managers/missions/ABTestManager.h"
#include "managers/missions/DailyBonusManager.h"
#include "managers/missions/FeaturedManager.h"
#include "managers/missions/SkillPointManager.h"
#include "managers/missions/SpecialEventsManager.h"
#include "managers/notifications/LocalNotificationManager.h"
#include "managers/social/PlayerTitleManager.h"
#include "managers/social/ReferralManager.h"
#include "managers/sound/SoundManager.h"
#include "managers/store/PromotionManager.h"
#include "managers/store/StoreManager.h"
#include "managers/talismans/TalismanManager.h"
#include "managers/telemetry/StatsManager.h"
#include "managers/tutorial/TipsManager.h"
#include "managers/tutorial/TutorialManager.h"

namespace driftkin {

// A new record class belongs in the `registerClassAliases` of the class that owns it; a new owner
// also needs a call here, or its records stay unknown to the decoder.
void RegisterClassAliases::registerClassAliases() {
    // Registered directly instead of through a method of its own. `add` puts `kAliasPrefix` in
    // front, so the text given here starts at the package "engine".
    add<UnlockVO>("engine.vo.UnlockVO");
    LocalNotificationManager::registerClassAliases();
    // `UIManager::registerClassAliases` calls this one as well, so these aliases are registered
    // twice in each run.
    FilenameTagVO::registerClassAliases();
    LootTag::registerClassAliases();
    LootCollectionTag::registerClassAliases();
    DummyPlayerTag::registerClassAliases();
    EffectTag::registerClassAliases();
    LevelTag::registerClassAliases();
    MonsterManager::registerClassAliases();
    TutorialManager::registerClassAliases();
    MonsterRarityManager::registerClassAliases();
    TileTag::registerClassAliases();
    Playfield::registerClassAliases();
    Macro::registerClassAliases();
    // Covers more than the settings group itself: the demo, patch, admin action and game action
    // records get their aliases there too.
    Settings::registerClassAliases();
    ABTestManager::registerClassAliases();
    BreedingManager::registerClassAliases();
    BuildingManager::registerClassAliases();
    ElementManager::registerClassAliases();
    // Trials in the data file hold start actions, and are read before any battle.
    BattleRecordData::init();
    DailyBonusManager::registerClassAliases();
    FeaturedManager::registerClassAliases();
    LocalizationManager::registerClassAliases();
    LootManager::registerClassAliases();
    CampaignManager::registerClassAliases();
    AllianceManager::registerClassAliases();
    PromotionManager::registerClassAliases();
    ReferralManager::registerClassAliases();
    SkillPointManager::registerClassAliases();
    TalismanManager::registerClassAliases();
    SoundManager::registerClassAliases();
    StatsManager::registerClassAliases();
    StoreManager::registerClassAliases();
    TimeLengthVO::registerClassAliases();
    TipsManager::registerClassAliases();
    // Registers the image and button sound records, then repeats the `FilenameTagVO` aliases,
    // which the image records need for their file lists.
    UIManager::registerClassAliases();
    DeviceCapabilitiesManager::registerClassAliases();
    ChallengeManager::registerClassAliases();
    MPTournamentManager::registerClassAliases();
    PlayerTitleManager::registerClassAliases();
    SpecialEventsManager::registerClassAliases();
}

}  // namespace driftkin
