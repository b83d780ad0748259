#pragma once

#include "pack/ui/Element.h"
#include "platform/display/SymbolFile.h"

namespace driftkin::pack {

class Theme;

// What an element's settings mean in the terms of the display list.

/// A rectangle or an ellipse whose line stays inside the box.
display::Figure figureOf(const Element& shape, const Rect& box, const Theme& theme);
display::TextContent textOf(const Element& text, const Rect& box, const Theme& theme);
display::FilterList filtersOf(const Element& element, const Theme& theme);
/// Scales and turns about `centre`, and tints.
display::Pose poseOf(const Element& element, Point centre, const Theme& theme);
/// A pose for each frame of an "animate" setting.
std::vector<display::Pose> posesOf(const Node& animation, Point centre);

}  // namespace driftkin::pack
