/*
 * Turns input into events on the display tree, advances its animation and repaints what has
 * changed. Button, move and wheel input first passes through trackPointer(), which reports what
 * the pointer leaves and enters and returns the target for the event that follows. Keys go to the
 * focused object, or to the stage when there is none. Listeners run in the middle of these steps
 * and may alter the tree or the focus, so the code holds references and looks things up again
 * after dispatching.
 */
#include "platform/display/Stage.h"

#include "platform/core/Clock.h"
#include "platform/display/TextField.h"
#include "platform/display/detail/Canvas.h"
#include "platform/display/detail/DamageTracker.h"
#include "platform/display/detail/Picker.h"
#include "platform/display/detail/Renderer.h"
#include "platform/display/detail/Space.h"

namespace driftkin::display {
namespace {

constexpr std::int64_t kDoubleClickMillis = 400;

/// The object and its ancestors below the stage, innermost first.
std::vector<Ref<InteractiveObject>> lineageOf(Ref<InteractiveObject> object) {
    std::vector<Ref<InteractiveObject>> lineage;
    for (; object && object->parent(); object = object->parent()) lineage.push_back(object);
    return lineage;
}

}  // namespace

Stage::Stage(int width, int height) : m_Width(width), m_Height(height) {}

Stage::~Stage() = default;

Ref<InteractiveObject> Stage::focus() const {
    return m_Focus;
}

void Stage::setFocus(const Ref<InteractiveObject>& object) {
    const Ref<InteractiveObject> former = focus();
    const Ref<InteractiveObject> next = object;
    if (former == next) return;

    // The new focus is stored before any event is sent, so that listeners already see it.
    m_Focus = next;
    if (const auto field = refCast<TextField>(former)) field->setEditing(false);
    if (const auto field = editedField()) field->setEditing(true);
    if (former) former->dispatchEvent(Event(kEventFocusOut, true));
    // A focus-out listener may have moved the focus again; that nested call has then sent its own
    // events, and this one would be out of date.
    if (next && focus() == next) next->dispatchEvent(Event(kEventFocusIn, true));
}

Ref<TextField> Stage::editedField() const {
    const auto field = refCast<TextField>(focus());
    return field && field->type() == TextField::kInput ? field : nullptr;
}

bool Stage::wantsTextInput() const {
    return static_cast<bool>(editedField());
}

// Falls back to the stage itself, so the result is not null.
Ref<InteractiveObject> Stage::targetAt(Point point) {
    InteractiveObject* target = Picker::target(*this, point);
    return target ? target : this;
}

void Stage::sendMouseEvent(InteractiveObject& target, const char* type, bool bubbles, int delta) {
    // Local coordinates come from m_Pointer, which must therefore be up to date before an event is
    // sent.
    const Point local = target.globalToLocal(m_Pointer);
    MouseEvent event(type, bubbles);
    event.stageX = m_Pointer.x;
    event.stageY = m_Pointer.y;
    event.localX = local.x;
    event.localY = local.y;
    event.buttonDown = m_ButtonDown;
    event.delta = delta;
    target.dispatchEvent(event);
}

/// Moves the pointer, tells the objects that it leaves and enters, and gives the one that it is over.
Ref<InteractiveObject> Stage::trackPointer(Point point) {
    m_Pointer = point;
    const Ref<InteractiveObject> former = m_Hovered;
    const Ref<InteractiveObject> target = targetAt(point);
    if (former == target) return target;
    m_Hovered = target;

    auto left = lineageOf(former);
    auto entered = lineageOf(target);
    // Ancestors common to both are dropped from the outer end. When the pointer goes from child B
    // to child C of the same parent, only B rolls out and only C rolls over; the parent hears
    // neither.
    while (!left.empty() && !entered.empty() && left.back() == entered.back()) {
        left.pop_back();
        entered.pop_back();
    }
    if (former && former.get() != this) sendMouseEvent(*former, MouseEvent::kMouseOut);
    for (const auto& object : left) sendMouseEvent(*object, MouseEvent::kRollOut, false);
    for (const auto& object : entered) sendMouseEvent(*object, MouseEvent::kRollOver, false);
    if (target.get() != this) sendMouseEvent(*target, MouseEvent::kMouseOver);
    // A listener may have taken the target away, and the stage's listeners must still hear what follows.
    return contains(*target) ? target : targetAt(point);
}

void Stage::pointerMove(Point point) {
    sendMouseEvent(*trackPointer(point), MouseEvent::kMouseMove);
}

void Stage::pointerDown(Point point) {
    const Ref<InteractiveObject> target = trackPointer(point);
    // Set after the tracking, so that the out and over events still report the button as it was
    // before the press.
    m_ButtonDown = true;
    m_Pressed = target;

    const auto field = refCast<TextField>(target);
    const bool editable = field && field->type() == TextField::kInput;
    // Pressing anything but an input field takes the focus away from the field that had it.
    setFocus(editable ? target : nullptr);
    if (editable) field->pressAt(field->globalToLocal(point));
    sendMouseEvent(*target, MouseEvent::kMouseDown);
}

void Stage::pointerUp(Point point) {
    const Ref<InteractiveObject> target = trackPointer(point);
    // The press is taken out of the stage's state before the event, so a listener finds it already
    // finished. A click follows only when press and release met the same object.
    const Ref<InteractiveObject> pressed = m_Pressed;
    m_Pressed = nullptr;
    m_ButtonDown = false;
    sendMouseEvent(*target, MouseEvent::kMouseUp);
    if (pressed == target) click(*target);
}

void Stage::pointerCancel() {
    // Without a pressed object the release cannot count as a click, yet the target still hears
    // that the button went up.
    m_Pressed = nullptr;
    if (m_ButtonDown) pointerUp(m_Pointer);
}

void Stage::click(InteractiveObject& target) {
    const std::int64_t now = Clock::millis();
    const bool isDouble =
        target.doubleClickEnabled() && m_LastClicked.get() == &target && now - m_LastClickTime <= kDoubleClickMillis;
    // Forgetting the target after a double click keeps a third click from pairing with the second:
    // clicks at 0, 300 and 500 ms give a click, a double click and a click.
    m_LastClicked = isDouble ? nullptr : &target;
    m_LastClickTime = now;

    auto* field = dynamic_cast<TextField*>(&target);
    // The link is read before the click is sent, since a listener may change the text or move the
    // field.
    const std::string link = field ? field->linkAt(field->globalToLocal(m_Pointer)) : "";
    sendMouseEvent(target, isDouble ? MouseEvent::kDoubleClick : MouseEvent::kClick);
    if (!link.empty() && target.dispatchEvent(TextEvent(TextEvent::kLink, link))) linkActivated.dispatch(link);
}

void Stage::wheel(Point point, int steps) {
    const Ref<InteractiveObject> target = trackPointer(point);
    if (const auto field = refCast<TextField>(target)) field->scrollByWheel(steps);
    sendMouseEvent(*target, MouseEvent::kMouseWheel, true, steps);
}

void Stage::zoom(Point centre, double scaleX, double scaleY) {
    GestureEvent event(GestureEvent::kZoom);
    event.stageX = centre.x;
    event.stageY = centre.y;
    event.scaleX = scaleX;
    event.scaleY = scaleY;
    targetAt(centre)->dispatchEvent(event);
}

bool Stage::sendKeyEvent(const char* type, int keyCode) {
    const Ref<InteractiveObject> focused = focus();
    return (focused ? *focused : *this).dispatchEvent(KeyboardEvent(type, keyCode));
}

bool Stage::keyDown(int keyCode) {
    // A false result from the dispatch keeps the key from the field and is passed on to the
    // caller. The field is looked up afterwards, because a listener may have moved the focus.
    if (!sendKeyEvent(KeyboardEvent::kKeyDown, keyCode)) return false;
    if (const auto field = editedField()) field->pressKey(keyCode);
    return true;
}

bool Stage::keyUp(int keyCode) {
    return sendKeyEvent(KeyboardEvent::kKeyUp, keyCode);
}

void Stage::textInput(const std::string& text) {
    if (const auto field = editedField()) field->typeText(text);
}

void Stage::advanceFrame() {
    ++m_FramesAdvanced;
    // Of all the living objects only those that may animate or hear the frame's start are visited, in the order in
    // which they were made; most objects do neither, and passing them all costs more than the frame's own work.
    const std::string type = Event::ENTER_FRAME;
    // Copies the matching objects into a list of references first, so that listeners may create or
    // release objects without disturbing the loop.
    const auto tickingWhere = [](auto test) {
        std::vector<Ref<DisplayObject>> found;
        for (const auto& [serial, object] : ticking()) {
            if (test(*object)) found.push_back(object);
        }
        return found;
    };
    for (const auto& object : tickingWhere([](DisplayObject& o) { return o.isAnimated(); })) {
        // Asked again because an object advanced earlier in this loop may have stopped this one.
        if (object->isAnimated()) object->advance();
    }
    // Collected after the advance, so objects created by it can hear the event in this same frame.
    for (const auto& object : tickingWhere([&](DisplayObject& o) { return o.hasEventListener(type); })) {
        object->dispatchEvent(Event(type));
    }
    // Objects that neither animate nor listen any more leave the list, and m_Ticking is cleared
    // along with the entry so that the two agree.
    std::erase_if(ticking(), [&type](const auto& entry) {
        DisplayObject& object = *entry.second;
        if (object.isAnimated() || object.hasEventListener(type)) return false;
        object.m_Ticking = false;
        return true;
    });
}

void Stage::setPixelScale(double scale) {
    // Caps the scale so that the longer side of the image stays within Image::kMaxSide. The capped
    // value is compared, so asking twice for too large a scale keeps the image.
    const double largest = static_cast<double>(Image::kMaxSide) / std::max(m_Width, m_Height);
    if (!(scale > 0) || std::min(scale, largest) == m_PixelScale) return;
    m_PixelScale = std::min(scale, largest);
    // An empty image makes the next render() allocate a new one and repaint the whole screen.
    m_Image = {};
}

std::vector<Rect> Stage::render() {
    const Matrix toPixels{m_PixelScale, 0, 0, m_PixelScale, 0, 0};
    // Rounds to the nearest pixel, but to no less than one: a width of 101 at scale 1.5 gives 152.
    const Rect screen{0, 0, std::max(1.0, std::floor(m_Width * m_PixelScale + 0.5)),
                      std::max(1.0, std::floor(m_Height * m_PixelScale + 0.5))};
    std::vector<Rect> areas = DamageTracker::collect(*this, toPixels, screen);
    if (m_Image.empty()) {
        m_Image = Image::filled(toInt(screen.width), toInt(screen.height));
        areas = {screen};
    }

    for (const Rect& area : areas) {
        // Old pixels are cleared first, as drawing blends over what is there. An invisible stage
        // leaves the area transparent.
        for (int y = toInt(area.y); y < area.y + area.height; ++y)
            std::fill_n(&m_Image.at(toInt(area.x), y), toInt(area.width), 0);
        Canvas canvas(m_Image);
        canvas.clipTo(area);
        if (visible() && canvas.setMatrix(matrix().then(toPixels))) Renderer::draw(canvas, *this, colorTransform());
    }
    return areas;
}

}  // namespace driftkin::display
