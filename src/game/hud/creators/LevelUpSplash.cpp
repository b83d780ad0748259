#include "game/hud/creators/Creators.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/util/TextUtils.h"
#include "engine/util/Utils.h"
#include "game/Globals.h"
#include "game/hud/dialog/missions/LevelUpDialog.h"
#include "game/player/OverCapNotice.h"
#include "game/player/Player.h"
#include "game/screen/Game.h"
#include "managers/data/LocalizationManager.h"
#include "managers/data/Macro.h"
#include "managers/network/TimeManager.h"
#include "platform/core/Numbers.h"
#include "platform/display/Stage.h"
#include "platform/display/SymbolLibrary.h"
#include "platform/display/TextField.h"

namespace driftkin {
namespace {

constexpr int kSplashMinSeconds = 1;
constexpr int kSplashMaxSeconds = 3;

Ref<display::MovieClip> s_LevelUpDisplay;
/// When the splash came on screen, on the game's own clock: the server's clock can leap forward when a reply sets it
/// right (as the first replies after a slow start do), which would end a splash that was hardly seen.
std::int64_t s_LevelTriggerTime = 0;
/// A level was gained while a battle's results were shown; its splash comes when they close.
bool s_HeldForBattleResults = false;
/// The level-up window being read when a later level came: that level's splash waits for it to close rather than
/// cover its words, as a battle and then its rewards can bring two levels one after the other.
Weak<Dialog> s_HeldBehindPanel;
/// A level that the splash stands for: what a full storage lost of its payout, and whether a level-up dialog tells
/// that loss. The splash's seconds are too few to read a loss by, so a notice that waits for the player tells, once
/// the splash has gone, what no dialog tells.
struct SplashLevel {
    int level = 0;
    int lost = 0;
    bool lossTold = false;
};
/// Oldest first. A level taken back leaves it, and with it its payout and what that lost.
std::vector<SplashLevel> s_Levels;

/// The newest of the splash's levels.
int newestLevel() {
    return s_Levels.empty() ? 0 : s_Levels.back().level;
}

Ref<display::MovieClip> createSplash() {
    const auto splash = display::createSymbol("PlayerLevelUpMC");
    splash->getChildByName<display::MovieClip>("rays")->gotoAndStop(1);
    splash->setScale(Globals::s_GlobalScale);
    splash->setPosition((Globals::nativeStage->stageWidth() - splash->width()) / 2,
                        (Globals::nativeStage->stageHeight() - splash->height()) / 2);

    display::TextField& caption = *splash->getChildByName<display::TextField>("nonsense");
    caption.setText(LocalizationManager::msg(caption.text()));
    TextUtils::selectWhichTextFormatForTextField(caption.text(), caption);
    TextUtils::resizeTextToTextfield(caption);
    return splash;
}

/// The lunar that each new level put into the storage, which reaches it unseen otherwise: levels gained while one
/// splash stands or waits show on it together.
void showPayout(display::MovieClip& splash) {
    int kept = 0;
    for (const SplashLevel& level : s_Levels) kept += std::max(Macro::currencyPayoutPerLevelUp() - level.lost, 0);
    if (const auto gain = splash.getChildByName<display::TextField>("lunarGain")) {
        gain->setText("+" + Utils::numberWithCommas(kept));
    }
}

/// Adds the level just gained, with what the storage could not take of its payout, to the splash.
void countLevel(int lost) {
    s_Levels.push_back({.level = Player::player ? Player::player->level() : 0, .lost = lost});
}

/// The loss that no level-up dialog tells, in the game's notice of lost lunar; told once.
void tellUntoldLoss() {
    int brought = 0;
    int lost = 0;
    for (SplashLevel& level : s_Levels) {
        if (std::exchange(level.lossTold, true)) continue;
        brought += Macro::currencyPayoutPerLevelUp();
        lost += level.lost;
    }
    if (lost > 0 && Player::player) tellLunarLost(*Player::player, brought, lost);
}

bool isSplashShown() {
    return s_LevelUpDisplay && s_LevelUpDisplay->parent();
}

/// Whole seconds on the game's own clock from the splash's start to now.
int secondsShown() {
    const auto wholeSeconds = [](std::int64_t millis) { return roundHalfUp(static_cast<double>(millis) / 1000); };
    return toInt(wholeSeconds(TimeManager::getTime()) - wholeSeconds(s_LevelTriggerTime));
}

/// A tap ends the splash once it has stood a full second. Counted in whole seconds, as the timeout is, a tap that
/// fell just past the next half second would end it a moment after it came, as a player tapping along often does.
void onClick() {
    if (TimeManager::timeSinceInSecs(s_LevelTriggerTime) >= kSplashMinSeconds) removeLevelUpSplash();
}

void onTick() {
    if (secondsShown() >= kSplashMaxSeconds) removeLevelUpSplash();
}

/// The level-up window on top of the dialogs, unless it is closing.
Ref<LevelUpDialog> levelUpPanelOnTop() {
    const auto panel = refCast<LevelUpDialog>(DialogManager::getActive());
    return panel && !panel->isClosed() ? panel : nullptr;
}

void onDialogSetActive();

void takeSplashOffScreen() {
    s_LevelUpDisplay->removeFromParent();
    Globals::nativeStage->removeEventListener(display::MouseEvent::kClick, &onClick);
    TimeManager::secondTimer().removeEventListener(TimeManager::kEventTimer, &onTick);
    DialogManager::removeEventListener(DialogManager::kEventTypeDialogSetActive, &onDialogSetActive);
}

void showOrWait();

/// The splash comes once the window it waited for has closed, unless the next level's window then takes its place.
void onHeldBehindPanelClosed(const Dialog* panel) {
    if (!s_HeldBehindPanel || s_HeldBehindPanel.get() != panel) return;
    s_HeldBehindPanel.reset();
    showOrWait();
}

/// A level-up window in front of the splash: the window of the splash's own level, or of a later one, tells the
/// level and its lunar, and takes the splash's place; an earlier level's window is read first, the splash after it.
/// Answers whether the splash yielded.
bool yieldToLevelUpPanel() {
    const auto panel = levelUpPanelOnTop();
    if (!panel) return false;
    if (panel->level() >= newestLevel()) {
        removeLevelUpSplash();
        return true;
    }
    if (isSplashShown()) takeSplashOffScreen();
    s_HeldBehindPanel = Weak<Dialog>(panel.get());
    DialogManager::whenClosed(panel, [closing = panel.get()] { onHeldBehindPanelClosed(closing); });
    return true;
}

void onDialogSetActive() {
    if (isSplashShown()) yieldToLevelUpPanel();
}

void putSplashOnScreen() {
    if (isSplashShown()) return;
    if (!s_LevelUpDisplay) s_LevelUpDisplay = createSplash();
    showPayout(*s_LevelUpDisplay);
    s_LevelTriggerTime = TimeManager::getTime();
    Globals::nativeOverlay->addChild(s_LevelUpDisplay);
    Globals::nativeStage->addEventListener(display::MouseEvent::kClick, &onClick);
    TimeManager::secondTimer().addEventListener(TimeManager::kEventTimer, &onTick);
    DialogManager::addEventListener(DialogManager::kEventTypeDialogSetActive, &onDialogSetActive);
}

void showOrWait() {
    if (!yieldToLevelUpPanel()) putSplashOnScreen();
}

}  // namespace

void removeLevelUpSplash() {
    const bool held = static_cast<bool>(std::exchange(s_HeldBehindPanel, nullptr));
    if (!isSplashShown() && !held) return;
    if (isSplashShown()) takeSplashOffScreen();
    tellUntoldLoss();
}

void levelUpLossToldByDialog() {
    if (!s_Levels.empty()) s_Levels.back().lossTold = true;
}

void forgetSplashLevelsAbove(int level) {
    if (newestLevel() <= level) return;
    std::erase_if(s_Levels, [level](const SplashLevel& splashLevel) { return splashLevel.level > level; });
    if (!s_Levels.empty()) {
        if (isSplashShown()) showPayout(*s_LevelUpDisplay);
        return;
    }
    s_HeldForBattleResults = false;
    s_HeldBehindPanel.reset();
    if (isSplashShown()) takeSplashOffScreen();
}

void HudCreationManager::showPlayerLevelUpSplash() {
    const int lost = Player::player ? Player::player->lastLevelPayoutLost() : 0;
    const bool atTheResults = Game::gameMode() == GAME_MODE_END_OF_BATTLE;
    // A level that comes while a splash stands or waits joins it.
    if (isSplashShown() || s_HeldForBattleResults || s_HeldBehindPanel) {
        countLevel(lost);
        if (isSplashShown()) showPayout(*s_LevelUpDisplay);
        // The game can leave the results without closing them, as when it loads afresh after standing idle on them;
        // a splash held for them would hold every later level's too, so it shows now, with this level.
        if (s_HeldForBattleResults && !atTheResults) showLevelUpSplashHeldForBattleResults();
        return;
    }
    s_Levels.clear();
    countLevel(lost);
    if (atTheResults) {
        s_HeldForBattleResults = true;
        return;
    }
    showOrWait();
}

void HudCreationManager::showLevelUpSplashHeldForBattleResults() {
    if (std::exchange(s_HeldForBattleResults, false)) showOrWait();
}

}  // namespace driftkin
