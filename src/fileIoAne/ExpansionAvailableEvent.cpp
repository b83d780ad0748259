/*
 * Copies and prints the event. `clone` passes on just the two flags, because the constructor
 * itself sets the type to `COMPLETE`.
 */
#include "fileIoAne/ExpansionAvailableEvent.h"

namespace driftkin {

ExpansionAvailableEvent ExpansionAvailableEvent::clone() const {
    return ExpansionAvailableEvent(bubbles(), cancelable());
}

std::string ExpansionAvailableEvent::toString() const {
    return fmt::format(R"([ExpansionAvailableEvent type="{}" bubbles={} cancelable={} eventPhase={}])", type(),
                       bubbles(), cancelable(), static_cast<int>(eventPhase()));
}

}  // namespace driftkin
