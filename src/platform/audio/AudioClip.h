#pragma once

#include <future>
#include <mutex>

#include "platform/core/Core.h"

struct Mix_Chunk;

namespace driftkin {

class AudioStream;

/// An audio file, shared by a sound and its channels. A short one is only decoded when a device first plays it, on a
/// worker thread, and then kept decoded for the next playings; a long one, such as music, is decoded as it plays by
/// each of its playings, since decoded whole it would take some ten times the memory of its file.
class AudioClip {
public:
    /// Clips longer than this play from their file.
    static constexpr double kStreamedFromMs = 10'000;

    /// Throws `DecodeError`.
    explicit AudioClip(Bytes file);
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;
    /// On the main thread, like every use of a clip.
    ~AudioClip();

    double lengthMs() const { return m_LengthMs; }
    bool isStreamed() const { return m_LengthMs > kStreamedFromMs; }
    /// For a streamed clip: a new playing of it in the device's format. Throws `DecodeError`.
    std::unique_ptr<AudioStream> openStream(int rate, int channels) const;

    /// Starts decoding a clip that is not streamed for the open device, unless that has started.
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

    std::shared_ptr<const Bytes> m_File;
    double m_LengthMs;
    std::future<Decoded> m_Decoding;
    std::shared_ptr<Mix_Chunk> m_Samples;
};

}  // namespace driftkin
