// The server's tournaments: its schedule, registration, pools, battles and rewards, on the real server and its data.

#include <gmock/gmock.h>

#include "engine/objects/Pet.h"
#include "engine/saves/VEZObject.h"
#include "engine/tags/MonsterTag.h"
#include "game/Globals.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudManager.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/dialog/ConfirmationDialogSimple.h"
#include "game/hud/dialog/arena/MPTournamentPoolElements.h"
#include "game/hud/dialog/arena/MPTournamentRegisterElements.h"
#include "game/hud/dialog/arena/TournamentDialog.h"
#include "game/hud/dialog/arena/TournamentImages.h"
#include "game/hud/dialog/arena/TournamentMultiplayerInfoDialog.h"
#include "game/hud/dialog/battle/PlayerPreBattleDialogs.h"
#include "game/hud/dialog/battle/SpaceshipDialog.h"
#include "game/hud/dialog/tutorial/TutorialDialog.h"
#include "game/player/Player.h"
#include "managers/DialogManager.h"
#include "managers/arena/MPTournamentManager.h"
#include "managers/arena/TournamentEvent.h"
#include "managers/arena/TournamentPlayer.h"
#include "managers/arena/TournamentPool.h"
#include "managers/arena/TournamentRestrictionTag.h"
#include "managers/beasts/MonsterManager.h"
#include "managers/beasts/MonsterRarityManager.h"
#include "managers/beasts/MonsterRarityTagVO.h"
#include "managers/network/TimeManager.h"
#include "managers/notifications/LocalNotificationManager.h"
#include "managers/saves/SaveDataManager.h"
#include "managers/tutorial/TutorialManager.h"
#include "managers/tutorial/TutorialTag.h"
#include "platform/core/Clock.h"
#include "platform/core/Unicode.h"
#include "platform/services/LocalNotifier.h"
#include "support/game/OnlineTest.h"
#include "support/game/RulesTest.h"
#include "support/game/ScreenTest.h"

namespace driftkin {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// As content/server/tournaments.yaml has them.
constexpr std::int64_t kFirstRegistration = 1767225600;
// Event times are in seconds, while Clock works in milliseconds, so a jump of whole days is
// written as days * kDay * 1000.
constexpr std::int64_t kDay = 86400;
// The loser of a battle hands one token to the winner, so five defeats in a row take a new member
// from 5 to 0, where nobody may attack them any more.
constexpr int kStartTokens = 5;
// Each charged attack takes one of these, whether it is then won or lost.
constexpr int kStartAttacks = 10;
// The medals at stake between two players who have none yet: 15 to win and -15 to lose. The stakes
// shift as soon as one of them pulls ahead.
constexpr int kSwing = 15;
// Also used by giveTournamentBeasts as the number of species per rarity and as the number of
// copies of each species.
constexpr int kPartySize = 6;

// Tests act as players by callAs and read the raw reply lists, whose payload begins at index 1.
// Time passes only as far as a test moves the clock, and the server's schedule and draws follow on
// the next call, so the order of clock jumps and calls decides what a test sees.
class TournamentOnline : public test::OnlineTest {
protected:
    // The base class comes first because onServer needs its server. The residents are gone before
    // a test makes its first call; with them, a player alone would still get a pool and the member
    // counts expected below would not hold.
    void SetUp() override {
        test::OnlineTest::SetUp();
        // The players whom the server keeps itself enter every event; most of these tests are about others alone.
        if (!m_WithResidents) onServer([](server::Context& context) { context.db.run("DELETE FROM residents"); });
    }

    // SetUp reads this once, so a fixture that wants the residents has to set it in its
    // constructor; a change in a test body comes too late.
    bool m_WithResidents = false;

    /// Another player, who has a party for a tournament of any rarity.
    std::int64_t entrant(const std::string& name) {
        const std::int64_t id = addPlayer(name);
        giveTournamentBeasts(id);
        return id;
    }

    /// Six beasts at the tournament level of every rarity, in the player's stored save.
    void giveTournamentBeasts(std::int64_t playerId) {
        // Takes the first six species of each rarity in table order and stores six copies of each,
        // so a rarity with at least six species gives 36 beasts. That leaves enough choice for
        // events of every rarity without knowing which one is open.
        onServer([playerId](server::Context& context) {
            std::map<int, int> perRarity;
            int index = 0;
            for (const Value& species : context.data.table("MonsterManager.tagsArray").list()) {
                // The counter starts at 0 for a rarity not seen before and counts species, not
                // beasts: the sixth species reads 5 and is taken, the seventh reads 6 and is
                // skipped.
                if (perRarity[species["rarityId"].asInt()]++ >= kPartySize) continue;
                for (int copy = 0; copy < kPartySize; ++copy) {
                    // The index runs on through all species and rarities, so no two beasts share a
                    // path. For player 7 the first species fills 7/pets/0 to 7/pets/5 and the next
                    // one starts at 7/pets/6.
                    const std::string path = std::to_string(playerId) + "/pets/" + std::to_string(index++);
                    context.saves.store(playerId, {.path = path,
                                                   .pathHash = VEZObject::hashOfPath(path),
                                                   .data = ValueMap{{"level", 25}, {"tagId", species["id"]}},
                                                   .version = SaveDataManager::kVersion});
                }
            }
        });
    }

    /// The event whose registration is open now, which the schedule writes from its first read.
    Value openEvent(std::int64_t caller) {
        // The reply also lists the running event and ended ones, hence the choice by status.
        // Without an open event the result is an empty Value, not a failure.
        for (const Value& event : callAs(caller, "getTournamentInfo")[1].list())
            if (event["status"].asInt() == MPTournamentManager::kTournamentStatusRegistrationOpen) return event;
        return {};
    }

    /// Moves the clock to just after the start of that event.
    static void passStartOf(const Value& event) {
        // Advances by the difference between the wanted time and now, one second past the
        // boundary. With a start at second 1000 and the clock at 400000 ms, that is 1001 * 1000 -
        // 400000 = 601000 ms. The moment has to lie ahead, or the difference turns negative.
        Clock::advance((event["started_at"].asInt64() + 1) * 1000 - Clock::epochMillis());
    }
    static void passEndOf(const Value& event) {
        // Called before the start, this jumps over the whole event in one step, so no call reaches
        // the server while it runs.
        Clock::advance((event["finished_at"].asInt64() + 1) * 1000 - Clock::epochMillis());
    }

    // Index 1 of the reply holds the caller's pools and index 2 the member rows of all of them
    // together, each row naming its pool in tournamentPoolId.
    Value poolsOf(std::int64_t caller) { return callAs(caller, "getTournamentPoolInfo"); }

    // Looks by player alone, across all pools in the reply, so it suits tests where the caller has
    // a single pool listed. A player who is in none of them gives an empty Value.
    static Value member(const Value& poolReply, std::int64_t playerId) {
        for (const Value& row : poolReply[2].list())
            if (row["player_id"].asInt64() == playerId) return row;
        return {};
    }

