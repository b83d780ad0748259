#include "platform/audio/SoundChannel.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioStream.h"
#include "platform/codec/DecodeError.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/RunLoop.h"

namespace driftkin {
namespace {

constexpr int kSampleRate = 44100;
constexpr int kStereo = 2;
constexpr int kBufferFrames = 1024;

/// The audio output, for as long as it lives.
class Device {
public:
    Device() : m_IsOpen(Mix_OpenAudio(kSampleRate, AUDIO_S16SYS, kStereo, kBufferFrames) == 0) {
        if (m_IsOpen) {
            Mix_AllocateChannels(SoundChannel::kMaxChannels);
        } else {
            Log::line(fmt::format("No sound: {}", Mix_GetError()));
        }
    }
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    ~Device() {
        const std::lock_guard guard(AudioClip::decoderLock());
        if (m_IsOpen && SDL_WasInit(SDL_INIT_AUDIO)) Mix_CloseAudio();
    }

    /// Opens the device at the first call. On virtual time there is none, since it could not keep step.
    static bool isAvailable() {
        if (Clock::isVirtual()) return false;
        static const Device device;
        return device.m_IsOpen;
    }

private:
    bool m_IsOpen;
};

/// What a streamed clip's voice plays, over and over, for its stream to overwrite: silence of the device's format.
Mix_Chunk* silence() {
    // Never freed, like the device.
    static auto* zeros = new std::array<Uint8, std::size_t{kBufferFrames} * kStereo * sizeof(Sint16)>{};
    static Mix_Chunk* chunk = Mix_QuickLoad_RAW(zeros->data(), static_cast<Uint32>(zeros->size()));
    return chunk;
}

/// Runs on the device's thread, with the mixer locked.
void fillFromStream(int /*voice*/, void* samples, int length, void* stream) {
    static_cast<AudioStream*>(stream)->fill({static_cast<std::uint8_t*>(samples), static_cast<std::size_t>(length)});
}

}  // namespace

/// Holds the channels that play, and announces those that have ended.
class SoundChannel::Pump : public RunLoop::Source {
public:
    /// Never destroyed, like the loop that polls it.
    static Pump& shared() {
        static auto* pump = new Pump;
        return *pump;
    }

    void poll() override {
        AudioClip::freeAbandoned();
        for (const Ref<SoundChannel>& channel : std::vector(channels)) {
            if (channel->m_Waiting && channel->m_Clip->isDecoded()) channel->startVoice();
            if (!channel->isPlaying() || !channel->hasEnded()) continue;
            channel->stop();
            RunLoop::guard([&] { channel->dispatchEventWith(kEventSoundComplete); });
        }
    }

    bool busy() const override { return false; }

    /// The mixer's own choice could be a voice that has ended but whose channel has yet to let it go.
    int freeVoice() const {
        int voice = 0;
        while (std::ranges::any_of(channels, [&](const auto& channel) { return channel->m_Voice == voice; })) ++voice;
        return voice;
    }

    std::vector<Ref<SoundChannel>> channels;

private:
    Pump() { RunLoop::addSource(*this); }
};

SoundChannel::SoundChannel(std::shared_ptr<AudioClip> clip, double volume)
    : m_Clip(std::move(clip)), m_Volume(volume) {}

SoundChannel::~SoundChannel() = default;

void SoundChannel::start() {
    m_StartTime = Clock::millis();
    Pump::shared().channels.emplace_back(this);
    setVolume(m_Volume);
    if (!Device::isAvailable()) return;
    if (m_Clip->isStreamed()) return startStream();
    // A sound played for the first time is heard once it is decoded, a few frames later at most.
    m_Clip->decode();
    m_Waiting = true;
    if (m_Clip->isDecoded()) startVoice();
}

void SoundChannel::startVoice() {
    m_Waiting = false;
    Mix_Chunk* samples = m_Clip->samples();
    if (!samples) return;
    m_Voice = Pump::shared().freeVoice();
    setVolume(m_Volume);
    if (Mix_PlayChannel(*m_Voice, samples, 0) < 0) m_Voice.reset();
}

void SoundChannel::startStream() {
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    try {
        if (Mix_QuerySpec(&rate, &format, &channels) == 0) throw DecodeError("the device is closed");
        if (format != AUDIO_S16SYS) throw DecodeError("the device takes another sample format");
        m_Stream = m_Clip->openStream(rate, channels);
    } catch (const DecodeError& error) {
        Log::line(fmt::format("Cannot play a sound: {}", error.what()));
        return;
    }
    m_Voice = Pump::shared().freeVoice();
    setVolume(m_Volume);
    if (Mix_RegisterEffect(*m_Voice, fillFromStream, nullptr, m_Stream.get()) == 0 ||
        Mix_PlayChannel(*m_Voice, silence(), -1) < 0) {
        Mix_UnregisterAllEffects(*m_Voice);
        m_Voice.reset();
        m_Stream.reset();
    }
}

void SoundChannel::setVolume(double volume) {
    m_Volume = std::isnan(volume) ? 0 : clampTo(volume, 0, 1);
    if (m_Voice) Mix_Volume(*m_Voice, toInt(roundHalfUp(m_Volume * MIX_MAX_VOLUME)));
}

void SoundChannel::stop() {
    if (m_Voice) {
        Mix_HaltChannel(*m_Voice);
        // Once they are gone, the device no longer reads the stream.
        Mix_UnregisterAllEffects(*m_Voice);
    }
    m_Stream.reset();
    m_Voice.reset();
    m_Waiting = false;
    m_Clip.reset();
    std::erase(Pump::shared().channels, this);
}

int SoundChannel::playingCount() {
    return static_cast<int>(Pump::shared().channels.size());
}

bool SoundChannel::hasEnded() const {
    if (m_Waiting) return false;
    if (m_Stream) return m_Stream->hasEnded();
    if (m_Voice) return Mix_Playing(*m_Voice) == 0;
    return static_cast<double>(Clock::millis() - m_StartTime) >= m_Clip->lengthMs();
}

}  // namespace driftkin
