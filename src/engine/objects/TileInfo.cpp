#include <cmath>

#include "engine/events/MouseEvent.h"
#include "engine/models/Model.h"
#include "engine/models/ModelManager.h"
#include "engine/objects/Tile.h"
#include "engine/playfield/Iso.h"
#include "engine/playfield/Playfield.h"
#include "game/hud/main/BuildTimer.h"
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
/// Between the bottom of a bubble and the top of the time of a job, at zoom 1.
constexpr double kTimerGap = 6;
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

std::vector<Ref<Model>> Tile::infoBackdrops() const {
    std::vector<Ref<Model>> shown;
    for (int k = 0; k < int(m_InfoModels.size()) && k < int(m_InfoBkgds.size()); ++k) {
        if (m_InfoBkgds[k]) shown.push_back(m_InfoBkgds[k]);
    }
    return shown;
}

void Tile::layoutInfos() {
    const int count = int(m_InfoModels.size());
    if (count == 0) return;
    const double s = Iso::getScale();
    const int total = toInt((kTileInfoWidth * (count - 1) + kTileInfoSpacing * (count - 1)) * s);
    const int size = toInt(kTileInfoWidth * s);
    int x = toInt(-total / 2.0);
    const double centreY = infoRowCentreY(size);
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
        x = toInt(x + size);
        x = toInt(x + kTileInfoSpacing * s);
        const double iconBox = size * kIconSizeRatio;
        icon->setPosition(centreX - iconBox / 2, centreY - iconBox / 2);
        if (backdrop) backdrop->setPosition(centreX - size / 2.0, centreY - size * kBackdropHeightRatio / 2);
    }
}

double Tile::infoRowCentreY(int bubbleSize) const {
    // A tile whose art has not arrived has no size yet; its bubbles then stand at its foot until the art lays them
    // out again, rather than nowhere.
    const double tileHeight = std::isnan(height()) ? 0 : height();
    double centreY = -kIconRaise * tileHeight;
    if (m_BuildingTag && m_BuildingTag->type == kBuildingArena) centreY += tileHeight / 4;
    // The timer of a job rests on the building where the bubbles would hang: they rise above its time, so that the
    // time stays readable and the bubbles whole.
    const Ref<BuildTimer>& timer = m_RemainingTimeObject;
    if (m_HaveActiveTimer && timer && timer->parent()) {
        const double lowest = timer->bounds().y - kTimerGap * Iso::getScale() - bubbleSize * kBackdropHeightRatio / 2;
        centreY = std::min(centreY, lowest);
    }
    return centreY;
}

InputManager::Status Tile::onInfoInput(Event& event) {
    auto* mouse = dynamic_cast<MouseEvent*>(&event);
    if (!mouse || event.type() != MouseEvent::CLICK) return InputManager::STATUS_UNHANDLED;
    // The widget of a placement is drawn over the bubbles: a tap on its tick places the building, never collects
    // from a bubble hidden under it.
    const Point at{mouse->stageX(), mouse->stageY()};
    if (const Ref<Playfield> playfield = Playfield::getInstance(); playfield && playfield->placementCovers(at)) {
        return InputManager::STATUS_UNHANDLED;
    }
    for (int k = 0; k < int(m_InfoModels.size()) && k < int(m_InfoBkgds.size()); ++k) {
        const Ref<Model>& backdrop = m_InfoBkgds[k];
        if (!backdrop || !backdrop->stage() || !backdrop->visible()) continue;
        const Point local = backdrop->globalToLocal(at);
        if (backdrop->hitTest(local, true)) {
            BuildingManager::handleBuildingClick(*this);
            return InputManager::STOP_PROPAGATION;
        }
    }
    return InputManager::STATUS_UNHANDLED;
}

}  // namespace driftkin
