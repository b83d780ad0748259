#pragma once

#include "pack/ui/Element.h"
#include "platform/core/Geometry.h"

namespace driftkin::pack {

/// The size of a symbol that is created by itself, as x and y.
Point sizeAlone(const Element& element);

/// The box of each child of a container that lies in `box`.
std::vector<Rect> layOutChildren(const Element& container, const Rect& box);

/// The box of an element that is placed freely in `area`.
Rect placeFreely(const Element& element, const Rect& area);

/// "top-left" is (0, 0), "center" is (0.5, 0.5) and "right" is (1, 0.5).
Point anchorOf(const Node& name);

}  // namespace driftkin::pack
