// The battle log on the real dialogs: its rows in each state, its tabs, the report on return and the share message.

#include <gmock/gmock.h>

#include "engine/objects/MobyClip.h"
#include "engine/objects/Monster.h"
#include "engine/objects/Pet.h"
#include "game/battle/BattleRecordData.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/BattleAttackRecord.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/raids/InboxDialog.h"
#include "game/hud/dialog/raids/ShareReplayMessageDialog.h"
#include "game/hud/dialog/social/InboxScrollCollection.h"
#include "managers/DialogManager.h"
#include "managers/data/LocalizationManager.h"
#include "managers/network/TimeManager.h"
#include "managers/raids/BattleLogRecordVO.h"
#include "managers/raids/PvpManager.h"
#include "managers/social/PlayerInfoVO.h"
#include "platform/codec/Amf3.h"
#include "platform/codec/Deflate.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/MovieClip.h"
#include "support/game/RulesTest.h"
#include "wire/FastBase64.h"
#include "wire/Medals.h"
#include "wire/Protocol.h"

namespace driftkin {
namespace {

constexpr std::int64_t kOpponent = 41;
/// The main player of the fixture.
constexpr std::int64_t kMainPlayer = 7;

// Builds a settled battle between the main player and the opponent, without a replay record. The
// attacker has 300 medals and the defender 320 whichever side the player is on, so the figure in a
// row tells which side it was read from. The stars are bits: 1 | 4 stands for the first and the
// third. In the tests, type 1 is a raid and type 2 a revenge.
Ref<BattleLogRecordVO> battle(int id, int type, bool playerAttacked, std::uint32_t stars) {
    auto record = make<BattleLogRecordVO>();
    record->m_Id = id;
    record->m_Type = type;
    record->m_AttackerId = playerAttacked ? kMainPlayer : kOpponent;
    record->m_DefenderId = playerAttacked ? kOpponent : kMainPlayer;
    record->m_AttackerMedals = 300;
    record->m_DefenderMedals = 320;
    record->m_StarRating = stars;
    record->m_LunarStolen = 1500;
    record->m_Finalized = true;
    auto opponent = make<PlayerInfoVO>(kOpponent);
    opponent->m_Name = "Tobin";
    (playerAttacked ? record->m_DefenderPlayerInfo : record->m_AttackerPlayerInfo) = opponent;
    (playerAttacked ? record->m_AttackerPlayerInfo : record->m_DefenderPlayerInfo) = make<PlayerInfoVO>(7);
    return record;
}

/// A battle record of that version, as a log row carries it, with a beast of each side in the first slots.
std::string recordText(int version, int beasts = 0) {
    const auto record = make<BattleRecordData>();
    record->m_Seed = 1;
    record->m_BattleVersion = version;
    // Both sides get the same number of beasts, filled from slot 0 upwards. A count of 0 leaves
    // both parties empty.
    for (int slot = 0; slot < beasts; ++slot) {
        const Value beast = ValueMap{{"tagId", 21}, {"level", 5}};
        record->m_PlayerMonsters.at(static_cast<std::size_t>(slot)) = beast;
        record->m_EnemyMonsters.at(static_cast<std::size_t>(slot)) = beast;
    }
    // The order matters to whoever reads it: the value is encoded as AMF3, packed with zlib, then
    // written as Base64, and is unpacked in the reverse order.
    return FastBase64::encode(deflateZlib(amf3::encode(Value(record))));
}

class BattleLogScreens : public test::RulesTest {
protected:
    // Runs some frames before asking for the active dialog, so that its rows exist when a test
    // reads them. With the default flag the inbox opens on the defense tab, as the test of the
    // empty log shows.
    Ref<InboxDialog> openInbox(int flag = -1) {
        HudCreationManager::inboxDialog({}, flag);
        frames(12);
        return refCast<InboxDialog>(DialogManager::getActive());
    }

    // Collects the rows in the order in which the collection visits them. The tests rely on this
    // matching the order of PvpManager::s_BattleLog, since they compare row i with battle i.
    static std::vector<Ref<BattleAttackRecord>> rows(InboxDialog& inbox) {
        std::vector<Ref<BattleAttackRecord>> found;
        inbox.child<InboxScrollCollection>(InboxScrollCollection::kSymbol)
            .forEachChildElementByType<BattleAttackRecord>([&](BattleAttackRecord& row) { found.emplace_back(&row); });
        return found;
    }

