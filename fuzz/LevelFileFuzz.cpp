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
    return 0;
}
