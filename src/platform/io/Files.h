#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace driftkin {

/// A file operation that failed; the message names the file and the reason.
class IoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The program's two folders, and synchronous work on files. Whatever fails throws `IoError`.
class Files {
public:
    // Folders

    /// The packed content, read-only: $DRIFTKIN_APP_DIR, else "app" beside the program's "bin" folder.
    static std::string applicationDirectory();
    static void setApplicationDirectory(const std::string& path);
    /// What the game keeps between runs: $DRIFTKIN_STORAGE_DIR, else "driftkin" in the user's data folder.
    static std::string storageDirectory();
    static void setStorageDirectory(const std::string& path);

    /// The full path of something in the folder. A path that would lead out of the folder is refused.
    static std::string inApplication(const std::string& relativePath);
    static std::string inStorage(const std::string& relativePath);
    /// Whether the two above accept the path.
    static bool staysInside(const std::string& relativePath);
    /// The last component.
    static std::string nameOf(const std::string& path);

    // Reading

    static bool exists(const std::string& path);
    static std::uint64_t size(const std::string& path);
    static std::vector<std::uint8_t> read(const std::string& path);
    static std::string readText(const std::string& path);
    /// The whole range must lie in the file.
    static std::vector<std::uint8_t> readRange(const std::string& path, std::uint64_t position, std::uint64_t length);

    // Writing

    /// Creates missing folders. After a crash the file holds all of the old content or all of the new.
    static void write(const std::string& path, std::span<const std::uint8_t> bytes);
    static void writeText(const std::string& path, std::string_view text);
    /// Asks backup tools to pass the file over, where the file system can say so. Never fails.
    static void excludeFromBackup(const std::string& path);
    /// Makes an empty file with a new name in the system's temporary folder.
    static std::string createTemporary();
    static void createDirectory(const std::string& path);
    /// The file must exist.
    static void remove(const std::string& path);
    /// With all that it holds; a missing folder is no error.
    static void removeDirectory(const std::string& path);
};

}  // namespace driftkin
