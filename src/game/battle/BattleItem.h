#pragma once

#include "platform/core/Core.h"

namespace driftkin {

class BattleEntity;
class BuildingAppointmentDataVO;
struct BattleItemUpgradeVO;
struct MonsterSkillVO;

/// A consumable from the laboratory, which applies one skill to the beast that it is dropped on.
class BattleItem : public Object {
public:
    BattleItem(int itemId, int upgrade) : m_ItemId(itemId), m_ItemUpgrade(upgrade) {}
    /// The item that a laboratory job holds, at the player's upgrade level for it.
    static Ref<BattleItem> itemFromAppointment(BuildingAppointmentDataVO& appointment);
    /// An item without a job, as a replay needs it.
    static Ref<BattleItem> itemFromItemInfo(int itemId, int upgrade);

    /// A loot id.
    int getItemId() const { return m_ItemId; }
    int getItemUpgrade() const { return m_ItemUpgrade; }
    std::string getFilename() const;
    /// In ticks.
    int getCooldown() const;
    Ref<MonsterSkillVO> getSkill() const;

    /// Completes the laboratory job, which takes the item from the player for good.
    void useItem();
    /// Whether the item would do the entity any good.
    bool validEntity(BattleEntity& entity) const;

private:
    Ref<BattleItemUpgradeVO> upgradeRow() const;

    Ref<BuildingAppointmentDataVO> m_Appointment;
    int m_ItemId;
    int m_ItemUpgrade;
};

}  // namespace driftkin
