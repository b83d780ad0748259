/*
 * Lets the player switch music, sound and the social login, and leads to support mail,
 * achievements and help. start() copies the player's mute settings into members and sets the
 * toggles from them; the music and sound handlers then change the member, the toggle and the
 * player's setting together. The social toggle's current state is read from the button itself.
 * closeInternal() unbinds the buttons that start() bound, and mail and help go through
 * SupportMail.
 */
#include "game/hud/dialog/options/GameOptionsDialog.h"

#include "game/Debug.h"
#include "game/Globals.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/buttons/ToggleOnOffButton.h"
#include "game/hud/dialog/options/SupportMail.h"
#include "game/player/Player.h"
#include "game/screen/Game.h"
#include "managers/data/LocalizationManager.h"
#include "managers/social/FacebookManager.h"
#include "managers/social/GameCenterManager.h"
#include "managers/social/ReferralManager.h"
#include "managers/social/SocialShareManager.h"
#include "managers/tutorial/TutorialManager.h"
#include "platform/desktop/ExternalAddress.h"
#include "platform/display/DisplayObjectContainer.h"

namespace driftkin {
namespace {

constexpr char kSupportSubject[] = "support request";
constexpr char kSupportBody[] = "support body";
constexpr char kRule[] = "----------";

}  // namespace

GameOptionsDialog::GameOptionsDialog() : Dialog(kSymbol, 0) {}

void GameOptionsDialog::describe(Members<GameOptionsDialog>& m) {
    m.getter("referralCode", &GameOptionsDialog::referralCode);
}

std::string GameOptionsDialog::referralCode() const {
    return ReferralManager::getFormattedReferralCode();
}

std::string GameOptionsDialog::supportBody() {
    // The three line breaks leave room for the player's own words. Below it come the rule, the
    // localized kGameInformation text and the rule again on one line, then "Build: ..." and "Id:
    // ..." on lines of their own.
    return LocalizationManager::msg(kSupportBody) + "\n\n\n" + kRule +
           LocalizationManager::msg(SupportMail::kGameInformation) + kRule + "\n" + SupportMail::buildAndPlayerLines();
}

void GameOptionsDialog::initVariablesInternal() {
    // Registered under kValueInfo, the key by which cleanupInternal() removes it again.
    addVariable(this, kValueInfo);
    Dialog::initVariablesInternal();
}

void GameOptionsDialog::start() {
    Dialog::start();
    // Needs Player::player to be set, since start() and both mute handlers read through it.
    m_MusicMuted = Player::player->getMutedMusic();
    m_SoundMuted = Player::player->getMutedSound();
    m_SocialLoggedInAtOpening = FacebookManager::s_LoggedIn;
    bindButton(kMusicButton, &GameOptionsDialog::onMusic);
    bindButton(kSoundButton, &GameOptionsDialog::onSound);
    bindButton(kSupportButton, &GameOptionsDialog::onSupport);
    bindButton(kAchievementsButton, &GameOptionsDialog::onAchievements);
    bindButton(kHelpButton, &GameOptionsDialog::onHelp);
    bindButton(kSocialButton, &GameOptionsDialog::onSocial);
    // The members say "muted" while the toggles say "on", hence the negation: m_MusicMuted true
    // gives toggleTo(false).
    toggle(kMusicButton).toggleTo(!m_MusicMuted);
    toggle(kSoundButton).toggleTo(!m_SoundMuted);
    toggle(kSocialButton).toggleTo(m_SocialLoggedInAtOpening);
    // The button is hidden but stays bound, and onSocial() tests the same flag again before it
    // acts.
    toggle(kSocialButton).setVisible(FacebookManager::s_CanAccessFacebook);
    if (const auto label = getDisplayAsContainer()->getChildByName(kSocialLabel)) {
        label->setVisible(FacebookManager::s_CanAccessFacebook);
    }
    // No tutorial arrow points at this dialog's close button.
    if (m_CloseButton) TutorialManager::removeTarget(TutorialManager::kTargetCloseDialog, m_CloseButton->getDisplay());
}

ToggleOnOffButton& GameOptionsDialog::toggle(const std::string& name) const {
    return child<ToggleOnOffButton>(name);
}

void GameOptionsDialog::onMusic() {
    m_MusicMuted = !m_MusicMuted;
    toggle(kMusicButton).toggleTo(!m_MusicMuted);
    // The setting changes before startLevelMusic(), so the music starts with the mute already
    // lifted. Muting returns early, and without a Game instance only the setting changes.
    Player::player->setMutedMusic(m_MusicMuted);
    if (m_MusicMuted) return;
    if (const Ref<Game> game = Game::getInstance()) game->startLevelMusic();
}

void GameOptionsDialog::onSound() {
    m_SoundMuted = !m_SoundMuted;
    toggle(kSoundButton).toggleTo(!m_SoundMuted);
    Player::player->setMutedSound(m_SoundMuted);
}

void GameOptionsDialog::onSupport() {
    SupportMail::write(LocalizationManager::msg(kSupportSubject), supportBody());
}

void GameOptionsDialog::onAchievements() {
    if (!GameCenterManager::s_CanViewGameCenter) return;
    if (GameCenterManager::isSignedIn()) return GameCenterManager::showAchievements();
    // The callback captures nothing of the dialog, so an answer that comes after closing touches
    // none of its members. A failed sign-in is only logged.
    GameCenterManager::signIn([](bool signedIn) {
        if (!signedIn) return Debug::log("Couldn't sign in");
        GameCenterManager::showAchievements();
    });
}

/// The help page's address. One without a scheme is a page of the game server, which serves the help of each language.
std::string GameOptionsDialog::helpAddress() {
    return SupportMail::helpAddress();
}

void GameOptionsDialog::onHelp() {
    SupportMail::openHelpPage();
}

void GameOptionsDialog::onSocial() {
    if (!FacebookManager::s_CanAccessFacebook) return;
    ToggleOnOffButton& button = toggle(kSocialButton);
    // Goes by what the button shows, not by FacebookManager::s_LoggedIn.
    if (!button.m_ToggledTo) {
        FacebookManager::loginToFacebook();
        button.toggleTo(true);
    } else {
        FacebookManager::logoutOfFacebook();
        button.toggleTo(false);
    }
}

void GameOptionsDialog::closeInternal() {
    if (const auto button = findChild<ToggleOnOffButton>(kSocialButton);
        button && button->m_ToggledTo != m_SocialLoggedInAtOpening) {
        button->m_ToggledTo ? FacebookManager::loginToFacebook() : FacebookManager::logoutOfFacebook();
    }
    // The handlers were bound to this dialog in start(), so they come off before the base class
    // closes it. A name with no button behind it is passed over.
    for (const char* name :
         {kMusicButton, kSoundButton, kSupportButton, kAchievementsButton, kHelpButton, kSocialButton}) {
        if (const auto button = findChild<ButtonElement>(name)) button->removeClickFunction();
    }
    Dialog::closeInternal();
}

void GameOptionsDialog::cleanupInternal() {
    removeVariable(kValueInfo);
    Dialog::cleanupInternal();
}

}  // namespace driftkin
