/*
 * Holds data of varying kinds behind one type and copies the larger ones only when needed. Bools
 * and numbers sit in m_Number; text, bytes, lists, maps and objects sit behind a shared pointer,
 * which contents reads and ownContents makes private before a change. A ValueMap keeps its entries
 * in the order they were added and, once it is long enough, an index from key to position that
 * must follow each insertion and removal.
 */
#include "platform/core/Value.h"

#include <algorithm>
#include <cmath>

#include "platform/core/ClassInfo.h"
#include "platform/core/Numbers.h"

namespace driftkin {
namespace {

constexpr std::size_t kLongestUnindexedMap = 24;

std::string joined(const ValueList& list) {
    std::string text;
    // Lists inside are joined the same way, so [1,[2,3]] gives "1,2,3", and a null leaves an empty
    // place.
    for (std::size_t i = 0; i < list.size(); ++i) text += (i > 0 ? "," : "") + list[i].asText();
    return text;
}

}  // namespace

Value::Value(std::string text) : m_Kind(kText), m_Contents(std::make_shared<std::string>(std::move(text))) {}
Value::Value(std::string_view text) : Value(std::string(text)) {}
Value::Value(const char* text) : Value(text ? Value(std::string(text)) : Value()) {}
Value::Value(Bytes bytes) : m_Kind(kBytes), m_Contents(std::make_shared<Bytes>(std::move(bytes))) {}
Value::Value(ValueList list) : m_Kind(kList), m_Contents(std::make_shared<ValueList>(std::move(list))) {}
Value::Value(ValueMap map) : m_Kind(kMap), m_Contents(std::make_shared<ValueMap>(std::move(map))) {}
// A null pointer becomes the null kind, so code that meets kObject, such as asText, uses the
// object without a test.
Value::Value(Object* object)
    : m_Kind(object ? kObject : kNull), m_Contents(object ? std::make_shared<Ref<Object>>(object) : nullptr) {}

template <class T>
const T& Value::contents(Kind kind) const {
    // One shared empty T, so that a reference can be returned even when the kind does not match.
    static const T none{};
    return m_Kind == kind ? *static_cast<const T*>(m_Contents.get()) : none;
}

template <class T>
T& Value::ownContents(Kind kind) {
    // Another kind yields the empty contents, so editing a number as a list replaces it with an
    // empty list. Contents that another Value shares are copied first, so the change does not show
    // there.
    if (m_Kind != kind || m_Contents.use_count() > 1) *this = Value(contents<T>(kind));
    return *static_cast<T*>(m_Contents.get());
}

const char* Value::kindName() const {
    // Indexed by m_Kind, so the order must match that of Kind.
    static constexpr const char* kNames[] = {"null", "bool", "number", "text", "bytes", "list", "map", "object"};
    return kNames[m_Kind];
}

bool Value::asBool() const {
    switch (m_Kind) {
        case kNull: return false;
        case kBool:
        case kNumber: return m_Number != 0 && !std::isnan(m_Number);
        // Text counts as true unless it is empty, so "false" and "0" are true.
        case kText: return !contents<std::string>(kText).empty();
        default: return true;
    }
}

double Value::asNumber() const {
    if (isText()) return parseNumber(contents<std::string>(kText));
    return isNull() || isBool() || isNumber() ? m_Number : kNaN;
}

int Value::asInt() const {
    return toInt(asNumber());
}

std::uint32_t Value::asUint() const {
    return toUint(asNumber());
}

std::int64_t Value::asInt64() const {
    return toInt64(asNumber());
}

std::string Value::asText() const {
    switch (m_Kind) {
        case kNull: return "";
        case kBool: return m_Number != 0 ? "true" : "false";
        case kNumber: return numberToText(m_Number);
        case kText: return contents<std::string>(kText);
        // Both calls pick the overload that returns a reference, so the two iterators belong to
        // the same bytes.
        case kBytes: return {bytes().begin(), bytes().end()};
        case kList: return joined(list());
        case kMap: return "[object Object]";
        default: return "[object " + heldObject()->className() + "]";
    }
}

const Bytes& Value::bytes() const& {
    return contents<Bytes>(kBytes);
}

// For a temporary, such as what operator[] returns: a copy, because a reference could die with it.
Bytes Value::bytes() const&& {
    return contents<Bytes>(kBytes);
}

const ValueList& Value::list() const& {
    return contents<ValueList>(kList);
}

ValueList Value::list() const&& {
    return contents<ValueList>(kList);
}

const ValueMap& Value::map() const& {
    return contents<ValueMap>(kMap);
}

ValueMap Value::map() const&& {
    return contents<ValueMap>(kMap);
}

Object* Value::heldObject() const {
    return contents<Ref<Object>>(kObject).get();
}

std::size_t Value::size() const {
    return isList() ? list().size() : map().size();
}

bool Value::has(std::string_view key) const {
    return isObject() ? heldObject()->classInfo().find(key) != nullptr : map().contains(key);
}

const Value Value::operator[](std::string_view key) const {
    if (!isObject()) return map().get(key);
    const Member* member = heldObject()->classInfo().find(key);
    return member ? member->get(*heldObject()) : Value();
}

const Value Value::operator[](std::size_t index) const {
    return index < list().size() ? list()[index] : Value();
}

ValueList& Value::editList() {
    return ownContents<ValueList>(kList);
}

ValueMap& Value::editMap() {
    return ownContents<ValueMap>(kMap);
}

bool Value::operator==(const Value& other) const {
    if (m_Kind != other.m_Kind) return false;
    switch (m_Kind) {
        case kText: return contents<std::string>(kText) == other.contents<std::string>(kText);
        case kBytes: return bytes() == other.bytes();
        case kList: return std::ranges::equal(list(), other.list());
        case kMap: return map() == other.map();
        case kObject: return heldObject() == other.heldObject();
        default: return m_Number == other.m_Number;
    }
}

ValueMap::ValueMap(std::initializer_list<Entry> entries) {
    // A repeated key keeps its first place and takes the last value.
    for (const auto& [key, value] : entries) set(key, value);
}

const Value* ValueMap::find(std::string_view key) const {
    if (!m_Positions.empty()) {
        const auto found = m_Positions.find(std::string(key));
        return found == m_Positions.end() ? nullptr : &m_Entries[found->second].second;
    }
    for (const Entry& entry : m_Entries) {
        if (entry.first == key) return &entry.second;
    }
    return nullptr;
}

const Value& ValueMap::get(std::string_view key) const {
    static const Value null;
    const Value* value = find(key);
    return value ? *value : null;
}

Value& ValueMap::edit(std::string_view key) {
    if (const Value* value = find(key)) return const_cast<Value&>(*value);
    m_Entries.emplace_back(std::string(key), Value());
    indexNewEntries();
    // Entries may move when others are added or erased, so the reference is for use at once.
    return m_Entries.back().second;
}

ValueMap& ValueMap::set(std::string_view key, Value value) {
    edit(key) = std::move(value);
    return *this;
}

bool ValueMap::erase(std::string_view key) {
    const auto found = std::ranges::find(m_Entries, key, &Entry::first);
    if (found == m_Entries.end()) return false;
    m_Entries.erase(found);
    // Entries after the erased one have moved down by one, so the positions are made anew. Going
    // from 25 entries to 24 leaves the index empty, and find scans again.
    m_Positions.clear();
    indexNewEntries();
    return true;
}

void ValueMap::indexNewEntries() {
    if (size() <= kLongestUnindexedMap) return;
    // The index covers the first entries without gaps, so its size tells where to go on: adding
    // the 25th entry indexes all 25, adding the 26th only that one. This relies on keys being
    // unique.
    for (std::size_t i = m_Positions.size(); i < size(); ++i) m_Positions.emplace(m_Entries[i].first, i);
}

bool ValueMap::operator==(const ValueMap& other) const {
    // Order does not count. With equal sizes and unique keys, looking one way is enough.
    return size() == other.size() && std::ranges::all_of(m_Entries, [&](const Entry& entry) {
               const Value* value = other.find(entry.first);
               return value && *value == entry.second;
           });
}

}  // namespace driftkin
