/*
 * Keeps one blocking dialog open while `s_LoadingIds` holds any wait. Starting a wait opens or
 * reuses the dialog. Finishing the last one leaves it up until the next enter-frame event, which
 * checks the map again before closing.
 */
#include "game/hud/HudManager.h"

#include "game/Debug.h"
#include "game/Globals.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/dialog/Dialog.h"
#include "platform/display/Stage.h"

namespace driftkin {
namespace {

std::map<std::string, int> s_LoadingIds;
Ref<Dialog> s_LoadingDialog;

void logPending(const char* operation, const std::string& loadingId) {
    std::string pending;
    for (const auto& [id, count] : s_LoadingIds) pending += fmt::format("{}(x{}) ", id, count);
    Debug::log(fmt::format("{}({}) -> '{}'", operation, loadingId, pending));
}

void createLoadingDialog() {
    // `DialogManager::closeAll` may have closed the one that is held.
    if (!s_LoadingDialog || s_LoadingDialog->isClosed()) s_LoadingDialog = HudCreationManager::courtesyLoadingDialog();
}

void closeLoadingDialog() {
    // The static is emptied before `close` runs, so a `startLoading` reached from there creates a
    // new dialog and its reference is kept.
    if (const Ref<Dialog> dialog = std::exchange(s_LoadingDialog, nullptr)) dialog->close();
}

void updateLoadingDialog() {
    // Removing itself first makes the listener run once per request to close.
    Globals::nativeStage->removeEventListener(Event::ENTER_FRAME, &updateLoadingDialog);
    // A wait started since the request keeps the same dialog open.
    if (s_LoadingIds.empty()) closeLoadingDialog();
}

/// Waiting a frame keeps the dialog from flickering between one request and the next.
void closeOnNextFrame() {
    Globals::nativeStage->addEventListener(Event::ENTER_FRAME, &updateLoadingDialog);
}

}  // namespace

void HudManager::startLoading(const std::string& loadingId, bool refCountThisLoadingId) {
    createLoadingDialog();
    int& count = s_LoadingIds[loadingId];
    // Three counted starts of one name give 3 and need three calls of `doneLoading`; three
    // uncounted ones stay at 1.
    if (refCountThisLoadingId || count == 0) ++count;
    logPending("startLoading", loadingId);
}

void HudManager::doneLoading(const std::string& loadingId) {
    const auto pending = s_LoadingIds.find(loadingId);
    if (pending == s_LoadingIds.end()) return;
    if (--pending->second <= 0) s_LoadingIds.erase(pending);
    logPending("doneLoading", loadingId);
    if (s_LoadingIds.empty()) closeOnNextFrame();
}

void HudManager::doneLoadingHard() {
    s_LoadingIds.clear();
    closeOnNextFrame();
}

void HudManager::resetLoading() {
    s_LoadingIds.clear();
    Debug::log("HudManager.resetLoading()");
    // A close still due on the next frame then finds no dialog and does nothing.
    closeLoadingDialog();
}

std::vector<std::string> HudManager::pendingLoadings() {
    std::vector<std::string> names;
    for (const auto& [id, count] : s_LoadingIds) names.push_back(id);
    return names;
}

}  // namespace driftkin
