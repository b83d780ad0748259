#pragma once

#include "platform/core/Core.h"

namespace driftkin {

/// What the mails to support have in common.
class SupportMail {
public:
    static constexpr char kGameInformation[] = "email_support_gameinformation";

    /// The support address of this installation.
    static std::string address();
    /// "Build: ..." and "Id: ..." on lines of their own. The id is the player's, never the device's: that one signs the
    /// player in, and a mail is no place for it.
    static std::string buildAndPlayerLines();
};

}  // namespace driftkin
