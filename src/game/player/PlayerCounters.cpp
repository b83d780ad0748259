// The player's lifetime counters, which missions and events read.

#include "engine/events/CustomEvent.h"
#include "engine/objects/Pet.h"
#include "engine/tags/LootTag.h"
#include "engine/tags/MonsterTag.h"
#include "game/player/Player.h"
#include "game/tracked/CrystalDataVO.h"
#include "generated/io2/PlayerSaveData.h"
#include "managers/battle/ElementManager.h"
#include "managers/beasts/EggDataVO.h"
#include "managers/beasts/MonsterManager.h"
#include "managers/beasts/MonsterRarityManager.h"
#include "managers/network/TimeManager.h"
#include "managers/saves/BattleRunes.h"

namespace driftkin {
namespace {

// Keeps running totals of what the player has done, mostly in the stats record of the save, with a
// few kept on the save itself. Totals split by rarity or element are arrays indexed by rarity
// order or element position, and the helpers here do the reading, adding and summing. An increase
// method writes its new total first and then, where it has an event, dispatches it, so a listener
// that reads the total back finds the new one. The getters read the same records and change
// nothing.
constexpr int kAllRarities = -1;

PlayerStatsSaveData& statsOf(const Player& player) {
    return *player.m_PlayerSaveData->m_PlayerStatsSaveData;
}

/// A position outside the array, such as that of an unknown element, counts nothing.
int countAt(const VEZValueArray<int>& counts, int position) {
    return position >= 0 && position < counts.length() ? counts[position] : 0;
}

// A position past the end of the array reads as 0 through `countAt`, so the value written for its
// first count is 1.
void increase(VEZValueArray<int>& counts, int position) {
    counts.set(position, countAt(counts, position) + 1);
}

int sumOf(const VEZValueArray<int>& counts) {
    const std::vector<int> values = counts.values();
    return std::accumulate(values.begin(), values.end(), 0);
}

// Passing -1 asks for the sum over the rarities instead of one entry: with counts 4, 2 and 1,
// order 1 gives 2 and order -1 gives 7.
int countOfRarity(const VEZValueArray<int>& counts, int rarityOrder) {
    return rarityOrder == kAllRarities ? sumOf(counts) : countAt(counts, rarityOrder);
}

// Joins an element and a rarity into one position of the battle rune array. The result is empty
// when the pair has no slot, and both the counting and the reading below must allow for that.
std::optional<int> runeSlot(int rarityId, int elementId) {
    return battleRuneSlot(ElementManager::getPositionOfElement(elementId),
                          MonsterRarityManager::getRarityOrder(rarityId));
}

}  // namespace

bool Player::getFirstSession() const {
    return m_FirstSession;
}

void Player::updateTimeStats(double serverTime) {
    statsOf(*this).setLastServerTime(toUint(serverTime));
}

// Counts by element only; the rarity total is a separate array that `increaseBreedCountByRarity`
// fills. An egg whose species has no tag adds to no element, yet the event still goes out.
void Player::increaseBreedCount(EggDataVO& egg) {
    if (const auto species = MonsterManager::getTagByID(egg.getMonsterId())) {
        increase(statsOf(*this).m_TotalBreedByElement, ElementManager::getPositionOfElement(species->elementId));
    }
    player->dispatchEvent(CustomEvent(kEventFinishBreeding, egg));
}

void Player::increaseBreedCountByRarity(int rarityOrder) {
    increase(statsOf(*this).m_TotalBreedByRarity, rarityOrder);
}

int Player::getBreedCountByElement(const std::string& elementName) const {
    return countAt(statsOf(*this).m_TotalBreedByElement, ElementManager::getPositionOfElement(elementName));
}

int Player::getBreedCountByRarity(int rarityOrder) const {
    return countOfRarity(statsOf(*this).m_TotalBreedByRarity, rarityOrder);
}

// Summed from the element array, so a breed counted only by rarity is not in it.
int Player::getTotalBreedCount() const {
    return sumOf(statsOf(*this).m_TotalBreedByElement);
}

// The highest rarity is raised before the event is sent, so a listener sees both the new count and
// the new record.
void Player::increaseIncubationCount(MonsterTag& species) {
    const int rarityOrder = MonsterRarityManager::getRarityOrder(species.rarityId);
    increase(statsOf(*this).m_TotalHatchByRarity, rarityOrder);
    updateHighestRarityHatched(rarityOrder);
    player->dispatchEvent(CustomEvent(EVENT_HATCH_PET, species));
}

// Reads one entry directly, so a name whose order is -1 gives 0 here and not the sum of the
// rarities.
int Player::getHatchCountByRarity(const std::string& rarityName) const {
    return countAt(statsOf(*this).m_TotalHatchByRarity, MonsterRarityManager::getRarityOrder(rarityName));
}

int Player::getTotalHatchCount() const {
    return sumOf(statsOf(*this).m_TotalHatchByRarity);
}

// The record only rises: with 3 held, hatching an order of 2 leaves 3, and hatching 4 makes it 4.
void Player::updateHighestRarityHatched(int rarityOrder) {
    if (m_PlayerSaveData && rarityOrder > getHighestRarityHatched())
        m_PlayerSaveData->setHighestRarityHatched(rarityOrder);
}

// Without save data the answer is 0, the same as for a save whose highest order is 0.
int Player::getHighestRarityHatched() const {
    return m_PlayerSaveData ? m_PlayerSaveData->getHighestRarityHatched() : 0;
}

void Player::addToTotalPetsReachedMaxLevel(int rarityOrder) {
    increase(statsOf(*this).m_TotalPetsThatReachedMax, rarityOrder);
}

int Player::getTotalPetsReachedMaxLevel(int rarityOrder) const {
    return countOfRarity(statsOf(*this).m_TotalPetsThatReachedMax, rarityOrder);
}

void Player::increaseCreateCrystalCount(CrystalDataVO& crystal, int rarityOrder) {
    increase(statsOf(*this).m_TotalCrystalsCreated, rarityOrder);
    player->dispatchEvent(CustomEvent(kEventCreateCrystalFromBeast, crystal));
}

int Player::getTotalCrystalsCreated(int rarityOrder) const {
    return countOfRarity(statsOf(*this).m_TotalCrystalsCreated, rarityOrder);
}

// A count of its own, apart from `m_TotalCrystalsCreated`: calling this adds nothing there and
// sends no event.
void Player::increaseTotalCrystalsFromMaxBeast(int rarityOrder) {
    increase(statsOf(*this).m_TotalCrystalsFromMaxBeast, rarityOrder);
}

int Player::getTotalMaxLevelBeastCrystallized(int rarityOrder) const {
    return countOfRarity(statsOf(*this).m_TotalCrystalsFromMaxBeast, rarityOrder);
}

// The count goes under the rarity of the pet that receives the crystal, read from its tag, so the
// pet must have one.
void Player::increaseFuseCrystalCount(Pet& pet) {
    increase(statsOf(*this).m_TotalCrystalsUsed, MonsterRarityManager::getRarityOrder(pet.tag->rarityId));
    player->dispatchEvent(CustomEvent(kEventFuseCrystalToBeast, pet));
}

int Player::getTotalCrystalsUsed(int rarityOrder) const {
    return countOfRarity(statsOf(*this).m_TotalCrystalsUsed, rarityOrder);
}

void Player::increaseFusionCount() {
    statsOf(*this).setTotalFuses(getTotalFuses() + 1);
    player->dispatchEvent(CustomEvent(kEventFuseBeastsTogether));
}

// Writes through `setPvpWinsCount`, which can also set the total outright without sending the win
// event.
void Player::increasePvpWinsCount() {
    setPvpWinsCount(getTotalPvpBattlesWon() + 1);
    player->dispatchEvent(CustomEvent(kEventWinPvpBattle));
}

void Player::increasePvpLoseCount() {
    statsOf(*this).setTotalPvpBattlesLost(getTotalPvpBattlesLost() + 1);
    player->dispatchEvent(CustomEvent(kEventLosePvpBattle));
}

void Player::increaseChallengeWinsCount() {
    statsOf(*this).setTotalChallengeWins(getTotalChallengeBattlesWon() + 1);
    player->dispatchEvent(CustomEvent(kEventWinAllianceChallenge));
}

// Adds an amount and not one per call. This total sits on the save itself, not in the stats
// record, and may hold fractions.
void Player::addLunarJackedToTotal(double amount) {
    m_PlayerSaveData->setTotalLunarJacked(getTotalLunarJacked() + amount);
    player->dispatchEvent(CustomEvent(kEventLunarJacked));
}

// Resets the total to 0 without an event, so listeners to `kEventLunarJacked` are not told.
void Player::nukeTotalLunarJacked() {
    m_PlayerSaveData->setTotalLunarJacked(0);
}

// Loot is counted only if it is an inventory item, is a rune and has a slot for its rarity and
// element. Failing one of these, it neither counts nor sends the event.
void Player::increaseSeenBattleRune(const LootTag& rune) {
    const auto slot = runeSlot(rune.m_ItemRarityId, rune.m_ItemElementId);
    if (!slot || rune.type != LootTag::LOOT_TAG_TYPE_INVENTORY || rune.invenType != LootTag::kInvenTypeRune) return;
    increase(statsOf(*this).m_TotalRunesFromBattle, *slot);
    player->dispatchEvent(CustomEvent(kEventGainedBattleRune));
}

int Player::getSeenBattleRuneCountByLootItem(const Ref<LootTag>& rune) const {
    return rune ? getSeenBattleRuneCountByRarityAndElement(rune->m_ItemRarityId, rune->m_ItemElementId) : 0;
}

// A pair without a slot becomes position -1, which `countAt` answers with 0.
int Player::getSeenBattleRuneCountByRarityAndElement(int rarityId, int elementId) const {
    return countAt(statsOf(*this).m_TotalRunesFromBattle, runeSlot(rarityId, elementId).value_or(-1));
}

// The count and the time of the bonus are written together, the time in whole seconds of server
// time.
void Player::increaseDailyBonusCount() {
    m_PlayerSaveData->setTotalDailyBonusGiven(getDailyBonusCount() + 1);
    setLastDailyBonusGiven(toInt(TimeManager::getServerTime()));
}

void Player::increaseGiftCountStat() {
    statsOf(*this).setTotalGiftsGiven(getTotalGiftsGiven() + 1);
}

// Compares with the value last stored by `setNewsCrc`; asking does not store the new one, so the
// answer stays true until that is called.
bool Player::isDifferentNews(std::uint32_t crc) const {
    return statsOf(*this).getLastNewsCrc() != crc;
}

int Player::getTotalLogins() const {
    return statsOf(*this).getTotalLogins();
}

int Player::getDaysPlayed() const {
    return statsOf(*this).getDaysPlayed();
}

int Player::getConsecutiveDaysPlayed() const {
    return statsOf(*this).getConsecutiveDaysPlayed();
}

int Player::getTotalFuses() const {
    return statsOf(*this).getTotalFuses();
}

int Player::getTotalPvpBattlesWon() const {
    return statsOf(*this).getTotalPvpBattlesWon();
}

void Player::setPvpWinsCount(int count) {
    statsOf(*this).setTotalPvpBattlesWon(count);
}

int Player::getTotalPvpBattlesLost() const {
    return statsOf(*this).getTotalPvpBattlesLost();
}

int Player::getTotalChallengeBattlesWon() const {
    return statsOf(*this).getTotalChallengeWins();
}

int Player::getTotalGiftsGiven() const {
    return statsOf(*this).getTotalGiftsGiven();
}

void Player::setNewsCrc(std::uint32_t crc) {
    statsOf(*this).setLastNewsCrc(crc);
}

double Player::getTotalLunarJacked() const {
    return m_PlayerSaveData->getTotalLunarJacked();
}

int Player::getDailyBonusCount() const {
    return m_PlayerSaveData->getTotalDailyBonusGiven();
}

void Player::setLastDailyBonusGiven(int time) {
    m_PlayerSaveData->setLastDailyBonusGiven(time);
}

}  // namespace driftkin
