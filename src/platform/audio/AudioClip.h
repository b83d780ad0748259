#pragma once

#include <future>
#include <mutex>

#include "platform/core/Core.h"

struct Mix_Chunk;

namespace driftkin {

/// An audio file, shared by a sound and its channels. It is only decoded when a device first plays it, on a worker
/// thread, so that a long piece of music holds up no frame.
class AudioClip {
public:
    /// Throws `DecodeError`.
    explicit AudioClip(Bytes file);

    double lengthMs() const { return m_LengthMs; }

    /// Starts decoding for the open device, unless that has started.
    void decode();
    /// Whether `samples` would answer at once.
    bool isDecoded() const;
    /// In the format of the open device, waiting for the decoding if need be; null when the file turns out to be
    /// damaged.
    Mix_Chunk* samples();

    /// Held while the mixer decodes, whose decoders share its state: one decodes at a time, and the device closes
    /// only between them.
    static std::mutex& decoderLock();

private:
    struct Decoded {
        std::shared_ptr<Mix_Chunk> samples;
        std::string error;
    };

    Bytes m_File;
    double m_LengthMs;
    std::future<Decoded> m_Decoding;
    std::shared_ptr<Mix_Chunk> m_Samples;
};

}  // namespace driftkin
