#pragma once

#include "platform/audio/SoundChannel.h"
#include "platform/codec/DecodeError.h"

namespace driftkin {

/// A piece of audio that can be played any number of times, also at once.
class Sound : public Object {
public:
    /// Takes an Ogg Vorbis, FLAC or WAV file. Throws `DecodeError`.
    void loadCompressed(Bytes file);

    bool isLoaded() const { return m_Clip != nullptr; }
    double lengthMs() const;

    /// Plays once from the start. Null when nothing is loaded or every channel is taken.
    Ref<SoundChannel> play(double volume = 1);

private:
    std::shared_ptr<AudioClip> m_Clip;
};

}  // namespace driftkin
