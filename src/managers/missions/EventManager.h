/*
 * Connects conditions on the player's progress with the events that can change them and with the
 * functions that want to know. A caller registers a list of conditions; after onGameLoadComplete()
 * has subscribed to the player and the store, each watched event evaluates the conditions it
 * concerns and the listener receives a Progress code. Plain event listeners are served first, from
 * the same subscription. Actions are a separate path: doGameAction() chooses what to do by the
 * action's type text. All of it is static, so there is one engine with one shared set of
 * listeners.
 */
#pragma once

#include "managers/missions/GameConditionVO.h"

namespace driftkin {

// Forward declarations suffice here, as these types appear only behind references, pointers or
// Ref.
class CustomEvent;
// Defined at the end, because its members use types nested in EventManager.
struct EventHandlerVO;
struct GameActionVO;

/// The values of `GameConditionVO::m_Type`.
struct ConditionTypes {
    // Records are matched by these texts, not by the constants' names: kConditionTotalPvpWins, for
    // one, matches "win pvp battle". Changing a text cuts off data that carries the old one.
    static constexpr char kConditionNone[] = "";
    static constexpr char kConditionPlayerLevel[] = "player level";
    static constexpr char kConditionPromotionLevel[] = "promotion level";
    // No watched event lists this type or the next, so a listener with only such conditions is
    // reached by a forced check alone.
    static constexpr char kConditionUpgradeCap[] = "upgrade cap";
    static constexpr char kConditionUpgradeSpeed[] = "upgrade speed";
    static constexpr char kConditionUpgradeGift[] = "upgrade gift";
    static constexpr char kConditionHasLunar[] = "has lunar";
    // Evaluated both when a tile is placed and when an appointment completes.
    static constexpr char kConditionOwnTile[] = "own tile";
    static constexpr char kConditionOwnTileGroup[] = "own tile group";
    static constexpr char kConditionConstructionComplete[] = "construction complete";
    static constexpr char kConditionConstructionCompleteGroup[] = "construction complete group";
    static constexpr char kConditionOwnGroupUpgrade[] = "own group upgrade";
    static constexpr char kConditionTotalDecoTiles[] = "total deco tiles";
    static constexpr char kConditionBuildingUpgrade[] = "building upgrade";
    // Not tied to a watched event, unlike the plain building upgrade above.
    static constexpr char kConditionBuildingUpgradeDoneInProgress[] = "building upgrade or in progress";
    static constexpr char kConditionTotalExpansions[] = "total expansions";
    static constexpr char kConditionOwnExpansion[] = "own expansion";
    static constexpr char kConditionDoesNotOwnExpansion[] = "does not own expansion";
    static constexpr char kConditionOwnPet[] = "own pet";
    static constexpr char kConditionOwnPetByRarity[] = "own pet by rarity";
    static constexpr char kConditionOwnElement[] = "own element";
    static constexpr char kConditionPetAtXp[] = "pet at xp";
    static constexpr char kConditionEvolveBeastOfRarity[] = "evolve beast of rarity";
    static constexpr char kConditionTotalPetsReachedMax[] = "total pets reached max";
    static constexpr char kConditionBeastJournalProgress[] = "beast journal progress";
    static constexpr char kConditionHavePartySize[] = "have party size";
    static constexpr char kConditionAutoBattleSet[] = "auto battle set";
    // Not tied to a watched event either.
    static constexpr char kConditionRandomizeParty[] = "party randomized";
    static constexpr char kConditionHasBattleEgg[] = "have battle egg";
    static constexpr char kConditionEggInIncubator[] = "egg in incubator";
    static constexpr char kConditionPetInIncubator[] = "pet in incubator";
    static constexpr char kConditoinPetsBreeding[] = "pets breeding";
    static constexpr char kConditionTotalBreeds[] = "total breeds";
    static constexpr char kConditionBreedElementType[] = "breed element type";
    // Evaluated when breeding starts, while the next type is evaluated when breeding finishes. The
    // texts are alike but not interchangeable.
    static constexpr char kConditionBreedByRarity[] = "breed by rarity";
    static constexpr char kConditionBreedBeastOfRarity[] = "rarity from breeding";
    static constexpr char kConditionBreedByLevel[] = "breed by level";
    static constexpr char kConditionTotalHatches[] = "total hatches";
    static constexpr char kConditionHatchRarityType[] = "hatch rarity type";
    static constexpr char kConditionTotalCrystalsUsed[] = "total crystals used";
    static constexpr char kConditionTotalCrystalsCreated[] = "total crystals created";
    static constexpr char kConditionCrystalizeMaxBeastByRarity[] = "crystalize max beast by rarity";
    static constexpr char kConditionCreateCrystalStats[] = "create crystal stats";
    static constexpr char kConditionEnhanceFully[] = "enhance 100%";
    static constexpr char kConditionCraftSpecificItem[] = "craft specific item";
    static constexpr char kConditionUseSpecificItem[] = "use specific item";
    static constexpr char kConditionGetBattleRunes[] = "get battle runes";
    static constexpr char kConditionCompleteSkillPoint[] = "complete skill point";
    static constexpr char kConditionCollectSkillPoint[] = "collect skill point";
    static constexpr char kConditionViewedSkillPoint[] = "viewed skill point";
    // Evaluated on completing and on collecting a skill point, whereas the two types for those
    // steps each follow just their own event.
    static constexpr char kConditionCollectableSkillPoint[] = "collectable skill point";
    static constexpr char kConditionTutorialComplete[] = "tutorial complete";
    static constexpr char kConditionCompletePlanet[] = "complete planet";
    static constexpr char kConditionStarsForPlanet[] = "stars for planet";
    static constexpr char kConditionStarsForBattle[] = "stars for battle";
    static constexpr char kConditionOverallStars[] = "overall stars";
    static constexpr char kConditionThreeStarBattlesWon[] = "3 star battles won";
    static constexpr char kConditionBattleMedals[] = "battle medals";
    static constexpr char kConditionTotalPvpWins[] = "win pvp battle";
    static constexpr char kConditionTotalChallengeWins[] = "total challenge wins";
    static constexpr char kConditionTotalLunarJacked[] = "total lunar jacked";
    static constexpr char kConditionTotalFuses[] = "total fuses";
    static constexpr char kConditionGiveGifts[] = "give gifts";
    static constexpr char kConditionHaveAlliance[] = "have alliance";
    static constexpr char kConditionUsdBought[] = "usd bought";
    static constexpr char kConditionDaysSinceLastPurchase[] = "days since last purchase";
    static constexpr char kConditionVipPromotionUnderway[] = "vip promotion underway";
    static constexpr char kConditionSpecialOffer[] = "special offer";
};

/// The values of `GameActionVO::type`.
struct ActionTypes {
    static constexpr char ACTION_NONE[] = "";
    static constexpr char ACTION_ADD_GAME_VAR[] = "add game var";
    // Works only for names in a fixed table of variables, and the value has to suit the kind:
    // "true" sets a bool but leaves an int variable alone.
    static constexpr char ACTION_SET_PLAYER_VAR[] = "set player variable";
    static constexpr char ACTION_TRIGGER_GROUP[] = "trigger group";
    // Like the gate action below, needs the action's level to be the one on show; elsewhere it
    // does nothing.
    static constexpr char ACTION_SET_TILE_STATE[] = "set tile state";
    // Sets the tile only when the stored state differs from the wanted one, where the plain tile
    // action sets it each time.
    static constexpr char ACTION_SET_GATE_STATE[] = "set gate state";
    // Takes the level from the player and ignores the one in the action.
    static constexpr char ACTION_GOTO_HOME_LEVEL[] = "goto home level";
    static constexpr char ACTION_GOTO_LEVEL[] = "goto level";
    static constexpr char ACTION_UNLOCK_REGION[] = "unlock region";
    // Also works away from the level on show: without a tile there, the building's record is
    // looked up by luid and level.
    static constexpr char ACTION_UPGRADE_BUILDING[] = "upgrade building";
    static constexpr char ACTION_GIVE_LOOT[] = "give loot";
    static constexpr char ACTION_UNLOCK_LEVEL[] = "unlock level";
    static constexpr char ACTION_UNLOCK_SECTOR[] = "unlock sector";
    static constexpr char ACTION_SET_LOOT[] = "set loot";
};

struct ConditionListenerOptions {
    // Higher numbers stand earlier, and the newest leads among equals. For event listeners this is
    // the order of the calls; for condition listeners it decides which one forceConditionCheck()
    // finds first.
    int priority = 0;
    std::string name = {};
    // Handed back with each call to a condition listener. The signature of event listeners has no
    // place for it.
    Ref<Object> callbackData = {};
};

/// The condition engine: counts conditions over the main player, tells listeners of their progress, and runs actions.
class EventManager : public ConditionTypes, public ActionTypes {
public:
    // The numeric order carries meaning: the engine keeps the highest code reached and calls a
    // listener for anything above NONE. If one of two conditions completes and the other stays
    // open, the code is MAJOR, not COMPLETE.
    enum Progress : int {
        CONDITION_PROGRESS_NONE = 0,
        CONDITION_PROGRESS_MINOR = 1,  ///< a percentage rose
        CONDITION_PROGRESS_MAJOR = 2,  ///< one condition became complete
        CONDITION_PROGRESS_COMPLETE = 3,
    };
    // Only STOP_PROPAGATION affects the dispatch; after any other value the next listener is
    // called.
    enum Status : int { STATUS_ERROR = -1, STATUS_OK = 0, STOP_PROPAGATION = 1, STATUS_UNHANDLED = 2 };

