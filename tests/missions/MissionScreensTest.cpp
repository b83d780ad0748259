// The missions screen with its rows and tabs, and the dialog that announces a completed mission.

#include <map>

#include "engine/tags/RewardTag.h"
#include "engine/tags/SkillPointTag.h"
#include "game/Globals.h"
#include "game/hud/dialog/InfoDialog.h"
#include "game/hud/dialog/missions/AchievementObject.h"
#include "game/hud/dialog/missions/AchievementScrollCollection.h"
#include "game/hud/dialog/missions/AchievementsDialog.h"
#include "game/hud/dialog/missions/CompleteMissionDialog.h"
#include "game/screen/Game.h"
#include "managers/data/GlobalDataManager.h"
#include "managers/data/LocalizationManager.h"
#include "managers/missions/EventManager.h"
#include "managers/missions/GameConditionVO.h"
#include "managers/missions/SkillPointManager.h"
#include "managers/saves/SaveDataManager.h"
#include "managers/tutorial/TutorialManager.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/MovieClip.h"
#include "platform/display/TextField.h"
#include "support/game/RulesTest.h"

namespace driftkin {
namespace {

using S = SkillPointManager;

Ref<RewardTag> gameVar(const std::string& name, int value) {
    auto reward = make<RewardTag>();
    reward->m_Type = RewardTag::kRewardTypeGameVar;
    reward->m_GameVar = name;
    reward->m_Value = value;
    return reward;
}

class MissionScreens : public test::RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        m_Mode = Game::gameMode();
        Game::forceSetGameMode(GAME_MODE_PLAY);
        player().setLevel(3);
        // The screen's one-time explanations would stand in front of it.
        TutorialManager::setTutorialDialogViewed(TutorialManager::kDialogMission);
        TutorialManager::setTutorialDialogViewed(TutorialManager::kDialogEndOne);
    }
    void TearDown() override {
        Game::forceSetGameMode(m_Mode);
        RulesTest::TearDown();
    }

    /// A mission that is complete once the player reaches `level`; all texts are keys of the content.
    static Ref<SkillPointTag> mission(int id, double level, bool primary, std::vector<Ref<RewardTag>> rewards) {
        auto tag = make<SkillPointTag>();
        tag->id = id;
        auto condition = make<GameConditionVO>();
        condition->m_Type = EventManager::kConditionPlayerLevel;
        condition->m_Count = level;
        condition->m_ComparisonFunction = GameConditionVO::kCompareProgress;
        tag->m_CompleteConditions = {condition};
        tag->m_PrimaryAchievement = primary;
        tag->m_Rewards = std::move(rewards);
        tag->m_SkillPointTitle = "missions_title";
        tag->m_SkillPointDescription = "infodialog_27_info";
        tag->m_SkillPointExtendedDescription = "mission_complete_rewards";
        tag->m_SkillPointComplete = "mission_new";
        return tag;
    }

    /// Installs the mission, locked until level 4, and raises the player from 3 to 4 in a change whose shares are noted
    /// (as a raid's results are), which unlocks it: the record that it then gets is one that the change made.
    static SaveDataManager::NotedChanges unlockedAtLevelFourByANotedChange(const Ref<SkillPointTag>& tag) {
        Globals::playerID = player().playerID;
        auto unlock = make<GameConditionVO>();
        unlock->m_Type = EventManager::kConditionPlayerLevel;
        unlock->m_Count = 4;
        tag->m_Prerequisites = {unlock};
        install({tag});
        EXPECT_TRUE(S::isLocked(tag->id));
        EXPECT_FALSE(player().getSkillPointProgress(tag->id)) << "a locked mission has no record yet";
        return SaveDataManager::noteChanges([&tag] {
            player().setLevel(4);
            EventManager::forceConditionCheck(tag->m_Prerequisites);
        });
    }

    static void install(const std::vector<Ref<SkillPointTag>>& tags) {
        GlobalDataManager::setList<SkillPointTag>("SkillPointManager.s_AllSkillTags", tags);
        S::init();
        S::onGameLoadComplete();
    }

