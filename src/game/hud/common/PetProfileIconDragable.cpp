/*
 * Gives a draggable icon a picture of its creature that follows the pointer. `startDrag` makes the
 * image, `fireDragCallback` moves it and `removeDragObject` takes it away, through static
 * functions that the beast list uses too. Without a published creature no image is made, and
 * neither drag nor drop is reported.
 */
#include "game/hud/common/PetProfileIconDragable.h"

#include "engine/objects/Monster.h"
#include "game/Globals.h"
#include "game/hud/common/HudText.h"
#include "managers/assets/ClipAssetManager.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Stage.h"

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

Ref<display::MovieClip> PetProfileIconDragable::createDragImage(const Monster& pet, Point stagePoint) {
    const std::string filename = pet.getHudFilename();
    // Null here or after a failed load means a drag without an image, which callers must allow
    // for.
    if (filename.empty()) return nullptr;
    const auto image = ClipAssetManager::loadSimple(filename);
    if (!image) return nullptr;
    image->setScale(Globals::s_GlobalScale);
    // The stage is the parent, so the image is positioned in stage coordinates.
    Globals::nativeStage->addChild(image);
    moveDragImage(*image, stagePoint);
    return image;
}

void PetProfileIconDragable::moveDragImage(display::DisplayObject& image, Point stagePoint) {
    // Centres the image on the pointer: a size of 100 at scale 0.5 would give an offset of 25.
    const double half = kDragImageSize / 2 * Globals::s_GlobalScale;
    image.setPosition(stagePoint.x - half, stagePoint.y - half);
}

void PetProfileIconDragable::removeDragImage(Ref<display::MovieClip>& image) {
    if (!image) return;
    image->removeFromParent();
    // Pairs with `loadSimple`, so images from `createDragImage` should end here. The caller's
    // reference is then cleared, which makes a second call harmless.
    ClipAssetManager::unload(image);
    image = nullptr;
}

void PetProfileIconDragable::startDrag() {
    HudDragable::startDrag();
    const auto pet = getObject<Monster>(kValuePet);
    // An image still in place is kept rather than replaced and lost.
    if (pet && !m_DraggedPet) m_DraggedPet = createDragImage(*pet, mousePosition());
}

void PetProfileIconDragable::removeDragObject() {
    removeDragImage(m_DraggedPet);
    HudDragable::removeDragObject();
}

void PetProfileIconDragable::updateDisplayInternal() {
    const bool hasPet = getObject<Monster>(kValuePet) != nullptr;
    if (!hasPet) {
        // The bound power text would otherwise keep showing the last creature's value.
        if (const auto power = findChild<HudText>(kPowerText)) power->setText("");
    }
    for (const char* name : {kPowerBackground, kPowerCaption}) {
        if (const auto child = getDisplayAsContainer()->getChildByName(name)) child->setVisible(hasPet);
    }
}

void PetProfileIconDragable::fireDragCallback() {
    // Moved before the report, so the image is in place when the callback runs.
    if (m_DraggedPet) moveDragImage(*m_DraggedPet, mousePosition());
    if (getObject<Monster>(kValuePet)) HudDragable::fireDragCallback();
}

void PetProfileIconDragable::fireDropCallback() {
    if (getObject<Monster>(kValuePet)) HudDragable::fireDropCallback();
}

}  // namespace driftkin
