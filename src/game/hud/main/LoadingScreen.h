#pragma once

#include "game/hud/dialog/Dialog.h"

namespace driftkin {

/// Covers start-up and reconnection. It is a dialog that is never queued.
class LoadingScreen : public Dialog {
public:
    static constexpr char kSymbol[] = "LoadingScreenMC";
    static constexpr double kProgressMax = 100;
    /// The share of the gauge that start-up fills during the first load; the game screen's loading fills the rest.
    static constexpr double kInitShare = 30;
    static constexpr std::uint32_t kGaugeTint = 0xF96604;
    /// Between the gauge and the bottom of the stage.
    static constexpr double kGaugeMargin = 5;
    /// How far the picture of the 1136-wide stage moves to the left on a 960-wide stage.
    static constexpr double kNarrowSplashShift = 88;

    LoadingScreen();
    void start() override;
    static void describe(Members<LoadingScreen>& m);

    /// From 0 to `getProgressMax`.
    double getProgress() const;
    double getProgressMax() const { return kProgressMax; }
    /// Empty while the plain screen has none; none on the first-run screen before its first tip.
    virtual std::optional<std::string> tip();
    virtual bool isDone() const { return true; }
    /// Redraws the whole tree at once, parents first.
    void frameUpdateDisplayRecursive();

protected:
    void initVariablesInternal() override;
    void cleanupInternal() override;
    void constrainToStageSize() override {}
    void positionDisplay() override;
    void updateDisplayInternal() override;
    /// Runs on every frame while the screen exists.
    virtual void onFrame();

    std::optional<std::string> m_Tip;

private:
    void placeSplash();
    void layOut();
};

}  // namespace driftkin
