// server_load: many players saving at once against a running driftkin-server, over loopback as real clients reach it.
//
//   server_load URL [PLAYERS] [SECONDS] [PERIOD_MS]
//
// Every player logs in with a device of its own, then sends a batch with one save every PERIOD_MS, the first ones
// spread evenly over one period so that the requests do not arrive in lockstep. A save changes the player's level,
// fuel and lunar and rewrites one beast's record, about what a client sends after a training or a feeding. The time of
// each save is taken from sending the request to having its whole reply; the program prints the share of replies
// within 50 ms, the percentiles and the failures.

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/codec/Amf3.h"
#include "platform/codec/Base64.h"
#include "platform/codec/Form.h"
#include "platform/codec/Json.h"
#include "wire/Crc.h"
#include "wire/Protocol.h"
#include "wire/SaveFormat.h"

namespace {

using namespace driftkin;
using namespace driftkin::protocol;
using namespace driftkin::saveFormat;
using Clock = std::chrono::steady_clock;

constexpr int kDefaultPlayers = 500;
constexpr int kDefaultSeconds = 30;
constexpr int kDefaultPeriodMs = 2500;
constexpr double kWithinMs = 50.0;
constexpr int kHttpOk = 200;
constexpr int kBeastFields = 16;

struct Address {
    std::string host;
    int port = 0;
    /// Ends in "/".
    std::string prefix;
};

/// Splits "http://HOST:PORT/PATH/".
Address parseUrl(std::string url) {
    constexpr std::string_view kScheme = "http://";
    if (url.starts_with(kScheme)) url.erase(0, kScheme.size());
    const std::size_t slash = url.find('/');
    const std::string hostPort = url.substr(0, slash);
    std::string prefix = slash == std::string::npos ? "/" : url.substr(slash);
    if (!prefix.ends_with('/')) prefix += '/';
    const std::size_t colon = hostPort.rfind(':');
    if (colon == std::string::npos) return {hostPort, 80, prefix};
    return {hostPort.substr(0, colon), std::stoi(hostPort.substr(colon + 1)), prefix};
}

struct Session {
    std::string id;
    std::string key;
    std::int64_t playerId = 0;
};

std::string projectId() {
    return std::to_string(Crc::crc("k7"));
}

/// The server closes every connection after one request, as it does for the game.
httplib::Result post(const Address& address, const char* path, const std::string& body,
                     const httplib::Headers& headers = {}) {
    httplib::Client client(address.host, address.port);
    client.set_connection_timeout(std::chrono::seconds(10));
    client.set_read_timeout(std::chrono::seconds(30));
    return client.Post(address.prefix + path, headers, body, "application/x-www-form-urlencoded");
}

std::optional<Session> logIn(const Address& address, int player) {
    const std::string device = "server-load-" + std::to_string(player);
    const auto result = post(address, kPlayerInfoPath,
                             encodeForm({{"uuids", json::stringify(listOf(device))}, {kFieldProjectId, projectId()}}));
    if (!result || result->status != kHttpOk) return std::nullopt;
    const Value reply = json::parse(result->body);
    if (!reply["success"].asBool()) return std::nullopt;
    return Session{reply["phpSessId"].asText(), reply["sessionKey"].asText(), reply["playerId"].asInt64()};
}

Value update(const std::string& path, const Value& data) {
    return ValueMap{{kEntryPath, path},
                    {kEntryPathHash, std::to_string(Crc::crc(path))},
                    {kEntryType, kTypeUpdate},
                    {kEntryData, data}};
}

Value saveCalls(const Session& session, int round) {
    const std::string root = std::to_string(session.playerId);
    ValueMap beast;
    for (int field = 0; field < kBeastFields; ++field) beast.set("stat" + std::to_string(field), round * field);
    ValueList entries = listOf(
        update(root,
               ValueMap{{"level", 1 + round % 40}, {"fuelSts", std::to_string(4000 + round)}, {"lunar", 1000 + round}}),
        update(root + "/pets/" + std::to_string(round % 8), beast));
    entries.form = ValueList::kArray;
    ValueList params = listOf(0, 1003, entries);
    params.form = ValueList::kArray;
    return listOf(listOf(kSave, params));
}

std::string batchBody(const Session& session, const Value& calls) {
    const std::string timestamp = "0";
    const Bytes covered = amf3::encode(listOf(session.id, timestamp, calls));
    return encodeForm({{kFieldSessionId, session.id},
                       {kFieldProjectId, projectId()},
                       {kFieldSessionKey, session.key},
                       {kFieldTimestamp, timestamp},
                       {kFieldCheckValue, std::to_string(Crc::crcFromByteArray(covered))},
                       {kFieldBatch, base64::encode(amf3::encode(calls))}});
}

/// True when the reply is the framed success of a batch whose every item came back without an error.
bool isSuccess(const httplib::Result& result) {
    if (!result || result->status != kHttpOk) return false;
    const std::string& body = result->body;
    const std::size_t start = body.find(kStartTag);
    const std::size_t end = body.rfind(kEndTag);
    if (start == std::string::npos || end == std::string::npos) return false;
    const std::size_t from = start + std::string_view(kStartTag).size();
    const Value reply = amf3::decode(base64::decode(body.substr(from, end - from)), {.typedAsMaps = true});
    if (!reply.isList() || !reply[0].isMap() || !reply[1].isList()) return false;
    return std::ranges::none_of(reply[1].list(), [](const Value& item) { return item[0].has(kItemError); });
}

struct Results {
    std::mutex lock;
    std::vector<double> milliseconds;
    int failedLogIns = 0;
    int failedSaves = 0;
};

void play(const Address& address, int player, int players, std::chrono::milliseconds period, Clock::time_point start,
          Clock::time_point end, Results& results) {
    const std::optional<Session> session = logIn(address, player);
    if (!session) {
        const std::scoped_lock hold(results.lock);
        ++results.failedLogIns;
        return;
    }
    std::vector<double> own;
    int failed = 0;
    Clock::time_point next = start + period * player / players;
    for (int round = 1; next < end; ++round, next += period) {
        std::this_thread::sleep_until(next);
        const std::string body = batchBody(*session, saveCalls(*session, round));
        const Clock::time_point sent = Clock::now();
        const httplib::Result result =
            post(address, kTransactionsPath, body, {{kBatchNumberHeader, std::to_string(round)}});
        const bool succeeded = isSuccess(result);
        own.push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
        if (!succeeded) ++failed;
    }
    const std::scoped_lock hold(results.lock);
    results.milliseconds.insert(results.milliseconds.end(), own.begin(), own.end());
    results.failedSaves += failed;
}

double percentile(const std::vector<double>& sorted, double share) {
    const auto at = static_cast<std::size_t>(static_cast<double>(sorted.size()) * share);
    return sorted[std::min(sorted.size() - 1, at)];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: server_load URL [PLAYERS] [SECONDS] [PERIOD_MS]\n");
        return 2;
    }
    const Address address = parseUrl(argv[1]);
    const int players = argc > 2 ? std::stoi(argv[2]) : kDefaultPlayers;
    const int seconds = argc > 3 ? std::stoi(argv[3]) : kDefaultSeconds;
    const std::chrono::milliseconds period(argc > 4 ? std::stoi(argv[4]) : kDefaultPeriodMs);

