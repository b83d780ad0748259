/*
 * Builds a list of widgets from data entries, shifts items sideways according to their distance
 * from a centre line, and treats the one shifted furthest as selected. A drag, a flick step and
 * centreElement share one path: scroll, recompute the x offsets, which also sets
 * m_HaveElementCentered, then let markItemAsSelected read those offsets and publish a change. That
 * order matters, because the selection is derived from x and not from the scroll position. After a
 * release, flickCollection lets the list coast, endFlickScroll eases it toward the line, and a
 * last scrollToObject snaps the selected element onto it.
 */
#include "game/hud/common/ScrollCollectionCenterSelect.h"

#include "game/hud/HudManager.h"
#include "platform/display/SymbolLibrary.h"

namespace driftkin {
namespace {

Point positionOf(const Ref<HudElement>& element) {
    const auto& display = *element->getDisplay();
    return {display.x(), display.y()};
}

void setSelected(const Ref<HudElement>& widget, bool selected) {
    if (const auto element = refCast<CenterSelectElement>(widget))
        selected ? element->selected() : element->deselected();
}

}  // namespace

ScrollCollectionCenterSelect::ScrollCollectionCenterSelect(display::DisplayObject& display,
                                                           const Ref<HudElement>& parent, Direction direction,
                                                           bool repeat, std::string displayType,
                                                           const ClassInfo* listType)
    : ScrollCollection(display, parent, direction, repeat),
      m_DisplayType(std::move(displayType)),
      m_ListType(listType) {}

void ScrollCollectionCenterSelect::initVariablesInternal() {
    createList();
    ScrollCollection::initVariablesInternal();
}

void ScrollCollectionCenterSelect::initCompletedInternal() {
    // Elements made during initialisation pass false to HudManager::checkDisplay; those that a
    // later resetList makes pass true.
    m_Inited = true;
    ScrollCollection::initCompletedInternal();
}

void ScrollCollectionCenterSelect::cleanupInternal() {
    // This is the list-wide variable; cleanupList removes the ones stored under each item's name.
    removeVariable(kValueCenterSelectItem);
    cleanupList();
    ScrollCollection::cleanupInternal();
}

void ScrollCollectionCenterSelect::enable() {
    if (!m_HaveElementCentered && m_SelectedObject) scrollToObject(*m_SelectedObject->getDisplay());
    ScrollCollection::enable();
}

// ---- The elements ----

void ScrollCollectionCenterSelect::createList() {
    if (!buildsElements()) return;
    const Value entries = getValue(kValueCenterSelectList);
    // Published as null first, so the variable exists even when no entry is shown; addElement
    // replaces it with the first entry.
    addVariable(Value(), kValueCenterSelectItem);

    // A sample symbol gives the row height: an item 100 high makes rows 120 apart, at start, start
    // + 120, start + 240.
    if (!entries.isNull()) m_SelectionSpacing = display::createSymbol(m_DisplayType)->height() + kElementGap;
    const double start = m_ScrollObjectRelativePosition;
    int shown = 0;
    for (const Value& value : entries.list()) {
        Ref<Object> entry = value.object();
        // An entry of another class is not dropped here but becomes null, and canShowElement
        // decides whether it still gets an element.
        if (entry && !m_ListType->isInstance(*entry)) entry = nullptr;
        // The row counter advances only for entries that are shown, so a refused entry leaves no
        // gap.
        if (canShowElement(entry)) addElement(entry, shown++ * m_SelectionSpacing + start);
    }

    // This appends, so the vector must be empty on entry; resetList ensures that by calling
    // cleanupList first.
    for (const auto& element : childElements()) {
        if (refCast<CenterSelectElement>(element)) m_SelectableObjects.push_back(element);
    }
    if (m_SelectedObject) scrollToObject(*m_SelectedObject->getDisplay());
    protrudeSelectedElement();
}

void ScrollCollectionCenterSelect::addElement(const Ref<Object>& entry, double y) {
    const auto item = display::createSymbol(m_DisplayType);
    item->setY(y);
    item->setCacheAsBitmap(true);
    // Stored under the item's own name before checkDisplay runs, so the entry is in place when the
    // widget for this item is set up. The widget can be looked up only after that.
    addVariable(entry, kValueCenterSelectItem, item->name());
    HudManager::checkDisplay(item, this, m_Inited);
    addScrollableObject(*item);

    const auto element = getChildElementByDisplay(*item);
    // With nothing selected yet, the first element added takes the selection, publishes its entry
    // and sends the event; later ones start deselected.
    const bool isFirst = !m_SelectedObject;
    setSelected(element, isFirst);
    if (!isFirst) return;
    m_SelectedObject = element;
    addVariable(entry, kValueCenterSelectItem);
    dispatchEventWith(kEventNewCenterSelected);
}

void ScrollCollectionCenterSelect::cleanupList() {
    // The exchange empties the member before the loop, so code reached through cleanup() already
    // sees a list without elements.
    for (const auto& element : std::exchange(m_SelectableObjects, {})) {
        removeVariable(kValueCenterSelectItem, element->getDisplay()->name());
        element->cleanup();
        removeChildElement(*element);
    }
    removeAllScrollableObjects();
}

void ScrollCollectionCenterSelect::resetList() {
    cleanupList();
    // Cleared so that addElement selects the first new element; otherwise the selection would stay
    // on one that has just been cleaned up.
    m_SelectedObject = nullptr;
    createList();
    markItemAsSelected();
    if (m_SelectedObject) scrollToObject(*m_SelectedObject->getDisplay());
    protrudeElementsFromCenter();
}

// ---- The centre line ----

void ScrollCollectionCenterSelect::setCenterPointPercentage(double fraction) {
    m_CenterPointPercentage = fraction;
    createClickRectangle();
}

void ScrollCollectionCenterSelect::createClickRectangle() {
    const auto area = child(kTouchAreaSymbol).getDisplay();
    // With a touch area 600 high and a share of 0.5 the line is at y 300. For items 100 high the
    // holder then starts at 300 - 50 = 250, which puts an item at y 0 on the line.
    m_CenterPoint = Point{area->width(), area->height()} * m_CenterPointPercentage;
    m_InitialObjectPosition = m_CenterPoint - m_DisplayDimensions * 0.5;
    protrudeElementsFromCenter();
    showVisibleChildren();
    setFinalObjects();
    ScrollCollection::createClickRectangle();
}

void ScrollCollectionCenterSelect::setFinalObjects() {
    if (!m_DragObject) return;
    // Both bounds depend on the item size, which is only known once there is an item.
    m_InitialObjectPosition = m_CenterPoint - m_DisplayDimensions * 0.5;
    const Point holderSize{m_DragObject->width(), m_DragObject->height()};
    // Example: a holder 1000 high, the line at 300 and items of 100 give 1000 - 300 - 50 = 650.
    // That is how far above 0 the holder must move for the last item, at y 900, to be on the line
    // (250 - 900 = -650).
    m_FinalObjectPosition = onAxis(along(holderSize - m_CenterPoint - m_DisplayDimensions * 0.5));
}

// The distance is the item's place less the place that centres an item: y 240 with the line at 300
// and a height of 100 gives 240 - 250 = -10. An item outside the collection is ignored, without a
// finish announcement.
void ScrollCollectionCenterSelect::scrollToObject(display::DisplayObject& item) {
    if (!hasScrollableObject(item)) return;
    scrollByValue(along(Point{item.x(), item.y()} - (m_CenterPoint - m_DisplayDimensions * 0.5)));
    announceFinishScroll();
}

void ScrollCollectionCenterSelect::centreElement(const HudElement& element) {
    const auto display = element.getDisplay();
    if (!display || !hasScrollableObject(*display)) return;
    scrollToObject(*display);
    // The offsets must be renewed between the scroll and the marking, or markItemAsSelected would
    // choose by the positions before the scroll.
    protrudeElementsFromCenter();
    markItemAsSelected();
}

// A notch of the wheel chooses the neighbour of the selected element, which comes onto the line, so that the wheel
// chooses as a drag does and never leaves the list resting between two elements.
void ScrollCollectionCenterSelect::scrollByWheel(double notches) {
    const auto selected = std::ranges::find(m_SelectableObjects, m_SelectedObject);
    if (selected == m_SelectableObjects.end()) return ScrollCollection::scrollByWheel(notches);
    // Sorted by place on a copy, because the vector follows the order of the child elements and
    // the indices of m_SelectableObjects are used elsewhere.
    std::vector<Ref<HudElement>> byPlace(m_SelectableObjects);
    std::ranges::stable_sort(byPlace, {}, [this](const auto& element) { return along(positionOf(element)); });
    const auto at = std::ranges::find(byPlace, m_SelectedObject) - byPlace.begin();
    // Rounded away from zero, so half a notch still moves one element. Positive notches go toward
    // the start: from index 2 of 5, 1 leads to 1, while -4 leads to 6 and is clamped to 4.
    const auto steps = static_cast<std::ptrdiff_t>(notches > 0 ? std::ceil(notches) : std::floor(notches));
    const auto target = std::clamp<std::ptrdiff_t>(at - steps, 0, static_cast<std::ptrdiff_t>(byPlace.size()) - 1);
    centreElement(*byPlace[static_cast<std::size_t>(target)]);
}

void ScrollCollectionCenterSelect::snapCollectionPosition() {
    if (m_SelectedObject) scrollToObject(*m_SelectedObject->getDisplay());
}

// ---- Sticking out ----

void ScrollCollectionCenterSelect::setProtrutionType(ProtrusionType type) {
    // The reset clears offsets made under the former kind; elements stick out again at the next
    // protrusion pass.
    m_ProtrutionType = type;
    resetSelectedProtrution();
}

void ScrollCollectionCenterSelect::setProtructionAmount(int amount) {
    m_ProtrutionAmount = amount;
    resetSelectedProtrution();
}

bool ScrollCollectionCenterSelect::protrudeElementFromCenter(display::DisplayObject& item) {
    const double amount = m_ProtrutionAmount;
    const double zone = kProtrutionDistanceFromCenter * amount;
    const double distance = std::abs(m_DragObject->y() + item.y() + m_DisplayDimensions.y / 2 - m_CenterPoint.y);
    // This exit also covers an amount of 0, where the zone is 0 and the division below would fail.
    if (distance >= zone) {
        item.setX(0);
        return false;
    }
    // With the amount 55 the zone is 165. At a distance of 33 the linear kind gives 55 - 11 = 44
    // and the steep one 0.8^4 * 55, about 22.5. The threshold of 3.5 therefore counts an item as
    // centred up to 10.5 pixels from the line when linear, but only about 2.7 when steep.
    const double linear = amount - distance / kProtrutionDistanceFromCenter;
    const double steep = std::pow(1 - distance / zone, 4) * amount;
    switch (m_ProtrutionType) {
        case kProtrudeLeftLinear: item.setX(-linear); break;
        case kProtrudeRightLinear: item.setX(linear); break;
        case kProtrudeLeftExpo: item.setX(-steep); break;
        case kProtrudeRightExpo: item.setX(steep); break;
        case kProtrudeNone: break;
    }
    return std::abs(std::abs(item.x()) - amount) <= kProtrusionThreshold;
}

void ScrollCollectionCenterSelect::protrudeElementsFromCenter() {
    m_HaveElementCentered = false;
    if (!m_DragObject) return;
    // The |= does not stop at the first centred item, since the remaining ones need their new x as
    // well.
    for (const auto& item : m_AllScrollObjects) m_HaveElementCentered |= protrudeElementFromCenter(*item);
}

void ScrollCollectionCenterSelect::resetSelectedProtrution() {
    for (const auto& element : m_SelectableObjects) {
        setSelected(element, false);
        element->getDisplay()->setX(0);
    }
}

void ScrollCollectionCenterSelect::protrudeSelectedElement() {
    if (!m_SelectedObject) return;
    resetSelectedProtrution();
    // The reset has just set x to 0, so the offsets are computed again before the selected element
    // gets its mark back.
    protrudeElementsFromCenter();
    setSelected(m_SelectedObject, true);
}

// ---- The selection ----

void ScrollCollectionCenterSelect::updateSelectedElement() {
    if (m_SelectedObject) m_SelectedObject->updateDisplay();
}

int ScrollCollectionCenterSelect::getSelectedItemAt() const {
    if (m_SelectableObjects.empty()) return -1;
    // The absolute value lets the left and right kinds share one search. Equal offsets yield the
    // earlier element.
    const auto offset = [](const auto& element) { return std::abs(element->getDisplay()->x()); };
    return static_cast<int>(std::ranges::max_element(m_SelectableObjects, {}, offset) - m_SelectableObjects.begin());
}

void ScrollCollectionCenterSelect::markItemAsSelected() {
    if (!buildsElements()) return;
    const int index = getSelectedItemAt();
    if (index < 0) {
        m_SelectedObject = nullptr;
        addVariable(Value(), kValueCenterSelectItem);
    } else if (const auto nearest = m_SelectableObjects[index]; m_SelectedObject && m_SelectedObject != nearest) {
        setSelected(m_SelectedObject, false);
        // The entry is published and m_SelectedObject replaced before the event goes out, so
        // listeners find the new selection in both places.
        addVariable(nearest->getValue(kValueCenterSelectItem), kValueCenterSelectItem);
        m_SelectedObject = nearest;
        dispatchEventWith(kEventNewCenterSelected);
    }
    // Repeated even without a change, because resetSelectedProtrution may have deselected the
    // element.
    setSelected(m_SelectedObject, true);
}

// ---- Dragging, flicking and snapping ----

void ScrollCollectionCenterSelect::startDrag() {
    ScrollCollection::startDrag();
    // A new drag takes over from a running easing, and lets the flick that follows it ease once
    // more.
    m_IsRepositioning = false;
    resetSelectedProtrution();
}

void ScrollCollectionCenterSelect::handleObjectDragging() {
    ScrollCollection::handleObjectDragging();
    if (m_Dragging) protrudeElementsFromCenter();
    markItemAsSelected();
}

// A flick is started here only if no element is centred and no frame listener is present, so one
// that is already running is not started twice.
void ScrollCollectionCenterSelect::stopDrag() {
    ScrollCollection::stopDrag();
    // Even a release without speed leads to the snap.
    if (m_Enabled && !m_HaveElementCentered && !hasEventListener(Event::ENTER_FRAME)) startFlick();
}

void ScrollCollectionCenterSelect::flickCollection() {
    if (isScrollCollectionAtEnd() && !m_InfiniteScrolling) return endFlickScroll();
    coast();
    protrudeElementsFromCenter();
    protrudeSelectedElement();
    markItemAsSelected();
    const bool slow = std::abs(along(m_DeltaPosition)) < kEndFlickTolerance;
    // While coasting, a centred element does not stop the list, which may pass over several; only
    // during the easing does reaching the line end it.
    if (slow || (m_HaveElementCentered && m_IsRepositioning)) endFlickScroll();
}

// Usually runs twice per flick: the first call starts the easing, the second finds
// m_IsRepositioning set and snaps. At an end of the list, or with an element already centred, the
// first call snaps.
void ScrollCollectionCenterSelect::endFlickScroll() {
    // An element that is on the line already only needs the snap: an easing would carry it away, and one past the
    // narrow centre of the steep kinds it would not come back.
    if (!m_IsRepositioning && m_SelectedObject && !isScrollCollectionAtEnd() && !m_HaveElementCentered) {
        startEasing();
    } else {
        // Speed and frame step are removed before the snap, so that no further step moves the list
        // off the line.
        resetScrollDelta();
        m_IsInFlickingState = false;
        removeFlickStep();
        if (m_SelectedObject) scrollToObject(*m_SelectedObject->getDisplay());
        announceFinishScroll();
    }
    protrudeElementsFromCenter();
    protrudeSelectedElement();
}

void ScrollCollectionCenterSelect::startEasing() {
    const display::DisplayObject& item = *m_SelectedObject->getDisplay();
    // The speed is a sixteenth of the element's height per step, so 160 pixels give 10. The caller
    // has checked that an element is selected.
    const double speed = item.height() / (kReturnDistanceDampener * kStepsToReposition);
    m_DeltaPosition.y = m_InitialObjectPosition.y - item.y() > 0 ? -speed : speed;
    m_IsRepositioning = true;
}

}  // namespace driftkin
