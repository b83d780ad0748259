#pragma once

#include "managers/store/StoreManager.h"

namespace driftkin {

class Billing;
class Dialog;
class PurchaseOrderSaveData;
struct StoreIapDozad;
struct StoreIapVO;
struct StoreItemVO;

/// What the store's source files share; nothing outside them uses it.
namespace store {

/// How long the catalogue waits for billing.
inline constexpr std::int64_t kBillingGiveUpMs = 15000;

struct PendingOrder {
    Ref<PurchaseOrderSaveData> m_SaveData;
    StoreManager::PurchaseCallback m_OnComplete;
};

struct State {
    std::vector<Ref<StoreItemVO>> items;
    std::vector<Ref<StoreIapDozad>> products;
    bool finalized = false;
    bool gameLoaded = false;

    // Billing
    bool billingOffered = true;
    bool billingGivenUp = false;
    std::int64_t billingStartMs = 0;
    Ref<Billing> billing;
    std::vector<Ref<StoreIapVO>> details;
    std::unordered_map<int, Ref<StoreIapVO>> detailsById;
    std::uint32_t priceCheck = 0;
    std::vector<PendingOrder> pendingOrders;
    Ref<Dialog> courtesyDialog;
    bool vipPromotionUnderway = false;
};

State& state();

}  // namespace store
}  // namespace driftkin
