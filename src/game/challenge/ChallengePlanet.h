#pragma once

#include "platform/core/Core.h"

namespace driftkin {

class Monster;
class Rand;
struct ChallengeBattleTag;
struct ChallengePlanetStateVO;
struct ChallengePlanetTag;

/// One planet of the challenge map: what was drawn for it, and its live state on the server.
class ChallengePlanet : public Object {
public:
    Ref<ChallengePlanetStateVO> m_PlanetState;
    Ref<ChallengePlanetTag> m_PlanetTagForName;
    /// Also gives the battle's background.
    Ref<ChallengePlanetTag> m_PlanetTagForImage;

    ChallengePlanet(ChallengePlanetStateVO& planetState, ChallengePlanetTag& planetTagForName,
                    ChallengePlanetTag& planetTagForImage);

    /// Draws the seed of the neutral defenders.
    void generateFromRandom(Rand& rand);
    int getChecksum(int cc) const;

    int getId() const;
    int getStars() const { return m_Stars; }
    void setStars(int stars) { m_Stars = stars; }
    int getDifficulty() const { return m_PlanetDifficulty; }
    void setDifficulty(int difficulty) { m_PlanetDifficulty = difficulty; }
    /// The rarest beast that may attack, as a place in the order of rarities.
    int getPlanetRarityCap() const { return m_PlanetRarityCap; }
    int getRarityOrderCap() const { return m_PlanetRarityCap; }
    void setRarityCap(int rarityOrder) { m_PlanetRarityCap = rarityOrder; }
    int getSpaceshipUpgrade() const { return m_PlanetShipUpgrade; }
    void setSpaceshipUpgrade(int upgrade) { m_PlanetShipUpgrade = upgrade; }

    /// The six grid slots of the holder's party, or else of the neutral defenders.
    std::vector<Ref<Monster>> getBattleMonsters();
    void createNeutralMonsters();
    void clearNeutralMonsters();

    std::string name() const { return getName(); }
    std::string getName() const;
    std::string getFilename() const;
    std::string getRarityOrderName() const;
    /// The largest attacking party, in spaceship slots.
    int getBeastPointMax() const;
    std::string conditionsString() const;

    int getPointValue() const;
    int getPointValueAtEnd() const;
    std::string getPointsForCaptureString() const;
    std::string getPointsAtEndString() const;
    std::string getPointsForOwningString() const;

    /// 0 for a neutral planet.
    std::int64_t getDefendingPlayerId() const;
    double getTimeOwned() const;
    /// How long it has been held: with seconds up to a minute, without them beyond.
    std::string getTimeOwnedString() const;
    int getChallengeFuelCost() const;
    double getCooldownTimeRemaining() const;

    static void describe(Members<ChallengePlanet>& m);

private:
    int m_PlanetDifficulty = -1;
    int m_PlanetRarityCap = -1;
    int m_PlanetShipUpgrade = -1;
    int m_Stars = 1;
    Ref<ChallengeBattleTag> m_BattleTag;
    std::uint32_t m_NeutralMonsterRandSeed = 0;
    std::vector<Ref<Monster>> m_NeutralMonsters;
};

}  // namespace driftkin