    template <class T>
    static std::vector<Ref<T>> queued() {
        std::vector<Ref<T>> found;
        for (const auto& dialog : DialogManager::queuedDialogs()) {
            if (const auto typed = refCast<T>(dialog)) found.push_back(typed);
        }
        return found;
    }

    static bool shown(HudElement& owner, const std::string& part) {
        const auto found = owner.getDisplayAsContainer()->getChildByName(part);
        return found && found->visible();
    }

    static Ref<AchievementObject> row(AchievementScrollCollection& list, std::size_t index) {
        return list.getChildElementByDisplay<AchievementObject>(*list.rows().at(index));
    }

    static std::vector<int> listedIds(const AchievementScrollCollection& list) {
        std::vector<int> ids;
        for (std::size_t i = 0; i < list.rows().size(); ++i) {
            if (list.rows()[i]->parent()) ids.push_back(list.missions()[i]->id);
        }
        return ids;
    }

    /// Closes every completion dialog with Done, and returns the missions screen, if one is open.
    Ref<AchievementsDialog> openScreen() {
        HudCreationManager::achievementsDialog();
        frames();
        const auto screens = queued<AchievementsDialog>();
        return screens.empty() ? nullptr : screens.front();
    }

    /// The word that stands beside the amount of the named reward icon, as a player reads it; "" when none shows.
    static std::string wordBeside(HudElement& owner, const std::string& icon, const std::string& word) {
        const auto clip = owner.getDisplayAsContainer()->getChildByName<display::DisplayObjectContainer>(icon);
        const auto text = clip && clip->visible() ? clip->getChildByName<display::TextField>(word) : nullptr;
        return text && text->visible() ? text->text() : "";
    }

    GameMode m_Mode = GAME_MODE_PLAY;
};

TEST_F(MissionScreens, ACountPastAnExactGoalDoesNotCompleteTheMission) {
    const auto exact = mission(6, 10, true, {gameVar("currency2", 5)});
    exact->m_CompleteConditions[0]->m_ComparisonFunction = GameConditionVO::kCompareEqual;
    player().setLevel(12);
    install({exact});
    EXPECT_EQ(S::getStatus(6), S::kStatusInProgressButNotSeen) << "12 is not equal to 10";
    S::updateAllSkillPoints();
    EXPECT_EQ(S::getStatus(6), S::kStatusInProgressButNotSeen);
    EXPECT_TRUE(queued<CompleteMissionDialog>().empty());
    player().setLevel(10);
    S::updateAllSkillPoints();
    EXPECT_EQ(S::getStatus(6), S::kStatusComplete);
    EXPECT_EQ(queued<CompleteMissionDialog>().size(), 1U);
}

// A change of the save that unlocked a mission is taken back (a raid's results that the server refused): the mission
// is locked again, as its saved status says, and waits for its prerequisites before it can complete.
TEST_F(MissionScreens, AMissionThatATakenBackChangeUnlockedIsLockedAgain) {
    const auto tag = mission(6, 5, true, {gameVar("currency2", 5)});
    const SaveDataManager::NotedChanges noted = unlockedAtLevelFourByANotedChange(tag);
    ASSERT_EQ(S::getStatus(6), S::kStatusInProgressButNotSeen);
    SaveDataManager::takeBack(noted);
    ASSERT_EQ(player().level(), 3);
    S::followSavedStatuses();
    EXPECT_EQ(tag->m_ProgressStatus, S::kStatusNone) << "as the missions screen shows it";
    EXPECT_TRUE(S::isLocked(6));

    player().setLevel(5);
    EventManager::forceConditionCheck(tag->m_CompleteConditions);
    EXPECT_TRUE(S::isLocked(6)) << "not completed before it unlocks";
    EXPECT_TRUE(queued<CompleteMissionDialog>().empty());
    EventManager::forceConditionCheck(tag->m_Prerequisites);
    EXPECT_EQ(S::getStatus(6), S::kStatusComplete) << "unlocked, and complete at once";
}

