#pragma once

#include <concepts>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/ListenerList.h"

namespace driftkin {

struct ListenerOptions {
    /// Higher priorities hear an event first; equal ones in the order added.
    int priority = 0;
    /// Hears the events of descendants on their way down, instead of at the target or on their way up.
    bool useCapture = false;
};

namespace detail {

[[noreturn]] void throwWrongEventClass(const Event& event);

/// Hands an event to a listener as the class that the listener asks for.
struct EventArgument {
    Event& event;

    template <std::derived_from<Event> E>
    operator E&() const {
        E* typed = dynamic_cast<E*>(&event);
        if (!typed) throwWrongEventClass(event);
        return *typed;
    }
};

}  // namespace detail

/// An object that announces events by name.
///
/// A listener takes the event, as a reference to its class or a base of it, or nothing. It holds its receiver weakly
/// and is identified by receiver and method: adding it twice adds it once, and the same pair removes it.
class EventDispatcher : public Object {
public:
    EventDispatcher() = default;
    /// A copy starts without listeners.
    EventDispatcher(const EventDispatcher& other) : Object(other) {}
    EventDispatcher& operator=(const EventDispatcher&) { return *this; }

    /// `method` may be a lambda, which is then called only while the receiver lives and so may capture it.
    template <class Receiver, class Method>
        requires std::is_class_v<Receiver>
    void addEventListener(std::string_view type, Receiver* receiver, Method method, ListenerOptions options = {}) {
        addListener(type, detail::ListenerKey::of(detail::objectOf(receiver), method), options,
                    [receiver, method](void* event) mutable {
                        detail::EventArgument argument{*static_cast<Event*>(event)};
                        detail::callListener(receiver, method, argument);
                    });
    }
    /// For a static function, or a lambda that listens as long as the dispatcher lives.
    template <class Function>
    void addEventListener(std::string_view type, Function function, ListenerOptions options = {}) {
        static_assert(!std::is_member_function_pointer_v<Function>, "a method needs its receiver");
        addEventListener(type, static_cast<Object*>(nullptr), std::move(function), options);
    }

    template <class Receiver, class Method>
        requires std::is_class_v<Receiver>
    void removeEventListener(std::string_view type, Receiver* receiver, Method method, bool useCapture = false) {
        removeListener(type, detail::ListenerKey::of(detail::objectOf(receiver), method), useCapture);
    }
    template <class Function>
        requires std::is_function_v<Function>
    void removeEventListener(std::string_view type, Function* function, bool useCapture = false) {
        removeListener(type, detail::ListenerKey::of(nullptr, function), useCapture);
    }
    /// Removes every listener of the type, or of all types.
    void removeEventListeners(std::string_view type = {});
    void removeEventListenersOf(const Object& receiver);
    /// Hands every listener over to an object that takes this one's place.
    void moveEventListenersTo(EventDispatcher& successor);
    bool hasEventListener(std::string_view type) const;

    /// False when a listener prevented the default. A listener may pass the event it got on to another dispatcher.
    bool dispatchEvent(Event& event);
    bool dispatchEvent(Event&& event) { return dispatchEvent(event); }
    bool dispatchEventWith(const std::string& type, bool bubbles = false) {
        return dispatchEvent(Event(type, bubbles));
    }

protected:
    /// The next object on an event's way up a tree.
    virtual EventDispatcher* eventParent() const { return nullptr; }
    /// A listener of the type has been added, or handed over from another dispatcher.
    virtual void onListening(std::string_view /*type*/) {}

private:
    struct Channel {
        std::string type;
        bool capture = false;
        detail::ListenerList listeners;
    };

    detail::ListenerList& listenersFor(std::string_view type, bool capture);
    void addListener(std::string_view type, const detail::ListenerKey& key, ListenerOptions options,
                     detail::ListenerList::Call call);
    void removeListener(std::string_view type, const detail::ListenerKey& key, bool capture);
    void deliver(Event& event, Event::Phase phase);

    std::vector<Channel> m_Channels;
};

}  // namespace driftkin
