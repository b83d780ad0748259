// server_load: many players saving at once against a running driftkin-server, over loopback as real clients reach it.
//
//   server_load URL [PLAYERS] [SECONDS] [PERIOD_MS] [--slow N] [--flood] [--attack 1|2|3|6|7]
//
// Every player comes from an address of its own on the loopback network (127.1.X.Y), logs in with a device of its own,
// then sends a batch with one save every PERIOD_MS on a connection
// that it keeps open, the first ones spread evenly over one period so that the requests do not arrive in lockstep.
// A save changes the player's level, fuel and lunar and rewrites one beast's record, about what a client sends after
// a training or a feeding. The time of each save is taken from sending the request to having its whole reply; the
// program prints the share of replies within 50 ms, the percentiles and the failures.
//
// With --slow N, N more connections never finish a request meanwhile: three in four send a header line every 3 s, the
// rest nothing at all, and each one that the server closes is opened again. With --flood, one more client logs in on
// one connection again and again, as fast as the server answers.
//
// With --attack, one client of an address of its own (127.0.0.200) attacks the server meanwhile, in one of these ways:
//   1  16 connections that announce the largest body, by its length or in chunks, and send nothing more;
//   2  10,100 connections that send nothing;
//   3  16 connections that ask for four saves as large as a save may be, as one batch, and never read the reply;
//   6  batches of 1,000 chat messages and 1,000 messages on an alliance's board, one after the other;
//   7  batches of 1,000 reads of the global chat, one after the other.
// Each connection that the server closes is opened again. At the end the program prints what the attack got.

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <barrier>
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
constexpr auto kTrickleInterval = std::chrono::seconds(3);
constexpr char kAttackerAddress[] = "127.0.0.200";
constexpr int kAttackBatch = 1000;
constexpr std::size_t kLargestBody = std::size_t{16} << 20;
/// Rows of a bulky save, each within what a row may hold, as many as a save may hold.
constexpr std::size_t kBulkyRow = 250'000;
constexpr int kBulkyRows = 8;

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

/// The address of a player's own: 127.1.X.Y.
std::string playerAddress(int player) {
    return fmt::format("127.1.{}.{}", player / 250, player % 250 + 1);
}

/// A player's connection, kept from one request to the next, from the address given.
std::unique_ptr<httplib::Client> connect(const Address& address, const std::string& from) {
    auto client = std::make_unique<httplib::Client>(address.host, address.port);
    client->set_interface(from);
    client->set_keep_alive(true);
    // As the game's own client does; without it a request's body waits for the acknowledgement of its headers.
    client->set_tcp_nodelay(true);
    client->set_connection_timeout(std::chrono::seconds(10));
    client->set_read_timeout(std::chrono::seconds(30));
    return client;
}

httplib::Result post(httplib::Client& client, const Address& address, const char* path, const std::string& body,
                     const httplib::Headers& headers = {}) {
    return client.Post(address.prefix + path, headers, body, "application/x-www-form-urlencoded");
}

std::string logInBody(const std::string& device) {
    return encodeForm({{"uuids", json::stringify(listOf(device))}, {kFieldProjectId, projectId()}});
}

