#pragma once

#include "tovin/display/SymbolCreator.h"
#include "tovin/mold/AtlasMold.h"

namespace driftkin::tovin {

/// Decides which creators the symbols of a library get.
class CreatorFactory : public Object {
public:
    virtual Ref<ImageCreator> createImageCreator(const AtlasTextureMold& placement, scene::Texture& texture,
                                                 Point origin, const std::string& symbol) = 0;
    virtual Ref<MovieCreator> createMovieCreator(std::shared_ptr<const MovieMold> mold, double frameRate) = 0;
    /// Sees each atlas before its placements become creators.
    virtual void consumingAtlasMold(const AtlasMold& atlas) = 0;
};

/// The factory that a loader uses unless it is given another.
class CreatorFactoryImpl : public CreatorFactory {
public:
    Ref<ImageCreator> createImageCreator(const AtlasTextureMold& placement, scene::Texture& texture, Point origin,
                                         const std::string& symbol) override {
        return make<ImageCreator>(texture, origin, symbol, placement.alphaMask);
    }
    Ref<MovieCreator> createMovieCreator(std::shared_ptr<const MovieMold> mold, double frameRate) override {
        return make<MovieCreator>(std::move(mold), frameRate);
    }
    void consumingAtlasMold(const AtlasMold& /*atlas*/) override {}
};

}  // namespace driftkin::tovin
