/*
 * Keeps a set of stats and later turns them into gains that a dialog can print. The object is
 * built with the old values, SubtractDifference() overwrites them with the distance to the new
 * ones, and the getters format whatever is stored at that moment. The getters therefore show gains
 * only after that call.
 */
#include "managers/beasts/PreviousPetStatsVO.h"

#include <cmath>

namespace driftkin {

namespace {

// The plus sign is fixed text, which suits the values left by SubtractDifference(), as they are
// never negative.
std::string asGain(double value) {
    return "(+" + numberToText(value) + ")";
}

}  // namespace

// Works in place, so the old values are gone afterwards: 12 stored and 15 given leaves 3. Call it
// once per object, since a second call would measure from the 3. An argument left out counts as 0
// and leaves the stat's own size.
void PreviousPetStatsVO::SubtractDifference(double attack, double defense, double health, double speed, double power) {
    m_Attack = std::abs(m_Attack - attack);
    m_Defense = std::abs(m_Defense - defense);
    m_Health = std::abs(m_Health - health);
    m_Speed = std::abs(m_Speed - speed);
    m_Power = std::abs(m_Power - power);
}

std::string PreviousPetStatsVO::getPower() const {
    return asGain(m_Power);
}

std::string PreviousPetStatsVO::getAttack() const {
    return asGain(m_Attack);
}

std::string PreviousPetStatsVO::getDefense() const {
    return asGain(m_Defense);
}

std::string PreviousPetStatsVO::getHealth() const {
    return asGain(m_Health);
}

std::string PreviousPetStatsVO::getSpeed() const {
    return asGain(m_Speed);
}

void PreviousPetStatsVO::describe(Members<PreviousPetStatsVO>& m) {
    m.field("m_Attack", &PreviousPetStatsVO::m_Attack)
        .field("m_Defense", &PreviousPetStatsVO::m_Defense)
        .field("m_Health", &PreviousPetStatsVO::m_Health)
        .field("m_Speed", &PreviousPetStatsVO::m_Speed)
        .field("m_Coinage", &PreviousPetStatsVO::m_Coinage)
        .field("m_Power", &PreviousPetStatsVO::m_Power)
        .getter("getPower", &PreviousPetStatsVO::getPower)
        .getter("getAttack", &PreviousPetStatsVO::getAttack)
        .getter("getDefense", &PreviousPetStatsVO::getDefense)
        .getter("getHealth", &PreviousPetStatsVO::getHealth)
        .getter("getSpeed", &PreviousPetStatsVO::getSpeed);
}

}  // namespace driftkin
