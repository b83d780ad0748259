#include "game/hud/store/StoreItemButton.h"

#include "engine/playfield/Playfield.h"
#include "engine/tags/MonsterTag.h"
#include "engine/tags/RewardTag.h"
#include "engine/tags/TileTag.h"
#include "engine/util/Utils.h"
#include "engine/vo/CostVO.h"
#include "engine/vo/TimeLengthVO.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/common/HudText.h"
#include "game/hud/common/ScrollCollection.h"
#include "game/hud/dialog/Dialog.h"
#include "game/player/Player.h"
#include "generated/io2/StoreItemSaveData.h"
#include "managers/beasts/MonsterManager.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/buildings/BuildingTagVO.h"
#include "managers/buildings/BuildingUpgradeVO.h"
#include "managers/data/LocalizationManager.h"
#include "managers/loot/LootManager.h"
#include "managers/missions/EventManager.h"
#include "managers/missions/GameConditionVO.h"
#include "managers/network/TimeManager.h"
#include "managers/sound/SoundManager.h"
#include "managers/store/StoreItemVO.h"
#include "managers/tutorial/TutorialManager.h"
#include "managers/tutorial/TutorialTargets.h"
#include "platform/core/Numbers.h"

namespace driftkin {
namespace {

constexpr char kBlankReason[] = " ";

Ref<RewardTag> firstReward(const StoreItemVO& item) {
    return item.m_Rewards.empty() ? nullptr : item.m_Rewards.front();
}

Ref<CostVO> firstCost(const std::vector<Ref<CostVO>>& costs) {
    return costs.empty() ? nullptr : costs.front();
}

/// A fill whose price has fallen to a stargem may still have a little room left: its card must not call it full.
bool fillHasRoomLeft(const StoreItemVO& item) {
    const Ref<RewardTag> reward = firstReward(item);
    return reward && reward->m_Type == RewardTag::kRewardTypeFill && StoreManager::getFillItemAmount(item) > 0;
}

/// The text that names amounts of a game variable, or "" for a variable that a store card does not count out.
std::string unitKey(const std::string& gameVar) {
    if (gameVar == "currency" || gameVar == "currency2" || gameVar == "fuel") return gameVar;
    if (gameVar == "dust") return "cosmicdust";
    return "";
}

/// An amount with the word of what it counts ("1,500 Lunar").
std::string amountText(const std::string& unitKey, int amount) {
    return Utils::numberWithCommas(amount) + " " + LocalizationManager::msgForCount(unitKey, amount);
}

/// A building that arrives broken, the arena or the comm tower, costs its repair besides its price: the card says what
/// the repair takes, next to the price, so that the second cost is no surprise. "" for any other item.
std::string repairCost(const StoreItemVO& item) {
    const Ref<TileTag> tile = item.getItemTag();
    const Ref<BuildingTagVO> building = tile ? BuildingManager::getTag(tile->buildingID) : nullptr;
    if (!building || building->upgrades.empty()) return "";
    // Once bought, the building's own action bar offers the repair.
    if (item.m_Limit != -1 && item.getTileCount() >= item.m_Limit) return "";
    if (building->type != BuildingManager::kBuildingTypeArena &&
        building->type != BuildingManager::kBuildingTypeCommTower)
        return "";
    const BuildingUpgradeVO& repair = *building->upgrades.front();
    const Ref<CostVO> cost = firstCost(repair.costs);
    if (!cost) return "";
    const std::string unit = cost->m_Type == CostVO::kCostTypeCurrency ? "currency"
                             : cost->m_Type == CostVO::kCostTypeDust   ? "cosmicdust"
                                                                       : "";
    if (unit.empty() || !repair.m_UpgradeTime) return "";
    return LocalizationManager::msg(
        "store_repair_cost",
        {amountText(unit, toInt(cost->value)), TimeManager::secsToString(repair.m_UpgradeTime->getTotalSeconds(), 1)});
}

void info(const std::string& titleKey, const std::string& infoKey) {
    HudCreationManager::infoDialog(LocalizationManager::msg(titleKey), LocalizationManager::msg(infoKey));
}

/// No island has a free spot for the building: the notice says what would make room for this player.
void noRoom() {
    HudCreationManager::infoDialog(LocalizationManager::msg("Purchase Failed"),
                                   LocalizationManager::msg("store_no_room_info", {StoreManager::roomAdvice()}));
}

/// The children that keep their colours when the button turns grey.
bool keepsColour(const std::string& name, bool includeFill) {
    return name == StoreItemButton::kReason || name == StoreItemButton::kCost ||
           name == StoreItemButton::kPlayerReason || name == StoreItemButton::kPlayerLock ||
           (includeFill && name == StoreItemButton::kFill);
}

}  // namespace

StoreItemButton::StoreItemButton(display::DisplayObject& display, const Ref<HudElement>& parent)
    : ButtonElement(display, parent) {
    addClickFunction(weakly(this, &StoreItemButton::onItemClick));
    surpressMouseEffect();
}

void StoreItemButton::start() {
    ButtonElement::start();
    m_InfoButton = getChildElementByDisplayType<ButtonElement>(kInfoButtonSymbol);
    if (m_InfoButton) {
        m_InfoButton->setVisible(true);
        m_InfoButton->addClickFunction(weakly(this, &StoreItemButton::showStoreItemInfo));
    }
}

void StoreItemButton::describe(Members<StoreItemButton>& m) {
    m.getter("timeToConstruct", &StoreItemButton::timeToConstruct);
}

void StoreItemButton::initVariablesInternal() {
    m_SelectedItem = getObject<StoreItemVO>(kValueStoreItem);
    m_ReasonText = findChild<HudText>(kReason);
    m_ParentDialog = getParentByType<Dialog>();
    if (m_SelectedItem && m_SelectedItem->id == kHabitatItemId) {
        TutorialManager::addTarget(TutorialTargets::kTargetHabitatButton, m_Display);
    } else if (m_SelectedItem && m_SelectedItem->id == kBreederItemId) {
        TutorialManager::addTarget(TutorialTargets::kTargetBreederButton, m_Display);
    }
    addVariable(this, kValueInfo);
    ButtonElement::initVariablesInternal();
}

void StoreItemButton::showChild(const std::string& name, bool visible) {
    const auto container = getDisplayAsContainer();
    if (!container) return;
    if (const auto child = container->getChildByName(name)) child->setVisible(visible);
}

void StoreItemButton::listenToTimer(bool listen) {
    if (listen == m_ListeningToTimer) return;
    m_ListeningToTimer = listen;
    if (listen) {
        TimeManager::secondTimer().addEventListener(TimeManager::kEventTimer, this, &StoreItemButton::onSecondTimer);
    } else {
        TimeManager::secondTimer().removeEventListener(TimeManager::kEventTimer, this, &StoreItemButton::onSecondTimer);
    }
}

void StoreItemButton::onSecondTimer() {
    updateDisplay();
}

std::string StoreItemButton::lockReason(StoreItemVO& item) {
    const Player& player = *Player::player;
    std::string reason;
    // Each step that applies replaces what the steps before it found.
    bool cooling = false;
    if (item.m_PurchaseCooldown) {
        if (const Ref<StoreItemSaveData> record = player.getStoreItemData(item.id)) {
            const auto next = static_cast<std::int32_t>(
                record->getLastPurchaseTime() + static_cast<std::int64_t>(item.m_PurchaseCooldown->getTotalSeconds()));
            const double left = std::max(0.0, TimeManager::timeUntilSTS(next));
            if (left > 0) {
                reason = LocalizationManager::msg("time_available_in", ValueList{TimeManager::secsToString(left, 2)});
                cooling = true;
            }
        }
    }
    // A fill is priced by the room that is left, and the tank refills by itself while the store is open: the card is
    // drawn again each second, so that its price is what a tap takes.
    const Ref<RewardTag> reward = firstReward(item);
    listenToTimer(cooling || (reward && reward->m_Type == RewardTag::kRewardTypeFill));
    if (item.getItemTag() && item.m_Limit != -1 && item.getTileCount() >= item.m_Limit) reason = kBlankReason;
    if (reward && reward->m_Type == RewardTag::kRewardTypeExpansion && player.hasHomeworldExpansion(item.id)) {
        reason = kBlankReason;
    }
    if (reward && reward->m_Type == RewardTag::kRewardTypeBuildingUpgrade) {
        const int level = reward->getBuildingUpgradeLevel();
        // An upgrade that no building of the player's can take cannot be bought either.
        if (player.hasBuildingUpgradeAlready(reward->m_BuildingType, level, true) ||
            !player.getBuildingToUpgrade(reward->m_BuildingType, level)) {
            reason = kBlankReason;
        }
    }
    for (const Ref<GameConditionVO>& condition : item.getConditions()) {
        const Ref<GameConditionStatusVO> status = EventManager::checkConditionStatus(*condition);
        if (status && status->complete) continue;
        if (condition->m_Type == EventManager::kConditionOwnTile) {
            const Ref<TileTag> tile = TileTag::getTagByID(condition->m_TileId);
            reason = LocalizationManager::msg("own_tile_to_purchase",
                                              ValueList{tile ? LocalizationManager::msg(tile->name) : std::string()});
        } else if (condition->m_Type == EventManager::kConditionPlayerLevel) {
            if (m_ReasonText) m_ReasonText->setVisible(false);
            showChild(kPlayerReason, true);
            showChild(kPlayerLock, true);
            const int required = status ? status->reqCount : toInt(condition->m_Count);
            if (const auto text = findChild<HudText>(kPlayerReason)) {
                text->setText(LocalizationManager::msg("player_level_to_purchase", ValueList{required}));
            }
            reason.clear();
        } else if (condition->m_Type == EventManager::kConditionTutorialComplete) {
            reason = LocalizationManager::msg("store_lock_complete_tutorial");
        }
        break;
    }
    const Ref<CostVO> cost = firstCost(item.getCosts());
    if (cost && cost->m_Type != CostVO::kCostTypeIap && toInt(cost->value) <= 1) {
        reason =
            LocalizationManager::msg(fillHasRoomLeft(item) ? "store_fill_nearly_full" : "max_quantity_to_purchase");
    }
    return reason;
}

void StoreItemButton::updateDisplayInternal() {
    showChild(kPlayerReason, false);
    showChild(kPlayerLock, false);
    showChild(kTimesTwo, false);
    const Ref<StoreItemVO> item = m_SelectedItem;
    if (m_ReasonText && item) {
        m_Reason = lockReason(*item);
        const auto container = getDisplayAsContainer();
        const auto lock = container ? container->getChildByName(kPlayerLock) : nullptr;
        if (!m_Reason.empty()) {
            m_ReasonText->setVisible(true);
            m_ReasonText->setText(m_Reason);
            disable();
        } else {
            m_ReasonText->setVisible(false);
            if (lock && lock->visible()) {
                disable();
            } else {
                enable();
            }
        }
    }
    if (!item) return;

    const Ref<RewardTag> reward = firstReward(*item);
    const std::vector<Ref<CostVO>> costs = item->getCosts();
    const Ref<CostVO> cost = firstCost(costs);
    const auto fill = findChild<HudText>(kFill);
    if (reward && reward->m_Type == RewardTag::kRewardTypeFill &&
        (reward->m_GameVar == "currency" || reward->m_GameVar == "dust")) {
        if (fill) fill->setText(amountText(unitKey(reward->m_GameVar), StoreManager::getFillItemAmount(*item)));
        if (m_InfoButton) m_InfoButton->setVisible(false);
    } else if (cost && cost->m_Type == CostVO::kCostTypeIap) {
        if (fill && reward) fill->setText(amountText("currency2", reward->getValue()));
        showChild(kTimesTwo, StoreManager::getVipPromotionUnderway());
        if (m_InfoButton) m_InfoButton->setVisible(false);
    } else if (reward && reward->m_Type == RewardTag::kRewardTypeLoot) {
        if (m_InfoButton) m_InfoButton->setVisible(false);
    } else if (reward && reward->m_Type == RewardTag::kRewardTypeGameVar && !unitKey(reward->m_GameVar).empty()) {
        // A crate of a currency, such as the challenge store's lunar, says how much it holds as a pack does; its
        // name and picture alone do not.
        if (fill) fill->setText(amountText(unitKey(reward->m_GameVar), reward->getValue()));
    } else if (const std::string repair = repairCost(*item); fill && !repair.empty()) {
        fill->setText(repair);
    }

    if (StoreManager::isUnlockedAndUnseen(item->id)) {
        StoreManager::setSeenStoreItem(item->id);
        m_FirstTimeSeen = true;
    } else if (!m_FirstTimeSeen) {
        showChild(kNewIndicator, false);
    }

    if (!costs.empty()) {
        showChild(kLunarIcon, cost->m_Type == CostVO::kCostTypeCurrency);
        showChild(kStargemIcon, cost->m_Type == CostVO::kCostTypeCurrency2);
        showChild(kTokenIcon, cost->m_Type == CostVO::kCostTypeChallengeToken);
    }
}

void StoreItemButton::select() {
    m_ButtonSelected = true;
    const auto container = getDisplayAsContainer();
    if (!container) return;
    for (const auto& child : container->children()) {
        if (!keepsColour(child->name(), false)) child->setFilters({s_DesaturateFilter});
    }
}

void StoreItemButton::deselect() {
    m_ButtonSelected = false;
    const auto container = getDisplayAsContainer();
    if (!container) return;
    for (const auto& child : container->children()) {
        if (!keepsColour(child->name(), true)) child->setFilters({});
    }
}

void StoreItemButton::onItemClick() {
    // A tap that stops the list while it coasts after a flick lands on whichever card was passing under the finger:
    // it only stops the list, and buys nothing.
    if (const Ref<ScrollCollection> list = m_ParentScrollCollection; list && list->m_FlickInterrupted) return;
    if (const auto item = getObject<StoreItemVO>(kValueStoreItem)) m_SelectedItem = item;
    if (!m_SelectedItem) return;
    // An egg whose beast no habitat can house yet leaves it waiting in the incubator: the player hears of it first.
    const Ref<StoreItemButton> self(this);
    HudCreationManager::askAboutEggsWithoutAHome(m_SelectedItem->m_Rewards, [self] { self->askAboutStorage(); });
}

void StoreItemButton::askAboutStorage() {
    const Ref<StoreItemVO> item = m_SelectedItem;
    if (!item) return;
    // Lunar or dust that the storage cannot take would be lost: the player hears of it before paying. The price is
    // paid first: its experience counts, since a level that it makes pays lunar too, and the lunar it takes makes room.
    const Ref<StoreItemButton> self(this);
    HudCreationManager::askAboutOverflow(
        item->m_Rewards, HudCreationManager::OverflowQuestion::kBuy, [self] { self->chooseHowToBuy(); }, {},
        StoreManager::paidFirst(*item));
}

void StoreItemButton::chooseHowToBuy() {
    const Ref<StoreItemVO> item = m_SelectedItem;
    if (!item) return;
    // Where the building could stand only among the others, or nowhere, the player hears of it before any payment
    // is asked: stargems spent on a shortfall would otherwise buy lunar for a building that is then refused.
    switch (StoreManager::roomFor(*item)) {
        case StoreManager::BuildingRoom::kClear: chooseHowToPay(); return;
        case StoreManager::BuildingRoom::kCrowded: {
            const Ref<StoreItemButton> self(this);
            askToPlaceAmongOthers(*item, [self](DialogResult result) {
                if (result == kReturnTypeTrue) self->chooseHowToPay();
            });
            return;
        }
        case StoreManager::BuildingRoom::kNone:
            completePurchaseItemCallback(*item, StoreManager::kStartPurchaseResultMaxTilesPerIsland);
            return;
    }
}

void StoreItemButton::chooseHowToPay() {
    const Ref<StoreItemVO> item = m_SelectedItem;
    if (!item) return;
    const Ref<RewardTag> reward = firstReward(*item);
    const Ref<StoreItemButton> self(this);
    const auto answer = [self](DialogResult result) { self->completePurchaseItem(result); };

    if (reward && reward->m_Type == RewardTag::kRewardTypeExpansion) {
        HudCreationManager::newExpansionPurchaseDialog(answer, {.storeItemId = item->id});
        return;
    }
    if (reward && reward->m_Type == RewardTag::kRewardTypeBuildingUpgrade) {
        const Ref<Tile> building =
            Player::player->getBuildingToUpgrade(reward->m_BuildingType, reward->getBuildingUpgradeLevel());
        HudCreationManager::confirmationDialogUpgradeBuilding(answer, {.tile = building});
        return;
    }
    const std::vector<Ref<CostVO>> costs = item->getCosts();
    if (costs.empty()) return;
    if (costs.front()->m_Type == CostVO::kCostTypeCurrency2) {
        HudCreationManager::confirmationDialogUseStarGems(
            answer, {.stargems = toInt(costs.front()->value), .info = "infodialog_51_info"});
        return;
    }
    if (!StoreManager::hasCosts(costs)) {
        openShortfall(*item);
        return;
    }
    if (reward && reward->m_Type == RewardTag::kRewardTypeTileGroupUpgrade) {
        HudCreationManager::confirmationDialogUseLunar(answer, {.lunar = toInt(costs.front()->value)});
        return;
    }
    if (reward && reward->m_Type == RewardTag::kRewardTypeBeast) {
        completeBeastPurchase();
        return;
    }
    completePurchaseItem(kReturnTypeTrue);
}

void StoreItemButton::askToPlaceAmongOthers(const StoreItemVO& item, ConfirmationCallback answer) {
    // Every spot left would have the building drawn over another, or another over it; the player decides whether
    // to place it there or to make room first.
    HudCreationManager::placeAmongOthersDialog(std::move(answer), item.getLocName());
}

void StoreItemButton::openShortfall(StoreItemVO& item) {
    const Ref<StoreItemButton> self(this);
    for (const Ref<CostVO>& cost : item.getCosts()) {
        // The dialog tells of the part that is missing, not of a part that is held.
        if (StoreManager::hasCost(*cost)) continue;
        switch (cost->m_Type) {
            case CostVO::kCostTypeCurrency:
                HudCreationManager::insufficientFundsLunarDialog(
                    [self](DialogResult result) { self->completePurchaseItem(result); },
                    {.lunarAmount = toInt(cost->value)});
                return;
            case CostVO::kCostTypeCurrency2:
                HudCreationManager::insufficientFundsStargemsDialog(LocalizationManager::msg("infodialog_20_info"));
                return;
            case CostVO::kCostTypeChallengeToken: info("insufficient_tokens_title", "insufficient_tokens_info"); return;
            default: break;
        }
    }
}

void StoreItemButton::completePurchaseItem(DialogResult result) {
    if (result != kReturnTypeTrue && result != kReturnTypeStarGems) return;
    startPurchase();
}

void StoreItemButton::completeBeastPurchase() {
    // The purchase pays first; only the paid-for beast is given, and the player then picks its habitat. On success
    // the store closes, so that the homeworld is free for that choice.
    startPurchase();
}

void StoreItemButton::startPurchase() {
    if (!m_SelectedItem) return;
    SoundManager::playById(getButtonSoundId());
    const Ref<StoreItemButton> self(this);
    StoreManager::startPurchaseAsync(*m_SelectedItem,
                                     [self](StoreItemVO& item, StoreManager::StartPurchaseResult code) {
                                         self->completePurchaseItemCallback(item, code);
                                     });
}

void StoreItemButton::completePurchaseItemCallback(StoreItemVO& item, StoreManager::StartPurchaseResult result) {
    switch (result) {
        case StoreManager::kStartPurchaseResultSuccess: {
            closeParent();
            StoreManager::updateStoreItems(*Player::player);
            if (!item.m_PurchaseMessageTag.empty()) info(item.m_PurchaseMessageTitleTag, item.m_PurchaseMessageTag);
            if (Player::player->hasShield() && !TutorialManager::isTutorialDialogViewed(kShieldTutorialDialog)) {
                TutorialManager::showTutorialDialog(kShieldTutorialDialog);
                TutorialManager::setTutorialDialogViewed(kShieldTutorialDialog);
            }
            return;
        }
        case StoreManager::kStartPurchaseResultInsufficientFunds: openShortfall(item); return;
        case StoreManager::kStartPurchaseResultMaxTilesPerIsland: {
            const Ref<TileTag> tile = item.getItemTag();
            const Ref<BuildingTagVO> building = tile ? BuildingManager::getTag(tile->buildingID) : nullptr;
            if (!building) return;
            // The same result tells of islands at their cap and of islands with no free spot left: each its own text.
            const Ref<Playfield> playfield = Playfield::getInstance();
            if (playfield && playfield->canBuyTile(*tile) == Playfield::kPlayfieldCanBuyTileStatusOk) {
                noRoom();
            } else if (building->type == "quantum lunar booster") {
                info("Purchase Failed", "Max Quantums Per Island");
            } else if (building->type == "habitat") {
                info("Purchase Failed", "Max Habitats Per Island");
            } else {
                noRoom();
            }
            return;
        }
        case StoreManager::kStartPurchaseResultIapFailure: info("Purchase Failed", "in_app_purchase_failure"); return;
        case StoreManager::kStartPurchaseResultIapCancel:
            info("purchase_cancelled_title", "in_app_purchase_cancel");
            return;
    }
}

void StoreItemButton::closeParent() {
    const Ref<HudElement> parent = m_ParentDialog.lock();
    const auto dialog = refCast<Dialog>(parent);
    if (dialog && !dialog->isClosed()) dialog->close();
}

void StoreItemButton::showStoreItemInfo() {
    const Ref<StoreItemVO> item = m_SelectedItem;
    if (!item) return;
    const Ref<RewardTag> reward = firstReward(*item);
    if (reward && reward->m_Type == RewardTag::kRewardTypeBeast) {
        if (const Ref<MonsterTag> species = MonsterManager::getTagById(reward->getId())) {
            HudCreationManager::beastInfoDialog(*species, 0);
        }
        return;
    }
    HudCreationManager::infoDialog(item->getLocName(), item->getDescription());
}

std::string StoreItemButton::timeToConstruct() const {
    const Ref<TileTag> tile = m_SelectedItem ? m_SelectedItem->getItemTag() : nullptr;
    const Ref<BuildingTagVO> building = tile ? BuildingManager::getTag(tile->buildingID) : nullptr;
    if (!building || !building->m_ConstructionTime) return "";
    return TimeManager::secsToString(building->m_ConstructionTime->getTotalSeconds(), 1);
}

void StoreItemButton::cleanupInternal() {
    if (m_InfoButton) m_InfoButton->removeClickFunction();
    removeClickFunction();
    removeVariable(kValueInfo);
    listenToTimer(false);
    if (m_SelectedItem && m_SelectedItem->id == kHabitatItemId) {
        TutorialManager::removeTarget(TutorialTargets::kTargetHabitatButton, m_Display);
    } else if (m_SelectedItem && m_SelectedItem->id == kBreederItemId) {
        TutorialManager::removeTarget(TutorialTargets::kTargetBreederButton, m_Display);
    }
    ButtonElement::cleanupInternal();
}

}  // namespace driftkin
