/*
 * Writes a `Value` as AMF3 by walking it once and appending to one buffer. `write` picks the form
 * by kind; lists, maps and objects go through `writeNested`, which counts the depth. The tables of
 * strings, traits and objects number their entries in the order in which the reader will meet
 * them, so a repeat can be sent as an index. Every value that takes a place in the reader's table
 * must therefore go through `begin`, even when nothing will refer to it.
 */
#include <bit>

#include "platform/codec/Amf3.h"
#include "platform/codec/Amf3Format.h"

namespace driftkin::amf3 {
namespace {

class Writer {
public:
    void write(const Value& value) {
        switch (value.kind()) {
            case Value::kNull: return m_Out.push_back(kNull);
            case Value::kBool: return m_Out.push_back(value.asBool() ? kTrue : kFalse);
            case Value::kNumber: return writeNumber(value.asNumber());
            case Value::kText: m_Out.push_back(kString); return writeString(value.asText());
            case Value::kBytes: return writeBytes(value.bytes());
            default: return writeNested(value);
        }
    }

    Bytes take() { return std::move(m_Out); }

private:
    // The limit holds for the whole header. A length shares it with the inline bit, so strings,
    // byte arrays and lists end at 2^28 - 1.
    void writeU29(std::size_t number) {
        if (number >= kU29Limit) throw ValueError("AMF3: a value is too long to be written");
        const auto more = [&](int shift) { m_Out.push_back(static_cast<std::uint8_t>(number >> shift | 0x80)); };
        if (number >= 1U << 21) {
            // Only the form with four bytes uses all eight bits of its last one.
            for (const int shift : {22, 15, 8}) more(shift);
            return m_Out.push_back(static_cast<std::uint8_t>(number));
        }
        // Leading groups carry the continuation bit: 128 becomes 0x81 0x00, while 127 fits in one
        // byte.
        if (number >= 1U << 14) more(14);
        if (number >= 1U << 7) more(7);
        m_Out.push_back(number & 0x7F);
    }

    void writeBigEndian(std::uint64_t bits, int size) {
        for (int i = size - 1; i >= 0; --i) m_Out.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
    }

    void writeDouble(double number) {
        // The sign and payload of a NaN depend on the processor that made it.
        writeBigEndian(std::bit_cast<std::uint64_t>(std::isnan(number) ? kNaN : number), sizeof number);
    }

    void writeNumber(double number) {
        // The integer form has no sign for zero, so -0.0 goes out as a double. NaN fails the range
        // comparisons and does too.
        const bool isNegativeZero = number == 0 && std::signbit(number);
        if (number >= kMinInteger && number <= kMaxInteger && number == std::trunc(number) && !isNegativeZero) {
            m_Out.push_back(kInteger);
            // Wraps negatives into the upper half of the range: -1 becomes 2^29 - 1, which the
            // reader turns back into -1.
            writeU29(toUint(number) % kU29Limit);
        } else {
            m_Out.push_back(kDouble);
            writeDouble(number);
        }
    }

    void writeString(const std::string& text) {
        // The reader does not enter empty strings in its table, so numbering them here would put
        // all later references off.
        if (!text.empty()) {
            const auto [known, isNew] = m_Strings.try_emplace(text, m_Strings.size());
            if (!isNew) return writeU29(known->second << 1);
        }
        writeU29(text.size() << 1 | kInline);
        m_Out.insert(m_Out.end(), text.begin(), text.end());
    }

    /// Starts a value that takes a place in the reader's table of objects.
    void begin(Marker marker) {
        m_Out.push_back(marker);
        ++m_ObjectCount;
    }

    void begin(Marker marker, std::size_t count) {
        begin(marker);
        writeU29(count << 1 | kInline);
    }

    void writeBytes(const Bytes& bytes) {
        begin(kByteArray, bytes.size());
        m_Out.insert(m_Out.end(), bytes.begin(), bytes.end());
    }

    void writeNested(const Value& value) {
        if (++m_Depth > kMaxDepth) throw ValueError("AMF3: a value is nested too deeply to be written");
        if (value.isList()) {
            writeList(value.list());
        } else if (value.isMap()) {
            writeMap(value.map());
        } else {
            writeObject(*value.object());
        }
        --m_Depth;
    }

