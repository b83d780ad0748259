#pragma once

#include "managers/battle/ElementVO.h"

namespace driftkin {

/// The table of elements, and how they fare against one another. An unknown element is never an error.
class ElementManager {
public:
    static constexpr int kElementIdNone = -1;
    static constexpr char kElementNameNone[] = "none";
    /// A crystal of this element fits any beast.
    static constexpr int kWildCardElementId = 408;
    /// In a reward, stands for an element that is drawn when it is granted.
    static constexpr int kRandomElementId = 93;

    static constexpr double kDamageStrong = 2;
    static constexpr double kDamageNormal = 1;
    static constexpr double kDamageWeak = 0.5;

    enum ElementCompare : int {
        kElementCompareNone = 0,
        kElementCompareStrong = 1,
        kElementCompareWeak = 2,
        kElementCompareSame = 3,
        kElementCompareNeutral = 4,
        kElementCompareComplementary = 5,
    };

    static void registerClassAliases();
    static void init();
    static bool inited();

    static Ref<ElementVO> getElement(int id);
    static Ref<ElementVO> getElement(const std::string& name);
    static int nameToId(const std::string& name);
    static std::string idToName(int id);

    // The order, which saves and gifts rely on: by name, with the random element last.

    /// Counts from 1; 0 for an unknown element.
    static int getIndex(int id);
    static int getIndex(const std::string& name);
    static Ref<ElementVO> getElementByIndex(int index);
    /// Counts from 0; -1 for an unknown element.
    static int getPositionOfElement(int id);
    static int getPositionOfElement(const std::string& name);
    /// Without the wild card and the random element.
    static std::vector<int> getAllIds();

    // Affinities. Only the attacker's lists count.

    static double getElementMultiplier(int attackerId, int defenderId);
    static bool isStrongAttack(int attackerId, int defenderId);
    static bool isWeakAttack(int attackerId, int defenderId);
    /// The defender lies three steps along the attacker's chain of primary strong elements.
    static bool isComplementary(int attackerId, int defenderId);
    static bool elementCompare(int firstId, int comparison, int secondId);

    /// A random element that this one beats, or none.
    static int getWeakOpponentId(int id);
    /// A random element that this one is weak against, or none.
    static int getStrongOpponentId(int id);
};

}  // namespace driftkin
