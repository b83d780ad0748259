#pragma once

#include <pango/pango.h>

#include <memory>

#include "platform/display/TextFormat.h"

namespace driftkin::display {

using FontDescription = std::unique_ptr<PangoFontDescription, decltype(&pango_font_description_free)>;

/// Lays text out without hinting, so that its measures hold at every scale.
PangoContext* textContext();

FontDescription describeFont(const TextFormat& format);

}  // namespace driftkin::display
