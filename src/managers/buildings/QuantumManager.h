#pragma once

#include "platform/core/Core.h"

namespace driftkin {

class Pet;
class Tile;

/// The lunar booster, which raises the production of the habitats on its island.
class QuantumManager {
public:
    static void init();
    static bool inited();

    /// The fraction that the booster always adds; 0 without one. A negative level means its current one.
    static double getPassivePerk(const Ref<Tile>& quantum, int upgrade = -1);
    static double getOverdrivePerk(const Ref<Tile>& quantum);
    /// Its charge is running, or paused.
    static bool inOverdrive(const Tile& quantum);
    /// The price of one charge.
    static int getCost(const Tile& quantum);

    /// The booster on the island of the beast's home, or null.
    static Ref<Tile> getQuantum(const Pet& pet);
    static bool isInOverdrive(const Pet& pet);
    static bool isInPassive(const Pet& pet);
};

}  // namespace driftkin
