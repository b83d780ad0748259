/*
 * Turns AMF3 bytes into a `Value` by recursive descent: `read` takes a marker, answers simple
 * values itself and sends the rest through `readReferable`, which enters them in a table before
 * reading their contents. Strings, traits and those values each have a table of their own, filled
 * in order of arrival, and later references are indexes into them. One running total of memory and
 * one of depth cover the whole value, references included. Whatever breaks the format or a limit
 * ends in a `DecodeError` that gives the position.
 */
#include <bit>

#include "platform/codec/Amf3.h"
#include "platform/codec/Amf3Format.h"

namespace driftkin::amf3 {
namespace {

// References let a few bytes stand for a vast tree. So the reader adds up the memory that the value would take with
// each reference written out, and holds that to a budget which grows with the input.
constexpr std::size_t kBaseBudget = std::size_t{16} << 20;
constexpr std::size_t kBudgetPerByte = 256;
// Inputs from 2,031,616 bytes on get this much: (512 - 16) MiB / 256.
constexpr std::size_t kMaxBudget = std::size_t{512} << 20;

// The shape shared by objects of one kind: the names come once, and each object then gives its
// values in the same order.
struct Traits {
    std::string alias;
    std::vector<std::string> members;
    bool isDynamic = false;
    /// Null when instances are read as maps.
    const ClassInfo* type = nullptr;
};

/// A value that can be referred to.
struct TableEntry {
    /// Null while a list or a map is still being read.
    Value value;
    Marker marker = kUndefined;
    // What a reference adds to the memory spent, as if the value were written out again. Stays 0
    // for an `Object`.
    std::size_t cost = 0;
    // How many levels the value adds below the place that holds it, itself included.
    int height = 0;
};

class Reader {
public:
    Reader(std::span<const std::uint8_t> bytes, const DecodeOptions& options)
        : m_Bytes(bytes),
          m_Options(options),
          m_Budget(std::min(kMaxBudget, kBaseBudget + kBudgetPerByte * bytes.size())) {}

    Value read() {
        spend(sizeof(Value));
        const auto marker = static_cast<Marker>(readByte());
        switch (marker) {
            case kUndefined:
            case kNull: return {};
            case kFalse: return false;
            case kTrue: return true;
            case kInteger: return readInteger();
            case kDouble: return readDouble();
            case kString: return readString();
            default:
                if (marker > kDictionary) fail(fmt::format("unknown type marker {}", static_cast<int>(marker)));
                return readReferable(marker);
        }
    }

private:
    [[noreturn]] void fail(const std::string& reason) const {
        throw DecodeError(fmt::format("AMF3: {} at byte {}", reason, m_Position));
    }

    void spend(std::size_t cost) {
        m_Spent += cost;
        if (m_Spent > m_Budget) fail("the value is too large");
    }

    // Bounds the recursion as well, since a value's depth is checked before its contents are read:
    // 128 levels pass, the 129th fails.
    void reach(int depth) {
        if (depth > kMaxDepth) fail("the value is nested too deeply");
        m_Deepest = std::max(m_Deepest, depth);
    }

    // Compares with what is left instead of adding to the position, so a huge count cannot
    // overflow.
    void requireBytes(std::size_t count) const {
        if (count > m_Bytes.size() - m_Position) fail("the data is truncated");
    }

    std::span<const std::uint8_t> take(std::size_t count) {
        requireBytes(count);
        m_Position += count;
        return m_Bytes.subspan(m_Position - count, count);
    }

    std::uint8_t readByte() {
        requireBytes(1);
        return m_Bytes[m_Position++];
    }

    // Seven bits from each of up to three bytes, whose top bit says that another follows: 0x81
    // 0x00 gives 1 << 7 | 0 = 128.
    std::uint32_t readU29() {
        std::uint32_t number = 0;
        for (int i = 0; i < 3; ++i) {
            const std::uint8_t byte = readByte();
            number = number << 7 | (byte & 0x7F);
            if (byte < 0x80) return number;
        }
        // A fourth byte has no continuation bit and gives all eight bits, which makes 3 * 7 + 8 =
        // 29.
        return number << 8 | readByte();
    }

    // The upper half of the 29-bit range stands for negative numbers: 0x1FFFFFFF is 536870911, and
    // less 2^29 that is -1.
    int readInteger() {
        const auto number = static_cast<int>(readU29());
        return number > kMaxInteger ? number - static_cast<int>(kU29Limit) : number;
    }

    template <class T>
    T readBigEndian() {
        T bits = 0;
        for (const std::uint8_t byte : take(sizeof(T))) bits = bits << 8 | byte;
        return bits;
    }

