#pragma once

#include "pack/common/AssetSet.h"
#include "pack/common/Node.h"
#include "pack/ui/Theme.h"

namespace driftkin::pack {

/// Draws the bitmap fonts that content/fonts.yaml describes, each as `art/fonts/NAME.png` with its glyph description
/// `art/fonts/NAME.xml`. It makes display objects, so it runs on the main thread.
/// Colours are names of the theme, or "#rrggbb".
std::vector<Asset> drawBitmapFonts(const Node& source, const Theme& theme);

}  // namespace driftkin::pack
