// How the condition engine counts one condition over the main player, and the sums over a list.

#include <bit>
#include <map>

#include "engine/events/CustomEvent.h"
#include "engine/objects/Pet.h"
#include "engine/objects/Tile.h"
#include "engine/tags/LootTag.h"
#include "engine/tags/MonsterTag.h"
#include "engine/tags/TileTag.h"
#include "game/player/Player.h"
#include "game/tracked/CrystalDataVO.h"
#include "managers/alliances/AllianceManager.h"
#include "managers/battle/ElementVO.h"
#include "managers/beasts/EggDataVO.h"
#include "managers/beasts/MonsterManager.h"
#include "managers/beasts/MonsterRarityManager.h"
#include "managers/beasts/MonsterRarityTagVO.h"
#include "managers/buildings/AppointmentOptions.h"
#include "managers/buildings/BuildingAppointmentDataVO.h"
#include "managers/buildings/BuildingDataVO.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/buildings/LaboratoryItemDataVO.h"
#include "managers/campaign/CampaignBattleTag.h"
#include "managers/campaign/CampaignManager.h"
#include "managers/campaign/CampaignPlanetTag.h"
#include "managers/data/LocalizationManager.h"
#include "managers/loot/LootManager.h"
#include "managers/missions/EventManager.h"
#include "managers/missions/SkillPointManager.h"
#include "managers/network/TimeManager.h"
#include "managers/store/StoreManager.h"
#include "managers/tutorial/TutorialManager.h"

namespace driftkin {

namespace {

// Passed to the Player totals in place of a rarity position when a condition names no rarity.
constexpr int kAllRarities = -1;
// Kept apart from a rating of 0, though planetComplete treats both as a battle that is not yet
// won.
constexpr int kNoStarRecord = -1;
// threeStarBattles compares for equality with this value, so a rating must be exactly 7 to count
// there.
constexpr int kAllStars = 7;
// Weight of each level above the first when countPetAtXp folds level and training into one number.
constexpr int kXpPerLevel = 4;
constexpr double kSecondsPerDay = 86400;
constexpr int kDecorationType = TileTag::ITEM_TYPE_DECOR;

// Dereferences the main player without a check, so Player::player must be set before a rule or an
// incubator query runs. Only forgetOtherAccount copes with there being no player.
Player& player() {
    return *Player::player;
}

/// The looked-up text: a key with no text stays as it is.
std::string lookedUp(const GameConditionVO& condition) {
    return LocalizationManager::msg(condition.m_BeastConditionType);
}

/// Every rarity for an empty name, else the position of the rarity that the looked-up text names.
int rarityOrderOrAll(const GameConditionVO& condition) {
    // The check comes before the lookup, so an empty name is never sent to getRarityOrder and
    // means "no filter" instead.
    if (condition.m_BeastConditionType.empty()) return kAllRarities;
    return MonsterRarityManager::getRarityOrder(lookedUp(condition));
}

// A species without a rarity yields an empty string, so callers can compare names without a null
// check of their own.
std::string rarityName(const MonsterTag& species) {
    const Ref<MonsterRarityTagVO> rarity = species.rarity();
    return rarity ? rarity->m_Name : std::string();
}

// What a rule gets to work with for one check. It owns nothing: the condition and status are
// references and the event is a plain pointer that may be null, so a rule must not keep them after
// it returns. The methods are const yet change the count, because they write through the status
// reference.
struct Counting {
    GameConditionVO& condition;
    GameConditionStatusVO& status;
    const CustomEvent* event;

