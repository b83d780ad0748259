/*
 * Reads and writes an egg straight through its save record and keeps no copy, so views of the same
 * record agree and a setter changes the record at once. The default constructor leaves the record
 * null, and every accessor dereferences it, so such an egg must not be used for reading or
 * writing.
 */
#include "managers/beasts/EggDataVO.h"

#include "engine/tags/MonsterTag.h"
#include "generated/io2/EggSaveData.h"
#include "managers/beasts/MonsterManager.h"
#include "managers/data/Macro.h"

namespace driftkin {

EggDataVO::EggDataVO(const Ref<EggSaveData>& saveData) : m_SaveData(saveData) {}

void EggDataVO::describe(Members<EggDataVO>& m) {
    m.getter("getLootId", &EggDataVO::getLootId)
        .getter("getMonsterId", &EggDataVO::getMonsterId)
        .getter("getVariantChance", &EggDataVO::getVariantChance)
        .getter("calcSellValue", &EggDataVO::calcSellValue);
}

// With both ids at -1, isValid turns false; a variant chance of 1 leaves the skin odds unchanged.
void EggDataVO::reset() {
    setLootId(-1);
    setMonsterId(-1);
    setVariantChance(1);
}

// Copies the three values into this egg's own record, and does not make the two eggs share one.
void EggDataVO::copy(const EggDataVO& other) {
    setLootId(other.getLootId());
    setMonsterId(other.getMonsterId());
    setVariantChance(other.getVariantChance());
}

bool EggDataVO::isValid() const {
    return getLootId() >= 0 || getMonsterId() >= 0;
}

int EggDataVO::getLootId() const {
    return m_SaveData->getLootId();
}

void EggDataVO::setLootId(int lootId) {
    m_SaveData->setLootId(lootId);
}

int EggDataVO::getMonsterId() const {
    return m_SaveData->getMonsterId();
}

void EggDataVO::setMonsterId(int monsterId) {
    m_SaveData->setMonsterId(monsterId);
}

double EggDataVO::getVariantChance() const {
    return m_SaveData->getVariantChance();
}

void EggDataVO::setVariantChance(double multiplier) {
    m_SaveData->setVariantChance(multiplier);
}

int EggDataVO::calcSellValue() const {
    return sellValueOf(MonsterManager::getTagByID(getMonsterId()));
}

// A beast worth 25 at a multiplier of 0.5 gives 12.5, which rounds to 13. A missing species counts
// as 0, which the minimum raises to 1.
int EggDataVO::sellValueOf(const Ref<MonsterTag>& species) {
    const int beastValue = species ? species->calcSellValue() : 0;
    return std::max(1, toInt(roundHalfUp(Macro::getVal(Macro::kEggOverPetSellValueMultiplier) * beastValue)));
}

}  // namespace driftkin
