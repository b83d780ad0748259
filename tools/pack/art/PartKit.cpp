/*
 * Turns SVG files into a table of markup strings, one for each file and one for each named element
 * in it. Loading parses the file, writes out its shades in the tree, and only then prints the
 * parts, so the stored strings hold plain SVG plus `$` colours for a palette to fill in later.
 * Markup written in YAML takes the same path through parse and writeOutShades, but is returned and
 * not stored.
 */
#include "pack/art/PartKit.h"

#include <pugixml.hpp>
#include <sstream>

#include "platform/io/Files.h"

namespace driftkin::pack {
namespace {

/// The light comes from above and a little from the right.
constexpr double kLightSlant = 0.45;

std::string markupOf(pugi::xml_node node) {
    std::ostringstream stream;
    node.print(stream, "", pugi::format_raw);
    return stream.str();
}

// append_attribute does not replace an attribute of the same name, so the old one has to go first.
void set(pugi::xml_node node, const char* name, const std::string& value) {
    node.remove_attribute(name);
    node.append_attribute(name) = value.c_str();
}

void parse(pugi::xml_document& document, const std::string& markup, Location where) {
    const pugi::xml_parse_result result = document.load_string(markup.c_str());
    if (result) return;
    const auto offset = std::min<std::ptrdiff_t>(result.offset, std::ssize(markup));
    where.line += static_cast<int>(std::count(markup.begin(), markup.begin() + offset, '\n'));
    throw SourceError(where, fmt::format("bad SVG: {}", result.description()));
}

/// Turns a shape with `shade` into a group: its fill, its children cut to it, a crescent of shadow, and its outline.
void writeOutShade(pugi::xml_node shape, int number) {
    const double depth = shape.attribute("shade").as_double();
    shape.remove_attribute("shade");
    pugi::xml_node group = shape.parent().insert_child_before("g", shape);
    // These move to the group so that they hold once for the whole: copies would repeat the id,
    // and the transform and opacity would apply to each piece by itself.
    for (const char* name : {"id", "transform", "opacity"}) {
        if (shape.attribute(name)) set(group, name, shape.attribute(name).value());
        shape.remove_attribute(name);
    }
    // The children leave the shape before it is copied, so each copy is the bare outline and no
    // child is drawn twice.
    pugi::xml_node markings = group.append_child("g");
    while (shape.first_child()) markings.append_move(shape.first_child());
    const auto copyInto = [&](pugi::xml_node parent, const char* fill) {
        pugi::xml_node copy = parent.append_copy(shape);
        if (fill) set(copy, "fill", fill);
        set(copy, "stroke", "none");
        return copy;
    };

    // What is appended later is drawn on top: the fill, the markings, the shadow, and last the
    // shape itself as an outline.
    copyInto(group, nullptr);
    pugi::xml_node clip = group.append_child("clipPath");
    set(clip, "id", fmt::format("inside-{}", number));
    copyInto(clip, nullptr);
    set(markings, "clip-path", fmt::format("url(#inside-{})", number));
    set(markings, "stroke", "none");
    // Moves the markings, which were appended first, above the fill.
    group.append_move(markings);

    pugi::xml_node mask = group.append_child("mask");
    set(mask, "id", fmt::format("unlit-{}", number));
    // A mask shows its content by brightness. The dark grey copy lets some of the shade through,
    // and the black one, moved up and to the right, hides it again except for a crescent at the
    // lower left. A shade of 10 moves the black copy by 4.5 and -10.
    copyInto(mask, "#3c3c3c");
    set(copyInto(mask, "#000"), "transform", fmt::format("translate({} {})", depth * kLightSlant, -depth));
    set(copyInto(group, "$shade"), "mask", fmt::format("url(#unlit-{})", number));

    set(shape, "fill", "none");
    group.append_move(shape);
}

void writeOutShades(pugi::xml_node root) {
    int number = 0;
    // The matches are gathered before the tree changes. A shaded shape inside another is moved and
    // not copied, so its node is still there when its turn comes. The number keeps the ids apart
    // within one document.
    for (const pugi::xpath_node& found : root.select_nodes(".//*[@shade]")) writeOutShade(found.node(), ++number);
}

/// What the root says about paint holds for every part.
std::string inheritedGroup(pugi::xml_node root, const std::string& markup) {
    const std::set<std::string> kNotInherited{"id", "width", "height", "viewBox", "version"};
    std::string group = "<g";
    for (const pugi::xml_attribute attribute : root.attributes()) {
        const std::string name = attribute.name();
        // Names with a prefix are left out because the xmlns attributes that declare the prefixes
        // are dropped too.
        if (!kNotInherited.contains(name) && !name.starts_with("xmlns") && name.find(':') == std::string::npos)
            group += fmt::format(R"( {}="{}")", name, attribute.value());
    }
    return group + ">" + markup + "</g>";
}

/// Adds the definitions that the markup refers to, and those that they refer to.
void collectUsed(const std::string& markup, const std::map<std::string, std::string>& definitions,
                 std::map<std::string, std::string>& used) {
    for (auto hash = markup.find('#'); hash != std::string::npos; hash = markup.find('#', hash + 1)) {
        // The name runs up to a quote or a closing bracket, so `url(#glow)` gives `glow`. Colours
        // such as `#fff` are looked up as well, and are passed over unless an id has that name.
        const auto found = definitions.find(markup.substr(hash + 1, markup.find_first_of("\")", hash) - hash - 1));
        // Going deeper only after a first insertion ends the recursion when definitions refer to
        // each other.
        if (found != definitions.end() && used.insert(*found).second) collectUsed(found->second, definitions, used);
    }
}

}  // namespace

void PartKit::load(const std::filesystem::path& file) {
    pugi::xml_document document;
    parse(document, Files::readText(file), {file, 1});
    const pugi::xml_node root = document.document_element();
    writeOutShades(root);

    const std::string stem = file.stem();
    std::string whole;
    for (const pugi::xml_node child : root.children()) whole += markupOf(child);
    if (!m_Parts.emplace(stem, inheritedGroup(root, whole)).second)
        throw SourceError({file}, fmt::format("another file of parts is named '{}'", stem));

    std::map<std::string, std::string> definitions;
    // Elements directly inside a top-level defs count as well, so they can be referred to and are
    // also parts of their own.
    for (const pugi::xpath_node& found : root.select_nodes("*[@id] | defs/*[@id]")) {
        const std::string id = found.node().attribute("id").value();
        if (!definitions.emplace(id, markupOf(found.node())).second)
            throw SourceError({file}, fmt::format("the id '{}' is used twice", id));
    }
    for (const auto& [id, markup] : definitions) {
        std::map<std::string, std::string> used;
        collectUsed(markup, definitions, used);
        std::string defs = "<defs>";
        for (const auto& definition : used) defs += definition.second;
        m_Parts[stem + "/" + id] = inheritedGroup(root, defs + "</defs>" + markup);
    }
}

const std::string& PartKit::find(const Node& name, const std::vector<std::string>& files) const {
    // The order of `files` decides when several of them have the id. The bare name comes last, and
    // can be a whole file or a full "FILE/ID".
    for (const std::string& file : files) {
        if (const auto found = m_Parts.find(file + "/" + name.text()); found != m_Parts.end()) return found->second;
    }
    const auto found = m_Parts.find(name.text());
    if (found == m_Parts.end()) name.fail(fmt::format("there is no part '{}'", name.text()));
    return found->second;
}

std::string PartKit::inlined(const Node& markup) {
    pugi::xml_document document;
    // The wrapper gives several elements one root. It also lets a shade on an outermost element be
    // found, since writeOutShades searches only below the root it is given.
    parse(document, "<g>" + markup.text() + "</g>", markup.where);
    writeOutShades(document.document_element());
    return markupOf(document);
}

}  // namespace driftkin::pack
