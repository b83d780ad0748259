/*
 * Runs the server binary as a child process, takes its address from the first line it prints, and
 * ends it by signal, at the latest on destruction.
 */
#include "support/ServerProcess.h"

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <stdexcept>

namespace driftkin::test {
namespace {

constexpr char kReadyLine[] = "listening on ";
constexpr int kSignalExitBase = 128;

}  // namespace

ServerProcess::ServerProcess(const std::filesystem::path& dataDir, std::vector<std::string> extraOptions) {
    std::vector<std::string> arguments{DRIFTKIN_BINARY_DIR "/bin/driftkin-server", "--data-dir", dataDir.string(),
                                       "--port", "0"};
    arguments.insert(arguments.end(), extraOptions.begin(), extraOptions.end());
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) throw std::runtime_error("no pipe");
    m_Pid = fork();
    if (m_Pid == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        std::vector<char*> argv;
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached only when execv fails; _exit skips the exit handlers and buffered output copied
        // from the parent.
        _exit(kSignalExitBase - 1);
    }
    // While this end stayed open, a child that died silently would leave fgets waiting for ever.
    close(pipeEnds[1]);
    FILE* output = fdopen(pipeEnds[0], "r");
    char line[256] = {};
    const bool hasLine = output && fgets(line, sizeof line, output) != nullptr;
    if (output) fclose(output);
    const std::string text = hasLine ? line : "";
    if (!text.starts_with(kReadyLine)) {
        // A throwing constructor gets no destructor call, so the child is ended and reaped here.
        stop(SIGKILL);
        throw std::runtime_error("driftkin-server did not start: " + text);
    }
    m_Url = text.substr(std::string_view(kReadyLine).size());
    while (!m_Url.empty() && std::isspace(static_cast<unsigned char>(m_Url.back()))) m_Url.pop_back();
}

ServerProcess::~ServerProcess() {
    if (m_Pid > 0) stop(SIGKILL);
}

int ServerProcess::stop(int signal) {
    // A repeated call ends here, so kill never receives -1, which addresses every process it may
    // signal.
    if (m_Pid <= 0) return -1;
    kill(m_Pid, signal);
    int status = 0;
    waitpid(m_Pid, &status, 0);
    m_Pid = -1;
    // As in a shell, death by SIGKILL (9) gives 137.
    return WIFSIGNALED(status) ? kSignalExitBase + WTERMSIG(status) : WEXITSTATUS(status);
}

}  // namespace driftkin::test
