// The tournament manager's load cycle, against a server whose replies the test scripts.

#include <gmock/gmock.h>

#include "game/Globals.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/dialog/Dialog.h"
#include "game/hud/dialog/DialogOptions.h"
#include "game/player/Player.h"
#include "managers/DialogManager.h"
#include "managers/arena/MPTournamentManager.h"
#include "managers/arena/TournamentEvent.h"
#include "managers/arena/TournamentPlayer.h"
#include "managers/arena/TournamentPool.h"
#include "server/Features.h"
#include "support/game/OnlineTest.h"
#include "support/game/RulesTest.h"
#include "support/game/ScreenTest.h"

namespace driftkin {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// What the server answers to each of the calls of one load cycle, until the test changes it.
struct Replies {
    // A default ValueList is a reply without a payload, while listOf(ValueList()) is a payload
    // that holds an empty list. The load cycle treats the two differently, so a test must pick the
    // right one.
    ValueList playerInfo;
    // Holds two lists: first the pool rows, then the player rows, which are joined to the pools by
    // tournamentPoolId.
    ValueList pools;
    ValueList events;
    ValueList registrations;
};

// Logs in against a scripted server. A test edits m_Replies, runs loadCycle() and then looks at
// the manager's static state.
class TournamentServer : public test::OnlineTest {
protected:
    void SetUp() override {
        // The manager's state is static and outlives a test, so it is emptied before the server
        // starts. Otherwise rows or medal swings left by an earlier test could satisfy the checks.
        MPTournamentManager::s_CurrentPools.clear();
        MPTournamentManager::s_CurrentTournaments.clear();
        MPTournamentManager::s_Player = nullptr;
        MPTournamentManager::s_WinElo = 0;
        MPTournamentManager::s_LoseElo = 0;

        server::Registry registry = accountsAndSaves();
        // The handlers share ownership of the replies and read them at call time, so a change made
        // between two cycles is seen by the next one without registering anything again.
        const auto replies = m_Replies;
        registry.addHandler("purgeTournamentInfo", [](server::Call&) { return ValueList(); });
        registry.addHandler("getTournamentPlayerInfo", [replies](server::Call&) { return replies->playerInfo; });
        registry.addHandler("getTournamentPoolInfo", [replies](server::Call&) { return replies->pools; });
        registry.addHandler("getTournamentInfo", [replies](server::Call&) { return replies->events; });
        registry.addHandler("getTournamentRegistrationInfo",
                            [replies](server::Call&) { return replies->registrations; });
        // Answers event 4 with the number 40 and the text "-15", so the two elements differ in
        // both kind and value.
        registry.addHandler("registerForTournamentEvent",
                            [](server::Call& call) { return listOf(call.params()[0].asInt() * 10, "-15"); });
        // All handlers must be added before this point, because the registry is moved into the
        // server.
        startServer(std::move(registry));
        useServer(gameServer().url());
        logIn();
    }

    /// Runs one load cycle to its end and tells how often its callback ran.
    static int loadCycle() {
        // The counter is shared with the callback, so it stays valid even if the manager keeps the
        // callback after this function returns.
        auto calls = std::make_shared<int>(0);
        MPTournamentManager::loadInfo();
        MPTournamentManager::setLoadCallback([calls] { ++*calls; });
        settle();
        return *calls;
    }

    // Keeps the map's own iteration order, which the ElementsAre checks depend on.
    static std::vector<int> eventIds() {
        std::vector<int> ids;
        for (const auto& [id, event] : MPTournamentManager::s_CurrentTournaments) ids.push_back(id);
        return ids;
    }

