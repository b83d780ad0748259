#pragma once

#include "platform/core/Core.h"

namespace driftkin {

/// A beast's stats before a change, or the gains from it, for a dialog to show.
struct PreviousPetStatsVO : Object {
    double m_Attack = 0;
    double m_Defense = 0;
    double m_Health = 0;
    double m_Speed = 0;
    /// Lunar per hour.
    double m_Coinage = 0;
    double m_Power = 0;

    explicit PreviousPetStatsVO(double attack = 0, double defense = 0, double health = 0, double speed = 0,
                                double coinage = 0, double power = 0)
        : m_Attack(attack), m_Defense(defense), m_Health(health), m_Speed(speed), m_Coinage(coinage), m_Power(power) {}

    /// Turns each stat but the coinage into its distance from the given value.
    void SubtractDifference(double attack = 0, double defense = 0, double health = 0, double speed = 0,
                            double power = 0);

    // As a gain: "(+2)".
    std::string getPower() const;
    std::string getAttack() const;
    std::string getDefense() const;
    std::string getHealth() const;
    std::string getSpeed() const;

    static void describe(Members<PreviousPetStatsVO>& m);
};

}  // namespace driftkin
