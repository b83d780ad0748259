/*
 * Takes the game screen from an empty display to a playable level as a state machine. Each call of
 * `updateLoading` runs the step of the current `gameMode`, and a step hands over by setting the
 * next mode. A step that waits for the player's data, the tile art, the background or the store
 * returns with the mode unchanged, so the next call tries it again. `m_InitialLoad` separates the
 * first load from later ones: it gates the load reports and is cleared close to the end. The
 * layers, the HUD and the playfield made in the first step are used unchecked by the later ones,
 * so the order of the modes matters.
 */
#include "engine/display/Display.h"
#include "engine/display/GpuUtils.h"
#include "engine/display/NativeDisplay.h"
#include "engine/events/CustomEvent.h"
#include "engine/models/ModelManager.h"
#include "engine/playfield/Playfield.h"
#include "engine/tags/LevelTag.h"
#include "game/Globals.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/main/MainHud.h"
#include "game/player/Player.h"
#include "game/screen/Game.h"
#include "managers/DialogManager.h"
#include "managers/alliances/AllianceManager.h"
#include "managers/arena/LeaderboardManager.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/campaign/CampaignManager.h"
#include "managers/data/GlobalDataManager.h"
#include "managers/data/Settings.h"
#include "managers/loot/LootManager.h"
#include "managers/missions/EventManager.h"
#include "managers/missions/SkillPointManager.h"
#include "managers/network/TimeManager.h"
#include "managers/network/TransactionManager.h"
#include "managers/notifications/LocalNotificationManager.h"
#include "managers/social/FacebookManager.h"
#include "managers/social/GameCenterManager.h"
#include "managers/social/GiftManager.h"
#include "managers/social/GlobalChatManager.h"
#include "managers/social/ReferralManager.h"
#include "managers/social/SocialShareManager.h"
#include "managers/sound/SoundManager.h"
#include "managers/store/PromotionManager.h"
#include "managers/store/StoreManager.h"
#include "managers/talismans/TalismanManager.h"
#include "managers/telemetry/StatsManager.h"
#include "managers/tutorial/TutorialManager.h"
#include "platform/core/Clock.h"
#include "platform/display/Sprite.h"
#include "platform/scene/Quad.h"
#include "wire/Crc.h"

