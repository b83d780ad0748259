// The challenge's notices, standings and results, opened by the real client on the real server's challenge.

#include <gmock/gmock.h>

#include "alliances/ChallengeFixture.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/alliances/ChallengeNotices.h"
#include "game/hud/dialog/alliances/ChallengeResults.h"
#include "game/hud/dialog/alliances/ChallengeStandings.h"
#include "game/player/Player.h"
#include "managers/DialogManager.h"
#include "managers/alliances/AllianceManager.h"
#include "managers/alliances/ChallengeStateVO.h"
#include "platform/display/DisplayObjectContainer.h"

namespace driftkin {
namespace {

using testing::ElementsAre;

// Plays a challenge on the server and checks what the client's dialogs make of it. Most steps go
// in one order: both sides register, the clock jumps to the start, captures are reported and
// refreshClient brings the news to the client. A refresh can raise more than one dialog, so openOf
// accepts one that is showing or still queued, as long as it is not closed. The ranking rules are
// tested apart from this, on bare lists of points without a server.
template <class T>
Ref<T> openOf() {
    if (const auto shown = DialogManager::getDialogByType<T>(); shown && !shown->isClosed()) return shown;
    for (const Ref<Dialog>& dialog : DialogManager::queuedDialogs())
        if (const auto found = refCast<T>(dialog); found && !found->isClosed()) return found;
    return nullptr;
}

// The order of the points is kept, and the rank checks pass them from highest to lowest.
std::vector<Ref<ChallengePlayerStateVO>> withPoints(std::initializer_list<int> points) {
    std::vector<Ref<ChallengePlayerStateVO>> players;
    for (const int value : points) {
        players.push_back(make<ChallengePlayerStateVO>());
        players.back()->m_Points = value;
    }
    return players;
}

TEST(ChallengeRanks, StandingsRankDenselyAndResultsByPosition) {
    // Equal points share a rank and the next lower score gets the next number: 10, 10, 7 rank 1,
    // 1, 2.
    EXPECT_THAT(CurrentChallengeScrollCollection::ranksOf(withPoints({10, 10, 7, 5, 5, 0})),
                ElementsAre(1, 1, 2, 3, 3, 4));
    // Here a score's rank is the position where it first occurs. The two 90s fill positions 2 and
    // 3, so 80 ranks 4.
    EXPECT_THAT(ChallengeResultsScrollCollection::ranksOf(withPoints({100, 90, 90, 80, 80})),
                ElementsAre(1, 2, 2, 4, 4));
    EXPECT_THAT(ChallengeResultsScrollCollection::ranksOf(withPoints({100, 100, 100, 90})), ElementsAre(1, 1, 1, 4));
}

class ChallengeDialogs : public test::ChallengeOnlineTest {
protected:
    // The sides exist only on the server until the refresh, which also brings the open
    // registration that the first test expects.
    void SetUp() override {
        ChallengeOnlineTest::SetUp();
        const Sides sides = makeTwoSides();
        m_Comets = sides.comets;
        m_Dust = sides.dust;
        refreshClient();
    }

    // Dialogs are closed first, while Player::player is still set; the base class then clears it.
    void TearDown() override {
        DialogManager::closeAll();
        ChallengeOnlineTest::TearDown();
    }

    // The start opens an attack on the server and the report settles it, so the two calls belong
    // together in this order. The list is a party with beast 0 in its first slot and five empty
    // ones.
    void capture(std::int64_t playerId, int planet, int stars) {
        callAs(playerId, "startChallengeBattle", {planet, 0});
        callAs(playerId, "reportChallengeBattleResult",
               {planet, 1, ValueList{0, -1, -1, -1, -1, -1}, stars, 0, 5301, 1});
    }

