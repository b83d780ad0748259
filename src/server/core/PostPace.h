#pragma once

#include "server/core/Call.h"

namespace driftkin::server {

/// Where players post what others read, each place with a pace of its own. The numbers are stored.
enum class PostPlace {
    kAllianceBoards = 1,
    kGlobalChat = 2,
};

/// How many posts a player may put in a place in any minute. The posts are counted apart from the place itself: a room
/// or a board keeps only its newest messages, and a player's own that newer ones pushed out still count.
struct PostPace {
    PostPlace place;
    int mostPerMinute;

    static void registerTables(Registry& registry);

    /// Whether the caller has posted there as much in the last minute as anybody may.
    bool tooFast(Call& call) const;
    /// Counts one more of the caller's posts there, and forgets those that no longer count.
    void count(Call& call) const;
};

}  // namespace driftkin::server