    double readDouble() { return std::bit_cast<double>(readBigEndian<std::uint64_t>()); }

    std::string readText(std::size_t size) {
        const auto bytes = take(size);
        spend(size);
        return {reinterpret_cast<const char*>(bytes.data()), size};
    }

    std::string readString() {
        const std::uint32_t header = readU29();
        // An empty string takes no place in the table; entering it would shift every later index.
        if (header == kInline) return {};
        if (header & kInline) return m_Strings.emplace_back(readText(header >> 1));
        if (header >> 1 >= m_Strings.size()) fail("a reference to an unknown string");
        // The result is a copy, so a reference costs as much as the text.
        spend(m_Strings[header >> 1].size());
        return m_Strings[header >> 1];
    }

    Value readReferable(Marker marker) {
        const std::uint32_t header = readU29();
        if (!(header & kInline)) return followReference(marker, header >> 1);

        const std::size_t index = m_Table.size();
        // The place is taken before the contents are read, so an outer value has a lower index
        // than those inside it. The null value marks it as unfinished.
        m_Table.push_back({.marker = marker});
        const std::size_t spentBefore = m_Spent;
        // Starts the depth measurement afresh for this value alone; the outer maximum is merged
        // back in below.
        const int deepestBefore = std::exchange(m_Deepest, m_Depth);
        spend(sizeof(ValueMap) + sizeof(TableEntry));
        reach(++m_Depth);

        // Nested reads may make the table grow and move, so the entry is reached by index
        // afterwards, not by a reference kept across this call.
        Value value = marker == kObject ? readObject(header, index) : readContents(marker, header >> 1);

        --m_Depth;
        // An object is shared and never copied, so a reference to it costs nothing more.
        m_Table[index] = {value, marker, value.isObject() ? 0 : m_Spent - spentBefore, m_Deepest - m_Depth};
        reach(deepestBefore);
        return value;
    }

    // Charges the full cost and height again. With lists that each hold the previous one twice,
    // the cost doubles at each level, so a short input soon meets the budget.
    Value followReference(Marker marker, std::size_t index) {
        if (index >= m_Table.size()) fail("a reference to an unknown object");
        const TableEntry& entry = m_Table[index];
        if (entry.marker != marker) fail("a reference to an object of another type");
        // Only a list or map still being read has a null value here. Objects are entered early, so
        // they may form cycles.
        if (entry.value.isNull()) fail("a list or a map that contains itself");
        spend(entry.cost);
        reach(m_Depth + entry.height);
        return entry.value;
    }

    Value readContents(Marker marker, std::size_t count) {
        // A date's upper header bits are no length, so they must not reach the check below.
        if (marker == kDate) return readDouble();
        // Each element takes at least one byte, so a count beyond the remaining bytes is refused
        // before anything is allocated for it.
        requireBytes(count);
        switch (marker) {
            case kXmlDocument:
            case kXml: return readText(count);
            case kByteArray: return readByteArray(count);
            case kArray: return readArray(count);
            case kDictionary: return readDictionary(count);
            case kObjectVector: return readObjectVector(count);
            default: return readNumberVector(marker, count);
        }
    }

    Bytes readByteArray(std::size_t size) {
        spend(size);
        const auto bytes = take(size);
        return {bytes.begin(), bytes.end()};
    }

    ValueList readElements(std::size_t count) {
        ValueList list;
        while (list.size() < count) list.push_back(read());
        return list;
    }

    void put(ValueMap& map, const std::string& key, Value value) {
        spend(sizeof(std::string) + key.size());
        map.set(key, std::move(value));
    }

    // Named entries come first, up to an empty name. Without any the result is a list; otherwise
    // the dense part joins the map under its indexes, so one named entry "a" and two dense ones
    // give the keys a, 0 and 1.
    Value readArray(std::size_t count) {
        ValueMap named;
        for (std::string key = readString(); !key.empty(); key = readString()) put(named, key, read());
        if (named.empty()) return readElements(count);

        named.form = ValueMap::kAssociativeArray;
        for (std::size_t i = 0; i < count; ++i) put(named, std::to_string(i), read());
        return named;
    }

    ValueMap readDictionary(std::size_t count) {
        readByte();  // Whether the keys are weak.
        ValueMap map;
        map.form = ValueMap::kDictionary;
        for (std::size_t i = 0; i < count; ++i) {
            const Value key = read();
            // Keys end up as text in the map, so only kinds with a plain text form are accepted.
            if (!key.isText() && !key.isNumber() && !key.isBool()) {
                fail(fmt::format("a dictionary key of the kind {}", key.kindName()));
            }
            put(map, key.asText(), read());
        }
        return map;
    }

