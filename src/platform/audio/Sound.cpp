/*
 * Holds one shared clip and hands it to each new channel, so loading another file leaves the
 * channels already playing on theirs.
 */
#include "platform/audio/Sound.h"

#include "platform/audio/AudioClip.h"

namespace driftkin {

void Sound::loadCompressed(Bytes file) {
    m_Clip = std::make_shared<AudioClip>(std::move(file));
}

double Sound::lengthMs() const {
    return m_Clip ? m_Clip->lengthMs() : 0;
}

Ref<SoundChannel> Sound::play(double volume) {
    if (!m_Clip || SoundChannel::playingCount() >= SoundChannel::kMaxChannels) return nullptr;
    return make<SoundChannel>(m_Clip, volume);
}

}  // namespace driftkin
