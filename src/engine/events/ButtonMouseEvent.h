#pragma once

#include "platform/display/Events.h"

namespace driftkin {

class ButtonElement;

/// The argument of a button's click function: it says which button fired, and has no pointer position.
class ButtonMouseEvent final : public display::MouseEvent {
public:
    ButtonMouseEvent(const std::string& type, const Ref<ButtonElement>& button);

    Ref<ButtonElement> targetButton() const;

private:
    Ref<ButtonElement> m_TargetButton;
};

}  // namespace driftkin
