/*
 * Turns one planet's dealt values and its live server state into defenders, point values and
 * display texts. Stars, difficulty and rarity cap are set from outside after construction, and
 * generateFromRandom stores a seed from which the neutral defenders are built when they are first
 * asked for. Holder, capture time and last attack are read from m_PlanetState at every call, so
 * the answers follow the state as it changes.
 */
#include "game/challenge/ChallengePlanet.h"

#include "engine/objects/Monster.h"
#include "engine/objects/Pet.h"
#include "engine/util/Rand.h"
#include "game/Debug.h"
#include "game/challenge/ChallengeBattleTag.h"
#include "game/challenge/ChallengePlanetTag.h"
#include "game/player/Player.h"
#include "managers/alliances/AllianceManager.h"
#include "managers/alliances/ChallengeStateVO.h"
#include "managers/beasts/MonsterRarityManager.h"
#include "managers/beasts/MonsterRarityTagVO.h"
#include "managers/campaign/CampaignManager.h"
#include "managers/data/LocalizationManager.h"
#include "managers/network/TimeManager.h"

namespace driftkin {
namespace {

constexpr int kChallengeParty = 1;
constexpr int kPartySlots = 6;
constexpr int kFuelCost = 1;

}  // namespace

ChallengePlanet::ChallengePlanet(ChallengePlanetStateVO& planetState, ChallengePlanetTag& planetTagForName,
                                 ChallengePlanetTag& planetTagForImage)
    : m_PlanetState(&planetState), m_PlanetTagForName(&planetTagForName), m_PlanetTagForImage(&planetTagForImage) {}

void ChallengePlanet::generateFromRandom(Rand& rand) {
    // One draw per planet, however many its monsters will need: they use a Rand of their own, so
    // building them late or not at all leaves the map's shared sequence untouched.
    m_NeutralMonsterRandSeed = rand.randomUint();
}

int ChallengePlanet::getChecksum(int cc) const {
    const auto start = static_cast<std::uint32_t>(cc);
    // Differing weights make swapped values show. With cc 0, name id 10, picture id 20, difficulty
    // 3, ship upgrade -1 and seed 7 the sum is 10 + 40 + 9 - 4 + 35 = 90; the -1 works as a
    // subtraction because unsigned arithmetic wraps. Stars and rarity cap are not part of it.
    std::uint32_t sum = (start + 1) * static_cast<std::uint32_t>(m_PlanetTagForName->id);
    sum += (start + 2) * static_cast<std::uint32_t>(m_PlanetTagForImage->id);
    sum += (start + 3) * static_cast<std::uint32_t>(m_PlanetDifficulty);
    sum += (start + 4) * static_cast<std::uint32_t>(m_PlanetShipUpgrade);
    sum += (start + 5) * m_NeutralMonsterRandSeed;
    return static_cast<int>(sum);
}

int ChallengePlanet::getId() const {
    return m_PlanetState->m_Id;
}

std::vector<Ref<Monster>> ChallengePlanet::getBattleMonsters() {
    const std::int64_t defenderId = getDefendingPlayerId();
    if (defenderId > 0) {
        const Ref<Player> defender = Player::getInstance(defenderId);
        const std::vector<int>& party = m_PlanetState->m_DefendingParty;
        // A held planet falls back to the neutral defenders while its holder's data is not loaded
        // or the party does not have six entries. The size test also bounds the copy into slots,
        // which does not check for itself.
        if (defender && defender->m_PlayerDataLoaded && party.size() == kPartySlots) {
            Player::PartyIds slots;
            std::ranges::copy(party, slots.begin());
            const std::vector<Ref<Pet>> pets = defender->createPartyablePetsFromIndices(slots, false, kChallengeParty);
            return {pets.begin(), pets.end()};
        }
    }
    // An empty list means not built yet. The holder's pets above are created anew at each call,
    // while the neutral ones are kept until clearNeutralMonsters.
    if (m_NeutralMonsters.empty()) createNeutralMonsters();
    return m_NeutralMonsters;
}

void ChallengePlanet::createNeutralMonsters() {
    // Starting again from the stored seed gives the same pick after clearNeutralMonsters, as long
    // as the candidates are the same and in the same order.
    Rand rand(m_NeutralMonsterRandSeed);
    std::vector<Ref<ChallengeBattleTag>> candidates =
        AllianceManager::getChallengeBattleTags(m_PlanetDifficulty, m_PlanetRarityCap, m_PlanetShipUpgrade);
    if (candidates.empty()) {
        Debug::error(fmt::format("No challenge battleTags found for upgrade {} and difficulty {}.", m_PlanetShipUpgrade,
                                 m_PlanetDifficulty));
        // The unfiltered list still yields a fight, though one not matched to the planet's
        // difficulty or cap.
        candidates = AllianceManager::getChallengeBattleTags();
    }
    if (candidates.empty()) {
        Debug::error("There are no challenge battles at all.");
        return;
    }
    // A draw of 17 among 5 candidates picks index 2. The same Rand then goes on to the monsters,
    // so this draw has to come first.
    m_BattleTag = candidates[rand.randomUint() % candidates.size()];
    m_NeutralMonsters = CampaignManager::createMonstersFromBattleTag(*m_BattleTag, nullptr, &rand);
}

void ChallengePlanet::clearNeutralMonsters() {
    // Entries can be null, and the others are cleaned up before the list lets go of them.
    for (const Ref<Monster>& monster : m_NeutralMonsters)
        if (monster) monster->cleanup();
    m_NeutralMonsters.clear();
}

std::string ChallengePlanet::getName() const {
    return m_PlanetTagForName->m_LocName;
}

std::string ChallengePlanet::getFilename() const {
    return m_PlanetTagForImage->getFilename();
}

std::string ChallengePlanet::getRarityOrderName() const {
    const Ref<MonsterRarityTagVO> rarity = MonsterRarityManager::getRarityByOrder(m_PlanetRarityCap);
    return rarity ? rarity->m_Name : "";
}

int ChallengePlanet::getBeastPointMax() const {
    const Ref<MonsterRarityTagVO> rarity = MonsterRarityManager::getRarityByOrder(m_PlanetRarityCap);
    // A rarity of 4 slots allows 24 for the whole party; an unknown rarity allows 0.
    return kPartySlots * (rarity ? rarity->m_SpaceShipSlots : 0);
}

std::string ChallengePlanet::conditionsString() const {
    const int size = Player::player ? Player::player->getTotalSpaceShipSize(getSpaceshipUpgrade()) : 0;
    return LocalizationManager::msg("condition_max_bp " + std::to_string(size), {size});
}

int ChallengePlanet::getPointValue() const {
    const auto& points = AllianceConstants::kChallengePointsCaptureNeutralPlanet;
    // One star reads the first entry, and more stars than the table has entries read the last.
    return points[std::clamp<std::size_t>(m_Stars - 1, 0, points.size() - 1)];
}

int ChallengePlanet::getPointValueAtEnd() const {
    return getPointValue();
}

std::string ChallengePlanet::getPointsForCaptureString() const {
    return LocalizationManager::msgForCount("challenge_points", getPointValue(), {getPointValue()});
}

std::string ChallengePlanet::getPointsAtEndString() const {
    return LocalizationManager::msgForCount("challenge_points", getPointValueAtEnd(), {getPointValueAtEnd()});
}

std::string ChallengePlanet::getPointsForOwningString() const {
    const double period = AllianceManager::getChallengeConstant("kChallengePointsHoldPlanetPeriodMinutes");
    const double step = AllianceManager::getChallengeConstant("kChallengePointsHoldPlanetPeriodPoints");
    const double most = AllianceManager::getChallengeConstant("kChallengePointsHoldPlanetPeriodPointsMax");
    const double block = AllianceManager::getChallengeConstant("kChallengePointsHoldPlanetMetaPeriodCount");
    // Whole periods held so far. With a period of 10 minutes, 65 minutes make 6.
    const double periods = period > 0 ? std::trunc(getTimeOwned() / TimeManager::MINUTE_IN_SECONDS / period) : 0;
    // Adding one counts the running period, so a fresh planet already earns one step. After 6
    // periods with a block of 3 this is ceil(7 / 3) = 3; a step of 5 then gives 15 points, unless
    // the maximum is lower.
    const double meta = block > 0 ? std::ceil((periods + 1) / block) : 1;
    return LocalizationManager::msg("challenge_points_own", {toInt(std::min(step * meta, most))});
}

std::int64_t ChallengePlanet::getDefendingPlayerId() const {
    return m_PlanetState->m_DefendingPlayerId;
}

double ChallengePlanet::getTimeOwned() const {
    // A neutral planet has no holding time, whatever capture time its state carries.
    if (getDefendingPlayerId() == 0) return 0;
    return TimeManager::getServerTime() - m_PlanetState->m_CaptureTime;
}

std::string ChallengePlanet::getTimeOwnedString() const {
    const double owned = getTimeOwned();
    // At exactly a minute the seconds still show.
    const int omitted = owned > TimeManager::MINUTE_IN_SECONDS ? TimeManager::kTimeFlagSeconds : 0;
    return TimeManager::secsToString(owned, TimeManager::kNoDigitLimit, omitted);
}

int ChallengePlanet::getChallengeFuelCost() const {
    return kFuelCost;
}

double ChallengePlanet::getCooldownTimeRemaining() const {
    const double lastAttack = m_PlanetState->m_PlayerLastAttackTime;
    if (lastAttack <= 0) return 0;
    const double cooldown = AllianceManager::getChallengeConstant("kChallengeMinSecondsSinceLastAttack");
    // With a cooldown of 300 seconds, an attack 120 seconds ago leaves 180, and one 400 seconds
    // ago leaves 0 rather than -100.
    return std::max(cooldown - (TimeManager::getServerTime() - lastAttack), 0.0);
}

void ChallengePlanet::describe(Members<ChallengePlanet>& m) {
    // The published names are plain strings: renaming a method does not rename its entry, and a
    // new getter has to be added here by hand.
    m.getter("getId", &ChallengePlanet::getId)
        .getter("getStars", &ChallengePlanet::getStars)
        .getter("getDifficulty", &ChallengePlanet::getDifficulty)
        .getter("getPlanetRarityCap", &ChallengePlanet::getPlanetRarityCap)
        .getter("getRarityOrderCap", &ChallengePlanet::getRarityOrderCap)
        .getter("name", &ChallengePlanet::name)
        .getter("getName", &ChallengePlanet::getName)
        .getter("getFilename", &ChallengePlanet::getFilename)
        .getter("getRarityOrderName", &ChallengePlanet::getRarityOrderName)
        .getter("getBeastPointMax", &ChallengePlanet::getBeastPointMax)
        .getter("conditionsString", &ChallengePlanet::conditionsString)
        .getter("getPointValue", &ChallengePlanet::getPointValue)
        .getter("getPointValueAtEnd", &ChallengePlanet::getPointValueAtEnd)
        .getter("getPointsForCaptureString", &ChallengePlanet::getPointsForCaptureString)
        .getter("getPointsAtEndString", &ChallengePlanet::getPointsAtEndString)
        .getter("getPointsForOwningString", &ChallengePlanet::getPointsForOwningString)
        .getter("getDefendingPlayerId", &ChallengePlanet::getDefendingPlayerId)
        .getter("getTimeOwned", &ChallengePlanet::getTimeOwned)
        .getter("getTimeOwnedString", &ChallengePlanet::getTimeOwnedString)
        .getter("getChallengeFuelCost", &ChallengePlanet::getChallengeFuelCost)
        .getter("getCooldownTimeRemaining", &ChallengePlanet::getCooldownTimeRemaining);
}

}  // namespace driftkin
