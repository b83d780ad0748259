#pragma once

#include "managers/battle/ElementVO.h"

namespace driftkin {

/// The table of elements, and how they fare against one another.
class ElementManager {
public:
    static void registerClassAliases();
    static void init();
    static bool inited();

    static Ref<ElementVO> getElement(int id);
    static Ref<ElementVO> getElement(const std::string& name);
};

}  // namespace driftkin
