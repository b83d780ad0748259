#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/core/Ref.h"

namespace driftkin::display {
class DisplayObject;
}  // namespace driftkin::display

namespace driftkin::test {

/// The tutorial's arrow and its text box, as far as they are on the screen.
std::vector<Ref<display::DisplayObject>> tutorialArrowsShown();

/// Whether something that the arrow draws lies over the rectangle of the stage, tried on a grid of points.
bool drawsOver(const display::DisplayObject& arrow, const Rect& area);

/// Plays the first-time tutorial to its end as a new player who only ever taps where the game points: the arrow's
/// target when there is one, and otherwise the button that goes on in the dialog in front; in a battle it drags a
/// beast onto the enemy that the lesson points at. `starter` is the species that the player takes. With
/// `restartEachStep`, the player's data is loaded from the server afresh whenever a new step begins, as if the game
/// had been closed and started again. Throws, with the taps so far, at a dead end or when the player goes round in
/// circles. `beforeEachMove`, when given, runs before every tap and drag, so that a journey can step in at a moment
/// of its choosing. Gives back what the player did, one line a move: the step, the game mode and the dialogs, and what
/// was tapped ("the arrow's target", or a dialog's own button when the arrow showed none) or dragged.
std::vector<std::string> playTheFirstTutorial(int starter, bool restartEachStep = false,
                                              const std::function<void()>& beforeEachMove = {});

}  // namespace driftkin::test
