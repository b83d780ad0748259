/*
 * Deals a challenge's planets out of one random sequence. generateFromRandom draws the planet
 * count, and createRandomPlanets then takes names, pictures, stars, rarity caps and finally the
 * planets' own seeds from the same Rand. The order and number of draws are therefore part of the
 * result: adding, dropping or moving one changes what comes after it, and clients would no longer
 * agree. getChecksum condenses the finished map into one number.
 */
#include "game/challenge/ChallengeMap.h"

#include "engine/util/Rand.h"
#include "game/Debug.h"
#include "game/challenge/ChallengePlanet.h"
#include "game/challenge/ChallengePlanetTag.h"
#include "managers/alliances/AllianceManager.h"
#include "managers/alliances/ChallengeStateVO.h"
#include "managers/data/Macro.h"

namespace driftkin {
namespace {

using Tags = std::vector<Ref<ChallengePlanetTag>>;

/// Whole shuffled copies of the tags, one after the other, until there are `count`.
Tags deckOf(Tags tags, int count, Rand& rand) {
    // Five tags and a count of 12 give three copies, 15 entries, of which createRandomPlanets
    // reads the first 12, so a tag comes up two or three times.
    Tags deck;
    while (std::ssize(deck) < count) {
        rand.shuffleArray(tags);
        deck.insert(deck.end(), tags.begin(), tags.end());
    }
    return deck;
}

/// The first entries in order, then the pool over and over, shuffled at each round; then all of it shuffled.
std::vector<int> cycleThrough(std::vector<int> pool, int count, int direct, Rand& rand) {
    std::vector<int> entries;
    int cursor = -1;
    for (int i = 0; i < count; ++i) {
        // The test includes direct itself: with direct 4 and count 7, the entries 0 to 4 come
        // first and two more come from the pool.
        if (i <= direct) {
            entries.push_back(i);
            continue;
        }
        cursor = (cursor + 1) % static_cast<int>(pool.size());
        // The cursor starts at -1, so the pool is also shuffled before its first entry is taken.
        if (cursor == 0) rand.shuffleArray(pool);
        entries.push_back(pool[cursor]);
    }
    rand.shuffleArray(entries);
    return entries;
}

std::vector<int> calculatePlanetRarityCaps(const ChallengeStateVO& state, int count, Rand& rand) {
    // The number of entries in the distribution counts here, not their values.
    const int top = static_cast<int>(state.m_RarityOrderDistribution.size()) - 1;
    std::vector<int> pool;
    for (int order = top; order >= 0; --order) pool.push_back(order);
    return cycleThrough(pool, count, top, rand);
}

std::vector<int> calculatePlanetSpaceshipUpgrades(const ChallengeStateVO& state, int count, Rand& rand) {
    const std::vector<int>& distribution = state.m_SpaceshipDistribution;
    const int top = static_cast<int>(distribution.size()) - 1;
    std::vector<int> pool;
    int above = 0;
    for (int upgrade = top; upgrade >= 0; --upgrade) {
        // A distribution of {1, 1, 6} gives upgrade 2 six places, upgrade 1 four and upgrade 0
        // two: going down, the number falls by at most two per step and not below one.
        const int times = std::max({distribution[upgrade], above - 2, 1});
        pool.insert(pool.end(), times, upgrade);
        above = times;
    }
    return cycleThrough(pool, count, top, rand);
}

}  // namespace

ChallengeMap::ChallengeMap(ChallengeStateVO& challengeState) : m_ChallengeState(&challengeState) {}

bool ChallengeMap::generateFromRandom(Rand& rand) {
    const int least = Macro::getMinChallengePlanetsForPlayerCountMetric(m_ChallengeState->m_PlayerCount);
    const int most = Macro::getMaxChallengePlanetsForPlayerCountMetric(m_ChallengeState->m_PlayerCount);
    m_PlanetCount = rand.randInRangeInt(least, most);
    return createRandomPlanets(rand);
}

bool ChallengeMap::createRandomPlanets(Rand& rand) {
    const Tags names = AllianceManager::getChallengePlanetTags();
    const Tags images = AllianceManager::getChallengePlanetTagsWithUniqueImages();
    const auto& states = m_ChallengeState->m_ChallengePlanetStates;
    // With nothing to deal from, the decks could never be filled.
    if (names.empty() || images.empty() || std::ssize(states) < m_PlanetCount) {
        Debug::error(
            fmt::format("A challenge map of {} planets needs planet definitions with pictures and a state for "
                        "each planet, and has {} definitions, {} pictures and {} states",
                        m_PlanetCount, names.size(), images.size(), states.size()));
        m_Planets.clear();
        return false;
    }
    // Names and pictures come from separate decks, so a planet can bear one tag's name and
    // another's picture; the states are dealt unshuffled.
    const Tags nameDeck = deckOf(names, m_PlanetCount, rand);
    const Tags imageDeck = deckOf(images, m_PlanetCount, rand);
    m_Planets.clear();
    for (int i = 0; i < m_PlanetCount; ++i)
        m_Planets.push_back(make<ChallengePlanet>(*states[i], *nameDeck[i], *imageDeck[i]));

    const std::vector<int> stars = calculatePlanetStars(rand);
    const std::vector<int> caps = calculatePlanetRarityCaps(*m_ChallengeState, m_PlanetCount, rand);
    // Planets keep no ship upgrade, but the draws are part of the sequence that every client repeats.
    calculatePlanetSpaceshipUpgrades(*m_ChallengeState, m_PlanetCount, rand);
    for (int i = 0; i < m_PlanetCount; ++i) {
        m_Planets[i]->setStars(stars[i]);
        // Three stars in tier 4 make difficulty 6.
        m_Planets[i]->setDifficulty(stars[i] - 1 + m_ChallengeState->m_Tier);
        m_Planets[i]->setRarityCap(caps[i]);
    }
    for (const Ref<ChallengePlanet>& planet : m_Planets) planet->generateFromRandom(rand);
    return true;
}

std::vector<int> ChallengeMap::calculatePlanetStars(Rand& rand) const {
    constexpr int kStarKinds = 3;
    std::vector<int> stars;
    // Seven planets get 1, 2, 3, 1, 2, 3, 1 before the shuffle.
    for (int i = 0; i < m_PlanetCount; ++i) stars.push_back(1 + i % kStarKinds);
    rand.shuffleArray(stars);
    return stars;
}

int ChallengeMap::getChecksum(int cc) const {
    std::uint32_t counter = static_cast<std::uint32_t>(cc) + 1;
    std::uint32_t sum = counter * static_cast<std::uint32_t>(m_PlanetCount);
    for (const Ref<ChallengePlanet>& planet : m_Planets) {
        // The planet is given the counter before the step and weighted with it after: from cc 0,
        // the first gets 1 and weight 2, the second 2 and weight 3. Unsigned arithmetic lets the
        // sum wrap round.
        const auto planetSum = static_cast<std::uint32_t>(planet->getChecksum(static_cast<int>(counter)));
        ++counter;
        sum += counter * planetSum;
    }
    return static_cast<int>(sum);
}

Ref<ChallengePlanet> ChallengeMap::getPlanet(int id) const {
    for (const Ref<ChallengePlanet>& planet : m_Planets)
        if (planet->getId() == id) return planet;
    return nullptr;
}

std::uint32_t ChallengeMap::getRandomSeed() const {
    return static_cast<std::uint32_t>(m_ChallengeState->m_ChallengeId);
}

}  // namespace driftkin
