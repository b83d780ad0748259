#include "server/raids/LunarAtStake.h"

#include "wire/RaidHaul.h"
#include "wire/Rarities.h"

#include <algorithm>
#include <optional>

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

/// A habitat's job as the game counts it: scheduled, and working when it has started, is not paused (as while the
/// habitat is built or upgraded) and has not run its whole length.
struct FarmJob {
    const Value* pet = nullptr;
    double perSecond = 0;
    bool working = false;
    double secondsRun = 0;
};

std::vector<FarmJob> farmJobsOf(Context& context, std::int64_t playerId, const Habitat& habitat,
                                const std::map<int, Value>& pets, double time) {
    std::vector<FarmJob> found;
    for (const auto& [path, job] : context.saves.elements(playerId, habitat.buildingPath + "/appointmentDatas")) {
        const double duration = job["duration"].isNull() ? -1 : job["duration"].asNumber();
        if (job["type"].asInt() != kAppointmentTypeFarm || !(duration > -1)) continue;
        const double start = job["startTime"].asNumber();
        const bool paused = job["pauseCount"].asInt() > 0;
        const auto pet = pets.find(job["petIndex"].isNull() ? -1 : job["petIndex"].asInt());
        FarmJob farm{.pet = pet == pets.end() ? nullptr : &pet->second,
                     .working = !paused && std::isfinite(start) && start <= time && start + duration - time >= 0.001,
                     .secondsRun = secondsRun(job, time)};
        if (farm.pet) farm.perSecond = leastLunarPerSecond(context, *farm.pet);
        found.push_back(farm);
    }
    return found;
}

/// A raid before this one left the habitats at a share of their capacity as of a time, which the defender's game
/// takes at its next load, and so does the attacker's game that shows them.
struct LeftShare {
    double share = 0;
    double time = 0;
};

/// What a habitat held at that time at the least: its beasts' harvest since each began. A share that a raid before
/// left is shared out among the habitat's working jobs as the game does it, each one's whole part of it, from which
/// each job's beast has gone on harvesting since; a job whose beast is gone then stops. A habitat without a working
/// job keeps what it holds.
double habitatHoldsAtLeast(const Habitat& habitat, const std::vector<FarmJob>& jobs,
                           const std::optional<LeftShare>& left, double time) {
    const auto working = std::ranges::count_if(jobs, [](const FarmJob& job) { return job.working; });
    const bool isShared = left && working > 0;
    const double part = isShared ? std::trunc(habitat.capacity * left->share / static_cast<double>(working)) : 0;
    double harvest = 0;
    for (const FarmJob& job : jobs) {
        if (job.perSecond <= 0) continue;
        // The game sets the job back by the whole seconds that its part takes, so it holds that part once a
        // second has passed; no honest raid starts within the second in which the one before was settled.
        harvest += isShared && job.working ? part + std::max(0.0, time - left->time - 1) * job.perSecond
                                           : job.secondsRun * job.perSecond;
    }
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
    const double share = defender["habitatPercent"].isNull() ? -1 : defender["habitatPercent"].asNumber();
    const double shareTime = defender["habitatTimestamp"].isNull() ? -1 : defender["habitatTimestamp"].asNumber();
    std::optional<LeftShare> left;
    // The game reads a share beyond the whole as the whole.
    if (std::isfinite(share) && share >= 0 && std::isfinite(shareTime) && shareTime >= 0) {
        left = LeftShare{.share = std::min(share, 1.0), .time = shareTime};
    }
    for (const Habitat& habitat : habitatsOf(context, defenderId, defender)) {
        const std::vector<FarmJob> jobs = farmJobsOf(context, defenderId, habitat, pets, static_cast<double>(time));
        // Applying a share sets a job whose beast is gone back to idle.
        const bool works = std::ranges::any_of(
            jobs, [&left](const FarmJob& job) { return job.working && (job.pet != nullptr || !left); });
        found.capacity += habitat.capacity;
        if (works) found.workingCapacity += habitat.capacity;
        found.lunar += habitatHoldsAtLeast(habitat, jobs, left, static_cast<double>(time));
        ++found.habitats;
    }
    return found;
}

}  // namespace driftkin::server
