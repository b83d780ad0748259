#pragma once

#include <string>
#include <utility>
#include <vector>

namespace driftkin {

/// An XML element with everything below it or, without a name, a run of text.
class XmlNode {
public:
    /// The root element of a document, without comments and the white space around texts. Throws `DecodeError`.
    static XmlNode parse(const std::string& markup);

    bool isElement() const { return !name.empty(); }
    /// The first child element of that name, or null.
    const XmlNode* child(const std::string& childName) const;
    std::vector<XmlNode> childrenNamed(const std::string& childName) const;
    int numElements() const;

    /// The character content or, when there are child elements, the markup.
    std::string toText() const;
    std::string toMarkup() const;

    std::string name{};
    /// Only in a run of text.
    std::string text{};
    std::vector<std::pair<std::string, std::string>> attributes{};
    std::vector<XmlNode> children{};
};

}  // namespace driftkin
