#include "support/game/OnlineTest.h"

#include <httplib.h>

#include <thread>

#include <unistd.h>

#include "game/ClientSettings.h"
#include "game/Globals.h"
#include "managers/network/PlatformManager.h"
#include "managers/network/TimeManager.h"
#include "managers/saves/SaveDataManager.h"
#include "platform/core/Clock.h"
#include "platform/core/RunLoop.h"
#include "platform/desktop/Application.h"
#include "server/core/Players.h"
#include "server/core/Sessions.h"
#include "support/game/ContentFolder.h"

namespace driftkin::test {
namespace {

using namespace std::chrono_literals;

constexpr std::int64_t kVirtualPatienceMillis = 120'000;
constexpr auto kRealPatience = 60s;

void finishTransfers() {
    const auto deadline = std::chrono::steady_clock::now() + kRealPatience;
    while (RunLoop::busy()) {
        if (std::chrono::steady_clock::now() > deadline) throw std::runtime_error("a transfer does not end");
        RunLoop::turn();
        std::this_thread::sleep_for(100us);
    }
}

}  // namespace

void OnlineTest::SetUp() {
    startServer();
    useServer(gameServer().url());
    logIn();
}

void OnlineTest::startServer(server::Registry features) {
    const server::ServerOptions options{.dataDir = m_Folder.path(),
                                        .appDir = packedContentFolder(),
                                        .port = m_Port,
                                        .acceptTestReceipts = true,
                                        .livelyResidents = m_LivelyResidents,
                                        // The journeys play one player at a time on a machine that runs many of them
                                        // at once, often under the sanitizers: the time a batch holds the lock is
                                        // measured there, not bounded (see docs/server.md for what honest play takes).
                                        .lockAllowance = server::ServerOptions::kLockUnshared,
                                        .batchLockLimit = server::ServerOptions::kLockUnshared};
    m_Server = std::make_unique<server::GameServer>(options, std::move(features));
    m_Port = m_Server->port();
}

pid_t OnlineTest::forkBesideTheServer() {
    std::fflush(nullptr);
    if (!m_Server) return ::fork();
    pid_t child = -1;
    m_Server->backend().holdStill([&child] { child = ::fork(); });
    return child;
}

server::Registry OnlineTest::accountsAndSaves() {
    server::Registry registry;
    server::Players::registerTables(registry);
    server::Sessions::registerTables(registry);
    server::registerAccounts(registry);
    server::registerSaves(registry);
    return registry;
}

std::int64_t OnlineTest::addPlayer(const std::string& name, const ValueMap& rootFields) {
    std::int64_t playerId = 0;
    onServer([&](server::Context& context) {
        playerId = context.players.create(name);
        const std::string root = std::to_string(playerId);
        context.saves.store(playerId, {.path = root,
                                       .pathHash = VEZObject::hashOfPath(root),
                                       .data = rootFields,
                                       .version = SaveDataManager::kVersion});
    });
    return playerId;
}

// The server's own code reads the time from this process's clock. A device's calendar that runs ahead is the device's
// alone: the real server never sees it, and server work run by it (a raider's report made on the device's turn) would
// count the device's last batch as older than it is, and the raid's times as later, as no server does.
void OnlineTest::onServer(const std::function<void(server::Context&)>& work) {
    if (s_CalendarAheadMillis == 0 || !Clock::isVirtual()) return m_Server->backend().with(work);
    const std::int64_t calendar = Clock::epochMillis();
    struct BackToTheCalendar {
        std::int64_t calendar;
        ~BackToTheCalendar() { Clock::useVirtualTime(calendar); }
    } back{calendar};
    Clock::useVirtualTime(calendar - s_CalendarAheadMillis);
    m_Server->backend().with(work);
}

Value OnlineTest::callAs(std::int64_t playerId, const std::string& name, ValueList params) {
    ValueList item;
    onServer([&](server::Context& context) {
        server::Call call(context, playerId, 0, std::move(params));
        item = m_Server->backend().registry().run(name, call);
    });
    item.emplace(item.begin(), ValueMap{{protocol::kItemServiceName, name}});
    return item;
}

std::unique_ptr<httplib::Client> OnlineTest::clientOfTheServer(int port) {
    auto client = std::make_unique<httplib::Client>("127.0.0.1", port);
    client->set_connection_timeout(kRealPatience);
    client->set_read_timeout(kRealPatience);
    client->set_write_timeout(kRealPatience);
    return client;
}

void OnlineTest::useServer(const std::string& url) {
    Globals::applySettings({.prodServer = url});
    if (!Globals::s_FileIoAne) Globals::init();
}

void OnlineTest::logIn() {
    if (!TimeManager::inited()) TimeManager::init();
    PlatformManager::init();
    finishTransfers();
    runUntil(&PlatformManager::inited);
    TransactionManager::init();
}

void OnlineTest::frame() {
    // The clock may have moved on since the last frame (a turn that began later, say) before anything is sent.
    shareTheClock();
    TransactionManager::flush();
    finishTransfers();
    Clock::advance(kFrameMillis);
    shareTheClock();
    Application::current().runFrame();
    // As the window does once the picture is shown: undrawn pixels and freed memory go back.
    Application::current().afterFrame();
}

void OnlineTest::shareTheClock() {
    if (!s_ClockMirror) return;
    const std::int64_t date = Clock::epochMillis() - s_CalendarAheadMillis;
    s_ClockMirror->store(date);
    constexpr std::int64_t kMillisPerSecond = 1000;
    if (!s_ServerClock || s_ServerClock->load() / kMillisPerSecond >= date / kMillisPerSecond) return;
    if (s_ServerNudge >= 0) {
        const char nudge = 't';
        if (::write(s_ServerNudge, &nudge, 1) != 1) throw std::runtime_error("the server cannot be nudged");
    }
    const auto deadline = std::chrono::steady_clock::now() + kRealPatience;
    while (s_ServerClock->load() / kMillisPerSecond < date / kMillisPerSecond) {
        if (std::chrono::steady_clock::now() > deadline) throw std::runtime_error("the server's clock does not follow");
        std::this_thread::sleep_for(20us);
    }
}

void OnlineTest::runFor(std::int64_t millis) {
    for (const std::int64_t end = Clock::millis() + millis; Clock::millis() < end;) frame();
}

void OnlineTest::runUntil(const std::function<bool()>& condition) {
    const std::int64_t deadline = Clock::millis() + kVirtualPatienceMillis;
    while (!condition()) {
        if (Clock::millis() > deadline) throw std::runtime_error("what the test waits for does not happen");
        frame();
    }
}

void OnlineTest::settle() {
    runUntil([] { return TransactionManager::isIdle() && !RunLoop::busy(); });
}

}  // namespace driftkin::test
