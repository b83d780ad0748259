/*
 * Walks a written record along the member types of its class and builds the stored map. `record`
 * settles the class, brings a short form into entries and hands each field to `value`, which
 * branches by type and comes back to `record` for nested objects. Names, durations and references
 * to rows end up as numbers, or as row names in text fields. Faults that throw cost the innermost
 * field being attempted; lesser ones are only reported, and the value is kept.
 */
#include "pack/data/RecordCompiler.h"

#include <sstream>

namespace driftkin::pack {
namespace {

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    std::istringstream stream(text);
    // Empty pieces are dropped, so several separators in a row count as one.
    for (std::string piece; std::getline(stream, piece, separator);) {
        if (!piece.empty()) pieces.push_back(piece);
    }
    return pieces;
}

/// "1h30m" in seconds.
std::optional<double> parseDuration(std::string_view text) {
    static const std::map<char, double> kUnits{{'s', 1}, {'m', 60}, {'h', 3600}, {'d', 86400}};
    double seconds = 0;
    // "1h30m" gives 3600 and then 1800, together 5400. Text that starts with a letter, or ends in
    // digits without a unit, is no duration, which leaves it free to be a name.
    while (!text.empty()) {
        const auto unit = text.find_first_not_of("0123456789.");
        if (unit == 0 || unit == text.npos || !kUnits.contains(text[unit])) return std::nullopt;
        seconds += parseNumber(text.substr(0, unit)) * kUnits.at(text[unit]);
        text.remove_prefix(unit + 1);
    }
    return seconds;
}

const ClassInfo& classNamed(const Node& source, const std::string& name) {
    const ClassInfo* info = ClassInfo::byName(name);
    if (!info) source.fail(fmt::format("the client has no stored class '{}'", name));
    return *info;
}

const ClassInfo& classOfRecord(const Node& source, const ClassInfo& declared) {
    // A source may name a more special class than the declared one. It must be an instance of the
    // declared class, tested on a sample object, and must have an alias to be stored under.
    const ClassInfo& info = source.find("class") ? classNamed(source, source.at("class").text()) : declared;
    const Ref<Object> sample = info.create();
    if (!sample || !declared.isInstance(*sample)) source.fail(fmt::format("a {} cannot stand here", info.name()));
    if (info.alias().empty()) source.fail(fmt::format("the client has no stored class '{}'", info.name()));
    return info;
}

// Both limits are inclusive, and an absent one is not checked.
void checkLimits(const Node& source, double amount, std::optional<double> least, std::optional<double> most,
                 const char* what) {
    if (least && amount < *least) source.fail(fmt::format("{} {} is below the limit of {}", what, amount, *least));
    if (most && amount > *most) source.fail(fmt::format("{} {} is above the limit of {}", what, amount, *most));
}

}  // namespace

ValueMap RecordCompiler::record(const Node& source, const std::string& className) const {
    return record(source, classNamed(source, className));
}

ValueMap RecordCompiler::record(const Node& source, const ClassInfo& declared) const {
    const ClassInfo& info = classOfRecord(source, declared);
    const Node fields = longForm(source, info);
    ValueMap stored;
    stored.alias = info.alias();
    for (const Node& field : fields.entries()) {
        const Member* member = info.find(field.key);
        if (member && member->isStored()) {
            const FieldRule& rule = m_Tables.schema().fieldRule(info, field.key);
            // A throw leaves this field unset and the loop goes on. Records nested in the field
            // attempt their own fields, so a fault deep inside does not cost the outer field.
            m_Problems.attempt([&] { stored.set(field.key, value(field, *member->type, rule)); });
        } else if (field.key != "key" && field.key != "class") {
            m_Problems.add(field.where, fmt::format("{} has no field '{}'", info.name(), field.key));
        }
    }
    // Reads the stored fields, so it has to come after the loop.
    checkMovie(source, stored);
    return stored;
}

Node RecordCompiler::longForm(const Node& source, const ClassInfo& info) const {
    if (source.isMap()) return source;
    const std::vector<std::string> fields = m_Tables.schema().shortForm(info);
    // Words fill the fields in order: "2 5" sets the first two, and later fields are left out.
    // More words than fields, or none at all, is refused. Each entry made takes the place of the
    // whole source, so that its errors point there.
    const std::vector<std::string> words = split(source.scalar, ' ');
    if (words.empty() || words.size() > fields.size()) source.fail(fmt::format("expected a {}", info.name()));
    Node record;
    for (std::size_t i = 0; i < words.size(); ++i) record.put({Node::kScalar, source.where, fields[i], words[i]});
    return record;
}

Value RecordCompiler::value(const Node& source, const TypeInfo& type, const FieldRule& rule) const {
    // Null is stored as null before any type or limit is looked at.
    if (source.isNull()) return {};
    switch (type.kind) {
        case TypeInfo::kAny: return untyped(source, rule);
        case TypeInfo::kBool: return source.flag();
        case TypeInfo::kText: return text(source, rule);
        case TypeInfo::kBytes: source.fail("bytes cannot be written in a source");
        case TypeInfo::kList: return list(source, *type.element, rule);
        case TypeInfo::kObject: return record(source, type.objectClass());
        case TypeInfo::kMap: {
            ValueMap map;
            // The entries are not attempted one by one, so an entry that throws loses the whole
            // map; the same goes for the items of a list.
            for (const Node& entry : source.entries()) map.set(entry.key, value(entry, *type.element, rule));
            return map;
        }
        default: return number(source, type.kind, rule);
    }
}

