/*
 * Loads the data files into rows, checks them against the schema and finds a row by reference. The
 * first pass gathers schema, templates and raw tables; the second expands the records, so a table
 * may use a template from a file read later. Size limits and required records come last, as a
 * table's records may be spread over several files.
 */
#include "pack/data/Tables.h"

namespace driftkin::pack {
namespace {

/// The first of these fields that the record has, or else that a record directly inside it has, as a sound's does.
const Node* identifyingField(const Node& record, std::initializer_list<std::string_view> names) {
    for (const std::string_view name : names) {
        if (const Node* field = record.find(name)) return field;
    }
    // A record that holds nothing but maps and perhaps a key counts as a wrapper: {key: a, sound:
    // {m_Id: 7}} yields 7. With a plain field such as volume beside the map, the inner id is not
    // taken.
    const bool wrapsOneRecord =
        std::ranges::all_of(record.children, [](const Node& field) { return field.key == "key" || field.isMap(); });
    for (const Node& field : record.children) {
        if (wrapsOneRecord && field.isMap()) return identifyingField(field, names);
    }
    return nullptr;
}

bool isVariant(const Node& record) {
    return record.find("m_AbTestId") != nullptr;
}

}  // namespace

void Tables::load(const std::filesystem::path& folder, Problems& problems) {
    std::vector<Node> sources;
    for (const auto& file : filesBelow(folder, ".yaml")) {
        problems.attempt([&] {
            Node source = Node::load(file);
            // Schema files directly in this folder stop here, so their sections are not taken for
            // tables.
            if (file.parent_path() == folder / "schema") return m_Schema.add(source);
            if (const Node* templates = source.find("templates")) m_Templates.define(*templates);
            std::ranges::copy(source.entries(), std::back_inserter(sources));
        });
    }
    m_Schema.check(problems);

    for (const Node& table : sources) {
        if (table.key == "templates") continue;
        problems.attempt([&] {
            if (!m_Schema.tables().contains(table.key)) table.fail(fmt::format("there is no table '{}'", table.key));
            for (const Node& record : table.items())
                problems.attempt([&] { addRow(table.key, m_Templates.expand(record)); });
        });
    }
    for (const auto& [name, rule] : m_Schema.tables()) checkTable(name, rule, problems);
}

void Tables::addRow(const std::string& table, Node source) {
    Row row;
    if (const Node* id = identifyingField(source, {"id", "m_Id", "m_ID"})) row.id = id->number();
    if (const Node* name = identifyingField(source, {"name", "m_Name"})) row.name = name->text();
    row.key = source.text("key", "");

    for (const Row& other : rows(table)) {
        // Two absent ids compare equal, hence the test of row.id first. A record with m_AbTestId
        // may repeat an id, but a key it has must still be unique.
        const bool sameId = row.id && row.id == other.id && !isVariant(source) && !isVariant(other.source);
        if (sameId || (!row.key.empty() && row.key == other.key)) {
            source.fail(fmt::format("this {} is already used at {}", sameId ? "id" : "key", other.source.where.text()));
        }
    }
    row.source = std::move(source);
    m_Rows[table].push_back(std::move(row));
}

void Tables::checkTable(const std::string& name, const TableRule& rule, Problems& problems) const {
    // With room for 20, 21 records give one problem, placed at the last record.
    if (rule.mostRecords && std::ssize(rows(name)) > *rule.mostRecords) {
        problems.add(rows(name).back().source.where,
                     fmt::format("'{}' has room for {} records", name, *rule.mostRecords));
    }
    for (const Node& required : rule.required) {
        if (!find(name, required.scalar))
            problems.add(required.where, fmt::format("the client needs '{}' in {}", required.scalar, name));
    }
}

const std::vector<Tables::Row>& Tables::rows(const std::string& table) const {
    static const std::vector<Row> kNone;
    const auto found = m_Rows.find(table);
    return found == m_Rows.end() ? kNone : found->second;
}

const Tables::Row* Tables::find(const std::string& table, const std::string& reference) const {
    const std::vector<Row>& all = rows(table);
    const double id = parseNumber(reference);
    // Ids and keys go before names in the whole table: "12" finds the row with id 12 even if an
    // earlier row is named "12".
    auto found = std::ranges::find_if(all, [&](const Row& row) { return row.id == id || row.key == reference; });
    if (found == all.end()) found = std::ranges::find(all, reference, &Row::name);
    // Points into m_Rows, where a later addRow to the same table may move the rows.
    return found == all.end() ? nullptr : &*found;
}

}  // namespace driftkin::pack
