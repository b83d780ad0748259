#pragma once

// What the raid manager's battle files share: the latest raid's registration, the report that waits for its answer,
// and the charge of a raid's loss.

#include "game/battle/PlayerBattle.h"
#include "managers/raids/PvpManager.h"

#include <optional>
#include <string>

namespace driftkin::pvpBattles {

/// The registration of the latest raid, as it went to the server.
struct RaidRegistration {
    /// Counts the raids' registrations, so that an answer finds its own.
    int number = 0;
    ValueMap request;
    /// The call that carries it now.
    int call = 0;
    /// Answered without an id: the server holds no battle for the raid.
    bool refused = false;
    /// Why, when the answer says (`raids::kAnotherRaidUncounted`).
    std::string refusedWhy;
};

extern RaidRegistration s_RaidRegistration;

/// The last raid that ended before the server's answer to its registration came. Its report, which names it by its
/// mark alone, went up with its results; the registration goes again should its call be dropped unanswered.
struct ReportAwaitingId {
    Ref<PlayerBattle> battle;
    std::int64_t playerId = 0;
    /// The registration whose answer it waits for.
    RaidRegistration registration;
};

extern std::optional<ReportAwaitingId> s_ReportAwaitingId;

/// Charges a raid's loss and reports it inside the upload that holds the charge: for a raid counted lost, and for the
/// defeat of results that the server refused, which `defeat` names (`raids::kSettledAsDefence`,
/// `raids::kReportCountsLost`), `charge` being its cost.
void reportLoss(const std::string& raid, int battleId, int charge, bool tell, const std::string& defeat);
/// The server counted that raid lost and charged `charge` (0 or less) in the stored save in a step of its own, the
/// registration of the raid that it stood in the way of: this game takes the charge as the server's, and the player
/// hears what it cost, as of any raid counted lost here.
void takeRaidCountedLostByTheServer(const std::string& raid, int charge);

}  // namespace driftkin::pvpBattles
