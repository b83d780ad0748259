/*
 * Limits how often a player posts in one place, by keeping a row for each post and counting those
 * of the last minute. `tooFast` only asks and `count` only records, so the caller asks first and
 * records the post once it is let through.
 */
#include "server/core/PostPace.h"

#include "server/core/Registry.h"

namespace driftkin::server {
namespace {

constexpr std::int64_t kSecondsPerMinute = 60;

}  // namespace

void PostPace::registerTables(Registry& registry) {
    registry.schema("player_posts", {R"(
        CREATE TABLE player_posts (
            player_id INTEGER NOT NULL,
            place INTEGER NOT NULL,
            posted_at INTEGER NOT NULL);
        CREATE INDEX player_posts_by_player ON player_posts (player_id, place, posted_at);
    )"});
}

bool PostPace::tooFast(Call& call) const {
    // At time 1000 only posts after 940 count, so one exactly 60 seconds old is out. With a limit
    // of 3, the fourth post within a minute is too fast.
    return call.db
               .value("SELECT COUNT(*) FROM player_posts WHERE player_id = ? AND place = ? AND posted_at > ?",
                      call.playerId, static_cast<int>(place), call.now - kSecondsPerMinute)
               .asInt() >= mostPerMinute;
}

void PostPace::count(Call& call) const {
    // Drops just the rows that `tooFast` no longer counts, so the table stays small without
    // changing its answer.
    call.db.run("DELETE FROM player_posts WHERE player_id = ? AND place = ? AND posted_at <= ?", call.playerId,
                static_cast<int>(place), call.now - kSecondsPerMinute);
    call.db.run("INSERT INTO player_posts (player_id, place, posted_at) VALUES (?, ?, ?)", call.playerId,
                static_cast<int>(place), call.now);
}

}  // namespace driftkin::server
