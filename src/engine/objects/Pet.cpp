/*
 * Keeps an owned beast in step with its save record. The constructor hands species and level to
 * the base class, and `start` then copies further saved state into members, mostly through
 * base-class calls that bypass this class's saving overrides. Later changes that are saved go to
 * both the member and the record, and some also raise an event for listeners. The `can...` tests
 * build on one another and answer with a status, so the first obstacle found is the one reported.
 * `cleanup` lets go of the record, so code that uses it without a null test has to run earlier.
 */
#include "engine/objects/Pet.h"

#include <cmath>

#include "engine/objects/MonsterDescription.h"
#include "engine/tags/MonsterTag.h"
#include "engine/vo/MonsterRecords.h"
#include "game/Debug.h"
#include "game/Globals.h"
#include "game/hud/HudCreationManager.h"
#include "game/player/Player.h"
#include "game/tracked/TalismanDataVO.h"
#include "generated/io2/PlayerSaveData.h"
#include "managers/beasts/MonsterRarityManager.h"
#include "managers/buildings/QuantumManager.h"
#include "managers/data/LocalizationManager.h"
#include "managers/data/Macro.h"
#include "managers/network/TransactionManager.h"

namespace driftkin {

namespace {

// Stages 0, 1 and 2 each have a slot in the record.
constexpr int kSavedSkillOptions = 3;
constexpr double kValueLevelExponent = 0.3;
constexpr double kValuePerLevel = 25;

// Comparator for descending order: for 5 and 3 it gives 0 - 1 = -1, so the 5 comes first; equal
// values give 0 and leave the choice to the next criterion.
int greaterFirst(int a, int b) {
    return (a < b) - (a > b);
}

int rarerFirst(const Pet& a, const Pet& b) {
    return greaterFirst(MonsterRarityManager::getRarityOrder(a.tag->rarityId),
                        MonsterRarityManager::getRarityOrder(b.tag->rarityId));
}

// Takes the whole total, not the step just added, because it overwrites the stored value. A stat
// other than these three is ignored without notice.
void saveStatIncrease(MonsterStatsSaveData& record, int stat, int total) {
    if (stat == MobyTag::kStatAttack) record.setAttack(total);
    if (stat == MobyTag::kStatDefense) record.setDefense(total);
    if (stat == MobyTag::kStatHealth) record.setMaxHealth(total);
}

}  // namespace

// Species and level reach the base class here, so `start` does not read them again. The -1 is
// resolved at once, which lets later code compare `m_OwnerId` with the main player's id directly.
Pet::Pet(PetSaveData& data, std::int64_t ownerId, const MobyOptions& options)
    : Monster(data.getTagId(), data.getLevel(), options),
      m_SaveData(data),
      m_OwnerId(ownerId == -1 ? Globals::playerID : ownerId) {}

Pet::~Pet() = default;

void Pet::start() {
    // Stage and skin are in place before the creature loads its art.
    m_EvolutionStage = m_VisualEvolution = clampTo(m_SaveData->getEvolutionStage(), 0, getMaxEvolutionStage());
    // The base version is called by name because this class's override would write the id straight
    // back to the record it came from.
    Monster::setSkinId(m_SaveData->getSkinId());
    Monster::start();
    classType = CLASS_PET;
    shouldStayInMeanderCenter = true;
    meanderRadius = 1;
    wasOnScreen = true;

    // Goes through this class's own override, which stores the option in the same slot again and
    // raises an event if it differs from the current one. The value is passed as a separate
    // string, not as a view of the slot being written.
    for (int stage = 0; stage < kSavedSkillOptions; ++stage)
        setEvolutionSkillOption(stage, std::string(m_SaveData->m_EvolutionSkillOptions[stage]));
    readProgress();
    readIndex();
}

// Must stay on the `Monster::` versions: the overrides in this class would save half-restored
// totals over the record while it is still being read, and `setEchelon` would also announce a
// change that is only a load.
void Pet::readProgress() {
    const PetSaveData& record = *m_SaveData;
    m_TrainingXp = record.getTrainingXp();
    m_InBreeding = record.getInBreeding();
    m_InCryo = record.getInCryo();
    m_InFusion = record.getInFusion();
    m_InIncubation = record.getInIncubation();

    Monster::incCrystalEnhancement(record.getCrystalEnhancement());
    Monster::incStatFromCrystal(MobyTag::kStatAttack, record.m_StatIncFromCrystals->getAttack());
    Monster::incStatFromCrystal(MobyTag::kStatDefense, record.m_StatIncFromCrystals->getDefense());
    Monster::setEchelon(record.getEchelon());
    Monster::incStatFromFusion(MobyTag::kStatAttack, record.m_StatIncFromFusion->getAttack());
    Monster::incStatFromFusion(MobyTag::kStatDefense, record.m_StatIncFromFusion->getDefense());
    Monster::incStatFromFusion(MobyTag::kStatHealth, record.m_StatIncFromFusion->getMaxHealth());
}

// An index of -1 in the record means none was given yet. Only the main player's beasts get a new
// one, which is saved immediately so that the next load finds the same number; the player is then
// told of the index in use. For another owner, -1 is kept as it is.
void Pet::readIndex() {
    if (m_OwnerId == Globals::playerID) {
        if (m_SaveData->getIndex() == -1) m_SaveData->setIndex(Player::player->newPetIndex());
        Player::player->updateMaxPetIndex(m_SaveData->getIndex());
    }
    m_PetIndex = m_SaveData->getIndex();
}

void Pet::update() {
    Monster::update();
}

// The empty override keeps the base class's version from running for a pet.
void Pet::updateAttackTransitions() {}

// From here on the setters that test `m_SaveData` still change the member but save nothing, and
// `petName` falls back to the names of the stage or species.
void Pet::cleanup() {
    m_SaveData = nullptr;
    Monster::cleanup();
}

void Pet::describe(Members<Pet>& m) {
    m.include<Monster>()
        .constant("kTrainingXpPerLevel", kTrainingXpPerLevel)
        .getter("getIndex", &Pet::getIndex)
        .getter("petName", &Pet::petName)
        .getter("trainingXp", &Pet::trainingXp)
        .getter("inCryo", &Pet::inCryo)
        .getter("inBreeding", &Pet::inBreeding)
        .getter("inIncubation", &Pet::inIncubation)
        .getter("inFusion", &Pet::inFusion)
        .getter("calcPetValue", &Pet::calcPetValue)
        .getter("calcSellValue", &Pet::calcSellValue)
        .getter("calcTrainingCost", &Pet::calcTrainingCost)
        .getter("calcEvolutionCost", &Pet::calcEvolutionCost)
        .getter("lunarProductionPerHour", &Pet::lunarProductionPerHour)
        .getter("lunarProductionPerMinute", &Pet::lunarProductionPerMinute)
        .getter("lunarProductionPerSecond", &Pet::lunarProductionPerSecond)
        .getter("lunarProductionBoostPerHour", &Pet::lunarProductionBoostPerHour);
}

// Identity

int Pet::getIndex() const {
    return m_PetIndex;
}

std::int64_t Pet::getOwnerId() const {
    return m_OwnerId;
}

// Falls back to the main player, so a caller that must not mix up two players has to use
// `Player::getInstance` itself, as `inParty` does.
Ref<Player> Pet::getOwner() const {
    const Ref<Player> owner = Player::getInstance(m_OwnerId);
    return owner ? owner : Player::player;
}

Ref<PetSaveData> Pet::getSaveData() const {
    return m_SaveData;
}

// The first name that is not empty wins: the player's own, then that of the current evolution
// stage, then that of the species.
std::string Pet::petName() const {
    if (m_SaveData && !m_SaveData->getName().empty()) return m_SaveData->getName();
    const Ref<MonsterEvoVO> evolution = getEvolution();
    return evolution && !evolution->m_Name.empty() ? evolution->m_Name : tag->name;
}

void Pet::setPetName(const std::string& proposed) {
    TransactionManager::queue("getFilteredName", completion(this, &Pet::onSetPetNameComplete), proposed);
    TransactionManager::flush();
}

// The verdict is the second element of the reply. The stored name is the one the server sends
// back, which need not equal the proposal. The event is raised after a refusal too, so listeners
// can return to the old name, and the record is tested because `cleanup` may have run while the
// request was under way.
void Pet::onSetPetNameComplete(const Value& reply) {
    const Value verdict = reply[1];
    if (!verdict["success"].asBool()) {
        HudCreationManager::errorDialog(LocalizationManager::msg("name_edit_error"));
    } else if (m_SaveData) {
        m_SaveData->setName(verdict["name"].asText());
    }
    dispatchEvent(Event(PET_NAME_CHANGED));
}

std::string Pet::petNameAndLevel() const {
    return petName() + " [" + rarityLabel() + "]";
}

void Pet::setSkinId(int skinId) {
    m_SaveData->setSkinId(skinId);
    Monster::setSkinId(skinId);
}

Ref<MonsterDescription> Pet::describe() const {
    const Ref<MonsterDescription> description = Monster::describe();
    description->name = petName();
    description->trainingXp = trainingXp();
    return description;
}

void Pet::traceDebugInfo() const {
    Debug::log("PET INFO:");
    Debug::logf("  name: %", tag->name);
    Debug::logf("  id: %", id());
    Debug::logf("  level: %", level());
    Debug::logf("  max health: %", maxHealth());
    Debug::logf("  pet value: %", calcPetValue());
    Debug::logf("  pos: %", pos.toString());
    Debug::logf("  state: %", state);
}

// Sort orders

int Pet::sortPetsByTagId(const Pet& a, const Pet& b) {
    return greaterFirst(a.id(), b.id());
}

// Equal values fall through to the species id, greater id first; two beasts of one species with
// equal values still compare as 0.
int Pet::sortPetsByDps(const Pet& a, const Pet& b) {
    const int order = greaterFirst(a.dps(), b.dps());
    return order != 0 ? order : sortPetsByTagId(a, b);
}

int Pet::petSortByRarity(const Pet& a, const Pet& b) {
    const int order = rarerFirst(a, b);
    return order != 0 ? order : sortPetsByTagId(a, b);
}

int Pet::petSortByRarityThenDps(const Pet& a, const Pet& b) {
    const int order = rarerFirst(a, b);
    return order != 0 ? order : sortPetsByDps(a, b);
}

// What the beast is busy with

bool Pet::inCryo() const {
    return m_InCryo;
}

// `std::exchange` stores the new value and returns the old one, so the record is touched only on a
// real change: setting true twice writes it once. The setters for breeding, incubation and fusion
// work the same way.
void Pet::setInCryo(bool value) {
    if (std::exchange(m_InCryo, value) != value && m_SaveData) m_SaveData->setInCryo(value);
}

bool Pet::inBreeding() const {
    return m_InBreeding;
}

void Pet::setInBreeding(bool value) {
    if (std::exchange(m_InBreeding, value) != value && m_SaveData) m_SaveData->setInBreeding(value);
}

bool Pet::inIncubation() const {
    return m_InIncubation;
}

void Pet::setInIncubation(bool value) {
    if (std::exchange(m_InIncubation, value) != value && m_SaveData) m_SaveData->setInIncubation(value);
}

bool Pet::inFusion() const {
    return m_InFusion;
}

void Pet::setInFusion(bool value) {
    if (std::exchange(m_InFusion, value) != value && m_SaveData) m_SaveData->setInFusion(value);
}

bool Pet::inFusionAsFeeder() const {
    return m_InFusionAsFeeder;
}

void Pet::setInFusionAsFeeder(bool value) {
    m_InFusionAsFeeder = value;
}

// What it may do

Pet::Status Pet::canMove() const {
    if (m_InBreeding) return kPetStatusInBreeding;
    return m_InFusion ? kPetStatusInFusion : kPetStatusOk;
}

Pet::Status Pet::canFreeze() const {
    return canMove();
}

Pet::Status Pet::canSell() const {
    return canMove();
}

Pet::Status Pet::canCrystallize() const {
    if (m_InBreeding) return kPetStatusInBreeding;
    if (m_InIncubation) return kPetStatusInIncubation;
    return m_InFusion ? kPetStatusInFusion : kPetStatusOk;
}

// Being busy is reported before a full enhancement, so the maximum is only mentioned for a beast
// that is otherwise free.
Pet::Status Pet::canFuseCrystal() const {
    if (const Status busy = canCrystallize(); busy != kPetStatusOk) return busy;
    return getCrystalEnhancement() == getCrystalEnhancementMax() ? kPetStatusMaxCrystals : kPetStatusOk;
}

// The strictest of the busy tests: cryo first, then breeding, incubation and fusion. `canBreed`
// and `canTrain` start from it, so a condition added here blocks those as well.
Pet::Status Pet::canHarvest() const {
    return m_InCryo ? kPetStatusInCryo : canCrystallize();
}

Pet::Status Pet::canBreed() const {
    if (const Status busy = canHarvest(); busy != kPetStatusOk) return busy;
    return tag->canBreed() ? kPetStatusOk : kPetStatusCantBreed;
}

// The level limit is tested before evolution. `mustEvolve` stays false while the last training at
// a stage's top level is due, which is what lets that training through.
Pet::Status Pet::canTrain() const {
    if (const Status busy = canHarvest(); busy != kPetStatusOk) return busy;
    if (level() >= MAX_LEVEL) return kPetStatusMaxLevel;
    return mustEvolve() ? kPetStatusMustEvolve : kPetStatusOk;
}

// Fusion and crystals

bool Pet::canFuseAsBase() const {
    return !m_InBreeding && !m_InIncubation && !m_InCryo && Monster::canFuseAsBase();
}

// Cryo does not rule out a feeder, though it does rule out a base.
bool Pet::canFuseAsFeederTo(const Ref<Monster>& base) const {
    return !m_InBreeding && !m_InIncubation && Monster::canFuseAsFeederTo(base);
}

void Pet::setEchelon(int echelon) {
    Monster::setEchelon(echelon);
    m_SaveData->setEchelon(echelon);
    dispatchEvent(Event(PET_ECHELON_CHANGED));
}

// The base call comes first because the record receives the total found in `m_EchelonStats`
// afterwards, not `amount`.
void Pet::incStatFromFusion(int stat, int amount) {
    Monster::incStatFromFusion(stat, amount);
    saveStatIncrease(*m_SaveData->m_StatIncFromFusion, stat, m_EchelonStats[stat]);
}

void Pet::incStatFromCrystal(int stat, int amount) {
    Monster::incStatFromCrystal(stat, amount);
    saveStatIncrease(*m_SaveData->m_StatIncFromCrystals, stat, m_CrystalStats[stat]);
}

void Pet::incCrystalEnhancement(int amount) {
    Monster::incCrystalEnhancement(amount);
    m_SaveData->setCrystalEnhancement(getCrystalEnhancement());
}

void Pet::resetCrystalEnhancement() {
    Monster::resetCrystalEnhancement();
    m_SaveData->setCrystalEnhancement(getCrystalEnhancement());
}

// Worth and production

int Pet::calcPetValue() const {
    double stats = 0;
    for (int stat = 0; stat < kStatCount; ++stat) stats += getStat(stat, true);

    const bool listed = tag->rarityId >= 0 && tag->rarityId < std::ssize(PET_VALUE_RARITY_MULTIPLIERS);
    const double value = stats / kStatCount * std::pow(level(), kValueLevelExponent) *
                         Macro::getVal(Macro::kPetValueMultiplier) *
                         (listed ? PET_VALUE_RARITY_MULTIPLIERS[tag->rarityId] : 1);
    return toInt(std::max(value, 1.0) + kValuePerLevel * level() + Macro::getVal(Macro::kPetValueBase));
}

int Pet::calcSellValue() const {
    return tag->calcSellValue();
}

// Only the top level gets the bonus, a factor plus a flat amount. If the macro held 1.5 and 10, a
// yield of 40 would become 70.
int Pet::lunarProductionPerHour() const {
    const int lunar = tag->calcLunarProductionPerHourForLevel(level());
    if (level() < MAX_LEVEL) return lunar;
    return toInt(lunar * Macro::getVal(Macro::kBeastMaxLevelBonus, 0, 0) +
                 toInt(Macro::getVal(Macro::kBeastMaxLevelBonus, 0, 2)));
}

// Integer division drops the remainder: 150 an hour gives 2 a minute, and 59 gives 0. Use the
// per-second figure where fractions matter.
int Pet::lunarProductionPerMinute() const {
    return lunarProductionPerHour() / 60;
}

double Pet::lunarProductionPerSecond() const {
    return lunarProductionPerHour() / 3600.0;
}

// Gives only the extra amount, not the sum: 200 an hour with a perk of 0.25 yields 50. The passive
// test comes first, so overdrive counts only for a beast that passes it.
int Pet::lunarProductionBoostPerHour() const {
    if (!QuantumManager::isInPassive(*this)) return 0;
    const Ref<Tile> booster = QuantumManager::getQuantum(*this);
    const double perk = QuantumManager::isInOverdrive(*this) ? QuantumManager::getOverdrivePerk(booster)
                                                             : QuantumManager::getPassivePerk(booster);
    return toInt(lunarProductionPerHour() * perk);
}

// Talisman and parties

void Pet::equipTalisman(TalismanDataVO& talisman) {
    if (talisman.getIndex() != m_EquipedTalisman) destroyTalisman();
    m_EquipedTalisman = talisman.getIndex();
    if (m_SaveData) m_SaveData->setEquipedTalisman(m_EquipedTalisman);
    talisman.setEquipPet(m_PetIndex);
    updateSkills();
}

void Pet::removeTalisman() {
    if (canEquipTalisman()) return;
    destroyTalisman();
    m_EquipedTalisman = -1;
    if (m_SaveData) m_SaveData->setEquipedTalisman(-1);
    updateSkills();
}

// Leaves `m_EquipedTalisman` pointing at the deleted entry, so the caller has to replace the index
// right after. Does nothing when no talisman is found.
void Pet::destroyTalisman() {
    if (const Ref<TalismanDataVO> talisman = getEquipedTalisman()) getOwner()->deleteTalismanDataByData(*talisman);
}

bool Pet::canEquipTalisman() const {
    return m_EquipedTalisman == -1;
}

Ref<TalismanDataVO> Pet::getEquipedTalisman() const {
    return m_EquipedTalisman == -1 ? nullptr : getOwner()->getTalismanByIndex(m_EquipedTalisman);
}

// Uses no fallback owner: indices belong to a player, and the main player may have a different
// beast under the same number.
bool Pet::inParty(int partyId) const {
    const Ref<Player> owner = Player::getInstance(m_OwnerId);
    return owner && owner->petInParty(m_PetIndex, partyId);
}

// Passing `inParty` proves that the owner is loaded, so `getOwner` returns the real one here.
void Pet::removeFromParty(int partyId) {
    if (inParty(partyId)) getOwner()->removeFromParty(m_PetIndex, partyId);
}

}  // namespace driftkin
