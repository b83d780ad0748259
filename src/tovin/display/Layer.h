#pragma once

#include "platform/scene/Container.h"

namespace driftkin::tovin {

class Library;
class Movie;
struct KeyframeMold;
struct LayerMold;

/// One depth of a movie. It adds a display object for each run of keyframes to the movie, and shows one at a time.
class Layer {
public:
    /// The mold must outlive the layer.
    Layer(Movie& movie, const LayerMold& mold, Library& library, bool flipbook);

    int numFrames() const { return m_NumFrames; }
    /// Starts the search for the current keyframe over; it only moves forwards.
    void movieLooped();
    void advanceTime(double seconds);
    void drawFrame(int frame);
    void setColor(std::uint32_t color);
    Rect expandBounds(const scene::DisplayObject* targetSpace, const Rect& bounds) const;

private:
    void show(const Ref<scene::DisplayObject>& display);
    void place(const KeyframeMold& from, const KeyframeMold& to, double progress);

    const LayerMold* m_Mold;
    int m_NumFrames;
    /// By keyframe; empty for a layer that never shows anything.
    std::vector<Ref<scene::DisplayObject>> m_Displays;
    Ref<scene::DisplayObject> m_Current;
    /// The current display, when it is a movie.
    Movie* m_CurrentMovie = nullptr;
    std::size_t m_KeyframeIndex = 0;
    bool m_NeedsKeyframeUpdate = false;
};

}  // namespace driftkin::tovin
