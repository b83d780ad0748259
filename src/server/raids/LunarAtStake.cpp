#include "server/raids/LunarAtStake.h"

#include "wire/RaidHaul.h"
#include "wire/Rarities.h"

namespace driftkin::server {
namespace {

constexpr char kTileTags[] = "TileTag.allTags";
constexpr char kBuildingTags[] = "BuildingManager.allTags";
constexpr char kRarities[] = "MonsterRarityManager.s_RarityTags";
constexpr char kHabitat[] = "habitat";
constexpr char kSpecies[] = "MonsterManager.tagsArray";
constexpr int kAppointmentTypeFarm = 3;
constexpr double kSecondsPerHour = 60 * 60;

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

/// A habitat of the homeworld's build table that has its building record, as the game counts them.
struct Habitat {
    std::string buildingPath;
    int capacity = 0;
};

std::vector<Habitat> habitatsOf(Context& context, std::int64_t playerId, const Value& root) {
    const int planet = root["planetId"].asInt();
    const ValueMap buildings = context.saves.elements(playerId, "buildingTable");
    std::vector<Habitat> habitats;
    for (const auto& [path, tile] : context.saves.elements(playerId, "tiles")) {
        if (!isHabitat(context.data, tile)) continue;
        for (const auto& [buildingPath, building] : buildings) {
            if (building["luid"].asInt() == tile["luid"].asInt() && building["level"].asInt() == planet) {
                habitats.push_back({buildingPath, capacityAtUpgrade(context.data, building["upgrade"].asInt())});
                break;
            }
        }
    }
    return habitats;
}

/// What the defender's habitats can hold at most.
int habitatCapacity(Context& context, std::int64_t playerId, const Value& root) {
    int capacity = 0;
    for (const Habitat& habitat : habitatsOf(context, playerId, root)) capacity += habitat.capacity;
    return capacity;
}

/// The least lunar an hour that a beast makes in a habitat: that of its species at the first level, which levels,
/// the top level and a booster only raise. None for a beast that is busy elsewhere, as the game counts it.
double leastLunarPerSecond(Context& context, const Value& pet) {
    if (pet["inCryo"].asBool() || pet["inBreeding"].asBool() || pet["inFusion"].asBool() ||
        pet["inIncubation"].asBool())
        return 0;
    const Value species = context.data.find(kSpecies, "id", pet["tagId"].asInt());
    if (species.isNull()) return 0;
    const Value own = species["m_LunarProductionPerHour"];
    double perHour = own.isNumber() && own.asNumber() >= 0 ? own.asNumber() : -1;
    if (perHour < 0) {
        perHour = context.data.find(kRarities, "m_Id", species["rarityId"].asInt())["m_LunarProductionPerHourBase"]
                      .asNumber();
    }
    return std::isfinite(perHour) ? std::max(0.0, perHour) / kSecondsPerHour : 0;
}

/// How long a job has run at that time. A paused job keeps, in place of its start, how long it had run.
double secondsRun(const Value& job, double time) {
    const double start = job["startTime"].asNumber();
    if (!std::isfinite(start)) return 0;
    return std::max(0.0, job["pauseCount"].asInt() > 0 ? -start : time - start);
}

/// What a habitat held at that time at the least: its beasts' harvest since each began, or the share of its capacity
/// that a raid before left it at, which the defender's game has not taken yet.
double habitatHoldsAtLeast(Context& context, std::int64_t playerId, const Habitat& habitat,
                           const std::map<int, Value>& pets, double leftShare, double time) {
    int jobs = 0;
    int harvesting = 0;
    double harvest = 0;
    for (const auto& [path, job] : context.saves.elements(playerId, habitat.buildingPath + "/appointmentDatas")) {
        const double duration = job["duration"].isNull() ? -1 : job["duration"].asNumber();
        if (job["type"].asInt() != kAppointmentTypeFarm || !(duration > -1)) continue;
        ++jobs;
        const auto pet = pets.find(job["petIndex"].isNull() ? -1 : job["petIndex"].asInt());
        const double perSecond = pet == pets.end() ? 0 : leastLunarPerSecond(context, pet->second);
        if (perSecond <= 0) continue;
        ++harvesting;
        harvest += secondsRun(job, time) * perSecond;
    }
    if (leftShare >= 0) harvest = jobs == 0 ? 0 : habitat.capacity * leftShare * harvesting / jobs;
    return std::min(harvest, static_cast<double>(habitat.capacity));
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

HabitatLunar habitatLunarAtLeast(Context& context, std::int64_t defenderId, std::int64_t time) {
    const Value defender = context.saves.record(defenderId);
    HabitatLunar found;
    if (defender.isNull()) return found;
    std::map<int, Value> pets;
    for (const auto& [path, pet] : context.saves.elements(defenderId, "pets")) {
        if (!pet["index"].isNull()) pets.emplace(pet["index"].asInt(), pet);
    }
    // A raid before this one left the habitats at a share of their capacity, which the defender's game takes at its
    // next load, and so does the attacker's game that shows them.
    const double left = defender["habitatPercent"].isNull() ? -1 : defender["habitatPercent"].asNumber();
    const bool isLeft = left >= 0 && left <= 1 && !defender["habitatTimestamp"].isNull() &&
                        defender["habitatTimestamp"].asNumber() >= 0;
    for (const Habitat& habitat : habitatsOf(context, defenderId, defender)) {
        found.capacity += habitat.capacity;
        found.lunar +=
            habitatHoldsAtLeast(context, defenderId, habitat, pets, isLeft ? left : -1, static_cast<double>(time));
        ++found.habitats;
    }
    return found;
}

}  // namespace driftkin::server