namespace driftkin {
namespace {

constexpr char kInputHandlerName[] = "Game.inputHandler";
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kBlack = 0x000000;
// `onNewsPanelReceived` ends this loading entry with the same text written out as a literal, so
// the two must be changed together.
constexpr char kNewsLoading[] = "Game:NewsInfoDialog";
constexpr int kNewsWordsPerPanel = 100;
constexpr int kNewsWithBanners = 1;
/// The tutorial dialog that explains a shield.
constexpr int kShieldTutorialDialog = 355;

Ref<scene::Container> namedContainer(const std::string& name) {
    auto container = make<scene::Container>();
    container->setName(name);
    return container;
}

// The quad takes the initial stage size once, when it is made. An alpha of 0 gives an invisible
// area, 1 an opaque cover.
Ref<scene::Quad> stageQuad(const std::string& name, std::uint32_t color, double alpha) {
    auto quad = make<scene::Quad>(Globals::initStageWidth, Globals::initStageHeight, color);
    quad->setName(name);
    quad->setAlpha(alpha);
    return quad;
}

}  // namespace

// Runs at most one step per call. Modes above `GAME_MODE_LOADING10`, such as `GAME_MODE_PLAY`,
// reach the default branch and do nothing, so calling this during play is harmless.
void Game::updateLoading() {
    switch (gameMode()) {
        case GAME_MODE_INIT: return buildScreen();
        case GAME_MODE_INITING: return startFirstLoad();
        case GAME_MODE_PRE_LOAD:
            // While the app is in the background the mode stays `GAME_MODE_PRE_LOAD`, and the
            // level load starts on the first call after it returns.
            if (!GpuUtils::getInBackground()) startLevelLoad(m_LoadLevel);
            return;
        case GAME_MODE_LOAD: return requestLevelFile();
        case GAME_MODE_LOADING0: return placePlayer();
        case GAME_MODE_LOADING1: return waitForTileArt();
        case GAME_MODE_LOADING2:
            playfield->handleTriggeredEvents();
            reportLoadStep("starting gameplay");
            EventManager::onGameLoadComplete();
            return forceSetGameMode(GAME_MODE_LOADING3);
        case GAME_MODE_LOADING3: Player::onGameLoadComplete(); return forceSetGameMode(GAME_MODE_LOADING4);
        case GAME_MODE_LOADING4: return startFeatures();
        case GAME_MODE_LOADING5: return announceLevel();
        case GAME_MODE_LOADING6: playfield->centerOnPlayerPos(); return forceSetGameMode(GAME_MODE_LOADING7);
        case GAME_MODE_LOADING7: return forceSetGameMode(GAME_MODE_LOADING8);
        case GAME_MODE_LOADING8:
            forceSetGameMode(GAME_MODE_LOADING9);
            // This frame sends nothing; the next one does.
            TransactionManager::triggerExec();
            // Both reports must come before `prepareToPlay`, which clears `m_InitialLoad` in the
            // next step; after that `reportLoadStep` sends nothing.
            reportLoadStep("complete");
            // The check sits here rather than in `reportProfile` because `onActivateHandler` also
            // calls that method, long after the first load.
            if (m_InitialLoad) reportProfile();
            return;
        case GAME_MODE_LOADING9: return prepareToPlay();
        case GAME_MODE_LOADING10: return startPlaying();
        default: return;
    }
}

void Game::reportLoadStep(const char* stepName) const {
    if (m_InitialLoad) StatsManager::event("load_step", {{"step_name", stepName}});
}

// Dereferences the player without a check, so it may be called only once `Player::player` is set.
// Several keys are sent as a constant 0 and carry no information about the player.
void Game::reportProfile() {
    const Player& player = *Player::player;
    StatsManager::event("load_game_profile", {
                                                 {"coins_sbal", player.currency()},
                                                 {"cash_purchased_sbal", 0},
                                                 {"cash_promo_sbal", 0},
                                                 {"xp_sbal", player.getXp()},
                                                 {"user_level", player.level()},
                                                 {"energy_sbal", 0},
                                                 {"fuel_sbal", player.getFuel()},
                                                 {"consecutive_login_days", player.getConsecutiveDaysPlayed()},
                                                 {"days_played", player.getDaysPlayed()},
                                                 {"sessions_played", player.getTotalLogins()},
                                                 {"num_neighbors", 0},
                                                 {"num_beasts", static_cast<int>(player.pets.size())},
                                                 {"leaderboard_ranking", 0},
                                                 {"petvalue_sbal", player.totalPetValue()},
                                             });
}

// ---- Step 0: the screen ----

void Game::buildScreen() {
    reportLoadStep("initialization");
    m_NativeDisplay = NativeDisplay::getInstance();
    buildLayers();
    HudVariableManager::init();
    // `startFirstLoad`, `prepareToPlay` and `startPlaying` use this pointer without a null check,
    // so it has to be set before the mode moves on.
    m_MainHud = HudCreationManager::mainHud();
    m_NativeDisplay->addLayer(m_MainHud->getDisplayAsContainer(), NativeDisplay::LAYER_HUD);
    auto tutorialLayer = make<display::Sprite>();
    // With both flags off, neither the layer nor its children take mouse input, so tutorial
    // graphics don't catch touches meant for the controls beneath.
    tutorialLayer->setMouseEnabled(false);
    tutorialLayer->setMouseChildren(false);
    m_NativeDisplay->addLayer(tutorialLayer, NativeDisplay::LAYER_TUTORIAL);
    auto lightsOutLayer = namedContainer(Display::kLayerLightsOut);
    // Starts at alpha 1, fully black. `startPlaying` calls `lightsIn` once the level is ready.
    m_LightsOutOverlay = stageQuad("lightsOutOverlay", kBlack, 1);
    lightsOutLayer->addChild(m_LightsOutOverlay);
    m_Display->addLayer(lightsOutLayer, Display::kLayerLightsOut);
    for (const char* name : {Display::LAYER_MODAL_DIALOG, Display::LAYER_TUTORIAL_DIALOG, Display::LAYER_LOGIN_FLOW,
                             Display::kLayerCampaign, Display::kLayerChallenge}) {
        m_Display->addLayer(make<scene::Container>(), name);
    }
    SocialShareManager::onGameLoadComplete();
    GameCenterManager::onGameLoadComplete();
    FacebookManager::onGameLoadComplete();
    GiftManager::onGameLoadComplete();
    LeaderboardManager::onGameLoadComplete();
    InputManager::registerHandler(this, &Game::inputHandler, kInputHandlerName, 0);
    SoundManager::registerClip(this);
    // The level editor leaves the loading sequence here: `updateLoading` has no case for its mode,
    // so none of the later steps run.
    forceSetGameMode(levelEditor ? GAME_MODE_LEVEL_EDITOR : GAME_MODE_INITING);
    reportLoadStep("loading player data");
}

void Game::buildLayers() {
    m_Display = make<Display>();
    m_Display->setName("Main");
    // Index 0 puts the display behind the cursor containers, which are appended after it.
    addChildAt(m_Display, 0);
    // The cursors of a mouse-less device: nothing is ever drawn into them.
    addChild(namedContainer("cursorContainer"));
    addChild(namedContainer("specialCursorContainer"));
    dragZone = namedContainer(Display::LAYER_DRAG_ZONE);
    // An alpha of 0 keeps the quad invisible while still giving the otherwise empty container the
    // extent of the stage.
    dragZone->addChild(stageQuad("dragZoneQuad", kWhite, 0));
    m_Display->addLayer(dragZone, Display::LAYER_DRAG_ZONE);
    // An existing playfield is kept, and the region listener is added just for one made here, so
    // this code never registers it twice on the same playfield.
    if (!playfield) {
        playfield = make<Playfield>(PlayfieldOptions{.levelEditor = levelEditor});
        playfield->addEventListener(Playfield::EVENT_CHANGE_REGIONS, this, &Game::onRegionChange);
    }
    m_Display->addLayer(playfield, Display::LAYER_PLAYFIELD);
    m_Display->addLayer(namedContainer("vignetteLayer"), Display::LAYER_VIGNETTE);
    playfield->viewBoundsActive = false;
}

// ---- Step 1: the player's data ----

void Game::startFirstLoad() {
    const Ref<Player> player = Player::player;
    // Polled until the data has arrived. Nothing below may move above this check, or it would be
    // repeated on each waiting call.
    if (!player || !player->m_PlayerDataLoaded) return;
    SoundManager::postPlayerInit();
    // Adds its listeners once, however often it is called. It comes after the player check because
    // the activate handler can report the player's profile.
    addOnSuspendHandlers();
    TimeManager::secondTimer().addEventListener(TimeManager::kEventTimer, player.get(), &Player::updateRechargables);
    TimeManager::fiveSecondTimer().addEventListener(TimeManager::kEventTimer, player.get(),
                                                    &Player::testVipEligibilityEvent);
    player->registerLootHandler();
    // A `planetID` of 0 or less means no planet is set: 12 loads level 12, while 0 loads the
    // default homeworld.
    loadLevel(player->planetID > 0 ? player->planetID : LevelTag::DEFAULT_HOMEWORLD_ID);
    m_MainHud->onPlayerLoaded();
    LocalNotificationManager::onGameLoadComplete();
}

// ---- Step 5: the tiles' art ----

void Game::waitForTileArt() {
    // The body is empty because the work happens in the condition: callbacks are handled until the
    // call returns false. Those that arrive later are picked up by the next call, as the mode
    // stays the same until the tiles are loaded.
    while (ModelManager::handleCallbacks()) {
    }
    playfield->handleTriggeredEvents();
    if (playfield->areTilesLoaded()) forceSetGameMode(GAME_MODE_LOADING2);
}

// ---- Steps 8 and 9: the features ----

void Game::startFeatures() {
    // Nothing here checks `m_InitialLoad`, so these hooks run on every load that passes this step,
    // unlike those in `buildScreen`. `TutorialManager::onGameLoadComplete` is also called whenever
    // the app is activated.
    ReferralManager::onGameLoadComplete();
    SkillPointManager::onGameLoadComplete();
    TalismanManager::onGameLoadComplete();
    AllianceManager::onGameLoadComplete();
    GlobalChatManager::onGameLoadComplete();
    LootManager::onGameLoadComplete();
    BuildingManager::onGameLoadComplete();
    TutorialManager::onGameLoadComplete();
    forceSetGameMode(GAME_MODE_LOADING5);
}

void Game::announceLevel() {
    // Patches go in before the events, so listeners that read the settings find them already
    // patched.
    Settings::applyPatches();
    dispatchEvent(CustomEvent(EVENT_LEVEL_LOADED, curLevel));
    dispatchEvent(CustomEvent(kEventComplete));
    // Set after both events, so a listener called during the dispatch still reads
    // `GAME_MODE_LOADING5`, and a mode it set itself would be overwritten.
    forceSetGameMode(GAME_MODE_LOADING6);
}

// ---- Steps 13 and 14: into play ----

void Game::prepareToPlay() {
    // Until the flag is set the mode stays `GAME_MODE_LOADING9`. Returning before the first side
    // effect keeps the daily event and the dialogs from being repeated.
    if (!m_RenderBackgroundCalled) return;
    CampaignManager::onGameLoadComplete();
    const Ref<Player> player = Player::player;
    if (TutorialManager::showDailyBonus()) player->handleDailyEvent();
    m_InitialLoad = false;
    forceSetGameMode(GAME_MODE_LOADING10);
    incLoadingProgress(kLoadingProgressMax);
    InputManager::resetInput();
    if (player->hasShield()) {
        TutorialManager::showTutorialDialog(kShieldTutorialDialog);
        // Marked as viewed in the same step that shows it, without waiting for the player to close
        // it.
        TutorialManager::setTutorialDialogViewed(kShieldTutorialDialog);
    }
    m_MainHud->updateDisplay();
    TutorialManager::checkArrowDisplay();
    showDailyNews();
    player->cleanMPTournamentData();
}

// Compares a checksum of the news text with the one kept by the player, so unchanged news is not
// shown again, while an edited text gives a new checksum and is requested.
void Game::showDailyNews() {
    const std::uint32_t crc = Crc::crc(GlobalDataManager::s_JsonNews);
    const Ref<Player> player = Player::player;
    // Returning here leaves the stored checksum alone, so news held back by an unfinished tutorial
    // still counts as different on a later load.
    if (GlobalDataManager::dailyNewsFailed() || !TutorialManager::finishedTutorial() || !player->isDifferentNews(crc)) {
        return;
    }
    HudManager::startLoading(kNewsLoading);
    GlobalDataManager::requestDailyNewsPanels(kNewsWordsPerPanel, kNewsWithBanners,
                                              completion(this, &Game::onNewsPanelReceived));
    // Stored as soon as the request is sent, not when the panels arrive, so a further load with
    // the same text makes no second request.
    player->setNewsCrc(crc);
}

void Game::startPlaying() {
    // Waits in `GAME_MODE_LOADING10` until the store is ready, with the loading screen still up,
    // since it is dismissed further down.
    if (!StoreManager::inited()) return;
    StoreManager::onGameLoadComplete();
    PromotionManager::onGameLoadComplete();
    const Ref<Player> player = Player::player;
    if (PromotionManager::canDisplayPlayerPromotions(*player)) PromotionManager::displayPlayerPromosFromButton();
    m_MainHud->checkPromos();
    m_MainHud->updateDisplay();
    lightsIn();
    HudCreationManager::dismissLoadingScreen();
    player->getPurchases();
    // Ends the loading sequence. The queued dialogs are flushed after this, so they open with the
    // game already in play mode.
    forceSetGameMode(GAME_MODE_PLAY);
    DialogManager::flushDialogs(kDialogFlagHomeworldOnly);
}

}  // namespace driftkin
