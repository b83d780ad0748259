#pragma once

#include "platform/io/IoEvents.h"

namespace driftkin {

/// Reads a whole file without making the caller wait, then sends "complete" or an `IoErrorEvent` between frames.
/// It keeps itself alive until then.
class FileStream : public EventDispatcher {
public:
    static constexpr char kEventComplete[] = "complete";

    /// Abandons an earlier read.
    void openAsync(const std::string& path);
    /// No event follows, and the bytes are dropped.
    void close();

    const Bytes& data() const { return m_Data; }
    Bytes takeData() { return std::exchange(m_Data, {}); }

private:
    void read(const std::string& path, int ticket);

    Bytes m_Data;
    /// Tells the current read from abandoned ones.
    int m_Ticket = 0;
};

}  // namespace driftkin
