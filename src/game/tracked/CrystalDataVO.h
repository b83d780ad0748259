#pragma once

#include "platform/core/Core.h"

namespace driftkin {

class CrystalSaveData;

/// One crystal. While it is bound to a save record, its setters write through to that.
class CrystalDataVO : public Object {
public:
    /// -1 means that there is no crystal.
    int m_ElementId = -1;
    int m_Attack = 0;
    int m_Defense = 0;

    explicit CrystalDataVO(const Ref<CrystalSaveData>& saveData = nullptr);
    static void describe(Members<CrystalDataVO>& m);
    /// An unbound crystal with the record's values.
    static Ref<CrystalDataVO> newCopyFromSaveData(const CrystalSaveData& saveData);

    /// Binds the record and takes over its values; null only unbinds.
    void setSaveData(const Ref<CrystalSaveData>& saveData);
    void reset();
    void copy(const CrystalDataVO& other);
    void copyToSaveData(CrystalSaveData& saveData) const;
    bool isValid() const;

    int getElementId() const;
    void setElementId(int elementId);
    int getAttack() const;
    void setAttack(int attack);
    int getDefense() const;
    void setDefense(int defense);
    int getEnhancementPoints() const;
    int getSellValue() const;

private:
    void read(const CrystalSaveData& saveData);

    Ref<CrystalSaveData> m_SaveData;
};

}  // namespace driftkin
