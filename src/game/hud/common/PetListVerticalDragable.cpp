/*
 * Builds an entry for each beast of a published list, then decides on each redraw which entries
 * lie in the scroller and where. Entries are made even for beasts not on offer, so a redraw only
 * has to add, remove and move them. `m_PetSelectorToPet` leads from a display to its beast, for
 * taps and drags alike. A side drag picks the beast, moves its image with the pointer and reports
 * each step until it stops.
 */
#include "game/hud/common/PetListVerticalDragable.h"

#include "engine/objects/Pet.h"
#include "engine/tags/MonsterTag.h"
#include "game/hud/HudManager.h"
#include "game/hud/beasts/PetSelectorInfo.h"
#include "game/hud/common/PetProfileIconDragable.h"
#include "game/hud/dialog/beasts/lists/FilterPetListDialog.h"
#include "game/player/Player.h"
#include "managers/tutorial/TutorialManager.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/MovieClip.h"
#include "platform/display/SymbolLibrary.h"

namespace driftkin {

PetListVerticalDragable::PetListVerticalDragable(display::DisplayObject& display, const Ref<HudElement>& parent)
    : ScrollCollectionDragable(display, parent, kDragDirLeft) {}

void PetListVerticalDragable::setFilters(std::uint32_t elements, std::uint32_t rarity) {
    m_ElementFilter = elements;
    m_RarityFilter = rarity;
    updateDisplay();
}

void PetListVerticalDragable::initVariablesInternal() {
    m_WhichParty = getValue(kValuePetPartyId).asInt();
    const Value list = getValue(kValuePetList);
    int placed = 0;
    if (list.isList()) {
        for (const Value& value : list.list()) {
            const auto pet = value.object<Pet>();
            if (!pet) continue;
            const auto entry = display::createSymbol(kEntrySymbol);
            // Published under the entry's name before `checkDisplay` handles the entry;
            // `cleanupInternal` removes it by the same name.
            addVariable(pet, kValuePet, entry->name());
            m_AllHabitatPetSelectors.push_back(entry);
            // The key is a bare pointer, valid because `m_AllHabitatPetSelectors` holds the entry;
            // the two must be filled and cleared together.
            m_PetSelectorToPet[entry.get()] = pet;
            HudManager::checkDisplay(entry, this, false);
            if (!offers(*pet)) continue;
            // Only offered beasts use up a place, so the third of them lies at 280 however many
            // were skipped.
            entry->setPosition(0, placed++ * kEntrySpacing);
            addScrollableObject(*entry);
        }
    }
    ScrollCollectionDragable::initVariablesInternal();
}

void PetListVerticalDragable::updateDisplayInternal() {
    ScrollCollectionDragable::updateDisplayInternal();
    // Drops the mark of the last redraw, whose entry may no longer be listed.
    TutorialManager::removeTarget(TutorialManager::kTargetSpaceshipPet);
    // How far the list is scrolled at present, negative once it has moved up. Placing entries from
    // here keeps the scroll position across a redraw.
    const double top = m_ScrollObjectRelativePosition - along(m_InitialObjectPosition);
    // Without a player there is no free room, so only a beast that takes no slots could be marked
    // below.
    const int room = Player::player ? Player::player->getTotalSpaceShipSize() -
                                          Player::player->getCurrentSpaceShipSize(Player::kPartyIdDefault)
                                    : 0;
    bool targetMarked = false;
    m_ListedPets.clear();
    for (const auto& entry : m_AllHabitatPetSelectors) {
        const Ref<Pet> pet = petOf(entry);
        const bool shown = pet && offers(*pet);
        if (!shown) {
            if (hasScrollableObject(*entry)) removeScrollableObject(*entry);
            continue;
        }
        if (!hasScrollableObject(*entry)) addScrollableObject(*entry);
        entry->setPosition(0, top + kEntrySpacing * static_cast<double>(m_ListedPets.size()));
        m_ListedPets.push_back(pet);
        // The tutorial points at the first listed beast that still fits; later ones are passed
        // over.
        if (!targetMarked && pet->tag && pet->tag->spaceShipSlots() <= room) {
            TutorialManager::addTarget(TutorialManager::kTargetSpaceshipPet, entry);
            targetMarked = true;
        }
    }
    // The entries keep their order in the holder, so that the culling and the scroll bounds see them in turn.
    setFinalObjects();
    showVisibleChildren();
    // Filtering can shorten the list until it ends above its starting place. With a top of -300
    // and two entries, 280 is less than 300, so the list scrolls to its last beast instead of
    // showing nothing.
    if (!m_ListedPets.empty() && kEntrySpacing * static_cast<double>(m_ListedPets.size()) < -top) {
        for (const auto& entry : m_AllHabitatPetSelectors) {
            if (petOf(entry) == m_ListedPets.back()) scrollToObject(*entry);
        }
    }
}

bool PetListVerticalDragable::offers(const Pet& pet) const {
    return !pet.inParty(m_WhichParty) && FilterPetListDialog::petPassesFilters(pet, m_ElementFilter, m_RarityFilter);
}

Ref<display::MovieClip> PetListVerticalDragable::entryOf(const Ref<display::DisplayObject>& display) const {
    // Climbs from the display that was hit to the first registered ancestor, so a touch on a part
    // of an entry counts for the whole entry.
    for (Ref<display::DisplayObject> each = display; each; each = each->parent()) {
        if (m_PetSelectorToPet.contains(each.get())) return refCast<display::MovieClip>(each);
    }
    return nullptr;
}

Ref<Pet> PetListVerticalDragable::petOf(const Ref<display::DisplayObject>& entry) const {
    if (!entry) return nullptr;
    const auto found = m_PetSelectorToPet.find(entry.get());
    return found != m_PetSelectorToPet.end() ? found->second : nullptr;
}

void PetListVerticalDragable::setDragTarget(const Ref<display::DisplayObject>& target) {
    // The base class gets the whole entry, or null when the touch began outside every entry.
    ScrollCollectionDragable::setDragTarget(entryOf(target));
}

void PetListVerticalDragable::startSideDrag() {
    m_DraggedPet = petOf(Ref<display::DisplayObject>(m_SideDragTarget));
    // An image that already exists is kept, since overwriting the reference would leave the old
    // one on the stage.
    if (m_DraggedPet && !m_DragImage)
        m_DragImage = PetProfileIconDragable::createDragImage(*m_DraggedPet, mousePosition());
    ScrollCollectionDragable::startSideDrag();
}

void PetListVerticalDragable::checkDragging() {
    ScrollCollectionDragable::checkDragging();
    if (!m_SideDragStarted || !m_DraggedPet) return;
    // The image may be missing if it could not be loaded; the drag is still reported.
    if (m_DragImage) PetProfileIconDragable::moveDragImage(*m_DragImage, mousePosition());
    fireDragCallback();
}

void PetListVerticalDragable::stopSideDrag() {
    PetProfileIconDragable::removeDragImage(m_DragImage);
    // The base class ends the drag only if a beast was picked. The beast is forgotten last, so
    // `draggedPet` still answers during that call.
    if (m_DraggedPet) ScrollCollectionDragable::stopSideDrag();
    m_DraggedPet = nullptr;
}

void PetListVerticalDragable::onClick(display::MouseEvent& event) {
    // A press that interrupted a flick is not taken as a tap on an entry.
    if (m_FlickInterrupted) return;
    const auto entry = entryOf(refCast<display::DisplayObject>(event.target()));
    if (!entry || !hasScrollableObject(*entry)) return;
    if (const auto widget = getChildElementByDisplay<PetSelectorInfo>(*entry)) widget->showPetInfo();
}

void PetListVerticalDragable::cleanupInternal() {
    // Needs the entries' names, so it has to run before the list is cleared.
    for (const auto& entry : m_AllHabitatPetSelectors) removeVariable(kValuePet, entry->name());
    PetProfileIconDragable::removeDragImage(m_DragImage);
    m_AllHabitatPetSelectors.clear();
    m_PetSelectorToPet.clear();
    m_ListedPets.clear();
    m_DraggedPet = nullptr;
    TutorialManager::removeTarget(TutorialManager::kTargetSpaceshipPet);
    ScrollCollectionDragable::cleanupInternal();
}

}  // namespace driftkin
