// The game started on a data folder that it cannot write to says so and why, ends, and changes nothing there.

#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "platform/codec/Md5.h"
#include "platform/io/Files.h"
#include "server/GameServer.h"
#include "support/TempFolder.h"
#include "support/game/ContentFolder.h"

namespace driftkin::test {
namespace {

namespace fs = std::filesystem;

/// Every file below the folder, with the digest of what it holds.
std::map<std::string, std::string> contentsOf(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), folder).string()] = md5Hex(Files::read(entry.path().string()));
    }
    return files;
}

/// Runs the game on the folder and gives its exit status and what it wrote.
std::pair<int, std::string> playOn(const fs::path& folder) {
    const std::string command =
        fmt::format("'{}/bin/driftkin' --data-dir '{}' 2>&1", DRIFTKIN_BINARY_DIR, folder.string());
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) throw std::runtime_error("the game cannot be started");
    std::string output;
    std::array<char, 256> buffer{};
    while (const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), pipe)) output.append(buffer.data(), got);
    const int status = ::pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

/// Makes the folder read-only for this process: a read-only view of it for an administrator, whom file permissions
/// do not stop, and the permissions for anyone else. Gives false where neither can be done.
bool makeReadOnly(const fs::path& folder) {
    if (::geteuid() != 0) {
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::remove);
        }
        fs::permissions(folder, fs::perms::owner_write, fs::perm_options::remove);
        return true;
    }
    return ::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
           ::mount(nullptr, folder.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

void makeWritable(const fs::path& folder) {
    if (::geteuid() == 0) {
        ::umount(folder.c_str());
        return;
    }
    fs::permissions(folder, fs::perms::owner_write, fs::perm_options::add);
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add);
    }
}

TEST(ReadOnlyFolder, TheGameSaysWhyItCannotStartAndChangesNothing) {
    TempFolder storage;
    const fs::path data = storage.path() / "data";
    // An earlier game left its save and its files here.
    fs::create_directories(data);
    {
        const server::GameServer earlier({.dataDir = data / "server", .appDir = packedContentFolder()});
    }
    std::ofstream(data / "userGuid") << "an earlier device id";
    const auto before = contentsOf(data);
    if (!makeReadOnly(data)) GTEST_SKIP() << "the folder cannot be made read-only here";

    const auto [status, output] = playOn(data);
    const auto after = contentsOf(data);
    makeWritable(data);

    EXPECT_EQ(status, EXIT_FAILURE);
    EXPECT_THAT(output, testing::HasSubstr("Cannot use the data folder " + data.string() + ": "));
    EXPECT_THAT(output,
                testing::AnyOf(testing::HasSubstr("Read-only file system"), testing::HasSubstr("Permission denied")));
    EXPECT_EQ(after, before);
}

}  // namespace
}  // namespace driftkin::test
