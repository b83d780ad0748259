#include "platform/core/Log.h"

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <thread>

#include "platform/core/Core.h"

namespace driftkin {
namespace {

constexpr int kCopies = 300;
/// Real seconds that a copy may take for one line, on a machine busy with other tests.
constexpr unsigned kCopyPatienceSeconds = 20;

// A copy of the process (a fork) made while another thread writes a line still writes its own.
TEST(Log, ACopyOfTheProcessWritesItsLinesWhileAnotherThreadWasWritingOne) {
    std::atomic<int> lines = 0;
    Log::setSink([&lines](const std::string&) {
        ++lines;
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    });
    std::atomic<bool> stops = false;
    std::thread writer([&] {
        while (!stops) Log::line("from another thread");
    });
    std::vector<int> hung;
    for (int copy = 0; copy < kCopies && hung.empty(); ++copy) {
        const pid_t child = ::fork();
        if (child < 0) break;
        if (child == 0) {
            ::alarm(kCopyPatienceSeconds);
            Log::line("from the copy");
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) hung.push_back(copy);
    }
    stops = true;
    writer.join();
    Log::setSink(nullptr);
    EXPECT_THAT(hung, testing::IsEmpty()) << "copies whose line never came";
    EXPECT_GT(lines.load(), 0);
}

}  // namespace
}  // namespace driftkin
