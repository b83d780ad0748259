#include "server/core/Checkpointer.h"

#include <sqlite3.h>
#include <unistd.h>

namespace driftkin::server {
namespace {

/// Gathers the pages of the commits that follow a copy into the next one, rather than copying after each commit.
constexpr auto kPause = std::chrono::milliseconds(50);

}  // namespace

Checkpointer::Checkpointer(const std::filesystem::path& file, sqlite3* committing)
    : m_Committing(committing), m_Copier(file.string(), SQLite::OPEN_READWRITE) {
    // A connection takes up the log only once it has read the database.
    m_Copier.exec("PRAGMA journal_mode = WAL");
    sqlite3_wal_hook(committing, &Checkpointer::onCommit, this);
    m_Thread = std::thread([this] { run(); });
}

Checkpointer::~Checkpointer() {
    {
        const std::scoped_lock hold(m_Lock);
        m_Stops = true;
    }
    m_Changed.notify_all();
    m_Thread.join();
    sqlite3_wal_hook(m_Committing, nullptr, nullptr);
}

int Checkpointer::onCommit(void* self, sqlite3* committing, const char* database, int frames) {
    auto& checkpointer = *static_cast<Checkpointer*>(self);
    if (frames >= kMostFrames || (checkpointer.m_InACopy && frames >= kFramesToCopy)) {
        // Gives way at once when the thread is copying; the next commit tries again.
        sqlite3_wal_checkpoint_v2(committing, database, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    } else if (frames >= kFramesToCopy) {
        {
            const std::scoped_lock hold(checkpointer.m_Lock);
            checkpointer.m_HasWork = true;
        }
        checkpointer.m_Changed.notify_one();
    }
    return SQLITE_OK;
}

void Checkpointer::holdStill(const std::function<void()>& work) {
    std::unique_lock hold(m_Lock);
    m_Copied.wait(hold, [&] { return !m_Copying; });
    const pid_t process = ::getpid();
    work();
    // A copy of the process that the work made has no copying thread: its commits must not wake one.
    if (::getpid() != process) m_InACopy = true;
}

void Checkpointer::run() {
    std::unique_lock hold(m_Lock);
    while (true) {
        m_Changed.wait(hold, [&] { return m_HasWork || m_Stops; });
        if (m_Stops) return;
        m_HasWork = false;
        m_Copying = true;
        hold.unlock();
        // What cannot be copied now, because a reader still needs the log, is copied by a later pass.
        sqlite3_wal_checkpoint_v2(m_Copier.getHandle(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        hold.lock();
        m_Copying = false;
        m_Copied.notify_all();
        m_Changed.wait_for(hold, kPause, [&] { return m_Stops; });
    }
}

}  // namespace driftkin::server
