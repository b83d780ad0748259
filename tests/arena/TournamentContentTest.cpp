// The packed tournament tables: rewards for every cup, place and tier, the cups and tiers that the packed medal
// thresholds give, and the party rules as they admit the player's beasts.

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <numeric>

#include "engine/objects/Pet.h"
#include "engine/tags/MonsterTag.h"
#include "managers/arena/MPTournamentManager.h"
#include "managers/arena/TournamentEvent.h"
#include "managers/arena/TournamentPlayer.h"
#include "managers/arena/TournamentRestrictionTag.h"
#include "managers/arena/TournamentRewardTag.h"
#include "managers/beasts/MonsterManager.h"
#include "managers/beasts/MonsterRarityManager.h"
#include "managers/beasts/MonsterRarityTagVO.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/data/LocalizationManager.h"
#include "server/core/GameData.h"
#include "support/game/ContentFolder.h"
#include "support/game/RulesTest.h"

namespace driftkin {
namespace {

// Common species of each element, as the data numbers them.
constexpr int kEmberkit = 21;   // flame
constexpr int kSproutle = 484;  // flora
constexpr int kDrizzlet = 239;  // aquatic
constexpr int kFlurrin = 534;   // snow
constexpr int kPebblit = 105;   // terra
constexpr int kZaplet = 66;     // lightning

class TournamentContent : public test::RulesTest {
protected:
    void SetUp() override {
        test::RulesTest::SetUp();
        MPTournamentManager::init();
    }
    // The threshold test puts a player of its own into this static field; clearing it keeps that
    // player from reaching the next test.
    void TearDown() override { MPTournamentManager::s_Player = nullptr; }

