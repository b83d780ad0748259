// The two ways in which one beast strengthens another: as a crystal, and by fusion.

#include <cmath>

#include "engine/objects/MonsterDescription.h"
#include "engine/objects/Pet.h"
#include "engine/tags/MonsterTag.h"
#include "game/Debug.h"
#include "game/player/Player.h"
#include "game/tracked/CrystalDataVO.h"
#include "managers/beasts/MonsterRarityManager.h"
#include "managers/data/Macro.h"

namespace driftkin {

namespace {

constexpr double kSecondsPerMinute = 60;
constexpr double kCrystalGainPerRarity = 0.8;
// One sixtieth per level, so level 30 counts for half.
constexpr double kCrystalSharePerLevel = 0.016666666666666666;

int rarityOrderOf(const Monster& beast) {
    return MonsterRarityManager::getRarityOrder(beast.tag->rarityId);
}

// The feeder gives a share of its own attack and defense, but a flat amount of health from the
// table. The rarity order passed in is that of the base. Fractions in attack and defense are kept
// for roundedSum to settle.
Ref<FusionBoost> boostFromFeeder(const MonsterDescription& feeder, int rarityOrder) {
    const int column = feeder.level == Monster::MAX_LEVEL ? 1 : 0;
    double share = Macro::getVal(Macro::kFusionStatBonus, rarityOrder, column);
    // A feeder that has itself been fused adds a second share; echelon 1 reads column 0.
    if (feeder.echelon >= 1) share += Macro::getVal(Macro::kFusionStatBonusFromFusion, rarityOrder, feeder.echelon - 1);

    const auto boost = make<FusionBoost>();
    boost->attack = feeder.attack * share;
    boost->defense = feeder.defense * share;
    boost->maxHealth = toInt(Macro::getVal(Macro::kFusionHealthBonus, rarityOrder, column));
    boost->echelon = 1;
    return boost;
}

// Rounding happens after adding, so 0.4 and 0.4 make 1, where rounding each first would make 0.
Ref<FusionBoost> roundedSum(const FusionBoost& a, const FusionBoost& b) {
    const auto sum = make<FusionBoost>();
    sum->attack = roundHalfUp(a.attack + b.attack);
    sum->defense = roundHalfUp(a.defense + b.defense);
    sum->maxHealth = roundHalfUp(a.maxHealth + b.maxHealth);
    sum->echelon = a.echelon + b.echelon;
    return sum;
}

// Changes the description it gets from the beast, not the beast. This relies on describe returning
// a new object each time, or baseOriginal in describeFusion would change as well.
Ref<MonsterDescription> describeBoosted(const Monster& beast, const FusionBoost& boost) {
    const Ref<MonsterDescription> description = beast.describe();
    description->attack += boost.attack;
    description->defense += boost.defense;
    description->maxHealth += boost.maxHealth;
    description->echelon += boost.echelon;
    return description;
}

/// Another player's record may hold any number, so the sum wraps instead of overflowing.
void addTo(int& total, int amount) {
    total = toInt(static_cast<double>(total) + amount);
}

}  // namespace

// Crystals

int Monster::crystalValue(double statValue, int level, int rarityOrder) {
    const double weighted = toInt(statValue) * (1 + kCrystalGainPerRarity * rarityOrder);
    // For a stat of 100 at level 30 and rarity order 1, weighted is 100 * 1.8 = 180, the root of
    // 180 * 0.5 is about 9.49, and adding 2 gives 11 as a whole number. The root makes high stats
    // yield less and less, while the rarity order also sets a floor.
    return toInt(rarityOrder + 1 + std::sqrt(weighted * (level * kCrystalSharePerLevel)));
}

void Monster::populateCrystal(CrystalDataVO& crystal) const {
    crystal.setAttack(crystalValue(attack(), level(), rarityOrderOf(*this)));
    crystal.setDefense(crystalValue(defense(), level(), rarityOrderOf(*this)));
    crystal.setElementId(getElementId());
}

int Monster::calcCrystallizationTime() const {
    const double minutes = roundHalfUp((attack() + defense()) * Macro::getVal(Macro::kCrystallizationTimeMultiplier));
    // At least one minute is charged, so the result is no less than 60 seconds.
    return toInt(std::max(1.0, minutes) * kSecondsPerMinute);
}

int Monster::calcCrystalizationCost() const {
    return 0;
}

// The limit is tested before the crystal is applied, not after. A crystal fused just below the
// maximum therefore gives its full stats, and the surplus points are stored but hidden by
// getCrystalEnhancement.
void Monster::fuseCrystal(const CrystalDataVO& crystal) {
    if (getCrystalEnhancement() >= getCrystalEnhancementMax()) {
        Debug::error("Trying to fuse crystal when already at max enhancement");
        return;
    }
    incStatFromCrystal(MobyTag::kStatAttack, crystal.getAttack());
    incStatFromCrystal(MobyTag::kStatDefense, crystal.getDefense());
    incCrystalEnhancement(crystal.getEnhancementPoints());
}

void Monster::addCampaignStatBoost(int boost) {
    // Floor and ceil split the boost without losing a point: 5 becomes 2 attack and 3 defense.
    incStatFromCrystal(MobyTag::kStatAttack, toInt(std::floor(boost / 2.0)));
    incStatFromCrystal(MobyTag::kStatDefense, toInt(std::ceil(boost / 2.0)));
}

void Monster::incStatFromCrystal(int stat, int amount) {
    // An index outside the stat array makes at() throw instead of writing elsewhere.
    addTo(m_CrystalStats.at(stat), amount);
}

int Monster::getCrystalEnhancement() const {
    // The stored total may exceed the maximum: 105 points with a maximum of 100 read as 100. The
    // maximum depends on the echelon, so the cap is applied on reading.
    return std::min(m_CrystalEnhancement, getCrystalEnhancementMax());
}

int Monster::getCrystalEnhancementMax() const {
    return toInt(Macro::getVal(Macro::kCrystalEnhancementMaxPerEchelon, m_Echelon));
}

double Monster::getCrystalEnhancementProgress() const {
    return static_cast<double>(getCrystalEnhancement()) / getCrystalEnhancementMax();
}

void Monster::incCrystalEnhancement(int amount) {
    addTo(m_CrystalEnhancement, amount);
}

void Monster::resetCrystalEnhancement() {
    m_CrystalEnhancement = 0;
}

// Fusion

int Monster::getEchelon() const {
    return m_Echelon;
}

void Monster::setEchelon(int echelon) {
    m_Echelon = echelon;
}

// Each new echelon starts with no crystal enhancement. setEchelon alone leaves the points in
// place, which objectConstructor needs when it restores both.
void Monster::incEchelon() {
    setEchelon(m_Echelon + 1);
    resetCrystalEnhancement();
}

void Monster::incStatFromFusion(int stat, int amount) {
    addTo(m_EchelonStats.at(stat), amount);
}

bool Monster::canFuseAsBase() const {
    return m_Echelon < kEchelonMax;
}

bool Monster::canFuseAsFeederTo(const Ref<Monster>& base) const {
    // The feeder must be another beast of the same id, and its echelon must not exceed that of the
    // base.
    return base && base.get() != this && base->id() == id() && base->m_Echelon >= m_Echelon;
}

// Works on descriptions and alters neither beast, so it can serve as a preview. The base boost is
// all zeros, which leaves the total equal to the rounded boost of the feeder.
Ref<FusionDescription> Monster::describeFusion(const Monster& base, const Monster& feeder) {
    const int rarityOrder = rarityOrderOf(base);
    const auto fusion = make<FusionDescription>();
    fusion->baseOriginal = base.describe();
    fusion->feederOriginal = feeder.describe();
    fusion->baseBoost = make<FusionBoost>();
    fusion->feederBoost = boostFromFeeder(*fusion->feederOriginal, rarityOrder);
    fusion->totalBoost = roundedSum(*fusion->baseBoost, *fusion->feederBoost);
    fusion->baseFinal = describeBoosted(base, *fusion->totalBoost);
    fusion->costs = make<FusionCosts>();
    fusion->costs->seconds =
        toInt(roundHalfUp(Macro::getVal(Macro::kFusionCostMinutesByRarity, rarityOrder) * kSecondsPerMinute));
    return fusion;
}

// Takes its numbers from describeFusion, so the result matches the preview. It does not test
// canFuseAsBase or canFuseAsFeederTo; that is up to the caller.
void Monster::fuse(Monster& base, Monster& feeder) {
    const Ref<FusionBoost> boost = describeFusion(base, feeder)->totalBoost;
    base.incStatFromFusion(MobyTag::kStatAttack, toInt(boost->attack));
    base.incStatFromFusion(MobyTag::kStatDefense, toInt(boost->defense));
    base.incStatFromFusion(MobyTag::kStatHealth, toInt(boost->maxHealth));
    base.incEchelon();
    // The boost is worked out and applied before this, because a feeder that is a pet is deleted
    // from its owner here and must not be used afterwards.
    if (auto* pet = dynamic_cast<Pet*>(&feeder)) pet->getOwner()->deletePet(*pet);
}

}  // namespace driftkin
