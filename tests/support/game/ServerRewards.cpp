/*
 * Sets up rewards on the server, either through its own calls or by writing rows straight into its
 * tables, and reads back how far each has gone. Database work runs inside `onServer`, and the
 * readers carry their number out of that callback through a captured local. Each setup has a
 * matching reader, such as `payForAnItem` with `purchasesWaiting`, so a test can check before and
 * after the game takes the reward. The last two functions work on the game's side, where they wait
 * for the tournament dialog and tap it.
 */
#include "support/game/ServerRewards.h"

#include "game/hud/dialog/arena/TournamentRewardDialog.h"
#include "managers/DialogManager.h"
#include "managers/social/GiftVO.h"
#include "server/admin/Admin.h"
#include "support/game/Journey.h"

namespace driftkin::test::rewards {
namespace {

constexpr std::int64_t kDay = 86400;

}  // namespace

// Adds a new staff player on each call. That player must be made an administrator before
// `adminGift` is called in its name.
void giveAStaffGift(OnlineTest& test, std::int64_t player, int type, int value) {
    const std::int64_t admin = test.addPlayer("Staff");
    test.onServer([&](server::Context& context) { server::setPlayerType(context, admin, server::kPlayerTypeAdmin); });
    test.callAs(admin, "adminGift", {player, GiftVO::kGiftStatusAdmin, type, value, "sorry"});
}

int giftStatus(OnlineTest& test, std::int64_t player) {
    int status = 0;
    test.onServer([&](server::Context& context) {
        // The highest id counts as the latest gift, whatever its status.
        status =
            context.db.value("SELECT status FROM gifts WHERE receiver_id = ? ORDER BY id DESC LIMIT 1", player).asInt();
    });
    return status;
}

int giftsWaiting(OnlineTest& test, std::int64_t player) {
    int waiting = 0;
    test.onServer([&](server::Context& context) {
        // Gifts from players and from staff wait under different statuses, so both are counted.
        waiting = context.db
                      .value("SELECT COUNT(*) FROM gifts WHERE receiver_id = ? AND status IN (?, ?)", player,
                             GiftVO::kGiftStatusGiven, GiftVO::kGiftStatusAdmin)
                      .asInt();
    });
    return waiting;
}

// Queues an action for the player and credits nothing here; the balance changes when the game
// applies it.
void grantStargems(OnlineTest& test, std::int64_t player, int amount) {
    test.onServer([player, amount](server::Context& context) {
        server::queueAdminAction(context, player, {.function = kAddStargemsAction, .amount = double(amount)});
    });
}

int adminActionsWaiting(OnlineTest& test, std::int64_t player) {
    int waiting = 0;
    test.onServer([&](server::Context& context) {
        waiting = context.db.value("SELECT COUNT(*) FROM admin_actions WHERE player_id = ?", player).asInt();
    });
    return waiting;
}

void payForAPouch(OnlineTest& test, std::int64_t player, const std::string& orderId, const std::string& productId) {
    payForAnItem(test, player, orderId, kStargemPouch, productId);
}

void payForAnItem(OnlineTest& test, std::int64_t player, const std::string& orderId, int itemId,
                  const std::string& productId) {
    // The row is written with `applied` at 0, which is what `purchasesWaiting` counts. Price,
    // currency and time are the same for every item, so a test cannot tell items apart by them.
    test.onServer([&](server::Context& context) {
        context.db.run(
            "INSERT INTO purchases (order_id, player_id, item_id, product_id, price, locale, bought_at, applied) "
            "VALUES (?, ?, ?, ?, '4.99', 'USD', 0, 0)",
            orderId, player, itemId, productId);
    });
}

int purchasesWaiting(OnlineTest& test, std::int64_t player) {
    int waiting = 0;
    test.onServer([&](server::Context& context) {
        waiting =
            context.db.value("SELECT COUNT(*) FROM purchases WHERE player_id = ? AND applied = 0", player).asInt();
    });
    return waiting;
}

// Writes the event, its pool and the player's membership, in that order, each row pointing at the
// one before. The event and the pool share the id `kTournament`, and a second call would insert
// the same ids again.
void endATournament(OnlineTest& test, std::int64_t player) {
    test.onServer([player](server::Context& context) {
        // Counted back from now, registration opened four days ago, the tournament started three
        // days ago and it finished one day ago.
        const std::int64_t ended = context.now - kDay;
        context.db.run(
            "INSERT INTO tournament_events (id, rarity, restrict_id, registration_started_at, started_at, finished_at, "
            "pooled, residents_entered) VALUES (?, 'common', 0, ?, ?, ?, 1, 1)",
            kTournament, ended - 3 * kDay, ended - 2 * kDay, ended);
        context.db.run("INSERT INTO tournament_pools (id, event_id, cup, tier) VALUES (?, ?, 0, 1)", kTournament,
                       kTournament);
        context.db.run(
            "INSERT INTO tournament_members (pool_id, player_id, token, attacks, wins) VALUES (?, ?, 5, 10, 3)",
            kTournament, player);
    });
}

int tournamentRewardCollected(OnlineTest& test, std::int64_t player) {
    int collected = 0;
    test.onServer([&](server::Context& context) {
        collected = context.db
                        .value("SELECT collected FROM tournament_members WHERE pool_id = ? AND player_id = ?",
                               kTournament, player)
                        .asInt();
    });
    return collected;
}

// The player's reward is written directly as 40 stargems and 3 tokens; it is not worked out from
// the pool of 400 in the challenge's row. The player belongs to alliance 1, the first of the two
// sides.
void endAChallenge(OnlineTest& test, std::int64_t player) {
    test.onServer([player](server::Context& context) {
        context.db.run(
            "INSERT INTO alliance_challenges (id, event_id, alliance0, alliance1, player_count, tier, planet_count, "
            "rarity_distribution, spaceship_distribution, reward_lunar_pool, reward_stargems_pool, winner_id, ended) "
            "VALUES (?, 1, 1, 2, 16, 0, 0, '', '', 0, 400, 0, 1)",
            kChallenge);
        context.db.run(
            "INSERT INTO alliance_challenge_players (challenge_id, player_id, alliance_id, reward_stargems, "
            "reward_tokens) VALUES (?, ?, 1, ?, ?)",
            kChallenge, player, kChallengeStargems, kChallengeTokens);
    });
}

int challengeRewardClaimed(OnlineTest& test, std::int64_t player) {
    int claimed = 0;
    test.onServer([&](server::Context& context) {
        claimed = context.db
                      .value(
                          "SELECT reward_claimed FROM alliance_challenge_players WHERE challenge_id = ? AND "
                          "player_id = ?",
                          kChallenge, player)
                      .asInt();
    });
    return claimed;
}

std::int64_t startRaid(OnlineTest& test, std::int64_t attacker, std::int64_t defender) {
    // The view is recorded before `initBattle` is called, so the server already knows that this
    // attacker was shown this defender.
    test.onServer([&](server::Context& context) {
        context.db.run("INSERT INTO raid_views (defender_id, attacker_id, viewed_at) VALUES (?, ?, ?)", defender,
                       attacker, context.now);
    });
    // The battle's id is the second element of the answer.
    return test.callAs(attacker, "initBattle", {ValueMap{{"attackerId", attacker}, {"defenderId", defender}}})[1]
        .asInt64();
}

// Only builds the value, and the caller sends it. `battle` is the id that `startRaid` returned.
Value reportOfAWonRaid(std::int64_t battle) {
    return ValueMap{{"battleId", battle},
                    {"starRating", 7},
                    {"lunarStolen", kStolenLunar},
                    {"shipStolen", kStolenLunar},
                    {"recordString", ""}};
}

// Gives null while there is no such dialog, once it has closed, and while another dialog is in
// front of it.
Ref<TournamentRewardDialog> tournamentRewardOffered() {
    const auto dialog = DialogManager::getDialogByType<TournamentRewardDialog>();
    return dialog && !dialog->isClosed() && DialogManager::isActive(*dialog) ? dialog : nullptr;
}

void collectTheTournamentReward(const std::function<void()>& beforeTheTap) {
    Journey::runUntil([] { return tournamentRewardOffered() != nullptr; });
    if (beforeTheTap) beforeTheTap();
    // The dialog is looked up again after `beforeTheTap` has run, so that callback must leave it
    // open and in front; otherwise there is nothing to tap.
    Journey::tap(*tournamentRewardOffered(), TournamentRewardDialog::kCollectButton);
}

}  // namespace driftkin::test::rewards
