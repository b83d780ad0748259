/*
 * Publishes the moment of the next alliance challenge and a digit count to the text child that
 * draws the countdown, and withdraws both on cleanup.
 */
#include "game/hud/dialog/alliances/AllianceChallengeButton.h"

#include "game/hud/HudValueNames.h"
#include "managers/alliances/AllianceManager.h"
#include "managers/network/TimeManager.h"

namespace driftkin {

void AllianceChallengeButton::initVariablesInternal() {
    // With server time 1000 and 60 left, the published moment is 1060.
    const double start = TimeManager::getServerTime() + AllianceManager::getTimeToNextChallenge();
    addVariable(start, kValueTimeRemaining, kTimeText);
    addVariable(kTimeDigits, kValueTimeRemainingDigits, kTimeText);
    ButtonElement::initVariablesInternal();
}

void AllianceChallengeButton::cleanupInternal() {
    removeVariable(kValueTimeRemaining, kTimeText);
    removeVariable(kValueTimeRemainingDigits, kTimeText);
    ButtonElement::cleanupInternal();
}

}  // namespace driftkin
