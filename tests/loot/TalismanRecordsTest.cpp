// Talismans and their crystal slots, in memory and over save records.

#include <gmock/gmock.h>

#include "game/tracked/CrystalDataVO.h"
#include "game/tracked/TalismanCrystalDataVO.h"
#include "game/tracked/TalismanDataVO.h"
#include "generated/io2/CrystalSaveData.h"
#include "generated/io2/PlayerSaveData.h"
#include "generated/io2/TalismanCrystalSaveData.h"
#include "generated/io2/TalismanSaveData.h"
#include "managers/talismans/TalismanManager.h"

namespace driftkin {
namespace {

// Checks how talismans and their crystal slots behave in memory and how they read from and write
// to save records. Slots and crystals are built by the two helpers and handed to a talisman, which
// holds at most one slot of each type. A slot works without a record until createSaveData() ties
// it to one; from then on its setters change the record too. Copying between talismans takes the
// slots along, while the copy to and from a bare record accepts only a talisman that has none.
Ref<TalismanCrystalDataVO> slot(int type, int percent = TalismanCrystalDataVO::kFullPower) {
    const auto made = make<TalismanCrystalDataVO>();
    made->setUnlocked(true);
    made->setType(type);
    made->setPercentPower(percent);
    return made;
}

Ref<CrystalDataVO> crystal(int element, int attack, int defense) {
    const auto made = make<CrystalDataVO>();
    made->setElementId(element);
    made->setAttack(attack);
    made->setDefense(defense);
    return made;
}

class TalismanRecords : public testing::Test {
protected:
    // The player record under which the tests create their talisman records. It belongs to the
    // fixture, so it outlives the records made in a test body.
    Ref<PlayerSaveData> save = make<PlayerSaveData>("7");
};

TEST_F(TalismanRecords, ASlotStoredWithoutPowerPassesItWhole) {
    const auto record = make<TalismanSaveData>("talisman", *save);
    const Ref<TalismanCrystalSaveData> stored = record->m_TalismanCrystals.add();
    stored->setType(TalismanManager::kCrystalTypePower);
    // A stored power of 0 is read as not set. Building the talisman turns it into 100 and writes
    // that back, so the record is corrected as well as the object.
    stored->setPercentPower(0);
    const auto talisman = make<TalismanDataVO>(record);
    ASSERT_EQ(talisman->m_CrystalSlots.size(), 1U);
    EXPECT_EQ(talisman->m_CrystalSlots.front()->m_PercentPower, 100);
    EXPECT_EQ(stored->getPercentPower(), 100);
    // A slot that never had a record starts whole too.
    EXPECT_EQ(make<TalismanCrystalDataVO>()->m_PercentPower, 100);
    EXPECT_FALSE(make<TalismanCrystalDataVO>()->m_CrystalData->isValid());
}

// Slots are keyed by type. The same slot set twice counts once, a second power slot takes the
// place of the first, and a new type is added until there are three.
TEST_F(TalismanRecords, ASlotOfATypeThatIsThereReplacesIt) {
    const auto talisman = make<TalismanDataVO>();
    const Ref<TalismanCrystalDataVO> power = slot(TalismanManager::kCrystalTypePower);
    talisman->setTalismanCrystalData(*power);
    talisman->setTalismanCrystalData(*power);
    EXPECT_EQ(talisman->m_CrystalSlots.size(), 1U);

    const Ref<TalismanCrystalDataVO> secondPower = slot(TalismanManager::kCrystalTypePower, 50);
    talisman->setTalismanCrystalData(*secondPower);
    talisman->setTalismanCrystalData(*slot(TalismanManager::kCrystalTypeElemental));
    talisman->setTalismanCrystalData(*slot(TalismanManager::kCrystalTypePrismatic));
    ASSERT_EQ(talisman->m_CrystalSlots.size(), 3U);
    // The talisman holds the very slot it was given and not a copy, so later changes to that slot
    // show up in the talisman.
    EXPECT_EQ(talisman->getCrystalByType(TalismanManager::kCrystalTypePower), secondPower);
    // Three slots are the most, and none of them is untyped.
    talisman->setTalismanCrystalData(*slot(TalismanManager::kCrystalTypeNone));
    EXPECT_EQ(talisman->m_CrystalSlots.size(), 3U);
}

TEST_F(TalismanRecords, ACopyIsIndependentAndWornByNobody) {
    const auto source = make<TalismanDataVO>();
    source->setRecipeId(5002);
    source->setEquipPet(4);
    const Ref<TalismanCrystalDataVO> elemental = slot(TalismanManager::kCrystalTypeElemental, 60);
    elemental->setElementLock(441);
    // The check below expects this modifier as the plain number 2.
    elemental->setTypeModifiers(TalismanManager::kCrystalModifierDefense);
    elemental->setCrystalData(*crystal(441, 8, 9));
    source->setTalismanCrystalData(*elemental);

    const auto copy = make<TalismanDataVO>();
    // In spite of its name, the method copies from the object it is called on into its argument.
    source->copyToSource(*copy);
    EXPECT_EQ(copy->m_RecipeId, 5002);
    // The pet is the one thing not taken over: the source is worn by pet 4, while the copy starts
    // at -1, worn by nobody.
    EXPECT_EQ(copy->m_EquipedPet, -1);
    const Ref<TalismanCrystalDataVO> copied = copy->getCrystalByType(TalismanManager::kCrystalTypeElemental);
    ASSERT_TRUE(copied);
    EXPECT_NE(copied, elemental);
    EXPECT_EQ(std::tuple(copied->m_ElementLock, copied->m_TypeModifiers, copied->m_PercentPower, copied->m_IsUnlocked),
              std::tuple(441, 2, 60, true));
    // The copy has to reach down to the crystal. If both slots shared one, this change would turn
    // the source's 8 into 1.
    copied->m_CrystalData->setAttack(1);
    EXPECT_EQ(elemental->m_CrystalData->getAttack(), 8);
}

TEST_F(TalismanRecords, AStoredSlotKeepsItsCrystalAndWritesThrough) {
    const auto record = make<TalismanSaveData>("talisman", *save);
    const Ref<TalismanCrystalDataVO> prismatic = slot(TalismanManager::kCrystalTypePrismatic, 70);
    prismatic->setCrystalData(*crystal(333, 5, 6));
    prismatic->createSaveData(*record);
    // The second call must find the record already tied to the slot and not add another, hence the
    // length of 1.
    prismatic->createSaveData(*record);
    ASSERT_EQ(record->m_TalismanCrystals.length(), 1);
    const Ref<TalismanCrystalSaveData> stored = record->m_TalismanCrystals[0];
    EXPECT_EQ(std::tuple(stored->getType(), stored->getPercentPower(), stored->m_Crystal->getAttack()),
              std::tuple(TalismanManager::kCrystalTypePrismatic, 70, 5));
    // These changes come after the record was created and must still reach it, without a further
    // call to store them.
    prismatic->m_CrystalData->setDefense(11);
    prismatic->setPercentPower(80);
    EXPECT_EQ(std::tuple(stored->m_Crystal->getDefense(), stored->getPercentPower()), std::tuple(11, 80));
    // Emptying the slot keeps its record and marks the crystal in it as absent, with an element id
    // of -1.
    prismatic->resetCrystalData();
    EXPECT_EQ(stored->m_Crystal->getElementId(), -1);
}

TEST_F(TalismanRecords, ARewardRecordCarriesOnlyATalismanWithoutSlots) {
    const auto record = make<TalismanSaveData>("talisman", *save);
    const auto plain = make<TalismanDataVO>();
    plain->m_RecipeId = 5001;
    plain->copyToSaveData(*record);
    EXPECT_EQ(record->getRecipeId(), 5001);
    EXPECT_EQ(TalismanDataVO::newCopyFromSaveData(*record)->m_RecipeId, 5001);
    // A talisman without slots has nowhere to put a crystal, and its slot descriptions are empty
    // texts, so they can be shown without a check.
    EXPECT_FALSE(plain->canAddCrystals());
    EXPECT_EQ(plain->describeFirstSlot() + plain->describeThirdSlotDescription(), "");
    EXPECT_EQ(plain->getIndex(), -1);

    const auto withSlot = make<TalismanDataVO>();
    withSlot->m_RecipeId = 5004;
    withSlot->setTalismanCrystalData(*slot(TalismanManager::kCrystalTypePower));
    EXPECT_THROW(withSlot->copyToSaveData(*record), std::logic_error);
    // The recipe id is written before the slots are checked, so after the exception the record
    // already holds 5004 in place of 5001. A caller that catches it cannot count on an unchanged
    // record.
    EXPECT_EQ(record->getRecipeId(), 5004);
    // The same rule holds in the other direction: one slot in the record is enough to make reading
    // it back throw.
    record->m_TalismanCrystals.add();
    EXPECT_THROW(TalismanDataVO::newCopyFromSaveData(*record), std::logic_error);
}

}  // namespace
}  // namespace driftkin
