#pragma once

#include "platform/core/Core.h"

namespace driftkin {

class EggSaveData;
struct MonsterTag;

/// One egg: a view that reads and writes its save record.
class EggDataVO : public Object {
public:
    explicit EggDataVO(const Ref<EggSaveData>& saveData = nullptr);
    static void describe(Members<EggDataVO>& m);

    void reset();
    void copy(const EggDataVO& other);
    /// It has an item or a species.
    bool isValid() const;

    /// The item that gives the egg its picture and name.
    int getLootId() const;
    void setLootId(int lootId);
    int getMonsterId() const;
    void setMonsterId(int monsterId);
    /// Multiplies the chance of hatching in a rarer skin.
    double getVariantChance() const;
    void setVariantChance(double multiplier);
    int calcSellValue() const;
    /// What an egg of that species sells for; a missing species sells for the least.
    static int sellValueOf(const Ref<MonsterTag>& species);

private:
    Ref<EggSaveData> m_SaveData;
};

}  // namespace driftkin
