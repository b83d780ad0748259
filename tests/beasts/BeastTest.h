/*
 * Fixture that fills the static managers with a small game catalogue, so that the suites built on
 * it can work with exact numbers. SetUp stores the records table by table and calls a manager's
 * init once the tables it reads are in place; the helpers then look species and rarities up
 * through those managers. The numbers are picked to trace by hand, and expectations across the
 * suites are computed from them, so changing a value here moves results elsewhere. The tables are
 * static, but they are stored anew for each test, so a test may edit a record it has looked up.
 */
#pragma once

#include "data/DataFixtures.h"
#include "engine/objects/Monster.h"
#include "engine/tags/MonsterTag.h"
#include "engine/vo/MonsterSkillVO.h"
#include "managers/battle/ElementManager.h"
#include "managers/beasts/MonsterManager.h"
#include "managers/beasts/MonsterModShape.h"
#include "managers/beasts/MonsterRarityManager.h"
#include "managers/beasts/MonsterRarityTagVO.h"
#include "managers/data/Macro.h"

namespace driftkin::test {

/// A small catalogue: four elements in a ring, six rarities, and a species with three stages for each pair.
class BeastTest : public testing::Test {
protected:
    // The values double as record ids and as ranks. Elements follow the ring, so kAquatic beats
    // kFlame and kTerra beats kAquatic, and loadElements must list its names in this same order.
    // Rarities rise from common to legendary, which loadRarities relies on when it counts down
    // from kLegendary.
    enum Element : int { kAquatic = 1, kFlame, kFlora, kTerra };
    enum Rarity : int { kCommon = 1, kUncommon, kRare, kElite, kEpic, kLegendary };
    enum Skill : int { kSharp = 1, kSweep, kCounter, kPair, kNested, kHollow };
    static constexpr int kRune = 70;
    // The second of the two skins in storeSpecies, so a beast that wears it has skin index 1.
    static constexpr int kRareSkin = 91;
    static constexpr int kShape = 5;
    static constexpr MobyOptions kNoArt{.noAnims = true, .waitForAnims = true};

    // Keeps rarity and element readable in the id: a common flame is 12, a legendary terra 64. The
    // ids run from 11 to 64 with gaps, so 7 can stand for a species that does not exist. Elements
    // must stay below 10 or ids would collide.
    static constexpr int speciesId(int rarity, int element) { return 10 * rarity + element; }
    static Ref<MonsterTag> species(int rarity, int element = kFlame) {
        return MonsterManager::getTagByID(speciesId(rarity, element));
    }
    static Ref<MonsterRarityTagVO> rarity(int id) { return MonsterRarityManager::getRarity(id); }
    // Builds a flame beast at its first stage. The constructor does not hold the level to that
    // stage's cap of 10, so beast(25) really has the stats of level 25.
    static Ref<Monster> beast(int level, int rarity = kCommon) { return make<Monster>(species(rarity), level, kNoArt); }

    static std::vector<int> idsOf(const std::vector<Ref<MonsterSkillVO>>& skills) {
        std::vector<int> ids;
        for (const Ref<MonsterSkillVO>& skill : skills) ids.push_back(skill->m_Id);
        return ids;
    }

    // The order matters. The texts come before the records because names such as "cub" are keys
    // that loading turns into "Cub". MonsterManager::init runs once at the end, when skills,
    // shapes and species are all stored and can refer to one another by id.
    void SetUp() override {
        reportedErrors();
        loadTexts({{"common", "Common"},
                   {"uncommon", "Uncommon"},
                   {"rare", "Rare"},
                   {"elite", "Elite"},
                   {"epic", "Epic"},
                   {"legendary", "Legendary"},
                   {"cub", "Cub"},
                   {"hunter", "Hunter"}});
        loadTuning();
        loadElements();
        loadRarities();
        storeSkills();
        storeSpecies();
        MonsterManager::init();
    }

private:
    static void loadTuning() {
        // One row per case, one column per parameter. The enhancement caps have a row for each
        // echelon from 0 to 3, so a new beast takes 2 crystals and one at echelon 1 takes 5.
        const std::map<std::string, std::vector<std::vector<double>>> values{
            {"crystalEnhancementMaxPerEchelon", {{2}, {5}, {7}, {9}}},
            {"crystallizationTimeMultiplier", {{0.02}}},
            {"crystalSellValue", {{2, 2, 5}}},
            {"fusionHealthBonus", {{6.9, 12}}},
            {"fusionStatBonus", {{0.1, 0.2}}},
            {"fusionStatBonusFromFusion", {{0.03, 0.05}}},
            {"fusionCostMinutesByRarity", {{1.5}}},
            {"breedingStrongBeastWeight", {{0.7}}},
            {"eggOverPetSellValueMultiplier", {{0.3}}},
            {"xpFromMonsterPower", {{2, 0.5}}},
            {"beastMaxLevelBonus", {{1.5, 0, 7}}},
            {"petValueMultiplier", {{2}}},
            {"petValueBase", {{50}}},
            {"petSkinRarity", {{20}}}};
        std::vector<Ref<MacroValVO>> records;
        for (const auto& [name, rows] : values) {
            // The id is taken from the size before the push, so ids start at 1. The rows are then
            // set directly on the stored record, which must happen before Macro::init below.
            records.push_back(record<MacroValVO>({{"id", records.size() + 1}, {"name", name}}));
            records.back()->valArr = rows;
        }
        GlobalDataManager::setList("Macro.s_AllTags", records);
        Macro::init();
    }

