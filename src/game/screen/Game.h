#pragma once

#include <optional>

#include "engine/input/InputManager.h"
#include "engine/vo/QueuedFuncVO.h"
#include "game/battle/StartBattleOptionsVO.h"
#include "game/hud/dialog/DialogCodes.h"
#include "game/screen/GameMode.h"
#include "platform/codec/Image.h"
#include "platform/scene/Container.h"

namespace driftkin {

namespace scene {
class Quad;
}

class Battle;
class BattleRecordData;
class ChallengePlanet;
class Display;
class GameObj;
class MainHud;
class Monster;
class NativeDisplay;
class Player;
class Playfield;
class Tile;
class TournamentEvent;
class TournamentPlayer;
class TournamentPool;
struct BackgroundClipVO;
struct BackgroundTagVO;
struct BattleLogRecordVO;
struct CampaignBattleTag;
struct CampaignPlanetTag;
struct ChallengeTag;
struct EndBattleItemsVO;
struct NewsPanelInfoVO;
struct RewardTag;
struct StartBattleOptionsVO;

struct GameOptions {
    bool levelEditor = false;
};

struct QueueFuncOptions {
    /// Any mode when absent.
    std::optional<GameMode> requiredMode = {};
    bool noModals = false;
};

struct LevelMusicOptions {
    /// The playfield's current region when absent.
    std::optional<int> region = {};
};

/// The single game screen: it runs the game modes, loads levels, and starts and ends battles.
class Game final : public scene::Container {
public:
    using enum GameMode;
    using Monsters = std::vector<Ref<Monster>>;

    // Sent as `CustomEvent`s. The first three carry the new mode, sub-mode or level as `id`.
    static constexpr char EVENT_GAME_MODE_CHANGED[] = "EVENT_GAME_MODE_CHANGED";
    static constexpr char EVENT_GAME_SUBMODE_CHANGED[] = "EVENT_GAME_SUBMODE_CHANGED";
    static constexpr char EVENT_LEVEL_LOADED[] = "EVENT_LEVEL_LOADED";
    static constexpr char EVENT_ZOOM_IN[] = "EVENT_ZOOM_IN";
    static constexpr char EVENT_ZOOM_OUT[] = "EVENT_ZOOM_OUT";
    static constexpr char EVENT_FULL_SCREEN[] = "EVENT_FULL_SCREEN";
    static constexpr char kEventBattleLogUpdateComplete[] = "kEventBattleLogUpdateComplete";
    // Plain events, sent along with a change of mode and with a loaded level.
    static constexpr char kEventChange[] = "change";
    static constexpr char kEventComplete[] = "complete";

    static constexpr int SUBMODE_DEFAULT = 0;
    /// The largest texture of a tiled background layer.
    static constexpr int MAX_BACKGROUND_WIDTH = 512;
    static constexpr int MAX_BACKGROUND_HEIGHT = 512;
    static constexpr double kLoadingProgressMax = 175;
    static constexpr int kIdleTimeMilliseconds = 300000;
    static constexpr int kNewSessionStatThresholdMilliseconds = 180000;
    static constexpr int kDeactivateMilliseconds = 10000;
    static constexpr char kIdleTooLongTitle[] = "idle_timeout_title";
    static constexpr char kIdleTooLongTag[] = "idle_timeout";

    explicit Game(const GameOptions& options = {});
    ~Game() override;
    void start() override;

    /// Null before the screen exists.
    static Ref<Game> getInstance();
    static void describe(Members<Game>& m);

    // Modes and the frame

    static GameMode gameMode();
    static void setGameMode(GameMode mode);
    static void forceSetGameMode(GameMode mode);
    /// Empty for a number that is no mode.
    static std::string getGameModeString(int mode);
    static bool isLoadingMode(GameMode mode);
    static bool isLoading();
    static bool isInGame();
    static int subMode();
    static void setSubMode(int value);
    static void showCampaignMap();
    static void queueFunc(Callback<void()> func, double delaySeconds, const QueueFuncOptions& options = {});
    void update();
    void updateFuncQueue();
    std::uint32_t getFrameNum() const;
    /// Shows the layers that belong to the current mode.
    void updateDisplay();
    void takeScreenshot();

