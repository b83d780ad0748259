#pragma once

#include "platform/core/Core.h"

struct Mix_Chunk;

namespace driftkin {

/// An audio file, shared by a sound and its channels. It is only decoded when a device first plays it.
class AudioClip {
public:
    /// Throws `DecodeError`.
    explicit AudioClip(Bytes file);

    double lengthMs() const { return m_LengthMs; }

    /// In the format of the open device; null when the file turns out to be damaged.
    Mix_Chunk* samples();

private:
    Bytes m_File;
    double m_LengthMs;
    std::shared_ptr<Mix_Chunk> m_Samples;
};

}  // namespace driftkin
