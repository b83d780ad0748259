#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Ref.h"

namespace driftkin {

using Bytes = std::vector<std::uint8_t>;

class ValueList;
class ValueMap;

/// How a C++ type converts to and from `Value`; see Convert.h.
template <class T>
struct ValueTraits;

/// A value does not fit the type that is asked for.
struct ValueError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// Untyped data at a border: the wire, a data file, or a binding by name.
///
/// Copies are cheap and independent. Reading never fails: a missing entry is null, and the wrong kind converts or reads
/// as empty, so `reply["rows"][0]["id"].asInt()` is safe on any reply. A value without objects may cross threads.
class Value {
public:
    enum Kind { kNull, kBool, kNumber, kText, kBytes, kList, kMap, kObject };

    Value() = default;
    Value(std::nullptr_t) {}
    template <class T>
        requires std::is_arithmetic_v<T> || std::is_enum_v<T>
    Value(T number) : m_Kind(std::is_same_v<T, bool> ? kBool : kNumber), m_Number(static_cast<double>(number)) {}
    Value(std::string text);
    Value(std::string_view text);
    Value(const char* text);
    Value(Bytes bytes);
    Value(ValueList list);
    Value(ValueMap map);
    Value(Object* object);
    Value(Object& object) : Value(&object) {}
    template <detail::Handle H>
    Value(const H& handle) : Value(handle.object()) {}

    Kind kind() const { return m_Kind; }
    /// "null", "bool", "number", "text", "bytes", "list", "map" or "object", for messages.
    const char* kindName() const;
    bool isNull() const { return m_Kind == kNull; }
    bool isBool() const { return m_Kind == kBool; }
    bool isNumber() const { return m_Kind == kNumber; }
    bool isText() const { return m_Kind == kText; }
    bool isBytes() const { return m_Kind == kBytes; }
    bool isList() const { return m_Kind == kList; }
    bool isMap() const { return m_Kind == kMap; }
    bool isObject() const { return m_Kind == kObject; }

    /// False for null, false, 0, NaN and the empty text.
    bool asBool() const;
    /// Text is parsed, null is 0, and what has no number is NaN.
    double asNumber() const;
    int asInt() const;
    std::uint32_t asUint() const;
    std::int64_t asInt64() const;
    /// Null is the empty text; a list is its entries joined by commas.
    std::string asText() const;
    /// Converts to any type that has `ValueTraits`, or throws `ValueError`.
    template <class T>
    T as() const {
        return ValueTraits<T>::from(*this);
    }

    // A temporary hands out a copy, so that `for (const Value& row : reply["rows"].list())` is safe.
    const Bytes& bytes() const&;
    Bytes bytes() const&&;
    const ValueList& list() const&;
    ValueList list() const&&;
    const ValueMap& map() const&;
    ValueMap map() const&&;
    /// The object when there is one and it is a `T`, else null.
    template <class T = Object>
    Ref<T> object() const {
        return dynamic_cast<T*>(heldObject());
    }

    /// The entries of a list or a map; 0 for anything else.
    std::size_t size() const;
    /// Whether a map has the key, or an object lists the member.
    bool has(std::string_view key) const;
    /// A map's entry or an object's listed member. Constant, so that assigning to it does not compile: use `editMap`.
    const Value operator[](std::string_view key) const;
    const Value operator[](std::size_t index) const;

    /// For changing the contents; a value of another kind becomes an empty list or map first.
    ValueList& editList();
    ValueMap& editMap();

    /// Compares contents, and objects by identity. The order of a map's keys does not count.
    bool operator==(const Value& other) const;

private:
    Object* heldObject() const;
    template <class T>
    const T& contents(Kind kind) const;
    template <class T>
    T& ownContents(Kind kind);

    Kind m_Kind = kNull;
    double m_Number = 0;
    std::shared_ptr<void> m_Contents;
};

/// The entries of a list, and the form in which AMF3 stores it.
class ValueList : public std::vector<Value> {
public:
    enum Form { kArray, kIntVector, kUintVector, kNumberVector, kObjectVector };

    using std::vector<Value>::vector;

    Form form = kArray;
    /// The alias of the element class of an object vector; empty for any class.
    std::string elementAlias;
};

/// A list of exactly these entries. Unlike braces, `listOf(list)` always nests.
template <class... Entries>
ValueList listOf(Entries&&... entries) {
    ValueList list;
    (list.emplace_back(std::forward<Entries>(entries)), ...);
    return list;
}

/// Text keys and their values, in the order in which the keys were first set.
class ValueMap {
public:
    using Entry = std::pair<std::string, Value>;
    enum Form { kPlainObject, kDictionary, kAssociativeArray };

    ValueMap() = default;
    ValueMap(std::initializer_list<Entry> entries);

    const Value* find(std::string_view key) const;
    bool contains(std::string_view key) const { return find(key) != nullptr; }
    /// Null when the key is missing.
    const Value& get(std::string_view key) const;
    const Value& operator[](std::string_view key) const { return get(key); }
    /// Adds a null entry when the key is missing.
    Value& edit(std::string_view key);
    ValueMap& set(std::string_view key, Value value);
    bool erase(std::string_view key);

    std::size_t size() const { return m_Entries.size(); }
    bool empty() const { return m_Entries.empty(); }
    std::vector<Entry>::const_iterator begin() const { return m_Entries.begin(); }
    std::vector<Entry>::const_iterator end() const { return m_Entries.end(); }

    bool operator==(const ValueMap& other) const;

    /// How AMF3 stores the map.
    Form form = kPlainObject;
    /// The stored class name, when the map stands for a typed record.
    std::string alias;

private:
    void indexNewEntries();

    std::vector<Entry> m_Entries;
    /// Kept only for maps that are too long to search.
    std::unordered_map<std::string, std::size_t> m_Positions;
};

}  // namespace driftkin
