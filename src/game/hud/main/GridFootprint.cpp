/*
 * Draws a grid of cells in two parallel sets, valid and invalid, and shows one set at a time over
 * a picture of arrows. Changing the size picks how many pooled models are attached, and a separate
 * layout pass gives them positions and sizes, so a resize needs qvRender after it. Setters called
 * before start just record their values, which start then applies to the new display objects.
 */
#include "game/hud/main/GridFootprint.h"

#include "engine/models/Model.h"
#include "engine/models/ModelManager.h"
#include "engine/playfield/Iso.h"
#include "managers/data/UIManager.h"

namespace driftkin {
namespace {

constexpr char kValidCell[] = "tile_footprint_valid";
constexpr char kInvalidCell[] = "tile_footprint_invalid";
constexpr char kArrows[] = "tile_footprint_arrows";
constexpr double kCellAntiSeamingPixels = 0.625;
constexpr double kArrowBorderPixels = 2;
constexpr int kRebakeDelayMs = 1;
constexpr double kWideArrowsHeight = 1.5;
constexpr double kTallArrowsWidth = 1.75;

Ref<Model> cellModel(const char* image) {
    return ModelManager::getModel(UIManager::getImageFilename(image), "",
                                  {.antiSeamingPixels = kCellAntiSeamingPixels, .mipMapped = true});
}

}  // namespace

GridFootprint::GridFootprint(int xTiles, int yTiles, bool showMoveArrows)
    : m_XTiles(xTiles), m_YTiles(yTiles), m_ShowMoveArrows(showMoveArrows) {}

void GridFootprint::start() {
    scene::Container::start();
    // The arrows lie under the cells.
    m_MoveArrows = ModelManager::getModel(UIManager::getImageFilename(kArrows), "",
                                          {.borderPixels = kArrowBorderPixels, .mipMapped = true});
    addChild(m_MoveArrows);
    m_ValidFootprint = make<scene::Container>();
    m_InvalidFootprint = make<scene::Container>();
    addChild(m_ValidFootprint);
    addChild(m_InvalidFootprint);
    setWidthHeight(m_XTiles, m_YTiles);
    setValid(true);
    setShowMoveArrows(m_ShowMoveArrows);
    qvRender();
}

int GridFootprint::numCells() const {
    // Counts the attached cells and not the pool, which may be larger after a shrink.
    return m_ValidFootprint ? m_ValidFootprint->numChildren() : 0;
}

void GridFootprint::setWidthHeight(int xTiles, int yTiles) {
    // At least one cell per axis keeps the division by m_XTiles in qvRender valid.
    m_XTiles = std::max(xTiles, 1);
    m_YTiles = std::max(yTiles, 1);
    if (!m_ValidFootprint) return;
    const std::size_t cells = static_cast<std::size_t>(m_XTiles) * m_YTiles;
    // Both pools grow in step, so one index serves both looks. Going from 4 by 4 to 2 by 2 keeps
    // 16 models in each pool and attaches 4.
    while (m_ValidFootprints.size() < cells) {
        m_ValidFootprints.push_back(cellModel(kValidCell));
        m_InvalidFootprints.push_back(cellModel(kInvalidCell));
    }
    // Detaching all of them first drops the cells beyond the new count when the footprint shrinks.
    m_ValidFootprint->removeChildren();
    m_InvalidFootprint->removeChildren();
    for (std::size_t i = 0; i < cells; ++i) {
        m_ValidFootprint->addChild(m_ValidFootprints[i]);
        m_InvalidFootprint->addChild(m_InvalidFootprints[i]);
    }
}

void GridFootprint::setValid(bool valid) {
    m_IsValid = valid;
    if (!m_ValidFootprint) return;
    m_ValidFootprint->setVisible(valid);
    m_InvalidFootprint->setVisible(!valid);
}

void GridFootprint::setShowMoveArrows(bool show) {
    m_ShowMoveArrows = show;
    if (m_MoveArrows) m_MoveArrows->setVisible(show);
}

void GridFootprint::qvRender() {
    const double w = Iso::getTileWidth();
    const double h = Iso::getTileHeight();
    // A picture hangs from its top-left corner, so each one is drawn half its size up and to the left of the point
    // that it stands for, which centres it there.
    for (int i = 0; i < numCells(); ++i) {
        // Cells are numbered along x first: with 3 columns, cell 4 is column 1, row 1.
        const int c = i % m_XTiles;
        const int r = i / m_XTiles;
        for (const Ref<Model>& model : {m_ValidFootprints[i], m_InvalidFootprints[i]}) {
            // A step in column goes half a tile left and a step in row half a tile right, and both
            // go half a tile up. Column 2, row 0 is therefore centred at (-w, -h).
            model->setX((r - c) * w / 2 - w / 2);
            model->setY(-(c + r) * h / 2 - h / 2);
            model->setWidthHeight(w, h, kTargetSizeScaleFill, kRebakeDelayMs);
        }
    }
    if (!m_MoveArrows) return;
    double arrowsWidth = m_XTiles * w;
    double arrowsHeight = m_YTiles * h;
    // An oblong footprint stretches the arrows on its shorter axis: 3 by 2 tiles give a height of
    // 1.5 * 2 = 3 tiles, and 2 by 3 give a width of 1.75 * 2 = 3.5 tiles. A square one keeps its
    // plain size.
    if (m_XTiles > m_YTiles) arrowsHeight = kWideArrowsHeight * m_YTiles * h;
    if (m_XTiles < m_YTiles) arrowsWidth = kTallArrowsWidth * m_XTiles * w;
    m_MoveArrows->setWidthHeight(arrowsWidth, arrowsHeight, kTargetSizeScaleFill, kRebakeDelayMs);
    // The middle of cells 0 to -(n - 1): 4 by 1 tiles give column -1.5 and row 0.
    const double centreCol = -(m_XTiles - 1) / 2.0;
    const double centreRow = -(m_YTiles - 1) / 2.0;
    m_MoveArrows->setX(Iso::screenX(centreCol, centreRow) - arrowsWidth / 2);
    m_MoveArrows->setY(Iso::screenY(centreCol, centreRow) - arrowsHeight / 2);
}

void GridFootprint::cleanup() {
    for (const Ref<Model>& model : m_ValidFootprints) model->cleanup();
    for (const Ref<Model>& model : m_InvalidFootprints) model->cleanup();
    m_ValidFootprints.clear();
    m_InvalidFootprints.clear();
    if (m_MoveArrows) m_MoveArrows->cleanup();
    m_MoveArrows = nullptr;
    // The containers go with their cells, so that a later call finds nothing to lay out.
    for (const Ref<scene::Container>& look : {m_ValidFootprint, m_InvalidFootprint}) {
        if (look) look->removeChildren();
    }
    m_ValidFootprint = nullptr;
    m_InvalidFootprint = nullptr;
    removeChildren();
}

}  // namespace driftkin
