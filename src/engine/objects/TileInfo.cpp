#include <cmath>

#include "engine/events/MouseEvent.h"
#include "engine/models/Model.h"
#include "engine/models/ModelManager.h"
#include "engine/objects/Tile.h"
#include "engine/playfield/Iso.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/buildings/BuildingTagVO.h"
#include "managers/data/UIManager.h"

namespace driftkin {

namespace {

constexpr char kHandlerName[] = "TileInfo";
constexpr char kBackdropImage[] = "collectible_backdrop";
constexpr double kBackdropBorderPixels = 1;
constexpr double kIconBorderPixels = 2;
constexpr double kBackdropHeightRatio = 1.5;
constexpr double kIconSizeRatio = 0.8;
constexpr double kIconRaise = 1.25;
constexpr int kBakeDelayMs = 1;
constexpr char kBuildingArena[] = "arena";

/// Red takes half of green and of blue besides its own; green and blue go dark.
const display::ColorMatrixFilter backdropColorMatrix{{1, 0.5, 0.5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0}};

Ref<Model> infoModel(const std::string& file, double borderPixels) {
    ModelParams params;
    params.scaleX = Iso::getScale();
    params.scaleY = Iso::getScale();
    params.borderPixels = borderPixels;
    params.mipMapped = true;
    return ModelManager::getModel(file, "", params);
}

}  // namespace

void Tile::setInfosByFilename(const std::vector<std::string>& infoNames, bool hasBadBackdrop) {
    const bool hadInfos = !m_InfoIds.empty();
    for (int k = 0; k < int(infoNames.size()); ++k) {
        if (k >= int(m_InfoIds.size())) {
            m_InfoIds.push_back(infoNames[k]);
            m_InfoModels.push_back(nullptr);
        } else if (m_InfoIds[k] != infoNames[k]) {
            m_InfoIds[k] = infoNames[k];
            if (const Ref<Model> old = m_InfoModels[k]) {
                removeHudOverlay(*old);
                old->cleanup();
                m_InfoModels[k] = nullptr;
            }
            if (k < int(m_InfoBkgds.size()) && m_InfoBkgds[k]) removeHudOverlay(*m_InfoBkgds[k]);
        }
        if (m_InfoModels[k]) continue;
        if (k >= int(m_InfoBkgds.size())) m_InfoBkgds.resize(k + 1);
        if (!m_InfoBkgds[k])
            m_InfoBkgds[k] = infoModel(UIManager::getImageFilename(kBackdropImage), kBackdropBorderPixels);
        addHudOverlay(*m_InfoBkgds[k],
                      std::min(2 * k, m_HudOverlayContainer ? m_HudOverlayContainer->numChildren() : 0));
        m_InfoModels[k] = infoModel(infoNames[k], kIconBorderPixels);
        addHudOverlay(*m_InfoModels[k], std::min(2 * k + 1, m_HudOverlayContainer->numChildren()));
    }
    for (const Ref<Model>& backdrop : m_InfoBkgds) {
        if (!backdrop) continue;
        backdrop->setBakeInFilters(hasBadBackdrop ? BakeInFilters{backdropColorMatrix} : BakeInFilters{});
    }
    for (int k = int(m_InfoIds.size()) - 1; k >= int(infoNames.size()); --k) {
        if (k < int(m_InfoBkgds.size()) && m_InfoBkgds[k]) removeHudOverlay(*m_InfoBkgds[k]);
        if (const Ref<Model> icon = m_InfoModels[k]) {
            removeHudOverlay(*icon);
            icon->cleanup();
        }
        m_InfoModels.pop_back();
        m_InfoIds.pop_back();
    }
    if (!hadInfos && !m_InfoIds.empty()) InputManager::registerHandler(this, &Tile::onInfoInput, kHandlerName);
    if (hadInfos && m_InfoIds.empty()) InputManager::removeHandler(this);
    layoutInfos();
}

void Tile::layoutInfos() {
    const int count = int(m_InfoModels.size());
    if (count == 0) return;
    const double s = Iso::getScale();
    const int total = toInt((kTileInfoWidth * (count - 1) + kTileInfoSpacing * (count - 1)) * s);
    const int size = toInt(kTileInfoWidth * s);
    int x = toInt(-total / 2.0);
    const std::string buildingType = m_BuildingTag ? m_BuildingTag->type : std::string();
    // A tile whose art has not arrived has no size yet; its bubbles then stand at its foot until the art lays them
    // out again, rather than nowhere.
    const double tileHeight = std::isnan(height()) ? 0 : height();
    for (int k = 0; k < count; ++k) {
        const Ref<Model>& icon = m_InfoModels[k];
        const Ref<Model> backdrop = k < int(m_InfoBkgds.size()) ? m_InfoBkgds[k] : nullptr;
        if (!icon) continue;
        if (backdrop)
            backdrop->setWidthHeight(size, size * kBackdropHeightRatio, kTargetSizeScaleAspectFit, kBakeDelayMs);
        icon->setWidthHeight(size * kIconSizeRatio, size * kIconSizeRatio, kTargetSizeScaleAspectFit, kBakeDelayMs);
        // Each bubble is centred on its point. Every picture here hangs from its top-left corner (the forge's loot
        // pictures are no different from the others), so each one stands half its box up and to the left.
        const double centreX = x;
        double centreY = -kIconRaise * tileHeight;
        x = toInt(x + size);
        x = toInt(x + kTileInfoSpacing * s);
        if (buildingType == kBuildingArena) centreY += tileHeight / 4;
        const double iconBox = size * kIconSizeRatio;
        const double iconX = centreX - iconBox / 2;
        const double iconY = centreY - iconBox / 2;
        const double backX = centreX - size / 2.0;
        const double backY = centreY - size * kBackdropHeightRatio / 2;
        icon->setPosition(iconX, iconY);
        if (backdrop) backdrop->setPosition(backX, backY);
    }
}

InputManager::Status Tile::onInfoInput(Event& event) {
    auto* mouse = dynamic_cast<MouseEvent*>(&event);
    if (!mouse || event.type() != MouseEvent::CLICK) return InputManager::STATUS_UNHANDLED;
    for (int k = 0; k < int(m_InfoModels.size()) && k < int(m_InfoBkgds.size()); ++k) {
        const Ref<Model>& backdrop = m_InfoBkgds[k];
        if (!backdrop || !backdrop->stage() || !backdrop->visible()) continue;
        const Point local = backdrop->globalToLocal(Point{mouse->stageX(), mouse->stageY()});
        if (backdrop->hitTest(local, true)) {
            BuildingManager::handleBuildingClick(*this);
            return InputManager::STOP_PROPAGATION;
        }
    }
    return InputManager::STATUS_UNHANDLED;
}

}  // namespace driftkin
