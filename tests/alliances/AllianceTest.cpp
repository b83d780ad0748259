// Alliance ranks and records, the challenge's pending points, and the challenge map drawn from a seed.

#include <gmock/gmock.h>

#include "engine/util/Rand.h"
#include "engine/vo/FilenameTagVO.h"
#include "game/challenge/ChallengeMap.h"
#include "game/challenge/ChallengePlanet.h"
#include "game/challenge/ChallengePlanetTag.h"
#include "managers/alliances/AllianceManager.h"
#include "managers/alliances/AllianceVO.h"
#include "managers/alliances/ChallengeStateVO.h"
#include "managers/data/GlobalDataManager.h"
#include "managers/data/Macro.h"
#include "managers/social/FriendsInfoVO.h"

namespace driftkin {
namespace {

using testing::ElementsAre;

TEST(AllianceRanks, PredicatesAndComparison) {
    // The rank 2 lies among the member ranks but is not one that may be held, so the two
    // predicates differ on it.
    EXPECT_TRUE(AllianceManager::rankIsMember(2));
    EXPECT_FALSE(AllianceManager::rankIsValid(2));
    for (const int rank : {8, 10, -1}) EXPECT_FALSE(AllianceManager::rankIsValid(rank)) << rank;
    EXPECT_TRUE(AllianceManager::rankIsPending(6));
    // Ranks outside membership count as equal to one another, so 5 against 9 gives 0. Otherwise 1
    // means that the first outranks the second, as 4 does 7, and -1 the reverse.
    EXPECT_EQ(AllianceManager::rankCompare(5, 9), 0);
    EXPECT_EQ(AllianceManager::rankCompare(4, 7), 1);
    EXPECT_EQ(AllianceManager::rankCompare(7, 4), -1);
    EXPECT_EQ(AllianceManager::rankCompare(1, 1), 0);
    EXPECT_EQ(AllianceManager::rankCompare(0, 3), 1);
    for (const int rank : {2, 5, 6, 8, 9, -1}) EXPECT_EQ(AllianceManager::rankNameFromRank(rank), "") << rank;
    EXPECT_EQ(AllianceManager::getIsPrivateName(2), "???");
}

TEST(AllianceRecord, MedalStepsMembersAndFullness) {
    AllianceVO alliance(5);
    // The limit is rounded to the nearest step of 50, with halves going up, and never falls below
    // 0: 74 gives 50, 75 gives 100, and -30 ends at 0.
    const std::pair<int, int> steps[] = {{74, 50}, {75, 100}, {125, 150}, {24, 0}, {-30, 0}};
    for (const auto& [given, stored] : steps) {
        alliance.setMemberMinMedals(given);
        EXPECT_EQ(alliance.memberMinMedals(), stored) << given;
    }
    alliance.memberCount = 50;
    EXPECT_TRUE(alliance.isFull());

    const Ref<FriendsInfoVO> ann = alliance.addMember(1);
    const auto bob = make<FriendsInfoVO>(FriendsInfoVO::TYPE_PLAYER, "Bob", 3, "", 2);
    alliance.updateMemberList({bob});
    ASSERT_EQ(alliance.members.size(), 1U);
    EXPECT_EQ(alliance.members[0], bob);
    // The new list replaces the members shown, yet a record made earlier can still be looked up by
    // its id, and it is the same object as before.
    EXPECT_EQ(alliance.getMember(1), ann);
    EXPECT_EQ(alliance.getMember(2), bob);
    alliance.updateMemberList({});
    EXPECT_TRUE(alliance.members.empty());
}

/// Who may change whose rank, as the player of each rank.
TEST(AllianceRights, OnlyAHigherRankMayChangeALowerOne) {
    // The manager's own alliance and rank are static, so they are set here and before each case; a
    // rule sees them as the acting player's.
    AllianceManager::playerAllianceId = 9;
    const auto member = [](int rank, int allianceId = 9) {
        auto row = make<FriendsInfoVO>(FriendsInfoVO::TYPE_PLAYER, "", 1, "", 100 + rank);
        row->allianceRank = rank;
        row->allianceId = allianceId;
        return row;
    };
    struct Case {
        int own;
        int memberRank;
        int newRank;
        bool allowed;
    };
    // Each row is own rank, member's rank, new rank and verdict. A lieutenant may raise a cadet to
    // lieutenant, {3, 4, 3}, but a captain may not make a captain, {1, 4, 1}. The rank 9 answers a
    // request only, so {0, 4, 9} is refused even to a leader, as is a change to the rank already
    // held.
    const Case cases[] = {
        {0, 7, 4, true}, {1, 7, 4, true},  {3, 7, 4, false}, {1, 7, 9, true},  {3, 7, 9, false},
        {0, 1, 6, true}, {1, 1, 6, false}, {1, 4, 6, true},  {3, 4, 6, false}, {0, 4, 3, true},
        {1, 4, 3, true}, {3, 4, 3, true},  {4, 4, 3, false}, {0, 1, 3, true},  {1, 1, 3, false},
        {0, 4, 1, true}, {1, 4, 1, false}, {0, 3, 0, true},  {0, 4, 9, false}, {0, 4, 4, false},
    };
    for (const Case& c : cases) {
        AllianceManager::playerAllianceRank = c.own;
        EXPECT_EQ(AllianceManager::canChangeMemberRank(*member(c.memberRank), c.newRank), c.allowed)
            << c.own << " changes " << c.memberRank << " to " << c.newRank;
    }
    AllianceManager::playerAllianceRank = 0;
    // The leader may make this very change in their own alliance, {0, 4, 3} above, so the refusal
    // comes from the member's alliance 8 alone.
    EXPECT_FALSE(AllianceManager::canChangeMemberRank(*member(4, 8), 3));
}

class ChallengeMapTest : public testing::Test {
protected:
    static Ref<ChallengePlanetTag> planetTag(int id, const std::string& picture) {
        const auto tag = make<ChallengePlanetTag>();
        tag->id = id;
        tag->m_LocName = "planet " + std::to_string(id);
        tag->m_Filenames = {make<FilenameTagVO>(picture)};
        return tag;
    }

