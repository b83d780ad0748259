#pragma once

#include "pack/sound/Score.h"

namespace driftkin::pack {

inline constexpr int kSampleRate = 44100;

/// One channel, from -1 to 1.
using Samples = std::vector<float>;

/// Plays the score, at its loudness or as near as it gets without clipping. It begins and ends on silence, and what
/// rings past the end of a loop is heard at its start.
Samples synthesise(const Score& score);

Bytes encodeOgg(const Samples& samples);

}  // namespace driftkin::pack
