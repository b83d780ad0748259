// Which planets and battles are open, how enemies are made and placed, and what a finished battle records and grants.

#include "engine/objects/Monster.h"
#include "engine/tags/MonsterTag.h"
#include "engine/tags/RewardTag.h"
#include "engine/util/Rand.h"
#include "game/Debug.h"
#include "game/battle/Battle.h"
#include "game/campaign/CampaignPlanetsScrollMap.h"
#include "game/player/Player.h"
#include "generated/io2/PlayerSaveData.h"
#include "managers/beasts/MonsterManager.h"
#include "managers/campaign/BattleTag.h"
#include "managers/campaign/CampaignBattleTag.h"
#include "managers/campaign/CampaignManager.h"
#include "managers/campaign/CampaignPlanetTag.h"
#include "managers/data/Macro.h"
#include "managers/telemetry/StatsManager.h"
#include "wire/Crc.h"

namespace driftkin {

namespace {

// Slots run from 0 to 5, and each list that `positionMonsters` returns has exactly this length.
constexpr int kGridSlots = 6;

/// The slots of the grid in their own order, for a party whose formation is missing.
BattleFormationTag inOrder() {
    // Beast 0 goes to slot 0 and so on up to 5; a seventh beast finds no position and is left out
    // by `positionMonsters`.
    BattleFormationTag formation;
    for (int slot = 0; slot < kGridSlots; ++slot) formation.m_Positions.push_back(slot);
    return formation;
}

// Differs from 0, which is a fight on record without a star.
constexpr int kNeverFought = -1;
// The stars are bits of a mask and not a count: 5 means the first and the third star without the
// second.
constexpr int kFirstStar = 1;
constexpr int kSecondStar = 2;
constexpr int kThirdStar = 4;
constexpr int kBossSkinIndex = 1;
/// Stands for a map that was never built.
constexpr std::uint32_t kMapNeverBuilt = 117708662;

// The hash of the star ratings at the last preload, against which `onGameLoadComplete` compares.
std::uint32_t s_MapStatusHash = kMapNeverBuilt;

// Both a battle never fought (-1) and one without a star (0) fail the test. Ids of 0 or less are
// skipped, so a planet with no positive id counts as won.
bool wonAll(const Player& player, const CampaignPlanetProgressSaveData& record, const CampaignPlanetTag& planet) {
    for (const int battleId : planet.m_BattleIds) {
        if (battleId <= 0) continue;
        if (player.getCampaignProgressSaveDataStarRating(record, battleId) <= 0) return false;
    }
    return true;
}

// The list shares the battle tag's own reward object, and the star number is written on that
// object. A star without a reward adds nothing.
void addStarReward(std::vector<Ref<RewardTag>>& rewards, const Ref<RewardTag>& reward, int star) {
    if (!reward) return;
    reward->setStarReward(star);
    rewards.push_back(reward);
}

/// After every victory: perhaps one reward of the pool, each equally likely.
void drawRandomReward(std::vector<Ref<RewardTag>>& rewards, const CampaignBattleTag& battle) {
    // An empty pool must end here, because the drawn element is dereferenced below.
    if (battle.m_Rewards.empty()) return;
    Rand& rand = Rand::getDefault();
    // With a probability of 0.25, a draw of 0.2 grants a reward and one of 0.3 does not.
    if (rand.random() > battle.m_RewardProbability) return;
    rewards.push_back(*rand.randomElementFromArray(battle.m_Rewards));
}

std::uint32_t mapStatusHash(const Player& player) {
    // A copy is sorted, which leaves the shared list in its own order. The CRC depends on the
    // order of its input, so sorting by id keeps the hash the same when only the order of the tags
    // differs.
    std::vector<Ref<CampaignPlanetTag>> planets = CampaignManager::m_PlanetTags;
    std::ranges::stable_sort(planets, {}, [](const Ref<CampaignPlanetTag>& planet) { return planet->id; });
    std::uint32_t hash = 0;
    for (const Ref<CampaignPlanetTag>& planet : planets)
        hash = Crc::crcAddData(hash, static_cast<std::uint32_t>(player.getStarRating(*planet)));
    return hash;
}

}  // namespace

// ---- Unlocks ----

bool CampaignManager::isUnlocked(const Player& player, const CampaignPlanetTag& planet) {
    // The star total and the planet requirements must both be met; a planet without requirements
    // needs the stars alone.
    if (player.getTotalStarRating() < planet.m_StarRequirement) return false;
    for (const int requiredId : planet.m_PlanetRequirements) {
        const Ref<CampaignPlanetProgressSaveData> record = player.getPlanetProgressSaveData(requiredId);
        if (!record) return false;
        const Ref<CampaignPlanetTag> required = getCampaignPlanetTagById(requiredId);
        // If the required planet has no definition, the player's record of it is enough, since
        // there are no battles to check.
        if (required && !wonAll(player, *record, *required)) return false;
    }
    return true;
}

bool CampaignManager::isBattleUnlocked(const CampaignPlanetTag& planet, const CampaignBattleTag& battleTag) {
    const std::vector<int>& battleIds = planet.m_BattleIds;
    // The first battle needs no record; otherwise a planet without progress could never be
    // started.
    if (!battleIds.empty() && battleIds.front() == battleTag.id) return true;
    const Player& player = *Player::player;
    const Ref<CampaignPlanetProgressSaveData> record = player.getPlanetProgressSaveData(planet.id);
    if (!record) return false;
    // A battle that has been fought stays open even if it was lost, or if an earlier one has no
    // star.
    if (player.getCampaignProgressSaveDataStarRating(*record, battleTag.id) >= 0) return true;
    // Walks the battles in play order up to the one asked for. With battles 11, 12 and 13, where
    // 11 is won and 12 is not, 12 is open, but the walk for 13 stops at 12.
    for (const int battleId : battleIds) {
        if (battleId == battleTag.id) return true;
        if (player.getCampaignProgressSaveDataStarRating(*record, battleId) <= 0) return false;
    }
    // Reached only when the battle is not in the planet's list.
    return false;
}

// ---- Enemies ----

CampaignManager::Monsters CampaignManager::createMonstersFromCampaignBattleTag(const CampaignBattleTag& battleTag,
                                                                               const Ref<Player>& player,
                                                                               bool loadAnims) {
    Monsters monsters = createMonstersFromBattleTag(battleTag, player, nullptr, loadAnims);
    // The monsters are already placed on the grid here, so the list may hold null slots, which
    // `wearBossSkins` passes over.
    if (battleTag.m_IsBossBattle) CampaignManager::wearBossSkins(monsters);
    return monsters;
}

void CampaignManager::wearBossSkins(Monsters& monsters) {
    for (const Ref<Monster>& monster : monsters) {
        // A beast with a single skin keeps it, since index 1 needs at least two entries.
        if (!monster || !monster->tag || monster->tag->m_Skins.size() <= kBossSkinIndex) continue;
        monster->setSkinId(monster->tag->m_Skins[kBossSkinIndex]);
    }
}

CampaignManager::Monsters CampaignManager::createMonstersFromBattleTag(const BattleTag& battleTag,
                                                                       const Ref<Player>& player, Rand* rand,
                                                                       bool loadAnims) {
    // The order of this list matters: beast number i takes the formation's position number i.
    const Monsters spawned =
        MonsterManager::createMonstersFromSpawnInfos(battleTag.m_SpawnInfo, player, rand, loadAnims);
    const Ref<BattleFormationTag> formation = getFormationTagById(battleTag.m_FormationId);
    if (!formation) {
        Debug::error(fmt::format("battle {} names the formation {}, which does not exist", battleTag.id,
                                 battleTag.m_FormationId));
        return positionMonsters(spawned, inOrder());
    }
    return positionMonsters(spawned, *formation);
}

// The packer refuses such a party, so only damaged game data brings one: its beasts without a place stay out of the
// battle, which goes on with the others.
CampaignManager::Monsters CampaignManager::positionMonsters(const Monsters& monsters,
                                                            const BattleFormationTag& formation) {
    Monsters slots(kGridSlots);
    for (std::size_t i = 0; i < monsters.size(); ++i) {
        // An empty entry still uses up its position, so the others do not shift. With positions 4,
        // 1, 3 and beasts A, null, C, A stands in slot 4, C in slot 3, and slot 1 stays empty.
        if (!monsters[i]) continue;
        if (i >= formation.m_Positions.size()) {
            Debug::error(fmt::format("formation {} has no slot for beast {}", formation.id, i));
            continue;
        }
        const int slot = formation.m_Positions[i];
        // Checked before the slot is used as an index, as the number comes from the data and could
        // point outside the list.
        if (slot < 0 || slot >= kGridSlots) {
            Debug::error(fmt::format("formation {} names the slot {}", formation.id, slot));
            continue;
        }
        slots[slot] = monsters[i];
    }
    return slots;
}

// ---- Results ----

std::vector<Ref<RewardTag>> CampaignManager::endBattleCallback(Battle& battle, const Monsters& /*monsters*/,
                                                               int starRating, const CampaignPlanetTag& planet,
                                                               const CampaignBattleTag& battleTag) {
    Player& player = *Player::player;
    const int recorded = player.getCampaignProgressStarRating(planet, battleTag);
    // The -1 has to become 0 before the bit operations. It has every bit set, so `~oldMask` would
    // be 0 and a first victory would earn no star rewards.
    const int oldMask = recorded == kNeverFought ? 0 : recorded;
    std::vector<Ref<RewardTag>> rewards;
    if (battle.isVictory()) {
        // Only stars not yet on record pay out: a rating of 7 over an old mask of 1 leaves 6, the
        // second and third star.
        rewards = giveVictoryAwards(starRating & ~oldMask, battleTag);
        drawRandomReward(rewards, battleTag);
        // An old mask of 0 means that no star was on record, so later victories over the same boss
        // do not send the event again.
        if (oldMask == 0 && battleTag.m_IsBossBattle)
            StatsManager::event("campaignPlanetProgress", {{"funnel", "completed"}, {"planetId", planet.id}});
    }
    // Runs after a defeat as well. Joining the masks keeps the old stars: 5 on record and a new 3
    // give 7. The old mask must have been read before this point, or no star would look new.
    player.setCampaignProgress(planet, battleTag, starRating | oldMask);
    return rewards;
}

// Rewards come in star order and carry the star's index from 0, not its bit: a mask of 6 gives the
// second reward with 1 and the third with 2.
std::vector<Ref<RewardTag>> CampaignManager::giveVictoryAwards(int newStars, const CampaignBattleTag& battleTag) {
    std::vector<Ref<RewardTag>> rewards;
    if (newStars == 0) return rewards;
    if (newStars & kFirstStar) addStarReward(rewards, battleTag.m_FirstStarReward, 0);
    if (newStars & kSecondStar) addStarReward(rewards, battleTag.m_SecondStarReward, 1);
    if (newStars & kThirdStar) addStarReward(rewards, battleTag.m_ThirdStarReward, 2);
    return rewards;
}

double CampaignManager::getBonusRuneDropRate(const CampaignBattleTag& battleTag) {
    // Counts how far the player's victories exceed the battles before this one, with battle
    // indices starting at 1. With 30 victories and index 21, the player is 10 ahead; a value of
    // 0.02 per battle then gives 0.2, before the cap. A player who is behind gets a negative
    // number, which the clamp raises to 0.
    const int ahead = Player::player->getTotalCampaignBattlesWon() - (battleTag.m_BattleIndex - 1);
    const double rate = ahead * Macro::getVal("battleDynamicLootOldBattleBonusRune");
    return clampTo(rate, 0.0, Macro::getVal("battleDynamicLootOldBattleBonusRuneCap"));
}

// ---- Map status ----

void CampaignManager::onGameLoadComplete() {
    const std::uint32_t hash = mapStatusHash(*Player::player);
    // Equal ratings mean the planets already match, so the preload is skipped.
    if (hash == s_MapStatusHash) return;
    s_MapStatusHash = hash;
    CampaignPlanetsScrollMap::preloadPlanets();
}

}  // namespace driftkin
