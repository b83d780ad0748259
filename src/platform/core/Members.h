#pragma once

#include <functional>
#include <type_traits>

#include "platform/core/Convert.h"

namespace driftkin {

/// Fills the member table of `T`, from its `static void describe(Members<T>&)`.
///
/// Fields and properties are stored and can be bound by name; getters and constants can only be bound.
template <class T>
class Members {
public:
    explicit Members(ClassInfo& info) : m_Info(info) {}

    /// Takes over the table of a base class.
    template <class Base>
    Members& include() {
        static_assert(std::is_base_of_v<Base, T>);
        detail::runDescribe(&Base::describe, m_Info);
        return *this;
    }

    template <class Field, class Owner>
    Members& field(const char* name, Field Owner::* field) {
        static_assert(!std::is_function_v<Field>, "list a function with getter() or property()");
        m_Info.add({name, &ValueTraits<Field>::kType,
                    [field](Object& object) { return ValueTraits<Field>::to(self(object).*field); },
                    [field](Object& object, const Value& value) { self(object).*field = value.as<Field>(); }});
        return *this;
    }

    /// `read` is a const method without arguments, a field, a static function, or a lambda that takes a `T&`. Screens
    /// bind members by names of their own, so what a getter runs must only read.
    template <class Read>
    Members& getter(const char* name, Read read) {
        static_assert(!std::is_member_function_pointer_v<Read> || std::is_invocable_v<Read, const T&>,
                      "a getter only reads: make it a const method");
        m_Info.add(readOnly(name, read));
        return *this;
    }

    /// A stored member that is reached through a pair of functions.
    template <class Read, class Write>
    Members& property(const char* name, Read read, Write write) {
        Member member = readOnly(name, read);
        member.set = [write](Object& object, const Value& value) {
            std::invoke(write, self(object), value.as<ResultOf<Read>>());
        };
        m_Info.add(std::move(member));
        return *this;
    }

    Members& constant(const char* name, Value value) {
        return getter(name, [value] { return value; });
    }

private:
    static T& self(Object& object) {
        if constexpr (requires { static_cast<T&>(object); }) {
            return static_cast<T&>(object);
        } else {
            return dynamic_cast<T&>(object);
        }
    }

    template <class Read>
    static decltype(auto) call(const Read& read, T& object) {
        if constexpr (std::is_invocable_v<const Read&, T&>) {
            return std::invoke(read, object);
        } else {
            return read();
        }
    }

    template <class Read>
    using RawResultOf = std::decay_t<decltype(call(std::declval<const Read&>(), std::declval<T&>()))>;
    /// A function that returns a reference to an object counts as returning a `Ref` to it.
    template <class Read>
    using ResultOf = std::conditional_t<std::is_base_of_v<Object, RawResultOf<Read>>, Ref<const RawResultOf<Read>>,
                                        RawResultOf<Read>>;

    template <class Read>
    static Member readOnly(const char* name, Read read) {
        using Traits = ValueTraits<ResultOf<Read>>;
        return {name, &Traits::kType, [read](Object& object) { return Traits::to(call(read, self(object))); }, {}};
    }

    ClassInfo& m_Info;
};

}  // namespace driftkin
