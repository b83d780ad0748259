/*
 * Merges the rules of schema sources into three maps, for tables, fields and short forms, and
 * looks up the rule for a class's field. A later source changes what it states and leaves the
 * other settings of a table or field as they were. Checking belongs after the sources are in,
 * since a field's rule may name a table that a later source declares.
 */
#include "pack/data/Schema.h"

namespace driftkin::pack {
namespace {

// Leaves the limit alone when the source lacks it, so a value from an earlier source survives.
void readLimit(const Node& source, const char* name, std::optional<double>& limit) {
    if (const Node* given = source.find(name)) limit = given->number();
}

}  // namespace

void Schema::add(const Node& source) {
    source.allowOnly({"tables", "short", "fields"});
    for (const Node& section : source.entries()) {
        for (const Node& entry : section.entries()) {
            if (section.key == "tables") addTable(entry);
            if (section.key == "fields") addField(entry);
            if (section.key == "short") m_ShortForms[entry.key] = entry.toValue().as<std::vector<std::string>>();
        }
    }
}

void Schema::addTable(const Node& entry) {
    entry.allowOnly({"stored", "class", "max", "requires"});
    // The first mention creates the rule; if no source gives it "stored", check reports the table
    // as missing.
    TableRule& table = m_Tables[entry.key];
    table.where = entry.where;
    table.storedKey = entry.text("stored", table.storedKey);
    table.className = entry.text("class", table.className);
    readLimit(entry, "max", table.mostRecords);
    if (const Node* required = entry.find("requires"))
        std::ranges::copy(required->items(), std::back_inserter(table.required));
}

void Schema::addField(const Node& entry) {
    auto& [where, rule] = m_Fields[entry.key];
    where = entry.where;
    // A lone word sets one flag and keeps the limits of an earlier map.
    if (entry.isScalar()) {
        if (entry.scalar != "text" && entry.scalar != "file") entry.fail("expected text, file or a map of rules");
        (entry.scalar == "text" ? rule.isTextKey : rule.isFile) = true;
        return;
    }
    entry.allowOnly({"table", "names", "min", "max", "least", "most"});
    rule.table = entry.text("table", rule.table);
    if (const Node* names = entry.find("names")) {
        for (const Node& name : names->entries()) rule.names[name.key] = name.number();
    }
    readLimit(entry, "min", rule.min);
    readLimit(entry, "max", rule.max);
    readLimit(entry, "least", rule.leastEntries);
    readLimit(entry, "most", rule.mostEntries);
}

void Schema::check(Problems& problems) const {
    for (const auto& [name, table] : m_Tables) {
        if (table.storedKey.empty()) problems.add(table.where, fmt::format("there is no table '{}'", name));
    }
    for (const auto& [name, field] : m_Fields) {
        // "Hero.speed" splits into "Hero" and "speed". Without a dot, find gives npos and npos + 1
        // wraps to 0, so both parts are the whole name and substr does not throw.
        const auto dot = name.find('.');
        const ClassInfo* info = ClassInfo::byName(name.substr(0, dot));
        if (!info || !info->find(name.substr(dot + 1))) {
            problems.add(field.where, fmt::format("'{}' is not a field of a class that has an alias", name));
        }
        if (!field.rule.table.empty() && !m_Tables.contains(field.rule.table)) {
            problems.add(field.where, fmt::format("there is no table '{}'", field.rule.table));
        }
    }
}

const FieldRule& Schema::fieldRule(const ClassInfo& info, const std::string& field) const {
    // Static because a reference to it is returned.
    static const FieldRule kAnything;
    if (const auto own = m_Fields.find(info.name() + "." + field); own != m_Fields.end()) return own->second.rule;
    // The dot keeps "speed" from matching "Hero.maxspeed".
    const std::string suffix = "." + field;
    // A base's rule serves when the class has none of its own; if several fit, the first in the
    // map's key order wins.
    for (const auto& [name, candidate] : m_Fields) {
        if (!name.ends_with(suffix)) continue;
        const ClassInfo* owner = ClassInfo::byName(name.substr(0, name.find('.')));
        const Ref<Object> sample = info.create();
        if (owner && sample && owner->isInstance(*sample)) return candidate.rule;
    }
    return kAnything;
}

std::vector<std::string> Schema::shortForm(const ClassInfo& info) const {
    const auto found = m_ShortForms.find(info.name());
    return found == m_ShortForms.end() ? std::vector<std::string>() : found->second;
}

}  // namespace driftkin::pack
