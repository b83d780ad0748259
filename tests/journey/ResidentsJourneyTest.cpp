// A new player alone on the server meets the server's own players within the first hour: one of them raids the
// homeworld while the player is away, which the return reports and the defence log offers to revenge, or while the
// player keeps playing; their alliance takes the player in; and they talk in the alliance's chat and in the world chat.

#include "engine/objects/Tile.h"
#include "game/GameLoader.h"
#include "game/battle/BattleRecordData.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/BattleAttackRecord.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/alliances/AllianceScrollCollection.h"
#include "game/hud/dialog/alliances/MyAlliancePanel.h"
#include "game/hud/dialog/missions/SetPlayerNameDialog.h"
#include "game/hud/dialog/raids/InboxDialog.h"
#include "game/hud/dialog/social/ChatPanels.h"
#include "game/hud/dialog/social/ChatScrollCollection.h"
#include "game/hud/dialog/social/GlobalChatScrollCollection.h"
#include "game/hud/main/MainHud.h"
#include "game/hud/social/ChatWindow.h"
#include "game/player/Player.h"
#include "game/screen/Game.h"
#include "managers/DialogManager.h"
#include "managers/alliances/AllianceManager.h"
#include "managers/alliances/AllianceMessageVO.h"
#include "managers/alliances/AllianceVO.h"
#include "managers/buildings/BuildingDataVO.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/data/LocalizationManager.h"
#include "managers/raids/BattleLogRecordVO.h"
#include "managers/raids/PvpManager.h"
#include "managers/social/ChatMessageVO.h"
#include "platform/core/Clock.h"
#include "platform/desktop/Application.h"
#include "platform/services/NativeAlert.h"
#include "server/core/Database.h"
#include "support/game/AllianceSteps.h"
#include "support/game/Journey.h"
#include "support/game/JourneyScreen.h"

namespace driftkin::test {
namespace {

constexpr int kRaidLevel = 10;
/// The comm tower's repair, and some.
constexpr int kEnoughForTheTower = 60000;
constexpr std::int64_t kQuarterOfAnHour = 15 * 60'000;
constexpr std::int64_t kHour = 60 * 60'000;
/// The alliance's board is fetched every five seconds, the world chat as often.
constexpr std::chrono::seconds kChatPoll{6};

class ResidentsJourney : public Journey {
protected:
    ResidentsJourney() { m_LivelyResidents = true; }

    std::set<std::int64_t> residents() {
        std::set<std::int64_t> ids;
        onServer([&](server::Context& context) {
            for (const Value& row : context.db.rows("SELECT player_id FROM residents"))
                ids.insert(row["player_id"].asInt64());
        });
        return ids;
    }

    /// The species of the player's party as the save keeps it, slot by slot.
    std::vector<int> partySpecies(std::int64_t playerId) {
        std::vector<int> species;
        onServer([&](server::Context& context) {
            std::map<int, int> byIndex;
            for (const auto& [path, pet] : context.saves.elements(playerId, "pets"))
                byIndex[pet["index"].asInt()] = pet["tagId"].asInt();
            for (const Value& index : context.saves.record(playerId)["party"].list())
                if (byIndex.contains(index.asInt())) species.push_back(byIndex[index.asInt()]);
        });
        return species;
    }

    /// Whether the report of a raid stands in front, once the player has read away the notices of the start that come
    /// first.
    static bool reportShowsAfterTheNotices() {
        runUntil([] { return DialogManager::getDialogByType<LoginBattleReportDialog>() != nullptr; });
        const auto report = DialogManager::getDialogByType<LoginBattleReportDialog>();
        for (int notice = 0; notice < 10 && !DialogManager::isActive(*report); ++notice) {
            runFor(2000);
            if (!DialogManager::isActive(*report)) DialogManager::onAndroidBackButton();
        }
        return DialogManager::isActive(*report);
    }

