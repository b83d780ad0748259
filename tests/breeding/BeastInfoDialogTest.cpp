// The species card: which skills fill its four slots, which shapes their icons show, and its stats.

#include "breeding/BreedingFixture.h"
#include "engine/vo/MonsterRecords.h"
#include "engine/vo/MonsterSkillVO.h"
#include "game/hud/beasts/PetBadges.h"
#include "game/hud/dialog/beasts/bestiary/BeastInfoDialog.h"

namespace driftkin {
namespace {

// The icon's frame label is "s" followed by the shape id, so these two appear as "s3" and "s5".
// They differ so that a test can tell the base skill's icon from an option's.
constexpr int kBaseShape = 3;
constexpr int kOptionShape = 5;

class SpeciesCard : public test::BreedingTest {
protected:
    // Finds a species with at least three stages and rebuilds its options from known skills, so
    // that the tests don't depend on what the catalogue says about it. Each test then changes only
    // what its case needs.
    void SetUp() override {
        BreedingTest::SetUp();
        for (const auto& tag : MonsterManager::tagsArray) {
            if (tag->m_Evos.size() >= 3) species = tag;
            if (species) break;
        }
        ASSERT_TRUE(species);
        // Four skills of the catalogue, reshaped for the cases.
        for (const auto& tag : MonsterManager::tagsArray) {
            for (const int id : tag->m_Skills) {
                const auto skill = MonsterManager::getSkill(id);
                // Skips ids without a skill, and skills already taken. The entries must be
                // distinct, because they are edited in place and one skill in two slots would
                // carry the changes of both.
                if (skill && std::ranges::find(skills, skill) == skills.end()) skills.push_back(skill);
            }
            if (skills.size() >= 5) break;
        }
        // Index 0 serves as the base skill, 1 and 2 as options A and B of the second stage, 3 and
        // 4 as those of the third.
        ASSERT_GE(skills.size(), 5U);
        for (const auto& skill : skills) {
            skill->m_GroupSkills.clear();
            // Each skill gets an action object of its own, so a test can change the shape of one
            // without touching the others.
            skill->m_Actions = {make<SkillActionVO>()};
            skill->m_Actions.front()->m_ShapeId = kOptionShape;
        }
        skills[0]->m_Actions.front()->m_ShapeId = kBaseShape;
        // Clears the options of all stages first, so that just the two filled below can reach a
        // slot.
        for (auto& evo : species->m_Evos) {
            evo->m_OptionASkillIds.clear();
            evo->m_OptionBSkillIds.clear();
        }
        species->m_Evos[1]->m_OptionASkillIds = {skills[1]->m_Id};
        species->m_Evos[1]->m_OptionBSkillIds = {skills[2]->m_Id};
        species->m_Evos[2]->m_OptionASkillIds = {skills[3]->m_Id};
        species->m_Evos[2]->m_OptionBSkillIds = {skills[4]->m_Id};
    }

    Ref<BeastInfoDialog> open(int stage) {
        const auto dialog = refCast<BeastInfoDialog>(HudCreationManager::beastInfoDialog(*species, stage));
        settle(3);
        return dialog;
    }

    /// The frame of a slot's shape icon, or "hidden".
    static std::string iconOf(BeastInfoDialog& dialog, int slot) {
        // Asks for visibility first, so the label of an icon that isn't shown is never mistaken
        // for a visible shape.
        const auto& icon = dialog.child<AttackShapeIcon>(BeastInfoDialog::kShapeIcons[slot]);
        return icon.getDisplay()->visible() ? icon.clip().currentLabel() : "hidden";
    }

