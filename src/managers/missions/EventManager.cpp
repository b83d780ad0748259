// The condition engine's listeners: which events can change which conditions, and who is told.

#include "managers/missions/EventManager.h"

#include <map>
#include <ranges>

#include "engine/events/CustomEvent.h"
#include "game/player/Player.h"
#include "managers/store/StoreManager.h"

namespace driftkin {

namespace {

using Handlers = std::vector<Ref<EventHandlerVO>>;

/// A watched event and the condition types that it can change.
struct WatchedEvent {
    const char* name;
    // May be empty: such an event still reaches the listeners registered for its name, but no
    // condition is evaluated for it.
    std::vector<std::string_view> types;
};

using C = ConditionTypes;

/// In the order of subscription; the last comes from the store, the others from the main player.
const std::vector<WatchedEvent>& watchedEvents() {
    // onGameLoadComplete() relies on the position of the store's entry, so a new player event has
    // to go before it; added after it, the event would be subscribed on the store instead.
    static const std::vector<WatchedEvent> table = {
        {Player::EVENT_PLAYER_LEVEL_CHANGE, {C::kConditionPlayerLevel, C::kConditionPromotionLevel}},
        {Player::EVENT_TILE_PLACED, {C::kConditionOwnTile, C::kConditionTotalDecoTiles, C::kConditionOwnTileGroup}},
        {Player::EVENT_PURCHASE_EXPANSION,
         {C::kConditionOwnExpansion, C::kConditionDoesNotOwnExpansion, C::kConditionTotalExpansions}},
        {Player::kEventFinishTutorial, {C::kConditionTutorialComplete}},
        {Player::EVENT_NEW_PET, {}},
        {Player::EVENT_PET_LEVEL_UP,
         {C::kConditionOwnPet, C::kConditionOwnPetByRarity, C::kConditionTotalPetsReachedMax}},
        {Player::kEventPetXpUp, {C::kConditionPetAtXp}},
        {Player::kEventNewBattleEgg, {C::kConditionHasBattleEgg}},
        {Player::kEventScheduleAppointment,
         {C::kConditionEggInIncubator, C::kConditionPetInIncubator, C::kConditoinPetsBreeding, C::kConditionOwnPet,
          C::kConditionOwnPetByRarity, C::kConditionCrystalizeMaxBeastByRarity}},
        {Player::kEventAutoBattleToggled, {C::kConditionAutoBattleSet}},
        {Player::kEventCompleteAppointment,
         {C::kConditionConstructionComplete, C::kConditionConstructionCompleteGroup, C::kConditionOwnTile}},
        {Player::kEventUpgradeGroup, {C::kConditionOwnGroupUpgrade}},
        {Player::EVENT_HATCH_PET,
         {C::kConditionPetInIncubator, C::kConditionTotalHatches, C::kConditionHatchRarityType}},
        {Player::EVENT_SWAP_INVENTORY_CRITTER, {C::kConditionOwnPet, C::kConditionOwnPetByRarity}},
        {Player::EVENT_SKILLPOINT_COMPLETE, {C::kConditionCompleteSkillPoint, C::kConditionCollectableSkillPoint}},
        {Player::kEventViewedSkillPoint, {C::kConditionViewedSkillPoint}},
        {Player::EVENT_SKILLPOINT_COLLECTED, {C::kConditionCollectableSkillPoint, C::kConditionCollectSkillPoint}},
        {Player::kEventBuildingUpgrade, {C::kConditionBuildingUpgrade}},
        {Player::kEventGainBattleStars,
         {C::kConditionCompletePlanet, C::kConditionOverallStars, C::kConditionStarsForPlanet,
          C::kConditionStarsForBattle, C::kConditionThreeStarBattlesWon}},
        {Player::kEventPartySizeChanged, {C::kConditionHavePartySize}},
        {Player::kEventMedalChange, {C::kConditionBattleMedals}},
        {Player::kEventFinishBreeding,
         {C::kConditionTotalBreeds, C::kConditionBreedBeastOfRarity, C::kConditionBreedElementType}},
        {Player::kEventFuseBeastsTogether, {C::kConditionTotalFuses}},
        {Player::kEventWinPvpBattle, {C::kConditionTotalPvpWins}},
        {Player::EVENT_ALLIANCE_REFRESH_COMPLETE, {C::kConditionHaveAlliance}},
        {Player::kEventFuseCrystalToBeast, {C::kConditionTotalCrystalsUsed, C::kConditionEnhanceFully}},
        {Player::kEventEvolveBeast, {C::kConditionEvolveBeastOfRarity}},
        {Player::kEventCraftLabItem, {C::kConditionCraftSpecificItem}},
        {Player::kEventUseLabItem, {C::kConditionUseSpecificItem}},
        {Player::kEventGiveGift, {C::kConditionGiveGifts}},
        {Player::EVENT_CURRENCY_CHANGE, {C::kConditionHasLunar}},
        {Player::kPlaceNewPet, {C::kConditionOwnElement}},
        {Player::kEventCreateCrystalFromBeast, {C::kConditionTotalCrystalsCreated, C::kConditionCreateCrystalStats}},
        {Player::kEventStartBreeding, {C::kConditionBreedByLevel, C::kConditionBreedByRarity}},
        {Player::kEventGainedBattleRune, {C::kConditionGetBattleRunes}},
        {Player::kEventAddedJournalOwnedProgress, {C::kConditionBeastJournalProgress}},
        {Player::kEventLunarJacked, {C::kConditionTotalLunarJacked}},
        {Player::kEventWinAllianceChallenge, {C::kConditionTotalChallengeWins}},
        {Player::kEventUsdBought, {C::kConditionUsdBought, C::kConditionDaysSinceLastPurchase}},
        {Player::kUpgradeGiftChange, {C::kConditionUpgradeGift}},
        {Player::kEventSpecialOfferChange, {C::kConditionSpecialOffer}},
        {StoreManager::kVipPromotionChange, {C::kConditionVipPromotionUnderway}},
    };
    return table;
}

// Stays empty until onGameLoadComplete() fills it, which is why filing a listener before then has
// no effect.
std::vector<std::string> s_EventStrings;
// Holds each condition listener, filed under an event or not; forceConditionCheck() and the
// removals search this list.
Handlers s_ConditionHandlers;
// Holds the same listener objects as s_ConditionHandlers, grouped by event name, so that an event
// evaluates only listeners it can concern. One listener may stand under several names.
std::map<std::string, Handlers, std::less<>> s_EventToConditionHandlers;
Handlers s_EventHandlers;
bool s_OnGameLoadCompleteCalled = false;

const WatchedEvent* findWatched(std::string_view eventName) {
    for (const WatchedEvent& watched : watchedEvents()) {
        // Compares the text, not the address, because one side is a string_view. Names built at
        // run time therefore match too.
        if (eventName == watched.name) return &watched;
    }
    return nullptr;
}

/// Before the first with a priority not above its own, so that the newest of equals stands first.
void insertByPriority(Handlers& list, const Ref<EventHandlerVO>& handler) {
    // With priorities 5, 3, 3, 1, a new 3 goes to index 1, ahead of both older threes. A new 0
    // finds no place and goes to the end.
    const auto place = std::ranges::find_if(
        list, [&handler](const Ref<EventHandlerVO>& other) { return other->priority <= handler->priority; });
    list.insert(place, handler);
}

void fileUnderEvents(const Ref<EventHandlerVO>& handler) {
    for (const std::string& eventName : s_EventStrings) {
        // One matching condition is enough, and null entries are passed over. A listener whose
        // condition types appear in no watched event is filed nowhere, so only a forced check
        // reaches it.
        const bool concerned = std::ranges::any_of(handler->conditions, [&eventName](const Ref<GameConditionVO>& c) {
            return c && EventManager::eventConcerns(eventName, c->m_Type);
        });
        if (!concerned) continue;
        Handlers& filed = s_EventToConditionHandlers[eventName];
        // The search keeps a listener from standing twice under one event, which would call it
        // twice for a single change.
        if (std::ranges::find(filed, handler) == filed.end()) filed.push_back(handler);
    }
}

// Evaluates just the conditions that the event concerns and ranks the outcome for the whole list.
// The others keep the status they had, yet still count when deciding whether everything is
// complete.
EventManager::Progress checkConditionsChanged(const EventManager::Conditions& conditions, const CustomEvent& event) {
    int code = EventManager::CONDITION_PROGRESS_NONE;
    bool allComplete = true;
    for (const Ref<GameConditionVO>& condition : conditions) {
        if (!condition) continue;
        if (EventManager::eventConcerns(event.type(), condition->m_Type)) {
            // This is a reference to the condition's own status, not a snapshot, so the old count,
            // percentage and completion are copied out before checkConditionStatus() runs. Reading
            // them afterwards could show the new values and hide the change.
            const Ref<GameConditionStatusVO>& before = condition->m_Status;
            const int oldCount = before ? before->getCount() : 0;
            const double oldPercent = before ? before->percentComplete : 0;
            const bool wasComplete = before && before->complete;
            const Ref<GameConditionStatusVO> status = EventManager::checkConditionStatus(*condition, &event);
            if (status->percentComplete > oldPercent)
                code = std::max<int>(code, EventManager::CONDITION_PROGRESS_MINOR);
            // Taking the maximum keeps the strongest outcome: a condition going from 50 percent to
            // complete gives MAJOR, and a later one that merely rises cannot lower it to MINOR.
            if (status->complete && !wasComplete) code = std::max<int>(code, EventManager::CONDITION_PROGRESS_MAJOR);
            // The step made by this event: a count of 3 before and 5 now gives 2. Without an
            // earlier status the whole count is the step.
            status->lastChange = status->getCount() - oldCount;
        }
        // A condition that has never been evaluated counts as incomplete here.
        if (!condition->m_Status || !condition->m_Status->complete) allComplete = false;
    }
    // After any progress the verdict comes from checkConditionsComplete() instead, which also
    // judges conditions that this event does not concern and that may have no status yet.
    if (code > EventManager::CONDITION_PROGRESS_NONE) allComplete = EventManager::checkConditionsComplete(conditions);
    // Replaces a lower code, even NONE. A listener that stays registered with all its conditions
    // complete therefore hears COMPLETE again at each later event that concerns it.
    if (allComplete) code = EventManager::CONDITION_PROGRESS_COMPLETE;
    return static_cast<EventManager::Progress>(code);
}

void fireEventCallbacks(const CustomEvent& event) {
    // The copy lets a called function add or remove listeners without disturbing the loop. One
    // removed during the pass is still called in it, and one added waits for the next event.
    const Handlers handlers = s_EventHandlers;
    for (const Ref<EventHandlerVO>& handler : handlers) {
        if (handler->eventName != event.type() || !handler->eventFunc) continue;
        // Ends only the pass over event listeners; eventCallback() goes on to the condition
        // listeners regardless.
        if (handler->eventFunc(event) == EventManager::STOP_PROPAGATION) return;
    }
}

void fireConditionCallbacks(const CustomEvent& event) {
    // The change check reads statuses before it evaluates them; they must be this account's.
    EventManager::forgetOtherAccount();
    const auto filed = s_EventToConditionHandlers.find(event.type());
    if (filed == s_EventToConditionHandlers.end()) return;
    // Calls may add and remove listeners; this pass goes over the list as it stood.
    const Handlers handlers = filed->second;
    for (const Ref<EventHandlerVO>& handler : handlers) {
        const EventManager::Progress code = checkConditionsChanged(handler->conditions, event);
        // An event that raised nothing and left the list incomplete stays silent.
        if (code > EventManager::CONDITION_PROGRESS_NONE) {
            handler->func(&event, handler->callbackID, code, handler->callbackData);
        }
    }
}

void eventCallback(Event& event) {
    // Events that arrive while the engine is disabled are dropped, not queued, so they are not
    // replayed once it is enabled again.
    if (!EventManager::s_Enabled) return;
    // An event sent without a payload still counts by its name.
    const auto* custom = dynamic_cast<const CustomEvent*>(&event);
    // A named local, because the reference below may bind to it and has to stay valid through both
    // passes.
    const CustomEvent plain(event.type());
    const CustomEvent& received = custom ? *custom : plain;
    // Event listeners go first, so whatever they change in the game is in place when the
    // conditions are counted.
    fireEventCallbacks(received);
    fireConditionCallbacks(received);
}

}  // namespace

bool EventManager::eventConcerns(std::string_view eventName, const std::string& type) {
    const WatchedEvent* watched = findWatched(eventName);
    return watched && std::ranges::find(watched->types, type) != watched->types.end();
}

void EventManager::onGameLoadComplete() {
    if (s_OnGameLoadCompleteCalled) return;
    // Set before subscribing, so a repeated call cannot attach eventCallback twice and have each
    // event handled twice.
    s_OnGameLoadCompleteCalled = true;
    const std::vector<WatchedEvent>& table = watchedEvents();
    // Stops one short of the end; the last entry is subscribed on the store below.
    for (std::size_t i = 0; i + 1 < table.size(); ++i) {
        Player::player->addEventListener(table[i].name, &eventCallback);
        s_EventStrings.emplace_back(table[i].name);
    }
    StoreManager::addGpuEventListener(table.back().name, &eventCallback);
    s_EventStrings.emplace_back(table.back().name);
    // Gives each watched event an empty list. This and the filled name list must come before the
    // filing below, which loops over the names.
    for (const std::string& eventName : s_EventStrings) s_EventToConditionHandlers[eventName] = {};
    // Listeners registered while the saved data was applied expect to hear their events like any other. They are
    // filed oldest first, as they would have been had they come later; the newest of equal priority stands first.
    for (const Ref<EventHandlerVO>& handler : std::views::reverse(s_ConditionHandlers)) fileUnderEvents(handler);
}

void EventManager::addConditionListener(ConditionListener func, int callbackID, const Conditions& conditions,
                                        const ConditionListenerOptions& options) {
    auto handler = make<EventHandlerVO>();
    handler->func = func;
    handler->type = LISTENER_TYPE_CONDITION;
    handler->name = options.name;
    // Copies the list but shares the records in it, so the caller's records and the listener's are
    // the same objects. forceConditionCheck() depends on that.
    handler->conditions = conditions;
    handler->callbackID = callbackID;
    handler->callbackData = options.callbackData;
    handler->priority = options.priority;
    insertByPriority(s_ConditionHandlers, handler);
    // Does nothing before the game has loaded; onGameLoadComplete() files those listeners later
    // from s_ConditionHandlers.
    fileUnderEvents(handler);
}

namespace {

// Removes each listener of the function, narrowed to one id when callbackID is given. Duplicates
// go together.
void removeConditionListeners(EventManager::ConditionListener func, std::optional<int> callbackID) {
    for (auto it = s_ConditionHandlers.begin(); it != s_ConditionHandlers.end();) {
        // A reference of its own keeps the listener alive while it is taken out of both
        // collections.
        const Ref<EventHandlerVO> handler = *it;
        if (handler->func != func || (callbackID && handler->callbackID != *callbackID)) {
            ++it;
            continue;
        }
        // The event lists have to lose it as well, or its events would go on calling it.
        for (auto& [eventName, filed] : s_EventToConditionHandlers) std::erase(filed, handler);
        // erase() returns the following position, so this branch does not advance the iterator
        // itself.
        it = s_ConditionHandlers.erase(it);
    }
}

}  // namespace

void EventManager::removeConditionListener(ConditionListener func, int callbackID) {
    removeConditionListeners(func, callbackID);
}

void EventManager::removeAllConditionListeners(ConditionListener func) {
    removeConditionListeners(func, std::nullopt);
}

bool EventManager::hasConditionListener(ConditionListener func, int callbackID) {
    return std::ranges::any_of(s_ConditionHandlers, [func, callbackID](const Ref<EventHandlerVO>& handler) {
        return handler->func == func && handler->callbackID == callbackID;
    });
}

void EventManager::addEventListener(EventListener func, const std::string& eventName,
                                    const ConditionListenerOptions& options) {
    auto handler = make<EventHandlerVO>();
    handler->eventFunc = func;
    handler->type = LISTENER_TYPE_EVENT;
    handler->name = options.name;
    handler->eventName = eventName;
    handler->priority = options.priority;
    // Kept in one list for all event names; fireEventCallbacks() picks by name at each event.
    // Unlike condition listeners, these need no filing and work the same whether added before or
    // after loading.
    insertByPriority(s_EventHandlers, handler);
}

void EventManager::removeEventListener(EventListener func, const std::string& eventName) {
    std::erase_if(s_EventHandlers, [func, &eventName](const Ref<EventHandlerVO>& handler) {
        return handler->eventFunc == func && handler->eventName == eventName;
    });
}

void EventManager::forceConditionCheck(const Conditions& conditions) {
    // The very records, as a listener holds them; equal contents are not enough.
    for (const Ref<EventHandlerVO>& handler : s_ConditionHandlers) {
        // Order and length count too: a listener on records a, b is not found by b, a.
        if (handler->conditions == conditions) {
            checkConditionHandler(*handler);
            // Only the first match is checked. Leaving at once also matters because the called
            // function may add or remove listeners, which would invalidate this loop.
            return;
        }
    }
}

void EventManager::checkConditionHandler(const EventHandlerVO& handler) {
    const bool complete = checkConditionsComplete(handler.conditions);
    // Calls the listener even when the list is incomplete, unlike the event path. No earlier state
    // is compared, so MINOR and MAJOR do not occur here.
    handler.func(nullptr, handler.callbackID, complete ? CONDITION_PROGRESS_COMPLETE : CONDITION_PROGRESS_NONE,
                 handler.callbackData);
}

}  // namespace driftkin
