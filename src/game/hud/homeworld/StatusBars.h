#pragma once

#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/NotificationAmountElement.h"

namespace driftkin {

class HudText;
class StoreItemVO;

/// A currency bar that offers the store item selling its currency to the buy button inside it, as "storeItem".
class StoreItemBar : public HudElement {
public:
    using HudElement::HudElement;
    Ref<StoreItemVO> storeItem() const { return m_Item; }

protected:
    void initVariablesInternal() override;
    void updateDisplayInternal() override;
    void cleanupInternal() override;
    virtual Ref<StoreItemVO> findItem() const = 0;

private:
    void publishItem();
    Ref<StoreItemVO> m_Item;
};

class CoinBar : public StoreItemBar {
public:
    using StoreItemBar::StoreItemBar;

protected:
    Ref<StoreItemVO> findItem() const override;
};

class StargemBar : public StoreItemBar {
public:
    using StoreItemBar::StoreItemBar;

protected:
    Ref<StoreItemVO> findItem() const override;
};

class DustBar : public StoreItemBar {
public:
    using StoreItemBar::StoreItemBar;

protected:
    Ref<StoreItemVO> findItem() const override;
};

/// The fuel bar, with the amount over the cap and the time until the tank is full.
class FuelBar : public StoreItemBar {
public:
    using StoreItemBar::StoreItemBar;
    static void describe(Members<FuelBar>& m);
    std::string calcTimeTilMaxFuel() const;

protected:
    void initVariablesInternal() override;
    void updateDisplayInternal() override;
    void cleanupInternal() override;
    Ref<StoreItemVO> findItem() const override;

private:
    void updateRechargeText();
    void onFuelChange() { updateDisplay(); }
    Ref<HudText> m_FuelAmountText;
    Ref<HudText> m_FuelInfoText;
    bool m_Listening = false;
};

/// The experience still needed for the next level.
class ExperienceBar : public HudElement {
public:
    static constexpr int kMaxLevel = 100;
    using HudElement::HudElement;

protected:
    void initVariablesInternal() override;
    void updateDisplayInternal() override;
    void cleanupInternal() override;

private:
    void onXpChange() { updateDisplay(); }
    Ref<HudText> m_ExpInfoText;
    bool m_Listening = false;
};

/// The medal count, shown once battles against other players are open.
class PlayersMedals : public HudElement {
public:
    using HudElement::HudElement;

protected:
    void updateDisplayInternal() override;
    void cleanupInternal() override;

private:
    void listen(bool on);
    void onLevelUp() { updateDisplay(); }
    bool m_Listening = false;
};

/// The time left on the player's shield; hidden while there is none.
class HudShieldTimer : public HudElement {
public:
    using HudElement::HudElement;
    void start() override;

protected:
    void updateDisplayInternal() override;
    void cleanupInternal() override;

private:
    void listenToSeconds(bool on);
    void listenToShield(bool on);
    void onTick() { updateDisplay(); }
    void onShieldAdded();
    Ref<HudText> m_TimerText;
    bool m_Ticking = false;
    bool m_Waiting = false;
};

/// The missions badge.
class MissionNotificationAmountElement : public NotificationAmountElement {
public:
    using NotificationAmountElement::NotificationAmountElement;
};

/// A fuel offer inside the fuel purchase dialogs: its texts read the reward and the stargem price bound for it.
class BuyMoreFuelButton : public ButtonElement {
public:
    using ButtonElement::ButtonElement;
    static void describe(Members<BuyMoreFuelButton>& m);
    std::string itemName() const;
    std::string stargemCost() const;

protected:
    void initVariablesInternal() override;
};

}  // namespace driftkin
