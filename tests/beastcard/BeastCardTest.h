#pragma once

#include "engine/objects/Pet.h"
#include "engine/tags/MonsterTag.h"
#include "engine/util/Utils.h"
#include "engine/vo/MonsterRecords.h"
#include "managers/DialogManager.h"
#include "managers/beasts/MonsterManager.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/tutorial/TutorialManager.h"
#include "support/game/RulesTest.h"

namespace driftkin::test {

/// A player past the tutorial with a habitat, and beasts of the first species of the content: three stages that end
/// at levels 10, 20 and 25, leaving the first for one rune and the second for three of the same rune.
class BeastCardTest : public RulesTest {
protected:
    static constexpr int kRich = 5'000'000;

    void SetUp() override {
        RulesTest::SetUp();
        TutorialManager::debugCompleteTutorial();
        habitat = addBuilding(BuildingManager::kBuildingTypeHabitat, 3);
        player().setCurrency(0);
        player().setCurrency2(0);
    }

    /// A beast of the first species in the habitat.
    Ref<Pet> housedPet(int level = 1) {
        const Ref<Pet> pet = addPet(level);
        EXPECT_EQ(
            BuildingManager::scheduleAppointment(*habitat, BuildingManager::kAppointmentTypeDefault,
                                                 BuildingManager::kAppointmentSlotIdle, {.petIndex = pet->getIndex()}),
            BuildingManager::kAppointmentErrorNone);
        return pet;
    }

    /// Trained at the top level of its stage, so that it must evolve next.
    static void bringToEvolution(Pet& pet) {
        pet.setLevel(pet.getMaxLevelForEvolutionStage());
        pet.setTrainingXp(Pet::kTrainingXpPerLevel);
    }

    static int rune(const Pet& pet, int stage) { return pet.getEvolution(stage)->m_RequiredLootIds.front(); }

    Ref<Tile> habitat;
};

}  // namespace driftkin::test
