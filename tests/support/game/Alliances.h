#pragma once

#include "support/game/OnlineTest.h"

/// Alliances for tests, founded and joined through the server's own alliance transactions, as players make them.
namespace driftkin::test::alliances {

inline constexpr int kLeader = 0;
inline constexpr int kCaptain = 1;
inline constexpr int kCadet = 4;

/// What a founder fills in, besides the name.
struct Founding {
    std::string description = "We fly at dawn";
    int iconId = 0;
    int iconEvoId = 0;
    int iconSkinId = 0;
    int isPrivate = 0;
    int memberMinMedals = 0;
};

/// `leader` founds an alliance; gives the server's reply, whose "alliance_id" is the new alliance's.
Value found(OnlineTest& test, std::int64_t leader, const std::string& name, const Founding& founding = {});
/// The same, for a founding that must succeed; gives the alliance's id.
std::int64_t foundId(OnlineTest& test, std::int64_t leader, const std::string& name, const Founding& founding = {});
/// `player` joins the alliance and, for a rank above a cadet's, takes it from `leader`.
void join(OnlineTest& test, std::int64_t allianceId, std::int64_t player, int rank = kCadet, std::int64_t leader = 0);
struct Founded {
    std::int64_t id = 0;
    /// The founder first.
    std::vector<std::int64_t> members;
};

/// An alliance founded by `founder` that `others` more players, named after it, join as cadets.
Founded foundWithMembers(OnlineTest& test, std::int64_t founder, const std::string& name, int others,
                         const Founding& founding = {});

}  // namespace driftkin::test::alliances
