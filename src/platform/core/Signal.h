#pragma once

#include <tuple>

#include "platform/core/ListenerList.h"

namespace driftkin {

/// A typed list of listeners. Each takes the signal's arguments or none, and holds its receiver weakly.
///
/// Listeners added or removed while the signal is being dispatched take part from the next dispatch on. An error that
/// a listener raises reaches the dispatcher once every listener has run.
template <class... Args>
class Signal {
public:
    template <class Receiver, class Method>
    void add(Receiver* receiver, Method method) {
        m_Listeners.add(detail::ListenerKey::of(detail::objectOf(receiver), method),
                        [receiver, method](void* arguments) mutable {
                            std::apply([&](auto&... args) { detail::callListener(receiver, method, args...); },
                                       *static_cast<Arguments*>(arguments));
                        });
    }
    /// For a static function, or a lambda that listens as long as the signal lives.
    template <class Function>
    void add(Function function) {
        static_assert(!std::is_member_function_pointer_v<Function>, "a method needs its receiver");
        add(static_cast<Object*>(nullptr), std::move(function));
    }

    template <class Receiver, class Method>
    void remove(Receiver* receiver, Method method) {
        m_Listeners.remove(detail::ListenerKey::of(detail::objectOf(receiver), method));
    }
    template <class Function>
    void remove(Function* function) {
        m_Listeners.remove(detail::ListenerKey::of(nullptr, function));
    }
    void removeListenersOf(const Object& receiver) { m_Listeners.removeReceiver(receiver); }
    void removeAll() { m_Listeners.clear(); }
    std::size_t numListeners() const { return m_Listeners.size(); }

    void dispatch(Args... args) const {
        Arguments arguments{args...};
        m_Listeners.emit(&arguments);
    }

private:
    using Arguments = std::tuple<Args&...>;

    detail::ListenerList m_Listeners;
};

}  // namespace driftkin
