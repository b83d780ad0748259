#pragma once

#include "pack/common/Templates.h"
#include "pack/data/Schema.h"

namespace driftkin::pack {

/// The records of content/data as they were written, with their templates filled in, and how to find one.
class Tables {
public:
    /// A record, and what other records know it by.
    struct Row {
        Node source;
        std::optional<double> id;
        std::string key;
        std::string name;
    };

    void load(const std::filesystem::path& folder, Problems& problems);

    const Schema& schema() const { return m_Schema; }
    const Templates& templates() const { return m_Templates; }
    const std::vector<Row>& rows(const std::string& table) const;
    /// By id when `reference` is a number, else by key or name. Null when there is no such record.
    const Row* find(const std::string& table, const std::string& reference) const;

private:
    void addRow(const std::string& table, Node source);
    void checkTable(const std::string& name, const TableRule& rule, Problems& problems) const;

    Schema m_Schema;
    Templates m_Templates;
    std::map<std::string, std::vector<Row>> m_Rows;
};

}  // namespace driftkin::pack
