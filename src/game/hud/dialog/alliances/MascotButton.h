#pragma once

#include "game/hud/buttons/ButtonElement.h"

namespace driftkin {

/// An alliance's mascot that opens the alliance screen on that alliance. It is enabled only while it knows one.
class MascotButton : public ButtonElement {
public:
    static constexpr char kSymbol[] = "MascotButtonMC";

    using ButtonElement::ButtonElement;
    void start() override;

    /// 0 for none.
    virtual int getAllianceId() const { return 0; }

protected:
    void updateDisplayInternal() override;
    void cleanupInternal() override;

private:
    void onTap();
};

/// The mascot of the alliance of the player published as "friend", while that player is a member of it.
class PlayerMascotButton final : public MascotButton {
public:
    static constexpr char kSymbol[] = "PlayerMascotButtonMC";

    using MascotButton::MascotButton;
    int getAllianceId() const override;
};

/// The mascot of the alliance published as "alliance".
class AllianceMascotButton final : public MascotButton {
public:
    static constexpr char kSymbol[] = "AllianceMascotButtonMC";

    using MascotButton::MascotButton;
    int getAllianceId() const override;
};

}  // namespace driftkin
