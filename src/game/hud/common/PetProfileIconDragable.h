#pragma once

#include "game/hud/common/HudDragable.h"

namespace driftkin {

class Monster;

/// A party slot of the party editor: it shows the beast published as "pet", and reports the drag and the drop of it
/// with the pointer's stage position. The slot itself never moves.
class PetProfileIconDragable : public HudDragable {
public:
    /// The side of the picture that follows the pointer, unscaled; the pointer holds it by the middle.
    static constexpr double kDragImageSize = 128;

    using HudDragable::HudDragable;
    void start() override;

    /// The beast's picture on top of the stage, held at the pointer. Null when the beast has no picture.
    static Ref<display::MovieClip> createDragImage(const Monster& pet, Point stagePoint);
    static void moveDragImage(display::DisplayObject& image, Point stagePoint);
    /// Takes it off the stage and lets its art go.
    static void removeDragImage(Ref<display::MovieClip>& image);

protected:
    void updateDisplayInternal() override;
    void fireDragCallback() override;
    void fireDropCallback() override;
    void startDrag() override;
    void removeDragObject() override;

private:
    Ref<display::MovieClip> m_DraggedPet;
};

}  // namespace driftkin
