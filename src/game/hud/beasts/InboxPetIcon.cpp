/*
 * Turns a plain record into a beast's portrait, power and level without creating a beast. Each
 * redraw reads the record, looks up the species, publishes it for the child widgets and computes
 * the numbers from species and level.
 */
#include "game/hud/beasts/InboxPetIcon.h"

#include "engine/tags/MonsterTag.h"
#include "engine/util/Utils.h"
#include "game/hud/common/HudText.h"
#include "managers/battle/CombatManager.h"
#include "managers/beasts/MonsterManager.h"
#include "managers/beasts/MonsterRarityManager.h"

namespace driftkin {

void InboxPetIcon::initVariablesInternal() {
    m_PowerText = findChild<HudText>(kPowerText);
    m_LevelText = findChild<HudText>(kLevelText);
    HudElement::initVariablesInternal();
}

void InboxPetIcon::updateDisplayInternal() {
    const Value record = getValue(kValueObject);
    // A record without these fields counts as tag -1 and level 1.
    const int tagId = Utils::getObjectVal(record, "tagId", -1).asInt();
    const int level = Utils::getObjectVal(record, "level", 1).asInt();
    const Ref<MonsterTag> species = MonsterManager::getTagByID(tagId);
    // Published before the null check, so that children lose an earlier species when the new
    // record has none.
    addVariable(species, kValueMonsterTag);
    if (!species) {
        if (m_PowerText) m_PowerText->setText("");
        if (m_LevelText) m_LevelText->setText("");
        return;
    }
    addVariable(species->getHudFilenamePortrait(species->getEvoIndexAtLevel(level), 0), kValueFilename);
    // Fractions are cut before the power is computed, so 12.9 counts as 12. Health comes from the
    // rarity alone, not from the level.
    const double attack = std::trunc(species->getStatFromLevel(0, level));
    const double speed = std::trunc(species->getStatFromLevel(2, level));
    const double defense = std::trunc(species->getStatFromLevel(1, level));
    const double health = CombatManager::calculateHealth(MonsterRarityManager::getRarityOrder(species->rarityId));
    const int power = CombatManager::userFriendlyPower(attack, speed, defense, health);
    if (m_PowerText) m_PowerText->setText(Utils::numberWithCommas(power));
    if (m_LevelText) m_LevelText->setText(Utils::numberWithCommas(level));
}

}  // namespace driftkin
