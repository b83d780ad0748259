#include "platform/codec/XmlNode.h"

#include "platform/codec/DecodeError.h"

#include <algorithm>
#include <pugixml.hpp>
#include <sstream>

namespace driftkin {

namespace {

constexpr int kMaxDepth = 256;

XmlNode read(const pugi::xml_node& source, int depth) {
    if (depth > kMaxDepth) throw DecodeError("XML: nested too deeply");

    XmlNode node{.name = source.name(), .text = source.value()};
    for (const auto& attribute : source.attributes()) node.attributes.emplace_back(attribute.name(), attribute.value());
    for (const auto& child : source.children()) node.children.push_back(read(child, depth + 1));
    return node;
}

void write(const XmlNode& node, pugi::xml_node parent) {
    if (!node.isElement()) {
        parent.append_child(pugi::node_pcdata).set_value(node.text.c_str());
        return;
    }
    pugi::xml_node element = parent.append_child(node.name.c_str());
    for (const auto& [name, value] : node.attributes) element.append_attribute(name.c_str()).set_value(value.c_str());
    for (const XmlNode& child : node.children) write(child, element);
}

}  // namespace

XmlNode XmlNode::parse(const std::string& markup) {
    pugi::xml_document document;
    const auto result =
        document.load_buffer(markup.data(), markup.size(), pugi::parse_default | pugi::parse_trim_pcdata);
    if (!result) throw DecodeError(std::string("XML: ") + result.description());
    return read(document.document_element(), 0);
}

const XmlNode* XmlNode::child(const std::string& childName) const {
    const auto found = std::ranges::find(children, childName, &XmlNode::name);
    return found == children.end() ? nullptr : &*found;
}

std::vector<XmlNode> XmlNode::childrenNamed(const std::string& childName) const {
    std::vector<XmlNode> found;
    for (const XmlNode& node : children) {
        if (node.name == childName) found.push_back(node);
    }
    return found;
}

int XmlNode::numElements() const {
    return static_cast<int>(std::ranges::count_if(children, &XmlNode::isElement));
}

std::string XmlNode::toText() const {
    if (numElements() > 0) return toMarkup();
    std::string content = text;
    for (const XmlNode& run : children) content += run.text;
    return content;
}

std::string XmlNode::toMarkup() const {
    pugi::xml_document document;
    write(*this, document);
    std::ostringstream out;
    document.print(out, "", pugi::format_raw);
    return out.str();
}

}  // namespace driftkin
