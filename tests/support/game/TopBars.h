#pragma once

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

}  // namespace driftkin::test
