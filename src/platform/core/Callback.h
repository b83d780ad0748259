#pragma once

#include <functional>
#include <type_traits>

#include "platform/core/Ref.h"

namespace driftkin {

/// A function to call later. Make one with `completion` or `weakly`; never store a lambda that captures a bare `this`.
template <class Signature = void()>
using Callback = std::function<Signature>;

namespace detail {

/// Calls with the caller's arguments followed by the bound ones, or with the bound ones alone if that is all it takes.
template <class Method, class Receiver, class... Bound>
struct BoundCall {
    template <class... Args>
    static decltype(auto) run(const Method& method, Receiver& receiver, const Bound&... bound, Args&&... args) {
        if constexpr (std::is_invocable_v<const Method&, Receiver&, Args..., const Bound&...>) {
            return std::invoke(method, receiver, std::forward<Args>(args)..., bound...);
        } else {
            return std::invoke(method, receiver, bound...);
        }
    }
};

}  // namespace detail

/// A callback that keeps its receiver alive, for an answer that must arrive: a reply, a load, a dialog's result.
/// `method` may also be a lambda whose first parameter is the receiver.
template <class Receiver, class Method, class... Bound>
auto completion(Receiver* receiver, Method method, Bound... bound) {
    return [held = Ref<Receiver>(receiver), method, bound...](auto&&... args) -> decltype(auto) {
        return detail::BoundCall<Method, Receiver, Bound...>::run(method, *held, bound...,
                                                                  std::forward<decltype(args)>(args)...);
    };
}

/// A callback that does nothing, or gives a default result, once its receiver is gone.
template <class Receiver, class Method, class... Bound>
auto weakly(Receiver* receiver, Method method, Bound... bound) {
    return [held = Weak<Receiver>(receiver), method, bound...](auto&&... args) {
        using Call = detail::BoundCall<Method, Receiver, Bound...>;
        using Result =
            std::decay_t<decltype(Call::run(method, *held, bound..., std::forward<decltype(args)>(args)...))>;
        if (!held) return Result();
        return Call::run(method, *held, bound..., std::forward<decltype(args)>(args)...);
    };
}

template <class Receiver, class Method, class... Bound>
auto completion(const Ref<Receiver>& receiver, Method method, Bound... bound) {
    return completion(&*receiver, method, std::move(bound)...);
}

template <class Receiver, class Method, class... Bound>
auto weakly(const Ref<Receiver>& receiver, Method method, Bound... bound) {
    return weakly(&*receiver, method, std::move(bound)...);
}

}  // namespace driftkin
