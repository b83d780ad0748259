#include "game/hud/creators/Creators.h"

#include "engine/util/TextUtils.h"
#include "game/Globals.h"
#include "game/hud/dialog/missions/LevelUpDialog.h"
#include "game/screen/Game.h"
#include "managers/data/LocalizationManager.h"
#include "managers/network/TimeManager.h"
#include "platform/display/Stage.h"
#include "platform/display/SymbolLibrary.h"
#include "platform/display/TextField.h"

namespace driftkin {
namespace {

constexpr int kSplashMinSeconds = 1;
constexpr int kSplashMaxSeconds = 3;

Ref<display::MovieClip> s_LevelUpDisplay;
double s_LevelTriggerTime = 0;
/// A level was gained while a battle's results were shown; its splash comes when they close.
bool s_HeldForBattleResults = false;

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

/// The lunar that each new level pays, which reaches the storage unseen otherwise.
void showPayout(display::MovieClip& splash) {
    if (const auto gain = splash.getChildByName<display::TextField>("lunarGain")) {
        gain->setText(LevelUpDialog::payoutText());
    }
}

bool isSplashShown() {
    return s_LevelUpDisplay && s_LevelUpDisplay->parent();
}

void onClick() {
    if (TimeManager::timeSinceSTS(s_LevelTriggerTime) >= kSplashMinSeconds) removeLevelUpSplash();
}

void onTick() {
    if (TimeManager::timeSinceSTS(s_LevelTriggerTime) >= kSplashMaxSeconds) removeLevelUpSplash();
}

void putSplashOnScreen() {
    if (isSplashShown()) return;
    if (!s_LevelUpDisplay) s_LevelUpDisplay = createSplash();
    showPayout(*s_LevelUpDisplay);
    s_LevelTriggerTime = TimeManager::getServerTime();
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
}

void HudCreationManager::showPlayerLevelUpSplash() {
    if (Game::gameMode() == GAME_MODE_END_OF_BATTLE) {
        s_HeldForBattleResults = true;
        return;
    }
    putSplashOnScreen();
}

void HudCreationManager::showLevelUpSplashHeldForBattleResults() {
    if (std::exchange(s_HeldForBattleResults, false)) putSplashOnScreen();
}

}  // namespace driftkin
