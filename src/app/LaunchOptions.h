#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace CLI {
class App;
}

namespace driftkin {

/// The exit code of a command line that cannot be understood.
constexpr int kExitBadOption = 2;

/// The game cannot start; the message is meant for the user.
struct LaunchError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// What the command line asks of the game.
struct LaunchOptions {
    static constexpr int kMinSide = 320;
    static constexpr int kMaxSide = 7680;

    /// The player's data, the local server's database among it. Empty for the user's data folder.
    std::filesystem::path dataDir{};
    /// Another game server to play on. Empty for the one inside the process.
    std::string server{};
    int width = 1024;
    int height = 768;
    bool fullscreen = false;
    /// Two letters; empty for the system's language.
    std::string language{};

    /// Fills in what the command line left open.
    void finish();
};

/// Reads "WxH", such as "1280x720". Throws `std::invalid_argument` for anything else.
std::pair<int, int> parseSize(const std::string& text);

void declareLaunchOptions(CLI::App& app, LaunchOptions& options);

}  // namespace driftkin
