#pragma once

#include "tovin/display/Library.h"

namespace driftkin::tovin {

struct AtlasTextureAlphaMaskMold;
struct MovieMold;

/// Makes the display objects of one symbol.
class SymbolCreator : public Object {
public:
    virtual Ref<scene::DisplayObject> create(Library& library) = 0;
};

/// Makes images that share one texture and one hit mask.
class ImageCreator : public SymbolCreator {
public:
    ImageCreator(scene::Texture& texture, Point origin, std::string symbol,
                 std::shared_ptr<const AtlasTextureAlphaMaskMold> alphaMask);

    Ref<scene::DisplayObject> create(Library& library) override;

    Ref<scene::Texture> texture;
    /// In points.
    Point origin;
    std::string symbol;
    std::shared_ptr<const AtlasTextureAlphaMaskMold> alphaMask;
};

/// Makes movies that share one mold, whose labels are filled.
class MovieCreator : public SymbolCreator {
public:
    MovieCreator(std::shared_ptr<const MovieMold> mold, double frameRate)
        : mold(std::move(mold)), frameRate(frameRate) {}

    Ref<scene::DisplayObject> create(Library& library) override;

    std::shared_ptr<const MovieMold> mold;
    double frameRate;
};

}  // namespace driftkin::tovin
