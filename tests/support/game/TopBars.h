#pragma once

#include <map>
#include <string>

namespace driftkin {
class Dialog;
}  // namespace driftkin

namespace driftkin::test {

/// Expects the dialog's window, without the backdrop of the stage's size that lies first behind it, to leave every
/// shown bar along the top of the main HUD (lunar, dust, stargems, fuel, experience) in view, and at least three of
/// them to be shown.
void expectTheBarsAlongTheTopInView(const Dialog& dialog);

/// What the experience bar along the top of the main HUD reads: the experience still needed for the next level.
std::string experienceBarText();

/// What the main HUD shows of the player's figures, by what each text shows (lunar, stargems, dust, fuel, level,
/// experience still needed, medals, and the missions badge with whether it shows), as the texts stand now.
std::map<std::string, std::string> mainHudFigures();

/// As `mainHudFigures`, once every widget of the main HUD has drawn itself again from the player's figures: what it
/// should show.
std::map<std::string, std::string> mainHudFiguresRedrawn();

}  // namespace driftkin::test
