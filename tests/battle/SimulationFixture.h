#pragma once

#include "support/game/BattleTables.h"

namespace driftkin::test {

/// A simulation of the battle tables, with beasts placed on either side and time run on by ticks.
struct Rules : testing::Test {
    Rules() { loadBattleTables(); }

    BattleMonster& player(int position, const BeastPlan& plan = {}) {
        return place(*sim, 1, position, storedBeast(plan));
    }
    BattleMonster& enemy(int position, const BeastPlan& plan = {}) {
        return place(*sim, 2, position, storedBeast(plan));
    }
    void runTo(int time) {
        sim->startBattle();
        while (sim->getBattleTime() < time && !sim->isBattleEnded()) sim->updateInternal();
    }
    void strike(BattleMonster& attacker, IBattleTarget& defender) {
        sim->startBattle();
        sim->startAttack(attacker, defender);
        runTo(sim->getBattleTime() + 30);
    }
    /// The ticks at which the event comes from now on.
    std::vector<int>& ticksOf(const char* type) {
        sim->addEventListener(type, [this, type] { heard[type].push_back(sim->getBattleTime()); });
        return heard[type];
    }

    Ref<TimeActiveSimulation> sim = make<TimeActiveSimulation>();
    std::map<std::string, std::vector<int>> heard;
};

}  // namespace driftkin::test
