// The entry of every test program. Each test gets a process of its own, so that no static state passes between tests.

#include <fnmatch.h>
#include <gmock/gmock.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <stdexcept>

#include "platform/core/Clock.h"
#include "platform/core/Core.h"
#include "platform/core/Random.h"
#include "support/TempFolder.h"

namespace {

/// Monday 5 January 2026, 12:00 UTC.
constexpr std::int64_t kStartOfTime = 1767614400000;

bool matchesAny(const std::string& patterns, const std::string& name) {
    std::istringstream list(patterns);
    for (std::string pattern; std::getline(list, pattern, ':');) {
        if (fnmatch(pattern.c_str(), name.c_str(), 0) == 0) return true;
    }
    return false;
}

std::vector<std::string> selectedTests() {
    const std::string filter = GTEST_FLAG_GET(filter);
    const auto minus = filter.find('-');
    const std::string wanted = minus == 0 ? "*" : filter.substr(0, minus);
    const std::string unwanted = minus == std::string::npos ? "" : filter.substr(minus + 1);

    std::vector<std::string> names;
    const auto& tests = *testing::UnitTest::GetInstance();
    for (int s = 0; s < tests.total_test_suite_count(); ++s) {
        const auto& suite = *tests.GetTestSuite(s);
        for (int t = 0; t < suite.total_test_count(); ++t) {
            const std::string name = fmt::format("{}.{}", suite.name(), suite.GetTestInfo(t)->name());
            if (matchesAny(wanted, name) && !matchesAny(unwanted, name)) names.push_back(name);
        }
    }
    // A sharded run takes every shard-count-th test from its own index, as the test library would.
    const char* shards = std::getenv("GTEST_TOTAL_SHARDS");
    const char* index = std::getenv("GTEST_SHARD_INDEX");
    if (shards && index && std::atoi(shards) > 1) {
        const int count = std::atoi(shards);
        const int own = std::atoi(index);
        std::vector<std::string> shard;
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (static_cast<int>(i % static_cast<std::size_t>(count)) == own) shard.push_back(names[i]);
        }
        names = std::move(shard);
    }
    // Each test that runs below is the only one of its run, and must not be sharded again.
    unsetenv("GTEST_TOTAL_SHARDS");
    unsetenv("GTEST_SHARD_INDEX");
    return names;
}

/// Gives each test an empty storage folder, and keeps it away from the user's own.
struct OwnStorage : testing::Environment {
    void SetUp() override { setenv("DRIFTKIN_STORAGE_DIR", folder.emplace().path().c_str(), 1); }
    void TearDown() override { folder.reset(); }

    std::optional<driftkin::test::TempFolder> folder;
};

/// Prints nothing but failed expectations.
struct FailurePrinter : testing::EmptyTestEventListener {
    void OnTestPartResult(const testing::TestPartResult& result) override {
        if (!result.failed()) return;
        fmt::print("{}:{}: {}\n", result.file_name() ? result.file_name() : "", result.line_number(), result.message());
        std::fflush(stdout);
    }
};

bool passesInOwnProcess(const std::string& name) {
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        GTEST_FLAG_SET(filter, name);
        auto& listeners = testing::UnitTest::GetInstance()->listeners();
        delete listeners.Release(listeners.default_result_printer());
        listeners.Append(new FailurePrinter);
        std::exit(RUN_ALL_TESTS());
    }
    int status = -1;
    waitpid(child, &status, 0);
    if (status != 0) fmt::print("FAILED {} {}\n", name, WIFSIGNALED(status) ? strsignal(WTERMSIG(status)) : "");
    return status == 0;
}

/// The seed of the random source: 1, unless DRIFTKIN_TEST_SEED names another, to try the game over many seeds.
std::uint64_t randomSeed() {
    const char* text = std::getenv("DRIFTKIN_TEST_SEED");
    if (!text || !*text) return 1;
    char* end = nullptr;
    const unsigned long long seed = std::strtoull(text, &end, 10);
    if (*end != '\0') throw std::invalid_argument(fmt::format("DRIFTKIN_TEST_SEED is not a number: {}", text));
    return seed;
}

}  // namespace

// Libraries stay loaded, so that the leak sanitizer can tell a graphics driver's leaks from ours.
extern "C" int dlclose(void*) {
    return 0;
}

int main(int argc, char** argv) {
    // Every symbol is bound as the program loads, not at its first call. A test that copies its process (a fork)
    // beside threads of the server may catch one of them binding a symbol; a thread that the copy starts on that
    // thread's stack then seems to be inside the binding for ever, and the copy's next dlopen waits for it to leave.
    if (!std::getenv("LD_BIND_NOW")) {
        setenv("LD_BIND_NOW", "1", 1);
        execv("/proc/self/exe", argv);
    }
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("TZ", "UTC", 1);
    driftkin::Clock::useVirtualTime(kStartOfTime);
    driftkin::Random::seed(randomSeed());
    testing::InitGoogleMock(&argc, argv);
    testing::AddGlobalTestEnvironment(new OwnStorage);

    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
    const auto names = selectedTests();
    if (names.size() <= 1) {
        GTEST_FLAG_SET(filter, names.empty() ? "-*" : names.front());
        return RUN_ALL_TESTS();
    }
    const auto passed = std::ranges::count_if(names, passesInOwnProcess);
    fmt::print("{} passed, {} failed\n", passed, std::ssize(names) - passed);
    return passed == std::ssize(names) ? EXIT_SUCCESS : EXIT_FAILURE;
}
