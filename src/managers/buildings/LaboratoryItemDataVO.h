#pragma once

#include "platform/core/Core.h"

namespace driftkin {

class ItemAppointmentSaveData;

/// The item that a laboratory slot works on: a view over its save record.
class LaboratoryItemDataVO : public Object {
public:
    explicit LaboratoryItemDataVO(ItemAppointmentSaveData& saveData);
    static void describe(Members<LaboratoryItemDataVO>& m);

    void reset();
    void copy(const LaboratoryItemDataVO& other);
    bool isValid() const;
    int getLootId() const;
    void setLootId(int lootId);

private:
    Ref<ItemAppointmentSaveData> m_SaveData;
};

}  // namespace driftkin