    static void loadDefinitions(const std::vector<Ref<ChallengePlanetTag>>& planets) {
        // The list has to be in place before init runs, which builds the manager's definitions
        // from it. The same holds for the macros in setPlanetCount.
        GlobalDataManager::setList("AllianceManager.s_ChallengePlanets", planets);
        AllianceManager::init();
    }

    static void setPlanetCount(int count) {
        const auto tag = make<MacroValVO>();
        tag->id = 1;
        tag->name = Macro::kChallengeMapPlanetCounts;
        // The row is for 10 players, as challenge() sets, and gives the count twice, as lowest and
        // highest, so the number of planets is certain although a draw is still spent on it.
        tag->valArr = {{10, static_cast<double>(count), static_cast<double>(count)}};
        GlobalDataManager::setList("Macro.s_AllTags", std::vector{tag});
        Macro::init();
    }

    static Ref<ChallengeStateVO> challenge(int planets) {
        const auto state = make<ChallengeStateVO>();
        state->m_ChallengeId = 77;
        state->m_PlayerCount = 10;
        state->m_Tier = 2;
        state->m_SpaceshipDistribution = {2};
        // The ids run from 0 to planets - 1, matching the indexes by which the map is asked for
        // its planets.
        for (int id = 0; id < planets; ++id) {
            state->m_ChallengePlanetStates.push_back(make<ChallengePlanetStateVO>());
            state->m_ChallengePlanetStates.back()->m_Id = id;
        }
        return state;
    }
};

TEST_F(ChallengeMapTest, MissingDefinitionsGiveNoMap) {
    loadDefinitions({});
    setPlanetCount(3);
    Rand rand(1);
    ChallengeMap map(*challenge(3));
    EXPECT_FALSE(map.generateFromRandom(rand));
    EXPECT_TRUE(map.getPlanets().empty());
}

TEST_F(ChallengeMapTest, EveryDrawIsTakenAndTheSameSeedGivesTheSameMap) {
    loadDefinitions({planetTag(11, "a.png"), planetTag(12, "b.png")});
    setPlanetCount(3);
    const Ref<ChallengeStateVO> state = challenge(3);
    Rand rand(5);
    ChallengeMap map(*state);
    ASSERT_TRUE(map.generateFromRandom(rand));

    // One for the count, 2 and 2 for the decks, 2 stars, 2 rarity caps, 1 + 2 unused upgrades, 3 seeds.
    Rand expected(5);
    // The draws listed above add up to 1 + 4 + 2 + 2 + 3 + 3 = 15. If the generator took one more
    // or one fewer, the next numbers of the two sequences would differ.
    for (int draw = 0; draw < 15; ++draw) expected.randomUint();
    EXPECT_EQ(rand.randomUint(), expected.randomUint());

    std::vector<int> stars;
    for (const auto& planet : map.getPlanets()) {
        stars.push_back(planet->getStars());
        // With the tier at 2, planets of 1, 2 and 3 stars have the difficulties 2, 3 and 4.
        EXPECT_EQ(planet->getDifficulty(), planet->getStars() - 1 + state->m_Tier);
        EXPECT_EQ(planet->getRarityOrderCap(), 0);
        EXPECT_EQ(planet->getSpaceshipUpgrade(), -1);
    }
    // Which planet gets which stars depends on the seed, so the values are sorted before they are
    // compared.
    std::ranges::sort(stars);
    EXPECT_THAT(stars, ElementsAre(1, 2, 3));

    Rand again(5);
    ChallengeMap twin(*state);
    ASSERT_TRUE(twin.generateFromRandom(again));
    EXPECT_EQ(twin.getChecksum(100), map.getChecksum(100));
    EXPECT_EQ(twin.getPlanet(1)->getName(), map.getPlanet(1)->getName());
    // The planets of the map are numbered 0 to 2, and an index past them gives null.
    EXPECT_EQ(map.getPlanet(3), nullptr);
}

}  // namespace
}  // namespace driftkin