    // The rarity decides which of the player's medals count, here "commonMedals", and restriction
    // 0 stands for an event without a party rule.
    static TournamentEvent commonEvent(int restriction) {
        return TournamentEvent(ValueMap{{"id", 40}, {"rarity", "common"}, {"restrict_id", restriction}});
    }
};

TEST_F(TournamentContent, EveryCupRewardsEveryPlaceInEveryTier) {
    for (int cup = MPTournamentManager::kBronzeCup; cup <= MPTournamentManager::kPlatinumCup; ++cup) {
        SCOPED_TRACE(cup);
        const Ref<TournamentRewardTag> rewards = MPTournamentManager::getRewards(cup);
        ASSERT_TRUE(rewards);
        EXPECT_EQ(rewards->m_Cup, cup);
        for (const int place : {1, 2, 3, 4}) {
            // The reference points into the reward tag, which the Ref above keeps alive through
            // the loop.
            const TournamentRewardTag::RewardsByTier& tiers = rewards->getPlaceRewards(place);
            for (const int tier : {1, 2, 3}) {
                // This one is an assertion that ends the test, because at() below would throw for
                // a missing tier.
                ASSERT_TRUE(tiers.contains(tier)) << "place " << place << ", tier " << tier;
                EXPECT_FALSE(tiers.at(tier).empty());
                for (const auto& reward : tiers.at(tier)) EXPECT_TRUE(reward);
            }
            // Compared is the number of rewards in the highest and the lowest tier; their amounts
            // do not enter into it.
            EXPECT_GE(tiers.at(3).size(), tiers.at(1).size()) << "a higher tier never gives less";
        }
    }
    // The cups run from 0 to 3, so 4 is the first number past platinum, and asking for it gives an
    // empty Ref.
    EXPECT_FALSE(MPTournamentManager::getRewards(4));
}

TEST_F(TournamentContent, ThePackedThresholdsGiveCupsAndTiers) {
    struct Case {
        int medals, cup, tier;
    };
    // The cups start above 300, 600 and 900 medals; within a cup the tiers above 100 and 200 more.
    const std::vector<Case> cases{{0, 0, 1},   {100, 0, 1}, {101, 0, 2}, {201, 0, 3}, {300, 0, 3}, {301, 1, 1},
                                  {402, 1, 2}, {600, 1, 3}, {601, 2, 1}, {850, 2, 3}, {901, 3, 1}, {1500, 3, 3}};
    const TournamentEvent event = commonEvent(0);
    for (const Case& each : cases) {
        SCOPED_TRACE(each.medals);
        // The calls that take an event read the medals from the current player, so each case
        // installs a new one. The thresholds are strict: 300 medals are still cup 0, tier 3, while
        // 301 are cup 1, tier 1. At 402 the player is 102 above the start of cup 1, which is more
        // than 100 and gives tier 2.
        MPTournamentManager::s_Player = make<TournamentPlayer>(ValueMap{{"commonMedals", each.medals}});
        EXPECT_EQ(MPTournamentManager::getCup(each.medals), each.cup);
        EXPECT_EQ(MPTournamentManager::getCup(event), each.cup);
        EXPECT_EQ(MPTournamentManager::getTier(event), each.tier);
    }
}

TEST_F(TournamentContent, EachRuleAdmitsOnlyTheBeastsItNames) {
    // The tournaments take the beasts housed in the habitats and the cryo vault.
    const Ref<Tile> cryo = addBuilding(BuildingManager::kBuildingTypeCryo, 1);
    // An ASSERT inside a lambda leaves only the lambda. A refused beast is recorded as a failure,
    // and the test goes on to compare the lists without it.
    const auto freeze = [&cryo](const Ref<Pet>& pet) {
        ASSERT_EQ(
            BuildingManager::scheduleAppointment(*cryo, BuildingManager::kAppointmentTypeFreeze,
                                                 BuildingManager::kAppointmentSlotIdle, {.petIndex = pet->getIndex()}),
            BuildingManager::kAppointmentErrorNone);
    };
    // One beast of each element, at level 25, goes into the vault; the level 24 beast below shows
    // that 25 is the lowest level admitted here.
    for (const int species : {kEmberkit, kSproutle, kDrizzlet, kFlurrin, kPebblit, kZaplet})
        freeze(addPet(25, species));
    freeze(addPet(24, kEmberkit));  // below the tournament level: never counted
    addPet(25, kFlurrin);           // housed nowhere: never counted
    struct Case {
        int restriction;
        // The party size is a separate limit and does not shorten the list of beasts: rule 1 takes
        // three but still offers all six, and rule 5 takes four but offers three.
        int maxParty;
        std::vector<int> admitted;
    };
    const std::vector<Case> cases{
        {0, 6, {kEmberkit, kSproutle, kDrizzlet, kFlurrin, kPebblit, kZaplet}},  // no rule
        {1, 3, {kEmberkit, kSproutle, kDrizzlet, kFlurrin, kPebblit, kZaplet}},  // three beasts
        {2, 6, {kEmberkit, kFlurrin}},                                           // flame and snow
        {3, 6, {kSproutle, kDrizzlet, kPebblit}},                                // terra, aquatic and flora
        {4, 6, {kEmberkit, kSproutle, kDrizzlet, kFlurrin, kPebblit, kZaplet}},  // two of three drawn species
        {5, 4, {kEmberkit, kSproutle, kDrizzlet}},                               // the first beasts
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.restriction);
        const TournamentEvent event = commonEvent(each.restriction);
        const Ref<TournamentRestrictionTag> rule = MPTournamentManager::getTournamentRestriction(event);
        if (each.restriction == 0) {
            EXPECT_FALSE(rule);
        } else {
            ASSERT_TRUE(rule);
            EXPECT_EQ(rule->m_MaxParty, each.maxParty);
            // A text equal to its own key would mean that the lookup found nothing, so each of the
            // three keys must come back as something else.
            for (const std::string* key : {&rule->m_Name, &rule->m_Desc, &rule->m_Error})
                EXPECT_NE(LocalizationManager::msg(*key), *key) << "a packed text";
        }
        std::vector<int> offered;
        for (const Ref<Pet>& pet : MPTournamentManager::getAvailableTournamentPets(event))
            offered.push_back(pet->tag->id);
        // The order is free but the number of entries counts. The second Emberkit and the second
        // Flurrin, if wrongly offered, would appear as repeated ids and fail the match even though
        // their species are admitted.
        EXPECT_THAT(offered, testing::UnorderedElementsAreArray(each.admitted));
        EXPECT_EQ(MPTournamentManager::countOfEligiblePets(event), std::ssize(each.admitted));
    }
    // Rule 4 leaves all six beasts on offer, so the list alone cannot tell it from having no rule.
    // Its flag and the three ids drawn for the event are therefore checked separately.
    EXPECT_TRUE(MPTournamentManager::getTournamentRestriction(4)->m_TwoOfThree);
    EXPECT_EQ(MPTournamentManager::getRandomIds(commonEvent(4)).size(), 3U);
}

// The server opens one event a day, taking the rarities and the party rules of its settings in turn.
TEST_F(TournamentContent, EveryEventOfTheScheduleCanBeEnteredAndEveryOtherIsOfCommonBeasts) {
    server::GameData data(test::packedContentFolder());
    const Value settings = data.file("tournaments");
    const ValueList& rarities = settings["rarities"].list();
    const ValueList& rules = settings["restrictions"].list();
    // Both lists must have entries before the cycle is worked out: they are divisors below, and an
    // empty one would also make the cycle 0 and skip the loop.
    ASSERT_FALSE(rarities.empty());
    ASSERT_FALSE(rules.empty());
    // Rarities and rules advance side by side, so their pairs repeat after the least common
    // multiple of the two lengths. Lists of 4 and 6, for example, would need 12 days and not 24.
    const std::size_t cycle = std::lcm(rarities.size(), rules.size());
    for (std::size_t day = 0; day < cycle; ++day) {
        const std::string rarity = rarities[day % rarities.size()].asText();
        const int restriction = rules[day % rules.size()].asInt();
        SCOPED_TRACE(fmt::format("day {}: {} beasts, rule {}", day, rarity, restriction));
        const auto rarityTag = MonsterRarityManager::getRarityByNameCaseless(rarity);
        ASSERT_TRUE(rarityTag);
        const TournamentEvent event(ValueMap{{"id", 40}, {"rarity", rarity}, {"restrict_id", restriction}});
        const Ref<TournamentRestrictionTag> rule = MPTournamentManager::getTournamentRestriction(event);
        // A player enters with beasts of the rarity that the rule admits: of its elements or its species.
        int admitted = 0;
        for (const Ref<MonsterTag>& species : MonsterManager::getMonstersWithRarity(rarityTag->m_Id)) {
            // A missing rule, or one that names neither elements nor species, lets every beast in.
            // A rule that only limits the party size falls under this too.
            const bool anyBeast = !rule || (rule->m_SpecificElements.empty() && rule->m_SpecificPets.empty());
            const auto names = [](const std::vector<int>& list, int id) {
                return std::ranges::find(list, id) != list.end();
            };
            // The null rule is covered by the order of the terms: anyBeast is then true and the
            // parts that read the rule are not evaluated. The conditional applies to the whole
            // "or", so a species that matches by element and by id still counts once.
            admitted += anyBeast || names(rule->m_SpecificElements, species->elementId) ||
                                names(rule->m_SpecificPets, species->id)
                            ? 1
                            : 0;
        }
        EXPECT_GT(admitted, 0) << "no beast can enter";
        // The modulo compares the last rarity with the first, so the gap is also checked where the
        // list starts over.
        const std::string next = rarities[(day + 1) % rarities.size()].asText();
        EXPECT_TRUE(rarity == "common" || next == "common") << "two days without an event for common beasts";
    }
}

}  // namespace
}  // namespace driftkin
