/*
 * Keeps the homeworld's status displays in step with the player: currency bars, fuel, experience,
 * medals, shield time and the fuel offer. The currency bars bind a store item for the buy button
 * inside them, while the others read the player afresh on each display update. Events from the
 * player or the second timer only trigger such updates, and a flag beside each listener keeps it
 * from being added twice and lets cleanup remove it.
 */
#include "game/hud/homeworld/StatusBars.h"

#include <cmath>

#include "game/hud/common/HudText.h"
#include "game/player/Player.h"
#include "managers/data/LocalizationManager.h"
#include "managers/network/TimeManager.h"
#include "managers/raids/PvpManager.h"
#include "managers/store/StoreItemVO.h"
#include "managers/store/StoreManager.h"

namespace driftkin {

namespace {

// Handed to secsToString() for the shield time as well as the fuel refill, so a change alters both
// texts.
constexpr int kRefillTimeUnits = 2;

}  // namespace

// ---- The store item of a currency bar ----

void StoreItemBar::publishItem() {
    // A null result is bound too; m_Item then stays null, which is the sign for
    // updateDisplayInternal() to search again.
    m_Item = findItem();
    addVariable(m_Item, kStoreItem);
}

void StoreItemBar::initVariablesInternal() {
    // Bound ahead of the base initialisation, so that a lookup of the item during that step can
    // find it.
    publishItem();
    HudElement::initVariablesInternal();
}

void StoreItemBar::updateDisplayInternal() {
    // An item once found is kept, and later updates end here. Only a bar still without one asks
    // the store again.
    if (m_Item) return;
    publishItem();
    // The buy button inside decides from the new value whether it shows.
    forEachChildElement([](HudElement& child) { child.updateDisplay(); });
}

void StoreItemBar::cleanupInternal() {
    HudElement::cleanupInternal();
}

Ref<StoreItemVO> CoinBar::findItem() const {
    return StoreManager::getBuyLunarItem();
}

Ref<StoreItemVO> StargemBar::findItem() const {
    return StoreManager::getBuyStarGemsItem();
}

Ref<StoreItemVO> DustBar::findItem() const {
    return StoreManager::getBuyDustItem();
}

// ---- Fuel ----

void FuelBar::describe(Members<FuelBar>& m) {
    // Makes the refill time readable by name on the object that initVariablesInternal() binds as
    // kValueInfo.
    m.getter("calcTimeTilMaxFuel", &FuelBar::calcTimeTilMaxFuel);
}

Ref<StoreItemVO> FuelBar::findItem() const {
    return StoreManager::getBuyFuelRefillItem();
}

void FuelBar::initVariablesInternal() {
    addVariable(this, kValueInfo);
    // The flag guards against a second listener should the variables be initialised again.
    if (const Ref<Player> player = Player::player; player && !m_Listening) {
        m_Listening = true;
        player->addEventListener(Player::kEventFuelChange, this, &FuelBar::onFuelChange);
    }
    // Found before the base call and the recharge text below, since both text updates skip a field
    // that is null.
    m_FuelAmountText = findChild<HudText>("fuelAmount");
    m_FuelInfoText = findChild<HudText>("fuelRechargeText");
    StoreItemBar::initVariablesInternal();
    updateRechargeText();
}

void FuelBar::updateDisplayInternal() {
    StoreItemBar::updateDisplayInternal();
    const Ref<Player> player = Player::player;
    if (player && m_FuelAmountText) {
        // Cut down, not rounded, so a part of a unit doesn't count yet: 7.9 fuel with a cap of 30
        // reads "7/30".
        m_FuelAmountText->setText(std::to_string(static_cast<int>(std::trunc(player->getFuel()))) + "/" +
                                  fmt::format("{}", player->getMaxFuel()));
    }
    updateRechargeText();
}

void FuelBar::updateRechargeText() {
    const Ref<Player> player = Player::player;
    if (!player || !m_FuelInfoText) return;
    // A full tank has no time to show. The text is hidden, not emptied, so the path below has to
    // make it visible again once fuel is spent.
    if (player->getFuel() == player->getMaxFuel()) {
        m_FuelInfoText->setVisible(false);
        return;
    }
    m_FuelInfoText->setVisible(true);
    m_FuelInfoText->setText(LocalizationManager::msg("Time to max fuel", ValueList{calcTimeTilMaxFuel()}));
}

std::string FuelBar::calcTimeTilMaxFuel() const {
    const Ref<Player> player = Player::player;
    if (!player) return "";
    const double rate = player->getFuelReplenishRatePerSecond();
    // A started unit counts as a whole one. With 25.5 of 30 fuel, 4.5 are missing and 5 are
    // reckoned; at 0.01 fuel per second that is 5 * 100 / 60 = 8.33, cut to 8 minutes, or 480
    // seconds for the text.
    const double missing = std::ceil(player->getMaxFuel() - player->getFuel());
    // A rate of 0 would divide by zero, so it yields 0 minutes, which the next line raises to 1. A
    // refill of under a minute also reads as 1 minute.
    int minutes = rate > 0 ? static_cast<int>(std::trunc(missing * (1 / rate / 60))) : 0;
    if (minutes == 0) minutes = 1;
    return TimeManager::secsToString(minutes * 60.0, kRefillTimeUnits, TimeManager::kTimeFlagSeconds);
}

void FuelBar::cleanupInternal() {
    // The player check stands before std::exchange, so the flag is cleared only when the listener
    // is removed with it.
    if (const Ref<Player> player = Player::player; player && std::exchange(m_Listening, false))
        player->removeEventListener(Player::kEventFuelChange, this, &FuelBar::onFuelChange);
    StoreItemBar::cleanupInternal();
}

// ---- Experience ----

void ExperienceBar::initVariablesInternal() {
    addVariable(this, kValueInfo);
    m_ExpInfoText = findChild<HudText>("experienceRemaining");
    if (const Ref<Player> player = Player::player; player && !m_Listening) {
        m_Listening = true;
        player->addEventListener(Player::EVENT_XP_CHANGE, this, &ExperienceBar::onXpChange);
    }
    HudElement::initVariablesInternal();
}

void ExperienceBar::updateDisplayInternal() {
    const Ref<Player> player = Player::player;
    if (!player || !m_ExpInfoText) return;
    // At level 100 the text goes away and no remaining experience is asked for; level 99 is the
    // last to show it.
    if (player->getLevel() >= kMaxLevel) {
        m_ExpInfoText->setVisible(false);
        return;
    }
    m_ExpInfoText->setText(LocalizationManager::msg("exp_to_level", ValueList{player->getXPToGoBeforeLevelingUp()}));
}

void ExperienceBar::cleanupInternal() {
    if (const Ref<Player> player = Player::player; player && std::exchange(m_Listening, false))
        player->removeEventListener(Player::EVENT_XP_CHANGE, this, &ExperienceBar::onXpChange);
    HudElement::cleanupInternal();
}

// ---- Medals ----

void PlayersMedals::listen(bool on) {
    const Ref<Player> player = Player::player;
    // With no player the flag is left alone, so that a later update can still register.
    if (!player || on == m_Listening) return;
    m_Listening = on;
    if (on) {
        player->addEventListener(Player::EVENT_LEVELED_UP, this, &PlayersMedals::onLevelUp);
    } else {
        player->removeEventListener(Player::EVENT_LEVELED_UP, this, &PlayersMedals::onLevelUp);
    }
}

void PlayersMedals::updateDisplayInternal() {
    const Ref<Player> player = Player::player;
    const bool open = player && PvpManager::canPvpAtLevel(player->getLevel());
    setVisible(open);
    // Level-ups matter only while the medals are hidden. The one that opens battles shows them and
    // ends the listening; cleanup does the same for a display that never opened.
    listen(!open);
}

void PlayersMedals::cleanupInternal() {
    listen(false);
    HudElement::cleanupInternal();
}

// ---- Shield ----

void HudShieldTimer::start() {
    HudElement::start();
    m_TimerText = getChildElement<HudText>();
}

void HudShieldTimer::listenToSeconds(bool on) {
    if (on == m_Ticking) return;
    m_Ticking = on;
    if (on) {
        TimeManager::secondTimer().addEventListener(TimeManager::kEventTimer, this, &HudShieldTimer::onTick);
    } else {
        TimeManager::secondTimer().removeEventListener(TimeManager::kEventTimer, this, &HudShieldTimer::onTick);
    }
}

void HudShieldTimer::listenToShield(bool on) {
    const Ref<Player> player = Player::player;
    if (!player || on == m_Waiting) return;
    m_Waiting = on;
    if (on) {
        player->addEventListener(Player::kEventAddShieldTime, this, &HudShieldTimer::onShieldAdded);
    } else {
        player->removeEventListener(Player::kEventAddShieldTime, this, &HudShieldTimer::onShieldAdded);
    }
}

void HudShieldTimer::onShieldAdded() {
    // The wait for a shield gives way to the second timer. Nothing is drawn here: the next tick
    // runs updateDisplayInternal(), which shows the time left or, if there is none, returns to
    // waiting.
    listenToShield(false);
    listenToSeconds(true);
}

void HudShieldTimer::updateDisplayInternal() {
    const Ref<Player> player = Player::player;
    // No player counts as no time left, so the timer hides.
    const double left = player ? TimeManager::timeUntilSTS(player->getShieldEndTime()) : 0;
    if (left > 0) {
        setVisible(true);
        if (m_TimerText) m_TimerText->setText(TimeManager::secsToString(left, kRefillTimeUnits));
        listenToSeconds(true);
        return;
    }
    setVisible(false);
    // An expired shield swaps the listeners: the ticks stop while hidden, and the event for added
    // shield time wakes the timer.
    listenToShield(true);
    listenToSeconds(false);
}

void HudShieldTimer::cleanupInternal() {
    listenToSeconds(false);
    listenToShield(false);
    HudElement::cleanupInternal();
}

// ---- Fuel offer ----

void BuyMoreFuelButton::describe(Members<BuyMoreFuelButton>& m) {
    // These names are what the offer's texts look up; both getters read the bound value at each
    // call, so nothing is cached here.
    m.getter("itemName", &BuyMoreFuelButton::itemName).getter("stargemCost", &BuyMoreFuelButton::stargemCost);
}

std::string BuyMoreFuelButton::itemName() const {
    return getValue("reward").asText();
}

std::string BuyMoreFuelButton::stargemCost() const {
    return std::to_string(getValue("cost").asInt());
}

void BuyMoreFuelButton::initVariablesInternal() {
    addVariable(this, kValueInfo);
    ButtonElement::initVariablesInternal();
}

}  // namespace driftkin
