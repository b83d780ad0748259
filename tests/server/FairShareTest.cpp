// A client that asks for much and costs little: each player's batches hold the server for a fair share of its time,
// and what a player's requests write to the log is counted rather than written again and again.

#include <gmock/gmock.h>

#include <thread>

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "server/ServerClient.h"

namespace driftkin::server {
namespace {

using Millis = std::chrono::duration<double, std::milli>;

/// What the default limits let one batch hold the server, with room for the time that the reply takes to leave.
constexpr Millis kMostHeld{100 + 150};

class FairShare : public Server {
protected:
    FairShare() { boundsShares = true; }

    static ValueList many(const Value& oneCall, int count) {
        ValueList calls;
        for (int i = 0; i < count; ++i) calls.push_back(oneCall);
        return calls;
    }

    int storedEventsOf(const char* kind) {
        int count = 0;
        server->backend().with([&](Context& context) {
            count = context.db
                        .value("SELECT COUNT(*) FROM reports WHERE kind = 'event' AND content LIKE ?",
                               fmt::format("%{}%", kind))
                        .asInt();
        });
        return count;
    }
};

// Batches of a thousand reads, each allowed alone, used to hold the server for a second each while others waited.
TEST_F(FairShare, HeavyBatchesAreRefusedOnceThePlayersShareIsUsedWhileOthersAreAnswered) {
    const Login heavy = logIn("heavy");
    const Login honest = logIn("honest");
    // A save of a long game's size, which the heavy client reads again and again.
    const Login big = logIn("big");
    ValueList rows;
    for (int i = 0; i < 300; ++i) {
        rows.push_back(update(fmt::format("{}/pets/p{}", big.playerId, i),
                              ValueMap{{"index", i}, {"tagId", 21}, {"level", 7}, {"name", "Pebble"}}));
    }
    ASSERT_TRUE(batch(big, listOf(save(rows))).isList());
    ValueList hostile = many(call(kLoadPvp, listOf(big.playerId, listOf(1002, 1003))), 999);
    hostile.insert(hostile.begin(), call("statEvent", listOf("hostile")));

    std::atomic<bool> attacking = true;
    Millis longestOther{0};
    int othersAnswered = 0;
    std::thread other([&] {
        while (attacking) {
            const auto start = std::chrono::steady_clock::now();
            const Value reply = batch(honest, listOf(call("statEvent", listOf("honest"))));
            longestOther = std::max(longestOther, Millis(std::chrono::steady_clock::now() - start));
            if (reply.isList()) ++othersAnswered;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    std::vector<Value> replies;
    for (int round = 0; round < 12; ++round) replies.push_back(batch(heavy, hostile));
    const Value small = batch(heavy, listOf(call("statEvent", listOf("hostile"))));
    attacking = false;
    other.join();

    for (const Value& reply : replies) EXPECT_EQ(reply, Value(Backend::kTooManyRequests));
    EXPECT_EQ(small, Value(Backend::kTooManyRequests)) << "the player's share is used up";
    EXPECT_EQ(storedEventsOf("hostile"), 0) << "nothing of a refused batch is stored";
    EXPECT_EQ(storedEventsOf("honest"), othersAnswered);
    EXPECT_GT(othersAnswered, 0);
    std::printf("the longest of %d other batches meanwhile: %.0f ms\n", othersAnswered, longestOther.count());
    EXPECT_LT(longestOther, kMostHeld);
}

// Four clients whose batches are refused wrote 82 KB of log a second.
TEST_F(FairShare, ThePlayersRepeatedLinesAreCountedNotWritten) {
    Clock::useVirtualTime(1'900'000'000'000);
    const Login noisy = logIn("noisy");
    const Login other = logIn("other");
    const auto lines = std::make_shared<std::vector<std::string>>();
    Log::setSink([lines](const std::string& line) { lines->push_back(line); });
    for (int round = 0; round < 200; ++round) batch(noisy, listOf(call("noSuchCall")));
    batch(other, listOf(call("noSuchCall")));
    Clock::advance(61'000);
    batch(noisy, listOf(call("noSuchCall")));
    Log::setSink(nullptr);
    Clock::useRealTime();

    const auto of = [](std::int64_t playerId) { return testing::HasSubstr(fmt::format("player {} ", playerId)); };
    EXPECT_THAT(*lines,
                testing::ElementsAre(of(noisy.playerId), of(other.playerId),
                                     testing::AllOf(of(noisy.playerId), testing::HasSubstr("199 more like it"))));
}

}  // namespace
}  // namespace driftkin::server
