#include "game/hud/common/PetProfileIconDragable.h"

#include "engine/objects/Monster.h"
#include "game/hud/common/HudText.h"
#include "platform/display/DisplayObjectContainer.h"

namespace driftkin {
namespace {

constexpr char kPowerText[] = "pet$dps";
constexpr char kPowerBackground[] = "powBg";
constexpr char kPowerCaption[] = "dpsText";

}  // namespace

void PetProfileIconDragable::start() {
    HudDragable::start();
    m_DragObject = nullptr;
}

void PetProfileIconDragable::updateDisplayInternal() {
    const bool hasPet = getObject<Monster>(kValuePet) != nullptr;
    if (!hasPet) {
        if (const auto power = findChild<HudText>(kPowerText)) power->setText("");
    }
    for (const char* name : {kPowerBackground, kPowerCaption}) {
        if (const auto child = getDisplayAsContainer()->getChildByName(name)) child->setVisible(hasPet);
    }
}

void PetProfileIconDragable::fireDragCallback() {
    if (getObject<Monster>(kValuePet)) HudDragable::fireDragCallback();
}

void PetProfileIconDragable::fireDropCallback() {
    if (getObject<Monster>(kValuePet)) HudDragable::fireDropCallback();
}

}  // namespace driftkin
