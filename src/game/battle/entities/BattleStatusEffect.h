#pragma once

#include "engine/vo/MonsterStatusVO.h"

namespace driftkin {

class BattleEntity;
class IBattleTarget;

/// One status on one carrier.
class BattleStatusEffect : public Object {
public:
    explicit BattleStatusEffect(MonsterStatusVO& status);

    void setTarget(BattleEntity& carrier);
    BattleEntity* getTarget() const { return m_Target.get(); }
    MonsterStatusVO& getStatus() const { return *m_Tag; }
    bool isNegative() const { return m_Tag->m_Negative; }
    int getNegativeType() const { return m_Tag->m_NegativeType; }
    bool isType(int statusTypeId) const;

    // Its look; an empty text is no art.

    std::string getEffect() const;
    std::uint32_t getTint() const;
    std::string getIconFilename() const;

    // Its end, measured from the tick and the carrier's counts at its arrival.

    void setStartTime(int time) { m_StartTime = m_IncrementTime = time; }
    /// Lengthens the time left by that share of it.
    void adjustTime(int time, double factor);
    void setStartTurn(int count) { m_StartTurn = count; }
    void setStartHeal(int count) { m_StartHeal = count; }
    void setStartHit(int count) { m_StartHit = count; }
    bool removeAtTime(int time) const { return hasRunOut(m_Tag->m_Time, m_StartTime, time); }
    bool removeAtTurn(int count) const { return hasRunOut(m_Tag->m_Turns, m_StartTurn, count); }
    bool removeAtHeal(int count) const { return hasRunOut(m_Tag->m_Heals, m_StartHeal, count); }
    bool removeAtHit(int count) const { return hasRunOut(m_Tag->m_Hits, m_StartHit, count); }
    bool removeOnDamage() const { return m_RemoveOnDamage; }

    // What it does. Percentages refer to the target's maximum health.

    int getPerTurnDamage(const IBattleTarget* target) const;
    /// The amount that is due at this tick. Damage and heal share one clock, which a due amount restarts.
    int getTimeDamage(const IBattleTarget* target, int time) { return takeDue(m_TimeDamage, target, time); }
    int getTimeHeal(const IBattleTarget* target, int time) { return takeDue(m_TimeHeal, target, time); }
    bool isFreezeStatus() const { return m_Freeze; }
    /// The factor on the attack period.
    double getSpeedInc() const { return m_SpeedInc; }
    double getStatBonus(int stat) const;
    double getHealMult() const { return m_HealMult; }
    double getDamageMult() const { return m_DamageMult; }

    /// How its arrival changed the carrier's power rating.
    double getPowerDelta() const { return m_PowerDelta; }
    void setPowerDelta(double delta) { m_PowerDelta = delta; }

private:
    static bool hasRunOut(int limit, int start, int now) { return limit != 0 && now >= std::int64_t{start} + limit; }
    void readAction(const MonsterStatusActionVO& action);
    int takeDue(const MonsterStatusActionVO* action, const IBattleTarget* target, int time);

    Ref<MonsterStatusVO> m_Tag;
    Weak<BattleEntity> m_Target;
    int m_StartTime = 0;
    int m_StartTurn = 0;
    int m_StartHeal = 0;
    int m_StartHit = 0;
    double m_PowerDelta = 0;
    /// The tick of the last damage or heal over time.
    int m_IncrementTime = 0;

    // The definition's actions, sorted out on arrival.
    std::vector<const MonsterStatusActionVO*> m_StatChanges;
    std::vector<const MonsterStatusActionVO*> m_TurnDamages;
    const MonsterStatusActionVO* m_TimeDamage = nullptr;
    const MonsterStatusActionVO* m_TimeHeal = nullptr;
    double m_SpeedInc = 1;
    double m_HealMult = 1;
    double m_DamageMult = 1;
    bool m_Freeze = false;
    bool m_RemoveOnDamage = false;
};

}  // namespace driftkin
