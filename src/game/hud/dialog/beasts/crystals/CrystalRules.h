#pragma once

#include "game/hud/dialog/beasts/PetCardRules.h"
#include "platform/core/Core.h"

namespace driftkin {

class CrystalDataVO;
class Pet;
class Tile;

/// The choices of the crystallizer screens: which beasts a crystallizer takes, which crystal fits which beast, and
/// what a fusion would give.
class CrystalRules {
public:
    CrystalRules() = delete;

    /// The beasts, in their order, that are not rarer than the crystallizer's upgrade level allows. Empty when none is.
    static std::vector<Ref<Pet>> removeImproperCrystalPets(const Tile& crystallizer, const std::vector<Ref<Pet>>& pets);
    /// Against the crystallizer's quality, the rarity at the order of its upgrade level.
    static bool isTooRare(const Tile& crystallizer, const Pet& pet);
    /// The same element, or the wild card.
    static bool crystalFits(const CrystalDataVO& crystal, const Pet& pet);
    /// The beast's power with the crystal's attack and defense added.
    static int powerWithCrystal(const Pet& pet, const CrystalDataVO& crystal);

    // Refusals, as the title and text keys of a notice; nothing when the step may go on.

    /// Why the crystallizer will not turn this beast into a crystal, before anything is asked.
    static std::optional<PetCardRules::Refusal> crystallizeRefusal(const Tile& crystallizer, Pet& pet);
    /// Why the crystallizer will not fuse any crystal into this beast.
    static std::optional<PetCardRules::Refusal> enhanceRarityRefusal(const Tile& crystallizer, const Pet& pet);
    /// Why this crystal cannot go into this beast.
    static std::optional<PetCardRules::Refusal> enhanceElementRefusal(const CrystalDataVO& crystal, const Pet& pet);

    // Orders of crystal lists: -1 when the first sorts first.

    /// The higher element id first, then the higher attack and defense.
    static int sortCrystalsByElement(const CrystalDataVO& x, const CrystalDataVO& y);
    /// The higher attack and defense first.
    static int sortCrystalsByPower(const CrystalDataVO& x, const CrystalDataVO& y);
};

}  // namespace driftkin