    // Frame 1 is a star not won and frame 2 a star won, so 1 | 4 reads as 2, 1, 2 across the row.
    static int starFrame(HudElement& row, int star) {
        return row.getDisplayAsContainer()
            ->getChildByName<display::MovieClip>("star" + std::to_string(star))
            ->currentFrame();
    }

    /// How many of the row's six beast boxes have a beast to show.
    static int beastsShown(BattleAttackRecord& row) {
        int shownBeasts = 0;
        // A box without a monster object isn't counted. The row shows one party: recordText gives
        // both sides the same number, and the tests expect that number, not twice as many.
        for (int slot = 0; slot < BattleAttackRecord::kPartySlots; ++slot)
            if (row.getObject<Monster>("pet" + std::to_string(slot) + ".pet")) ++shownBeasts;
        return shownBeasts;
    }

    // The tab's state is read from the label of its background, which is "selected" or
    // "deselected".
    static std::string tabFrame(InboxDialog& inbox, const std::string& tab) {
        return inbox.child(tab).getDisplayAsContainer()->getChildByName<display::MovieClip>("buttonBg")->currentLabel();
    }
};

TEST_F(BattleLogScreens, ARowShowsTheResultStarsAndRevengeAsTheSideThePlayerWasOn) {
    struct Case {
        const char* what;
        Ref<BattleLogRecordVO> record;
        const char* result;
        std::array<int, 3> starFrames;
        bool revengeShown;
    };
    // The result is told from the player's view and not from the attacker's: a raid on the player
    // with any star is lost, one without stars is won, and the player's own raid without stars is
    // lost too. Revenge is offered for a raid on the player whether or not it succeeded, but not
    // for a revenge or for the player's own raid.
    const std::vector<Case> cases = {
        {"a raid on the player that the attacker won",
         battle(1, 1, false, 1 | 4),
         "battle_record_defense_lost",
         {2, 1, 2},
         true},
        {"a revenge on the player", battle(2, 2, false, 1), "battle_record_defense_lost", {2, 1, 1}, false},
        {"the player's own raid, lost", battle(3, 1, true, 0), "battle_record_defense_lost", {1, 1, 1}, false},
        {"a raid on the player that failed", battle(4, 1, false, 0), "battle_record_defense_won", {1, 1, 1}, true},
    };
    for (const Case& each : cases) PvpManager::s_BattleLog.push_back(each.record);
    const auto inbox = openInbox();
    ASSERT_TRUE(inbox);
    const auto shownRows = rows(*inbox);
    // Stops here if the numbers differ, because the loop below uses one index for both lists.
    ASSERT_EQ(shownRows.size(), cases.size());
    EXPECT_FALSE(shown(*inbox, "emptyText")) << "the note is for a tab without battles";
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        BattleAttackRecord& row = *shownRows[i];
        EXPECT_EQ(textOf(row, "winText"), LocalizationManager::msg(cases[i].result));
        for (int star = 0; star < 3; ++star) EXPECT_EQ(starFrame(row, star), cases[i].starFrames[star]) << star;
        EXPECT_EQ(shown(row, "revengeButton"), cases[i].revengeShown);
        EXPECT_EQ(textOf(row, "playerName"), "Tobin");
        // The row shows the opponent's medals: 320 when the player attacked and the opponent
        // defended, 300 the other way round.
        EXPECT_EQ(textOf(row, "playerMedals"), cases[i].record->m_AttackerId == kMainPlayer ? "320" : "300");
        EXPECT_EQ(textOf(row, "medalsWhen"), LocalizationManager::msg("battle_log_medals_then"))
            << "the medals of the battle, which the revenge screen shows as they are now";
        EXPECT_EQ(textOf(row, "lunarStolen"), "1,500") << "written in the game's number format";
        // The expected figure comes from the same function the game uses, so this checks that the
        // row shows it, not how it is worked out.
        EXPECT_EQ(textOf(row, "medalsStolen"), std::to_string(PvpManager::getMedalsDeltaFromRecord(*cases[i].record)));
        EXPECT_FALSE(shown(row, "replayButton")) << "a battle without a record has no replay";
        EXPECT_FALSE(shown(row, "noReplayText"));
    }
    savePicture("battle-log");

