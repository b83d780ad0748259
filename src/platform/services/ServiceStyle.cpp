/*
 * Draws the services' windows, bars and buttons as stacked rounded rectangles, each layer covering
 * part of the one before, so the order of the fills makes the picture. Texts are made by
 * `makeField` and then reduced by `shrinkToFit`, which measures the field and so needs its text,
 * format, size and wrapping to be set already. `makeButton` joins both halves: a glossy bar with a
 * heading on it.
 */
#include "platform/services/ServiceStyle.h"

#include "platform/display/Font.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"

namespace driftkin::service_style {
namespace {

using display::Graphics;
using display::Paint;
using display::TextField;

constexpr std::uint32_t kInk = 0x241A4A;
constexpr std::uint32_t kNight = 0x0B0724;
constexpr std::uint32_t kWellColor = 0x1A1445;
constexpr std::uint32_t kTrim = 0x6F66CF;
constexpr Tones kWindowTones{0x4439A0, 0x282064};

constexpr double kWindowRadius = 28;
constexpr double kBarRadius = 15;
constexpr double kOutline = 4;
constexpr double kTextOutline = 0.13;
constexpr double kSmallestText = 10;
constexpr double kButtonText = 24;
constexpr double kButtonPadding = 12;
constexpr display::ColorTransform kHoverTint{.redOffset = 24, .greenOffset = 24, .blueOffset = 24};

Rect inset(const Rect& area, double margin) {
    // The margin comes off both sides: 100 by 40 with a margin of 4 leaves 92 by 32.
    return {area.x + margin, area.y + margin, area.width - 2 * margin, area.height - 2 * margin};
}

Rect lowered(const Rect& area, double distance) {
    return {area.x, area.y + distance, area.width, area.height};
}

Paint gradient(const Rect& area, Tones tones) {
    return Paint::linear({area.x, area.y}, {area.x, area.y + area.height}, {{0, tones.top}, {1, tones.bottom}});
}

void fill(Graphics& graphics, const Rect& area, double radius, Paint paint) {
    graphics.beginFill(std::move(paint));
    // The last argument is a corner's diameter, hence twice the radius. It is capped at the
    // shorter side: a radius of 28 in an area 40 high gives 40, not 56.
    graphics.drawRoundRect(area.x, area.y, area.width, area.height, std::min({2 * radius, area.width, area.height}));
    graphics.endFill();
}

Ref<TextField> makeField(const std::string& text, const Rect& area, display::TextFormat format) {
    const auto field = make<TextField>();
    format.align = display::kAlignCenter;
    field->setDefaultTextFormat(format);
    field->setText(text);
    field->setPosition(area.x, area.y);
    field->setWidth(area.width);
    field->setHeight(area.height);
    field->setSelectable(false);
    return field;
}

void shrinkToFit(TextField& field, const Rect& area, double size) {
    const Rect room = inset(area, TextField::kGutter);
    // Goes down one unit at a time and measures again after each step, so 20 takes at most ten
    // passes to reach 10. Text that is still too large there is left so, and a starting size of 10
    // or less is never changed.
    while (size > kSmallestText && (field.textWidth() > room.width || field.textHeight() > room.height)) {
        field.setTextFormat({.size = --size});
    }
}

}  // namespace

void drawBackdrop(Graphics& graphics, const Rect& area) {
    graphics.beginFill(kNight, 0.7);
    graphics.drawRect(area.x, area.y, area.width, area.height);
    graphics.endFill();
}

void drawWindow(Graphics& graphics, const Rect& area) {
    fill(graphics, lowered(area, 2 * kOutline), kWindowRadius, Paint::solid(kNight, 0.45));
    fill(graphics, area, kWindowRadius, Paint::solid(kInk));
    // The body, and a thin line of trim just inside its edge.
    const Paint body = gradient(area, kWindowTones);
    // This gradient spans the outer area and serves both body fills, so the tones line up on
    // either side of the trim.
    fill(graphics, inset(area, kOutline), kWindowRadius - kOutline, body);
    // Filled at an inset of 9 and covered again at 11, the trim stays visible as a ring 2 wide.
    // The radii, 20 and 18, differ by the same 2, which keeps the ring even round the corners.
    fill(graphics, inset(area, 2 * kOutline + 1), kWindowRadius - 2 * kOutline, Paint::solid(kTrim));
    fill(graphics, inset(area, 2 * kOutline + 3), kWindowRadius - 2 * kOutline - 2, body);
}

void drawWell(Graphics& graphics, const Rect& area) {
    fill(graphics, area, kBarRadius, Paint::solid(kWellColor));
}

void drawGlossyBar(Graphics& graphics, const Rect& area, Tones tones) {
    fill(graphics, lowered(area, kOutline), kBarRadius + kOutline, Paint::solid(kNight, 0.35));
    fill(graphics, area, kBarRadius + kOutline, Paint::solid(kInk));
    fill(graphics, inset(area, kOutline), kBarRadius, gradient(area, tones));
    Rect gloss = inset(area, 2 * kOutline);
    // A bar 60 high has 44 left inside the inset, so the gloss is 19.8 high.
    gloss.height *= 0.45;
    fill(graphics, gloss, kBarRadius - kOutline, Paint::solid(kWhite, 0.3));
}

Ref<TextField> makeHeading(const std::string& text, const Rect& area, double size, std::uint32_t color) {
    const auto field =
        makeField(text, area, {.font = display::Font::kGameFont, .size = size, .color = color, .bold = true});
    field->setOutline({kInk, kTextOutline});
    field->setCentersVertically(true);
    shrinkToFit(*field, area, size);
    return field;
}

Ref<TextField> makeParagraph(const std::string& text, const Rect& area, double size) {
    const auto field = makeField(text, area, {.font = display::Font::kGameFont, .size = size, .color = kPaleText});
    field->setWordWrap(true);
    shrinkToFit(*field, area, size);
    // Cut down to the text only after the size is settled. Rounding up keeps the last line whole,
    // and the area's height remains the limit when even the smallest size overflows.
    field->setHeight(std::min(area.height, std::ceil(field->textHeight()) + 2 * TextField::kGutter));
    return field;
}

Ref<display::Sprite> makeButton(const std::string& label, const Rect& area, Tones tones) {
    const auto button = make<display::Sprite>();
    button->setPosition(area.x, area.y);
    button->setMouseChildren(false);
    drawGlossyBar(button->graphics(), {0, 0, area.width, area.height}, tones);
    button->addChild(
        makeHeading(label, {kButtonPadding, 0, area.width - 2 * kButtonPadding, area.height}, kButtonText));

    // The listeners capture a plain pointer: a `Ref` stored in the button's own listeners would
    // keep the button alive for good.
    display::Sprite* self = button.get();
    button->addEventListener(display::MouseEvent::kRollOver, self, [self] { self->setColorTransform(kHoverTint); });
    button->addEventListener(display::MouseEvent::kRollOut, self, [self] { self->setColorTransform({}); });
    return button;
}

}  // namespace driftkin::service_style
