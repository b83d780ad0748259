#pragma once

#include "game/hud/HudElement.h"

namespace driftkin {

namespace display {
class Stage;
struct KeyboardEvent;
}  // namespace display

/// A developer's pad for typing a player id, with its buttons or the numeric keypad.
class NumPad : public HudElement {
public:
    static constexpr char kSymbol[] = "NumPadMC";
    static constexpr int kMostDigits = 9;

    using HudElement::HudElement;
    void start() override;

    void setSpoofFunction(Callback<void()> function) { m_SpoofFunction = std::move(function); }
    void toggleVisibility();
    /// The typed digits as a number; 0 when there are none.
    std::int64_t getId() const;
    const std::string& digits() const { return m_Digits; }

    void appendDigit(int digit);
    void removeDigit();

protected:
    void cleanupInternal() override;

private:
    void setText(const std::string& text);
    void spoof();
    void onKey(display::KeyboardEvent& event);

    std::string m_Digits;
    Callback<void()> m_SpoofFunction;
    Weak<display::Stage> m_Listening;
};

}  // namespace driftkin
