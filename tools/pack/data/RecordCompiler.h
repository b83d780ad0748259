#pragma once

#include "pack/common/AssetSet.h"
#include "pack/data/Tables.h"
#include "pack/data/Texts.h"

namespace driftkin::pack {

/// Turns a written record into its stored form, checked against the client's member table and the schema.
class RecordCompiler {
public:
    RecordCompiler(const Tables& tables, const Texts& texts, const AssetSet& assets, Problems& problems)
        : m_Tables(tables), m_Texts(texts), m_Assets(assets), m_Problems(problems) {}

    /// A faulty field is reported and left out. Throws `SourceError` when the source is no record of that class at all.
    ValueMap record(const Node& source, const ClassInfo& declared) const;
    ValueMap record(const Node& source, const std::string& className) const;

private:
    Node longForm(const Node& source, const ClassInfo& info) const;
    Value value(const Node& source, const TypeInfo& type, const FieldRule& rule) const;
    Value untyped(const Node& source, const FieldRule& rule) const;
    ValueList list(const Node& source, const TypeInfo& element, const FieldRule& rule) const;
    std::string text(const Node& source, const FieldRule& rule) const;
    double number(const Node& source, TypeInfo::Kind kind, const FieldRule& rule) const;
    double namedNumber(const Node& source, const std::string& name, const FieldRule& rule) const;
    const Tables::Row& referredRow(const Node& source, const std::string& table, const std::string& reference) const;
    void checkMovie(const Node& source, const ValueMap& file) const;

    const Tables& m_Tables;
    const Texts& m_Texts;
    const AssetSet& m_Assets;
    Problems& m_Problems;
};

}  // namespace driftkin::pack
