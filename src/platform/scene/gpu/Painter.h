#pragma once

#include "platform/scene/gpu/DrawList.h"

namespace driftkin::scene {

/// Records quads into a draw list, leaving out those that cannot be seen.
class Painter {
public:
    /// `clip` is all that will be shown of the list; without one nothing is left out for its place.
    explicit Painter(DrawList& list, const std::optional<Rect>& clip = {}) : m_List(list), m_Clip(clip) {}

    const std::optional<Rect>& clip() const { return m_Clip; }
    void addQuad(const QuadVertices& quad, Material material);
    void addList(const DrawList& list, const Matrix& matrix, double alpha);

private:
    DrawList& m_List;
    std::optional<Rect> m_Clip;
};

/// The intermediate textures of one filtered object, kept for as long as their pictures repeat.
class FilterCache {
public:
    /// The texture of one step of the filter.
    std::shared_ptr<Surface> surface(std::size_t step, DrawList picture, int width, int height);

private:
    std::vector<std::shared_ptr<Surface>> m_Steps;
};

}  // namespace driftkin::scene
