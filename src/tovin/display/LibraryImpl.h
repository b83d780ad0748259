/*
 * Declares the concrete library, which holds the atlas textures next to the creators that draw on
 * them. Both are handed over on construction, and dispose gives up both and sets the flag that the
 * other public methods check.
 */
#pragma once

#include "tovin/display/Library.h"
#include "tovin/display/SymbolCreator.h"

namespace driftkin::tovin {

/// The library that the loader builds: a creator for each symbol, over the atlas textures that it owns.
class LibraryImpl : public Library {
public:
    using Creators = std::map<std::string, Ref<SymbolCreator>>;

    LibraryImpl(std::vector<Ref<scene::Texture>> baseTextures, Creators creators)
        : m_BaseTextures(std::move(baseTextures)), m_Creators(std::move(creators)) {}

    std::vector<std::string> movieSymbols() const override;
    std::vector<std::string> imageSymbols() const override;
    Ref<Movie> createMovie(const std::string& symbol) override;
    Ref<scene::Image> createImage(const std::string& symbol) override;
    Ref<scene::Texture> getImageTexture(const std::string& symbol) const override;
    Ref<scene::DisplayObject> createDisplayObject(const std::string& symbol) override;
    void dispose() override;

private:
    void checkNotDisposed() const;
    Ref<SymbolCreator> creatorOf(const std::string& symbol) const;
    // Defined in the source file, so it can be instantiated only there.
    template <class Creator>
    std::vector<std::string> symbolsMadeBy() const;

    // The whole atlases, not the regions cut from them for single symbols. They are kept so that
    // dispose can release them.
    std::vector<Ref<scene::Texture>> m_BaseTextures;
    // Images and movies share this one map, so an id stands for a single symbol of either kind.
    Creators m_Creators;
    bool m_Disposed = false;
};

}  // namespace driftkin::tovin
