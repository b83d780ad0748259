/*
 * Computes what a beast's training and evolution cost in lunar, runes and stargems, and why an
 * action on it is refused. Most functions only read the beast and its owner; payForMaximum and
 * trainToMaximum change them. For a run to the maximum, levelToMaxPurchase makes the quote,
 * payForMaximum charges it and trainToMaximum then does the levels and evolutions, in that order,
 * since the evolutions need the runes and the lunar that the payment leaves with the player.
 * Refusals carry text keys, and an empty optional means that the rule found no objection.
 */
#include "game/hud/dialog/beasts/PetCardRules.h"

#include <cmath>

#include "engine/objects/Pet.h"
#include "engine/tags/LootTag.h"
#include "engine/tags/MonsterTag.h"
#include "engine/vo/CostVO.h"
#include "engine/vo/MonsterRecords.h"
#include "game/Debug.h"
#include "game/player/Player.h"
#include "managers/arena/MPTournamentManager.h"
#include "managers/buildings/BuildingConstants.h"
#include "managers/data/Macro.h"
#include "managers/loot/LootManager.h"
#include "managers/store/StoreManager.h"

namespace driftkin::PetCardRules {
namespace {

constexpr char kDiscountMacro[] = "Train_To_Max_Discount";
constexpr char kLunar[] = "currency";
constexpr char kSourceTraining[] = "pet training";
constexpr char kSourceRunesToMax[] = "bought remaining runes with star gems for maximum";
constexpr char kSourceRuneLootToMax[] = "bought remaining runes for maximum";
constexpr char kSourceLunarToMax[] = "bought lunar for maximum level";
constexpr char kLevelToMaxProblem[] =
    "we have a problem leveling to max: we tried to evolve, but somehow failed, exit out so we don't crash the game";

std::vector<int> firstRunesOf(const MonsterEvoVO& evolution) {
    const auto& ids = evolution.m_RequiredLootIds;
    // The smaller of the two sizes keeps the end inside a list shorter than the limit, which is
    // then copied whole.
    const auto end = ids.begin() + std::min<std::ptrdiff_t>(std::ssize(ids), MonsterEvoVO::kMaxEvoItems);
    return {ids.begin(), end};
}

std::function<int(int)> heldByOwner(const Pet& pet) {
    const Ref<Player> owner = pet.getOwner();
    // The lambda holds its own reference to the owner, so it stays usable after this function
    // returns. A beast without an owner counts as having no runes at hand.
    return [owner](int rune) { return owner ? owner->getEvoItemCount(rune) : 0; };
}

int runePrice(const std::map<int, int>& runes) {
    return runes.empty() ? 0 : Macro::totalRunesToStarGems(runes);
}

void giveBoughtRunes(const LevelToMaxPurchase& purchase) {
    // A price of zero means that no runes were sold, so none are given even if the map lists some.
    if (purchase.runePrice == 0) return;
    for (const auto& [rune, count] : purchase.runes) {
        if (const Ref<LootTag> tag = LootManager::getTagById(rune)) {
            LootManager::giveLoot(*tag, count, kSourceRuneLootToMax);
        }
    }
}

}  // namespace

std::map<int, int> missingRunes(const std::vector<int>& requiredLootIds, const std::function<int(int)>& held) {
    std::map<int, int> missing;
    std::map<int, int> listedSoFar;
    for (const int rune : requiredLootIds) {
        if (rune < 0) continue;
        // With rune 7 listed three times and one held, the first listing needs 1 and is met, the
        // second needs 2 and the third needs 3, so the result is 7 -> 2.
        const int needed = ++listedSoFar[rune];
        if (held(rune) < needed) ++missing[rune];
    }
    return missing;
}

std::map<int, int> missingRunesForEvolution(const Pet& pet) {
    const Ref<MonsterEvoVO> evolution = pet.getEvolution();
    if (!evolution) return {};
    return missingRunes(firstRunesOf(*evolution), heldByOwner(pet));
}

std::map<int, int> missingRunesToMaximum(const Pet& pet) {
    std::vector<int> required;
    for (int stage = pet.getEvolutionStage(); stage < pet.getMaxEvolutionStage(); ++stage) {
        if (const Ref<MonsterEvoVO> evolution = pet.getEvolution(stage)) {
            const std::vector<int> runes = firstRunesOf(*evolution);
            // The stages are joined into one list before the count. If two stages each need rune 7
            // and the player holds one, one is missing; checking each stage alone would find none.
            required.insert(required.end(), runes.begin(), runes.end());
        }
    }
    return missingRunes(required, heldByOwner(pet));
}

std::vector<MissingRune> toMissingRuneList(const std::map<int, int>& runes) {
    std::vector<MissingRune> list;
    for (const auto& [lootId, count] : runes) list.push_back({.lootId = lootId, .count = count});
    return list;
}

LevelToMaxPrice levelToMaxPrice(const Pet& pet) {
    LevelToMaxPrice price;
    // A beast that waits at level 10 for its evolution starts at 11, so the step from 10 is not
    // charged again.
    price.fromLevel = pet.mustEvolve() ? pet.level() + 1 : pet.level();
    double xp = 0;
    for (int level = price.fromLevel; level < Monster::MAX_LEVEL; ++level) {
        const int cost = pet.tag->monsterLevelCost(level);
        price.levelCost += cost;
        // Experience is summed as a double and converted once after the loop, so fractions carry
        // over from level to level.
        xp += Macro::getXpForLunarSpent(cost);
    }
    // This takes the beast's real level and not fromLevel, because an evolution that is due has
    // not been paid, only the level behind it.
    price.evolutionCost = pet.tag->monsterTotalEvoCost(pet.level());
    price.total = price.levelCost + price.evolutionCost;
    price.playerXp = toInt(xp);
    return price;
}

int discountedStargems(int runePrice, int lunarShortfall, int playerLevel) {
    const double base = runePrice + Macro::lunarToStarGems(lunarShortfall, playerLevel);
    // The discount is an exponent, not a factor. If the macro were 0.5, a base of 100 would cost
    // 10 and a base of 400 would cost 20, so larger purchases would save a larger share.
    return toInt(std::pow(base, Macro::getVal(kDiscountMacro)));
}

LevelToMaxPurchase levelToMaxPurchase(const Pet& pet) {
    const Ref<Player> owner = pet.getOwner();
    LevelToMaxPurchase purchase;
    purchase.runes = missingRunesToMaximum(pet);
    purchase.runePrice = runePrice(purchase.runes);
    // The beast must have an owner here. With a total of 5000 and 3200 lunar held the shortfall is
    // 1800; with 6000 held it is 0, not negative.
    purchase.lunarShortfall = std::max(levelToMaxPrice(pet).total - owner->currency(), 0);
    purchase.stargems = discountedStargems(purchase.runePrice, purchase.lunarShortfall, owner->level());
    return purchase;
}

bool payForMaximum(Pet& pet, const LevelToMaxPurchase& purchase) {
    Player& player = *pet.getOwner();
    const int stargems = discountedStargems(purchase.runePrice, purchase.lunarShortfall, player.level());
    const std::vector<Ref<CostVO>> stargemCost = {make<CostVO>(CostVO::kCostTypeCurrency2, stargems)};
    // This check stands before the first change to the player, so a refusal needs nothing undone.
    // A run that costs no stargems skips it.
    if (stargems != 0 && !StoreManager::hasCosts(stargemCost)) return false;
    // The lunar goes first: the stargems and the training bring experience, and a level that it brings pays lunar,
    // which a full storage would lose while the price still stood in it.
    const LevelToMaxPrice price = levelToMaxPrice(pet);
    // Takes no more than the player holds. Of a total of 5000 with 3200 held, 3200 goes here and
    // the stargems cover the other 1800.
    player.adjustCurrencyByType(kLunar, -std::min(price.total, player.currency()), kSourceLunarToMax);
    if (stargems != 0) {
        StoreManager::payCosts(stargemCost, kSourceRunesToMax);
        giveBoughtRunes(purchase);
    }
    if (price.playerXp > 0) player.incXP(price.playerXp, kSourceTraining);
    // If 1500 of that 5000 was for evolutions, 1500 comes back here for trainToMaximum to spend.
    // Without it the evolutions would be charged twice.
    player.adjustCurrencyByType(kLunar, price.evolutionCost, kSourceLunarToMax);
    return true;
}

bool trainToMaximum(Pet& pet, const std::function<void()>& onLastStage) {
    // Each pass gains a level or an evolution, so a sound beast never meets this bound.
    const int passes = 2 * Monster::MAX_LEVEL;
    for (int pass = 0; pass < passes && pet.level() < Monster::MAX_LEVEL; ++pass) {
        pet.train();
        if (pet.canEvolve()) {
            const int stage = pet.getEvolutionStage();
            pet.doEvolution();
            // An unchanged stage means that the evolution did not happen, and another pass would
            // only try the same again.
            if (pet.getEvolutionStage() == stage) break;
            // Runs only when an evolution made here reaches the last stage, so a beast that starts
            // there does not trigger it.
            if (pet.getEvolutionStage() == pet.getMaxEvolutionStage() && onLastStage) onLastStage();
        } else if (pet.mustEvolve()) {
            break;
        }
    }
    // The level alone decides the result, so a beast that is already at the maximum succeeds
    // without a pass.
    if (pet.level() >= Monster::MAX_LEVEL) return true;
    Debug::log(kLevelToMaxProblem);
    return false;
}

EvolutionPurchase evolutionPurchase(const Pet& pet) {
    const Ref<Player> owner = pet.getOwner();
    EvolutionPurchase purchase;
    purchase.runes = missingRunesForEvolution(pet);
    purchase.runePrice = runePrice(purchase.runes);
    purchase.lunarShortfall = std::max(pet.calcEvolutionCost() - owner->currency(), 0);
    // Unlike the price of a run to the maximum, this sum takes no discount.
    purchase.stargems = purchase.runePrice + Macro::lunarToStarGems(purchase.lunarShortfall, owner->level());
    return purchase;
}

std::string trainingWarningKey(int status) {
    switch (status) {
        case Pet::kPetStatusInBreeding: return "petinfo_in_breeding";
        case Pet::kPetStatusMaxLevel: return "petinfo_max_level";
        case Pet::kPetStatusInFusion: return "petinfo_in_fusion";
        default: return "";
    }
}

int crystalPercent(const Monster& monster) {
    const int most = monster.getCrystalEnhancementMax();
    if (most <= 0) return 0;
    // Rounding down keeps 100 for a full enhancement: 199 of 200 gives 99.
    return static_cast<int>(std::floor(100.0 * monster.getCrystalEnhancement() / most));
}

int pagedPosition(int position, int step, int count) {
    if (count <= 0) return -1;
    // With 5 beasts, paging on from 4 gives 0 and back from 0 gives 4. From -1, a step of 1 gives
    // 0, and a step of -1 gives -2 and so the last place, 4.
    const int next = position + step;
    if (next < 0) return count - 1;
    return next >= count ? 0 : next;
}

std::optional<Refusal> trainRefusal(const Pet& pet) {
    // Asked before the status so that breeding gets its own text rather than the shared one below.
    // Statuses not listed below, such as the maximum level, are no refusal here.
    if (pet.inBreeding()) return Refusal{"infodialog_8_title", "infodialog_9_info"};
    switch (pet.canTrain()) {
        case Pet::kPetStatusInBreeding:
        case Pet::kPetStatusInCryo:
        case Pet::kPetStatusInFusion:
        case Pet::kPetStatusInIncubation: return Refusal{"infodialog_14_title", "infodialog_17_info"};
        default: return std::nullopt;
    }
}

// The first reason that applies wins, so the specific texts come before the caller's general one.
// That one also answers for a beast without an owner.
std::optional<Refusal> giveUpRefusal(Pet& pet, const Refusal& cannotRemove) {
    if (pet.inBreeding()) return Refusal{"infodialog_8_title", "infodialog_9_info"};
    if (pet.inFusion()) return Refusal{"infodialog_8_title", "infodialog_53_info"};
    if (MPTournamentManager::getPetIsInMPTournament(pet)) return Refusal{"infodialog_8_title", "tournament_pet_error"};
    const Ref<Player> owner = pet.getOwner();
    if (!owner || !owner->canRemovePet(&pet)) return cannotRemove;
    return std::nullopt;
}

std::optional<Refusal> crystallizerRefusal(int appointmentError) {
    switch (appointmentError) {
        case BuildingConstants::kAppointmentErrorNone: return std::nullopt;
        case BuildingConstants::kAppointmentErrorBuildingUpgrading:
            return Refusal{"infodialog_11_title", "crystallizer_upgrade_error"};
        case BuildingConstants::kAppointmentErrorInsufficientQuality:
            return Refusal{"infodialog_11_title", "infodialog_65_info"};
        case BuildingConstants::kAppointmentErrorInsufficientStorage:
            return Refusal{"infodialog_3_title", "infodialog_37_info"};
        // An error code without a case of its own still refuses, so only the explicit none lets
        // the beast in.
        default: return Refusal{"infodialog_11_title", "infodialog_52_info"};
    }
}

std::optional<Refusal> moveRefusal(const Pet& pet) {
    switch (pet.canMove()) {
        case Pet::kPetStatusInBreeding: return Refusal{"infodialog_8_title", "infodialog_9_info"};
        case Pet::kPetStatusInFusion: return Refusal{"infodialog_8_title", "infodialog_53_info"};
        // Only breeding and fusion hold a beast in place; any other status lets it move.
        default: return std::nullopt;
    }
}

Ref<MonsterSkillVO> skillAt(const Monster* beast, std::size_t index) {
    if (!beast) return nullptr;
    const auto& skills = beast->getSkills();
    // The index is compared first because operator[] does not check its bounds.
    return index < skills.size() ? skills[index] : nullptr;
}

}  // namespace driftkin::PetCardRules
