/*
 * Reads, writes and removes files, and finds the application and storage folders. Reads and writes
 * go through `OpenFile`, which owns a descriptor for the length of one operation. Files are
 * replaced by writing a draft beside the target, syncing it, renaming it over the target and
 * syncing the folder. Most failures become an `IoError` that names the action, the path and the
 * reason. The two folder overrides are shared, unguarded state.
 */
#include "platform/io/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <filesystem>

#include "platform/core/Core.h"
#include "platform/core/Random.h"

namespace driftkin {
namespace {

namespace fs = std::filesystem;

// 1 GiB, tested before the buffer is allocated.
constexpr std::uint64_t kMaxReadSize = std::uint64_t{1} << 30;
/// The storage holds the device's identity, so other users may not read it.
constexpr mode_t kOwnerOnly = 0600;
constexpr std::size_t kUniqueNameDigits = 16;

// Empty means not set, and the default is then worked out again at each request.
std::string s_ApplicationDirectory;
std::string s_StorageDirectory;

[[noreturn]] void fail(const char* action, const std::string& path, const std::string& reason) {
    throw IoError(fmt::format("Cannot {} {}: {}", action, path, reason));
}

// Must come straight after the failed call, before anything else can change `errno`.
[[noreturn]] void failWithErrno(const char* action, const std::string& path) {
    fail(action, path, std::generic_category().message(errno));
}

/// An open regular file.
class OpenFile {
public:
    // `O_NONBLOCK` keeps the opening of a pipe from waiting for its other end; `size()` then
    // refuses it as not a regular file. The mode matters only when the flags create the file. If
    // this throws, the destructor does not run, so no invalid descriptor is closed.
    OpenFile(const std::string& path, int flags)
        : m_Path(path), m_Descriptor(open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK, kOwnerOnly)) {
        if (m_Descriptor < 0) failWithErrno("open", path);
    }
    // A copy would close the same descriptor a second time.
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    ~OpenFile() { close(m_Descriptor); }

    std::uint64_t size() const {
        struct stat status{};
        if (fstat(m_Descriptor, &status) != 0) failWithErrno("read", m_Path);
        if (!S_ISREG(status.st_mode)) fail("read", m_Path, "not a file");
        return status.st_size;
    }

    Bytes read(std::uint64_t position, std::uint64_t length) const {
        const std::uint64_t total = size();
        // Subtracting avoids the overflow that `position + length` could have. In a file of 10
        // bytes, position 8 with length 3 fails because 3 > 2.
        if (position > total || length > total - position) fail("read", m_Path, "the range passes the end");
        if (length > kMaxReadSize) fail("read", m_Path, "too large");
        Bytes bytes(length);
        for (std::size_t done = 0; done < length;) {
            // `pread` may give fewer bytes than asked, so the loop goes on from `done`. A count of
            // 0 means that the file shrank after `size()`, and an interrupted call is tried again.
            const ssize_t count = pread(m_Descriptor, &bytes[done], length - done, static_cast<off_t>(position + done));
            if (count == 0) fail("read", m_Path, "it became shorter");
            if (count < 0 && errno != EINTR) failWithErrno("read", m_Path);
            if (count > 0) done += count;
        }
        return bytes;
    }

    // Writes may also be partial, so the span shrinks by what was taken. Returning means that the
    // data has been synced, not merely handed to the system.
    void writeDurably(std::span<const std::uint8_t> bytes) const {
        while (!bytes.empty()) {
            const ssize_t count = write(m_Descriptor, bytes.data(), bytes.size());
            if (count < 0 && errno != EINTR) failWithErrno("write", m_Path);
            if (count > 0) bytes = bytes.subspan(count);
        }
        if (fdatasync(m_Descriptor) != 0) failWithErrno("write", m_Path);
    }

private:
    std::string m_Path;
    int m_Descriptor;
};

// `path` is the file being written and serves only the error message.
void syncFolder(const fs::path& folder, const std::string& path) {
    const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) failWithErrno("write", path);
    const int synced = fsync(descriptor);
    // Saved because `close` may overwrite it.
    const int error = errno;
    close(descriptor);
    // Some file systems have no way to sync a folder, and keep its names by themselves.
    if (synced != 0 && error != EINVAL) {
        errno = error;
        failWithErrno("write", path);
    }
}

// A variable that is unset and one that is empty look the same to the callers.
std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string defaultApplicationDirectory() {
    if (auto path = environment("DRIFTKIN_APP_DIR"); !path.empty()) return path;
    std::error_code ignored;
    // Goes up from the program's folder: /opt/x/bin/program gives /opt/x/app. If the link cannot
    // be read, the result is the relative path "app".
    return fs::read_symlink("/proc/self/exe", ignored).parent_path().parent_path() / "app";
}

std::string defaultStorageDirectory() {
    if (auto path = environment("DRIFTKIN_STORAGE_DIR"); !path.empty()) return path;
    if (const auto data = environment("XDG_DATA_HOME"); !data.empty()) return data + "/driftkin";
    if (const auto home = environment("HOME"); !home.empty()) return home + "/.local/share/driftkin";
    throw IoError("Cannot find a storage folder: set HOME or DRIFTKIN_STORAGE_DIR");
}

