/*
 * Declares the command line's options and turns their texts into `LaunchOptions`. CLI11 runs each
 * option's check while it parses, then stores the value. `finish` must come after the parse, since
 * it fills in the data folder only when the parse left it empty.
 */
#include "app/LaunchOptions.h"

#include <CLI/CLI.hpp>

#include "platform/io/Files.h"

namespace driftkin {
namespace {

constexpr std::size_t kLanguageCodeLength = 2;

// A CLI11 check gives an empty string for a good value and the message for a bad one, so the
// exception of `parseSize` becomes text here.
std::string checkSize(const std::string& text) {
    try {
        parseSize(text);
        return {};
    } catch (const std::invalid_argument& error) {
        return error.what();
    }
}

std::string checkServer(const std::string& url) {
    if (url.starts_with("http://") || url.starts_with("https://")) return {};
    return "The server must be an address that starts with http:// or https://";
}

std::string checkLanguage(const std::string& code) {
    // `all_of` is true for an empty text, so it is the length test that refuses one.
    const bool letters = std::ranges::all_of(code, [](char c) { return c >= 'a' && c <= 'z'; });
    if (code.size() == kLanguageCodeLength && letters) return {};
    return "The language must be two small letters, such as en or fr";
}

}  // namespace

std::pair<int, int> parseSize(const std::string& text) {
    const std::size_t x = text.find('x');
    const auto side = [&](const std::string& part) {
        // At most five digits reach `std::stoi`, so it cannot overflow. Signs and spaces are
        // refused as well.
        if (part.empty() || part.size() > 5 || !std::ranges::all_of(part, [](char c) { return c >= '0' && c <= '9'; }))
            throw std::invalid_argument("The size must be WIDTHxHEIGHT, such as 1280x720");
        const int value = std::stoi(part);
        if (value < LaunchOptions::kMinSide || value > LaunchOptions::kMaxSide) {
            throw std::invalid_argument(fmt::format("Each side of the size must lie between {} and {}",
                                                    LaunchOptions::kMinSide, LaunchOptions::kMaxSide));
        }
        return value;
    };
    if (x == std::string::npos) throw std::invalid_argument("The size must be WIDTHxHEIGHT, such as 1280x720");
    // Splits at the first x: "1280x720" gives 1280 and 720, while "1280x720x2" leaves "720x2" as
    // the second side, which fails the digit test.
    return {side(text.substr(0, x)), side(text.substr(x + 1))};
}

void LaunchOptions::finish() {
    if (dataDir.empty()) dataDir = Files::storageDirectory();
}

// The callback and the bound fields refer to `options`, so it must outlive the parsing of `app`.
void declareLaunchOptions(CLI::App& app, LaunchOptions& options) {
    app.set_version_flag("--version", std::string("driftkin ") + DRIFTKIN_VERSION);
    app.add_option("--data-dir", options.dataDir, "The folder of the player's data (the user's data folder if absent)");
    app.add_option("--server", options.server, "Play on this game server in place of the one inside the game")
        ->check(checkServer);
    app.add_option_function<std::string>(
           "--size", [&options](const std::string& text) { std::tie(options.width, options.height) = parseSize(text); },
           "The size of the picture, such as 1280x720")
        ->check(checkSize);
    app.add_flag("--fullscreen", options.fullscreen, "Start in full screen");
    app.add_option("--language", options.language, "The language of the texts, such as en or fr")->check(checkLanguage);
}

}  // namespace driftkin
