// The campaign's definitions and rules, on the packed content.

#include "engine/objects/Monster.h"
#include "engine/tags/MonsterTag.h"
#include "engine/tags/RewardTag.h"
#include "engine/vo/FilenameTagVO.h"
#include "game/battle/BattleGrid.h"
#include "managers/beasts/MonsterManager.h"
#include "managers/beasts/SpawnInfoVO.h"
#include "managers/campaign/BattleTag.h"
#include "managers/campaign/CampaignBattleTag.h"
#include "managers/campaign/CampaignManager.h"
#include "managers/campaign/CampaignPlanetTag.h"
#include "managers/data/GlobalDataManager.h"
#include "managers/data/Macro.h"
#include "support/game/RulesTest.h"
#include "support/game/ScreenTest.h"

#include <set>

namespace driftkin {
namespace {

using test::setTuning;
using Campaign = test::RulesTest;

/// The packed content, with only the campaign's tables loaded.
class CampaignContent : public test::ScreenTest {
protected:
    // The base fixture's set-up runs first, and init() then reads the campaign's tables. A case
    // that needs a Player or the battle rules uses the Campaign fixture instead.
    void SetUp() override {
        ScreenTest::SetUp();
        CampaignManager::init();
    }
};

constexpr int kFirstPlanet = 386;
constexpr int kSecondPlanet = 387;
constexpr int kFirstBattle = 464;

// The id must exist: the lookup gives null for an unknown one, and the result is dereferenced here
// unchecked. The reference is mutable, and cases below write costs and star requirements through
// it.
CampaignPlanetTag& planet(int id) {
    return *CampaignManager::getCampaignPlanetTagById(id);
}

// The index counts from 0 within the planet's own list, so index 4 is the fifth battle. An index
// past the end throws from at() rather than reading outside the list.
CampaignBattleTag& battleOf(int planetId, int index) {
    return *CampaignManager::getBattleTagById(planet(planetId).m_BattleIds.at(index));
}

// Writes the same star mask for each battle of the planet into the global Player::player, so that
// player must exist. The mask has one bit per star: 1 is the first star alone, 7 is all three.
void winAll(int planetId, int starMask = 1) {
    for (const int id : planet(planetId).m_BattleIds)
        Player::player->setCampaignProgress(planet(planetId), *CampaignManager::getBattleTagById(id), starMask);
}

TEST_F(CampaignContent, TheContentHoldsWhatTheRulesAndTheTutorialNeed) {
    ASSERT_GE(CampaignManager::m_PlanetTags.size(), 6U);
    for (const Ref<CampaignPlanetTag>& each : CampaignManager::m_PlanetTags) {
        SCOPED_TRACE(each->id);
        EXPECT_GE(each->m_BattleIds.size(), 4U);
        // Cases that take index 4 of the first planet as its boss rely on that planet having five
        // battles.
        EXPECT_LE(each->m_BattleIds.size(), 5U);
        EXPECT_EQ(each->m_BattleIds.size(), each->m_BattleIdPositions.size());
        // The boss is found by its place at the end of the list, and other cases here take back()
        // as the boss too.
        EXPECT_TRUE(CampaignManager::getBattleTagById(each->m_BattleIds.back())->m_IsBossBattle);
        for (const int id : each->m_BattleIds) {
            const Ref<CampaignBattleTag> battle = CampaignManager::getBattleTagById(id);
            ASSERT_TRUE(battle);
            // The way back from a battle to its planet must agree with the list it was found in. A
            // battle listed under two planets would fail for one of them.
            EXPECT_EQ(CampaignManager::getPlanetFromBattle(id), each);
            EXPECT_TRUE(battle->getBattleBackgroundTagVO());
            const Ref<BattleFormationTag> formation = CampaignManager::getFormationTagById(battle->m_FormationId);
            ASSERT_TRUE(formation);
            // Spare slots are fine, but with fewer slots than spawns positionMonsters would leave
            // an enemy out of the battle.
            EXPECT_GE(formation->m_Positions.size(), battle->m_SpawnInfo.size());
        }
    }
    EXPECT_EQ(planet(kFirstPlanet).m_BattleIds.front(), kFirstBattle);
    // This index counts from 1 over the campaign, unlike the one of battleOf, which counts from 0
    // within a planet.
    EXPECT_EQ(CampaignManager::getBattleByIndex(1)->id, kFirstBattle);
    EXPECT_TRUE(CampaignManager::getBattleBackground(CampaignManager::s_DefaultBackgroundId));
    EXPECT_TRUE(CampaignManager::s_Background);
}

/// The highest level that the battle's enemies are spawned at.
int topLevel(const CampaignBattleTag& battle) {
    // A battle without spawns yields 0.
    int level = 0;
    for (const Ref<SpawnInfoVO>& spawn : battle.m_SpawnInfo) level = std::max(level, spawn->m_MaxLevel);
    return level;
}

// Each planet looks like itself, every battle pays for each of its three stars and may drop something, the second star
// can be earned everywhere, and the bosses grow stronger from planet to planet.
TEST_F(CampaignContent, EveryPlanetHasItsOwnLookRewardsAndChestsAndTheBossesGrowStronger) {
    // The list is copied so that sorting it leaves the manager's own order alone. The boss check
    // below compares neighbours, so it needs the planets in playing order.
    std::vector<Ref<CampaignPlanetTag>> planets = CampaignManager::m_PlanetTags;
    std::ranges::stable_sort(planets, {}, &CampaignPlanetTag::m_PlanetOrder);
    std::set<std::string> pictures;
    std::set<int> backgrounds;
    // Starting from 0 makes the first boss need level 1 or more. After it the comparison is
    // strict, so two planets with equally strong bosses fail.
    int previousBoss = 0;
    for (const Ref<CampaignPlanetTag>& each : planets) {
        SCOPED_TRACE(each->id);
        EXPECT_FALSE(each->getFilename().empty());
        // insert() reports false in second when the value is already in the set, which is how a
        // picture shared by two planets shows up.
        EXPECT_TRUE(pictures.insert(each->getFilename()).second) << "a picture of its own";
        EXPECT_GT(each->m_JackLoot, 0);
        const std::vector<int>& ids = each->m_BattleIds;
        // Only the first battle's background stands for the planet here; the later battles may use
        // others without failing.
        EXPECT_TRUE(backgrounds.insert(CampaignManager::getBattleTagById(ids.front())->m_BattleBackgroundId).second)
            << "a background of its own";
        for (const int id : ids) {
            const CampaignBattleTag& battle = *CampaignManager::getBattleTagById(id);
            SCOPED_TRACE(battle.m_BattleIndex);
            EXPECT_TRUE(battle.m_FirstStarReward && battle.m_SecondStarReward && battle.m_ThirdStarReward);
            EXPECT_FALSE(battle.m_Rewards.empty());
            EXPECT_GT(battle.m_RewardProbability, 0);
            EXPECT_GT(BattleGrid::chestCount(toInt(battle.m_ChestFormation)), 0) << "the second star needs a chest";
        }
        const int boss = topLevel(*CampaignManager::getBattleTagById(ids.back()));
        EXPECT_GT(boss, previousBoss);
        previousBoss = boss;
    }
}

// The first two planets are what the first hour plays, the tutorial's five battles among them. A star's fuel worth more
// than its battle cost, won with a tank that the refill keeps near its top, overflows after nearly every battle; the
// new player's tank starts with room for the refill of the tutorial's ten minutes and the first planet's stars.
TEST_F(Campaign, TheFirstHoursStarFuelFitsTheTank) {
    for (const int planetId : {kFirstPlanet, kSecondPlanet}) {
        for (const int id : planet(planetId).m_BattleIds) {
            const CampaignBattleTag& battle = *CampaignManager::getBattleTagById(id);
            SCOPED_TRACE(fmt::format("planet {} battle {}", planetId, battle.m_BattleIndex));
            // This must hold before the value is compared, since the next line sets it against a
            // fuel cost and an amount of something else would mean nothing there.
            ASSERT_EQ(battle.m_SecondStarReward->m_GameVar, Player::GAME_VAR_FUEL);
            EXPECT_LE(battle.m_SecondStarReward->m_Value, planet(planetId).getBattleFuelCost());
        }
    }
    const double cap = Macro::getVal(Macro::kGameVarCapFuel);
    const double start = Macro::getVal(Macro::kSeededFuel);
    // Ten minutes in seconds, times the refill per second.
    const double tutorialRefill = 10 * 60 * Macro::getVal(Macro::kFuelReplenishPerSecond);
    double net = 0;
    for (const int id : planet(kFirstPlanet).m_BattleIds) {
        // Adds what each win changes in the tank: a star worth 4 after a battle that cost 5 would
        // add -1. With the limit checked above, no term is positive.
        net += CampaignManager::getBattleTagById(id)->m_SecondStarReward->m_Value -
               planet(kFirstPlanet).getBattleFuelCost();
    }
    // Start, refill and stars are summed as if nothing else were spent, and the total must still
    // fit under the cap.
    EXPECT_LE(start + tutorialRefill + net, cap);
    EXPECT_GE(start, planet(kFirstPlanet).getBattleFuelCost() * 3) << "enough for the tutorial's first battles";
}

// The pre-battle and victory dialogs show each star's reward by these words; an empty one leaves a blank box.
TEST_F(Campaign, EveryStarRewardHasWordsToShow) {
    // The loop variable hides the planet() helper inside this loop.
    for (const Ref<CampaignPlanetTag>& planet : CampaignManager::m_PlanetTags) {
        for (const int id : planet->m_BattleIds) {
            const CampaignBattleTag& battle = *CampaignManager::getBattleTagById(id);
            SCOPED_TRACE(fmt::format("planet {} battle {}", planet->id, battle.m_BattleIndex));
            for (const auto& reward : {battle.m_FirstStarReward, battle.m_SecondStarReward, battle.m_ThirdStarReward}) {
                ASSERT_TRUE(reward);
                EXPECT_NE(reward->describeReward(), "") << "reward type " << reward->m_Type;
            }
        }
    }
    // One exact text is pinned as well, because the loop above would accept wrong words as long as
    // they are not empty.
    EXPECT_EQ(battleOf(kFirstPlanet, 0).m_FirstStarReward->describeReward(), "Common Flora Egg");
}

TEST_F(CampaignContent, NamesAreTranslatedAtStartUp) {
    EXPECT_EQ(planet(kFirstPlanet).planetTitle(), "Cinder Reach");
    // The requirement is shown as the title of the planet before. The first planet has none before
    // it and gives an empty text.
    EXPECT_EQ(planet(kSecondPlanet).previousPlanetRequirement(), "Cinder Reach");
    EXPECT_EQ(planet(kFirstPlanet).previousPlanetRequirement(), "");
    EXPECT_EQ(CampaignManager::getBattleTagById(kFirstBattle)->getLocName(), "Cinder Reach I");
    EXPECT_EQ(battleOf(kFirstPlanet, 4).m_NpcName, "Warden Pyra");
    // Unknown ids and indexes give null instead of failing, so callers have to check before they
    // dereference.
    EXPECT_EQ(CampaignManager::getCampaignPlanetTagById(-5), nullptr);
    EXPECT_EQ(CampaignManager::getBattleByIndex(-1), nullptr);
}

TEST_F(CampaignContent, ASecondStartKeepsTheTranslatedNames) {
    // SetUp has already run init() once, so this is a second pass over the same data. It must not
    // translate or extend names that the first pass has finished.
    CampaignManager::init();
    EXPECT_EQ(planet(kFirstPlanet).planetTitle(), "Cinder Reach");
    EXPECT_EQ(CampaignManager::getBattleTagById(kFirstBattle)->getLocName(), "Cinder Reach I");
    EXPECT_EQ(battleOf(kFirstPlanet, 4).m_NpcName, "Warden Pyra");
}

/// The settings rows of a case, loaded before the campaign reads its tables.
void loadSettings(std::vector<Ref<CampaignManagerSettingsVO>> rows) {
    // The rows have to be in place before init(), which reads them. The cases below use the plain
    // ScreenTest fixture, so CampaignContent's own init() does not come first.
    GlobalDataManager::setList("CampaignManager.m_CampaignManagerSettings", rows);
    CampaignManager::init();
}

Ref<CampaignManagerSettingsVO> mainSettings(int defaultId, int pvpId) {
    const auto row = make<CampaignManagerSettingsVO>();
    // The row needs this name to count as the main settings.
    row->m_Name = CampaignManager::kDefaultSettingsName;
    row->m_DefaultBackgroundId = defaultId;
    row->m_PvpBackgroundId = pvpId;
    return row;
}

using CampaignBackgrounds = test::ScreenTest;

TEST_F(CampaignBackgrounds, WithoutMainSettingsBothFallBackOnTheOneThatAlwaysExists) {
    loadSettings({});
    EXPECT_EQ(CampaignManager::getDefaultBattleBackground()->m_Id, 613);
    EXPECT_EQ(CampaignManager::getPvpBattleBackground()->m_Id, 613);
}

TEST_F(CampaignBackgrounds, AMissingRaidBackgroundFallsBackAlone) {
    // The id 0 stands for no raid background. The raid one then goes to 613 and does not borrow
    // the valid 615 beside it.
    loadSettings({mainSettings(615, 0)});
    EXPECT_EQ(CampaignManager::getDefaultBattleBackground()->m_Id, 615);
    EXPECT_EQ(CampaignManager::getPvpBattleBackground()->m_Id, 613);
}

TEST_F(CampaignBackgrounds, AnUnknownBackgroundFallsBack) {
    // An id that is set but matches no background is treated like a missing one, and the valid 616
    // is kept.
    loadSettings({mainSettings(999, 616)});
    EXPECT_EQ(CampaignManager::getDefaultBattleBackground()->m_Id, 613);
    EXPECT_EQ(CampaignManager::getPvpBattleBackground()->m_Id, 616);
}

TEST_F(Campaign, ABattleOpensWhenEveryBattleBeforeItWasWon) {
    CampaignPlanetTag& first = planet(kFirstPlanet);
    EXPECT_TRUE(CampaignManager::isBattleUnlocked(first, battleOf(kFirstPlanet, 0)));
    EXPECT_FALSE(CampaignManager::isBattleUnlocked(first, battleOf(kFirstPlanet, 1)));

    // A lost first fight opens that battle for good, and not the next.
    player().setCampaignProgress(first, battleOf(kFirstPlanet, 1), 0);
    EXPECT_TRUE(CampaignManager::isBattleUnlocked(first, battleOf(kFirstPlanet, 1)));
    EXPECT_FALSE(CampaignManager::isBattleUnlocked(first, battleOf(kFirstPlanet, 2)));

    player().setCampaignProgress(first, battleOf(kFirstPlanet, 0), 1);
    // The first battle is won now, but the second still has the mask 0 from its lost fight, and
    // that does not count as a win.
    EXPECT_FALSE(CampaignManager::isBattleUnlocked(first, battleOf(kFirstPlanet, 2)));
    // 5 is 4 + 1, the first and third stars without the second. A win does not need every star.
    player().setCampaignProgress(first, battleOf(kFirstPlanet, 1), 5);
    EXPECT_TRUE(CampaignManager::isBattleUnlocked(first, battleOf(kFirstPlanet, 2)));
    // Progress on this planet does not open a battle that belongs to another one.
    EXPECT_FALSE(CampaignManager::isBattleUnlocked(first, battleOf(kSecondPlanet, 0)));
}

TEST_F(Campaign, APlanetOpensWithItsStarsAndTheWinsOfTheOnesBefore) {
    CampaignPlanetTag& second = planet(kSecondPlanet);
    EXPECT_TRUE(CampaignManager::isUnlocked(player(), planet(kFirstPlanet)));
    EXPECT_FALSE(CampaignManager::isUnlocked(player(), second));

    // Every battle won but the boss.
    winAll(kFirstPlanet, 7);
    // The new mask replaces the one winAll has just written, so 0 takes the boss's win back.
    player().setCampaignProgress(planet(kFirstPlanet), battleOf(kFirstPlanet, 4), 0);
    // Shows that the stars are already enough, so the refusal on the next line can only come from
    // the boss.
    EXPECT_GE(player().getTotalStarRating(), second.m_StarRequirement);
    EXPECT_FALSE(CampaignManager::isUnlocked(player(), second));

    player().setCampaignProgress(planet(kFirstPlanet), battleOf(kFirstPlanet, 4), 1);
    EXPECT_TRUE(CampaignManager::isUnlocked(player(), second));

    // Stars are a requirement of their own.
    second.m_StarRequirement = player().getTotalStarRating() + 1;
    // Every battle is won at this point, so only the requirement, set one above the player's
    // total, can keep the planet closed.
    EXPECT_FALSE(CampaignManager::isUnlocked(player(), second));
}

TEST_F(Campaign, OnlyNewStarsPayTheirRewardsInOrder) {
    const CampaignBattleTag& battle = battleOf(kFirstPlanet, 2);
    EXPECT_TRUE(CampaignManager::giveVictoryAwards(0, battle).empty());
    const auto all = CampaignManager::giveVictoryAwards(7, battle);
    ASSERT_EQ(all.size(), 3U);
    EXPECT_EQ(all[0], battle.m_FirstStarReward);
    EXPECT_EQ(all[1], battle.m_SecondStarReward);
    EXPECT_EQ(all[2], battle.m_ThirdStarReward);
    // m_StarReward counts the stars from 0, in the same order as the mask's bits.
    for (int star = 0; star < 3; ++star) EXPECT_EQ(all[star]->m_StarReward, star);

    // The call pays for exactly the bits it is given, so stars already held are removed
    // beforehand. A run that earns 5 (first and third) for a player who holds 3 (first and second)
    // leaves 4, the third star alone.
    const auto third = CampaignManager::giveVictoryAwards(5 & ~3, battle);
    ASSERT_EQ(third.size(), 1U);
    EXPECT_EQ(third[0], battle.m_ThirdStarReward);
}

TEST_F(Campaign, FormationsPlaceBeastsAndTheLaterTakesASharedSlot) {
    // The level serves as a label, telling the beasts apart once they are placed.
    const auto beast = [](int level) -> Ref<Monster> { return make<Monster>(MonsterManager::tagsArray.at(0), level); };
    BattleFormationTag formation;
    formation.m_Positions = {4, 0, 4};
    // Beast i goes to the slot in m_Positions[i]. The level 1 beast takes slot 4, the null leaves
    // slot 0 empty, and the level 3 beast replaces the first in slot 4.
    const auto slots = CampaignManager::positionMonsters({beast(1), nullptr, beast(3)}, formation);
    ASSERT_EQ(slots.size(), 6U);
    EXPECT_EQ(slots[4]->level(), 3);
    for (const int empty : {0, 1, 2, 3, 5}) EXPECT_EQ(slots[empty], nullptr) << empty;
}

// Damaged game data, which the packer refuses: the beast without a place is reported and stays out of the battle.
TEST_F(Campaign, ABeastThatTheFormationHasNoSlotForIsLeftOut) {
    const auto beast = [](int level) -> Ref<Monster> { return make<Monster>(MonsterManager::tagsArray.at(0), level); };
    BattleFormationTag formation;
    formation.m_Positions = {4, 0, 9};
    // The first two beasts go to slots 4 and 0. The third is sent to 9, outside the six slots, and
    // the fourth has no entry in m_Positions at all.
    const auto slots = CampaignManager::positionMonsters({beast(1), beast(2), beast(3), beast(4)}, formation);
    ASSERT_EQ(slots.size(), 6U);
    EXPECT_EQ(slots[4]->level(), 1);
    EXPECT_EQ(slots[0]->level(), 2);
    EXPECT_EQ(std::ranges::count(slots, nullptr), 4);
    // ElementsAre asks for exactly these two reports in this order. Beasts are numbered from 0, so
    // beast 3 is the fourth.
    EXPECT_THAT(takeProblems(), testing::ElementsAre(testing::HasSubstr("names the slot 9"),
                                                     testing::HasSubstr("has no slot for beast 3")));
}

TEST_F(Campaign, ABossWearsItsSpeciesSecondSkin) {
    const CampaignBattleTag& boss = battleOf(kFirstPlanet, 4);
    const auto slots = CampaignManager::createMonstersFromCampaignBattleTag(boss, Player::player, false);
    int seen = 0;
    for (const Ref<Monster>& monster : slots) {
        // The result has an entry for each slot, and those without a beast are null.
        if (!monster) continue;
        ++seen;
        const std::vector<int>& skins = monster->tag->m_Skins;
        // A species with a single skin keeps that one, so each species needs at least one entry in
        // its list.
        EXPECT_EQ(monster->getSkinId(), skins.size() >= 2 ? skins[1] : skins[0]) << monster->tag->id;
    }
    // Without this count the loop would also pass on an empty formation or one that lost a beast.
    EXPECT_EQ(seen, std::ssize(boss.m_SpawnInfo));
}

TEST_F(Campaign, CostsAndBonusRunesFollowTheTuning) {
    CampaignPlanetTag& first = planet(kFirstPlanet);
    // Fixed base values keep the expected numbers independent of the packed content.
    first.m_BattleFuelCost = 5;
    first.m_JackLoot = 45;
    setTuning("campaignFuelCostMultiplier", {{1.5}});
    setTuning("jackLootMultiplier", {{0.5}});
    // Fractions are cut off, not rounded up: 5 × 1.5 = 7.5 gives 7, and 45 × 0.5 = 22.5 gives 22.
    EXPECT_EQ(first.getBattleFuelCost(), 7);
    EXPECT_EQ(first.getJackLoot(), 22);

    setTuning("battleDynamicLootOldBattleBonusRune", {{0.04}});
    setTuning("battleDynamicLootOldBattleBonusRuneCap", {{0.1}});
    const CampaignBattleTag& second = battleOf(kFirstPlanet, 1);
    // With nothing won yet the player is not ahead of this battle, so there is no bonus.
    EXPECT_DOUBLE_EQ(CampaignManager::getBonusRuneDropRate(second), 0);
    winAll(kFirstPlanet);
    // Five won, and the battle is the second of the campaign: four ahead, capped.
    EXPECT_DOUBLE_EQ(CampaignManager::getBonusRuneDropRate(second), 0.1);
    // The same count puts the player two ahead of the fourth battle: 2 × 0.04 = 0.08, below the
    // cap of 0.1. Four ahead would be 0.16 without it.
    EXPECT_DOUBLE_EQ(CampaignManager::getBonusRuneDropRate(battleOf(kFirstPlanet, 3)), 0.08);
}

TEST_F(Campaign, AnEggRewardShowsTheEggOfItsSpawn) {
    SpawnInfoVO unknown;
    unknown.m_SpawnType = 0;
    unknown.m_MonsterId = -77;
    // A spawn with type 0 and the monster id -77 still gets an egg id to show, 326.
    EXPECT_EQ(CampaignManager::getEggLootId(unknown), 326);
}

}  // namespace
}  // namespace driftkin
