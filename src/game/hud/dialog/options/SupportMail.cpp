#include "game/hud/dialog/options/SupportMail.h"

#include "game/ClientSettings.h"
#include "game/Debug.h"
#include "game/Globals.h"
#include "game/hud/HudCreationManager.h"
#include "game/player/Player.h"
#include "managers/data/LocalizationManager.h"
#include "managers/social/SocialShareManager.h"
#include "platform/desktop/ExternalAddress.h"

namespace driftkin {
namespace {

constexpr char kHelpAddress[] = "faq_url_linkage";
constexpr char kFirstHelpPage[] = "help/";

}  // namespace

std::string SupportMail::address() {
    return ClientSettings::fromEnvironment().supportEmail;
}

std::string SupportMail::helpAddress() {
    // Before the game's texts have come, the server's help in its first language.
    const std::string address =
        LocalizationManager::hasMsg(kHelpAddress) ? LocalizationManager::msg(kHelpAddress) : kFirstHelpPage;
    if (address.find(':') != std::string::npos) return address;
    return Globals::SERVER_ROOT_PATH + address;
}

std::string SupportMail::contact() {
    const std::string mail = address();
    return mail.empty() ? helpAddress() : mail;
}

void SupportMail::write(const std::string& subject, const std::string& body) {
    const std::string mail = address();
    if (mail.empty()) return openHelpPage();
    SocialShareManager::showEmailComposer(subject, mail, body);
}

void SupportMail::openHelpPage() {
    const std::string address = helpAddress();
    if (ExternalAddress::open(address)) return;
    Debug::log("There is no such FAQ url: " + address);
    // Without a browser the tap would seem to do nothing; the player is given the address instead. The address cannot
    // wrap, so it starts a line of its own, where it has the notice's whole width.
    HudCreationManager::infoDialog(LocalizationManager::msg("options_help"),
                                   LocalizationManager::msg("options_help_not_opened", {"\n" + address}));
}

std::string SupportMail::buildAndPlayerLines() {
    const std::int64_t id = Player::player ? Player::player->playerID : 0;
    return "Build: " + Globals::s_BuildIdentifier + "\n" + "Id: " + std::to_string(id) + "\n";
}

}  // namespace driftkin
