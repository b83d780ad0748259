#pragma once

#include "platform/core/Core.h"

namespace driftkin {

/// One price: how much of what.
struct CostVO : Object {
    enum Type : int {
        kCostTypeNone = 0,
        kCostTypeCurrency = 1,   ///< lunar
        kCostTypeCurrency2 = 2,  ///< stargems
        kCostTypeIap = 3,        ///< real money; `itemID` names the store's purchase record
        kCostTypeFriends = 4,
        kCostTypeItem = 5,  ///< the loot item `itemID`, or glowbugs of `glowBugIndex`
        kCostTypeNectar = 6,
        kCostTypeWood = 7,
        kCostTypeFuel = 8,
        kCostTypeEnergy = 9,
        kCostTypePet = 10,  ///< beasts of `monsterID` at `monsterLevel`
        kCostTypeChallengeToken = 11,
        kCostTypeDust = 12,
        kCostTypeTalisman = 13,
    };

    Type m_Type = kCostTypeNone;
    int itemID = -1;
    int glowBugIndex = 0;
    int monsterID = 0;
    int monsterLevel = 0;
    double value = 0;
    /// Above 0: the price is one talisman of this rarity.
    int m_TalismanRarity = 0;

    /// A fraction of `amount` is cut off.
    explicit CostVO(int type = kCostTypeNone, double amount = 0, int itemId = -1)
        : m_Type(static_cast<Type>(type)), itemID(itemId), value(toInt(amount)) {}

    int getItemId() const { return itemID; }

    static void describe(Members<CostVO>& m);
};

}  // namespace driftkin
