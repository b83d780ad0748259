#pragma once

// What the raids' battle files share: registering a battle, the steps that settle one, and the calls that register
// and settle battles, which the raids' registry offers.

#include <cstdint>
#include <string>

#include "server/core/Call.h"

namespace driftkin::server::raidbattles {

/// What an attacker reports of a battle, once it is known to be a result that the battle can have.
struct Result {
    std::uint32_t stars = 0;
    int lunarStolen = 0;
    /// What the attacker's game paid on top of the lunar taken for a raid won, kept so that the attacker's log shows
    /// the raid's whole gain as its results did.
    int lunarBonus = 0;
    /// Of the lunar taken, what lay beyond the habitats' and so came from the vaults.
    double shipStolen = 0;
    /// The share of their capacity that the habitats hold after the raid.
    double habitatPercent = 0;
};

/// Keeps a new battle of that kind between the two as it starts, and gives its id.
std::int64_t registerBattle(Context& context, int type, std::int64_t attackerId, std::int64_t defenderId,
                            const Value& atStake);
/// The request's mark of a device or a raid under `key`; refused when there is none or it is too long.
std::string markOf(const Value& report, const char* key);

/// Settles a raid never reported as a defence won, without crediting its medals.
void finalizeAsDefence(Context& context, const Value& battle);
/// Settles a raid never reported as a defence won, and credits its medals to the defender's save.
void settleAsDefence(Context& context, const Value& battle);
/// Notes that the attacker's game has counted its side of the battle.
void countAttackersSide(Context& context, const Value& battle);
/// Settles the battle by the attacker's report, and gives the result taken.
Result settleByAttacker(Context& context, const Value& battle, const Value& report);
/// Whether another raid on the same defender has started since this one.
bool anotherRaidStartedSince(Context& context, const Value& battle);
/// Settles the battle as lost, unless settled already or left to be settled as never reported.
void settleAsLost(Context& context, const Value& battle);
/// The battle of the player's that a registration or a report of its results named by that raid's mark; null when
/// none did.
Value battleOfRaid(Context& context, std::int64_t attackerId, const std::string& raid);

/// The calls "initBattle" and "finalizeBattle".
ValueList initBattle(Call& call, const Value& request);
ValueList finalizeBattle(Call& call, const Value& report);

}  // namespace driftkin::server::raidbattles
