/*
 * Brings the game up in a fixed order and runs it until the window closes. The content check and
 * the folder lock come first, then the local server if no other is named, then the settings that
 * carry the server's address, and last the application, its window and the game itself. What stops
 * the start in the steps checked here is thrown as `LaunchError`.
 */
#include "app/Play.h"

#include "app/DataFolderLock.h"
#include "game/ClientSettings.h"
#include "game/Globals.h"
#include "game/startup/Main.h"
#include "platform/desktop/Application.h"
#include "platform/desktop/Window.h"
#include "platform/io/Files.h"
#include "server/GameServer.h"
#include "wire/AssetStash.h"

namespace driftkin {
namespace {

constexpr char kServerFolderName[] = "server";

std::unique_ptr<server::GameServer> startLocalServer(const LaunchOptions& options) {
    // The server keeps its data in a folder of its own below the player's. No fixed port is asked
    // for, so `playGame` learns the address from `url()`.
    const server::ServerOptions serverOptions{.dataDir = options.dataDir / kServerFolderName,
                                              .appDir = Files::applicationDirectory(),
                                              .port = 0,
                                              .acceptTestReceipts = true,
                                              .lockAllowance = server::ServerOptions::kLockUnshared,
                                              .batchLockLimit = server::ServerOptions::kLockUnshared};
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

}  // namespace

int playGame(const LaunchOptions& options, FrameHook onFrame) {
    checkContent();
    // Held before anything below uses the folder. Locals go in reverse order, so the window goes
    // first, then the local server, and the lock is given up after both.
    const DataFolderLock lock(options.dataDir);
    Files::setStorageDirectory(options.dataDir.string());
    const auto localServer = options.server.empty() ? startLocalServer(options) : nullptr;
    ClientSettings settings = ClientSettings::fromEnvironment();
    const std::string url = localServer ? localServer->url() : options.server;
    // All three addresses get the same value, so whichever of them the game picks leads to the
    // chosen server.
    settings.prodServer = settings.qaServer = settings.develServer = url;
    Globals::applySettings(settings);

    ApplicationOptions appOptions{.width = options.width, .height = options.height};
    if (!options.language.empty()) appOptions.capabilities.language = options.language;
    Application& application = Application::create(appOptions);
    Window window(application, {.title = "Driftkin", .fullscreen = options.fullscreen, .onFrame = std::move(onFrame)});
    RodeDev::start(application);
    return window.run();
}

}  // namespace driftkin
