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
    m_Arrows = ModelManager::getModel(UIManager::getImageFilename(kArrows), "",
                                      {.borderPixels = kArrowBorderPixels, .mipMapped = true});
    addChild(m_Arrows);
    m_ValidCells = make<scene::Container>();
    m_InvalidCells = make<scene::Container>();
    addChild(m_ValidCells);
    addChild(m_InvalidCells);
    setWidthHeight(m_XTiles, m_YTiles);
    setValid(true);
    setShowMoveArrows(m_ShowMoveArrows);
    qvRender();
}

int GridFootprint::numCells() const {
    return m_ValidCells ? m_ValidCells->numChildren() : 0;
}

void GridFootprint::setWidthHeight(int xTiles, int yTiles) {
    m_XTiles = std::max(xTiles, 1);
    m_YTiles = std::max(yTiles, 1);
    const std::size_t cells = static_cast<std::size_t>(m_XTiles) * m_YTiles;
    while (m_ValidModels.size() < cells) {
        m_ValidModels.push_back(cellModel(kValidCell));
        m_InvalidModels.push_back(cellModel(kInvalidCell));
    }
    m_ValidCells->removeChildren();
    m_InvalidCells->removeChildren();
    for (std::size_t i = 0; i < cells; ++i) {
        m_ValidCells->addChild(m_ValidModels[i]);
        m_InvalidCells->addChild(m_InvalidModels[i]);
    }
}

void GridFootprint::setValid(bool valid) {
    m_IsValid = valid;
    m_ValidCells->setVisible(valid);
    m_InvalidCells->setVisible(!valid);
}

void GridFootprint::setShowMoveArrows(bool show) {
    m_ShowMoveArrows = show;
    if (m_Arrows) m_Arrows->setVisible(show);
}

void GridFootprint::qvRender() {
    const double w = Iso::getTileWidth();
    const double h = Iso::getTileHeight();
    // A picture hangs from its top-left corner, so each one is drawn half its size up and to the left of the point
    // that it stands for, which centres it there.
    for (int i = 0; i < numCells(); ++i) {
        const int c = i % m_XTiles;
        const int r = i / m_XTiles;
        for (const Ref<Model>& model : {m_ValidModels[i], m_InvalidModels[i]}) {
            model->setX((r - c) * w / 2 - w / 2);
            model->setY(-(c + r) * h / 2 - h / 2);
            model->setWidthHeight(w, h, kTargetSizeScaleFill, kRebakeDelayMs);
        }
    }
    if (!m_Arrows) return;
    double arrowsWidth = m_XTiles * w;
    double arrowsHeight = m_YTiles * h;
    if (m_XTiles > m_YTiles) arrowsHeight = kWideArrowsHeight * m_YTiles * h;
    if (m_XTiles < m_YTiles) arrowsWidth = kTallArrowsWidth * m_XTiles * w;
    m_Arrows->setWidthHeight(arrowsWidth, arrowsHeight, kTargetSizeScaleFill, kRebakeDelayMs);
    const double centreCol = -(m_XTiles - 1) / 2.0;
    const double centreRow = -(m_YTiles - 1) / 2.0;
    m_Arrows->setX(Iso::screenX(centreCol, centreRow) - arrowsWidth / 2);
    m_Arrows->setY(Iso::screenY(centreCol, centreRow) - arrowsHeight / 2);
}

void GridFootprint::cleanup() {
    for (const Ref<Model>& model : m_ValidModels) model->cleanup();
    for (const Ref<Model>& model : m_InvalidModels) model->cleanup();
    m_ValidModels.clear();
    m_InvalidModels.clear();
    if (m_Arrows) m_Arrows->cleanup();
    m_Arrows = nullptr;
    removeChildren();
}

}  // namespace driftkin
