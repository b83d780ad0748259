#pragma once

#include "managers/tutorial/TutorialTargets.h"

namespace driftkin {

namespace display {
class DisplayObject;
}
struct BattleTag;
struct CampaignPlanetTag;
struct TutorialDialogTag;
struct TutorialSetTag;
struct TutorialTag;

/// Leads a new player through the first-time tutorial, and says which features it has opened so far.
class TutorialManager : public TutorialTargets {
public:
    static constexpr int kTutorialAddBeastFour = 22;
    static constexpr int kTutorialBuyBreeder = 46;
    static constexpr int kTutorialFinishBreeding = 57;
    static constexpr int kTutorialTrainBeastEnd = 75;
    static constexpr int kTutorialAutoBattle = 258;
    static constexpr int kTutorialTrainBeastStart = 315;
    static constexpr int kTutorial013_FinishFirstPlanet_B = 64;
    static constexpr int kTutorialLAST = 64;
    /// The first planet's boss battle, whose victory completes the tutorial's last step.
    static constexpr int kTutorialLastBattleId = 468;
    static constexpr int kTutorialSaveIdDefault = -1;
    static constexpr int kTutorialSaveIdEnd = -2;

    static void registerClassAliases();
    static void init();
    static bool inited();

    // ---- Sequence ----

    /// Reconciles the saved position with the tutorial set, and sets up the tutorial that is due.
    static void onGameLoadComplete();
    static void onStartReload();
    static void startTutorial(int id);
    static void unstartTutorial();
    static void completeTutorial();
    /// Skips all that is left, without the closing dialog and the refund.
    static void debugCompleteTutorial();

    /// An id outside the active set counts as complete and as started.
    static bool tutorialComplete(int id);
    static bool tutorialStarted(int id);
    static bool finishedTutorial();
    static Ref<TutorialTag> getTutorial(int id);
    static Ref<TutorialSetTag> getTutorialSet(int id);
    static bool isRunning();
    /// 0 while none runs.
    static int currentTutorialId();

    // ---- Arrow ----

    /// `target` belongs to either display tree. Null keeps the arrow out of sight while this name wins.
    static void addTarget(const std::string& name, const Ref<Object>& target = nullptr);
    /// Given a target, removes the name only if that is what it holds.
    static void removeTarget(const std::string& name, const Ref<Object>& target = nullptr);
    static void checkArrowDisplay();
    static void update();
    /// From a tutorial's start: every touch that ends re-evaluates the arrow.
    static void startTouchHook();
    /// Stops the touch hook and takes the arrow off the screen.
    static void cleanUpArrow();
    /// What the arrow points at, in screen pixels; none while it shows nothing or its target is out of sight. For
    /// tools that play the game as a new player would.
    static std::optional<Rect> arrowTargetBox();
    /// The control on the classic display list that the arrow points at; none while it shows nothing, or points at
    /// the world. For the same tools.
    static Ref<display::DisplayObject> arrowTargetDisplay();

    // ---- One-time dialogs ----

    enum DialogId : int {
        kDialogFuseFeederNotMax = 4,
        kDialogTournamentSignup = 7,
        kDialogEditTeam = 37,
        kDialogRecommendCrystallizer = 67,
        kDialogIntro = 85,
        kDialogTournamentStart = 134,
        kDialogAllianceChallenge = 142,
        kDialogPrecisionModeUnlocked = 173,
        kDialogTalismanEquip = 183,
        kDialogDailyBonus = 188,
        kDialogEndTwo = 190,
        kDialogEndOne = 205,
        kDialogLowCrystal = 259,
        kDialogFusion = 275,
        kDialogPvpUnlocked = 283,
        kDialogLab = 290,
        kDialogTalismanModify = 292,
        kDialogCrystallizer = 304,
        kDialogBreedingBattle = 309,
        kDialogCrystalizeLowBeast = 316,
        kDialogEnteredPvp = 319,
        kDialogUncommonEgg = 325,
        kDialogFirstCosmicDust = 328,
        kDialogShieldUp = 355,
        kDialogTalismanCraft = 367,
        kDialogShipUpgradeNeeded = 381,
        kDialogFirstRune = 395,
        kDialogMission = 417,
        kDialogEvolution = 462,
        kDialogSpaceship = 484,
        kDialogEggIncubatorFull = 505,
        kDialogShipEdited = 445,
        kDialogFuseBeastNotMax = 496,
        kDialogCrystalizeTopTen = 119,
    };

    static Ref<TutorialDialogTag> getTutorialDialog(int id);
    static bool isTutorialDialogViewed(int id);
    /// Opens the dialog unless it has been viewed; does not mark it.
    static void showTutorialDialog(int id);
    static void setTutorialDialogViewed(int id);

    // ---- Gates ----

    static bool showShopButton();
    static bool showSocialButton();
    static bool canCancelBreeding();
    static bool canUpgradeBuilding();
    static bool canEditTeam();
    static bool canSeeAttackButton();
    static bool showGlobalChat();
    static bool canReBattle();
    static bool showAutoBattleButton();
    static bool showBattleButton();
    static bool showShipFilter();
    static bool canFilterBreeder();
    static bool canBreed();
    static bool canTrain();
    static bool canLevelToMax();
    static bool canAccessArena();
    static bool showLunarCollect();
    static bool showBeastPowerDialog();
    static bool canViewTournamentAnnouncementDialogs();
    static bool showTotalControlButton();
    static bool showDailyBonus();
    static bool showFirstBattleTutorial();
    static bool showSecondBattleTutorial();
    static bool showThirdBattleTutorial();
    static bool allowClickTarget();
    /// The player's tank can hold the fuel for a battle there.
    static bool canFightBattle(const CampaignPlanetTag& planet);
    /// This is the tutorial's last battle.
    static bool isFinishingTutorial(const Ref<BattleTag>& battleTag);
};

}  // namespace driftkin