    ValueList readObjectVector(std::size_t count) {
        readByte();  // Whether the length is fixed.
        const std::string alias = readString();
        ValueList list = readElements(count);
        list.form = ValueList::kObjectVector;
        if (alias != kAnyClass) list.elementAlias = alias;
        return list;
    }

    ValueList readNumberVector(Marker marker, std::size_t count) {
        readByte();  // Whether the length is fixed.
        // Charged before the loop, because these elements are read directly and not through
        // `read`, which would charge each one.
        spend(count * sizeof(Value));
        ValueList list;
        if (marker == kDoubleVector) {
            list.form = ValueList::kNumberVector;
            while (list.size() < count) list.emplace_back(readDouble());
        } else if (marker == kUintVector) {
            list.form = ValueList::kUintVector;
            while (list.size() < count) list.emplace_back(readBigEndian<std::uint32_t>());
        } else {
            list.form = ValueList::kIntVector;
            while (list.size() < count) list.emplace_back(static_cast<std::int32_t>(readBigEndian<std::uint32_t>()));
        }
        return list;
    }

    // With the inline bit set and the traits bit clear, the rest is an index: 5 means traits 1.
    // Inline traits carry flags and a count instead: 0x23 means sealed, with 0x23 >> 4 = 2
    // members.
    const Traits& readTraits(std::uint32_t header) {
        if (!(header & kInlineTraits)) {
            if (header >> kTraitsReferenceShift >= m_Traits.size()) fail("a reference to unknown traits");
            return m_Traits[header >> kTraitsReferenceShift];
        }
        Traits traits{.alias = readString(), .isDynamic = (header & kDynamic) != 0};
        if (header & kExternalizable) fail("an object in a format of its own");
        while (traits.members.size() < header >> kMemberCountShift) {
            // Covers the string object itself, so that many empty names, at one byte each, still
            // count against the budget.
            spend(sizeof(std::string));
            traits.members.push_back(readString());
        }
        if (!m_Options.typedAsMaps && !traits.alias.empty()) traits.type = ClassInfo::byAlias(traits.alias);
        return m_Traits.emplace_back(std::move(traits));
    }

    // Sealed values come first, without names, in the order of the traits. Name and value pairs
    // follow only for dynamic traits, up to an empty name.
    template <class Store>
    void readMembers(const Traits& traits, Store store) {
        for (const std::string& name : traits.members) store(name, read());
        if (!traits.isDynamic) return;
        for (std::string name = readString(); !name.empty(); name = readString()) store(name, read());
    }

    Value readObject(std::uint32_t header, std::size_t index) {
        const Traits& traits = readTraits(header);
        if (const Ref<Object> object = traits.type ? traits.type->create() : nullptr) {
            // Entered before its members are read, since they may point back at it.
            m_Table[index].value = object;
            readMembers(traits, [&](const std::string& name, const Value& value) { assign(*object, name, value); });
            return object;
        }
        // Without a registered class the members stay in a map, whose alias keeps the type name.
        ValueMap map;
        spend(traits.alias.size());
        map.alias = traits.alias;
        readMembers(traits, [&](const std::string& name, Value value) { put(map, name, std::move(value)); });
        return map;
    }

    /// Passes over a member that the class does not store.
    void assign(Object& object, const std::string& name, const Value& value) const {
        const Member* member = object.classInfo().find(name);
        // The value has been read by now, so skipping it leaves the position right for the next
        // member.
        if (!member || !member->isStored()) return;
        try {
            member->set(object, value);
        } catch (const ValueError& error) {
            // Turns a value that the member refuses into the `DecodeError` that callers of
            // `decode` expect, with class and member named.
            fail(fmt::format("{}.{}: {}", object.className(), name, error.what()));
        }
    }

    std::span<const std::uint8_t> m_Bytes;
    DecodeOptions m_Options;
    std::size_t m_Budget;
    std::size_t m_Spent = 0;
    std::size_t m_Position = 0;
    int m_Depth = 0;
    /// The greatest depth within the value being read.
    int m_Deepest = 0;
    std::vector<std::string> m_Strings;
    /// A deque, because traits are in use while further ones arrive.
    std::deque<Traits> m_Traits;
    std::vector<TableEntry> m_Table;
};

}  // namespace

// A fresh reader for each call: tables, budget and depth start anew, so references cannot reach
// into an earlier value.
Value decode(std::span<const std::uint8_t> bytes, const DecodeOptions& options) {
    return Reader(bytes, options).read();
}

}  // namespace driftkin::amf3