    Ref<MonsterTag> species;
    std::vector<Ref<MonsterSkillVO>> skills;
};

TEST_F(SpeciesCard, ATwoStageSpeciesShowsItsBaseSkillAndTheTwoOptionsOfItsEvolution) {
    // Dropping the third stage takes the options with skills 3 and 4 off the card, which frees
    // those two to act as group members below.
    species->m_Evos.resize(2);
    species->m_Skills = {skills[0]->m_Id};
    // A skill that stands for a group keeps its icon in the second column, and as the base skill in the first.
    skills[1]->m_GroupSkills = {skills[4]->m_Id};
    skills[0]->m_GroupSkills = {skills[3]->m_Id};
    const auto dialog = open(0);
    EXPECT_EQ(textOf(*dialog, BeastInfoDialog::kFirstColumnTitle), "Base Skill");
    EXPECT_EQ(textOf(*dialog, BeastInfoDialog::kSecondColumnTitle), "Evolution One Skills");
    EXPECT_EQ(dialog->firstSkillFirstEvoName(), skills[0]->m_Name);
    // There is one base skill, so the second slot of the first column stays empty: no name, and no
    // icon at index 1.
    EXPECT_EQ(dialog->secondSkillFirstEvoName(), "");
    EXPECT_EQ(dialog->firstSkillSecondEvoName(), skills[1]->m_Name);
    EXPECT_EQ(dialog->secondSkillSecondEvoDesc(), skills[2]->m_Description);
    EXPECT_EQ(iconOf(*dialog, 0), "s3");
    EXPECT_EQ(iconOf(*dialog, 1), "hidden");
    EXPECT_EQ(iconOf(*dialog, 2), "s5");
    EXPECT_EQ(iconOf(*dialog, 3), "s5");
    savePicture("species-card");
}

TEST_F(SpeciesCard, WithoutABaseSkillTheFirstColumnShowsTheFirstEvolutionAndHidesTheShapeOfAGroup) {
    // With no base skill the columns move along by one stage: slots 0 and 1 take the options of
    // the second stage, slots 2 and 3 those of the third.
    species->m_Skills.clear();
    // The same grouping kept its icon when this skill stood in the second column. In the first
    // column it hides it, while the plain skill beside it in slot 1 still shows "s5".
    skills[1]->m_GroupSkills = {skills[4]->m_Id};
    skills[3]->m_Actions.front()->m_ShapeId = -1;
    skills[4]->m_Actions.front() = make<SkillActionVO>();  // an action that strikes no area keeps the default id
    const auto dialog = open(0);
    EXPECT_NE(textOf(*dialog, BeastInfoDialog::kFirstColumnTitle), "Base Skill");
    EXPECT_EQ(dialog->firstSkillFirstEvoName(), skills[1]->m_Name);
    EXPECT_EQ(dialog->secondSkillFirstEvoName(), skills[2]->m_Name);
    EXPECT_EQ(dialog->firstSkillSecondEvoName(), skills[3]->m_Name);
    EXPECT_EQ(dialog->secondSkillSecondEvoName(), skills[4]->m_Name);
    EXPECT_EQ(iconOf(*dialog, 0), "hidden") << "a group skill in the first column";
    EXPECT_EQ(iconOf(*dialog, 1), "s5");
    EXPECT_EQ(iconOf(*dialog, 2), "hidden") << "a skill without a shape";
    EXPECT_EQ(iconOf(*dialog, 3), "hidden") << "an id that names no formation";
}

TEST_F(SpeciesCard, TheStatsAreThoseOfTheFirstLevelOfTheShownStage) {
    // A stage starts one level after the previous one ends. If entry 1 ended at level 20, the card
    // for stage 2 would show level 21.
    const int firstOfStageTwo = species->m_Evos[1]->m_MaxLevel + 1;
    for (const auto& [stage, level] : {std::pair{0, 1}, std::pair{2, firstOfStageTwo}}) {
        SCOPED_TRACE(stage);
        const auto dialog = open(stage);
        EXPECT_EQ(dialog->firstLevel(), level);
        EXPECT_DOUBLE_EQ(dialog->beastAttack(), species->getStatFromLevel(0, level));
        EXPECT_DOUBLE_EQ(dialog->beastDefense(), species->getStatFromLevel(1, level));
        // Speed and health are expected at level 1 on both cards. Only attack and defence follow
        // the first level of the shown stage.
        EXPECT_DOUBLE_EQ(dialog->beastSpeed(), species->getStatFromLevel(2, 1));
        EXPECT_DOUBLE_EQ(dialog->beastHealth(), species->getStatFromLevel(3, 1));
        // The bracket after the name makes sure that the name ends there. What stands inside it is
        // left open.
        EXPECT_THAT(dialog->petAndRarity(), testing::StartsWith(species->m_Evos[stage]->m_Name + " ["));
        dialog->close();
        frames();
    }
}

}  // namespace
}  // namespace driftkin
