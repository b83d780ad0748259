// The description inside an animation library: its movies, layers, keyframes and atlases.

#include "platform/codec/DecodeError.h"
#include "tovin/mold/AMF.h"

using namespace driftkin;
using namespace driftkin::tovin;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        LibraryMold library = AMF::read(Bytes(data, data + size));
        library.checkNesting();
        library.bestTextureGroupForScaleFactor(1);
    } catch (const DecodeError&) {
    }
    return 0;
}
