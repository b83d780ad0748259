#include "game/hud/common/ScrollCollection.h"

#include "engine/util/MathUtils.h"
#include "game/Debug.h"
#include "game/Globals.h"
#include "game/hud/HudManager.h"
#include "game/hud/dialog/Dialog.h"
#include "managers/network/TimeManager.h"
#include "platform/display/Stage.h"
#include "platform/display/SymbolLibrary.h"

namespace driftkin {
namespace {

using Items = std::vector<Ref<display::DisplayObject>>;

/// Added to the end bound, except by a vertical list that has a window.
constexpr double kEndMargin = 10;
/// How far a notch of the mouse wheel moves a list that has no items to measure yet.
constexpr double kWheelStepWithoutItems = 40;

Point sizeOf(const display::DisplayObject& object) {
    return {object.width(), object.height()};
}
Point positionOf(const display::DisplayObject& object) {
    return {object.x(), object.y()};
}
Point stagePositionOf(const display::DisplayObject& object) {
    return object.localToGlobal({});
}

Point stageSize() {
    return {static_cast<double>(Globals::nativeStage->stageWidth()),
            static_cast<double>(Globals::nativeStage->stageHeight())};
}

std::size_t topmostOf(const Items& items) {
    return std::ranges::min_element(items, {}, [](const auto& item) { return item->y(); }) - items.begin();
}

std::size_t lowestOf(const Items& items) {
    return std::ranges::max_element(items, {}, [](const auto& item) { return item->y(); }) - items.begin();
}

}  // namespace

ScrollCollection::ScrollCollection(display::DisplayObject& display, const Ref<HudElement>& parent, Direction direction,
                                   bool repeat, bool hasFriction)
    : HudDragable(display, parent), m_ScrollDirection(direction), m_InfiniteScrolling(repeat) {
    m_HasFrictionAfterDrag = hasFriction;
}

void ScrollCollection::initBehaviour() {
    // A damaged symbol without the holder is reported, and its list stays empty: the screen goes on without it.
    const auto holder = findChild(kHolderSymbol);
    if (!holder) Debug::error(fmt::format("the list over \"{}\" has no {}", m_Display->linkageName(), kHolderSymbol));
    m_DragObject = holder ? holder->getDisplay() : nullptr;
    if (const auto window = getChildElementByDisplayType(kWindowSymbol)) m_MaskObject = window->getDisplay();
    HudDragable::initBehaviour();
    if (!m_DragObject) return;
    m_ScrollObjectRelativePosition = along(positionOf(*m_DragObject));
    m_InitialObjectPosition = onAxis(m_ScrollObjectRelativePosition);
    m_FinalObjectPosition = onAxis(along(sizeOf(*m_DragObject)));
}

void ScrollCollection::initCompletedInternal() {
    m_InitCompleted = true;
    // Items may have been added after the walk of `initVariables` had passed.
    forEachChildElement([](HudElement& element) {
        if (element.isInitialised()) return;
        element.initVariables();
        element.updateDisplay();
    });
    measureWindow();
    // Items that were added before the dialog was scaled and placed were judged by another window.
    showVisibleChildren();
    HudDragable::initCompletedInternal();
}

void ScrollCollection::cleanupInternal() {
    m_ClickAreaParent = nullptr;
    m_DragObject = nullptr;
    removeFlickStep();
    HudDragable::cleanupInternal();
}

void ScrollCollection::enable() {
    if (m_Enabled) return;
    HudDragable::enable();
    // Ahead of the world's zoom, which hears the wheel on the stage as well.
    Globals::nativeStage->addEventListener(display::MouseEvent::kMouseWheel, this, &ScrollCollection::onWheel,
                                           {.priority = 1});
}

void ScrollCollection::disable() {
    if (!m_Enabled) return;
    HudDragable::disable();
    Globals::nativeStage->removeEventListener(display::MouseEvent::kMouseWheel, this, &ScrollCollection::onWheel);
    removeFlickStep();
    resetScrollDelta();
    stopDrag();
}

Ref<display::DisplayObjectContainer> ScrollCollection::getDragObjectAsContainer() const {
    return refCast<display::DisplayObjectContainer>(m_DragObject);
}

// ---- Measuring ----

void ScrollCollection::measureWindow() {
    if (!m_MaskObject) {
        m_MaskRectangle = Rect{0, 0, stageSize().x, stageSize().y};
        return;
    }
    const Point corner = stagePositionOf(*m_MaskObject);
    m_MaskRectangle = Rect{corner.x, corner.y, m_MaskObject->width() * getCumulativeScaleX(),
                           m_MaskObject->height() * getCumulativeScaleY()};
}

void ScrollCollection::createClickRectangle() {
    const auto widget = getChildElementByDisplayType(kTouchAreaSymbol);
    if (!widget) return;
    display::DisplayObject& area = *widget->getDisplay();
    const Point corner = m_Display->localToGlobal(positionOf(area));
    const Point size = sizeOf(area) * Globals::s_GlobalScale;
    m_ClickAreaRectangle = {corner.x, corner.y, size.x, size.y};
    if (area.parent()) m_ClickAreaParent = area.parent();
    area.removeFromParent();
}

void ScrollCollection::setFinalObjects() {
    if (!m_DragObject) return;
    const double window = along(m_MaskObject ? sizeOf(*m_MaskObject) : stageSize());
    const double margin = isVertical() && m_MaskObject ? 0 : kEndMargin;
    m_FinalObjectPosition = onAxis(along(sizeOf(*m_DragObject)) - window + margin);
}

// ---- Items ----

Ref<display::MovieClip> ScrollCollection::addItem(const std::string& symbol, double offset, const Value& value,
                                                  const std::string& name) {
    const auto item = display::createSymbol(symbol);
    const Point position = onAxis(offset + m_ScrollObjectRelativePosition);
    item->setPosition(position.x, position.y);
    addVariable(value, name, item->name());
    m_ItemBindings.emplace_back(name, item->name());
    // While the list itself is being initialised, that walk will reach the new widgets.
    HudManager::checkDisplay(item, this, m_InitCompleted);
    addScrollableObject(*item);
    return item;
}

void ScrollCollection::clearItems() {
    forEachChildElement([this](HudElement& element) {
        const auto holds = [&](const auto& item) {
            const auto container = refCast<display::DisplayObjectContainer>(item);
            return container && container->contains(*element.getDisplay());
        };
        if (std::ranges::none_of(m_AllScrollObjects, holds)) return;
        element.cleanup();
        removeChildElement(element);
    });
    for (const auto& [name, item] : std::exchange(m_ItemBindings, {})) removeVariable(name, item);
    removeAllScrollableObjects();
    m_ScrollObjectRelativePosition = along(m_InitialObjectPosition);
}

void ScrollCollection::addScrollableObject(display::DisplayObject& item) {
    if (!m_DragObject) return;
    m_DisplayDimensions = sizeOf(item);
    getDragObjectAsContainer()->addChild(item);
    m_AllScrollObjects.emplace_back(item);
    setFinalObjects();
    showVisibleChildren();
}

void ScrollCollection::removeScrollableObject(display::DisplayObject& item) {
    if (item.parent() == m_DragObject) item.removeFromParent();
    std::erase(m_AllScrollObjects, Ref(&item));
    setFinalObjects();
}

void ScrollCollection::removeAllScrollableObjects() {
    for (const auto& item : Items(m_AllScrollObjects.rbegin(), m_AllScrollObjects.rend())) {
        removeScrollableObject(*item);
    }
}

bool ScrollCollection::hasScrollableObject(const display::DisplayObject& item) const {
    return std::ranges::any_of(m_AllScrollObjects, [&](const auto& each) { return each.get() == &item; });
}

void ScrollCollection::showVisibleChildren() {
    if (!m_MaskRectangle) measureWindow();
    const double scale = isVertical() ? getCumulativeScaleY() : getCumulativeScaleX();
    const double windowStart = along(m_MaskRectangle->topLeft());
    const double windowEnd = along(m_MaskRectangle->bottomRight());
    for (const auto& item : m_AllScrollObjects) {
        if (!item->parent()) continue;
        const double start = along(stagePositionOf(*item));
        // Measuring an item walks all that it holds, and an item that starts inside the window reaches into it
        // whatever its size: only one that starts before the window is measured, and only along the axis.
        const bool reaches = (start > windowStart && scale >= 0) ||
                             start + (isVertical() ? item->height() : item->width()) * scale > windowStart;
        item->setVisible(start < windowEnd && reaches);
    }
}

// ---- Moving ----

void ScrollCollection::moveScrollObject(Point delta) {
    const double step = along(delta);
    moveScrollItems(step);
    m_ScrollObjectRelativePosition -= step;
    if (m_InfiniteScrolling) {
        if (isVertical()) wrapItems(step);
    } else if (isScrollCollectionAtEnd()) {
        moveScrollItems(m_ScrollObjectRelativePosition - clampedPosition());
        m_ScrollObjectRelativePosition = clampedPosition();
    }
}

void ScrollCollection::moveScrollItems(double value) {
    isVertical() ? moveScrollItemsY(value) : moveScrollItemsX(value);
}

void ScrollCollection::moveScrollItemsX(double value) {
    for (const auto& item : m_AllScrollObjects) item->setX(item->x() - value);
}

void ScrollCollection::moveScrollItemsY(double value) {
    for (const auto& item : m_AllScrollObjects) item->setY(item->y() - value);
}

void ScrollCollection::wrapItems(double step) {
    const Items& items = m_AllScrollObjects;
    const std::size_t count = items.size();
    const Rect window = getMaskRectangle();
    if (step < 0) {
        const std::size_t first = topmostOf(items);
        for (std::size_t i = count; i-- > 0;) {
            display::DisplayObject& item = *items[(i + first) % count];
            if (item.y() + m_DragObject->y() < window.bottom()) continue;
            item.setY(items[topmostOf(items)]->y() - m_SelectionSpacing);
        }
    } else if (step > 0) {
        const std::size_t first = lowestOf(items);
        for (std::size_t i = 0; i < count; ++i) {
            display::DisplayObject& item = *items[(i + first) % count];
            if (item.y() + m_DragObject->y() + item.height() > window.top()) continue;
            item.setY(items[lowestOf(items)]->y() + m_SelectionSpacing);
        }
    }
}

double ScrollCollection::clampedPosition() const {
    return MathUtils::clamp(m_ScrollObjectRelativePosition, -along(m_FinalObjectPosition),
                            along(m_InitialObjectPosition));
}

bool ScrollCollection::isScrollCollectionAtEnd() const {
    const double position = clampedPosition();
    return position == -along(m_FinalObjectPosition) || position == along(m_InitialObjectPosition);
}

void ScrollCollection::scrollByValue(double value) {
    moveScrollObject(onAxis(value));
    showVisibleChildren();
}

void ScrollCollection::scrollToObject(display::DisplayObject& item) {
    if (hasScrollableObject(item)) scrollByValue(along(positionOf(item)));
}

// ---- Dragging and flicking ----

void ScrollCollection::startDragFromButtonAction() {
    startMouseDown();
}

void ScrollCollection::startMouseDown() {
    HudDragable::startMouseDown();
    if (!m_MouseDown || !hasEventListener(Event::ENTER_FRAME)) return;
    m_FlickInterrupted = true;
    removeFlickStep();
    resetScrollDelta();
}

// On a desktop the wheel over a list moves it by one item a notch, towards the start when turned away from the
// player, and the world behind it does not zoom.
void ScrollCollection::onWheel(display::MouseEvent& event) {
    if (const auto dialog = refCast<Dialog>(m_ParentDialog); dialog && !dialog->isActive()) return;
    if (!m_DragObject || !m_DragObject->stage() || event.delta == 0) return;
    if (!m_ClickAreaRectangle.contains({event.stageX, event.stageY})) return;
    event.stopImmediatePropagation();
    if (hasEventListener(Event::ENTER_FRAME)) {
        m_IsInFlickingState = false;
        removeFlickStep();
    }
    resetScrollDelta();
    scrollByWheel(event.delta);
}

void ScrollCollection::scrollByWheel(double notches) {
    const double item = along(m_DisplayDimensions);
    scrollByValue(-notches * (item > 0 ? item : kWheelStepWithoutItems));
    announceFinishScroll();
}

HudDragable::DragDir ScrollCollection::posToDir(double x, double y) const {
    if (isVertical()) return y > 0 ? kDragDirDown : kDragDirUp;
    return x > 0 ? kDragDirRight : kDragDirLeft;
}

// The pointer's travel is in pixels of the stage and the items move in the list's own units, which a scaled dialog
// makes larger or smaller: the step is taken in the list's units, so that the items stay under the pointer.
void ScrollCollection::handleObjectDragging() {
    if (!m_Dragging || !m_DragObject || !m_DragObject->parent()) return;
    m_DeltaPosition = onAxis(along(m_PreviousPosition - mousePosition()) / itemScale());
    if (along(m_DeltaPosition) != 0) {
        m_LastDragStepTime = TimeManager::getTime();
        m_LastDragStepFrame = Globals::nativeStage->framesAdvanced();
    }
    scrollByValue(along(m_DeltaPosition));
    setMousePosition(m_PreviousPosition);
}

double ScrollCollection::itemScale() const {
    const Point origin = m_DragObject->localToGlobal({});
    const double scale = along(m_DragObject->localToGlobal(onAxis(1)) - origin);
    return scale > 0 ? scale : 1;
}

// The flick goes on at the pointer's speed as it lets go. The last step of the drag is that speed only while the
// pointer is still moving: one that was held still first has none, and the list stays where it was left. The moves and
// the release are read in a batch at the start of each frame, so a release read in the frame after the last step may
// have come just after it, however slow the frames: the pointer has surely rested only once a whole frame went by
// without a move.
void ScrollCollection::stopDrag() {
    if (m_Dragging) {
        const bool aFrameWithoutAMove = Globals::nativeStage->framesAdvanced() - m_LastDragStepFrame > 1;
        if (aFrameWithoutAMove && TimeManager::getTime() - m_LastDragStepTime > kFlickRestTime) resetScrollDelta();
        if (!m_HasFrictionAfterDrag) {
            announceFinishScroll();
        } else if (m_DragObject && !hasEventListener(Event::ENTER_FRAME)) {
            startFlick();
        }
    }
    if (m_MouseDown) m_MouseDown = m_Dragging = m_FlickInterrupted = false;
}

void ScrollCollection::startFlick() {
    m_IsInFlickingState = true;
    addEventListener(Event::ENTER_FRAME, this, &ScrollCollection::flickCollection);
}

void ScrollCollection::removeFlickStep() {
    removeEventListener(Event::ENTER_FRAME, this, &ScrollCollection::flickCollection);
}

void ScrollCollection::coast() {
    scrollByValue(along(m_DeltaPosition));
    m_DeltaPosition = m_DeltaPosition * kFrictionCoefficient;
}

void ScrollCollection::flickCollection() {
    coast();
    if (!isScrollCollectionAtEnd() && std::abs(along(m_DeltaPosition)) >= kEndFlickTolerance) return;
    m_IsInFlickingState = false;
    resetScrollDelta();
    removeFlickStep();
    announceFinishScroll();
}

void ScrollCollection::announceFinishScroll() {
    if (m_Parent) m_Parent->dispatchEventWith(kEventFinishScroll);
}

}  // namespace driftkin