    /// Each is strong against the next.
    static void loadElements() {
        std::vector<ValueMap> rows;
        for (const char* name : {"aquatic", "flame", "flora", "terra"}) {
            const std::size_t id = rows.size() + 1;
            // For flame, id 2, strong is 2 % 4 + 1 = 3, flora, and weak is (2 + 2) % 4 + 1 = 1,
            // aquatic. The modulo closes the ring: terra, id 4, is strong against 1. Both lists
            // have to describe the same ring from its two sides.
            rows.push_back({{"m_Id", id},
                            {"m_Name", name},
                            {"m_Strong", listOf(id % 4 + 1)},
                            {"m_Weak", listOf((id + 2) % 4 + 1)}});
        }
        // These two lie outside the ring, with neither a strong nor a weak list, and storeSpecies
        // makes no species for them. The breeding tests would see a wrong child if they were drawn
        // as ordinary elements.
        rows.push_back({{"m_Id", 408}, {"m_Name", "wild card"}});
        rows.push_back({{"m_Id", 93}, {"m_Name", "random"}});
        storeTable<ElementVO>("ElementManager.s_Elements", rows);
        ElementManager::init();
    }

    /// Each breeds only itself, and they are stored rarest first.
    static void loadRarities() {
        std::vector<ValueMap> rows;
        for (const char* name : {"legendary", "epic", "elite", "rare", "uncommon", "common"}) {
            // Counts down from 6 to 1 as the rows grow. Storing them in reverse lets a test tell
            // the stored order from the order of rarity.
            const std::size_t id = kLegendary - rows.size();
            // The same weights serve the lowest and the highest level, so a parent's level changes
            // nothing until a test edits one of the two maps. The id also sets the sell price, 36
            // for a legendary, and the breeding time in minutes.
            const ValueMap weights{{std::to_string(id), 100}};
            rows.push_back({{"m_Id", id},
                            {"m_Name", name},
                            {"m_SellPrice", id * id},
                            {"m_LunarProductionPerHourBase", 119},
                            {"m_LunarProductionPerHourAddlPerLevel", 10},
                            {"m_LevelCostLunarBase", 10},
                            {"m_LevelCostLunarExpPerLevel", 1.25},
                            {"m_FirstGate", 0.3},
                            {"m_SecondGate", 0.2},
                            {"m_BreedingTime", ValueMap{{"m_Minutes", id}}},
                            {"m_OffspringRarityWeightsAtMinLevel", weights},
                            {"m_OffspringRarityWeightsAtMaxLevel", weights},
                            {"m_BreedingCapsByPlayerLevel", ValueMap{{"1", 100}}}});
        }
        storeTable<MonsterRarityTagVO>("MonsterRarityManager.s_RarityTags", rows);
        MonsterRarityManager::init();
    }

    static void storeSkills() {
        // The same 10% boost is used with and without a trigger: kSharp is passive and raises a
        // stat, while kCounter waits for "on defend" and leaves the plain stat alone. kPair groups
        // kSweep and kCounter, kNested holds kPair in turn, and kHollow names only skill 99, which
        // is not stored.
        const ValueMap boost{{"m_Type", "stat boost"}, {"m_Stat", 0}, {"m_Value", 0.1}};
        storeTable<MonsterSkillVO>(
            "MonsterManager.s_SkillArray",
            {{{"m_Id", kSharp}, {"m_Actions", listOf(boost)}},
             {{"m_Id", kSweep}, {"m_Actions", listOf(ValueMap{{"m_Type", "shape attack"}, {"m_ShapeId", kShape}})}},
             {{"m_Id", kCounter}, {"m_Trigger", ValueMap{{"m_Type", "on defend"}}}, {"m_Actions", listOf(boost)}},
             {{"m_Id", kPair}, {"m_Group", true}, {"m_GroupSkills", listOf(kSweep, kCounter)}},
             {{"m_Id", kNested}, {"m_Group", true}, {"m_GroupSkills", listOf(kSharp, kPair)}},
             {{"m_Id", kHollow}, {"m_Group", true}, {"m_GroupSkills", listOf(99)}}});
        storeTable<MonsterModShape>("MonsterManager.s_ShapeArray", {{{"m_Id", kShape}}});
    }

    static void storeSpecies() {
        // The three stages cap the level at 10, 20 and 25. The first offers only an A skill and
        // asks for the same rune twice, the second makes the player choose between A and B, and
        // the last has a name with no text, so that the fallback to debugName shows.
        const ValueList stages = listOf(ValueMap{{"m_NameTag", "cub"},
                                                 {"m_MaxLevel", 10},
                                                 {"m_OptionASkillIds", listOf(kSharp)},
                                                 {"m_RequiredLootIds", listOf(kRune, kRune)}},
                                        ValueMap{{"m_NameTag", "hunter"},
                                                 {"m_MaxLevel", 20},
                                                 {"m_OptionASkillIds", listOf(kCounter)},
                                                 {"m_OptionBSkillIds", listOf(kPair)}},
                                        ValueMap{{"m_NameTag", "untranslated"}, {"m_MaxLevel", 25}});
        std::vector<ValueMap> rows;
        // Makes 6 * 4 = 24 species that differ only in rarity and element. The first three
        // coefficients are attack, defense and speed at the top level: 200, 100 and 20.
        for (int rarityId = kCommon; rarityId <= kLegendary; ++rarityId) {
            for (int element = kAquatic; element <= kTerra; ++element) {
                rows.push_back({{"id", speciesId(rarityId, element)},
                                {"rarityId", rarityId},
                                {"elementId", element},
                                {"nameTag", "cub"},
                                {"debugName", "draft"},
                                {"statCoeffs", listOf(200, 100, 20, 999)},
                                {"m_BreedingScarcity", 1},
                                {"m_Skins", listOf(90, kRareSkin)},
                                {"m_Evos", stages}});
            }
        }
        storeTable<MonsterTag>("MonsterManager.tagsArray", rows);
    }
};

}  // namespace driftkin::test