    // Loading a level

    /// -1 before the first load. During a load it already names the new level.
    static int getCurLevel();
    static Ref<Player> getCurLevelOwner();
    bool onHomeWorld() const;
    void loadLevel(int level);
    void applyPlayerDataToLevel();
    bool isInitialLoad() const;
    void resetLoadingProgress();
    void incLoadingProgress(double amount);
    double getLoadingProgress() const;
    double getLoadingProgressCap() const;

    // Taps on the world

    /// True when the click was used.
    bool handleTileClicks(Event& event);
    void doTileAction(Tile& tile);
    static bool playfieldObjectHasRollOver(const Ref<GameObj>& object);

    // Music

    void startLevelMusic(const LevelMusicOptions& options = {});
    void stopLevelMusic();
    void startBattleMusic(bool isBossBattle);
    void onRegionChange();

    // Background and screen effects

    void loadBackground(const std::vector<Ref<BackgroundTagVO>>& backgroundTags);
    void unloadBackground();
    void setBackgroundDirty();
    void renderBackground();
    void updateBackgroundScrolling();
    void setCameraBoundsAndReboundCamera();
    void forceSetCameraBoundsAndReboundCamera();
    void lightsOut(double alpha = 1);
    void lightsIn();
    /// Switches the picture between the window and the whole screen, and reports which it now fills.
    void fullScreen();
    /// Releases the art of every layer that still holds some.
    void unloadBackgroundAssets();

private:
    void renderBackgroundLayer(BackgroundClipVO& layer, double cameraWidth, double cameraHeight);

public:
    // Starting a battle. Each start returns false when the party cannot battle or a battle is running.

    /// Prepares the enemies that `startBattleWithBattleTag` then uses.
    Monsters createMonstersWithBattleTagBeforeBattle(CampaignBattleTag& battleTag);
    bool startBattleWithBattleTag(CampaignPlanetTag& campaignPlanetTag, CampaignBattleTag& battleTag);
    /// Type 1 (or -1) is a raid and 2 a revenge. The lunar at stake is the figure that the raid screen showed;
    /// without one it is worked out now.
    bool startBattleWithPlayer(Player& player, int battleType = -1, std::optional<int> lunarAtStake = std::nullopt);
    bool startBattleWithSinglePlayerChallenge(ChallengeTag& challengeTag, int difficulty,
                                              const Monsters& challengeMonsters);
    bool startBattleWithChallengePlanet(ChallengePlanet& challengePlanet);
    bool startBattleWithMultiplayer(const Monsters& enemyMonsters, const Ref<TournamentPlayer>& enemy,
                                    const Ref<TournamentPool>& pool, int tournamentBattleId);
    void setBattleStyle(int style);
    bool isPvpBattle() const;
    /// -1 outside a campaign battle.
    int getCampaignBattleFuelCost() const;

    // Each roll replaces the reward that the next victory grants, and returns it. It may be null.
    Ref<RewardTag> rollRandomLootBeforePveBattle(CampaignBattleTag& battleTag);
    Ref<RewardTag> rollRandomLootBeforePvpBattle(const Ref<CampaignBattleTag>& battleTag, const Monsters& enemyPets);
    Ref<RewardTag> rollRandomLootBeforeOccBattle();
    Ref<RewardTag> rollRandomLootBeforeMPTournamentBattle();

    // Ending a battle

    void beginEndBattle();
    /// Takes the answer of an end-of-battle dialog: false tries again, true accepts, and exit goes home.
    void endBattle(DialogResult result);
    void restartBattle(const Ref<StartBattleOptionsVO>& options);
    void restartSinglePlayerChallengeBattle();
    /// Reports the raids suffered since the last login.
    void showOfflinePvpLog();
    /// Tells the player, once, of a raid that was never finished and cost the medals that the player holds the note of.
    void tellOfUnfinishedRaid();

