#pragma once

#include "pack/common/Node.h"

namespace driftkin::pack {

/// Named pieces of source with parameters, so that nothing in the content is written twice.
///
/// `{use: NAME, with: {size: 3}, other: 1}` stands for the template with `$size` (or `${size}`) filled in and `other`
/// added or replaced. A template's own `with` holds the defaults of its parameters.
class Templates {
public:
    /// Adds each entry of the map.
    void define(const Node& templates);
    /// The node with every use of a template below it written out.
    Node expand(const Node& node) const { return expand(node, 0); }
    /// Writes the entries of `arguments` in place of the parameters below `node`; others stay as they are.
    static void fillIn(Node& node, const Node& arguments);

private:
    Node expand(const Node& node, int depth) const;
    Node instantiate(const Node& use, int depth) const;

    std::map<std::string, Node> m_Templates;
};

}  // namespace driftkin::pack