    // m_Comets holds the seven founded members without the main player, so m_Comets[2] is "Comets
    // 3".
    std::vector<std::int64_t> m_Comets, m_Dust;
};

TEST_F(ChallengeDialogs, RegistrationIsAnnouncedOnceAndTheStartShowsThePool) {
    const auto announce = openOf<ChallengeAnnounceDialog>();
    ASSERT_TRUE(announce) << "registration is open for an event not shown yet";
    announce->child<ButtonElement>("DoneButtonMC").trigger();
    AllianceManager::refreshChallenge();
    settle();
    EXPECT_FALSE(openOf<ChallengeAnnounceDialog>()) << "once per event";

    AllianceManager::registerForChallenge(1);
    settle();
    // Both alliances have to be registered before the clock reaches the start, or there is no
    // rival to pair with.
    callAs(m_Dust[0], "registerForChallenge");
    jump(kHour);
    refreshClient();
    const auto begun = openOf<BeginChallengeDialog>();
    ASSERT_TRUE(begun);
    // The 16 are seven Comets, the main player and eight from Dust.
    EXPECT_EQ(begun->lunarRewards(), "32,000") << "16 players at 2000 each";
    EXPECT_TRUE(begun->doesDialogHaveFlag(kDialogFlagHomeworldOnly));
}

TEST_F(ChallengeDialogs, TheStandingsListTheAlliancesMembersByPoints) {
    AllianceManager::registerForChallenge(1);
    settle();
    callAs(m_Dust[0], "registerForChallenge");
    jump(kHour);
    refreshClient();
    capture(m_Comets[2], 0, 3);
    capture(mainPlayerId(), 1, 1);
    capture(m_Dust[0], 2, 3);

    const auto standings =
        refCast<CurrentChallengeStandingsDialog>(HudCreationManager::currentChallengeStandingsDialog());
    settle();
    std::vector<std::string> names;
    // The value is kept in a variable so that its list lives as long as the loop reads it.
    const Value listed = standings->getValue(CurrentChallengeStandingsDialog::kValueChallengePlayers);
    for (const Value& entry : listed.list()) names.push_back(entry.object<ChallengePlayerStateVO>()->getName());
    ASSERT_EQ(names.size(), 8U) << "the own side only";
    // Three stars put "Comets 3" ahead of the main player's one. The other six have no points, so
    // their order is left unchecked.
    EXPECT_THAT(std::vector(names.begin(), names.begin() + 2), ElementsAre("Comets 3", "Me"));
}

TEST_F(ChallengeDialogs, TheEndPaysTheRewardOnceAndThePersonalResultsLeadToTheAlliances) {
    AllianceManager::registerForChallenge(1);
    settle();
    callAs(m_Dust[0], "registerForChallenge");
    jump(kHour);
    refreshClient();
    capture(mainPlayerId(), 0, 3);
    capture(m_Comets[1], 1, 1);
    // The event lasts 24 hours from its start, which the earlier jump reached, so this one arrives
    // at its end.
    jump(24 * kHour);
    // The balance is read before the refresh, because the refresh claims the reward.
    const double lunarBefore = Player::player->getGameVar(Player::GAME_VAR_CURRENCY);
    refreshClient();

    const auto personal = openOf<ChallengeResultsPersonalDialog>();
    ASSERT_TRUE(personal) << "the reward was claimed and its results shown";
    EXPECT_GT(Player::player->getGameVar(Player::GAME_VAR_CURRENCY), lunarBefore);
    EXPECT_FALSE(personal->getDisplayAsContainer()->getChildByName("defeat")->visible()) << "the Comets won";
    settle();
    EXPECT_EQ(personal->child<HudText>("challengePlayer$getName").getText(), "Me")
        << "the name, once the alliance's members have come";
    personal->child<ButtonElement>(ChallengeResultsPersonalDialog::kRewardsButton).trigger();
    EXPECT_TRUE(personal->isClosed());
    const auto alliance = openOf<ChallengeResultsAllianceDialog>();
    ASSERT_TRUE(alliance);
    settle();
    for (const auto& [badge, name] : {std::pair{"alliance0", "Comets"}, std::pair{"alliance1", "Dust"}}) {
        EXPECT_EQ(alliance->child<ButtonElement>(badge).child<HudText>("alliance$name").getText(), name) << badge;
    }
    const auto& rows = alliance->child<ChallengeResultsScrollCollection>(ChallengeResultsScrollCollection::kSymbol);
    // The main player and m_Comets[1] are the only two of the eight members who captured a planet.
    ASSERT_EQ(rows.playerList().size(), 2U) << "members with points only";
    EXPECT_EQ(rows.playerList()[0]->m_PlayerId, mainPlayerId());

    refreshClient();
    EXPECT_FALSE(AllianceManager::s_PlayerRewardChallengeState) << "claimed once";
}

}  // namespace
}  // namespace driftkin
