#include <benchmark/benchmark.h>

#include "engine/util/Rand.h"
#include "platform/core/Random.h"
#include "support/game/BattleTables.h"

namespace driftkin {
namespace {

constexpr int kTimeLimit = 2700;

/// Whole battles between full parties with three skills each, both AIs and the record. The aim is 300,000 ticks a
/// second.
void sixAgainstSix(benchmark::State& state) {
    static const test::RandomBattles battles = (test::loadBattleTables(), test::RandomBattles());
    Random::seed(1);
    Rand rand(1, Rand::kRandSeedInitializeSpin);
    double ticks = 0;
    for ([[maybe_unused]] auto round : state) {
        state.PauseTiming();
        Object::collect();
        const Ref<PlayerControlledSimulation> simulation = battles.sixAgainstSix(rand);
        state.ResumeTiming();

        simulation->startBattle();
        while (!simulation->isBattleEnded() && simulation->getBattleTime() < kTimeLimit) simulation->updateInternal();
        ticks += simulation->getBattleTime();
    }
    state.counters["ticks"] = benchmark::Counter(ticks, benchmark::Counter::kIsRate);
}
BENCHMARK(sixAgainstSix);

}  // namespace
}  // namespace driftkin
