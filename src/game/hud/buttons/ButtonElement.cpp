/*
 * Turns pointer events on a display symbol into clicks, with a pressed look, a greyed look and a
 * sound. start() prepares the symbol and registers the press listener; onPress then listens on the
 * stage, so that the move and the release are noticed even off the button, and endPress takes both
 * listeners away again. A click counts when the release is near the button and the surrounding
 * scroll list, if there is one, still takes the gesture for a tap.
 */
#include "game/hud/buttons/ButtonElement.h"

#include "engine/util/MathUtils.h"
#include "engine/util/TextUtils.h"
#include "game/Globals.h"
#include "game/hud/common/ScrollCollection.h"
#include "managers/data/LocalizationManager.h"
#include "managers/network/TimeManager.h"
#include "managers/sound/SoundManager.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"

namespace driftkin {
namespace {

using display::MouseEvent;

/// Ahead of the lists and the world, which listen for the same events.
constexpr ListenerOptions kFirst{.priority = 1};

// Shared by all buttons, so a press on one also holds back a press on another for kClickSpamTime.
std::int64_t s_LastClickTime = 0;

bool isNear(const Rect& area, const MouseEvent& event) {
    const Rect grown = area.inflated(ButtonElement::kButtonHitAreaBuffer, ButtonElement::kButtonHitAreaBuffer);
    return MathUtils::isPointInRectScalar(event.stageX, event.stageY, grown.x, grown.y, grown.width, grown.height);
}

}  // namespace

void ButtonElement::start() {
    m_ParentScrollCollection = getParentByType<ScrollCollection>();
    HudElement::start();
    routePointerToSymbol();
    // Recorded before a press can shrink the symbol; scaleDown and restoreScale compare against it
    // to tell the two states apart.
    m_BaseScaleX = m_Display->scaleX();
    m_BaseScaleY = m_Display->scaleY();
    enable();
}

void ButtonElement::cleanupInternal() {
    HudElement::cleanupInternal();
    removeClickFunction();
    m_Display->removeEventListener(MouseEvent::kMouseDown, this, &ButtonElement::onPress);
    // A button removed while held would otherwise leave its listeners on the stage.
    if (m_ButtonDown) endPress();
}

// The parts stop taking the pointer, so a press targets the symbol itself. Inner buttons are
// switched on again after the loop, which may have switched them off with the other parts.
void ButtonElement::routePointerToSymbol() {
    const auto symbol = getDisplayAsContainer();
    if (!symbol) return;
    for (const auto& part : symbol->children()) {
        if (const auto interactive = refCast<display::InteractiveObject>(part)) interactive->setMouseEnabled(false);
        if (const auto group = refCast<display::DisplayObjectContainer>(part)) group->setMouseChildren(false);
    }
    forEachChildElementByType<ButtonElement>([](ButtonElement& inner) { inner.setTakesPointer(true); });
}

void ButtonElement::setTakesPointer(bool takes) {
    if (const auto symbol = refCast<display::InteractiveObject>(m_Display)) symbol->setMouseEnabled(takes);
}

// ---- Looks ----

void ButtonElement::setEnabled(bool enabled) {
    enabled ? enable() : disable();
}

void ButtonElement::enable() {
    m_ButtonEnabled = true;
    setTakesPointer(true);
    m_Display->addEventListener(MouseEvent::kMouseDown, this, &ButtonElement::onPress, kFirst);
    deselect();
}

void ButtonElement::disable() {
    m_ButtonEnabled = false;
    setTakesPointer(false);
    m_Display->removeEventListener(MouseEvent::kMouseDown, this, &ButtonElement::onPress);
    select();
}

void ButtonElement::deselect() {
    m_ButtonSelected = false;
    removeFilter(s_DesaturateFilter);
}

// Changes only the flag and the look: unlike disable(), which greys with the same filter, it
// leaves the press listener in place.
void ButtonElement::select() {
    m_ButtonSelected = true;
    addFilter(s_DesaturateFilter);
}

void ButtonElement::setHighlit(bool isHighlit) {
    isHighlit ? addFilter(s_HighlightFilter) : removeFilter(s_HighlightFilter);
}

void ButtonElement::setScaleWithClick(bool scale) {
    if (std::exchange(m_ScaleWithClick, scale) && !scale) restoreScale();
}

// onMove calls this repeatedly, so an already shrunk symbol is left alone. Shifting by half the
// lost size keeps the middle in place: a width of 100 shrunk to 90 moves right by 5, and
// restoreScale takes the same 5 off again.
void ButtonElement::scaleDown() {
    if (m_Display->scaleX() != m_BaseScaleX) return;
    const int width = toInt(m_Display->width());
    const int height = toInt(m_Display->height());
    m_Display->setScale(m_BaseScaleX * kScaleDown, m_BaseScaleY * kScaleDown);
    m_DeltaPositionX = (width - m_Display->width()) / 2;
    m_DeltaPositionY = (height - m_Display->height()) / 2;
    m_Display->setPosition(m_Display->x() + m_DeltaPositionX, m_Display->y() + m_DeltaPositionY);
}

void ButtonElement::restoreScale() {
    if (m_Display->scaleX() == m_BaseScaleX) return;
    m_Display->setScale(m_BaseScaleX, m_BaseScaleY);
    m_Display->setPosition(m_Display->x() - m_DeltaPositionX, m_Display->y() - m_DeltaPositionY);
}

void ButtonElement::showToggleFrame(const std::string& label) {
    clip().gotoAndStop(label);
    const auto caption = clip().getChildByName<display::TextField>("toggleText");
    if (!caption) return;
    // On the first frame, the field's own widget has already localized it.
    if (LocalizationManager::hasMsg(caption->text())) caption->setText(LocalizationManager::msg(caption->text()));
    caption->setMouseEnabled(false);
    TextUtils::selectWhichTextFormatForTextField(caption->text(), *caption);
    TextUtils::resizeTextToTextfield(*caption);
}

// ---- Pressing ----

Rect ButtonElement::getButtonHitArea() const {
    return m_Display->getBounds(nullptr);
}

// Bypasses the hit area, the list and the spam time; the function receives an event without a
// button.
void ButtonElement::trigger() {
    ButtonMouseEvent event(MouseEvent::kMouseUp, nullptr);
    // A copy, because the function may replace itself.
    ClickFunction{m_ClickFunction}(event);
}

void ButtonElement::onPress(MouseEvent& event) {
    const std::int64_t now = TimeManager::getTime();
    // The absolute value lets presses through after the clock was set back by more than the limit;
    // a plain difference would be negative and block them until the clock caught up.
    if (std::abs(now - s_LastClickTime) < kClickSpamTime) return;
    s_LastClickTime = now;

    // Measured before scaleDown shrinks the symbol, and set before onMove is registered, which
    // dereferences it unchecked.
    if (!m_InitialHitArea) m_InitialHitArea = getButtonHitArea();
    if (m_ScaleWithClick) scaleDown();
    m_ButtonDown = true;
    Globals::nativeStage->addEventListener(MouseEvent::kMouseUp, this, &ButtonElement::onRelease, kFirst);
    Globals::nativeStage->addEventListener(MouseEvent::kMouseMove, this, &ButtonElement::onMove, kFirst);

    if (!m_StopEventPropagation) return;
    // Stopping the event keeps the press from later listeners, so the list is told directly to
    // begin its drag.
    event.stopImmediatePropagation();
    if (m_ParentScrollCollection) m_ParentScrollCollection->startDragFromButtonAction();
}

void ButtonElement::onMove(MouseEvent& event) {
    m_ScaleWithClick&& isNear(*m_InitialHitArea, event) ? scaleDown() : restoreScale();
}

void ButtonElement::endPress() {
    m_ButtonDown = false;
    Globals::nativeStage->removeEventListener(MouseEvent::kMouseUp, this, &ButtonElement::onRelease);
    Globals::nativeStage->removeEventListener(MouseEvent::kMouseMove, this, &ButtonElement::onMove);
}

void ButtonElement::onRelease(MouseEvent& event) {
    const bool wasDown = m_ButtonDown;
    endPress();
    // Full size comes back first, so the release is tested against the unshrunk area.
    if (m_ScaleWithClick) restoreScale();

    if (wasDown && m_ClickFunction && isNear(getButtonHitArea(), event)) {
        const Ref<ScrollCollection> list = m_ParentScrollCollection;
        // The list no longer takes this for a tap: there is no click and no release effect, and
        // the event is left to travel on.
        if (list && (!list->isClickTime() || list->isLargeDrag())) return;
        ButtonMouseEvent click(event.type(), this);
        ClickFunction{m_ClickFunction}(click);
        event.stopImmediatePropagation();
        if (list) list->stopDragFromButtonAction();
    }
    if (!m_SurpressEffect) onMouseUpEffect();
}

void ButtonElement::onMouseUpEffect() {
    if (m_MouseUpSoundId != kNoSound) SoundManager::playById(m_MouseUpSoundId);
}

}  // namespace driftkin
