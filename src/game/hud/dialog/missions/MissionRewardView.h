#pragma once

#include "platform/core/Core.h"

namespace driftkin {

class HudElement;
namespace display {
class TextField;
}
struct RewardTag;
struct SkillPointTag;

/// How a mission row and the completion dialog show what a mission pays: a main reward and an amount of experience.
class MissionRewardView {
public:
    static constexpr char kRewardIcon[] = "rewardIcon";
    static constexpr char kMainRewardText[] = "info$stargemReward";
    static constexpr char kExperienceIcon[] = "xpIcon";
    static constexpr char kExperienceText[] = "info$expReward";
    static constexpr char kBackdrop[] = "rewardsBackdrop";
    static constexpr char kSpecialFrame[] = "special";
    static constexpr char kExperienceVar[] = "xp";
    /// The word of what an amount counts, in each of the icon's frames of a game variable.
    static constexpr char kRewardWord[] = "rewardWord";
    /// The word beside the experience's amount.
    static constexpr char kExperienceWord[] = "xpWord";

    /// The first reward that is not experience.
    static Ref<RewardTag> mainReward(const SkillPointTag& mission);
    /// The first amount of experience.
    static Ref<RewardTag> experienceReward(const SkillPointTag& mission);
    /// "1,500" for an amount, the kind of a loot item, "egg" for an egg; else empty.
    static std::string mainRewardText(const SkillPointTag& mission);
    static std::string experienceText(const SkillPointTag& mission);

    /// Shows the main reward's frame in the icon, with the word of what its amount counts, and publishes on `owner` the
    /// reward that the icon draws, if any.
    static void showMainRewardIcon(HudElement& owner, const SkillPointTag& mission);
    /// Hides the parts of a missing reward. Returns which of the two are shown.
    static std::pair<bool, bool> hideMissingRewards(HudElement& owner, const SkillPointTag& mission);

private:
    static std::string unitKey(const RewardTag& reward);
    static void countWord(const Ref<display::TextField>& word, const std::string& key, int amount);
};

}  // namespace driftkin
