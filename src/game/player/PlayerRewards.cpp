// The three handlers through which rewards reach the main player.

#include "engine/events/CustomEvent.h"
#include "engine/objects/Tile.h"
#include "engine/playfield/Playfield.h"
#include "engine/tags/LootTag.h"
#include "engine/tags/MonsterTag.h"
#include "engine/tags/RewardTag.h"
#include "engine/tags/TalismanRecipeTag.h"
#include "engine/tags/TileTag.h"
#include "engine/util/MathUtils.h"
#include "engine/util/Utils.h"
#include "engine/vo/TimeLengthVO.h"
#include "game/Debug.h"
#include "game/Globals.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/main/MainHud.h"
#include "game/player/OverCapNotice.h"
#include "game/player/Player.h"
#include "game/screen/Game.h"
#include "game/tracked/CrystalDataVO.h"
#include "game/tracked/TalismanDataVO.h"
#include "generated/io2/PlayerSaveData.h"
#include "managers/battle/ElementManager.h"
#include "managers/beasts/MonsterManager.h"
#include "managers/buildings/BuildingAppointmentDataVO.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/buildings/HomeworldManager.h"
#include "managers/data/LocalizationManager.h"
#include "managers/loot/LootManager.h"
#include "managers/loot/UnclaimedRewardVO.h"
#include "managers/network/TimeManager.h"
#include "managers/talismans/TalismanManager.h"
#include "managers/tutorial/TutorialManager.h"
#include "platform/scene/Stage.h"

#include <algorithm>
#include <utility>

