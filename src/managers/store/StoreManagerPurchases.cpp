// Buying store items with the game's currencies, placing bought tiles, and what every completed purchase records.

#include <array>
#include <cstdint>

#include "engine/models/Model.h"
#include "engine/models/ModelManager.h"
#include "engine/objects/Pet.h"
#include "engine/playfield/Iso.h"
#include "engine/playfield/Playfield.h"
#include "engine/tags/LootTag.h"
#include "engine/tags/RewardTag.h"
#include "engine/tags/TileTag.h"
#include "engine/util/MathUtils.h"
#include "engine/util/Utils.h"
#include "engine/vo/CostVO.h"
#include "engine/vo/FilenameTagVO.h"
#include "engine/vo/TimeLengthVO.h"
#include "game/Debug.h"
#include "game/Globals.h"
#include "game/hud/main/MainHud.h"
#include "game/player/Player.h"
#include "game/screen/Game.h"
#include "generated/io2/PromotionSaveData.h"
#include "generated/io2/StoreItemSaveData.h"
#include "managers/beasts/MonsterRarityManager.h"
#include "managers/buildings/BuildingConstants.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/buildings/BuildingTagVO.h"
#include "managers/data/LocalizationManager.h"
#include "managers/loot/LootManager.h"
#include "managers/missions/EventManager.h"
#include "managers/network/TimeManager.h"
#include "managers/network/TransactionManager.h"
#include "managers/saves/SaveDataManager.h"
#include "managers/store/PromotionManager.h"
#include "managers/store/StoreItemVO.h"
#include "managers/store/StoreManager.h"
#include "managers/store/StoreManagerState.h"
#include "platform/display/Stage.h"

