#pragma once

#include "platform/core/Core.h"

namespace driftkin {

class CrystalDataVO;
class TalismanCrystalSaveData;
class TalismanSaveData;

/// One crystal slot of a talisman. While it has a save record, its setters write through to that.
class TalismanCrystalDataVO : public Object {
public:
    static constexpr int kFullPower = 100;

    bool m_IsUnlocked = false;
    /// A `TalismanManager::CrystalType`.
    int m_Type = 0;
    /// An empty slot holds a crystal that is not valid.
    Ref<CrystalDataVO> m_CrystalData;
    /// The element of an elemental slot; 0 for none.
    int m_ElementLock = 0;
    /// A `TalismanManager::CrystalModifier`: the stat that the slot feeds.
    int m_TypeModifiers = 0;
    /// How much of the crystal's values the slot passes on.
    int m_PercentPower = kFullPower;

    explicit TalismanCrystalDataVO(const Ref<TalismanCrystalSaveData>& saveData = nullptr);
    static void describe(Members<TalismanCrystalDataVO>& m);

    Ref<TalismanCrystalSaveData> getSaveData() const;
    /// Binds the record and takes over its values.
    void setSaveData(const Ref<TalismanCrystalSaveData>& saveData);
    /// Stores a slot that has lived only in memory.
    void createSaveData(TalismanSaveData& parent);
    /// Makes `target` a copy of this slot.
    void copyToSource(TalismanCrystalDataVO& target) const;

    void setUnlocked(bool unlocked);
    void setType(int type);
    void setElementLock(int elementId);
    void setTypeModifiers(int modifiers);
    void setPercentPower(int percent);
    void setCrystalData(CrystalDataVO& crystal);
    void resetCrystalData();

    std::string describeCrystalSlot() const;
    std::string describeCrystalSlotModifier() const;
    std::string describeCrystalSlotDescription() const;

private:
    Ref<TalismanCrystalSaveData> m_SaveData;
};

}  // namespace driftkin
