#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

#include "RawConnection.h"
#include "platform/codec/Form.h"
#include "platform/codec/Json.h"
#include "server/GameServer.h"
#include "support/ServerProcess.h"
#include "support/TempFolder.h"
#include "wire/Crc.h"
#include "wire/Protocol.h"

namespace driftkin::server {
namespace {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

/// Longer than any log-in takes on a loaded machine, and far shorter than the time that slow clients hold a socket.
constexpr auto kAnswerBound = 2s;
/// Longer than reading and refusing the largest body takes under the address checker on a loaded machine.
constexpr auto kLargestAnswerBound = 30s;
constexpr auto kRequestTimeLimit = 4s;
constexpr auto kTrickleInterval = 3s;
/// The address of a client that takes all that it can, beside the players, who come from 127.0.0.1.
constexpr char kGreedy[] = "127.0.0.2";

std::string logInForm(const std::string& device) {
    return encodeForm(
        {{"uuids", json::stringify(listOf(device))}, {protocol::kFieldProjectId, std::to_string(Crc::crc("k7"))}});
}

/// Whether a log-in by a client of its own was answered, within `kAnswerBound` or not at all.
bool logsIn(int port, const std::string& device, const std::string& from = "127.0.0.1") {
    httplib::Client client("127.0.0.1", port);
    client.set_interface(from);
    client.set_connection_timeout(kAnswerBound);
    client.set_read_timeout(kAnswerBound);
    client.set_write_timeout(kAnswerBound);
    const auto result = client.Post(fmt::format("/{}", protocol::kPlayerInfoPath), logInForm(device),
                                    "application/x-www-form-urlencoded");
    return result && result->status == Backend::kOk && json::parse(result->body)["success"].asBool();
}

/// Clients that hold connections open without ever finishing a request: some send a header line every few seconds,
/// which resets any time-out that counts from the last byte; the others send nothing at all.
class SlowClients {
public:
    SlowClients(int port, int trickling, int idle) {
        for (int index = 0; index < trickling + idle; ++index) {
            m_Connections.push_back(std::make_unique<RawConnection>(port));
            m_ClosedAfter.emplace_back();
            if (index < trickling) m_Connections.back()->send("POST /php/get_player_info.php HTTP/1.1\r\n");
        }
        m_Trickling = trickling;
        m_Thread = std::thread([this] { run(); });
    }
    SlowClients(const SlowClients&) = delete;
    SlowClients& operator=(const SlowClients&) = delete;

    ~SlowClients() {
        m_Ends = true;
        m_Thread.join();
    }

    /// Waits until the server has closed every connection, or until `wait` has passed. Gives how long each one was
    /// open, or nothing for those still open.
    std::vector<std::optional<SteadyClock::duration>> waitForClosing(SteadyClock::duration wait) {
        const SteadyClock::time_point end = SteadyClock::now() + wait;
        const auto isOpen = [](const auto& openFor) { return !openFor.has_value(); };
        while (SteadyClock::now() < end && std::ranges::any_of(closedAfter(), isOpen)) {
            std::this_thread::sleep_for(50ms);
        }
        return closedAfter();
    }

private:
    std::vector<std::optional<SteadyClock::duration>> closedAfter() {
        const std::scoped_lock hold(m_Lock);
        return m_ClosedAfter;
    }

    void run() {
        SteadyClock::time_point nextLine = SteadyClock::now() + kTrickleInterval;
        for (int line = 0; !m_Ends; std::this_thread::sleep_for(20ms)) {
            const bool isTimeForLine = SteadyClock::now() >= nextLine;
            if (isTimeForLine) nextLine += kTrickleInterval, ++line;
            const std::scoped_lock hold(m_Lock);
            for (std::size_t index = 0; index < m_Connections.size(); ++index) {
                if (m_ClosedAfter[index]) continue;
                const RawConnection& connection = *m_Connections[index];
                if (connection.isClosed()) {
                    m_ClosedAfter[index] = SteadyClock::now() - connection.opened;
                } else if (isTimeForLine && static_cast<int>(index) < m_Trickling) {
                    connection.send(fmt::format("X-Line-{}: still coming\r\n", line));
                }
            }
        }
    }

