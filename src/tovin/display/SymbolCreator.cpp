/*
 * Builds a fresh display object for each call of create, while the texture, mask or mold behind it
 * is shared between them.
 */
#include "tovin/display/SymbolCreator.h"

#include "tovin/display/ImageWithAlphaMask.h"
#include "tovin/display/Movie.h"

namespace driftkin::tovin {

ImageCreator::ImageCreator(scene::Texture& texture, Point origin, std::string symbol,
                           std::shared_ptr<const AtlasTextureAlphaMaskMold> alphaMask)
    : texture(texture), origin(origin), symbol(std::move(symbol)), alphaMask(std::move(alphaMask)) {}

Ref<scene::DisplayObject> ImageCreator::create(Library& /*library*/) {
    const auto image =
        alphaMask ? Ref<scene::Image>(make<ImageWithAlphaMask>(texture, alphaMask)) : make<scene::Image>(texture);
    // The symbol's origin becomes the pivot, so the image is placed and turned around that point.
    image->setPivotX(origin.x);
    image->setPivotY(origin.y);
    image->setName(symbol);
    return image;
}

Ref<scene::DisplayObject> MovieCreator::create(Library& library) {
    return make<Movie>(mold, frameRate, library);
}

}  // namespace driftkin::tovin
