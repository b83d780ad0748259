/*
 * Holds the chosen element and rarity mask and publishes both as variables that the list and its
 * categories read. A click updates the toggles, then the variable, and last tells the list to
 * refresh. Toggles work in reverse: a selected button stands for a choice that is off.
 */
#include "game/hud/dialog/beasts/bestiary/BestiaryDialog.h"

#include "game/hud/dialog/beasts/bestiary/BeastTypesScrollList.h"

namespace driftkin {

BestiaryDialog::BestiaryDialog() : Dialog(kSymbol, kFlags) {}

void BestiaryDialog::initVariablesInternal() {
    // Mask 0 means no rarity filter, and element 0 matches the toggle that start() deselects.
    m_SelectedBeastsMask = 0;
    m_SelectedBeastElement = 0;
    addVariable(m_SelectedBeastsMask, kValueRarityMask);
    addVariable(m_SelectedBeastElement, kValueMonsterElement);
    Dialog::initVariablesInternal();
}

void BestiaryDialog::start() {
    // The base builds the list, whose first category starts building at once.
    Dialog::start();
    for (int rank = 0; rank < static_cast<int>(kRarityToggles.size()); ++rank) {
        const auto toggle = findChild<ButtonElement>(kRarityToggles[rank]);
        // A missing rarity button leaves its slot null, which cleanupInternal() allows for.
        if (!toggle) continue;
        addVariable(1U << rank, kValueIndex, toggle->getDisplay()->name());
        toggle->select();
        m_RarityToggles[rank] = &bindButton(kRarityToggles[rank], &BestiaryDialog::onRarityClick, rank);
    }
    for (int index = 0; index < static_cast<int>(kElementToggles.size()); ++index) {
        m_ElementToggles[index] = &bindButton(kElementToggles[index], &BestiaryDialog::onElementClick, index);
        m_ElementToggles[index]->select();
    }
    m_ElementToggles[0]->deselect();
    m_BeastList = &child<BeastTypesScrollList>(BeastTypesScrollList::kSymbol);
}

void BestiaryDialog::onRarityClick(int rank) {
    ButtonElement& toggle = *m_RarityToggles.at(rank);
    toggle.m_ButtonSelected ? toggle.deselect() : toggle.select();
    // XOR flips the toggle's own bit: rank 2 carries 4, so mask 1 becomes 5, and a second click
    // makes it 1 again.
    m_SelectedBeastsMask ^= toggle.getValue(kValueIndex).asUint();
    addVariable(m_SelectedBeastsMask, kValueRarityMask);
    if (m_BeastList) m_BeastList->onFilterChanged();
}

void BestiaryDialog::onElementClick(int index) {
    // Selecting them all first leaves exactly one toggle deselected, the chosen one.
    for (const auto& toggle : m_ElementToggles) toggle->select();
    m_ElementToggles.at(index)->deselect();
    m_SelectedBeastElement = index;
    // The variable must be replaced before onFilterChanged(), because refresh() reads the element
    // from it.
    addVariable(m_SelectedBeastElement, kValueMonsterElement);
    if (m_BeastList) m_BeastList->onFilterChanged();
}

void BestiaryDialog::setViewingSpecies(bool viewing) {
    if (m_CloseButton && m_CloseButton->getDisplay()) m_CloseButton->getDisplay()->setVisible(!viewing);
}

void BestiaryDialog::setDialogFlags() {
    m_DialogFlag = kFlags;
}

void BestiaryDialog::cleanupInternal() {
    // Cleared first, so that a click handler run during the teardown finds no list to refresh.
    m_BeastList = nullptr;
    for (auto& toggle : m_ElementToggles) {
        if (toggle) toggle->removeClickFunction();
    }
    for (auto& toggle : m_RarityToggles) {
        if (toggle) toggle->removeClickFunction();
    }
    Dialog::cleanupInternal();
}

}  // namespace driftkin
