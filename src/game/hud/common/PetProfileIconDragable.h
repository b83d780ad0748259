#pragma once

#include "game/hud/common/HudDragable.h"

namespace driftkin {

/// A party slot of the party editor: it shows the beast published as "pet", and reports the drag and the drop of it
/// with the pointer's stage position. The slot itself never moves.
class PetProfileIconDragable : public HudDragable {
public:
    using HudDragable::HudDragable;
    void start() override;

protected:
    void updateDisplayInternal() override;
    void fireDragCallback() override;
    void fireDropCallback() override;
};

}  // namespace driftkin
