/*
 * Reduces the player's habitat pets to one per species and evolution stage, lays them out as a
 * scrolling grid and reports the one tapped. The dialog publishes the candidates under the grid's
 * display name, and the grid reads them back while initialising to build its cells. A tap hands
 * the pet up to the dialog, which stores it and closes; closing then sends the event with whatever
 * was stored.
 */
#include "game/hud/dialog/alliances/BrowseMascotsDialog.h"

#include "engine/events/CustomEvent.h"
#include "engine/objects/Pet.h"
#include "engine/tags/MonsterTag.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/player/Player.h"
#include "platform/display/MovieClip.h"

namespace driftkin {
namespace {

bool sameMascot(const Pet& a, const Pet& b) {
    // A pet without a tag matches nothing, not even another untagged one, so it is never dropped
    // as a duplicate.
    return a.tag && b.tag && a.tag->id == b.tag->id && a.getEvolutionStage() == b.getEvolutionStage();
}

}  // namespace

// ---- The dialog ----

BrowseMascotsDialog::BrowseMascotsDialog() : Dialog(kSymbol, kFlags) {}

std::vector<Ref<Pet>> BrowseMascotsDialog::mascotCandidates(const std::vector<Ref<Pet>>& habitatPets) {
    std::vector<Ref<Pet>> candidates;
    for (const Ref<Pet>& pet : habitatPets) {
        if (!pet) continue;
        candidates.push_back(pet);
        // The new pet is already in the list, so the search passes over it by identity. While the
        // input holds distinct pets, one erase is enough, since earlier steps leave at most one
        // match. If the first and third of A, B, C are alike, the result is B, C.
        const auto earlier = std::ranges::find_if(
            candidates, [&](const Ref<Pet>& each) { return each != pet && sameMascot(*each, *pet); });
        if (earlier != candidates.end()) candidates.erase(earlier);
    }
    return candidates;
}

void BrowseMascotsDialog::initVariablesInternal() {
    m_Candidates = Player::player ? mascotCandidates(Player::player->getHabitatPets()) : std::vector<Ref<Pet>>{};
    // Must come before the base initialisation, and cleanup has to remove the value with the same
    // key and display name.
    if (const auto list = findChild<MascotListVerticalSelect>(MascotListVerticalSelect::kSymbol))
        addVariable(m_Candidates, kValuePetList, list->getDisplay()->name());
    Dialog::initVariablesInternal();
}

void BrowseMascotsDialog::closeAfterSelection(const Ref<Pet>& pet) {
    // A tap that arrives once the dialog has closed must not replace the choice already announced.
    if (isClosed()) return;
    m_SelectedMascot = pet;
    close();
}

void BrowseMascotsDialog::closeInternal() {
    dispatchEvent(CustomEvent(kEventSelectedMascot, EventPayload{.pet = m_SelectedMascot}));
    Dialog::closeInternal();
}

void BrowseMascotsDialog::cleanupInternal() {
    if (const auto list = findChild<MascotListVerticalSelect>(MascotListVerticalSelect::kSymbol))
        removeVariable(kValuePetList, list->getDisplay()->name());
    Dialog::cleanupInternal();
}

// ---- The grid ----

MascotListVerticalSelect::MascotListVerticalSelect(display::DisplayObject& display, const Ref<HudElement>& parent)
    : ScrollCollection(display, parent, kDirectionY) {}

void MascotListVerticalSelect::initVariablesInternal() {
    ScrollCollection::initVariablesInternal();
    const Value list = getValue(kValuePetList);
    if (!list.isList()) return;
    int place = 0;
    for (const Value& each : list.list()) {
        const Ref<Pet> pet = each.object<Pet>();
        if (!pet) continue;
        const Ref<display::MovieClip> cell = addItem(kCellSymbol, 0, pet, kValuePet);
        const int line = place / kMascotsPerLine;
        const int column = place % kMascotsPerLine;
        // The grid stands in the middle of the window.
        const double gridWidth = kMascotsPerLine * cell->width() + (kMascotsPerLine - 1) * kCellGapX;
        // Cells 100 wide make a grid of 3 * 100 + 2 * 10 = 320, so a window of 400 leaves a margin
        // of 40. A narrower window gives 0 and the grid starts at the left edge.
        const double margin = m_MaskObject ? std::max(0.0, (m_MaskObject->width() - gridWidth) / 2) : 0;
        cell->setPosition(margin + column * (cell->width() + kCellGapX),
                          line * (cell->height() + kCellGapY) + m_ScrollObjectRelativePosition);
        cell->setCacheAsBitmap(true);
        if (const auto button = getChildElementByDisplay<ButtonElement>(*cell))
            button->addClickFunction(weakly(this, &MascotListVerticalSelect::onSelect, pet));
        m_Cells.push_back(cell);
        ++place;
    }
    setFinalObjects();
}

void MascotListVerticalSelect::onSelect(const Ref<Pet>& pet) {
    if (const auto dialog = getParentByType<BrowseMascotsDialog>()) dialog->closeAfterSelection(pet);
}

void MascotListVerticalSelect::setFinalObjects() {
    if (!m_DragObject) return;
    const double window = m_MaskObject ? m_MaskObject->height() : 0;
    m_FinalObjectPosition = onAxis(std::max(0.0, m_DragObject->height() - window + kEndScrollBuffer));
}

void MascotListVerticalSelect::cleanupInternal() {
    // The buttons are found through the cells, so their click functions have to go before the
    // cells are forgotten.
    for (const auto& cell : m_Cells)
        if (const auto button = getChildElementByDisplay<ButtonElement>(*cell)) button->removeClickFunction();
    m_Cells.clear();
    ScrollCollection::cleanupInternal();
}

}  // namespace driftkin
