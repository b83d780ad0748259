#pragma once

#include "platform/core/Core.h"

namespace driftkin {

/// An offset on the battle grid, in columns and rows.
struct IntPoint : Object {
    int m_X = 0;
    int m_Y = 0;

    explicit IntPoint(int x = 0, int y = 0) : m_X(x), m_Y(y) {}

    static void describe(Members<IntPoint>& m);
};

/// The cells that an attack covers, as offsets from the cell it is aimed at.
struct MonsterModShape : Object {
    int m_Id = 0;
    std::vector<Ref<IntPoint>> m_Positions;

    static void describe(Members<MonsterModShape>& m);
};

}  // namespace driftkin
