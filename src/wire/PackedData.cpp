/*
 * Packs data by deflating and then scrambling it, and unpacks it in the reverse order.
 */
#include "wire/PackedData.h"

#include "platform/codec/Deflate.h"

namespace driftkin {

void scramble(Bytes& bytes, const SnoVO& settings) {
    const std::size_t run = settings.numEncode;
    for (std::size_t start = 0; start < bytes.size(); start += run + settings.offset) {
        for (std::size_t i = 0; i < run && start + i < bytes.size(); ++i) {
            // Each run starts again at the seed's lowest byte. By default bytes 0 to 63 change and
            // 64 to 79 stay.
            bytes[start + i] ^= static_cast<std::uint8_t>(settings.seed >> (i % 4 * 8));
        }
    }
}

Bytes packData(const Bytes& plain) {
    Bytes packed = deflateRaw(plain);
    scramble(packed);
    return packed;
}

Bytes unpackData(Bytes packed) {
    scramble(packed);
    return inflateRaw(packed);
}

}  // namespace driftkin
