// The stash's table of contents, which says where each asset lies in the stash.

#include "wire/AssetStash.h"

#include "platform/codec/DecodeError.h"

using namespace driftkin;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const AssetStash::Contents contents = AssetStash::decodeContents(Bytes(data, data + size));
        for (const auto& [path, entry] : contents) {
            if (entry.offset < 0 || entry.length < 0) std::abort();
        }
    } catch (const DecodeError&) {
    }
    return 0;
}
