/*
 * Builds a table of colours by laying named palettes and colour maps over one another, then writes
 * those colours into SVG markup. `with` works on a copy that layOver changes, so the palette it
 * starts from stays as it was. `paint` replaces the references in markup, and stopsOf also uses it
 * to resolve a `$other.1` inside a palette.
 */
#include "pack/art/Palette.h"

#include <cctype>

namespace driftkin::pack {
namespace {

// Lists and names each add a level, so this bounds deep nesting as well as palettes that name each
// other in a circle.
constexpr int kDeepestPalette = 16;

/// A colour may be written as `$other`, or `$other.1`, of those that came before it.
std::vector<std::string> stopsOf(const Node& color, const Palette& earlier) {
    std::vector<std::string> stops;
    for (const Node& stop : color.oneOrMany()) {
        const std::string& text = stop.text();
        if (!text.starts_with('$')) {
            stops.push_back(text);
        } else if (const auto whole = earlier.colors.find(text.substr(1)); whole != earlier.colors.end()) {
            // A bare `$other` takes over all the stops, so a gradient stays a gradient. Going
            // through paint would give a single url() instead.
            stops.insert(stops.end(), whole->second.begin(), whole->second.end());
        } else {
            stops.push_back(earlier.paint(text, stop.where));
        }
    }
    if (stops.empty()) color.fail(fmt::format("'{}' has no colour; one that starts with # needs quotes", color.key));
    return stops;
}

void layOver(Palette& palette, const Node& source, const Node& palettes, int depth) {
    if (depth > kDeepestPalette) source.fail("a palette is built on itself");
    for (const Node& layer : source.oneOrMany()) {
        if (layer.isList()) {
            layOver(palette, layer, palettes, depth + 1);
        } else if (layer.isScalar()) {
            const Node* named = palettes.find(layer.text());
            if (!named) layer.fail(fmt::format("there is no palette '{}'", layer.text()));
            layOver(palette, *named, palettes, depth + 1);
        } else {
            // References read this copy, so the colours of one map do not see each other: over a =
            // red and b = blue, the map {a: $b, b: $a} swaps the two.
            const Palette earlier = palette;
            for (const Node& color : layer.entries()) palette.colors[color.key] = stopsOf(color, earlier);
        }
    }
}

std::string gradient(const std::string& name, const std::vector<std::string>& stops) {
    std::string markup = fmt::format(R"(<linearGradient id="palette-{}" x2="0" y2="1">)", name);
    // Needs at least two stops, as a single one would divide by zero. Three stops get the offsets
    // 0, 0.5 and 1.
    for (std::size_t i = 0; i < stops.size(); ++i)
        markup += fmt::format(R"(<stop offset="{}" stop-color="{}"/>)", i / (stops.size() - 1.0), stops[i]);
    return markup + "</linearGradient>";
}

}  // namespace

Palette Palette::with(const Node& source, const Node& palettes) const {
    Palette result = *this;
    layOver(result, source, palettes, 0);
    return result;
}

std::string Palette::paint(const std::string& markup, const Location& where) const {
    std::string painted;
    std::string gradients;
    std::set<std::string> defined;
    std::size_t next = 0;
    for (auto dollar = markup.find('$'); dollar != std::string::npos; dollar = markup.find('$', next)) {
        painted.append(markup, next, dollar - next);
        // Indexing a string at its size gives a null character, which ends this loop at the end of
        // the markup.
        for (next = dollar + 1; std::isalnum(static_cast<unsigned char>(markup[next]));) ++next;
        const std::string name = markup.substr(dollar + 1, next - dollar - 1);
        const auto found = colors.find(name);
        if (found == colors.end()) throw SourceError(where, fmt::format("the palette has no colour '{}'", name));

        const std::vector<std::string>& stops = found->second;
        if (markup[next] == '.' && std::isdigit(static_cast<unsigned char>(markup[next + 1]))) {
            // One digit is read, and a stop past the end means the last: `$fur.7` with three stops
            // gives stop 2.
            painted += stops[std::min<std::size_t>(markup[next + 1] - '0', stops.size() - 1)];
            next += 2;
        } else if (stops.size() == 1) {
            painted += stops.front();
        } else {
            painted += fmt::format("url(#palette-{})", name);
            if (defined.insert(name).second) gradients += gradient(name, stops);
        }
    }
    return gradients + painted + markup.substr(next);
}

}  // namespace driftkin::pack
