/*
 * Expands written definitions into trees of Elements, with templates, loops, conditions and
 * placeholders resolved. Definitions are collected first; expandSymbol() then starts a recursion
 * in which expand() sends each use to a built-in, an inlined template or a symbol instance, and
 * those come back through expandInto() or expandBody() for what they contain. Settings travel in a
 * map from which each stage takes what it understands, and checkSettings() rejects what nobody
 * took. Placeholders without a value stay in the text for inner loops and are reported only when a
 * value is really needed.
 */
#include "pack/ui/Expander.h"

#include <algorithm>
#include <sstream>

#include "pack/ui/Arithmetic.h"
#include "pack/ui/Theme.h"
#include "platform/core/Unicode.h"

namespace driftkin::pack {
namespace {

using Names = std::vector<std::string_view>;

// Bounds the recursion, so that a definition which contains itself ends in an error message rather
// than a stack overflow.
constexpr int kDeepestNesting = 60;
constexpr int kLongestRange = 1000;

struct BuiltIn {
    Element::Kind kind;
    std::string_view argument;  ///< The setting that the value of the first key stands for.
};

// "text" and "field" make the same kind of element and differ only in what the first value means:
// the text itself, or the instance name.
const std::map<std::string, BuiltIn> kBuiltIns = {
    {"group", {Element::kGroup, "children"}},   {"row", {Element::kRow, "children"}},
    {"column", {Element::kColumn, "children"}}, {"grid", {Element::kGrid, "children"}},
    {"frames", {Element::kFrames, "children"}}, {"rect", {Element::kRect, "fill"}},
    {"ellipse", {Element::kEllipse, "fill"}},   {"icon", {Element::kIcon, "icon"}},
    {"text", {Element::kText, "text"}},         {"field", {Element::kText, "name"}},
    {"input", {Element::kInput, "name"}},       {"space", {Element::kSpace, "length"}},
};

/// What concerns an element's place in its parent rather than its content.
const Names kPlacementSettings = {"name", "x", "y", "w", "h", "at", "mask", "frame"};

bool listed(const Names& names, std::string_view name) {
    return std::ranges::find(names, name) != names.end();
}

// The two text kinds break out of the switch and share the list at the end.
Names ownSettings(Element::Kind kind) {
    switch (kind) {
        case Element::kGroup:
        case Element::kFrames: return {"pad"};
        case Element::kRow:
        case Element::kColumn: return {"pad", "gap", "align", "justify"};
        case Element::kGrid: return {"pad", "gap", "columns"};
        case Element::kRect: return {"fill", "line", "thickness", "radius"};
        case Element::kEllipse: return {"fill", "line", "thickness"};
        case Element::kIcon: return {"icon", "stretch"};
        case Element::kSpace: return {"length"};
        case Element::kText:
        case Element::kInput: break;
    }
    return {"text", "style", "font", "color",  "bold",  "outline", "align",
            "top",  "lines", "wrap", "static", "limit", "sample"};
}

/// The first "<name>" at or after `from`, as its position and length.
std::optional<std::pair<std::size_t, std::size_t>> findPlaceholder(const std::string& text, std::size_t from = 0) {
    for (std::size_t open = text.find('<', from); open != std::string::npos; open = text.find('<', open + 1)) {
        std::size_t end = open + 1;
        while (end < text.size() && std::isalnum(static_cast<unsigned char>(text[end]))) ++end;
        // Names consist of letters and digits, so "<>" and "<a b>" are plain text. In "x<no>y" the
        // result is position 1 and length 4. For an unclosed "<abc", text[end] is the terminating
        // null character and does not match.
        if (end > open + 1 && text[end] == '>') return std::pair(open, end + 1 - open);
    }
    return std::nullopt;
}

// Called where a value is about to be used, as substitution leaves unknown names in place without
// complaint.
void requireFilledIn(const Node& value) {
    if (!value.isScalar()) return;
    if (const auto found = findPlaceholder(value.text())) {
        value.fail(fmt::format("{} is neither a parameter nor a value of the theme",
                               value.text().substr(found->first, found->second)));
    }
}

// Surplus values given to a template end up as settings of its outermost element, so a misspelt
// parameter is caught here too.
void checkSettings(const Element& element) {
    const Names own = ownSettings(element.kind);
    for (const auto& [name, value] : element.settings) {
        const bool known = listed(own, name) || listed(kPlacementSettings, name) || listed(kEffectSettings, name) ||
                           listed({"clip", "origin", "corners", "animate"}, name);
        if (!known) value.fail(fmt::format("unknown setting or parameter '{}'", name));
        requireFilledIn(value);
    }
}

// Removes the setting as well as returning it, which keeps consumed settings away from
// checkSettings(). A missing one gives an absent node.
Node take(SettingMap& settings, std::string_view name) {
    const auto found = settings.find(name);
    return found == settings.end() ? Node() : std::move(settings.extract(found).mapped());
}

// Absent values, empty lists, empty text and "false" are false. Everything else is true, including
// "0".
bool isTrue(const Node& value) {
    requireFilledIn(value);
    if (value.isList()) return !value.items().empty();
    return value && (value.isMap() || (!value.text().empty() && value.text() != "false"));
}

bool passesConditions(SettingMap& settings) {
    // A condition that is present but has no value counts as false, hence contains() rather than a
    // test of the value. Both conditions are taken out whatever the outcome of the first.
    const bool wanted = !settings.contains("if") || isTrue(take(settings, "if"));
    return !isTrue(take(settings, "unless")) && wanted;
}

/// The items of a list, or the whole numbers of a range such as "1..5".
std::vector<Node> itemsToRepeat(const Node& written) {
    requireFilledIn(written);
    const std::size_t dots = written.isScalar() ? written.text().find("..") : std::string::npos;
    if (dots == std::string::npos) return written.items();

    // Each end may be a sum: "1..2 * 3" runs from 1 to 6. A range whose end lies below its start
    // gives no items.
    const int first = toInt(evaluate(Node::ofText(written.text().substr(0, dots), written.where)));
    const int last = toInt(evaluate(Node::ofText(written.text().substr(dots + 2), written.where)));
    // "1..1000" has a difference of 999 and passes; "1..1001" does not. evaluate() limits both
    // ends to 100000 either way, so the subtraction cannot overflow.
    if (last - first >= kLongestRange) written.fail("this range is too long");
    std::vector<Node> items;
    for (int i = first; i <= last; ++i) items.push_back(Node::ofText(std::to_string(i), written.where));
    return items;
}

std::string loopVariable(SettingMap& settings) {
    const Node name = take(settings, "as");
    return name ? name.text() : "it";
}

std::vector<std::string> splitLabels(const Node& written) {
    requireFilledIn(written);
    std::vector<std::string> labels;
    std::istringstream list(written.text());
    // "up | over" gives "up" and "over".
    for (std::string label; std::getline(list, label, '|');) labels.push_back(unicode::trim(label));
    return labels;
}

// Does nothing if the setting exists, so the order of calls decides which source wins.
void setDefault(Element& element, const char* name, const char* value) {
    element.settings.try_emplace(name, Node::ofText(value, element.where));
}

/// A clip around an element that cannot be a symbol by itself. The clip takes over the element's size.
Element wrapInClip(Element inner) {
    Element clip{.where = inner.where};
    for (const char* side : {"w", "h"}) {
        // take() has just removed the inner side, so the default below applies in either case: a
        // rectangle with a "w" of 200 becomes a clip 200 wide with a rectangle that fills it.
        if (const Node length = take(inner.settings, side)) clip.settings[side] = length;
        setDefault(inner, side, "fill");
    }
    // These settings concern the symbol as a whole, so they move to what is now its outermost
    // element.
    for (const char* name : {"origin", "corners", "animate"}) {
        if (const Node value = take(inner.settings, name)) clip.settings[name] = value;
    }
    clip.children.push_back(std::move(inner));
    return clip;
}

}  // namespace

void Expander::addDefinitions(const Node& file, Problems& problems) {
    for (const Node& body : file.entries()) {
        // The key "template button" defines a template called "button". All roles share one map,
        // so a name can be used once across symbols, previews and templates.
        const auto role = body.key.starts_with("template ")  ? Definition::kTemplate
                          : body.key.starts_with("preview ") ? Definition::kPreview
                                                             : Definition::kSymbol;
        const std::string name = role == Definition::kSymbol ? body.key : body.key.substr(body.key.find(' ') + 1);
        if (kBuiltIns.contains(name) || name == "each")
            problems.add(body.where, fmt::format("'{}' is a built-in element", name));
        // The first definition stays; a later one with the same name is reported and dropped.
        const auto [present, added] = m_Definitions.try_emplace(name, Definition{body, role});
        if (!added)
            problems.add(body.where,
                         fmt::format("'{}' is already defined at {}", name, present->second.body.where.text()));
    }
}

std::vector<std::string> Expander::symbolNames() const {
    std::vector<std::string> names;
    for (const auto& [name, definition] : m_Definitions) {
        if (definition.role == Definition::kSymbol) names.push_back(name);
    }
    return names;
}

// Previews are found here although symbolNames() leaves them out; templates are not, since they
// never become symbols.
std::optional<Location> Expander::findSymbol(const std::string& name) const {
    const auto found = m_Definitions.find(name);
    return found == m_Definitions.end() || found->second.role == Definition::kTemplate
               ? std::nullopt
               : std::optional(found->second.body.where);
}

// Takes the same path as a nested use of the symbol, which is how the result gets its linkageName.
// The name has to be defined, or at() throws.
Element Expander::expandSymbol(const std::string& name) const {
    return expand({Node::ofText(name, m_Definitions.at(name).body.where)}, 0);
}

// The first key names the element and its value is the argument; the other keys are settings.
// {text: Hi, size: [80, 20]} gives the head "text", the argument "Hi", a "w" of 80 and an "h" of
// 20. The order of the keys therefore matters.
Expander::Use Expander::readUse(const Node& written) {
    if (written.isScalar()) return {written};
    if (written.isList()) return {Node::ofText("group", written.where), written};

    Use use;
    for (const Node& value : written.entries()) {
        // expandBody() reads whole definitions through here, including their parameter
        // declarations.
        if (value.key == "params") continue;
        if (!use.head) {
            use = {Node::ofText(value.key, value.where), value};
        } else if (value.key == "size") {
            const std::vector<Node> sides = value.oneOrMany();
            if (sides.size() > 2) value.fail("a size is one length, or a width and a height");
            // With a single length, front() and back() are the same item and the size is square.
            // insert() keeps a "w" or "h" written earlier, and one written later overwrites it, so
            // the explicit side wins in both orders.
            if (!sides.empty()) use.settings.insert({{"w", sides.front()}, {"h", sides.back()}});
        } else if (value || value.key == "if") {
            use.settings[value.key] = value;
        }
    }
    if (!use.head) written.fail("expected an element");
    return use;
}

Node Expander::substitute(const Node& written, const SettingMap& values) const {
    if (written.isScalar()) return substituteScalar(written, values);
    Node result{.kind = written.kind, .where = written.where};
    result.children.reserve(written.children.size());
    for (const Node& child : written.children) {
        Node& filled = result.children.emplace_back(substitute(child, values));
        // A value that replaces a whole scalar may carry a key from where it was defined, so the
        // key is set again from the written one. Keys can hold placeholders too, which lets a
        // parameter choose an element or a setting.
        filled.key = findPlaceholder(child.key) ? substituteScalar(Node::ofText(child.key, child.where), values).text()
                                                : child.key;
    }
    return result;
}

/// A name that has no value here stays, since a loop further in may give it one.
Node Expander::substituteScalar(const Node& written, const SettingMap& values) const {
    auto found = findPlaceholder(written.text());
    if (!found) return written;

    std::string text = written.text();
    while (found) {
        const auto [position, length] = *found;
        const std::string name = text.substr(position + 1, length - 2);
        const auto given = values.find(name);
        // Given values hide theme values of the same name.
        const Node& value = given != values.end() ? given->second : m_Theme.value(name);
        std::size_t next = position + length;
        // A parameter that was given but is absent still counts as known and becomes empty text;
        // only a name unknown to both sources is left standing.
        if (given != values.end() || value) {
            // A placeholder that makes up the whole text is replaced by the node itself, so lists
            // and maps survive. In "Level <n>" only the value's text is inserted.
            if (length == written.text().size()) return value;
            const std::string replacement = value ? value.text() : "";
            text.replace(position, length, replacement);
            // Continues behind the inserted text, so a value that contains its own placeholder
            // cannot cause an endless loop.
            next = position + replacement.size();
        }
        found = findPlaceholder(text, next);
    }
    return Node::ofText(text, written.where);
}

// Appends any number of elements: none if the conditions fail, several for a loop. Lists are
// spliced into the parent here, whereas readUse() would turn one into a group.
void Expander::expandInto(std::vector<Element>& elements, const Node& written, int depth) const {
    if (!written || written.isList()) {
        for (const Node& item : written.items()) expandInto(elements, item, depth);
        return;
    }
    Use use = readUse(written);
    // For a loop the conditions are tested once, before the items are read, so they cannot refer
    // to the loop variable.
    if (!passesConditions(use.settings)) return;
    if (use.head.text() != "each") return elements.push_back(expand(std::move(use), depth + 1));

    written.allowOnly({"each", "as", "do", "if", "unless"});
    const std::string variable = loopVariable(use.settings);
    for (const Node& item : itemsToRepeat(use.argument)) {
        // The item is filled in throughout the body, inner loops included, before anything
        // expands. Nested loops therefore need different "as" names, or the outer item also
        // replaces the inner placeholder.
        expandInto(elements, substitute(written.at("do"), {{variable, item}}), depth + 1);
    }
}

// Built-in names are looked up first, so they take precedence over definitions.
Element Expander::expand(Use use, int depth) const {
    requireFilledIn(use.head);
    const std::string& name = use.head.text();
    if (depth > kDeepestNesting) use.head.fail(fmt::format("'{}' is nested too deeply; does it contain itself?", name));

    if (const auto builtIn = kBuiltIns.find(name); builtIn != kBuiltIns.end()) {
        // An explicit setting wins over the argument: {rect: red, fill: blue} is blue.
        if (use.argument) use.settings.try_emplace(std::string(builtIn->second.argument), std::move(use.argument));
        return expandBuiltIn(builtIn->second.kind, std::move(use), depth);
    }
    const auto found = m_Definitions.find(name);
    if (found == m_Definitions.end())
        use.head.fail(fmt::format("'{}' is not an element, a template or a symbol", name));
    const Definition& definition = found->second;
    if (definition.role != Definition::kTemplate) return expandInstance(definition, std::move(use), depth);

    if (use.argument) {
        if (definition.body["params"].entries().empty()) {
            use.argument.fail(fmt::format("the template '{}' has no parameters", name));
        }
        // The argument stands for the first parameter declared, unless that one is also given by
        // name.
        use.settings.try_emplace(definition.body["params"].entries().front().key, std::move(use.argument));
    }
    return expandBody(definition, std::move(use.settings), depth);
}

/// What is given fills in the parameters; the rest of it overrides the settings of the body's outermost element.
Element Expander::expandBody(const Definition& definition, SettingMap given, int depth) const {
    SettingMap values;
    for (const Node& fallback : definition.body["params"].entries()) {
        Node value = take(given, fallback.key);
        // Defaults are filled in from the parameters before them. If "h" defaults to "<w>" and "w"
        // is given as 60, "h" is 60 too; a reference to a later parameter finds no value here.
        values[fallback.key] = value ? std::move(value) : substitute(fallback, values);
    }
    Use use = readUse(substitute(definition.body, values));
    // take() has removed the parameters, so what remains are overrides. They also beat the body's
    // own argument, since expand() adds that one only where the setting is missing.
    for (auto& [name, value] : given) use.settings[name] = std::move(value);
    return expand(std::move(use), depth + 1);
}

Element Expander::expandInstance(const Definition& definition, Use use, int depth) const {
    if (use.argument) use.settings.try_emplace("name", use.argument);
    // Placement and effects belong to this instance, not to the symbol's content, so they are set
    // aside before the body expands; the rest goes to the symbol as parameters and overrides.
    SettingMap outer;
    for (const Names* names : {&kPlacementSettings, &kEffectSettings}) {
        for (const std::string_view name : *names) {
            if (const Node value = take(use.settings, name)) outer.emplace(name, value);
        }
    }

    Element element = expandBody(definition, std::move(use.settings), depth);
    // An instance made by code would lose a name or an effect of the outermost element.
    const bool hasEffect =
        std::ranges::any_of(kEffectSettings, [&](std::string_view name) { return bool(element[name]); });
    if (!element.isContainer() || element["name"] || hasEffect) element = wrapInClip(std::move(element));

    element.linkageName = use.head.text();
    // Applied after the wrapping decision, so that an "alpha" on one instance does not change the
    // structure of the symbol.
    for (const auto& [name, value] : outer) element.settings[name] = value;
    // The body was checked while it expanded, but the settings added since then were not.
    checkSettings(element);
    return element;
}

Element Expander::expandBuiltIn(Element::Kind kind, Use use, int depth) const {
    Element element{.kind = kind, .where = use.head.where};
    if (kind == Element::kFrames) {
        expandFrames(element, use, depth);
    } else if (element.isContainer()) {
        expandInto(element.children, take(use.settings, "children"), depth);
    }
    // Only containers take "bg"; on other elements it stays among the settings and is rejected as
    // unknown.
    if (element.isContainer()) expandInto(element.background, take(use.settings, "bg"), depth);
    // Has to follow the calls above, which take the children and the background out of the map.
    element.settings = std::move(use.settings);

    // Comes before the defaults below, so that a width from the style is kept.
    if (element.isText()) applyTextStyle(element);
    if (kind == Element::kIcon && !element["icon"]) use.head.fail("the icon has no name");
    if (kind == Element::kGrid && !element["columns"]) use.head.fail("the grid needs 'columns'");
    const bool isShape = kind == Element::kRect || kind == Element::kEllipse;
    // An unquoted # starts a comment in YAML, so such a colour arrives as an absent value and has
    // been dropped by now.
    if (isShape && !element["fill"] && !element["line"])
        use.head.fail("the shape has no colour; one that begins with # needs quotes");
    // Texts get a default width but no default height.
    if (isShape || element.isText()) setDefault(element, "w", "fill");
    if (isShape) setDefault(element, "h", "fill");
    checkSettings(element);
    return element;
}

// Accepts a map from labels to content, or a list or range of labels with a shared "do". A range
// "1..3" makes three groups labelled 1, 2 and 3, with the loop variable replaced in each copy of
// the content.
void Expander::expandFrames(Element& element, Use& use, int depth) const {
    const auto addFrame = [&](const Node& labels, const Node& content) {
        Element frame{.where = labels.where, .labels = splitLabels(labels)};
        expandInto(frame.children, content, depth);
        element.children.push_back(std::move(frame));
    };
    const Node frames = take(use.settings, "children");
    if (frames.isMap()) {
        for (const Node& frame : frames.entries()) addFrame(Node::ofText(frame.key, frame.where), frame);
        return;
    }
    const std::string variable = loopVariable(use.settings);
    const Node content = take(use.settings, "do");
    for (const Node& label : itemsToRepeat(frames)) addFrame(label, substitute(content, {{variable, label}}));
}

void Expander::applyTextStyle(Element& element) const {
    setDefault(element, "style", "body");
    // Checked before the lookup, so that an unfilled placeholder is reported as such and not
    // looked up as a style.
    requireFilledIn(element["style"]);
    // try_emplace() lets the element's own settings win over those of the style.
    for (const Node& value : m_Theme.textStyle(element["style"]).entries())
        element.settings.try_emplace(value.key, value);
    if (!element["font"] || !element["color"])
        element["style"].fail("a text needs 'font' and 'color', from its style or its own");
}

}  // namespace driftkin::pack
