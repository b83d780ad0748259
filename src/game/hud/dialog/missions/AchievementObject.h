#pragma once

#include "game/hud/buttons/ButtonElement.h"

namespace driftkin {

struct SkillPointTag;

/// One mission in the missions screen: its title, description, rewards and progress. A tap shows its long description.
class AchievementObject : public ButtonElement {
public:
    static constexpr char kSymbol[] = "AchievementDialogObjectMC";
    static constexpr char kWarning[] = "achievementWarning";
    static constexpr char kWarningText[] = "warningText";
    static constexpr char kProgressBar[] = "achievementBar";
    static constexpr char kProgressText[] = "info$achievementTextProgress";
    static constexpr char kCollectButton[] = "collectRewardButton";
    static constexpr char kCompleteMark[] = "!";
    /// The mission whose collect button the tutorial points at.
    static constexpr int kTutorialMission = 329;
    /// Rewards from this amount on show abbreviated.
    static constexpr int kAbbreviateFrom = 10000;

    AchievementObject(display::DisplayObject& display, const Ref<HudElement>& parent);
    void start() override;
    static void describe(Members<AchievementObject>& m);

    /// Chooses the look of a mission of that status; the list calls it before the mission counts as seen.
    void showStatus(int status);

    std::string achievementTitle() const;
    std::string achievementDescription() const;
    std::string achievementTextProgress() const;
    std::string stargemReward() const;
    std::string expReward() const;

protected:
    void initVariablesInternal() override;
    void cleanupInternal() override;

private:
    Ref<SkillPointTag> mission() const;
    void applyStatus();
    void centreOnBackdrop(const std::vector<std::string>& names);
    void onClick();

    int m_Status = 0;
    bool m_IsTutorialTarget = false;
};

}  // namespace driftkin
