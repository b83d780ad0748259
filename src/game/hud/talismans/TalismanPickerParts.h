#pragma once

#include "platform/core/Core.h"

namespace driftkin {

class HudElement;
namespace display {
class DisplayObject;
}

/// What the material button of the forge and the crystal slot button share: the picker panel that each opens inside
/// itself, with its list and its confirm and cancel buttons.
class TalismanPickerParts {
public:
    static constexpr char kConfirmButton[] = "confirmButton";
    static constexpr char kCancelButton[] = "cancelButton";
    static constexpr char kPanelBackground[] = "bg";
    /// The button's listeners on its panel run before those of anything else on it.
    static constexpr int kPanelListenerPriority = 2;

    /// Puts a placed panel into the button and builds its widgets; the panel's widget, or null if it has none.
    static Ref<HudElement> attach(HudElement& button, const Ref<display::DisplayObject>& panel);
    /// Takes the panel's widgets and display out of the button again.
    static void detach(HudElement& button, HudElement& panel);
};

}  // namespace driftkin