Value RecordCompiler::untyped(const Node& source, const FieldRule& rule) const {
    // Must come before the test for a map, or an object would be stored as plain data without its
    // class.
    if (source.find("class")) return record(source, classOf<Object>());
    if (source.isList()) return value(source, ValueTraits<ValueList>::kType, rule);
    if (source.isMap()) return value(source, ValueTraits<ValueMap>::kType, rule);
    const bool namesTable = m_Tables.schema().tables().contains(source.scalar.substr(0, source.scalar.find('/')));
    // The table's name alone, without a slash, is ordinary text.
    const bool isReference = namesTable && source.scalar.find('/') != std::string::npos;
    // Quotes keep a scalar from being read as a name or a reference. Unquoted, it becomes a number
    // if it refers to a row, is one of the rule's names, or stands in a field tied to a table.
    if (!source.quoted && (isReference || rule.names.contains(source.scalar) || !rule.table.empty())) {
        return number(source, TypeInfo::kReal, rule);
    }
    return rule.isTextKey || rule.isFile ? text(source, rule) : source.toValue();
}

ValueList RecordCompiler::list(const Node& source, const TypeInfo& element, const FieldRule& rule) const {
    FieldRule entryRule = rule;
    // The limits on length hold for this list only, not for lists inside it. The limits on value
    // stay and apply to each number in it.
    entryRule.leastEntries = entryRule.mostEntries = std::nullopt;
    ValueList entries = detail::emptyListOf(element);
    for (const Node& item : source.items()) entries.push_back(value(item, element, entryRule));
    checkLimits(source, static_cast<double>(entries.size()), rule.leastEntries, rule.mostEntries, "the length");
    return entries;
}

std::string RecordCompiler::text(const Node& source, const FieldRule& rule) const {
    const std::string& written = source.text();
    if (written.empty()) return written;
    // An unknown text or file is reported but the value is kept, whereas an unknown row throws and
    // the field is left out.
    if (rule.isTextKey && !m_Texts.has(written))
        m_Problems.add(source.where, fmt::format("there is no text '{}'", written));
    if (rule.isFile && !m_Assets.find(written))
        m_Problems.add(source.where, fmt::format("nothing makes the file '{}'", written));
    return rule.table.empty() ? written : referredRow(source, rule.table, written).name;
}

double RecordCompiler::number(const Node& source, TypeInfo::Kind kind, const FieldRule& rule) const {
    double amount = 0;
    if (source.isNumber()) {
        amount = source.number();
        // In a field tied to a table, a number above 0 must be the id of a row; 0 and below pass
        // without a lookup.
        if (!rule.table.empty() && amount > 0) referredRow(source, rule.table, source.scalar);
    } else {
        // Splitting an empty text gives no names, and the field would quietly become 0.
        if (source.text().empty()) source.fail("expected a number");
        // Names joined by "|" are added up: with names worth 1 and 4, both together give 5.
        for (const std::string& name : split(source.text(), '|')) amount += namedNumber(source, name, rule);
    }
    // An amount that changes when converted does not fit: 2.5 fits neither kind, and -1 only the
    // signed one.
    if ((kind == TypeInfo::kInt && amount != toInt(amount)) || (kind == TypeInfo::kUint && amount != toUint(amount))) {
        source.fail(
            fmt::format("{} does not fit a{} whole number", amount, kind == TypeInfo::kUint ? "n unsigned" : ""));
    }
    checkLimits(source, amount, rule.min, rule.max, "the value");
    return amount;
}

double RecordCompiler::namedNumber(const Node& source, const std::string& name, const FieldRule& rule) const {
    // The order decides what an ambiguous name means: the rule's own names win, then durations,
    // then rows. A row called "3d" is read as 259200 seconds unless its table is written before it
    // with a slash.
    if (rule.names.contains(name)) return rule.names.at(name);
    if (const auto seconds = parseDuration(name)) return *seconds;

    const auto slash = name.find('/');
    // A table written in the reference takes precedence over the field's own. Only the first slash
    // separates, so the row's part may hold more.
    const std::string table = slash == std::string::npos ? rule.table : name.substr(0, slash);
    if (table.empty()) {
        std::string expected = "a number";
        for (const auto& [known, amount] : rule.names) expected += ", " + known;
        source.fail(fmt::format("expected {}; found '{}'", expected, name));
    }
    const Tables::Row& row = referredRow(source, table, slash == std::string::npos ? name : name.substr(slash + 1));
    if (!row.id) source.fail(fmt::format("'{}' has no id", name));
    return *row.id;
}

const Tables::Row& RecordCompiler::referredRow(const Node& source, const std::string& table,
                                               const std::string& reference) const {
    const Tables::Row* row = m_Tables.find(table, reference);
    if (!row) source.fail(fmt::format("there is no '{}' in {}", reference, table));
    return *row;
}

void RecordCompiler::checkMovie(const Node& source, const ValueMap& file) const {
    const Asset* library = m_Assets.find(file["_filename"].asText());
    const std::string movie = file[file["m_MovieName"].asBool() ? "m_MovieName" : "animName"].asText();
    // A file that lists no contents gives nothing to compare with, so its movie name goes
    // unchecked. A missing file is left to the check in `text`.
    if (!library || library->contents.empty() || movie.empty() || std::ranges::count(library->contents, movie) > 0)
        return;
    m_Problems.add(source.where, fmt::format("'{}' has no movie '{}'; it has {}", library->path, movie,
                                             fmt::join(library->contents, ", ")));
}

}  // namespace driftkin::pack
