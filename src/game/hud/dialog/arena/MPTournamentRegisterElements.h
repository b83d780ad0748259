#pragma once

#include "game/hud/HudElement.h"

namespace driftkin {

class Dialog;
class TournamentEvent;

/// The tournament window's panel of an event that is not yet a pool of the player's: its rules, the rewards of the
/// first three places, the time to its start, and the buttons to register and to take a registration back.
class MPTournamentRegisterElements : public HudElement {
public:
    static constexpr char kSymbol[] = "MPTournamentRegisterMC";
    static constexpr char kRegisterButton[] = "RegisterButtonMC";
    static constexpr char kCancelButton[] = "TournamentCancelRegistrationButtonMC";

    MPTournamentRegisterElements(display::DisplayObject& display, const Ref<HudElement>& parent)
        : HudElement(display, parent) {}
    void start() override;

    /// Shows that event, or the one shown already.
    void enable(const Ref<TournamentEvent>& event = nullptr);
    void initElements();
    void disable();
    const Ref<TournamentEvent>& event() const { return m_Event; }

protected:
    void cleanupInternal() override;

private:
    void setState();
    void updateTime();
    void showTime(const std::string& text);
    void onRegister();
    void onCancel();
    void showMarks(bool registered, bool twoOfThree);
    void closeConfirmation();

    /// One question of cancellation for all the panels.
    static inline Weak<Dialog> s_CancelConfirmation;

    Ref<TournamentEvent> m_Event;
    bool m_Ticking = false;
};

}  // namespace driftkin
