/*
 * Takes an exclusive `flock` on a file in the data folder and keeps its descriptor open as long as
 * the object lives, since closing it gives the lock up. Failures on the way are thrown as a
 * `StartError` that names the folder.
 */
#include "server/core/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstring>

#include "server/ServerOptions.h"

namespace driftkin::server {
namespace {

constexpr char kLockFile[] = "server.lock";

}  // namespace

FolderLock::FolderLock(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    const auto unusable = [&](const std::string& reason) {
        return StartError(fmt::format("Cannot use the data folder \"{}\": {}", folder.string(), reason));
    };

    std::error_code error;
    // `create_directories` gives true only when it made the folder, so one that was there keeps
    // its permissions.
    if (fs::create_directories(folder, error)) fs::permissions(folder, fs::perms::owner_all, error);
    if (error) throw unusable(error.message());

    m_Descriptor = open((folder / kLockFile).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (m_Descriptor < 0) throw unusable(std::strerror(errno));
    if (flock(m_Descriptor, LOCK_EX | LOCK_NB) == 0) return;

    // Saved first, because `close` may overwrite `errno`. The destructor does not run after a
    // constructor throws, so the descriptor is closed here.
    const int reason = errno;
    close(m_Descriptor);
    throw unusable(reason == EWOULDBLOCK ? "another Driftkin is already running on it." : std::strerror(reason));
}

FolderLock::~FolderLock() {
    close(m_Descriptor);
}

}  // namespace driftkin::server
