/*
 * Keeps the values that widgets name in expressions, and the subscriptions that call a widget's
 * updateDisplay when an event announces a change. Reading goes through parse, then a lookup of the
 * key in s_VariableHash, then one step for each member. Subscribing goes through
 * createListenerInfo, which picks a source object and an event from the rules, after which the
 * widget is entered in two tables: s_ListenerHash leads from source and event to widgets,
 * s_HudHash from a widget back to its subscriptions. Both tables describe the same links, so
 * addListener, removeListeners and migrateObject change them together.
 */
#include "game/hud/HudVariableManager.h"

#include "engine/objects/Pet.h"
#include "engine/util/Utils.h"
#include "game/Debug.h"
#include "game/hud/dialog/Dialog.h"
#include "game/player/Player.h"
#include "game/screen/Game.h"
#include "managers/network/TimeManager.h"
#include "managers/tutorial/TipsManager.h"

namespace driftkin {
namespace {

struct Entry {
    Value value;
    Weak<const HudElement> publisher;
};

struct ListenerInfo {
    Ref<EventDispatcher> m_Object;
    std::string m_Event;
};

using ListsByEvent = std::map<std::string, std::vector<Ref<HudElement>>>;

// The key is the part of an expression before its members. A key has one entry, so publishing it
// again replaces both the value and the publisher.
std::unordered_map<std::string, Entry> s_VariableHash;
/// By the serial number of the source.
std::map<std::uint64_t, ListsByEvent> s_ListenerHash;
// The way back from a widget to its sources, so that removeListeners need not search every list.
// Each ListenerInfo also holds a reference to its source for as long as the subscription lasts.
std::map<Ref<HudElement>, std::vector<ListenerInfo>> s_HudHash;

// ---- Expressions ----

struct Expression {
    std::string key;
    std::vector<std::string> members;
};

// Splits a name at the first '$' after its last dot, so a '$' before that dot stays in the key.
// "a$b.tile$getUpgradeCost$value" gives the key "a$b.tile" and the members "getUpgradeCost" and
// "value"; a name without such a '$' is a key as a whole.
Expression parse(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    const std::size_t dollar = name.find('$', dot == std::string::npos ? 0 : dot);
    if (dollar == std::string::npos) return {name, {}};
    return {name.substr(0, dollar), Utils::split(name.substr(dollar + 1), '$')};
}

bool isListLength(const Value& value, const std::string& member) {
    return value.isList() && member == "length";
}

Value getValueInObject(const Value& value, const std::string& member) {
    return isListLength(value, member) ? Value(value.size()) : value[member];
}

// ---- Refreshing ----

/// The event with which a published object announces a change of these members.
struct RefreshRule {
    std::string_view root;
    const char* event;
    std::vector<std::string_view> members;
};

// The first rule that fits wins, so a member belongs in one rule per root. Members are compared
// with everything after the first '$' of the expression: "player$alliance" fits a rule, while
// "player$alliance$name" asks for the member "alliance$name" and fits none.
const std::vector<RefreshRule>& refreshRules() {
    static const std::vector<RefreshRule> rules = {
        {"player", Player::kEventFuelChange, {"fuel", "getFuel", "getFuelInt", "getMaxFuel"}},
        {"player", Player::EVENT_CURRENCY_CHANGE, {"currency"}},
        {"player", Player::kEventDustChange, {"getDust"}},
        {"player", Player::kEventCompleteAppointment, {"maxCurrency", "getMaxCurrency"}},
        {"player", Player::EVENT_CURRENCY2_CHANGE, {"getCurrency2"}},
        {"player", Player::EVENT_XP_CHANGE, {"getXpTowardNextLevel"}},
        {"player", Player::EVENT_LEVELED_UP, {"level"}},
        {"player",
         Player::EVENT_SKILL_POINTS_CHANGE,
         {"getRecentlyUnlockedAchievements", "getUnlockedAndCompleteAchievements", "getCompleteAchievementsCount"}},
        {"player", Player::kEventStoreItemStatusChange, {"getUnlockedAndUnseenStoreItems"}},
        {"player", Player::EVENT_ADDED_EVO_ITEM, {"addedEvoItem"}},
        {"player", Player::EVENT_SUBTRACTED_EVO_ITEM, {"subtractedEvoItem"}},
        {"player", Player::kEventMedalChange, {"getMedals"}},
        {"player", Player::EVENT_ALLIANCE_REFRESH_COMPLETE, {"alliance"}},
        {"player", Player::EVENT_ALLIANCE_MESSAGE_UPDATE, {"allianceChat"}},
        {"player", Player::kEventGlobalChatMessageUpdate, {"globalChat"}},
        {"player", Player::kEventRecievedGift, {"getGiftsReceievedCount"}},
        {"player", Player::kEventGiveGift, {"getTotalGiftsLeftToGive"}},
        {"pet", Pet::PET_XP_CHANGED, {"trainingXp"}},
        {"pet", Pet::PET_LEVEL_CHANGED, {"incLevel", "lunarProductionPerMinute", "lunarProductionPerHour"}},
        {"pet", Pet::PET_ECHELON_CHANGED, {"echelon"}},
        {"pet", Pet::PET_EVOLUTION_CHANGED, {"evolution"}},
        {"pet", Pet::PET_NAME_CHANGED, {"petName"}},
        {"pet", Pet::PET_SKILLS_CHANGED, {"skills", "describeMonsterSkills"}},
        {"info", Dialog::kEventTypeChangeCurrentCapacity, {"currentCapacity"}},
    };
    return rules;
}

/// Without a source when nothing announces changes of the expression.
ListenerInfo createListenerInfo(const HudElement& element, const std::string& expression) {
    const std::size_t dollar = expression.find('$');
    const std::string root = expression.substr(0, dollar);
    const std::string member = dollar == std::string::npos ? "" : expression.substr(dollar + 1);

    if (root == HudValueNames::kValueTimeRemaining) {
        // A remaining time that is false at the moment of subscribing gets no timer, so the widget
        // is not redrawn each time the timer fires.
        if (!element.getValue(root).asBool()) return {};
        return {TimeManager::secondTimer(), TimeManager::kEventTimer};
    }
    for (const RefreshRule& rule : refreshRules()) {
        if (rule.root == root && std::ranges::find(rule.members, member) != rule.members.end()) {
            // When nothing is bound under the root yet, the source is null and addListener drops
            // the request. The object must therefore be published before the widget subscribes.
            return {element.getObject<EventDispatcher>(root), rule.event};
        }
    }
    return {};
}

// The pointer leads into s_ListenerHash and is valid only until that list is erased. Null means
// that no widget listens to this event of this source.
std::vector<Ref<HudElement>>* getHudList(const EventDispatcher& source, const std::string& event) {
    const auto lists = s_ListenerHash.find(source.serial());
    if (lists == s_ListenerHash.end()) return nullptr;
    const auto list = lists->second.find(event);
    return list != lists->second.end() ? &list->second : nullptr;
}

// One handler serves every source and event; it finds the widgets to redraw by the serial number
// of the dispatching object and the type of the event.
void onEventDispatch(Event& event) {
    if (const auto* list = getHudList(*event.currentTarget(), event.type())) {
        for (const auto& element : *list) element->updateDisplay();
    }
}

void removeListener(HudElement& element, const ListenerInfo& info) {
    auto* list = getHudList(*info.m_Object, info.m_Event);
    if (!list) return;
    std::erase(*list, Ref(&element));
    if (!list->empty()) return;

    // The handler is shared by all widgets in the list, so it leaves the source only with the last
    // of them. Empty lists and empty sources are erased too, which keeps a list's presence equal
    // to somebody listening.
    info.m_Object->removeEventListener(info.m_Event, &onEventDispatch);
    const auto lists = s_ListenerHash.find(info.m_Object->serial());
    lists->second.erase(info.m_Event);
    if (lists->second.empty()) s_ListenerHash.erase(lists);
}

}  // namespace

// Binds the game and the player as they are at this call. A player object that replaces this one
// later has to be brought in through addToHash or migrateObject.
void HudVariableManager::init() {
    addToHash(kValueGame, Game::getInstance());
    addToHash(kValuePlayer, Player::player);
    addToHash(kValueTipManager, make<TipsManager>());
}

Value HudVariableManager::getHashValue(const std::string& key) {
    const auto found = s_VariableHash.find(key);
    return found != s_VariableHash.end() ? found->second.value : Value();
}

void HudVariableManager::addToHash(const std::string& key, const Value& value, const HudElement* publisher) {
    s_VariableHash[key] = {value, publisher};
}

Value HudVariableManager::removeHashValue(const std::string& key) {
    Value value = getHashValue(key);
    s_VariableHash.erase(key);
    return value;
}

void HudVariableManager::withdraw(const std::string& key, const HudElement& publisher) {
    const auto found = s_VariableHash.find(key);
    // An entry published without a widget has a null publisher, so no widget can withdraw it here.
    if (found != s_VariableHash.end() && found->second.publisher == &publisher) s_VariableHash.erase(found);
}

Value HudVariableManager::getValue(const std::string& name) {
    const Expression expression = parse(name);
    Value value = getHashValue(expression.key);
    // Each step reads from the result of the one before. An unpublished key starts the walk with
    // an empty Value.
    for (const std::string& member : expression.members) value = getValueInObject(value, member);
    return value;
}

bool HudVariableManager::isProvided(const std::string& name) {
    const Expression expression = parse(name);
    if (!s_VariableHash.contains(expression.key)) return false;
    Value value = getHashValue(expression.key);
    for (const std::string& member : expression.members) {
        // A null on the way counts as provided, because the member cannot be checked on it: with
        // no alliance set, "player$alliance$name" stops after "alliance" and gives true.
        if (value.isNull()) break;
        if (!value.has(member) && !isListLength(value, member)) return false;
        value = getValueInObject(value, member);
    }
    return true;
}

void HudVariableManager::addListener(HudElement& element, const std::string& expression) {
    const ListenerInfo info = createListenerInfo(element, expression);
    // A widget is entered once per source and event, even for several expressions: "player$fuel"
    // and "player$getMaxFuel" share the fuel event, so one fuel change redraws the widget once.
    if (!info.m_Object || hasEventListener(*info.m_Object, info.m_Event, element)) return;
    info.m_Object->addEventListener(info.m_Event, &onEventDispatch);
    s_ListenerHash[info.m_Object->serial()][info.m_Event].emplace_back(element);
    s_HudHash[element].push_back(info);
}

void HudVariableManager::removeListeners(HudElement& element) {
    // The widget's record is taken out of s_HudHash first, and removeListener then clears the
    // other table from it.
    const auto subscriptions = s_HudHash.extract(element);
    if (!subscriptions) return;
    for (const ListenerInfo& info : subscriptions.mapped()) removeListener(element, info);
}

bool HudVariableManager::hasEventListener(const EventDispatcher& source, const std::string& event,
                                          const Ref<HudElement>& element) {
    const auto* list = getHudList(source, event);
    // Without an element the question is whether any widget at all listens.
    return list && (!element || std::ranges::find(*list, element) != list->end());
}

void HudVariableManager::migrateObject(EventDispatcher& oldObject, EventDispatcher& newObject) {
    Debug::log("HudVariableManager.migrating old:" + Utils::address(oldObject).asText() +
               " new: " + Utils::address(newObject).asText());
    // The records must name the new object, or a later removeListeners would look under the old
    // serial number and leave the widget in the list.
    for (auto& [element, subscriptions] : s_HudHash) {
        for (ListenerInfo& info : subscriptions) {
            if (info.m_Object == &oldObject) info.m_Object = newObject;
        }
    }
    // Dispatch looks lists up by the serial number of the source, so they move to the new one.
    if (auto lists = s_ListenerHash.extract(oldObject.serial())) {
        s_ListenerHash[newObject.serial()] = std::move(lists.mapped());
    }
    // Replaces entries whose value is the old object itself. The publisher stays, so the widget
    // that published the key can still withdraw it.
    for (auto& [key, entry] : s_VariableHash) {
        if (entry.value.object() == &oldObject) entry.value = newObject;
    }
}

Signal<const std::string&, const std::string&>& HudVariableManager::unresolvedBindings() {
    static Signal<const std::string&, const std::string&> signal;
    return signal;
}

}  // namespace driftkin
