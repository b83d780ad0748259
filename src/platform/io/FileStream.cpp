#include "platform/io/FileStream.h"

#include "platform/core/RunLoop.h"
#include "platform/io/Files.h"

namespace driftkin {

void FileStream::openAsync(const std::string& path) {
    close();
    // The files are small and local. Reading them in the next turn, not on a thread, keeps their order repeatable.
    RunLoop::post(completion(this, &FileStream::read, path, m_Ticket));
}

void FileStream::close() {
    ++m_Ticket;
    m_Data = {};
}

void FileStream::read(const std::string& path, int ticket) {
    if (ticket != m_Ticket) return;
    try {
        m_Data = Files::read(path);
    } catch (const IoError& error) {
        dispatchEvent(IoErrorEvent(error.what()));
        return;
    }
    dispatchEventWith(kEventComplete);
}

}  // namespace driftkin