// A change of the save completed a mission whose other condition the player had met before it: lunar once reached,
// which stays reached under its progress rule though the player has spent it since. The change is taken back: the
// mission waits again for the level that the change brought, not for what the player did before it.
TEST_F(MissionScreens, AMissionThatATakenBackChangeCompletedKeepsWhatThePlayerDidBeforeIt) {
    const auto tag = mission(6, 5, true, {gameVar("currency2", 5)});
    auto lunar = make<GameConditionVO>();
    lunar->m_Type = EventManager::kConditionHasLunar;
    lunar->m_Count = 500;
    lunar->m_ComparisonFunction = GameConditionVO::kCompareProgress;
    tag->m_CompleteConditions.insert(tag->m_CompleteConditions.begin(), lunar);
    Globals::playerID = player().playerID;
    player().setCurrency(0);
    install({tag});
    for (const int held : {600, 100}) {
        player().setCurrency(held);
        EventManager::forceConditionCheck(tag->m_CompleteConditions);
    }
    ASSERT_TRUE(lunar->m_Status && lunar->m_Status->complete) << "reached once, it stays so";
    ASSERT_TRUE(S::isInProgress(6));
    const S::ConditionStates before = S::noteConditions();
    const SaveDataManager::NotedChanges noted = SaveDataManager::noteChanges([&tag] {
        player().setLevel(5);
        EventManager::forceConditionCheck(tag->m_CompleteConditions);
    });
    ASSERT_EQ(S::getStatus(6), S::kStatusComplete);
    SaveDataManager::takeBack(noted);
    ASSERT_EQ(player().level(), 3);
    S::followSavedStatuses(before);
    EXPECT_TRUE(S::isInProgress(6));

    player().setLevel(5);
    EventManager::forceConditionCheck(tag->m_CompleteConditions);
    EXPECT_EQ(S::getStatus(6), S::kStatusComplete) << "the lunar reached before the change still counts";
}

// A taken-back change unlocked a mission and completed it at once, and the player collected it before the change was
// taken back: its reward is paid, so the mission stays collected and never pays again.
TEST_F(MissionScreens, AMissionCollectedBeforeTheChangeThatUnlockedItIsTakenBackStaysCollected) {
    const auto tag = mission(6, 4, true, {gameVar("currency2", 5)});
    const SaveDataManager::NotedChanges noted = unlockedAtLevelFourByANotedChange(tag);
    ASSERT_FALSE(noted.shares.empty());
    ASSERT_EQ(S::getStatus(6), S::kStatusComplete);
    const int paid = player().getCurrency2();
    // As the completion dialog's Done does.
    S::collect(6);
    HudCreationManager::closeAllCompleteMissionDialogs();
    frames();
    ASSERT_EQ(player().getCurrency2(), paid + 5);
    ASSERT_TRUE(queued<CompleteMissionDialog>().empty());
    SaveDataManager::takeBack(noted);
    S::followSavedStatuses();
    EXPECT_EQ(S::getStatus(6), S::kStatusCollected);
    EXPECT_EQ(tag->m_ProgressStatus, S::kStatusCollected) << "as the missions screen shows it";

    S::onGameLoadComplete();
    player().setLevel(4);
    EventManager::forceConditionCheck(tag->m_Prerequisites);
    EventManager::forceConditionCheck(tag->m_CompleteConditions);
    EXPECT_TRUE(queued<CompleteMissionDialog>().empty()) << "no completion again";
    S::collect(6);
    EXPECT_EQ(player().getCurrency2(), paid + 5) << "paid once";
}

// Opening the missions screen updates every mission; one in progress keeps a single listener for its completion
// however often that happens, and completes once.
TEST_F(MissionScreens, OpeningTheScreenAgainAndAgainAddsNoListenersAndTheMissionCompletesOnce) {
    const auto later = mission(6, 5, true, {gameVar("currency2", 5)});
    install({later});
    const int listeners = Object::census()["EventHandlerVO"];
    for (int opened = 0; opened < 5; ++opened) {
        ASSERT_TRUE(openScreen());
        DialogManager::closeAll();
        frames();
    }
    EXPECT_EQ(Object::census()["EventHandlerVO"], listeners);

    const auto completed = test::EventLog::of(player(), Player::EVENT_SKILLPOINT_COMPLETE);
    player().setLevel(5);
    EventManager::forceConditionCheck(later->m_CompleteConditions);
    frames();
    EXPECT_EQ(S::getStatus(6), S::kStatusComplete);
    EXPECT_THAT(completed->ids(), testing::ElementsAre(6));
    EXPECT_EQ(queued<CompleteMissionDialog>().size(), 1U);
}

