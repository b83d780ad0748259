/*
 * A timer drives the copy: each tick reads one piece of the source into memory and reports
 * progress, and the whole is written to storage once the last piece is in. The timer exists just
 * while a download runs, so m_Timer doubles as the running flag. The bytes in m_Fetched outlive a
 * pause or a failed read, and a resume goes on from there.
 */
#include "platform/services/ExpansionFileDownloader.h"

#include "platform/core/Log.h"
#include "platform/core/Timer.h"
#include "platform/services/ServiceState.h"

namespace driftkin {
namespace {

constexpr std::uint64_t kKilobyte = 1 << 10;
constexpr std::uint64_t kMegabyte = 1 << 20;
constexpr std::uint64_t kPieceSize = kMegabyte;
constexpr int kStepsPerSecond = 10;
// The nominal rate, not a measured one: ten pieces of 1 MB a second show as "10240 KB/s".
constexpr std::uint64_t kBytesPerSecond = kPieceSize * kStepsPerSecond;

std::string s_Source;

double megabytes(std::uint64_t size) {
    return static_cast<double>(size) / kMegabyte;
}

}  // namespace

void ExpansionFileDownloader::setSource(const std::string& path) {
    s_Source = path;
}

std::string ExpansionFileDownloader::mainFilePath() {
    return Files::inStorage("expansion/main.obb");
}

void ExpansionFileDownloader::requestStatus() {
    signalLater(this, &ExpansionFileDownloader::statusReported, s_Source.empty() || Files::exists(mainFilePath()));
}

void ExpansionFileDownloader::startDownload(const std::string& /*publicKey*/) {
    // If a download is already running, its timer stays and the next tick begins again from byte
    // zero.
    m_Fetched.clear();
    resumeDownload();
}

void ExpansionFileDownloader::pauseDownload() {
    if (m_Timer) stopWith(kStatePaused);
}

void ExpansionFileDownloader::resumeDownload() {
    if (m_Timer) return;
    m_Timer = make<Timer>(1000 / kStepsPerSecond);
    m_Timer->addEventListener(Timer::TIMER, this, &ExpansionFileDownloader::step);
    m_Timer->run();
}

void ExpansionFileDownloader::step() {
    if (s_Source.empty()) return stopWith(kStateCompleted);
    if (!fetchPiece()) return stopWith(kStateFailedInternet);
    signalLater(this, &ExpansionFileDownloader::progressed, progress());
    // The progress above is worked out first, because store() empties m_Fetched. An empty source
    // file completes on the first tick, with 0 of 0 bytes.
    if (m_Fetched.size() == m_TotalSize) stopWith(store() ? kStateCompleted : kStateFailed);
}

bool ExpansionFileDownloader::fetchPiece() {
    try {
        const std::uint64_t size = Files::size(s_Source);
        // A source of another size is another file.
        if (size != m_TotalSize) m_Fetched.clear();
        m_TotalSize = size;
        // A source of 2.5 MB comes in pieces of 1, 1 and 0.5 MB. The subtraction cannot wrap,
        // since m_Fetched was cleared if the size changed.
        const Bytes piece = Files::readRange(s_Source, m_Fetched.size(), std::min(kPieceSize, size - m_Fetched.size()));
        m_Fetched.insert(m_Fetched.end(), piece.begin(), piece.end());
        return true;
    } catch (const IoError& error) {
        Log::line(error.what());
        return false;
    }
}

bool ExpansionFileDownloader::store() {
    try {
        // The bytes leave m_Fetched before the write, so after a failed write a resume starts from
        // zero.
        Files::write(mainFilePath(), std::exchange(m_Fetched, {}));
        return true;
    } catch (const IoError& error) {
        Log::line(error.what());
        return false;
    }
}

void ExpansionFileDownloader::stopWith(const char* state) {
    m_Timer->stop();
    m_Timer.reset();
    signalLater(this, &ExpansionFileDownloader::stateChanged, std::string(state));
}

ExpansionProgress ExpansionFileDownloader::progress() const {
    // Rounds up, so the last byte still counts as one second: 25 MB left gives "00:03". The
    // percentage rounds down and reaches 100 only at the end.
    const std::uint64_t secondsLeft = (m_TotalSize - m_Fetched.size() + kBytesPerSecond - 1) / kBytesPerSecond;
    return {.percent = std::to_string(m_TotalSize == 0 ? 100 : 100 * m_Fetched.size() / m_TotalSize),
            .progress = fmt::format("{:.2f}MB/{:.2f}MB", megabytes(m_Fetched.size()), megabytes(m_TotalSize)),
            .timeRemaining = fmt::format("{:02}:{:02}", secondsLeft / 60, secondsLeft % 60),
            .speed = fmt::format("{} KB/s", kBytesPerSecond / kKilobyte)};
}

}  // namespace driftkin
