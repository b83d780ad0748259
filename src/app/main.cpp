// driftkin: the game on the desktop, with its own game server inside the process unless another is named.

#include <CLI/CLI.hpp>

#include <fstream>

#include "app/DataFolderLock.h"
#include "app/LaunchOptions.h"
#include "game/ClientSettings.h"
#include "game/Globals.h"
#include "game/startup/Main.h"
#include "platform/desktop/Application.h"
#include "platform/desktop/Window.h"
#include "platform/io/Files.h"
#include "server/GameServer.h"
#include "wire/AssetStash.h"

namespace {

namespace fs = std::filesystem;
using namespace driftkin;

constexpr char kServerFolderName[] = "server";

std::unique_ptr<server::GameServer> startLocalServer(const LaunchOptions& options) {
    const server::ServerOptions serverOptions{.dataDir = options.dataDir / kServerFolderName,
                                              .appDir = Files::applicationDirectory(),
                                              .port = 0,
                                              .acceptTestReceipts = true};
    try {
        return std::make_unique<server::GameServer>(serverOptions);
    } catch (const server::StartError& error) {
        throw LaunchError(error.what());
    }
}

void checkContent() {
    if (Files::exists(Files::inApplication(AssetStash::kContentsFile))) return;
    throw LaunchError(fmt::format("The packed content is missing from {}; build the content target first",
                                  Files::applicationDirectory()));
}

/// The benchmarks name a file in DRIFTKIN_FRAME_TIMES that gets a line for each frame: its time in microseconds, 1
/// when it drew a picture, and the wall clock in microseconds since 1970 when it ended, to find the frame that followed
/// a tap.
std::function<void(std::chrono::microseconds, bool)> frameLog() {
    const char* path = std::getenv("DRIFTKIN_FRAME_TIMES");
    if (!path || !*path) return nullptr;
    auto file = std::make_shared<std::ofstream>(path);
    if (!*file) throw LaunchError(fmt::format("Cannot write the frame times to {}", path));
    return [file](std::chrono::microseconds time, bool drawn) {
        const auto ended =
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch());
        *file << time.count() << ' ' << drawn << ' ' << ended.count() << '\n' << std::flush;
    };
}

int play(const LaunchOptions& options) {
    checkContent();
    const DataFolderLock lock(options.dataDir);
    Files::setStorageDirectory(options.dataDir.string());
    const auto localServer = options.server.empty() ? startLocalServer(options) : nullptr;
    ClientSettings settings = ClientSettings::fromEnvironment();
    const std::string url = localServer ? localServer->url() : options.server;
    settings.prodServer = settings.qaServer = settings.develServer = url;
    Globals::applySettings(settings);

    ApplicationOptions appOptions{.width = options.width, .height = options.height};
    if (!options.language.empty()) appOptions.capabilities.language = options.language;
    Application& application = Application::create(appOptions);
    Window window(application, {.title = "Driftkin", .fullscreen = options.fullscreen, .onFrame = frameLog()});
    RodeDev::start(application);
    return window.run();
}

}  // namespace

int main(int argc, char** argv) {
    LaunchOptions options;
    CLI::App app("Driftkin, a game of beasts and floating islands", "driftkin");
    declareLaunchOptions(app, options);
    try {
        app.parse(argc, argv);
        options.finish();
        return play(options);
    } catch (const CLI::ParseError& error) {
        return app.exit(error) == 0 ? EXIT_SUCCESS : kExitBadOption;
    } catch (const LaunchError& error) {
        fmt::print(stderr, "driftkin: {}\n", error.what());
        return EXIT_FAILURE;
    } catch (const std::runtime_error& error) {
        fmt::print(stderr, "driftkin: {}\n", error.what());
        return EXIT_FAILURE;
    }
}
