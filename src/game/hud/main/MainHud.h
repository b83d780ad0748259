#pragma once

#include "game/hud/HudElement.h"

namespace driftkin {

/// The bars and buttons around the homeworld.
class MainHud : public HudElement {
public:
    MainHud();

    /// Drops the selected tile and lets its action bar slide out.
    void clearTargetTile();
    /// Drops the selected tile and destroys its action bar at once.
    void clearTargetTileHard();

    void hideOnFullscreenDialog();
    void showOnFullscreenDialog();
    // The cover behind a lone dialog, which leaves the lunar bar bright.
    void addBackdropOnMultipleDialogs();
    void removeBackdropOnMultipleDialogs();
};

}  // namespace driftkin
