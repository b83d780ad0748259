#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/ClassInfo.h"
#include "platform/core/Value.h"

// Conversions between C++ types and `Value`. Numbers, truth values and texts convert freely, because the wire sends one
// for another; a list, a map or an object of the wrong shape throws `ValueError`. To cover another type, specialise
// `ValueTraits` with `kType`, `to` and `from`.

namespace driftkin {

template <class T>
Value toValue(const T& data) {
    return ValueTraits<T>::to(data);
}

/// The stored members of an object, as a map that carries the alias of its class.
ValueMap storedMembersOf(Object& object);
/// Sets every stored member that the map names, and passes over the other keys.
void assignMembers(Object& object, const ValueMap& values);

namespace detail {

/// Null passes for any kind.
void requireKind(const Value& value, Value::Kind kind, const char* expected);
/// The value's object when it is of the class; for a map, a new instance filled from it.
Ref<Object> objectFrom(const Value& value, const ClassInfo& info);
/// An empty list in the stored form that suits its elements.
ValueList emptyListOf(const TypeInfo& element);

template <class T>
constexpr TypeInfo::Kind numberKind() {
    if constexpr (std::is_enum_v<T>) return TypeInfo::kInt;
    if (std::is_same_v<T, bool>) return TypeInfo::kBool;
    if (std::is_floating_point_v<T> || sizeof(T) > sizeof(int)) return TypeInfo::kReal;
    return std::is_signed_v<T> ? TypeInfo::kInt : TypeInfo::kUint;
}

template <class T>
struct ObjectTraits {
    static constexpr TypeInfo kType{.kind = TypeInfo::kObject, .objectClass = &classOf<std::remove_const_t<T>>};
    static Value to(const Ref<T>& object) { return object; }
    static Ref<T> from(const Value& value) { return refCast<T>(objectFrom(value, kType.objectClass())); }
};

template <class Map>
struct MapTraits {
    using Element = ValueTraits<typename Map::mapped_type>;
    static constexpr TypeInfo kType{.kind = TypeInfo::kMap, .element = &Element::kType};

    static Value to(const Map& entries) {
        ValueMap map;
        for (const auto& [key, entry] : entries) map.set(Value(key).asText(), Element::to(entry));
        return map;
    }
    static Map from(const Value& value) {
        requireKind(value, Value::kMap, "a map");
        Map entries;
        for (const auto& [key, entry] : value.map()) {
            entries.emplace(Value(key).as<typename Map::key_type>(), Element::from(entry));
        }
        return entries;
    }
};

}  // namespace detail

template <class T>
    requires std::is_arithmetic_v<T> || std::is_enum_v<T>
struct ValueTraits<T> {
    static constexpr TypeInfo kType{.kind = detail::numberKind<T>()};
    static Value to(T number) { return number; }
    static T from(const Value& value) {
        if constexpr (std::is_same_v<T, bool>) {
            return value.asBool();
        } else if constexpr (std::is_floating_point_v<T>) {
            return static_cast<T>(value.asNumber());
        } else {
            return static_cast<T>(value.asInt64());
        }
    }
};

template <>
struct ValueTraits<std::string> {
    static constexpr TypeInfo kType{.kind = TypeInfo::kText};
    static Value to(const std::string& text) { return text; }
    static std::string from(const Value& value) { return value.asText(); }
};

template <>
struct ValueTraits<const char*> : ValueTraits<std::string> {};

template <>
struct ValueTraits<Bytes> {
    static constexpr TypeInfo kType{.kind = TypeInfo::kBytes};
    static Value to(const Bytes& bytes) { return bytes; }
    static Bytes from(const Value& value) {
        detail::requireKind(value, Value::kBytes, "bytes");
        return value.bytes();
    }
};

template <>
struct ValueTraits<Value> {
    static constexpr TypeInfo kType{.kind = TypeInfo::kAny};
    static Value to(const Value& value) { return value; }
    static Value from(const Value& value) { return value; }
};

template <>
struct ValueTraits<ValueList> {
    static constexpr TypeInfo kType{.kind = TypeInfo::kList, .element = &ValueTraits<Value>::kType};
    static Value to(const ValueList& list) { return list; }
    static ValueList from(const Value& value) {
        detail::requireKind(value, Value::kList, "a list");
        return value.list();
    }
};

template <>
struct ValueTraits<ValueMap> {
    static constexpr TypeInfo kType{.kind = TypeInfo::kMap, .element = &ValueTraits<Value>::kType};
    static Value to(const ValueMap& map) { return map; }
    static ValueMap from(const Value& value) {
        detail::requireKind(value, Value::kMap, "a map");
        return value.map();
    }
};

template <class T>
struct ValueTraits<Ref<T>> : detail::ObjectTraits<T> {};
template <class T>
struct ValueTraits<Weak<T>> : detail::ObjectTraits<T> {};
template <class T>
struct ValueTraits<T*> : detail::ObjectTraits<T> {};

template <class T>
struct ValueTraits<std::vector<T>> {
    static constexpr TypeInfo kType{.kind = TypeInfo::kList, .element = &ValueTraits<T>::kType};

    static Value to(const std::vector<T>& entries) {
        ValueList list = detail::emptyListOf(*kType.element);
        for (const auto& entry : entries) list.push_back(ValueTraits<T>::to(entry));
        return list;
    }
    static std::vector<T> from(const Value& value) {
        detail::requireKind(value, Value::kList, "a list");
        std::vector<T> entries;
        for (const Value& entry : value.list()) entries.push_back(ValueTraits<T>::from(entry));
        return entries;
    }
};

template <class Key, class T, class Order>
struct ValueTraits<std::map<Key, T, Order>> : detail::MapTraits<std::map<Key, T, Order>> {};

template <class T>
struct ValueTraits<std::optional<T>> {
    static constexpr TypeInfo kType = ValueTraits<T>::kType;
    static Value to(const std::optional<T>& data) { return data ? ValueTraits<T>::to(*data) : Value(); }
    static std::optional<T> from(const Value& value) {
        return value.isNull() ? std::nullopt : std::optional<T>(ValueTraits<T>::from(value));
    }
};

}  // namespace driftkin
