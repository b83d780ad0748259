#pragma once

#include "pack/common/Node.h"

namespace driftkin::pack {

/// The drawn parts of all SVG files, as markup that stands alone but for its palette.
class PartKit {
public:
    /// The file is a part by its name, and so is each top-level element with an id, as "FILE/ID".
    void load(const std::filesystem::path& file);
    /// Looks in each of the files named, then for the name as it stands. Throws `SourceError`.
    const std::string& find(const Node& name, const std::vector<std::string>& files) const;

    /// A part that is written in a YAML source.
    static std::string inlined(const Node& markup);

private:
    std::map<std::string, std::string> m_Parts;
};

}  // namespace driftkin::pack
