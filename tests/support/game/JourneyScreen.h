#pragma once

#include "game/hud/FingerReach.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/dialog/Dialog.h"
#include "managers/DialogManager.h"
#include "support/game/Journey.h"

namespace driftkin {
class HudElement;
class MainHud;
class Playfield;
}  // namespace driftkin

/// What the journey driver sees of the screen, shared by its steps.
namespace driftkin::test::journey {

/// After a tap: time enough for what it starts and for the next button to take a tap.
constexpr std::int64_t kTapPauseMillis = ButtonElement::kClickSpamTime + 300;
constexpr int kMostDismissedDialogs = 8;
/// Time enough for the game to send its pending changes.
constexpr std::int64_t kUploadMillis = 5000;
/// Drags that may be needed to bring something into view before it counts as out of reach.
constexpr int kMostDrags = 10;

using reach::centreOf;
using reach::frontScreens;
using reach::isUnder;
using reach::shown;
/// Throws when no homeworld is shown.
Ref<Playfield> playfield();
Ref<MainHud> mainHud();
/// The building's action bar is shown.
bool isSelected(const Tile& tile);
/// What stands in front, for the messages of a step that fails.
std::string frontName();

/// The dialog of that class, once the notices that stand in front of it (tutorial texts, missions done, level-ups)
/// are sent away with the back key, as a player does once they are read.
template <class T>
Ref<T> frontDialog(const std::string& what) {
    for (int notice = 0; notice <= kMostDismissedDialogs; ++notice) {
        if (const auto dialog = refCast<T>(DialogManager::getActive())) return dialog;
        const bool queued = std::ranges::any_of(DialogManager::queuedDialogs(), [](const Ref<Dialog>& dialog) {
            return refCast<T>(dialog) && !dialog->isClosed();
        });
        if (!queued) break;
        DialogManager::onAndroidBackButton();
        Journey::runFor(kTapPauseMillis);
    }
    throw std::runtime_error(fmt::format("{} expected in front, but {} is", what, frontName()));
}

}  // namespace driftkin::test::journey