std::optional<Session> logIn(httplib::Client& client, const Address& address, const std::string& device) {
    const auto result = post(client, address, kPlayerInfoPath, logInBody(device));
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

/// When the saves begin: once every player has logged in, so that logging in is not what is measured.
struct Start {
    explicit Start(int players) : loggedIn(players, Begin{this}) {}

    struct Begin {
        Start* start;
        void operator()() noexcept { start->at = Clock::now() + std::chrono::milliseconds(500); }
    };

    std::barrier<Begin> loggedIn;
    Clock::time_point at;
};

void play(const Address& address, int player, int players, std::chrono::milliseconds period, int seconds, Start& start,
          Results& results) {
    const std::unique_ptr<httplib::Client> client = connect(address, playerAddress(player));
    const std::optional<Session> session = logIn(*client, address, "server-load-" + std::to_string(player));
    start.loggedIn.arrive_and_wait();
    if (!session) {
        const std::scoped_lock hold(results.lock);
        ++results.failedLogIns;
        return;
    }
    std::vector<double> own;
    int failed = 0;
    const Clock::time_point end = start.at + std::chrono::seconds(seconds);
    Clock::time_point next = start.at + period * player / players;
    for (int round = 1; next < end; ++round, next += period) {
        std::this_thread::sleep_until(next);
        const std::string body = batchBody(*session, saveCalls(*session, round));
        const Clock::time_point sent = Clock::now();
        const httplib::Result result =
            post(*client, address, kTransactionsPath, body, {{kBatchNumberHeader, std::to_string(round)}});
        const bool succeeded = isSuccess(result);
        own.push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
        if (!succeeded) ++failed;
    }
    const std::scoped_lock hold(results.lock);
    results.milliseconds.insert(results.milliseconds.end(), own.begin(), own.end());
    results.failedSaves += failed;
}

/// A socket that is sent a request's first lines and never its end.
class SlowConnection {
public:
    SlowConnection(const Address& address, bool trickles) : m_Trickles(trickles) {
        sockaddr_in peer{};
        peer.sin_family = AF_INET;
        peer.sin_port = htons(static_cast<std::uint16_t>(address.port));
        inet_pton(AF_INET, address.host == "localhost" ? "127.0.0.1" : address.host.c_str(), &peer.sin_addr);
        m_IsConnected = connect(m_Socket, reinterpret_cast<sockaddr*>(&peer), sizeof peer) == 0;
        if (m_IsConnected && m_Trickles) send(fmt::format("POST {}{} HTTP/1.1\r\n", address.prefix, kPlayerInfoPath));
    }
    SlowConnection(const SlowConnection&) = delete;
    SlowConnection& operator=(const SlowConnection&) = delete;
    ~SlowConnection() { close(m_Socket); }

    /// Sends the next header line, if it is one that sends any.
    void trickle(int line) const {
        if (m_Trickles) send(fmt::format("X-Line-{}: still coming\r\n", line));
    }

    bool isConnected() const { return m_IsConnected; }

    bool isClosed() const {
        pollfd watched{.fd = m_Socket, .events = POLLIN, .revents = 0};
        char byte = 0;
        return poll(&watched, 1, 0) > 0 && recv(m_Socket, &byte, 1, MSG_DONTWAIT | MSG_PEEK) <= 0;
    }

private:
    void send(const std::string& bytes) const { ::send(m_Socket, bytes.data(), bytes.size(), MSG_NOSIGNAL); }

    int m_Socket = socket(AF_INET, SOCK_STREAM, 0);
    bool m_Trickles;
    bool m_IsConnected = false;
};

/// Keeps `count` slow connections open until `stop`, opening a new one for each that the server closes; gives how many
/// it closed.
int holdSlowConnections(const Address& address, int count, const std::atomic<bool>& stop) {
    constexpr int kTricklingInFour = 3;
    std::vector<std::unique_ptr<SlowConnection>> open;
    const auto opened = [&](int index) {
        return std::make_unique<SlowConnection>(address, index % 4 < kTricklingInFour);
    };
    for (int index = 0; index < count; ++index) open.push_back(opened(index));
    int closedByServer = 0;
    Clock::time_point nextLine = Clock::now() + kTrickleInterval;
    for (int line = 0; !stop; std::this_thread::sleep_for(std::chrono::milliseconds(20))) {
        const bool isTimeForLine = Clock::now() >= nextLine;
        if (isTimeForLine) nextLine += kTrickleInterval, ++line;
        for (int index = 0; index < count; ++index) {
            if (open[index]->isClosed()) {
                closedByServer += open[index]->isConnected() ? 1 : 0;
                open[index] = opened(index);
            } else if (isTimeForLine) {
                open[index]->trickle(line);
            }
        }
    }
    return closedByServer;
}

/// Logs one device in again and again on one connection until `stop`; gives how many were answered.
int flood(const Address& address, const std::atomic<bool>& stop) {
    const std::unique_ptr<httplib::Client> client = connect(address, "127.0.0.1");
    const std::string body = logInBody("server-load-flood");
    int answered = 0;
    while (!stop) {
        const auto result = post(*client, address, kPlayerInfoPath, body);
        if (result && result->status == kHttpOk) ++answered;
    }
    return answered;
}

/// Sockets from the attacker's address, each sent `request` once it is open, and opened again when the server closes
/// it; none is ever read but to notice that.
class HeldSockets {
public:
    HeldSockets(const Address& address, int count, std::string request, int receiveBuffer = 0)
        : m_Address(address), m_Request(std::move(request)), m_ReceiveBuffer(receiveBuffer) {
        for (int index = 0; index < count; ++index) m_Sockets.push_back(open());
    }
    HeldSockets(const HeldSockets&) = delete;
    HeldSockets& operator=(const HeldSockets&) = delete;
    ~HeldSockets() {
        for (const int socket : m_Sockets) close(socket);
    }

    /// Reopens those that the server has closed, until `stop`; gives how many it closed.
    int holdUntil(const std::atomic<bool>& stop) {
        int closed = 0;
        std::vector<pollfd> watched(m_Sockets.size());
        while (!stop) {
            for (std::size_t index = 0; index < m_Sockets.size(); ++index) {
                watched[index] = {.fd = m_Sockets[index], .events = POLLIN, .revents = 0};
            }
            if (poll(watched.data(), watched.size(), 20) <= 0) continue;
            for (std::size_t index = 0; index < m_Sockets.size(); ++index) {
                if (watched[index].revents == 0 || !isClosed(m_Sockets[index])) continue;
                close(m_Sockets[index]);
                m_Sockets[index] = open();
                ++closed;
            }
        }
        return closed;
    }

private:
    /// Peeks at what came: the connection counts as closed once the server has ended it or refused it.
    static bool isClosed(int socket) {
        char head[12];
        const ssize_t size = recv(socket, head, sizeof head, MSG_DONTWAIT | MSG_PEEK);
        return size <= 0 ? size == 0 || errno != EAGAIN : std::string_view(head, size).starts_with("HTTP/1.1 5");
    }

    int open() const {
        const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
        if (m_ReceiveBuffer > 0) setsockopt(socket, SOL_SOCKET, SO_RCVBUF, &m_ReceiveBuffer, sizeof m_ReceiveBuffer);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        inet_pton(AF_INET, kAttackerAddress, &local.sin_addr);
        bind(socket, reinterpret_cast<sockaddr*>(&local), sizeof local);
        sockaddr_in peer{};
        peer.sin_family = AF_INET;
        peer.sin_port = htons(static_cast<std::uint16_t>(m_Address.port));
        inet_pton(AF_INET, m_Address.host == "localhost" ? "127.0.0.1" : m_Address.host.c_str(), &peer.sin_addr);
        if (connect(socket, reinterpret_cast<sockaddr*>(&peer), sizeof peer) == 0 && !m_Request.empty()) {
            send(socket, m_Request.data(), m_Request.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        }
        return socket;
    }

    const Address& m_Address;
    std::string m_Request;
    int m_ReceiveBuffer;
    std::vector<int> m_Sockets;
};

std::string rawPost(const Address& address, const char* path, const std::string& body) {
    return fmt::format(
        "POST {}{} HTTP/1.1\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: {}\r\n"
        "\r\n{}",
        address.prefix, path, body.size(), body);
}

Value call(const char* name, ValueList params) {
    params.form = ValueList::kArray;
    return listOf(name, params);
}

/// A row of letters that no other row has in that order, so that no reply can send it as a reference to another.
std::string bulkyText(std::uint32_t seed) {
    std::string text(kBulkyRow, ' ');
    std::uint32_t state = seed * 2654435761U + 1;
    for (char& letter : text) {
        state ^= state << 13, state ^= state >> 17, state ^= state << 5;
        letter = static_cast<char>('a' + state % 26);
    }
    return text;
}

/// A batch of `kAttackBatch` calls; gives whether the server answered it at all.
bool sendBatch(httplib::Client& client, const Address& address, const Session& session, ValueList calls) {
    calls.form = ValueList::kArray;
    const auto result = post(client, address, kTransactionsPath, batchBody(session, calls));
    return result && result->status == kHttpOk;
}

/// Runs attack `kind` until `stop`, and says what it got.
std::string attack(const Address& address, int kind, const std::atomic<bool>& stop) {
    const std::unique_ptr<httplib::Client> client = connect(address, kAttackerAddress);
    client->set_read_timeout(std::chrono::seconds(60));
    if (kind == 1) {
        const std::string lengthHead = fmt::format("POST {}{} HTTP/1.1\r\nContent-Length: {}\r\n\r\n", address.prefix,
                                                   kTransactionsPath, kLargestBody);
        const std::string chunkedHead =
            fmt::format("POST {}{} HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n", address.prefix, kTransactionsPath);
        HeldSockets byLength(address, 8, lengthHead);
        HeldSockets inChunks(address, 8, chunkedHead);
        std::thread other([&] { inChunks.holdUntil(stop); });
        const int closed = byLength.holdUntil(stop);
        other.join();
        return fmt::format("16 connections that announce 16 MiB; the server closed {} of those by their length",
                           closed);
    }
    if (kind == 2) {
        HeldSockets idle(address, 10100, "");
        return fmt::format("10,100 idle connections; the server closed or refused {}", idle.holdUntil(stop));
    }
    if (kind == 3) {
        // Four players' saves, as large as a save may be; then a batch that loads them all.
        ValueList loads;
        for (int account = 0; account < 4; ++account) {
            const auto owner = logIn(*client, address, "server-load-bulky-" + std::to_string(account));
            if (!owner) return "the attacker could not log in";
            const std::string root = std::to_string(owner->playerId);
            for (int row = 0; row < kBulkyRows; ++row) {
                ValueList entries = listOf(
                    update(fmt::format("{}/bulk/{}", root, row), ValueMap{{"blob", bulkyText(account * 100 + row)}}));
                entries.form = ValueList::kArray;
                sendBatch(*client, address, *owner, listOf(call(kSave, listOf(0, 1003, entries))));
            }
            loads.push_back(call(kLoadPvp, listOf(owner->playerId, listOf(1002, 1003))));
        }
        const auto reader = logIn(*client, address, "server-load-reader");
        if (!reader) return "the attacker could not log in";
        loads.form = ValueList::kArray;
        HeldSockets unread(address, 16, rawPost(address, kTransactionsPath, batchBody(*reader, loads)), 16 << 10);
        return fmt::format(
            "16 connections that never read the loads of four full saves; the server closed or refused "
            "{}",
            unread.holdUntil(stop));
    }
    const auto session = logIn(*client, address, "server-load-attacker");
    if (!session) return "the attacker could not log in";
    int batches = 0;
    int answered = 0;
    if (kind == 6) {
        // One of the server's own players' alliances is open to anybody.
        for (int alliance = 1; alliance <= 8; ++alliance) {
            sendBatch(*client, address, *session, listOf(call("joinAlliance", listOf(alliance))));
        }
        for (int round = 0; !stop; ++round) {
            ValueList chat;
            ValueList board;
            for (int index = 0; index < kAttackBatch; ++index) {
                chat.push_back(
                    call("sendGlobalChatMessage", listOf(fmt::format("buy cheap lunar {} {}", round, index))));
                board.push_back(call("sendAllianceMessage", listOf(1, fmt::format("join us {} {}", round, index), 0)));
            }
            answered += sendBatch(*client, address, *session, std::move(chat)) ? 1 : 0;
            answered += sendBatch(*client, address, *session, std::move(board)) ? 1 : 0;
            batches += 2;
        }
        return fmt::format("{} batches of 1,000 chat or board messages, {} answered", batches, answered);
    }
    while (!stop) {
        ValueList reads;
        for (int index = 0; index < kAttackBatch; ++index) {
            reads.push_back(call("getGlobalChatMessages", listOf(0, "en0")));
        }
        answered += sendBatch(*client, address, *session, std::move(reads)) ? 1 : 0;
        ++batches;
    }
    return fmt::format("{} batches of 1,000 reads, {} answered", batches, answered);
}

/// The players' threads and connections, and the slow ones, need more files than a shell's usual limit.
void raiseFileLimit() {
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) != 0) return;
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);
}

