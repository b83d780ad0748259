/*
 * Pulls compressed sound out of memory through libsndfile and pushes it through an SDL audio
 * stream, which changes rate, channel count and sample type on the way. The constructor sets up
 * both ends and throws if either refuses; `fill` then moves frames from decoder to converter until
 * the device's buffer can be met. The read position lives in `m_Reader`, whose address the decoder
 * is given.
 */
#include "platform/audio/AudioStream.h"

#include <SDL.h>
#include <sndfile.h>

#include "platform/codec/DecodeError.h"

namespace driftkin {
namespace {

/// Frames decoded at a time: a few milliseconds of sound.
constexpr sf_count_t kFramesPerRead = 1024;
constexpr int kMaxChannelCount = 2;

}  // namespace

AudioStream::AudioStream(std::shared_ptr<const Bytes> file, int rate, int channels) : m_Reader{std::move(file)} {
    if (!m_Reader.file || m_Reader.file->empty()) throw DecodeError("sound: the file is empty");
    // libsndfile hands the reader's address back to each of these, so the stream must stay where
    // it was built.
    static SF_VIRTUAL_IO access{
        .get_filelen = [](void* from) -> sf_count_t { return std::ssize(*static_cast<Reader*>(from)->file); },
        .seek = [](sf_count_t to, int whence, void* from) -> sf_count_t {
            auto& reader = *static_cast<Reader*>(from);
            const sf_count_t base = whence == SEEK_SET   ? 0
                                    : whence == SEEK_CUR ? reader.position
                                                         : std::ssize(*reader.file);
            // A seek beyond either end stops at that end, which keeps the remainder in `.read`
            // from going negative.
            reader.position = std::clamp<sf_count_t>(base + to, 0, std::ssize(*reader.file));
            return reader.position;
        },
        .read = [](void* to, sf_count_t size, void* from) -> sf_count_t {
            auto& reader = *static_cast<Reader*>(from);
            const sf_count_t count = std::clamp<sf_count_t>(size, 0, std::ssize(*reader.file) - reader.position);
            std::memcpy(to, reader.file->data() + reader.position, static_cast<std::size_t>(count));
            reader.position += count;
            return count;
        },
        .tell = [](void* from) -> sf_count_t { return static_cast<Reader*>(from)->position; }};
    SF_INFO info{};
    m_Decoder = sf_open_virtual(&access, SFM_READ, &info, &m_Reader);
    if (!m_Decoder) throw DecodeError(fmt::format("sound: {}", sf_strerror(nullptr)));
    if (info.channels < 1 || info.channels > kMaxChannelCount || info.samplerate <= 0) {
        // A constructor that throws gets no destructor call, so the decoder is closed by hand here
        // and below.
        sf_close(m_Decoder);
        throw DecodeError(fmt::format("sound: cannot play {} channels at {} Hz", info.channels, info.samplerate));
    }
    m_FileChannels = info.channels;
    m_Converter = SDL_NewAudioStream(AUDIO_F32SYS, static_cast<Uint8>(info.channels), info.samplerate, AUDIO_S16SYS,
                                     static_cast<Uint8>(channels), rate);
    if (!m_Converter) {
        sf_close(m_Decoder);
        throw DecodeError(
            fmt::format("sound: cannot convert to {} channels at {} Hz: {}", channels, rate, SDL_GetError()));
    }
    m_Decoded.resize(static_cast<std::size_t>(kFramesPerRead * info.channels));
}

AudioStream::~AudioStream() {
    SDL_FreeAudioStream(m_Converter);
    sf_close(m_Decoder);
}

void AudioStream::fill(std::span<std::uint8_t> output) {
    const int wanted = static_cast<int>(output.size());
    while (!m_Drained && SDL_AudioStreamAvailable(m_Converter) < wanted) {
        const sf_count_t frames = sf_readf_float(m_Decoder, m_Decoded.data(), kFramesPerRead);
        const auto bytes = static_cast<int>(frames * m_FileChannels * static_cast<sf_count_t>(sizeof(float)));
        if (frames <= 0 || SDL_AudioStreamPut(m_Converter, m_Decoded.data(), bytes) != 0) {
            // Flushing releases the tail that the converter holds back for resampling, so the last
            // samples are still heard.
            SDL_AudioStreamFlush(m_Converter);
            m_Drained = true;
        }
    }
    const int got = std::max(SDL_AudioStreamGet(m_Converter, output.data(), wanted), 0);
    // A failed get counts as no bytes, so the whole buffer then becomes silence.
    std::fill(output.begin() + got, output.end(), std::uint8_t{0});
    // Drained is not yet ended: converted samples may last for several more calls.
    if (m_Drained && SDL_AudioStreamAvailable(m_Converter) == 0) m_Ended.store(true, std::memory_order_release);
}

}  // namespace driftkin
