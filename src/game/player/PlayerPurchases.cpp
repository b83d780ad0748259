// Paid purchases, special offers and the VIP window.

#include "engine/events/CustomEvent.h"
#include "engine/tags/RewardTag.h"
#include "game/Debug.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/main/MainHud.h"
#include "game/player/Player.h"
#include "game/screen/Game.h"
#include "generated/io2/PlayerSaveData.h"
#include "managers/loot/LootManager.h"
#include "managers/network/TimeManager.h"
#include "managers/network/TransactionManager.h"
#include "managers/saves/SaveDataManager.h"
#include "managers/store/StoreItemVO.h"
#include "managers/store/StoreManager.h"
#include "managers/telemetry/AppTrackerManager.h"
#include "platform/core/Random.h"

namespace driftkin {
namespace {

constexpr double kDay = TimeManager::kTwentyFourHoursInSeconds;
constexpr double kVipWindowSeconds = kDay;
constexpr double kVipQuietSeconds = 14 * kDay;
constexpr double kVipMinDollars = 50;
constexpr double kVipMinDaysApart = 10;
constexpr double kVipMaxDaysApart = 21;
constexpr double kCentsPerDollar = 100;

constexpr char kApplyPurchases[] = "applyPurchases";

/// Whether the save already holds that transaction as granted.
bool wasGranted(const std::string& transactionId) {
    return Player::player->m_PlayerSaveData->m_IapSaveData->m_FinalizedTransactions.indexOf(transactionId) >= 0;
}

/// Whether a reward gives nothing: one of no kind, or a roll that missed. No handler takes it, and none need.
bool givesNothing(const RewardTag& reward) {
    return reward.m_Type == RewardTag::kRewardTypeNone || reward.m_Type == RewardTag::kRewardTypeFailedReward;
}

/// Whether the reward handlers take each of the item's rewards now; the store places a beast itself, and a reward
/// that gives nothing has nothing to wait for.
bool canTakeTheRewardsOf(const StoreItemVO& item) {
    return std::ranges::all_of(item.m_Rewards, [](const Ref<RewardTag>& reward) {
        return !reward || reward->m_Type == RewardTag::kRewardTypeBeast || givesNothing(*reward) ||
               LootManager::hasHandlerFor(*reward);
    });
}

/// Whether the grant of that transaction waits for the upload that holds it, which marks it granted on the server.
bool awaitsItsUpload(const std::string& transactionId) {
    return SaveDataManager::awaitsConfirmation(kApplyPurchases, [&](const ValueList& params) {
        return !params.empty() && params[0].isList() && params[0].size() > 0 && params[0][0].asText() == transactionId;
    });
}

/// Grants one purchase of the server's list. The call that tells the server it was granted goes up inside the upload
/// that holds the grant, so that the server counts it granted exactly when that save is stored: an upload that is
/// refused, with a kill before it goes up again, leaves the purchase waiting for the next start. A call on its own
/// beside the upload would mark it granted even when the upload stored nothing, and the purchase would be lost.
/// `addDollars` adds what was paid to the player's total bought.
void grantPurchase(const std::string& transactionId, const Ref<StoreItemVO>& held, const std::string& productId,
                   const std::function<void(double)>& addDollars) {
    SaveDataManager::grant(
        [transactionId, held, productId, addDollars] {
            Player& player = *Player::player;
            player.addProcessedFinancialTransactionId(transactionId, held->id);
            Debug::logIapF("GetPurchase SUCCESS: Completed purchase of transactionId: % itemId: %", transactionId,
                           held->id);
            StoreManager::buyOtherComplete(*held);
            if (std::ranges::all_of(held->m_Rewards,
                                    [](const auto& reward) { return RewardTag::isCurrency2(*reward); })) {
                HudCreationManager::showStargemThanksDialog(*held);
            }
            const double dollars = StoreManager::getUsdByProductId(productId);
            AppTrackerManager::trackRevenue(held, dollars * kCentsPerDollar);
            player.m_PlayerSaveData->setHasMonetized(true);
            if (dollars > 0) addDollars(dollars);
        },
        kApplyPurchases, ValueList{Value(ValueList{transactionId})});
}

void refreshPromotionButtons() {
    const auto game = Game::getInstance();
    if (!game || !game->m_MainHud) return;
    game->m_MainHud->checkPromos();
    game->m_MainHud->updateDisplay();
}

}  // namespace

// Purchases

void Player::getPurchases() {
    TransactionManager::queue("getPurchases", &getPurchasesCallback);
    TransactionManager::queue("getSpecialOffers", completion(this, &Player::getSpecialOffersCallback));
}

void Player::getPurchasesCallback(const Value& reply) {
    if (reply.size() < 2) {
        Debug::error("Bad data received from getPurchasesCallback.");
        return;
    }
    Debug::log("Processing purchase callback.");
    // Granted before, but the server never heard that it was: confirmed again, so that it stops coming back.
    ValueList grantedBefore;
    bool granted = false;
    std::unordered_set<std::string> seen;
    for (const Value& purchase : reply[1].list()) {
        const std::string transactionId = purchase["transactionId"].asText();
        const int itemId = purchase["itemId"].asInt();
        // A transaction that the list names twice is taken once; one whose upload is on its way is granted already.
        if (!seen.insert(transactionId).second || awaitsItsUpload(transactionId)) continue;
        const auto item = StoreManager::getItemById(itemId);
        if (!item) {
            // Paid for, so it stays open on the server until a client that knows the item grants it.
            Debug::logIapF("GetPurchase FAIL: questionable transactionId: % itemId: %", transactionId, itemId);
            continue;
        }
        if (wasGranted(transactionId)) {
            Debug::logIapF(
                "GetPurchase FAIL: Repeat financial transaction ID found in purchase callback, skipping it.");
            grantedBefore.emplace_back(transactionId);
            continue;
        }
        // The game screen registers the player's reward handlers a frame after the save has loaded, and the list that
        // the load asks for can come first (a device held up just then). A grant then would give the item's contents
        // to nobody while its record and the server's mark stand: the purchase waits on the server for the list that
        // the game asks for as it enters play.
        if (!canTakeTheRewardsOf(*item)) {
            Debug::log(fmt::format("Purchase {} waits until the player takes rewards", transactionId));
            continue;
        }
        grantPurchase(transactionId, item, purchase["productId"].asText(),
                      [](double dollars) { player->incUsdBought(dollars); });
        granted = true;
    }
    if (!grantedBefore.empty()) {
        SaveDataManager::exec();
        TransactionManager::queue(kApplyPurchases, nullptr, std::move(grantedBefore));
    }
    if (granted || !grantedBefore.empty()) TransactionManager::flush();
    refreshPromotionButtons();
    player->m_InvokedPurchaseCallbackOnce = true;
}

bool Player::addProcessedFinancialTransactionId(const std::string& transactionId, int storeItemId) {
    IapSaveData& record = *m_PlayerSaveData->m_IapSaveData;
    if (record.m_FinalizedTransactions.indexOf(transactionId) >= 0) return false;
    record.m_FinalizedTransactions.push(transactionId);
    record.m_ItemIds.push(storeItemId);
    record.setLastTransactionSts(toUint(TimeManager::getServerTime()));
    return true;
}

bool Player::hasInvokedPurchaseCallback() const {
    return m_InvokedPurchaseCallbackOnce;
}

std::uint32_t Player::getLastTransactionSts() const {
    return m_PlayerSaveData->m_IapSaveData->getLastTransactionSts();
}

double Player::getUsdBought() const {
    return m_PlayerSaveData->m_PlayerStatsSaveData->getUsdBought();
}

void Player::incUsdBought(double dollars) {
    m_PlayerSaveData->m_PlayerStatsSaveData->setUsdBought(getUsdBought() + dollars);
    dispatchEvent(CustomEvent(kEventUsdBought, getUsdBought()));
}

bool Player::getHasMonetized() const {
    return m_PlayerSaveData->getHasMonetized();
}

void Player::setHasMonetized() {
    player->m_PlayerSaveData->setHasMonetized(true);
    SaveDataManager::exec();
}

// Offers

void Player::getSpecialOffersCallback(const Value& reply) {
    if (reply.size() < 2) {
        Debug::error("Bad data received from getSpecialOffersCallback.");
        return;
    }
    m_SpecialOffers.clear();
    for (const Value& offer : reply[1].list()) {
        Debug::logf("Getting specialOffer %", offer);
        m_SpecialOffers.insert(offer.asInt());
    }
    if (!m_SpecialOffers.empty()) dispatchEvent(CustomEvent(kEventSpecialOfferChange));
}

bool Player::hasSpecialOffer(int offerId) const {
    return m_SpecialOffers.contains(offerId);
}

int Player::lastFeaturedItem() const {
    return m_LastFeaturedItem;
}

void Player::setLastFeaturedItem(int storeItemId) {
    m_LastFeaturedItem = storeItemId;
}

// The VIP window is the last day before `vipExpiresSts`.

void Player::testVipEligibilityEvent() {
    StoreManager::setVipPromotionUnderway(testVipEligibility());
}

bool Player::testVipEligibility() {
    if (const double left = TimeManager::timeUntilSTS(getVipExpires()); left > 0) return left <= kVipWindowSeconds;
    if (TimeManager::timeSinceSTS(getLastTransactionSts()) <= kVipQuietSeconds) return false;
    if (getUsdBought() < kVipMinDollars) return false;

    const double now = TimeManager::getServerTime();
    if (getVipExpires() == 0) {
        setVipExpires(toUint(now + kVipWindowSeconds));
        return true;
    }
    const double days = kVipMinDaysApart + Random::next() * (kVipMaxDaysApart - kVipMinDaysApart);
    setVipExpires(toUint(now + days * kDay));
    return false;
}

std::uint32_t Player::getVipExpires() const {
    return m_PlayerSaveData->m_IapSaveData->getVipExpiresSts();
}

void Player::setVipExpires(std::uint32_t time) {
    m_PlayerSaveData->m_IapSaveData->setVipExpiresSts(time);
}

}  // namespace driftkin
