/*
 * Builds the main HUD, opens the common notices and questions, and runs the loading screen. Dialog
 * creators hand the dialog back to the caller, except for the fuel notice, which returns nothing.
 * One loading screen is held at file scope from the first show until it is dismissed; hiding
 * merely takes it off its layer. `init` has to run before the fuel notice opens, or the notice
 * gets keys instead of words.
 */
#include "game/hud/HudCreationManager.h"

#include "engine/display/NativeDisplay.h"
#include "engine/playfield/Playfield.h"
#include "game/Globals.h"
#include "game/hud/creators/Creators.h"
#include "game/hud/dialog/ConfirmationDialogSimple.h"
#include "game/hud/dialog/CourtesyLoadingDialog.h"
#include "game/hud/dialog/InfoDialog.h"
#include "game/hud/main/FirstTimePlayerInitialLoadingScreen.h"
#include "game/hud/main/MainHud.h"
#include "game/screen/Game.h"
#include "managers/data/LocalizationManager.h"
#include "platform/desktop/ExternalAddress.h"

namespace driftkin {
namespace {

/// Keys until `init` has localized them.
std::string kNoFuelTitle = "infodialog_22_title";
std::string kNoFuelInfo = "infodialog_33_info";
Ref<LoadingScreen> m_LoadingScreen;

// The member pointer lets the hard and the soft variant share these checks. The HUD and the
// playfield are tested separately, so one is still cleared when the other does not exist.
void clearSelection(void (MainHud::*clearTarget)()) {
    const auto game = Game::getInstance();
    if (!game) return;
    if (game->m_MainHud) std::invoke(clearTarget, *game->m_MainHud);
    if (game->playfield) game->playfield->clearPlayfieldInterations();
}

}  // namespace

void clearSelectionHard() {
    clearSelection(&MainHud::clearTargetTileHard);
}

void clearSelectionSoft() {
    clearSelection(&MainHud::clearTargetTile);
}

// Takes localization keys, whereas `infoDialog` takes finished texts.
Ref<Dialog> openNotice(const std::string& titleKey, const std::string& infoKey) {
    return HudCreationManager::infoDialog(LocalizationManager::msg(titleKey), LocalizationManager::msg(infoKey));
}

// Overwrites each key with its text in place, so it is meant to run once: a second call would look
// up the text as a key.
void HudCreationManager::init() {
    kNoFuelTitle = LocalizationManager::msg(kNoFuelTitle);
    kNoFuelInfo = LocalizationManager::msg(kNoFuelInfo);
}

// ---- The main HUD and the loading screen ----

Ref<MainHud> HudCreationManager::mainHud() {
    return make<MainHud>();
}

// The flag counts only when no screen is held: a hidden one is shown again, whatever its kind.
// Index 0 puts it beneath anything else on that layer.
void HudCreationManager::showLoadingScreen(bool firstTimePlayerInitialLoadingScreen) {
    if (!NativeDisplay::getInstance()) return;
    if (!m_LoadingScreen && firstTimePlayerInitialLoadingScreen) {
        m_LoadingScreen = make<FirstTimePlayerInitialLoadingScreen>();
    } else if (!m_LoadingScreen) {
        m_LoadingScreen = make<LoadingScreen>();
    }
    NativeDisplay::getInstance()
        ->resolveClip(NativeDisplay::kLayerLoadingUi)
        ->addChildAt(m_LoadingScreen->getDisplay(), 0);
}

void HudCreationManager::hideLoadingScreen() {
    if (m_LoadingScreen) m_LoadingScreen->getDisplay()->removeFromParent();
}

void HudCreationManager::updateLoadingScreen() {
    if (m_LoadingScreen) m_LoadingScreen->frameUpdateDisplayRecursive();
}

// Having no screen counts as done, so a caller that waits on this is not held up after a
// dismissal.
bool HudCreationManager::isLoadingScreenDone() {
    return !m_LoadingScreen || m_LoadingScreen->isDone();
}

void HudCreationManager::dismissLoadingScreen() {
    hideLoadingScreen();
    // The static is emptied before `close` runs, so code that `close` sets off finds no screen
    // held, and the next show makes a new one.
    if (const auto screen = std::exchange(m_LoadingScreen, nullptr)) screen->close();
}

// ---- Notices and common questions ----

Ref<Dialog> HudCreationManager::infoDialog(const std::string& titleText, const std::string& infoText) {
    return openDialog<InfoDialog>(titleText, infoText);
}

Ref<Dialog> HudCreationManager::homeworldInfoDialog(const std::string& titleText, const std::string& infoText) {
    const auto dialog = make<InfoDialog>(titleText, infoText);
    // Set before the push, so that the queue never holds the dialog without it.
    dialog->m_DialogFlag |= kDialogFlagHomeworldOnly;
    DialogManager::pushDialog(*dialog);
    return dialog;
}

// Only the title is looked up; `info` is passed on as given.
Ref<Dialog> HudCreationManager::errorDialog(const std::string& info, bool chatWindowExtended) {
    return openDialog<InfoDialog>(LocalizationManager::msg("error"), info, chatWindowExtended);
}

void HudCreationManager::showNoFuelDialog() {
    infoDialog(kNoFuelTitle, kNoFuelInfo);
}

Ref<Dialog> HudCreationManager::courtesyLoadingDialog() {
    return openDialog<CourtesyLoadingDialog>();
}

Ref<Dialog> HudCreationManager::confirmationDialogSimple(ConfirmationCallback callback,
                                                         const ConfirmationOptions& options) {
    return openDialog<ConfirmationDialogSimple>(std::move(callback), options);
}

void HudCreationManager::openExternalUrlEvent() {
    ExternalAddress::open(Globals::getStorePageUrl());
}

}  // namespace driftkin
