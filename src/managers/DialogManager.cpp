/*
 * Decides which queued dialogs are on the screen, in what order, and which one is active.
 * `pushDialog` queues a dialog and hands it to `setActive`, which refuses it, holds it back or
 * places it on the dialog layer, as its flags ask. A dialog taken off the screen stays queued
 * until its close event, which removes it and sends the others through `setActive` again in order
 * of arrival. The queue, the active dialog and the backdrop are shared by all these functions, so
 * the order in which they change matters.
 */
#include "managers/DialogManager.h"

#include "engine/display/NativeDisplay.h"
#include "game/Globals.h"
#include "game/hud/dialog/Dialog.h"
#include "game/hud/main/MainHud.h"
#include "game/screen/Game.h"
#include "managers/tutorial/TutorialManager.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"

namespace driftkin {
namespace {

using Layer = display::DisplayObjectContainer;

constexpr double kBackdropAlpha = 0.8;
/// The queue is put right before any other listener hears of a close.
constexpr ListenerOptions kBeforeOtherListeners{.priority = std::numeric_limits<int>::max()};
/// How often `closeAll` goes after the dialogs that closing ones open.
constexpr int kMaxClosingRounds = 8;

std::vector<Ref<Dialog>> s_DialogQueue;
Ref<Dialog> s_ActiveDialog;
Ref<display::Shape> s_Backdrop;

/// Null before the game screen has made it.
Ref<Layer> dialogLayer() {
    const auto layers = NativeDisplay::getInstance();
    return layers ? layers->resolveClip(NativeDisplay::LAYER_DIALOGS) : nullptr;
}

Ref<MainHud> mainHud() {
    const auto game = Game::getInstance();
    return game ? game->m_MainHud : nullptr;
}

bool activeHas(DialogFlag flag) {
    return s_ActiveDialog && s_ActiveDialog->doesDialogHaveFlag(flag);
}

template <class Test>
void hideDialogsWhere(Test matches) {
    // Walks a copy, so that a queue changed meanwhile does not upset the loop. The dialogs leave
    // the screen but stay queued.
    for (const auto& dialog : std::vector(s_DialogQueue)) {
        if (matches(*dialog)) dialog->getDisplay()->removeFromParent();
    }
}

// ---- The backdrop and the main HUD ----

void putBackdropUnderTopDialog(Layer& layer) {
    if (!s_Backdrop) {
        s_Backdrop = make<display::Shape>();
        s_Backdrop->graphics().beginFill(0x000000, kBackdropAlpha);
        s_Backdrop->graphics().drawRect(0, 0, Globals::nativeStage->stageWidth(), Globals::nativeStage->stageHeight());
    }
    // Taken out first so that it is not counted: [A, backdrop, B, C] becomes [A, B, C], and index
    // 2 then puts it between B and C.
    s_Backdrop->removeFromParent();
    if (layer.numChildren() > 0) layer.addChildAt(s_Backdrop, layer.numChildren() - 1);
}

void supplyDialogBackdrop(Layer& layer) {
    const auto hud = mainHud();
    // The shared backdrop serves whenever the HUD cannot draw one for a single dialog. Since a
    // missing HUD counts as shared too, `hud` is not null in the other branch.
    const bool isShared = layer.numChildren() > 1 || (s_Backdrop && s_Backdrop->parent()) || !hud ||
                          Game::gameMode() == GAME_MODE_END_OF_BATTLE || activeHas(kDialogFlagLoading);
    if (isShared) {
        putBackdropUnderTopDialog(layer);
        if (hud) hud->removeBackdropOnMultipleDialogs();
    } else if (layer.numChildren() == 1) {
        hud->addBackdropOnMultipleDialogs();
    }
}

void removeDialogBackdrop() {
    // Must go first: while the backdrop has a parent, `supplyDialogBackdrop` takes it as shared
    // and does not consider the HUD's own.
    if (s_Backdrop) s_Backdrop->removeFromParent();
    if (activeHas(kDialogFlagHaveBlackBackground)) supplyDialogBackdrop(*dialogLayer());
}

void checkFullscreenDialog() {
    const auto hud = mainHud();
    if (!hud) return;
    // A full-screen dialog that is queued but off the screen has no parent and does not hide the
    // HUD.
    const bool covered = std::ranges::any_of(s_DialogQueue, [](const auto& dialog) {
        return dialog->doesDialogHaveFlag(kDialogFlagFullScreenDialog) && dialog->getDisplay()->parent();
    });
    covered ? hud->hideOnFullscreenDialog() : hud->showOnFullscreenDialog();
}

// ---- Showing a dialog ----

bool activeDialogRefuses(const Dialog& dialog) {
    // The loneliest dialog gives way to any active one. Otherwise only an active
    // `kDialogFlagOnlyShowThisOne` dialog refuses, and it yields to a newcomer with
    // `kDialogFlagNeverHide`, or to one that has both its own flag and `kDialogFlagAlwaysInFront`
    // when it lacks the latter itself.
    if (s_ActiveDialog && dialog.doesDialogHaveFlag(kDialogFlagTheLoneliestDialog)) return true;
    if (!activeHas(kDialogFlagOnlyShowThisOne) || dialog.doesDialogHaveFlag(kDialogFlagNeverHide)) return false;
    const bool outranks = dialog.doesDialogHaveFlag(kDialogFlagAlwaysInFront) &&
                          dialog.doesDialogHaveFlag(kDialogFlagOnlyShowThisOne) && !activeHas(kDialogFlagAlwaysInFront);
    return !outranks;
}

bool mustWaitForHomeworld(const Dialog& dialog) {
    return dialog.doesDialogHaveFlag(kDialogFlagHomeworldOnly) && Game::gameMode() != GAME_MODE_PLAY &&
           Game::gameMode() != GAME_MODE_DEBUG;
}

/// Directly above the topmost dialog that has the flag (or lacks it), or else at the bottom.
int placeAboveTopmost(const Layer& layer, DialogFlag flag, bool hasFlag) {
    // For an ordinary newcomer and [A, B, C] with C always in front, place 3 fails on C and place
    // 2 matches B, so the newcomer goes between B and C. The backdrop belongs to no dialog and is
    // passed over.
    for (int place = layer.numChildren(); place > 0; --place) {
        const auto below = DialogManager::getDialogByDisplayObject(*layer.getChildAt(place - 1));
        if (below && below->doesDialogHaveFlag(flag) == hasFlag) return place;
    }
    return 0;
}

int placeFor(const Dialog& dialog, const Layer& layer) {
    const int top = layer.numChildren();
    if (dialog.doesDialogHaveFlag(kDialogFlagAlwaysInFront)) {
        // Under a loading dialog and its backdrop.
        return activeHas(kDialogFlagLoading) && top >= 2 ? top - 2 : top;
    }
    if (dialog.doesDialogHaveFlag(kDialogFlagAlwaysInBack))
        return placeAboveTopmost(layer, kDialogFlagAlwaysInBack, true);
    return placeAboveTopmost(layer, kDialogFlagAlwaysInFront, false);
}

void place(Dialog& dialog, Layer& layer) {
    const auto shown = dialog.getDisplay();
    // A dialog already on the layer is not moved. It becomes active only if it is on top or if no
    // other is active.
    if (layer.getChildByName(shown->name())) {
        if (!s_ActiveDialog || layer.children().back() == shown) s_ActiveDialog = dialog;
        return;
    }
    // Worked out before the active dialog changes, because `placeFor` asks for the flags of the
    // one active until now.
    const int index = placeFor(dialog, layer);
    if (index == layer.numChildren() || dialog.doesDialogHaveFlag(kDialogFlagAlwaysInFront)) s_ActiveDialog = dialog;
    layer.addChildAt(shown, index);
}

void announceActivation(const Ref<Dialog>& previous) {
    // The local copy keeps the gained event on the dialog chosen here, even if a listener of the
    // lost event changes the active one.
    if (const Ref<Dialog> active = s_ActiveDialog; active != previous) {
        if (previous) previous->dispatchEventWith(DialogManager::kEventTypeDialogLostActive);
        if (active) active->dispatchEventWith(DialogManager::kEventTypeDialogGainedActive);
    }
    DialogManager::dispatcher().dispatchEventWith(DialogManager::kEventTypeDialogSetActive);
    TutorialManager::checkArrowDisplay();
}

// Every early return leaves the dialog queued, so a later flush can try it again. The dialog that
// ends up active need not be this one: it may have been placed below another.
void setActive(Dialog& dialog) {
    const auto layer = dialogLayer();
    if (!layer || activeDialogRefuses(dialog)) return;
    if (mustWaitForHomeworld(dialog)) return dialog.getDisplay()->removeFromParent();
    if (dialog.doesDialogHaveFlag(kDialogFlagTheLoneliestDialog) && layer->numChildren() > 0) return;

    const Ref<Dialog> previous = s_ActiveDialog;
    if (dialog.doesDialogHaveFlag(kDialogFlagOnlyShowThisOne)) {
        // This may take off the dialog itself if it was showing; `place` then adds it again.
        hideDialogsWhere([](const Dialog& other) { return !other.doesDialogHaveFlag(kDialogFlagNeverHide); });
    }
    place(dialog, *layer);
    // Runs after placing, when it is known who is active: a loneliest dialog that has just lost
    // that role leaves the screen.
    hideDialogsWhere([](const Dialog& other) {
        return other.doesDialogHaveFlag(kDialogFlagTheLoneliestDialog) && !other.isActive();
    });
    if (dialog.isEndBattleDialog()) {
        hideDialogsWhere([](const Dialog& other) { return other.doesDialogHaveFlag(kDialogFlagEndBattleItem); });
    }
    if (activeHas(kDialogFlagHaveBlackBackground)) supplyDialogBackdrop(*layer);
    if (s_ActiveDialog) checkFullscreenDialog();
    announceActivation(previous);
}

// ---- Closing ----

void removeDialog(Dialog& dialog) {
    // A dialog that is no longer queued has been dealt with, so a second close changes nothing.
    if (std::erase(s_DialogQueue, Ref(&dialog)) == 0) return;
    dialog.getDisplay()->removeFromParent();
    // Cleared before the backdrop is looked at, or the flags of the closed dialog would bring it
    // back.
    if (dialog.isActive()) s_ActiveDialog = nullptr;
    removeDialogBackdrop();
    checkFullscreenDialog();
    DialogManager::dispatcher().dispatchEventWith(DialogManager::kEventTypeDialogRemoveActive);
}

// With no active dialog left, none of the old flags can refuse a queued one. Dialogs are offered
// again from the oldest on, so one that stays on top can lose and regain the active role, with the
// events for it.
void rebuildLayer() {
    hideDialogsWhere([](const Dialog&) { return true; });
    s_ActiveDialog = nullptr;
    removeDialogBackdrop();
    DialogManager::flushDialogs();
}

void announceAllClosed() {
    DialogManager::dispatcher().dispatchEventWith(DialogManager::kEventTypeAllDialogClose);
    checkFullscreenDialog();
}

void onActiveDialogClose(Event& event) {
    removeDialog(*refCast<Dialog>(event.currentTarget()));
    rebuildLayer();
    // None active does not mean an empty queue: dialogs that wait for the homeworld may remain,
    // and all-closed is announced all the same.
    if (s_ActiveDialog) return;
    announceAllClosed();
    TutorialManager::checkArrowDisplay();
}

}  // namespace

void DialogManager::pushDialog(Dialog& dialog) {
    if (dialog.isCleanedUp()) return;
    if (std::ranges::count(s_DialogQueue, Ref(&dialog)) == 0) s_DialogQueue.emplace_back(dialog);
    // Added before `setActive`, so that a close during activation is already heard.
    dialog.addEventListener(kEventTypeClose, &onActiveDialogClose, kBeforeOtherListeners);
    setActive(dialog);
}

void DialogManager::unshiftDialog(Dialog& dialog) {
    pushDialog(dialog);
}

void DialogManager::flushDialogs(std::uint32_t flags) {
    const bool homeworldOnly = (flags & kDialogFlagHomeworldOnly) != 0;
    for (const auto& dialog : std::vector(s_DialogQueue)) {
        // An activation hook may have closed one that comes later.
        if (std::ranges::count(s_DialogQueue, dialog) == 0) continue;
        if (!homeworldOnly || dialog->doesDialogHaveFlag(kDialogFlagHomeworldOnly)) setActive(*dialog);
    }
}

// The game mode must have left play and debug before this call, or rebuilding the layer would show
// the same dialogs again.
void DialogManager::holdHomeworldDialogs() {
    const auto homeworldOnly = [](const Dialog& dialog) { return dialog.doesDialogHaveFlag(kDialogFlagHomeworldOnly); };
    hideDialogsWhere(homeworldOnly);
    if (!s_ActiveDialog || !homeworldOnly(*s_ActiveDialog)) return;
    // What stays is placed again, as after a close, so that a dialog left on the screen is the active one.
    rebuildLayer();
    // `setActive` makes this check only when a dialog is active, so with none left the HUD is
    // updated here.
    checkFullscreenDialog();
}

void DialogManager::closeAll() {
    for (int round = 0; round < kMaxClosingRounds && !s_DialogQueue.empty(); ++round) {
        for (const auto& dialog : std::vector(s_DialogQueue)) dialog->close();
    }
    // Also announced when there was nothing to close. After real closes, listeners may hear it a
    // second time, since the last close announces it too.
    if (s_DialogQueue.empty()) announceAllClosed();
}

void DialogManager::closeActive() {
    closeDialog(getActive());
}

void DialogManager::closeDialog(const Ref<Dialog>& dialog) {
    if (dialog) dialog->close();
}

void DialogManager::whenClosed(const Ref<Dialog>& dialog, Callback<void()> callback) {
    // For a null or cleaned-up dialog the callback is dropped without being called.
    if (dialog && !dialog->isCleanedUp()) dialog->addEventListener(kEventTypeClose, std::move(callback));
}

void DialogManager::onAndroidBackButton() {
    if (s_ActiveDialog && !dialogIsCovered(*s_ActiveDialog)) s_ActiveDialog->onAndroidBackButton();
}

bool DialogManager::hasDialog() {
    // Counts queued dialogs whether or not they are on the screen.
    return std::ranges::any_of(s_DialogQueue, [](const auto& dialog) {
        return !dialog->doesDialogHaveFlag(kDialogFlagHomeworldOnly) || Game::gameMode() == GAME_MODE_PLAY;
    });
}

Ref<Dialog> DialogManager::getActive() {
    return s_ActiveDialog;
}

bool DialogManager::isActive(const Dialog& dialog) {
    return s_ActiveDialog.get() == &dialog;
}

bool DialogManager::dialogIsCovered(const Dialog& dialog) {
    const auto layer = dialogLayer();
    // The parent test comes before `back()`: a layer that holds this dialog is not empty.
    return layer && dialog.getDisplay()->parent() == layer && layer->children().back() != dialog.getDisplay();
}

const std::vector<Ref<Dialog>>& DialogManager::queuedDialogs() {
    return s_DialogQueue;
}

Ref<Dialog> DialogManager::getDialogByDisplayObject(const display::DisplayObject& displayObject) {
    for (const auto& dialog : s_DialogQueue) {
        if (dialog->getDisplay().get() == &displayObject) return dialog;
    }
    return nullptr;
}

Ref<Dialog> DialogManager::getDialogByFlag(std::uint32_t bits) {
    for (const auto& dialog : s_DialogQueue) {
        if (dialog->doesDialogHaveFlag(bits)) return dialog;
    }
    return nullptr;
}

EventDispatcher& DialogManager::dispatcher() {
    // Made on first use, so it exists for whichever caller comes first.
    static const Ref<EventDispatcher> dispatcher = make<EventDispatcher>();
    return *dispatcher;
}

}  // namespace driftkin
