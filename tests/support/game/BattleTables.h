#pragma once

#include "game/battle/BattleRecordData.h"
#include "game/battle/entities/BattleMonster.h"
#include "game/battle/simulation/PlayerControlledSimulation.h"

namespace driftkin {
class Rand;
}

/// Battles on small tables that a test or a benchmark builds up, without content or screens.
namespace driftkin::test {

// Fire beats ice, which beats leaf, which beats fire; plain has no affinities.
inline constexpr int kFire = 1;
inline constexpr int kIce = 2;
inline constexpr int kLeaf = 3;
inline constexpr int kPlain = 4;
/// The chosen cell, then left, right, down and up.
inline constexpr int kCrossShape = 1;

/// By default a beast hits another for 15 every 120 ticks.
struct BeastPlan {
    int element = kPlain;
    int attack = 50;
    int defense = 100;
    int speed = 20;
    int health = 100;
    std::vector<int> skills = {};
};

/// Comes first.
void loadBattleTables();
// Each returns the id of the new record.
int addSkill(const std::string& trigger, ValueList conditions, ValueList actions, int timing = 0);
int addStatus(ValueMap fields);
int addItem(int skillId, double cooldownSeconds);

/// A beast of a new species, in the stored form.
Value storedBeast(const BeastPlan& plan);
BattleMonster& place(TimeActiveSimulation& simulation, int side, int position, const Value& stored);

/// Tables of arbitrary skills, statuses, beasts and items, which are the same in every run, and battles among them.
class RandomBattles {
public:
    RandomBattles();

    /// Not yet started, with both AIs on.
    Ref<PlayerControlledSimulation> sixAgainstSix(Rand& rand) const;
    /// Fights one to its end or its time limit, with gaps, chests, start actions, items and a player who meddles.
    Ref<PlayerControlledSimulation> fight(Rand& rand) const;

private:
    void fill(TimeActiveSimulation& simulation, Rand& rand, double share) const;

    std::vector<int> m_Statuses;
    std::vector<int> m_Skills;
    std::vector<int> m_Items;
    std::vector<Value> m_Beasts;
};

/// Plays a record to its end.
Ref<TimeActiveSimulation> replay(BattleRecordData& record);
/// The end tick, the outcome, the lunar taken and the exact health of each beast.
std::string resultOf(const TimeActiveSimulation& simulation);

}  // namespace driftkin::test
