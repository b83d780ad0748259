#pragma once

#include "engine/objects/Tile.h"
#include "engine/tags/TalismanRecipeTag.h"
#include "game/tracked/CrystalDataVO.h"
#include "game/tracked/TalismanCrystalDataVO.h"
#include "game/tracked/TalismanDataVO.h"
#include "managers/buildings/BuildingAppointmentDataVO.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/talismans/TalismanManager.h"
#include "support/game/RulesTest.h"

namespace driftkin::test {

/// A player with a cosmic forge, on the packed content, with ways to give talismans, recipes and stored crystals.
class TalismanTest : public RulesTest {
protected:
    using BM = BuildingManager;
    // The recipes of the content, by rarity.
    static constexpr int kCommonRecipe = 5000;
    static constexpr int kUncommonRecipe = 5001;
    static constexpr int kRareRecipe = 5002;
    static constexpr int kEliteRecipe = 5003;

    void SetUp() override {
        RulesTest::SetUp();
        forge = addBuilding(BM::kBuildingTypeCosmicForge);
    }

    /// A talisman of the recipe that the player owns, with the given slots (power slots) or those it rolls.
    static Ref<TalismanDataVO> giveTalisman(int recipeId, std::optional<int> slots = {}) {
        const auto talisman = TalismanManager::createTalismanDataFromRecipe(recipeId, true);
        if (slots) {
            while (static_cast<int>(talisman->m_CrystalSlots.size()) > *slots) talisman->m_CrystalSlots.pop_back();
        }
        player().addTalismanData(*talisman);
        return talisman;
    }

    static Ref<CrystalDataVO> crystal(int element, int attack, int defense) {
        const auto made = make<CrystalDataVO>();
        made->setElementId(element);
        made->setAttack(attack);
        made->setDefense(defense);
        return made;
    }

    /// Stores a crystal in the crystallizer, and gives the stored object back.
    static Ref<CrystalDataVO> store(Tile& crystallizer, const Ref<CrystalDataVO>& made) {
        EXPECT_EQ(BM::scheduleAppointment(crystallizer, BM::kAppointmentTypeCrystalStorage, BM::kAppointmentSlotIdle,
                                          {.crystalData = made}),
                  BM::kAppointmentErrorNone);
        for (const auto& appointment :
             BM::getAppointmentDatas(crystallizer, BM::kAppointmentTypeCrystalStorage, BM::kAppointmentSlotFinished)) {
            const auto stored = appointment->getCrystalData();
            if (stored->getAttack() == made->getAttack() && stored->getDefense() == made->getDefense() &&
                stored->getElementId() == made->getElementId())
                return stored;
        }
        return nullptr;
    }

    static int storedCount(const Tile& crystallizer) {
        return static_cast<int>(
            BM::getAppointmentDatas(crystallizer, BM::kAppointmentTypeCrystalStorage, BM::kAppointmentSlotFinished)
                .size());
    }

    Ref<Tile> forge;
};

}  // namespace driftkin::test