    std::vector<std::unique_ptr<RawConnection>> m_Connections;
    std::vector<std::optional<SteadyClock::duration>> m_ClosedAfter;
    int m_Trickling = 0;
    std::mutex m_Lock;
    std::atomic<bool> m_Ends = false;
    std::thread m_Thread;
};

/// One client that logs in again and again on one connection, as fast as the server answers.
class Flood {
public:
    explicit Flood(int port)
        : m_Thread([this, port] {
              httplib::Client client("127.0.0.1", port);
              client.set_keep_alive(true);
              const std::string path = fmt::format("/{}", protocol::kPlayerInfoPath);
              while (!m_Ends) {
                  const auto result = client.Post(path, logInForm("flood"), "application/x-www-form-urlencoded");
                  if (result && result->status == Backend::kOk) ++m_Answered;
              }
          }) {}
    Flood(const Flood&) = delete;
    Flood& operator=(const Flood&) = delete;

    ~Flood() {
        m_Ends = true;
        m_Thread.join();
    }

    int answered() const { return m_Answered; }

private:
    std::atomic<bool> m_Ends = false;
    std::atomic<int> m_Answered = 0;
    std::thread m_Thread;
};

std::string logInRequest(const std::string& device) {
    const std::string form = logInForm(device);
    return fmt::format("POST /php/get_player_info.php HTTP/1.1\r\nContent-Length: {}\r\n\r\n{}", form.size(), form);
}

/// The head of a request that announces a body of that size, to be sent later.
std::string announcing(std::size_t bodySize) {
    return fmt::format("POST /php/transactions.php HTTP/1.1\r\nContent-Length: {}\r\n\r\n", bodySize);
}

/// The head of a request whose body is to come in chunks, of a length that nobody knows yet.
constexpr char kAnnouncingChunks[] = "POST /php/transactions.php HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n";

/// The number that the process's next file will have: the lowest that none of its open files has.
int nextFileNumber(pid_t pid) {
    std::set<int> taken;
    for (const auto& entry : std::filesystem::directory_iterator(fmt::format("/proc/{}/fd", pid))) {
        taken.insert(std::stoi(entry.path().filename().string()));
    }
    int next = 0;
    while (taken.contains(next)) ++next;
    return next;
}

/// The processor time that the process has taken, in seconds.
double processorSeconds(pid_t pid) {
    std::ifstream stat(fmt::format("/proc/{}/stat", pid));
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The fields after the command's name, which is in parentheses; user and system time are the 12th and 13th.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    double ticks = 0;
    for (int index = 1; index <= 13 && fields >> field; ++index) {
        if (index >= 12) ticks += std::stod(field);
    }
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

class Connections : public testing::Test {
protected:
    void start(ServerOptions options, Registry registry = allFeatures()) {
        options.dataDir = folder.path();
        server = std::make_unique<GameServer>(options, std::move(registry));
    }

    int port() const { return server->port(); }

    test::TempFolder folder;
    std::unique_ptr<GameServer> server;
};

TEST_F(Connections, OthersAreAnsweredWhileSlowAndIdleConnectionsAndAFloodAreOpenAndTheSlowAreCutOffInTime) {
    start({.requestTimeLimit = kRequestTimeLimit});
    SlowClients slow(port(), 30, 10);
    const Flood flood(port());
    std::this_thread::sleep_for(500ms);

    for (int attempt = 0; attempt < 5; ++attempt) {
        const SteadyClock::time_point sent = SteadyClock::now();
        EXPECT_TRUE(logsIn(port(), fmt::format("player-{}", attempt))) << "log-in " << attempt;
        std::this_thread::sleep_until(sent + 800ms);
    }
    EXPECT_GT(flood.answered(), 5);

    const auto openFor = slow.waitForClosing(kRequestTimeLimit + 2s);
    for (std::size_t index = 0; index < openFor.size(); ++index) {
        ASSERT_TRUE(openFor[index]) << "connection " << index << " is still open";
        EXPECT_GE(*openFor[index], kRequestTimeLimit - 250ms) << "connection " << index;
        EXPECT_LE(*openFor[index], kRequestTimeLimit + 1500ms) << "connection " << index;
    }
    EXPECT_TRUE(logsIn(port(), "player-after"));
}

TEST_F(Connections, ConnectionsBeyondTheBoundWaitUntilOthersClose) {
    start({.maxConnections = 4});
    std::vector<std::unique_ptr<RawConnection>> held;
    for (const char* from : {"127.0.0.2", "127.0.0.3", "127.0.0.4", "127.0.0.5"}) {
        held.push_back(std::make_unique<RawConnection>(port(), from));
    }
    std::this_thread::sleep_for(200ms);
    EXPECT_FALSE(logsIn(port(), "device-1")) << "a fifth connection was served";

    held.pop_back();
    EXPECT_TRUE(logsIn(port(), "device-1"));
}

// The bodies of the requests being read and answered at once may take 256 MiB together, counted as their bytes come.
// Clients that send all but the last byte of the largest bodies fill it; a body that grows beyond is refused, a smaller
// one that fits is answered, and once a large body has ended, a large one is taken again. Here one address may take it
// all, as behind a proxy.
TEST_F(Connections, BodiesBeyondTheirSharedBudgetAreRefusedWhileOthersAreAnsweredUntilTheBudgetComesBack) {
    start({.addressShare = 100});
    constexpr std::size_t kLargest = GameServer::kMaxBodySize;
    constexpr std::size_t kBudget = GameServer::kBodyBudget;
    constexpr std::size_t kRoomLeft = 64 << 10;
    std::vector<std::unique_ptr<RawConnection>> large;
    for (std::size_t held = 0; held < kBudget - kRoomLeft; held += kLargest) {
        const std::size_t size = std::min(kLargest, kBudget - kRoomLeft - held);
        large.push_back(std::make_unique<RawConnection>(port()));
        large.back()->send(announcing(size) + std::string(size - 1, 'a'));
    }
    for (const auto& connection : large) {
        EXPECT_TRUE(connection->isTaken(kLargestAnswerBound));
        EXPECT_FALSE(connection->isAnswered(0ms));
    }

    const RawConnection beyond(port());
    beyond.send(announcing(4 * kRoomLeft) + std::string(4 * kRoomLeft, 'a'));
    const RawConnection::Received refused = beyond.receive();
    EXPECT_EQ(statusLinesOf(refused.bytes), std::vector<std::string>{"HTTP/1.1 503"});
    EXPECT_TRUE(refused.isClosed);
    EXPECT_TRUE(logsIn(port(), "small")) << "a body that fits";
    const RawConnection page(port());
    page.send("GET /assets/none HTTP/1.1\r\n\r\n");
    EXPECT_EQ(statusLinesOf(page.receive().bytes), std::vector<std::string>{"HTTP/1.1 404"}) << "a request without one";

    // One large body comes whole and is answered; another gives up before its end. Each hands its share back.
    large[0]->send("a");
    EXPECT_EQ(statusLinesOf(large[0]->receive(kLargestAnswerBound).bytes), std::vector<std::string>{"HTTP/1.1 400"});
    large.erase(large.begin() + 1);
    // The shares come back as the server notices that the bodies ended, which a busy machine delays: two large bodies
    // are sent again until neither is refused.
    for (const auto deadline = SteadyClock::now() + kLargestAnswerBound;;) {
        std::vector<std::unique_ptr<RawConnection>> taken;
        for (int body = 0; body < 2; ++body) {
            taken.push_back(std::make_unique<RawConnection>(port()));
            taken.back()->send(announcing(kLargest) + std::string(kLargest - 1, 'a'));
        }
        if (std::ranges::none_of(taken, [](const auto& connection) { return connection->isAnswered(500ms); })) {
            for (const auto& connection : taken) {
                connection->send("a");
                EXPECT_EQ(statusLinesOf(connection->receive(kLargestAnswerBound).bytes),
                          std::vector<std::string>{"HTTP/1.1 400"});
            }
            break;
        }
        ASSERT_LT(SteadyClock::now(), deadline) << "two large bodies are never taken again";
    }
}

// Clients that announce the largest bodies, by their length or in chunks, and send nothing hold nothing of the budget
// for bodies: everybody else is answered beside them, however many they are, and each is closed at its deadline. What
// the clients of one address do send counts against their share, beyond which their bodies are refused.
TEST_F(Connections, BodiesAnnouncedButNeverSentHoldNothingAndOneAddressTakesNoMoreThanItsShareOfTheBudget) {
    start({.requestTimeLimit = kRequestTimeLimit});
    constexpr std::size_t kLargest = GameServer::kMaxBodySize;
    std::vector<std::unique_ptr<RawConnection>> announced;
    for (int index = 0; index < 32; ++index) {
        announced.push_back(std::make_unique<RawConnection>(port(), kGreedy));
        announced.back()->send(index % 2 == 0 ? announcing(kLargest) : std::string(kAnnouncingChunks));
    }
    std::this_thread::sleep_for(300ms);
    for (int attempt = 0; attempt < 5; ++attempt) {
        EXPECT_TRUE(logsIn(port(), fmt::format("player-{}", attempt))) << "log-in " << attempt;
    }

    // A tenth of the budget is less than two of the largest bodies.
    const RawConnection first(port(), kGreedy);
    first.send(announcing(kLargest) + std::string(kLargest - 1, 'a'));
    ASSERT_TRUE(first.isTaken(kLargestAnswerBound));
    const RawConnection second(port(), kGreedy);
    second.send(announcing(kLargest) + std::string(kLargest - 1, 'a'));
    EXPECT_EQ(statusLinesOf(second.receive(kLargestAnswerBound).bytes), std::vector<std::string>{"HTTP/1.1 503"});
    EXPECT_FALSE(first.isAnswered(0ms));
    EXPECT_TRUE(logsIn(port(), "player-beside"));

    for (const auto& connection : announced) {
        const auto closedAt = connection->opened + kRequestTimeLimit + 1500ms;
        EXPECT_TRUE(connection->isClosed(std::chrono::duration_cast<std::chrono::milliseconds>(
            std::max(closedAt - SteadyClock::now(), SteadyClock::duration::zero()))));
    }
}

// The clients of one address hold no more than a tenth of the connections that the server takes: each one beyond is
// told so and closed at once, and the server goes on taking the connections of others. Once one of the address's own
// closes, the address may open another.
TEST_F(Connections, OneAddressHoldsNoMoreThanItsShareOfTheConnectionsAndOthersAreAnswered) {
    start({.maxConnections = 40});
    std::vector<std::unique_ptr<RawConnection>> greedy;
    for (int index = 0; index < 40; ++index) greedy.push_back(std::make_unique<RawConnection>(port(), kGreedy));
    std::this_thread::sleep_for(300ms);
    int refused = 0;
    for (const auto& connection : greedy) {
        if (!connection->isAnswered(0ms)) continue;
        const RawConnection::Received received = connection->receive();
        EXPECT_THAT(received.bytes, testing::StartsWith("HTTP/1.1 503"));
        EXPECT_THAT(received.bytes, testing::EndsWith("too many connections from one address"));
        refused += received.isClosed ? 1 : 0;
    }
    EXPECT_EQ(refused, 36);
    for (int attempt = 0; attempt < 3; ++attempt) {
        EXPECT_TRUE(logsIn(port(), fmt::format("player-{}", attempt))) << "log-in " << attempt;
    }

    // The refused ones have ended, and one of the four that the server holds closes.
    std::erase_if(greedy, [](const auto& connection) { return connection->isAnswered(0ms); });
    ASSERT_EQ(greedy.size(), 4U);
    greedy.pop_back();
    for (const auto deadline = SteadyClock::now() + kAnswerBound;;) {
        const RawConnection again(port(), kGreedy);
        again.send(logInRequest("greedy"));
        if (statusLinesOf(again.receive().bytes) == std::vector<std::string>{"HTTP/1.1 200"}) break;
        ASSERT_LT(SteadyClock::now(), deadline) << "the address never gets a connection again";
    }
}

// A server that has as many files open as the system lets it keeps answering the connections that it has, leaves new
// ones waiting without spinning on them, and takes them once others close.
TEST_F(Connections, AServerOutOfFilesAnswersItsConnectionsAndTakesNewOnesOnceOthersClose) {
    test::ServerProcess program(folder.path());
    const int serverPort = std::stoi(program.url().substr(program.url().rfind(':') + 1));
    // A connection has come and gone first, as on a server that has run a while. Under the sanitizers, the check of an
    // object's dynamic type needs a file of the runtime's own the first time that it meets the type: in a process out
    // of files, the first end of a connection would fail that check and end the server.
    ASSERT_TRUE(logsIn(serverPort, "first"));
    const RawConnection kept(serverPort);
    std::this_thread::sleep_for(200ms);
    constexpr int kFree = 4;
    // A file's number must stay below the limit.
    const auto files = static_cast<rlim_t>(nextFileNumber(program.pid()) + kFree);
    const rlimit low{files, files};
    ASSERT_EQ(prlimit(program.pid(), RLIMIT_NOFILE, &low, nullptr), 0);

    std::vector<std::unique_ptr<RawConnection>> more;
    for (int index = 0; index < 3 * kFree; ++index) more.push_back(std::make_unique<RawConnection>(serverPort));
    std::this_thread::sleep_for(500ms);

    kept.send(logInRequest("kept"));
    const RawConnection::Received answered = kept.receive();
    EXPECT_EQ(statusLinesOf(answered.bytes), std::vector<std::string>{"HTTP/1.1 200"});
    EXPECT_FALSE(answered.isClosed);
    const double before = processorSeconds(program.pid());
    std::this_thread::sleep_for(2s);
    EXPECT_LT(processorSeconds(program.pid()) - before, 0.25) << "the server spins while connections wait";
    EXPECT_EQ(kill(program.pid(), 0), 0) << "the server ended";

    // The last one waited in the system's queue. Closing the others lets the server take it.
    more.erase(more.begin(), more.end() - 1);
    more.back()->send(logInRequest("waited"));
    EXPECT_EQ(statusLinesOf(more.back()->receive().bytes), std::vector<std::string>{"HTTP/1.1 200"});
    EXPECT_EQ(program.stop(SIGTERM), 0);
}

TEST_F(Connections, AStopFinishesTheRequestUnderWayAndClosesTheConnectionsThatWait) {
    Registry registry = allFeatures();
    registry.onPage("slow/", [](Context&, const std::string&) -> std::optional<std::string> {
        std::this_thread::sleep_for(1s);
        return "at last";
    });
    start({}, std::move(registry));
    std::vector<std::unique_ptr<RawConnection>> waiting;
    for (int index = 0; index < 5; ++index) waiting.push_back(std::make_unique<RawConnection>(port()));
    std::optional<httplib::Result> page;
    std::thread reader([&, port = port()] { page = httplib::Client("127.0.0.1", port).Get("/slow/page"); });
    std::this_thread::sleep_for(300ms);

    const SteadyClock::time_point stopping = SteadyClock::now();
    server.reset();
    EXPECT_LT(SteadyClock::now() - stopping, 1500ms);
    reader.join();
    ASSERT_TRUE(page && *page);
    EXPECT_EQ((*page)->status, Backend::kOk);
    EXPECT_EQ((*page)->body, "at last");
    for (const auto& connection : waiting) EXPECT_TRUE(connection->isClosed(100ms));
}

TEST_F(Connections, EachShapeOfRequestGetsItsAnswerAndOnlyRefusalsCloseTheConnection) {
    start({});
    const std::string logIn = logInForm("device-1");
    const std::string withLogIn = fmt::format("Content-Length: {}\r\n\r\n{}", logIn.size(), logIn);
    const std::string chunked =
        fmt::format("Transfer-Encoding: chunked\r\n\r\n{:x}\r\n{}\r\n0\r\n\r\n", logIn.size(), logIn);
    struct Case {
        std::string request;
        std::vector<std::string> statusLines;
        bool closes;
        const char* what;
    };
    const Case cases[] = {
        {"POST /php/get_player_info.php HTTP/1.1\r\n" + withLogIn, {"HTTP/1.1 200"}, false, "a log-in"},
        {"POST /123/php/get_player_info.php?x=1 HTTP/1.1\r\n" + withLogIn,
         {"HTTP/1.1 200"},
         false,
         "a build's folder, a query"},
        {"POST /php/get%5Fplayer_info.php HTTP/1.1\r\n" + withLogIn, {"HTTP/1.1 200"}, false, "an escape in the path"},
        {"POST /php/get_player_info.php HTTP/1.1\r\n" + chunked, {"HTTP/1.1 200"}, false, "a body in chunks"},
        {"GET /assets/none HTTP/1.1\r\n\r\nGET /other HTTP/1.0\r\n\r\n",
         {"HTTP/1.1 404", "HTTP/1.0 404"},
         true,
         "two requests at once, the second of HTTP/1.0"},
        {"POST /php/get_player_info.php HTTP/1.1\r\nContent-Type: multipart/form-data; boundary=b\r\nContent-Length: "
         "1\r\n\r\nb",
         {"HTTP/1.1 400"},
         false,
         "a form of another kind"},
        {"PUT /php/transactions.php HTTP/1.1\r\nContent-Length: 3\r\n\r\nabc",
         {"HTTP/1.1 404"},
         true,
         "a method that nothing serves"},
        {"POST /elsewhere HTTP/1.1\r\nContent-Length: 3\r\n\r\nabc",
         {"HTTP/1.1 404"},
         true,
         "an address that nothing serves"},
        {"NO HTTP AT ALL\r\n\r\n", {"HTTP/1.1 400"}, true, "not HTTP"},
        {"GET /assets/none HTTP/1.1\r\nX-Long: " + std::string(20000, 'a') + "\r\n\r\n",
         {"HTTP/1.1 431"},
         true,
         "headers over their limit"},
        {"POST /php/get_player_info.php HTTP/1.1\r\nContent-Length: 99999999999\r\n\r\n",
         {"HTTP/1.1 413"},
         true,
         "a body over its limit"},
    };
    for (const Case& shape : cases) {
        const RawConnection connection(port());
        connection.send(shape.request);
        const RawConnection::Received received = connection.receive();
        EXPECT_EQ(statusLinesOf(received.bytes), shape.statusLines) << shape.what;
        EXPECT_EQ(received.isClosed, shape.closes) << shape.what;
    }

    const RawConnection head(port());
    head.send("HEAD /assets/none HTTP/1.1\r\n\r\n");
    EXPECT_THAT(head.receive().bytes, testing::EndsWith("Content-Length: 9\r\n\r\n"))
        << "the length of a GET's body, but no body";

    const RawConnection waiting(port());
    waiting.send("POST /php/get_player_info.php HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: " +
                 std::to_string(logIn.size()) + "\r\n\r\n");
    EXPECT_EQ(statusLinesOf(waiting.receive().bytes), std::vector<std::string>{"HTTP/1.1 100"});
    waiting.send(logIn);
    EXPECT_EQ(statusLinesOf(waiting.receive().bytes), std::vector<std::string>{"HTTP/1.1 200"});
}

}  // namespace
}  // namespace driftkin::server
