#pragma once

#include <optional>

namespace driftkin {

/// Where `PlayerStatsSaveData::m_TotalRunesFromBattle` counts a rune.
/// There is no slot for an unknown element or rarity, nor for a legendary rune.
constexpr std::optional<int> battleRuneSlot(int elementPosition, int rarityOrder) {
    constexpr int kElements = 6;
    constexpr int kCountedRarities = 5;
    if (elementPosition < 0 || elementPosition >= kElements) return std::nullopt;
    if (rarityOrder < 0 || rarityOrder >= kCountedRarities) return std::nullopt;
    return kCountedRarities * elementPosition + rarityOrder;
}

}  // namespace driftkin
