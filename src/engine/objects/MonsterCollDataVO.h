#pragma once

#include "engine/playfield/IsoVec.h"

namespace driftkin {

class Monster;

/// The beasts that crowd a creature.
struct MonsterCollDataVO {
    IsoVec centerOfGravity;
    std::vector<Ref<Monster>> monsters;
};

}  // namespace driftkin
