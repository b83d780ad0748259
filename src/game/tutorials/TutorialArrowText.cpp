/*
 * Shows a text box beside an anchor point, the sprite's own origin, with a pointer towards that
 * point. `start` must come first, since it creates the symbol and the masks that the other methods
 * use. `setText` then determines the height, and `setDirection` places the box by the current
 * size. A changed text can change the height without moving the box, so `setDirection` has to
 * follow `setText`.
 */
#include "game/tutorials/TutorialArrowText.h"

#include "engine/util/TextUtils.h"
#include "game/Globals.h"
#include "managers/tutorial/TutorialTargets.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Shape.h"
#include "platform/display/SymbolLibrary.h"
#include "platform/display/TextField.h"

namespace driftkin {

namespace {

constexpr char kSymbol[] = "OnboardingDialogWindowMC";
constexpr double kTextPadding = 28;
constexpr std::uint32_t kMaskColor = 0xffffff;

/// The pointer drawn on each side, and how the box stands from the anchor for it.
struct Placement {
    const char* pointer;
    double dx;
    double dy;
};

using T = TutorialTargets;
using A = TutorialArrowText;

// Gives the offset of the box's top left corner from the anchor. Bottom pointers put the box above
// it, where y is negative: a box of 400 by 182 with the pointer at bottom center gets dx -200 and
// dy -182 - 95 = -277, which leaves a gap of 95 below the box. A direction that is not listed
// gives no placement.
std::optional<Placement> placementOf(const std::string& direction, double w, double h) {
    if (direction == T::kTargetDirectionBottomCenter) return Placement{"bottomCenter", -w / 2, -h - A::kOffsetCenterY};
    if (direction == T::kTargetDirectionBottomLeft)
        return Placement{"bottomLeft", A::kOffsetSideX, -h - A::kOffsetSideY};
    if (direction == T::kTargetDirectionBottomRight) {
        return Placement{"bottomRight", -w - A::kOffsetSideX, -h - A::kOffsetSideY};
    }
    if (direction == T::kTargetDirectionTopLeft) return Placement{"topLeft", A::kOffsetSideX, A::kOffsetSideY};
    if (direction == T::kTargetDirectionTopRight) return Placement{"topRight", -w - A::kOffsetSideX, A::kOffsetSideY};
    if (direction == T::kTargetDirectionTopCenter) return Placement{"topCenter", -w / 2, A::kOffsetCenterY};
    return std::nullopt;
}

// Must contain every pointer name used in `placementOf`; one left out would stay visible after the
// direction changes.
constexpr const char* kPointers[] = {"topLeft", "topRight", "topCenter", "bottomLeft", "bottomRight", "bottomCenter"};

}  // namespace

void TutorialArrowText::start() {
    Sprite::start();
    m_Symbol = display::createSymbol(kSymbol);
    addChild(m_Symbol);
    const auto window = m_Symbol->getChildByName<display::DisplayObjectContainer>("window");
    m_BgMask = make<display::Shape>();
    m_SheenMask = make<display::Shape>();
    if (window) {
        const Ref<display::DisplayObject> placeholder = window->getChildByName("bgMask");
        // The masks take over the placeholder's place in the child order, so its index is read
        // before it is removed. Without a placeholder they go to the bottom.
        const int index = placeholder ? window->getChildIndex(*placeholder) : 0;
        window->addChildAt(m_BgMask, index);
        window->addChildAt(m_SheenMask, index + 1);
        if (placeholder) window->removeChild(placeholder);
        if (const auto bg = window->getChildByName("bg")) bg->setMask(m_BgMask);
        if (const auto sheen = window->getChildByName("sheen")) sheen->setMask(m_SheenMask);
        if (const auto outline = window->getChildByName("outline")) {
            // The width is set only here; later texts change just the height.
            m_Width = outline->width();
            m_Height = outline->height();
        }
    }
    setMouseEnabled(false);
    setMouseChildren(false);
    setScale(Globals::s_GlobalScale);
    // Applies the text given to the constructor, which had to wait for the text field and the
    // masks to exist.
    setText(m_Text);
    // Hides the pointers and centers the box on the anchor. It comes after `setText` because it
    // uses the final height.
    setDirection(T::kTargetDirectionNone);
}

// Draws a rectangle with its corners cut off in straight lines. At 400 by 182 the top edge runs
// from x 22 to 378, and the right edge from y 22 to 160. Clearing first removes the shape drawn
// for the previous height.
void TutorialArrowText::drawMask(display::Shape& shape) const {
    const double c = kBoxCornerSize;
    const double w = m_Width;
    const double h = m_Height;
    display::Graphics& g = shape.graphics();
    g.clear();
    g.beginFill(kMaskColor);
    g.moveTo(c, 0);
    g.lineTo(w - c, 0);
    g.lineTo(w, c);
    g.lineTo(w, h - c);
    g.lineTo(w - c, h);
    g.lineTo(c, h);
    g.lineTo(0, h - c);
    g.lineTo(0, c);
    g.lineTo(c, 0);
    g.endFill();
}

void TutorialArrowText::setText(const std::string& text) {
    m_Text = text;
    if (const auto field = m_Symbol->getChildByName<display::TextField>("txt")) {
        field->setText(text);
        TextUtils::selectWhichTextFormatForTextField(text, *field);
        TextUtils::resizeTextToTextfield(*field);
        // Measured after the format and size of the text are settled, since both affect its
        // height. A text height of 200 gives 228, while 100 gives 128 and is raised to 182.
        m_Height = std::max(kMinHeight, field->textHeight() + kTextPadding);
    }
    const auto window = m_Symbol->getChildByName<display::DisplayObjectContainer>("window");
    if (const auto outline = window ? window->getChildByName("outline") : nullptr) outline->setHeight(m_Height);
    // Both masks are redrawn so that the background and the sheen are cut to the same new height
    // as the outline.
    drawMask(*m_BgMask);
    drawMask(*m_SheenMask);
}

// Builds the box from the symbol's position and the stored size, because measuring the symbol
// would include the pointer. The corners go through global coordinates, which brings in this
// sprite's scale; a null `space` returns them in global coordinates.
Rect TutorialArrowText::boxBounds(const Ref<display::DisplayObject>& space) const {
    const Point topLeft = localToGlobal({m_Symbol->x(), m_Symbol->y()});
    const Point bottomRight = localToGlobal({m_Symbol->x() + m_Width, m_Symbol->y() + m_Height});
    if (!space) return Rect::fromEdges(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
    const Point from = space->globalToLocal(topLeft);
    const Point to = space->globalToLocal(bottomRight);
    return Rect::fromEdges(from.x, from.y, to.x, to.y);
}

void TutorialArrowText::setDirection(const std::string& direction) {
    for (const char* pointer : kPointers) {
        if (const auto child = m_Symbol->getChildByName(pointer)) child->setVisible(false);
    }
    const std::optional<Placement> placement = placementOf(direction, m_Width, m_Height);
    // Used when there is no placement: the box is centered on the anchor, so 400 by 182 starts
    // from -200, -91, with no pointer shown.
    double dx = -m_Width / 2;
    double dy = -m_Height / 2;
    if (placement) {
        if (const auto child = m_Symbol->getChildByName(placement->pointer)) child->setVisible(true);
        dx = placement->dx;
        dy = placement->dy;
    }
    m_Symbol->setPosition(dx - 1, dy);
}

}  // namespace driftkin
