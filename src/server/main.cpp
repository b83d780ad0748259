// driftkin-server: the game server as a program of its own, for several players to share.

#include <CLI/CLI.hpp>
#include <csignal>

#include "server/GameServer.h"

namespace {

namespace fs = std::filesystem;
using namespace driftkin::server;

constexpr int kDefaultPort = 8470;
constexpr int kHighestPort = 65535;
constexpr int kExitBadOption = 2;

// Follows the link to the running executable, so the result does not depend on the working
// directory: a program at /srv/game/bin/driftkin-server gets /srv/game/app. When the link cannot
// be read, the path is empty and the result is the relative "app".
fs::path contentBesideProgram() {
    std::error_code ignored;
    return fs::read_symlink("/proc/self/exe", ignored).parent_path().parent_path() / "app";
}

void declareOptions(CLI::App& app, ServerOptions& options) {
    // Has to come before the options are added, since each takes over these defaults as it is
    // created. The values that `options` holds at that moment are then shown as defaults in the
    // help text.
    app.option_defaults()->always_capture_default();
    app.add_option("--data-dir", options.dataDir, "The folder of the database")->required();
    app.add_option("--host", options.host, "The address to listen on");
    app.add_option("--port", options.port, "The port; 0 takes any free one")->check(CLI::Range(0, kHighestPort));
    app.add_option("--app-dir", options.appDir, "The packed content")->envname("DRIFTKIN_APP_DIR");
    app.add_option("--project-id", options.projectId, "The project identifier that clients send")
        ->envname("DRIFTKIN_PROJECT_HASH");
    app.add_flag("--accept-test-receipts", options.acceptTestReceipts,
                 "Grant purchases made in the test store, where nothing is paid");
    app.add_option("--public-url", options.publicUrl,
                   "The address at which players reach the server, such as that of a proxy in front of it");
    app.add_option("--support-contact", options.supportContact,
                   "A mail address or a page where players may write with questions, which the help page names");
    app.add_option("--address-share", options.addressShare,
                   "The percentage of the connections and of the memory for requests and replies that the clients of "
                   "one address may hold; 100 behind a proxy, whose address all clients then have")
        ->check(CLI::Range(1, 100));
}

void serveUntilStopped(const ServerOptions& options) {
    // Blocked before any thread exists, so that only the wait below receives them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    // Lives until the function returns, so the server is destroyed only once a stop signal has
    // come.
    const GameServer server(options);
    fmt::print("listening on {}\n", server.url());
    // Output to a pipe or file is buffered, and the wait below would keep the line back from
    // whoever reads it.
    std::fflush(stdout);
    int received = 0;
    // Takes the pending signal instead of letting it end the process, so that destructors still
    // run.
    sigwait(&stopSignals, &received);
}

}  // namespace

int main(int argc, char** argv) {
    ServerOptions options{.appDir = contentBesideProgram(), .port = kDefaultPort};
    CLI::App app("The Driftkin game server", "driftkin-server");
    declareOptions(app, options);
    try {
        app.parse(argc, argv);
        serveUntilStopped(options);
        return EXIT_SUCCESS;
    } catch (const CLI::ParseError& error) {
        // The library also throws for a request for help, for which `exit` prints the text and
        // gives 0. Its other codes all become 2, which sets a bad option apart from a failed
        // start, 1.
        return app.exit(error) == 0 ? EXIT_SUCCESS : kExitBadOption;
    } catch (const StartError& error) {
        fmt::print(stderr, "{}\n", error.what());
        return EXIT_FAILURE;
    }
}
