#pragma once

#include "platform/core/Core.h"

namespace driftkin {

class Pet;

/// The share action of the beast card: what it sends to the server, and what it does with the answer.
class PetCardSharing {
public:
    PetCardSharing() = delete;

    static constexpr char kShareService[] = "shareBeast";
    static constexpr char kShareLoadingId[] = "petinfodialog::shareThisPet";
    /// What the server answers when it made no page.
    static constexpr char kNoPageReply[] = "Failed to get url";

    /// The eighteen values of a share, in the order the server reads them.
    static ValueList shareValues(const Pet& pet);
    /// Sends the beast's card to the server and waits for the addresses of its pages.
    static void shareThisPet(Pet& pet);
    /// The server's answer to a share: the collection page, the beast's page and its picture.
    static void showBeastLink(const Value& reply);
};

}  // namespace driftkin