    void writeList(const ValueList& list) {
        // Indexed by the list's form, so the markers must keep the order of those forms.
        static constexpr Marker kMarkerOfForm[] = {kArray, kIntVector, kUintVector, kDoubleVector, kObjectVector};
        begin(kMarkerOfForm[list.form], list.size());
        if (list.form == ValueList::kArray) {
            writeString("");  // No named entries.
        } else {
            m_Out.push_back(0);  // Not of a fixed length.
        }
        if (list.form == ValueList::kObjectVector)
            writeString(list.elementAlias.empty() ? kAnyClass : list.elementAlias);

        for (const Value& entry : list) {
            // Vectors of numbers hold bare values of fixed size; only arrays and object vectors
            // give each element a marker.
            switch (list.form) {
                case ValueList::kIntVector:
                case ValueList::kUintVector: writeBigEndian(entry.asUint(), sizeof(std::uint32_t)); break;
                case ValueList::kNumberVector: writeDouble(entry.asNumber()); break;
                default: write(entry);
            }
        }
    }

    void writeMap(const ValueMap& map) {
        // Comes first because a typed map's keys are counted members, where even an empty key is
        // harmless. The values must follow in the order in which `writeTraits` listed the names.
        if (!map.alias.empty()) {
            begin(kObject);
            writeTraits(map);
            for (const auto& entry : map) write(entry.second);
        } else if (map.form == ValueMap::kDictionary || map.contains("")) {
            // In the other two forms an empty key would end the map.
            writeDictionary(map);
        } else if (map.form == ValueMap::kAssociativeArray) {
            // No dense part: all entries go out by name, including those whose keys are numbers.
            begin(kArray, 0);
            writeNamedEntries(map);
        } else {
            begin(kObject);
            writeTraits(map);
            writeNamedEntries(map);
        }
    }

    void writeDictionary(const ValueMap& map) {
        begin(kDictionary, map.size());
        m_Out.push_back(0);  // No weak keys.
        for (const auto& [key, entry] : map) {
            // Goes through `write`, not `writeString`, since a dictionary key is a full value with
            // its own marker.
            write(key);
            write(entry);
        }
    }

    void writeNamedEntries(const ValueMap& map) {
        for (const auto& [key, entry] : map) {
            writeString(key);
            write(entry);
        }
        writeString("");
    }

    /// A typed map is sealed, with its keys as the members; an anonymous one is dynamic.
    void writeTraits(const ValueMap& map) {
        const bool isTyped = !map.alias.empty();
        // The alias leads the list, so equal members under different aliases stay apart, and all
        // anonymous maps share the single entry {""}.
        std::vector<std::string> names = {map.alias};
        if (isTyped) {
            for (const auto& entry : map) names.push_back(entry.first);
        }
        const auto [known, isNew] = m_Traits.try_emplace(names, m_Traits.size());
        if (!isNew) return writeU29(known->second << kTraitsReferenceShift | kInline);

        // Two typed members give 2 << 4 | 3 = 0x23; an anonymous map gives 8 | 3 = 0x0B. The alias
        // is not a member, hence the - 1.
        writeU29((names.size() - 1) << kMemberCountShift | (isTyped ? 0U : kDynamic) | kInlineTraits | kInline);
        for (const std::string& name : names) writeString(name);
    }

    void writeObject(Object& object) {
        // The number is noted before the members are written, so an object that leads back to
        // itself meets its own entry and becomes a reference. It is the current count because the
        // `begin` in `writeMap` takes exactly that place next.
        const auto [known, isNew] = m_Objects.try_emplace(object.serial(), m_ObjectCount);
        if (isNew) return writeMap(storedMembersOf(object));
        m_Out.push_back(kObject);
        writeU29(known->second << 1);
    }

    Bytes m_Out;
    std::unordered_map<std::string, std::size_t> m_Strings;
    /// By alias and member names.
    std::map<std::vector<std::string>, std::size_t> m_Traits;
    /// By serial number. Lists and maps have no identity, and so are never referred to.
    std::unordered_map<std::uint64_t, std::size_t> m_Objects;
    // Places taken so far in the reader's table, byte arrays, lists and maps included.
    std::size_t m_ObjectCount = 0;
    int m_Depth = 0;
};

}  // namespace

// A new writer for each call, so the bytes depend on the value alone; if writing throws, the
// partial output goes with the writer.
Bytes encode(const Value& value) {
    Writer writer;
    writer.write(value);
    return writer.take();
}

}  // namespace driftkin::amf3
