/*
 * Works out the pixel boxes of an element tree, one axis at a time. Lengths are judged from the
 * inside out: fills and dependsOnParent tell whether an element takes its size from its container,
 * and naturalLength gives the length it has without one. Boxes then come from the outside in:
 * spansOfChildren takes a container's box less its padding and shares it out by the kind of
 * container. layOutChildren does this once across and once down and pairs the results by index, so
 * a span function must return one span for each child, in order.
 */
#include "pack/ui/Layout.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "pack/ui/Arithmetic.h"
#include "platform/display/TextField.h"

namespace driftkin::pack {
namespace {

// The values serve as indices: into the setting names below, and in paddingOf to pick a side.
enum Axis { kAcross, kDown };

constexpr const char* kLengthSetting[] = {"w", "h"};
constexpr const char* kOffsetSetting[] = {"x", "y"};
constexpr double kDefaultGap = 10;
constexpr double kDefaultIconSide = 40;
constexpr double kDefaultTextWidth = 120;
/// The side of a symbol that only ever fills what it is placed in.
constexpr double kFallbackSide = 100;
/// A little more than the height of a line of the embedded font, per unit of its size.
constexpr double kLineHeight = 1.37;

/// A stretch of one axis.
struct Span {
    double start = 0;
    double length = 0;
};

struct Padding {
    double before = 0;
    double after = 0;
};

/// One length for all sides; across and down; or left, top, right and bottom.
Padding paddingOf(const Element& element, Axis axis) {
    const std::vector<Node> sides = element["pad"].oneOrMany();
    if (sides.empty()) return {};
    if (sides.size() == 3 || sides.size() > 4) element["pad"].fail("padding is one, two or four lengths");
    // The remainder lets a short list stand for all four sides. With two lengths, kDown takes
    // sides[1] and sides[3 % 2], again the second; with four it takes sides[1] and sides[3], top
    // and bottom.
    return {evaluate(sides[axis % sides.size()]), evaluate(sides[(axis + 2) % sides.size()])};
}

double gapOf(const Element& element) {
    return evaluateOr(element["gap"], kDefaultGap);
}

bool runsAlong(const Element& element, Axis axis) {
    return element.kind == (axis == kAcross ? Element::kRow : Element::kColumn);
}

// A child with an anchor is out of the flow: it takes no room and no gap in a line. Nothing in a
// group or in frames is in the flow.
bool isInFlow(const Element& container, const Element& child) {
    return container.kind != Element::kGroup && container.kind != Element::kFrames && !child["at"];
}

// Declared early because fills and dependsOnParent call each other down the tree.
bool dependsOnParent(const Element& element, Axis axis);

/// Whether the element takes all the room that it is offered. Without a length of its own a container follows its
/// children.
bool fills(const Element& element, Axis axis) {
    // A written length settles it. A percentage is therefore not filling, though dependsOnParent
    // counts it as dependent.
    if (const Node& length = element[kLengthSetting[axis]]) return length.text() == "fill";
    if (!element.isContainer() || element.kind == Element::kGrid) return false;

    const auto& children = element.children;
    if (runsAlong(element, axis)) {
        // Justifying needs spare room to share out, and so does a space without a length, so
        // either makes the line take all that it is offered.
        return element["justify"] || std::ranges::any_of(children, [&](const Element& child) {
                   return !child["at"] &&
                          (child.kind == Element::kSpace ? !child["length"] : dependsOnParent(child, axis));
               });
    }
    const auto depends = [&](const Element& child) { return dependsOnParent(child, axis); };
    // Only the axis across gets here for a column, and one dependent child is enough to widen it.
    if (element.kind == Element::kColumn) return std::ranges::any_of(children, depends);
    const auto isEmpty = [](const Element& child) {
        return child.isContainer() && child.children.empty() && child.settings.empty();
    };
    // For the rest, one child of fixed size stops the filling: a group of a filling rectangle and
    // an icon 50 wide stays 50 wide. Empty containers without settings do not stop it, but cannot
    // cause it either.
    return std::ranges::any_of(children, depends) &&
           std::ranges::all_of(children, [&](const Element& child) { return depends(child) || isEmpty(child); });
}

bool dependsOnParent(const Element& element, Axis axis) {
    return fills(element, axis) || element.text(kLengthSetting[axis]).find('%') != std::string::npos;
}

double naturalLength(const Element& element, Axis axis);

// Gaps lie only between children: three of 20 with a gap of 10 make 60 + 20 = 80. The max keeps an
// empty line at 0 instead of minus one gap.
double lineLength(const Element& line, Axis axis) {
    double total = 0;
    int count = 0;
    for (const Element& child : line.children) {
        if (!isInFlow(line, child)) continue;
        total += child["length"] ? evaluate(child["length"]) : naturalLength(child, axis);
        ++count;
    }
    return total + std::max(0, count - 1) * gapOf(line);
}

/// Children that adapt to their container count only when there is no other.
double largestChild(const Element& container, Axis axis) {
    double fixed = 0;
    double adapting = 0;
    for (const Element& child : container.children) {
        const Node& offset = child[kOffsetSetting[axis]];
        double& largest = dependsOnParent(child, axis) ? adapting : fixed;
        // An offset needs room too, so a child 30 long at 20 counts as 50. It is evaluated against
        // 0, since the container's own length is not known yet. An anchored child counts by its
        // length alone.
        largest = std::max(largest, naturalLength(child, axis) + (offset && !child["at"] ? evaluate(offset, 0) : 0));
    }
    return fixed > 0 ? fixed : adapting;
}

int cellsAlong(const Element& grid, Axis axis) {
    const int columns = toInt(evaluate(grid["columns"]));
    if (columns < 1) grid["columns"].fail("a grid needs at least one column");
    // Rounds up, so 7 children in 3 columns give (7 + 2) / 3 = 3 rows. An empty grid still has one
    // row, which keeps spansInGrid from dividing by zero.
    return axis == kAcross ? columns : std::max(1, (static_cast<int>(grid.children.size()) + columns - 1) / columns);
}

double contentLength(const Element& container, Axis axis) {
    if (runsAlong(container, axis)) return lineLength(container, axis);
    if (container.kind != Element::kGrid) return largestChild(container, axis);
    // Each cell is as long as the largest child: 3 cells of 40 with a gap of 10 take 3 * 50 - 10 =
    // 140.
    return cellsAlong(container, axis) * (largestChild(container, axis) + gapOf(container)) - gapOf(container);
}

double naturalLength(const Element& element, Axis axis) {
    const Node& length = element[kLengthSetting[axis]];
    // A filling or percentage length means nothing without a container, so such elements fall
    // through to the default of their kind: a filling text counts as 120 across.
    if (length && !dependsOnParent(element, axis)) return evaluate(length);
    if (element.kind == Element::kIcon) return kDefaultIconSide;
    if (element.isText()) {
        if (axis == kAcross) return kDefaultTextWidth;
        // One line at font size 20 gives 27.4, rounded up to 28, plus the gutter on both sides.
        return std::ceil(evaluate(element["font"]) * kLineHeight * evaluateOr(element["lines"], 1)) +
               2 * display::TextField::kGutter;
    }
    if (!element.isContainer()) return 0;
    const Padding padding = paddingOf(element, axis);
    return padding.before + contentLength(element, axis) + padding.after;
}

double lengthIn(const Element& element, Axis axis, double room) {
    if (fills(element, axis)) return std::max(0.0, room);
    const Node& length = element[kLengthSetting[axis]];
    // Padding or an offset can make the room negative; the max turns that into an empty box.
    return std::max(0.0, length ? evaluate(length, room) : naturalLength(element, axis));
}

double offsetIn(const Element& element, Axis axis, double room) {
    const Node& offset = element[kOffsetSetting[axis]];
    return offset ? evaluate(offset, room) : 0;
}

/// `share` is the part of the spare room that lies before the element, unless the element has an anchor.
Span spanIn(const Element& element, Axis axis, Span room, double share) {
    if (element["at"]) share = axis == kAcross ? anchorOf(element["at"]).x : anchorOf(element["at"]).y;
    const double offset = offsetIn(element, axis, room.length);
    // What fills from an offset ends where its room does.
    const bool shortened = share == 0 && fills(element, axis);
    // A filling element with an offset of 10 in a room of 200 gets 190. With any other share it
    // keeps the full length, and the offset moves all of it.
    const double length = lengthIn(element, axis, room.length - (shortened ? offset : 0));
    // In a room of 200, a length of 50 starts at 75 with a share of 0.5 and at 150 with a share of
    // 1. The offset is added last and may carry the element out of the room.
    return {room.start + (room.length - length) * share + offset, length};
}

double shareOf(const Node& side, Axis axis, double fallback) {
    if (!side) return fallback;
    // Only the coordinate of the axis counts, so "right" on the axis down means the middle, 0.5.
    return axis == kAcross ? anchorOf(side).x : anchorOf(side).y;
}

std::vector<Span> spansAlongLine(const Element& line, Axis axis, Span room) {
    const auto stretches = [&](const Element& child) {
        return child.kind == Element::kSpace ? !child["length"] : fills(child, axis);
    };
    const auto fixedLength = [&](const Element& child) {
        // Measured against the whole room, not against what the other children leave.
        return child["length"] ? evaluate(child["length"], room.length) : lengthIn(child, axis, room.length);
    };

    double gap = gapOf(line);
    // The loop takes off a gap for each child, one more than lie between them, so one is added
    // first. Room 200, gap 10 and three children of 40 leave 210 - 150 = 60.
    double spare = room.length + gap;
    int count = 0;
    int stretching = 0;
    for (const Element& child : line.children) {
        if (!isInFlow(line, child)) continue;
        ++count;
        stretching += stretches(child);
        spare -= gap + (stretches(child) ? 0 : fixedLength(child));
    }

    double position = room.start;
    if (line.text("justify") == "spread") {
        // Spreading a spare 60 over three children widens the gap from 10 to 10 + 60 / 2 = 40. In
        // a line that is too full the spare room is negative and the gaps shrink instead.
        if (stretching == 0 && count > 1) gap += spare / (count - 1);
    } else if (stretching == 0) {
        // Stretching children take the spare room themselves, so 'justify' has an effect only
        // without them.
        position += spare * shareOf(line["justify"], axis, 0);
    }

    std::vector<Span> spans;
    for (const Element& child : line.children) {
        if (!isInFlow(line, child)) {
            spans.push_back(spanIn(child, axis, room, 0));
            continue;
        }
        const double length = stretches(child) ? std::max(0.0, spare / stretching) : fixedLength(child);
        // The offset shifts this child alone; the next one is placed as if there were none.
        spans.push_back({position + offsetIn(child, axis, room.length), length});
        position += length + gap;
    }
    return spans;
}

std::vector<Span> spansInGrid(const Element& grid, Axis axis, Span room) {
    const int columns = cellsAlong(grid, kAcross);
    // A pitch is a cell and the gap after it: room 320, gap 10 and 3 columns give 330 / 3 = 110,
    // so cells of 100 that start at 0, 110 and 220.
    const double pitch = (room.length + gapOf(grid)) / cellsAlong(grid, axis);
    std::vector<Span> spans;
    for (const Element& child : grid.children) {
        const int index = static_cast<int>(spans.size());
        const int cell = axis == kAcross ? index % columns : index / columns;
        // An anchored child uses up a cell as well, and its anchor works within that cell.
        spans.push_back(spanIn(child, axis, {room.start + cell * pitch, pitch - gapOf(grid)}, 0.5));
    }
    return spans;
}

std::vector<Span> spansOfChildren(const Element& container, Axis axis, Span whole) {
    const Padding padding = paddingOf(container, axis);
    const Span room{whole.start + padding.before, whole.length - padding.before - padding.after};
    if (runsAlong(container, axis)) return spansAlongLine(container, axis, room);
    if (container.kind == Element::kGrid) return spansInGrid(container, axis, room);

    std::vector<Span> spans;
    for (const Element& child : container.children) {
        if (container.kind == Element::kFrames) {
            // A frame gets the whole room, whatever length or offset it has itself.
            spans.push_back(room);
        } else {
            // Beside the direction of a line, children are centred unless 'align' says otherwise.
            // In a group they start where the room does, unless they have an anchor.
            spans.push_back(
                spanIn(child, axis, room, isInFlow(container, child) ? shareOf(container["align"], axis, 0.5) : 0));
        }
    }
    return spans;
}

/// Boxes lie on whole pixels, which keeps edges sharp.
Rect boxOf(Span across, Span down) {
    // Start and length are rounded separately, so equal lengths stay equal wherever they start.
    return {roundHalfUp(across.start), roundHalfUp(down.start), roundHalfUp(across.length), roundHalfUp(down.length)};
}

}  // namespace

Point anchorOf(const Node& name) {
    static const std::map<std::string, Point> kAnchors = {
        {"top-left", {0, 0}},    {"top", {0.5, 0}},      {"top-right", {1, 0}},
        {"left", {0, 0.5}},      {"center", {0.5, 0.5}}, {"right", {1, 0.5}},
        {"bottom-left", {0, 1}}, {"bottom", {0.5, 1}},   {"bottom-right", {1, 1}},
    };
    const auto found = kAnchors.find(name.text());
    if (found == kAnchors.end())
        name.fail(fmt::format("expected a side such as left, center or top-right, not '{}'", name.text()));
    return found->second;
}

Point sizeAlone(const Element& element) {
    const auto side = [&](Axis axis) {
        const double length = naturalLength(element, axis);
        // A group that holds only a filling rectangle has a natural length of 0 and becomes 100
        // long.
        return length > 0 ? length : kFallbackSide;
    };
    return {side(kAcross), side(kDown)};
}

Rect placeFreely(const Element& element, const Rect& area) {
    return boxOf(spanIn(element, kAcross, {area.x, area.width}, 0), spanIn(element, kDown, {area.y, area.height}, 0));
}

std::vector<Rect> layOutChildren(const Element& container, const Rect& box) {
    const std::vector<Span> across = spansOfChildren(container, kAcross, {box.x, box.width});
    const std::vector<Span> down = spansOfChildren(container, kDown, {box.y, box.height});
    std::vector<Rect> boxes;
    for (std::size_t i = 0; i < across.size(); ++i) boxes.push_back(boxOf(across[i], down[i]));
    return boxes;
}

}  // namespace driftkin::pack
