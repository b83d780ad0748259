#pragma once

#include "engine/tags/DefsTag.h"

namespace driftkin {

/// The base of the definitions of things that appear in the world.
struct GameObjTag : DefsTag {
    static constexpr int kDefaultId = 1;

    explicit GameObjTag(int tagId = kDefaultId) { id = tagId; }

    int ID() const { return id; }
    void setID(int tagId) { id = tagId; }

    static void describe(Members<GameObjTag>& m);
};

}  // namespace driftkin
