// Checking and paying prices, and the small sales that turn stargems into what is missing.

#include <cmath>

#include "engine/vo/CostVO.h"
#include "game/hud/HudCreationManager.h"
#include "game/player/Player.h"
#include "managers/data/LocalizationManager.h"
#include "managers/data/Macro.h"
#include "managers/store/StoreItemVO.h"
#include "managers/store/StoreManager.h"
#include "platform/display/MovieClip.h"
#include "platform/display/SymbolLibrary.h"

namespace driftkin {
namespace {

// Checks what the player holds against a price, takes the price and grants experience for it, and
// sells fuel, lunar and dust for stargems. A list of costs goes through getPerkAdjustedCosts in
// both hasCosts and payCosts, so the check and the payment see the same adjusted amounts. payCosts
// itself does not check what is held, so a caller asks hasCosts first. The sales build a price of
// one stargem cost, refuse with a dialog when it is not held, and otherwise pay before they credit
// what was bought.
constexpr char kSpeedUpBase[] = "speedUpCostStarGemBase";
constexpr char kSpeedUpExponent[] = "speedUpCostStarGemExponent";
constexpr char kFuelSource[] = "bought fuel from battle";
constexpr char kStoreSource[] = "store purchase";
constexpr char kTooFewStargemsInfo[] = "infodialog_48_info";
constexpr int kStargemXpFromLevel = 5;
constexpr int kDustSpendXp = 19;

/// What the player holds of a cost's type; -1 for a type that the player does not keep.
int heldAmount(const CostVO& cost) {
    switch (cost.m_Type) {
        case CostVO::kCostTypeCurrency:
        case CostVO::kCostTypeCurrency2:
        case CostVO::kCostTypeNectar:
        case CostVO::kCostTypeWood:
        case CostVO::kCostTypeFuel:
        case CostVO::kCostTypeEnergy:
        case CostVO::kCostTypeChallengeToken:
        case CostVO::kCostTypeDust: return Player::player->getCurrencyByCostType(cost.m_Type);
        case CostVO::kCostTypePet: return Player::player->getPetCount(cost.monsterID, cost.monsterLevel);
        default: return 0;
    }
}

}  // namespace

int StoreManager::experienceForPaying(const CostVO& cost) {
    switch (cost.m_Type) {
        case CostVO::kCostTypeCurrency: return toInt(Macro::getXpForLunarSpent(cost.value));
        case CostVO::kCostTypeCurrency2: {
            const int level = Player::player->getLevel();
            // Stargems earn nothing below level 5: at level 4 the result is 0, from level 5 on the
            // macro decides.
            return level >= kStargemXpFromLevel ? toInt(Macro::getXpForStargemsSpent(toInt(cost.value), level)) : 0;
        }
        // A flat amount whatever the price: paying 10 dust and paying 1000 dust both give 19.
        case CostVO::kCostTypeDust: return kDustSpendXp;
        default: return 0;
    }
}

namespace {

std::vector<Ref<CostVO>> stargemPrice(int stargems) {
    return {make<CostVO>(CostVO::kCostTypeCurrency2, stargems)};
}

void tellTooFewStargems() {
    HudCreationManager::insufficientFundsStargemsDialog(LocalizationManager::msg(kTooFewStargemsInfo));
}

SourceInfo storeSourceInfo(const StoreItemVO& item) {
    return {.itemId = item.id, .itemQuantity = 1};
}

}  // namespace

// Stops at the first part that is not held, so at most one shortfall is passed to buyMoreWindow.
// An empty price is free.
bool StoreManager::hasCosts(const std::vector<Ref<CostVO>>& costs, bool displayModal, int specificCount) {
    if (costs.empty()) return true;
    // `payCosts` takes every part of a price, so every part must be held, stargems beside lunar included.
    for (const Ref<CostVO>& cost : Player::player->getPerkAdjustedCosts(costs)) {
        if (!hasCost(*cost)) {
            if (displayModal) buyMoreWindow(*cost, specificCount);
            return false;
        }
    }
    return true;
}

bool StoreManager::hasCost(const CostVO& cost) {
    if (cost.m_Type == CostVO::kCostTypeIap) return true;
    return getCurrentCostStatus(cost) >= cost.value;
}

// The held amount capped at the price: for a price of 500, holding 320 gives 320 and holding 700
// gives 500. hasCost compares this capped amount with the price.
int StoreManager::getCurrentCostStatus(const CostVO& cost) {
    const double held = std::max(0, heldAmount(cost));
    return toInt(std::min(held, cost.value));
}

// For the two currencies, a price of 500 with 320 held leaves 180, and a surplus gives 0. Other
// types answer 1 without looking at what is held.
int StoreManager::getCostRemainingValueNeeded(const CostVO& cost) {
    if (cost.m_Type != CostVO::kCostTypeCurrency && cost.m_Type != CostVO::kCostTypeCurrency2) return 1;
    return std::max(0, toInt(cost.value) - heldAmount(cost));
}

// Takes the first cost of the type; a second one is not added to it. A result of 0 means either no
// such cost or one whose value is 0.
int StoreManager::getCostByType(const std::vector<Ref<CostVO>>& costs, int costType) {
    for (const Ref<CostVO>& cost : costs) {
        if (cost->m_Type == costType) return toInt(cost->value);
    }
    return 0;
}

void StoreManager::payCosts(const std::vector<Ref<CostVO>>& costs, const std::string& source, const SourceInfo& info) {
    if (costs.empty()) return;
    for (const Ref<CostVO>& cost : Player::player->getPerkAdjustedCosts(costs)) payCost(*cost, source, info);
}

// Applies no perks itself: payCosts has already adjusted the costs that it passes in.
void StoreManager::payCost(const CostVO& cost, const std::string& source, const SourceInfo& info) {
    if (source.empty()) return;  // the player refuses it anyway, and no experience is due
    if (cost.m_Type != CostVO::kCostTypeFriends) {
        Player::player->adjustGameVarByCostType(cost.m_Type, -toInt(cost.value), source, info);
    }
    if (const int xp = experienceForPaying(cost); xp > 0) Player::player->incXP(xp, source);
}

Ref<CostVO> StoreManager::timeToCost(int seconds) {
    const double minutes = seconds / 60.0;
    // With a base of 2 and an exponent of 0.5, for example, 480 seconds are 8 minutes, 8 times 2
    // is 16, and the power gives 4 stargems.
    double raw = std::pow(minutes * Macro::getVal(kSpeedUpBase), Macro::getVal(kSpeedUpExponent));
    // Written as a negation because comparisons with NaN are false, so a test for raw < 1 would
    // let it through.
    if (!(raw > 1)) raw = 1;  // also a duration whose power is not a number
    // Adding 0.5 before the floor rounds to the nearest whole stargem: 2.4 becomes 2 and 2.5
    // becomes 3.
    return make<CostVO>(CostVO::kCostTypeCurrency2, std::floor(raw + 0.5));
}

Ref<display::MovieClip> StoreManager::getCostIconByType(int costType) {
    switch (costType) {
        case CostVO::kCostTypeCurrency: return display::createSymbol("LunarMC");
        case CostVO::kCostTypeCurrency2: return display::createSymbol("StarGemMC");
        default: return make<display::MovieClip>();
    }
}

void StoreManager::buyMoreWindow(const CostVO& /*cost*/, int /*specificCount*/) {
    // The callers open the dialog that fits their action.
}

bool StoreManager::canBuyFuelRefill(double fuelAmount) {
    if (hasCosts(stargemPrice(Macro::fuelToStarGems(toInt(fuelAmount))))) return true;
    tellTooFewStargems();
    return false;
}

bool StoreManager::buyFuelRefill(double fuelAmount) {
    const std::vector<Ref<CostVO>> price = stargemPrice(Macro::fuelToStarGems(toInt(fuelAmount)));
    if (!hasCosts(price)) {
        tellTooFewStargems();
        return false;
    }
    payCost(*price.front(), kFuelSource);
    Player::player->setFuel(Player::player->getFuel() + fuelAmount);
    return true;
}

bool StoreManager::buyRemainingLunarFromStargems(int lunar, const StoreItemVO& item) {
    const std::vector<Ref<CostVO>> price = stargemPrice(Macro::lunarToStarGems(lunar, Player::player->getLevel()));
    if (!hasCosts(price)) {
        tellTooFewStargems();
        return false;
    }
    payCost(*price.front(), kStoreSource, storeSourceInfo(item));
    // Credits the lunar and stops there: the item is neither paid for nor handed over here, and
    // just labels the stargem payment.
    Player::player->adjustGameVar("currency", lunar, "finish lunar purchase with star gems");
    return true;
}

bool StoreManager::buyRemainingDustFromStargems(int dust, const StoreItemVO& item) {
    const std::vector<Ref<CostVO>> price = stargemPrice(Macro::dustToStarGems(dust));
    if (!hasCosts(price)) {
        tellTooFewStargems();
        return false;
    }
    payCost(*price.front(), kStoreSource, storeSourceInfo(item));
    Player::player->adjustGameVar("dust", dust, "finish dust purchase with star gems");
    return true;
}

}  // namespace driftkin
