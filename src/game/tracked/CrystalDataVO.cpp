/*
 * Holds a crystal's element, attack and defense in memory and mirrors them to a save record while
 * one is bound. Values come in through `read`, which sets the fields directly, and go out through
 * the setters, which also update the bound record. `reset` and `copy` use those setters, so they
 * change the record as well. Assigning a public field directly leaves the record as it was.
 */
#include "game/tracked/CrystalDataVO.h"

#include <cmath>
#include "generated/io2/CrystalSaveData.h"
#include "managers/data/Macro.h"

namespace driftkin {

CrystalDataVO::CrystalDataVO(const Ref<CrystalSaveData>& saveData) {
    setSaveData(saveData);
}

void CrystalDataVO::describe(Members<CrystalDataVO>& m) {
    m.field("m_ElementId", &CrystalDataVO::m_ElementId)
        .field("m_Attack", &CrystalDataVO::m_Attack)
        .field("m_Defense", &CrystalDataVO::m_Defense)
        .getter("getElementId", &CrystalDataVO::getElementId)
        .getter("getAttack", &CrystalDataVO::getAttack)
        .getter("getDefense", &CrystalDataVO::getDefense)
        .getter("getSellValue", &CrystalDataVO::getSellValue);
}

// Reads without binding, so later changes to the copy do not reach `saveData`.
Ref<CrystalDataVO> CrystalDataVO::newCopyFromSaveData(const CrystalSaveData& saveData) {
    const auto crystal = make<CrystalDataVO>();
    crystal->read(saveData);
    return crystal;
}

void CrystalDataVO::setSaveData(const Ref<CrystalSaveData>& saveData) {
    m_SaveData = saveData;
    if (saveData) read(*saveData);
}

void CrystalDataVO::read(const CrystalSaveData& saveData) {
    m_ElementId = saveData.getElementId();
    m_Attack = saveData.getAttack();
    m_Defense = saveData.getDefense();
}

void CrystalDataVO::reset() {
    setElementId(-1);
    setAttack(0);
    setDefense(0);
}

// Takes the values of `other` but not its binding; a record bound here follows through the
// setters.
void CrystalDataVO::copy(const CrystalDataVO& other) {
    setElementId(other.m_ElementId);
    setAttack(other.m_Attack);
    setDefense(other.m_Defense);
}

void CrystalDataVO::copyToSaveData(CrystalSaveData& saveData) const {
    saveData.setElementId(m_ElementId);
    saveData.setAttack(m_Attack);
    saveData.setDefense(m_Defense);
}

// Only the element id decides: 0 is valid, and so is a crystal without attack and defense.
bool CrystalDataVO::isValid() const {
    return m_ElementId != -1;
}

int CrystalDataVO::getElementId() const {
    return m_ElementId;
}

void CrystalDataVO::setElementId(int elementId) {
    m_ElementId = elementId;
    if (m_SaveData) m_SaveData->setElementId(elementId);
}

int CrystalDataVO::getAttack() const {
    return m_Attack;
}

void CrystalDataVO::setAttack(int attack) {
    m_Attack = attack;
    if (m_SaveData) m_SaveData->setAttack(attack);
}

int CrystalDataVO::getDefense() const {
    return m_Defense;
}

void CrystalDataVO::setDefense(int defense) {
    m_Defense = defense;
    if (m_SaveData) m_SaveData->setDefense(defense);
}

int CrystalDataVO::getEnhancementPoints() const {
    return 1;
}

// Raises the scaled sum of both stats to a power, then adds the base. With sample values of factor
// 2, exponent 2 and base 5, attack 10 and defense 5 give (2 * 15)^2 + 5 = 905. Widening attack to
// double first keeps the sum from overflowing int.
int CrystalDataVO::getSellValue() const {
    const double factor = Macro::getVal(Macro::kCrystalSellValue, 0, 0);
    const double exponent = Macro::getVal(Macro::kCrystalSellValue, 0, 1);
    const double base = Macro::getVal(Macro::kCrystalSellValue, 0, 2);
    return toInt(std::pow(factor * (static_cast<double>(m_Attack) + m_Defense), exponent) + base);
}

}  // namespace driftkin
