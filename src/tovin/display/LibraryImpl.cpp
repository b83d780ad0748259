/*
 * Answers requests for symbols from a map of creators. Lookups go through creatorOf, which rejects
 * a disposed library and unknown ids, and createDisplayObject lets the creator found there build
 * the object. The typed variants build on these and add a check of the kind.
 */
#include "tovin/display/LibraryImpl.h"

#include "platform/scene/Image.h"
#include "tovin/display/Movie.h"

namespace driftkin::tovin {

void LibraryImpl::checkNotDisposed() const {
    if (m_Disposed) throw std::logic_error("This Library has been disposed");
}

Ref<SymbolCreator> LibraryImpl::creatorOf(const std::string& symbol) const {
    checkNotDisposed();
    const auto found = m_Creators.find(symbol);
    // std::invalid_argument derives from std::logic_error, so this keeps the interface's promise
    // about what is thrown.
    if (found == m_Creators.end()) throw std::invalid_argument("No such id '" + symbol + "'");
    return found->second;
}

template <class Creator>
std::vector<std::string> LibraryImpl::symbolsMadeBy() const {
    checkNotDisposed();
    std::vector<std::string> symbols;
    // The map is ordered, so the symbols come out sorted by name.
    for (const auto& [symbol, creator] : m_Creators) {
        if (refCast<Creator>(creator)) symbols.push_back(symbol);
    }
    return symbols;
}

std::vector<std::string> LibraryImpl::movieSymbols() const {
    return symbolsMadeBy<MovieCreator>();
}

std::vector<std::string> LibraryImpl::imageSymbols() const {
    return symbolsMadeBy<ImageCreator>();
}

Ref<Movie> LibraryImpl::createMovie(const std::string& symbol) {
    // The kind is checked on the finished object, so asking for the wrong kind still builds one
    // and drops it.
    const auto movie = refCast<Movie>(createDisplayObject(symbol));
    if (!movie) throw std::invalid_argument(symbol + " is not a Movie");
    return movie;
}

Ref<scene::Image> LibraryImpl::createImage(const std::string& symbol) {
    const auto image = refCast<scene::Image>(createDisplayObject(symbol));
    if (!image) throw std::invalid_argument(symbol + " is not an Image");
    return image;
}

Ref<scene::Texture> LibraryImpl::getImageTexture(const std::string& symbol) const {
    const auto creator = refCast<ImageCreator>(creatorOf(symbol));
    if (!creator) throw std::invalid_argument(symbol + " is not an Image");
    return creator->texture;
}

Ref<scene::DisplayObject> LibraryImpl::createDisplayObject(const std::string& symbol) {
    // The creator receives the library because a movie's layers ask it in turn for the symbols in
    // their keyframes.
    return creatorOf(symbol)->create(*this);
}

void LibraryImpl::dispose() {
    // A second dispose throws as well, like any other use after the first.
    checkNotDisposed();
    for (const auto& texture : std::exchange(m_BaseTextures, {})) texture->dispose();
    m_Creators.clear();
    m_Disposed = true;
}

}  // namespace driftkin::tovin
