#pragma once

#include "platform/core/Core.h"

namespace driftkin {

class EggDataVO;
class Pet;
class RollTable;
class Tile;
struct MonsterTag;
struct SpawnInfoVO;

/// What two beasts breed, how long it takes, and what hatches from the egg.
class BreedingManager {
public:
    static constexpr int DEFAULT_RARITY = -1;
    static constexpr char DEFAULT_RARITY_STRING[] = "legendary";

    static void registerClassAliases();
    static void init();
    static bool inited();

    /// A built table whose indices are rarity ids.
    static RollTable getChildRarityRollTableByTag(const MonsterTag& parentOne, const MonsterTag& parentTwo,
                                                  int levelOne, int levelTwo, int playerLevel);
    static RollTable getChildRarityRollTableBySpawnInfo(const SpawnInfoVO& parentOne, const SpawnInfoVO& parentTwo,
                                                        int playerLevel);
    /// A built table whose indices are element ids.
    static RollTable getChildElementRollTable(const MonsterTag& parentOne, const MonsterTag& parentTwo);
    /// With a building, its speed-up perk applies.
    static double getBreedingTimeSeconds(const MonsterTag& parentOne, const MonsterTag& parentTwo,
                                         const Ref<Tile>& building = nullptr);
    static Ref<MonsterTag> getMonsterFromParents(const SpawnInfoVO& parentOne, const SpawnInfoVO& parentTwo,
                                                 int playerLevel);
    /// Fills the egg with a rolled child, and returns it.
    static Ref<EggDataVO> makeEgg(EggDataVO& egg, const SpawnInfoVO& parentOne, const SpawnInfoVO& parentTwo);
    /// Gives the main player the beast. Clearing the egg and counting the hatch are up to the caller.
    static Ref<Pet> hatchEgg(const EggDataVO& egg);
};

}  // namespace driftkin
