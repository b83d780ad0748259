// The pointer, the handler list and gesture recognition: presses become drags, taps, double taps and long presses.

#include "engine/input/InputManager.h"

#include "engine/events/MouseEvent.h"
#include "engine/input/InputManagerState.h"
#include "engine/objects/GameObj.h"
#include "engine/playfield/Playfield.h"
#include "game/Debug.h"
#include "game/Globals.h"
#include "platform/core/Clock.h"
#include "platform/core/Timer.h"
#include "platform/display/Events.h"
#include "platform/display/Stage.h"
#include "platform/scene/Container.h"
#include "platform/scene/Stage.h"

namespace driftkin {
namespace {

constexpr char kDynamicImagePlaceholder[] = "DynamicTextureImageMC";

// The receiver is locked before each call, so a record whose receiver has died is passed over and
// never reaches its function.
struct HandlerRecord {
    Weak<Object> receiver;
    Callback<InputManager::Status(Object&, Event&)> func;
    std::string name;
    int priority = 0;
};

// One pointer's state, shared by the stage listeners below. A press runs through onDown, onMove
// and onUp, and then onClick reads what they left behind.
struct PointerState {
    bool mouseIsDown = false;
    std::int64_t mouseDownTimeMs = 0;
    bool dragging = false;
    std::int64_t dragStartTime = 0;
    std::int64_t dragLastTime = 0;
    Point dragStartPosition;
    Point dragLastPosition;
    Point dragLastDelta;
    Point dragTotalDelta;
    // The farthest the pointer got from the drag's start, not the length of its path. A drag that
    // returns to where it began still counts as long.
    double dragDistanceMaxLength = 0;
    Point clickPoint;
    // Set on release or by a long press, and used up by the next click on the native stage.
    bool suppressClick = false;
    /// None before the first click, which is never the second of a double click.
    std::optional<std::int64_t> lastClickTime;
    Ref<scene::DisplayObject> mouseTarget;
    bool playfieldClicked = false;
    Ref<GameObj> playfieldTarget;
    Ref<Timer> longPressTimer;
    // Flips on each move so that onMove handles only every second one, beginning with the first.
    bool moveToggle = false;
};

std::vector<HandlerRecord> s_Handlers;
std::deque<HandlerRecord> s_HandlersReadyToAdd;
PointerState s_Pointer;

// Turns pixel lengths into fractions of the stage height. Without a stage it gives 1, so the
// divisions by it stay valid.
double gpuStageHeight() {
    return Globals::stage ? Globals::stage->stageHeight() : 1;
}

bool targetsNativeStage(const Event& event) {
    return Globals::nativeStage && event.target() == Globals::nativeStage.get();
}

bool targetsDynamicImage(const Event& event) {
    const auto* object = dynamic_cast<const display::DisplayObject*>(event.target());
    return object && object->linkageName() == kDynamicImagePlaceholder;
}

Point stagePoint(const display::MouseEvent& event) {
    return {event.stageX, event.stageY};
}

// The record goes in front of the first one whose priority is no higher, which keeps the list
// sorted without a separate sort. With priorities 5, 3, 3, 1, a new 3 lands at index 1.
void insertHandler(HandlerRecord record) {
    const auto before = std::find_if(s_Handlers.begin(), s_Handlers.end(), [&record](const HandlerRecord& other) {
        return other.priority <= record.priority;
    });
    s_Handlers.insert(before, std::move(record));
}

// Takes the oldest waiting record first, so that among equal priorities the last one registered
// still ends up in front.
void insertWaitingHandlers() {
    while (!s_HandlersReadyToAdd.empty()) {
        HandlerRecord record = std::move(s_HandlersReadyToAdd.front());
        s_HandlersReadyToAdd.pop_front();
        insertHandler(std::move(record));
    }
}

void cancelLongPress() {
    if (s_Pointer.longPressTimer) s_Pointer.longPressTimer->stop();
    s_Pointer.longPressTimer = nullptr;
}

// Starts the measurements afresh. The last delta is zero until the first dragStep, so a press
// released without movement cannot pass for a flick.
void startDrag(const display::MouseEvent& event) {
    s_Pointer.dragLastTime = 0;
    s_Pointer.dragStartTime = Clock::millis();
    s_Pointer.dragStartPosition = s_Pointer.dragLastPosition = stagePoint(event);
    s_Pointer.dragLastDelta = s_Pointer.dragTotalDelta = {};
    s_Pointer.dragDistanceMaxLength = 0;
    s_Pointer.dragging = true;
}

void dragStep(const display::MouseEvent& event) {
    const Point pointer = stagePoint(event);
    s_Pointer.dragLastTime = Clock::millis();
    // The step must be measured before dragLastPosition is overwritten, or it would come out as
    // zero.
    s_Pointer.dragLastDelta = pointer - s_Pointer.dragLastPosition;
    s_Pointer.dragLastPosition = pointer;
    s_Pointer.dragTotalDelta = pointer - s_Pointer.dragStartPosition;
    s_Pointer.dragDistanceMaxLength = std::max(s_Pointer.dragDistanceMaxLength, s_Pointer.dragTotalDelta.length());
}

// The wrapper lets processEvent recognise a pointer event and reach the native one inside it.
void dispatchWrapped(display::MouseEvent& event) {
    QvMouseEvent wrapped(event);
    InputManager::processEvent(wrapped);
}

/// The scene reports touches only, so the pointer's clicks and hovers reach the per-target listeners of the world
/// object under the pointer from here.
void deliverToPlayfieldTarget(display::MouseEvent& event) {
    // The local reference keeps the object alive even if a listener changes the playfield target
    // during the dispatch.
    const Ref<GameObj> target = s_Pointer.playfieldTarget;
    if (!target || !target->m_Model) return;
    QvMouseEvent wrapped(event);
    target->m_Model->dispatchEvent(wrapped);
}

/// A drag that went far and lasted, or that was still moving fast when released, is no tap.
void testClickSuppression() {
    const std::int64_t now = Clock::millis();
    // Both limits must be passed. On a stage 1000 high, a drag reaching 60 gives 0.06, above 0.05,
    // and suppresses the click if held for 0.3 s, but not on this test if held for 0.2 s.
    const double reach = s_Pointer.dragging ? s_Pointer.dragDistanceMaxLength / gpuStageHeight() : 0;
    const double held = static_cast<double>(now - s_Pointer.mouseDownTimeMs) / 1000;
    if (reach > InputManager::kClickMaxDragLengthAsPercentStageHeight &&
        held > InputManager::kClickMaxMouseDownTimeSeconds) {
        s_Pointer.suppressClick = true;
    }
    // This test looks at the last step alone. On a stage 1000 high, a final step of 6 gives 0.006,
    // above 0.005, and suppresses the click if the release follows within 0.075 s.
    const double flick = s_Pointer.dragging ? s_Pointer.dragLastDelta.length() / gpuStageHeight() : 0;
    const double since = static_cast<double>(now - s_Pointer.dragLastTime) / 1000;
    if (flick > InputManager::kClickMinFlickLengthAsPercentStageHeight &&
        since < InputManager::kClickMaxFlickFalloffTimeSeconds) {
        s_Pointer.suppressClick = true;
    }
}

void onLongPressTimer() {
    s_Pointer.longPressTimer = nullptr;
    if (!s_Pointer.playfieldTarget) return;
    if (s_Pointer.dragging) {
        // The drag must itself have lasted the full 875 ms, so one that began well into the press
        // rules out a long press, as does one that strayed too far.
        const bool tooSoon = Clock::millis() - s_Pointer.dragStartTime < InputManager::kLongPressMs;
        const bool wandered =
            s_Pointer.dragDistanceMaxLength >= InputManager::kClickMaxDragLengthAsPercentStageHeight * gpuStageHeight();
        if (tooSoon || wandered) return;
        s_Pointer.dragging = false;
    }
    // The release after a long press still produces a click, which onClick has to swallow.
    s_Pointer.suppressClick = true;
    CustomEvent longPress(InputManager::LONG_PRESS);
    InputManager::processEvent(longPress);
}

}  // namespace

namespace input_detail {

// True while handlers run. Handlers and target listeners added in that time wait in queues, and
// removing a target listener is refused.
bool s_IsProcessingEvent = false;

}  // namespace input_detail

// Handlers

void InputManager::addHandler(Object& receiver, Callback<Status(Object&, Event&)> func, const std::string& name,
                              int priority) {
    // The record is queued in either case and inserted at once when no event is being processed.
    // Inserting during the loop in processEvent would shift the indices, and a handler could run
    // twice for one event.
    s_HandlersReadyToAdd.push_back({Weak<Object>(&receiver), std::move(func), name, priority});
    if (!input_detail::s_IsProcessingEvent) insertWaitingHandlers();
}

// Erases one record per call, the receiver's first in running order. An unknown receiver changes
// nothing.
void InputManager::removeHandler(const Object* receiver) {
    const auto found = std::find_if(s_Handlers.begin(), s_Handlers.end(), [receiver](const HandlerRecord& record) {
        return record.receiver.get() == receiver;
    });
    if (found != s_Handlers.end()) s_Handlers.erase(found);
}

void InputManager::processEvent(Event& event) {
    // A handler may send another event from inside its own call. The inner call restores the flag
    // to true, and only the outermost one clears it and lets the waiting additions in.
    const bool nested = input_detail::s_IsProcessingEvent;
    input_detail::s_IsProcessingEvent = true;
    for (std::size_t i = 0; i < s_Handlers.size(); ++i) {
        // A copy, because the handler may remove itself and so destroy the stored record while its
        // function is running.
        const HandlerRecord record = s_Handlers[i];
        const Ref<Object> receiver = record.receiver.lock();
        if (!receiver) continue;
        if (record.func(*receiver, event) == STOP_PROPAGATION) break;
    }
    // Happens for each pointer event, whatever the handlers returned. STOP_PROPAGATION concerns
    // only the handlers in this list.
    if (auto* wrapped = dynamic_cast<QvMouseEvent*>(&event)) wrapped->nativeEvent().stopPropagation();
    input_detail::s_IsProcessingEvent = nested;
    if (nested) return;
    input_detail::insertWaitingTargetListeners();
    insertWaitingHandlers();
}

// Target finding

Ref<GameObj> InputManager::playfieldTarget() {
    return s_Pointer.playfieldTarget;
}

Ref<scene::DisplayObject> InputManager::mouseTarget() {
    return s_Pointer.mouseTarget;
}

bool InputManager::playfieldClicked() {
    return s_Pointer.playfieldClicked;
}

bool InputManager::dragging() {
    return s_Pointer.dragging;
}

Point InputManager::dragLastDelta() {
    return s_Pointer.dragLastDelta;
}

void InputManager::setPlayfieldTarget(const Ref<GameObj>& target, const display::MouseEvent& event) {
    // A long press belongs to the object it began on, so a change of target ends the wait. A press
    // restarts the wait even on the same target, and a null target leaves no timer running.
    if (target != s_Pointer.playfieldTarget) cancelLongPress();
    s_Pointer.playfieldTarget = target;
    if (target && event.type() == display::MouseEvent::kMouseDown) {
        cancelLongPress();
        s_Pointer.longPressTimer = Timer::after(kLongPressMs, &onLongPressTimer);
    }
}

void InputManager::calcMouseTarget(const display::MouseEvent& event) {
    // Pointer events come from the classic stage, so their targets are never objects of the scene.
    s_Pointer.mouseTarget = nullptr;
    s_Pointer.playfieldClicked = false;
    if (const Ref<Playfield> playfield = Playfield::getInstance()) {
        s_Pointer.playfieldClicked = true;
        // No new object is picked during a drag, so the drag keeps the object it began on even
        // when the pointer passes over others.
        if (!s_Pointer.dragging) {
            setPlayfieldTarget(playfield->getObjectAtScreenCoords(toInt(event.stageX), toInt(event.stageY)), event);
        }
    }
    // With specific targets set, an object outside them is dropped again. Passing null also
    // cancels the long press that the lines above may have started.
    if (specificTarget() && s_Pointer.playfieldTarget &&
        !input_detail::isWithinSpecificTargets(s_Pointer.playfieldTarget->m_Model.get())) {
        setPlayfieldTarget(nullptr, event);
    }
}

// The classic stage's pointer listeners

void InputManager::onDown(display::MouseEvent& event) {
    resetLastEventTime();
    // Comes before startDrag, because an active drag would keep calcMouseTarget from picking the
    // object under the press.
    calcMouseTarget(event);
    s_Pointer.mouseIsDown = true;
    s_Pointer.mouseDownTimeMs = Clock::millis();
    if (targetsNativeStage(event)) startDrag(event);
    s_Pointer.clickPoint = stagePoint(event);
    dispatchWrapped(event);
}

void InputManager::onMove(display::MouseEvent& event) {
    resetLastEventTime();
    s_Pointer.moveToggle = !s_Pointer.moveToggle;
    // A skipped move still counts as activity for the idle clock, but neither the drag nor the
    // handlers see it. The next step's delta covers both moves.
    if (!s_Pointer.moveToggle) return;
    calcMouseTarget(event);
    if (s_Pointer.mouseIsDown) {
        if (s_Pointer.dragging) {
            dragStep(event);
        } else if (targetsNativeStage(event) || targetsDynamicImage(event)) {
            startDrag(event);
        }
    } else if (s_Pointer.dragging) {
        s_Pointer.dragging = false;
    }
    dispatchWrapped(event);
}

void InputManager::onUp(display::MouseEvent& event) {
    resetLastEventTime();
    calcMouseTarget(event);
    s_Pointer.mouseIsDown = false;
    // A release before the 875 ms are up ends the wait for a long press.
    cancelLongPress();
    // The order matters: the test reads the drag that the next line ends.
    testClickSuppression();
    s_Pointer.dragging = false;
    dispatchWrapped(event);
}

void InputManager::onClick(display::MouseEvent& event) {
    resetLastEventTime();
    // A click on a widget counts for the idle clock and goes no further here.
    if (!targetsNativeStage(event)) return;
    if (s_Pointer.suppressClick) {
        s_Pointer.suppressClick = false;
        return;
    }
    calcMouseTarget(event);
    dispatchWrapped(event);
    deliverToPlayfieldTarget(event);
    const std::int64_t now = Clock::millis();
    const std::optional<std::int64_t> previous = s_Pointer.lastClickTime;
    s_Pointer.lastClickTime = now;
    const Point pointer = stagePoint(event);
    // Clicks at 1000 and 1150 are 150 ms apart and qualify, while 1000 and 1200 do not, as the
    // limit is exclusive. The time is stored on each click that gets here, so three quick clicks
    // can give two double clicks. The handlers have already received the single click by then.
    if (previous && now - *previous < DOUBLE_CLICK_WINDOW &&
        std::abs(pointer.x - s_Pointer.clickPoint.x) < DOUBLE_CLICK_DISTANCE &&
        std::abs(pointer.y - s_Pointer.clickPoint.y) < DOUBLE_CLICK_DISTANCE) {
        onDoubleClick();
    }
}

void InputManager::onDoubleClick() {
    CustomEvent doubleClick(DOUBLE_CLICK);
    processEvent(doubleClick);
}

void InputManager::onOver(display::MouseEvent& event) {
    resetLastEventTime();
    calcMouseTarget(event);
    dispatchWrapped(event);
    deliverToPlayfieldTarget(event);
}

// Unlike onOver, this tells only the handlers and not the object under the pointer.
void InputManager::onOut(display::MouseEvent& event) {
    resetLastEventTime();
    calcMouseTarget(event);
    dispatchWrapped(event);
}

// Keys on the scene's stage

void InputManager::onKeyDown(scene::KeyboardEvent& event) {
    // While something other than the stage itself has the focus, keys belong to it and reach
    // neither the handlers nor the idle clock.
    if (Globals::nativeStage && Globals::nativeStage->focus() &&
        Globals::nativeStage->focus().get() != Globals::nativeStage.get()) {
        return;
    }
    resetLastEventTime();
    processEvent(event);
}

void InputManager::onKeyUp(scene::KeyboardEvent& event) {
    // Shares the focus check. The handlers can tell the two by the event's type.
    onKeyDown(event);
}

}  // namespace driftkin
