#pragma once

#include "platform/core/Core.h"

namespace driftkin {

/// What the mails to support have in common.
class SupportMail {
public:
    static constexpr char kGameInformation[] = "email_support_gameinformation";

    /// The support address of this installation (DRIFTKIN_SUPPORT_EMAIL); empty when it names none.
    static std::string address();
    /// The help page of the game server, in the player's language; an address with a scheme stands as it is.
    static std::string helpAddress();
    /// Where a player can turn with questions: the support address, or else the server's help page, which names the
    /// contact that the server's operator gives.
    static std::string contact();
    /// Opens a mail to the support address; without one, the help page, which says whom to ask.
    static void write(const std::string& subject, const std::string& body);
    /// Opens the help page in the browser; without a browser, an info dialog gives its address.
    static void openHelpPage();
    /// "Build: ..." and "Id: ..." on lines of their own. The id is the player's, never the device's: that one signs the
    /// player in, and a mail is no place for it.
    static std::string buildAndPlayerLines();
};

}  // namespace driftkin