    // Created with the fixture object, so it already exists when SetUp() hands it to the handlers,
    // and each test starts with blank replies.
    std::shared_ptr<Replies> m_Replies = std::make_shared<Replies>();
};

TEST_F(TournamentServer, EmptyAndAbsentListsAreToldApartAndNumbersMayBeText) {
    const std::int64_t own = Globals::playerID;
    m_Replies->playerInfo = listOf(ValueMap{{"player_id", own}, {"rareMedals", "450"}, {"tournamentNamespace", "n"}});
    // The pool id is text in the pool row and a number in the own player row, yet both must meet
    // as pool 3. No pool row has id 8.
    m_Replies->pools =
        listOf(ValueList{ValueMap{{"tournamentPoolId", "3"}, {"tournamentId", 9}, {"status", 4}, {"cup", 2}}},
               ValueList{ValueMap{{"tournamentPoolId", 3}, {"player_id", own}, {"token", "12"}, {"collected", "0"}},
                         ValueMap{{"tournamentPoolId", 8}, {"player_id", 99}}});
    m_Replies->events = listOf(ValueList{ValueMap{{"id", 9}, {"status", 4}}, ValueMap{{"id", "10"}, {"status", "1"}}});
    m_Replies->registrations = listOf(ValueList{"9"});
    EXPECT_EQ(loadCycle(), 1);
    const Ref<TournamentPool> pool = MPTournamentManager::getPool(3);
    ASSERT_TRUE(pool);
    ASSERT_TRUE(pool->m_Player) << "the own row joined its pool; the row of an unknown pool is dropped";
    EXPECT_EQ(pool->m_Player->getTokens(), 12);
    EXPECT_FALSE(pool->m_Player->getCollected());
    EXPECT_EQ(pool->m_Players.size(), 1U);
    // Pool 3 belongs to tournament 9, so the pool is returned even though the event list has a row
    // 9 as well.
    EXPECT_EQ(MPTournamentManager::getEvent(9), pool);
    EXPECT_THAT(eventIds(), ElementsAre(9, 10));
    EXPECT_TRUE(MPTournamentManager::isRegistered(9));
    EXPECT_TRUE(MPTournamentManager::isAnyActive());
    EXPECT_TRUE(MPTournamentManager::isAnyRegistrationOpen());
    ASSERT_TRUE(MPTournamentManager::s_Player);
    EXPECT_EQ(MPTournamentManager::s_Player->m_TournamentMedals[3], 450);

    // Empty lists: the pools go, the events stay. Absent payloads: no registrations, and the profile is kept.
    m_Replies->playerInfo = {};
    m_Replies->pools = listOf(ValueList(), ValueList());
    m_Replies->events = listOf(ValueList());
    m_Replies->registrations = {};
    EXPECT_EQ(loadCycle(), 1);
    EXPECT_THAT(MPTournamentManager::s_CurrentPools, IsEmpty());
    EXPECT_THAT(eventIds(), ElementsAre(9, 10));
    EXPECT_FALSE(MPTournamentManager::isRegistered(9));
    EXPECT_TRUE(MPTournamentManager::s_Player);

    // Without an event list the events go too; a list of the wrong kind lists nothing.
    m_Replies->pools = listOf("broken");
    m_Replies->events = {};
    m_Replies->registrations = listOf(ValueMap{{"9", 9}});
    EXPECT_EQ(loadCycle(), 1);
    // The pools were already empty after the second cycle, so this shows that the text payload
    // adds none.
    EXPECT_THAT(MPTournamentManager::s_CurrentPools, IsEmpty());
    EXPECT_THAT(eventIds(), IsEmpty());
    // The 9 is present as both key and value, but inside a map instead of a list, so it does not
    // count as a registration.
    EXPECT_FALSE(MPTournamentManager::isRegistered(9));
}

TEST_F(TournamentServer, ARegistrationReloadsAndTakesTheMedalSwingEvenAsText) {
    m_Replies->events = listOf(ValueList{ValueMap{{"id", 4}, {"status", 1}}});
    // No load cycle has run yet, so event 4 can only be listed through the load that the reply
    // sets off.
    MPTournamentManager::registerForTournament(4);
    settle();
    // The swing comes from the text "-15": the loss keeps its sign and the win is its opposite.
    // The 40 ends up in neither.
    EXPECT_EQ(MPTournamentManager::s_WinElo, 15);
    EXPECT_EQ(MPTournamentManager::s_LoseElo, -15);
    EXPECT_THAT(eventIds(), ElementsAre(4)) << "the reply started a load cycle";
}

/// With the packed content, a stage for dialogs and a main player, so that the ended pool's screens can open.
class TournamentServerOnScreen : public TournamentServer {
protected:
    void SetUp() override {
        TournamentServer::SetUp();
        test::loadPackedContent();
        test::useDialogStage(Globals::s_UIStageWidth, Globals::s_UIStageHeight);
        test::makeMainPlayer();
    }

    void TearDown() override {
        // Dialogs and the main player are static too and would otherwise reach into the next test.
        DialogManager::closeAll();
        Player::player = nullptr;
    }
};

TEST_F(TournamentServerOnScreen, AnEndedPoolClosesThePartyBeingChosenForItAndOffersItsRewardsOnce) {
    const std::int64_t own = Globals::playerID;
    const Ref<Dialog> editor = HudCreationManager::spaceshipDialog(
        3, false, {.tournamentEvent = make<TournamentEvent>(ValueMap{{"id", 9}, {"status", 4}})});
    ASSERT_TRUE(editor);
    // Makes sure the editor is really open first, so that its closing below can be put down to the
    // load cycle.
    ASSERT_EQ(DialogManager::getActive(), editor);

    // The pool's tournamentId 9 matches the event the editor was opened for, and the own row says
    // the rewards are not yet collected.
    m_Replies->pools = listOf(ValueList{ValueMap{{"tournamentPoolId", 3}, {"tournamentId", 9}, {"status", 6}}},
                              ValueList{ValueMap{{"tournamentPoolId", 3}, {"player_id", own}, {"collected", 0}}});
    loadCycle();
    EXPECT_TRUE(editor->isClosed());
    const Ref<TournamentPool> pool = MPTournamentManager::getPool(3);
    ASSERT_TRUE(pool && pool->m_Player);
    // The server still answers 0, so the flag was set on the client while the load was being
    // handled.
    EXPECT_TRUE(pool->m_Player->getCollected());
    EXPECT_FALSE(DialogManager::queuedDialogs().empty()) << "the rewards are offered, once the homeworld shows";

    // A party for another tournament stays; the rewards already taken are not offered again.
    DialogManager::closeAll();
    const Ref<Dialog> other = HudCreationManager::spaceshipDialog(
        3, false, {.tournamentEvent = make<TournamentEvent>(ValueMap{{"id", 8}, {"status", 4}})});
    // The replies are unchanged and again say collected 0, so the client must remember the earlier
    // offer. The ended pool is for tournament 9, which does not match this party's 8.
    loadCycle();
    EXPECT_FALSE(other->isClosed());
    EXPECT_EQ(DialogManager::getActive(), other);
}

}  // namespace
}  // namespace driftkin
