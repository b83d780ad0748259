#pragma once

#include "platform/core/Core.h"

namespace driftkin {

class CrystalDataVO;
class EggDataVO;
class Monster;
class Pet;
struct TalismanRecipeTag;

/// What a building's job works on. Each type of appointment reads only the fields that it needs.
struct AppointmentOptions {
    Ref<Pet> parentOnePet = nullptr;
    Ref<Pet> parentTwoPet = nullptr;
    Ref<EggDataVO> eggData = nullptr;
    int petIndex = -1;
    /// A beast that the player does not own yet; good for the check only.
    Ref<Monster> monster = nullptr;
    /// The level that an upgrade starts from; the current one when not given.
    std::optional<int> fromLevel = {};
    int lootId = -1;
    Ref<Pet> basePet = nullptr;
    Ref<Pet> feederPet = nullptr;
    Ref<CrystalDataVO> crystalData = nullptr;
    Ref<TalismanRecipeTag> recipe = nullptr;
    /// `kSchedulingFlagIgnoreCosts`, or 0.
    int flags = 0;
};

/// The payload of `Player::kEventStartBreeding`.
struct BreedingParents : Object {
    Ref<Pet> parentOnePet;
    Ref<Pet> parentTwoPet;
};

}  // namespace driftkin
