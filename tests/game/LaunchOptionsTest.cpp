/*
 * Runs command lines through the declared options and checks the exit code and the values that
 * come out. The helper `parse` folds the errors of CLI11 into a few codes, so that a test can tell
 * playing, refusing and ending early apart. The tests of sizes and of the data folder's default
 * call parseSize and finish directly, without a command line.
 */
#include <CLI/CLI.hpp>

#include "app/LaunchOptions.h"

namespace driftkin {
namespace {

struct Parsed {
    // 0 plays, -1 ends after help or version, and kExitBadOption refuses the command line.
    int exitCode = 0;
    LaunchOptions options;
};

/// Parses as the program does, and gives the exit code that the program would end with, or 0 to play.
Parsed parse(std::vector<std::string> arguments) {
    Parsed parsed;
    CLI::App app("test", "driftkin");
    declareLaunchOptions(app, parsed.options);
    // CLI11 takes a vector of arguments in reverse order and reads it from the back.
    std::ranges::reverse(arguments);
    try {
        app.parse(arguments);
    } catch (const CLI::ParseError& error) {
        std::ostringstream out;
        std::ostringstream err;
        // CLI11 throws for help and version as well, and exit() returns 0 for those. What it
        // prints goes into the two local streams and is dropped.
        parsed.exitCode = app.exit(error, out, err) == 0 ? 0 : kExitBadOption;
        if (parsed.exitCode == 0) parsed.exitCode = -1;  // help or version: the program ends without playing
    }
    return parsed;
}

TEST(LaunchOptions, TakesEveryOption) {
    const Parsed parsed = parse({"--data-dir", "/tmp/d", "--server", "http://127.0.0.1:9000/", "--size", "1280x720",
                                 "--fullscreen", "--language", "fr"});
    ASSERT_EQ(parsed.exitCode, 0);
    EXPECT_EQ(parsed.options.dataDir, "/tmp/d");
    EXPECT_EQ(parsed.options.server, "http://127.0.0.1:9000/");
    EXPECT_EQ(parsed.options.width, 1280);
    EXPECT_EQ(parsed.options.height, 720);
    EXPECT_TRUE(parsed.options.fullscreen);
    EXPECT_EQ(parsed.options.language, "fr");
}

TEST(LaunchOptions, DefaultsPlayOnTheOwnServerAtTheDesignSize) {
    const Parsed parsed = parse({});
    ASSERT_EQ(parsed.exitCode, 0);
    EXPECT_TRUE(parsed.options.server.empty());
    EXPECT_EQ(parsed.options.width, 1024);
    EXPECT_EQ(parsed.options.height, 768);
    EXPECT_FALSE(parsed.options.fullscreen);
}

TEST(LaunchOptions, HelpAndVersionEndWithoutPlaying) {
    EXPECT_EQ(parse({"--help"}).exitCode, -1);
    EXPECT_EQ(parse({"--version"}).exitCode, -1);
}

TEST(LaunchOptions, RefusesWhatItCannotUseWithCodeTwo) {
    // Sizes fail for a missing half, a side out of range or a sign; servers for another scheme or
    // none; languages for a full word or capitals. `--data-dir` lacks its value, and `extra`
    // belongs to no option.
    const std::vector<std::vector<std::string>> refused = {
        {"--bogus"},
        {"--size", "1280"},
        {"--size", "1280x"},
        {"--size", "100x100"},
        {"--size", "99999x720"},
        {"--size", "-1280x720"},
        {"--server", "ftp://example"},
        {"--server", "127.0.0.1:8470"},
        {"--language", "french"},
        {"--language", "FR"},
        {"--data-dir"},
        {"extra"},
    };
    for (const auto& arguments : refused) {
        EXPECT_EQ(parse(arguments).exitCode, kExitBadOption) << arguments.front() << " " << arguments.back();
    }
}

TEST(LaunchOptions, SizesAreReadAsWidthByHeight) {
    // The limits themselves are allowed: 320 passes as a height and 319 does not, 7680 passes as a
    // width and 7681 does not.
    EXPECT_EQ(parseSize("320x320"), std::pair(320, 320));
    EXPECT_EQ(parseSize("7680x4320"), std::pair(7680, 4320));
    for (const char* bad : {"", "x", "320x319", "7681x720", "1024*768", "1024x768x2", " 1024x768"}) {
        EXPECT_THROW(parseSize(bad), std::invalid_argument) << bad;
    }
}

TEST(LaunchOptions, WithoutADataFolderItTakesTheUsersOne) {
    LaunchOptions options;
    // finish() fills in the folder only where none was given, as the second case shows.
    options.finish();
    EXPECT_FALSE(options.dataDir.empty());
    LaunchOptions given{.dataDir = "/tmp/given"};
    given.finish();
    EXPECT_EQ(given.dataDir, "/tmp/given");
}

}  // namespace
}  // namespace driftkin
