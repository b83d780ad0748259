// driftkin: the game on the desktop, with its own game server inside the process unless another is named.

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <CLI/CLI.hpp>

#include "app/LaunchOptions.h"
#include "game/ClientSettings.h"
#include "game/Globals.h"
#include "game/startup/Main.h"
#include "platform/desktop/Application.h"
#include "platform/desktop/Window.h"
#include "platform/io/Files.h"
#include "server/GameServer.h"

namespace {

namespace fs = std::filesystem;
using namespace driftkin;

constexpr char kLockFileName[] = ".driftkin.lock";
constexpr char kServerFolderName[] = "server";

/// Holds the data folder for this process alone, until the process ends.
class FolderLock {
public:
    explicit FolderLock(const fs::path& folder) {
        fs::create_directories(folder);
        const fs::path path = folder / kLockFileName;
        m_Descriptor = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (m_Descriptor < 0) throw LaunchError(fmt::format("Cannot use the data folder {}", folder.string()));
        if (flock(m_Descriptor, LOCK_EX | LOCK_NB) != 0) {
            close(m_Descriptor);
            throw LaunchError(fmt::format("Another game is already running on the data folder {}", folder.string()));
        }
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock() { close(m_Descriptor); }

private:
    int m_Descriptor = -1;
};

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

int play(const LaunchOptions& options) {
    const FolderLock lock(options.dataDir);
    Files::setStorageDirectory(options.dataDir.string());
    const auto localServer = options.server.empty() ? startLocalServer(options) : nullptr;
    ClientSettings settings = ClientSettings::fromEnvironment();
    const std::string url = localServer ? localServer->url() : options.server;
    settings.prodServer = settings.qaServer = settings.develServer = url;
    Globals::applySettings(settings);

    ApplicationOptions appOptions{.width = options.width, .height = options.height};
    if (!options.language.empty()) appOptions.capabilities.language = options.language;
    Application& application = Application::create(appOptions);
    Window window(application, {.title = "Driftkin", .fullscreen = options.fullscreen});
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
