#pragma once

#include "platform/codec/Image.h"
#include "platform/codec/XmlNode.h"
#include "platform/core/Core.h"

namespace driftkin::tovin {

/// Where an image is opaque: a grid of cells whose outer rows and columns lie on the image's edges.
struct AtlasTextureAlphaMaskMold {
    int width = 0;
    int height = 0;
    /// A bit for each cell, row by row, most significant first.
    std::vector<std::uint32_t> bits = {};
    /// The same in base-64 digits; a mask read from the AMF form has none.
    std::optional<std::string> bitsString = {};

    /// Both run from 0 to 1 over the image.
    bool isOpaqueParametric(double u, double v) const;

    /// A quality up to 1 is cells per pixel, a higher one is pixels per cell, and a negative one is minus the cells on
    /// each side. Throws `std::invalid_argument` for 0.
    static AtlasTextureAlphaMaskMold fromBitmapData(const Image& image, const Rect& region, double quality);

    static AtlasTextureAlphaMaskMold fromJSON(const Value& object);
    Value toJSON() const;
    XmlNode toXML() const;

    bool operator==(const AtlasTextureAlphaMaskMold&) const = default;
};

}  // namespace driftkin::tovin
