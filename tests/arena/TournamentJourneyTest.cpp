// A multiplayer tournament as a player lives it, by taps on the real server: registration with a party, the pool
// drawn with the server's own players, a battle fought to its end dialog, and the reward at the event's end.

#include "engine/objects/Pet.h"
#include "game/battle/Battle.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/arena/EndModeBattleDialogs.h"
#include "game/hud/dialog/arena/MPTournamentPoolElements.h"
#include "game/hud/dialog/arena/MPTournamentRegisterElements.h"
#include "game/hud/dialog/arena/TournamentDialog.h"
#include "game/hud/dialog/arena/TournamentMultiplayerInfoDialog.h"
#include "game/hud/dialog/arena/TournamentRewardDialog.h"
#include "game/hud/dialog/battle/PlayerPreBattleDialogs.h"
#include "game/hud/dialog/battle/SpaceshipDialog.h"
#include "game/hud/dialog/missions/SetPlayerNameDialog.h"
#include "game/hud/dialog/options/ConfirmationDialogExitAndroid.h"
#include "game/player/Player.h"
#include "game/screen/Game.h"
#include "managers/DialogManager.h"
#include "managers/arena/MPTournamentManager.h"
#include "managers/arena/TournamentPlayer.h"
#include "managers/arena/TournamentPool.h"
#include "platform/core/Clock.h"
#include "platform/display/Events.h"
#include "server/core/Database.h"
#include "server/core/Players.h"
#include "server/saves/SaveStore.h"
#include "support/game/Journey.h"

namespace driftkin::test {
namespace {

constexpr std::int64_t kDay = 86400;
constexpr int kTournamentLevel = 25;
constexpr int kParty = 6;
// As the server's tournament settings have them.
constexpr int kStartTokens = 5;
constexpr int kStartAttacks = 10;

class TournamentJourney : public Journey {
protected:
    /// The event open for registration now, as the server lists it.
    Value openEvent() {
        for (const Value& event : callAs(Player::player->playerID, "getTournamentInfo")[1].list())
            if (event["status"].asInt() == MPTournamentManager::kTournamentStatusRegistrationOpen) return event;
        return {};
    }

    /// Lets the days go by until the open event is of common beasts without a party rule, as the player's are.
    Value waitForACommonEvent() {
        for (int day = 0; day < 12; ++day) {
            const Value event = openEvent();
            if (event["rarity"].asText() == "common" && event["restrict_id"].asInt() == 0) return event;
            Clock::advance(kDay * 1000);
        }
        return {};
    }

    /// The player comes back at that server time: the game, left alone so long, says so and is answered, and then
    /// starts afresh.
    void comeBackAt(std::int64_t seconds) {
        if (Clock::epochMillis() < seconds * 1000) Clock::advance((seconds + 1) * 1000 - Clock::epochMillis());
        wait(std::chrono::seconds(2));
        restart();
        // The tournaments are reloaded from the server once a minute.
        wait(std::chrono::seconds(61));
    }

    /// The player's row in the server's pool of the event.
    Value ownRow() {
        const std::int64_t me = Player::player->playerID;
        Value row;
        onServer([&](server::Context& context) {
            row = context.db.row(
                "SELECT m.*, COALESCE(d.medals, 0) AS medals FROM tournament_members m "
                "LEFT JOIN tournament_medals d ON d.player_id = m.player_id AND d.rarity = 'common' "
                "WHERE m.player_id = ? ORDER BY m.pool_id DESC",
                me);
        });
        return row;
    }

    /// The tournament window, as the arena's button opens it. (Buying and building the arena is a journey of its
    /// own.)
    static void openTheArena() {
        HudCreationManager::tournamentDialog();
        runUntil([] { return window() != nullptr; });
    }

    static Ref<TournamentDialog> window() { return DialogManager::getDialogByType<TournamentDialog>(); }

    /// Backs out of the tournament window to the homeworld.
    static void leaveTheWindow() {
        for (int press = 0; press < 5 && window() && !window()->isClosed(); ++press) {
            DialogManager::onAndroidBackButton();
            runFor(500);
        }
        ASSERT_FALSE(window() && !window()->isClosed());
    }

