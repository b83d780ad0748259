#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/Ref.h"
#include "platform/core/Value.h"

namespace driftkin {
class TournamentRewardDialog;
}

namespace driftkin::test {

class OnlineTest;

/// What the server holds for a player until the game takes it, made as the server's own paths and its
/// administrators' tools make it, and how far each has gone as the server counts it.
namespace rewards {

/// The ids of the event and the pool of an ended tournament, far above those that the server gives its own.
constexpr std::int64_t kTournament = 900001;
constexpr int kChallenge = 1;
constexpr int kChallengeStargems = 40;
constexpr int kChallengeTokens = 3;
/// The administrator's action that adds stargems.
constexpr int kAddStargemsAction = 7;
constexpr int kAdminStargems = 40;
/// What a raid reported won takes from the defender's vaults.
constexpr int kStolenLunar = 300;

/// A member of the staff gives the player a gift, which waits on the server until the player opens it.
void giveAStaffGift(OnlineTest& test, std::int64_t player, int type, int value);
/// The state of the latest gift to the player.
int giftStatus(OnlineTest& test, std::int64_t player);
/// The player's gifts that wait to be opened.
int giftsWaiting(OnlineTest& test, std::int64_t player);

/// An administrator grants the player that many stargems, which the game applies as it starts.
void grantStargems(OnlineTest& test, std::int64_t player, int amount = kAdminStargems);
int adminActionsWaiting(OnlineTest& test, std::int64_t player);

/// The stargem pouch of the store, sold for real money, and what it brings, as the packed content has them.
constexpr int kStargemPouch = 101;
constexpr int kPouchStargems = 100;

/// The player has paid for a stargem pouch, and the server holds the purchase until the game grants it as it starts.
/// `productId` names the platform's product; the game knows its price only under the name that its store lists.
void payForAPouch(OnlineTest& test, std::int64_t player, const std::string& orderId,
                  const std::string& productId = "stargems_pouch");
/// As `payForAPouch`, for the store's item of that id, sold as that product.
void payForAnItem(OnlineTest& test, std::int64_t player, const std::string& orderId, int itemId,
                  const std::string& productId);
/// The player's paid purchases that the server holds as not yet granted.
int purchasesWaiting(OnlineTest& test, std::int64_t player);

/// A tournament in which the player had a pool alone ended a day ago; its reward waits to be collected.
void endATournament(OnlineTest& test, std::int64_t player);
int tournamentRewardCollected(OnlineTest& test, std::int64_t player);

/// An alliance challenge has ended, with a reward of stargems for the player.
void endAChallenge(OnlineTest& test, std::int64_t player);
int challengeRewardClaimed(OnlineTest& test, std::int64_t player);

/// The attacker holds the defender's homeworld and starts a raid on it: the raid's battle.
std::int64_t startRaid(OnlineTest& test, std::int64_t attacker, std::int64_t defender);
/// The attacker's report of that raid, won with every star, taking `kStolenLunar` from the vaults.
Value reportOfAWonRaid(std::int64_t battle);

/// The tournament's reward dialog, once it is in front.
Ref<TournamentRewardDialog> tournamentRewardOffered();
/// Waits until the game offers the tournament's reward, as it does when it learns that the pool has ended, and
/// collects it as a player does. `beforeTheTap` runs just before the tap.
void collectTheTournamentReward(const std::function<void()>& beforeTheTap = {});

}  // namespace rewards
}  // namespace driftkin::test
