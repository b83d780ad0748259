/*
 * Keeps a list of the outermost movies below a root container and passes each tick on to them. The
 * root's added and removed events drive addMovies and removeMovies, which search the subtree that
 * came or went. A movie's m_Player mirrors its place in the list, and both must change together.
 */
#include "tovin/display/MoviePlayer.h"

#include "tovin/display/Movie.h"

namespace driftkin::tovin {

void MoviePlayer::start() {
    m_Root->addEventListener(Event::ADDED, this, &MoviePlayer::onAdded);
    m_Root->addEventListener(Event::REMOVED, this, &MoviePlayer::onRemoved);
}

void MoviePlayer::advanceTime(double seconds) {
    // Listeners may add or remove movies during the tick, so it walks a copy. The test of m_Player
    // then passes over a movie that has been removed meanwhile.
    for (const auto& movie : std::vector(m_Movies)) {
        if (movie->m_Player == this) movie->advanceTime(seconds);
    }
}

void MoviePlayer::dispose() {
    if (m_Root) m_Root->removeEventListenersOf(*this);
    for (const auto& movie : std::exchange(m_Movies, {})) movie->m_Player = nullptr;
}

void MoviePlayer::onAdded(Event& event) {
    addMovies(dynamic_cast<scene::DisplayObject*>(event.target()));
}

void MoviePlayer::onRemoved(Event& event) {
    removeMovies(dynamic_cast<scene::DisplayObject*>(event.target()));
}

void MoviePlayer::addMovies(const Ref<scene::DisplayObject>& object) {
    if (const auto movie = refCast<Movie>(object)) {
        if (movie->m_Player || refCast<Movie>(movie->parent())) return;
        movie->m_Player = this;
        m_Movies.insert(m_Movies.begin(), movie);
    } else if (const auto container = refCast<scene::Container>(object)) {
        // Each movie goes to the front of the list, so walking backwards keeps siblings in child
        // order: B goes in first, then A before it.
        for (int i = container->numChildren() - 1; i >= 0; --i) addMovies(container->getChildAt(i));
    }
}

void MoviePlayer::removeMovies(const Ref<scene::DisplayObject>& object) {
    if (const auto movie = refCast<Movie>(object)) {
        if (movie->m_Player != this) return;
        if (std::erase(m_Movies, movie) == 0) throw std::logic_error("Movie list is broken, somehow");
        movie->m_Player = nullptr;
    } else if (const auto container = refCast<scene::Container>(object)) {
        for (const auto& child : container->children()) removeMovies(child);
    }
}

}  // namespace driftkin::tovin
