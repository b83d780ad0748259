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

std::string logInForm(const std::string& device) {
    return encodeForm(
        {{"uuids", json::stringify(listOf(device))}, {protocol::kFieldProjectId, std::to_string(Crc::crc("k7"))}});
}

/// Whether a log-in by a client of its own was answered, within `kAnswerBound` or not at all.
bool logsIn(int port, const std::string& device) {
    httplib::Client client("127.0.0.1", port);
    client.set_connection_timeout(kAnswerBound);
    client.set_read_timeout(kAnswerBound);
    client.set_write_timeout(kAnswerBound);
    const auto result = client.Post(fmt::format("/{}", protocol::kPlayerInfoPath), logInForm(device),
                                    "application/x-www-form-urlencoded");
    return result && result->status == Backend::kOk && json::parse(result->body)["success"].asBool();
}

/// A socket that sends what it is told, byte for byte, and notices when the server closes it.
class RawConnection {
public:
    explicit RawConnection(int port) : m_Socket(socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (connect(m_Socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            throw std::runtime_error("cannot connect");
        }
    }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;
    ~RawConnection() { close(m_Socket); }

    void send(std::string_view bytes) const { ::send(m_Socket, bytes.data(), bytes.size(), MSG_NOSIGNAL); }

    /// Whether the server has ended the connection, after waiting for it up to `wait`.
    bool isClosed(std::chrono::milliseconds wait = 0ms) const {
        pollfd watched{.fd = m_Socket, .events = POLLIN, .revents = 0};
        if (poll(&watched, 1, static_cast<int>(wait.count())) <= 0) return false;
        char byte = 0;
        return recv(m_Socket, &byte, 1, MSG_DONTWAIT | MSG_PEEK) <= 0;
    }

    /// Whether the server has answered or closed the connection within `wait`.
    bool isAnswered(std::chrono::milliseconds wait) const {
        pollfd watched{.fd = m_Socket, .events = POLLIN, .revents = 0};
        return poll(&watched, 1, static_cast<int>(wait.count())) > 0;
    }

    struct Received {
        std::string bytes;
        bool isClosed = false;
    };

    /// What comes until the server closes the connection or, once something came, until nothing more does for a
    /// moment; nothing when nothing came within `bound`.
    Received receive(std::chrono::milliseconds bound = kAnswerBound) const {
        Received received;
        const SteadyClock::time_point end = SteadyClock::now() + bound;
        while (SteadyClock::now() < end) {
            pollfd watched{.fd = m_Socket, .events = POLLIN, .revents = 0};
            if (poll(&watched, 1, received.bytes.empty() ? 50 : 300) <= 0) {
                if (received.bytes.empty()) continue;
                break;
            }
            char chunk[4096];
            const ssize_t size = recv(m_Socket, chunk, sizeof chunk, 0);
            if (size <= 0) {
                received.isClosed = true;
                break;
            }
            received.bytes.append(chunk, static_cast<std::size_t>(size));
        }
        return received;
    }

    const SteadyClock::time_point opened = SteadyClock::now();

private:
    int m_Socket;
};

/// The status lines of the replies in what came, such as "HTTP/1.1 404".
std::vector<std::string> statusLinesOf(const std::string& bytes) {
    static const std::regex statusLine("HTTP/1\\.[01] [0-9]{3}");
    std::vector<std::string> found;
    for (auto match = std::sregex_iterator(bytes.begin(), bytes.end(), statusLine); match != std::sregex_iterator();
         ++match) {
        found.push_back(match->str());
    }
    return found;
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
    for (int index = 0; index < 4; ++index) held.push_back(std::make_unique<RawConnection>(port()));
    std::this_thread::sleep_for(200ms);
    EXPECT_FALSE(logsIn(port(), "device-1")) << "a fifth connection was served";

    held.pop_back();
    EXPECT_TRUE(logsIn(port(), "device-1"));
}

// The bodies of the requests being read and answered at once may take 256 MiB together. Clients that announce the
// largest bodies and never send them fill it; a body beyond is refused at once, a smaller one that fits is answered,
// and once a large body has ended, a large one is taken again.
TEST_F(Connections, BodiesBeyondTheirSharedBudgetAreRefusedWhileOthersAreAnsweredUntilTheBudgetComesBack) {
    start({});
    constexpr std::size_t kLargest = GameServer::kMaxBodySize;
    constexpr std::size_t kBudget = std::size_t{256} << 20;
    constexpr std::size_t kRoomLeft = 64 << 10;
    std::vector<std::unique_ptr<RawConnection>> large;
    for (std::size_t held = 0; held < kBudget - kRoomLeft; held += kLargest) {
        large.push_back(std::make_unique<RawConnection>(port()));
        large.back()->send(announcing(std::min(kLargest, kBudget - kRoomLeft - held)));
    }
    std::this_thread::sleep_for(300ms);

    const RawConnection beyond(port());
    beyond.send(announcing(kRoomLeft + 1));
    const RawConnection::Received refused = beyond.receive();
    EXPECT_EQ(statusLinesOf(refused.bytes), std::vector<std::string>{"HTTP/1.1 503"});
    EXPECT_TRUE(refused.isClosed);
    EXPECT_TRUE(logsIn(port(), "small")) << "a body that fits";
    const RawConnection page(port());
    page.send("GET /assets/none HTTP/1.1\r\n\r\n");
    EXPECT_EQ(statusLinesOf(page.receive().bytes), std::vector<std::string>{"HTTP/1.1 404"}) << "a request without one";

    // One large body comes whole and is answered; another gives up half-way. Each hands its share back.
    large[0]->send(std::string(kLargest, 'a'));
    EXPECT_EQ(statusLinesOf(large[0]->receive(kLargestAnswerBound).bytes), std::vector<std::string>{"HTTP/1.1 400"});
    large[1]->send(std::string(kLargest / 2, 'a'));
    large.erase(large.begin() + 1);
    // The shares come back as the server notices that the bodies ended, which a busy machine delays: two large bodies
    // are announced again until neither is refused.
    std::vector<std::unique_ptr<RawConnection>> taken;
    for (const auto deadline = SteadyClock::now() + kLargestAnswerBound; taken.size() < 2;) {
        taken.clear();
        for (int body = 0; body < 2; ++body) {
            taken.push_back(std::make_unique<RawConnection>(port()));
            taken.back()->send(announcing(kLargest));
        }
        if (std::ranges::none_of(taken, [](const auto& connection) { return connection->isAnswered(500ms); })) break;
        taken.clear();
        ASSERT_LT(SteadyClock::now(), deadline) << "two large bodies are never taken again";
    }
    for (const auto& connection : taken) {
        connection->send(std::string(kLargest, 'a'));
        EXPECT_EQ(statusLinesOf(connection->receive(kLargestAnswerBound).bytes),
                  std::vector<std::string>{"HTTP/1.1 400"});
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
