#pragma once

#include "platform/core/Core.h"

// The form of the ".sno" files, which the packer writes and the client and the server read: raw DEFLATE, scrambled.

namespace driftkin {

inline constexpr char kGlobalDataPath[] = "xml/globaldataandroid.sno";

/// The scrambler's settings.
struct SnoVO {
    /// Combined by exclusive or with each scrambled little-endian word.
    std::int32_t seed = 0x5EED1E55;
    /// The length of each scrambled run, in bytes.
    std::int32_t numEncode = 64;
    /// The bytes left as they are after each run.
    std::int32_t offset = 16;
};

/// The pass is its own inverse.
void scramble(Bytes& bytes, const SnoVO& settings = {});

Bytes packData(const Bytes& plain);
/// Throws `DecodeError`.
Bytes unpackData(Bytes packed);

}  // namespace driftkin
