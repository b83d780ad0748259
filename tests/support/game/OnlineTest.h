#pragma once

#include <gmock/gmock.h>
#include <sys/types.h>

#include <atomic>
#include <memory>

#include "managers/network/TransactionManager.h"
#include "server/GameServer.h"
#include "support/TempFolder.h"

namespace httplib {
class Client;
}

namespace driftkin::test {

/// The client's transaction channel, logged in to a real server on loopback that has an empty database.
class OnlineTest : public testing::Test {
public:
    static constexpr int kFrameMillis = 33;

    /// Starts the server and logs in. A test that has more to arrange first overrides this and calls the steps itself.
    void SetUp() override;

    // The server

    /// After `stopServer` it starts on the same folder and port again.
    void startServer(server::Registry features = server::allFeatures());
    /// Players, sessions, accounts and saves alone, for a test that adds the handlers it fakes.
    static server::Registry accountsAndSaves();
    void stopServer() { m_Server.reset(); }
    server::GameServer& gameServer() { return *m_Server; }
    /// Where the server keeps its database.
    const std::filesystem::path& serverFolder() const { return m_Folder.path(); }
    /// For arranging and checking what the server has stored. The work runs by the server's clock, also in a process
    /// whose calendar runs ahead (`s_CalendarAheadMillis`).
    void onServer(const std::function<void(server::Context&)>& work);
    /// Copies this process, as `fork` does and with its result, at a moment when no thread of the server is inside the
    /// database: the copy, in which the server's threads no longer run, finds the database's locks free, and may
    /// arrange and check the server's database with `onServer` while this process's server goes on answering.
    pid_t forkBesideTheServer();

    /// Another player, whose root record has these fields.
    std::int64_t addPlayer(const std::string& name, const ValueMap& rootFields = {});
    /// Runs a transaction in that player's name, without HTTP, and gives its reply item. A refusal is thrown.
    Value callAs(std::int64_t playerId, const std::string& name, ValueList params = {});
    /// Another client of the server on that port of this machine (the player's other device, a browser), which waits
    /// for each answer as long in real time as a frame waits for the game's own: on a machine that runs many tests at
    /// once, under the sanitizers, a server that answers late has not failed.
    static std::unique_ptr<httplib::Client> clientOfTheServer(int port);

    // The client

    /// Sets up the client's globals for a server at this address.
    static void useServer(const std::string& url);
    /// Logs in and starts the clock service and the channel.
    static void logIn();

    /// Sends what is queued, waits in real time for the answer, moves the virtual clock and runs one frame.
    static void frame();
    static void runFor(std::int64_t millis);
    /// Runs frames until the condition holds. Throws when two minutes of virtual time are not enough.
    static void runUntil(const std::function<bool()>& condition);
    /// Runs frames until every call has been answered, those that the answers led to included.
    static void settle();

    /// Where each frame also writes the virtual date, in milliseconds since 1970, when it is set: another process that
    /// serves this one follows its clock from there.
    static inline std::atomic<std::int64_t>* s_ClockMirror = nullptr;
    /// How far this process's calendar runs ahead of the date that it writes there, which the server follows: a
    /// device whose clock is set wrong.
    static inline std::int64_t s_CalendarAheadMillis = 0;
    /// Where the process that serves this one writes the date that its own clock has reached, when it is set. The
    /// server counts time in whole seconds: a frame that enters a new second waits until the server's clock has
    /// followed it there, so that what the server answers does not depend on how soon that process ran.
    static inline const std::atomic<std::int64_t>* s_ServerClock = nullptr;
    /// Written to, where it is set, to have the serving process follow this one's clock at once.
    static inline int s_ServerNudge = -1;
    /// Writes the date that this process's clock has reached to `s_ClockMirror`, where it is set, and waits until the
    /// server's clock is in the same second.
    static void shareTheClock();

    /// Sends one call through the channel and gives its reply item.
    template <class... Params>
    static Value call(const std::string& name, Params&&... params) {
        const auto item = std::make_shared<Value>();
        TransactionManager::queue(name, [item](const Value& reply) { *item = reply; }, std::forward<Params>(params)...);
        settle();
        return *item;
    }

protected:
    /// Whether the server's own players keep their alliances and talk, as in the game. Tests of other features among
    /// players of their own leave them quiet.
    bool m_LivelyResidents = false;

private:
    TempFolder m_Folder;
    int m_Port = 0;
    std::unique_ptr<server::GameServer> m_Server;
};

}  // namespace driftkin::test
