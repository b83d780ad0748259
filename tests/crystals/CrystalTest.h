#pragma once

#include "engine/objects/Pet.h"
#include "engine/objects/Tile.h"
#include "game/tracked/CrystalDataVO.h"
#include "managers/battle/ElementManager.h"
#include "managers/buildings/BuildingAppointmentDataVO.h"
#include "managers/buildings/BuildingManager.h"
#include "support/game/RulesTest.h"

namespace driftkin::test {

/// A player with a crystallizer, and the ways to fill its storage and to find the dialogs it opens.
class CrystalTest : public RulesTest {
protected:
    using BM = BuildingManager;

    void SetUp() override {
        RulesTest::SetUp();
        crystallizer = addBuilding(BM::kBuildingTypeCrystallizer);
    }

    static Ref<CrystalDataVO> crystalOf(int element, int attack, int defense) {
        auto crystal = make<CrystalDataVO>();
        crystal->setElementId(element);
        crystal->setAttack(attack);
        crystal->setDefense(defense);
        return crystal;
    }

    /// Puts a copy into the first free storage slot, and returns the stored crystal.
    Ref<CrystalDataVO> store(const CrystalDataVO& crystal) {
        const auto slot =
            BM::getAppointmentData(*crystallizer, BM::kAppointmentTypeCrystalStorage, BM::kAppointmentSlotIdle);
        EXPECT_TRUE(slot);
        if (!slot) return nullptr;
        EXPECT_EQ(BM::scheduleAppointment(*crystallizer, BM::kAppointmentTypeCrystalStorage, slot->getSlot(),
                                          {.crystalData = Ref<CrystalDataVO>(const_cast<CrystalDataVO*>(&crystal))}),
                  BM::kAppointmentErrorNone);
        return slot->getCrystalData();
    }

    void fillStorage() {
        while (BM::getAppointmentData(*crystallizer, BM::kAppointmentTypeCrystalStorage, BM::kAppointmentSlotIdle)) {
            store(*crystalOf(ElementManager::nameToId("flame"), 5, 5));
        }
    }

    Ref<Tile> crystallizer;
};

}  // namespace driftkin::test
