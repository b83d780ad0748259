#pragma once

#include "pack/common/Node.h"

namespace driftkin::pack {

/// One table of the global data file.
struct TableRule {
    Location where;
    /// The key under which the client reads it.
    std::string storedKey;
    std::string className;
    std::optional<double> mostRecords;
    /// Ids or keys that the client's code relies on.
    std::vector<Node> required;
};

/// What a field may hold, beyond what its C++ type says.
struct FieldRule {
    bool isTextKey = false;
    bool isFile = false;
    std::string table;
    std::map<std::string, double> names;
    std::optional<double> min;
    std::optional<double> max;
    std::optional<double> leastEntries;
    std::optional<double> mostEntries;
};

/// The rules of content/data/schema: tables, short forms and fields.
class Schema {
public:
    /// Later sources add to the rules of earlier ones.
    void add(const Node& source);
    /// Reports the rules that name a class, a field or a table that does not exist.
    void check(Problems& problems) const;

    const std::map<std::string, TableRule>& tables() const { return m_Tables; }
    /// The rule given for the class or for one of its bases; an empty one when there is none.
    const FieldRule& fieldRule(const ClassInfo& info, const std::string& field) const;
    /// The fields that the words of a class's short form fill; empty when it has none.
    std::vector<std::string> shortForm(const ClassInfo& info) const;

private:
    struct OwnedRule {
        Location where;
        FieldRule rule;
    };

    void addTable(const Node& entry);
    void addField(const Node& entry);

    std::map<std::string, TableRule> m_Tables;
    std::map<std::string, std::vector<std::string>> m_ShortForms;
    /// By "Class.field".
    std::map<std::string, OwnedRule> m_Fields;
};

}  // namespace driftkin::pack
