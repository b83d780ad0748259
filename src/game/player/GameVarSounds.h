#pragma once

#include <string>

namespace driftkin {

/// The chimes that go with a gain of lunar, stargems or tokens.
class GameVarSounds {
public:
    static void init();
    static void play(const std::string& gameVar, int delta);
};

}  // namespace driftkin