    /// Registers the players in the open event and lets it start; gives the event and the first player's pool id.
    std::pair<Value, std::int64_t> poolOf(const std::vector<std::int64_t>& players) {
        // The list must not be empty, as its first player is the one asked. Everyone signs up
        // before the clock moves, because registration ends at the start, and without residents it
        // takes at least two players for a pool to be drawn.
        const Value event = openEvent(players.front());
        for (const std::int64_t player : players) callAs(player, "registerForTournamentEvent", {event["id"]});
        passStartOf(event);
        return {event, poolsOf(players.front())[1][0]["tournamentPoolId"].asInt64()};
    }

    struct SignUp {
        std::int64_t bob;
        Value event;
    };
    /// Bob, and then the main player through its own game, sign up for the open event, which is yet to start.
    SignUp signUpWithBob() {
        // The beasts have to be in the stored save before the sign-up, since the server refuses a
        // player who lacks a party for the event.
        giveTournamentBeasts(Globals::playerID);
        const std::int64_t bob = entrant("Bob");
        const Value event = openEvent(bob);
        callAs(bob, "registerForTournamentEvent", {event["id"]});
        // Unlike callAs, this goes through the game's own manager and returns before the answer is
        // in, so settle() has to follow before anything relies on the registration.
        MPTournamentManager::registerForTournament(event["id"].asInt());
        settle();
        return {bob, event};
    }

