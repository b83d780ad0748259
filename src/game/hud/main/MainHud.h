#pragma once

#include "game/hud/HudElement.h"

namespace driftkin {

class Tile;

/// The bars and buttons around the homeworld.
class MainHud : public HudElement {
public:
    MainHud();

    /// Highlights the tile, opens its action bar and pans to it.
    void targetTile(Tile& tile);
    /// Drops the selected tile and lets its action bar slide out.
    void clearTargetTile();
    /// Drops the selected tile and destroys its action bar at once.
    void clearTargetTileHard();

    // What the playfield and the back key ask of the main HUD

    bool hasTargetTile() const;
    /// Picks the selected tile up, to be moved.
    void moveTargetTile();
    void showCancelPlacementButton();
    void hideCancelPlacementButton();
    bool cancelPlacementButtonIsVisible() const;
    bool isChatWindowOpen() const;
    /// Retracts the chat window, and ends the highlight of the selected tile while keeping the selection.
    void onAndroidBackButton();

    /// Shows or hides the promotion buttons.
    void checkPromos();
    /// Redraws the attack button, which shows when an egg or a crystal waits.
    void checkCargo();
    void onPlayerLoaded();

    void hideOnFullscreenDialog();
    void showOnFullscreenDialog();
    // The cover behind a lone dialog, which leaves the lunar bar bright.
    void addBackdropOnMultipleDialogs();
    void removeBackdropOnMultipleDialogs();
};

}  // namespace driftkin
