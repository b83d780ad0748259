#pragma once

#include "platform/scene/gpu/DrawList.h"

namespace driftkin {

namespace display {
class Stage;
}

/// A classic stage as a picture for the GPU. Its image is judged tile by tile, so that empty tiles are not drawn
/// and opaque ones are not blended.
class Overlay {
public:
    explicit Overlay(display::Stage& stage);

    /// Takes what the stage drew anew; true if there was any.
    bool update(double pixelScale);
    const scene::DrawList& picture() const { return m_Picture; }

private:
    enum class Tile : std::uint8_t { kEmpty, kMixed, kOpaque };

    void adoptImage();
    void noteChange(const Rect& area);
    Tile judge(int column, int row) const;
    void buildPicture();

    display::Stage& m_Stage;
    std::shared_ptr<scene::Surface> m_Surface;
    int m_Columns = 0;
    int m_Rows = 0;
    std::vector<Tile> m_Tiles;
    scene::DrawList m_Picture;
};

}  // namespace driftkin
