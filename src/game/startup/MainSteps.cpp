/*
 * Holds the table of start-up steps and the path from their completion to the game screen.
 * `registerInitSteps` hands the table to `InitManager`, and `initStepNames` reads the same table,
 * so that names and dependencies cannot drift apart. When the steps are done, `initComplete` has
 * the login checked, which leads to `addGame`, with `onAddGameWaiting` showing a dialog while the
 * player has to wait. `addGame` sets up the remaining managers, and then creates the game and adds
 * it to the scene under `Main`.
 */
#include "engine/input/InputManager.h"
#include "engine/models/ModelManager.h"
#include "engine/nav/Nav.h"
#include "engine/playfield/Playfield.h"
#include "engine/playfield/PlayfieldManager.h"
#include "engine/tags/EffectTag.h"
#include "engine/tags/LevelTag.h"
#include "engine/tags/TileTag.h"
#include "engine/vo/FilenameTagVO.h"
#include "game/Debug.h"
#include "game/GameLoader.h"
#include "game/Globals.h"
#include "game/battle/Battle.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudManager.h"
#include "game/hud/dialog/Dialog.h"
#include "game/player/Player.h"
#include "game/screen/Game.h"
#include "game/startup/Main.h"
#include "managers/DialogManager.h"
#include "managers/InitManager.h"
#include "managers/TileHudManager.h"
#include "managers/alliances/AllianceManager.h"
#include "managers/arena/ChallengeManager.h"
#include "managers/arena/MPTournamentManager.h"
#include "managers/assets/AssetManager.h"
#include "managers/assets/SnoAssetManager.h"
#include "managers/battle/ElementManager.h"
#include "managers/beasts/BreedingManager.h"
#include "managers/beasts/MonsterManager.h"
#include "managers/beasts/MonsterRarityManager.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/buildings/HomeworldManager.h"
#include "managers/buildings/QuantumManager.h"
#include "managers/campaign/CampaignManager.h"
#include "managers/data/DeviceCapabilitiesManager.h"
#include "managers/data/GlobalDataManager.h"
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
#include "managers/network/PlatformManager.h"
#include "managers/network/TimeManager.h"
#include "managers/network/TransactionManager.h"
#include "managers/notifications/LocalNotificationManager.h"
#include "managers/notifications/PushNotificationManager.h"
#include "managers/raids/PvpManager.h"
#include "managers/saves/SaveDataManager.h"
#include "managers/social/FriendsInfoManager.h"
#include "managers/social/GlobalChatManager.h"
#include "managers/social/PlayerTitleManager.h"
#include "managers/social/ReferralManager.h"
#include "managers/sound/SoundManager.h"
#include "managers/store/StoreManager.h"
#include "managers/talismans/TalismanManager.h"
#include "managers/telemetry/AppTrackerManager.h"
#include "managers/telemetry/StatsManager.h"
#include "managers/tutorial/TipsManager.h"
#include "managers/tutorial/TutorialManager.h"
#include "platform/desktop/Application.h"
#include "platform/scene/Scene.h"

