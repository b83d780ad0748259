// What one player's batches may cost the others. The server runs one batch at a time, so a batch that a hostile client
// makes large must be refused, or kept short, and must leave neither its memory nor a flood of log lines behind.

#include <gmock/gmock.h>

#include <atomic>
#include <chrono>
#include <fstream>

#include "platform/codec/Json.h"
#include "platform/core/Log.h"
#include "platform/core/Unicode.h"
#include "server/ServerClient.h"
#include "support/ServerProcess.h"

namespace driftkin::server {
namespace {

using Millis = std::chrono::duration<double, std::milli>;

constexpr int kMostCallsPerBatch = 1000;

/// A root record of about the size that the game writes, of a player who may be raided.
ValueMap raidableRoot(int medals) {
    ValueMap root{{"level", 12},
                  {"medals", medals},
                  {"party", listOf(0, 1, 2, -1, -1, -1)},
                  {"shieldEndTime", 0},
                  {"lastAllianceId", -1},
                  {"currency", 5000},
                  {"currency2", 40},
                  {"fuel", 10}};
    for (int field = 0; field < 40; ++field) root.set(fmt::format("field{}", field), field * 7);
    for (const char* array : {"removedTileLuids", "offensiveBattles", "learnedElementsFromBreeding"}) {
        ValueList values(32, Value(-1));
        values.form = ValueList::kArray;
        root.set(array, std::move(values));
    }
    return root;
}

Value calls(int count, const Value& call) {
    ValueList list(count, call);
    list.form = ValueList::kArray;
    return list;
}

class BatchBounds : public Server {
protected:
    // These are the heaviest batches that the server takes, timed for what their calls cost, which the address checker
    // stretches past a player's share of the server's time: that share is another bound, tried in FairShareTest.
    void SetUp() override {
        server = std::make_unique<GameServer>(ServerOptions{.dataDir = folder.path(),
                                                            .lockAllowance = ServerOptions::kLockUnshared,
                                                            .batchLockLimit = ServerOptions::kLockUnshared});
        port = server->port();
    }

    /// An upload of the root record that carries that many calls of rewards, none of which marks anything.
    static Value uploadWithRewardCalls(const Login& login, int count) {
        ValueList entries = listOf(update(std::to_string(login.playerId), ValueMap{{"level", 3}}));
        entries.form = ValueList::kArray;
        ValueList confirmations;
        for (int i = 0; i < count; ++i) {
            confirmations.push_back(call("confirmGiftReceived", listOf(i + 1, login.playerId, "0", 2, 5)));
        }
        confirmations.form = ValueList::kArray;
        return call(saveFormat::kSave, listOf(0, 1003, entries, confirmations));
    }

    /// Players who were last active an hour ago, each with a homeworld that may be raided.
    void addRaidablePlayers(int count) {
        server->backend().with([&](Context& context) {
            for (int i = 0; i < count; ++i) {
                const std::int64_t id = context.players.create(fmt::format("player {}", i));
                context.db.run("UPDATE players SET last_active = ? WHERE id = ?", context.now - 3600 - i, id);
                context.saves.store(id, {.path = std::to_string(id), .data = raidableRoot(i % 900), .version = 1003});
            }
        });
    }

    /// Alliances of that many members each, of the players made before in the order of their ids.
    void addAlliances(int count, int members) {
        server->backend().with([&](Context& context) {
            std::int64_t player = context.db.value("SELECT MIN(id) FROM players").asInt64();
            for (int alliance = 0; alliance < count; ++alliance) {
                const std::int64_t id = context.db.insert(
                    "INSERT INTO alliances (name, name_key, description, icon_id, icon_evo_id, icon_skin_id, "
                    "is_private, member_min_medals, founded_at) VALUES (?, ?, '', 1, 0, 0, 0, 0, ?)",
                    fmt::format("Alliance {}", alliance), fmt::format("alliance {}", alliance), context.now);
                for (int member = 0; member < members; ++member, ++player) {
                    context.db.run(
                        "INSERT INTO alliance_members (player_id, alliance_id, rank, since) VALUES (?, ?, ?, ?)",
                        player, id, member == 0 ? 0 : 3, context.now);
                }
            }
        });
    }

