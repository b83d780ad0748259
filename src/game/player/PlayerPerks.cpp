// The perks through which the rules pass their numbers. Nothing grants one, so each is neutral.

#include "engine/vo/CostVO.h"
#include "game/player/Player.h"
#include "game/screen/Game.h"

namespace driftkin {

// What counts as neutral depends on how a number is used: a factor has to be 1, an amount to add
// or take away 0. The parameters stay unnamed because the answer does not depend on them.
double Player::getTilePerkMultiplier(const Ref<Object>&, int, const std::string&) const {
    return 1;
}

int Player::getHealItemMultiplier() const {
    return 1;
}

int Player::getStaminaItemMultiplier() const {
    return 1;
}

int Player::getFuelCostReduction() const {
    return 0;
}

int Player::getStarmapFuelCostReduction() const {
    return 0;
}

double Player::getBuildingSpeedupMultipler(const std::string&) const {
    return 1;
}

double Player::getLootCountMultipler() const {
    return 1;
}

double Player::getLootRarityMultipler() const {
    return 1;
}

double Player::getXpMultipler() const {
    return 1;
}

double Player::getPetXpMultipler(const Ref<Pet>&) const {
    return 1;
}

// Answers 1 although it is named a reduction, so it is neutral as a factor on the damage, not as
// an amount to subtract.
double Player::getOpponentDamageReductionByType(int) const {
    return 1;
}

double Player::getPetDamageIncreaseByType(const Monster&) const {
    return 1;
}

double Player::getMoveSpeedMultiplier() const {
    return 1;
}

double Player::getMonsterAwarenessReductionMultiplier(const Monster&) const {
    return 1;
}

double Player::getPetStatIncrease(int, const Monster&) const {
    return 0;
}

double Player::getPetStatMultiplier(int, const Monster&) const {
    return 1;
}

double Player::getInvestmentMultipler() const {
    return 1;
}

double Player::getInvestmentIncrease(const std::string&) const {
    return 0;
}

bool Player::getStatusEffectImmunity(int) const {
    return false;
}

// Changes copies, so the cost objects that the caller shares through its references keep their
// values. Order and count are kept, and each entry must be set, since it is dereferenced.
std::vector<Ref<CostVO>> Player::getPerkAdjustedCosts(const std::vector<Ref<CostVO>>& costs) const {
    std::vector<Ref<CostVO>> adjusted;
    for (const auto& cost : costs) {
        const auto copy = make<CostVO>(*cost);
        if (copy->m_Type == CostVO::kCostTypeFuel) {
            // The floor keeps a reduction from turning a cost into a gain: 5 less 8 gives 0, not
            // -3.
            copy->value = std::max(copy->value - getStarmapFuelCostReduction(), 0.0);
        }
        adjusted.push_back(copy);
    }
    return adjusted;
}

// Gives -1 while no game exists, which callers must tell apart from a cost of 0.
int Player::getFuelCampaignCost() const {
    const auto game = Game::getInstance();
    return game ? game->getCampaignBattleFuelCost() : -1;
}

}  // namespace driftkin
