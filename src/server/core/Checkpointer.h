#pragma once

#include <SQLiteCpp/SQLiteCpp.h>

#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>

struct sqlite3;

namespace driftkin::server {

/// Copies the pages that commits leave in the database's write-ahead log into the database file, on a thread and a
/// connection of its own. A commit that did it itself, as SQLite does by default, held the server's lock for as long as
/// the disk took to make the pages last: on a busy disk, up to a second in which nobody else was answered.
///
/// The log can only start again from its beginning when every page in it has been copied and nothing is written
/// meanwhile. While commits keep coming, the copies on this thread never quite catch up, so once the log has grown
/// to `kMostFrames` a commit copies the last pages itself, which are few by then.
class Checkpointer {
public:
    /// Pages in the log at which a copy begins, as SQLite's own default.
    static constexpr int kFramesToCopy = 1000;
    /// Pages in the log at which the committing connection copies the rest itself, so that the log starts again.
    static constexpr int kMostFrames = 64 * kFramesToCopy;

    /// `committing` is the connection that writes; it no longer copies pages after each commit by itself.
    Checkpointer(const std::filesystem::path& file, sqlite3* committing);
    Checkpointer(const Checkpointer&) = delete;
    Checkpointer& operator=(const Checkpointer&) = delete;
    ~Checkpointer();

    /// Runs the work between two copies: the thread starts none until the work is done. In a copy of the process that
    /// the work makes (a fork), where the thread does not run, a commit that leaves `kFramesToCopy` pages in the log
    /// copies them itself.
    void holdStill(const std::function<void()>& work);

private:
    static int onCommit(void* self, sqlite3* committing, const char* database, int frames);
    void run();

    sqlite3* m_Committing;
    SQLite::Database m_Copier;
    std::mutex m_Lock;
    std::condition_variable m_Changed;
    /// Told when a copy ends.
    std::condition_variable m_Copied;
    bool m_HasWork = false;
    bool m_Copying = false;
    /// In a copy of the process made by `holdStill`'s work.
    bool m_InACopy = false;
    bool m_Stops = false;
    std::thread m_Thread;
};

}  // namespace driftkin::server