    Millis timed(const std::function<void()>& work) {
        const auto start = std::chrono::steady_clock::now();
        work();
        return std::chrono::steady_clock::now() - start;
    }

    int storedEvents() {
        int count = 0;
        server->backend().with([&](Context& context) {
            count = context.db.value("SELECT COUNT(*) FROM reports WHERE kind = 'event'").asInt();
        });
        return count;
    }
};

TEST_F(BatchBounds, ABatchOfMoreCallsThanAGameSendsIsRefusedWholeAndRunsNothing) {
    const Login login = logIn("device");
    const Value event = call("statEvent", listOf("flood"));
    EXPECT_TRUE(batch(login, calls(kMostCallsPerBatch, event))[0].asBool());
    EXPECT_EQ(storedEvents(), kMostCallsPerBatch);

    EXPECT_EQ(batch(login, calls(kMostCallsPerBatch + 1, event)), Value(Backend::kTooLarge));
    EXPECT_EQ(storedEvents(), kMostCallsPerBatch);
    EXPECT_TRUE(batch(login, listOf(event))[0].asBool()) << "the player goes on";
}

// The opponent search reads the 500 players most recently active. A batch that asks for it thousands of times held
// the server for minutes; the game asks once and waits for the answer, so a batch runs one search, and another
// player's request is answered meanwhile.
TEST_F(BatchBounds, ABatchRunsOneOpponentSearchAndLeavesTheServerToTheOthers) {
    addRaidablePlayers(8000);
    const Login attacker = logIn("attacker");
    const Login other = logIn("other");
    batch(attacker, listOf(save(listOf(update(std::to_string(attacker.playerId), raidableRoot(300))))));

    Value reply;
    const Millis flood =
        timed([&] { reply = batch(attacker, calls(kMostCallsPerBatch, call("getRandomPvpOpponent", listOf(0)))); });
    ASSERT_TRUE(reply.isList()) << "HTTP " << reply.asInt();
    const ValueList& items = reply[1].list();
    EXPECT_GT(items[0][1].asInt64(), 0) << "the first search finds somebody";
    EXPECT_TRUE(std::ranges::all_of(items.begin() + 1, items.end(),
                                    [](const Value& item) { return item[0].has(kItemError) && item.size() == 1; }));
    std::printf("a batch of %d searches on 8000 players: %.0f ms\n", kMostCallsPerBatch, flood.count());
    EXPECT_LT(flood.count(), 3000);

    std::thread flooding([&] { batch(attacker, calls(kMostCallsPerBatch, call("getRandomPvpOpponent", listOf(0)))); });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const Millis waited = timed([&] { EXPECT_TRUE(batch(other, listOf(call("statEvent")))[0].asBool()); });
    flooding.join();
    std::printf("another player's batch meanwhile: %.0f ms\n", waited.count());
    EXPECT_LT(waited.count(), 3000);
}

// A leaderboard ranked the 2,000 players most recently active by reading each one's saved record, and every alliance
// by reading its members': half a second under the server's one lock on a database of 8,000 players. It reads the
// figures that it ranks by from a table of their own, so that neither a call nor the largest batch that the server
// takes holds the others for long.
TEST_F(BatchBounds, ALeaderboardOnManyPlayersAndAlliancesHoldsTheServerBriefly) {
    addRaidablePlayers(8000);
    addAlliances(400, 20);
    const Login caller = logIn("caller");
    const Login other = logIn("other");
    const Value leaderboard = call("getLeaderboardTopPlayersAndAlliances", listOf(false));
    ValueList ids;
    for (int id = 1; id <= 200; ++id) ids.push_back(id);
    const Value worst = listOf(leaderboard, leaderboard, call("getRandomPvpOpponent", listOf(0)),
                               call("getPlayerInfos", listOf(ids)), call("getBattleRecords", listOf(listOf(1))));

    Value reply;
    const Millis single = timed([&] { reply = batch(caller, listOf(leaderboard)); });
    ASSERT_TRUE(reply.isList()) << "HTTP " << reply.asInt();
    const Millis largest = timed([&] { reply = batch(caller, worst); });
    ASSERT_TRUE(reply.isList()) << "HTTP " << reply.asInt();
    std::thread busy([&] { batch(caller, worst); });
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const Millis waited = timed([&] { EXPECT_TRUE(batch(other, listOf(call("statEvent")))[0].asBool()); });
    busy.join();
    std::printf(
        "on 8000 players in 400 alliances: a leaderboard %.0f ms, the largest batch %.0f ms, another "
        "player's batch meanwhile %.0f ms\n",
        single.count(), largest.count(), waited.count());
    // Several seconds before; a few tens of milliseconds now, which the address checker and a busy machine stretch.
    EXPECT_LT(single.count(), 1000);
    EXPECT_LT(largest.count(), 1500);
    EXPECT_LT(waited.count(), 1500);
}

// The search's list of players to leave out is the caller's, as long as a body may be. Each of its ids was looked up on
// its own, so that a list of a million held the server for seconds; only the few that the search has shown may count.
TEST_F(BatchBounds, ALongListOfPlayersToLeaveOutCostsTheSearchLittle) {
    addRaidablePlayers(50);
    const Login attacker = logIn("attacker");
    batch(attacker, listOf(save(listOf(update(std::to_string(attacker.playerId), raidableRoot(300))))));
    const std::int64_t first = batch(attacker, listOf(call("getRandomPvpOpponent", listOf(0))))[1][0][1].asInt64();
    ASSERT_GT(first, 0);
    batch(attacker, listOf(call("setFinishedViewTime", listOf(first))));

    ValueList leaveOut;
    for (std::int64_t id = 1; id <= 1'000'000; ++id) leaveOut.push_back(id);
    leaveOut.push_back(first);
    // Beside a batch that carries the same list to a call that ignores it, the search may add little: a quarter and a
    // second (walking the whole list took over twice as long as carrying it). Each is timed three times, one after
    // the other, and the best of each counts, so that a machine busy with other work stretches neither alone.
    Millis carried = Millis::max();
    Millis searched = Millis::max();
    Value reply;
    for (int run = 0; run < 3; ++run) {
        carried =
            std::min(carried, timed([&] { batch(attacker, listOf(call("statEvent", listOf("list", leaveOut)))); }));
        searched = std::min(searched, timed([&] {
                                reply = batch(attacker, listOf(call("getRandomPvpOpponent", listOf(0, leaveOut))));
                            }));
    }
    std::printf("a list of a million carried: %.0f ms; a search that leaves them out: %.0f ms (the best of 3)\n",
                carried.count(), searched.count());
    EXPECT_LT(searched.count(), carried.count() * 1.25 + 1000);
    ASSERT_TRUE(reply.isList()) << "HTTP " << reply.asInt();
    const std::int64_t next = reply[1][0][1].asInt64();
    EXPECT_GT(next, 0);
    EXPECT_NE(next, first) << "the one shown is left out";
}

// Decoding a batch, checking its check value and encoding its reply need no database. A batch of a body's length
// held the server's lock for seconds while it was decoded; another player's batches go on meanwhile now.
TEST_F(BatchBounds, ALargeBatchIsReadWhileOtherPlayersAreAnswered) {
    const Login large = logIn("large");
    // Another player's game, which comes from another address.
    Login other = logIn("other");
    other.from = "127.0.0.3";
    ValueList ids;
    for (std::int64_t id = 1; id <= 1'000'000; ++id) ids.push_back(id);
    const Value carrying = listOf(call("statEvent", listOf("list", ids)));

    std::atomic<bool> answered = false;
    Millis largeTook{};
    std::thread sender([&] {
        largeTook = timed([&] { EXPECT_TRUE(batch(large, carrying).isList()); });
        answered = true;
    });
    Millis longest{};
    int others = 0;
    while (!answered) {
        longest = std::max(longest, timed([&] { EXPECT_TRUE(batch(other, listOf(call("statEvent")))[0].asBool()); }));
        ++others;
    }
    sender.join();
    std::printf("a batch of a million ids: %.0f ms; the longest of %d other batches meanwhile: %.0f ms\n",
                largeTook.count(), others, longest.count());
    EXPECT_LT(longest.count(), std::max(300.0, largeTook.count() / 4));
}

// The game sends a batch's lookups of players, battle records and leaderboards each in one call, so that a batch
// cannot hold the server with thousands of them.
TEST_F(BatchBounds, CallsThatReadManyPlayersRunOnlyAsOftenInABatchAsTheGameSendsThem) {
    const Login login = logIn("device");
    const struct {
        const char* name;
        Value params;
        std::size_t most;
    } rows[] = {
        {"getPlayerInfos", listOf(login.playerId), 1},
        {"getBattleRecords", listOf(listOf(1)), 1},
        {"getLeaderboardTopPlayersAndAlliances", listOf(false), 3},
        {"statEvent", listOf("anything else"), 5},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const Value reply = batch(login, calls(5, listOf(row.name, row.params)));
        const auto refused = std::ranges::count_if(reply[1].list(), [](const Value& item) {
            return item[0][kItemError] == Value("too many calls of this name in one batch");
        });
        EXPECT_EQ(5 - refused, row.most);
    }
    // The leaderboards are everybody's: the second in a batch is answered as the first, without being read again.
    const Value twice = batch(login, calls(2, call("getLeaderboardTopPlayersAndAlliances", listOf(false))));
    EXPECT_EQ(twice[1][1], twice[1][0]);
}

// A log-in names at most 32 device ids. Its list was read whole under the server's lock before it was counted, so that
// a list of a body's length held the others for as long as reading it took; it is refused by its length first.
TEST_F(BatchBounds, ALogInWithAListOfDevicesOfABodysLengthIsRefusedWithoutHoldingTheOthers) {
    const Login other = logIn("other");
    ValueList devices;
    for (int device = 0; device < 1'000'000; ++device) devices.push_back(fmt::format("d{}", device));
    const std::string hostile = encodeForm({{"uuids", json::stringify(devices)}, {kFieldProjectId, projectId()}});

    std::atomic<bool> answered = false;
    int status = 0;
    std::thread sender([&] {
        // From an address of its own: one address's requests are answered one at a time, which is not what is measured.
        const auto result = post(kPlayerInfoPath, hostile, {}, "127.0.0.2");
        status = result ? result->status : -1;
        answered = true;
    });
    Millis longest{};
    while (!answered) {
        longest = std::max(longest, timed([&] { EXPECT_TRUE(batch(other, listOf(call("statEvent")))[0].asBool()); }));
    }
    sender.join();
    EXPECT_EQ(status, Backend::kBadRequest);
    std::printf("the longest of the other player's batches meanwhile: %.0f ms\n", longest.count());
    EXPECT_LT(longest.count(), 1000) << "2 s before, under the lock";
}

// A report keeps the first 8192 characters of its parameters' text. It wrote out the whole text first, which for a
// parameter of a million entries held the server for a second; only the part that shows is written out now, and what
// is kept stays the same.
TEST_F(BatchBounds, AReportKeepsTheBeginningOfItsParametersWhateverTheirSize) {
    const Login login = logIn("device");
    ValueList numbers;
    for (int number = 0; number < 100'000; ++number) numbers.push_back(number * 37);
    ValueMap keys;
    for (int key = 0; key < 5000; ++key) keys.set(fmt::format("key{}", key), key);
    ValueList pairs(3000, listOf(1, "\u00fc"));
    std::string accented;
    for (int letter = 0; letter < 5000; ++letter) accented += "\u00fc\n";
    const struct {
        const char* what;
        ValueList params;
    } cases[] = {
        {"short", listOf("short", 1, true)},
        {"many numbers", listOf("numbers", numbers)},
        {"long texts, some letters of two bytes", listOf(std::string(3000, 'a'), accented, "after")},
        {"a map of many keys", listOf(keys)},
        {"nested lists", listOf(pairs)},
        {"bytes", listOf(Bytes(10'000, 7))},
    };
    for (const auto& shape : cases) {
        SCOPED_TRACE(shape.what);
        ValueList params = shape.params;
        params.form = ValueList::kArray;
        ASSERT_TRUE(batch(login, listOf(call("statEvent", params)))[0].asBool());
        const Value received = amf3::decode(amf3::encode(Value(params)), {.typedAsMaps = true});
        std::string kept;
        server->backend().with([&](Context& context) {
            kept = context.db.value("SELECT content FROM reports WHERE kind = 'event' ORDER BY number DESC").asText();
        });
        EXPECT_EQ(kept, unicode::substr(json::stringify(received), 0, 8192));
    }
}

// Every refused call used to write a line of its own: 519 MB of log for one client.
TEST_F(BatchBounds, ABatchOrAnUploadWithManyRefusedCallsWritesOneLine) {
    const Login login = logIn("device");
    const auto lines = std::make_shared<std::vector<std::string>>();
    Log::setSink([lines](const std::string& line) { lines->push_back(line); });
    batch(login, calls(500, call("noSuchCall")));
    EXPECT_TRUE(batch(login, listOf(uploadWithRewardCalls(login, 500)))[1][0][0][kItemError].isNull());
    Log::setSink(nullptr);
    EXPECT_THAT(*lines, testing::ElementsAre(testing::HasSubstr("500 of the 500 calls"),
                                             testing::HasSubstr("500 of the 500 rewards' calls")));
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kChecksAddresses = true;
#elif defined(__has_feature)
constexpr bool kChecksAddresses = __has_feature(address_sanitizer);
#else
constexpr bool kChecksAddresses = false;
#endif

long residentKilobytes(pid_t pid) {
    std::ifstream status(fmt::format("/proc/{}/status", pid));
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmRSS:")) return std::stol(line.substr(line.find(':') + 1));
    }
    return -1;
}

// Batches of 100,000 rewards' calls in an upload left the program holding gigabytes. They are refused now, and what
// reading them took goes back to the system.
TEST_F(BatchBounds, WhatALargeBatchTookIsGivenBackOnceItIsAnswered) {
    if (kChecksAddresses) GTEST_SKIP() << "the address checker holds freed memory back, so the size shows nothing";
    server.reset();
    test::ServerProcess program(folder.path());
    port = std::stoi(program.url().substr(program.url().rfind(':') + 1));
    const Login login = logIn("device");
    const Value hostile = listOf(uploadWithRewardCalls(login, 100'000));
    const Value sound = listOf(uploadWithRewardCalls(login, 50));
    batch(login, sound);
    const long before = residentKilobytes(program.pid());

    // Each batch comes on a connection of its own, and so reaches one of the server's threads or another.
    for (int round = 0; round < 12; ++round) {
        const Value reply = batch(login, hostile);
        EXPECT_THAT(reply[1][0][0][kItemError].asText(), testing::HasSubstr("too many"));
    }
    const long after = residentKilobytes(program.pid());
    std::printf("resident: %ld kB before, %ld kB after 12 batches of 100,000 rewards' calls\n", before, after);
    EXPECT_LT(after - before, 64 * 1024);
    EXPECT_EQ(program.stop(SIGTERM), 0);
}

}  // namespace
}  // namespace driftkin::server
