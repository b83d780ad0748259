#pragma once

#include "platform/core/Core.h"

namespace driftkin {

class Dialog;
class Pet;

/// The rename and share actions of the beast card: the questions they ask and what they send to the server.
class PetCardSharing {
public:
    PetCardSharing() = delete;

    static constexpr char kShareService[] = "shareBeast";
    static constexpr char kShareLoadingId[] = "petinfodialog::shareThisPet";
    /// What the server answers when it made no page.
    static constexpr char kNoPageReply[] = "Failed to get url";

    /// Asks for a new name. An accepted name goes to the server's filter; the beast announces
    /// `Pet::PET_NAME_CHANGED` when the answer is in.
    static Ref<Dialog> rename(Pet& pet);
    /// The eighteen values of a share, in the order the server reads them.
    static ValueList shareValues(const Pet& pet);
    /// Sends the beast's card to the server and waits for the addresses of its pages.
    static void shareThisPet(Pet& pet);
    /// The server's answer to a share: the collection page, the beast's page and its picture.
    static void showBeastLink(const Value& reply);
};

}  // namespace driftkin
