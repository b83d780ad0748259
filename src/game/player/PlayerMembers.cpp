// What screens and texts may read of a player by name.

#include "game/player/Player.h"

namespace driftkin {

// Each string is the exact key that a screen or text must use, and it does not follow a C++ rename
// by itself: changing the method leaves the key alone, while changing the key breaks whatever
// looks it up. Only getters are registered, so nothing here lets a text change the player. Each
// getter call hands back something that takes the next one, so the split into statements only
// groups the names.
void Player::describe(Members<Player>& m) {
    m.getter("playerID", &Player::playerID)
        .getter("getPlayerName", &Player::getPlayerName)
        .getter("isAdmin", &Player::isAdmin)
        .getter("isMod", &Player::isMod);

    // The keys are not uniform: currency stands without a get prefix, while the others carry one.
    // A text has to spell each as it stands here.
    m.getter("currency", &Player::currency)
        .getter("getMaxCurrency", &Player::getMaxCurrency)
        .getter("getCurrency2", &Player::getCurrency2)
        .getter("getDust", &Player::getDust)
        .getter("getMaxDust", &Player::getMaxDust)
        .getter("getMedals", &Player::getMedals)
        .getter("getMedalsText", &Player::getMedalsText);

    // level and getLevel are two separate keys, so dropping either one fails the texts that use
    // it.
    m.getter("level", &Player::level)
        .getter("getLevel", &Player::getLevel)
        .getter("getXp", &Player::getXp)
        .getter("getXpTowardNextLevel", &Player::getXpTowardNextLevel)
        .getter("calcXpForCurrentLevel", &Player::calcXpForCurrentLevel)
        .getter("getXPToGoBeforeLevelingUp", &Player::getXPToGoBeforeLevelingUp);

    m.getter("getFuel", &Player::getFuel)
        .getter("getFuelInt", &Player::getFuelInt)
        .getter("getMaxFuel", &Player::getMaxFuel)
        .getter("getFuelCampaignCost", &Player::getFuelCampaignCost)
        .getter("getPvpBattleCost", &Player::getPvpBattleCost)
        .getter("getPvpSearchCost", &Player::getPvpSearchCost)
        .getter("getChallengeFuelInt", &Player::getChallengeFuelInt)
        .getter("getChallengeFuelMax", &Player::getChallengeFuelMax)
        .getter("getChallengeTokens", &Player::getChallengeTokens)
        .getter("getMaxChallengeToken", &Player::getMaxChallengeToken);

    // getCurrentSpaceShipSize takes a party id that the caller may leave out. A pointer to a
    // member function does not carry default arguments, so a lambda makes the call and the default
    // is filled in there.
    m.getter("starterPetName", &Player::starterPetName)
        .getter("starterPetType", &Player::starterPetType)
        .getter("starterPetStrongAgainstType", &Player::starterPetStrongAgainstType)
        .getter("getPartyPower", [](Player& owner) { return owner.getPartyPower(); })
        .getter("getCurrentSpaceShipSize", [](Player& owner) { return owner.getCurrentSpaceShipSize(); })
        .getter("getTotalSpaceShipSize", [](Player& owner) { return owner.getTotalSpaceShipSize(); })
        .getter("getTotalStarRating", &Player::getTotalStarRating)
        .getter("getTotalPvpBattlesWon", &Player::getTotalPvpBattlesWon)
        .getter("getTotalPvpBattlesLost", &Player::getTotalPvpBattlesLost);

    // The counts on the badges.
    m.getter("getUnlockedAndUnseenStoreItems", &Player::getUnlockedAndUnseenStoreItems)
        .getter("getRecentlyUnlockedAchievements", &Player::getRecentlyUnlockedAchievements)
        .getter("getUnlockedAndCompleteAchievements", &Player::getUnlockedAndCompleteAchievements)
        .getter("getCompleteAchievementsCount", &Player::getCompleteAchievementsCount)
        .getter("getGiftsReceievedCount", &Player::getGiftsReceievedCount)
        .getter("getTotalGiftsLeftToGive", &Player::getTotalGiftsLeftToGive)
        .getter("getNewChatMessages", &Player::getNewChatMessages)
        .getter("getUnseenReplaysCount", &Player::getUnseenReplaysCount);
}

}  // namespace driftkin
