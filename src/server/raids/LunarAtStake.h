#pragma once

#include "server/core/Call.h"

namespace driftkin::server {

/// The most lunar that a raid of the attacker on the defender can take, by the game's own rule applied to the two
/// stored saves: the defender's storage, level and absence as they are, the attacker's level, and at their greatest
/// the two figures that only a game can work out, what the habitats hold (their capacity) and how the two sides'
/// beasts compare. The defender's absence counts as it was when the attacker was shown the homeworld, `shownAt`, or
/// as it is now, whichever gives more.
int mostLunarAtStake(Context& context, std::int64_t attackerId, std::int64_t defenderId, std::int64_t shownAt);

/// What a raid of the attacker on the defender takes by the same rule when only the vaults are raided and the two
/// sides' beasts are matched: for a raid that no game fights, which knows neither the habitats' harvest nor the beasts'
/// strength.
int lunarFromVaultsAtStake(Context& context, std::int64_t attackerId, std::int64_t defenderId);

/// The defender's habitats as a raid finds them.
struct HabitatLunar {
    /// What they can hold together.
    int capacity = 0;
    /// What those of them with a beast at work can hold together: the whole of which the game reckons the share
    /// that a raid leaves them at. A habitat that is being built or upgraded has its beasts' work paused, and keeps
    /// what it holds.
    int workingCapacity = 0;
    /// What they held at the least at the time asked about, by the harvest that the stored save gives without the
    /// boosts and levels that only raise it.
    double lunar = 0;
    int habitats = 0;
};

HabitatLunar habitatLunarAtLeast(Context& context, std::int64_t defenderId, std::int64_t time);

}  // namespace driftkin::server