    /// The report's button opens the defence log, which shows the raid's row.
    void openTheDefenceLogFromTheReport() {
        tap(*DialogManager::getDialogByType<LoginBattleReportDialog>(), "BattleLogButtonMC");
        runUntil([] {
            const auto inbox = DialogManager::getDialogByType<InboxDialog>();
            return inbox && inbox->findChild<BattleAttackRecord>(BattleAttackRecord::kSymbol);
        });
        runFor(1000);
    }
    /// A player just after the tutorial, on the server at the level at which raids open; gives the player's id.
    std::int64_t playerAtTheRaidLevel() {
        Save::afterTutorial().withLunar(kEnoughForTheTower).prepare(*this);
        std::int64_t me = 0;
        onServer([&me](server::Context& context) {
            me = context.db.value("SELECT player_id FROM devices").asInt64();
            context.saves.setFields(me, {}, ValueMap{{"level", kRaidLevel}});
        });
        return me;
    }
};

TEST_F(ResidentsJourney, ANewPlayerAloneIsRaidedWithinTheHourJoinsTheirAllianceAndReadsThemInTheChats) {
    const std::int64_t began = Clock::millis();
    // A new player plays the tutorial, grows to the level at which raids open and closes the game.
    const std::int64_t me = playerAtTheRaidLevel();
    onServer([me](server::Context& context) { context.players.setName(me, "Ann"); });
    const std::set<std::int64_t> theirs = residents();

    // A quarter of an hour later the player is back, and hears what happened meanwhile.
    Clock::advance(kQuarterOfAnHour);
    runUntil(&Journey::playing);
    runUntil([] { return DialogManager::getDialogByType<LoginBattleReportDialog>() != nullptr; });
    EXPECT_LT(Clock::millis() - began, kHour) << "within the first hour";
    ASSERT_TRUE(reportShowsAfterTheNotices());
    savePicture("residents-raid-report");
    openTheDefenceLogFromTheReport();
    savePicture("residents-defence-log");
    const auto row =
        DialogManager::getDialogByType<InboxDialog>()->findChild<BattleAttackRecord>(BattleAttackRecord::kSymbol);
    EXPECT_TRUE(row->child<ButtonElement>("revengeButton").getDisplay()->visible()) << "the raid may be revenged";
    const auto& log = PvpManager::s_BattleLog;
    ASSERT_FALSE(log.empty());
    EXPECT_TRUE(theirs.contains(log.front()->m_AttackerId)) << "one of the server's own players raided";
    // The row shows the raider's party, and offers no replay of a battle that no game fought.
    const Ref<BattleRecordData> record = BattleRecordData::toRecord(log.front()->m_AttackRecord);
    ASSERT_TRUE(record) << "the raid's record names its parties";
    std::vector<int> shownSpecies;
    for (const Value& beast : record->m_PlayerMonsters)
        if (beast.isMap()) shownSpecies.push_back(beast["tagId"].asInt());
    EXPECT_EQ(shownSpecies, partySpecies(log.front()->m_AttackerId));
    const auto& replay = row->child<ButtonElement>("replayButton");
    EXPECT_TRUE(replay.getDisplay()->visible());
    EXPECT_FALSE(replay.m_ButtonEnabled);
    const auto& note = row->child<HudText>("replayNote");
    EXPECT_TRUE(note.getDisplay()->visible()) << "the grey button says why";
    EXPECT_EQ(note.textField().text(), LocalizationManager::msg("battle_log_no_battle"));
    dismissDialogs();

    // The comm tower, once repaired, lists their alliances, which take the player in at once.
    journey::openTheAllianceScreen(*this, "Ann");
    savePicture("residents-alliances");
    tap(AllianceScrollCollection::kRowSymbol).wait(std::chrono::seconds(2));
    tap(MyAlliancePanel::kJoinButton).tap("OkButtonMC").wait(std::chrono::seconds(2));
    // Their alliances are open: the request lets the player in at once, with no wait for an answer.
    ASSERT_TRUE(AllianceManager::playerAlliance) << "their alliance takes the player in";
    savePicture("residents-alliance-joined");
    readNotices();
    EXPECT_GT(AllianceManager::playerAlliance->trophies, 0) << "its medals are its members'";
    dismissDialogs();

    // In the chat window, the alliance's board and the world chat both hold their words.
    const Ref<ChatWindow> window = journey::mainHud()->findChild<ChatWindow>(ChatWindow::kSymbol);
    ASSERT_TRUE(window);
    tap("ChatButton");
    wait(kChatPoll);
    ASSERT_TRUE(window->isActivePanel(ChatWindow::kChatPanelAlliance));
    bool boardSpoke = false;
    for (const auto& message : window->allianceChatPanel()->list().shownMessages())
        boardSpoke = boardSpoke || theirs.contains(message->m_AuthorId);
    EXPECT_TRUE(boardSpoke) << "a resident member speaks on the board";
    savePicture("residents-alliance-chat");
    tap(*window, "GlobalChatButtonMC");
    wait(kChatPoll);
    ASSERT_TRUE(window->isActivePanel(ChatWindow::kChatPanelGlobal));
    const auto world = window->globalChatPanel()->list().shownMessages();
    ASSERT_FALSE(world.empty());
    EXPECT_TRUE(theirs.contains(world.front()->m_AuthorId));
    savePicture("residents-world-chat");
}

TEST_F(ResidentsJourney, ANewPlayerWhoPlaysAnHourWithoutLeavingIsRaidedMeanwhileAndReadsItInTheDefenceLog) {
    // The player grows to the level at which raids open, and plays on without leaving the game.
    constexpr std::int64_t kHandMoves = 20'000;
    const std::int64_t began = Clock::millis();
    const std::int64_t me = playerAtTheRaidLevel();
    const std::set<std::int64_t> theirs = residents();
    runUntil(&Journey::playing);
    const auto raidsOnMe = [this, me] {
        int count = 0;
        onServer([&](server::Context& context) {
            count = context.db.value("SELECT COUNT(*) FROM raid_battles WHERE defender_id = ?", me).asInt();
        });
        return count;
    };
    ASSERT_EQ(raidsOnMe(), 0) << "the start made no raid: the player has not been away";
    // The game asks whether a raid comes only while nothing stands open on the homeworld: the player reads what the
    // start shows first.
    dismissDialogs();

    // The hand on the mouse keeps the game from going idle; the notice of the reload that the raid brings is read.
    std::vector<std::string> notices;
    Application& application = Application::current();
    while (raidsOnMe() == 0 && Clock::millis() - began < kHour) {
        runFor(kHandMoves);
        application.pointerMove({double(100 + (Clock::millis() / kHandMoves) % 2), 100});
    }
    ASSERT_EQ(raidsOnMe(), 1) << "one of them raided within the hour";
    runUntil([&] {
        if (const Ref<NativeAlert> alert = NativeAlert::current()) {
            notices.push_back(alert->options().message);
            alert->press(0);
        }
        return GameLoader::errorFlags() == GameLoader::kFlagsNoError && playing();
    });
    EXPECT_THAT(notices, testing::ElementsAre(LocalizationManager::msg(PvpManager::kRaidedWhilePlayingTag)))
        << "the reload comes at once, with a notice that says why";

    // The reloaded game shows the raid in the defence log, with the lunar that it took gone from the vaults.
    std::int64_t storedLunar = 0;
    onServer([&](server::Context& context) { storedLunar = context.saves.record(me)["currency"].asInt64(); });
    EXPECT_EQ(Player::player->currency(), storedLunar) << "the game holds what the raid left";
    ASSERT_TRUE(reportShowsAfterTheNotices());
    openTheDefenceLogFromTheReport();
    savePicture("residents-defence-log-in-play");
    const auto& log = PvpManager::s_BattleLog;
    ASSERT_FALSE(log.empty());
    EXPECT_TRUE(theirs.contains(log.front()->m_AttackerId)) << "one of the server's own players raided";
    EXPECT_TRUE(DialogManager::getDialogByType<InboxDialog>()
                    ->findChild<BattleAttackRecord>(BattleAttackRecord::kSymbol)
                    ->child<ButtonElement>("revengeButton")
                    .getDisplay()
                    ->visible())
        << "the raid may be revenged";
}

/// A player whose device speaks German.
class ResidentsJourneyInGerman : public ResidentsJourney {
protected:
    ResidentsJourneyInGerman() { m_Language = "de"; }
};

// Their alliances are the game's own: the list describes them in the player's language.
TEST_F(ResidentsJourneyInGerman, TheirAlliancesAreDescribedInThePlayersLanguage) {
    const std::int64_t me = playerAtTheRaidLevel();
    onServer([me](server::Context& context) { context.players.setName(me, "Ann"); });
    runUntil(&Journey::playing);
    readNotices();
    dismissDialogs();
    journey::openTheAllianceScreen(*this, "Ann");
    savePicture("residents-alliances-de");
    std::vector<int> theirs;
    onServer([&](server::Context& context) {
        for (const Value& row : context.db.rows("SELECT alliance_id FROM resident_alliances"))
            theirs.push_back(row["alliance_id"].asInt());
    });
    std::vector<std::string> described;
    for (const int id : theirs) {
        const Ref<AllianceVO> alliance = AllianceManager::getCachedAlliance(id);
        described.push_back(alliance ? alliance->description : "");
    }
    EXPECT_THAT(described, testing::UnorderedElementsAre("Alle sind willkommen!", "Raubzüge im Morgengrauen"));
}

}  // namespace
}  // namespace driftkin::test
