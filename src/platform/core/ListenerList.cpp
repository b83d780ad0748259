/*
 * Keeps listeners sorted by priority and calls them from a copy of the list. The copy shares the
 * `Listener` objects with the list, so a `removed` flag set during a call is seen by a `dispatch`
 * under way. Listeners with a dead receiver stop counting at once, but stay stored until a later
 * `add` or removal drops them.
 */
#include "platform/core/ListenerList.h"

#include <algorithm>
#include <exception>

namespace driftkin::detail {

struct ListenerList::Listener {
    ListenerKey key;
    Weak<Object> receiver;
    Call call;
    int priority = 0;
    bool removed = false;

    // The raw pointer in the key only tells whether a receiver was given; the weak one tells
    // whether it still lives.
    bool isLive() const { return !removed && (!key.receiver || receiver); }
    bool is(const ListenerKey& other) const {
        // Without `isLive`, a new object at a dead receiver's address could match the old entry.
        return isLive() && key.hasIdentity && key.method == other.method && key.receiver == other.receiver;
    }
};

void ListenerList::add(const ListenerKey& key, Call call, int priority) {
    // The first registration wins and keeps its priority.
    if (contains(key)) return;
    removeIf([](const Listener& listener) { return !listener.isLive(); });
    // Stops at the first lower priority: adding 3 to 5, 3, 0 gives 5, 3, 3, 0 with the new one
    // third.
    const auto place = std::ranges::find_if(m_Listeners, [&](const auto& other) { return other->priority < priority; });
    m_Listeners.insert(place, std::make_shared<Listener>(Listener{key, key.receiver, std::move(call), priority}));
}

void ListenerList::remove(const ListenerKey& key) {
    removeIf([&](const Listener& listener) { return listener.is(key); });
}

void ListenerList::removeReceiver(const Object& receiver) {
    // Also reaches lambdas, which `remove` cannot match.
    removeIf([&](const Listener& listener) { return listener.receiver == &receiver; });
}

void ListenerList::clear() {
    removeIf([](const Listener&) { return true; });
}

void ListenerList::moveTo(ListenerList& other) {
    for (auto& listener : std::exchange(m_Listeners, {})) {
        if (!other.contains(listener->key)) other.m_Listeners.push_back(std::move(listener));
    }
    // Being stable, it puts the moved listeners behind those of equal priority that were already
    // there.
    std::ranges::stable_sort(other.m_Listeners, std::greater{}, &Listener::priority);
}

void ListenerList::removeIf(const std::function<bool(const Listener&)>& matches) {
    std::erase_if(m_Listeners, [&](const auto& listener) {
        listener->removed = matches(*listener);
        return listener->removed;
    });
}

bool ListenerList::contains(const ListenerKey& key) const {
    return std::ranges::any_of(m_Listeners, [&](const auto& listener) { return listener->is(key); });
}

std::size_t ListenerList::size() const {
    return std::ranges::count_if(m_Listeners, [](const auto& listener) { return listener->isLive(); });
}

void ListenerList::dispatch(void* arguments, const bool* stopped) const {
    // A copy, because a listener may change or destroy this list.
    const auto listeners = m_Listeners;
    for (const auto& listener : listeners) {
        if (stopped && *stopped) return;
        if (listener->isLive()) listener->call(arguments);
    }
}

void ListenerList::emit(void* arguments) const {
    const auto listeners = m_Listeners;
    std::exception_ptr firstError;
    for (const auto& listener : listeners) {
        if (listener->key.receiver && !listener->receiver) continue;
        try {
            listener->call(arguments);
        } catch (...) {
            if (!firstError) firstError = std::current_exception();
        }
    }
    if (firstError) std::rethrow_exception(firstError);
}

}  // namespace driftkin::detail
