/*
 * Offers a returning player a three-day special offer after at least fourteen days away. Each
 * question reads the player's row, works out when the offer ends and writes both times back, so an
 * answer depends on the question before it.
 */
#include "server/Features.h"

namespace driftkin::server {
namespace {

constexpr int kLapsedPlayerOffer = 1;
constexpr std::int64_t kDay = 86400;
constexpr std::int64_t kLapsedAfter = 14 * kDay;
constexpr std::int64_t kLapsedOfferLength = 3 * kDay;

/// Every session asks, so the gap since the previous question is how long the player has been away.
ValueList getSpecialOffers(Call& call) {
    const Value row =
        call.db.row("SELECT asked_at, lapsed_until FROM special_offers WHERE player_id = ?", call.playerId);
    const bool lapsed = !row.isNull() && call.now - row["asked_at"].asInt64() >= kLapsedAfter;
    // A new lapse sets a fresh end; otherwise the stored one is carried over. Asked on day 0 and
    // then day 14, the offer runs until day 17. A question on day 15 keeps that end, and one on
    // day 17 gets no offer.
    const std::int64_t lapsedUntil = lapsed ? call.now + kLapsedOfferLength : row["lapsed_until"].asInt64();
    call.db.run("INSERT OR REPLACE INTO special_offers (player_id, asked_at, lapsed_until) VALUES (?, ?, ?)",
                call.playerId, call.now, lapsedUntil);

    ValueList offers;
    if (call.now < lapsedUntil) offers.emplace_back(kLapsedPlayerOffer);
    return listOf(offers);
}

}  // namespace

void registerSpecialOffers(Registry& registry) {
    registry.schema("special_offers", {R"(
        CREATE TABLE special_offers (
            player_id INTEGER PRIMARY KEY REFERENCES players,
            asked_at INTEGER NOT NULL,
            lapsed_until INTEGER NOT NULL);
    )"});
    registry.add("getSpecialOffers", &getSpecialOffers);
}

}  // namespace driftkin::server
