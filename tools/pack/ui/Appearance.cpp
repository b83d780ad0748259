/*
 * Works out how a UI element looks from the settings written for it: its shape, text, filters and
 * pose, and the poses of an animation. The functions keep no state and take all they need as
 * arguments. Colours and paints are looked up in the Theme, and measures may be written as
 * arithmetic, which evaluate() works out. Still and animated poses share turnedAbout(), so both
 * scale and turn about the given centre.
 */
#include "pack/ui/Appearance.h"

#include <numbers>

#include "pack/ui/Arithmetic.h"
#include "pack/ui/Layout.h"
#include "pack/ui/Theme.h"
#include "platform/display/Font.h"

namespace driftkin::pack {
namespace {

constexpr double kDefaultThickness = 3;
constexpr double kOutlinePerFontSize = 0.12;
constexpr int kLongestAnimation = 1000;

Matrix turnedAbout(Point centre, double scaleX, double scaleY, double degrees) {
    Matrix matrix;
    // The centre goes to the origin first, so that scaling and turning leave it in place, and is
    // moved back last. With centre (50, 20) and scale 2, the point (60, 20) becomes (10, 0), then
    // (20, 0), then (70, 20).
    matrix.translate(-centre.x, -centre.y).scale(scaleX, scaleY);
    if (degrees != 0) matrix.rotate(degrees * std::numbers::pi / 180);
    return matrix.translate(centre.x, centre.y);
}

/// A filter is written as a colour, or as a mapping of its settings.
Node filterSettings(const Node& written, std::initializer_list<std::string_view> allowed) {
    if (written.isMap()) {
        written.allowOnly(allowed);
        return written;
    }
    // Wraps a bare colour in a mapping with "color" as its one entry, so glowOf() and shadowOf()
    // read both forms alike. It keeps the place of the original for messages.
    Node settings{.kind = Node::kMap, .where = written.where, .children = {written}};
    // The child is a copy with the key of the filter itself, such as "glow", and would not be
    // found as "color" without this.
    settings.children[0].key = "color";
    return settings;
}

display::GlowFilter glowOf(const Node& written, const Theme& theme) {
    const Node settings = filterSettings(written, {"color", "blur", "strength"});
    // The colour must be given, while the other settings have defaults. One blur serves both
    // directions.
    const display::GradientStop color = theme.color(settings.at("color"));
    const double blur = evaluateOr(settings["blur"], 12);
    return {color.color, color.alpha, blur, blur, evaluateOr(settings["strength"], 1.5)};
}

display::DropShadowFilter shadowOf(const Node& written, const Theme& theme) {
    const Node settings = filterSettings(written, {"color", "blur", "strength", "distance", "angle"});
    const display::GradientStop color = theme.color(settings.at("color"));
    const double blur = evaluateOr(settings["blur"], 4);
    return {
        evaluateOr(settings["distance"], 3), evaluateOr(settings["angle"], 90), color.color, color.alpha, blur, blur,
        evaluateOr(settings["strength"], 1)};
}

/// The value at `progress` (0 to 1) of evenly spaced key values.
double valueAt(const Node& keys, double progress, double fallback) {
    const std::vector<Node> values = keys.oneOrMany();
    if (values.empty()) return fallback;
    // Three keys span two gaps. For 0, 10 and 4 at progress 0.75 the position is 1.5, halfway from
    // 10 to 4, which gives 7. A single key gives position 0 and so stays constant.
    const double position = progress * static_cast<double>(values.size() - 1);
    const std::size_t before = toUint(position);
    const double from = evaluate(values[before]);
    // At progress 1 there is no key after the last one, so the index is held back to it.
    return from + (evaluate(values[std::min(before + 1, values.size() - 1)]) - from) * (position - toInt(position));
}

}  // namespace

display::Figure figureOf(const Element& shape, const Rect& box, const Theme& theme) {
    display::Figure figure;
    if (shape["fill"]) figure.fill = theme.paint(shape["fill"], box);
    if (shape["line"]) {
        figure.line = theme.paint(shape["line"], box);
        // A line cannot be thicker than the shorter side of the box, which keeps the outline below
        // from turning inside out.
        figure.lineWidth =
            clampTo(evaluateOr(shape["thickness"], kDefaultThickness), 0.0, std::min(box.width, box.height));
    }
    // A line is drawn half on each side of its path, so the path moves inwards by half the width
    // to keep the line inside the box. A box of 100 by 40 with thickness 4 gets a path of 96 by
    // 36, and a radius of 10 becomes 8. Without a line the inset is 0.
    const double inset = figure.lineWidth / 2;
    const double radius = evaluateOr(shape["radius"], 0) - inset;
    const Rect outline = box.inflated(-inset, -inset);
    if (shape.kind == Element::kEllipse) {
        figure.path.addEllipse(outline);
    } else {
        // Half of the shorter side is the most a corner can take; at that point the ends are half
        // circles.
        const double fitted = std::min({radius, outline.width / 2, outline.height / 2});
        figure.path.addRoundRect(outline, fitted, fitted);
    }
    return figure;
}

display::TextContent textOf(const Element& text, const Rect& box, const Theme& theme) {
    using display::TextContent;
    // Only the horizontal part of the anchor matters here: 0 is left, 1 is right, and anything
    // else is centred.
    const double side = text["align"] ? anchorOf(text["align"]).x : 0;
    TextContent content;
    // An input element stays an input even if it is flagged as static.
    content.kind = text.kind == Element::kInput ? TextContent::kInput
                   : text.flag("static")        ? TextContent::kStatic
                                                : TextContent::kDynamic;
    content.text = text.text("text");
    content.width = box.width;
    content.height = box.height;
    content.format = {.font = display::Font::kGameFont,
                      .size = evaluate(text["font"]),
                      .color = theme.color(text["color"]).color,
                      .bold = text.flag("bold"),
                      .align = side == 0   ? display::kAlignLeft
                               : side == 1 ? display::kAlignRight
                                           : display::kAlignCenter};
    // "none" switches the outline off explicitly and must be tested before the theme is asked for
    // a colour of that name.
    if (text["outline"] && text.text("outline") != "none")
        content.outline = {theme.color(text["outline"]).color, kOutlinePerFontSize};
    // A written "wrap" decides, even when it is false. Otherwise text wraps once it has more than
    // one line.
    content.wordWrap = text["wrap"] ? text.flag("wrap") : evaluateOr(text["lines"], 1) > 1;
    content.centersVertically = !text.flag("top");
    content.maxChars = text["limit"] ? text["limit"].integer() : 0;
    return content;
}

display::FilterList filtersOf(const Element& element, const Theme& theme) {
    display::FilterList filters;
    if (element.flag("grey")) {
        // Four rows of five numbers, for red, green, blue and alpha. The three colour rows are the
        // same, which makes the result grey, and their weights add up to 1, so white stays white.
        // The last row keeps alpha as it was.
        filters.push_back(
            display::ColorMatrixFilter{{.3, .59, .11, 0, 0, .3, .59, .11, 0, 0, .3, .59, .11, 0, 0, 0, 0, 0, 1, 0}});
    }
    if (element["glow"]) filters.push_back(glowOf(element["glow"], theme));
    if (element["shadow"]) filters.push_back(shadowOf(element["shadow"], theme));
    return filters;
}

display::Pose poseOf(const Element& element, Point centre, const Theme& theme) {
    display::Pose pose;
    const std::vector<Node> scales = element["scale"].oneOrMany();
    // One scale serves both directions, since it is both front and back of the list. Two give
    // width and height.
    pose.matrix = turnedAbout(centre, scales.empty() ? 1 : evaluate(scales.front()),
                              scales.empty() ? 1 : evaluate(scales.back()), evaluateOr(element["rotate"], 0));
    if (element["tint"]) pose.color = display::ColorTransform::flat(theme.color(element["tint"]).color);
    // Has to follow the tint, which replaces the whole colour transform and would wipe out the
    // alpha.
    pose.color.alphaMultiplier = evaluateOr(element["alpha"], 1);
    return pose;
}

std::vector<display::Pose> posesOf(const Node& animation, Point centre) {
    animation.allowOnly({"frames", "x", "y", "scale", "rotate", "alpha", "labels", "stop"});
    const int frames = animation.at("frames").integer();
    // At least 2 frames are needed, because an animation that stops divides by one less than their
    // number.
    if (frames < 2 || frames > kLongestAnimation)
        animation["frames"].fail(fmt::format("an animation has 2 to {} frames", kLongestAnimation));

    // In a loop the last key value belongs to the first frame of the next round.
    const int steps = animation["stop"] ? frames - 1 : frames;
    std::vector<display::Pose> poses(frames);
    for (int frame = 0; frame < frames; ++frame) {
        const auto now = [&](const char* name, double fallback) {
            return valueAt(animation[name], static_cast<double>(frame) / steps, fallback);
        };
        // The shift comes after the turn, so x and y are neither scaled nor rotated. One "scale"
        // value serves both directions here, unlike in poseOf(), because a list means key values
        // over time.
        poses[frame].matrix =
            turnedAbout(centre, now("scale", 1), now("scale", 1), now("rotate", 0)).translate(now("x", 0), now("y", 0));
        poses[frame].color.alphaMultiplier = now("alpha", 1);
    }
    return poses;
}

}  // namespace driftkin::pack
