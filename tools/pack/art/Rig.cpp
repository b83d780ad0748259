/*
 * Flattens a tree of layer descriptions into a list, and turns that list into strokes for any
 * frame of a motion. The constructor does the slow part once: add and addLayer call each other
 * down the tree, hand on a Context, and store markup that is already painted. Each layer is stored
 * before its children, and pose relies on this to work out all matrices in a single pass. A second
 * list holds the indexes of the layers that have markup, sorted by depth.
 */
#include "pack/art/Rig.h"

#include <numbers>
#include <sstream>

#include "pack/art/PartKit.h"
#include "pack/ui/Arithmetic.h"

namespace driftkin::pack {
namespace {

constexpr double kDefaultOutline = 3;

Node entry(const std::string& key, const std::string& text, const Location& where) {
    Node node = Node::ofText(text, where);
    node.key = key;
    return node;
}

/// Reads "PART X Y" followed by any "key=value", where a value may be a pair with a colon between.
Node fromShortForm(const Node& line) {
    // For example, "head 10 -20 scale=2:1 z=3" becomes part: head, at: [10, -20], scale: [2, 1],
    // z: 3.
    Node layer{.kind = Node::kMap, .where = line.where};
    Node at{.kind = Node::kList, .where = line.where, .key = "at"};
    std::istringstream words(line.text());
    for (std::string word; words >> word;) {
        const auto equals = word.find('=');
        const auto colon = word.find(':');
        // The first bare word is the part, and later ones are coordinates.
        if (equals == std::string::npos && !layer.find("part")) {
            layer.put(entry("part", word, line.where));
        } else if (equals == std::string::npos) {
            at.children.push_back(Node::ofText(word, line.where));
        } else if (colon == std::string::npos) {
            layer.put(entry(word.substr(0, equals), word.substr(equals + 1), line.where));
        } else {
            layer.put({.kind = Node::kList,
                       .where = line.where,
                       .key = word.substr(0, equals),
                       .children = {Node::ofText(word.substr(equals + 1, colon - equals - 1), line.where),
                                    Node::ofText(word.substr(colon + 1), line.where)}});
        }
    }
    // Without coordinates `at` stays absent, so that readPlacement uses its fallback. With them,
    // they replace an `at=` given earlier in the line.
    if (!at.children.empty()) layer.put(at);
    return layer;
}

Point readPair(const Node& source, double fallback) {
    // A single value serves both axes: `scale: 2` gives (2, 2).
    if (!source.isList()) return Point{1, 1} * evaluateOr(source, fallback);
    if (source.items().size() != 2) source.fail(fmt::format("'{}' takes two numbers", source.key));
    return {evaluate(source.items()[0]), evaluate(source.items()[1])};
}

// Matrix steps depend on their order, so swapping these would move layers that are scaled or
// turned. Angles are given in degrees: 90 becomes about 1.571 radians.
Matrix readPlacement(const Node& layer) {
    const Point at = readPair(layer["at"], 0);
    const Point scale = readPair(layer["scale"], 1);
    return Matrix()
        .scale(scale.x, scale.y)
        .rotate(evaluateOr(layer["rotate"], 0) * std::numbers::pi / 180)
        .translate(at.x, at.y);
}

std::string outlined(const std::string& markup) {
    // A group's stroke holds for the shapes that set none themselves. `$ink` is still a reference
    // here, so this has to come before paint.
    return R"(<g stroke="$ink" stroke-linejoin="round" stroke-linecap="round">)" + markup + "</g>";
}

}  // namespace

/// What a layer takes from those around it.
struct Rig::Context {
    const PartKit* kit = nullptr;
    const Node* palettes = nullptr;
    std::optional<std::size_t> parent;
    // Shared by all layers below until one names a palette, which then makes a new object and
    // leaves this one unchanged.
    std::shared_ptr<const Palette> palette;
    // Grows on the way down, so files named by outer layers are searched before those of inner
    // ones.
    std::vector<std::string> files;
    double outline = kDefaultOutline;
    double z = 0;
};

Rig::Rig(const Node& root, const PartKit& kit, const Node& palettes) {
    // outlined and the shade markup of PartKit use these two names, so they need a colour even if
    // the default palette does not give one.
    const Palette plain{{{"ink", {"#241a4a"}}, {"shade", {"#3a1c78"}}}};
    addLayer(root, {.kit = &kit,
                    .palettes = &palettes,
                    .palette = std::make_shared<Palette>(plain.with(palettes["default"], palettes))});
    // The root is stored before its children, so it is at the front. Motions can address it by
    // this name whatever its source calls it.
    m_Layers.front().name = "root";
    // Stable, so that layers of equal z keep the order of the tree, with later ones in front.
    std::ranges::stable_sort(m_Drawn, {}, [&](std::size_t index) { return m_Layers[index].z; });
}

void Rig::add(const Node& source, const Context& context) {
    if (source.isList()) {
        for (const Node& item : source.items()) add(item, context);
    } else if (source) {
        const Node layer = source.isScalar() ? fromShortForm(source) : source;
        layer.allowOnly({"name", "part", "svg", "at", "scale", "rotate", "alpha", "z", "phase", "when", "kit",
                         "palette", "outline", "layers"});
        // A value of zero or less drops the layer and everything below it.
        if (evaluateOr(layer["when"], 1) > 0) addLayer(layer, context);
    }
}

// The context is taken by value, so changes made here reach the children but not the siblings.
void Rig::addLayer(const Node& source, Context context) {
    if (source["palette"])
        context.palette = std::make_shared<Palette>(context.palette->with(source["palette"], *context.palettes));
    for (const Node& file : source["kit"].oneOrMany()) context.files.push_back(file.text());
    // An outline replaces the inherited one, while z adds to it: a child with z -1 under a parent
    // with z 2 ends up at 1.
    context.outline = evaluateOr(source["outline"], context.outline);
    context.z += evaluateOr(source["z"], 0);

    Layer layer{.name = source.text("name", source["part"] ? source["part"].text() : ""),
                .parent = context.parent,
                .rest = readPlacement(source),
                .alpha = evaluateOr(source["alpha"], 1),
                .outline = context.outline,
                .z = context.z,
                .phase = evaluateOr(source["phase"], 0)};
    std::string markup;
    if (source["part"]) markup += context.kit->find(source["part"], context.files);
    if (source["svg"]) markup += PartKit::inlined(source["svg"]);
    if (!markup.empty()) {
        layer.markup = context.palette->paint(outlined(markup), source.where);
        // This is the index that the layer will get, so it must be taken before the push_back
        // below.
        m_Drawn.push_back(m_Layers.size());
    }
    context.parent = m_Layers.size();
    m_Layers.push_back(std::move(layer));
    add(source["layers"], context);
}

std::vector<Stroke> Rig::pose(const Motion& motion, int frame, const std::string& only) const {
    std::vector<Stroke> all;
    std::vector<bool> chosen;
    for (const Layer& layer : m_Layers) {
        const Movement movement = motion.movement(layer.name, frame, layer.phase);
        // The stroke points at the markup inside this rig, so it must not outlive the rig. An
        // alpha from the motion replaces the layer's own, and the parent's is then multiplied in.
        Stroke stroke{&layer.markup, movement.matrix.then(layer.rest), movement.alpha.value_or(layer.alpha),
                      layer.outline};
        if (layer.parent) {
            // The parent comes earlier in the list, so its entry already includes all of its own
            // ancestors.
            stroke.matrix.concat(all[*layer.parent].matrix);
            stroke.alpha *= all[*layer.parent].alpha;
        }
        all.push_back(stroke);
        chosen.push_back(only.empty() || layer.name == only || (layer.parent && chosen[*layer.parent]));
    }

    std::vector<Stroke> strokes;
    for (const std::size_t index : m_Drawn) {
        strokes.push_back(all[index]);
        // Hidden strokes stay in the list, so that the result matches `drawn` index by index.
        if (!chosen[index]) strokes.back().alpha = 0;
    }
    return strokes;
}

}  // namespace driftkin::pack
