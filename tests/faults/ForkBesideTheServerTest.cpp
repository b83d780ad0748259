// A test that plays an earlier start copies its own process while the server in it answers the other starts. The copy
// arranges and checks the server's database itself, and its game starts threads and loads libraries: it must find
// no lock held, nor any mark left, by a thread of the server, which does not go on in the copy to let go of it.

#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <httplib.h>

#include <thread>

#include "support/game/OnlineTest.h"

namespace driftkin::test {
namespace {

using namespace std::chrono_literals;

/// Real time that a copy may take for a few statements, on a machine busy with other tests.
constexpr auto kCopyPatience = 30s;
constexpr int kRounds = 1500;
/// A library of the system that no test program loads by itself.
constexpr char kUnloadedLibrary[] = "libBrokenLocale.so.1";
/// Large enough that the commits soon fill the log, whose pages the server then copies on a thread of its own.
constexpr std::size_t kBlobBytes = std::size_t{64} << 10;

class ForkBesideTheServer : public OnlineTest {
protected:
    // The server alone: no game plays here.
    void SetUp() override {
        startServer();
        onServer([](server::Context& context) {
            context.db.runScript("CREATE TABLE IF NOT EXISTS busy (data BLOB NOT NULL)");
        });
    }

    /// The copy's exit code, or nothing when it has not ended within `kCopyPatience`, after which it is ended.
    static std::optional<int> endOf(pid_t child) {
        const auto deadline = std::chrono::steady_clock::now() + kCopyPatience;
        int status = 0;
        while (::waitpid(child, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(child, SIGKILL);
                ::waitpid(child, &status, 0);
                return std::nullopt;
            }
            std::this_thread::sleep_for(1ms);
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

TEST_F(ForkBesideTheServer, TheCopyUsesTheDatabaseWhileTheServerWritesOnOtherThreads) {
    std::atomic<bool> stops = false;
    std::atomic<int> written = 0;
    // A request that writes, again and again, and the copies of the log's pages that its commits bring about.
    std::thread busy([&] {
        const Bytes blob(kBlobBytes, std::uint8_t{7});
        while (!stops) {
            onServer([&](server::Context& context) {
                context.db.run("DELETE FROM busy");
                context.db.run("INSERT INTO busy (data) VALUES (?)", blob);
            });
            ++written;
            // The write lock is free now and then, as between honest requests, so that a copy's own write does not
            // wait past the server's busy timeout.
            std::this_thread::sleep_for(2ms);
        }
    });
    // And requests over the wire, which the server's own threads read and answer.
    std::thread asking([&] {
        const auto client = clientOfTheServer(gameServer().port());
        while (!stops) client->Get("/assets/none");
    });
    std::vector<int> hung;
    std::vector<int> failed;
    for (int round = 0; round < kRounds && hung.empty(); ++round) {
        const int writtenBefore = written.load();
        const pid_t child = forkBesideTheServer();
        if (child < 0) {
            ADD_FAILURE() << "no copy";
            break;
        }
        if (child == 0) {
            int code = 1;
            try {
                onServer([&](server::Context& context) {
                    const Bytes own(kBlobBytes, static_cast<std::uint8_t>(round));
                    const std::int64_t row = context.db.insert("INSERT INTO busy (data) VALUES (?)", own);
                    code = context.db.value("SELECT data FROM busy WHERE rowid = ?", row).bytes() == own ? 0 : 1;
                });
            } catch (const std::exception& error) {
                fmt::print(stderr, "The copy failed: {}\n", error.what());
            }
            // As a game's start does in the copy: threads of its own, then a library loaded (a graphics driver).
            std::thread([] { ::pause(); }).detach();
            if (!::dlopen(kUnloadedLibrary, RTLD_NOW | RTLD_GLOBAL)) code = 1;
            ::_exit(code);
        }
        const std::optional<int> code = endOf(child);
        if (!code) hung.push_back(round);
        if (code && *code != 0) failed.push_back(round);
        // The server has gone on writing meanwhile, so that the next copy is made beside it too.
        const auto deadline = std::chrono::steady_clock::now() + kCopyPatience;
        while (written.load() == writtenBefore && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(100us);
        if (written.load() == writtenBefore) {
            ADD_FAILURE() << "the server stopped writing after round " << round;
            break;
        }
    }
    stops = true;
    busy.join();
    asking.join();
    EXPECT_THAT(hung, testing::IsEmpty()) << "copies that did not end";
    EXPECT_THAT(failed, testing::IsEmpty()) << "copies that failed";
}

}  // namespace
}  // namespace driftkin::test
