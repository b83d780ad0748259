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
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;
    /// On the main thread, like every use of a clip.
    ~AudioClip();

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

    /// Frees what has been decoded for clips that were destroyed before their decoding ended. The channels call it on
    /// the main thread between frames, so that no worker ever frees samples.
    static void freeAbandoned();
    /// How many decoded sample buffers exist, wherever they are held.
    static int decodedCount();

private:
    struct Decoded {
        std::shared_ptr<Mix_Chunk> samples;
        std::string error;
    };

    /// Decodings whose clip is gone, until they end. Never destroyed, since a worker may still decode at exit.
    static std::vector<std::future<Decoded>>& abandoned();

    Bytes m_File;
    double m_LengthMs;
    std::future<Decoded> m_Decoding;
    std::shared_ptr<Mix_Chunk> m_Samples;
};

}  // namespace driftkin
