#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace driftkin::test {

/// The program driftkin-server, started on a folder and a free loopback port, as an operator starts it.
class ServerProcess {
public:
    /// Returns once the program says where it listens. Throws when it ends first.
    explicit ServerProcess(const std::filesystem::path& dataDir, std::vector<std::string> extraOptions = {});
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;
    /// Kills the program if it still runs.
    ~ServerProcess();

    /// Such as "http://127.0.0.1:40123/".
    const std::string& url() const { return m_Url; }
    pid_t pid() const { return m_Pid; }

    /// Sends the signal and waits for the end; gives the exit code, or 128 plus the signal that ended it.
    int stop(int signal);

private:
    pid_t m_Pid = -1;
    std::string m_Url;
};

}  // namespace driftkin::test
