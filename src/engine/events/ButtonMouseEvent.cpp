/*
 * Keeps the button beside a mouse event built from its type alone, for handlers to fetch through
 * `targetButton`.
 */
#include "engine/events/ButtonMouseEvent.h"

#include "game/hud/buttons/ButtonElement.h"

namespace driftkin {

ButtonMouseEvent::ButtonMouseEvent(const std::string& type, const Ref<ButtonElement>& button)
    : display::MouseEvent(type), m_TargetButton(button) {}

Ref<ButtonElement> ButtonMouseEvent::targetButton() const {
    return m_TargetButton;
}

}  // namespace driftkin
