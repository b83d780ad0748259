#pragma once

#include "platform/core/Core.h"

namespace driftkin {

class Timer;

/// How far a download has come, as texts for the user.
struct ExpansionProgress {
    /// "40".
    std::string percent;
    /// "2.00MB/5.00MB".
    std::string progress;
    /// "01:05".
    std::string timeRemaining;
    /// "512 KB/s".
    std::string speed;
};

/// Fetches the main expansion file, by copying a local source into the storage folder. A build that ships all of its
/// content names no source, and then the file counts as present. Every answer comes between frames.
class ExpansionFileDownloader : public Object {
public:
    static constexpr char kStateCompleted[] = "Completed";
    static constexpr char kStatePaused[] = "Paused";
    /// The file cannot be stored.
    static constexpr char kStateFailed[] = "Failed";
    /// The source cannot be read; the download can be resumed.
    static constexpr char kStateFailedInternet[] = "Failed_Internet";

    static void setSource(const std::string& path);
    static std::string mainFilePath();

    /// With whether the main file is present.
    Signal<bool> statusReported;
    Signal<const std::string&> stateChanged;
    Signal<const ExpansionProgress&> progressed;

    void requestStatus();
    /// A local source has no use for the key.
    void startDownload(const std::string& publicKey);
    void pauseDownload();
    void resumeDownload();

private:
    void step();
    bool fetchPiece();
    bool store();
    void stopWith(const char* state);
    ExpansionProgress progress() const;

    Ref<Timer> m_Timer;
    Bytes m_Fetched;
    std::uint64_t m_TotalSize = 0;
};

}  // namespace driftkin
