/*
 * Works out which rune belongs in one slot of a beast's evolution needs and shows whether the
 * player holds enough of it. The player, the beast and the slot's index come from published
 * variables. Each redraw stores the rune's loot id, and both the picture getter and the published
 * loot follow from it. The listeners name the changes that matter here: runes gained, runes spent
 * and an evolution.
 */
#include "game/hud/dialog/beasts/PetEvoItemRequirement.h"

#include "engine/objects/Pet.h"
#include "engine/tags/LootTag.h"
#include "engine/vo/MonsterRecords.h"
#include "game/hud/HudVariableManager.h"
#include "game/player/Player.h"
#include "managers/loot/LootManager.h"

namespace driftkin {

void PetEvoItemRequirement::describe(Members<PetEvoItemRequirement>& m) {
    m.getter("runePicture", &PetEvoItemRequirement::runePicture);
}

std::string PetEvoItemRequirement::runePicture() const {
    const Ref<LootTag> rune = m_LootId > 0 ? LootManager::getTagById(m_LootId) : nullptr;
    return rune ? rune->getFilename() : "";
}

void PetEvoItemRequirement::initVariablesInternal() {
    HudElement::initVariablesInternal();
    addVariable(this, kValueInfo);
    // The rune may be published before it is known; an empty slot keeps its bindings resolved.
    addVariable(nullptr, kValueLoot);
    HudVariableManager::addListener(*this, "player$addedEvoItem");
    HudVariableManager::addListener(*this, "player$subtractedEvoItem");
    HudVariableManager::addListener(*this, "pet$evolution");
}

void PetEvoItemRequirement::updateDisplayInternal() {
    const Ref<Player> player = getObject<Player>(kValuePlayer);
    const Ref<Monster> pet = getObject<Monster>(kValuePet);
    if (!player || !pet) return;
    const int place = getValue(kValueIndex).asInt();
    const Ref<MonsterEvoVO> evolution = pet->getEvolution();
    int rune = -1;
    if (evolution && place >= 0 && place < std::ssize(evolution->m_RequiredLootIds)) {
        rune = evolution->m_RequiredLootIds[place];
    }
    const auto& ids = evolution ? evolution->m_RequiredLootIds : std::vector<int>{};
    // Counts this rune up to and including this slot, so duplicates ask for rising amounts. With
    // ids {7, 7, 9}, slot 0 needs one 7 and slot 1 needs two; a player holding one 7 sees slot 0
    // lit and slot 1 grey. A non-negative rune implies that place is inside the list.
    m_PlayerQuantityToMeetThisRequirement =
        rune < 0 ? 0 : static_cast<int>(std::count(ids.begin(), ids.begin() + place + 1, rune));
    if (rune != m_LootId) {
        m_LootId = rune;
        addVariable(rune >= 0 ? LootManager::getTagById(rune) : nullptr, kValueLoot);
    }
    // Both -1, for no rune, and 0 hide the slot.
    if (m_LootId <= 0) {
        setVisible(false);
        return;
    }
    setVisible(true);
    setGreyed(player->getEvoItemCount(m_LootId) < m_PlayerQuantityToMeetThisRequirement);
}

void PetEvoItemRequirement::cleanupInternal() {
    removeVariable(kValueInfo);
    removeVariable(kValueLoot);
    HudElement::cleanupInternal();
}

void PetEvoItemRequirement::setGreyed(bool greyed) {
    if (greyed == m_Greyed) return;
    m_Greyed = greyed;
    greyed ? addFilter(kGreyFilter) : removeFilter(kGreyFilter);
}

}  // namespace driftkin
