#pragma once

namespace driftkin::bench {

/// The level of the beasts that the benchmarks give the player.
constexpr int kBeastLevel = 10;

/// Gives the main player beasts of every kind in turn, made as an egg's beast is, until there are `count`, and houses
/// them where there is room.
void addBeastsUntil(int count);

}  // namespace driftkin::bench