    // Plays a battle in its two steps: the charge pays for the attack and gives a battle id, and
    // the report with that id settles it. If the charge is refused, its reply is returned and
    // nothing is reported. The victory flag is seen from the side that attacks.
    Value attack(std::int64_t attacker, std::int64_t defender, std::int64_t pool, bool victory) {
        const Value charge = callAs(attacker, "tournamentChargeAttack", {defender, pool})[1];
        if (!charge["success"].asBool()) return charge;
        return callAs(attacker, "tournamentBattleVictory", {defender, pool, victory, charge["tournamentBattleId"], 1});
    }
};

// Follows one event from sign-up to draw with three players, one of whom withdraws, so that the
// pool's two members show both that registering counts and that cancelling undoes it.
TEST_F(TournamentOnline, EventsOpenOneADayAndTheRegisteredAreDrawnIntoPoolsAtTheStart) {
    const std::int64_t ann = entrant("Ann");
    const std::int64_t bob = entrant("Bob");
    const std::int64_t cid = entrant("Cid");
    const Value listed = callAs(ann, "getTournamentInfo")[1];
    ASSERT_EQ(listed.list().size(), 5U) << "the open one, the running one and three lately ended";
    const Value event = openEvent(ann);
    // Whole days since the first registration, rounded down. Two and a half days in, 216000 /
    // 86400 gives 2, so the open event has id 3 and its registration began 172800 seconds after
    // the first.
    const std::int64_t day = (Clock::epochMillis() / 1000 - kFirstRegistration) / kDay;
    EXPECT_EQ(event["id"].asInt64(), day + 1);
    EXPECT_EQ(event["registration_started_at"].asInt64(), kFirstRegistration + day * kDay);
    // Registration lasts exactly one day, so an event starts at the moment when the next one
    // opens.
    EXPECT_EQ(event["started_at"].asInt64() - event["registration_started_at"].asInt64(), kDay);

    // Index 2 of the reply announces the medals for a win, 15 while nobody has any.
    EXPECT_EQ(callAs(ann, "registerForTournamentEvent", {event["id"]})[2].asInt(), kSwing);
    callAs(bob, "registerForTournamentEvent", {event["id"]});
    callAs(cid, "registerForTournamentEvent", {event["id"]});
    callAs(cid, "tournamentCancelRegistration", {event["id"]});
    EXPECT_THAT(callAs(ann, "getTournamentRegistrationInfo")[1].list(), ElementsAre(event["id"]));
    EXPECT_THAT(callAs(cid, "getTournamentRegistrationInfo")[1].list(), IsEmpty());
    EXPECT_THAT(poolsOf(ann)[1].list(), IsEmpty()) << "no pool before the start";

    passStartOf(event);
    const Value pools = poolsOf(ann);
    ASSERT_EQ(pools[1].list().size(), 1U);
    EXPECT_EQ(pools[1][0]["tournamentId"], event["id"]);
    EXPECT_EQ(pools[1][0]["status"].asInt(), MPTournamentManager::kTournamentStatusActive);
    EXPECT_EQ(pools[2].list().size(), 2U) << "Ann and Bob; Cid took his registration back";
    EXPECT_EQ(member(pools, bob)["token"].asInt(), kStartTokens);
    EXPECT_EQ(member(pools, bob)["attacks"].asInt(), kStartAttacks);
    EXPECT_THAT(poolsOf(cid)[1].list(), IsEmpty());
    // A late sign-up is answered with a normal reply whose index 2 is null, and does not throw as
    // a missing party does.
    EXPECT_EQ(callAs(cid, "registerForTournamentEvent", {event["id"]})[2], Value()) << "too late to register";
}

TEST_F(TournamentOnline, APlayerWithoutSixBeastsOfTheRarityAtLevel25IsNotLetIn) {
    const std::int64_t eve = addPlayer("Eve");
    const Value event = openEvent(eve);
    // Eve comes from addPlayer and not from entrant, so her save has none of the tournament
    // beasts. This refusal arrives as an exception, and the next line makes sure that it left no
    // registration behind.
    EXPECT_THROW(callAs(eve, "registerForTournamentEvent", {event["id"]}), server::Refusal);
    EXPECT_THAT(callAs(eve, "getTournamentRegistrationInfo")[1].list(), IsEmpty());
}

TEST_F(TournamentOnline, ALoneRegisteredPlayerFindsTheEventClosing) {
    const std::int64_t ann = entrant("Ann");
    const Value event = openEvent(ann);
    callAs(ann, "registerForTournamentEvent", {event["id"]});
    // Nobody else signed up and the residents are deleted, so there is no opponent to draw. The
    // event then shows as closing and not as active.
    passStartOf(event);
    EXPECT_THAT(poolsOf(ann)[1].list(), IsEmpty());
    int status = 0;
    for (const Value& row : callAs(ann, "getTournamentInfo")[1].list())
        if (row["id"] == event["id"]) status = row["status"].asInt();
    EXPECT_EQ(status, MPTournamentManager::kTournamentStatusClosing);
}

TEST_F(TournamentOnline, AnEventThatEndedWhileNobodyAskedDrawsNoPools) {
    const std::int64_t ann = entrant("Ann");
    const std::int64_t bob = entrant("Bob");
    const Value event = openEvent(ann);
    callAs(ann, "registerForTournamentEvent", {event["id"]});
    callAs(bob, "registerForTournamentEvent", {event["id"]});
    // Skips start and end in one jump. Pools are drawn when somebody asks while the event runs;
    // poolOf asks right after the start, which is why its pools outlive the end and this event has
    // none.
    passEndOf(event);
    EXPECT_THAT(poolsOf(ann)[1].list(), IsEmpty());
}

TEST_F(TournamentOnline, ABattleMovesATokenAndTheAnnouncedMedalsAndIsReportedOnce) {
    const std::int64_t ann = entrant("Ann");
    const std::int64_t bob = entrant("Bob");
    const std::int64_t cid = entrant("Cid");
    const std::int64_t eve = addPlayer("Eve");
    const auto [event, pool] = poolOf({ann, bob, cid});

    EXPECT_FALSE(callAs(ann, "tournamentCanBattlePlayer", {ann, pool})[1]["success"].asBool()) << "oneself";
    EXPECT_FALSE(callAs(ann, "tournamentCanBattlePlayer", {eve, pool})[1]["success"].asBool()) << "outside the pool";
    EXPECT_FALSE(callAs(eve, "tournamentCanBattlePlayer", {ann, pool})[1]["success"].asBool()) << "not a member";
    // Asking is free: after this check and the one charge below, Ann has lost a single attack, 10
    // to 9.
    const Value check = callAs(ann, "tournamentCanBattlePlayer", {bob, pool})[1];
    EXPECT_TRUE(check["success"].asBool());
    EXPECT_EQ(check["win_elo"].asInt(), kSwing);
    EXPECT_EQ(check["lose_elo"].asInt(), -kSwing);

    // From the charge until its report Bob counts as under attack, and others are refused. The
    // report further down ends this.
    const Value charge = callAs(ann, "tournamentChargeAttack", {bob, pool})[1];
    ASSERT_TRUE(charge["success"].asBool());
    EXPECT_FALSE(callAs(cid, "tournamentCanBattlePlayer", {bob, pool})[1]["success"].asBool())
        << "Bob is being attacked by Ann";
    callAs(ann, "tournamentBattleVictory", {bob, pool, true, charge["tournamentBattleId"], 7});
    // The battle id is spent by the first report. Sending the same one again is refused, so the
    // token and the medals cannot move twice for one paid attack.
    EXPECT_THROW(callAs(ann, "tournamentBattleVictory", {bob, pool, true, charge["tournamentBattleId"], 7}),
                 server::Refusal);

    const Value after = poolsOf(ann);
    // Ann goes from 5 tokens to 6 and from 10 attacks to 9, Bob from 5 tokens to 4. The token is
    // moved between them, not made.
    EXPECT_EQ(member(after, ann)["token"].asInt(), kStartTokens + 1);
    EXPECT_EQ(member(after, ann)["attacks"].asInt(), kStartAttacks - 1);
    EXPECT_EQ(member(after, ann)["wins"].asInt(), 1);
    EXPECT_EQ(member(after, bob)["token"].asInt(), kStartTokens - 1);
    // Medals are counted apart for each rarity, in a column named after it: an event of rarity
    // common uses commonMedals.
    const std::string medals = event["rarity"].asText() + "Medals";
    EXPECT_EQ(member(after, ann)[medals].asInt(), kSwing);
    ASSERT_EQ(after[1][0]["battles"].list().size(), 1U);
    const Value battle = after[1][0]["battles"][0];
    EXPECT_EQ(battle["attacker_id"].asInt64(), ann);
    EXPECT_EQ(battle["defender_id"].asInt64(), bob);
    EXPECT_EQ(battle["victory"].asInt(), 1);
    EXPECT_EQ(battle["rank_change"].asInt(), kSwing);

    // The stronger Ann has less to win from Bob now; a loss costs her medals, never below none, and a token.
    EXPECT_LT(callAs(ann, "tournamentCanBattlePlayer", {bob, pool})[1]["win_elo"].asInt(), kSwing);
    // Cid attacks and loses, so this time the token goes from the side that attacked to the
    // defender: Cid 5 to 4, Ann 6 to 7. He had no medals to begin with and stays at 0 where the
    // loss would take him below it.
    attack(cid, ann, pool, false);
    EXPECT_EQ(member(poolsOf(cid), cid)[medals].asInt(), 0);
    EXPECT_EQ(member(poolsOf(cid), cid)["token"].asInt(), kStartTokens - 1);
    EXPECT_EQ(member(poolsOf(cid), ann)["token"].asInt(), kStartTokens + 2);
}

TEST_F(TournamentOnline, NoAttackWithoutAttacksLeftOrAgainstAPlayerWithoutTokens) {
    const std::int64_t ann = entrant("Ann");
    const std::int64_t bob = entrant("Bob");
    const auto [event, pool] = poolOf({ann, bob});
    // Five wins take all of Bob's five tokens. Ann still has five of her ten attacks left, so the
    // refusal that follows can only be about Bob's tokens.
    for (int i = 0; i < kStartTokens; ++i) attack(ann, bob, pool, true);
    EXPECT_EQ(member(poolsOf(ann), bob)["token"].asInt(), 0);
    EXPECT_FALSE(callAs(ann, "tournamentChargeAttack", {bob, pool})[1]["success"].asBool());
    // Having no tokens protects Bob from being attacked but does not stop him from attacking. The
    // zero below shows that all ten charges went through, so the eleventh fails for want of
    // attacks and for no other reason.
    for (int i = 0; i < kStartAttacks; ++i) attack(bob, ann, pool, false);
    EXPECT_EQ(member(poolsOf(bob), bob)["attacks"].asInt(), 0);
    const Value refused = callAs(bob, "tournamentChargeAttack", {ann, pool})[1];
    EXPECT_FALSE(refused["success"].asBool());
    EXPECT_EQ(refused["errorMsg"].asText(), "no attacks left");
}

TEST_F(TournamentOnline, AnEndedPoolWaitsUntilItsRewardsAreCollected) {
    const std::int64_t ann = entrant("Ann");
    const std::int64_t bob = entrant("Bob");
    const std::int64_t eve = addPlayer("Eve");
    const auto [event, pool] = poolOf({ann, bob});
    EXPECT_THROW(callAs(ann, "claimTournamentRewards", {pool}), server::Refusal) << "still running";
    // Eve is no member of the pool, so she is refused whatever state it is in.
    EXPECT_THROW(callAs(eve, "claimTournamentRewards", {pool}), server::Refusal);

    passEndOf(event);
    // Ten more days bring ten newer events, well past the few ended ones that getTournamentInfo
    // still lists. The pool has to remain on the list because of its rewards, not because it is
    // recent.
    Clock::advance(10 * kDay * 1000);
    const Value ended = poolsOf(ann);
    ASSERT_EQ(ended[1].list().size(), 1U) << "uncollected rewards keep an old pool listed";
    EXPECT_EQ(ended[1][0]["status"].asInt(), MPTournamentManager::kTournamentStatusEnded);
    EXPECT_EQ(member(ended, ann)["collected"].asInt(), 0);

    EXPECT_EQ(callAs(ann, "claimTournamentRewards", {pool})[1], Value(true));
    EXPECT_THROW(callAs(ann, "claimTournamentRewards", {pool}), server::Refusal) << "collected once";
    // Collecting is recorded for each member: the pool leaves Ann's list and stays on Bob's until
    // he has claimed too.
    EXPECT_THAT(poolsOf(ann)[1].list(), IsEmpty());
    EXPECT_EQ(poolsOf(bob)[1].list().size(), 1U) << "Bob has not collected his";
}

TEST_F(TournamentOnline, TheTournamentLeaderboardRanksThePlayersOfEachRarityByTheirMedals) {
    const std::int64_t ann = entrant("Ann");
    const std::int64_t bob = entrant("Bob");
    const auto [event, pool] = poolOf({ann, bob});
    // Ann signs up first and wins first, then Bob wins twice. Neither the order of sign-up nor
    // that of the first win would put Bob on top, so the ranking below has to come from the
    // medals.
    attack(ann, bob, pool, true);
    attack(bob, ann, pool, true);
    attack(bob, ann, pool, true);
    // Index 6 of this reply holds the tournament boards, keyed by the rarity's name as the event
    // spells it.
    const Value boards = callAs(ann, "getLeaderboardTopPlayersAndAlliances", {false})[6];
    const Value ranked = boards[event["rarity"].asText()];
    ASSERT_EQ(ranked.list().size(), 2U);
    EXPECT_EQ(ranked[0]["player_id"].asInt64(), bob);
    EXPECT_EQ(ranked[1]["player_id"].asInt64(), ann);
    // Looks at a rarity other than the event's: epic for a common event, common for any other. No
    // medals were won there, so that board has to be empty.
    EXPECT_THAT(boards[event["rarity"].asText() == "common" ? "epic" : "common"].list(), IsEmpty());
}

// The client's tournament manager reads the server's rows as they are.
TEST_F(TournamentOnline, TheManagerSeesTheOpenEventAndThePoolOnceItStarts) {
    // The client keeps tables of its own beside the server's. This fixture does not load them, and
    // without the rarities the manager could not turn the event's rarity name into an id.
    test::loadPackedContent();
    MonsterRarityManager::init();
    const Value event = signUpWithBob().event;
    EXPECT_TRUE(MPTournamentManager::isRegistered(event["id"].asInt()));
    // The reply to the sign-up carried the stakes, and the manager has kept them.
    EXPECT_EQ(MPTournamentManager::s_WinElo, kSwing);
    const Ref<TournamentEvent> open = MPTournamentManager::getEvent(event["id"].asInt());
    ASSERT_TRUE(open);
    EXPECT_TRUE(MPTournamentManager::isRegistrationOpen(open));
    EXPECT_GT(open->m_RarityId, 0) << "the rarity's name is one the client knows";

    passStartOf(event);
    // The manager still holds what it read before the start. It learns of the drawn pool by asking
    // again, once the clock is past the start.
    MPTournamentManager::loadInfo();
    settle();
    const std::vector<Ref<TournamentPool>> pools = MPTournamentManager::getPools();
    ASSERT_EQ(pools.size(), 1U);
    ASSERT_TRUE(pools.front()->m_Player);
    EXPECT_EQ(pools.front()->m_Player->m_PlayerId, Globals::playerID);
    // The main player and Bob; the residents are switched off in this fixture.
    EXPECT_EQ(pools.front()->getPlayers().size(), 2U);
    EXPECT_TRUE(MPTournamentManager::isAnyActive());
}

}  // namespace
}  // namespace driftkin

