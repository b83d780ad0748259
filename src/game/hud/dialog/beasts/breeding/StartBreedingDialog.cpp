/*
 * Lets the player choose two beasts from two lists and start their breeding. Setup gives both
 * lists the same sorted candidates. After that a new centre beast, a changed filter or a refused
 * start leads to checkNewSelection, which refreshes the profiles, time, elements and odds and
 * enables the start button. m_Ready carries the result of the last check. Starting checks the pair
 * once more, books the appointment on the held tile and closes only when it is accepted.
 */
#include "game/hud/dialog/beasts/breeding/StartBreedingDialog.h"

#include "engine/objects/Pet.h"
#include "engine/objects/Tile.h"
#include "engine/tags/MonsterTag.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/beasts/PetListVerticalCenterLight.h"
#include "game/hud/common/BasicFillBar.h"
#include "game/hud/common/HudText.h"
#include "game/player/Player.h"
#include "managers/beasts/BreedingManager.h"
#include "managers/beasts/MonsterRarityManager.h"
#include "managers/beasts/MonsterRarityTagVO.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/data/LocalizationManager.h"
#include "managers/network/TimeManager.h"
#include "managers/tutorial/TutorialManager.h"
#include "utils/RollTable.h"

namespace driftkin {
namespace {

using BM = BuildingManager;
// Published in place of an element that the player has not yet seen from these parents.
constexpr int kMysteryElement = -1;
constexpr double kChanceScale = 100;
constexpr char kRefusedTitle[] = "infodialog_8_title";
constexpr char kRefusedInfo[] = "infodialog_bad_appointment";

// The order must match MonsterRarityManager::s_RarityNamesInOrder, because barColorOf uses a
// position in that list as the index here.
constexpr std::array<std::uint32_t, 6> kRarityBarColors = {
    BasicFillBar::kFillBarRarityCommon, BasicFillBar::kFillBarRarityUncommon, BasicFillBar::kFillBarRarityRare,
    BasicFillBar::kFillBarRarityElite,  BasicFillBar::kFillBarRarityEpic,     BasicFillBar::kFillBarRarityLegendary};

std::string indexed(const char* name, int index) {
    return name + std::to_string(index);
}

}  // namespace

StartBreedingDialog::StartBreedingDialog(Tile& tile) : Dialog(kSymbol, kFlags), m_TileHold(&tile) {}

// Finds the name's position and uses it as an index: the third name gives order 2 and so
// kFillBarRarityRare. A name that is not listed gives the length of the list, which reaches
// kDefaultBarColor as long as the list has at least six names. Adding a rarity therefore calls for
// a new colour too, or it gets the default.
std::uint32_t StartBreedingDialog::barColorOf(const std::string& rarityName) {
    const auto& names = MonsterRarityManager::s_RarityNamesInOrder;
    const auto found = std::ranges::find(names, rarityName);
    const auto order = static_cast<std::size_t>(found - names.begin());
    return order < kRarityBarColors.size() ? kRarityBarColors[order] : kDefaultBarColor;
}

void StartBreedingDialog::initVariablesInternal() {
    addVariable(m_TileHold, kValueTile);
    addVariable(kStatusMarksHidden, kValuePetStatusOverrider);
    m_SelectorLeft = &child<PetListVerticalCenterLight>(kSelectorLeft);
    m_SelectorRight = &child<PetListVerticalCenterLight>(kSelectorRight);
    m_SelectorLeft->setProtrutionType(ScrollCollectionCenterSelect::kProtrudeRightExpo);
    m_SelectorLeft->setProtructionAmount(kListProtrusionAmount);
    m_SelectorLeft->setSelectorType(PetListVerticalCenterLight::kSelectionTypeReverse);
    m_SelectorRight->setProtrutionType(ScrollCollectionCenterSelect::kProtrudeLeftExpo);
    m_SelectorRight->setProtructionAmount(kListProtrusionAmount);

    const auto player = Player::player;
    const auto first = player ? player->getLastBredFirstPetFromStack() : nullptr;
    const auto second = player ? player->getLastBredSecondPetFromStack() : nullptr;
    // The two lists must not open on the same beast.
    if (!second || second->canBreed() != Pet::kPetStatusOk) m_SelectorRight->offsetInitialPet();

    std::vector<Ref<Pet>> candidates;
    if (player) candidates = player->getHabitatPets(Player::kHabitatPetExcludeCanBreed);
    // The comparison answers below zero when the first beast goes before the second. Being stable,
    // the sort keeps beasts of equal rank in the order in which the player object gave them.
    std::ranges::stable_sort(candidates, [](const auto& a, const auto& b) { return Pet::petSortByRarity(*a, *b) < 0; });
    // The last argument names the child that the value is for, so both lists can have their own
    // last bred beast under the same value name.
    addVariable(candidates, kValuePetList, kSelectorLeft);
    addVariable(first, kValueLastBredPet, kSelectorLeft);
    addVariable(candidates, kValuePetList, kSelectorRight);
    addVariable(second, kValueLastBredPet, kSelectorRight);

    m_LeftPetProfile = findChild(kPetLeft);
    m_RightPetProfile = findChild(kPetRight);
    // The profiles start empty; runSelectionCheck fills them once the lists have a centre beast.
    addVariable(nullptr, kValuePet, kPetLeft);
    addVariable(nullptr, kValuePet, kPetRight);
    m_BreedTimeText = findChild<HudText>(kTimeToBreed);
    for (int k = 0; k < static_cast<int>(MonsterRarityManager::getAllIds().size()); ++k) {
        const auto text = findChild<HudText>(indexed(kRarityText, k));
        const auto bar = findChild<BasicFillBar>(indexed(kRarityBar, k));
        // A row counts only with both its text and its bar, so the two vectors stay equally long
        // and the same index means the same row. If row 1 lacks its bar, row 2 moves to index 1,
        // and showOdds fills the rows without a gap.
        if (!text || !bar) continue;
        m_AllRarityText.push_back(text);
        m_AllRarityBars.push_back(bar);
        bar->colorBar(kDefaultBarColor);
    }
    for (int k = 0; k < kMaxElementsFromBreeding; ++k)
        addVariable(kMysteryElement, kValueMonsterElement, indexed(kElementIcon, k));

    m_FilterButtonLeft = findChild<ButtonElement>(kFilterButtonLeft);
    m_FilterButtonRight = findChild<ButtonElement>(kFilterButtonRight);
    // The filter buttons are optional in the symbol, so they are looked up before they are bound.
    // The start and info buttons are bound without such a test and must exist.
    if (m_FilterButtonLeft) {
        m_FilterButtonLeft = &bindButton(kFilterButtonLeft, &StartBreedingDialog::filterLeft);
        m_FilterButtonLeft->setVisible(TutorialManager::canFilterBreeder());
    }
    if (m_FilterButtonRight) {
        m_FilterButtonRight = &bindButton(kFilterButtonRight, &StartBreedingDialog::filterRight);
        m_FilterButtonRight->setVisible(TutorialManager::canFilterBreeder());
    }
    m_StartButton = &bindButton(kBreedButton, &StartBreedingDialog::startBreeding);
    TutorialManager::addTarget(TutorialManager::kTargetStartBreedButton, m_StartButton->getDisplay());
    m_InfoButton = &bindButton(kInfoButton, &StartBreedingDialog::showInfo);
    // Called last, so that the base finds the values and children above already in place.
    Dialog::initVariablesInternal();
}

void StartBreedingDialog::start() {
    Dialog::start();
    // Both lists report to the same handler, which reads both centres anew and so need not know
    // which one moved.
    m_SelectorLeft->addEventListener(ScrollCollectionCenterSelect::kEventNewCenterSelected, this,
                                     &StartBreedingDialog::checkNewSelection);
    m_SelectorRight->addEventListener(ScrollCollectionCenterSelect::kEventNewCenterSelected, this,
                                      &StartBreedingDialog::checkNewSelection);
    // What the lists announced while they were being built was not heard.
    checkNewSelection();
}

Ref<Pet> StartBreedingDialog::centred(const Ref<PetListVerticalCenterLight>& list) const {
    // A list that is gone counts as having no beast, which makes the pair not ready.
    return list ? list->selectedPet() : nullptr;
}

void StartBreedingDialog::checkNewSelection() {
    runSelectionCheck();
    // Must follow the check, which sets m_Ready. The tutorial can keep the button disabled even
    // for a valid pair.
    if (m_StartButton) m_StartButton->setEnabled(m_Ready && TutorialManager::canBreed());
}

void StartBreedingDialog::runSelectionCheck() {
    const auto right = centred(m_SelectorRight);
    const auto left = centred(m_SelectorLeft);
    // The same beast can be centred in both lists, as they share their candidates; it cannot be
    // paired with itself.
    m_Ready = right && left && right != left;
    addVariable(left, kValuePet, kPetLeft);
    addVariable(right, kValuePet, kPetRight);
    // The profiles are redrawn after their values change, and before the early return below, so an
    // empty side shows as empty.
    if (m_LeftPetProfile) m_LeftPetProfile->updateDisplay();
    if (m_RightPetProfile) m_RightPetProfile->updateDisplay();
    // With a beast or its tag missing, the time, elements and odds keep what they last showed. A
    // beast paired with itself does pass, so its figures appear although the start button is
    // disabled.
    if (!right || !left || !right->tag || !left->tag) return;
    showTime(*right, *left);
    showElements(*right, *left);
    showOdds(*right, *left);
}

void StartBreedingDialog::showTime(const Pet& right, const Pet& left) {
    const double seconds = BreedingManager::getBreedingTimeSeconds(*right.tag, *left.tag, m_TileHold);
    if (m_BreedTimeText) m_BreedTimeText->setText(TimeManager::secsToString(seconds));
}

void StartBreedingDialog::showElements(const Pet& right, const Pet& left) {
    RollTable table = BreedingManager::getChildElementRollTable(*right.tag, *left.tag);
    const auto entries = table.getTable();
    const auto seen = Player::player ? static_cast<std::uint32_t>(Player::player->getElementsSeenInBreeding(
                                           right.getElementId(), left.getElementId()))
                                     : 0U;
    // Walks the icons rather than the entries. With two possible elements, icons 0 and 1 are shown
    // and those from 2 on are hidden; entries beyond the last icon are not shown.
    for (int k = 0; k < kMaxElementsFromBreeding; ++k) {
        const std::string name = indexed(kElementIcon, k);
        const auto icon = findChild(name);
        if (!icon) continue;
        const bool shown = k < static_cast<int>(entries.size());
        icon->setVisible(shown);
        // Also keeps entries[k] below within the table.
        if (!shown) continue;
        const int element = entries[k].index;
        const bool known = Player::hasThisElementBeenSeenInThisData(element, static_cast<int>(seen));
        // The value must be set before the icon is redrawn. An unseen element still takes up an
        // icon, so the player learns how many there are but not which.
        addVariable(known ? element : kMysteryElement, kValueMonsterElement, name);
        icon->updateDisplay();
    }
}

void StartBreedingDialog::showOdds(const Pet& right, const Pet& left) {
    // Without a player the odds are worked out as for level 1.
    const int playerLevel = Player::player ? Player::player->getLevel() : 1;
    RollTable table =
        BreedingManager::getChildRarityRollTableByTag(*right.tag, *left.tag, right.level(), left.level(), playerLevel);
    const auto entries = table.getTable();
    // The entries fill the rows from the first on, and rows left over are hidden. They are shown
    // again when a later pair has more entries.
    for (std::size_t k = 0; k < m_AllRarityBars.size(); ++k) {
        BasicFillBar& bar = *m_AllRarityBars[k];
        HudText& text = *m_AllRarityText[k];
        const bool shown = k < entries.size();
        bar.setVisible(shown);
        text.setVisible(shown);
        if (!shown) continue;
        const auto rarity = MonsterRarityManager::getRarity(entries[k].index);
        const std::string name =
            rarity ? MonsterRarityManager::nameAgreeingWith(rarity->m_Name, MonsterRarityManager::kBeastNoun) : "";
        // The chance is set on a scale from 0 to 100, so a chance of 25 stands at a quarter of the
        // bar.
        bar.updateBarWithValue(0, kChanceScale, entries[k].chance);
        // The colour is looked up by the name from idToName, not by the displayed one, which is
        // adapted to its noun and might not match the ordered list.
        bar.colorBar(barColorOf(rarity ? MonsterRarityManager::idToName(rarity->m_Id) : ""));
        text.setText(name);
        bar.updateDisplay();
        text.updateDisplay();
    }
}

void StartBreedingDialog::startBreeding() {
    // The pair is read again at the click, so that the decision rests on the beasts centred now
    // and not on an earlier event.
    runSelectionCheck();
    if (!m_Ready || isClosed()) return;
    // The right beast is parent one and the left is parent two, the same order in which the time,
    // elements and odds were worked out.
    const auto error =
        BM::scheduleAppointment(*m_TileHold, BM::kAppointmentTypeBreed, BM::kAppointmentSlotIdle,
                                {.parentOnePet = centred(m_SelectorRight), .parentTwoPet = centred(m_SelectorLeft)});
    // A refused breeding must not look as if it had begun: the player is told, and the pair stays chosen.
    if (error != BM::kAppointmentErrorNone) {
        HudCreationManager::infoDialog(LocalizationManager::msg(kRefusedTitle), LocalizationManager::msg(kRefusedInfo));
        // Brings the display and the start button back in line with the pair, as the dialog stays
        // open.
        checkNewSelection();
        return;
    }
    // Done only after the booking succeeded. The stack supplies the beasts on which the lists
    // open, so a refused attempt must not use up the pair.
    if (Player::player) Player::player->removeLastBredPair();
    close();
}

void StartBreedingDialog::showInfo() {
    HudCreationManager::infoDialog(LocalizationManager::msg("breeding_info_title"),
                                   LocalizationManager::msg("breeding_info_info"));
}

void StartBreedingDialog::filterLeft() {
    // The current filters go along with the request, and onLeftFiltered receives the new ones;
    // each side keeps its own pair of masks.
    HudCreationManager::filterPetListDialog(weakly(this, &StartBreedingDialog::onLeftFiltered), m_ElementFilterLeft,
                                            m_RarityFilterLeft);
}

void StartBreedingDialog::filterRight() {
    HudCreationManager::filterPetListDialog(weakly(this, &StartBreedingDialog::onRightFiltered), m_ElementFilterRight,
                                            m_RarityFilterRight);
}

void StartBreedingDialog::onLeftFiltered(std::uint32_t elements, std::uint32_t rarity) {
    // Stored so that the next filterLeft() passes them on. The list gets its filters before it is
    // reset, so that it is rebuilt with the new ones.
    m_ElementFilterLeft = elements;
    m_RarityFilterLeft = rarity;
    m_SelectorLeft->setFilters(elements, rarity);
    m_SelectorLeft->resetPetList();
    // The rebuilt list may centre another beast or none, so the pair is judged again.
    checkNewSelection();
}

void StartBreedingDialog::onRightFiltered(std::uint32_t elements, std::uint32_t rarity) {
    m_ElementFilterRight = elements;
    m_RarityFilterRight = rarity;
    m_SelectorRight->setFilters(elements, rarity);
    m_SelectorRight->resetPetList();
    // As on the left, the reset can change the centre beast, and with it whether the pair is
    // ready.
    checkNewSelection();
}

void StartBreedingDialog::setDialogFlags() {
    m_DialogFlag = kFlags;
}

void StartBreedingDialog::cleanupInternal() {
    for (const auto& list : {m_SelectorLeft, m_SelectorRight}) {
        // A list is still null if cleanup comes before the variables were set up. The listener is
        // removed with the same event, object and method with which start() added it.
        if (list) {
            list->removeEventListener(ScrollCollectionCenterSelect::kEventNewCenterSelected, this,
                                      &StartBreedingDialog::checkNewSelection);
        }
    }
    if (m_StartButton) {
        TutorialManager::removeTarget(TutorialManager::kTargetStartBreedButton, m_StartButton->getDisplay());
    }
    // Emptied only after the listeners are gone, since removing them needs the lists.
    m_SelectorLeft = nullptr;
    m_SelectorRight = nullptr;
    Dialog::cleanupInternal();
}

}  // namespace driftkin
