#pragma once

#include "platform/core/Core.h"

namespace driftkin {

class Monster;
class Player;
class Rand;
struct MonsterModShape;
struct MonsterSkillVO;
struct MonsterSkinTag;
struct MonsterStatusTypeVO;
struct MonsterStatusVO;
struct MonsterTag;
struct PreviousPetStatsVO;
struct SpawnAverageValuesVO;
struct SpawnInfoVO;

/// The catalogue of species, skins, skills and statuses, and the rules that spawn beasts from it.
class MonsterManager {
public:
    // ---- The vocabulary of the skill and status records ----

    enum SkillTiming : int {
        kSkillTimingAttackStart = 0,
        kSkillTimingPreDamage = 1,
        kSkillTimingPostDamage = 2,
        kSkillTimingFinal = 3,
        kSkillTimingAll = 100,
    };
    static constexpr const char* kSkillTimingConversion[] = {"attack start", "pre damage", "post damage", "final"};

    // When a skill fires
    static constexpr char kSkillTriggerOnStart[] = "battle start";
    static constexpr char kSkillTriggerOnAttack[] = "on attack";
    static constexpr char kSkillTriggerOnAllyAttack[] = "on ally attack";
    static constexpr char kSkillTriggerOnDefend[] = "on defend";
    static constexpr char kSkillTriggerOnAllyDefend[] = "on ally defend";
    static constexpr char kSkillTriggerOnTakeDamage[] = "take damage";
    static constexpr char kSkillTriggerOnPostTakeDamage[] = "post take damage";
    static constexpr char kSkillTriggerPostAttack[] = "post attack";
    static constexpr char kSkillTriggerPostDefend[] = "post defend";
    static constexpr char kSkillTriggerOnPostAllDefend[] = "on post ally defend";
    static constexpr char kSkillTriggerOnTime[] = "on time";
    static constexpr char kSkillTriggerOnReady[] = "on ready";
    static constexpr char kSkillTriggerOnHeal[] = "on entity heal";
    static constexpr char kSkillTriggerOnStatus[] = "on entity status";
    static constexpr char kSkillTriggerOnEntityStart[] = "on entity battle start";
    static constexpr char kSkillTriggerOnAttackBlocked[] = "on attack blocked";

    // What a trigger may test
    static constexpr char kSkillTriggerConditionPercent[] = "percent chance";
    static constexpr char kSkillTriggerConditionStatusType[] = "status type";
    static constexpr char kSkillTriggerConditionOnStatusType[] = "on status type";
    static constexpr char kSkillTriggerConditionElement[] = "element";
    static constexpr char kSkillTriggerConditionPosition[] = "position";
    static constexpr char kSkillTriggerConditionHealth[] = "health";
    static constexpr char kSkillTriggerConditionCooldown[] = "cooldown";
    static constexpr char kSkillTriggerConditionReady[] = "ready";
    static constexpr char kSkillTriggerConditionElementCompare[] = "element compare";
    static constexpr char kSkillTriggerConditionSideCompare[] = "side compare";
    static constexpr char kSkillTriggerConditionDuplicateElement[] = "duplicate element";
    static constexpr char kSkillTriggerConditionDuplicateMonster[] = "duplicate monster";
    static constexpr char kSkillTriggerConditionPositionAbsolute[] = "position absolute";

    // What a skill does
    static constexpr char kSkillActionRevive[] = "revive";
    static constexpr char kSkillActionStatusEffect[] = "status effect";
    static constexpr char kSkillActionAtbChange[] = "atb change";
    static constexpr char kSkillActionDefend[] = "defend";
    static constexpr char kSkillActionMeatshield[] = "meatshield";
    static constexpr char kSkillActionHeal[] = "heal";
    static constexpr char kSkillActionBonusDamage[] = "bonus damage";
    static constexpr char kSkillActionBonusAttack[] = "bonus attack";
    static constexpr char kSkillActionKo[] = "ko";
    static constexpr char kSkillActionShapeAttack[] = "shape attack";
    static constexpr char kSkillActionStatBoost[] = "stat boost";
    static constexpr char kSkillActionDrainLife[] = "drain life";
    static constexpr char kSkillActionRemoveStatusType[] = "remove status type";
    static constexpr char kSkillActionBlock[] = "block";
    static constexpr char kSkillActionRemoveTriggerStatus[] = "remove trigger status";
    static constexpr char kSkillActionMultiplyTriggerStatusTime[] = "multiply trigger status time";

    // What a status does
    static constexpr char kStatusActionStatChange[] = "stat change";
    static constexpr char kStatusActionAtbSpeedChange[] = "atb speed change";
    static constexpr char kStatusActionAtbFreeze[] = "atb freeze";
    static constexpr char kStatusActionRemoveOnDamage[] = "remove on damage";
    static constexpr char kStatusActionDamagePerTurn[] = "damage per turn";
    static constexpr char kStatusActionDamagePerTime[] = "damage per time";
    static constexpr char kStatusActionHealPerTime[] = "heal per time";
    static constexpr char kStatusActionMultiplyHealing[] = "multiply healing";
    static constexpr char kStatusActionMultiplyDamage[] = "multiply damage";

