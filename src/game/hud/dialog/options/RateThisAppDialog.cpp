/*
 * Offers two answers, rating the game or writing a feedback mail, and reports each click as a
 * statistics event. Either answer also stores the current build identifier on the player through
 * keepAnswer(). Of the two handlers only onRate() closes the dialog, and closing sends an event of
 * its own.
 */
#include "game/hud/dialog/options/RateThisAppDialog.h"

#include "game/Globals.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/dialog/options/SupportMail.h"
#include "game/player/Player.h"
#include "managers/data/LocalizationManager.h"
#include "managers/social/SocialShareManager.h"
#include "managers/telemetry/StatsManager.h"

namespace driftkin {
namespace {

constexpr char kFeedbackSubject[] = "Feedback";
constexpr char kFeedbackIntro[] = "do_not_share_email";
constexpr char kRule[] = "-----";

}  // namespace

RateThisAppDialog::RateThisAppDialog() : Dialog(kSymbol, kFlags) {}

void RateThisAppDialog::start() {
    Dialog::start();
    bindButton(kRateButton, &RateThisAppDialog::onRate);
    // The child is named NoThanksButtonMC, but a click on it starts a mail rather than merely
    // declining.
    bindButton(kFeedbackButton, &RateThisAppDialog::onFeedback);
}

std::string RateThisAppDialog::feedbackBody() {
    return LocalizationManager::msg(kFeedbackIntro) + "\n\n\n" + kRule +
           LocalizationManager::msg(SupportMail::kGameInformation) + kRule + "\n" + SupportMail::buildAndPlayerLines();
}

void RateThisAppDialog::sendClick(const std::string& click) {
    StatsManager::event(kStatEvent, {{"click", click}});
}

void RateThisAppDialog::keepAnswer() {
    Player::player->setNewRateAppLastVersion(Globals::s_BuildIdentifier);
}

void RateThisAppDialog::onRate() {
    HudCreationManager::openExternalUrlEvent();
    keepAnswer();
    sendClick("rate");
    close();
}

void RateThisAppDialog::onFeedback() {
    // Without a support address SupportMail::write opens the help page instead; the answer is kept
    // and "feedback" is sent all the same.
    SupportMail::write(LocalizationManager::msg(kFeedbackSubject), feedbackBody());
    keepAnswer();
    sendClick("feedback");
}

void RateThisAppDialog::closeInternal() {
    // After a click on the rate button this event comes second, because onRate() sends "rate"
    // before it calls close().
    sendClick("close");
    Dialog::closeInternal();
}

void RateThisAppDialog::cleanupInternal() {
    for (const char* name : {kRateButton, kFeedbackButton}) {
        if (const auto button = findChild<ButtonElement>(name)) button->removeClickFunction();
    }
    Dialog::cleanupInternal();
}

}  // namespace driftkin