std::string inside(const std::string& folder, const std::string& relativePath) {
    if (!Files::staysInside(relativePath)) fail("use", relativePath, "it leads out of " + folder);
    return folder + '/' + relativePath;
}

}  // namespace

std::string Files::applicationDirectory() {
    return s_ApplicationDirectory.empty() ? defaultApplicationDirectory() : s_ApplicationDirectory;
}

void Files::setApplicationDirectory(const std::string& path) {
    s_ApplicationDirectory = path;
}

std::string Files::storageDirectory() {
    return s_StorageDirectory.empty() ? defaultStorageDirectory() : s_StorageDirectory;
}

void Files::setStorageDirectory(const std::string& path) {
    s_StorageDirectory = path;
}

std::string Files::inApplication(const std::string& relativePath) {
    return inside(applicationDirectory(), relativePath);
}

std::string Files::inStorage(const std::string& relativePath) {
    return inside(storageDirectory(), relativePath);
}

// Compares text only and never looks at the disk. The added slashes make ".." match only as a
// whole component: "a/.." is refused, "a..b" passes. A zero character is refused because C
// functions would end the path there.
bool Files::staysInside(const std::string& relativePath) {
    if (relativePath.starts_with('/') || relativePath.find('\0') != std::string::npos) return false;
    return ('/' + relativePath + '/').find("/../") == std::string::npos;
}

std::string Files::nameOf(const std::string& path) {
    return fs::path(path).filename();
}

// An error while looking counts as absent.
bool Files::exists(const std::string& path) {
    std::error_code ignored;
    return fs::exists(path, ignored);
}

std::uint64_t Files::size(const std::string& path) {
    return OpenFile(path, O_RDONLY).size();
}

Bytes Files::read(const std::string& path) {
    const OpenFile file(path, O_RDONLY);
    // Size and bytes come from one descriptor, so a `write` that replaces the file in between
    // cannot mix two versions.
    return file.read(0, file.size());
}

std::string Files::readText(const std::string& path) {
    const Bytes bytes = read(path);
    return {bytes.begin(), bytes.end()};
}

Bytes Files::readRange(const std::string& path, std::uint64_t position, std::uint64_t length) {
    return OpenFile(path, O_RDONLY).read(position, length);
}

void Files::write(const std::string& path, std::span<const std::uint8_t> bytes) {
    const fs::path folder = fs::path(path).parent_path();
    if (!folder.empty()) createDirectory(folder);
    // The draft shares the target's folder because a rename cannot cross file systems.
    const std::string draft = folder / (".draft-" + Random::secretHex(kUniqueNameDigits));
    try {
        // `O_EXCL` fails rather than reuse an existing file. The temporary `OpenFile` is closed at
        // the end of this statement, before the rename, and readers of `path` see the old content
        // or the new, never a part.
        OpenFile(draft, O_WRONLY | O_CREAT | O_EXCL).writeDurably(bytes);
        if (rename(draft.c_str(), path.c_str()) != 0) failWithErrno("write", path);
        // The new name lives in the folder: until the folder is on the disk, a power cut can take the file away.
        syncFolder(folder.empty() ? fs::path(".") : folder, path);
    } catch (const IoError&) {
        // If only the folder sync failed, the draft has already been renamed: this finds nothing
        // to delete, and the new file stays under `path` although the caller gets an error.
        unlink(draft.c_str());
        throw;
    }
}

void Files::writeText(const std::string& path, std::string_view text) {
    write(path, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

// The mark sits on the file itself, so it has to be set again after `write` puts a new file in its
// place. Failure is not reported.
void Files::excludeFromBackup(const std::string& path) {
    constexpr std::string_view kNo = "false";
    setxattr(path.c_str(), "user.xdg.robots.backup", kNo.data(), kNo.size(), 0);
}

std::string Files::createTemporary() {
    std::error_code error;
    const std::string path = fs::temp_directory_path(error) / ("driftkin-" + Random::secretHex(kUniqueNameDigits));
    // Tested before anything is created, as the path is not usable without a temporary folder.
    if (error) fail("create", "a temporary file", error.message());
    // Creates the file empty and closes it on return; deleting it is left to the caller.
    const OpenFile created(path, O_WRONLY | O_CREAT | O_EXCL);
    return path;
}

// Creates missing parents as well, and a folder that exists already is no error.
void Files::createDirectory(const std::string& path) {
    std::error_code error;
    fs::create_directories(path, error);
    if (error) fail("create", path, error.message());
}

// A missing file is an error here, whereas `removeDirectory` accepts a missing folder.
void Files::remove(const std::string& path) {
    if (unlink(path.c_str()) != 0) failWithErrno("delete", path);
}

void Files::removeDirectory(const std::string& path) {
    std::error_code error;
    fs::remove_all(path, error);
    if (error) fail("delete", path, error.message());
}

}  // namespace driftkin
