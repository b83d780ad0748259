/*
 * Keeps the state of a talisman's crystal slot, together with the crystal in it, and produces the
 * slot's display texts. A slot either starts from a record through `setSaveData` or lives in
 * memory until `createSaveData` adds a record to its talisman's record. From then on the slot's
 * setters update that record, while the crystal is bound to the crystal record nested inside it.
 * The texts are worked out from the current fields at the time of the call.
 */
#include "game/tracked/TalismanCrystalDataVO.h"

#include "game/Debug.h"
#include "game/tracked/CrystalDataVO.h"
#include "generated/io2/CrystalSaveData.h"
#include "generated/io2/TalismanCrystalSaveData.h"
#include "generated/io2/TalismanSaveData.h"
#include "managers/battle/ElementManager.h"
#include "managers/battle/ElementVO.h"
#include "managers/data/LocalizationManager.h"
#include "managers/talismans/TalismanManager.h"
#include "platform/core/Unicode.h"

namespace driftkin {

// The empty crystal is made first because `setSaveData` returns early on null, which would
// otherwise leave a new slot without a crystal object.
TalismanCrystalDataVO::TalismanCrystalDataVO(const Ref<TalismanCrystalSaveData>& saveData)
    : m_CrystalData(make<CrystalDataVO>()) {
    setSaveData(saveData);
}

void TalismanCrystalDataVO::describe(Members<TalismanCrystalDataVO>& m) {
    m.field("m_IsUnlocked", &TalismanCrystalDataVO::m_IsUnlocked)
        .field("m_Type", &TalismanCrystalDataVO::m_Type)
        .field("m_CrystalData", &TalismanCrystalDataVO::m_CrystalData)
        .field("m_ElementLock", &TalismanCrystalDataVO::m_ElementLock)
        .field("m_TypeModifiers", &TalismanCrystalDataVO::m_TypeModifiers)
        .field("m_PercentPower", &TalismanCrystalDataVO::m_PercentPower)
        .getter("describeCrystalSlot", &TalismanCrystalDataVO::describeCrystalSlot)
        .getter("describeCrystalSlotModifier", &TalismanCrystalDataVO::describeCrystalSlotModifier)
        .getter("describeCrystalSlotDescription", &TalismanCrystalDataVO::describeCrystalSlotDescription);
}

Ref<TalismanCrystalSaveData> TalismanCrystalDataVO::getSaveData() const {
    return m_SaveData;
}

// Null drops the link to the record and leaves the slot's values as they are.
void TalismanCrystalDataVO::setSaveData(const Ref<TalismanCrystalSaveData>& saveData) {
    m_SaveData = saveData;
    if (!saveData) return;
    m_IsUnlocked = saveData->getIsUnlocked();
    m_Type = saveData->getType();
    m_ElementLock = saveData->getElementLock();
    m_TypeModifiers = static_cast<int>(saveData->getTypeModifiers());
    m_PercentPower = saveData->getPercentPower();
    // A stored 0 is taken as full power. `m_SaveData` is already set here, so the setter changes
    // both the field and the record from 0 to 100.
    if (m_PercentPower == 0) setPercentPower(kFullPower);
    // Binds a new crystal to the nested record, so changes made through the crystal's own setters
    // are saved too. A reference taken earlier to the slot's crystal still points to the old
    // object.
    m_CrystalData = make<CrystalDataVO>(saveData->m_Crystal);
}

// A slot that has a record is left alone, so a repeated call does not add a second one to
// `parent`.
void TalismanCrystalDataVO::createSaveData(TalismanSaveData& parent) {
    if (m_SaveData) {
        Debug::log("trying to create talisman crystal save data when save data already exists");
        return;
    }
    const Ref<TalismanCrystalSaveData> record = parent.m_TalismanCrystals.add();
    record->setIsUnlocked(m_IsUnlocked);
    record->setElementLock(m_ElementLock);
    record->setPercentPower(m_PercentPower);
    record->setType(m_Type);
    // The record takes the modifiers as unsigned and `setSaveData` casts them back, so even -1
    // survives the round trip.
    record->setTypeModifiers(static_cast<std::uint32_t>(m_TypeModifiers));
    // The values must be in the record before the crystal is replaced below, because the new
    // crystal reads its values from there.
    if (m_CrystalData) m_CrystalData->copyToSaveData(*record->m_Crystal);
    m_SaveData = record;
    m_CrystalData = make<CrystalDataVO>(record->m_Crystal);
}

// Data flows from this slot into `target`, through the setters, so a record that `target` has is
// updated too. The crystal is copied into a new object, which keeps the two slots from sharing
// one; a null crystal arrives as an empty one with element id -1.
void TalismanCrystalDataVO::copyToSource(TalismanCrystalDataVO& target) const {
    target.setElementLock(m_ElementLock);
    target.setPercentPower(m_PercentPower);
    target.setType(m_Type);
    target.setTypeModifiers(m_TypeModifiers);
    target.setUnlocked(m_IsUnlocked);
    const auto crystal = make<CrystalDataVO>();
    if (m_CrystalData) crystal->copy(*m_CrystalData);
    target.setCrystalData(*crystal);
}

void TalismanCrystalDataVO::setUnlocked(bool unlocked) {
    m_IsUnlocked = unlocked;
    if (m_SaveData) m_SaveData->setIsUnlocked(unlocked);
}

void TalismanCrystalDataVO::setType(int type) {
    m_Type = type;
    if (m_SaveData) m_SaveData->setType(type);
}

void TalismanCrystalDataVO::setElementLock(int elementId) {
    m_ElementLock = elementId;
    if (m_SaveData) m_SaveData->setElementLock(elementId);
}

void TalismanCrystalDataVO::setTypeModifiers(int modifiers) {
    m_TypeModifiers = modifiers;
    if (m_SaveData) m_SaveData->setTypeModifiers(static_cast<std::uint32_t>(modifiers));
}

void TalismanCrystalDataVO::setPercentPower(int percent) {
    m_PercentPower = percent;
    if (m_SaveData) m_SaveData->setPercentPower(percent);
}

// Keeps the passed object itself, so the caller and the slot share it. Its values are written to
// the slot's record here because the crystal need not be bound to that record.
void TalismanCrystalDataVO::setCrystalData(CrystalDataVO& crystal) {
    m_CrystalData = &crystal;
    if (!m_SaveData) return;
    crystal.copyToSaveData(*m_SaveData->m_Crystal);
}

// Empties the crystal in place, so others that hold the same object see the change. The copy into
// the record covers a crystal that came from `setCrystalData` without being bound to it.
void TalismanCrystalDataVO::resetCrystalData() {
    if (!m_CrystalData) m_CrystalData = make<CrystalDataVO>();
    m_CrystalData->reset();
    if (m_SaveData) m_CrystalData->copyToSaveData(*m_SaveData->m_Crystal);
}

std::string TalismanCrystalDataVO::describeCrystalSlot() const {
    switch (m_Type) {
        case TalismanManager::kCrystalTypePower: return LocalizationManager::msg("talisman_slot_power");
        case TalismanManager::kCrystalTypeElemental: return LocalizationManager::msg("talisman_slot_elemental");
        case TalismanManager::kCrystalTypePrismatic: return LocalizationManager::msg("talisman_slot_prismatic");
        default: return "";
    }
}

// The modifiers are compared as one whole value, not bit by bit; a value other than these two
// gives an empty text.
std::string TalismanCrystalDataVO::describeCrystalSlotModifier() const {
    switch (m_TypeModifiers) {
        case TalismanManager::kCrystalModifierAttack: return LocalizationManager::msg("talisman_modifer_attack");
        case TalismanManager::kCrystalModifierDefense: return LocalizationManager::msg("talisman_modifer_defense");
        default: return "";
    }
}

std::string TalismanCrystalDataVO::describeCrystalSlotDescription() const {
    const std::string modifier = unicode::toUpper(describeCrystalSlotModifier());
    switch (m_Type) {
        case TalismanManager::kCrystalTypePower: return LocalizationManager::msg("talisman_power_slot");
        case TalismanManager::kCrystalTypeElemental: {
            // Stays in the text when an elemental slot has a lock of 0, meaning that no element
            // was set.
            std::string element = "BAD LOCK";
            if (m_ElementLock != 0) {
                const Ref<ElementVO> lock = ElementManager::getElement(m_ElementLock);
                element = unicode::toUpper(LocalizationManager::msg(lock ? lock->m_Name : ""));
            }
            // The values go in as element, modifier, percent. The percent is passed as the whole
            // number it is stored as, such as 50 for half power.
            return LocalizationManager::msg("talisman_elemental_slot", ValueList{element, modifier, m_PercentPower});
        }
        case TalismanManager::kCrystalTypePrismatic:
            // A prismatic slot has no element to name, so the modifier comes first in this list.
            return LocalizationManager::msg("talisman_prismatic_slot", ValueList{modifier, m_PercentPower});
        default: return "";
    }
}

}  // namespace driftkin
