// The library of UI symbols, read and then made into display objects as the screens do.

#include "platform/display/MovieClip.h"
#include "platform/display/SymbolFile.h"
#include "platform/display/SymbolLibrary.h"

using namespace driftkin;
using namespace driftkin::display;

namespace {

/// Enough to reach each kind of placement without spending the run on one large library.
constexpr std::size_t kMaxSymbolsMade = 16;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Ref<SymbolLibrary> library;
    try {
        library = make<SymbolLibrary>(Bytes(data, data + size));
    } catch (const SymbolFileError&) {
        return 0;
    }
    const std::vector<std::string> names = library->linkageNames();
    for (std::size_t i = 0; i < names.size() && i < kMaxSymbolsMade; ++i) {
        const Ref<MovieClip> clip = library->create(names[i]);
        for (int frame = 1; frame <= std::min(clip->totalFrames(), 4); ++frame) clip->gotoAndStop(frame);
    }
    if (const std::optional<Bytes> bytes = library->bytes(); bytes && SymbolFile::decode(*bytes).root >= 0)
        library->createRoot();
    // Objects go only between frames, and here every input is a frame.
    Object::collect();
    return 0;
}