    // Revenged rows keep the button, disabled.
    player().markReplayRevenge(1);
    // The mark for battle 1 reaches its row when the display is updated. The last row, battle 4,
    // is the one to compare with, since the two between them have no revenge button at all.
    shownRows[0]->updateDisplay();
    frames();
    EXPECT_FALSE(shownRows[0]->child<ButtonElement>("revengeButton").m_ButtonEnabled);
    EXPECT_TRUE(shownRows[3]->child<ButtonElement>("revengeButton").m_ButtonEnabled);
}

// Beside the opponent's medals, the log row says they are those of the raid and the revenge screen says they are those
// of now; each word stands after the figure and has to read there, as "20 damals" does not.
TEST_F(BattleLogScreens, TheMedalsBesideAnOpponentSayWhenTheyWereCountedInEachLanguage) {
    // The words are written out here instead of being looked up, so a changed translation fails
    // the test and has to be read again in its place after the number.
    const struct {
        int language;
        const char* then;
        const char* now;
    } cases[] = {
        {LocalizationManager::kLanguageEnglish, "at the time", "now"},
        {LocalizationManager::kLanguageFrench, "à ce moment-là", "maintenant"},
        {LocalizationManager::kLanguageItalian, "in quel momento", "adesso"},
        {LocalizationManager::kLanguageGerman, "(damals)", "(jetzt)"},
        {LocalizationManager::kLanguageSpanish, "(entonces)", "ahora"},
        {LocalizationManager::kLanguageRussian, "на тот момент", "сейчас"},
        {LocalizationManager::kLanguagePortugese, "na época", "agora"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.language);
        // The language is set before the dialogs open, so that their texts are filled in it. It is
        // shared by the whole game, which is why the test returns to English at the end.
        LocalizationManager::setLanguage(each.language);
        // The log is replaced, not added to, so each round finds exactly one row.
        PvpManager::s_BattleLog = {battle(1, 1, false, 1)};
        const auto inbox = openInbox();
        ASSERT_TRUE(inbox);
        const auto shownRows = rows(*inbox);
        ASSERT_EQ(shownRows.size(), 1U);
        EXPECT_EQ(textOf(*shownRows[0], "medalsWhen"), each.then);
        const bool pictured = each.language == LocalizationManager::kLanguageEnglish ||
                              each.language == LocalizationManager::kLanguageGerman;
        if (pictured) savePicture(fmt::format("battle-log-medals-then-{}", each.language));
        // The inbox has to be gone before the revenge screen opens, as the next lookup takes
        // whichever dialog is active.
        inbox->close();
        frames();

        HudCreationManager::pvpPreRevengeDialog(kMainPlayer, kOpponent);
        frames(3);
        const auto revenge = DialogManager::getActive();
        ASSERT_TRUE(revenge);
        EXPECT_EQ(textOf(*revenge, "medalsNote"), each.now);
        if (pictured) savePicture(fmt::format("revenge-medals-now-{}", each.language));
        DialogManager::onAndroidBackButton();
        frames();
    }
    LocalizationManager::setLanguage(LocalizationManager::kLanguageEnglish);
}

TEST_F(BattleLogScreens, TheBeastsOfARecordAreBuiltWithoutTheirAnimations) {
    // The stage is part of the stored value and must survive the lighter way of building, because
    // the portrait depends on it.
    const Value stored = ValueMap{{"tagId", 21}, {"level", 12}, {"evolutionStage", 1}};
    const Ref<Monster> shown = Monster::objectConstructor(stored, {.noAnims = true});
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->getEvolutionStage(), 1);
    EXPECT_TRUE(shown->animClips.empty()) << "a list only shows portraits";
    // The same beast in play loads the clips of its stage.
    const Ref<Monster> playing = Monster::objectConstructor(stored);
    // The counterpart proves that this beast does have clips, so the empty list above comes from
    // the option and not from the data.
    EXPECT_FALSE(playing->animClips.empty());
}

