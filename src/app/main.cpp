// driftkin: the game on the desktop, with its own game server inside the process unless another is named.

#include <CLI/CLI.hpp>

#include <fstream>

#include "app/LaunchOptions.h"
#include "app/Play.h"
#include "platform/desktop/Window.h"

namespace {

using namespace driftkin;

/// The benchmarks name a file in DRIFTKIN_FRAME_TIMES that gets a line for each frame: its time in microseconds, 1
/// when it drew a picture, the wall clock in microseconds since 1970 when it ended, to find the frame that followed a
/// tap, and the microseconds of it that came before drawing.
FrameHook frameLog() {
    const char* path = std::getenv("DRIFTKIN_FRAME_TIMES");
    if (!path || !*path) return nullptr;
    auto file = std::make_shared<std::ofstream>(path);
    if (!*file) throw LaunchError(fmt::format("Cannot write the frame times to {}", path));
    return [file](const FrameTimes& frame) {
        const auto ended =
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch());
        *file << frame.total.count() << ' ' << frame.drawn << ' ' << ended.count() << ' ' << frame.work.count() << '\n'
              << std::flush;
    };
}

}  // namespace

int main(int argc, char** argv) {
    LaunchOptions options;
    CLI::App app("Driftkin, a game of beasts and floating islands", "driftkin");
    declareLaunchOptions(app, options);
    try {
        app.parse(argc, argv);
        options.finish();
        return playGame(options, frameLog());
    } catch (const CLI::ParseError& error) {
        return app.exit(error) == 0 ? EXIT_SUCCESS : kExitBadOption;
    } catch (const LaunchError& error) {
        fmt::print(stderr, "driftkin: {}\n", error.what());
        return EXIT_FAILURE;
    } catch (const std::exception& error) {
        // Only what fails before the game runs, or after it, comes here: in play the uncaught-error handler takes it.
        fmt::print(stderr, "driftkin: {}\n", error.what());
        return EXIT_FAILURE;
    } catch (...) {
        fmt::print(stderr, "driftkin: an exception that is not an error\n");
        return EXIT_FAILURE;
    }
}
