#pragma once

// What the input manager's source files share. Nothing outside src/engine/input/ includes this.

namespace driftkin {

namespace scene {
class DisplayObject;
}

namespace input_detail {

/// True while an event is being handed to the handlers; insertions wait for its end.
extern bool s_IsProcessingEvent;

void insertWaitingTargetListeners();
bool isWithinSpecificTargets(const scene::DisplayObject* object);

}  // namespace input_detail
}  // namespace driftkin
