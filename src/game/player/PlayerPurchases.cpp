// Paid purchases, special offers and the VIP window.

#include "engine/events/CustomEvent.h"
#include "engine/tags/RewardTag.h"
#include "game/Debug.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/main/MainHud.h"
#include "game/player/Player.h"
#include "game/screen/Game.h"
#include "generated/io2/PlayerSaveData.h"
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

/// What became of one purchase of the server's list.
struct PurchaseOutcome {
    /// Granted now, or granted before: either way the server may stop offering it.
    bool confirm = false;
    /// The dollars paid, for a purchase granted now.
    double dollars = 0;
};

PurchaseOutcome grantPurchase(const Value& purchase) {
    const std::string transactionId = purchase["transactionId"].asText();
    const int itemId = purchase["itemId"].asInt();
    const auto item = StoreManager::getItemById(itemId);
    if (!item) {
        // Paid for, so it stays open on the server until a client that knows the item grants it.
        Debug::logIapF("GetPurchase FAIL: questionable transactionId: % itemId: %", transactionId, itemId);
        return {};
    }
    if (!Player::player->addProcessedFinancialTransactionId(transactionId, itemId)) {
        // Granted before, but the server never heard that it was: confirmed again, so that it stops coming back.
        Debug::logIapF("GetPurchase FAIL: Repeat financial transaction ID found in purchase callback, skipping it.");
        return {.confirm = true};
    }

    Debug::logIapF("GetPurchase SUCCESS: Completed purchase of transactionId: % itemId: %", transactionId, itemId);
    StoreManager::buyOtherComplete(*item);
    if (std::ranges::all_of(item->m_Rewards, [](const auto& reward) { return RewardTag::isCurrency2(*reward); })) {
        HudCreationManager::showStargemThanksDialog(*item);
    }
    const double dollars = StoreManager::getUsdByProductId(purchase["productId"].asText());
    AppTrackerManager::trackRevenue(item, dollars * kCentsPerDollar);
    return {.confirm = true, .dollars = dollars};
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
    ValueList confirmedIds;
    double total = 0;
    std::unordered_set<std::string> confirmed;
    for (const Value& purchase : reply[1].list()) {
        const PurchaseOutcome outcome = grantPurchase(purchase);
        const std::string transactionId = purchase["transactionId"].asText();
        // A transaction that the list names twice is confirmed once.
        if (!outcome.confirm || !confirmed.insert(transactionId).second) continue;
        confirmedIds.emplace_back(transactionId);
        total += outcome.dollars;
    }
    if (!confirmedIds.empty()) {
        player->m_PlayerSaveData->setHasMonetized(true);
        if (total > 0) player->incUsdBought(total);
        SaveDataManager::exec();
        TransactionManager::queue("applyPurchases", nullptr, std::move(confirmedIds));
        TransactionManager::flush();
    }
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
