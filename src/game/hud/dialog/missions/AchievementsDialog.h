#pragma once

#include "game/hud/dialog/Dialog.h"

namespace driftkin {

class AchievementScrollCollection;

/// The missions screen: the player's unlocked missions on two tabs, and how many of them are complete.
class AchievementsDialog final : public Dialog {
public:
    static constexpr char kSymbol[] = "AchievementsDialogMC";
    static constexpr char kInfoButton[] = "InfoDialogButtonMC";
    static constexpr char kPrimaryTab[] = "PrimaryMissionsButtonMC";
    static constexpr char kAllTab[] = "AllMissionsButtonMC";
    static constexpr char kCount[] = "achievementCount";
    static constexpr char kSelected[] = "selected";
    static constexpr char kDeselected[] = "deselected";

    /// Brings the missions up to date first, so that the list shows what the player has just achieved.
    AchievementsDialog();
    void start() override;

    AchievementScrollCollection& list() const;

protected:
    void closeInternal() override;
    void cleanupInternal() override;

private:
    void onPrimaryTab();
    void onAllTab();
    void showTabs(bool primary);
    void onInfo();
};

}  // namespace driftkin