namespace driftkin {
namespace {

/// The real server, with the packed content, a stage for dialogs and a main player, so that the screens can open.
class TournamentOnlineScreens : public TournamentOnline {
protected:
    // The managers and Globals are static, so every test sets them up afresh here and does not
    // build on what an earlier one left. The content is loaded ahead of the rule managers, and the
    // stage is there before any dialog opens.
    void SetUp() override {
        TournamentOnline::SetUp();
        test::loadPackedContent();
        test::initRuleManagers();
        test::useDialogStage(Globals::s_UIStageWidth, Globals::s_UIStageHeight);
        test::makeMainPlayer();
        MPTournamentManager::init();
        Globals::playerName = "Mira";
    }

    // The dialog queue and the main player are static and would live on into the next test. The
    // dialogs go first, while the player they show still exists.
    void TearDown() override {
        DialogManager::closeAll();
        Player::player = nullptr;
    }

    // Dialogs open and close over some frames, so tests call this between an action and a look at
    // the queue or the active dialog.
    static void show() {
        runFor(200);
        HudManager::update();
    }

    /// The main player registers for the event through the game, the event starts, and the game learns its pool.
    static void enterAndStart(const Value& event) {
        MPTournamentManager::registerForTournament(event["id"].asInt());
        // The sign-up has to reach the server before the clock passes the start, or it would come
        // too late and no pool would hold the player.
        settle();
        passStartOf(event);
        MPTournamentManager::loadInfo();
        settle();
    }

    /// The tournament window, opened by itself on the multiplayer mode, and the players of its pool panel.
    struct PoolWindow {
        Ref<TournamentDialog> window;
        // Both pointers lead into the window's own children: they are good only while the window
        // is held, and stay null if it did not open. Tests therefore assert on the window before
        // they use them.
        MPTournamentPoolElements* panel = nullptr;
        MPTournamentScrollCollection* players = nullptr;
    };

    static PoolWindow openPool() {
        // No mode is given, so the window picks one itself. The player needs a running pool at
        // this point, as that makes it choose multiplayer.
        HudCreationManager::tournamentDialog();
        show();
        PoolWindow shown{.window = refCast<TournamentDialog>(DialogManager::getActive())};
        if (!shown.window) return shown;
        EXPECT_EQ(shown.window->mode(), TournamentDialog::kModeMultiplayer) << "a running tournament of the player's";
        shown.panel = &shown.window->child<MPTournamentPoolElements>(MPTournamentPoolElements::kSymbol);
        shown.players = &shown.panel->child<MPTournamentScrollCollection>(MPTournamentScrollCollection::kSymbol);
        return shown;
    }