TEST_F(MissionScreens, RowsShowTheirStatusAndTheTabsSwitchBetweenPrimaryAndAllMissions) {
    install({mission(1, 5, true, {gameVar("currency2", 1500), gameVar("xp", 250)}),
             mission(2, 9, false, {gameVar("xp", 40)}), mission(3, 7, true, {gameVar("currency", 12500)})});
    S::setSeenSkillPoint(3);
    const auto screen = openScreen();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(screen->isActive());
    AchievementScrollCollection& list = screen->list();
    // New missions first, in the order of the manager.
    ASSERT_EQ(list.rows().size(), 3U);
    EXPECT_EQ(textOf(*screen, AchievementsDialog::kCount), "0 / 3");

    std::map<int, Ref<AchievementObject>> rows;
    for (std::size_t i = 0; i < list.rows().size(); ++i) rows[list.missions()[i]->id] = row(list, i);
    EXPECT_TRUE(shown(*rows[1], AchievementObject::kWarning)) << "a new mission shows its badge";
    EXPECT_FALSE(shown(*rows[3], AchievementObject::kWarning)) << "a seen mission has none";
    EXPECT_EQ(S::getStatus(1), S::kStatusInProgress) << "building the row counts as seeing the mission";
    EXPECT_EQ(textOf(*rows[1], "info$achievementTextProgress"), "3/5");
    EXPECT_EQ(textOf(*rows[1], "info$stargemReward"), "1,500");
    EXPECT_EQ(textOf(*rows[1], "info$expReward"), "250");
    EXPECT_EQ(textOf(*rows[3], "info$stargemReward"), "12.5k") << "abbreviated from 10,000 on";
    EXPECT_FALSE(shown(*rows[3], "xpIcon"));
    EXPECT_FALSE(shown(*rows[2], "rewardIcon")) << "experience alone shows no main reward";
    EXPECT_TRUE(shown(*rows[2], "xpIcon"));
    const auto icon = rows[1]->getDisplayAsContainer()->getChildByName<display::MovieClip>("rewardIcon");
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->currentLabel(), "currency2");

    const std::vector<int> primary = listedIds(list);
    EXPECT_EQ(primary.size(), 2U);
    EXPECT_THAT(primary, testing::Not(testing::Contains(2)));
    savePicture("missions-screen");
    tap(*screen, AchievementsDialog::kAllTab);
    EXPECT_EQ(listedIds(list).size(), 3U);
    EXPECT_EQ(screen->child<ButtonElement>(AchievementsDialog::kAllTab).clip().currentLabel(), "selected");
    EXPECT_EQ(screen->child<ButtonElement>(AchievementsDialog::kPrimaryTab).clip().currentLabel(), "deselected");
    double y = -1;
    for (const auto& each : list.rows()) {
        EXPECT_GT(each->y(), y) << "rows lie one under the other";
        y = each->y();
    }
    tap(*screen, AchievementsDialog::kPrimaryTab);
    EXPECT_EQ(listedIds(list), primary);

    // A second opening finds no new mission.
    screen->close();
    frames();
    DialogManager::closeAll();
    frames();
    const auto again = openScreen();
    ASSERT_TRUE(again);
    for (std::size_t i = 0; i < again->list().rows().size(); ++i) {
        EXPECT_FALSE(shown(*row(again->list(), i), AchievementObject::kWarning));
    }
}

