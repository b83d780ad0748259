/*
 * Finds what lies under a point and follows each finger from its first report to its end, sending
 * the touches to the object that the finger is bound to. A finger that begins or hovers has its
 * target looked up anew; in other phases it keeps the one it has.
 */
#include "platform/scene/Stage.h"

namespace driftkin::scene {

Ref<DisplayObject> Stage::hitTest(Point localPoint, bool forTouch) {
    if (forTouch && !takesTouches()) return nullptr;
    if (!Rect{0, 0, 1.0 * m_Width, 1.0 * m_Height}.contains(localPoint)) return nullptr;
    if (auto hit = Container::hitTest(localPoint, forTouch)) return hit;
    return this;
}

void Stage::injectTouch(int id, TouchPhase phase, Point position) {
    auto touch = std::ranges::find(m_Touches, id, &Touch::id);
    if (touch == m_Touches.end()) {
        if (phase != TouchPhase::kBegan && phase != TouchPhase::kHover) return;
        touch = m_Touches.insert(touch, Touch{id, phase, position, position, nullptr});
    }
    for (Touch& other : m_Touches) {
        // Only the reported finger has news, so the others count as still; hovering ones keep
        // their phase.
        if (other.phase != TouchPhase::kHover) other.phase = TouchPhase::kStationary;
    }
    touch->phase = phase;
    touch->previousPosition = std::exchange(touch->position, position);
    if (phase == TouchPhase::kBegan || phase == TouchPhase::kHover) {
        touch->target = hitTest(position, true);
    } else if (touch->target && !contains(touch->target)) {
        touch->target = this;
    }

    // Copied out because erasing the touch invalidates the iterator. It is null for a finger that
    // began off the stage, which then gets no event.
    const Ref<DisplayObject> target = touch->target;
    TouchEvent event(m_Touches);
    if (phase == TouchPhase::kEnded) m_Touches.erase(touch);
    if (target) target->dispatchEvent(event);
}

}  // namespace driftkin::scene
