#include "game/hud/creators/Creators.h"

#include <algorithm>
#include <utility>

#include "engine/util/TextUtils.h"
#include "engine/util/Utils.h"
#include "game/Globals.h"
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
/// The levels that the splash stands for, and what a full storage lost of their payouts.
int s_Levels = 0;
int s_PayoutLost = 0;
/// The part of those payouts, and of what they lost, that no level-up dialog tells: the splash's seconds are too few
/// to read a loss by, so a notice that waits for the player tells it once the splash has gone.
struct UntoldLoss {
    int brought = 0;
    int lost = 0;
};
UntoldLoss s_Untold;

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
    const int payout = s_Levels * Macro::currencyPayoutPerLevelUp();
    if (const auto gain = splash.getChildByName<display::TextField>("lunarGain")) {
        gain->setText("+" + Utils::numberWithCommas(std::max(payout - s_PayoutLost, 0)));
    }
}

/// Adds a level's payout, and what of it the storage could not take, to the splash's figures.
void countLevel(int lost) {
    ++s_Levels;
    s_PayoutLost += lost;
    s_Untold.brought += Macro::currencyPayoutPerLevelUp();
    s_Untold.lost += lost;
}

/// The loss that no level-up dialog tells, in the game's notice of lost lunar.
void tellUntoldLoss() {
    const UntoldLoss untold = std::exchange(s_Untold, {});
    if (untold.lost > 0 && Player::player) tellLunarLost(*Player::player, untold.brought, untold.lost);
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

void putSplashOnScreen() {
    if (isSplashShown()) return;
    if (!s_LevelUpDisplay) s_LevelUpDisplay = createSplash();
    showPayout(*s_LevelUpDisplay);
    s_LevelTriggerTime = TimeManager::getTime();
    Globals::nativeOverlay->addChild(s_LevelUpDisplay);
    Globals::nativeStage->addEventListener(display::MouseEvent::kClick, &onClick);
    TimeManager::secondTimer().addEventListener(TimeManager::kEventTimer, &onTick);
}

}  // namespace

void removeLevelUpSplash() {
    if (!isSplashShown()) return;
    s_LevelUpDisplay->removeFromParent();
    Globals::nativeStage->removeEventListener(display::MouseEvent::kClick, &onClick);
    TimeManager::secondTimer().removeEventListener(TimeManager::kEventTimer, &onTick);
    tellUntoldLoss();
}

void levelUpLossToldByDialog() {
    const int lost = Player::player ? Player::player->lastLevelPayoutLost() : 0;
    s_Untold.brought = std::max(s_Untold.brought - Macro::currencyPayoutPerLevelUp(), 0);
    s_Untold.lost = std::max(s_Untold.lost - lost, 0);
}

void HudCreationManager::showPlayerLevelUpSplash() {
    const int lost = Player::player ? Player::player->lastLevelPayoutLost() : 0;
    const bool atTheResults = Game::gameMode() == GAME_MODE_END_OF_BATTLE;
    // A level that comes while a splash stands or waits joins it.
    if (isSplashShown() || s_HeldForBattleResults) {
        countLevel(lost);
        if (isSplashShown()) showPayout(*s_LevelUpDisplay);
        // The game can leave the results without closing them, as when it loads afresh after standing idle on them;
        // a splash held for them would hold every later level's too, so it shows now, with this level.
        if (s_HeldForBattleResults && !atTheResults) showLevelUpSplashHeldForBattleResults();
        return;
    }
    s_Levels = 0;
    s_PayoutLost = 0;
    s_Untold = {};
    countLevel(lost);
    if (atTheResults) {
        s_HeldForBattleResults = true;
        return;
    }
    putSplashOnScreen();
}

void HudCreationManager::showLevelUpSplashHeldForBattleResults() {
    if (std::exchange(s_HeldForBattleResults, false)) putSplashOnScreen();
}

}  // namespace driftkin