TEST_F(BattleLogScreens, ARowTellsTheTimeSinceTheBattleInItsTwoLargestUnitsAndAwaitsItsReplay) {
    auto record = battle(5, 1, false, 1);
    // That is 90061 seconds: one day, one hour, one minute and one second. The row keeps the two
    // largest units, so it must read like 90000 seconds, and a few seconds passing during the test
    // don't change the text.
    record->m_AttackTime = static_cast<int>(now()) - (24 * 3600 + 3600 + 60 + 1);
    record->m_Finalized = false;
    PvpManager::s_BattleLog = {record};
    const auto inbox = openInbox();
    ASSERT_TRUE(inbox);
    const auto shownRows = rows(*inbox);
    ASSERT_EQ(shownRows.size(), 1U);
    EXPECT_EQ(textOf(*shownRows[0], "timeAgo"), TimeManager::secsToString(24 * 3600 + 3600, 2) + " ago");
    EXPECT_TRUE(shown(*shownRows[0], "noReplayText"));
    // A battle not settled yet hides the boxes of the party, whose place the note takes.
    for (int slot = 0; slot < 6; ++slot) EXPECT_FALSE(shown(*shownRows[0], "pet" + std::to_string(slot)));
}

// A row without a replay to tap says why, beside the opponent; a battle not settled yet says so over the party that it
// does not show. A raid that its attacker's game never finished shows the parties that set out.
TEST_F(BattleLogScreens, ARowWithoutAReplayToTapSaysWhy) {
    // One row of expectations. The reason is the key of the note beside the opponent, or null when
    // no note is due; notReady stands for the text over the party.
    struct Case {
        const char* what;
        bool finalized;
        /// None: the row carries no record at all.
        std::optional<int> version;
        const char* reason;
        bool replayEnabled;
        bool notReady;
        int beasts = 0;
    };
    // A replay can be tapped when the record has the current version, even while the battle is
    // still unsettled. Two reserved versions mark raids without a finished fight; they carry
    // parties to show but nothing to play, and any other version is refused because this game
    // can't replay it.
    const std::vector<Case> cases = {
        {"a battle of this version", true, BattleRecordData::s_CurrentVersion, nullptr, true, false},
        {"a raid that no game fought", true, protocol::kNoBattleRecordVersion, "battle_log_no_battle", false, false, 3},
        {"a battle of another version", true, BattleRecordData::s_CurrentVersion - 1, "battle_log_other_version", false,
         false},
        {"a battle not settled yet", false, BattleRecordData::s_CurrentVersion, nullptr, true, true},
        {"a raid never finished", true, protocol::kUnfinishedBattleRecordVersion, "battle_log_not_finished", false,
         false, 2},
        {"a battle settled with nothing recorded", true, std::nullopt, "battle_log_no_record", false, false},
    };
    PvpManager::s_BattleLog.clear();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        auto record = battle(static_cast<int>(i) + 1, 1, false, 1);
        record->m_Finalized = cases[i].finalized;
        // Without a version the record stays empty, which is a different case from a record that
        // can't be played: the first hides the replay button, the second shows it disabled.
        if (cases[i].version) record->m_AttackRecord = recordText(*cases[i].version, cases[i].beasts);
        PvpManager::s_BattleLog.push_back(record);
    }
    const auto inbox = openInbox();
    ASSERT_TRUE(inbox);
    const auto shownRows = rows(*inbox);
    ASSERT_EQ(shownRows.size(), cases.size());
    savePicture("battle-log-no-replay");
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        BattleAttackRecord& row = *shownRows[i];
        EXPECT_EQ(shown(row, "replayButton"), cases[i].version.has_value());
        // The enabled state is compared only where a button is due, so the value in the last case
        // is never read.
        if (cases[i].version)
            EXPECT_EQ(row.child<ButtonElement>("replayButton").m_ButtonEnabled, cases[i].replayEnabled);
        EXPECT_EQ(shown(row, "replayNote"), cases[i].reason != nullptr);
        if (cases[i].reason) EXPECT_EQ(textOf(row, "replayNote"), LocalizationManager::msg(cases[i].reason));
        EXPECT_EQ(shown(row, "noReplayText"), cases[i].notReady);
        EXPECT_EQ(beastsShown(row), cases[i].beasts);
    }
}

TEST_F(BattleLogScreens, ATabWithoutBattlesSaysSo) {
    PvpManager::s_BattleLog.clear();
    const auto inbox = openInbox();
    ASSERT_TRUE(inbox);
    // An empty log gives no rows, and the note takes their place with the wording for the defense
    // tab.
    EXPECT_TRUE(rows(*inbox).empty());
    EXPECT_TRUE(shown(*inbox, "emptyText"));
    EXPECT_EQ(textOf(*inbox, "emptyText"), LocalizationManager::msg("battle_log_empty_defense"));
    savePicture("battle-log-empty");
}

