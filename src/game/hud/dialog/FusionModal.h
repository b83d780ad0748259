#pragma once

#include "game/hud/dialog/FullScreenBackground.h"

namespace driftkin {

/// A background that grows to make up for its dialog's scale, instead of stretching over the stage.
class FusionModal : public FullScreenBackground {
public:
    using FullScreenBackground::FullScreenBackground;

protected:
    void constrainToStage() override;
};

}  // namespace driftkin
