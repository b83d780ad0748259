#include "server/raids/LunarAtStake.h"

#include "wire/RaidHaul.h"
#include "wire/Rarities.h"

namespace driftkin::server {
namespace {

constexpr char kTileTags[] = "TileTag.allTags";
constexpr char kBuildingTags[] = "BuildingManager.allTags";
constexpr char kRarities[] = "MonsterRarityManager.s_RarityTags";
constexpr char kHabitat[] = "habitat";

haul::Tuning haulTuning(GameData& data) {
    const auto pair = [&data](const char* name, std::size_t row) {
        return std::array{data.tuning(name, row, 0), data.tuning(name, row, 1)};
    };
    return {.habitatShare = pair("lunarJackSources", 0),
            .storageShare = pair("lunarJackSources", 1),
            .powerOffset = pair("lunarJackBPOffset", 0),
            .levelOffset = pair("lunarJackLevelOffset", 0),
            .cap = {data.tuning("lunarJackCap", 0, 0), data.tuning("lunarJackCap", 0, 1),
                    data.tuning("lunarJackCap", 0, 2)},
            .idleFactor = data.tuning("lunarJackIdlePercent")};
}

int levelOf(const Value& root) {
    return root["level"].isNull() ? 1 : root["level"].asInt();
}

bool isHabitat(GameData& data, const Value& tile) {
    const Value tileTag = data.find(kTileTags, "id", tile["tagId"].asInt());
    if (tileTag.isNull()) return false;
    return data.find(kBuildingTags, "id", tileTag["buildingID"].asInt())["type"] == Value(kHabitat);
}

/// A building's upgrade gives the rarity whose habitat capacity it has; none beyond the last.
int capacityAtUpgrade(GameData& data, int upgrade) {
    if (upgrade < 0 || upgrade >= std::ssize(rarities::kNamesInOrder)) return 0;
    const Value rarity = data.find(kRarities, "m_Name", rarities::kNamesInOrder[static_cast<std::size_t>(upgrade)]);
    return std::max(0, rarity["m_HabitatLunarCapacity"].asInt());
}

/// What the defender's habitats can hold at most: the capacity of each habitat of the homeworld's build table that
/// has its building record, as the game counts them.
int habitatCapacity(Context& context, std::int64_t playerId, const Value& root) {
    const int planet = root["planetId"].asInt();
    const ValueMap buildings = context.saves.elements(playerId, "buildingTable");
    int capacity = 0;
    for (const auto& [path, tile] : context.saves.elements(playerId, "tiles")) {
        if (!isHabitat(context.data, tile)) continue;
        for (const auto& [buildingPath, building] : buildings) {
            if (building["luid"].asInt() == tile["luid"].asInt() && building["level"].asInt() == planet) {
                capacity += capacityAtUpgrade(context.data, building["upgrade"].asInt());
                break;
            }
        }
    }
    return capacity;
}

double storedLunar(const Value& root) {
    const double lunar = root["currency"].asNumber();
    return std::isfinite(lunar) ? std::max(0.0, lunar) : 0;
}

}  // namespace

int mostLunarAtStake(Context& context, std::int64_t attackerId, std::int64_t defenderId, std::int64_t shownAt) {
    const Value defender = context.saves.record(defenderId);
    if (defender.isNull()) return 0;
    const haul::Tuning tuning = haulTuning(context.data);
    const double lastPlayed = defender["lastPlayTime"].asNumber();
    haul::Sides sides{.storage = storedLunar(defender),
                      .habitatLunar = habitatCapacity(context, defenderId, defender),
                      .attackerLevel = levelOf(context.saves.record(attackerId)),
                      .defenderLevel = levelOf(defender)};
    int most = 0;
    for (const std::int64_t time : {shownAt, context.now}) {
        sides.secondsAway = static_cast<double>(time) - (std::isfinite(lastPlayed) ? lastPlayed : 0);
        most = std::max(most, haul::mostForAnyOffset(tuning, sides));
    }
    return most;
}

int lunarFromVaultsAtStake(Context& context, std::int64_t attackerId, std::int64_t defenderId) {
    const Value defender = context.saves.record(defenderId);
    if (defender.isNull()) return 0;
    const double lastPlayed = defender["lastPlayTime"].asNumber();
    const haul::Sides sides{
        .storage = storedLunar(defender),
        .secondsAway = static_cast<double>(context.now) - (std::isfinite(lastPlayed) ? lastPlayed : 0),
        .attackerLevel = levelOf(context.saves.record(attackerId)),
        .defenderLevel = levelOf(defender)};
    return haul::amount(haulTuning(context.data), sides);
}

}  // namespace driftkin::server