    /// Taps the row of the first player whose id `pick` takes, and gives the player's card once it is open.
    static Ref<TournamentMultiplayerInfoDialog> openCardOf(const MPTournamentScrollCollection& players,
                                                           const std::function<bool(std::int64_t)>& pick) {
        Ref<MPTournamentScrollItem> row;
        for (const auto& each : players.rows()) {
            // A row may have no widget of the wanted type; such rows are passed over.
            const auto item = players.rowWidget<MPTournamentScrollItem>(*each);
            if (item && pick(item->getObject<TournamentPlayer>(HudValueNames::kValuePlayer)->m_PlayerId)) row = item;
        }
        // The fatal assertions of the test library work only in functions that return nothing, so
        // this records the failure and the next line returns before the missing row is used.
        // Callers assert on the returned card.
        EXPECT_TRUE(row) << "a row of the player sought";
        if (!row) return nullptr;
        row->trigger();
        // The card does not open within the tap, so this waits for the card itself and not for a
        // fixed time. The current dialog is held weakly and has to be locked for each look.
        runUntil([] {
            return refCast<TournamentMultiplayerInfoDialog>(MPTournamentScrollItem::s_CurrentDialog.lock()) != nullptr;
        });
        show();
        return refCast<TournamentMultiplayerInfoDialog>(MPTournamentScrollItem::s_CurrentDialog.lock());
    }

    /// Taps the card's battle button and gives the party editor that opens once the server agrees.
    static Ref<SpaceshipDialog> battleNow(TournamentMultiplayerInfoDialog& card) {
        card.child<ButtonElement>(TournamentMultiplayerInfoDialog::kBattleButton).trigger();
        // First the server's answer to the battle check has to come in, then show() gives the
        // editor the frames to open. If the server refuses, there is no editor and the result is
        // null.
        settle();
        show();
        Ref<SpaceshipDialog> editor;
        // Searches the whole queue, since the editor need not be the only dialog there. Closed
        // ones are skipped, so that an editor left from an earlier battle is not taken for the new
        // one.
        for (const auto& dialog : DialogManager::queuedDialogs())
            if (const auto open = refCast<SpaceshipDialog>(dialog); open && !dialog->isClosed()) editor = open;
        return editor;
    }

    /// The main player and Bob in a running pool; gives Bob's id.
    std::int64_t poolWithBob() {
        giveTournamentBeasts(Globals::playerID);
        const std::int64_t bob = entrant("Bob");
        const Value event = openEvent(bob);
        // Bob signs up before enterAndStart, which moves the clock past the start. Without him the
        // main player would be alone and get no pool.
        callAs(bob, "registerForTournamentEvent", {event["id"]});
        enterAndStart(event);
        return bob;
    }
};

TEST_F(TournamentOnlineScreens, FromThePoolPanelAnOpponentsCardLeadsThroughThePartyEditorToTheChargedAttack) {
    giveTournamentBeasts(Globals::playerID);
    const std::int64_t bob = entrant("Bob");
    const Value event = openEvent(bob);
    callAs(bob, "registerForTournamentEvent", {event["id"]});
    enterAndStart(event);

    const PoolWindow pool = openPool();
    const Ref<TournamentDialog> window = pool.window;
    ASSERT_TRUE(window);
    ASSERT_TRUE(pool.panel->getDisplay()->visible());
    // The panel lists every member of the pool, the player's own row included.
    ASSERT_EQ(pool.players->rowCount(), 2U);

    const auto card = openCardOf(*pool.players, [bob](std::int64_t id) { return id == bob; });
    ASSERT_TRUE(card);
    EXPECT_EQ(card->getEnemyInfo()->m_PlayerId, bob);

    card->child<ButtonElement>(TournamentMultiplayerInfoDialog::kBattleButton).trigger();
    settle();
    show();
    EXPECT_EQ(MPTournamentManager::s_WinElo, kSwing) << "the server announced the stakes";
    Ref<SpaceshipDialog> editor;
    for (const auto& dialog : DialogManager::queuedDialogs())
        if (const auto open = refCast<SpaceshipDialog>(dialog); open && !dialog->isClosed()) editor = open;
    ASSERT_TRUE(editor);

    // The party chosen, the pre-battle dialog shows the pool's rarity; its start charges the attack on the server
    // and lets the tournament window go.
    // (This player has no beasts of its own on the client, so the editor is closed as its confirmation does.)
    editor->close();
    show();
    const auto preBattle = DialogManager::getDialogByType<MPPreBattleDialog>();
    ASSERT_TRUE(preBattle);
    // The emblems' frame labels are MP followed by the rarity in lower case: a rarity named Common
    // gives MPcommon.
    const std::string rarity =
        "MP" + unicode::toLower(MonsterRarityManager::idToName(preBattle->getPool()->m_RarityId));
    for (const char* emblem : MPPreBattleDialog::kEmblems)
        EXPECT_EQ(preBattle->child<TournamentImages>(emblem).clip().currentLabel(), rarity) << emblem;
    // Read from the server just before the two taps, so the comparison does not rest on the
    // starting number. With 10 attacks here, a double tap has to leave 9, not 8.
    const int attacks = member(poolsOf(Globals::playerID), Globals::playerID)["attacks"].asInt();
    preBattle->child<ButtonElement>(MPPreBattleDialog::kStartButton).trigger();
    preBattle->child<ButtonElement>(MPPreBattleDialog::kStartButton).trigger();
    settle();
    show();
    EXPECT_EQ(member(poolsOf(Globals::playerID), Globals::playerID)["attacks"].asInt(), attacks - 1) << "charged once";
    EXPECT_TRUE(window->isClosed());
    EXPECT_TRUE(preBattle->isClosed());
}

}  // namespace
}  // namespace driftkin