namespace driftkin {
namespace {

// Turns claimed rewards into changes to the main player: game variables, tiles, eggs, crystals,
// talismans, recipes, shields and upgrades. LootManager calls one of the three handlers set up by
// registerLootHandler, and the handler passes the offer's RewardTag to a grant function, or for
// game variables to grantGameVar. A handler's result tells whether the reward was taken; false
// means that it was not. Gains of lunar, dust and fuel are measured against their caps, and the
// loss is announced at once or, between holdOverCapNotices and its matching release, added to
// tallies that share one notice for each kind.
constexpr int kMiscRewardTypes =
    RewardTag::kRewardTypeEgg | RewardTag::kRewardTypeTile | RewardTag::kRewardTypeExpansion |
    RewardTag::kRewardTypeShield | RewardTag::kRewardTypeInstant | RewardTag::kRewardTypeFill |
    RewardTag::kRewardTypeTileGroupUpgrade | RewardTag::kRewardTypeBuildingUpgrade | RewardTag::kRewardTypeCrystal |
    RewardTag::kRewardTypeRecipe | RewardTag::kRewardTypeTalisman;
// Stands in m_Id of a recipe reward to ask for a random recipe; the rarity is then read from
// m_Value instead.
constexpr int kRandomRecipeId = -1;

/// Such a reward counts as taken: offering it again would not help.
void reportUnusable(const RewardTag& reward) {
    // Only logs. The caller decides what the handler reports, and the grant functions that return
    // nothing end up as taken, because onMiscRewardHandler returns true after them.
    Debug::error(fmt::format("Reward of type {} with id {} names nothing that can be granted",
                             static_cast<int>(reward.m_Type), reward.m_Id));
}

// Tests a single bit, so other tile flags may be set beside it. It makes grantTile skip the
// construction appointment and grantBuildingUpgrade ask for instant upgrades.
bool comesFinished(const RewardTag& reward) {
    return (reward.m_TileFlags & RewardTag::kRewardTileFlagsInstant) != 0;
}

// Eggs and crystals

void offerEgg(const MonsterTag& species) {
    // The queue is checked right after the egg joins it, so the new egg is already there when the
    // check runs.
    Player::player->addEggToBattleEggQueue(species.id);
    Player::player->checkBattleEggQueue();
}

void grantEgg(const RewardTag& reward) {
    // A reward without spawn info and spawn info that yields no species both end in a null
    // species, so one test below covers the two cases.
    const auto species =
        reward.m_SpawnInfoVO ? MonsterManager::getMonsterTagFromSpawnInfo(*reward.m_SpawnInfoVO) : nullptr;
    if (!species) return reportUnusable(reward);
    offerEgg(*species);
}

/// The stored crystal, or null when no crystallizer takes it.
Ref<CrystalDataVO> storeInCrystallizer(CrystalDataVO& crystal) {
    // Null comes back in three cases: no crystallizer is free, its tile is not in the build table,
    // or the appointment is refused. The caller must then place the crystal elsewhere.
    const auto storage = Player::player->getFreeCrystalizerAppointment();
    const auto tile = storage ? Player::player->getTileFromBuildTable(storage->getTileLuid()) : nullptr;
    if (!tile) return nullptr;
    const auto result =
        BuildingManager::scheduleAppointment(*tile, storage->getType(), storage->getSlot(), {.crystalData = crystal});
    // Returns the crystal as the appointment holds it, not the one passed in, so that the dialog
    // later shows the stored record.
    return result == BuildingManager::kAppointmentErrorNone ? storage->getCrystalData() : nullptr;
}

void grantCrystal(const RewardTag& reward) {
    if (!reward.m_CrystalData) return reportUnusable(reward);

    // The reward may be a definition that is granted again, so its element must stay random.
    const auto crystal = make<CrystalDataVO>();
    // The copy is made before the element is chosen; setting the element on the reward's own data
    // would fix it for later grants too.
    crystal->copy(*reward.m_CrystalData);
    if (crystal->getElementId() == ElementManager::kRandomElementId) {
        const auto elements = ElementManager::getAllIds();
        // The draw is an index into the list, not an element id, because ids need not start at 0
        // or follow one another. With four ids the index runs from 0 to 3.
        crystal->setElementId(elements.at(MathUtils::randInRangeInt(0, static_cast<int>(elements.size()) - 1)));
    }
    // A crystallizer comes first, and the battle queue takes the crystal only when that fails.
    // Either way the dialog shows what was kept, so it must come after both attempts.
    auto kept = storeInCrystallizer(*crystal);
    if (!kept) kept = Player::player->addCrystalToBattleQueue(*crystal);
    HudCreationManager::newCrystalDialog(*kept);
}

// Talismans and recipes

/// False when the rarity has no recipe.
bool grantRandomTalisman(int rarityId) {
    // The choice is not limited to recipes the player lacks, unlike getNewRandomRecipeTagByRarity
    // in the recipe functions, so this also works as their fallback when no new recipe is left.
    const auto recipe = TalismanManager::getRandomRecipeTagByRarity(rarityId);
    if (!recipe) {
        Debug::logf("couldn't find a recipe for rarity: %", rarityId);
        return false;
    }
    const auto talisman = TalismanManager::createTalismanDataFromRecipe(recipe->id, true);
    Player::player->addTalismanData(*talisman);
    HudCreationManager::talismanDialog(*talisman);
    return true;
}

void grantTalisman(const RewardTag& reward) {
    // A reward can carry a finished talisman, which is copied so that the reward's own data is not
    // handed to the player. Without one, m_Id is read as a rarity and a talisman of that rarity is
    // rolled.
    if (reward.m_TalismanData) {
        const auto talisman = make<TalismanDataVO>();
        reward.m_TalismanData->copyToSource(*talisman);
        talisman->createSaveData();  // Also adds it to the player's list.
        HudCreationManager::talismanDialog(*talisman);
    } else if (!grantRandomTalisman(reward.m_Id)) {
        reportUnusable(reward);
    }
}

// Serves recipe loot. When no new recipe of the rarity remains, the player gets a talisman of the
// same rarity instead, and false comes back only if that fails as well.
bool grantRecipeOrTalisman(int rarityId) {
    const auto recipe = TalismanManager::getNewRandomRecipeTagByRarity(rarityId);
    if (!recipe) return grantRandomTalisman(rarityId);
    TalismanManager::ownRecipe(recipe->id);
    HudCreationManager::talismanRecipeDialog(*recipe);
    return true;
}

void grantRecipe(const RewardTag& reward) {
    const bool random = reward.m_Id == kRandomRecipeId;
    // With m_Id -1 and m_Value 3, a new recipe of rarity 3 is drawn. With m_Id 12, recipe 12
    // itself is looked up and m_Value is ignored.
    const auto recipe = random ? TalismanManager::getNewRandomRecipeTagByRarity(reward.m_Value)
                               : TalismanManager::getRecipeTag(reward.m_Id);
    // Running out of new recipes is a normal state for a random reward, so it is logged rather
    // than reported as an error. A named id that finds no recipe is treated as bad data.
    if (!recipe && random) return Debug::logf("this player has all recipes of rarity id: %", reward.m_Value);
    if (!recipe) return reportUnusable(reward);
    // Matters for a named recipe, which the player may already own. The reward is then used up
    // without a dialog or a substitute.
    if (TalismanManager::doesOwnRecipe(recipe->id)) return;
    HudCreationManager::talismanRecipeDialog(*recipe);
    TalismanManager::ownRecipe(recipe->id);
}

// The homeworld

std::optional<IsoVec> spotNearScreenCentre(const TileTag& tag) {
    const auto playfield = Playfield::getInstance();
    if (!playfield) return std::nullopt;
    // The valid islands are worked out for this tag before the nearest place is looked up, since
    // the lookup depends on the tile being placed.
    playfield->calcValidBuildingPlacementIslands(tag);
    return playfield->nearestValidBuildingPlacement(tag, toInt(Globals::stage->stageWidth() / 2.0),
                                                    toInt(Globals::stage->stageHeight() / 2.0));
}

// Does nothing unless the game exists, shows the homeworld and has its main HUD. The tile has been
// added by then, so skipping the selection loses nothing else.
void selectInHud(Tile& tile) {
    const auto game = Game::getInstance();
    if (game && game->onHomeWorld() && game->m_MainHud) game->m_MainHud->targetTile(tile);
}

/// False while there is no playfield to find it a spot on.
bool grantTile(const RewardTag& reward, const SourceInfo& info, bool select) {
    // An unknown tile id returns true, because a later offer would fail in the same way. A missing
    // playfield returns false, because a spot may be found once there is one.
    const auto tag = TileTag::getTag(reward.m_Id);
    if (!tag) {
        reportUnusable(reward);
        return true;
    }
    // A position supplied by the reward's source wins, and then no playfield is needed here. The
    // search around the screen centre is only the fallback.
    const std::optional<IsoVec> pos = info.pos ? info.pos : spotNearScreenCentre(*tag);
    if (!pos) return false;

    Player& player = *Player::player;
    const auto tile = player.addNewTile(*tag, *pos);
    if (tile->isABuilding()) {
        // A building normally starts with a construction appointment; one that comes finished is
        // left without it. Tiles that are not buildings skip both this and the selection.
        if (!comesFinished(reward)) {
            BuildingManager::scheduleAppointment(*tile, BuildingManager::kAppointmentTypeConstruction);
        }
        if (select) selectInHud(*tile);
    }
    // A tileGroup of -1 means that the tile belongs to no group. For other tiles the group upgrade
    // runs after the tile is added and before the event, so listeners see its result.
    if (tag->tileGroup != -1) player.upgradeGroupedTiles(tag->tileGroup);
    player.dispatchEvent(CustomEvent(Player::EVENT_TILE_PLACED, {.id = tag->id, .luid = tile->luid()}));
    return true;
}

void grantExpansion(const RewardTag& reward) {
    // Ids of 0 and below are turned away before HomeworldManager is called, and the handler still
    // counts the reward as taken.
    if (reward.m_Id <= 0) return Debug::log("Could not purchase expansion: reward tag id <= 0");
    HomeworldManager::purchaseExpansion(*Player::player, reward.m_Id);
}

void grantGroupUpgrade(const RewardTag& reward) {
    // Here m_Id is the tile group and m_Count the index within it, not a quantity. A pair that
    // matches no tag is passed over silently.
    if (const auto tag = TileTag::getTagByGroupAndIndex(reward.m_Id, reward.m_Count))
        Player::player->upgradeGroup(*tag);
}

void grantBuildingUpgrade(const RewardTag& reward) {
    const int flags = comesFinished(reward) ? Player::kFlagUpgradeBuildingsInstant : Player::kFlagUpgradeBuildingsNone;
    Player::player->upgradeBuildings(reward.m_BuildingType, reward.getBuildingUpgradeLevel(), flags);
}

// Amounts

void grantShield(const RewardTag& reward) {
    if (!reward.m_ShieldTime) return reportUnusable(reward);
    // Shield time is handed on as whole seconds, so a reward of two minutes adds 120.
    Player::player->addShieldTime(toInt(reward.m_ShieldTime->getTotalSeconds()));
}

void grantFill(const UnclaimedRewardVO& offer) {
    const RewardTag& reward = *offer.m_RewardTag;
    // m_Value is a percentage: 50 becomes 0.5, and getFillAmount turns that share into an amount.
    // The amount goes straight to adjustGameVar, so the loss accounting in grantGameVar does not
    // run for a fill.
    const int amount = LootManager::getFillAmount(reward.m_GameVar, reward.m_Value / 100.0);
    Player::player->adjustGameVar(reward.m_GameVar, amount, offer.m_Source, offer.m_SourceInfo);
}

/// The game variables whose gains stop at a cap, and whose loss beyond it the player hears of.
enum class Capped { kNone, kLunar, kDust, kFuel };

// Other variables, experience among them, give kNone, which makes grantGameVar return 0 as their
// loss and raise no notice.
Capped cappedKind(const std::string& name) {
    if (name == Player::GAME_VAR_CURRENCY) return Capped::kLunar;
    if (name == Player::kGameVarDust) return Capped::kDust;
    if (name == Player::GAME_VAR_FUEL) return Capped::kFuel;
    return Capped::kNone;
}

/// The text of a notice of lost lunar, dust or fuel. Its advice names what raises the cap: the space ship for lunar;
/// for dust the cosmic forge, which a player who has none yet must build rather than upgrade. The tank's notice gives
/// none: its cap grows with the ship and with an upgrade of the tank's own.
std::string overCapNoticeKey(const Player& player, Capped kind, bool someFit) {
    if (kind == Capped::kLunar) return someFit ? "reward_lunar_over_cap_part_info" : "reward_lunar_over_cap_info";
    if (kind == Capped::kFuel) return someFit ? "reward_fuel_over_cap_part_info" : "reward_fuel_over_cap_info";
    // Only dust reaches this point, as tellWhatDidNotFit returns early for kNone and the other two
    // kinds have returned above.
    const bool noForge = !player.getCosmicForge();
    if (someFit) return noForge ? "reward_dust_over_cap_part_noforge_info" : "reward_dust_over_cap_part_info";
    return noForge ? "reward_dust_over_cap_noforge_info" : "reward_dust_over_cap_info";
}

std::string overCapTitleKey(Capped kind) {
    if (kind == Capped::kLunar) return "collect_max_lunar_title";
    if (kind == Capped::kFuel) return "reward_fuel_over_cap_title";
    return "collect_max_dust_title";
}

/// The notice for lunar, dust or fuel that went over the cap. When some of it fit, it says how much, so that it
/// agrees with the figure that the screen that brought it shows.
void tellWhatDidNotFit(const Player& player, Capped kind, int brought, int lost) {
    if (lost <= 0 || kind == Capped::kNone) return;
    // With 300 brought and 200 lost, 100 was kept, and the text receives 200, 300 and 100 in that
    // order. The lost amount also picks the singular or plural form. When nothing was kept,
    // another text is chosen.
    const int kept = std::max(brought - lost, 0);
    const std::string key = overCapNoticeKey(player, kind, kept > 0);
    HudCreationManager::infoDialog(
        LocalizationManager::msg(overCapTitleKey(kind)),
        LocalizationManager::msgForCount(
            key, lost,
            {Utils::numberWithCommas(lost), Utils::numberWithCommas(lost + kept), Utils::numberWithCommas(kept)}));
}

// Throws before the caller has changed anything, so an instant upgrade aimed at another variable
// leaves the fuel settings alone.
void requireFuel(const RewardTag& reward) {
    if (reward.m_GameVar != Player::GAME_VAR_FUEL) {
        throw std::runtime_error("Missing gamevar instant function handler for gamevar: " + reward.m_GameVar);
    }
}

}  // namespace

// Reports a loss that the caller has already worked out. It shows the notice at once, without
// looking at the hold count or adding to the tallies.
void tellLunarLost(const Player& player, int brought, int lost) {
    if (player.isMainPlayer()) tellWhatDidNotFit(player, Capped::kLunar, brought, lost);
}

void Player::registerLootHandler() {
    // The first id stands for all three: -1 means nothing is registered yet, so repeated calls do
    // not add handlers twice. Code that resets one id must treat the other two alike.
    if (m_GameVarHandlerId != -1) return;
    m_GameVarHandlerId = LootManager::registerUnclaimedRewardHandler(RewardTag::kRewardTypeGameVar,
                                                                     completion(this, &Player::onGameVarRewardHandler));
    m_EvoRuneHandlerId = LootManager::registerUnclaimedRewardHandler(RewardTag::kRewardTypeLoot,
                                                                     completion(this, &Player::onLootRewardHandler));
    // One handler serves all the types in the mask. A type added to kMiscRewardTypes also needs a
    // case in onMiscRewardHandler, or its default branch will answer false.
    m_MiscHandlerId =
        LootManager::registerUnclaimedRewardHandler(kMiscRewardTypes, completion(this, &Player::onMiscRewardHandler));
}

bool Player::onGameVarRewardHandler(UnclaimedRewardVO& offer) {
    const RewardTag& reward = *offer.m_RewardTag;
    // The returned loss is ignored and the reward counts as taken even if none of it fit, since
    // what passes the cap is not offered again.
    player->grantGameVar(reward.m_GameVar, reward.m_Value, offer.m_Source, offer.m_SourceInfo);
    return true;
}

// Forecasts what a set of rewards would lose, without granting anything. Null entries, other
// reward types and amounts of 0 or less are skipped, and fuel is not counted.
StorageOverflow Player::overflowOf(const std::vector<Ref<RewardTag>>& rewards, PaidFirst paid) const {
    int lunar = 0;
    int dust = 0;
    // Experience that comes with the payment is added to that of the rewards before the level
    // payout is worked out. Two amounts that reach no level on their own may reach one together.
    int xp = paid.xp;
    for (const Ref<RewardTag>& reward : rewards) {
        if (!reward || reward->m_Type != RewardTag::kRewardTypeGameVar || reward->m_Value <= 0) continue;
        if (reward->m_GameVar == GAME_VAR_CURRENCY) lunar += reward->m_Value;
        if (reward->m_GameVar == kGameVarDust) dust += reward->m_Value;
        if (reward->m_GameVar == GAME_VAR_XP) xp += reward->m_Value;
    }
    // A level that the experience makes pays its lunar into the same storage, whichever comes first.
    lunar += levelPayoutFor(xp);
    StorageOverflow overflow;
    // Lunar paid first frees room. With a cap of 1000, 900 held and 150 paid, the room is 250, so
    // 300 lunar would lose 50. A negative payment counts as 0, and a balance far above the cap
    // gives a room of 0, not less.
    overflow.lunarRoom = std::max(getMaxCurrency() - currency() + std::max(paid.lunar, 0), 0);
    overflow.dustRoom = std::max(getMaxDust() - getDust(), 0);
    overflow.lunarLost = std::max(lunar - overflow.lunarRoom, 0);
    overflow.dustLost = std::max(dust - overflow.dustRoom, 0);
    return overflow;
}

int Player::grantGameVar(const std::string& name, int amount, const std::string& source, const SourceInfo& info) {
    // The result is compared with the balance read afterwards: an asked total of 1200 against a
    // stored 1000 means 200 lost. The adjustment must therefore come before getGameVar.
    const int asked = adjustGameVar(name, amount, source, info);
    // Lunar, dust and fuel stop at their caps; whatever a grant brings beyond one is gone, and the player is told.
    const Capped kind = cappedKind(name);
    if (amount <= 0 || kind == Capped::kNone) return 0;
    // The clamp keeps the loss between nothing and the amount granted, so a balance that differs
    // for some other reason cannot make it negative or larger than this grant.
    const int lost = std::clamp(asked - getGameVar(name), 0, amount);
    if (!isMainPlayer()) return lost;
    if (m_OverCapHolds > 0) {
        OverCapTally& tally = kind == Capped::kLunar  ? m_LunarOverCap
                              : kind == Capped::kDust ? m_DustOverCap
                                                      : m_FuelOverCap;
        // The whole amount is added even when nothing was lost, so the combined notice can give
        // the right total. Grants of 100 with 0 lost and 200 with 50 lost read as 300 brought, 50
        // lost.
        tally.brought += amount;
        tally.lost += lost;
    } else {
        tellWhatDidNotFit(*this, kind, amount, lost);
    }
    return lost;
}

// Holds nest. Each must be ended by one releaseOverCapNotices or dropOverCapNotices, or the
// notices stay back and the tallies keep growing.
void Player::holdOverCapNotices() {
    ++m_OverCapHolds;
}

void Player::releaseOverCapNotices() {
    // A call without a hold does nothing, and so does ending an inner hold, apart from lowering
    // the count. With two holds, only the second release shows the notices.
    if (m_OverCapHolds == 0 || --m_OverCapHolds > 0) return;
    // Every total is taken first, so that a notice that fails leaves nothing behind for the next hold.
    const OverCapTally lunar = std::exchange(m_LunarOverCap, {});
    const OverCapTally dust = std::exchange(m_DustOverCap, {});
    const OverCapTally fuel = std::exchange(m_FuelOverCap, {});
    tellWhatDidNotFit(*this, Capped::kLunar, lunar.brought, lunar.lost);
    tellWhatDidNotFit(*this, Capped::kDust, dust.brought, dust.lost);
    tellWhatDidNotFit(*this, Capped::kFuel, fuel.brought, fuel.lost);
}

// Ends a hold as releaseOverCapNotices does, but throws the tallies away when it is the last one.
// An inner drop leaves them for the outer hold to show or discard.
void Player::dropOverCapNotices() noexcept {
    if (m_OverCapHolds == 0 || --m_OverCapHolds > 0) return;
    m_LunarOverCap = {};
    m_DustOverCap = {};
    m_FuelOverCap = {};
}

bool Player::onLootRewardHandler(UnclaimedRewardVO& offer) {
    const RewardTag& reward = *offer.m_RewardTag;
    const auto loot = LootManager::getTagById(reward.m_Id);
    if (!loot) {
        Debug::logf("Player.onEvoRuneRewardHandler: invalid reward loot id: %", reward.m_Id);
        // An id that no loot tag matches is reported as taken, so the reward is not kept for
        // another try.
        return true;
    }
    if (loot->invenType == LootTag::kInvenTypeRune) {
        TutorialManager::showTutorialDialog(TutorialManager::kDialogFirstRune);
        // The dialog is marked as viewed as soon as it has been shown, before the runes are added.
        TutorialManager::setTutorialDialogViewed(TutorialManager::kDialogFirstRune);
        player->incEvoItemCount(loot->id, reward.m_Count);
        return true;
    }
    if (loot->invenType == LootTag::kInvenTypeEgg) {
        // The loot tag gives only rarity and element; the species is rolled here and joins the
        // same queue as an egg from a misc reward.
        offerEgg(*MonsterManager::rollBreedingMonsterWithRarityAndElement(loot->eggRarityTypeId, loot->eggElementId));
        return true;
    }
    // Talisman and recipe loot pass on the result of the grant, so a rarity without recipes leaves
    // the reward untaken.
    if (loot->invenType == LootTag::kInvenTypeTalisman) return grantRandomTalisman(loot->m_ItemRarityId);
    if (loot->invenType == LootTag::kInvenTypeRecipe) return grantRecipeOrTalisman(loot->m_ItemRarityId);
    if (loot->invenType == LootTag::kInvenTypeCrystal) {
        Debug::error("Don't give loot crystals anymore.  Use loot reward tags.");
    }
    return false;
}

bool Player::onMiscRewardHandler(UnclaimedRewardVO& offer) {
    const RewardTag& reward = *offer.m_RewardTag;
    switch (reward.m_Type) {
        // The only case whose own result is returned, because a tile may have to wait for a
        // playfield. The others fall through to the common true.
        case RewardTag::kRewardTypeTile: return grantTile(reward, offer.m_SourceInfo, isMainPlayer());
        case RewardTag::kRewardTypeEgg: grantEgg(reward); break;
        case RewardTag::kRewardTypeCrystal: grantCrystal(reward); break;
        case RewardTag::kRewardTypeExpansion: grantExpansion(reward); break;
        case RewardTag::kRewardTypeShield: grantShield(reward); break;
        case RewardTag::kRewardTypeInstant: player->grantInstant(reward); break;
        case RewardTag::kRewardTypeFill: grantFill(offer); break;
        case RewardTag::kRewardTypeTileGroupUpgrade: grantGroupUpgrade(reward); break;
        case RewardTag::kRewardTypeBuildingUpgrade: grantBuildingUpgrade(reward); break;
        case RewardTag::kRewardTypeRecipe: grantRecipe(reward); break;
        case RewardTag::kRewardTypeTalisman: grantTalisman(reward); break;
        default: return false;
    }
    return true;
}

void Player::grantInstant(const RewardTag& reward) {
    switch (reward.m_InstantFunction) {
        case RewardTag::kActionInstantUpgradeCap:
            requireFuel(reward);
            setFuelCapUpgrade(reward.m_Value);
            break;
        case RewardTag::kActionInstantUpgradeSpeed:
            requireFuel(reward);
            // Here m_Count is a number of minutes and is converted to seconds, so 30 becomes 1800.
            // m_Value is the speed setting itself.
            setFuelSpeedUpgrade(reward.m_Value, reward.m_Count * TimeManager::MINUTE_IN_SECONDS);
            break;
        case RewardTag::kActionInstantUpgradeGift:
            m_PlayerSaveData->m_GiftSaveData->setGiftUpgradeLevel(reward.m_Value);
            dispatchEvent(CustomEvent(kUpgradeGiftChange));
            break;
        default:
            // Unlike an unusable reward, an unknown function is not reported as taken: the
            // exception leaves the handler before it can return a result.
            throw std::runtime_error(fmt::format("Error: unrecognized instant function enum: {}",
                                                 static_cast<int>(reward.m_InstantFunction)));
    }
}

}  // namespace driftkin