namespace driftkin {
namespace {

/// One named step of start-up, as `InitManager` takes it.
struct InitStep {
    // Other steps refer to this one by its text, so a new name has to be carried into every
    // dependency list that holds the old one.
    const char* name;
    // Starts the step. The work need not be finished on return; `inited` tells when it is.
    void (*init)();
    bool (*inited)();
    // Names of the steps that must be ready before this one starts. An empty list lets it start
    // without waiting for another step.
    std::vector<std::string> dependencies;
};

// Names that many steps wait for.
constexpr char kPlatform[] = "Platform";
// Waits for the platform step alone, and holds back a large part of the table, directly or through
// the A/B tests and the localization.
constexpr char kGlobalData[] = "GlobalDataManager";
// Needs the global data and the platform, so a step that lists this name gets both even where it
// does not list them.
constexpr char kAbTest[] = "ABTestManager";
constexpr char kLocalization[] = "LocalizationManager";
// Depends on the platform but not on the global data, so a step that needs both has to list both,
// as `PvpManager` does.
constexpr char kTransactions[] = "TransactionManager";
constexpr char kMacro[] = "Macro";
constexpr char kMonsters[] = "MonsterManager";
// Its row stands below those of `MonsterManager` and `ChallengeManager`, which both wait for it;
// the dependency decides, not the place in the table.
constexpr char kSpecialEvents[] = "SpecialEventsManager";
constexpr char kLoot[] = "LootManager";
// The buildings and the store wait for these tags.
constexpr char kTileTags[] = "TileTags";
// Used both in registering the step and in listing the names, so the two cannot differ in
// spelling.
constexpr char kWaitForLoadingScreen[] = "WaitForLoadingScreen";

/// A completion test that answers true even before its step has started.
bool always() {
    // Serves `StatsManager`, which has no completion test in the table. No other step lists it as
    // a dependency; one that did would get no assurance that its start had run.
    return true;
}

/// In the order of registration, which is the order in which the ready steps start.
std::vector<InitStep> initSteps() {
    // Position matters only among steps that are ready. `GlobalDataManager` is third but waits for
    // `Platform`, which is fifth. The longest waits are chains: `Platform`, `GlobalDataManager`,
    // `ABTestManager`, `SpecialEventsManager`, `MonsterManager`, then `MPTournamentManager`. A new
    // dependency must not close a circle, since each step in it would wait for the others. Names
    // with a constant are checked by the compiler, while those written out, such as "UIManager",
    // must match their row letter for letter.
    return {
        {"AssetManager", &AssetManager::init, &AssetManager::inited, {}},
        {"SaveDataManager", &SaveDataManager::init, &SaveDataManager::inited, {}},
        {kGlobalData, &GlobalDataManager::init, &GlobalDataManager::inited, {kPlatform}},
        {"SnoAssetManager", &SnoAssetManager::init, &SnoAssetManager::inited, {}},
        {kPlatform, &PlatformManager::init, &PlatformManager::inited, {}},
        {"Debug", &Debug::init, &Debug::inited, {kPlatform}},
        {"Nav", &Nav::init, &Nav::inited, {}},
        {"DeviceCapabilitiesManager",
         &DeviceCapabilitiesManager::init,
         &DeviceCapabilitiesManager::inited,
         {kGlobalData}},
        {"UIManager", &UIManager::init, &UIManager::inited, {kGlobalData}},
        {kTransactions, &TransactionManager::init, &TransactionManager::inited, {kPlatform}},
        {"PvpManager", &PvpManager::init, &PvpManager::inited, {kTransactions, kGlobalData}},
        {kAbTest, &ABTestManager::init, &ABTestManager::inited, {kGlobalData, kPlatform}},
        {"Settings", &Settings::init, &Settings::inited, {kGlobalData}},
        {kMacro, &Macro::init, &Macro::inited, {kGlobalData, kAbTest}},
        {"FeaturedManager", &FeaturedManager::init, &FeaturedManager::inited, {kGlobalData, kAbTest}},
        {"MonsterRarityManager",
         &MonsterRarityManager::init,
         &MonsterRarityManager::inited,
         {kGlobalData, kLocalization}},
        {"ElementManager", &ElementManager::init, &ElementManager::inited, {kGlobalData}},
        {"ModelManager", &ModelManager::init, &ModelManager::inited, {}},
        {kLocalization, &LocalizationManager::init, &LocalizationManager::inited, {kGlobalData}},
        {"DailyNewsManager", &GlobalDataManager::dailyNewsInit, &GlobalDataManager::dailyNewsInited, {kLocalization}},
        {"EffectTags", &EffectTag::init, &EffectTag::inited, {kGlobalData}},
        {kMonsters, &MonsterManager::init, &MonsterManager::inited, {kLocalization, kGlobalData, kSpecialEvents}},
        {"TutorialManager", &TutorialManager::init, &TutorialManager::inited, {kLocalization, kGlobalData}},
        {kTileTags, &TileTag::init, &TileTag::inited, {kLocalization, kGlobalData, kAbTest}},
        {"SoundManager", &SoundManager::init, &SoundManager::inited, {kGlobalData}},
        {kLoot, &LootManager::init, &LootManager::inited, {kGlobalData, kAbTest}},
        {"LevelTags", &LevelTag::init, &LevelTag::inited, {kGlobalData, kAbTest}},
        {"CampaignManager", &CampaignManager::init, &CampaignManager::inited, {kLocalization, kGlobalData, kAbTest}},
        {"ChallengeManager",
         &ChallengeManager::init,
         &ChallengeManager::inited,
         {kGlobalData, kAbTest, kSpecialEvents, kLoot}},
        {"MPTournamentManager",
         &MPTournamentManager::init,
         &MPTournamentManager::inited,
         {kTransactions, kMacro, kMonsters}},
        {"PlayerTitleManager", &PlayerTitleManager::init, &PlayerTitleManager::inited, {kLocalization}},
        {kSpecialEvents, &SpecialEventsManager::init, &SpecialEventsManager::inited, {kGlobalData, kAbTest}},
        {"ReferralManager",
         &ReferralManager::init,
         &ReferralManager::inited,
         {kGlobalData, kAbTest, "MonsterRarityManager", kMonsters}},
        {"SkillPointManager", &SkillPointManager::init, &SkillPointManager::inited, {kLocalization, kGlobalData}},
        {"TalismanManager", &TalismanManager::init, &TalismanManager::inited, {kLocalization, kGlobalData}},
        {"StatsManager", &StatsManager::init, &always, {kGlobalData}},
        {"InitialScale", &Playfield::setScaleInit, &Playfield::initialScaleInited, {}},
        {"FilenameTagVO", &FilenameTagVO::init, &FilenameTagVO::inited, {kGlobalData}},
        {"AllianceManager",
         &AllianceManager::init,
         &AllianceManager::inited,
         {kPlatform, kGlobalData, kTransactions, kLocalization}},
        {"GlobalChatManager",
         &GlobalChatManager::init,
         &GlobalChatManager::inited,
         {kPlatform, kTransactions, kLocalization, kMacro}},
        {"BreedingManager", &BreedingManager::init, &BreedingManager::inited, {kLocalization, kGlobalData, kAbTest}},
        {"BuildingManager",
         &BuildingManager::init,
         &BuildingManager::inited,
         {kTileTags, kLoot, kGlobalData, kAbTest, kMacro, "UIManager"}},
        {"StoreManager", &StoreManager::init, &StoreManager::inited0, {kTileTags, kLoot, kGlobalData, kAbTest, kMacro}},
        {"TipsManager", &TipsManager::init, &TipsManager::inited, {kGlobalData}},
        {"DailyBonusManager", &DailyBonusManager::init, &DailyBonusManager::inited, {kGlobalData, kMonsters}},
        {"HomeworldManager", &HomeworldManager::init, &HomeworldManager::inited, {}},
        // Managers with a start of their own that the steps above leave out: without them the friends of the other
        // players, the saved states of the level's gates and the lunar booster would never report themselves ready.
        {"FriendsInfoManager", &FriendsInfoManager::init, &FriendsInfoManager::inited, {kPlatform, kTransactions}},
        {"PlayfieldManager", &PlayfieldManager::init, &PlayfieldManager::inited, {}},
        {"QuantumManager", &QuantumManager::init, &QuantumManager::inited, {}},
    };
}

}  // namespace

void Main::registerInitSteps() {
    // `initSteps` builds a new table on each call, so moving the dependencies out of it takes
    // nothing from a later call.
    for (auto& step : initSteps()) {
        InitManager::registerFunction(step.name, step.init, step.inited, std::move(step.dependencies));
    }
    // `doMain1` has set this flag by now. The step's start does nothing; its completion test alone
    // holds start-up back until the loading screen is done. A returning player has no such step
    // and does not wait for it.
    if (Globals::s_FirstTimePlayer) {
        InitManager::registerFunction(kWaitForLoadingScreen, &Main::waitForLoadingScreenInit,
                                      &Main::waitForLoadingScreenInited);
    }
}

std::vector<Main::InitStepName> Main::initStepNames() {
    std::vector<InitStepName> names;
    for (auto& step : initSteps()) names.push_back({step.name, std::move(step.dependencies)});
    // Must mirror the condition and the place in `registerInitSteps`. The flag is read at the time
    // of the call, so a list taken before `doMain1` has set it can lack this name.
    if (Globals::s_FirstTimePlayer) names.push_back({kWaitForLoadingScreen, {}});
    return names;
}

// Runs as the completion given to `InitManager::start`, so the managers in the table can be relied
// on from here.
void Main::initComplete() {
    PushNotificationManager::init();
    TimeManager::postInit();
    // Two ways on: the first callback builds the game, the second receives the end time of a wait.
    // The game is not created here, so nothing below may assume that `m_Game` exists until
    // `addGame` has run.
    PvpManager::checkValidLogin(completion(this, &Main::addGame), weakly(this, &Main::onAddGameWaiting));
}

void Main::onAddGameWaiting(int endTime) {
    // The loading screen gives way to the waiting dialog; `addGame` brings it back.
    HudCreationManager::hideLoadingScreen();
    // Made on the first call only. Later calls keep the open dialog and just pass it the new end
    // time, so repeated reports do not pile up dialogs.
    if (!m_WaitingDialog) m_WaitingDialog = HudCreationManager::gettingAttackedDialog();
    HudCreationManager::updateAttackEndTime(m_WaitingDialog, endTime);
}

void Main::addGame() {
    // Asked for again because a wait has hidden it. Without a wait, `initComplete` leads here with
    // the screen not hidden by `onAddGameWaiting`.
    HudCreationManager::showLoadingScreen();
    // Null when there was no wait. Clearing the member along with the close means that no
    // reference to a closed dialog stays behind.
    if (const auto dialog = std::exchange(m_WaitingDialog, nullptr)) dialog->close();
    // The player, the input and the HUD managers are set up before the game is made. Anything that
    // the construction of `Game` comes to rely on belongs above that line.
    Player::init();
    AppTrackerManager::initAdNetwork();
    AppTrackerManager::initAnalytics();
    AppTrackerManager::initAttribution();
    InputManager::init();
    TileHudManager::init();
    HudManager::init();
    LocalNotificationManager::init();
    ABTestManager::doABTestAssignment();
    // The download is over, so the downloader is released; it is already null when the expansion
    // file was in place from the start. The download handlers use this member without a test, so
    // they must not run after this point.
    m_ExpansionFiles = nullptr;
    m_Game = make<Game>();
    // The game joins the scene as a child of this root before the battle set-up and before the
    // loader learns of it.
    addChild(m_Game);
    Battle::init();
    // Comes last, so the loader receives a game that is already on the scene, with `Battle::init`
    // done. It is passed by reference, while `m_Game` holds a counted reference to it.
    GameLoader::setGame(*m_Game);
}

}  // namespace driftkin
