// An animation library as it comes from the asset loader: a zip of its description and its atlases, which is then
// asked for each of its symbols and played.

#include "FuzzInput.h"
#include "platform/core/Clock.h"
#include "platform/core/RunLoop.h"
#include "tovin/display/Library.h"
#include "tovin/display/LibraryLoader.h"
#include "tovin/display/Movie.h"

using namespace driftkin;
using namespace driftkin::tovin;

namespace {

/// A loader that has not finished by then is stuck.
constexpr int kMaxTurns = 10'000;
constexpr std::size_t kMaxSymbolsMade = 16;
constexpr double kFrameSeconds = 1.0 / 30;

void play(Library& library) {
    const std::vector<std::string> movies = library.movieSymbols();
    for (std::size_t i = 0; i < movies.size() && i < kMaxSymbolsMade; ++i) {
        const Ref<Movie> movie = library.createMovie(movies[i]);
        movie->start();
        for (int frame = 0; frame < std::min(movie->numFrames(), 8); ++frame) movie->advanceTime(kFrameSeconds);
    }
    const std::vector<std::string> images = library.imageSymbols();
    for (std::size_t i = 0; i < images.size() && i < kMaxSymbolsMade; ++i) library.createImage(images[i]);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Clock::useVirtualTime(fuzz::kStartOfTime);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Ref<Future> future = LibraryLoader::loadBytes(Bytes(data, data + size), nullptr);
    for (int turn = 0; !future->isComplete(); ++turn) {
        if (turn == kMaxTurns) {
            std::fprintf(stderr, "the loader never finished\n");
            std::abort();
        }
        Clock::advance(1);
        RunLoop::turn();
    }
    if (!future->isSuccessful()) return 0;
    const Ref<Library> library = refCast<Library>(future->result());
    play(*library);
    library->dispose();
    return 0;
}
