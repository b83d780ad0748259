/*
 * Turns a laboratory job or a plain item id into an item that a battle can use, and answers what
 * it does from the loot tables. The item keeps just its id and level. Skill and cooldown are
 * looked up again at each call, through the upgrade row for that level. Items made from an id have
 * no job, so using one up changes nothing.
 */
#include "game/battle/BattleItem.h"

#include "engine/objects/Tile.h"
#include "engine/playfield/Playfield.h"
#include "engine/tags/LootTag.h"
#include "game/battle/BattleGrid.h"
#include "game/battle/entities/BattleEntity.h"
#include "game/player/Player.h"
#include "generated/io2/ItemSaveData.h"
#include "managers/beasts/MonsterManager.h"
#include "managers/buildings/BuildingAppointmentDataVO.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/buildings/LaboratoryItemDataVO.h"
#include "managers/loot/LootManager.h"

namespace driftkin {

namespace {

// Decides for one action of the skill: a revive needs a fallen beast, a status an active one, a
// heal an active one below full health. Other actions suit any entity.
bool actionSuits(const SkillActionVO& action, BattleEntity& entity) {
    if (action.m_Type == SkillActionVO::kTypeRevive) return !entity.isActive();
    if (action.m_Type == SkillActionVO::kTypeStatusEffect) return entity.isActive();
    const IBattleTarget* target = entity.asTarget();
    if (action.m_Type == SkillActionVO::kTypeHeal && target) {
        return entity.isActive() && target->getHealth() < target->getMaxHealth();
    }
    return true;
}

}  // namespace

Ref<BattleItem> BattleItem::itemFromAppointment(BuildingAppointmentDataVO& appointment) {
    const Ref<BattleItem> item = make<BattleItem>(0, 0);
    item->m_Appointment = appointment;
    const Ref<LaboratoryItemDataVO> crafted = appointment.getLaboratoryItemData();
    if (crafted && crafted->isValid()) {
        item->m_ItemId = crafted->getLootId();
        const Ref<ItemSaveData> upgrade = Player::player->getItemUpgradeData(item->m_ItemId);
        // Without upgrade data the level is 0, which reads the first row.
        item->m_ItemUpgrade = upgrade ? upgrade->getUpgradeLevel() : 0;
    }
    return item;
}

Ref<BattleItem> BattleItem::itemFromItemInfo(int itemId, int upgrade) {
    return make<BattleItem>(itemId, upgrade);
}

Ref<BattleItemUpgradeVO> BattleItem::upgradeRow() const {
    const Ref<LootTag> tag = LootManager::getTagById(m_ItemId);
    if (!tag || tag->battleUpgradeInfo.empty()) return nullptr;
    // With three rows, level 5 reads row 2 and level -1 reads row 0. The test for an empty list
    // above keeps the upper bound from becoming -1.
    return tag->battleUpgradeInfo[clampTo(m_ItemUpgrade, 0, static_cast<int>(tag->battleUpgradeInfo.size()) - 1)];
}

std::string BattleItem::getFilename() const {
    const Ref<LootTag> tag = LootManager::getTagById(m_ItemId);
    return tag ? tag->getFilename() : "";
}

int BattleItem::getCooldown() const {
    const Ref<BattleItemUpgradeVO> row = upgradeRow();
    return row ? toInt(row->m_Cooldown * BattleGrid::kTicksPerSecond) : 0;
}

Ref<MonsterSkillVO> BattleItem::getSkill() const {
    const Ref<BattleItemUpgradeVO> row = upgradeRow();
    return row ? MonsterManager::getSkill(row->m_AbilityId) : nullptr;
}

void BattleItem::useItem() {
    if (!m_Appointment) return;
    const Ref<Tile> laboratory = Playfield::getInstance()->getTileByLuid(m_Appointment->getTileLuid());
    if (laboratory)
        BuildingManager::completeAppointment(*laboratory, m_Appointment->getType(), m_Appointment->getSlot());
}

bool BattleItem::validEntity(BattleEntity& entity) const {
    if (entity.getSide() != BattleGrid::kSidePlayer) return false;
    const Ref<MonsterSkillVO> skill = getSkill();
    // Each action must suit, so a skill that both revives and heals fits nobody. An item without a
    // skill passes for the player's whole side.
    return !skill ||
           std::ranges::all_of(skill->m_Actions, [&](const auto& action) { return actionSuits(*action, entity); });
}

}  // namespace driftkin
