#include "dialogs/DialogCase.h"
#include "engine/tags/RewardTag.h"
#include "engine/tags/SkillPointTag.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/dialog/InfoDialog.h"
#include "game/hud/dialog/options/SupportMail.h"
#include "game/player/Player.h"
#include "managers/data/GlobalDataManager.h"
#include "managers/data/LocalizationManager.h"
#include "managers/data/NewsPanelInfoVO.h"
#include "managers/missions/EventManager.h"
#include "managers/missions/GameConditionVO.h"
#include "managers/missions/SkillPointManager.h"
#include "managers/social/GiftInbox.h"
#include "managers/social/GiftVO.h"
#include "managers/social/PlayerInfoVO.h"
#include "managers/tutorial/TutorialManager.h"
#include "platform/desktop/ExternalAddress.h"

namespace driftkin::test {
namespace {

Ref<RewardTag> gameVar(const std::string& name, int value) {
    auto reward = make<RewardTag>();
    reward->m_Type = RewardTag::kRewardTypeGameVar;
    reward->m_GameVar = name;
    reward->m_Value = value;
    return reward;
}

/// A mission that the player of a fresh save has already achieved. It is made once, as the content's would be; a
/// mission in progress would gain a listener at every update pass, which the table counts as left behind.
void installMissions() {
    static bool installed = false;
    if (std::exchange(installed, true)) return;
    std::vector<Ref<SkillPointTag>> tags;
    for (const int id : {1}) {
        auto tag = make<SkillPointTag>();
        tag->id = id;
        auto condition = make<GameConditionVO>();
        condition->m_Type = EventManager::kConditionPlayerLevel;
        condition->m_Count = 1;
        condition->m_ComparisonFunction = GameConditionVO::kCompareProgress;
        tag->m_CompleteConditions = {condition};
        tag->m_PrimaryAchievement = true;
        // Dust, whose word beside its amount is the longest in most languages; within a new keeper's storage.
        tag->m_Rewards = {gameVar("dust", 300), gameVar("xp", 250)};
        tag->m_SkillPointTitle = "missions_title";
        tag->m_SkillPointDescription = "infodialog_27_info";
        tag->m_SkillPointExtendedDescription = "mission_complete_rewards";
        tag->m_SkillPointComplete = "mission_complete_rewards";
        tags.push_back(tag);
    }
    GlobalDataManager::setList<SkillPointTag>("SkillPointManager.s_AllSkillTags", tags);
    SkillPointManager::init();
}

}  // namespace

DRIFTKIN_DIALOG_CASE(Missions) {
    installMissions();
    SkillPointManager::onGameLoadComplete();
    // Its completion dialog would come first.
    SkillPointManager::silentlyCollectAllCompleteSkillPoints();
    for (const int id : {TutorialManager::kDialogMission, TutorialManager::kDialogEndOne}) {
        TutorialManager::setTutorialDialogViewed(id);
    }
    return HudCreationManager::achievementsDialog();
}

DRIFTKIN_DIALOG_CASE(MissionComplete) {
    installMissions();
    SkillPointManager::onGameLoadComplete();
    return DialogManager::getActive();
}

// A mission's longer words, as a tap on its row shows them: the breeding mission's, which say what an egg can hold.
DRIFTKIN_DIALOG_CASE(MissionBreedingWords) {
    return HudCreationManager::infoDialog(LocalizationManager::msg("infodialog_30_title"),
                                          LocalizationManager::msg("mission_174_more"));
}

// The three-star mission's longer words, which say which battles count and which do not.
DRIFTKIN_DIALOG_CASE(MissionThreeStarWords) {
    return HudCreationManager::infoDialog(LocalizationManager::msg("infodialog_30_title"),
                                          LocalizationManager::msg("mission_22_more"));
}

// Before a mission's reward is collected that the full storage would cut: the player may keep it waiting.
DRIFTKIN_DIALOG_CASE(MissionRewardOverflow) {
    DialogTable::player().setDust(DialogTable::player().getMaxDust());
    return HudCreationManager::askAboutOverflow(
        {gameVar("dust", 300), gameVar("xp", 100)}, HudCreationManager::OverflowQuestion::kCollect, [] {}, [] {});
}

// Before a gift is opened whose lunar the full storage would cut: the gift may wait in its row.
DRIFTKIN_DIALOG_CASE(GiftOverflow) {
    DialogTable::player().setCurrency(DialogTable::player().getMaxCurrency() - 200);
    return HudCreationManager::askAboutOverflow(
        {gameVar("currency", 1500)}, HudCreationManager::OverflowQuestion::kOpenGift, [] {}, [] {});
}

// A tutorial dialog with its picture: the first rune's, which must suit a rune of any element.
DRIFTKIN_DIALOG_CASE(FirstRuneTutorial) {
    TutorialManager::showTutorialDialog(TutorialManager::kDialogFirstRune);
    return DialogManager::getActive();
}

// The tournament sign-up introduction, which opens for every event at once and so names no rarity of its own.
DRIFTKIN_DIALOG_CASE(TournamentSignUpTutorial) {
    TutorialManager::showTutorialDialog(TutorialManager::kDialogTournamentSignup);
    return DialogManager::getActive();
}

// The word on the missions that follows their first closing, which sends the player back to them.
DRIFTKIN_DIALOG_CASE(MissionsClosedTutorial) {
    TutorialManager::showTutorialDialog(TutorialManager::kDialogEndOne);
    return DialogManager::getActive();
}

DRIFTKIN_DIALOG_CASE(GameOptions) {
    return HudCreationManager::gameOptionsDialog();
}

// Without a browser, the options' Help quotes the address of the help pages, which cannot wrap.
DRIFTKIN_DIALOG_CASE(HelpPageNotOpened) {
    ExternalAddress::setOpener([](const std::string&) { return false; });
    SupportMail::openHelpPage();
    ExternalAddress::setOpener({});
    return DialogManager::getDialogByType<InfoDialog>();
}

DRIFTKIN_DIALOG_CASE(RateThisApp) {
    DialogTable::player().setNewRateAppLastVersion("an older build");
    return HudCreationManager::rateThisAppDialog();
}

DRIFTKIN_DIALOG_CASE(ExitQuestion) {
    return HudCreationManager::confirmationDialogExitAndroid(
        {}, {.title = LocalizationManager::msg("android_quit_game_title"),
             .info = LocalizationManager::msg("android_quit_game_info")});
}

DRIFTKIN_DIALOG_CASE(SaveChoice) {
    return HudCreationManager::confirmationDialogSelectWhichGameCenterSave(
        {}, {.title = LocalizationManager::msg("game_center_conflict"),
             .info = LocalizationManager::msg("game_center_conflict_info")});
}

DRIFTKIN_DIALOG_CASE(Friends) {
    TutorialManager::setTutorialDialogViewed(TutorialManager::kDialogDailyBonus);
    auto giver = make<PlayerInfoVO>(41);
    giver->m_Name = "Mira";
    auto gift = make<GiftVO>();
    gift->m_GiftType = GiftVO::kGiftTypeLunar;
    gift->m_GiftValue = 1500;
    gift->m_GiftStatus = GiftVO::kGiftStatusGiven;
    gift->m_TheGiver = giver;
    GiftInbox::s_GiftsToGive = {gift};
    GiftInbox::setDailyBonusGift(gameVar("currency", 250));
    return HudCreationManager::friendsDialog();
}

DRIFTKIN_DIALOG_CASE(LoginBonus) {
    // The third day of the cycle: two chests stand open, the third holds today's reward.
    return HudCreationManager::dailyBonusDialog(-1, 2);
}

DRIFTKIN_DIALOG_CASE(News) {
    std::vector<Ref<NewsPanelInfoVO>> pages;
    for (const char* text :
         {R"(The comet passes tonight. Read more at <a href="https://driftkin.example/comet">driftkin.example</a>.)",
          "Every hatchery hatches twice as fast until Sunday."}) {
        pages.push_back(make<NewsPanelInfoVO>());
        pages.back()->m_Content = text;
    }
    pages.front()->m_Link = "driftkin.example";
    return HudCreationManager::newsInfoDialog(LocalizationManager::msg("announcement_title"), pages);
}

}  // namespace driftkin::test
