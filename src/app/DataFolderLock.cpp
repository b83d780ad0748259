/*
 * Keeps two games off the same data folder with `flock` on a file inside it. The constructor takes
 * the lock or throws, and the destructor gives it up by closing the descriptor.
 */
#include "app/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "app/LaunchOptions.h"

namespace driftkin {
namespace {

constexpr mode_t kOwnerOnly = 0600;

}  // namespace

DataFolderLock::DataFolderLock(const std::filesystem::path& folder) {
    std::error_code error;
    // A failure here is not reported at once: the `open` below then fails too and gives the
    // reason.
    std::filesystem::create_directories(folder, error);
    const std::filesystem::path path = folder / kLockFileName;
    m_Descriptor = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, kOwnerOnly);
    if (m_Descriptor < 0) {
        throw LaunchError(fmt::format("Cannot use the data folder {}: {}", folder.string(), std::strerror(errno)));
    }
    if (flock(m_Descriptor, LOCK_EX | LOCK_NB) != 0) {
        // The destructor does not run when the constructor throws, so the descriptor must be
        // closed here.
        close(m_Descriptor);
        throw LaunchError(fmt::format("Another game is already running on the data folder {}", folder.string()));
    }
}

DataFolderLock::~DataFolderLock() {
    close(m_Descriptor);
}

}  // namespace driftkin
