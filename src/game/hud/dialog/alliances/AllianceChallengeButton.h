#pragma once

#include "game/hud/buttons/ButtonElement.h"

namespace driftkin {

/// The badge that counts down to the start of the next alliance challenge. The moment is fixed when the badge is
/// built; its text counts down to it every second.
class AllianceChallengeButton : public ButtonElement {
public:
    using ButtonElement::ButtonElement;

    /// The text child that shows the time left.
    static constexpr char kTimeText[] = "timeRemaining";
    static constexpr int kTimeDigits = 2;

protected:
    void initVariablesInternal() override;
    void cleanupInternal() override;
};

}  // namespace driftkin