    // Overwrites the count, so a rule that uses it can go down as well as up between checks.
    void set(int count) const { status.curCount = count; }
    // Only ever lifts the count to 1 and leaves it alone when the test fails. A rule built on it
    // therefore remembers an earlier success until the status is reset or dropped, even if the
    // player's state has changed since.
    void raise(bool holds) const {
        if (holds) status.curCount = 1;
    }
    template <class T>
    Ref<T> payload() const {
        // Checks made without an event, such as those from checkConditionsComplete, get null here,
        // so every rule that reads a payload must handle null.
        return event ? event->data<T>() : nullptr;
    }
};

using Rule = void (*)(const Counting&);

// Looks at the habitat pets only, unlike the other pet rules here, which go through the player's
// whole pets list. A pet exactly at m_Level counts.
int countOwnPet(const GameConditionVO& condition) {
    const auto pets = player().getHabitatPets();
    return static_cast<int>(std::ranges::count_if(
        pets, [&condition](const Ref<Pet>& pet) { return pet && pet->level() >= condition.m_Level; }));
}

int countPetsByRarity(const GameConditionVO& condition) {
    // The rarity is resolved once, before the loop, and pets are then matched by its id instead of
    // by text. A name that matches no rarity gives 0.
    const Ref<MonsterRarityTagVO> wanted = MonsterRarityManager::getRarityByNameCaseless(lookedUp(condition));
    if (!wanted) return 0;
    return static_cast<int>(std::ranges::count_if(player().pets, [&wanted](const Ref<Pet>& pet) {
        return pet && pet->tag && pet->tag->getRarityId() == wanted->m_Id;
    }));
}

int countOwnElement(const GameConditionVO& condition) {
    return static_cast<int>(std::ranges::count_if(player().pets, [&condition](const Ref<Pet>& pet) {
        // Pets still in incubation are left out, so they start to count only once they have come
        // out.
        if (!pet || !pet->tag || pet->inIncubation()) return false;
        const Ref<ElementVO> element = pet->tag->element();
        // The element name is compared with the condition's text as it stands, without the lookup
        // that the rarity rules use.
        return element && element->m_Name == condition.m_BeastConditionType;
    }));
}

// Finds the best pet by a score of training plus levels. A level 5 pet with 3 training XP scores 3
// + 4 * (5 - 1) = 19.
void countPetAtXp(const Counting& c) {
    for (const Ref<Pet>& pet : player().pets) {
        if (!pet) continue;
        // The floor of 0 keeps a pet below level 1 from having points taken off its training XP.
        const int value = pet->trainingXp() + kXpPerLevel * std::max(0, pet->level() - 1);
        // The maximum starts from the count already stored, so the result never falls between
        // checks, even if the best pet is gone from the list.
        c.set(std::max(c.status.curCount, value));
    }
}

// One pet is enough: it must have the wanted rarity name and an evolution stage other than 0. The
// wanted name is looked up once, outside the loop.
bool evolvedOfRarity(const GameConditionVO& condition) {
    const std::string wanted = lookedUp(condition);
    return std::ranges::any_of(player().pets, [&wanted](const Ref<Pet>& pet) {
        return pet && pet->tag && rarityName(*pet->tag) == wanted && pet->getEvolutionStage() != 0;
    });
}

// Here m_Count is a percentage of the journal, not a number of entries, so this rule replaces the
// reqCount that checkConditionStatus derived from it. That is why the rule has to run before the
// percentage is worked out.
void countJournal(const Counting& c) {
    const JournalProgressVO progress = player().getBeastJournalProgress(
        lookedUp(c.condition), c.condition.m_BeastConditionTypeTwo, c.condition.m_Overrider);
    const double share = std::isnan(c.condition.m_Count) ? 0 : c.condition.m_Count;
    // Rounds up, so the share is always fully reached: 50 percent of 45 entries is 22.5 and
    // requires 23. A NaN share counts as 0 and requires nothing.
    c.status.reqCount = toInt(std::ceil(progress.m_TotalCount * share / 100));
    c.set(progress.m_CountedProgress);
}

// Judges the egg carried by the event. A check with no event or no egg sets the count back to 0,
// while an unknown species or another rarity leaves the stored count as it was.
void countRarityFromBreeding(const Counting& c) {
    if (!c.event) return c.set(0);
    const Ref<EggDataVO> egg = c.payload<EggDataVO>();
    if (!egg) return c.set(0);
    const Ref<MonsterTag> species = MonsterManager::getTagById(egg->getMonsterId());
    if (!species) return;
    // The data names the rarity by its key, while rarities carry the shown names of the player's language: the
    // rarity that the key stands for is compared, not the texts.
    const Ref<MonsterRarityTagVO> wanted =
        MonsterRarityManager::getRarityByNameCaseless(c.condition.m_BeastConditionType);
    const Ref<MonsterRarityTagVO> bred = species->rarity();
    c.raise(wanted && bred && bred->m_Id == wanted->m_Id);
}

// All or nothing: the count becomes the full reqCount when the pair qualifies and 0 otherwise, so
// partial progress is never shown. A missing parent counts as not qualifying.
void countBreedByLevel(const Counting& c) {
    const Ref<BreedingParents> parents = c.payload<BreedingParents>();
    if (!parents || !parents->parentOnePet || !parents->parentTwoPet) return c.set(0);
    const Pet& one = *parents->parentOnePet;
    const Pet& two = *parents->parentTwoPet;
    const double countOne = std::isnan(c.condition.m_Count) ? 0 : c.condition.m_Count;
    const double countTwo = std::isnan(c.condition.m_CountTwo) ? 0 : c.condition.m_CountTwo;
    // The lower of the two levels must reach the higher of the two requirements. With requirements
    // of 10 and 15, parents at levels 16 and 12 fail because 12 is below 15, whichever of them is
    // parent one.
    const bool levelsHold = std::min(one.level(), two.level()) >= std::max(countOne, countTwo);
    const std::string wanted = lookedUp(c.condition);
    // A parent without a tag has no rarity to compare and fails. A comparison result of 0 means
    // the same rank, which is accepted.
    const auto rareEnough = [&wanted](const Pet& pet) {
        return pet.tag && MonsterRarityManager::rarityCompare(rarityName(*pet.tag), wanted) >= 0;
    };
    // An empty name means the condition asks for levels only. Testing it first also skips the
    // comparison for both parents.
    const bool raritiesHold = wanted.empty() || (rareEnough(one) && rareEnough(two));
    c.set(levelsHold && raritiesHold ? c.status.reqCount : 0);
}

void countCrystalStats(const Counting& c) {
    const Ref<CrystalDataVO> crystal = c.payload<CrystalDataVO>();
    c.set(crystal ? crystal->getAttack() + crystal->getDefense() : 0);
}

void countEnhanceFully(const Counting& c) {
    const Ref<Pet> pet = c.payload<Pet>();
    // The maximum is the divisor below, so a pet that cannot be enhanced has to leave here with 0.
    if (!pet || pet->getCrystalEnhancementMax() <= 0) return c.set(0);
    // The quotient is cut to a whole number on its way into the count: 4 of 5 gives 0 and 5 of 5
    // gives 1, so only a full enhancement registers.
    c.set(pet->getCrystalEnhancement() / pet->getCrystalEnhancementMax());
}

// Serves both the crafting and the using condition; the event that is passed in decides which of
// the two is being judged.
void countLabItem(const Counting& c) {
    const Ref<LaboratoryItemDataVO> item = c.payload<LaboratoryItemDataVO>();
    if (!item) return c.set(0);
    const Ref<LootTag> made = LootManager::getTagById(item->getLootId());
    // For this rule m_CampaignPlanetId holds a loot id, not a planet.
    const Ref<LootTag> wanted = LootManager::getTagById(c.condition.m_CampaignPlanetId);
    // Tags are matched by name, so two loot ids that share a name are taken as the same item. If
    // either id is unknown the count is 0.
    c.set(made && wanted && made->name == wanted->name ? 1 : 0);
}

void countBattleRunes(const Counting& c) {
    // As in countLabItem, the planet field carries a loot id here.
    const Ref<LootTag> rune = LootManager::getTagById(c.condition.m_CampaignPlanetId);
    c.set(rune ? player().getSeenBattleRuneCountByLootItem(rune) : 0);
}

// Works in two opposite ways. Normally it counts the achievements waiting to be collected, but
// with m_ZeroSkillPointCollect set it is met when none are waiting, and having been met once it
// stays at 1.
void countCollectable(const Counting& c) {
    const int waiting = player().getCompleteAchievementsCount();
    if (!c.condition.m_ZeroSkillPointCollect) return c.set(waiting);
    c.raise(waiting == 0);
}

// Every battle of the planet needs a rating. An unknown planet or a battle id without a tag makes
// the answer false, while a planet with an empty battle list passes, since all_of holds for an
// empty range.
bool planetComplete(int planetId) {
    const Ref<CampaignPlanetTag> planet = CampaignManager::getCampaignPlanetTagById(planetId);
    if (!planet) return false;
    return std::ranges::all_of(planet->m_BattleIds, [&planet](int battleId) {
        const Ref<CampaignBattleTag> battle = CampaignManager::getBattleTagById(battleId);
        if (!battle) return false;
        const int stars = player().getCampaignProgressStarRating(*planet, *battle);
        return stars != kNoStarRecord && stars != 0;
    });
}

int starsForPlanet(int planetId) {
    const Ref<CampaignPlanetTag> planet = CampaignManager::getCampaignPlanetTagById(planetId);
    return planet ? player().getStarRating(*planet) : 0;
}

int starsForBattle(int battleId) {
    const Ref<CampaignPlanetTag> planet = CampaignManager::getPlanetFromBattle(battleId);
    const Ref<CampaignBattleTag> battle = CampaignManager::getBattleTagById(battleId);
    if (!planet || !battle) return 0;
    return std::max(0, player().getCampaignProgressStarRating(*planet, *battle));
}

int threeStarBattles() {
    int count = 0;
    for (const Ref<CampaignPlanetTag>& planet : CampaignManager::m_PlanetTags) {
        for (int battleId : planet->m_BattleIds) {
            const Ref<CampaignBattleTag> battle = CampaignManager::getBattleTagById(battleId);
            // The rating has to be looked up with both planet and battle, which is why the walk
            // goes through the planets. A battle id without a tag is skipped.
            if (battle && player().getCampaignProgressStarRating(*planet, *battle) == kAllStars) ++count;
        }
    }
    return count;
}

int daysSinceLastPurchase() {
    const auto elapsed =
        static_cast<std::uint32_t>(toUint(TimeManager::getServerTime()) - player().getLastTransactionSts());
    // Dividing as unsigned integers drops the part of a day that has not finished: 200000 seconds
    // gives 2, and 86399 gives 0.
    return static_cast<int>(elapsed / static_cast<std::uint32_t>(kSecondsPerDay));
}

int decoTiles() {
    return static_cast<int>(std::ranges::count_if(player().buildTable, [](const Ref<Tile>& tile) {
        // Decorations that came with the level definition are excluded, so only those added on top
        // of it count.
        return tile && tile->isType(kDecorationType) && !player().isTileFromLevelDef(*tile);
    }));
}

int buildingsAtLevel(const GameConditionVO& condition) {
    return static_cast<int>(std::ranges::count_if(player().buildingTable, [&condition](const Ref<BuildingDataVO>& b) {
        // upgrade() starts at 0 while m_Level starts at 1, hence the added 1: a condition for
        // level 3 is met by a building whose upgrade() is 2.
        return b && b->tileId() == condition.m_TileId && b->upgrade() + 1 >= condition.m_Level;
    }));
}

// Like buildingsAtLevel, but a building one level short also counts while an upgrade is scheduled.
// The first pass finds a tile to ask about appointments, and the second goes through the building
// records.
int buildingsAtLevelOrUpgrading(const GameConditionVO& condition) {
    Ref<Tile> first;
    for (const Ref<Tile>& tile : player().buildTable) {
        if (tile && tile->tag() && tile->tag()->id == condition.m_TileId) {
            first = tile;
            break;
        }
    }
    // This one answer, taken from the first matching tile, is applied to all buildings with that
    // tile id in the count below.
    const bool upgrading =
        first && BuildingManager::isAppointmentScheduled(*first, BuildingConstants::kAppointmentTypeUpgrade);
    return static_cast<int>(
        std::ranges::count_if(player().buildingTable, [&condition, upgrading](const Ref<BuildingDataVO>& b) {
            if (!b || b->tileId() != condition.m_TileId) return false;
            const int level = b->upgrade() + 1;
            // For m_Level 4, a building at level 4 counts in either case, and one at level 3
            // counts only while upgrading is true.
            return level >= condition.m_Level || (level >= condition.m_Level - 1 && upgrading);
        }));
}

// Maps each condition type to the rule that counts it. The table is built once, on the first call,
// and shared afterwards. Rules are plain function pointers, so a lambda added here must not
// capture anything; what it needs comes in through Counting.
const std::map<std::string, Rule, std::less<>>& rules() {
    using C = ConditionTypes;
    static const std::map<std::string, Rule, std::less<>> table = {
        {C::kConditionPlayerLevel, [](const Counting& c) { c.set(player().level()); }},
        {C::kConditionPromotionLevel,
         [](const Counting& c) { c.set(std::max(player().level(), player().getLastPromotionLevel())); }},
        {C::kConditionUpgradeCap,
         [](const Counting& c) { c.set(player().getGameVarCapUpgrade(c.condition.m_GameVar)); }},
        {C::kConditionUpgradeSpeed,
         [](const Counting& c) { c.set(player().getGameVarSpeedUpgrade(c.condition.m_GameVar)); }},
        {C::kConditionUpgradeGift, [](const Counting& c) { c.set(player().getGiftsUpgradeLevel()); }},
        {C::kConditionHasLunar, [](const Counting& c) { c.set(player().currency()); }},
        {C::kConditionOwnTile, [](const Counting& c) { c.set(player().getTileCount(c.condition.m_TileId)); }},
        {C::kConditionOwnTileGroup,
         [](const Counting& c) { c.set(player().getGroupedTileCount(c.condition.m_TileGroupId)); }},
        {C::kConditionConstructionComplete,
         [](const Counting& c) { c.set(player().constructionCompleteCount(c.condition.m_TileId)); }},
        {C::kConditionConstructionCompleteGroup,
         [](const Counting& c) { c.set(player().getGroupConstructionCompleteCount(c.condition.m_TileGroupId)); }},
        {C::kConditionOwnGroupUpgrade,
         [](const Counting& c) {
             const Ref<TileTag> highest = player().getHighestGroupUpgrade(c.condition.m_TileGroupId);
             // With no upgrade found in the group the stored count is left alone instead of being
             // set to 0.
             if (highest) c.set(highest->groupIndex);
         }},
        {C::kConditionTotalDecoTiles, [](const Counting& c) { c.set(decoTiles()); }},
        {C::kConditionBuildingUpgrade, [](const Counting& c) { c.set(buildingsAtLevel(c.condition)); }},
        {C::kConditionBuildingUpgradeDoneInProgress,
         [](const Counting& c) { c.set(buildingsAtLevelOrUpgrading(c.condition)); }},
        {C::kConditionTotalExpansions, [](const Counting& c) { c.set(player().getHomeworldExpansionCount()); }},
        {C::kConditionOwnExpansion,
         [](const Counting& c) { c.raise(player().hasHomeworldExpansion(c.condition.m_TileId)); }},
        {C::kConditionDoesNotOwnExpansion,
         [](const Counting& c) {
             // Completion normally sticks under the progress comparison. This condition must be
             // able to become false again once the expansion is owned, so the flag is cleared
             // before each count and worked out afresh afterwards.
             c.status.complete = false;
             c.set(player().hasHomeworldExpansion(c.condition.m_TileId) ? 0 : 1);
         }},
        {C::kConditionOwnPet, [](const Counting& c) { c.set(countOwnPet(c.condition)); }},
        {C::kConditionOwnPetByRarity, [](const Counting& c) { c.set(countPetsByRarity(c.condition)); }},
        {C::kConditionOwnElement, [](const Counting& c) { c.set(countOwnElement(c.condition)); }},
        {C::kConditionPetAtXp, &countPetAtXp},
        {C::kConditionEvolveBeastOfRarity, [](const Counting& c) { c.set(evolvedOfRarity(c.condition) ? 1 : 0); }},
        {C::kConditionTotalPetsReachedMax,
         [](const Counting& c) { c.set(player().getTotalPetsReachedMaxLevel(rarityOrderOrAll(c.condition))); }},
        {C::kConditionBeastJournalProgress, &countJournal},
        {C::kConditionHavePartySize, [](const Counting& c) { c.set(player().calculatePartyLength()); }},
        {C::kConditionAutoBattleSet,
         [](const Counting& c) { c.raise(player().getBattleStyle() == Player::kBattleStyleAuto); }},
        {C::kConditionRandomizeParty,
         [](const Counting& c) {
             // This rule looks at no player state: the arrival of a fitting event is itself the
             // success, and raise keeps it for later checks that carry no event.
             c.raise(c.event && EventManager::eventConcerns(c.event->type(), c.condition.m_Type));
         }},
        {C::kConditionHasBattleEgg, [](const Counting& c) { c.raise(player().hasBattleEgg()); }},
        {C::kConditionEggInIncubator, [](const Counting& c) { c.raise(EventManager::eggInIncubator()); }},
        {C::kConditionPetInIncubator, [](const Counting& c) { c.raise(EventManager::petInIncubator()); }},
        {C::kConditoinPetsBreeding, [](const Counting& c) { c.raise(EventManager::petsBreeding()); }},
        {C::kConditionTotalBreeds, [](const Counting& c) { c.set(player().getTotalBreedCount()); }},
        {C::kConditionBreedElementType,
         [](const Counting& c) { c.set(player().getBreedCountByElement(c.condition.m_BeastConditionType)); }},
        {C::kConditionBreedByRarity,
         [](const Counting& c) { c.set(player().getBreedCountByRarity(rarityOrderOrAll(c.condition))); }},
        {C::kConditionBreedBeastOfRarity, &countRarityFromBreeding},
        {C::kConditionBreedByLevel, &countBreedByLevel},
        {C::kConditionTotalHatches, [](const Counting& c) { c.set(player().getTotalHatchCount()); }},
        {C::kConditionHatchRarityType,
         [](const Counting& c) { c.set(player().getHatchCountByRarity(lookedUp(c.condition))); }},
        {C::kConditionTotalCrystalsUsed,
         [](const Counting& c) { c.set(player().getTotalCrystalsUsed(rarityOrderOrAll(c.condition))); }},
        {C::kConditionTotalCrystalsCreated,
         [](const Counting& c) { c.set(player().getTotalCrystalsCreated(rarityOrderOrAll(c.condition))); }},
        {C::kConditionCrystalizeMaxBeastByRarity,
         [](const Counting& c) { c.set(player().getTotalMaxLevelBeastCrystallized(rarityOrderOrAll(c.condition))); }},
        {C::kConditionCreateCrystalStats, &countCrystalStats},
        {C::kConditionEnhanceFully, &countEnhanceFully},
        {C::kConditionCraftSpecificItem, &countLabItem},
        {C::kConditionUseSpecificItem, &countLabItem},
        {C::kConditionGetBattleRunes, &countBattleRunes},
        {C::kConditionCompleteSkillPoint,
         [](const Counting& c) { c.raise(SkillPointManager::isCompleteOrCollected(c.condition.m_SkillPointId)); }},
        {C::kConditionCollectSkillPoint,
         [](const Counting& c) { c.raise(SkillPointManager::isCollected(c.condition.m_SkillPointId)); }},
        {C::kConditionViewedSkillPoint,
         [](const Counting& c) {
             // The seen state is a status value, not a bool, so it is compared with the one value
             // that means seen.
             c.raise(SkillPointManager::hasBeenSeen(c.condition.m_SkillPointId) == SkillPointManager::kSeenStatusTrue);
         }},
        {C::kConditionCollectableSkillPoint, &countCollectable},
        {C::kConditionTutorialComplete,
         [](const Counting& c) { c.raise(TutorialManager::tutorialComplete(c.condition.m_TutorialId)); }},
        {C::kConditionCompletePlanet,
         [](const Counting& c) { c.set(planetComplete(c.condition.m_CampaignPlanetId) ? 1 : 0); }},
        {C::kConditionStarsForPlanet, [](const Counting& c) { c.set(starsForPlanet(c.condition.m_CampaignPlanetId)); }},
        {C::kConditionStarsForBattle, [](const Counting& c) { c.set(starsForBattle(c.condition.m_CampaignBattleId)); }},
        {C::kConditionOverallStars, [](const Counting& c) { c.set(player().getTotalStarRating()); }},
        {C::kConditionThreeStarBattlesWon, [](const Counting& c) { c.set(threeStarBattles()); }},
        {C::kConditionBattleMedals, [](const Counting& c) { c.set(player().getMedals()); }},
        {C::kConditionTotalPvpWins, [](const Counting& c) { c.set(player().getTotalPvpBattlesWon()); }},
        {C::kConditionTotalChallengeWins, [](const Counting& c) { c.set(player().getTotalChallengeBattlesWon()); }},
        {C::kConditionTotalLunarJacked, [](const Counting& c) { c.set(toInt(player().getTotalLunarJacked())); }},
        {C::kConditionTotalFuses, [](const Counting& c) { c.set(player().getTotalFuses()); }},
        {C::kConditionGiveGifts, [](const Counting& c) { c.set(player().getTotalGiftsGiven()); }},
        {C::kConditionHaveAlliance, [](const Counting& c) { c.set(AllianceManager::isInAlliance() ? 1 : 0); }},
        {C::kConditionUsdBought, [](const Counting& c) { c.set(toInt(std::ceil(player().getUsdBought()))); }},
        {C::kConditionDaysSinceLastPurchase, [](const Counting& c) { c.set(daysSinceLastPurchase()); }},
        {C::kConditionVipPromotionUnderway,
         [](const Counting& c) { c.set(StoreManager::getVipPromotionUnderway() ? 1 : 0); }},
        {C::kConditionSpecialOffer,
         [](const Counting& c) {
             c.set(player().hasSpecialOffer(static_cast<int>(c.condition.m_SpecialOffer)) ? 1 : 0);
         }},
    };
    return table;
}

bool comparisonHolds(GameConditionVO::Comparison comparison, int real, int required) {
    switch (comparison) {
        case GameConditionVO::kCompareGreater: return real > required;
        case GameConditionVO::kCompareEqual: return real == required;
        case GameConditionVO::kCompareLess: return real < required;
        case GameConditionVO::kCompareGreaterOrEqual: return real >= required;
        case GameConditionVO::kCompareLessOrEqual: return real <= required;
        // kCompareProgress has no case because checkConditionStatus handles it before calling
        // here. Any other unlisted value never holds.
        default: return false;
    }
}

/// The conditions whose statuses speak of the account that they were counted for.
std::vector<Weak<GameConditionVO>> s_Counted;
// Names the account that s_Counted belongs to, so the two must change together. The starting -1 is
// also the value used when there is no player.
std::int64_t s_CountedFor = -1;

}  // namespace

void EventManager::forgetOtherAccount() {
    // A status counted for one account says nothing of another: completion under progress would otherwise carry over.
    const std::int64_t current = Player::player ? Player::player->playerID : -1;
    // Runs on every check, so the usual case of an unchanged account has to end here.
    if (current == s_CountedFor) return;
    for (const Weak<GameConditionVO>& weak : s_Counted) {
        // The status is detached, not cleared in place, so the next check builds a new one with a
        // fresh reqCount. The list holds weak references, and conditions that have since been
        // freed are simply passed over.
        if (const Ref<GameConditionVO> condition = weak.lock()) condition->m_Status = nullptr;
    }
    s_Counted.clear();
    s_CountedFor = current;
}

// Counts one condition and updates its stored status, which is also what it returns. The order
// matters: the account check, then the status, then the rule, and only then the percentage,
// because a rule may change reqCount as well as the count.
Ref<GameConditionStatusVO> EventManager::checkConditionStatus(GameConditionVO& condition, const CustomEvent* event,
                                                              bool forceComplete) {
    // Must come before the status is looked at, since it may set this condition's m_Status to
    // null.
    forgetOtherAccount();
    if (!condition.m_Status) {
        auto status = make<GameConditionStatusVO>();
        // The requirement is cut to a whole number, so 2.9 becomes 2, and NaN becomes 0. This
        // happens only when the status is created; later checks keep the value unless a rule
        // rewrites it.
        status->reqCount = std::isnan(condition.m_Count) ? 0 : toInt(std::trunc(condition.m_Count));
        condition.m_Status = status;
        // Registered together with each new status, so that forgetOtherAccount can find it on an
        // account change.
        s_Counted.emplace_back(&condition);
    }
    GameConditionStatusVO& status = *condition.m_Status;
    const auto rule = rules().find(condition.m_Type);
    // A type with no rule is not an error: its count stays as it is and is still compared below.
    if (rule != rules().end()) rule->second(Counting{condition, status, event});
    // Placed after the rule because a rule may clear the flag. It takes effect under the progress
    // comparison, which keeps a flag that is already set; the other comparisons work out
    // completion from the count alone.
    if (forceComplete) status.complete = true;

    double percent = 0;
    const bool progress = condition.m_ComparisonFunction == GameConditionVO::kCompareProgress;
    if (progress) {
        // Both sides are converted first so that 3 of 4 gives 0.75 and not 0. A requirement of 0
        // does not trap in floating point: it gives NaN for a count of 0 and infinity for a
        // positive one.
        percent = static_cast<double>(status.getCount()) / static_cast<double>(status.reqCount);
    } else {
        percent = comparisonHolds(condition.m_ComparisonFunction, status.getRealCount(), status.reqCount) ? 1 : 0;
    }
    // NaN from 0 of 0 means nothing was required, so it counts as complete. It has to be caught
    // before std::min, which would pass it through; infinity and overshoot are capped at 1.
    status.percentComplete = std::isnan(percent) ? 1 : std::min(percent, 1.0);
    if (progress) {
        // Once complete, a progress condition stays so even if the count drops later, as happens
        // when an event rule is checked again without its event.
        status.complete = status.complete || status.percentComplete == 1;
    } else {
        // The other comparisons describe the present state, so completion is recomputed each time
        // and can be lost again.
        status.complete = status.percentComplete == 1;
    }
    return condition.m_Status;
}

// Stops at the first incomplete condition, so those after it are not recounted by this call. Null
// entries are ignored, and an empty list is complete.
bool EventManager::checkConditionsComplete(const Conditions& conditions) {
    for (const Ref<GameConditionVO>& condition : conditions) {
        if (condition && !checkConditionStatus(*condition)->complete) return false;
    }
    return true;
}

// Clears the status in place, so anyone holding it sees the reset. reqCount is kept, and the next
// check may complete the condition again at once if the player's state already satisfies it.
void EventManager::resetConditions(const Conditions& conditions) {
    for (const Ref<GameConditionVO>& condition : conditions) {
        if (!condition || !condition->m_Status) continue;
        condition->m_Status->complete = false;
        condition->m_Status->curCount = 0;
        condition->m_Status->percentComplete = 0;
    }
}

void EventManager::noteConditions(const Conditions& conditions, ConditionStates& into) {
    for (const Ref<GameConditionVO>& condition : conditions) {
        if (!condition) continue;
        // The status is copied because later checks change the original in place. Entries are
        // appended, so whatever the caller already has in the list stays.
        into.push_back({.condition = condition,
                        .status = condition->m_Status ? make<GameConditionStatusVO>(*condition->m_Status) : nullptr});
    }
}

void EventManager::restoreConditions(const Conditions& conditions, const ConditionStates& before) {
    for (const Ref<GameConditionVO>& condition : conditions) {
        if (!condition) continue;
        const auto noted = std::ranges::find(before, condition, &ConditionState::condition);
        // Values are written back into the existing status object, so references to it remain
        // valid. A condition that was not noted, or was noted before it had a status, is reset
        // instead.
        if (noted != before.end() && noted->status && condition->m_Status) {
            *condition->m_Status = *noted->status;
        } else {
            resetConditions({condition});
        }
    }
}

// Weighs each condition by its requirement. With one at 2 of 4 and one complete at 6, the result
// is (2 + 6) / (4 + 6) = 0.8. When nothing is required in total, as with an empty list, 0 / 0
// gives NaN.
double EventManager::getConditionsPercentage(const Conditions& conditions) {
    int done = 0;
    int required = 0;
    for (const Ref<GameConditionVO>& condition : conditions) {
        if (!condition) continue;
        const Ref<GameConditionStatusVO> status = checkConditionStatus(*condition);
        // A completed condition contributes its full requirement, because its count may have
        // fallen since completion was recorded.
        done += status->complete ? status->reqCount : status->getCount();
        required += status->reqCount;
    }
    return static_cast<double>(done) / static_cast<double>(required);
}

// Each condition is counted anew, so this call also updates the statuses and may complete some of
// them.
int EventManager::getConditionsCount(const Conditions& conditions) {
    int sum = 0;
    for (const Ref<GameConditionVO>& condition : conditions) {
        if (condition) sum += checkConditionStatus(*condition)->getCount();
    }
    return sum;
}

int EventManager::getConditionsRealCount(const Conditions& conditions) {
    int sum = 0;
    for (const Ref<GameConditionVO>& condition : conditions) {
        if (condition) sum += checkConditionStatus(*condition)->getRealCount();
    }
    return sum;
}

int EventManager::getConditionsTotalCount(const Conditions& conditions) {
    int sum = 0;
    for (const Ref<GameConditionVO>& condition : conditions) {
        if (!condition) continue;
        // Checks only conditions that have no status yet, so an existing requirement is read
        // without a recount. The check cannot be replaced by reading m_Count, since the journal
        // rule derives its requirement from the player's journal.
        if (!condition->m_Status) checkConditionStatus(*condition);
        sum += condition->m_Status->reqCount;
    }
    return sum;
}

bool EventManager::isPromotionLevelCondition(const GameConditionVO& condition) {
    return condition.m_Type == kConditionPromotionLevel;
}

bool EventManager::containsPromotionLevelCondition(const Conditions& conditions) {
    return std::ranges::any_of(conditions,
                               [](const Ref<GameConditionVO>& c) { return c && isPromotionLevelCondition(*c); });
}

// The first promotion condition in the list decides. The result -1 means there is none, which
// differs from 0 for one whose m_Count is NaN; other values are truncated the same way as
// reqCount.
int EventManager::getPromotionLevel(const Conditions& conditions) {
    for (const Ref<GameConditionVO>& condition : conditions) {
        if (condition && isPromotionLevelCondition(*condition)) {
            return std::isnan(condition->m_Count) ? 0 : toInt(std::trunc(condition->m_Count));
        }
    }
    return -1;
}

namespace {

// Walks the buildings of one type and their appointments of one kind, and stops at the first that
// passes the test. The test is a plain function pointer, so the lambdas passed in cannot capture.
bool anyAppointment(const std::string& buildingType, BuildingConstants::AppointmentType type,
                    bool (*holds)(const BuildingAppointmentDataVO&)) {
    for (const Ref<Tile>& tile : player().getBuildingTiles(buildingType)) {
        if (!tile) continue;
        for (const Ref<BuildingAppointmentDataVO>& appointment : BuildingManager::getAppointmentDatas(*tile, type)) {
            if (appointment && holds(*appointment)) return true;
        }
    }
    return false;
}

}  // namespace

bool EventManager::eggInIncubator() {
    return anyAppointment(BuildingConstants::kBuildingTypeIncubation, BuildingConstants::kAppointmentTypeIncubate,
                          [](const BuildingAppointmentDataVO& a) {
                              const Ref<EggDataVO> egg = a.getEggData();
                              // An appointment may carry no egg or one that is not valid, and
                              // neither counts.
                              return egg && egg->isValid();
                          });
}

// Searches the same appointments as eggInIncubator; the pet index, with -1 for none, is what tells
// a pet from an egg.
bool EventManager::petInIncubator() {
    return anyAppointment(BuildingConstants::kBuildingTypeIncubation, BuildingConstants::kAppointmentTypeIncubate,
                          [](const BuildingAppointmentDataVO& a) { return a.getPetIndex() != -1; });
}

bool EventManager::petsBreeding() {
    return anyAppointment(BuildingConstants::kBuildingTypeBreeding, BuildingConstants::kAppointmentTypeBreed,
                          [](const BuildingAppointmentDataVO& a) {
                              // Both parents must be assigned; an appointment with only one of
                              // them does not count as breeding.
                              return a.getParentOnePetIndex() != -1 && a.getParentTwoPetIndex() != -1;
                          });
}

}  // namespace driftkin
