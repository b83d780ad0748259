/*
 * Turns the published "petList" into a scrolling column of entries and keeps one of them selected.
 * The first set-up copies the beasts into m_PetList; later rebuilds filter that copy and make new
 * entries from it instead of reading the variable again. After a scroll the selection follows from
 * the layout: the entries are protruded from the centre, markPetAsSelected takes the one with the
 * largest horizontal offset, and selectEntry publishes its beast and sends the event. Marking
 * therefore has to come after a protrusion.
 */
#include "game/hud/beasts/PetListVerticalCenterSelect.h"

#include "engine/objects/Pet.h"
#include "game/hud/HudManager.h"
#include "game/hud/beasts/PetSelectorInfo.h"
#include "game/hud/dialog/beasts/lists/FilterPetListDialog.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/SymbolLibrary.h"

namespace driftkin {

PetListVerticalCenterSelect::PetListVerticalCenterSelect(display::DisplayObject& display, const Ref<HudElement>& parent)
    : ScrollCollectionCenterSelect(display, parent, kDirectionY, false) {}

void PetListVerticalCenterSelect::setFilters(std::uint32_t elements, std::uint32_t rarity) {
    m_ElementFilter = elements;
    m_RarityFilter = rarity;
}

int PetListVerticalCenterSelect::petListLength() const {
    return m_PetList ? static_cast<int>(m_PetList->size()) : 0;
}

Ref<Pet> PetListVerticalCenterSelect::selectedPet() const {
    return m_BoundPet;
}

void PetListVerticalCenterSelect::bindPet(const Ref<Pet>& pet) {
    m_BoundPet = pet;
    addVariable(pet, kValuePet);
}

// Applies the filter words afresh on each call and leaves m_PetList whole, so a wider filter can
// bring beasts back without a new "petList".
std::vector<Ref<Pet>> PetListVerticalCenterSelect::shownPets() const {
    std::vector<Ref<Pet>> shown;
    if (!m_PetList) return shown;
    for (const auto& pet : *m_PetList) {
        if (pet && FilterPetListDialog::petPassesFilters(*pet, m_ElementFilter, m_RarityFilter)) shown.push_back(pet);
    }
    return shown;
}

// ---- Building the entries ----

void PetListVerticalCenterSelect::initVariablesInternal() {
    setupPetList();
    ScrollCollectionCenterSelect::initVariablesInternal();
}

Ref<PetSelectorInfo> PetListVerticalCenterSelect::addPetEntry(const std::string& symbol, const Ref<Pet>& pet,
                                                              double y) {
    const auto item = display::createSymbol(symbol);
    item->setPosition(0, y);
    item->setCacheAsBitmap(true);
    // PetSelectorInfo reads "pet" once, while it initialises, so the beast has to be published
    // under the item's name before the widget is made.
    addVariable(pet, kValuePet, item->name());
    HudManager::checkDisplay(item, this, m_Inited);
    addScrollableObject(*item);
    return getChildElementByDisplay<PetSelectorInfo>(*item);
}

// The old entry is unmarked and the new beast bound before the event goes out, so a listener that
// reads "pet" already gets the new one.
void PetListVerticalCenterSelect::selectEntry(const Ref<PetSelectorInfo>& entry) {
    if (m_SelectedObject && m_SelectedObject != entry) {
        if (const auto previous = refCast<PetSelectorInfo>(m_SelectedObject)) previous->deselected();
    }
    m_SelectedObject = entry;
    entry->selected();
    bindPet(entry->getValue(kValuePet).object<Pet>());
    dispatchEventWith(kEventNewCenterSelected);
}

void PetListVerticalCenterSelect::setupPetList(bool /*comingBack*/) {
    // Taken before the emplace below, after which the list is no longer null; even an empty or
    // missing "petList" is read only once.
    const bool firstSetup = !m_PetList;
    if (!m_PetList) {
        m_PetList.emplace();
        const Value list = getValue(kValuePetList);
        if (list.isList()) {
            for (const Value& entry : list.list()) {
                if (const auto pet = entry.object<Pet>()) m_PetList->push_back(pet);
            }
        }
    }
    const double start = m_ScrollObjectRelativePosition;
    int index = 0;
    for (const auto& pet : shownPets()) {
        // The first entry stands at start + 0 whatever the spacing was, which leaves time to
        // measure it. With a measured height of 100 the pitch becomes 120, and the entries stand
        // at start, start + 120 and start + 240.
        const auto entry = addPetEntry(PetSelectorInfo::kSymbol, pet, start + index++ * m_SelectionSpacing);
        // The pitch is known once the first entry has been measured.
        if (index == 1) m_SelectionSpacing = m_DisplayDimensions.y + kEntryGap;
        if (!entry) continue;
        // cleanupPetList leaves no selection, so a rebuild picks its first entry here until
        // markPetAsSelected decides by position.
        if (!m_SelectedObject) {
            selectEntry(entry);
        } else {
            entry->deselected();
        }
    }
    if (m_PetList->empty()) bindPet(nullptr);
    collectEntries();
    // The list opens with its first entry on the centre line; a rebuild stays where the list stood.
    if (firstSetup && m_SelectedObject) scrollToObject(*m_SelectedObject->getDisplay());
    protrudeEntries();
}

void PetListVerticalCenterSelect::collectEntries() {
    m_ScrollPetSelectors.clear();
    for (const auto& element : childElements()) {
        if (const auto entry = refCast<PetSelectorInfo>(element)) m_ScrollPetSelectors.push_back(entry);
    }
    m_SelectableObjects.assign(m_ScrollPetSelectors.begin(), m_ScrollPetSelectors.end());
}

// Old offsets go back to 0 before the new protrusion. The selected mark comes last because the
// loop has removed it along with the others.
void PetListVerticalCenterSelect::protrudeEntries() {
    for (const auto& entry : m_ScrollPetSelectors) {
        entry->deselected();
        entry->getDisplay()->setX(0);
    }
    protrudeElementsFromCenter();
    if (const auto selected = refCast<PetSelectorInfo>(m_SelectedObject)) selected->selected();
}

// Unmarks the selected entry as well, while m_SelectedObject and the bound beast stay as they are.
void PetListVerticalCenterSelect::resetSelectedProtrution() {
    for (const auto& entry : m_ScrollPetSelectors) {
        entry->deselected();
        entry->getDisplay()->setX(0);
    }
}

void PetListVerticalCenterSelect::protrudeSelectedElement() {
    if (!m_SelectedObject) return;
    // This runs in every frame of a fling: the selected entry keeps its frame instead of leaving it and coming back,
    // which would lay the frame out twice.
    for (const auto& entry : m_ScrollPetSelectors) {
        if (entry != m_SelectedObject) entry->deselected();
        entry->getDisplay()->setX(0);
    }
    protrudeElementsFromCenter();
    if (const auto selected = refCast<PetSelectorInfo>(m_SelectedObject)) selected->selected();
}

void PetListVerticalCenterSelect::cleanupPetList() {
    // The member is emptied before the loop, so it never holds entries that are already cleaned
    // up. The item is fetched first because its name and display are still needed after the
    // entry's cleanup.
    for (const auto& entry : std::exchange(m_ScrollPetSelectors, {})) {
        const auto item = entry->getDisplay();
        entry->cleanup();
        removeChildElement(*entry);
        removeVariable(kValuePet, item->name());
        removeScrollableObject(*item);
    }
    m_SelectableObjects.clear();
    m_SelectedObject = nullptr;
    dropSoldPets();
}

// A beast without save data counts as sold. One that merely fails the filter stays in m_PetList.
void PetListVerticalCenterSelect::dropSoldPets() {
    if (m_PetList) std::erase_if(*m_PetList, [](const Ref<Pet>& pet) { return !pet || !pet->getSaveData(); });
    removeAllScrollableObjects();
}

// ---- The selection ----

void PetListVerticalCenterSelect::markPetAsSelected() {
    if (m_ScrollPetSelectors.empty()) {
        m_SelectedObject = nullptr;
        bindPet(nullptr);
        return;
    }
    // The first of equal offsets wins, so that an entry is found even when none sticks out.
    Ref<PetSelectorInfo> found = m_ScrollPetSelectors.front();
    // The sign of an offset is ignored: offsets of 0, -30 and 12 select the second entry.
    for (const auto& entry : m_ScrollPetSelectors) {
        if (std::abs(entry->getDisplay()->x()) > std::abs(found->getDisplay()->x())) found = entry;
    }
    // An unchanged selection sends no event, but its frame is set again below, since
    // resetSelectedProtrution may have cleared it.
    if (found != m_SelectedObject) selectEntry(found);
    found->selected();
}

// The set-up ends with a protrusion, which gives markPetAsSelected its offsets. Scrolling to the
// result changes the distances from the centre, hence the second protrusion.
void PetListVerticalCenterSelect::resetPetList() {
    cleanupPetList();
    setupPetList();
    markPetAsSelected();
    if (m_SelectedObject) scrollToObject(*m_SelectedObject->getDisplay());
    protrudeElementsFromCenter();
}

void PetListVerticalCenterSelect::ScrollToPet(const Pet& pet) {
    for (const auto& item : std::vector(m_AllScrollObjects)) {
        const auto entry = getChildElementByDisplay<PetSelectorInfo>(*item);
        const auto shown = entry ? entry->getObject<Pet>(kValuePet) : nullptr;
        // Matched by index and not by pointer, so another Pet object with the same index finds the
        // entry too.
        if (!shown || shown->getIndex() != pet.getIndex()) continue;
        scrollToObject(*item);
        protrudeElementsFromCenter();
        markPetAsSelected();
        return;
    }
}

void PetListVerticalCenterSelect::offsetInitialPet() {
    m_SelectedForOffset = true;
}

void PetListVerticalCenterSelect::createClickRectangle() {
    ScrollCollectionCenterSelect::createClickRectangle();
    // The jump goes to index 1, so a list with a single entry keeps its opening position.
    if (!m_SelectedForOffset || m_ScrollPetSelectors.size() < 2) return;
    scrollToObject(*m_ScrollPetSelectors[1]->getDisplay());
    protrudeEntries();
    markPetAsSelected();
    announceFinishScroll();
}

// ---- Taps ----

void PetListVerticalCenterSelect::onClick(display::MouseEvent& event) {
    if (m_FlickInterrupted) return;
    const auto target = refCast<display::DisplayObject>(event.target());
    if (!target) return;
    for (const auto& entry : m_ScrollPetSelectors) {
        const auto item = entry->getDisplay();
        const auto container = refCast<display::DisplayObjectContainer>(item);
        if (item == target || (container && container->contains(*target))) return entry->showPetInfo();
    }
}

void PetListVerticalCenterSelect::cleanupInternal() {
    // Removes the list's own "pet"; the loop then removes those that addPetEntry published under
    // the item names. The names come from the entries, so the vector is cleared only afterwards.
    removeVariable(kValuePet);
    for (const auto& entry : m_ScrollPetSelectors) removeVariable(kValuePet, entry->getDisplay()->name());
    m_ScrollPetSelectors.clear();
    m_BoundPet = nullptr;
    ScrollCollectionCenterSelect::cleanupInternal();
}

}  // namespace driftkin