    static Point middleOf(const HudElement& widget) {
        const Rect bounds = widget.getDisplay()->getBounds(nullptr);
        return {bounds.x + bounds.width / 2, bounds.y + bounds.height / 2};
    }

    /// Pulls the list's first beast into each empty slot of the party editor, as a player drags them.
    static void fillTheParty(SpaceshipDialog& editor) {
        for (int slot = 0; slot < kParty; ++slot) {
            const auto place = editor.findChild<HudElement>("party" + std::to_string(slot));
            if (!place || place->getObject<Pet>(HudValueNames::kValuePet)) continue;
            const Rect list = editor.child("petList").getDisplay()->getBounds(nullptr);
            drag({list.x + list.width / 2, list.y + 60}, middleOf(*place));
        }
    }

    /// A step of the set-up that the test cannot go on without.
    static void require(bool holds, const std::string& what) {
        if (!holds) throw std::runtime_error("not so: " + what);
    }

    /// A player with a party of six at the tournament's level registers it for the next event of common beasts, by
    /// taps in the arena's window; gives the event.
    Value registerForACommonEvent() {
        // Five of the starter's kin, housed as the habitats allow; the starter itself has grown to the tournament's
        // level in the stored save, as the server's own tools would set it.
        start(Save::afterTutorial().withLunar(10000).withStarterKin(kParty - 1, kTournamentLevel));
        const std::int64_t me = Player::player->playerID;
        const int starter = Player::player->pets.front()->getIndex();
        onServer([me, starter](server::Context& context) {
            for (const auto& [path, pet] : context.saves.elements(me, "pets"))
                if (pet["index"].asInt() == starter)
                    context.saves.setFields(me, path, ValueMap{{"level", kTournamentLevel}});
            context.players.requireReload(me);
        });
        const Value event = waitForACommonEvent();
        if (event.isNull()) ADD_FAILURE() << "a common event without a rule opens within the days";
        if (event.isNull()) return event;
        comeBackAt(event["registration_started_at"].asInt64());
        // Registration: the window's register button asks for the party that will defend in the event.
        openTheArena();
        runFor(1000);
        if (window()->mode() != TournamentDialog::kModeMultiplayer) tap(TournamentDialog::kMultiplayerButton);
        // Others will see the player in the pool: the game asks for a name first.
        if (DialogManager::getDialogByType<SetPlayerNameDialog>())
            type(SetPlayerNameDialog::kInput, "Wren").tap(SetPlayerNameDialog::kConfirmButton);
        settle();
        runFor(1000);
        savePicture("tournament-register");
        tap(MPTournamentRegisterElements::kRegisterButton);
        {
            const auto party = editor();
            fillTheParty(*party);
            savePicture("tournament-register-party");
            tap(*party, "ConfirmButtonMC");
        }
        settle();
        runFor(1000);
        EXPECT_TRUE(MPTournamentManager::isRegistered(event["id"].asInt()));
        EXPECT_FALSE(callAs(me, "getTournamentRegistrationInfo")[1].list().empty()) << "the server holds the entry";
        leaveTheWindow();
        return event;
    }

