#include <benchmark/benchmark.h>

#include <fstream>

#include "engine/util/Rand.h"
#include "platform/core/Random.h"
#include "support/game/BattleTables.h"

namespace driftkin {
namespace {

constexpr int kTimeLimit = 2700;

const test::RandomBattles& battles() {
    static const test::RandomBattles tables = (test::loadBattleTables(), test::RandomBattles());
    return tables;
}

/// Whole battles between full parties with three skills each, both AIs and the record. The aim is 300,000 ticks a
/// second.
void sixAgainstSix(benchmark::State& state) {
    Random::seed(1);
    Rand rand(1, Rand::kRandSeedInitializeSpin);
    double ticks = 0;
    for ([[maybe_unused]] auto round : state) {
        state.PauseTiming();
        Object::collect();
        const Ref<PlayerControlledSimulation> simulation = battles().sixAgainstSix(rand);
        state.ResumeTiming();

        simulation->startBattle();
        while (!simulation->isBattleEnded() && simulation->getBattleTime() < kTimeLimit) simulation->updateInternal();
        ticks += simulation->getBattleTime();
    }
    state.counters["ticks"] = benchmark::Counter(ticks, benchmark::Counter::kIsRate);
}
BENCHMARK(sixAgainstSix);

/// The records that the tests keep, replayed in this build: they must end exactly as they did where they were made,
/// whichever compiler built the game.
void storedRecords(benchmark::State& state) {
    battles();
    std::vector<std::pair<std::string, std::string>> records;
    std::ifstream file(DRIFTKIN_SOURCE_DIR "/tests/battle/records.txt");
    for (std::string text, result; std::getline(file, text) && std::getline(file, result);) {
        records.emplace_back(text, result);
    }
    if (records.empty()) state.SkipWithError("no stored records");

    for ([[maybe_unused]] auto round : state) {
        for (const auto& [text, expected] : records) {
            const Ref<BattleRecordData> record = BattleRecordData::toRecord(text);
            if (!record || test::resultOf(*test::replay(*record)) != expected) {
                state.SkipWithError("a stored record replays to another result");
                return;
            }
        }
        Object::collect();
    }
    state.counters["records"] = benchmark::Counter(static_cast<double>(records.size()));
}
BENCHMARK(storedRecords);

}  // namespace
}  // namespace driftkin