namespace driftkin {
namespace {

TEST_F(TournamentOnlineScreens, WithoutAFitPartyTheBattlesPartyEditorStillLeavesByItsCloseButtonAndTheBackKey) {
    const std::int64_t bob = poolWithBob();
    const PoolWindow pool = openPool();
    ASSERT_TRUE(pool.window);
    // This player has no beasts of its own on the client: no party that the editor can make could fight.
    for (const bool backKey : {false, true}) {
        SCOPED_TRACE(backKey ? "the back key" : "the close button");
        const auto card = openCardOf(*pool.players, [bob](std::int64_t id) { return id == bob; });
        ASSERT_TRUE(card);
        const auto editor = battleNow(*card);
        ASSERT_TRUE(editor);
        // The back key goes to no dialog by name, so the editor has to be the active one for the
        // key to mean it.
        ASSERT_TRUE(DialogManager::isActive(*editor));
        if (backKey) {
            DialogManager::onAndroidBackButton();
        } else {
            editor->child<ButtonElement>("CancelButtonMC").trigger();
        }
        show();
        EXPECT_TRUE(editor->isClosed());
        // Cancelling is not the same as close(), which stands for a confirmed party and brings up
        // the pre-battle dialog in the other tests.
        EXPECT_FALSE(DialogManager::getDialogByType<MPPreBattleDialog>()) << "no fight was chosen";
    }
}

TEST_F(TournamentOnlineScreens, AnOpponentsCardLetsTheOpponentGoWheneverItClosesWithoutHandingItOver) {
    const std::int64_t bob = poolWithBob();
    const PoolWindow pool = openPool();
    ASSERT_TRUE(pool.window);
    const auto isBob = [bob](std::int64_t id) { return id == bob; };

    // Closed by the player before any fight.
    auto card = openCardOf(*pool.players, isBob);
    ASSERT_TRUE(card);
    // getInstance finds a player by id while it is loaded, so the test uses it throughout to see
    // whether Bob has been kept or let go.
    ASSERT_TRUE(Player::getInstance(bob)) << "the card loaded Bob";
    ASSERT_TRUE(DialogManager::isActive(*card));
    DialogManager::onAndroidBackButton();
    show();
    EXPECT_TRUE(card->isClosed());
    EXPECT_FALSE(Player::getInstance(bob)) << "released with the card";

    // Left from the party editor: the card goes with the opponent it let go, so that no battle can be started
    // against a player that is no longer there.
    card = openCardOf(*pool.players, isBob);
    ASSERT_TRUE(card);
    auto editor = battleNow(*card);
    ASSERT_TRUE(editor);
    editor->child<ButtonElement>("CancelButtonMC").trigger();
    show();
    EXPECT_TRUE(card->isClosed());
    EXPECT_FALSE(Player::getInstance(bob));

    // A new card loads Bob again, and hands him over to the pre-battle dialog alive.
    card = openCardOf(*pool.players, isBob);
    ASSERT_TRUE(card);
    editor = battleNow(*card);
    ASSERT_TRUE(editor);
    // Stands for the confirmed party, unlike the cancel button used above, so the card closes but
    // passes Bob on.
    editor->close();
    show();
    const auto preBattle = DialogManager::getDialogByType<MPPreBattleDialog>();
    ASSERT_TRUE(preBattle);
    EXPECT_TRUE(card->isClosed());
    const Ref<Player> fought = Player::getInstance(bob);
    ASSERT_TRUE(fought) << "the pre-battle dialog holds him";
    // Being found by id is not enough, as the dialog needs a player that has not been torn down.
    EXPECT_FALSE(fought->m_Destroyed);
    // The test still holds its own reference to Bob here. The empty lookup afterwards thus shows
    // that closing the dialog releases him outright and does not wait for the last reference to
    // go.
    preBattle->close();
    show();
    EXPECT_FALSE(Player::getInstance(bob));
}

TEST_F(TournamentOnlineScreens, WhileTheChargeIsOnItsWayThePreBattleDialogStaysAndTheReplyGoesOnToTheFight) {
    const std::int64_t bob = poolWithBob();
    const PoolWindow pool = openPool();
    ASSERT_TRUE(pool.window);
    const auto card = openCardOf(*pool.players, [bob](std::int64_t id) { return id == bob; });
    ASSERT_TRUE(card);
    const auto editor = battleNow(*card);
    ASSERT_TRUE(editor);
    editor->close();
    show();
    const auto preBattle = DialogManager::getDialogByType<MPPreBattleDialog>();
    ASSERT_TRUE(preBattle);
    ASSERT_TRUE(DialogManager::isActive(*preBattle));
    const int attacks = member(poolsOf(Globals::playerID), Globals::playerID)["attacks"].asInt();

    // All three inputs come before settle(), while the charge is still unanswered. If the cancel
    // button or the back key closed the dialog now, the attack would be paid for and no battle
    // would follow. The check has to stand before settle(), because the reply closes the dialog.
    preBattle->child<ButtonElement>(MPPreBattleDialog::kStartButton).trigger();
    preBattle->child<ButtonElement>(MPPreBattleDialog::kCancelButton).trigger();
    DialogManager::onAndroidBackButton();
    EXPECT_FALSE(preBattle->isClosed()) << "the attack is being paid for";
    settle();
    show();
    EXPECT_EQ(member(poolsOf(Globals::playerID), Globals::playerID)["attacks"].asInt(), attacks - 1);
    EXPECT_TRUE(preBattle->isClosed());
    EXPECT_TRUE(pool.window->isClosed()) << "the reply went on to the battle, which the tournament window gives way to";
}

}  // namespace
}  // namespace driftkin

namespace driftkin {
namespace {

/// Places buildings for tests that have no level loaded.
struct Buildings : test::RulesTest {
    using RulesTest::addBuilding;
};

/// The announcements that are queued, by their tutorial dialog record.
std::vector<int> announcementsQueued() {
    // Gives one id for each open dialog, so an announcement queued twice shows up twice and fails
    // an exact comparison.
    std::vector<int> ids;
    for (const auto& dialog : DialogManager::queuedDialogs())
        if (const auto shown = refCast<TutorialDialog>(dialog); shown && !dialog->isClosed())
            ids.push_back(shown->tag()->m_Id);
    return ids;
}

TEST_F(TournamentOnlineScreens, TheNextEventsSignUpIsAnnouncedAlsoWhenThePlayersPoolHasTheSameNumberAsThatEvent) {
    constexpr int kPastEveryTutorial = 100000;
    Player::player->setTutorialIndex(kPastEveryTutorial);
    // Buildings only opens up the helper of RulesTest, so that a test of another fixture can call
    // it without an object.
    Buildings::addBuilding("arena", 1);
    const auto [bob, event] = signUpWithBob();
    // The pools are drawn at the start, when the next event opens its registration. Pools and events are numbered
    // apart: here the player's pool has the next event's number.
    passStartOf(event);
    // This read comes after the start and so finds the pool drawn, with the number that the server
    // gave it.
    const std::int64_t drawn = poolsOf(bob)[1][0]["tournamentPoolId"].asInt64();
    // Events are numbered one by one, a day apart, so the one that has just opened follows
    // directly. A player signed up for event 5 whose pool is 1 gets that pool renumbered to 6.
    const std::int64_t next = event["id"].asInt64() + 1;
    onServer([drawn, next](server::Context& context) {
        context.db.run("UPDATE tournament_pools SET id = ? WHERE id = ?", next, drawn);
        // The member rows point at the pool by its number and have to change with it, or the
        // renumbered pool would be left without players.
        context.db.run("UPDATE tournament_members SET pool_id = ? WHERE pool_id = ?", next, drawn);
    });
    // Only now does the game ask for its pools, so it meets this one under the new number from the
    // start.
    MPTournamentManager::loadInfo();
    settle();
    // The check runs on the next second's tick, which the game's frame would give.
    runFor(1000);
    TimeManager::update();
    // Proves that the clash is really there in the manager; without it the announcements below
    // would say nothing about equal numbers.
    ASSERT_TRUE(MPTournamentManager::getPool(static_cast<int>(next)));
    EXPECT_THAT(announcementsQueued(), testing::UnorderedElementsAre(TutorialManager::kDialogTournamentStart,
                                                                     TutorialManager::kDialogTournamentSignup));
}

}  // namespace
}  // namespace driftkin