double percentile(const std::vector<double>& sorted, double share) {
    const auto at = static_cast<std::size_t>(static_cast<double>(sorted.size()) * share);
    return sorted[std::min(sorted.size() - 1, at)];
}

struct Options {
    int players = kDefaultPlayers;
    int seconds = kDefaultSeconds;
    std::chrono::milliseconds period{kDefaultPeriodMs};
    int slowConnections = 0;
    bool floods = false;
    int attack = 0;
};

std::optional<Options> parseOptions(int argc, char** argv) {
    Options options;
    std::vector<int> numbers;
    for (int index = 2; index < argc; ++index) {
        const std::string_view argument = argv[index];
        if (argument == "--flood") {
            options.floods = true;
        } else if (argument == "--slow" && index + 1 < argc) {
            options.slowConnections = std::stoi(argv[++index]);
        } else if (argument == "--attack" && index + 1 < argc) {
            options.attack = std::stoi(argv[++index]);
            if (options.attack != 1 && options.attack != 2 && options.attack != 3 && options.attack != 6 &&
                options.attack != 7) {
                return std::nullopt;
            }
        } else if (!argument.starts_with("--")) {
            numbers.push_back(std::stoi(std::string(argument)));
        } else {
            return std::nullopt;
        }
    }
    if (numbers.size() > 0) options.players = numbers[0];
    if (numbers.size() > 1) options.seconds = numbers[1];
    if (numbers.size() > 2) options.period = std::chrono::milliseconds(numbers[2]);
    return options;
}

