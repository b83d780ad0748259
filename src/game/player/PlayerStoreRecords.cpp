// The records that the store, the promotions and the special events keep in the player's save.

#include "game/Globals.h"
#include "game/player/Player.h"
#include "generated/io2/PlayerSaveData.h"
#include "managers/missions/EventManager.h"
#include "managers/missions/GameConditionVO.h"
#include "managers/network/TimeManager.h"
#include "managers/store/StoreItemVO.h"
#include "managers/store/StoreManager.h"
#include "platform/core/Unicode.h"

namespace driftkin {
namespace {

// Reads and writes the save records behind the store: promotions, special events, store items,
// purchase orders and the request to rate the game. The add methods for promotions, events and
// store items first look for a record with the same id and return it, so callers may use them as
// find-or-create. Purchase orders get a new record each time. Promotion queries combine these
// records with server time and the conditions of the store's items.
bool hasExpired(const PromotionSaveData& promotion) {
    return promotion.getExpiredSts() < TimeManager::getServerTime();
}

// The level must match exactly: a condition for level 10 is met by 10 but not by 11. This finds
// what a level newly unlocks, not what is already available at it.
bool asksForLevel(const std::vector<Ref<GameConditionVO>>& conditions, int level) {
    return std::ranges::any_of(conditions, [&](const auto& condition) {
        return condition->m_Type == EventManager::kConditionPlayerLevel && condition->m_Count == level;
    });
}

// One matching condition is enough, whether it belongs to the item itself or to one of its tiers.
bool isUnlockedByLevel(const StoreItemVO& item, int level) {
    return asksForLevel(item.m_Conditions, level) ||
           std::ranges::any_of(item.m_TieredConditions,
                               [&](const auto& tier) { return asksForLevel(tier->m_Conditions, level); });
}

}  // namespace

// The regular promotion

int Player::getRegularPromotionId() const {
    return m_PlayerSaveData->m_IapSaveData->getRegularPromotionId();
}

void Player::setRegularPromotionId(int id) {
    m_PlayerSaveData->m_IapSaveData->setRegularPromotionId(id);
}

std::uint32_t Player::getRegularStartSts() const {
    return m_PlayerSaveData->m_IapSaveData->getRegularStartSts();
}

void Player::setRegularStartSts(std::uint32_t time) {
    m_PlayerSaveData->m_IapSaveData->setRegularStartSts(time);
}

std::uint32_t Player::getRegularNextSts() const {
    return m_PlayerSaveData->m_IapSaveData->getRegularNextSts();
}

void Player::setRegularNextSts(std::uint32_t time) {
    m_PlayerSaveData->m_IapSaveData->setRegularNextSts(time);
}

// Promotions

Ref<PromotionSaveData> Player::getPromotionSaveData(int id) const {
    return m_PlayerSaveData->m_Promotions.find([&](const auto& record) { return record.getId() == id; });
}

Ref<PromotionSaveData> Player::addPromotionSaveData(int id) {
    if (auto existing = getPromotionSaveData(id)) return existing;
    const auto record = m_PlayerSaveData->m_Promotions.add();
    record->setId(id);
    return record;
}

// Looks the id up again after each removal until nothing is found, so duplicate records in a save
// go too. removeSpecialEventSaveData removes a single record.
void Player::removePromotionSaveData(int id) {
    while (const auto record = getPromotionSaveData(id)) m_PlayerSaveData->m_Promotions.erase(*record);
}

std::vector<int> Player::getIneligiblePromotions() const {
    std::vector<int> ids;
    for (const auto& record : m_PlayerSaveData->m_Promotions.values()) {
        // A purchase rules a promotion out even while it is still running. Expiry is strict: a
        // promotion whose end equals the current server time has not expired yet.
        if (record->getPurchased() || hasExpired(*record)) ids.push_back(record->getId());
    }
    return ids;
}

int Player::getLastPromotionLevel() const {
    // Starts from the level of the last purchase and is raised by expired promotions only. With a
    // purchase at 5 and expired ones at 3 and 8, the result is 8; a running one at 12 does not
    // count.
    int highest = m_LastPromotionPurchased;
    for (const auto& record : m_PlayerSaveData->m_Promotions.values()) {
        if (!hasExpired(*record)) continue;
        // A saved promotion may have no matching store item; it then has no conditions to read a
        // level from and is skipped.
        if (const auto item = StoreManager::getItemById(record->getId())) {
            highest = std::max(highest, EventManager::getPromotionLevel(item->m_Conditions));
        }
    }
    return highest;
}

int Player::getLastPromotionPurchased() const {
    return m_LastPromotionPurchased;
}

void Player::setLastPromotionPurchased(int promotionLevel) {
    // The level lives in a member and in the save. The getters here read the member, so both must
    // be set together or the running game and the save would disagree.
    m_LastPromotionPurchased = promotionLevel;
    m_PlayerSaveData->setLastPromotionPurchased(promotionLevel);
}

std::uint32_t Player::getLastPromotionPurchasedSts() const {
    return m_PlayerSaveData->getLastPromotionPurchasedSts();
}

void Player::setLastPromotionPurchasedSts(std::uint32_t time) {
    m_PlayerSaveData->setLastPromotionPurchasedSts(time);
}

// Special events

std::vector<Ref<SpecialEventSaveData>> Player::getSpecialEventSaveDatas() const {
    return m_PlayerSaveData->m_SpecialEvents.values();
}

Ref<SpecialEventSaveData> Player::getSpecialEventSaveData(int eventId) const {
    return m_PlayerSaveData->m_SpecialEvents.find([&](const auto& record) { return record.getEventId() == eventId; });
}

// Returning the record already there keeps its progress and avoids a second one for the same
// event.
Ref<SpecialEventSaveData> Player::addSpecialEventSaveData(int eventId) {
    if (auto existing = getSpecialEventSaveData(eventId)) return existing;
    const auto record = m_PlayerSaveData->m_SpecialEvents.add();
    record->setEventId(eventId);
    return record;
}

void Player::removeSpecialEventSaveData(int eventId) {
    if (const auto record = getSpecialEventSaveData(eventId)) m_PlayerSaveData->m_SpecialEvents.erase(*record);
}

// Store items

Ref<StoreItemSaveData> Player::addStoreItemData(int storeItemId) {
    if (auto existing = getStoreItemData(storeItemId)) return existing;
    const auto record = m_PlayerSaveData->m_StoreItems.add();
    record->setStoreItemId(storeItemId);
    // Only a new record gets the starting state; one that exists returns above with its state
    // unchanged.
    record->setState(StoreManager::kStatusNone);
    return record;
}

Ref<StoreItemSaveData> Player::getStoreItemData(int storeItemId) const {
    return m_PlayerSaveData->m_StoreItems.find(
        [&](const auto& record) { return record.getStoreItemId() == storeItemId; });
}

int Player::getUnlockedAndUnseenStoreItems() const {
    // Without any store records the answer is 0, and StoreManager is not asked to count.
    return m_PlayerSaveData->m_StoreItems.length() == 0 ? 0 : StoreManager::getMainStoreItemsUnlockedAndUnseenCount();
}

// Considers only items that have a save record, in the order of those records, and not the whole
// store.
std::vector<Ref<StoreItemVO>> Player::getStoreItemsByLevel(int level) const {
    std::vector<Ref<StoreItemVO>> items;
    for (const auto& record : m_PlayerSaveData->m_StoreItems.values()) {
        const auto item = StoreManager::getItemById(record->getStoreItemId());
        // Checks three things in turn: the store still knows the item, the level unlocks it, and
        // it is not in the result yet. The last keeps two records of one item from listing it
        // twice.
        if (item && isUnlockedByLevel(*item, level) && std::ranges::find(items, item) == items.end()) {
            items.push_back(item);
        }
    }
    return items;
}

// Purchase orders

Ref<PurchaseOrderSaveData> Player::addPurchaseOrderSaveData(const std::string& productId, int storeItemId) {
    // No search for an existing order comes first, so buying the same product twice leaves two
    // orders, each to be removed on its own.
    const auto order = m_PlayerSaveData->m_PurchaseOrders.add();
    order->setProductId(productId);
    order->setItemId(storeItemId);
    return order;
}

Ref<PurchaseOrderSaveData> Player::getPurchaseOrderSaveDataByProductId(const std::string& productId) const {
    // The platform reports product ids in lower case, whatever case the store's table gives them.
    const std::string wanted = unicode::toLower(productId);
    // Both sides are lowered, so "Pack.A" in the save matches "pack.a" from the platform. The
    // result is null when no order matches.
    return m_PlayerSaveData->m_PurchaseOrders.find(
        [&](const auto& order) { return unicode::toLower(order.getProductId()) == wanted; });
}

// Removes this very order rather than looking it up by product id, so other orders for the same
// product stay.
void Player::removePurchaseSaveData(PurchaseOrderSaveData& order) {
    m_PlayerSaveData->m_PurchaseOrders.erase(order);
}

bool Player::hasPurchaseOrders() const {
    return m_PlayerSaveData->m_PurchaseOrders.length() > 0;
}

// The request to rate the game

std::string Player::getRateAppLastVersion() const {
    return m_PlayerSaveData->m_PlayerStatsSaveData->getRateAppLastVersion();
}

void Player::setNewRateAppLastVersion(const std::string& buildId) {
    m_PlayerSaveData->m_PlayerStatsSaveData->setRateAppLastVersion(buildId);
}

bool Player::canViewRateAppDialog() const {
    // Compares for difference, not for a newer build. Once setNewRateAppLastVersion has stored the
    // running build's identifier, the dialog stays away until the identifier changes.
    return getRateAppLastVersion() != Globals::s_BuildIdentifier;
}

}  // namespace driftkin