    Results results;
    // Logging in is not what is measured: the saves begin once every player has had time to do it.
    const Clock::time_point start = Clock::now() + std::chrono::seconds(5);
    const Clock::time_point end = start + std::chrono::seconds(seconds);
    std::vector<std::thread> threads;
    threads.reserve(static_cast<std::size_t>(players));
    for (int player = 0; player < players; ++player) {
        threads.emplace_back(play, std::cref(address), player, players, period, start, end, std::ref(results));
    }
    for (std::thread& thread : threads) thread.join();

    std::vector<double>& times = results.milliseconds;
    if (times.empty()) {
        std::printf("no save was answered (%d log-ins failed)\n", results.failedLogIns);
        return 1;
    }
    std::ranges::sort(times);
    const auto within = std::ranges::count_if(times, [](double ms) { return ms <= kWithinMs; });
    std::printf(
        "%.1f %% within 50 ms (median %.1f ms, 99th percentile %.1f ms, longest %.1f ms; %zu saves of %d "
        "players, %d failed, %d log-ins failed)\n",
        100.0 * static_cast<double>(within) / static_cast<double>(times.size()), percentile(times, 0.5),
        percentile(times, 0.99), times.back(), times.size(), players, results.failedSaves, results.failedLogIns);
    return 0;
}
