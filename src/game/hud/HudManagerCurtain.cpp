/*
 * Fades a black shape over the stage, runs the held functions behind it and fades it out again.
 * `onTransitionHudElements` queues a function and a key, and the enter-frame listener then moves
 * the state from down through places to up. Input stays blocked from `addCurtain` until
 * `cleanupCurtainCall`. The keys are counted, and the curtain lifts only when none is left.
 */
#include "game/hud/HudManager.h"

#include "engine/input/InputManager.h"
#include "game/Globals.h"
#include "game/hud/HudEvent.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"

namespace driftkin {
namespace {

enum CurtainState : int { kCurtainStateDown = 0, kCurtainStatePlaces = 1, kCurtainStateUp = 3 };

constexpr int kFadeFrames = HudManager::kCurtainSpeed;

Ref<display::Shape> s_TheCurtain;
CurtainState s_CurtainState = kCurtainStateDown;
int s_CurtainTimer = 0;
std::map<std::string, int> s_CurtainKeys;
std::deque<Callback<void()>> s_InitHoldFunctions;

void enterState(CurtainState state, int timer = 0) {
    s_CurtainState = state;
    s_CurtainTimer = timer;
}

void advanceToPlaces() {
    s_TheCurtain->setAlpha(1);
    enterState(kCurtainStatePlaces);
    s_CurtainKeys.erase(HudManager::kCurtainKeyCurtainsDown);
    // A function may ask for another transition. Its new function then runs in this same loop, and
    // the state goes back to down, where a second pass releases the default key it added.
    while (!s_InitHoldFunctions.empty()) {
        const Callback<void()> function = std::move(s_InitHoldFunctions.front());
        s_InitHoldFunctions.pop_front();
        if (function) function();
    }
}

void curtainsDown() {
    // With 4 fade frames, timers 0 to 4 give alpha 0, 0.25, 0.5, 0.75 and 1; timer 5 moves on.
    if (s_CurtainTimer > kFadeFrames) return advanceToPlaces();
    s_TheCurtain->setAlpha(static_cast<double>(s_CurtainTimer) / kFadeFrames);
}

void places() {
    if (s_CurtainKeys.empty() && s_CurtainTimer >= HudManager::kCurtainPlacesSpeed) enterState(kCurtainStateUp);
}

void curtainsUp() {
    if (s_CurtainTimer > kFadeFrames) {
        // Must come before the cleanup, whose event may start a new transition; set afterwards, it
        // would overwrite that transition's state.
        enterState(kCurtainStatePlaces);
        HudManager::cleanupCurtainCall();
    } else {
        s_TheCurtain->setAlpha(static_cast<double>(kFadeFrames - s_CurtainTimer) / kFadeFrames);
    }
}

void curtainStateMachine() {
    switch (s_CurtainState) {
        case kCurtainStateDown: curtainsDown(); break;
        case kCurtainStatePlaces: places(); break;
        case kCurtainStateUp: curtainsUp(); break;
    }
    // Also runs after a state change, so a state entered from within the machine sees its first
    // frame with timer 1.
    ++s_CurtainTimer;
}

void addCurtain() {
    display::Stage& stage = *Globals::nativeStage;
    if (!s_TheCurtain) {
        s_TheCurtain = make<display::Shape>();
        s_TheCurtain->setName("The Curtain");
        s_TheCurtain->graphics().beginFill(0x000000);
        s_TheCurtain->graphics().drawRect(0, 0, stage.stageWidth(), stage.stageHeight());
    }
    s_TheCurtain->setAlpha(1);
    stage.addChild(s_TheCurtain);
    InputManager::blockAllInput();
    stage.addEventListener(Event::ENTER_FRAME, &curtainStateMachine);
    enterState(kCurtainStateDown);
}

}  // namespace

void HudManager::onTransitionHudElements(Callback<void()> initFunction, const std::string& unlockKey) {
    if (!s_TheCurtain || !s_TheCurtain->parent()) addCurtain();
    s_InitHoldFunctions.push_back(std::move(initFunction));
    ++s_CurtainKeys[unlockKey];
    // Restarts near the end of the fade: from timer 3, alpha goes 0.75, then 1, and then the
    // functions run.
    if (s_CurtainState != kCurtainStateDown) enterState(kCurtainStateDown, kFadeFrames - 1);
}

void HudManager::unlockTransitionHudElements(const std::string& unlockKey) {
    const auto held = s_CurtainKeys.find(unlockKey);
    // A key taken twice needs two releases; an unknown key is ignored.
    if (held != s_CurtainKeys.end() && --held->second <= 0) s_CurtainKeys.erase(held);
}

void HudManager::cleanupCurtainCall() {
    if (s_TheCurtain) s_TheCurtain->removeFromParent();
    InputManager::unblockAllInput();
    Globals::nativeStage->removeEventListener(Event::ENTER_FRAME, &curtainStateMachine);
    // Sent last, so that a listener can put up a new curtain without this cleanup removing it or
    // unblocking its input.
    Globals::nativeStage->dispatchEvent(HudEvent(kFinishHudTransition));
}

}  // namespace driftkin
