#pragma once

#include "platform/core/Core.h"

namespace driftkin {

class AudioClip;
class AudioStream;

/// One playing of a sound. It keeps itself alive until it is stopped, or ends and sends "soundComplete" between
/// frames. Without an audio device it lasts just as long, in silence.
class SoundChannel : public EventDispatcher {
public:
    static constexpr char kEventSoundComplete[] = "soundComplete";
    static constexpr int kMaxChannels = 32;

    /// Use `Sound::play`.
    SoundChannel(std::shared_ptr<AudioClip> clip, double volume);
    ~SoundChannel() override;
    void start() override;

    /// From 0 to 1.
    double volume() const { return m_Volume; }
    void setVolume(double volume);

    bool isPlaying() const { return m_Clip != nullptr; }
    /// No completion follows.
    void stop();

    static int playingCount();

private:
    class Pump;

    bool hasEnded() const;
    void startVoice();
    void startStream();

    std::shared_ptr<AudioClip> m_Clip;
    double m_Volume;
    /// The device's voice; none when silent.
    std::optional<int> m_Voice;
    /// Until the clip is decoded for the device.
    bool m_Waiting = false;
    /// The samples of a streamed clip, which the device's voice takes as it plays.
    std::unique_ptr<AudioStream> m_Stream;
    std::int64_t m_StartTime = 0;
};

}  // namespace driftkin
