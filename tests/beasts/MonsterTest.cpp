/*
 * Follows a single beast through its stats, skills, talismans, crystals and fusion, and then
 * through being written to a record and rebuilt. Stats are built in layers: the value for the
 * level, then passive skills, and after them the flat gains from crystals, fusion and talismans.
 * Much of the work is in telling these layers and their rounding apart, so the expected sums are
 * often written out term by term. The record tests compare JSON text, which makes the stored form
 * itself part of what is checked.
 */
#include "beasts/BeastTest.h"
#include "engine/objects/MonsterDescription.h"
#include "game/tracked/CrystalDataVO.h"
#include "game/tracked/TalismanCrystalDataVO.h"
#include "game/tracked/TalismanDataVO.h"
#include "managers/talismans/TalismanManager.h"
#include "platform/codec/Json.h"

namespace driftkin::test {
namespace {

using testing::ElementsAre;
using Beast = BeastTest;
using BeastRecord = BeastTest;

Ref<CrystalDataVO> crystalOf(int attack, int defense) {
    return record<CrystalDataVO>({{"m_ElementId", 1}, {"m_Attack", attack}, {"m_Defense", defense}});
}

TEST_F(Beast, StatsFollowLevelAndRarity) {
    // Attack starts at half the coefficient and grows in a straight line to the full 200 at level
    // 25: at level 10 it is 100 + 100 * 10 / 25 = 140. Levels 0 and 30 are held to 1 and 25. Speed
    // and health do not change with the level.
    for (const auto& [level, attack] : std::map<int, double>{{0, 104}, {1, 104}, {10, 140}, {25, 200}, {30, 200}}) {
        EXPECT_DOUBLE_EQ(beast(level)->attack(), attack) << level;
        EXPECT_EQ(beast(level)->speed(), 20);
        EXPECT_EQ(beast(level)->maxHealth(), 60);
    }
    EXPECT_EQ(beast(1, kLegendary)->maxHealthi(), 120);
    EXPECT_EQ(beast(10)->power(), 441);
}

TEST_F(Beast, OnlyPassiveSkillsScaleAStatAndCrystalsComeAfter) {
    const Ref<Monster> cub = beast(10);
    cub->fuseCrystal(*crystalOf(5, 0));
    cub->doEvolution();
    cub->setEvolutionSkillOption(0, "a");
    cub->setEvolutionSkillOption(1, "a");
    // Sharp's tenth applies to the 140 of level 10 before the crystal is added: 154 + 5. The other
    // order would give 159.5. The second stage's counter has a trigger and adds nothing.
    EXPECT_DOUBLE_EQ(cub->attack(), 159);
    // With the flag set the skill's share is left out and the crystal stays: 140 + 5.
    EXPECT_DOUBLE_EQ(cub->getStat(MobyTag::kStatAttack, true), 145);
}

TEST_F(Beast, EachStageCapsTheLevelAndMayAskForASkill) {
    const Ref<Monster> cub = beast(10);
    // The first stage ends at level 10, so a further level is refused without an error and the
    // beast can evolve instead.
    cub->incLevel();
    EXPECT_EQ(cub->level(), 10);
    EXPECT_TRUE(cub->canEvolve());
    EXPECT_FALSE(cub->hasUndeterminedEvolutionSkillOption());

    cub->doEvolution();
    // "c" is not an option, so the choice stays open. The first stage had only an A skill and
    // therefore never counted as undecided.
    cub->setEvolutionSkillOption(1, "c");
    EXPECT_TRUE(cub->hasUndeterminedEvolutionSkillOption());
    cub->setEvolutionSkillOption(1, "b");
    EXPECT_FALSE(cub->hasUndeterminedEvolutionSkillOption());
    EXPECT_THAT(idsOf(cub->getSkills()), ElementsAre(kPair));
    // getSkills returns the group as one skill, while the searches by trigger and by shape look
    // inside it and find counter and sweep.
    EXPECT_THAT(idsOf(cub->getSkillsByTriggerType("on defend")), ElementsAre(kCounter));
    EXPECT_EQ(cub->getAttackShapeFromSkills()->m_Id, kShape);
    EXPECT_EQ(cub->petNameAndLevel(), "Hunter [Common]");
}

TEST_F(Beast, ATalismanLosesTheFractionsOfEachSlotAndGivesOnlyWhatItsModifierNames) {
    const auto slot = [](int type, int modifier, int percent, const Ref<CrystalDataVO>& crystal) {
        const auto made = make<TalismanCrystalDataVO>();
        made->m_Type = type;
        made->m_TypeModifiers = modifier;
        made->m_PercentPower = percent;
        made->m_CrystalData = crystal;
        return made;
    };
    const auto talisman = make<TalismanDataVO>();
    // The empty slot and the slot without a crystal must be passed over. The elemental crystal has
    // an attack of 9, but its modifier names defense, so only the 3 counts.
    talisman->m_CrystalSlots = {
        slot(TalismanManager::kCrystalTypePower, 0, 50, crystalOf(5, 0)), nullptr,
        slot(TalismanManager::kCrystalTypePower, 0, 50, crystalOf(5, 0)),
        slot(TalismanManager::kCrystalTypeElemental, TalismanManager::kCrystalModifierDefense, 100, crystalOf(9, 3)),
        slot(TalismanManager::kCrystalTypePrismatic, 0, 100, nullptr)};
    const Ref<Monster> cub = beast(10);
    cub->equipTalisman(*talisman);
    // 2.5 is cut to 2, and then 2 + 2.5 to 4.
    EXPECT_DOUBLE_EQ(cub->attack(), 140 + 4);
    EXPECT_DOUBLE_EQ(cub->defense(), 70 + 3);
    EXPECT_DOUBLE_EQ(cub->speed(), 20);
}

TEST_F(Beast, CrystalsAreWorthMoreWithLevelAndRarity) {
    EXPECT_EQ(Monster::crystalValue(100, 10, 0), 5);
    EXPECT_EQ(Monster::crystalValue(100, 25, 5), 20);
    EXPECT_EQ(Monster::crystalValue(250.9, 25, 2), 19);
}

TEST_F(Beast, TakesCrystalsUpToItsEchelonsCap) {
    const Ref<Monster> cub = beast(25);
    EXPECT_EQ(cub->calcCrystallizationTime(), 360);
    // Echelon 0 takes two crystals. The third adds nothing and is reported as an error, so the
    // gains stop at 6 attack and 8 defense.
    for (int i = 0; i < 3; ++i) cub->fuseCrystal(*crystalOf(3, 4));
    EXPECT_EQ(cub->attacki(), 206);
    EXPECT_EQ(cub->defensei(), 108);
    EXPECT_THAT(reportedErrors(), ElementsAre("Trying to fuse crystal when already at max enhancement"));
}

TEST_F(Beast, FusionAddsAShareOfTheFeederAndOpensTheNextEchelon) {
    const Ref<Monster> base = beast(10);
    const Ref<Monster> feeder = beast(25);
    feeder->setEchelon(2);
    // A feeder may not stand on a higher echelon than its base. Raising the base to 2 removes that
    // obstacle, but a beast can never feed itself, and one of another species is refused as well.
    EXPECT_FALSE(feeder->canFuseAsFeederTo(base));
    base->setEchelon(2);
    EXPECT_TRUE(feeder->canFuseAsFeederTo(base));
    EXPECT_FALSE(base->canFuseAsFeederTo(base));
    EXPECT_FALSE(beast(1, kRare)->canFuseAsFeederTo(base));

    // A level 1 feeder gives a tenth of its 104 attack, and 10.4 is cut to 10. The health bonus of
    // 6.9 is cut to 6 in the same way. Describing a fusion does not carry it out, so none of this
    // is in the totals below.
    const Ref<FusionDescription> weaker = Monster::describeFusion(*base, *beast(1));
    EXPECT_EQ(weaker->totalBoost->attack, 10);
    EXPECT_EQ(weaker->baseFinal->maxHealth, 66);
    EXPECT_EQ(weaker->costs->seconds, 90);

    base->incCrystalEnhancement(1);
    // The feeder is at level 25 and has been on an echelon itself, so its share is 0.2 + 0.05.
    // That adds 50 to the base's 140 attack and 25 to its 70 defense, with 12 more health and no
    // change in speed.
    Monster::fuse(*base, *feeder);
    EXPECT_THAT((std::array{base->attacki(), base->defensei(), base->speedi(), base->maxHealthi()}),
                ElementsAre(190, 95, 20, 72));
    // The crystal count starts again on the new echelon. That echelon is 3, the last one, so the
    // beast can no longer be a base.
    EXPECT_EQ(base->getCrystalEnhancement(), 0);
    EXPECT_FALSE(base->canFuseAsBase());
}

TEST_F(BeastRecord, SurvivesBeingRebuiltAndKeepsItsTalismansBonus) {
    const Value stored = json::parse(R"({
        "tagId": 12, "level": 25, "crystalEnhancement": 4, "echelon": 1, "evolutionStage": 1, "skinIndex": 1,
        "crystalStats": [1, 2, 0, 0], "echelonStats": [10, 20, 0, 6], "skillOptions": ["", "b"],
        "tal": {"id": 3, "slots": [{"type": 1, "attack": 7, "defense": 9}, null,
                                   {"type": 2, "attack": 5, "defense": 5, "lock": 2, "mod": 1, "pow": 50}]}})");
    const Ref<Monster> rebuilt = Monster::objectConstructor(stored, kNoArt);
    // The terms are level, crystals, earlier fusions and the two talisman slots. The last slot
    // gives half of 5, cut to 2, and its modifier keeps its defense out. Stage 1's "b" is a group
    // without a passive skill, so nothing is scaled.
    EXPECT_EQ(rebuilt->attack(), 200 + 1 + 10 + 7 + 2);
    EXPECT_EQ(rebuilt->defense(), 100 + 2 + 20 + 9);
    EXPECT_EQ(json::stringify(rebuilt->createObject()), json::stringify(stored));
}

TEST_F(BeastRecord, NothingInAnotherPlayersRecordIsTrusted) {
    // No beast can be built without a known species, so these give null and not a default beast.
    for (const char* text : {"null", "{}", R"({"tagId": -1})", R"({"tagId": 7})"})
        EXPECT_FALSE(Monster::objectConstructor(json::parse(text), kNoArt)) << text;

    const Value hostile = json::parse(R"({
        "tagId": 12, "level": 40, "echelon": 9, "evolutionStage": 2000000000, "skinIndex": -3,
        "crystalStats": [1], "echelonStats": [0, 0, 0, 0, 5, 5], "skillOptions": ["c", 4, "a", "a", "b"]})");
    // Numbers are brought to the nearest allowed value: level 25, echelon 3, the last stage and
    // the first skin. Stat lists become exactly four long, and the options are cut to the three
    // stages, where an unknown letter or a number counts as no choice. None of this is reported as
    // an error.
    EXPECT_EQ(json::stringify(Monster::objectConstructor(hostile, kNoArt)->createObject()),
              json::stringify(json::parse(R"({
        "tagId": 12, "level": 25, "crystalEnhancement": 0, "echelon": 3, "evolutionStage": 2, "skinIndex": 0,
        "crystalStats": [1, 0, 0, 0], "echelonStats": [0, 0, 0, 0], "skillOptions": ["", "", "a"]})")));
    EXPECT_TRUE(reportedErrors().empty());
}

}  // namespace
}  // namespace driftkin::test
