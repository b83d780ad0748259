/*
 * Lists the catalogue's beasts rarity by rarity and cycles through that list until the player has
 * enough, then seeks homes in one pass.
 */
#include "Beasts.h"

#include "engine/objects/Pet.h"
#include "engine/tags/MonsterTag.h"
#include "game/player/Player.h"
#include "managers/beasts/MonsterManager.h"
#include "managers/beasts/MonsterRarityManager.h"
#include "managers/buildings/BuildingManager.h"

namespace driftkin::bench {
namespace {

std::vector<Ref<MonsterTag>> everySpecies() {
    std::vector<Ref<MonsterTag>> species;
    for (const int rarity : MonsterRarityManager::getAllIds()) {
        const auto some = MonsterManager::getMonstersWithRarity(rarity);
        species.insert(species.end(), some.begin(), some.end());
    }
    // The caller takes an index modulo this list's size, which an empty list would make a division
    // by zero.
    if (species.empty()) throw std::runtime_error("the catalogue has no beasts");
    return species;
}

}  // namespace

void addBeastsUntil(int count) {
    Player& player = *Player::player;
    const auto species = everySpecies();
    // With three species and no pets, a count of 5 takes entries 0, 1, 2, 0, 1.
    for (std::size_t next = 0; std::ssize(player.pets) < count; ++next) {
        player.newPetById(species[next % species.size()]->id, kBeastLevel, "egg");
    }
    BuildingManager::findHomesForWaywardPets();
}

}  // namespace driftkin::bench
