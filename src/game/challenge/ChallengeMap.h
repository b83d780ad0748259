#pragma once

#include "platform/core/Core.h"

namespace driftkin {

class ChallengePlanet;
class Rand;
struct ChallengeStateVO;

/// The planets of a challenge. Every client draws the same map from the challenge's id.
class ChallengeMap : public Object {
public:
    explicit ChallengeMap(ChallengeStateVO& challengeState);

    /// False, after a report, when the definitions or the planet states do not suffice for a map.
    bool generateFromRandom(Rand& rand);
    bool createRandomPlanets(Rand& rand);
    /// One entry for each planet.
    std::vector<int> calculatePlanetStars(Rand& rand) const;

    int getChecksum(int cc) const;
    Ref<ChallengePlanet> getPlanet(int id) const;
    const std::vector<Ref<ChallengePlanet>>& getPlanets() const { return m_Planets; }
    int getPlanetCount() const { return m_PlanetCount; }
    std::uint32_t getRandomSeed() const;

private:
    Ref<ChallengeStateVO> m_ChallengeState;
    int m_PlanetCount = 0;
    std::vector<Ref<ChallengePlanet>> m_Planets;
};

}  // namespace driftkin
