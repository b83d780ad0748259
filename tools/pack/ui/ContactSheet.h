#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/codec/Image.h"

namespace driftkin::display {
class SymbolLibrary;
}

namespace driftkin::pack {

struct CaptionedImage {
    std::string caption;
    Image image;
};

struct ContactSheetOptions {
    /// Rows wrap at this many pixels; a wider symbol widens the sheet.
    int width = 1400;
    double scale = 1;
    /// Drawn after the symbols, as they are.
    std::vector<CaptionedImage> pictures;
    /// Gives the text to show for the key that a field holds.
    std::function<std::string(const std::string&)> translate;
};

/// Draws symbols side by side under their names, once for each labelled frame. An empty field shows its instance name.
Image drawContactSheet(display::SymbolLibrary& library, const std::vector<std::string>& names,
                       const ContactSheetOptions& options = {});

}  // namespace driftkin::pack
