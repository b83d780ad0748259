#pragma once

#include "tovin/mold/AtlasTextureAlphaMaskMold.h"

namespace driftkin::tovin {

/// Where one image symbol lies in its atlas, in the atlas's pixels.
struct AtlasTextureMold {
    std::string symbol = {};
    Rect bounds = {};
    /// From the image's top left corner.
    Point origin = {};
    /// Shared by every image of the symbol; may be null.
    std::shared_ptr<const AtlasTextureAlphaMaskMold> alphaMask = {};

    static AtlasTextureMold fromJSON(const Value& object);
    Value toJSON() const;
    XmlNode toXML() const;
};

/// One picture of the archive, and the images on it.
struct AtlasMold {
    std::string file = {};
    std::vector<AtlasTextureMold> textures = {};

    int scaleFactor() const { return extractScaleFactor(file); }
    /// 2 for "atlas@2x.png", and 1 for a name without such a mark.
    static int extractScaleFactor(const std::string& fileName);
    static std::string scaleFactorSuffix(int scaleFactor);

    static AtlasMold fromJSON(const Value& object);
    Value toJSON() const;
    XmlNode toXML() const;
};

/// The atlases drawn for one number of pixels per point.
struct TextureGroupMold {
    int scaleFactor = 0;
    std::vector<AtlasMold> atlases = {};

    static TextureGroupMold fromJSON(const Value& object);
    Value toJSON() const;
    XmlNode toXML() const;
};

}  // namespace driftkin::tovin
