#pragma once

#include "platform/core/Core.h"

namespace driftkin {

class TalismanCrystalDataVO;
class TalismanSaveData;
struct MonsterSkillVO;
struct TalismanRecipeTag;

/// One talisman: the skill of its recipe and up to three crystal slots. It has a save record once the player owns it.
class TalismanDataVO : public Object {
public:
    int m_RecipeId = 0;
    /// The pet index of its wearer, or -1.
    int m_EquipedPet = -1;
    /// A talisman rebuilt from a battle record has null for a slot that was locked.
    std::vector<Ref<TalismanCrystalDataVO>> m_CrystalSlots;

    explicit TalismanDataVO(const Ref<TalismanSaveData>& saveData = nullptr);
    static void describe(Members<TalismanDataVO>& m);

    Ref<TalismanSaveData> getSaveData() const;
    /// Binds the record and takes over its values.
    void setSaveData(const Ref<TalismanSaveData>& saveData);
    /// Gives the main player a talisman that has lived only in memory.
    void createSaveData();
    /// Makes `target` a copy of this talisman, but for its wearer.
    void copyToSource(TalismanDataVO& target) const;
    // For the talisman inside a reward's record. Both throw for one that has slots.
    static Ref<TalismanDataVO> newCopyFromSaveData(const TalismanSaveData& saveData);
    void copyToSaveData(TalismanSaveData& saveData) const;

    /// -1 without a save record.
    int getIndex() const;
    void setEquipPet(int petIndex);
    void setRecipeId(int recipeId);
    Ref<TalismanRecipeTag> getRecipe() const;
    Ref<MonsterSkillVO> getSkill() const;
    Ref<MonsterSkillVO> getMonsterSkill() const;
    std::string getIconPath() const;
    std::string getRarityName() const;

    /// Adds the slot, or replaces one of the same type.
    void setTalismanCrystalData(TalismanCrystalDataVO& slot);
    Ref<TalismanCrystalDataVO> getCrystalByType(int crystalType) const;
    /// It has a slot.
    bool canAddCrystals() const;

    // Texts that the screens bind; empty when there is nothing to show.
    std::string describeTalismanName() const;
    std::string describeTalismanSkillName() const;
    std::string describeTalismanSkillDescription() const;
    std::string describeFirstSlot() const;
    std::string describeSecondSlot() const;
    std::string describeThirdSlot() const;
    std::string describeFirstSlotDescription() const;
    std::string describeSecondSlotDescription() const;
    std::string describeThirdSlotDescription() const;

private:
    Ref<TalismanSaveData> m_SaveData;
};

}  // namespace driftkin
