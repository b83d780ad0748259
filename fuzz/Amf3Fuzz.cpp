// The wire and every packed file speak AMF3. What decodes must encode again and decode to the same bytes.

#include "platform/codec/Amf3.h"

using namespace driftkin;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    for (const bool typedAsMaps : {false, true}) {
        Value value;
        try {
            value = amf3::decode(bytes, {.typedAsMaps = typedAsMaps});
        } catch (const DecodeError&) {
            continue;
        }
        const Bytes again = amf3::encode(value);
        if (amf3::encode(amf3::decode(again, {.typedAsMaps = typedAsMaps})) != again) {
            std::fprintf(stderr, "a decoded value does not survive a second round\n");
            std::abort();
        }
    }
    return 0;
}