TEST_F(MissionScreens, ACompleteMissionIsCollectedOnlyThroughItsDialog) {
    install({mission(4, 2, true, {gameVar("currency2", 1500), gameVar("xp", 30)}),
             mission(5, 2, true, {gameVar("xp", 20)})});
    // Completion dialogs come first; each shows alone.
    auto dialogs = queued<CompleteMissionDialog>();
    ASSERT_EQ(dialogs.size(), 2U);
    const int gems = player().getGameVar(Player::GAME_VAR_CURRENCY2);
    const auto first = DialogManager::getActive();
    auto active = refCast<CompleteMissionDialog>(first);
    ASSERT_TRUE(active);
    EXPECT_EQ(textOf(*active, "info$missionName"), LocalizationManager::msg("missions_title"));
    const int id = active->mission().id;
    if (id == 4) {
        EXPECT_EQ(textOf(*active, "info$stargemReward"), "1,500");
        savePicture("mission-complete");
    }
    tap(*active, CompleteMissionDialog::kDoneButton);
    EXPECT_EQ(S::getStatus(id), S::kStatusCollected);
    active = refCast<CompleteMissionDialog>(DialogManager::getActive());
    ASSERT_TRUE(active);
    if (active->mission().id == 5) {
        // Only experience: it takes the place of the main reward.
        EXPECT_FALSE(shown(*active, "rewardIcon"));
        const auto xp = active->getDisplayAsContainer()->getChildByName("xpIcon");
        const auto place = active->getDisplayAsContainer()->getChildByName("rewardIcon");
        EXPECT_EQ(xp->y(), place->y());
    }
    DialogManager::onAndroidBackButton();
    frames();
    EXPECT_EQ(S::getStatus(4), S::kStatusCollected);
    EXPECT_EQ(S::getStatus(5), S::kStatusCollected);
    EXPECT_EQ(player().getGameVar(Player::GAME_VAR_CURRENCY2), gems + 1500);
}

TEST_F(MissionScreens, AMainRewardAloneStandsMidwayBetweenTheTwoRowsOfRewards) {
    install({mission(7, 2, true, {gameVar("currency2", 10), gameVar("xp", 30)}),
             mission(8, 2, true, {gameVar("dust", 200)})});
    std::map<int, double> iconY;
    std::map<int, double> textY;
    double xpRowY = 0;
    for (int i = 0; i < 2; ++i) {
        const auto active = refCast<CompleteMissionDialog>(DialogManager::getActive());
        ASSERT_TRUE(active);
        const auto& parts = *active->getDisplayAsContainer();
        iconY[active->mission().id] = parts.getChildByName("rewardIcon")->y();
        textY[active->mission().id] = parts.getChildByName("info$stargemReward")->y();
        if (active->mission().id == 7) xpRowY = parts.getChildByName("xpIcon")->y();
        if (active->mission().id == 8) {
            EXPECT_FALSE(shown(*active, "xpIcon"));
            savePicture("mission-complete-main-reward-alone");
        }
        tap(*active, CompleteMissionDialog::kDoneButton);
        frames();
    }
    ASSERT_GT(xpRowY, iconY[7]);
    EXPECT_DOUBLE_EQ(iconY[8], (iconY[7] + xpRowY) / 2);
    EXPECT_GT(textY[8], textY[7]);
}

// An amount beside an icon that a new player has not learnt yet says nothing; the word of what it counts stands by it.
TEST_F(MissionScreens, EveryRewardNamesWhatItsAmountCountsInTheRowsAndInTheCompletionDialog) {
    const std::map<int, std::string> words = {{11, "cosmicdust"}, {12, "currency"}, {13, "currency2"}, {14, "fuel"}};
    install({mission(11, 9, true, {gameVar("dust", 200), gameVar("xp", 30)}),
             mission(12, 9, true, {gameVar("currency", 300)}), mission(13, 9, true, {gameVar("currency2", 10)}),
             mission(14, 9, true, {gameVar("fuel", 5)}), mission(15, 2, true, {gameVar("dust", 300)})});
    const auto complete = refCast<CompleteMissionDialog>(DialogManager::getActive());
    ASSERT_TRUE(complete);
    EXPECT_EQ(textOf(*complete, "info$stargemReward"), "300");
    EXPECT_EQ(wordBeside(*complete, "rewardIcon", "rewardWord"), LocalizationManager::msg("cosmicdust"));
    savePicture("mission-complete-dust");
    tap(*complete, CompleteMissionDialog::kDoneButton);
    frames();

    const auto screen = openScreen();
    ASSERT_TRUE(screen);
    AchievementScrollCollection& list = screen->list();
    for (std::size_t i = 0; i < list.rows().size(); ++i) {
        const int id = list.missions()[i]->id;
        if (!words.contains(id)) continue;
        EXPECT_EQ(wordBeside(*row(list, i), "rewardIcon", "rewardWord"), LocalizationManager::msg(words.at(id))) << id;
        EXPECT_EQ(wordBeside(*row(list, i), "xpIcon", "xpWord"), id == 11 ? LocalizationManager::msg("xp") : "") << id;
    }
    savePicture("missions-reward-words");
}

