#pragma once

#include "platform/core/Core.h"

namespace driftkin {

class BattleAttackInfo;
class BattleEntity;
class BattleItem;
class BattleSkill;
class BattleStatusEffect;

/// What a simulation announces, from inside the operation that causes it.
class BattleEvent : public Event {
public:
    // Without payload
    static constexpr char kBattlePreStart[] = "kBattlePreStart";
    static constexpr char kBattleStarted[] = "kBattleStarted";
    static constexpr char kUpdateTime[] = "kUpdateTime";
    static constexpr char kLunarFrenzy[] = "kLunarFrenzy";
    static constexpr char kTimeLimitWarning[] = "kTimeLimitWarning";
    static constexpr char kBattleEnded[] = "kBattleEnded";

    // With `m_TargetEntity`
    static constexpr char kAddEntity[] = "kAddEntity";
    static constexpr char kRemoveEntity[] = "kRemoveEntity";
    /// Follows every damage that leaves its target inactive, so it can come twice for one entity.
    static constexpr char kKillMonster[] = "kKillMonster";

    // With `m_TargetEntity` and `m_Heal`
    static constexpr char kReviveMonster[] = "kReviveMonster";
    static constexpr char kTakeHeal[] = "kTakeHeal";

    // With `m_AttackInfo`
    static constexpr char kStartAttack[] = "kStartAttack";
    static constexpr char kTakeDamage[] = "kTakeDamage";

    // With `m_Skill`, `m_Status` or `m_Item`
    static constexpr char kApplySkill[] = "kApplySkill";
    static constexpr char kApplyStatus[] = "kApplyStatus";
    static constexpr char kItemAdded[] = "kItemAdded";
    static constexpr char kItemRemoved[] = "kItemUsed";

    Ref<BattleEntity> m_TargetEntity;
    /// The live blow, which a listener may change. Good only during the dispatch: copy it to keep it.
    BattleAttackInfo* m_AttackInfo = nullptr;
    /// Good only during the dispatch.
    const BattleSkill* m_Skill = nullptr;
    Ref<BattleStatusEffect> m_Status;
    int m_Heal = 0;
    Ref<BattleItem> m_Item;

    explicit BattleEvent(std::string type) : Event(std::move(type)) {}
};

}  // namespace driftkin
