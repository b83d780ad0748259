/*
 * Runs two notice dialogs that a done button closes: one shows a picture whose file name comes
 * from a tutorial tag, the other a title, a text and a challenge's reward. Both publish their
 * values before the base initialisation and withdraw them before the base cleanup.
 */
#include "game/hud/dialog/alliances/ChallengeNotices.h"

#include "engine/util/Utils.h"
#include "engine/vo/FilenameTagVO.h"
#include "managers/alliances/ChallengeStateVO.h"
#include "managers/tutorial/TutorialManager.h"
#include "managers/tutorial/TutorialTag.h"

namespace driftkin {
namespace {

constexpr char kDoneButton[] = "DoneButtonMC";

}  // namespace

// ---- Registration is open ----

void ChallengeAnnounceDialog::start() {
    Dialog::start();
    bindButton(kDoneButton, &ChallengeAnnounceDialog::close);
}

void ChallengeAnnounceDialog::initVariablesInternal() {
    publishPicture();
    Dialog::initVariablesInternal();
}

void ChallengeAnnounceDialog::updateDisplayInternal() {
    // Looking the file up again on each update lets a tag or file name that turned up after the
    // start still take effect.
    publishPicture();
    Dialog::updateDisplayInternal();
}

void ChallengeAnnounceDialog::publishPicture() {
    const Ref<TutorialDialogTag> tutorial = TutorialManager::getTutorialDialog(kPictureTutorialDialog);
    // Either the tag or its file name may be missing; the value is published all the same.
    const std::string file = tutorial && tutorial->m_Filename ? tutorial->m_Filename->getFilename() : "";
    addVariable(file, kValueFilename);
}

void ChallengeAnnounceDialog::cleanupInternal() {
    removeVariable(kValueFilename);
    Dialog::cleanupInternal();
}

// ---- The challenge has begun ----

BeginChallengeDialog::BeginChallengeDialog(std::string title, std::string info, ChallengeStateVO& challenge)
    : Dialog(kSymbol, kFlags), m_Title(std::move(title)), m_Info(std::move(info)), m_Challenge(&challenge) {}

void BeginChallengeDialog::describe(Members<BeginChallengeDialog>& m) {
    m.getter("infoTitle", &BeginChallengeDialog::infoTitle)
        .getter("infoText", &BeginChallengeDialog::infoText)
        .getter("lunarRewards", &BeginChallengeDialog::lunarRewards);
}

std::string BeginChallengeDialog::lunarRewards() const {
    // Without a challenge the reward counts as 0.
    return Utils::numberWithCommas(m_Challenge ? m_Challenge->m_RewardLunarPool : 0);
}

void BeginChallengeDialog::start() {
    Dialog::start();
    bindButton(kDoneButton, &BeginChallengeDialog::close);
}

void BeginChallengeDialog::initVariablesInternal() {
    // The dialog publishes itself, which makes the getters registered in `describe` reachable
    // through this value under the names given there.
    addVariable(this, kValueInfo);
    addVariable(m_Challenge, kValueChallenge);
    Dialog::initVariablesInternal();
}

void BeginChallengeDialog::cleanupInternal() {
    removeVariable(kValueInfo);
    removeVariable(kValueChallenge);
    Dialog::cleanupInternal();
}

}  // namespace driftkin