TEST_F(BattleLogScreens, TheInboxResetsTheUnseenCountAndOpensOnTheTabItIsAskedFor) {
    // A count above zero is needed here to see that opening the inbox resets it, even when it
    // opens on the mail and not on the battles.
    player().m_UnseenReplaysCount = 3;
    const auto inbox = openInbox(InboxDialog::kInboxStateMail);
    ASSERT_TRUE(inbox);
    EXPECT_EQ(player().m_UnseenReplaysCount, 0);
    // On the mail neither battle tab is selected. Tapping one selects it, and the other stays as
    // it was.
    EXPECT_EQ(tabFrame(*inbox, "defenseButton"), "deselected");
    EXPECT_EQ(tabFrame(*inbox, "offenseButton"), "deselected");
    EXPECT_FALSE(shown(*inbox, "inboxButton"));
    tap(*inbox, "offenseButton");
    EXPECT_EQ(tabFrame(*inbox, "offenseButton"), "selected");
    EXPECT_EQ(tabFrame(*inbox, "defenseButton"), "deselected");

    // Declared before the dialog is opened, since the callback writes to it by reference when the
    // inbox closes.
    bool called = false;
    inbox->close();
    HudCreationManager::inboxDialog([&called] { called = true; });
    frames(4);
    DialogManager::getActive()->onAndroidBackButton();
    EXPECT_TRUE(called) << "the callback runs as the inbox closes";
}

TEST_F(BattleLogScreens, ARevengeWithoutABattleReadyPartyIsRefusedAndWithAShieldAsksFirst) {
    const auto inbox = openInbox();
    ASSERT_TRUE(inbox);
    // No pet is in the party yet, so the attempt ends in a notice. It is closed before the second
    // attempt, so that the next active dialog is the answer to that one.
    inbox->startRevenge(9, kOpponent);
    EXPECT_EQ(textOf(*DialogManager::getActive(), "info$infoTitle"), LocalizationManager::msg("infodialog_18_title"));
    DialogManager::getActive()->close();
    frames();

    const auto pet = addPet(5);
    player().setPartySlot(3, pet->getIndex());
    // The shield still has an hour to run, so starting a revenge would break it. That is why a
    // question comes up instead of the battle.
    save().setShieldEndTime(static_cast<int>(now()) + 3600);
    inbox->startRevenge(9, kOpponent);
    const auto question = DialogManager::getActive();
    ASSERT_TRUE(question);
    EXPECT_EQ(textOf(*question, "info$infoTitle"), LocalizationManager::msg("start_pvp_break_shield_title"));
    // Battle and target are remembered before the question is answered, so the revenge can go on
    // from them after a yes.
    EXPECT_EQ(inbox->revengeBattle(), 9);
    EXPECT_EQ(inbox->revengeTarget(), kOpponent);
    tap(*question, "CancelButtonMC");
    EXPECT_EQ(inbox->revengeTarget(), kOpponent) << "declined: the revenge waits, and nothing was asked";
    // Declining leads back to the inbox, not out of it.
    EXPECT_EQ(DialogManager::getActive(), Ref<Dialog>(inbox));
}

TEST_F(BattleLogScreens, TheReportCountsEveryRowThoughItShowsFewerAndHidesThoseItLacks) {
    std::vector<Ref<BattleLogRecordVO>> records;
    int total = 0;
    for (int i = 0; i < 5; ++i) {
        // Stars alternate, so three of the five raids were lost and two held. The total is summed
        // over all five, including those for which the report has no row.
        records.push_back(battle(10 + i, 1, false, i % 2 == 0 ? 1u : 0u));
        total += PvpManager::getMedalsDeltaFromRecord(*records.back());
    }
    HudCreationManager::loginBattleReportDialog(records);
    frames(3);
    const auto report = refCast<LoginBattleReportDialog>(DialogManager::getActive());
    ASSERT_TRUE(report);
    EXPECT_EQ(report->totalMedals(), total);
    savePicture("battle-report");
    // This button leads from the report to the battle log, so the active dialog has to be an inbox
    // afterwards.
    tap(*report, "BattleLogButtonMC");
    frames(3);
    const auto inbox = refCast<InboxDialog>(DialogManager::getActive());
    ASSERT_TRUE(inbox) << "the battle log replaces the report";
    inbox->close();
    frames();

    // With a single battle the first row is filled and the second has nothing to show.
    HudCreationManager::loginBattleReportDialog({records[0]});
    frames(3);
    const auto shorter = refCast<LoginBattleReportDialog>(DialogManager::getActive());
    ASSERT_TRUE(shorter);
    EXPECT_TRUE(shown(*shorter, "player0"));
    EXPECT_FALSE(shown(*shorter, "player1")) << "a row without a battle hides";
}