    // Whom an action or a condition refers to
    static constexpr char kSkillTargetOwner[] = "owner";
    static constexpr char kSkillTargetTarget[] = "target";
    static constexpr char kSkillTargetFriend[] = "friend";

    enum NegativeType : int { kNegativeTypeStatBar = 1, kNegativeTypeMonsterEffect = 2 };
    static constexpr char kModTypeAttackShape[] = "attack shape";

    enum DamageType : int { DAMAGE_TYPE_STRONG = 1000, DAMAGE_TYPE_SAME_TYPE = 1001, DAMAGE_TYPE_STARTER_PET = 1002 };
    static constexpr char DAMAGE_TYPE_STRONG_STRING[] = "strong";
    static constexpr char DAMAGE_TYPE_SAME_TYPE_STRING[] = "same type";
    static constexpr char DAMAGE_TYPE_STARTER_PET_STRING[] = "starter pet";
    static constexpr int MONSTER_TYPE_ALL = 1000;

    // ---- Catalogue: a lookup of an unknown id gives null ----

    static inline std::vector<Ref<MonsterTag>> tagsArray;

    static void registerClassAliases();
    static void init();
    static bool inited();
    static bool tagsLoaded();

    static Ref<MonsterTag> getTagByID(int id);
    static Ref<MonsterTag> getTagById(int id);
    static Ref<MonsterSkinTag> getSkinById(int id);
    static Ref<MonsterModShape> getShape(int id);
    static Ref<MonsterSkillVO> getSkill(int id);
    static Ref<MonsterStatusVO> getStatus(int id);
    static Ref<MonsterStatusTypeVO> getStatusType(int id);

    /// -1 matches any rarity or element.
    static std::vector<Ref<MonsterTag>> getMonstersWithRarityAndElement(int rarityId, int elementId,
                                                                        int excludedId = -1);
    static std::vector<Ref<MonsterTag>> getMonstersWithRarity(int rarityId);
    /// -1 matches any element.
    static std::vector<Ref<MonsterTag>> getMonstersWithElement(int elementId);

    /// Skips unknown ids.
    static std::vector<Ref<MonsterSkillVO>> idsToSkills(const std::vector<int>& ids);
    /// The members of a group skill.
    static std::vector<Ref<MonsterSkillVO>> getSkillsFromSkill(const MonsterSkillVO& skill);
    /// Replaces each group by its members, last member first.
    static void flattenSkills(std::vector<Ref<MonsterSkillVO>>& skills);

    // ---- Spawning: a null generator stands for the shared default one ----

    enum SpawnType : int { kSpawnTypeSpecific = 0, kSpawnTypeElemental = 1, kSpawnTypeDynamic = 2 };
    static constexpr char kSpawnTypeSpecificString[] = "specific";
    static constexpr char kSpawnTypeElementalString[] = "elemental";
    static constexpr char kSpawnTypeDynamicString[] = "dynamic";
    /// The scarcity of a species that is never bred.
    static constexpr int kBreedingScarcityInfinite = -1;

    /// A dynamic spawn needs the player, and starts from the party beast at `playerOffset`.
    static Ref<MonsterTag> getMonsterTagFromSpawnInfo(const SpawnInfoVO& spawn, const Ref<Player>& player = nullptr,
                                                      int playerOffset = 0, SpawnAverageValuesVO* averages = nullptr,
                                                      Rand* rand = nullptr);
    /// One entry for each slot up to the last filled one; null where no beast was made.
    static std::vector<Ref<Monster>> createMonstersFromSpawnInfos(const std::vector<Ref<SpawnInfoVO>>& spawns,
                                                                  const Ref<Player>& player = nullptr,
                                                                  Rand* rand = nullptr, bool loadAnims = true);
    /// Null for an unknown species.
    static Ref<Monster> createMonster(int monsterId, int level);
    static bool isBreedable(const MonsterTag& species);

    // These throw when no species qualifies. The excluded species is still picked when there is no other.
    static Ref<MonsterTag> rollBreedingMonsterWithRarityAndElement(int rarityId, int elementId, int excludedId = -1,
                                                                   Rand* rand = nullptr);
    static Ref<MonsterTag> rollBattleMonsterWithRarityAndElement(int rarityId, int elementId, int excludedId = -1,
                                                                 Rand* rand = nullptr);
    static Ref<MonsterTag> rollMonsterWithRarity(int rarityId);

    // ---- Power and experience: lists may hold nulls ----

    static int calculateMonsterPowerFromMonster(const Monster& monster);
    static double calculatePartyPower(const std::vector<Ref<Monster>>& monsters);
    static double getExperienceFromMonster(const Monster& monster);
    static double getExperienceFromMonsters(const std::vector<Ref<Monster>>& monsters);
    static double monsterPowerToExperience(double power);
    /// The first beast's stats minus the second's.
    static Ref<PreviousPetStatsVO> describeDifferenceInStats(const Monster& first, const Monster& second);
};

}  // namespace driftkin