// The word stands after its amount, so it takes the form that the count asks for: in Russian "10 самоцветов" and
// "30 ед. опыта", never the names "Самоцветы" and "Опыт" of the store and the counters.
TEST_F(MissionScreens, TheWordBesideAnAmountTakesTheFormOfItsCount) {
    LocalizationManager::setLanguage(LocalizationManager::kLanguageRussian);
    install({mission(21, 9, true, {gameVar("currency2", 10), gameVar("xp", 30)}),
             mission(22, 2, true, {gameVar("dust", 300), gameVar("xp", 21)})});
    const auto complete = refCast<CompleteMissionDialog>(DialogManager::getActive());
    ASSERT_TRUE(complete);
    EXPECT_EQ(wordBeside(*complete, "rewardIcon", "rewardWord"), LocalizationManager::msgForCount("cosmicdust", 300));
    EXPECT_EQ(wordBeside(*complete, "xpIcon", "xpWord"), LocalizationManager::msgForCount("xp", 21));
    tap(*complete, CompleteMissionDialog::kDoneButton);
    frames();

    const auto screen = openScreen();
    ASSERT_TRUE(screen);
    AchievementScrollCollection& list = screen->list();
    bool listed = false;
    for (std::size_t i = 0; i < list.rows().size(); ++i) {
        if (list.missions()[i]->id != 21) continue;
        listed = true;
        EXPECT_EQ(wordBeside(*row(list, i), "rewardIcon", "rewardWord"), "самоцветов");
        EXPECT_EQ(wordBeside(*row(list, i), "xpIcon", "xpWord"), "ед. опыта");
    }
    EXPECT_TRUE(listed);
    LocalizationManager::setLanguage(LocalizationManager::kLanguageEnglish);
}

// Closing the completion dialog collects the mission, and the screen behind it, whose rows were built while the
// mission waited, no longer lists it as waiting to be collected.
TEST_F(MissionScreens, OpeningTheScreenQueuesAnotherDialogForAMissionAlreadyWaiting) {
    install({mission(6, 2, true, {gameVar("currency2", 10)}), mission(9, 9, true, {gameVar("xp", 40)})});
    ASSERT_EQ(queued<CompleteMissionDialog>().size(), 1U);
    const int gems = player().getGameVar(Player::GAME_VAR_CURRENCY2);
    const auto screen = openScreen();
    ASSERT_TRUE(screen);
    const auto dialogs = queued<CompleteMissionDialog>();
    ASSERT_EQ(dialogs.size(), 2U);
    const auto list = &screen->list();
    ASSERT_EQ(list->rows().size(), 2U);
    ASSERT_EQ(list->missions().back()->id, 6) << "complete missions come last";
    const auto complete = row(*list, 1);
    EXPECT_FALSE(shown(*complete, AchievementObject::kProgressBar));
    EXPECT_EQ(textOf(*complete, std::string(AchievementObject::kWarningText)), "!");
    for (const auto& dialog : dialogs) {
        dialog->onAndroidBackButton();
        frames();
    }
    ASSERT_TRUE(screen->isActive());
    EXPECT_EQ(S::getStatus(6), S::kStatusCollected);
    EXPECT_EQ(listedIds(*list), std::vector{9}) << "the collected mission still shows as waiting";
    tap(*screen, AchievementsDialog::kAllTab);
    EXPECT_EQ(listedIds(*list), std::vector{9});
    // A tap on a row only explains the mission.
    tap(*list, list->rows()[0]->name());
    const auto info = refCast<InfoDialog>(DialogManager::getActive());
    ASSERT_TRUE(info);
    EXPECT_EQ(info->infoTitle(), LocalizationManager::msg("infodialog_30_title"));
    EXPECT_EQ(info->infoText(), LocalizationManager::msg("mission_complete_rewards"));
    EXPECT_EQ(player().getGameVar(Player::GAME_VAR_CURRENCY2), gems + 10) << "the mission pays once";
}

}  // namespace
}  // namespace driftkin