    // Replays. The callback runs when the replay has ended.

    void startBattleReplay(BattleRecordData& record, Callback<void()> callback = {},
                           const Ref<StartBattleOptionsVO>& options = nullptr);
    void startBattleReplayFromLog(const BattleLogRecordVO& logRecord, Callback<void()> callback = {});
    void startBattleReplayFromTournamentLog(const std::string& attackerName, const std::string& defenderName,
                                            BattleRecordData& record, Callback<void()> callback = {},
                                            const Ref<StartBattleOptionsVO>& options = nullptr);

    // Suspending, idling and reloading

    /// False while the app is in the background.
    static bool IsActive();
    void addOnSuspendHandlers();
    void checkForIdle(std::int64_t now);
    void onResume();
    /// True during a raid or revenge, which cannot go on in a new session.
    bool requiresReload() const;
    void onPlayerDataReload();

    static inline bool levelEditor = false;

    // Null until the first update has built the screen.
    Ref<Display> m_Display;
    Ref<NativeDisplay> m_NativeDisplay;
    Ref<Playfield> playfield;
    Ref<scene::Container> dragZone;
    Ref<MainHud> m_MainHud;

    /// Null when no battle exists.
    Ref<Battle> m_Battle;

    // What the current battle was started with. All of it is cleared when the battle ends or is abandoned.
    Monsters m_BattleMonsters;
    /// The opponent of a raid or a revenge.
    Ref<Player> m_BattlePlayer;
    /// 1 for a raid, 2 for a revenge, 0 otherwise.
    int m_PvpBattleType = 0;
    int m_BattleId = -1;
    Ref<StartBattleOptionsVO> m_StartBattleOptionsVO;
    Callback<void()> m_BattleEndCallback;
    Ref<CampaignPlanetTag> m_CurrentCampaignTag;
    Ref<CampaignBattleTag> m_CurrentBattleTag;
    Ref<ChallengeTag> m_CurrentSinglePlayerChallenge;
    int m_CurrentSinglePlayerChallengeDifficulty = 0;
    Ref<ChallengePlanet> m_CurrentChallengePlanet;
    Ref<TournamentPool> m_TournamentMultiplayerPool;
    Ref<TournamentPlayer> m_TournamentMultiplayerPlayer;
    /// Copied from the start options; it runs once, before the rewards are granted.
    BattleCompleteCallback m_BattleCallback;

    // These outlive a battle: the reward and the enemies are prepared when a pre-battle dialog opens.
    Ref<RewardTag> m_RandomRewardForBattle;
    Monsters m_PveBattleMonsters;
    bool m_FirstTimeBossDefeated = false;
    /// Defeats in a row on the later planets of the campaign, for this session.
    int m_ConsecutiveLoss = 0;

private:
    // The frame
    void measureFrame(std::int64_t now);
    void updateMode(std::int64_t now);
    void updatePlay(std::int64_t now);
    /// Asks now and then whether one of the server's own players raids the homeworld, or holds the question back.
    void updateResidentRaids(std::int64_t now);
    /// Whether nothing is under way on the homeworld that a reload would drop: no placement or choice of a building,
    /// no dialog, action bar or chat window open.
    bool homeworldIsIdle() const;

    // The steps of loading, in order. One that waits returns without changing the mode.
    void updateLoading();
    void buildScreen();
    void buildLayers();
    void startFirstLoad();
    /// The level load proper, once the app is in front.
    void startLevelLoad(int level);
    void requestLevelFile();
    void placePlayer();
    void waitForTileArt();
    void startFeatures();
    void announceLevel();
    void prepareToPlay();
    void startPlaying();
    void reportLoadStep(const char* stepName) const;
    static void reportProfile();
    void showDailyNews();
    void onNewsPanelReceived(const std::vector<Ref<NewsPanelInfoVO>>& panels);

