/*
 * Routes pointer, touch, wheel, key and text input to the modal stage while an alert is open, and
 * to the classic stage otherwise. Pointer and key input that went to the classic stage is then
 * passed on to the scene. Touches are reduced to pointer calls or to a pinch. A press belongs to
 * the stage in `m_PressedStage` from its start until `endPress`, even if an alert opens meanwhile.
 */
#include "platform/core/RunLoop.h"
#include "platform/desktop/Application.h"
#include "platform/display/Events.h"
#include "platform/display/Stage.h"
#include "platform/scene/Scene.h"

namespace driftkin {
namespace {

using scene::TouchPhase;

constexpr int kPointerTouchId = 0;
/// Fingers closer than this give no reliable ratio.
constexpr double kMinPinchSpan = 4;

}  // namespace

display::Stage& Application::inputStage() const {
    return isModal() ? *m_ModalStage : *m_NativeStage;
}

bool Application::wantsText() const {
    return inputStage().wantsTextInput();
}

void Application::pointerMove(Point position) {
    m_Pointer = position;
    const TouchPhase phase = m_PressedStage ? TouchPhase::kMoved : TouchPhase::kHover;
    display::Stage& stage = m_PressedStage ? *m_PressedStage : inputStage();
    RunLoop::guard([&] { stage.pointerMove(position); });
    if (&stage != m_NativeStage.get()) return;
    RunLoop::guard([&] { m_Scene->stage().injectTouch(kPointerTouchId, phase, position); });
}

void Application::pointerDown(Point position) {
    endPress(false);
    m_Pointer = position;
    display::Stage& stage = inputStage();
    m_PressedStage = &stage;
    RunLoop::guard([&] { stage.pointerDown(position); });
    // Handlers run above may have ended the press, for example through `deactivate`; the member is
    // then null and no touch begins in the scene.
    if (m_PressedStage != m_NativeStage) return;
    RunLoop::guard([&] { m_Scene->stage().injectTouch(kPointerTouchId, TouchPhase::kBegan, position); });
}

void Application::pointerUp(Point position) {
    m_Pointer = position;
    // If an alert opened or closed during the press, the stages differ and the press is cancelled
    // instead of clicking.
    endPress(m_PressedStage.get() == &inputStage());
}

void Application::endPress(bool mayClick) {
    // Cleared before any handler runs, so a nested call finds no press and cannot end it twice.
    const Ref<display::Stage> stage = std::exchange(m_PressedStage, nullptr);
    if (!stage) return;
    RunLoop::guard([&] { mayClick ? stage->pointerUp(m_Pointer) : stage->pointerCancel(); });
    if (stage != m_NativeStage) return;
    RunLoop::guard([&] { m_Scene->stage().injectTouch(kPointerTouchId, TouchPhase::kEnded, m_Pointer); });
}

void Application::touch(std::int64_t finger, TouchPhase phase, Point position) {
    const auto known = std::ranges::find(m_Fingers, finger, &Finger::id);
    if (known == m_Fingers.end()) {
        // Fingers forgotten by `deactivate` may still move or lift; they count again only after a
        // new start.
        if (phase != TouchPhase::kBegan) return;
        m_Fingers.push_back({finger, position});
        m_Pinching = m_Fingers.size() > 1;
        return m_Pinching ? endPress(false) : pointerDown(position);
    }
    if (phase != TouchPhase::kEnded) return moveFinger(*known, position);
    // `m_Pinching` stays set, so the finger left over does not become the pointer. The next finger
    // to land on an empty list resets it.
    m_Fingers.erase(known);
    if (!m_Pinching) pointerUp(position);
}

void Application::moveFinger(Finger& finger, Point position) {
    if (!m_Pinching || m_Fingers.size() < 2) {
        finger.position = position;
        if (!m_Pinching) pointerMove(position);
        return;
    }
    const Point& first = m_Fingers[0].position;
    const Point& second = m_Fingers[1].position;
    const double before = Point::distance(first, second);
    finger.position = position;
    const double after = Point::distance(first, second);
    // A third finger leaves the span unchanged and stops here. A span growing from 100 to 110
    // gives a scale of 1.1.
    if (after == before || std::min(before, after) < kMinPinchSpan) return;
    pinch((first + second) * 0.5, after / before);
}

void Application::wheel(Point position, int delta) {
    RunLoop::guard([&] { inputStage().wheel(position, delta); });
}

void Application::pinch(Point center, double scale) {
    RunLoop::guard([&] { inputStage().zoom(center, scale, scale); });
}

void Application::keyDown(const scene::Key& key) {
    RunLoop::guard([&] { sendKey(scene::KeyboardEvent::kKeyDown, key); });
}

void Application::keyUp(const scene::Key& key) {
    RunLoop::guard([&] { sendKey(scene::KeyboardEvent::kKeyUp, key); });
}

void Application::sendKey(const std::string& type, const scene::Key& key) {
    display::Stage& stage = inputStage();
    const bool allowed = type == scene::KeyboardEvent::kKeyDown ? stage.keyDown(key.keyCode) : stage.keyUp(key.keyCode);
    if (&stage != m_NativeStage.get()) return;
    m_Scene->stage().dispatchEvent(scene::KeyboardEvent(type, key));
    if (!allowed) return;
    // A fresh event, so the scene has seen Escape itself and only the application's listeners get
    // the back key.
    scene::KeyboardEvent event(type, key);
    if (key.keyCode == display::kKeyEscape) event.key.keyCode = display::kKeyBack;
    dispatchEvent(event);
}

void Application::typeText(const std::string& text) {
    RunLoop::guard([&] { inputStage().textInput(text); });
}

}  // namespace driftkin
