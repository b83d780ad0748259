/*
 * Builds a modal window around a display symbol and takes it down again. Setting up measures the
 * symbol, lays a stage-sized backdrop behind it, scales both, binds the close button and then
 * centres the result. `start` adds the listeners and blocks the input, and `close` undoes this
 * through `closeInternal` and `cleanupInternal`. Layout and closing share the measured size, the
 * backdrop and the closed flag.
 */
#include "game/hud/dialog/Dialog.h"

#include "engine/input/InputManager.h"
#include "game/Globals.h"
#include "game/hud/HudEvent.h"
#include "game/hud/dialog/ModalSize.h"
#include "managers/DialogManager.h"
#include "managers/tutorial/TutorialManager.h"
#include "platform/display/Stage.h"
#include "platform/display/SymbolLibrary.h"

namespace driftkin {
namespace {

/// Keeps rounding from leaving a gap at the stage's edge.
constexpr double kBackdropOverhang = 2;

}  // namespace

Dialog::Dialog(const std::string& symbol, std::uint32_t flags) : Dialog(*display::createSymbol(symbol), flags) {}

Dialog::Dialog(display::DisplayObject& display, std::uint32_t flags) : HudElement(display), m_DialogFlag(flags) {}

void Dialog::start() {
    HudElement::start();
    // If the dialog is already closed by now, `closeInternal` has had its one run, so input
    // blocked here would stay blocked.
    if (m_Closed) return;
    addEventListener(kEventTypeChildClose, this, &Dialog::onChildClose);
    addEventListener(DialogManager::kEventTypeDialogGainedActive, this, &Dialog::onGainedActive);
    addEventListener(DialogManager::kEventTypeDialogLostActive, this, &Dialog::onLostActive);
    InputManager::blockAllGpuInput(*this);
    setDialogFlags();
    m_InputManagerNativeReset = InputManager::installNativeStageReset();
}

// The order matters: scaling resizes the backdrop, so that must exist, and centring needs the size
// measured after scaling.
void Dialog::initVariablesInternal() {
    measure();
    createBackdrop();
    constrainToStageSize();
    initClose();
    positionDisplay();
    HudElement::initVariablesInternal();
}

bool Dialog::isActive() const {
    return DialogManager::isActive(*this);
}

// ---- Layout ----

void Dialog::measure() {
    // A `ModalSize` child takes precedence over the real bounds, so art that sticks out of the box
    // does not move the centre.
    if (const auto box = getChildElement<ModalSize>()) {
        m_DialogWidth = box->m_Width;
        m_DialogHeight = box->m_Height;
        return;
    }
    // The backdrop is as large as the stage, and must not count.
    if (m_Backdrop) m_Backdrop->removeFromParent();
    m_DialogWidth = m_Display->width();
    m_DialogHeight = m_Display->height();
    // Index 0 puts it back behind the rest of the content.
    if (m_Backdrop) getDisplayAsContainer()->addChildAt(m_Backdrop, 0);
}

void Dialog::createBackdrop() {
    m_Backdrop = make<display::Sprite>();
    m_Backdrop->graphics().beginFill(0x000000, m_BackdropAlpha);
    m_Backdrop->graphics().drawRect(0, 0, Globals::nativeStage->stageWidth(), Globals::nativeStage->stageHeight());
    getDisplayAsContainer()->addChildAt(m_Backdrop, 0);
    if (m_HasBackdropClose) m_Backdrop->addEventListener(display::MouseEvent::kClick, &DialogManager::closeActive);
}

// The backdrop is a child and shrinks with the dialog, so its size is divided by the scale. On a
// stage 1000 wide at scale 0.5 it becomes 1002 / 0.5 = 2004 units, drawn as 1002 pixels. The box
// is scaled by hand because `measure` reads its stored numbers, not its display.
void Dialog::constrainToStageSize() {
    const double scale = Globals::s_GlobalScale;
    if (scale == 1) return;
    m_Display->setScale(m_Display->scaleX() * scale, m_Display->scaleY() * scale);
    if (const auto box = getChildElement<ModalSize>()) box->setScale(scale, scale);
    measure();
    m_Backdrop->setWidth((Globals::nativeStage->stageWidth() + kBackdropOverhang) / scale);
    m_Backdrop->setHeight((Globals::nativeStage->stageHeight() + kBackdropOverhang) / scale);
}

// Centres the dialog, but pins one larger than the stage to 0 so that its top left corner stays in
// view. The backdrop is moved back by the same distance in the dialog's own units: for a stage of
// 1000, a dialog of 600 and a scale of 0.5, x is 200 and the backdrop goes to -400.
void Dialog::positionDisplay() {
    if (m_DialogWidth == 0 || m_DialogHeight == 0) return;
    const double x = std::max(0.0, Globals::nativeStage->stageWidth() / 2.0 - m_DialogWidth / 2);
    const double y = std::max(0.0, Globals::nativeStage->stageHeight() / 2.0 - m_DialogHeight / 2);
    m_Display->setPosition(x, y);
    m_Backdrop->setPosition(-x / Globals::s_GlobalScale, -y / Globals::s_GlobalScale);
}

// ---- Closing ----

void Dialog::initClose() {
    m_CloseButton = getChildElementByDisplayType<ButtonElement>("CancelButtonMC");
    if (!m_CloseButton) return;
    m_CloseButton->addClickFunction(weakly(this, &Dialog::onCloseClick));
    TutorialManager::addTarget(TutorialManager::kTargetCloseDialog, m_CloseButton->getDisplay());
}

void Dialog::offerCloseToTutorial() {
    if (m_CloseButton && !m_Closed) {
        TutorialManager::addTarget(TutorialManager::kTargetCloseDialog, m_CloseButton->getDisplay());
    }
}

// An inactive dialog ignores the request and stays open.
void Dialog::onChildClose() {
    if (isActive()) close();
}

void Dialog::close() {
    // The flag is set before the steps run, so a listener that calls `close` again during the
    // close event does nothing.
    if (!std::exchange(m_Closed, true)) closeInternal();
}

void Dialog::closeInternal() {
    if (m_InputManagerNativeReset) m_InputManagerNativeReset = InputManager::removeNativeStageReset();
    InputManager::unblockAllGpuInput(*this);
    // Listeners hear of the close before `cleanup`, while the dialog still has its button and
    // backdrop.
    dispatchEvent(HudEvent(kEventTypeClose, m_CloseData));
    removeEventListeners(kEventTypeClose);
    cleanup();
}

void Dialog::cleanupInternal() {
    if (m_CloseButton) {
        m_CloseButton->removeClickFunction();
        TutorialManager::removeTarget(TutorialManager::kTargetCloseDialog, m_CloseButton->getDisplay());
    }
    if (m_Backdrop) m_Backdrop->removeEventListeners();
    removeEventListener(kEventTypeChildClose, this, &Dialog::onChildClose);
    removeEventListener(DialogManager::kEventTypeDialogGainedActive, this, &Dialog::onGainedActive);
    removeEventListener(DialogManager::kEventTypeDialogLostActive, this, &Dialog::onLostActive);
    HudElement::cleanupInternal();
}

}  // namespace driftkin
