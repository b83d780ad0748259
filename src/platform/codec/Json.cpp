/*
 * Turns JSON text into a `Value` and back with the nlohmann library. Parsing builds the `Value`
 * directly from the parser's events, with no library document in between; writing copies the
 * `Value` into an ordered document and dumps that. Both ways limit the nesting, and parsing also
 * limits the size of the text.
 */
#include "platform/codec/Json.h"

#include <nlohmann/json.hpp>

namespace driftkin::json {
namespace {

constexpr std::size_t kMaxDepth = 128;
constexpr std::size_t kMaxTextSize = std::size_t{64} << 20;

/// Builds a `Value` from the parser's reports.
class Builder : public nlohmann::json::json_sax_t {
public:
    Value result() const { return m_Result; }

    bool null() override { return add({}); }
    bool boolean(bool truth) override { return add(truth); }
    bool number_integer(std::int64_t number) override { return add(number); }
    bool number_unsigned(std::uint64_t number) override { return add(number); }
    bool number_float(double number, const std::string&) override { return add(number); }
    bool string(std::string& text) override { return add(std::move(text)); }
    bool binary(binary_t&) override { return false; }
    bool start_object(std::size_t) override { return open(ValueMap()); }
    bool start_array(std::size_t) override { return open(ValueList()); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }

    bool key(std::string& name) override {
        // The name waits in the entry of its own map until `add` uses it, so a nested container,
        // with an entry of its own, does not disturb it.
        m_Open.back().key = std::move(name);
        return true;
    }

    // The parser's own message quotes the input, which may hold a secret.
    bool parse_error(std::size_t position, const std::string&, const nlohmann::json::exception&) override {
        // A number beyond the range of `double`, such as 1e999, is reported here too.
        throw DecodeError(fmt::format("JSON: the text is malformed or truncated at byte {}", position));
    }

private:
    struct OpenValue {
        Value value;
        std::string key;
    };

    // Puts a finished value where it belongs: it is the result if nothing is open, else an entry
    // of the innermost container. For {"a":[1]} the 1 goes into the list, the closed list into the
    // map under "a", and the closed map becomes the result.
    bool add(Value value) {
        if (m_Open.empty()) {
            m_Result = std::move(value);
        } else if (OpenValue& parent = m_Open.back(); parent.value.isList()) {
            parent.value.editList().push_back(std::move(value));
        } else {
            parent.value.editMap().set(parent.key, std::move(value));
        }
        return true;
    }

    bool open(Value container) {
        if (m_Open.size() == kMaxDepth) throw DecodeError("JSON: the value is nested too deeply");
        m_Open.push_back({std::move(container), {}});
        return true;
    }

    bool close() {
        // Taken off the stack before `add`, which must find the parent on top.
        Value finished = std::move(m_Open.back().value);
        m_Open.pop_back();
        return add(std::move(finished));
    }

    std::vector<OpenValue> m_Open;
    Value m_Result;
};

using Document = nlohmann::ordered_json;

Document numberDocument(double number) {
    constexpr double kLargestExactInteger = 9007199254740992.0;
    // Whole numbers are written without a fraction, 3 rather than 3.0. Beyond 2^53 the number
    // stays a `double`, which also keeps infinity and huge values away from the integer
    // conversion.
    if (std::abs(number) <= kLargestExactInteger && number == std::trunc(number)) return toInt64(number);
    return number;
}

Document toDocument(const Value& value, std::size_t depth) {
    // Bounds the recursion: a value inside 128 containers has depth 128 and is still written.
    if (depth > kMaxDepth) throw ValueError("JSON: a value is nested too deeply to be written");
    switch (value.kind()) {
        case Value::kNull: return nullptr;
        case Value::kBool: return value.asBool();
        case Value::kNumber: return numberDocument(value.asNumber());
        case Value::kText: return value.asText();
        case Value::kBytes: return value.bytes();
        // An object and its member table count as one level, hence the unchanged depth.
        case Value::kObject: return toDocument(storedMembersOf(*value.object()), depth);
        case Value::kList: {
            Document list = Document::array();
            for (const Value& entry : value.list()) list.push_back(toDocument(entry, depth + 1));
            return list;
        }
        default: {
            // The keys are known to differ, so they are appended without the search that `emplace` makes.
            Document::object_t map;
            map.reserve(value.size());
            for (const auto& [key, entry] : value.map()) map.emplace_back(key, toDocument(entry, depth + 1));
            return Document(std::move(map));
        }
    }
}

}  // namespace

Value parse(std::string_view text) {
    if (text.size() > kMaxTextSize) throw DecodeError("JSON: the text is too large");
    // The parser would take a zero byte for the end of the text.
    if (text.find('\0') != std::string_view::npos) throw DecodeError("JSON: the text holds a zero byte");
    Builder builder;
    nlohmann::json::sax_parse(text, &builder);
    return builder.result();
}

std::string stringify(const Value& value, int indent) {
    // The library takes 0 as line breaks without indentation, so -1 asks for compact text. Invalid
    // UTF-8 is replaced instead of making the dump throw.
    return toDocument(value, 0).dump(indent > 0 ? indent : -1, ' ', false, Document::error_handler_t::replace);
}

}  // namespace driftkin::json
