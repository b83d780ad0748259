#pragma once

#include "engine/objects/Pet.h"
#include "engine/objects/Tile.h"
#include "engine/tags/MonsterTag.h"
#include "managers/beasts/MonsterManager.h"
#include "managers/beasts/MonsterRarityManager.h"
#include "managers/buildings/BuildingAppointmentDataVO.h"
#include "managers/buildings/BuildingManager.h"
#include "support/game/RulesTest.h"

namespace driftkin::test {

/// A player with a habitat and the real content, and the helpers that the breeding screens' tests share.
class BreedingTest : public RulesTest {
protected:
    using BM = BuildingManager;

    void SetUp() override {
        RulesTest::SetUp();
        habitat = addBuilding(BM::kBuildingTypeHabitat);
    }

    void TearDown() override {
        // The buildings have no art in these tests, so a tile has no model to load.
        auto problems = takeProblems();
        std::erase_if(problems,
                      [](const std::string& text) { return text.find("with no urlStr") != std::string::npos; });
        EXPECT_THAT(problems, testing::IsEmpty());
        RulesTest::TearDown();
    }

    /// A beast of that species living in the habitat; the first species unless one is given.
    Ref<Pet> housedPet(int level = 1, std::optional<int> speciesId = {}) {
        const auto pet = addPet(level, speciesId);
        if (BM::scheduleAppointment(*habitat, BM::kAppointmentTypeFarm, BM::kAppointmentSlotIdle,
                                    {.petIndex = pet->getIndex()}) != BM::kAppointmentErrorNone) {
            ADD_FAILURE() << "the habitat is full";
        }
        return pet;
    }

    /// The first species of the catalogue of that rarity order.
    static Ref<MonsterTag> speciesOfOrder(int order) {
        for (const auto& tag : MonsterManager::tagsArray) {
            if (MonsterRarityManager::getRarityOrder(tag->rarityId) == order) return tag;
        }
        return nullptr;
    }

    template <class T>
    static Ref<T> queued() {
        Ref<T> found;
        for (const auto& dialog : DialogManager::queuedDialogs()) {
            if (const auto typed = refCast<T>(dialog)) found = typed;
        }
        return found;
    }

    static bool shown(HudElement& screen, const std::string& name) {
        const auto child = screen.findChild(name);
        return child && child->getDisplay()->visible();
    }

    static bool enabled(HudElement& screen, const std::string& name) {
        const auto button = screen.findChild<ButtonElement>(name);
        return button && button->m_ButtonEnabled;
    }

    Ref<Tile> habitat;
};

}  // namespace driftkin::test
