// Fill amounts, recipes and the making of talismans, on the main player and the packed content.

#include "engine/tags/LootCollectionTag.h"
#include "engine/tags/LootTag.h"
#include "engine/tags/MonsterTag.h"
#include "engine/tags/RewardTag.h"
#include "engine/tags/TalismanRecipeTag.h"
#include "engine/vo/MonsterSkillVO.h"
#include "game/tracked/CrystalDataVO.h"
#include "game/tracked/TalismanCrystalDataVO.h"
#include "game/tracked/TalismanDataVO.h"
#include "generated/io2/ItemRecipeSaveData.h"
#include "generated/io2/TalismanSaveData.h"
#include "managers/battle/ElementManager.h"
#include "managers/beasts/MonsterManager.h"
#include "managers/beasts/MonsterRarityManager.h"
#include "managers/beasts/MonsterRarityTagVO.h"
#include "managers/beasts/SpawnInfoVO.h"
#include "managers/data/LocalizationManager.h"
#include "managers/loot/LootManager.h"
#include "managers/talismans/TalismanManager.h"
#include "support/game/RulesTest.h"

namespace driftkin {
namespace {

using LootPlayer = test::RulesTest;

// Recipes of the content, one for each rarity from common to legendary.
constexpr int kCommonRecipe = 5000;
constexpr int kEliteRecipe = 5003;
constexpr int kLegendaryRecipe = 5005;
// A rarity id, as the recipe lookups take it. It is not an order such as getRarityByOrder()
// expects, which counts from 0.
constexpr int kCommonRarity = 1;

// The result is the smaller of the share and the room left. With a cap of 1000, a half is 500: at
// 900 there is room for only 100, so 100 comes back; at 200 there is room for 800, so the full 500
// does. The variable "token" gives 0.
TEST_F(LootPlayer, AFillAddsItsShareOfTheCapButNoMoreThanThereIsRoomFor) {
    test::setTuning(Macro::kGameVarCapCurrency, {{1000}});
    player().setCurrency(900);
    EXPECT_EQ(LootManager::getFillAmount("currency", 0.5), 100);
    player().setCurrency(200);
    EXPECT_EQ(LootManager::getFillAmount("currency", 0.5), 500);
    EXPECT_EQ(LootManager::getFillAmount("token", 0.5), 0);

    RewardTag currency;
    currency.m_Type = RewardTag::kRewardTypeGameVar;
    currency.m_GameVar = "currency";
    currency.m_Value = 50;
    // The value of 50 counts only when the reward's variable is "currency2"; for another one the
    // answer is 0, not an amount converted from it.
    EXPECT_EQ(LootManager::getCurrency2Value(currency), 0);
    currency.m_GameVar = "currency2";
    EXPECT_EQ(LootManager::getCurrency2Value(currency), 50);
}

TEST_F(LootPlayer, ARuneFallsBackToALessRareOneAndACollectionListsWhatItTradesFor) {
    // An element made up for this test, so the rune added below is the only one it has and the
    // search can end nowhere else.
    constexpr int kLoneElement = 9999;
    const int common = MonsterRarityManager::getRarityByOrder(0)->m_Id;
    const int epic = MonsterRarityManager::getRarityByOrder(4)->m_Id;
    const auto rune = make<LootTag>();
    rune->id = 99001;
    rune->type = LootManager::LOOT_TYPE_INVENTORY;
    rune->invenType = LootManager::INVEN_TYPE_RUNE;
    rune->m_ItemElementId = kLoneElement;
    rune->m_ItemRarityId = common;
    // The tag goes straight into the manager's live list and is found without another init().
    LootManager::lootTags.push_back(rune);
    // The search starts at the rarity asked for, order 4, and steps down to the rune at order 0.
    // Only rarity gives way; the element has to match, so the next element finds nothing.
    EXPECT_EQ(LootManager::getEvoRuneByElementAndRarity(kLoneElement, epic), rune);
    EXPECT_FALSE(LootManager::getEvoRuneByElementAndRarity(kLoneElement + 1, epic)) << "an element without runes";

    const Ref<LootTag> first = LootManager::lootTags[0];
    const Ref<LootTag> second = LootManager::lootTags[1];
    const auto collection = make<LootCollectionTag>();
    collection->id = 99100;
    collection->rewardItems = {first->id, second->id};
    collection->xp = 5;
    LootManager::lootCollectionTags.push_back(collection);
    // Each item's name stands on a line of its own in the order of the list, followed by a line
    // with the experience. An unknown collection gives an empty text and not an error.
    EXPECT_EQ(LootManager::getCollectionRewardToolTip(collection->id),
              first->name + "\n" + second->name + "\n5 " + LocalizationManager::msg("xp"));
    EXPECT_EQ(LootManager::getCollectionRewardToolTip(12345), "");
}

TEST_F(LootPlayer, AnExpandedEggNamesItsSpeciesAndKeepsItsStarMarkWhileItsDefinitionStaysAsItWas) {
    const int element = ElementManager::getAllIds().front();
    const auto egg = make<RewardTag>();
    egg->m_Type = RewardTag::kRewardTypeEgg;
    egg->m_StarReward = 2;
    egg->m_SpawnInfoVO = make<SpawnInfoVO>();
    // This kind of spawn gives a rarity and an element but no species, so the expansion has to
    // choose one that fits them.
    egg->m_SpawnInfoVO->m_SpawnType = MonsterManager::kSpawnTypeElemental;
    egg->m_SpawnInfoVO->m_RarityId = kCommonRarity;
    egg->m_SpawnInfoVO->m_ElementId = element;
    egg->m_SpawnInfoVO->m_MinLevel = 1;
    egg->m_SpawnInfoVO->m_MaxLevel = 1;
    std::vector<Ref<RewardTag>> rewards{egg};
    LootManager::expandRewards(rewards, player());

    ASSERT_EQ(rewards.size(), 1U);
    // The entry in the list must be a new object. Definitions are used again, and settling the
    // species in place would fix it for every later grant.
    ASSERT_NE(rewards[0], egg);
    EXPECT_EQ(rewards[0]->m_SpawnInfoVO->m_SpawnType, MonsterManager::kSpawnTypeSpecific);
    const Ref<MonsterTag> species = MonsterManager::getTagById(rewards[0]->m_SpawnInfoVO->m_MonsterId);
    ASSERT_TRUE(species);
    EXPECT_EQ(species->elementId, element);
    EXPECT_EQ(rewards[0]->m_StarReward, 2);
    EXPECT_EQ(egg->m_SpawnInfoVO->m_SpawnType, MonsterManager::kSpawnTypeElemental) << "the definition is untouched";
}

// Walks one recipe up through its states: no record, owned but not seen, owned. A call that would
// lower the state leaves it alone.
TEST_F(LootPlayer, ARecipeStatusOnlyRises) {
    EXPECT_FALSE(TalismanManager::doesOwnRecipe(kCommonRecipe));
    TalismanManager::setSeenRecipe(kCommonRecipe);
    // Marking a recipe as seen before it is owned must not create a progress record.
    EXPECT_FALSE(player().getItemRecipeProgress(kCommonRecipe));

    TalismanManager::ownRecipe(kCommonRecipe);
    EXPECT_TRUE(TalismanManager::doesOwnRecipe(kCommonRecipe));
    EXPECT_EQ(player().getItemRecipeProgress(kCommonRecipe)->getState(), TalismanManager::kStatusOwnedButNotSeen);
    // Locked ranks below the present state, so even the forced call has no effect, and the next
    // call can still raise the recipe to owned.
    TalismanManager::forceSetRecipeStatus(kCommonRecipe, TalismanManager::kStatusLocked);
    TalismanManager::setSeenRecipe(kCommonRecipe);
    EXPECT_EQ(player().getItemRecipeProgress(kCommonRecipe)->getState(), TalismanManager::kStatusOwned);

    // The content has one common recipe, and it is owned now.
    EXPECT_FALSE(TalismanManager::getNewRandomRecipeTagByRarity(kCommonRarity));
    // This lookup ignores ownership, unlike the one above it, which returns null once the rarity
    // has no new recipe left.
    EXPECT_EQ(TalismanManager::getRandomRecipeTagByRarity(kCommonRarity)->id, kCommonRecipe);
    EXPECT_FALSE(TalismanManager::getRandomRecipeTagByRarity(12345));
    EXPECT_FALSE(TalismanManager::doesOwnRecipe(12345));
}

TEST_F(LootPlayer, ATalismanGetsOneSlotOfEachTypeInTurn) {
    // Parts of a talisman are chosen at random, so one good result would prove little; the rules
    // have to hold in each round.
    for (int round = 0; round < 10; ++round) {
        const Ref<TalismanDataVO> legendary = TalismanManager::createTalismanDataFromRecipe(kLegendaryRecipe);
        ASSERT_EQ(legendary->m_CrystalSlots.size(), 3U);
        for (const int type : {TalismanManager::kCrystalTypePower, TalismanManager::kCrystalTypeElemental,
                               TalismanManager::kCrystalTypePrismatic}) {
            const Ref<TalismanCrystalDataVO> slot = legendary->getCrystalByType(type);
            ASSERT_TRUE(slot);
            EXPECT_TRUE(slot->m_IsUnlocked);
            // Slots come unlocked but empty: the crystal object is there, so it can be read
            // without a null check, but it is not valid yet.
            EXPECT_FALSE(slot->m_CrystalData->isValid());
        }
        EXPECT_EQ(legendary->getCrystalByType(TalismanManager::kCrystalTypePower)->m_PercentPower, 100);
        // The elemental slot has to be tied to some element; 0 would mean that no lock was set.
        EXPECT_NE(legendary->getCrystalByType(TalismanManager::kCrystalTypeElemental)->m_ElementLock, 0);
        // No save record was asked for, so the talisman has no index. The next test passes true
        // and gets one.
        EXPECT_EQ(legendary->getIndex(), -1);

        const Ref<TalismanDataVO> elite = TalismanManager::createTalismanDataFromRecipe(kEliteRecipe);
        // The number of slots of this recipe is not fixed here, so only the lower bound is
        // checked.
        EXPECT_GE(elite->m_CrystalSlots.size(), 2U);
    }
    EXPECT_FALSE(TalismanManager::createTalismanDataFromRecipe(12345));
}

// The second argument creates save records for the talisman and for its three slots along with the
// object. That does not make it part of the player's list, which is a separate step.
TEST_F(LootPlayer, ATalismanMadeWithItsRecordsIsStored) {
    const Ref<TalismanDataVO> talisman = TalismanManager::createTalismanDataFromRecipe(kLegendaryRecipe, true);
    ASSERT_TRUE(talisman->getSaveData());
    EXPECT_GE(talisman->getIndex(), 0);
    EXPECT_EQ(talisman->getSaveData()->getRecipeId(), kLegendaryRecipe);
    EXPECT_EQ(talisman->getSaveData()->m_TalismanCrystals.length(), 3);
    // The caller adds it to the player's list.
    EXPECT_TRUE(TalismanManager::getTalismans().empty());
    player().addTalismanData(*talisman);
    EXPECT_EQ(TalismanManager::getTalismans().size(), 1U);
    EXPECT_TRUE(TalismanManager::hasModifiableTalismans());
    // A talisman worn by a pet stays in the player's list but is no longer offered for equipping.
    talisman->setEquipPet(3);
    EXPECT_TRUE(TalismanManager::getEquipableTalismans().empty());
}

// The catalogue is read again when its data grows; the texts that replaced keys must not be looked up as keys.
TEST_F(LootPlayer, ASecondStartOfTheCatalogueKeepsTheItemTexts) {
    // Remembers the tags themselves beside their texts, so the later comparison reads the same
    // objects the first start filled.
    std::vector<std::pair<Ref<LootTag>, std::vector<std::string>>> texts;
    for (const Ref<LootTag>& tag : LootManager::lootTags) {
        std::vector<std::string> descriptions;
        for (const auto& upgrade : tag->battleUpgradeInfo) descriptions.push_back(upgrade->m_Description);
        // Tags without battle upgrades have no descriptions to compare and are left out.
        if (!descriptions.empty()) texts.emplace_back(tag, descriptions);
    }
    // Without this check the loop at the end could pass by comparing nothing, and front() would be
    // called on an empty list.
    ASSERT_FALSE(texts.empty());
    const std::string name = texts.front().first->name;
    // An ending of "_desc" marks a key, so this shows that the first start has already put the
    // texts in place of the keys.
    EXPECT_THAT(texts.front().second.front(), testing::Not(testing::EndsWith("_desc")));

    LootManager::init();
    // A second lookup might leave the text looking right and still report a missing key, so the
    // problems are checked apart from the texts.
    EXPECT_THAT(takeProblems(), testing::IsEmpty());
    EXPECT_EQ(texts.front().first->name, name);
    for (const auto& [tag, descriptions] : texts) {
        std::vector<std::string> again;
        for (const auto& upgrade : tag->battleUpgradeInfo) again.push_back(upgrade->m_Description);
        EXPECT_EQ(again, descriptions) << tag->id;
    }
}

}  // namespace
}  // namespace driftkin