namespace driftkin {
namespace {

// The device is told to call the player when the event that they signed up for begins.
TEST_F(TournamentOnlineScreens, ASignUpPlansTheDevicesNoticeForTheStartOfTheEvent) {
    giveTournamentBeasts(Globals::playerID);
    const Value event = openEvent(entrant("Bob"));
    // A device that takes notices, as the game's own start makes it.
    Globals::s_DeviceType = Globals::kDeviceTypeAndroid;
    LocalNotificationManager::init();
    // The game has to know the event and its start before the sign-up, since the notice is planned
    // for that time.
    MPTournamentManager::loadInfo();
    settle();
    const Ref<TournamentEvent> open = MPTournamentManager::getEvent(event["id"].asInt());
    ASSERT_TRUE(open) << "the player sees the event before signing up";

    MPTournamentManager::registerForTournament(event["id"].asInt());
    settle();
    ASSERT_TRUE(MPTournamentManager::isRegistered(event["id"].asInt()));
    // A newly made notifier lists what the manager planned, so pending notices are not tied to the
    // object that planned them.
    const auto notifier = make<LocalNotifier>();
    std::vector<std::int64_t> planned;
    // Fire times are in milliseconds and the event's start is in seconds, hence the division.
    // Notices of other kinds are left out, and the exact match below also rules out planning the
    // same one twice.
    for (const auto& [code, notification] : notifier->pending())
        if (code == LocalNotificationManager::kTournamentStartString) planned.push_back(notification.fireTime / 1000);
    EXPECT_THAT(planned, testing::ElementsAre(static_cast<std::int64_t>(open->m_Start)));
}

TEST_F(TournamentOnlineScreens, ARegistrationTakenBackOnTheServerShowsTheRegisterButtonAgain) {
    giveTournamentBeasts(Globals::playerID);
    const Value event = openEvent(Globals::playerID);
    MPTournamentManager::registerForTournament(event["id"].asInt());
    settle();
    // The mode is asked for outright, because the player has no running pool yet that would make
    // the window open on multiplayer by itself.
    HudCreationManager::tournamentDialog({.mode = kTournamentModeMultiplayer});
    show();
    const auto window = refCast<TournamentDialog>(DialogManager::getActive());
    ASSERT_TRUE(window);
    auto& panel = window->child<MPTournamentRegisterElements>(MPTournamentRegisterElements::kSymbol);
    // References into the window's children, held for the whole test: the same button is looked at
    // again after the registration is gone.
    auto& cancel = panel.child<ButtonElement>(MPTournamentRegisterElements::kCancelButton);
    ASSERT_TRUE(cancel.getDisplay()->visible()) << "registered: the countdown and the cancel button";

    // The first tap only asks; nothing is cancelled until the question is answered. Counting the
    // open questions after two taps makes sure that they do not pile up.
    cancel.trigger();
    cancel.trigger();
    int questions = 0;
    for (const auto& dialog : DialogManager::queuedDialogs())
        questions += refCast<ConfirmationDialogSimple>(dialog) && !dialog->isClosed() ? 1 : 0;
    EXPECT_EQ(questions, 1) << "a second tap replaces the question";
    const auto question = refCast<ConfirmationDialogSimple>(DialogManager::getActive());
    ASSERT_TRUE(question);
    // Confirming sends the cancellation, so the answer is awaited before the game's own state and
    // the server's list are both checked.
    question->child<ButtonElement>("OkButtonMC").trigger();
    settle();
    show();
    EXPECT_FALSE(MPTournamentManager::isRegistered(event["id"].asInt()));
    EXPECT_THAT(callAs(Globals::playerID, "getTournamentRegistrationInfo")[1].list(), IsEmpty());
    EXPECT_TRUE(panel.child<ButtonElement>(MPTournamentRegisterElements::kRegisterButton).getDisplay()->visible());
    EXPECT_FALSE(cancel.getDisplay()->visible());
}

}  // namespace
}  // namespace driftkin

namespace driftkin {
namespace {

// These are values of an event's restrict_id, shared with the server's schedule and with
// getTournamentRestriction, so they cannot be renumbered here alone. With no rule, any six beasts
// of the event's rarity will do.
constexpr int kNoRule = 0;
// Parties under this rule have three beasts, not six.
constexpr int kRuleOfThree = 1;
// Every beast must have one of the elements that the restriction lists.
constexpr int kRuleFireAndIce = 2;
// At least two different species in the party must be among those drawn for the event.
constexpr int kRuleTwoOfThree = 4;

/// With the players whom the server keeps itself, who enter every tournament as players would.
class TournamentResidents : public TournamentOnlineScreens {
protected:
    // Set here and not in SetUp after the base call, because the base's SetUp is what would delete
    // the residents.
    TournamentResidents() { m_WithResidents = true; }

    void SetUp() override {
        TournamentOnlineScreens::SetUp();
        // Other players' saves are read into records.
        SaveDataManager::init();
    }

    std::vector<std::int64_t> residents() {
        std::vector<std::int64_t> ids;
        onServer([&](server::Context& context) {
            // The order by id matters: entrants() takes the front of this list as the residents
            // made first.
            for (const Value& row : context.db.rows("SELECT player_id FROM residents ORDER BY player_id"))
                ids.push_back(row["player_id"].asInt64());
        });
        return ids;
    }

    /// The residents that enter each event: the first made, as many as share one pool with a player alone.
    std::vector<std::int64_t> entrants() {
        std::vector<std::int64_t> ids = residents();
        std::size_t places = 0;
        onServer([&](server::Context& context) {
            // One place of the pool is kept for the player: with a pool size of 10, nine residents
            // enter.
            places = static_cast<std::size_t>(context.data.file("tournaments")["poolSize"].asInt()) - 1;
        });
        // Only ever shortens. With fewer residents than places all of them enter, and an unguarded
        // resize would pad the list with players of id 0.
        if (ids.size() > places) ids.resize(places);
        return ids;
    }

    /// Lets the days go by until the event open for registration has that party rule.
    Value openEventWithRule(std::int64_t caller, int rule) {
        // Looks at up to twelve events, the one open now included, and moves the clock a day after
        // each that does not fit. The days stay passed afterwards, so events that the caller
        // fetched earlier may be over. If none fits, the result is an empty Value.
        for (int day = 0; day < 12; ++day) {
            const Value event = openEvent(caller);
            if (event["restrict_id"].asInt() == rule) return event;
            Clock::advance(kDay * 1000);
        }
        return {};
    }

