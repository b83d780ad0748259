// A picture among the assets or in an animation library's atlas: PNG or JPEG.

#include "platform/codec/DecodeError.h"
#include "platform/codec/Image.h"

using namespace driftkin;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> file(data, size);
    try {
        const Image image = decodeImage(file);
        if (image.pixels.size() != static_cast<std::size_t>(image.width) * image.height) std::abort();
    } catch (const DecodeError&) {
    }
    return 0;
}