    using Conditions = std::vector<Ref<GameConditionVO>>;
    /// `event` is null in a forced check.
    using ConditionListener = void (*)(const CustomEvent* event, int callbackID, Progress progress,
                                       const Ref<Object>& callbackData);
    using EventListener = Status (*)(const CustomEvent& event);

    static constexpr char LISTENER_TYPE_CONDITION[] = "condition";
    static constexpr char LISTENER_TYPE_EVENT[] = "event";

    // While false, incoming events are ignored altogether. Forced checks do not look at it.
    static inline bool s_Enabled = true;

    // ---- Listeners ----

    /// Starts listening to the player and the store; only the first call counts.
    static void onGameLoadComplete();
    /// Adding the same function and id twice makes two listeners.
    static void addConditionListener(ConditionListener func, int callbackID, const Conditions& conditions,
                                     const ConditionListenerOptions& options = {});
    // The function and id must both match; listeners added twice with the same pair are both
    // removed.
    static void removeConditionListener(ConditionListener func, int callbackID);
    /// Whatever their ids.
    static void removeAllConditionListeners(ConditionListener func);
    // Finds listeners registered before the game has loaded too.
    static bool hasConditionListener(ConditionListener func, int callbackID);
    // Any name is accepted, but calls come only for events that the engine itself subscribes to.
    static void addEventListener(EventListener func, const std::string& eventName,
                                 const ConditionListenerOptions& options = {});
    static void removeEventListener(EventListener func, const std::string& eventName);
    /// Checks the first listener that watches these very records.
    static void forceConditionCheck(const Conditions& conditions);
    // Needs a condition listener, since it calls func without testing it.
    static void checkConditionHandler(const EventHandlerVO& handler);
    /// The watched event can change conditions of that type.
    static bool eventConcerns(std::string_view eventName, const std::string& type);