    /// When that event starts, the player picks one of the server's own players in the pool and starts a battle
    /// against it, with the same party; gives the opponent's id.
    std::int64_t startABattleWithAResident(const Value& event) {
        const std::int64_t me = Player::player->playerID;
        // The event starts: the player is drawn into a pool with the server's own players.
        comeBackAt(event["started_at"].asInt64());
        openTheArena();
        runFor(2000);
        require(window()->mode() == TournamentDialog::kModeMultiplayer, "the window shows the multiplayer event");
        auto& panel = window()->child<MPTournamentPoolElements>(MPTournamentPoolElements::kSymbol);
        require(panel.getDisplay()->visible(), "the pool is shown");
        auto& players = panel.child<MPTournamentScrollCollection>(MPTournamentScrollCollection::kSymbol);
        require(players.rowCount() >= 2U, "the pool holds the player and residents");
        savePicture("tournament-pool");
        Ref<MPTournamentScrollItem> resident;
        for (const auto& row : players.rows()) {
            const auto item = players.rowWidget<MPTournamentScrollItem>(*row);
            if (item && item->getObject<TournamentPlayer>(HudValueNames::kValuePlayer)->m_PlayerId != me) {
                resident = item;
                break;
            }
        }
        require(resident != nullptr, "a resident is in the pool");
        const std::int64_t enemyId = resident->getObject<TournamentPlayer>(HudValueNames::kValuePlayer)->m_PlayerId;
        tap(*resident);
        runUntil([] {
            return refCast<TournamentMultiplayerInfoDialog>(MPTournamentScrollItem::s_CurrentDialog.lock()) != nullptr;
        });
        runFor(1000);
        const auto card = refCast<TournamentMultiplayerInfoDialog>(MPTournamentScrollItem::s_CurrentDialog.lock());
        savePicture("tournament-card");
        tap(*card, TournamentMultiplayerInfoDialog::kBattleButton);

        // The party for the battle, then the pre-battle dialog, whose start charges the attack.
        {
            const auto party = editor();
            fillTheParty(*party);
            savePicture("tournament-battle-party");
            tap(*party, "ConfirmButtonMC");
        }
        runUntil([] { return DialogManager::getDialogByType<MPPreBattleDialog>() != nullptr; });
        const auto preBattle = DialogManager::getDialogByType<MPPreBattleDialog>();
        runUntil([&] { return DialogManager::isActive(*preBattle); });
        runFor(1000);
        savePicture("tournament-pre-battle");
        tap(*preBattle, MPPreBattleDialog::kStartButton);
        runUntil([] { return Game::gameMode() == GameMode::GAME_MODE_BATTLE; });
        return enemyId;
    }

