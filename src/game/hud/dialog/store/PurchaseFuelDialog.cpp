/*
 * Sells the fuel missing for a battle or for a full tank, at a price in stargems. Set-up binds a
 * label and a price to each of the two buttons, and the display update copies them into the texts.
 * A tap works out the missing amount afresh, buys it or only checks that it could be paid for, and
 * answers with a code. The callback step turns that code into an amount for the caller.
 */
#include "game/hud/dialog/store/PurchaseFuelDialog.h"

#include <cmath>

#include "engine/util/Utils.h"
#include "game/hud/common/HudText.h"
#include "game/player/Player.h"
#include "managers/campaign/CampaignPlanetTag.h"
#include "managers/data/LocalizationManager.h"
#include "managers/data/Macro.h"
#include "managers/store/StoreManager.h"

namespace driftkin {

// The base class gets no callback, because this dialog's callback also carries an amount and is
// called from sendCallBackInternal.
PurchaseFuelDialog::PurchaseFuelDialog(int neededFuel, FuelPurchaseCallback callback, const std::string& infoKey)
    : ConfirmationDialog(kSymbol, kFlags, nullptr, {.info = LocalizationManager::msg(infoKey)}),
      m_NeededFuel(neededFuel),
      m_FuelCallback(std::move(callback)) {}

// With 30 needed and 12 in the tank this is 18. It is zero or negative once the player has enough,
// which priceOf and onBuy both allow for.
int PurchaseFuelDialog::battleAmount() const {
    return toInt(std::floor(m_NeededFuel - Player::player->getFuelInt()));
}

int PurchaseFuelDialog::fillAmount() const {
    return toInt(std::floor(Player::player->getMaxFuel() - Player::player->getFuelInt()));
}

// The conversion is asked only about positive amounts, so a surplus of fuel never turns into a
// price.
int PurchaseFuelDialog::priceOf(int fuel) {
    return fuel > 0 ? Macro::fuelToStarGems(fuel) : 0;
}

void PurchaseFuelDialog::initVariablesInternal() {
    ConfirmationDialog::initVariablesInternal();
    addVariable(LocalizationManager::msg("buy_fuel_from_battle_1"), kValueReward, kFillButton);
    addVariable(priceOf(fillAmount()), kValueCost, kFillButton);
    addVariable(LocalizationManager::msg("buy_fuel_from_battle_2"), kValueReward, kBattleButton);
    addVariable(priceOf(battleAmount()), kValueCost, kBattleButton);
}

void PurchaseFuelDialog::updateDisplayInternal() {
    ConfirmationDialog::updateDisplayInternal();
    // The buttons' texts carry plain names, so the values bound for them are written in here.
    for (const char* scope : {kFillButton, kBattleButton}) {
        const Ref<HudElement> button = findChild(scope);
        // A button missing from the art is passed over, and the other is still filled in.
        if (!button) continue;
        if (const auto reward = button->findChild<HudText>(kValueReward)) {
            reward->setText(button->getValue(kValueReward).asText());
        }
        if (const auto cost = button->findChild<HudText>(kValueCost)) {
            const int price = button->getValue(kValueCost).asInt();
            cost->setText(Utils::numberWithCommas(price));
            // A price that the player's stargems do not cover is shown as such, as every bound price is.
            cost->setValidFormat(price <= Player::player->getCurrency2());
        }
    }
}

void PurchaseFuelDialog::start() {
    ConfirmationDialog::start();
    m_RefillForBattle = findChild<ButtonElement>(kBattleButton);
    if (m_RefillForBattle) {
        m_RefillForBattle->addClickFunction(weakly(this, &PurchaseFuelDialog::onFillToBattleClick));
    }
    m_RefillAll = findChild<ButtonElement>(kFillButton);
    if (m_RefillAll) {
        m_RefillAll->addClickFunction(weakly(this, &PurchaseFuelDialog::onFillerUpClick));
    }
}

void PurchaseFuelDialog::onFillToBattleClick() {
    onBuy(kReturnTypeBattleFuel, battleAmount());
}

void PurchaseFuelDialog::onFillerUpClick() {
    onBuy(kReturnTypeRefillFuel, fillAmount());
}

void PurchaseFuelDialog::onBuy(DialogResult code, int amount) {
    // Fuel that is not missing is neither sold nor charged for.
    if (amount > 0) {
        const bool affordable =
            m_BuyFuel ? StoreManager::buyFuelRefill(amount) : StoreManager::canBuyFuelRefill(amount);
        // A refusal replaces the code of the tapped button, and for that code sendCallBackInternal
        // calls nobody.
        if (!affordable) code = kReturnTypeFalse;
    }
    answer(code);
}

// The caller hears only of the two fuel offers; a refused or dismissed dialog ends without a call.
void PurchaseFuelDialog::sendCallBackInternal() {
    if (!m_FuelCallback) return;
    // Fuel is read again after onBuy, so whatever the purchase has already added is not counted as
    // missing. If 30 are needed, 12 are there and nothing was bought, the caller gets 18. The
    // lower bound of zero covers a tank that already holds enough.
    const double whole = Player::player->getFuelInt();
    if (m_ReturnValue == kReturnTypeRefillFuel) {
        m_FuelCallback(kReturnTypeRefillFuel, std::max(0.0, Player::player->getMaxFuel() - whole));
    } else if (m_ReturnValue == kReturnTypeBattleFuel) {
        m_FuelCallback(kReturnTypeBattleFuel, std::max(0.0, m_NeededFuel - whole));
    }
    // Dropping the callback limits it to one call, even if this step runs again.
    m_FuelCallback = nullptr;
}

void PurchaseFuelDialog::cleanupInternal() {
    if (m_RefillForBattle) m_RefillForBattle->removeClickFunction();
    if (m_RefillAll) m_RefillAll->removeClickFunction();
    removeVariable(kValueReward, kFillButton);
    removeVariable(kValueCost, kFillButton);
    removeVariable(kValueReward, kBattleButton);
    removeVariable(kValueCost, kBattleButton);
    ConfirmationDialog::cleanupInternal();
}

PurchaseFuelFromBattleDialog::PurchaseFuelFromBattleDialog(FuelPurchaseCallback callback,
                                                           const BattleFuelOptions& options)
    : PurchaseFuelDialog(options.planet ? options.planet->getBattleFuelCost() : 0, std::move(callback)),
      m_PlanetTag(options.planet) {}

}  // namespace driftkin
