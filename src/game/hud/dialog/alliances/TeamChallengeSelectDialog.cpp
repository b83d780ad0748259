/*
 * Lets the player drag pets from a sorted list into a fixed number of slots, and out of the grid
 * again to remove them. The dialog's m_Selection decides what is chosen, with one entry per slot
 * and null for a free one; the grid keeps a matching copy for display. A drop on either side ends
 * in the dialog, which changes the selection, tells the grid, publishes the result for the list
 * and redraws the counter. On done, the chosen pets go to AllianceManager without the gaps.
 */
#include "game/hud/dialog/alliances/TeamChallengeSelectDialog.h"

#include "engine/objects/Pet.h"
#include "game/Globals.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudManager.h"
#include "game/hud/common/HudText.h"
#include "game/hud/common/PetProfileIconDragable.h"
#include "game/player/Player.h"
#include "managers/alliances/AllianceManager.h"
#include "managers/data/LocalizationManager.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/MovieClip.h"
#include "platform/display/SymbolLibrary.h"

namespace driftkin {
namespace {

constexpr char kNoTeamTitle[] = "infodialog_8_title";
constexpr char kNoTeamText[] = "create_challenge_team_no_party";
constexpr char kConfirmTitle[] = "confirmation_dialog_confirm";
constexpr char kStillRoomText[] = "create_challenge_party_still_room";

std::vector<Ref<Pet>> sortedHabitatPets() {
    std::vector<Ref<Pet>> pets = Player::player ? Player::player->getHabitatPets() : std::vector<Ref<Pet>>{};
    // A negative result puts a before b. The sort is stable, so pets that compare equal keep their
    // habitat order.
    std::ranges::stable_sort(pets, [](const Ref<Pet>& a, const Ref<Pet>& b) { return Pet::sortPetsByDps(*a, *b) < 0; });
    return pets;
}

}  // namespace

// ---- The dialog ----

void TeamChallengeSelectDialog::initVariablesInternal() {
    // Read once and kept for the counter, the size of the selection and the check for free room.
    m_TeamSize = AllianceManager::getChallengePlayerTeamSize();
    addVariable(sortedHabitatPets(), kValuePetList, kPetList);
    addVariable(kChallengeParty, kValuePetPartyId);
    addVariable(true, kValuePetBpOverrider);
    publishSelection();
    Dialog::initVariablesInternal();
}

void TeamChallengeSelectDialog::start() {
    Dialog::start();
    if (const auto list = findChild<TeamChallengeVerticalDragable>(kPetList))
        list->addDropCallback(weakly(this, &TeamChallengeSelectDialog::onListDrop));
    bindButton(kDoneButton, &TeamChallengeSelectDialog::onDone);
    bindButton(kReturnButton, &TeamChallengeSelectDialog::close);
}

void TeamChallengeSelectDialog::initClose() {
    // The return button closes without a word; the base would bind the same button.
}

// Counts pets, not slots: a selection of A, null, B gives 2.
int TeamChallengeSelectDialog::filled() const {
    return static_cast<int>(std::ranges::count_if(m_Selection, [](const Ref<Pet>& pet) { return bool(pet); }));
}

// The point is in stage coordinates, so the grid's origin is converted and its size multiplied by
// the global scale. With the origin at x 100, a width of 300 and a scale of 2, x from 100 to 700
// is inside, both edges included. Without a grid nothing is inside.
bool TeamChallengeSelectDialog::onGrid(Point stagePoint) const {
    const auto grid = findChild<TeamChallengeScrollCollection>(kPetSelector);
    if (!grid) return false;
    const auto display = grid->getDisplay();
    const Point origin = display->localToGlobal({0, 0});
    const double scale = Globals::s_GlobalScale;
    const Rect area{origin.x, origin.y, display->width() * scale, display->height() * scale};
    return stagePoint.x >= area.x && stagePoint.x <= area.right() && stagePoint.y >= area.y &&
           stagePoint.y <= area.bottom();
}

void TeamChallengeSelectDialog::onListDrop(double x, double y) {
    const auto list = findChild<TeamChallengeVerticalDragable>(kPetList);
    // The drop callback brings only a position; which pet it was is read from the list.
    if (list) dropFromList(list->draggedPet(), {x, y});
}

void TeamChallengeSelectDialog::dropFromList(const Ref<Pet>& pet, Point stagePoint) {
    if (!pet || !onGrid(stagePoint)) return;
    // The slots are made at the first drop. A negative size is raised to 0, since converted to
    // size_t it would become a huge number; with 0 slots the search below finds none and the drop
    // is ignored.
    if (m_Selection.empty()) m_Selection.assign(static_cast<std::size_t>(std::max(0, m_TeamSize)), nullptr);
    // The pet takes the first free slot, wherever on the grid it was dropped: with A, null, C it
    // goes to index 1. A full team ignores the drop.
    const auto free = std::ranges::find(m_Selection, nullptr);
    if (free == m_Selection.end()) return;
    *free = pet;
    if (const auto grid = findChild<TeamChallengeScrollCollection>(kPetSelector))
        grid->addPetToList(pet, static_cast<int>(free - m_Selection.begin()));
    publishSelection();
    updateDisplay();
}

void TeamChallengeSelectDialog::removePetFromSelectedList(const Ref<Pet>& pet) {
    const auto found = std::ranges::find(m_Selection, pet);
    // The null test matters, because searching for null would find a free slot. The entry is
    // emptied and not erased, so the other pets keep their slots.
    if (!pet || found == m_Selection.end()) return;
    *found = nullptr;
    if (const auto grid = findChild<TeamChallengeScrollCollection>(kPetSelector))
        grid->removePetFromList(static_cast<int>(found - m_Selection.begin()));
    publishSelection();
    updateDisplay();
}

// Has to follow each change of the selection, since TeamChallengeVerticalDragable::offers judges
// by this published copy.
void TeamChallengeSelectDialog::publishSelection() {
    addVariable(m_Selection, kValuePetStatus, kPetList);
    if (const auto list = findChild<TeamChallengeVerticalDragable>(kPetList)) list->updateDisplay();
}

void TeamChallengeSelectDialog::updateDisplayInternal() {
    if (const auto counter = findChild<HudText>(kCounter))
        counter->setText(std::to_string(filled()) + " / " + std::to_string(m_TeamSize));
    Dialog::updateDisplayInternal();
}

// An empty team is refused, a partial one needs the player's consent, and a full one goes through
// directly.
void TeamChallengeSelectDialog::onDone() {
    const int count = filled();
    if (count == 0) {
        HudCreationManager::infoDialog(LocalizationManager::msg(kNoTeamTitle), LocalizationManager::msg(kNoTeamText));
        return;
    }
    if (count < m_TeamSize) {
        HudCreationManager::confirmationDialogSimple(
            weakly(this, &TeamChallengeSelectDialog::onStillRoomAnswered),
            {.title = LocalizationManager::msg(kConfirmTitle), .info = LocalizationManager::msg(kStillRoomText)});
        return;
    }
    finish();
}

void TeamChallengeSelectDialog::onStillRoomAnswered(DialogResult result) {
    // The dialog may have been closed while the question was open; the answer then has no effect.
    if (result == kReturnTypeTrue && !isClosed()) finish();
}

void TeamChallengeSelectDialog::finish() {
    std::vector<Ref<Pet>> team;
    for (const Ref<Pet>& pet : m_Selection)
        if (pet) team.push_back(pet);
    // The callback captures nothing, so it does not depend on this dialog, which closes right
    // after. It asks for the challenge state when it runs: the map opens only if the player is in
    // a challenge and the pets are set.
    AllianceManager::setChallengePets(team, [] {
        if (!AllianceManager::isInAllianceChallenge()) return;
        if (AllianceManager::hasSetChallengePets())
            AllianceManager::showChallengeMap(nullptr, AllianceManager::kShowChallengeMapNormal, true);
    });
    close();
}

void TeamChallengeSelectDialog::cleanupInternal() {
    removeVariable(kValuePetList, kPetList);
    removeVariable(kValuePetPartyId);
    removeVariable(kValuePetBpOverrider);
    removeVariable(kValuePetStatus, kPetList);
    m_Selection.clear();
    Dialog::cleanupInternal();
}

// ---- The beasts ----

bool TeamChallengeVerticalDragable::offers(const Pet& pet) const {
    // With no list published every pet is offered. Pets are compared by identity, so a second pet
    // of the same kind stays available, and the null entries of free slots match nothing.
    const Value chosen = getValue(kValuePetStatus);
    if (!chosen.isList()) return true;
    return std::ranges::none_of(chosen.list(), [&](const Value& entry) { return entry.object<Pet>().get() == &pet; });
}

void TeamChallengeVerticalDragable::updateDisplayInternal() {
    PetListVerticalDragable::updateDisplayInternal();
}

// ---- The slots ----

std::string TeamChallengeScrollCollection::slotName(int index) const {
    return "pet" + std::to_string(index);
}

void TeamChallengeScrollCollection::initVariablesInternal() {
    const int size = AllianceManager::getChallengePlayerTeamSize();
    for (int i = 0; i < size; ++i) {
        const auto slot = display::createSymbol(kSlotSymbol);
        slot->setName(slotName(i));
        slot->setPosition((i % kPetsPerLine) * (slot->width() + kColumnGap),
                          static_cast<double>(i / kPetsPerLine) * (slot->height() + kLineGap));
        // Published under the slot's own name, so each slot has a separate pet value. It is set
        // before checkDisplay walks the slot.
        addVariable(nullptr, kValuePet, slot->name());
        HudManager::checkDisplay(slot, this, false);
        addScrollableObject(*slot);
        // Both vectors grow together, so one index serves the slot and its pet.
        m_Slots.push_back(slot);
        m_SlotPets.push_back(nullptr);
    }
    ScrollCollection::initVariablesInternal();
}

void TeamChallengeScrollCollection::initCompletedInternal() {
    ScrollCollection::initCompletedInternal();
    // The slots' widgets exist once the walk over the list is done.
    for (int i = 0; i < slotCount(); ++i) {
        // The slot's index is bound ahead of the drop position, which is how onSlotDrop knows
        // where the drag began.
        if (const auto widget = getChildElementByDisplay<PetProfileIconDragable>(*m_Slots[static_cast<std::size_t>(i)]))
            widget->addDropCallback(weakly(this, &TeamChallengeScrollCollection::onSlotDrop, i));
    }
    setFinalObjects();
}

void TeamChallengeScrollCollection::addPetToList(const Ref<Pet>& pet, int index) {
    if (index < 0 || index >= slotCount()) return;
    m_SlotPets[static_cast<std::size_t>(index)] = pet;
    addVariable(pet, kValuePet, slotName(index));
    updateDisplay();
}

void TeamChallengeScrollCollection::removePetFromList(int index) {
    if (index < 0 || index >= slotCount()) return;
    m_SlotPets[static_cast<std::size_t>(index)] = nullptr;
    addVariable(nullptr, kValuePet, slotName(index));
    updateDisplay();
}

// A drop that ends on the grid changes nothing, so pets do not swap slots. Outside it, the dialog
// is told, and it calls back into removePetFromList to empty the slot. The pet is held in a local
// reference because that call clears the entry it came from.
void TeamChallengeScrollCollection::onSlotDrop(int index, double x, double y) {
    const Ref<Pet> pet = index >= 0 && index < slotCount() ? m_SlotPets[static_cast<std::size_t>(index)] : nullptr;
    const auto dialog = getParentByType<TeamChallengeSelectDialog>();
    if (!pet || !dialog || dialog->onGrid({x, y})) return;
    dialog->removePetFromSelectedList(pet);
}

void TeamChallengeScrollCollection::cleanupInternal() {
    // Each slot has its own variable, so they are removed one by one under the names they were
    // published with.
    for (int i = 0; i < slotCount(); ++i) removeVariable(kValuePet, slotName(i));
    for (const auto& slot : m_Slots) slot->removeFromParent();
    m_Slots.clear();
    m_SlotPets.clear();
    ScrollCollection::cleanupInternal();
}

}  // namespace driftkin
