/*
 * Fills a vertical list with one entry per pet and slides the entries out and in again when the
 * list changes. updatePetList starts the slide and onAnimationFrame drives it: after the out phase
 * it clears the entries, has setupPetList build new ones off their places, and then moves these to
 * the positions recorded in m_FinalMovementLocations. The slide keeps its progress in
 * m_CurrentAnimationState and m_CurrentAnimationFrame, and dragging is refused until the state is
 * back to none.
 */
#include "game/hud/beasts/PetListVerticalCenterLight.h"

#include "engine/objects/Pet.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/beasts/PetSelectorInfo.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/dialog/beasts/lists/FilterPetListDialog.h"
#include "platform/display/SymbolLibrary.h"

namespace driftkin {
namespace {

/// The share of the way that an entry has slid after `frame` of the frames of one phase.
double easeOut(int frame) {
    // Rises steeply and then flattens: 0 at frame 0, about 0.97 halfway and about 0.999 at the
    // full duration. The factor -10.0 also keeps the division from being done in whole numbers.
    return 1 - std::pow(2, -10.0 * frame / PetListVerticalCenterLight::kAnimationDuration);
}

}  // namespace

PetListVerticalCenterLight::PetListVerticalCenterLight(display::DisplayObject& display, const Ref<HudElement>& parent)
    : PetListVerticalCenterSelect(display, parent) {
    // The centre line is placed by the entry's size before any entry exists.
    if (display::hasSymbol(PetSelectorInfoLight::kSymbol)) {
        // The sample is only measured and is dropped at the end of the block.
        const auto sample = display::createSymbol(PetSelectorInfoLight::kSymbol);
        m_DisplayDimensions = {sample->width(), sample->height()};
    }
}

void PetListVerticalCenterLight::setSelectorType(int type) {
    m_SelectorType = type;
}

std::string PetListVerticalCenterLight::entrySymbol() const {
    return m_SelectorType == kSelectionTypeReverse ? PetSelectorInfoLight::kReverseSymbol
                                                   : PetSelectorInfoLight::kSymbol;
}

void PetListVerticalCenterLight::initVariablesInternal() {
    m_FilterButton = getChildElementByName<ButtonElement>(kFilterButton);
    if (m_FilterButton) m_FilterButton->addClickFunction(weakly(this, &PetListVerticalCenterLight::onFilterClick));
    PetListVerticalCenterSelect::initVariablesInternal();
}

void PetListVerticalCenterLight::onFilterClick() {
    HudCreationManager::filterPetListDialog(weakly(this, &PetListVerticalCenterLight::onFilterChosen), m_ElementFilter,
                                            m_RarityFilter);
}

void PetListVerticalCenterLight::onFilterChosen(std::uint32_t elements, std::uint32_t rarity) {
    setFilters(elements, rarity);
    resetPetList();
}

// With comingBack set, the pets are read anew, the scroll position starts from 0 and the entries
// are left off their places for the slide in. Otherwise a list that was already read is used
// again, and the entries stand in place at once.
void PetListVerticalCenterLight::setupPetList(bool comingBack) {
    m_SelectedObject = nullptr;
    m_FinalMovementLocations.clear();
    bindPet(nullptr);
    if (comingBack) m_ScrollObjectRelativePosition = 0;
    if (!m_PetList || comingBack) {
        m_PetList.emplace();
        const Value list = getValue(kValuePetList);
        if (list.isList()) {
            for (const Value& entry : list.list()) {
                // Values that are not pets are left out.
                if (const auto pet = entry.object<Pet>()) m_PetList->push_back(pet);
            }
        }
    }
    const auto lastBred = getObject<Pet>(kValueLastBredPet);
    bool foundLastBred = false;

    const double start = m_ScrollObjectRelativePosition;
    m_SelectionSpacing = m_DisplayDimensions.y + kEntryGap;
    int shown = 0;
    for (const auto& pet : shownPets()) {
        // Entries are spaced by their height plus the gap: with a spacing of 50 and a start of 20
        // they stand at 20, 70 and 120.
        const auto entry = addPetEntry(entrySymbol(), pet, shown++ * m_SelectionSpacing + start);
        m_FinalMovementLocations.push_back(0);
        if (!entry) continue;
        // The first entry built is the default selection; the last bred pet, when it comes further
        // down, takes the selection over.
        if (!m_SelectedObject) {
            selectEntry(entry);
        } else if (lastBred && pet == lastBred) {
            selectEntry(entry);
            foundLastBred = true;
        } else {
            entry->deselected();
        }
    }
    collectEntries();

    if (!comingBack && !m_ScrollPetSelectors.empty()) {
        // Scrolls to the selection on the first setup or for a newly found last bred pet; other
        // rebuilds keep the scroll position.
        if ((m_InitialSetup || foundLastBred) && m_SelectedObject) scrollToObject(*m_SelectedObject->getDisplay());
        protrudeEntries();
    } else {
        // The first entry stands on the centre line, and every entry waits off its place for the slide in.
        const double first = along(m_InitialObjectPosition);
        moveScrollItemsY(m_ScrollObjectRelativePosition - first);
        m_ScrollObjectRelativePosition = first;
        protrudeElementsFromCenter();
        const bool leftward = m_ProtrutionType == kProtrudeLeftLinear || m_ProtrutionType == kProtrudeLeftExpo;
        for (std::size_t i = 0; i < m_ScrollPetSelectors.size(); ++i) {
            display::DisplayObject& item = *m_ScrollPetSelectors[i]->getDisplay();
            // The resting place must be recorded after the protrusion has set x and before the
            // entry is shifted. With a distance of 300, an entry resting at 40 waits at 340 in a
            // leftward list and at -260 otherwise.
            if (i < m_FinalMovementLocations.size()) m_FinalMovementLocations[i] = item.x();
            item.setX(item.x() + (leftward ? kAnimationMaxDistance : -kAnimationMaxDistance));
        }
        showVisibleChildren();
        announceFinishScroll();
    }
    setFinalObjects();
    // When no entry could be selected, for instance because the filters leave none, the first pet
    // of the whole list is bound so that "pet" is not left empty.
    if (!m_SelectedObject && !m_PetList->empty()) bindPet(m_PetList->front());
    m_InitialSetup = false;
    updateDisplay();
}

void PetListVerticalCenterLight::cleanupPetList() {
    while (!m_ScrollPetSelectors.empty()) {
        // The local references keep the entry and its display alive through the removals below,
        // which still need the display's name and the display itself.
        const auto entry = m_ScrollPetSelectors.back();
        const auto item = entry->getDisplay();
        entry->cleanup();
        removeChildElement(*entry);
        removeVariable(kValuePet, item->name());
        m_ScrollPetSelectors.pop_back();
        removeScrollableObject(*item);
    }
    m_SelectableObjects.clear();
    m_SelectedObject = nullptr;
    dropSoldPets();
}

// ---- The slide ----

void PetListVerticalCenterLight::updatePetList() {
    // A call during a running slide starts again with the out phase from where the entries are.
    // The check below prevents a second frame listener.
    m_CurrentAnimationFrame = 0;
    m_CurrentAnimationState = kAnimationStateOut;
    if (m_PetList && !m_PetList->empty()) bindPet(m_PetList->front());
    if (!hasEventListener(Event::ENTER_FRAME))
        addEventListener(Event::ENTER_FRAME, this, &PetListVerticalCenterLight::onAnimationFrame);
}

void PetListVerticalCenterLight::onAnimationFrame() {
    const double share = easeOut(m_CurrentAnimationFrame);
    if (m_CurrentAnimationState == kAnimationStateOut) {
        for (const auto& item : m_AllScrollObjects) {
            // The step is taken from the current x, not from the starting one, so it grows from
            // frame to frame: at 100, with a distance of 300 and a share of 0.5, the entry moves
            // to 300.
            item->setX(std::trunc(item->x() + (kAnimationMaxDistance + item->x()) * share));
        }
        if (++m_CurrentAnimationFrame < kAnimationDuration) return;
        m_CurrentAnimationFrame = 0;
        m_CurrentAnimationState = kAnimationStateIn;
        // The old entries must be gone before setupPetList adds the new ones to the same scroll
        // area. The listener stays on, and the next frame begins the in phase.
        cleanupPetList();
        m_ScrollPetSelectors.clear();
        setupPetList(true);
        return;
    }
    if (m_CurrentAnimationState == kAnimationStateIn) {
        for (std::size_t i = 0; i < m_AllScrollObjects.size(); ++i) {
            display::DisplayObject& item = *m_AllScrollObjects[i];
            const double rest = i < m_FinalMovementLocations.size() ? m_FinalMovementLocations[i] : 0;
            // Covers a share of the distance still left: from 340 towards 40, a share of 0.5 leads
            // to 190.
            item.setX(std::trunc(item.x() + (rest - item.x()) * share));
        }
        if (++m_CurrentAnimationFrame < kAnimationDuration) return;
    }
    // The state is cleared before the end is announced, so whoever reacts to the announcement can
    // already start a drag.
    m_CurrentAnimationState = kAnimationStateNone;
    removeEventListener(Event::ENTER_FRAME, this, &PetListVerticalCenterLight::onAnimationFrame);
    announceFinishScroll();
}

void PetListVerticalCenterLight::startDrag() {
    // A drag would move the entries while the slide is setting their positions.
    if (m_CurrentAnimationState != kAnimationStateNone) return;
    PetListVerticalCenterSelect::startDrag();
}

void PetListVerticalCenterLight::cleanupInternal() {
    m_FinalMovementLocations.clear();
    // Stops a slide in progress, so that no further frame works on entries that are removed below.
    if (m_CurrentAnimationState != kAnimationStateNone)
        removeEventListener(Event::ENTER_FRAME, this, &PetListVerticalCenterLight::onAnimationFrame);
    m_CurrentAnimationState = kAnimationStateNone;
    cleanupPetList();
    removeVariable(kValuePet);
    if (m_FilterButton) m_FilterButton->removeClickFunction();
    PetListVerticalCenterSelect::cleanupInternal();
}

}  // namespace driftkin
