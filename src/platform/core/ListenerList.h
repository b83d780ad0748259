#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/core/Ref.h"

namespace driftkin::detail {

/// What makes two listeners the same: the receiver and the method. A lambda has no identity and equals nothing.
struct ListenerKey {
    Object* receiver = nullptr;
    std::array<std::uintptr_t, 2> method{};
    bool hasIdentity = false;

    template <class Method>
    static ListenerKey of(Object* receiver, const Method& method) {
        ListenerKey key{receiver};
        if constexpr (std::is_member_function_pointer_v<Method> || std::is_pointer_v<Method>) {
            std::memcpy(key.method.data(), &method, sizeof method);
            key.hasIdentity = true;
        }
        return key;
    }
};

/// The listeners of one signal or event type, by falling priority and then in the order added.
///
/// A listener added during a dispatch waits for the next one; one removed during a dispatch is not called any more.
class ListenerList {
public:
    using Call = std::function<void(void* arguments)>;

    void add(const ListenerKey& key, Call call, int priority = 0);
    void remove(const ListenerKey& key);
    void removeReceiver(const Object& receiver);
    void clear();
    void moveTo(ListenerList& other);
    bool contains(const ListenerKey& key) const;
    /// Listeners whose receiver is gone do not count.
    std::size_t size() const;
    /// Ends early when a listener sets `*stopped`.
    void dispatch(void* arguments, const bool* stopped = nullptr) const;
    /// Calls everyone listening when it began, even those removed meanwhile, and then throws the first error that a
    /// listener raised, so that one failing listener keeps none of the others from hearing.
    void emit(void* arguments) const;

private:
    struct Listener;
    void removeIf(const std::function<bool(const Listener&)>& matches);

    std::vector<std::shared_ptr<Listener>> m_Listeners;
};

/// Calls with the arguments, or without any if the function takes none.
template <class Function, class... Args>
void callWithOrWithout(Function& function, Args&... args) {
    if constexpr (std::is_invocable_v<Function&>) {
        function();
    } else {
        function(args...);
    }
}

/// The same for a method of `receiver`. A lambda stands for itself: the receiver only decides how long it listens.
template <class Receiver, class Method, class... Args>
void callListener(Receiver* receiver, Method& method, Args&... args) {
    if constexpr (!std::is_member_function_pointer_v<Method>) {
        callWithOrWithout(method, args...);
    } else if constexpr (std::is_invocable_v<Method&, Receiver*>) {
        (receiver->*method)();
    } else {
        (receiver->*method)(args...);
    }
}

}  // namespace driftkin::detail
