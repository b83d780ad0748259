/*
 * Relates touches to the object tree: positions stay global until they are asked for in some
 * object's space, and a touch counts for its target and all that target's ancestors.
 */
#include "platform/scene/Events.h"

#include "platform/scene/DisplayObject.h"

namespace driftkin::scene {

Point Touch::getLocation(const DisplayObject& space) const {
    return space.globalToLocal(position);
}

Point Touch::getPreviousLocation(const DisplayObject& space) const {
    return space.globalToLocal(previousPosition);
}

bool Touch::isTouching(const DisplayObject& object) const {
    return target && target->isWithin(object);
}

std::optional<Touch> TouchEvent::getTouch(const DisplayObject& object, std::optional<TouchPhase> phase) const {
    for (const Touch& touch : m_Touches) {
        // Without a phase, the first touch on the object wins.
        if ((!phase || touch.phase == *phase) && touch.isTouching(object)) return touch;
    }
    return std::nullopt;
}

}  // namespace driftkin::scene
