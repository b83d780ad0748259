// The player's progress in the campaign, in missions and with talismans.

#include <bit>

#include "game/Debug.h"
#include "game/player/Player.h"
#include "game/tracked/TalismanDataVO.h"
#include "generated/io2/PlayerSaveData.h"
#include "managers/campaign/CampaignBattleTag.h"
#include "managers/campaign/CampaignPlanetTag.h"
#include "managers/missions/SkillPointManager.h"
#include "managers/talismans/TalismanManager.h"
#include "managers/telemetry/StatsManager.h"

namespace driftkin {
namespace {

// Kept apart from 0, which is a battle that has an entry but no stars.
constexpr int kNeverFought = -1;
// Marks an unused entry in a planet's battle ids, so no real battle may have this id.
constexpr int kFreeBattleSlot = -1;
constexpr int kRecipeLocked = 1;

// Each set bit of a mask is one star, so a mask of 5 (binary 101) counts as two. Negative masks
// are raised to 0 first, since -1 as an unsigned number has all its bits set and would count as 32
// stars.
int starsOf(const CampaignPlanetProgressSaveData& planet) {
    int stars = 0;
    for (const int mask : planet.m_BattleStarRankings.values())
        stars += std::popcount(static_cast<unsigned>(std::max(mask, 0)));
    return stars;
}

// Goes by the status that SkillPointManager reports for each mission, not by the state stored in
// the record.
int countMissions(const PlayerSaveData& save, std::initializer_list<SkillPointManager::Status> statuses) {
    int count = 0;
    for (const auto& mission : save.m_SkillPoints.values()) {
        if (std::ranges::count(statuses, SkillPointManager::getStatus(mission->getSkillPointId())) > 0) ++count;
    }
    return count;
}

}  // namespace

// Null means that the planet has no progress record yet.
Ref<CampaignPlanetProgressSaveData> Player::getPlanetProgressSaveData(int planetId) const {
    return m_PlayerSaveData->m_PlanetProgress.find(
        [&](const auto& planet) { return planet.getPlanetId() == planetId; });
}

// Does not look for an existing record, so callers check first. A second call for the same planet
// would add a duplicate and report the unlock again.
Ref<CampaignPlanetProgressSaveData> Player::addPlanetProgressSaveData(int planetId) {
    const auto record = m_PlayerSaveData->m_PlanetProgress.add();
    record->setPlanetId(planetId);
    StatsManager::event("campaignPlanetProgress", {{"funnel", "unlocked"}, {"planetId", planetId}});
    return record;
}

// Battle ids and star masks are parallel lists: a slot in one belongs to the same slot in the
// other. A new battle takes the first free slot, so with ids 12, 15, -1 battle 20 goes into slot
// 2. When no slot is free, an error is logged and the mask is not stored.
void Player::setCampaignProgress(const CampaignPlanetTag& planet, const CampaignBattleTag& battle, int starMask) {
    auto record = getPlanetProgressSaveData(planet.id);
    if (!record) record = addPlanetProgressSaveData(planet.id);
    int slot = record->m_BattleIds.indexOf(battle.id);
    if (slot < 0) {
        slot = record->m_BattleIds.indexOf(kFreeBattleSlot);
        if (slot < 0) return Debug::error(fmt::format("Ran out of battle indices in progress for {}", planet.id));
        record->m_BattleIds.set(slot, battle.id);
        // Reported only when the battle takes its slot, not when its stars change later.
        StatsManager::event("campaignBattleStart", {{"battleId", battle.id}, {"starRating", starMask}});
    }
    // Replaces the old mask without merging, so a caller that wants to keep earlier stars must
    // pass them too.
    record->m_BattleStarRankings.set(slot, starMask);
}

// Gives the raw star mask, not a number of stars: 5 means two stars here, while getStarRating
// would count 2. It is -1 if the planet has no record or the battle has no slot.
int Player::getCampaignProgressStarRating(const CampaignPlanetTag& planet, const CampaignBattleTag& battle) const {
    const auto record = getPlanetProgressSaveData(planet.id);
    return record ? getCampaignProgressSaveDataStarRating(*record, battle.id) : kNeverFought;
}

int Player::getCampaignProgressSaveDataStarRating(const CampaignPlanetProgressSaveData& record, int battleId) const {
    const int slot = record.m_BattleIds.indexOf(battleId);
    return slot < 0 ? kNeverFought : record.m_BattleStarRankings[slot];
}

int Player::getStarRating(const CampaignPlanetTag& planet) const {
    const auto record = getPlanetProgressSaveData(planet.id);
    return record ? starsOf(*record) : 0;
}

int Player::getTotalStarRating() const {
    int stars = 0;
    for (const auto& planet : m_PlayerSaveData->m_PlanetProgress.values()) stars += starsOf(*planet);
    return stars;
}

int Player::getTotalCampaignBattlesWon() const {
    int won = 0;
    for (const auto& planet : m_PlayerSaveData->m_PlanetProgress.values()) {
        // One star is enough for a win; masks of 0 and -1 do not count.
        for (const int mask : planet->m_BattleStarRankings.values()) won += mask > 0 ? 1 : 0;
    }
    return won;
}

// Clears only the masks. The battle ids keep their slots, so a battle fought again reuses its slot
// and does not report a start a second time.
void Player::nukeCampaignProgress() {
    for (const auto& planet : m_PlayerSaveData->m_PlanetProgress.values()) {
        for (int slot = 0; slot < planet->m_BattleStarRankings.length(); ++slot)
            planet->m_BattleStarRankings.set(slot, kNeverFought);
    }
}

// An existing record keeps its state, so calling this twice does no harm to progress.
void Player::addSkillPointProgress(int skillPointId) {
    if (getSkillPointProgress(skillPointId)) return;
    const auto record = m_PlayerSaveData->m_SkillPoints.add();
    record->setSkillPointId(skillPointId);
    record->setState(SkillPointManager::kStatusNone);
}

Ref<SkillPointSaveData> Player::getSkillPointProgress(int skillPointId) const {
    return m_PlayerSaveData->m_SkillPoints.find(
        [&](const auto& record) { return record.getSkillPointId() == skillPointId; });
}

void Player::deleteSkillPointProgress(int skillPointId) {
    if (const auto record = getSkillPointProgress(skillPointId)) m_PlayerSaveData->m_SkillPoints.erase(*record);
}

void Player::nukeSkillPointProgress() {
    m_PlayerSaveData->m_SkillPoints.eraseAll();
}

// Leaves out missions in progress that were already seen, and those already collected.
int Player::getUnlockedAndCompleteAchievements() const {
    return countMissions(*m_PlayerSaveData,
                         {SkillPointManager::kStatusInProgressButNotSeen, SkillPointManager::kStatusComplete});
}

int Player::getRecentlyUnlockedAchievements() const {
    return countMissions(*m_PlayerSaveData, {SkillPointManager::kStatusInProgressButNotSeen});
}

int Player::getCompleteAchievementsCount() const {
    return countMissions(*m_PlayerSaveData, {SkillPointManager::kStatusComplete});
}

int Player::getCompletedAndCollectedAchievementsCount() const {
    return countMissions(*m_PlayerSaveData, {SkillPointManager::kStatusComplete, SkillPointManager::kStatusCollected});
}

// As with missions, a recipe that has a record is left alone, so an advanced state does not fall
// back to locked.
void Player::addItemRecipeProgress(int recipeId) {
    if (getItemRecipeProgress(recipeId)) return;
    const auto record = m_PlayerSaveData->m_ItemRecipes.add();
    record->setRecipeId(recipeId);
    record->setState(kRecipeLocked);
}

Ref<ItemRecipeSaveData> Player::getItemRecipeProgress(int recipeId) const {
    return m_PlayerSaveData->m_ItemRecipes.find([&](const auto& record) { return record.getRecipeId() == recipeId; });
}

void Player::deleteItemRecipeProgress(int recipeId) {
    if (const auto record = getItemRecipeProgress(recipeId)) m_PlayerSaveData->m_ItemRecipes.erase(*record);
}

// The save holds the next free index, unlike the one for beasts, which holds the last one used. A
// stored 3 gives the new record index 3 and leaves 4; a negative value starts at 0.
Ref<TalismanSaveData> Player::addNewTalismanData() {
    const int index = std::max(0, m_PlayerSaveData->getMaxTalismanIndex());
    m_PlayerSaveData->setMaxTalismanIndex(index + 1);
    const auto record = m_PlayerSaveData->m_Talismans.add();
    record->setIndex(index);
    return record;
}

void Player::addTalismanData(TalismanDataVO& talisman) {
    // Compares identity, so the same object is not listed twice, though two objects with one index
    // would be. The manager is told to update in either case.
    if (std::count(m_Talismans.begin(), m_Talismans.end(), &talisman) == 0) m_Talismans.emplace_back(talisman);
    TalismanManager::updateTalismanList();
}

void Player::deleteTalismanDataByIndex(int index) {
    // The local reference keeps the talisman alive while its entry leaves the list.
    if (const auto talisman = getTalismanByIndex(index)) deleteTalismanDataByData(*talisman);
}

// A talisman that is not in the list is ignored, and its save record stays. The manager updates
// last, once both the entry and the record are gone.
void Player::deleteTalismanDataByData(TalismanDataVO& talisman) {
    if (std::erase(m_Talismans, &talisman) == 0) return;
    if (const auto record = talisman.getSaveData()) m_PlayerSaveData->m_Talismans.erase(*record);
    TalismanManager::updateTalismanList();
}

// Hands out the list itself, so changes by a caller take effect here directly and skip the
// manager's update.
std::vector<Ref<TalismanDataVO>>& Player::getTalismansList() {
    return m_Talismans;
}

Ref<TalismanDataVO> Player::getTalismanByIndex(int index) const {
    const auto found =
        std::ranges::find_if(m_Talismans, [&](const auto& talisman) { return talisman->getIndex() == index; });
    return found == m_Talismans.end() ? nullptr : *found;
}

}  // namespace driftkin
