#pragma once

#include "platform/codec/Image.h"
#include "platform/core/Core.h"
#include "platform/display/Effects.h"

namespace driftkin::display {

/// How far beyond an object's content its filters may draw, in its own coordinates.
double reachOf(const FilterList& filters);

/// `toPixels` is the matrix with which the object was drawn into the image.
void applyFilter(Image& image, const Filter& filter, const Matrix& toPixels);

/// Fully transparent pixels stay so.
void applyColorTransform(Image& image, const ColorTransform& transform);

}  // namespace driftkin::display
