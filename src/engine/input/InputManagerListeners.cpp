// Listeners on objects of the scene, ordered by priority like the handlers, and the specific-target mode.

#include "engine/input/InputManager.h"
#include "engine/input/InputManagerState.h"
#include "platform/scene/Container.h"

namespace driftkin {
namespace {

// The target is held strongly, which keeps the raw pointer used as its key in s_Listeners valid
// while a record exists. The receiver is held weakly, so listening does not keep it alive.
struct ListenerTargetVO {
    Ref<scene::DisplayObject> target;
    std::string eventType;
    Weak<Object> receiver;
    // The receiver's address, used only for comparison and never dereferenced. It still identifies
    // the record after the receiver has died.
    const Object* receiverKey = nullptr;
    Callback<void(Object&, Event&)> eventFunction;
    bool skipChecks = false;
    int priority = 0;
};

std::map<const scene::DisplayObject*, std::vector<ListenerTargetVO>> s_Listeners;
std::deque<ListenerTargetVO> s_ListenersReadyToAdd;
std::vector<Ref<scene::DisplayObject>> s_SpecificTargets;
// Kept apart from the list because an empty list has a meaning of its own: with the mode on and no
// targets, only listeners with skipChecks run.
bool s_SpecificTarget = false;
/// The event after whose `stopPropagation` no further listener runs.
const Event* s_StoppedEvent = nullptr;

bool matches(const ListenerTargetVO& record, const std::string& type, const Object* receiver) {
    return (type.empty() || record.eventType == type) && (!receiver || record.receiverKey == receiver);
}

bool hasType(const std::vector<ListenerTargetVO>& records, const std::string& type) {
    return std::any_of(records.begin(), records.end(),
                       [&type](const ListenerTargetVO& record) { return record.eventType == type; });
}

void checkFunction(Event& event);

// Uses the same order as the handlers: into priorities 2, 1, a new 2 goes to the front.
void insertListener(ListenerTargetVO record) {
    auto& records = s_Listeners[record.target.get()];
    const auto before = std::find_if(records.begin(), records.end(), [&record](const ListenerTargetVO& other) {
        return other.priority <= record.priority;
    });
    records.insert(before, std::move(record));
}

/// Calls the listeners of the event's current object that may run, as selected before the first call.
void checkFunction(Event& event) {
    // One function serves all targets and types, so the object whose listener is firing has to be
    // found through the event.
    const auto* target = dynamic_cast<const scene::DisplayObject*>(event.currentTarget());
    const auto found = s_Listeners.find(target);
    if (found == s_Listeners.end()) return;
    const bool run = !s_SpecificTarget || input_detail::isWithinSpecificTargets(target);
    // The records are copied because a listener may add or remove listeners and so change the
    // stored vector during the calls. One removed that way still gets this event.
    std::vector<ListenerTargetVO> selected;
    for (const ListenerTargetVO& record : found->second) {
        if (record.eventType == event.type() && (run || record.skipChecks)) selected.push_back(record);
    }
    for (const ListenerTargetVO& record : selected) {
        // Checked before each call, so the listener that asked for the stop finishes first. With
        // A, B and C due and A asking, B's turn passes the stop on to the event, clears the mark
        // and returns, and neither B nor C runs.
        if (s_StoppedEvent == &event) {
            event.stopPropagation();
            s_StoppedEvent = nullptr;
            return;
        }
        if (const Ref<Object> receiver = record.receiver.lock()) record.eventFunction(*receiver, event);
    }
}

}  // namespace

namespace input_detail {

void insertWaitingTargetListeners() {
    while (!s_ListenersReadyToAdd.empty()) {
        ListenerTargetVO record = std::move(s_ListenersReadyToAdd.front());
        s_ListenersReadyToAdd.pop_front();
        insertListener(std::move(record));
    }
}

// Climbs from the object through its parents, so a target itself counts as well as anything nested
// in it. Null gives false.
bool isWithinSpecificTargets(const scene::DisplayObject* object) {
    for (const scene::DisplayObject* up = object; up; up = up->parent().get()) {
        if (std::any_of(s_SpecificTargets.begin(), s_SpecificTargets.end(),
                        [up](const Ref<scene::DisplayObject>& target) { return target.get() == up; })) {
            return true;
        }
    }
    return false;
}

}  // namespace input_detail

void InputManager::addTargetListener(const Ref<scene::DisplayObject>& target, const std::string& eventType,
                                     Object& receiver, Callback<void(Object&, Event&)> func,
                                     const TargetListenerOptions& options) {
    if (!target) return;
    auto& records = s_Listeners[target.get()];
    // For the same target, type and receiver the first registration stays, and the new function
    // and options are ignored.
    if (std::any_of(records.begin(), records.end(), [&](const ListenerTargetVO& record) {
            return record.eventType == eventType && record.receiverKey == &receiver;
        })) {
        return;
    }
    // The scene needs checkFunction only once per type on a target, since it then calls the
    // records of that type itself.
    if (!hasType(records, eventType)) target->addEventListener(eventType, &checkFunction);
    // The lookup above creates an empty entry for a new target. It is dropped here and made again
    // on insertion, so `records` must not be used after this line.
    if (records.empty()) s_Listeners.erase(target.get());
    s_ListenersReadyToAdd.push_back(
        {target, eventType, Weak<Object>(&receiver), &receiver, std::move(func), options.skipChecks, options.priority});
    if (!input_detail::s_IsProcessingEvent) input_detail::insertWaitingTargetListeners();
}

void InputManager::removeEventListener(const Ref<scene::DisplayObject>& target, const std::string& eventType,
                                       const Object* receiver) {
    if (input_detail::s_IsProcessingEvent) {
        throw std::logic_error("Trying to remove event listener in input manager while processing an event");
    }
    if (!target) return;
    const auto found = s_Listeners.find(target.get());
    if (found == s_Listeners.end()) return;
    auto& records = found->second;
    for (auto it = records.begin(); it != records.end();) {
        if (!matches(*it, eventType, receiver)) {
            ++it;
            continue;
        }
        // Copied first, because erasing the record destroys its string.
        const std::string removedType = it->eventType;
        it = records.erase(it);
        // The scene's listener goes only with the last record of its type. Of two click listeners,
        // removing one leaves it in place for the other.
        if (!hasType(records, removedType)) target->removeEventListener(removedType, &checkFunction);
    }
    if (records.empty()) s_Listeners.erase(found);
}

void InputManager::removeAllListeners(const Ref<scene::DisplayObject>& target, bool recursive) {
    if (!target) return;
    // With no type or receiver given, all the target's records match. The refusal during event
    // processing applies here too.
    removeEventListener(target);
    if (!recursive) return;
    if (const auto* container = dynamic_cast<const scene::Container*>(target.get())) {
        for (const Ref<scene::DisplayObject>& child : container->children()) removeAllListeners(child, true);
    }
}

// Sees inserted listeners only. One added while handlers run is not reported until the outermost
// event is done.
bool InputManager::hasEventListener(const Ref<scene::DisplayObject>& target, const std::string& eventType,
                                    const Object* receiver) {
    if (!target) return false;
    const auto found = s_Listeners.find(target.get());
    if (found == s_Listeners.end()) return false;
    return std::any_of(found->second.begin(), found->second.end(),
                       [&](const ListenerTargetVO& record) { return matches(record, eventType, receiver); });
}

void InputManager::stopPropagation(Event& event) {
    // Only marks the event. checkFunction acts on the mark when the next listener is due.
    s_StoppedEvent = &event;
}

void InputManager::setSpecificTargets(const std::vector<Ref<scene::DisplayObject>>& targets) {
    // The mode turns on even for an empty list. The targets are held strongly until
    // clearSpecificTargets releases them.
    s_SpecificTarget = true;
    s_SpecificTargets.insert(s_SpecificTargets.end(), targets.begin(), targets.end());
}

void InputManager::clearSpecificTargets() {
    s_SpecificTarget = false;
    s_SpecificTargets.clear();
}

bool InputManager::specificTarget() {
    return s_SpecificTarget;
}

}  // namespace driftkin
