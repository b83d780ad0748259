#pragma once

#include <atomic>
#include <span>

#include "platform/core/Core.h"

struct sf_private_tag;
struct _SDL_AudioStream;

namespace driftkin {

/// Decodes an audio file a little at a time, as the device asks for it, into signed 16-bit samples of the machine's
/// byte order at the device's rate and channels: a long piece of music then never lies decoded whole in memory.
/// `fill` runs on the device's thread; everything else on the thread that made it.
class AudioStream {
public:
    /// Throws `DecodeError`.
    AudioStream(std::shared_ptr<const Bytes> file, int rate, int channels);
    ~AudioStream();
    AudioStream(const AudioStream&) = delete;
    AudioStream& operator=(const AudioStream&) = delete;

    /// The next samples, then silence once the file has ended or turns out to be damaged.
    void fill(std::span<std::uint8_t> output);
    /// Whether every sample has been handed out.
    bool hasEnded() const { return m_Ended.load(std::memory_order_acquire); }

private:
    struct Reader {
        std::shared_ptr<const Bytes> file;
        std::int64_t position = 0;
    };

    Reader m_Reader;
    sf_private_tag* m_Decoder = nullptr;
    _SDL_AudioStream* m_Converter = nullptr;
    int m_FileChannels = 0;
    std::vector<float> m_Decoded;
    bool m_Drained = false;
    std::atomic<bool> m_Ended = false;
};

}  // namespace driftkin
