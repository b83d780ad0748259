// Challenge maps drawn from the packed planets and battles: every size and tier that the packed tuning allows gives a
// map whose planets are named, pictured and guarded by a battle of their own difficulty.

#include <gmock/gmock.h>

#include "engine/objects/Monster.h"
#include "engine/util/Rand.h"
#include "game/Debug.h"
#include "game/challenge/ChallengeBattleTag.h"
#include "game/challenge/ChallengeMap.h"
#include "game/challenge/ChallengePlanet.h"
#include "game/challenge/ChallengePlanetTag.h"
#include "managers/alliances/AllianceManager.h"
#include "managers/alliances/ChallengeStateVO.h"
#include "managers/data/LocalizationManager.h"
#include "managers/data/Macro.h"
#include "support/game/RulesTest.h"

namespace driftkin {
namespace {

// Builds challenge states by hand, lets a seeded generator draw maps from them and checks each
// planet against the packed tables. SetUp loads the tables and then routes reported errors into
// m_Errors, so a test can demand silence or read the message it expects. A state and a seed are
// all that a map is drawn from here, which is why a second draw can be compared with the first.
class ChallengeContent : public test::RulesTest {
protected:
    void SetUp() override {
        test::RulesTest::SetUp();
        AllianceManager::init();
        Debug::setErrorObserver([this](const std::string& text) { m_Errors.push_back(text); });
    }
    // The observer holds a pointer to this fixture, so it has to be removed before the fixture is
    // destroyed.
    void TearDown() override { Debug::setErrorObserver(nullptr); }

    // The state gets as many planet states as the largest map for this player count may need, with
    // ids from 0 upwards. The generator may settle on fewer planets.
    static Ref<ChallengeStateVO> challenge(int id, int players, int tier) {
        const auto state = make<ChallengeStateVO>();
        state->m_ChallengeId = id;
        state->m_PlayerCount = players;
        state->m_Tier = tier;
        state->m_RarityOrderDistribution = {4, 3, 2, 1, 1, 1};
        state->m_SpaceshipDistribution = {3, 2, 1};
        for (int planet = 0; planet < Macro::getMaxChallengePlanetsForPlayerCountMetric(players); ++planet) {
            state->m_ChallengePlanetStates.push_back(make<ChallengePlanetStateVO>());
            state->m_ChallengePlanetStates.back()->m_Id = planet;
        }
        return state;
    }

    std::vector<std::string> m_Errors;
};

// A planet's difficulty is its stars minus one plus the tier. One star at tier 0 gives 0 and three
// stars at tier 4 give 2 + 4 = 6, the two ends of the loop below.
TEST_F(ChallengeContent, ThePackedTablesServeEveryDifficultyThatATierCanReach) {
    const auto planets = AllianceManager::getChallengePlanetTags();
    ASSERT_GE(planets.size(), 6U);
    EXPECT_EQ(AllianceManager::getChallengePlanetTagsWithUniqueImages().size(), 6U) << "one picture per element";
    for (const auto& tag : planets)
        EXPECT_EQ(tag->m_LocName.find("challenge_planet_"), std::string::npos) << "translated at load";
    for (int difficulty = 0; difficulty <= 6; ++difficulty)
        EXPECT_FALSE(AllianceManager::getChallengeBattleTags(difficulty).empty()) << difficulty;
}

// Names are checked against the first load and against a new lookup of their key, so an init that
// translated an already translated name would show up.
TEST_F(ChallengeContent, ASecondStartUpKeepsThePlanetNames) {
    std::vector<std::string> names;
    for (const auto& tag : AllianceManager::getChallengePlanetTags()) names.push_back(tag->m_LocName);
    AllianceManager::init();
    std::vector<std::string> again;
    for (const auto& tag : AllianceManager::getChallengePlanetTags()) {
        again.push_back(tag->m_LocName);
        EXPECT_EQ(tag->m_LocName, LocalizationManager::msg(tag->m_LocNameKey));
    }
    EXPECT_EQ(again, names);
    EXPECT_THAT(m_Errors, testing::IsEmpty());
}

TEST_F(ChallengeContent, MapsOfEverySizeAndTierAreNamedPicturedAndGuarded) {
    struct Case {
        int players, tier;
    };
    const std::vector<Case> cases{{2, 0}, {6, 1}, {15, 2}, {40, 3}, {500, 4}};
    for (const Case& each : cases) {
        SCOPED_TRACE(testing::Message() << each.players << " players, tier " << each.tier);
        const Ref<ChallengeStateVO> state = challenge(900 + each.players, each.players, each.tier);
        // Seeding with the challenge's id makes the draw repeatable: 902 for two players, 1400 for
        // 500.
        Rand rand(static_cast<std::uint32_t>(state->m_ChallengeId));
        ChallengeMap map(*state);
        ASSERT_TRUE(map.generateFromRandom(rand));
        EXPECT_GE(map.getPlanetCount(), Macro::getMinChallengePlanetsForPlayerCountMetric(each.players));
        EXPECT_LE(map.getPlanetCount(), Macro::getMaxChallengePlanetsForPlayerCountMetric(each.players));
        ASSERT_EQ(std::ssize(map.getPlanets()), map.getPlanetCount());
        for (const Ref<ChallengePlanet>& planet : map.getPlanets()) {
            SCOPED_TRACE(planet->getId());
            EXPECT_FALSE(planet->getName().empty());
            EXPECT_FALSE(planet->getFilename().empty());
            EXPECT_EQ(planet->getDifficulty(), planet->getStars() - 1 + each.tier);
            const std::vector<Ref<Monster>> guards = planet->getBattleMonsters();
            // There are six slots and some may be empty, so the next check asks for at least one
            // guard.
            ASSERT_EQ(guards.size(), 6U);
            EXPECT_TRUE(std::ranges::any_of(guards, [](const Ref<Monster>& guard) { return bool(guard); }));
        }
        // Errors are not cleared between cases, so one reported for an early case fails the later
        // ones too.
        EXPECT_THAT(m_Errors, testing::IsEmpty()) << "every planet found a battle of its own difficulty";

        // The first generator has moved on while drawing, so the twin needs a new one with the
        // same seed.
        Rand again(static_cast<std::uint32_t>(state->m_ChallengeId));
        ChallengeMap twin(*state);
        ASSERT_TRUE(twin.generateFromRandom(again));
        EXPECT_EQ(twin.getChecksum(100), map.getChecksum(100)) << "every client draws the same map";
    }
}

// At tier 9 even a one-star planet has difficulty 1 - 1 + 9 = 9, above the 0 to 6 that the first
// test finds served.
TEST_F(ChallengeContent, ADifficultyBeyondTheTablesIsReportedAndStillGuarded) {
    const Ref<ChallengeStateVO> state = challenge(31, 2, 9);
    Rand rand(31);
    ChallengeMap map(*state);
    ASSERT_TRUE(map.generateFromRandom(rand));
    const std::vector<Ref<Monster>> guards = map.getPlanets().front()->getBattleMonsters();
    EXPECT_TRUE(std::ranges::any_of(guards, [](const Ref<Monster>& guard) { return bool(guard); }));
    // This has to stop the test, because front() on an empty vector is undefined.
    ASSERT_FALSE(m_Errors.empty());
    EXPECT_THAT(m_Errors.front(), testing::HasSubstr("No challenge battleTags found"));
}

}  // namespace
}  // namespace driftkin
