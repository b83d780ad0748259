#pragma once

#include "platform/core/Core.h"

namespace driftkin::scene {
class DisplayObject;
class Image;
class Texture;
}  // namespace driftkin::scene

namespace driftkin::tovin {

class Movie;

/// A loaded animation library, which makes a new display object each time it is asked for a symbol.
/// An unknown id, a symbol of the wrong kind and any use after `dispose` throw `std::logic_error`.
class Library : public Object {
public:
    virtual std::vector<std::string> movieSymbols() const = 0;
    virtual std::vector<std::string> imageSymbols() const = 0;
    virtual Ref<Movie> createMovie(const std::string& symbol) = 0;
    virtual Ref<scene::Image> createImage(const std::string& symbol) = 0;
    /// Shared by all images of the symbol.
    virtual Ref<scene::Texture> getImageTexture(const std::string& symbol) const = 0;
    virtual Ref<scene::DisplayObject> createDisplayObject(const std::string& symbol) = 0;
    /// Releases the atlases, so whatever was made from the library shows nothing any more.
    virtual void dispose() = 0;
};

}  // namespace driftkin::tovin
