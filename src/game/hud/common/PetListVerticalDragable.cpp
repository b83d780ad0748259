#include "game/hud/common/PetListVerticalDragable.h"

#include "engine/objects/Pet.h"
#include "engine/tags/MonsterTag.h"
#include "game/hud/common/PetProfileIconDragable.h"
#include "game/player/Player.h"
#include "managers/battle/ElementManager.h"
#include "managers/battle/ElementVO.h"
#include "managers/beasts/MonsterRarityManager.h"
#include "managers/tutorial/TutorialManager.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/MovieClip.h"

namespace driftkin {
namespace {

/// The element bits of the filter word, in bit order.
constexpr std::array<const char*, 6> kElementBits = {"aquatic", "flame", "flora", "lightning", "snow", "terra"};

std::uint32_t elementBit(const Pet& pet) {
    const auto element = ElementManager::getElement(pet.getElementId());
    if (!element) return 0;
    for (std::size_t i = 0; i < kElementBits.size(); ++i) {
        if (element->m_Name == kElementBits[i]) return 1U << i;
    }
    return 0;
}

}  // namespace

PetListVerticalDragable::PetListVerticalDragable(display::DisplayObject& display, const Ref<HudElement>& parent)
    : ScrollCollectionDragable(display, parent, kDragDirLeft) {}

bool PetListVerticalDragable::passesFilters(const Pet& pet, std::uint32_t elements, std::uint32_t rarity) {
    if (elements != 0 && (elementBit(pet) & elements) == 0) return false;
    if (rarity == 0) return true;
    const int order = MonsterRarityManager::getRarityOrder(pet.tag->rarityId);
    return order >= 0 && order < 32 && (rarity & (1U << order)) != 0;
}

void PetListVerticalDragable::setFilters(std::uint32_t elements, std::uint32_t rarity) {
    m_ElementFilter = elements;
    m_RarityFilter = rarity;
    updateDisplay();
}

void PetListVerticalDragable::updateDisplayInternal() {
    ScrollCollectionDragable::updateDisplayInternal();
    const Value list = getValue(kValuePetList);
    const int partyId = getValue(kValuePetPartyId).asInt();
    std::vector<Ref<Pet>> pets;
    if (list.isList()) {
        for (const Value& entry : list.list()) {
            const auto pet = entry.object<Pet>();
            if (!pet || (Player::player && Player::player->petInParty(pet->getIndex(), partyId))) continue;
            if (passesFilters(*pet, m_ElementFilter, m_RarityFilter)) pets.push_back(pet);
        }
    }
    if (pets == m_ListedPets && m_Entries.size() == pets.size()) return;
    clearItems();
    m_Entries.clear();
    m_ListedPets = pets;
    double offset = 0;
    for (const auto& pet : m_ListedPets) {
        m_Entries.push_back(addItem(kEntrySymbol, offset, pet, kValuePet));
        offset += kEntrySpacing;
    }
    markTutorialTarget();
}

void PetListVerticalDragable::markTutorialTarget() {
    TutorialManager::removeTarget(TutorialManager::kTargetSpaceshipPet);
    if (!Player::player) return;
    // The tutorial points at the first beast that still fits into the main party's ship.
    const int room = Player::player->getTotalSpaceShipSize() - Player::player->getCurrentSpaceShipSize();
    for (std::size_t i = 0; i < m_ListedPets.size(); ++i) {
        if (m_ListedPets[i]->tag->spaceShipSlots() > room || !m_Entries[i]) continue;
        TutorialManager::addTarget(TutorialManager::kTargetSpaceshipPet, m_Entries[i]);
        return;
    }
}

void PetListVerticalDragable::startSideDrag() {
    m_DraggedPet = nullptr;
    if (const auto target = m_SideDragTarget.lock()) {
        for (std::size_t i = 0; i < m_Entries.size(); ++i) {
            if (m_Entries[i] && (m_Entries[i].get() == target.get() || m_Entries[i]->contains(*target))) {
                m_DraggedPet = m_ListedPets[i];
            }
        }
    }
    if (m_DraggedPet) m_DragImage = PetProfileIconDragable::createDragImage(*m_DraggedPet, mousePosition());
    ScrollCollectionDragable::startSideDrag();
}

void PetListVerticalDragable::checkDragging() {
    ScrollCollectionDragable::checkDragging();
    if (!m_SideDragStarted || !m_DraggedPet) return;
    if (m_DragImage) PetProfileIconDragable::moveDragImage(*m_DragImage, mousePosition());
    fireDragCallback();
}

void PetListVerticalDragable::stopSideDrag() {
    PetProfileIconDragable::removeDragImage(m_DragImage);
    if (m_DraggedPet) ScrollCollectionDragable::stopSideDrag();
    m_DraggedPet = nullptr;
}

void PetListVerticalDragable::cleanupInternal() {
    TutorialManager::removeTarget(TutorialManager::kTargetSpaceshipPet);
    PetProfileIconDragable::removeDragImage(m_DragImage);
    m_Entries.clear();
    m_ListedPets.clear();
    m_DraggedPet = nullptr;
    ScrollCollectionDragable::cleanupInternal();
}

}  // namespace driftkin