    InputManager::Status inputHandler(Event& event);

    void onActivateHandler();
    void onDeactivateHandler();
    void onSuspendHandler(Event& event);

    static void onSuspendWritten();
    /// Lets the device sleep and the app stop running in the background, as once the last answer has come.
    static void stopHoldingTheApp();
    void flushWhileAway();
    /// While the closing game's frames run: recovers the session, should it have been lost, and sends the rest.
    void finishWhileClosing();
    /// Queues the ping whose answer tells that every upload queued ahead of it has been answered.
    void queueSuspendPing();
    void stopFlushingWhileAway();

    // Battles
    /// Steps the battle, and begins its ending once it has finished. False from then on.
    bool updateBattle();
    /// Drops the battle and all that was recorded about it, without results.
    void abandonBattle();
    void handleBattleLogUpdate();
    /// What every kind of battle shares. The event's party restriction, if any, may let a smaller party fight.
    bool startBattle(const Monsters& enemies, int partyId, const Ref<StartBattleOptionsVO>& options,
                     const Ref<TournamentEvent>& event = nullptr);
    /// Null for the tutorial battles that cannot be built, with an error.
    Ref<Battle> createPlayerBattle(const Ref<StartBattleOptionsVO>& options);
    void onInitBattleReply(int battleId, const Ref<Battle>& battle, bool isRaid, const std::shared_ptr<int>& slot);
    void beginNpcEndBattle();
    Ref<EndBattleItemsVO> getRewardsFromBattle();
    void giveBattleRewards(EndBattleItemsVO& results, bool won, std::vector<Ref<RewardTag>>& rewards);
    void openEndBattleDialog(EndBattleItemsVO& results, bool won);
    void countCampaignResult(bool won);
    void cleanupEndBattle();
    void clearBattleContext();
    bool tryAgain();
    void leaveAcceptedBattle();
    /// Set once the current battle's results are granted, so that a second ending grants nothing.
    bool m_BattleResultsGranted = false;

    std::int64_t lastUpdateTime = 0;
    int m_TimeElapsed = 0;
    double m_FrameRate = 0;
    double m_AverageFrameRate = 0;
    std::uint32_t m_FrameNum = 0;
    std::vector<QueuedFuncVO> m_FuncQueue;

    int curLevel = -1;
    /// The level whose load waits for the app to come to the front.
    int m_LoadLevel = -1;
    bool m_InitialLoad = true;
    /// The level being loaded has no definition, and the player has been told.
    bool m_MissingLevelReported = false;
    double m_LoadingProgress = 0;
    std::string m_LevelMusic;

    /// The layer "background" while a background is loaded.
    Ref<scene::Container> m_Background;
    std::vector<Ref<BackgroundClipVO>> m_BackgroundClips;
    /// The background's art is there, but the level that it must be sized for is not.
    bool backgroundDirty = false;
    /// The playfield has the camera bounds of the level that the background belongs to.
    bool m_BackgroundBoundsReady = false;
    bool m_RenderBackgroundCalled = false;
    Ref<scene::Quad> m_LightsOutOverlay;
    std::vector<driftkin::Image> screenshots;

    bool m_IsSuspended = false;
    bool m_SuspendHandlersAdded = false;
    /// The closing game recovered its session: what is left goes up again, with a ping whose answer ends the wait.
    bool m_ResendOnClose = false;
    /// The latest upload and the uploads refused so far when the last ping was queued, and whether a closing game has
    /// had that ping's answer: an upload queued since by an answer of its batch, or what an upload refused since
    /// held, goes up behind another ping before the game ends.
    int m_UploadAheadOfSuspendPing = 0;
    int m_RefusalsAheadOfSuspendPing = 0;
    bool m_SuspendPingAnswered = false;
};

}  // namespace driftkin
