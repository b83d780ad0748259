#pragma once

#include "platform/scene/Container.h"

namespace driftkin {

class Model;

/// The cells of an object being placed, in a valid or an invalid look, framed by move arrows.
/// Its origin is the front cell, and the cells extend back up the screen from it.
class GridFootprint final : public scene::Container {
public:
    GridFootprint(int xTiles, int yTiles, bool showMoveArrows = true);
    void start() override;

    /// Lays nothing out; `qvRender` does.
    void setWidthHeight(int xTiles, int yTiles);
    void setValid(bool valid);
    bool isValid() const { return m_IsValid; }
    void setShowMoveArrows(bool show);
    /// Lays the cells and the arrows out at the current zoom.
    void qvRender();
    void cleanup();

    int xTiles() const { return m_XTiles; }
    int yTiles() const { return m_YTiles; }
    /// The cells shown in each look.
    int numCells() const;

private:
    int m_XTiles;
    int m_YTiles;
    bool m_ShowMoveArrows;
    bool m_IsValid = true;
    Ref<scene::Container> m_ValidFootprint;
    Ref<scene::Container> m_InvalidFootprint;
    /// Kept when the footprint shrinks, so that growing again makes no new models.
    std::vector<Ref<Model>> m_ValidFootprints;
    std::vector<Ref<Model>> m_InvalidFootprints;
    Ref<Model> m_MoveArrows;
};

}  // namespace driftkin
