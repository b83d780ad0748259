/*
 * Checks an encoded sound with libsndfile when a clip is built, then either streams it from memory
 * or has SDL_mixer decode it whole on a worker. decode() hands the bytes to the worker,
 * isDecoded() polls, and samples() collects the result, waiting if it must. A clip destroyed
 * before collecting leaves its future in a shared list that freeAbandoned() empties.
 */
#include "platform/audio/AudioClip.h"

#include <SDL_mixer.h>
#include <sndfile.h>

#include <atomic>

#include "platform/audio/AudioStream.h"
#include "platform/codec/DecodeError.h"
#include "platform/core/Log.h"
#include "platform/core/Workers.h"

namespace driftkin {
namespace {

// 128 MiB, or 134,217,728 bytes, which also keeps the cast to int in streamOver() from
// overflowing.
constexpr std::size_t kMaxFileSize = std::size_t{128} << 20;
constexpr double kMaxLengthMs = 15 * 60 * 1000;
constexpr int kMaxSampleRate = 96000;
constexpr int kMaxChannelCount = 2;

// SDL does not copy the memory, so the bytes must outlive the stream.
SDL_RWops* streamOver(const Bytes& file) {
    return SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
}

// Atomic because workers raise it, while the thread that drops the last reference to a chunk
// lowers it.
std::atomic<int> s_DecodedCount{0};

void freeChunk(Mix_Chunk* chunk) {
    Mix_FreeChunk(chunk);
    --s_DecodedCount;
}

SDL_RWops* asStream(void* stream) {
    return static_cast<SDL_RWops*>(stream);
}

/// Needs no device, which the mixer's own decoders do.
SF_INFO readHeader(const Bytes& file) {
    if (file.empty() || file.size() > kMaxFileSize) throw DecodeError("sound: the file is empty or too large");
    const std::unique_ptr<SDL_RWops, decltype(&SDL_RWclose)> stream(streamOver(file), SDL_RWclose);
    if (!stream) throw std::bad_alloc();
    SF_VIRTUAL_IO access{.get_filelen = [](void* from) -> sf_count_t { return SDL_RWsize(asStream(from)); },
                         .seek = [](sf_count_t to, int whence, void* from) -> sf_count_t {
                             return SDL_RWseek(asStream(from), to, whence);
                         },
                         .read = [](void* to, sf_count_t size, void* from) -> sf_count_t {
                             // With an item size of 1, the item count SDL returns is the byte
                             // count libsndfile expects.
                             return SDL_RWread(asStream(from), to, 1, size);
                         },
                         .tell = [](void* from) -> sf_count_t { return SDL_RWtell(asStream(from)); }};
    SF_INFO info{};
    SNDFILE* sound = sf_open_virtual(&access, SFM_READ, &info, stream.get());
    if (!sound) throw DecodeError(fmt::format("sound: {}", sf_strerror(nullptr)));
    sf_close(sound);
    return info;
}

double checkedLengthMs(const Bytes& file) {
    const SF_INFO info = readHeader(file);
    if (info.samplerate <= 0 || info.samplerate > kMaxSampleRate || info.channels > kMaxChannelCount) {
        throw DecodeError(fmt::format("sound: cannot play {} channels at {} Hz", info.channels, info.samplerate));
    }
    if (info.frames <= 0 || info.frames == SF_COUNT_MAX) throw DecodeError("sound: the file is truncated");
    // For example, 441,000 frames at 44,100 Hz give 10,000 ms. The rate was checked above, so this
    // cannot divide by zero.
    const double lengthMs = 1000.0 * static_cast<double>(info.frames) / info.samplerate;
    if (lengthMs > kMaxLengthMs) throw DecodeError("sound: the file is too long");
    return lengthMs;
}

}  // namespace

// The length is read through m_File, so the class must declare m_File before m_LengthMs. A file
// that fails the check throws, and no clip comes into being.
AudioClip::AudioClip(Bytes file)
    : m_File(std::make_shared<const Bytes>(std::move(file))), m_LengthMs(checkedLengthMs(*m_File)) {}

std::unique_ptr<AudioStream> AudioClip::openStream(int rate, int channels) const {
    return std::make_unique<AudioStream>(m_File, rate, channels);
}

AudioClip::~AudioClip() {
    // Even a decoding that has ended may still be held by its worker for a moment, and whoever lets it go last frees
    // the samples: the main thread takes them out at its next turn instead.
    if (m_Decoding.valid()) abandoned().push_back(std::move(m_Decoding));
}

// The list has no lock, so clips must be destroyed on the thread that calls freeAbandoned().
std::vector<std::future<AudioClip::Decoded>>& AudioClip::abandoned() {
    static auto* decodings = new std::vector<std::future<Decoded>>;
    return *decodings;
}

void AudioClip::freeAbandoned() {
    std::erase_if(abandoned(), [](std::future<Decoded>& decoding) {
        if (decoding.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
        try {
            // Discarding the result releases the samples on this thread; get() also rethrows
            // whatever the task threw.
            decoding.get();
        } catch (const std::exception& error) {
            Log::line(fmt::format("Cannot decode a sound: {}", error.what()));
        }
        return true;
    });
}

int AudioClip::decodedCount() {
    return s_DecodedCount;
}

std::mutex& AudioClip::decoderLock() {
    // Never destroyed, because a worker may still decode while the program exits.
    static auto* lock = new std::mutex;
    return *lock;
}

void AudioClip::decode() {
    if (!m_File || isStreamed()) return;
    // The task owns the bytes and does not capture the clip, so the clip may go first. The
    // exchange leaves m_File null, which turns a second call into a no-op.
    m_Decoding = Workers::run([file = std::exchange(m_File, nullptr)]() -> Decoded {
        const std::lock_guard guard(decoderLock());
        Mix_Chunk* samples = Mix_LoadWAV_RW(streamOver(*file), SDL_TRUE);
        // SDL keeps its error text per thread, so it has to be read here on the worker.
        if (!samples) return {.error = Mix_GetError()};
        ++s_DecodedCount;
        return {.samples = std::shared_ptr<Mix_Chunk>(samples, freeChunk)};
    });
}

// Without a pending future, a null m_File means the result was collected, even a failed one; bytes
// still held mean decoding never began, as with a streamed clip.
bool AudioClip::isDecoded() const {
    if (!m_Decoding.valid()) return !m_File;
    return m_Decoding.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

// Blocks until the worker is done. get() invalidates the future, so later calls return the stored
// pointer and a failure is logged once. The result is null after a failure, and the clip keeps
// ownership.
Mix_Chunk* AudioClip::samples() {
    decode();
    if (m_Decoding.valid()) {
        Decoded decoded = m_Decoding.get();
        m_Samples = std::move(decoded.samples);
        if (!m_Samples) Log::line(fmt::format("Cannot decode a sound: {}", decoded.error));
    }
    return m_Samples.get();
}

}  // namespace driftkin