    static Ref<SpaceshipDialog> editor() {
        runUntil([] { return DialogManager::getDialogByType<SpaceshipDialog>() != nullptr; });
        const auto dialog = DialogManager::getDialogByType<SpaceshipDialog>();
        runUntil([&] { return DialogManager::isActive(*dialog); });
        return dialog;
    }
};

TEST_F(TournamentJourney, APlayerRegistersFightsAResidentToTheEndDialogAndCollectsTheRewardOnce) {
    const Value event = registerForACommonEvent();
    ASSERT_FALSE(event.isNull());
    const std::int64_t enemyId = startABattleWithAResident(event);
    const int winElo = MPTournamentManager::s_WinElo;
    const int loseElo = MPTournamentManager::s_LoseElo;
    EXPECT_GT(winElo, 0);
    EXPECT_EQ(ownRow()["attacks"].asInt(), kStartAttacks - 1) << "the start charged one attack";
    savePicture("tournament-battle");

    Game::getInstance()->setBattleStyle(Player::kBattleStyleAuto);
    for (int minute = 0; minute < 10 && Game::gameMode() == GameMode::GAME_MODE_BATTLE; ++minute) runFor(60 * 1000);
    runUntil([] { return DialogManager::getDialogByType<EndMPTournamentBattleDialog>() != nullptr; });
    const auto end = DialogManager::getDialogByType<EndMPTournamentBattleDialog>();
    for (int notice = 0; notice < 5 && !DialogManager::isActive(*end); ++notice) {
        DialogManager::onAndroidBackButton();
        runFor(500);
    }
    runFor(1000);
    savePicture("tournament-battle-end");
    const bool won = end->isVictory();
    EXPECT_EQ(end->child<HudText>("elo").textField().text(), std::to_string(winElo));
    EXPECT_EQ(end->child<HudText>("defeat_elo").textField().text(), std::to_string(std::min(-loseElo, 0)))
        << "a player with no medals loses none";

    // The server moved the token and the medals as announced.
    settle();
    const Value mine = ownRow();
    EXPECT_EQ(mine["token"].asInt(), won ? kStartTokens + 1 : kStartTokens - 1);
    EXPECT_EQ(mine["medals"].asInt(), won ? winElo : 0);
    Value enemy;
    onServer([&](server::Context& context) {
        enemy = context.db.row("SELECT * FROM tournament_members WHERE player_id = ? AND pool_id = ?", enemyId,
                               mine["pool_id"]);
    });
    EXPECT_EQ(enemy["token"].asInt(), won ? kStartTokens - 1 : kStartTokens + 1);

    tap(*end, "DoneButtonMC");
    runUntil([] { return window() != nullptr && Game::gameMode() == GameMode::GAME_MODE_PLAY; });
    runFor(2000);
    savePicture("tournament-after-battle");
    const auto pool = MPTournamentManager::getPool(mine["pool_id"].asInt());
    ASSERT_TRUE(pool);
    ASSERT_TRUE(pool->m_Player);
    EXPECT_EQ(pool->m_Player->getTokens(), mine["token"].asInt()) << "the window shows the server's figures";
    EXPECT_EQ(pool->m_Player->getAttacks(), kStartAttacks - 1);
    EXPECT_EQ(pool->getBattles().size(), 1U);
    leaveTheWindow();

    // At the event's end the reward dialog comes to the homeworld; collecting grants once.
    comeBackAt(event["finished_at"].asInt64());
    runUntil([] { return DialogManager::getDialogByType<TournamentRewardDialog>() != nullptr; });
    const auto reward = DialogManager::getDialogByType<TournamentRewardDialog>();
    runUntil([&] { return DialogManager::isActive(*reward); });
    runFor(1000);
    savePicture("tournament-reward");
    const int lunar = Player::player->getGameVar("currency");
    tap(*reward, TournamentRewardDialog::kCollectButton);
    settle();
    runFor(2000);
    EXPECT_EQ(ownRow()["collected"].asInt(), 1);
    const int granted = Player::player->getGameVar("currency") - lunar;
    EXPECT_GT(granted, 0) << "the place's lunar";
    restart();
    wait(std::chrono::seconds(61));
    EXPECT_FALSE(DialogManager::getDialogByType<TournamentRewardDialog>()) << "collected once";
    EXPECT_EQ(Player::player->getGameVar("currency"), lunar + granted) << "granted once, and kept";
}

// The server counts a tournament battle's time on its own clock, so the quit question does not hold it: Escape in the
// battle asks, the battle goes on behind the question to its end and is reported, and the question waits for its
// answer; after a no the results show what the server banked.
TEST_F(TournamentJourney, ABattleThatTheQuitQuestionComesDuringRunsOnBehindItAndIsBanked) {
    const Value event = registerForACommonEvent();
    ASSERT_FALSE(event.isNull());
    startABattleWithAResident(event);
    const int tokens = ownRow()["token"].asInt();
    Game::getInstance()->setBattleStyle(Player::kBattleStyleAuto);
    const Ref<Battle> battle = Game::getInstance()->m_Battle;
    ASSERT_TRUE(battle);

    pressEscape();
    const auto question = refCast<ConfirmationDialogExitAndroid>(DialogManager::getActive());
    ASSERT_TRUE(question) << "Escape asks";
    for (int minute = 0; minute < 10 && Game::gameMode() == GameMode::GAME_MODE_BATTLE; ++minute) runFor(60 * 1000);
    EXPECT_NE(Game::gameMode(), GameMode::GAME_MODE_BATTLE) << "the battle stood still behind the question";
    EXPECT_TRUE(DialogManager::isActive(*question)) << "the question still waits for its answer";
    settle();
    const int banked = ownRow()["token"].asInt();
    EXPECT_NE(banked, tokens) << "the battle's end was not reported behind the question";
    savePicture("tournament-quit-question-after-the-battle");

    pressEscape();
    EXPECT_FALSE(DialogManager::getDialogByType<ConfirmationDialogExitAndroid>()) << "Escape again is a no";
    runUntil([] { return DialogManager::getDialogByType<EndMPTournamentBattleDialog>() != nullptr; });
    const auto end = DialogManager::getDialogByType<EndMPTournamentBattleDialog>();
    EXPECT_EQ(banked, end->isVictory() ? tokens + 1 : tokens - 1) << "the results show what the server banked";
    EXPECT_EQ(battle->isVictory(), end->isVictory());
}

}  // namespace
}  // namespace driftkin::test