// A row that gave only the raider's name and a medal figure left the player to guess whether the homeworld held.
TEST_F(BattleLogScreens, EachReportRowSaysWhetherTheHomeworldHeldAndHowMuchLunarWasTaken) {
    const auto held = battle(30, 1, false, 0);
    // Replaces the 1500 that battle() sets, so the row must show "0" rather than leave the figure
    // out. The other raid has a value above a thousand to show the separator.
    held->m_LunarStolen = 0;
    const auto lost = battle(31, 1, false, 1 | 4);
    lost->m_LunarStolen = 12345;
    HudCreationManager::loginBattleReportDialog({held, lost});
    frames(3);
    const auto report = refCast<LoginBattleReportDialog>(DialogManager::getActive());
    ASSERT_TRUE(report);
    // The rows are numbered from 0 in the order of the records handed over, so the raid that was
    // held is player0.
    auto& first = report->child<LoginBattleReportObject>("player0");
    auto& second = report->child<LoginBattleReportObject>("player1");
    EXPECT_EQ(textOf(first, "info$result"), LocalizationManager::msg("battle_report_held"));
    EXPECT_EQ(textOf(first, "info$lunarTaken"), "0");
    EXPECT_EQ(textOf(first, "info$medalDelta"), std::to_string(PvpManager::getMedalsDeltaFromRecord(*held)));
    EXPECT_EQ(textOf(second, "info$result"), LocalizationManager::msg("battle_report_lost"));
    EXPECT_EQ(textOf(second, "info$lunarTaken"), "12,345");
    savePicture("battle-report-results");
}

TEST_F(BattleLogScreens, TheStarDateStartsWithTheMonthAndTakesTheHourOfTwelve) {
    // Repeated so that the month and the hour have to come out right each time, whatever the rest
    // of the date holds.
    for (int round = 0; round < 20; ++round) {
        // Months count from 0, so 11 is December and the date starts with 12.
        const std::string december = LoginBattleReportDialog::starDateAt(11, 23);
        ASSERT_TRUE(december.starts_with("12")) << december;
        const std::string july = LoginBattleReportDialog::starDateAt(6, 15);
        ASSERT_EQ(july.front(), '7');
        const auto dot = july.find('.');
        ASSERT_NE(dot, std::string::npos);
        // The digit just before the dot is the end of the hour on a twelve-hour clock: 15 - 12 =
        // 3.
        EXPECT_EQ(july[dot - 1], '3') << july;
    }
}

TEST_F(BattleLogScreens, AShareSendsTheMessageAsTypedOrNothingForThePromptAndReportsOnce) {
    const auto record = battle(20, 1, false, 1);
    // Outlives both dialogs, whose callbacks add to it by reference: 1 for a confirmed share and 0
    // for a cancelled one. Keeping one list for both shows that neither dialog reports twice.
    std::vector<int> results;
    const auto open = [&] {
        HudCreationManager::shareReplayMessageDialog(*record,
                                                     [&results](DialogResult result) { results.push_back(result); });
        frames(2);
        return refCast<ShareReplayMessageDialog>(DialogManager::getActive());
    };
    auto dialog = open();
    ASSERT_TRUE(dialog);
    // The field shows a prompt until something is typed. The message must come back empty then, or
    // the prompt itself would be sent.
    EXPECT_EQ(dialog->message(), "") << "the prompt is no message";
    tap(*dialog, "ConfirmButtonMC");
    EXPECT_THAT(results, testing::ElementsAre(1));

    dialog = open();
    ASSERT_TRUE(dialog);
    auto& input = dialog->child<HudText>("input");
    input.setText(std::string(150, 'a'));
    EXPECT_LE(input.getText().size(), 150U);
    // Typed text is passed on with its blanks at both ends; nothing is trimmed.
    input.setText("  well fought  ");
    EXPECT_EQ(dialog->message(), "  well fought  ") << "blanks stay";
    EXPECT_EQ(textOf(*dialog, "fauxInput").empty(), false);
    tap(*dialog, "CancelButtonMC");
    EXPECT_THAT(results, testing::ElementsAre(1, 0));
}

}  // namespace
}  // namespace driftkin
