#pragma once

#include "game/battle/simulation/BattleAttackInfo.h"
#include "platform/scene/Container.h"

namespace driftkin {

class Model;

/// The projectile of one blow: a shaft and a tip of the attacker's element that grow towards the defender. Its user
/// places it at the attacker and turns it towards the defender.
class BattleCharge : public scene::Container {
public:
    static constexpr double kShaftAttackerOffset = 100;
    static constexpr double kTipOffsetX = 100;
    /// The ticks that a blow flies.
    static constexpr int kFlightTicks = 5;
    /// Where a charge's art waits for the next blow, until the view goes.
    static constexpr char kPool[] = "battleChargePool";

    explicit BattleCharge(const BattleAttackInfo& attackInfo);

    /// The distance from attacker to defender, in pixels.
    void setLength(double distance);
    /// Once a frame while the battle runs, with the battle time.
    void update(int time);
    bool attackDone(int time) const;
    /// Gives its art back to the pool.
    void destroy();

    const BattleAttackInfo& attackInfo() const { return m_AttackInfo; }

private:
    void draw(double ratio);

    BattleAttackInfo m_AttackInfo;
    Ref<Model> m_Shaft;
    Ref<Model> m_Tip;
    double m_Length = 0;
    int m_UpdateCount = 0;
};

}  // namespace driftkin
