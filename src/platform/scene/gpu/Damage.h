#pragma once

#include <map>

#include "platform/scene/gpu/DrawList.h"

namespace driftkin::scene {

/// Parts of textures whose pixels were uploaded anew, in texture pixels, by surface.
using RefreshedAreas = std::map<const Surface*, std::vector<Rect>>;

/// Finds where a picture differs from the one shown before it, so that only those parts are drawn again: the quads
/// that are new, that are gone or that moved in the drawing order, and the quads whose textures got new pixels. Two
/// quads are the same when their corners, colours and materials are. The surfaces of the last picture are held, so
/// that a new one cannot take the place of an old one in memory and pass for it.
class Damage {
public:
    /// Remembers the layers, from back to front, over `background` (none when a layer hides it) as the picture now
    /// shown, and gives the areas, in the picture's coordinates, where it differs from the last one. None when all of
    /// it must be drawn: the first time, after `forget`, or when the background has changed.
    std::optional<std::vector<Rect>> update(const std::vector<const DrawList*>& layers,
                                            std::optional<std::uint32_t> background, const RefreshedAreas& refreshed);
    /// The next picture is drawn whole.
    void forget();

private:
    struct Quad {
        std::uint64_t key = 0;
        Rect bounds;
    };

    static std::vector<Quad> quadsOf(const std::vector<const DrawList*>& layers);
    void compare(const std::vector<Quad>& now, std::vector<Rect>& areas) const;

    bool m_Known = false;
    std::optional<std::uint32_t> m_Background;
    std::vector<Quad> m_Quads;
    std::vector<std::shared_ptr<Surface>> m_Surfaces;
};

/// Joins areas that touch or lie within `gap` of one another, then, while there are more than `most`, the two whose
/// union is the smallest. Empty areas are dropped.
std::vector<Rect> joinAreas(std::vector<Rect> areas, double gap, std::size_t most);

}  // namespace driftkin::scene
