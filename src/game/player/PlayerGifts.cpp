// The rewards that wait in the player's inbox, and the gifts given to and received from other players.

#include "engine/events/CustomEvent.h"
#include "engine/tags/RewardTag.h"
#include "engine/util/Utils.h"
#include "game/player/Player.h"
#include "generated/io2/PlayerSaveData.h"
#include "managers/data/Macro.h"
#include "managers/network/TimeManager.h"
#include "managers/social/GiftInbox.h"
#include "managers/social/ReferralRewardTag.h"

namespace driftkin {
namespace {

// Reward gifts are stored as records in the save, and GiftInbox holds the copies on show, matched
// to the records by unique id. Given gifts sit in two parallel arrays of receiver ids and times,
// where the id 0 marks a free slot and the gift upgrade level decides how many slots count. A
// gifting period frees those slots once it is over, which happens inside canGiveGift, so that
// check belongs before addGivenGiftToPlayer. Stargems received from gifts are counted over a
// period of the same length with its own start time.
constexpr int kFreeGiftSlot = 0;
// 72,000 seconds, shorter than a day. Both the given gifts and the count of received stargems use
// it.
constexpr double kGiftingPeriodSeconds = 20 * 3600;
/// Leaves room in a sort key for the gifts that were added in one second.
constexpr std::int64_t kSortKeysPerSecond = 100;

/// Whether the count of stargems received from gifts belongs to a period that is over; a player who gives no gift
/// would otherwise stay at the cap for good.
bool receivedStargemsPeriodIsOver(const PlayerSaveData& save) {
    // The absolute difference also ends the period when the stored time lies far ahead of the
    // server's. Exactly 72,000 seconds apart is not yet over.
    return std::abs(TimeManager::getServerTime() - save.getStargemsFromGiftsSince()) > kGiftingPeriodSeconds;
}

// Column numbers in kGiftUpgradeValues, so the order must match that table.
enum GiftUpgradeColumn : int { kGiveAllowance, kReceiveAllowance };

/// The first slot within the player's allowance that holds the id, or -1.
int findGiftSlot(const Player& player, std::int64_t receiverId) {
    const int slot = player.m_PlayerSaveData->m_GiftSaveData->m_GivenGiftPlayerId.indexOf(static_cast<int>(receiverId));
    // A hit beyond the allowance counts as no hit: with an allowance of 5, an id in slot 7 gives
    // -1. The -1 for an absent id is below the allowance and passes through unchanged.
    return slot < Macro::getVal(Macro::kGiftUpgradeValues, player.getGiftsUpgradeLevel(), kGiveAllowance) ? slot : -1;
}

// Writes both arrays at the same index; a slot's id and time belong together.
void setGiftSlot(PlayerGiftSaveData& gifts, int slot, std::int64_t receiverId, double time) {
    gifts.m_GivenGiftPlayerId.set(slot, static_cast<int>(receiverId));
    gifts.m_GivenGiftTimeStamp.set(slot, toInt(time));
}

void addReferralRewards(Player& player, const ReferralRewardTag& tag, GiftSource source, std::int64_t otherPlayerId) {
    // One time is taken for the whole batch, so its rewards share a second and are ordered by
    // subsortOrder alone.
    RewardGiftOptions options{.timeAdded = toInt(TimeManager::getServerTime()),
                              .giverName = "referral_gift_giver",
                              .otherPlayerId = otherPlayerId,
                              .populateGifts = false};
    // The inbox is not rebuilt per reward; the two callers do that once after the batch.
    for (const Ref<RewardTag>& reward : tag.m_Rewards) {
        player.addRewardGift(source, *reward, options);
        ++options.subsortOrder;
    }
}

}  // namespace

void Player::addReferredReward(const ReferralRewardTag& tag) {
    addReferralRewards(*this, tag, kGiftSourceReferred, getReferringPlayerId());
    populateRewardGifts();
}

void Player::addReferringReward(const ReferralRewardTag& tag, std::int64_t referredPlayerId) {
    addReferralRewards(*this, tag, kGiftSourceReferring, referredPlayerId);
    populateRewardGifts();
}

// Copies the reward into a new save record, so the caller's tag is not needed afterwards. The
// fresh unique id is what later links the record to its inbox entry.
void Player::addRewardGift(int giftSource, const RewardTag& reward, const RewardGiftOptions& options) {
    const auto record = m_PlayerSaveData->m_RewardGifts.add();
    record->setUniqueId(Utils::createUid());
    record->setGiftSource(giftSource);
    reward.copyToSaveData(*record->m_Reward);
    // A caller that adds several rewards passes one time for all; otherwise the server's present
    // time is used.
    record->setTimeAdded(options.timeAdded.value_or(toInt(TimeManager::getServerTime())));
    record->setSubsortOrder(options.subsortOrder);
    record->setGiverName(options.giverName);
    record->setOtherPlayerId(static_cast<int>(options.otherPlayerId));
    if (options.populateGifts) populateRewardGifts();
}

// Erases the save record and tells listeners; the copy in GiftInbox is not touched here.
void Player::removeRewardGift(const std::string& uniqueId) {
    const auto record =
        m_PlayerSaveData->m_RewardGifts.find([&](const auto& gift) { return gift.getUniqueId() == uniqueId; });
    // An unknown or already removed id changes nothing and sends no event, so a second call does
    // no harm.
    if (!record) return;
    m_PlayerSaveData->m_RewardGifts.erase(*record);
    dispatchEvent(CustomEvent(kEventRecievedGift));
}

void Player::populateRewardGifts() {
    // An opponent's save is loaded the same way, and its gifts are not ours to claim.
    if (!isMainPlayer()) return;
    GiftInbox::openFor(playerID);
    for (const auto& gift : m_PlayerSaveData->m_RewardGifts.values()) {
        // Later gifts get lower keys: time 1000 with order 0 gives -100000, order 1 gives -99999,
        // and time 1001 gives -100100. The order must stay below 100 or it runs into the next
        // second. The constant is 64 bits wide because the product outgrows an int.
        const std::int64_t sortKey = gift->getSubsortOrder() - kSortKeysPerSecond * gift->getTimeAdded();
        // A record whose reward cannot be rebuilt is left out of the inbox but stays in the save.
        if (const auto reward = RewardTag::newCopyFromSaveData(*gift->m_Reward)) {
            GiftInbox::addRewardGift(gift->getUniqueId(), gift->getGiftSource(), *reward, gift->getGiverName(),
                                     sortKey);
        }
    }
    dispatchEvent(CustomEvent(kEventRecievedGift));
}

// Brings the inbox in line with the save in two steps: entries whose record is gone are dropped,
// then the saved records are added.
void Player::followSavedRewardGifts() {
    if (!isMainPlayer()) return;
    std::erase_if(GiftInbox::s_RewardGifts, [this](const Ref<RewardGiftVO>& gift) {
        return !m_PlayerSaveData->m_RewardGifts.find(
            [&gift](const RewardGiftSaveData& record) { return record.getUniqueId() == gift->m_UniqueId; });
    });
    populateRewardGifts();
}

// Not a pure check: it first frees the slots of a period that is over, which changes the save.
bool Player::canGiveGift(std::int64_t friendId) {
    if (friendId == playerID) return false;
    const PlayerGiftSaveData& gifts = *m_PlayerSaveData->m_GiftSaveData;
    // The time in the first slot stands for the whole period, since slots are filled from the
    // front.
    const bool periodIsOver =
        std::abs(TimeManager::getServerTime() - gifts.m_GivenGiftTimeStamp[0]) > kGiftingPeriodSeconds;
    if (gifts.m_GivenGiftPlayerId[0] != kFreeGiftSlot && periodIsOver) wipeSavedGivenGifts();

    const int free = findGiftSlot(*this, kFreeGiftSlot);
    const int given = findGiftSlot(*this, friendId);
    // With three slots holding 7, 9 and 0, friend 9 is refused because slot 1 lies before the free
    // slot 2, and friend 4 is accepted. With no free slot everyone is refused.
    return free >= 0 && (given < 0 || given >= free);
}

// Searches all slots, beyond the allowance too, and does not ask whether the period is over.
bool Player::hasSentGiftToPlayer(std::int64_t receiverId) const {
    return m_PlayerSaveData->m_GiftSaveData->m_GivenGiftPlayerId.indexOf(static_cast<int>(receiverId)) >= 0;
}

// Checks neither the period nor whether this receiver already has a slot; canGiveGift does both.
// With no free slot nothing is recorded, counted or announced.
void Player::addGivenGiftToPlayer(std::int64_t receiverId) {
    const int slot = findGiftSlot(*this, kFreeGiftSlot);
    if (slot < 0) return;
    setGiftSlot(*m_PlayerSaveData->m_GiftSaveData, slot, receiverId, TimeManager::getServerTime());
    increaseGiftCountStat();
    player->dispatchEvent(CustomEvent(kEventGiveGift));
}

void Player::removeGivenGiftToPlayer(std::int64_t receiverId) {
    if (const int slot = findGiftSlot(*this, receiverId); slot >= 0)
        setGiftSlot(*m_PlayerSaveData->m_GiftSaveData, slot, kFreeGiftSlot, 0);
}

void Player::wipeSavedGivenGifts() {
    PlayerGiftSaveData& gifts = *m_PlayerSaveData->m_GiftSaveData;
    // Runs over the full array, not just the allowance, so no old id is left in the slots behind
    // it.
    for (int slot = 0; slot < gifts.m_GivenGiftPlayerId.length(); ++slot) setGiftSlot(gifts, slot, kFreeGiftSlot, 0);
    resetReceivedStargemsFromGiftsCount();
}

int Player::getTotalGiftsLeftToGive() const {
    const std::vector<int> slots = m_PlayerSaveData->m_GiftSaveData->m_GivenGiftPlayerId.values();
    const int allowance = toInt(Macro::getVal(Macro::kGiftUpgradeValues, getGiftsUpgradeLevel(), kGiveAllowance));
    // The clamp keeps the end iterator inside the array whatever the table says. An allowance of 3
    // over the ids 7, 0, 0, 0, 0 leaves 2. An expired period is not freed here.
    return static_cast<int>(std::count(
        slots.begin(), slots.begin() + clampTo(allowance, 0, static_cast<int>(slots.size())), kFreeGiftSlot));
}

int Player::getGiftsUpgradeLevel() const {
    return m_PlayerSaveData->m_GiftSaveData->getGiftUpgradeLevel();
}

int Player::getGiftsToRecieveCount() {
    return toInt(Macro::getVal(Macro::kGiftUpgradeValues, player->getGiftsUpgradeLevel(), kReceiveAllowance));
}

void Player::onLoadGiftsToClaimCountCalculated(const std::vector<Ref<GiftVO>>& gifts) {
    // The count and the inbox are both updated before the event, so listeners see them agree.
    player->m_GiftCount = static_cast<int>(gifts.size());
    GiftInbox::populateGiftsFromLoad(gifts);
    player->dispatchEvent(CustomEvent(kEventRecievedGift));
}

// Three loaded gifts, a waiting daily bonus and two reward gifts make 6.
int Player::getGiftsReceievedCount() const {
    return m_GiftCount + (GiftInbox::getDailyBonus() ? 1 : 0) + GiftInbox::getRewardGiftCount();
}

void Player::unboxOneGift() {
    // Lowers just the count of loaded gifts; the daily bonus and the reward gifts are counted from
    // the inbox itself.
    --m_GiftCount;
    player->dispatchEvent(CustomEvent(kEventRecievedGift));
}

bool Player::hasReceivedMaxStargemsFromGifts() const {
    // Picks the row of the highest listed level that does not exceed the player's.
    const int row = Macro::getPositionOfClosestValueWithoutGoingOver(player->level(), Macro::getStargemGiftValues());
    // The row's second column scales the daily maximum: 0.5 of 10 allows 5.
    const int cap = toInt(Macro::getVal(Macro::kGiftStargemThresholdsByLevel, row, 1) *
                          Macro::getVal(Macro::kGiftMaxStargemsPerDay));
    // Despite its name, this field holds the stargems received so far. An expired count is read as
    // 0 without resetting it, as this method is const.
    const int received =
        receivedStargemsPeriodIsOver(*m_PlayerSaveData) ? 0 : m_PlayerSaveData->getMaxStargemsFromGiftsPerDay();
    return cap <= received;
}

void Player::addReceivedStargemsFromGiftsCount(int amount) {
    // A count of 0 also starts a new period, so the time runs from the first counted gift. With 4
    // counted 21 hours ago, adding 2 gives 2, not 6.
    if (receivedStargemsPeriodIsOver(*m_PlayerSaveData) || m_PlayerSaveData->getMaxStargemsFromGiftsPerDay() == 0) {
        m_PlayerSaveData->setMaxStargemsFromGiftsPerDay(0);
        m_PlayerSaveData->setStargemsFromGiftsSince(toUint(TimeManager::getServerTime()));
    }
    m_PlayerSaveData->setMaxStargemsFromGiftsPerDay(m_PlayerSaveData->getMaxStargemsFromGiftsPerDay() + amount);
}

// The start time can stay as it is, because the next addition finds a count of 0 and sets it anew.
void Player::resetReceivedStargemsFromGiftsCount() {
    m_PlayerSaveData->setMaxStargemsFromGiftsPerDay(0);
}

}  // namespace driftkin
