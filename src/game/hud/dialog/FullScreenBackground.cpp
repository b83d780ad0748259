#include "game/hud/dialog/FullScreenBackground.h"

#include "game/Globals.h"
#include "platform/display/Stage.h"

namespace driftkin {
namespace {

// In stage pixels: how much larger than the stage the background is, and how far before its corner it begins.
constexpr double kExtraSize = 4;
constexpr double kOverhang = 1;

}  // namespace

void FullScreenBackground::initVariablesInternal() {
    constrainToStage();
    // It stands still behind the whole dialog, and its gradients cost much to draw again under every change in front.
    m_Display->setCacheAsBitmap(true);
    HudElement::initVariablesInternal();
}

void FullScreenBackground::constrainToStage() {
    const double scaleX = getCumulativeScaleX();
    const double scaleY = getCumulativeScaleY();
    m_Display->setWidth((Globals::nativeStage->stageWidth() + kExtraSize) / scaleX);
    m_Display->setHeight((Globals::nativeStage->stageHeight() + kExtraSize) / scaleY);

    Ref<display::DisplayObject> outermost = m_Display;
    while (outermost->parent()) outermost = outermost->parent();
    const Point corner = outermost->localToGlobal({m_Display->x(), m_Display->y()});
    m_Display->setPosition((-corner.x - kOverhang) / scaleX, (-corner.y - kOverhang) / scaleY);
}

}  // namespace driftkin
