/*
 * Works out a beast's stats, skills, evolution and art names from its species tag and the progress
 * stored on the beast. A stat starts from the species or its rarity, is scaled by passive skills
 * and then gains flat points from crystals, echelon and talisman. The skills come from two lists
 * that updateSkills rebuilds: one for display, and a flattened one that the stat bonus, trigger
 * and attack shape lookups read. The evolution stage caps the level, limits which skill options
 * count and, with the skin index, picks the art.
 */
#include "engine/objects/Monster.h"

#include "engine/objects/MonsterDescription.h"
#include "engine/objects/MonsterGameDataVO.h"
#include "engine/tags/MonsterSkinTag.h"
#include "engine/tags/MonsterTag.h"
#include "engine/vo/MonsterRecords.h"
#include "engine/vo/MonsterSkillVO.h"
#include "game/Debug.h"
#include "game/tracked/CrystalDataVO.h"
#include "game/tracked/TalismanCrystalDataVO.h"
#include "game/tracked/TalismanDataVO.h"
#include "managers/battle/CombatManager.h"
#include "managers/battle/ElementVO.h"
#include "managers/beasts/MonsterManager.h"
#include "managers/beasts/MonsterModShape.h"
#include "managers/beasts/MonsterRarityManager.h"
#include "managers/beasts/SpawnInfoVO.h"
#include "managers/data/LocalizationManager.h"
#include "managers/talismans/TalismanManager.h"
#include "platform/core/Random.h"

