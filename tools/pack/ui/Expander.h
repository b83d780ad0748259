#pragma once

#include <optional>

#include "pack/ui/Element.h"

namespace driftkin::pack {

class Theme;

/// Holds the written symbols and templates, and turns a symbol into a tree of plain elements.
class Expander {
public:
    explicit Expander(const Theme& theme) : m_Theme(theme) {}

    void addDefinitions(const Node& file, Problems& problems);
    /// Those that the game gets, in alphabetical order.
    std::vector<std::string> symbolNames() const;
    /// Where a symbol is written; nothing for any other name.
    std::optional<Location> findSymbol(const std::string& name) const;
    Element expandSymbol(const std::string& name) const;

private:
    struct Definition {
        Node body;
        enum Role { kSymbol, kPreview, kTemplate } role;
    };

    /// A written element: its first key and that key's value, and then the other keys.
    struct Use {
        Node head;
        Node argument;
        SettingMap settings;
    };

    static Use readUse(const Node& written);
    Node substitute(const Node& written, const SettingMap& values) const;
    Node substituteScalar(const Node& written, const SettingMap& values) const;

    void expandInto(std::vector<Element>& elements, const Node& written, int depth) const;
    Element expand(Use use, int depth) const;
    Element expandBody(const Definition& definition, SettingMap given, int depth) const;
    Element expandInstance(const Definition& definition, Use use, int depth) const;
    Element expandBuiltIn(Element::Kind kind, Use use, int depth) const;
    void expandFrames(Element& element, Use& use, int depth) const;
    void applyTextStyle(Element& element) const;

    const Theme& m_Theme;
    std::map<std::string, Definition> m_Definitions;
};

}  // namespace driftkin::pack