    /// The beasts that a resident defends with in the event, as its stored save holds them.
    std::vector<Value> storedParty(std::int64_t resident, const Value& event) {
        std::vector<Value> party;
        onServer([&](server::Context& context) {
            const Value entry = context.saves.record(resident, "mptournaments/e" + event["id"].asText());
            const ValueMap pets = context.saves.elements(resident, "pets");
            // Slots hold the beasts' index field, not their paths, and a negative slot is empty: a
            // party of 4, -1, 0 gives the beasts with index 4 and 0, in that order. A slot without
            // a matching beast is left out, which shows as a party that is too small.
            for (const Value& slot : entry["party"].list()) {
                for (const auto& [path, pet] : pets)
                    if (slot.asInt() >= 0 && pet["index"] == slot) party.push_back(pet);
            }
        });
        return party;
    }
};

TEST_F(TournamentResidents, ALonePlayerMeetsThemInAPoolAndTheyDefendWithPartiesThatTheRulesAdmit) {
    const std::vector<std::int64_t> kept = entrants();
    ASSERT_GE(kept.size(), 2U);
    const std::vector<std::int64_t> all = residents();
    // Works because entrants() is the front part of residents() in the same order, so everything
    // behind it has no place in the pool.
    const std::vector<std::int64_t> left(all.begin() + static_cast<std::ptrdiff_t>(kept.size()), all.end());
    giveTournamentBeasts(Globals::playerID);
    struct Case {
        int rule;
        std::size_t partySize;
        std::vector<int> elements;
    };
    // Each case names the party size a rule asks for and, where it limits them, the elements
    // allowed; an empty list means that elements are not checked. Later cases start from wherever
    // the clock stands after the one before.
    const Case cases[] = {
        {kNoRule, 6, {}},
        {kRuleOfThree, 3, {}},
        {kRuleFireAndIce, 6, MPTournamentManager::getTournamentRestriction(kRuleFireAndIce)->m_SpecificElements},
        {kRuleTwoOfThree, 6, {}}};
    for (const Case& each : cases) {
        const Value event = openEventWithRule(Globals::playerID, each.rule);
        ASSERT_FALSE(event.isNull()) << each.rule;
        const int rarityId = MonsterRarityManager::getRarityByNameCaseless(event["rarity"].asText())->m_Id;
        callAs(Globals::playerID, "registerForTournamentEvent", {event["id"]});
        // The draw depends on the event alone: the residents' parties were built on the server,
        // and this separate call has to give the same species for the comparison to hold.
        const std::vector<int> drawn = MPTournamentManager::getRandomIds(TournamentEvent(event));
        for (const std::int64_t resident : left)
            EXPECT_TRUE(storedParty(resident, event).empty()) << "resident " << resident << " has no place in the pool";
        for (const std::int64_t resident : kept) {
            const std::vector<Value> party = storedParty(resident, event);
            EXPECT_EQ(party.size(), each.partySize) << "rule " << each.rule;
            // A set, so that copies count once: three beasts of one drawn species make 1 and fail
            // the rule that asks for two species.
            std::set<int> drawnInParty;
            for (const Value& pet : party) {
                if (std::ranges::find(drawn, pet["tagId"].asInt()) != drawn.end())
                    drawnInParty.insert(pet["tagId"].asInt());
                EXPECT_EQ(pet["level"].asInt(), 25);
                const Ref<MonsterTag> species = MonsterManager::getTagByID(pet["tagId"].asInt());
                ASSERT_TRUE(species);
                EXPECT_EQ(species->rarityId, rarityId);
                if (!each.elements.empty())
                    EXPECT_THAT(each.elements, testing::Contains(species->elementId)) << "rule " << each.rule;
            }
            if (each.rule == kRuleTwoOfThree)
                EXPECT_GE(drawnInParty.size(), 2U) << "two of the species that the game draws for the event";
        }
        passStartOf(event);
        const Value pools = poolsOf(Globals::playerID);
        Value pool;
        // Pools of the earlier cases stay listed while their rewards are uncollected, so the one
        // for this event has to be picked out.
        for (const Value& listed : pools[1].list())
            if (listed["tournamentId"] == event["id"]) pool = listed;
        ASSERT_FALSE(pool.isNull()) << "rule " << each.rule;
        int members = 0;
        // The member rows of all listed pools come mixed together and are counted by pool id for
        // the same reason.
        for (const Value& row : pools[2].list()) members += row["tournamentPoolId"] == pool["tournamentPoolId"] ? 1 : 0;
        EXPECT_EQ(members, static_cast<int>(kept.size()) + 1) << "the player and every resident who entered";
    }
}

TEST_F(TournamentResidents, ALonePlayersPoolListsThemAndAResidentsCardShowsItsParty) {
    giveTournamentBeasts(Globals::playerID);
    const Value event = openEventWithRule(Globals::playerID, kNoRule);
    enterAndStart(event);

    const PoolWindow pool = openPool();
    ASSERT_TRUE(pool.window);
    ASSERT_TRUE(pool.panel->getDisplay()->visible()) << "the lone player's event has a pool";
    EXPECT_EQ(pool.players->rowCount(), entrants().size() + 1);

    // Everybody else in this pool is a resident, so any row but the player's own will serve.
    const auto card = openCardOf(*pool.players, [](std::int64_t id) { return id != Globals::playerID; });
    ASSERT_TRUE(card);
    int shownBeasts = 0;
    for (int slot = 0; slot < 6; ++slot) {
        // findChild may come back empty, so a slot without a view is simply not counted and shows
        // up in the total below.
        const auto view = card->findChild<HudElement>("enemy" + std::to_string(slot));
        if (view && view->getObject<Pet>(HudValueNames::kValuePet)) ++shownBeasts;
    }
    EXPECT_EQ(shownBeasts, 6) << "the resident defends with a whole party";
}

TEST_F(TournamentResidents, TheGameLoadsAResidentsPartyForTheEvent) {
    const std::int64_t resident = residents().front();
    // Reading the schedule is what enters the residents. No player signs up in this test, so this
    // has to come before the resident's save is loaded, or its party for the event would not be in
    // it.
    const Value event = openEventWithRule(Globals::playerID, kNoRule);
    const Ref<Player> loaded = Player::createInstance(resident, {.playerID = resident});
    // The instance exists at once but its save arrives later; the party ids are read only when the
    // data is in.
    runUntil([&] { return loaded->m_PlayerDataLoaded; });
    const auto party = loaded->createPartyablePetsFromIndices(loaded->getTournamentPartyIds(event["id"].asInt()), true,
                                                              Player::kPartyIdTournament);
    int fighters = 0;
    for (const Ref<Pet>& pet : party) {
        // Empty slots of the party come as null, so fighters are counted one by one and not by the
        // list's size.
        if (!pet) continue;
        ++fighters;
        EXPECT_EQ(pet->level(), 25);
        // Compares by index, which names the single beast: the fighters for the tournament must be
        // others than those in the resident's default party.
        EXPECT_THAT(loaded->getPartyIds(Player::kPartyIdDefault), testing::Not(testing::Contains(pet->getIndex())))
            << "the raid party stays as it was";
    }
    EXPECT_EQ(fighters, 6);
}

}  // namespace
}  // namespace driftkin
