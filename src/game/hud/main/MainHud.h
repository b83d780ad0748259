#pragma once

#include "game/hud/HudElement.h"

namespace driftkin {

class ChatWindow;

namespace display {
class DisplayObjectContainer;
class Shape;
}  // namespace display
class ButtonElement;
class TargetTileHud;
class Tile;

/// The bars and buttons around the homeworld, and the selection of one tile on it.
class MainHud : public HudElement {
public:
    static constexpr char kSymbol[] = "MainHudMC";
    static constexpr char kCoverName[] = "HomeWorld Cover";
    static constexpr double kCoverAlpha = 0.8;
    static constexpr double kPanSeconds = 1.5;
    static constexpr char kSkillPointsTarget[] = "skill points button";

    MainHud();
    void start() override;

    /// Where a direct child at this position of the 1024 x 768 design goes on the stage; its name says which edges it
    /// keeps to.
    static Point anchorPosition(const std::string& instanceName, Point design, double stageWidth, double stageHeight,
                                double scale);

    void onPlayerLoaded();

    // The selected tile

    /// Highlights the tile and pans to it. Selecting the selected tile does nothing.
    void targetTile(Tile& tile);
    void toggleTargetTile(Tile& tile);
    /// Drops the selected tile.
    void clearTargetTile();
    /// Drops the selection and its highlight at once.
    void clearTargetTileHard() { clearTargetTileHard(true); }
    /// Drops the highlight at once, and with `clearTile` the selection too.
    void clearTargetTileHard(bool clearTile);
    void moveTargetTile();
    bool hasTargetTile() const { return m_Tile != nullptr; }
    /// The selected tile's action bar, while it shows or slides out.
    const Ref<TargetTileHud>& targetTileHud() const { return m_TileHud; }
    /// Puts the action bar on top of the HUD, stopping the camera and retracting the chat window.
    void showTargetHud();
    /// The action bar's row of buttons stands here on the stage: the HUD's own buttons under it step aside, rather
    /// than show slivers of themselves between the bar's buttons, until the bar goes.
    void makeWayForTargetHud(const Rect& row);

    // Buttons and bars

    /// Shows or hides the promotion button.
    void checkPromos();
    void switchPromoButton(bool hasPromotion);
    void promoPurchased() { checkPromos(); }
    /// Redraws the attack button, which shows when an egg or a crystal waits.
    void checkCargo();
    /// Finds the four bars the first time, then redraws them.
    void updateBars();
    void showCancelPlacementButton();
    void hideCancelPlacementButton();
    bool cancelPlacementButtonIsVisible() const;

    // The chat window

    bool isChatWindowOpen() const;
    void onAndroidBackButton();

    // Dialogs

    void hideOnFullscreenDialog();
    void showOnFullscreenDialog();
    // The cover behind a lone dialog, which leaves the lunar bar bright.
    void addBackdropOnMultipleDialogs();
    void removeBackdropOnMultipleDialogs();

protected:
    void initVariablesInternal() override;
    void updateDisplayInternal() override;
    void cleanupInternal() override;

private:
    void anchorToStage();
    void findChildren();
    void onDialogSetActive();
    void onAllDialogsClosed();
    void setButtonsEnabled(bool enabled);
    void openChat();
    void showChat();
    void retractChat();
    void layOutDustBar();
    void assignTargetHud(Tile& tile);
    void onFrame();
    void hideBuildTimersUnderTheCounters();
    void onTargetTileHudSlidOut();
    void bringBackCoveredButtons();

    Ref<Tile> m_Tile;
    /// The action bar of the selected tile, while it shows or slides out.
    Ref<TargetTileHud> m_TileHud;
    /// A button of the HUD that stepped aside for the action bar, and what it had before.
    struct CoveredButton {
        Ref<display::DisplayObjectContainer> button;
        double alpha = 1;
        bool mouseEnabled = true;
        bool mouseChildren = true;
    };
    std::vector<CoveredButton> m_CoveredButtons;
    Ref<ChatWindow> m_ChatWindow;
    int m_ChatWindowIndex = -1;
    Ref<display::Shape> m_HomeworldCover;
    Ref<ButtonElement> m_AchievementsButton;
    Ref<ButtonElement> m_ShopButton;
    Ref<ButtonElement> m_AttackButton;
    Ref<ButtonElement> m_ChatButton;
    Ref<ButtonElement> m_PromoButton;
    Ref<ButtonElement> m_CancelPlacementButton;
    Ref<HudElement> m_CoinBar;
    Ref<HudElement> m_DustBar;
    Ref<HudElement> m_FuelBar;
    Ref<HudElement> m_StargemsBar;
    bool m_CanSeeDustBar = false;
    bool m_ShowWithoutDust = false;
    bool m_ShowMainHudBackdrop = false;
};

}  // namespace driftkin
