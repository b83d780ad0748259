#pragma once

#include <filesystem>

namespace driftkin {

/// Holds the player's data folder for one game at a time, until it is destroyed or the process ends.
class DataFolderLock {
public:
    static constexpr char kLockFileName[] = ".driftkin.lock";

    /// Creates the folder if it is missing. Throws `LaunchError` when another game holds it.
    explicit DataFolderLock(const std::filesystem::path& folder);
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;
    ~DataFolderLock();

private:
    int m_Descriptor = -1;
};

}  // namespace driftkin
