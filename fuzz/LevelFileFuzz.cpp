// A level file: the tiles and objects of a planet or of the homeworld, as the playfield builds them.

#include "engine/playfield/Playfield.h"
#include "engine/tags/TileTag.h"
#include "support/game/ScreenTest.h"

using namespace driftkin;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    test::loadPackedContent();
    Playfield::registerClassAliases();
    TileTag::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto playfield = make<Playfield>();
    playfield->receiveLevelCallback(Bytes(data, data + size));
    // As on leaving the level, which also keeps one input's tiles and objects from piling up under the next.
    playfield->unloadAll();
    // Objects go only between frames, and here every input is a frame.
    Object::collect();
    return 0;
}