namespace driftkin {
namespace {

constexpr char kStoreSource[] = "store purchase";
constexpr char kPlacementAnimation[] = "idle0";
constexpr int kRegularPromotionHoursBack = PromotionManager::kRegularPromotionTimeInHours - 1;
constexpr int kNextRegularMinDays = 3;
constexpr int kNextRegularMaxDays = 5;

// The one store placement that can run at a time.
Ref<StoreItemVO> s_PlacingItem;
Ref<Model> s_PlacementModel;

Point stageCentre() {
    return {Globals::nativeStage->stageWidth() / 2.0, Globals::nativeStage->stageHeight() / 2.0};
}

SourceInfo storeSourceInfo(const StoreItemVO& item) {
    return {.itemId = item.id, .itemQuantity = 1};
}

Ref<RewardTag> firstReward(const StoreItemVO& item) {
    return item.m_Rewards.empty() ? nullptr : item.m_Rewards.front();
}

bool firstRewardIs(const StoreItemVO& item, int rewardType) {
    const Ref<RewardTag> first = firstReward(item);
    return first && first->m_Type == rewardType;
}

/// The save has room for a fixed number of island expansions: one more would be paid for and then refused by the
/// reward, so an expansion beyond that room is not sold at all.
bool hasRoomForExpansion(const StoreItemVO& item) {
    if (!firstRewardIs(item, RewardTag::kRewardTypeExpansion) || !Player::player) return true;
    if (Player::player->canAddHomeworldExpansion()) return true;
    Debug::warning(fmt::format("No room for another homeworld expansion: storeItem {} is not bought", item.id));
    return false;
}

void report(const StoreManager::PurchaseCallback& onComplete, StoreItemVO& item,
            StoreManager::StartPurchaseResult code) {
    if (onComplete) onComplete(item, code);
}

void refreshHud() {
    const Ref<Game> game = Game::getInstance();
    if (!game || !game->m_MainHud) return;
    game->m_MainHud->checkPromos();
    game->m_MainHud->updateDisplay();
}

void finishTileBuy() {
    if (const Ref<Playfield> playfield = Playfield::getInstance()) playfield->resetValidBuildingPlacementIslands();
    if (s_PlacementModel) s_PlacementModel->cleanup();
    s_PlacementModel = nullptr;
    s_PlacingItem = nullptr;
}

bool onValidBuyCallback(const Ref<GameObj>& /*target*/, const IsoVec& pos) {
    const Ref<Playfield> playfield = Playfield::getInstance();
    const Ref<TileTag> tile = s_PlacingItem ? s_PlacingItem->getItemTag() : nullptr;
    return playfield && tile && playfield->validBuildingPlacement(*tile, pos);
}

/// The store's button refuses an item at its limit or during its cooldown; so does the next decoration.
bool anotherCopyAllowed(const StoreItemVO& item) {
    if (item.m_Limit != -1 && item.getTileCount() >= item.m_Limit) return false;
    return !StoreManager::isCoolingDown(item);
}

void onValidBuyComplete(const Ref<GameObj>& /*target*/, const IsoVec& pos) {
    const Ref<StoreItemVO> item = s_PlacingItem;
    if (!item) return;
    StoreManager::buyTile(*item, pos);
    finishTileBuy();
    // Decorations come one after another, until the player cancels, runs short, or meets the limit or cooldown.
    const Ref<TileTag> tile = item->getItemTag();
    if (tile && tile->itemType == TileTag::ITEM_TYPE_DECOR && anotherCopyAllowed(*item)) {
        StoreManager::startPurchaseAsync(*item, {}, pos);
    }
}

void onValidBuyCancel() {
    finishTileBuy();
}

/// Where a bought building stands clearest. A booster raises the lunar of the habitats on its own island only, so it
/// is offered a spot on an island that holds a habitat while one can take it, even where it meets other buildings
/// there: a clear spot elsewhere would boost nothing.
std::optional<Playfield::BuildingSpot> clearestSpot(const Playfield& playfield, const TileTag& tile, int x, int y) {
    const Ref<BuildingTagVO> building = tile.buildingID != 0 ? BuildingManager::getTag(tile.buildingID) : nullptr;
    if (building && building->type == BuildingConstants::kBuildingTypeQuantum) {
        const Playfield::Tiles boosted = playfield.islandsHolding(BuildingConstants::kBuildingTypeHabitat);
        if (!boosted.empty()) {
            if (auto spot = playfield.clearestBuildingPlacement(tile, x, y, boosted)) return spot;
        }
    }
    return playfield.clearestBuildingPlacement(tile, x, y);
}

/// Where the placement of a bought tile starts. A building is offered the valid spot where it stands clearest of the
/// other buildings, on any island that may take it, so that one bought beside the others does not land in the crowd
/// under the screen's middle: where it draws over no other if there is such a spot, else where it meets the others
/// least. A decoration, or a tile placed again where the last copy went, starts at the valid cell nearest the point.
IsoVec suggestedCell(const Playfield& playfield, const TileTag& tile, Point start, bool placedAgain) {
    const int x = toInt(start.x);
    const int y = toInt(start.y);
    if (tile.itemType == TileTag::ITEM_TYPE_BUILDING && !placedAgain) {
        if (const auto spot = clearestSpot(playfield, tile, x, y)) return spot->cell;
    }
    return playfield.nearestValidBuildingPlacement(tile, x, y);
}

/// False when no island has room; then nothing starts.
bool startTilePlacement(StoreItemVO& item, const TileTag& tile, const std::optional<IsoVec>& placementPos) {
    const Ref<Playfield> playfield = Playfield::getInstance();
    if (!playfield) return true;
    if (playfield->canBuyTile(tile) == Playfield::kPlayfieldCanBuyTileStatusMaxTilesPerIsland) return false;
    playfield->calcValidBuildingPlacementIslands(tile);
    // A placement where the tick can never turn green would only end in a cancel: the player hears of it now.
    if (!playfield->hasValidBuildingPlacement(tile)) {
        playfield->resetValidBuildingPlacementIslands();
        return false;
    }

    s_PlacingItem = &item;
    const double scale = tile.scale * Iso::getScale();
    s_PlacementModel =
        ModelManager::getModel(tile.getFilename(), kPlacementAnimation, {.scaleX = scale, .scaleY = scale});

    Point start = stageCentre();
    if (placementPos) start = playfield->getScreenCoordsFromIso(*placementPos);
    const IsoVec cell = suggestedCell(*playfield, tile, start, placementPos.has_value());
    playfield->panToIsoPos(cell);
    playfield->startPlacement(&onValidBuyComplete, {.validateCallback = &onValidBuyCallback,
                                                    .cancelCallback = &onValidBuyCancel,
                                                    .xTiles = tile.xTiles,
                                                    .yTiles = tile.yTiles,
                                                    .startPos = cell,
                                                    .model = s_PlacementModel});
    return true;
}

/// True when the player can pick a building on their own homeworld now.
bool canChooseHomes() {
    const Ref<Game> game = Game::getInstance();
    return game && game->playfield && game->onHomeWorld() && Game::gameMode() == GAME_MODE_PLAY;
}

/// A bought beast is the player's from the moment it is paid for; then the player picks the habitat that each one lives
/// in, one after another. A beast whose choice is cancelled, or that cannot be placed now, is housed by the buildings
/// themselves, so that none is left without a home.
void chooseHomes(std::vector<int> petIndices) {
    const Ref<Player> player = Player::player;
    while (!petIndices.empty()) {
        const Ref<Pet> pet = player ? player->getPetByPetIndex(petIndices.front()) : nullptr;
        if (pet && canChooseHomes() && BuildingManager::hasValidPetLocation(*pet)) break;
        petIndices.erase(petIndices.begin());
    }
    if (petIndices.empty()) {
        BuildingManager::findHomesForWaywardPets();
        return;
    }
    const int petIndex = petIndices.front();
    std::vector<int> rest(petIndices.begin() + 1, petIndices.end());
    // Paid for already, so the choice has no cancel button; whatever else ends it houses the beasts still waiting.
    BuildingManager::startNewPetPlacement(
        petIndex, kStoreSource, [rest] { chooseHomes(rest); }, {.showCancelButton = false},
        [] { BuildingManager::findHomesForWaywardPets(); });
}

}  // namespace

StoreManager::BuildingRoom StoreManager::roomFor(const StoreItemVO& item) {
    const Ref<TileTag> tile = item.getItemTag();
    const Ref<Playfield> playfield = Playfield::getInstance();
    if (item.m_IsPromotion || !tile || tile->itemType != TileTag::ITEM_TYPE_BUILDING || !playfield) {
        return BuildingRoom::kClear;
    }
    if (playfield->canBuyTile(*tile) == Playfield::kPlayfieldCanBuyTileStatusMaxTilesPerIsland) {
        return BuildingRoom::kNone;
    }
    playfield->calcValidBuildingPlacementIslands(*tile);
    const Point centre = stageCentre();
    const auto spot = clearestSpot(*playfield, *tile, toInt(centre.x), toInt(centre.y));
    playfield->resetValidBuildingPlacementIslands();
    if (!spot) return BuildingRoom::kNone;
    return spot->isClear() ? BuildingRoom::kClear : BuildingRoom::kCrowded;
}

namespace {

/// The island expansion that the player can still buy for the least lunar.
struct Expansion {
    int id = 0;
    int price = 0;
};

/// The cheapest expansion that the player can still buy; nothing when none is left.
std::optional<Expansion> cheapestExpansion(const Player& player) {
    if (!player.canAddHomeworldExpansion()) return std::nullopt;
    std::optional<Expansion> cheapest;
    for (const Ref<StoreItemVO>& item : store::state().items) {
        if (!firstRewardIs(*item, RewardTag::kRewardTypeExpansion) || player.hasHomeworldExpansion(item->id)) continue;
        const int price = StoreManager::getCostByType(item->getCosts(), CostVO::kCostTypeCurrency);
        if (!cheapest || price < cheapest->price) cheapest = Expansion{item->id, price};
    }
    return cheapest;
}

/// Where the expansion's flag stands, in words: flags carry no price, and the grey island may lie outside the view.
std::string whereItsFlagStands(int expansionId) {
    const Ref<Playfield> playfield = Playfield::getInstance();
    const auto side = playfield ? playfield->whereExpansionLies(expansionId) : std::nullopt;
    if (!side) return LocalizationManager::msg("store_room_where_unseen");
    static constexpr std::array<std::array<const char*, 3>, 3> kKeys{{
        {"store_room_where_up_left", "store_room_where_up", "store_room_where_up_right"},
        {"store_room_where_left", "store_room_where_unseen", "store_room_where_right"},
        {"store_room_where_down_left", "store_room_where_down", "store_room_where_down_right"},
    }};
    return LocalizationManager::msg(kKeys.at(side->down + 1).at(side->across + 1));
}

}  // namespace

std::string StoreManager::roomAdvice() {
    const Ref<Player> player = Player::player;
    const std::optional<Expansion> cheapest = player ? cheapestExpansion(*player) : std::nullopt;
    if (!cheapest) return LocalizationManager::msg("store_room_advice_move");
    const int price = cheapest->price;
    const std::string shown = Utils::numberWithCommas(price);
    const auto advice = [&](const std::string& key, ValueList values) {
        return LocalizationManager::msgForCount(key, price, values);
    };
    if (price <= player->currency()) {
        return advice("store_room_advice_expansion", {shown, whereItsFlagStands(cheapest->id)});
    }
    if (price <= player->getMaxCurrency()) return advice("store_room_advice_expansion_later", {shown});
    return advice("store_room_advice_expansion_storage", {shown, Utils::numberWithCommas(player->getMaxCurrency())});
}

std::optional<int> StoreManager::habitatLevelLackingForEggs(const std::vector<Ref<RewardTag>>& rewards) {
    const Ref<Player> player = Player::player;
    if (!player) return std::nullopt;
    std::optional<int> needed;
    for (const Ref<RewardTag>& reward : rewards) {
        if (!reward || reward->m_Type != RewardTag::kRewardTypeLoot) continue;
        const Ref<LootTag> loot = LootManager::getTagById(reward->m_Id);
        if (loot && loot->invenType == LootTag::kInvenTypeEgg) {
            needed = std::max(needed.value_or(0), BuildingManager::habitatLevelHousing(loot->eggRarityTypeId));
        }
    }
    // The highest habitat level the player has; levels count from 1, a building's upgrades from 0.
    int housed = 0;
    for (const Ref<Tile>& habitat : player->getBuildingTiles(BuildingConstants::kBuildingTypeHabitat)) {
        housed = std::max(housed, BuildingManager::getUpgradeLevel(*habitat) + 1);
    }
    if (!needed || *needed <= housed) return std::nullopt;
    return needed;
}

void StoreManager::startPurchaseAsync(StoreItemVO& item, PurchaseCallback onComplete,
                                      const std::optional<IsoVec>& placementPos) {
    const std::vector<Ref<GameConditionVO>> conditions = item.getConditions();
    const bool unlocked = conditions.empty() || EventManager::checkConditionsComplete(conditions);
    if (!unlocked || !hasRoomForExpansion(item) || !hasCosts(item.getCosts(), true)) {
        report(onComplete, item, kStartPurchaseResultInsufficientFunds);
        return;
    }
    const Ref<TileTag> tile = item.getItemTag();
    if (!item.m_IsPromotion && tile) {
        if (!startTilePlacement(item, *tile, placementPos)) {
            report(onComplete, item, kStartPurchaseResultMaxTilesPerIsland);
            return;
        }
        report(onComplete, item, kStartPurchaseResultSuccess);
    } else {
        buyOtherAsync(item, onComplete);
    }
    refreshHud();
}

void StoreManager::buyOtherAsync(StoreItemVO& item, const PurchaseCallback& onComplete) {
    const std::vector<Ref<CostVO>> costs = item.getCosts();
    if (!StoreManager::hasCosts(costs, true)) {
        report(onComplete, item, StoreManager::kStartPurchaseResultInsufficientFunds);
        return;
    }
    if (!costs.empty() && costs.front()->m_Type == CostVO::kCostTypeIap) {
        StoreManager::startIapPurchase(item, onComplete);
        return;
    }
    StoreManager::payCosts(costs, kStoreSource, storeSourceInfo(item));
    StoreManager::buyOtherComplete(item);
    report(onComplete, item, StoreManager::kStartPurchaseResultSuccess);
    const bool paidStargems =
        std::ranges::any_of(costs, [](const auto& cost) { return cost->m_Type == CostVO::kCostTypeCurrency2; });
    if (paidStargems) {
        SaveDataManager::exec();
        TransactionManager::flush();
    }
}

void StoreManager::buyTile(StoreItemVO& item, const IsoVec& pos) {
    if (!firstRewardIs(item, RewardTag::kRewardTypeTile)) return;
    const std::vector<Ref<CostVO>> costs = item.getCosts();
    if (!hasCosts(costs, true)) return;
    payCosts(costs, kStoreSource, storeSourceInfo(item));
    LootManager::giveReward(*firstReward(item), kStoreSource, {.pos = pos});
    finalizePurchase(item);
}

void StoreManager::buyExpansion(StoreItemVO& item) {
    if (!firstRewardIs(item, RewardTag::kRewardTypeExpansion) || !hasRoomForExpansion(item)) return;
    const std::vector<Ref<CostVO>> costs = item.getCosts();
    if (!hasCosts(costs, true)) return;
    payCosts(costs, kStoreSource, storeSourceInfo(item));
    LootManager::giveReward(*firstReward(item), kStoreSource);
    finalizePurchase(item);
}

void StoreManager::buyOtherComplete(StoreItemVO& item) {
    // A copy of the list, since a grant may reach code that reads the store.
    const std::vector<Ref<RewardTag>> rewards = item.m_Rewards;
    std::vector<int> boughtBeasts;
    for (const Ref<RewardTag>& reward : rewards) {
        // No reward handler takes a beast: left to the loot, a paid-for beast would only join the unclaimed rewards.
        if (reward->m_Type == RewardTag::kRewardTypeBeast) {
            for (int copy = 0; copy < std::max(1, reward->getCount()); ++copy) {
                const Ref<Pet> pet = Player::player->newPetById(reward->getId(), reward->getMonsterLevel(),
                                                                kStoreSource, storeSourceInfo(item));
                if (pet) boughtBeasts.push_back(pet->getIndex());
            }
            continue;
        }
        LootManager::giveReward(*reward, kStoreSource);
    }
    finalizePurchase(item);
    if (!boughtBeasts.empty()) chooseHomes(std::move(boughtBeasts));
}

bool StoreManager::isCoolingDown(const StoreItemVO& item) {
    if (!item.m_PurchaseCooldown || !Player::player) return false;
    const Ref<StoreItemSaveData> record = Player::player->getStoreItemData(item.id);
    if (!record) return false;
    const std::int64_t next =
        record->getLastPurchaseTime() + static_cast<std::int64_t>(item.m_PurchaseCooldown->getTotalSeconds());
    return TimeManager::getServerTime() < static_cast<double>(next);
}

void StoreManager::finalizePurchase(StoreItemVO& item) {
    Player& player = *Player::player;
    const auto now = static_cast<std::uint32_t>(TimeManager::getServerTime());
    if (item.m_PurchaseCooldown) player.addStoreItemData(item.id)->setLastPurchaseTime(static_cast<int>(now));
    if (!item.m_IsPromotion) return;
    if (item.m_IsRegularPromotion) {
        player.setRegularStartSts(now - kRegularPromotionHoursBack * TimeManager::kOneHourInSeconds);
        player.setRegularNextSts(now + TimeManager::kTwentyFourHoursInSeconds *
                                           MathUtils::randInRangeInt(kNextRegularMinDays, kNextRegularMaxDays));
    }
    if (const Ref<PromotionSaveData> record = player.getPromotionSaveData(item.id)) {
        record->setPurchased(true);
        if (EventManager::containsPromotionLevelCondition(item.m_Conditions)) {
            player.setLastPromotionPurchased(player.getLevel() + 1);
        }
        player.setLastPromotionPurchasedSts(now);
    }
}

}  // namespace driftkin
