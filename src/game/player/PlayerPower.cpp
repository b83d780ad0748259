// How strong and how valuable the player's beasts are.

#include "engine/objects/Pet.h"
#include "engine/tags/MonsterTag.h"
#include "game/player/Player.h"
#include "managers/beasts/MonsterRarityManager.h"
#include "managers/data/Macro.h"

namespace driftkin {
namespace {

constexpr int kTopBeastCount = 10;

// The party lists can hold null entries, which add nothing.
int totalPower(const std::vector<Ref<Pet>>& pets) {
    int total = 0;
    for (const auto& pet : pets) {
        if (pet) total += pet->power();
    }
    return total;
}

/// The power of the best team of one rarity. Commoner beasts count for more, since they are weaker by nature.
double teamPower(std::vector<int> powers, int rarityIndex) {
    // The powers come in by value, so sorting and cutting them leaves the caller's list as it was.
    std::ranges::sort(powers, std::greater());
    if (std::ssize(powers) > Player::kMaxPetsInParty) powers.resize(Player::kMaxPetsInParty);
    // The exponent shrinks as the rarity index grows. With a base of 1.5, a rarity two below the
    // count is multiplied by 2.25 and one below it by 1.5.
    const double multiplier = std::pow(Macro::getVal(Macro::kChallengePowerRarityMultiplierBase),
                                       MonsterRarityManager::kRarityCount - rarityIndex);
    double sum = 0;
    for (const int power : powers) sum += power * multiplier;
    return sum;
}

}  // namespace

int Player::getPartyPower(int partyId) const {
    return totalPower(createPartyablePetsFromIndices(getPartyIds(partyId), false, partyId));
}

// Builds one team per rarity owned, then weighs the teams from strongest to weakest. Teams of 100
// and 60 with weights 1 and 0.5 give 130. A player without beasts gets 0.
int Player::getAllianceChallengePower() const {
    std::map<int, std::vector<int>> powersByRarity;
    for (const auto& pet : pets) {
        powersByRarity[MonsterRarityManager::getRarityIndex(pet->tag->rarityId)].push_back(pet->power());
    }
    std::vector<double> teams;
    for (const auto& [rarityIndex, powers] : powersByRarity) teams.push_back(teamPower(powers, rarityIndex));
    std::ranges::sort(teams, std::greater());

    double total = 0;
    for (int rank = 0; rank < std::ssize(teams); ++rank) {
        total += teams[rank] * Macro::getVal(Macro::kChallengePowerTeamWeights, rank);
    }
    return toInt(total);
}

// Returns the strongest beasts with the weakest of them first: powers 5, 9, 7 and a count of 2
// give 7, 9. For equal powers at the cut, the beast earlier in `pets` stays. A negative count
// gives an empty list.
std::vector<Ref<Pet>> Player::getTopPets(int count) const {
    std::vector<Ref<Pet>> top = pets;
    std::ranges::stable_sort(top, std::greater(), [](const auto& pet) { return pet->power(); });
    if (std::ssize(top) > count) top.resize(std::max(count, 0));
    std::ranges::reverse(top);
    return top;
}

int Player::getTopTenAverageMonsterPower() const {
    const auto top = getTopPets(kTopBeastCount);
    // Divides by the number of beasts found, not by ten, and drops the fraction: powers 10 and 11
    // give 10. The empty check prevents a division by zero.
    return top.empty() ? 0 : totalPower(top) / static_cast<int>(top.size());
}

bool Player::isTopBeast(const Pet& pet, int count) const {
    return std::ranges::any_of(getTopPets(count), [&](const auto& top) { return top.get() == &pet; });
}

double Player::calcPartyPetValue(int partyId) const {
    double value = 0;
    for (const int petIndex : getPartyIds(partyId)) {
        // An index that matches no beast adds nothing to the value.
        if (const auto pet = getPetByPetIndex(petIndex)) value += pet->calcPetValue();
    }
    return value;
}

double Player::totalPetValue() const {
    return m_TotalPetValue;
}

void Player::setTotalPetValue(double value) {
    m_TotalPetValue = std::max(value, 0.0);
}

}  // namespace driftkin
