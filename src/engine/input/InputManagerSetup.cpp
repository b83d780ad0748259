// Which listeners the input manager installs, the blocks that take them away, zoom gestures and the back key.

#include "engine/input/InputManager.h"
#include "engine/playfield/Playfield.h"
#include "game/Debug.h"
#include "game/Globals.h"
#include "game/battle/view/BattleViewReplay.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/dialog/DialogCodes.h"
#include "game/hud/dialog/DialogOptions.h"
#include "game/hud/main/MainHud.h"
#include "game/screen/Game.h"
#include "managers/DialogManager.h"
#include "managers/data/LocalizationManager.h"
#include "platform/desktop/Application.h"
#include "platform/display/Events.h"
#include "platform/display/Stage.h"
#include "platform/scene/Events.h"
#include "platform/scene/Stage.h"

namespace driftkin {
namespace {

constexpr char kSupportedGestures[] = "zoom";

// Addresses that serve only as identities. A requester that blocks twice is stored once, so a
// single unblock releases it.
std::unordered_set<const Object*> s_InputBlockedList;
// True from the moment the question is asked until quitAndroidGame receives an answer, whichever
// it is.
bool s_AndroidQuitConfirmActive = false;

constexpr std::array kBlockedTypes = {display::MouseEvent::kClick,     display::MouseEvent::kDoubleClick,
                                      display::MouseEvent::kMouseDown, display::MouseEvent::kMouseMove,
                                      display::MouseEvent::kMouseOut,  display::MouseEvent::kMouseOver,
                                      display::MouseEvent::kMouseUp,   display::MouseEvent::kMouseWheel,
                                      display::MouseEvent::kRollOut,   display::MouseEvent::kRollOver};

// Installed for the capture phase, so it can stop an event before it travels down to a widget.
void blockEvent(Event& event) {
    event.stopImmediatePropagation();
}

void onGestureZoom(display::GestureEvent& event) {
    const Ref<Playfield> playfield = Playfield::getInstance();
    // Only pinches on the stage itself zoom the world. Those over a widget are ignored.
    if (!Globals::nativeStage || event.target() != Globals::nativeStage.get() || !playfield) return;
    // Scales below 1 are inverted, so that shrinking and stretching compare by strength. With
    // scaleX 0.5 and scaleY 1.2 the strengths are 2 and 1.2, so the playfield is multiplied by
    // 0.5.
    const double sx = event.scaleX >= 1 ? event.scaleX : 1 / event.scaleX;
    const double sy = event.scaleY >= 1 ? event.scaleY : 1 / event.scaleY;
    playfield->multiplyZoom(sx > sy ? event.scaleX : event.scaleY, Point{event.stageX, event.stageY});
}

/// The wheel zooms the playfield.
void onClickHud(display::MouseEvent& event) {
    const Ref<Game> game = Game::getInstance();
    if (game && game->playfield) game->playfield->cycleZoom(event.delta);
    // The event stops here even when there is no playfield to zoom.
    event.stopPropagation();
}

// Gives Escape the same effect as the back key. Other keys pass through untouched.
void getEscape(display::KeyboardEvent& event) {
    if (event.keyCode != display::kKeyEscape) return;
    InputManager::handleAndroidBackButton();
    event.preventDefault();
}

void handleAndroidKeys(scene::KeyboardEvent& event) {
    if (event.key.keyCode != display::kKeyBack) return;
    event.preventDefault();
    InputManager::handleAndroidBackButton();
}

void quitAndroidGame(DialogResult result) {
    // Cleared for either answer, so that the question can be asked again after a refusal.
    s_AndroidQuitConfirmActive = false;
    if (result == kReturnTypeTrue) Application::current().exit();
}

/// Hands each listener of the native stage's pointer, with its event type, to `visit`, so that adding and removing
/// them cannot drift apart.
template <class Visit>
void forEachPointerListener(Visit&& visit) {
    visit(display::GestureEvent::kZoom, &onGestureZoom);
    visit(display::MouseEvent::kClick, &InputManager::onClick);
    visit(display::MouseEvent::kMouseDown, &InputManager::onDown);
    visit(display::MouseEvent::kMouseUp, &InputManager::onUp);
    visit(display::MouseEvent::kMouseMove, &InputManager::onMove);
    visit(display::MouseEvent::kMouseOver, &InputManager::onOver);
    visit(display::MouseEvent::kMouseOut, &InputManager::onOut);
    visit(display::MouseEvent::kMouseWheel, &onClickHud);
}

void addPointerListeners() {
    // Dereferenced without a check, so callers must make sure that the native stage exists, as
    // those below do.
    display::Stage& stage = *Globals::nativeStage;
    // The handler's type is left open because the zoom listener takes a GestureEvent and the
    // others a MouseEvent.
    forEachPointerListener([&stage](const auto& type, auto handler) { stage.addEventListener(type, handler); });
}

void removePointerListeners() {
    display::Stage& stage = *Globals::nativeStage;
    forEachPointerListener([&stage](const auto& type, auto handler) { stage.removeEventListener(type, handler); });
}

/// Every device type gets the wheel, Escape and the back key, so that a desktop player has them all.
void addDeviceListeners() {
    // Escape is heard on the native stage, the back key on the application. Neither is among the
    // pointer listeners, so blocking the world's input leaves both working.
    Globals::nativeStage->addEventListener(display::KeyboardEvent::kKeyDown, &getEscape);
    Application::current().addEventListener(scene::KeyboardEvent::kKeyDown, &handleAndroidKeys);
}

void addKeyListeners() {
    // Key listeners sit on the scene's stage, independent of the native one, so either set can be
    // installed without the other.
    if (!Globals::stage) return;
    Globals::stage->addEventListener(scene::KeyboardEvent::kKeyDown, &InputManager::onKeyDown);
    Globals::stage->addEventListener(scene::KeyboardEvent::kKeyUp, &InputManager::onKeyUp);
}

}  // namespace

void InputManager::init() {
    Debug::log(std::string("Supported multitouch gestures: ") + kSupportedGestures);
    if (Globals::nativeStage) {
        addPointerListeners();
        addDeviceListeners();
    }
    addKeyListeners();
    // Idle time counts from here until the first input arrives.
    resetLastEventTime();
}

void InputManager::uninit() {
    if (Globals::nativeStage) {
        display::Stage& stage = *Globals::nativeStage;
        stage.removeEventListener(display::MouseEvent::kClick, &InputManager::onClick);
        stage.removeEventListener(display::MouseEvent::kMouseDown, &InputManager::onDown);
        stage.removeEventListener(display::MouseEvent::kMouseUp, &InputManager::onUp);
        stage.removeEventListener(display::MouseEvent::kMouseMove, &InputManager::onMove);
        stage.removeEventListener(display::MouseEvent::kMouseOver, &InputManager::onOver);
        stage.removeEventListener(display::MouseEvent::kMouseOut, &InputManager::onOut);
    }
    if (Globals::stage) {
        Globals::stage->removeEventListener(scene::KeyboardEvent::kKeyDown, &InputManager::onKeyDown);
        Globals::stage->removeEventListener(scene::KeyboardEvent::kKeyUp, &InputManager::onKeyUp);
    }
}

// Blocking

void InputManager::blockAllInput() {
    if (!Globals::nativeStage) return;
    for (const char* type : kBlockedTypes) {
        Globals::nativeStage->addEventListener(type, &blockEvent, {.useCapture = true});
    }
}

void InputManager::unblockAllInput() {
    if (!Globals::nativeStage) return;
    // Type, function and capture flag repeat those given in blockAllInput, since together they
    // identify the listener to remove.
    for (const char* type : kBlockedTypes) Globals::nativeStage->removeEventListener(type, &blockEvent, true);
}

void InputManager::blockAllGpuInput(Object& requester) {
    s_InputBlockedList.insert(&requester);
    // Only the first requester takes the listeners away. The key listeners stay, so keys still
    // reach the handlers during a block.
    if (s_InputBlockedList.size() == 1 && Globals::nativeStage) removePointerListeners();
}

void InputManager::unblockAllGpuInput(Object& requester) {
    s_InputBlockedList.erase(&requester);
    // If A and B have both blocked, A's release changes nothing for the pointer, and the listeners
    // return with B's.
    if (s_InputBlockedList.empty() && Globals::nativeStage) addPointerListeners();
}

void InputManager::resetInput() {
    // Forgets the requesters, so that the next block counts as the first again and removes the
    // listeners.
    s_InputBlockedList.clear();
    if (Globals::nativeStage) {
        addPointerListeners();
        addDeviceListeners();
    }
    addKeyListeners();
}

// The back key

bool InputManager::isQuitQuestionOpen() {
    return s_AndroidQuitConfirmActive;
}

// Each press does one thing: the first branch that applies takes the key, from what lies in front
// to what lies behind, and the question about leaving comes last.
void InputManager::handleAndroidBackButton() {
    const auto game = Game::getInstance();
    // Null without a game, so the branches that use the HUD test it first.
    const Ref<MainHud> hud = game ? game->m_MainHud : nullptr;
    const Ref<Playfield> playfield = Playfield::getInstance();
    // Dialogs stand in front of the main HUD and its chat window, so an open dialog takes the key before the chat
    // window that it covers.
    if (DialogManager::getActive()) {
        DialogManager::onAndroidBackButton();
    } else if (hud && hud->isChatWindowOpen()) {
        hud->onAndroidBackButton();
    } else if (playfield && hud && playfield->isTileSelectInProgress() && hud->cancelPlacementButtonIsVisible()) {
        playfield->cancelTileSelect();
    } else if (hud && hud->hasTargetTile()) {
        hud->clearTargetTile();
    } else if (playfield && playfield->isPlacementInProgress()) {
        playfield->cancelPlacement();
    } else if (const Ref<BattleViewReplay> replay = BattleViewReplay::s_BattleViewReplay.lock()) {
        replay->onAndroidBackButton();
    } else {
        const GameMode mode = Game::gameMode();
        const bool quittable = mode == GAME_MODE_PLAY || mode == GAME_MODE_DEBUG || mode == GAME_MODE_PRE_BATTLE ||
                               mode == GAME_MODE_BATTLE || mode == GAME_MODE_END_OF_BATTLE;
        // In other modes the key does nothing here, and a question that still stands is not asked
        // a second time.
        if (!quittable || s_AndroidQuitConfirmActive) return;
        // Set before the dialog is created, so that an answer arriving during the call would still
        // leave the flag cleared.
        s_AndroidQuitConfirmActive = true;
        HudCreationManager::confirmationDialogExitAndroid(&quitAndroidGame,
                                                          {.title = LocalizationManager::msg("android_quit_game_title"),
                                                           .info = LocalizationManager::msg("android_quit_game_info")});
    }
}

}  // namespace driftkin
