#pragma once

#include "platform/core/Core.h"

namespace driftkin {

struct PlayerInfoVO;

/// A gift from one player to another.
struct GiftVO : Object {
    enum Type : int { kGiftTypeRune = 1, kGiftTypeStargem = 2, kGiftTypeLunar = 3, kGiftTypeCrystal = 4 };
    enum Status : int { kGiftStatusGiven = 1, kGiftStatusReceived = 2, kGiftStatusExpired = 3, kGiftStatusAdmin = 4 };

    int m_GiftType = 0;
    /// A rune's loot id, an amount, or for a crystal: element index * 10000 + attack * 100 + defense.
    int m_GiftValue = 0;
    int m_GiftStatus = 0;
    Ref<PlayerInfoVO> m_TheGiver;
    /// Goes back to the server as it came.
    std::string m_TimeGiven;

    static void describe(Members<GiftVO>& m);
};

}  // namespace driftkin
