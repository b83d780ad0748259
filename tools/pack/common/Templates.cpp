/*
 * Writes template uses out as plain nodes. A use copies the body of its template, lays the given
 * arguments over the defaults, fills in the parameters and expands the outcome again, since a body
 * may hold further uses. The entries beside the use then go on top. Templates must be defined
 * before a node that uses them is expanded.
 */
#include "pack/common/Templates.h"

#include <cctype>

namespace driftkin::pack {
namespace {

constexpr int kDeepestUse = 32;

/// The parameter that `text` names at a "$", and the position after the name.
std::pair<std::string, std::size_t> parameterAt(const std::string& text, std::size_t dollar) {
    // In "${size}m", with the dollar at 0, the name runs from 2 up to 6 and the position returned
    // is 7, past the brace.
    const bool braced = text[dollar + 1] == '{';
    const std::size_t first = dollar + (braced ? 2 : 1);
    std::size_t end = first;
    while (end < text.size() && std::isalnum(static_cast<unsigned char>(text[end]))) ++end;
    return {text.substr(first, end - first), end + (braced ? 1 : 0)};
}

}  // namespace

void Templates::fillIn(Node& node, const Node& arguments) {
    for (Node& child : node.children) fillIn(child, arguments);
    for (auto dollar = node.scalar.find('$'); dollar != std::string::npos; dollar = node.scalar.find('$', dollar)) {
        const auto [name, end] = parameterAt(node.scalar, dollar);
        const Node* argument = arguments.find(name);
        if (!argument) {
            ++dollar;
        } else if (dollar == 0 && end >= node.scalar.size()) {
            // The node becomes the argument itself, so a list or a map can be passed whole. The
            // argument's key is the parameter's name and must not replace the node's own.
            const std::string key = node.key;
            node = *argument;
            node.key = key;
            return;
        } else {
            node.scalar.replace(dollar, end - dollar, argument->text());
            // Steps over the text just written; an argument that holds its own parameter would
            // otherwise be filled in without end.
            dollar += argument->text().size();
        }
    }
}

void Templates::define(const Node& templates) {
    for (const Node& entry : templates.entries()) {
        if (!m_Templates.emplace(entry.key, entry).second)
            entry.fail(fmt::format("template '{}' is defined twice", entry.key));
    }
}

Node Templates::expand(const Node& node, int depth) const {
    if (node.find("use")) return instantiate(node, depth);
    Node result = node;
    for (Node& child : result.children) child = expand(child, depth);
    return result;
}

Node Templates::instantiate(const Node& use, int depth) const {
    const std::string& name = use.at("use").text();
    const auto found = m_Templates.find(name);
    if (found == m_Templates.end()) use.fail(fmt::format("there is no template '{}'", name));
    // Depth rises only on entering a template's body, not with nesting in the source, so a use at
    // depth 33 is taken for a circle.
    if (depth > kDeepestUse) use.fail(fmt::format("template '{}' uses itself", name));

    Node body = found->second;
    Node arguments = body.find("with") ? body.at("with") : Node();
    if (const Node* given = use.find("with")) {
        for (const Node& argument : given->entries()) arguments.put(argument);
    }
    // A template that builds on another hands its arguments on.
    std::erase_if(body.children, [](const Node& entry) { return entry.key == "with"; });
    fillIn(body, arguments);
    arguments.key = "with";
    // Without an inner use, `with` would stay behind in the result as an ordinary entry.
    if (body.find("use")) body.put(arguments);

    Node result = expand(body, depth + 1);
    for (const Node& entry : use.children) {
        if (entry.key != "use" && entry.key != "with") result.put(expand(entry, depth));
    }
    result.key = use.key;
    result.where = use.where;
    return result;
}

}  // namespace driftkin::pack