    // ---- Evaluation ----

    /// Drops the statuses counted for an account other than the main player's. Every evaluation does so first.
    static void forgetOtherAccount();
    // The event path uses the result without a null test, so a status has to come back in every
    // case.
    static Ref<GameConditionStatusVO> checkConditionStatus(GameConditionVO& condition,
                                                           const CustomEvent* event = nullptr,
                                                           bool forceComplete = false);
    /// Stops at the first incomplete condition; true for an empty list.
    static bool checkConditionsComplete(const Conditions& conditions);
    static void resetConditions(const Conditions& conditions);
    /// How one condition stood; no status where it had not been evaluated yet.
    struct ConditionState {
        Ref<GameConditionVO> condition;
        Ref<GameConditionStatusVO> status;
    };
    using ConditionStates = std::vector<ConditionState>;
    /// Adds how each of the conditions stands now, before a change of the save that may be taken back.
    static void noteConditions(const Conditions& conditions, ConditionStates& into);
    /// Puts the conditions back as they stood when `before` noted them; one that it did not note starts afresh.
    static void restoreConditions(const Conditions& conditions, const ConditionStates& before);
    /// Not a number for an empty list.
    static double getConditionsPercentage(const Conditions& conditions);
    static int getConditionsCount(const Conditions& conditions);
    static int getConditionsRealCount(const Conditions& conditions);
    static int getConditionsTotalCount(const Conditions& conditions);
    static bool isPromotionLevelCondition(const GameConditionVO& condition);
    static bool containsPromotionLevelCondition(const Conditions& conditions);
    /// -1 without such a condition.
    static int getPromotionLevel(const Conditions& conditions);
    static bool eggInIncubator();
    static bool petInIncubator();
    static bool petsBreeding();

    // ---- Actions ----

    static void doGameActions(const std::vector<Ref<GameActionVO>>& actions, const std::string& source);
    // A type without a branch of its own is passed over without an error.
    static void doGameAction(const GameActionVO& action, const std::string& source);
};

/// One listener of the condition engine. `type` says which of the two functions is set.
struct EventHandlerVO : Object {
    // Called unchecked, so a listener in the condition list must have it set.
    EventManager::ConditionListener func = nullptr;
    // Left null in condition listeners; the event dispatch skips a listener without it.
    EventManager::EventListener eventFunc = nullptr;
    std::string type;
    std::string name;
    // Empty for event listeners. The types of these records decide which events the listener is
    // filed under, and that is worked out at filing, not at each event.
    EventManager::Conditions conditions;
    // Need not be unique; together with func it names what to remove.
    int callbackID = 0;
    Ref<Object> callbackData;
    // Used by event listeners only.
    std::string eventName;
    // Read when the listener is inserted; changing it afterwards does not move the listener.
    int priority = 0;
};

}  // namespace driftkin
