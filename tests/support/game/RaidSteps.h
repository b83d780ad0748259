#pragma once

#include <functional>

#include "game/hud/dialog/raids/PvpPreBattleDialog.h"
#include "support/game/Journey.h"

namespace driftkin::test {

/// A journey whose player raids: grown to the raids' level, with a party that wins.
class RaidJourneyBase : public Journey {
protected:
    static constexpr int kRaidLevel = 10;

    /// The player has grown enough to raid, and has a name that others see.
    void growUp();
    /// A party strong enough to win against any of the server's own players.
    static void takeAStrongParty();
    /// Runs frames until the condition holds; a battle may take longer than `runUntil` waits.
    static void runFrames(const std::function<bool()>& done);
    /// The raid screen, while it is the active dialog; null otherwise.
    static Ref<PvpPreBattleDialog> raidScreen();
};

}  // namespace driftkin::test