void printResults(Results& results, const Options& options) {
    std::vector<double>& times = results.milliseconds;
    std::ranges::sort(times);
    const auto within = std::ranges::count_if(times, [](double ms) { return ms <= kWithinMs; });
    std::printf(
        "%.1f %% within 50 ms (median %.1f ms, 99th percentile %.1f ms, longest %.1f ms; %zu saves of %d "
        "players, %d failed, %d log-ins failed)",
        100.0 * static_cast<double>(within) / static_cast<double>(times.size()), percentile(times, 0.5),
        percentile(times, 0.99), times.back(), times.size(), options.players, results.failedSaves,
        results.failedLogIns);
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<Options> options = argc < 2 ? std::nullopt : parseOptions(argc, argv);
    if (!options) {
        std::fprintf(stderr,
                     "usage: server_load URL [PLAYERS] [SECONDS] [PERIOD_MS] [--slow N] [--flood] "
                     "[--attack 1|2|3|6|7]\n");
        return 2;
    }
    raiseFileLimit();
    const Address address = parseUrl(argv[1]);

    // The slow connections and the flood begin before the players log in, and last until the players are done.
    std::atomic<bool> playersAreDone = false;
    int closedSlowConnections = 0;
    int floodAnswered = 0;
    std::vector<std::thread> others;
    if (options->slowConnections > 0) {
        others.emplace_back(
            [&] { closedSlowConnections = holdSlowConnections(address, options->slowConnections, playersAreDone); });
    }
    if (options->floods) others.emplace_back([&] { floodAnswered = flood(address, playersAreDone); });
    std::string attacked;
    if (options->attack > 0) {
        others.emplace_back([&] { attacked = attack(address, options->attack, playersAreDone); });
        // The attack is under way before the players come.
        std::this_thread::sleep_for(std::chrono::seconds(options->attack == 3 ? 5 : 2));
    }

    Results results;
    Start start(options->players);
    std::vector<std::thread> players;
    players.reserve(static_cast<std::size_t>(options->players));
    for (int player = 0; player < options->players; ++player) {
        players.emplace_back(play, std::cref(address), player, options->players, options->period, options->seconds,
                             std::ref(start), std::ref(results));
    }
    for (std::thread& thread : players) thread.join();
    playersAreDone = true;
    for (std::thread& thread : others) thread.join();

    if (results.milliseconds.empty()) {
        std::printf("no save was answered (%d log-ins failed)\n", results.failedLogIns);
        return 1;
    }
    printResults(results, *options);
    if (options->slowConnections > 0) {
        std::printf("; %d slow connections, of which the server closed %d", options->slowConnections,
                    closedSlowConnections);
    }
    if (options->floods) std::printf("; the flood's log-ins answered: %d", floodAnswered);
    if (options->attack > 0) std::printf("; the attack: %s", attacked.c_str());
    std::printf("\n");
    return 0;
}
