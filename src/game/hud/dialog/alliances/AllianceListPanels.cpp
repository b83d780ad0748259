/*
 * Asks the server for alliances and hands each answer to a scrolling list. Both panels name
 * setAllianceList as the receiver of their request; it stores the list, publishes it under
 * kValueAllianceList and rebuilds the rows. The join panel asks by itself while its variables are
 * set up. The search panel asks when its button is tapped, and also shows or hides a notice for an
 * empty answer.
 */
#include "game/hud/dialog/alliances/AllianceListPanels.h"

#include "game/Debug.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/alliances/AllianceScrollCollection.h"
#include "managers/alliances/AllianceManager.h"
#include "managers/alliances/AllianceVO.h"

namespace driftkin {

// ---- Any list of alliances ----

AllianceScrollCollection& AllianceListPanel::list() const {
    const auto found = getChildElementByType<AllianceScrollCollection>();
    return found ? *found : child<AllianceScrollCollection>(AllianceScrollCollection::kSymbol);
}

void AllianceListPanel::initVariablesInternal() {
    addVariable(m_Alliances, kValueAllianceList);
    AlliancePanel::initVariablesInternal();
}

void AllianceListPanel::setAllianceList(const std::vector<Ref<AllianceVO>>& list) {
    if (isCleanedUp()) return;
    m_Alliances = list;
    // Published again before the rebuild, so that the variable holds the new list by then.
    addVariable(m_Alliances, kValueAllianceList);
    this->list().rebuildCollection();
}

void AllianceListPanel::cleanupInternal() {
    removeVariable(kValueAllianceList);
    m_Alliances.clear();
    AlliancePanel::cleanupInternal();
}

// ---- Open to join ----

void JoinAlliancePanel::initVariablesInternal() {
    // The empty list is published first, so that an answer replaces it and not the other way
    // round.
    AllianceListPanel::initVariablesInternal();
    if (AllianceManager::isInAlliance()) return;
    AllianceManager::getAlliances(AllianceManager::SORT_FILTER_JOIN, kListLimit,
                                  completion(this, &JoinAlliancePanel::setAllianceList));
}

// ---- Search ----

void SearchAlliancesPanel::start() {
    AllianceListPanel::start();
    bindButton(kSearchButton, &SearchAlliancesPanel::search);
    showNoResults(false);
}

void SearchAlliancesPanel::initVariablesInternal() {
    // The input is named after an alliance's name, but the panel shows no alliance of its own.
    addVariable(nullptr, kValueAlliance);
    AllianceListPanel::initVariablesInternal();
}

void SearchAlliancesPanel::search() {
    auto& input = child<HudText>(kInput);
    // An untouched input still holds its start text, which would otherwise be searched for as a
    // name.
    if (input.textIsStartText()) input.setText("");
    const std::string text = input.getText();
    Debug::log("searching for " + text);
    AllianceManager::getAlliances(AllianceManager::SORT_FILTER_SEARCH + text, kListLimit,
                                  completion(this, &SearchAlliancesPanel::setAllianceList));
}

void SearchAlliancesPanel::setAllianceList(const std::vector<Ref<AllianceVO>>& list) {
    // Checked here as well as in the base, whose early return would not keep showNoResults from
    // reaching for the display of a closed panel.
    if (isCleanedUp()) return;
    AllianceListPanel::setAllianceList(list);
    showNoResults(list.empty());
}

void SearchAlliancesPanel::showNoResults(bool shown) {
    if (const auto element = getDisplayAsContainer()->getChildByName(kNoResults)) element->setVisible(shown);
}

void SearchAlliancesPanel::cleanupInternal() {
    if (const auto button = findChild<ButtonElement>(kSearchButton)) button->removeClickFunction();
    removeVariable(kValueAlliance);
    AllianceListPanel::cleanupInternal();
}

}  // namespace driftkin
