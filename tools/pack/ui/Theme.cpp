/*
 * Turns colour settings of the theme into paints by recursion. A value is either a name or hex
 * code, resolved by namedPaint, or a gradient, whose colours stops resolves one by one through
 * paint again. Both steps raise the depth, which paint checks on entry.
 */
#include "pack/ui/Theme.h"

#include <cmath>

#include "pack/ui/Arithmetic.h"

namespace driftkin::pack {

using display::GradientStop;
using display::Paint;

Theme::Theme(const Node& source)
    : m_Colors(source["colors"]), m_TextStyles(source["text"]), m_Values(source["values"]) {
    source.allowOnly({"colors", "text", "values"});
    // The result is dropped: resolving each entry here reports a bad or circular colour even if no
    // symbol uses it.
    for (const Node& entry : m_Colors.entries()) color(entry);
}

Paint Theme::paint(const Node& value, const Rect& box) const {
    return paint(value, box, 0);
}

GradientStop Theme::color(const Node& value) const {
    // The box can be empty since only the stop is kept, not the geometry.
    return paint(value, {}).stops.front();
}

const Node& Theme::textStyle(const Node& name) const {
    const Node& style = m_TextStyles[name.text()];
    if (!style) name.fail(fmt::format("the theme has no text style '{}'", name.text()));
    return style;
}

Paint Theme::paint(const Node& value, const Rect& box, int depth) const {
    constexpr int kLongestChain = 16;
    if (depth > kLongestChain) value.fail("this colour is defined by itself");
    // In YAML an unquoted # after a space starts a comment, which leaves the value empty.
    if (!value) value.fail("expected a colour; one that begins with # needs quotes");
    if (value.isScalar()) return namedPaint(value, box, depth);
    if (value.isList()) return Paint::linear(box.topLeft(), {box.x, box.bottom()}, stops(value, depth));

    value.allowOnly({"across", "radial"});
    if (value["across"]) return Paint::linear(box.topLeft(), {box.right(), box.y}, stops(value["across"], depth));
    return {Paint::kRadial, stops(value.at("radial"), depth), box.center(), box.bottomRight()};
}

/// A name or "#rrggbb", and perhaps an opacity after it.
Paint Theme::namedPaint(const Node& value, const Rect& box, int depth) const {
    const std::size_t blank = value.text().find(' ');
    const std::string name = value.text().substr(0, blank);
    const double rgb = name.size() == 7 && name[0] == '#' ? parseNumber("0x" + name.substr(1)) : kNaN;
    if (std::isnan(rgb) && !m_Colors[name]) value.fail(fmt::format("unknown colour '{}'", name));

    // The box is passed on, so a name may also stand for a gradient.
    Paint result = std::isnan(rgb) ? paint(m_Colors[name], box, depth + 1) : Paint::solid(toUint(rgb));
    if (blank != std::string::npos) {
        const double opacity = evaluate(Node::ofText(value.text().substr(blank + 1), value.where));
        // Opacities multiply along a chain of names: "#ff0000 0.5" used under a name with 0.5
        // after it ends at a quarter of its alpha.
        for (GradientStop& stop : result.stops) stop.alpha *= opacity;
    }
    return result;
}

std::vector<GradientStop> Theme::stops(const Node& colors, int depth) const {
    const std::vector<Node>& items = colors.items();
    // Also keeps the division below from being by zero.
    if (items.size() < 2) colors.fail("a gradient needs two colours or more");
    std::vector<GradientStop> result;
    for (const Node& item : items) {
        GradientStop stop = paint(item, {}, depth + 1).stops.front();
        // The size before the push is the index of this item, so three colours land at 0, 0.5 and
        // 1.
        stop.offset = static_cast<double>(result.size()) / static_cast<double>(items.size() - 1);
        result.push_back(stop);
    }
    return result;
}

}  // namespace driftkin::pack
