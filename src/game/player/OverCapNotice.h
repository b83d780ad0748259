#pragma once

namespace driftkin {

class Player;

/// The notice that of `brought` lunar only part fit in the storage and `lost` went beyond its cap, as every grant of
/// lunar gives it; for a gain told apart from the grants, as a level's payout is. Nothing when nothing was lost.
void tellLunarLost(const Player& player, int brought, int lost);

}  // namespace driftkin
