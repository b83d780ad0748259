/*
 * Shows the player's stock of evolution runes in named children. The dialog publishes each rune
 * and its count under a child name built from element and rarity, and the EvolveRuneInventoryItem
 * of that name reads both back for its picture and number. The counts are read once, during
 * initialisation, and the published names are kept so that cleanup can withdraw exactly those.
 */
#include "game/hud/dialog/beasts/RunesInventoryDialog.h"

#include "engine/tags/LootTag.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/common/HudText.h"
#include "game/player/Player.h"
#include "managers/battle/ElementManager.h"
#include "managers/beasts/MonsterRarityManager.h"
#include "managers/data/LocalizationManager.h"
#include "managers/loot/LootManager.h"
#include "wire/Rarities.h"

namespace driftkin {

RunesInventoryDialog::RunesInventoryDialog() : Dialog(kSymbol) {}

// The name holds nothing but element and rarity order, so two runes that share both would land on
// the same child.
std::string RunesInventoryDialog::childNameFor(int elementId, int rarityId) {
    return ElementManager::idToName(elementId) + std::to_string(MonsterRarityManager::getRarityOrder(rarityId));
}

std::string RunesInventoryDialog::headNameFor(const std::string& rarityKey) {
    return "rarity_" + rarityKey;
}

void RunesInventoryDialog::showRarityHeads() {
    for (const char* key : rarities::kNamesInOrder) {
        // The same key finds the text field and selects the message, and a head that the symbol
        // lacks is skipped.
        if (const auto head = findChild<HudText>(headNameFor(key)))
            head->setText(LocalizationManager::msgForGender(key, MonsterRarityManager::kRuneNoun));
    }
}

void RunesInventoryDialog::initVariablesInternal() {
    const Ref<Player> player = Player::player;
    for (const Ref<LootTag>& rune : LootManager::getAllEvoRunesItems()) {
        const std::string name = childNameFor(rune->m_ItemElementId, rune->m_ItemRarityId);
        // Here the index value carries the number of runes held, not a position; without a player
        // it is 0.
        addVariable(player ? player->getEvoItemCount(rune->id) : 0, kValueIndex, name);
        addVariable(rune, kValueLoot, name);
        m_PublishedNames.push_back(name);
    }
    Dialog::initVariablesInternal();
    showRarityHeads();
    if (findChild<ButtonElement>(kInfoButton)) bindButton(kInfoButton, &RunesInventoryDialog::onInfoClick);
}

void RunesInventoryDialog::onInfoClick() {
    HudCreationManager::infoDialog(LocalizationManager::msg("runes_info_title"),
                                   LocalizationManager::msg("runes_info_info"));
}

void RunesInventoryDialog::cleanupInternal() {
    for (const std::string& name : m_PublishedNames) {
        removeVariable(kValueIndex, name);
        removeVariable(kValueLoot, name);
    }
    m_PublishedNames.clear();
    if (const auto button = findChild<ButtonElement>(kInfoButton)) button->removeClickFunction();
    Dialog::cleanupInternal();
}

void EvolveRuneInventoryItem::describe(Members<EvolveRuneInventoryItem>& m) {
    m.getter("quantity", &EvolveRuneInventoryItem::quantity)
        .getter("runePicture", &EvolveRuneInventoryItem::runePicture);
}

std::string EvolveRuneInventoryItem::runePicture() const {
    const Ref<LootTag> rune = getObject<LootTag>(kValueLoot);
    return rune ? rune->getFilename() : "";
}

std::string EvolveRuneInventoryItem::quantity() const {
    return std::to_string(getValue(kValueIndex).asInt());
}

void EvolveRuneInventoryItem::initVariablesInternal() {
    HudElement::initVariablesInternal();
    addVariable(this, kValueInfo);
}

// Undoes initVariablesInternal in reverse: the item's own value goes first, then the base class
// cleans up.
void EvolveRuneInventoryItem::cleanupInternal() {
    removeVariable(kValueInfo);
    HudElement::cleanupInternal();
}

}  // namespace driftkin
