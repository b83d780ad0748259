/*
 * Makes reward tags in code, set to pay into the game variable of the player's currency.
 */
#include "support/game/RewardTags.h"

#include "game/player/Player.h"

namespace driftkin::test {

Ref<RewardTag> lunarReward(int amount) {
    auto reward = make<RewardTag>();
    reward->m_Type = RewardTag::kRewardTypeGameVar;
    reward->m_GameVar = Player::GAME_VAR_CURRENCY;
    reward->m_Value = amount;
    return reward;
}

}  // namespace driftkin::test
