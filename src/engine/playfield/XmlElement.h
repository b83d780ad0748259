#pragma once

#include <string>
#include <vector>

namespace driftkin {

/// One element of a level written as XML: its tag name, its text and its child elements, in order. Levels are
/// loaded from their packed form; a tool that reads the XML form builds these.
class XmlElement {
public:
    std::string name;
    std::string text;
    std::vector<XmlElement> children;

    /// The first child element of that name, or null.
    const XmlElement* child(const std::string& childName) const {
        for (const XmlElement& element : children) {
            if (element.name == childName) return &element;
        }
        return nullptr;
    }
};

}  // namespace driftkin
