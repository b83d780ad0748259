/*
 * Decides which beasts a crystallizer accepts, which crystals fit a beast and how crystal lists
 * are ordered, without keeping any state. The refusal methods build on the plain checks and return
 * the text keys of the first reason found, or nothing when the step may go on.
 */
#include "game/hud/dialog/beasts/crystals/CrystalRules.h"

#include "engine/objects/Pet.h"
#include "engine/objects/Tile.h"
#include "game/player/Player.h"
#include "game/tracked/CrystalDataVO.h"
#include "managers/arena/MPTournamentManager.h"
#include "managers/battle/CombatManager.h"
#include "managers/battle/ElementManager.h"
#include "managers/beasts/MonsterRarityManager.h"
#include "managers/beasts/MonsterRarityTagVO.h"
#include "managers/buildings/BuildingManager.h"

namespace driftkin {
namespace {

// Compares instead of subtracting, so large values cannot overflow: 5 against 3 gives -1, 3
// against 5 gives 1, equal values give 0.
int compareDescending(int x, int y) {
    return x > y ? -1 : x < y ? 1 : 0;
}

}  // namespace

std::vector<Ref<Pet>> CrystalRules::removeImproperCrystalPets(const Tile& crystallizer,
                                                              const std::vector<Ref<Pet>>& pets) {
    const int upgrade = BuildingManager::getUpgradeLevel(crystallizer);
    std::vector<Ref<Pet>> accepted;
    for (const auto& pet : pets) {
        // Null entries are dropped too. At upgrade level 2, rarities of order 0 to 2 stay and
        // order 3 goes.
        if (pet && MonsterRarityManager::getRarityOrder(pet->getRarityName()) <= upgrade) accepted.push_back(pet);
    }
    return accepted;
}

bool CrystalRules::isTooRare(const Tile& crystallizer, const Pet& pet) {
    // The cast is only there to form the handle for the call. A crystallizer without a quality
    // counts every beast as too rare.
    const auto quality = BuildingManager::getCurrentQuality(Ref<Tile>(const_cast<Tile*>(&crystallizer)));
    return !quality || MonsterRarityManager::rarityCompare(pet.getRarityName(), quality->m_Name) > 0;
}

bool CrystalRules::crystalFits(const CrystalDataVO& crystal, const Pet& pet) {
    // An invalid crystal fits no beast, not even as a wild card.
    return crystal.isValid() && (crystal.getElementId() == pet.getElementId() ||
                                 crystal.getElementId() == ElementManager::kWildCardElementId);
}

int CrystalRules::powerWithCrystal(const Pet& pet, const CrystalDataVO& crystal) {
    // The crystal raises attack and defense only; speed and maximum health enter unchanged.
    return CombatManager::userFriendlyPower(pet.attack() + crystal.getAttack(), pet.speed(),
                                            pet.defense() + crystal.getDefense(), pet.maxHealth());
}

// The order decides which notice appears when several reasons apply: tournament first, then the
// owner, then rarity. A beast without an owner is refused like one that its owner cannot remove.
std::optional<PetCardRules::Refusal> CrystalRules::crystallizeRefusal(const Tile& crystallizer, Pet& pet) {
    if (MPTournamentManager::getPetIsInMPTournament(pet)) {
        return PetCardRules::Refusal{"infodialog_8_title", "tournament_pet_error"};
    }
    const Ref<Player> owner = pet.getOwner();
    if (!owner || !owner->canRemovePet(&pet)) {
        return PetCardRules::Refusal{"infodialog_11_title", "infodialog_12_info", {Player::kPetsKeptAtWork}};
    }
    if (isTooRare(crystallizer, pet)) return PetCardRules::Refusal{"infodialog_11_title", "infodialog_55_info"};
    return std::nullopt;
}

std::optional<PetCardRules::Refusal> CrystalRules::enhanceRarityRefusal(const Tile& crystallizer, const Pet& pet) {
    if (isTooRare(crystallizer, pet)) return PetCardRules::Refusal{"infodialog_27_title", "infodialog_54_info"};
    return std::nullopt;
}

std::optional<PetCardRules::Refusal> CrystalRules::enhanceElementRefusal(const CrystalDataVO& crystal, const Pet& pet) {
    if (!crystalFits(crystal, pet)) return PetCardRules::Refusal{"infodialog_27_title", "infodialog_21_info"};
    return std::nullopt;
}

int CrystalRules::sortCrystalsByElement(const CrystalDataVO& x, const CrystalDataVO& y) {
    // Power matters only within one element. Element 5 with 10 points sorts before element 3 with
    // 60, which sorts before element 3 with 40.
    if (x.getElementId() != y.getElementId()) return compareDescending(x.getElementId(), y.getElementId());
    return sortCrystalsByPower(x, y);
}

int CrystalRules::sortCrystalsByPower(const CrystalDataVO& x, const CrystalDataVO& y) {
    // Only the sum counts: 20 and 20 sorts before 30 and 5, and two crystals with the same sum are
    // equal.
    return compareDescending(x.getAttack() + x.getDefense(), y.getAttack() + y.getDefense());
}

}  // namespace driftkin
