#pragma once

#include "platform/scene/Container.h"
#include "platform/scene/Juggler.h"

namespace driftkin::tovin {

class Movie;

/// Advances every movie that is added below a container, the latest first. Nested movies are left to their layers.
class MoviePlayer : public Object, public scene::Animatable {
public:
    explicit MoviePlayer(scene::Container& root) : m_Root(root) {}
    void start() override;

    void advanceTime(double seconds) override;
    void dispose();

private:
    void onAdded(Event& event);
    void onRemoved(Event& event);
    void addMovies(const Ref<scene::DisplayObject>& object);
    void removeMovies(const Ref<scene::DisplayObject>& object);

    Weak<scene::Container> m_Root;
    std::vector<Ref<Movie>> m_Movies;
};

}  // namespace driftkin::tovin
