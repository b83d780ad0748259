/*
 * Turns the SkillPointTag bound to a row into that row's texts, reward icons and status look. The
 * texts come from the getters registered in describe, and each getter fetches the mission again
 * and gives an empty string when none is bound. showStatus only stores a number;
 * initVariablesInternal arranges the rewards and then applies that number, so the status has to be
 * set before the variables are initialised. Cleanup takes back the tutorial target and the click
 * function.
 */
#include "game/hud/dialog/missions/AchievementObject.h"

#include "engine/tags/SkillPointTag.h"
#include "engine/util/Utils.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/missions/MissionRewardView.h"
#include "managers/data/LocalizationManager.h"
#include "managers/missions/SkillPointManager.h"
#include "managers/tutorial/TutorialManager.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/TextField.h"

namespace driftkin {
namespace {

constexpr char kInfoTitle[] = "infodialog_30_title";

}  // namespace

AchievementObject::AchievementObject(display::DisplayObject& display, const Ref<HudElement>& parent)
    : ButtonElement(display, parent) {}

void AchievementObject::start() {
    ButtonElement::start();
    addClickFunction(weakly(this, &AchievementObject::onClick));
}

// The names are plain text and have to agree with the display: kProgressText is
// "info$achievementTextProgress", which ends in one of them.
void AchievementObject::describe(Members<AchievementObject>& m) {
    m.getter("achievementTitle", &AchievementObject::achievementTitle)
        .getter("achievementDescription", &AchievementObject::achievementDescription)
        .getter("achievementTextProgress", &AchievementObject::achievementTextProgress)
        .getter("stargemReward", &AchievementObject::stargemReward)
        .getter("expReward", &AchievementObject::expReward);
}

Ref<SkillPointTag> AchievementObject::mission() const {
    return getObject<SkillPointTag>(kValueSkillPointTag);
}

std::string AchievementObject::achievementTitle() const {
    const auto tag = mission();
    return tag ? LocalizationManager::msg(tag->m_SkillPointTitle) : "";
}

std::string AchievementObject::achievementDescription() const {
    const auto tag = mission();
    return tag ? LocalizationManager::msg(tag->m_SkillPointDescription) : "";
}

// A progress of 3 out of 10 reads "3/10". Both halves are abbreviated separately, with the same
// threshold as the rewards.
std::string AchievementObject::achievementTextProgress() const {
    const auto tag = mission();
    if (!tag) return "";
    return Utils::createAbbreviatedTextValueForString(std::to_string(tag->currentProgress()), kAbbreviateFrom) + "/" +
           Utils::createAbbreviatedTextValueForString(std::to_string(tag->completeCount()), kAbbreviateFrom);
}

std::string AchievementObject::stargemReward() const {
    const auto tag = mission();
    return tag ? MissionRewardView::mainRewardText(*tag) : "";
}

std::string AchievementObject::expReward() const {
    const auto tag = mission();
    return tag ? MissionRewardView::experienceText(*tag) : "";
}

void AchievementObject::showStatus(int status) {
    m_Status = status;
}

void AchievementObject::initVariablesInternal() {
    addVariable(this, kValueInfo);
    if (const auto tag = mission()) {
        MissionRewardView::showMainRewardIcon(*this, *tag);
        // A missing reward leaves the other one alone on the backdrop, so that one is centred:
        // without a main reward the experience icon and text move, without experience those of the
        // main reward do.
        const auto [main, experience] = MissionRewardView::hideMissingRewards(*this, *tag);
        if (!main) centreOnBackdrop({MissionRewardView::kExperienceIcon, MissionRewardView::kExperienceText});
        if (!experience) centreOnBackdrop({MissionRewardView::kRewardIcon, MissionRewardView::kMainRewardText});
    } else {
        // With no mission, the reward name is still bound, to an empty value.
        addVariable(Value(), kValueReward);
    }
    applyStatus();
    ButtonElement::initVariablesInternal();
    for (const char* name : {MissionRewardView::kMainRewardText, MissionRewardView::kExperienceText}) {
        if (const auto text = findChild<HudText>(name)) text->setAbbrieviatedText(kAbbreviateFrom);
    }
}

void AchievementObject::applyStatus() {
    const auto& parts = *getDisplayAsContainer();
    const bool complete = m_Status == SkillPointManager::kStatusComplete;
    if (const auto warning = parts.getChildByName<display::DisplayObjectContainer>(kWarning)) {
        // Every status except in progress shows the warning, but only a complete mission has its
        // text replaced with "!"; for the others the text stays as it is.
        warning->setVisible(m_Status != SkillPointManager::kStatusInProgress);
        if (complete) {
            if (const auto text = warning->getChildByName<display::TextField>(kWarningText))
                text->setText(kCompleteMark);
        }
    }
    for (const char* name : {kProgressBar, kProgressText}) {
        if (const auto part = parts.getChildByName(name)) part->setVisible(!complete);
    }
    const auto tag = mission();
    // The flag records that this very row registered its button, so that cleanup does not touch a
    // target that another row has set.
    if (complete && tag && tag->id == kTutorialMission) {
        if (const auto button = parts.getChildByName(kCollectButton)) {
            TutorialManager::addTarget(TutorialManager::kTargetFirstSkillPointCollectButton, button);
            m_IsTutorialTarget = true;
        }
    }
}

void AchievementObject::centreOnBackdrop(const std::vector<std::string>& names) {
    const auto& parts = *getDisplayAsContainer();
    const auto backdrop = parts.getChildByName(MissionRewardView::kBackdrop);
    if (!backdrop) return;
    // Takes y as the top edge: a backdrop at 20 with a height of 60 has its middle at 50, so a
    // part 30 high goes to 35. The x position stays.
    const double middle = backdrop->y() + backdrop->height() / 2;
    for (const auto& name : names) {
        if (const auto part = parts.getChildByName(name)) part->setY(middle - part->height() / 2);
    }
}

void AchievementObject::onClick() {
    const auto tag = mission();
    if (!tag) return;
    HudCreationManager::infoDialog(LocalizationManager::msg(kInfoTitle),
                                   LocalizationManager::msg(tag->m_SkillPointExtendedDescription));
}

void AchievementObject::cleanupInternal() {
    if (m_IsTutorialTarget) {
        if (const auto button = getDisplayAsContainer()->getChildByName(kCollectButton)) {
            TutorialManager::removeTarget(TutorialManager::kTargetFirstSkillPointCollectButton, button);
        }
    }
    removeClickFunction();
    ButtonElement::cleanupInternal();
}

}  // namespace driftkin
