#pragma once

#include <filesystem>

namespace driftkin::server {

/// Keeps a second server off a data folder. The system releases it however the process ends.
class FolderLock {
public:
    /// Creates a missing folder, for its owner alone. Throws `StartError`.
    explicit FolderLock(const std::filesystem::path& folder);
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

private:
    int m_Descriptor = -1;
};

}  // namespace driftkin::server