namespace driftkin {

namespace {

/// What a slot's crystal offers to a stat, before the slot's percentage.
int crystalPoints(const TalismanCrystalDataVO& slot, int stat) {
    // A power crystal feeds both attack and defense; one of another type feeds only the stat that
    // its modifier names. Other stats get 0.
    const auto feeds = [&](int modifier) {
        return slot.m_Type == TalismanManager::kCrystalTypePower || slot.m_TypeModifiers == modifier;
    };
    if (stat == MobyTag::kStatAttack && feeds(TalismanManager::kCrystalModifierAttack))
        return slot.m_CrystalData->getAttack();
    if (stat == MobyTag::kStatDefense && feeds(TalismanManager::kCrystalModifierDefense))
        return slot.m_CrystalData->getDefense();
    return 0;
}

}  // namespace

Monster::Monster(const Ref<MonsterTag>& species, int level, const MobyOptions& options)
    : Moby(species, level, options), tag(species) {}

// Id 0 stands for no species and is passed on as a null tag, which the base constructor rejects by
// throwing.
Monster::Monster(int monsterId, int level, const MobyOptions& options)
    : Monster(monsterId != 0 ? MonsterManager::getTagByID(monsterId) : nullptr, level, options) {}

Monster::~Monster() = default;

void Monster::start() {
    Moby::start();
    classType = CLASS_MONSTER;
    gameData = make<MonsterGameDataVO>();
    gender = Random::next() < 0.5 ? GENDER_BOY : GENDER_GIRL;
    // Half of the 3.5 cells per second that Moby sets by default.
    walkSpeed = DEAFAULT_MONSTER_WALK_SPEED;
}

void Monster::describe(Members<Monster>& m) {
    m.include<Moby>()
        .getter("tag", &Monster::tag)
        .getter("id", &Monster::id)
        .getter("level", &Monster::level)
        .getter("getNextLevel", &Monster::getNextLevel)
        .getter("attack", &Monster::attack)
        .getter("defense", &Monster::defense)
        .getter("speed", &Monster::speed)
        .getter("maxHealth", &Monster::maxHealth)
        .getter("attacki", &Monster::attacki)
        .getter("defensei", &Monster::defensei)
        .getter("speedi", &Monster::speedi)
        .getter("maxHealthi", &Monster::maxHealthi)
        .getter("speedAsTime", &Monster::speedAsTime)
        .getter("power", &Monster::power)
        .getter("dps", &Monster::dps)
        .getter("echelon", &Monster::getEchelon)
        .getter("getEchelon", &Monster::getEchelon)
        .getter("getEvolutionStage", &Monster::getEvolutionStage)
        .getter("getMaxLevelForEvolutionStage", &Monster::getMaxLevelForEvolutionStage)
        .getter("getCrystalEnhancement", &Monster::getCrystalEnhancement)
        .getter("getCrystalEnhancementMax", &Monster::getCrystalEnhancementMax)
        .getter("getCrystalEnhancementProgress", &Monster::getCrystalEnhancementProgress)
        .getter("petNameAndLevel", &Monster::petNameAndLevel)
        .getter("getRarityName", &Monster::getRarityName)
        .getter("rarityLabel", &Monster::rarityLabel)
        .getter("getElementId", &Monster::getElementId)
        .getter("getAttackShapeFromSkills", &Monster::getAttackShapeFromSkills)
        .getter("getHudFilenamePortrait", &Monster::getHudFilenamePortrait)
        .getter("getHudFilenameFullBody", &Monster::getHudFilenameFullBody)
        .getter("describeMonsterSkills", &Monster::describeMonsterSkills);
}

Ref<SpawnInfoVO> Monster::createSpawnInfo() const {
    const auto spawn = make<SpawnInfoVO>();
    spawn->m_MonsterId = id();
    // Both ends of the range are this beast's level, so a level 12 beast gives a spawn of 12 to
    // 12.
    spawn->m_MinLevel = spawn->m_MaxLevel = level();
    return spawn;
}

// Identity

int Monster::id() const {
    return tag->id;
}

int Monster::getElementId() const {
    return tag->elementId;
}

bool Monster::isElement(int elementId) const {
    return getElementId() == elementId;
}

std::string Monster::getRarityName() const {
    return MonsterRarityManager::idToName(tag->rarityId);
}

std::string Monster::rarityLabel() const {
    return MonsterRarityManager::nameAgreeingWith(getRarityName(), MonsterRarityManager::kBeastNoun);
}

std::string Monster::petNameAndLevel() const {
    // The current evolution's name wins; the species name serves when the stage has no entry in
    // the species' list.
    const Ref<MonsterEvoVO> evolution = getEvolution();
    return (evolution ? evolution->m_Name : tag->name) + " [" + rarityLabel() + "]";
}

Ref<MonsterDescription> Monster::describe() const {
    const auto description = make<MonsterDescription>();
    description->name = tag->name;
    // A species without an element leaves elementName as the new description had it.
    if (const Ref<ElementVO> element = tag->element()) description->elementName = element->m_Name;
    description->rarityName = getRarityName();
    description->skills = describeMonsterSkills();
    description->level = level();
    description->echelon = m_Echelon;
    description->attack = attack();
    description->defense = defense();
    description->speed = speed();
    description->maxHealth = maxHealth();
    return description;
}

void Monster::traceDebugInfo() const {
    Debug::log("MONSTER INFO:");
    Debug::logf("  name: %", tag->name);
    Debug::logf("  id: %", id());
    Debug::logf("  level: %", level());
    Moby::traceDebugInfo();
}

// Stats

double Monster::getBaseStat(int stat) const {
    // Speed does not grow with the level, and health is derived from the rarity's order instead of
    // the species' own stat. Only the remaining stats are scaled by level.
    if (stat == MobyTag::kStatSpeed) return tag->getStat(stat);
    if (stat == MobyTag::kStatHealth)
        return CombatManager::calculateHealth(MonsterRarityManager::getRarityOrder(tag->rarityId));
    return CombatManager::calculateStatAtLevel(tag->getStat(stat), level());
}

double Monster::getStat(int stat, bool ignoreSkills) const {
    double value = Moby::getStat(stat, ignoreSkills);
    // Skills multiply only what Moby returns; the flat points come afterwards and are not boosted.
    // With 100 from Moby, a skill bonus of 0.2 and 10 + 5 + 8 points, the result is 100 * 1.2 + 23
    // = 143. With ignoreSkills the flat points still count, giving 123.
    if (!ignoreSkills) value *= 1 + getBonusStatFromSkills(stat);
    // The stat indexes the two arrays below, so a value outside them must return before that.
    if (stat < 0 || stat >= kStatCount) return value;
    return value + m_CrystalStats[stat] + m_EchelonStats[stat] + getTalismanBonus(stat);
}

// Boosts add up before they multiply: 0.1 and 0.15 give 0.25, a factor of 1.25 in getStat. Skills
// with a trigger are skipped, since they are not permanently in force.
double Monster::getBonusStatFromSkills(int stat) const {
    double bonus = 0;
    for (const Ref<MonsterSkillVO>& skill : m_FlattenedSkills) {
        if (skill->m_Trigger) continue;
        for (const Ref<SkillActionVO>& action : skill->m_Actions) {
            if (action->m_Type == MonsterManager::kSkillActionStatBoost && action->m_Stat == stat)
                bonus += action->m_Value;
        }
    }
    return bonus;
}

int Monster::getTalismanBonus(int stat) const {
    const Ref<TalismanDataVO> talisman = getEquipedTalisman();
    if (!talisman) return 0;

    int bonus = 0;
    for (const Ref<TalismanCrystalDataVO>& slot : talisman->m_CrystalSlots) {
        // Dividing by 100.0 keeps the fraction that a division of whole numbers would lose. A
        // running bonus of 10 and a crystal of 40 at 50 percent make 30. The total is turned into
        // a whole number after each slot, not once at the end.
        if (slot && slot->m_CrystalData)
            bonus = toInt(bonus + crystalPoints(*slot, stat) * (slot->m_PercentPower / 100.0));
    }
    return bonus;
}

double Monster::attack() const {
    return getStat(MobyTag::kStatAttack);
}

double Monster::defense() const {
    return getStat(MobyTag::kStatDefense);
}

double Monster::speed() const {
    return getStat(MobyTag::kStatSpeed);
}

double Monster::maxHealth() const {
    return getStat(MobyTag::kStatHealth);
}

int Monster::attacki() const {
    return toInt(roundHalfUp(attack()));
}

int Monster::defensei() const {
    return toInt(roundHalfUp(defense()));
}

int Monster::speedi() const {
    return toInt(roundHalfUp(speed()));
}

int Monster::maxHealthi() const {
    return toInt(roundHalfUp(maxHealth()));
}

double Monster::speedAsTime() const {
    return CombatManager::speedToSeconds(speed());
}

int Monster::power() const {
    return MonsterManager::calculateMonsterPowerFromMonster(*this);
}

int Monster::dps() const {
    return power();
}

// Level and evolution

void Monster::setLevel(int value) {
    // Pulls any value into range, so 0 becomes 1 and 40 becomes 25. The evolution stage's cap is
    // not applied here; incLevel checks it.
    Moby::setLevel(clampTo(value, 1, MAX_LEVEL));
}

// Does nothing at the stage's cap, so the beast has to evolve before it can go on.
void Monster::incLevel() {
    if (level() < getMaxLevelForEvolutionStage()) setLevel(level() + 1);
}

int Monster::getNextLevel() const {
    // At level 25 this returns 25 again. The cap of the evolution stage plays no part.
    return std::min(level() + 1, MAX_LEVEL);
}

int Monster::getEvolutionStage() const {
    return m_EvolutionStage;
}

void Monster::setEvolutionStage(int stage) {
    // Stored before the visual change, because getFilename builds the art's name from this field.
    m_EvolutionStage = stage;
    setVisualEvolution(stage);
}

Ref<MonsterEvoVO> Monster::getEvolution(int stage) const {
    if (stage == -1) stage = m_EvolutionStage;
    // A negative stage other than -1 also gives null. The signed size keeps such a value from
    // being compared as a huge unsigned number.
    return stage >= 0 && stage < std::ssize(tag->m_Evos) ? tag->m_Evos[stage] : nullptr;
}

// A species without evolutions gives -1.
int Monster::getMaxEvolutionStage() const {
    return static_cast<int>(tag->m_Evos.size()) - 1;
}

int Monster::getMaxLevelForEvolutionStage() const {
    // The last stage is tested first, so getEvolution is asked only for stages that have an entry
    // after them. A species without evolutions therefore gets MAX_LEVEL and no null is
    // dereferenced.
    return m_EvolutionStage >= getMaxEvolutionStage() ? MAX_LEVEL : getEvolution()->m_MaxLevel;
}

bool Monster::canEvolve() const {
    // The qualified name bypasses virtual dispatch, so a subclass that overrides mustEvolve does
    // not change this answer.
    return Monster::mustEvolve();
}

bool Monster::mustEvolve() const {
    // With a stage cap of 10, level 9 gives false and level 10 gives true. The last stage gives
    // false at every level.
    return m_EvolutionStage < getMaxEvolutionStage() && level() >= getMaxLevelForEvolutionStage();
}

void Monster::doEvolution() {
    // Checks only that a further stage exists, not the level; callers that care about it ask
    // canEvolve first.
    if (m_EvolutionStage < getMaxEvolutionStage()) setEvolutionStage(m_EvolutionStage + 1);
}

std::string Monster::getEvolutionSkillOption(int stage) const {
    if (stage < 0 || stage >= std::ssize(m_EvolutionSkillOptions)) return kEvolutionSkillOptionNone;
    return m_EvolutionSkillOptions[stage];
}

void Monster::setEvolutionSkillOption(int stage, const std::string& option) {
    // An empty option is accepted and clears an earlier choice; an unknown one leaves everything
    // as it was.
    const bool known = option.empty() || option == kEvolutionSkillOptionA || option == kEvolutionSkillOptionB;
    if (!known || stage < 0) return;

    // Skipped stages are filled with empty strings, which read as not chosen. Setting stage 2 on
    // an empty list makes three entries.
    if (stage >= std::ssize(m_EvolutionSkillOptions)) m_EvolutionSkillOptions.resize(stage + 1);
    m_EvolutionSkillOptions[stage] = option;
    updateSkills();
}

bool Monster::hasUndeterminedEvolutionSkillOption(int stage) const {
    const int last = stage >= 0 ? stage : m_EvolutionStage;
    // A given stage examines just itself: 2 runs from 2 to 2. With -1 and a current stage of 2 the
    // loop covers 0, 1 and 2. Stopping at the last stage keeps getEvolution from returning null.
    for (int examined = std::max(stage, 0); examined <= std::min(last, getMaxEvolutionStage()); ++examined) {
        const MonsterEvoVO& evolution = *getEvolution(examined);
        // A stage counts as a choice only when both options hold skills; otherwise there is
        // nothing to decide.
        const bool offersChoice = !evolution.m_OptionASkillIds.empty() && !evolution.m_OptionBSkillIds.empty();
        if (offersChoice && getEvolutionSkillOption(examined).empty()) return true;
    }
    return false;
}

// Skills

void Monster::updateSkills() {
    std::vector<int> ids = tag->m_Skills;
    // Options stored for stages beyond the current one are left out, and the second bound keeps
    // getEvolution from returning null.
    for (int stage = 0; stage <= std::min(m_EvolutionStage, getMaxEvolutionStage()); ++stage) {
        const std::string option = getEvolutionSkillOption(stage);
        if (option.empty()) continue;
        const MonsterEvoVO& evolution = *getEvolution(stage);
        // Empty was skipped above and the setter admits just two other values, so whatever is not
        // option A is option B.
        const auto& chosen =
            option == kEvolutionSkillOptionA ? evolution.m_OptionASkillIds : evolution.m_OptionBSkillIds;
        ids.insert(ids.end(), chosen.begin(), chosen.end());
    }
    m_Skills = MonsterManager::idsToSkills(ids);

    m_FlattenedSkills = m_Skills;
    if (const Ref<TalismanDataVO> talisman = getEquipedTalisman()) {
        // Appended before flattening, so that a talisman skill that is a group is replaced by its
        // members too. It stays out of m_Skills and so out of the description.
        if (const Ref<MonsterSkillVO> skill = talisman->getSkill()) m_FlattenedSkills.push_back(skill);
    }
    MonsterManager::flattenSkills(m_FlattenedSkills);
}

// Refers to the member itself: setting a skill option replaces the contents, so no caller may do
// that while iterating.
const std::vector<Ref<MonsterSkillVO>>& Monster::getSkills() const {
    return m_Skills;
}

const std::vector<Ref<MonsterSkillVO>>& Monster::getFlattenedSkills() const {
    return m_FlattenedSkills;
}

std::vector<Ref<MonsterSkillVO>> Monster::getSkillsByTriggerType(const std::string& triggerType) const {
    std::vector<Ref<MonsterSkillVO>> skills;
    for (const Ref<MonsterSkillVO>& skill : m_FlattenedSkills) {
        if (skill->m_Trigger && skill->m_Trigger->m_Type == triggerType) skills.push_back(skill);
    }
    return skills;
}

// The first match in list order wins. Only a skill without a trigger and with exactly one action
// qualifies, and one whose shape is not found lets the search go on.
Ref<MonsterModShape> Monster::getAttackShapeFromSkills() const {
    for (const Ref<MonsterSkillVO>& skill : m_FlattenedSkills) {
        if (skill->m_Trigger || skill->m_Actions.size() != 1) continue;
        const SkillActionVO& action = *skill->m_Actions.front();
        if (action.m_Type != MonsterManager::kSkillActionShapeAttack) continue;
        if (const Ref<MonsterModShape> shape = MonsterManager::getShape(action.m_ShapeId)) return shape;
    }
    return nullptr;
}

std::string Monster::describeMonsterSkills() const {
    std::string text;
    // Each skill ends with a line break, the last one included. The localized message appears only
    // when the text stays empty.
    for (const Ref<MonsterSkillVO>& skill : m_Skills) text += skill->describeSkill() + "\n";
    return text.empty() ? LocalizationManager::msg("monster_no_skills") : text;
}

// Talisman

void Monster::equipTalisman(TalismanDataVO& talisman) {
    // The talisman already worn stays; it has to be removed before another can be equipped.
    if (m_EquipedTalismanData) {
        Debug::log("trying to equip a pet with a talisman when it already has one.");
        return;
    }
    m_EquipedTalismanData = talisman;
}

void Monster::removeTalisman() {
    // Removing nothing is logged but otherwise has no effect.
    if (!m_EquipedTalismanData) Debug::log("trying to remove a talisman from a pet when it doesn't have one.");
    m_EquipedTalismanData = nullptr;
}

bool Monster::canEquipTalisman() const {
    return !m_EquipedTalismanData;
}

Ref<TalismanDataVO> Monster::getEquipedTalisman() const {
    return m_EquipedTalismanData;
}

// Art

std::string Monster::getFilename(const std::string& anim, int rotation) const {
    // The file follows m_EvolutionStage and the skin's position; without a species the name is
    // empty.
    return tag ? tag->getFilenameForEvo(anim, rotation, m_EvolutionStage, m_SkinIndex) : "";
}

std::string Monster::getHudFilename(const std::string& anim, int rotation) const {
    return tag ? tag->getHudFilenameForEvo(anim, rotation, m_EvolutionStage, m_SkinIndex) : "";
}

std::string Monster::getHudFilenameFullBody() const {
    return tag->getHudFilenameFullBody(m_EvolutionStage, m_SkinIndex);
}

std::string Monster::getHudFilenamePortrait() const {
    return tag->getHudFilenamePortrait(m_EvolutionStage, m_SkinIndex);
}

int Monster::getSkinId() const {
    const Ref<MonsterSkinTag> skin = tag->getSkin(m_SkinIndex);
    // -1 means that the species has no skin at the stored position.
    return skin ? skin->m_Id : -1;
}

void Monster::setSkinId(int skinId) {
    // Turns the id into a position in the species' list, which the file name methods use from
    // their next call on. Art already loaded is not touched here.
    m_SkinIndex = tag->getSkinIndex(skinId);
}

}  // namespace driftkin
