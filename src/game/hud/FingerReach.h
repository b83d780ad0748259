#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/core/Ref.h"

namespace driftkin {
class ButtonElement;
class HudElement;
class HudText;
namespace display {
class DisplayObject;
}

/// What a finger on the screen can reach: for players that act through the window's input calls, such as the
/// game's automated players and its tests.
namespace reach {

/// On the stage, with it and every ancestor visible.
bool shown(const display::DisplayObject& display);
/// Whether a press at the point reaches the display object or one of its descendants.
bool isUnder(const display::DisplayObject& display, Point point);
Point centreOf(const display::DisplayObject& display);
/// The screens that take a tap, the front one first: the active dialog, or else the action bar and the main HUD.
std::vector<Ref<HudElement>> frontScreens();
/// The enabled buttons that a press at their middle would reach. The active dialog may lie under another, as under
/// the question whether to leave the game, and the one on top then takes the taps: every dialog on the screen counts,
/// and what covers a button hides it.
std::vector<Ref<ButtonElement>> pressableButtons();
/// The widget of that instance or symbol name on the screens in front that `kind` accepts (any, without it): a shown
/// one, the least deep first, since panels that take turns in one dialog may have fields of the same name; without a
/// shown one the first hidden one, so that the caller can say why it cannot go on; null when there is none.
Ref<HudElement> widgetInFront(const std::string& nameOrSymbol, const std::function<bool(const HudElement&)>& kind = {});
/// The first of these names whose widget on the screens in front a press at its middle would reach and that takes
/// it: shown, uncovered and, for a button, enabled; null when none does.
Ref<HudElement> firstTappable(std::initializer_list<std::string_view> namesOrSymbols);
/// The text inputs that a press at their middle would reach, on the same screens as `pressableButtons`.
std::vector<Ref<HudText>> typeableFields();

}  // namespace reach
}  // namespace driftkin
