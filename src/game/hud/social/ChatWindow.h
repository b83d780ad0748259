#pragma once

#include "game/hud/HudElement.h"

namespace driftkin {

/// The slide-out chat window.
class ChatWindow : public HudElement {
public:
    /// While held, the window stays open under dialogs.
    static void keepExtended(bool hold) { s_KeepExtended = hold; }

    static inline bool s_KeepExtended = false;
};

}  // namespace driftkin
