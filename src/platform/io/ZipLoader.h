#pragma once

#include "platform/codec/Zip.h"
#include "platform/io/IoEvents.h"

namespace driftkin {

class HttpLoader;

/// Reads a zip archive from bytes or an address, and keeps itself alive until it ends. Between frames it sends
/// `ProgressEvent`s, "entry" for each entry in archive order and then "complete", or an `IoErrorEvent` when the archive
/// cannot be fetched or is malformed.
class ZipLoader : public EventDispatcher {
public:
    static constexpr char kEventEntry[] = "entry";
    static constexpr char kEventComplete[] = "complete";

    void load(const std::string& url);
    void loadBytes(Bytes archive);
    /// No event follows.
    void close();

    /// Gives up the entry announced last.
    ZipEntry takeEntry() { return std::exchange(m_Entry, {}); }

private:
    void onProgress(ProgressEvent& event);
    void onFetched();
    void onFetchFailed(IoErrorEvent& event);
    void announce(const Bytes& archive, int ticket);

    Ref<HttpLoader> m_Fetch;
    Ref<ZipLoader> m_SelfWhileFetching;
    ZipEntry m_Entry;
    int m_Ticket = 0;
};

}  // namespace driftkin
