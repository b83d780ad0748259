/*
 * Holds the small widgets of the homeworld HUD and the table that ties symbol names to widget
 * classes, including those of the status bars and main buttons. The widgets keep no data of their
 * own: they look up a bound value such as the cost, store item or reward when they initialise,
 * refresh or are tapped, and adjust their child displays to it.
 */
#include "game/hud/homeworld/SmallHudWidgets.h"

#include "game/hud/homeworld/BuildingSlotInfo.h"
#include "game/hud/homeworld/MainHudButtons.h"
#include "game/hud/homeworld/StatusBars.h"

#include "engine/nav/Nav.h"
#include "engine/playfield/Playfield.h"
#include "engine/tags/RewardTag.h"
#include "engine/vo/CostVO.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudManager.h"
#include "game/hud/RegisterWidgets.h"
#include "game/hud/WidgetRegistry.h"
#include "game/hud/common/HudImage.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/alliances/AllianceChallengeButton.h"
#include "managers/store/StoreItemVO.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/SymbolLibrary.h"

namespace driftkin {

// ---- Cost icon ----

void CostElement::updateDisplayInternal() {
    const auto cost = getObject<CostVO>(kValueCost);
    // With no cost bound the icons keep their last state; a cost of a third type hides both.
    if (!cost) return;
    if (const auto lunar = findChild("lunar")) lunar->setVisible(cost->m_Type == CostVO::kCostTypeCurrency);
    if (const auto gem = findChild("starGem")) gem->setVisible(cost->m_Type == CostVO::kCostTypeCurrency2);
}

// ---- Buy button ----

void BuyButton::start() {
    ButtonElement::start();
    addClickFunction(ClickFunction(weakly(this, &BuyButton::onBuy)));
}

void BuyButton::updateDisplayInternal() {
    // Checked on each update, because the item can arrive late: StoreItemBar binds it and then
    // refreshes its children, which brings the button back here.
    setVisible(getObject<StoreItemVO>("storeItem") != nullptr);
    ButtonElement::updateDisplayInternal();
}

void BuyButton::onBuy() {
    // Looked up at the tap instead of being kept from start(), so the store opens at the item
    // bound now.
    if (const auto item = getObject<StoreItemVO>("storeItem")) HudCreationManager::storeDialog(item);
}

// ---- Upgrade button ----

void UpgradeBuildingButton::initVariablesInternal() {
    ButtonElement::initVariablesInternal();
    if (const auto text = findChild<HudText>("tile$getUpgradeCost$value")) text->setAbbrieviatedText(0);
}

// ---- Cancel placement ----

void CancelPlacementButton::start() {
    ButtonElement::start();
    setVisible(false);
    addClickFunction([](ButtonMouseEvent&) {
        // The playfield is fetched at the tap, and without one the tap does nothing.
        if (const auto field = Nav::playfield()) field->cancelTileSelect();
    });
}

// ---- Reward picture ----

void RewardImage::initVariablesInternal() {
    const auto reward = getObject<RewardTag>(kValueReward);
    // The claws need both the talisman type and its data; any other reward goes straight to the
    // base initialisation.
    if (reward && reward->m_Type == RewardTag::kRewardTypeTalisman && reward->m_TalismanData) {
        if (const auto image = findChild<HudImage>(std::string("BaseImageMC"))) {
            const double width = image->m_Width;
            const double height = image->m_Height;
            // The claws are drawn for a picture 250 high and shrink or grow with it. A height of
            // 125 gives a scale of 0.5 and an overhang of 10 * 0.5 = 5.
            const double scale = height / kClawDesignHeight;
            const auto container = getDisplayAsContainer();
            const auto addClaw = [&](const char* symbol, bool left) {
                const auto claw = display::createSymbol(symbol);
                // The scale is set before the claw is measured, as the position depends on its
                // scaled size. At scale 0.5 in a picture 200 wide, the left claw starts at -5, and
                // a right claw measuring 30 starts at 200 - 30 + 5 = 175, ending 5 past the edge.
                // Both stand on the picture's bottom edge.
                claw->setScaleX(scale);
                claw->setScaleY(scale);
                const double x = left ? -kClawOverhang * scale : width - claw->width() + kClawOverhang * scale;
                claw->setPosition(x, height - claw->height());
                container->addChild(claw);
                HudManager::checkDisplay(claw, Ref<HudElement>(this), false);
            };
            addClaw("TalismanLeftClawMC", true);
            addClaw("TalismanRightClawMC", false);
        }
    }
    HudElement::initVariablesInternal();
}

void registerHomeworldWidgets() {
    // The names can't be derived from the classes: BestiaryButton goes by "BeastButtonMC" and
    // CostElement by "CostMC". Renaming a symbol means changing its entry here.
    WidgetRegistry::add<CostElement>({"CostMC"});
    WidgetRegistry::add<BuyButton>({"BuyButtonMC"});
    WidgetRegistry::add<UpgradeBuildingButton>({"UpgradeButtonMC"});
    WidgetRegistry::add<CancelPlacementButton>({"CancelPlacementButtonMC"});
    WidgetRegistry::add<RewardImage>({"RewardImageMC"});
    WidgetRegistry::add<HabitatPetInfo>({"PetHabitatIconMC"});
    WidgetRegistry::add<EggInfoPanel>({"EggInfoPanelMC"});
    WidgetRegistry::add<CoinBar>({"CoinBarMC"});
    WidgetRegistry::add<StargemBar>({"StarGemBarMC"});
    WidgetRegistry::add<DustBar>({"DustBarMC"});
    WidgetRegistry::add<FuelBar>({"FuelBarMC"});
    WidgetRegistry::add<ExperienceBar>({"ExperienceBarMC"});
    WidgetRegistry::add<PlayersMedals>({"PlayerMedalsMC"});
    WidgetRegistry::add<HudShieldTimer>({"ShieldTimerMC"});
    WidgetRegistry::add<MissionNotificationAmountElement>({"MissionNotificationMC"});
    WidgetRegistry::add<BuyMoreFuelButton>({"BuyMoreFuelButtonMC"});
    WidgetRegistry::add<ShopButton>({"ShopButtonMC"});
    WidgetRegistry::add<FriendsButton>({"FriendsButtonMC"});
    WidgetRegistry::add<LeaderboardsButton>({"LeaderboardsButtonMC"});
    WidgetRegistry::add<AchievementsButton>({"AchievementsButtonMC"});
    WidgetRegistry::add<BestiaryButton>({"BeastButtonMC"});
    WidgetRegistry::add<OptionsButton>({"OptionsButtonMC"});
    WidgetRegistry::add<AttackButton>({"AttackButtonMC"});
    // The countdown of the alliance challenge only shows; the action bar gives it no tap.
    WidgetRegistry::add<AllianceChallengeButton>({"AllianceChallengeButtonMC"});
}

}  // namespace driftkin
