/*
 * Draws parties of beasts, rates them, and fights them against each other in the battle simulation
 * to count how often a side wins. A maker or the packed content gives the beasts, `rate` fills in
 * the party's figures, and a pool is sorted by one of those figures. The raid functions then look
 * up opponents in the pool by binary search, so they need the same figure that the pool was sorted
 * by. Each fight goes through `fightRaid` and is added up by `tally`, while `heldByTheDraw` fights
 * nothing and averages the server's win chance instead.
 */
#include "support/game/RaidOdds.h"

#include <algorithm>

#include "server/core/GameData.h"
#include "server/residents/PartyPower.h"
#include "support/game/ContentFolder.h"

#include "engine/tags/MonsterTag.h"
#include "engine/vo/MonsterRecords.h"
#include "game/battle/BattleGrid.h"
#include "game/battle/PlayerBattle.h"
#include "game/battle/StartBattleOptionsVO.h"
#include "game/battle/entities/BattleMonster.h"
#include "game/battle/entities/BattleTreasure.h"
#include "game/battle/simulation/PlayerControlledSimulation.h"
#include "game/player/Player.h"
#include "managers/beasts/MonsterManager.h"
#include "managers/beasts/MonsterRarityManager.h"

namespace driftkin::test::odds {
namespace {

/// The lunar of the defender's chest; what it holds does not change how the battle goes.
constexpr int kChestLunar = 1000;
/// How close a raider's figure must come to the one that the ratio asks for.
constexpr double kPowerTolerance = 0.05;
// Caps the party's level in `PartyMaker` and, after the spread, each beast's level too.
constexpr int kTopLevel = 25;
/// The levels of one party's beasts lie this far at most from the party's own.
constexpr int kLevelSpread = 4;
// Each ship is equally likely, and a beast takes as many places as its species' `spaceShipSlots`.
constexpr std::array kShipPlaces = {3, 5, 7, 10};
/// The rarities of bred beasts in the first days, in percent: common, uncommon, rare.
constexpr std::array kRarityWeights = {60, 30, 10};
/// A pool too thin for a ratio gives up after this many draws a raid.
constexpr int kDrawsARaid = 100;

/// The species that eggs and breeding give, by rarity order.
std::vector<std::vector<Ref<MonsterTag>>> bredSpecies() {
    // One list for each weight, so that an index drawn by the weights is also an index here.
    std::vector<std::vector<Ref<MonsterTag>>> byOrder(kRarityWeights.size());
    for (const auto& tag : MonsterManager::tagsArray) {
        const int order = MonsterRarityManager::getRarityOrder(tag->rarityId);
        // The order is checked for being negative before the cast below, which would turn -1 into
        // a huge index.
        if (!tag->isLive || tag->getBreedingScarcity() < 0 || order < 0 || order >= std::ssize(byOrder)) continue;
        byOrder[static_cast<std::size_t>(order)].push_back(tag);
    }
    for (const auto& species : byOrder) {
        // An empty list would later make `species` draw between 0 and -1, a range that the
        // distribution does not allow.
        if (species.empty()) throw std::runtime_error("a rarity of the first days has no bred species");
    }
    return byOrder;
}

// The first stage whose highest level reaches the given one, which needs the stages in rising
// order. With highest levels of 4, 10 and 20, level 5 gives stage 1, and level 25, above them all,
// gives the last stage, 2. A species without stages gives 0.
int stageForLevel(const MonsterTag& species, int level) {
    const auto& stages = species.m_Evos;
    for (int stage = 0; stage < std::ssize(stages); ++stage) {
        if (stages[static_cast<std::size_t>(stage)]->m_MaxLevel >= level) return stage;
    }
    return std::max(0, static_cast<int>(std::ssize(stages)) - 1);
}

/// The rarities of the beasts of a player's first hours, in percent: common, uncommon.
constexpr std::array kFirstHoursRarityWeights = {70, 30};
constexpr int kFirstHoursFewest = 4;
// May not exceed the six entries of `kFrontFirst`, from which each beast takes its slot.
constexpr int kFirstHoursMost = 6;
constexpr int kFirstHoursTopLevel = 10;
constexpr int kFirstHoursLevelSpread = 3;

// Makes new fighters for every battle, so the party itself is not changed by a fight and can be
// drawn again.
void addParty(PlayerControlledSimulation& simulation, const Party& party, int side) {
    for (int position = 0; position < std::ssize(party.beasts); ++position) {
        const auto each = static_cast<std::size_t>(position);
        const auto fighter = make<BattleMonster>(*makeBeast(party.beasts[each]));
        fighter->setSide(side);
        // Without slots the third beast stands in slot 2; with `kFrontFirst` it stands in slot 5.
        fighter->setPosition(each < party.slots.size() ? party.slots[each] : position);
        simulation.addEntity(*fighter);
    }
}

/// Counts one raid into the share: the raider's win, or the other side's, as `countRaider` says.
void tally(RaidShare& share, const Party& raider, const Party& defender, bool countRaider, const RaidRules& rules) {
    const RaidOutcome outcome = fightRaid(raider, defender, rules);
    const auto counts = std::ssize(raider.beasts) <=> std::ssize(defender.beasts);
    // Four raiders against six defenders count at index 2 (fewer), six against six at index 1.
    const std::size_t byCount = counts > 0 ? 0 : counts == 0 ? 1 : 2;
    // With `countRaider` false, a raid that the raider lost is a win for the counted side.
    const int won = outcome.raiderWon == countRaider ? 1 : 0;
    ++share.fought;
    share.won += won;
    ++share.foughtByCount[byCount];
    share.wonByCount[byCount] += won;
    // These sums follow the raider's wins whichever side is counted, so their means are taken over
    // `raiderWins`, not over `won`.
    if (outcome.raiderWon) {
        ++share.raiderWins;
        share.raiderBeastsLostInWins += outcome.raiderBeastsLost;
        share.lunarTakenInWins += outcome.lunarTaken;
    }
    Object::collect();
}

/// That many parties of the maker, sorted by the figure.
template <class Maker>
std::vector<Party> poolOf(int count, std::uint32_t seed, Figure figure) {
    Maker maker(seed);
    std::vector<Party> pool;
    for (int each = 0; each < count; ++each) pool.push_back(maker.next());
    // Parties with equal figures keep the order in which they were drawn, so ties do not reorder a
    // pool made from the same seed.
    std::ranges::stable_sort(pool, {}, figure);
    Object::collect();
    return pool;
}

/// A party of the pool, sorted by the figure, whose figure is within the tolerance of `power`, drawn among those; none
/// when none comes close.
const Party* partyOfPower(const std::vector<Party>& pool, Figure figure, double power, std::mt19937& draw) {
    // For a power of 1000 this spans the figures from 950 to 1050, both included.
    const auto low = std::ranges::lower_bound(pool, power * (1 - kPowerTolerance), {}, figure);
    const auto high = std::ranges::upper_bound(pool, power * (1 + kPowerTolerance), {}, figure);
    if (low >= high) return nullptr;
    // The distribution includes its upper end, hence the -1. The pointer leads into the pool and
    // holds only while the pool is neither changed nor destroyed.
    return &*(low + std::uniform_int_distribution<long>(0, high - low - 1)(draw));
}

}  // namespace

// The species are gathered once, here, so the content must be loaded before a maker is built; with
// no species loaded, `bredSpecies` throws.
BredPartyMaker::BredPartyMaker(std::uint32_t seed) : m_Draw(seed), m_Species(bredSpecies()) {}

// Both ends are included.
int BredPartyMaker::uniform(long low, long high) {
    return static_cast<int>(std::uniform_int_distribution(low, high)(m_Draw));
}

Ref<MonsterTag> BredPartyMaker::species(std::size_t order) {
    const auto& ofOrder = m_Species[order];
    return ofOrder[static_cast<std::size_t>(uniform(0, std::ssize(ofOrder) - 1))];
}

PartyMaker::PartyMaker(std::uint32_t seed) : BredPartyMaker(seed) {}

Party PartyMaker::next() {
    Party party;
    const int partyLevel = uniform(1, kTopLevel);
    int places = kShipPlaces[static_cast<std::size_t>(uniform(0, std::ssize(kShipPlaces) - 1))];
    std::discrete_distribution<std::size_t> rarities(kRarityWeights.begin(), kRarityWeights.end());
    while (std::ssize(party.beasts) < Player::kMaxPetsInParty) {
        const Ref<MonsterTag> tag = species(rarities(m_Draw));
        // The first beast that does not fit ends the party; no smaller one is sought. With 5
        // places and beasts of 2 places each, the third finds 1 place left and the party stays at
        // two.
        if (tag->spaceShipSlots() > places) break;
        places -= tag->spaceShipSlots();
        // A party of level 24 with a spread of +4 would give 28, which becomes 25.
        const int level = std::clamp(partyLevel + uniform(-kLevelSpread, kLevelSpread), 1, kTopLevel);
        const int stage = stageForLevel(*tag, level);
        std::string options;
        // One letter for each stage already passed: a beast at stage 2 gets two, such as "ab", and
        // one at stage 0 gets none.
        for (int each = 0; each < stage; ++each) options += uniform(0, 1) ? 'b' : 'a';
        party.beasts.push_back({tag, level, stage, options});
    }
    rate(party);
    return party;
}

// Builds the beasts only to read their figures. `shown` starts from 0 again, so rating a party
// twice does not double it: powers of 100 and 200 give 300 each time.
void rate(Party& party) {
    std::vector<Ref<Monster>> monsters;
    for (const Beast& beast : party.beasts) monsters.push_back(makeBeast(beast));
    party.power = MonsterManager::calculatePartyPower(monsters);
    party.shown = 0;
    for (const auto& monster : monsters) party.shown += monster->power();
}

std::vector<Party> partyPool(int count, std::uint32_t seed, Figure figure) {
    return poolOf<PartyMaker>(count, seed, figure);
}

FirstHoursPartyMaker::FirstHoursPartyMaker(std::uint32_t seed) : BredPartyMaker(seed) {}

// The number of beasts is drawn directly, with no ship to limit it. Four beasts take the slots 3,
// 4, 5 and 0: the front column and one behind.
Party FirstHoursPartyMaker::next() {
    Party party;
    const int count = uniform(kFirstHoursFewest, kFirstHoursMost);
    const int partyLevel = uniform(1, kFirstHoursTopLevel);
    std::discrete_distribution<std::size_t> rarities(kFirstHoursRarityWeights.begin(), kFirstHoursRarityWeights.end());
    for (int each = 0; each < count; ++each) {
        const Ref<MonsterTag> tag = species(rarities(m_Draw));
        // The spread may leave the range at both ends: level 1 with -3 gives -2 and becomes 1,
        // level 9 with +3 gives 12 and becomes 10.
        const int level =
            std::clamp(partyLevel + uniform(-kFirstHoursLevelSpread, kFirstHoursLevelSpread), 1, kFirstHoursTopLevel);
        party.beasts.push_back({tag, level, stageForLevel(*tag, level), ""});
        party.slots.push_back(kFrontFirst[static_cast<std::size_t>(each)]);
    }
    rate(party);
    return party;
}

std::vector<Party> firstHoursPool(int count, std::uint32_t seed, Figure figure) {
    return poolOf<FirstHoursPartyMaker>(count, seed, figure);
}

std::vector<Resident> residents() {
    server::GameData data(packedContentFolder());
    const Value file = data.file("residents");
    std::vector<Resident> found;
    for (const Value& entry : file["residents"].list()) {
        Resident resident{entry["key"].asText(), entry["name"].asText(), {}};
        for (const Value& beast : entry["party"].list()) {
            const Ref<MonsterTag> tag = MonsterManager::getTagById(beast["species"].asInt());
            // An unknown species, or a beast beyond the party's limit, is passed over without
            // failing.
            if (!tag || std::ssize(resident.party.beasts) == Player::kMaxPetsInParty) continue;
            const int level = std::max(1, beast["level"].asInt());
            const int stage = stageForLevel(*tag, level);
            resident.party.beasts.push_back({tag, level, stage, std::string(static_cast<std::size_t>(stage), 'a')});
            // The index is the number of slots filled so far, so a beast passed over leaves no
            // gap.
            resident.party.slots.push_back(kFrontFirst[resident.party.slots.size()]);
        }
        rate(resident.party);
        found.push_back(std::move(resident));
    }
    Object::collect();
    return found;
}

// Everything that shapes the battle, the parties, the chest and the difficulties, is set before
// `startBattle`. The battle is then stepped in a plain loop, without frames or screens.
RaidOutcome fightRaid(const Party& raider, const Party& defender, const RaidRules& rules) {
    const auto simulation = make<PlayerControlledSimulation>(-1);
    addParty(*simulation, raider, BattleGrid::kSidePlayer);
    addParty(*simulation, defender, BattleGrid::kSideEnemy);
    // The chests that a raid's start gives, one in each row.
    const auto chests = static_cast<int>(make<StartBattleOptionsVO>()->m_ChestOptions);
    simulation->setLunarJackAmount(BattleGrid::kSideEnemy, *make<BattleTreasureSource>(kChestLunar, chests));
    // As the game's raids set them, against another player's party.
    simulation->setEnemyDifficulty(rules.defence);
    // Unmatched, the raider's side keeps the difficulty that the simulation starts with.
    if (rules.matched) simulation->setPlayerDifficulty(rules.defence);
    simulation->setPlayerAutoAttack(true);
    simulation->startBattle();
    // The limit is measured in the battle's own time, not in real time, so a slow machine does not
    // change the result.
    while (!simulation->isBattleEnded() && simulation->getBattleTime() < PlayerBattle::kPvpClientTimeout) {
        simulation->updateInternal();
    }
    RaidOutcome outcome;
    // The loop also stops at the time limit, so the end is asked for first: an unfinished battle
    // is never a win.
    outcome.raiderWon = simulation->isBattleEnded() && simulation->isVictory();
    const double fielded = static_cast<double>(simulation->getEntities(BattleGrid::kSidePlayer).size());
    const double standing = static_cast<double>(simulation->getActiveEntities(BattleGrid::kSidePlayer).size());
    // Four beasts fielded and three standing give 0.25. A raider without beasts gives 0 instead of
    // a division by zero.
    outcome.raiderBeastsLost = fielded > 0 ? (fielded - standing) / fielded : 0;
    outcome.lunarTaken = simulation->getBattleSide(BattleGrid::kSideEnemy)->getLunarJackPercentage();
    return outcome;
}

RaidShare raidsAtRatio(const std::vector<Party>& pool, Figure figure, double ratio, int raids, std::mt19937& draw,
                       const RaidRules& rules, Side side) {
    RaidShare share;
    // Draws that find no opponent use up tries but not raids: 50 raids allow 5000 draws. The check
    // for an empty pool also keeps `pool.size() - 1` from wrapping around.
    for (int tries = 0; share.fought < raids && tries < raids * kDrawsARaid && !pool.empty(); ++tries) {
        const Party& first = pool[std::uniform_int_distribution<std::size_t>(0, pool.size() - 1)(draw)];
        // If the first has 500 and the ratio is 1.2, the second is sought around 600, from 570 to
        // 630.
        const Party* second = partyOfPower(pool, figure, first.*figure * ratio, draw);
        if (!second) continue;
        const bool secondRaids = side == Side::kRaider;
        // The second party is on the counted side in both cases, so `won` speaks for the one whose
        // figure is `ratio` times the other's.
        tally(share, secondRaids ? *second : first, secondRaids ? first : *second, secondRaids, rules);
    }
    return share;
}

RaidShare raidsAgainst(const Party& fixed, const std::vector<Party>& pool, Figure figure, double ratio, int raids,
                       std::mt19937& draw, const RaidRules& rules, Side side) {
    RaidShare share;
    const bool poolRaids = side == Side::kRaider;
    for (int fought = 0; fought < raids; ++fought) {
        const Party* other = partyOfPower(pool, figure, fixed.*figure * ratio, draw);
        // The figure sought is the same in each round, so if one search finds nobody, the later
        // ones would not either.
        if (!other) break;
        tally(share, poolRaids ? *other : fixed, poolRaids ? fixed : *other, poolRaids, rules);
    }
    return share;
}

// The figure only selects the defenders; the chance is always worked out from `power`. Raider
// chances of 0.4 and 0.6 leave 0.6 and 0.4 for the defence, a mean of 0.5.
std::optional<double> heldByTheDraw(const Party& raider, const std::vector<Party>& pool, Figure figure, double ratio,
                                    int raids, std::mt19937& draw) {
    double held = 0;
    for (int each = 0; each < raids; ++each) {
        const Party* defender = partyOfPower(pool, figure, raider.*figure * ratio, draw);
        if (!defender) return std::nullopt;
        held += 1 - server::raidWinChanceByPower(raider.power, defender->power);
    }
    // No raids asked for gives none, not a division by zero.
    return raids > 0 ? std::optional(held / raids) : std::nullopt;
}

}  // namespace driftkin::test::odds
