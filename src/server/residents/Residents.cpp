// The players whom the server keeps itself: ordinary rows of `players` with a save made from the game data, so that
// a lone player has somebody to raid and to see in lists. They have no device, so they never log in.

#include "server/residents/Residents.h"
#include "server/Features.h"
#include "server/alliances/Alliances.h"
#include "wire/Crc.h"
#include "wire/GameTexts.h"

namespace driftkin::server {
namespace {

constexpr char kResidentsFile[] = "residents";
constexpr char kSpeciesTable[] = "MonsterManager.tagsArray";

/// The save version that the game reads; a resident's rows are written as the game itself writes them.
constexpr int kSaveRowVersion = 1003;
/// The class version of the root record.
constexpr char kRootClassVersion[] = "3";

constexpr int kHomeLevelId = 244;
constexpr int kPartySlots = 6;
/// The front column first, then the back one.
constexpr std::array<int, kPartySlots> kSlotOrder = {3, 4, 5, 0, 1, 2};
constexpr int kTutorialFinished = -2;

/// The homeworld's first habitat and incubator, which its level places.
struct HomeBuilding {
    int luid;
    int tileId;
    int col;
    int row;
};
constexpr HomeBuilding kHabitat{24, 101, -2, -6};
constexpr HomeBuilding kIncubator{5, 121, -6, -1};

constexpr int kAppointmentTypeFarm = 3;
/// A beast lives in its habitat for good.
constexpr double kFarmDuration = std::numeric_limits<int>::max();
/// How long the beasts have been gathering lunar when the resident is made.
constexpr std::int64_t kHarvestAge = 4 * 3600;

struct Beast {
    int species = 0;
    int level = 1;
};

std::string hashOf(const std::string& path) {
    return std::to_string(Crc::crc(path));
}

void storeRecord(Context& context, std::int64_t playerId, const std::string& path, const char* className,
                 ValueMap data) {
    Value classHash;
    if (className) {
        classHash = Value(Crc::crc(className));
        const std::string parent = path.substr(0, path.rfind('/'));
        data.set("vezObjectParent", hashOf(parent));
    }
    context.saves.store(playerId, {.path = path,
                                   .pathHash = hashOf(path),
                                   .classNameHash = classHash,
                                   .data = std::move(data),
                                   .version = kSaveRowVersion});
}

/// The evolution stage that a beast of that level must have reached.
int stageFor(const Value& species, int level) {
    const ValueList& evos = species["m_Evos"].list();
    for (std::size_t stage = 0; stage < evos.size(); ++stage) {
        if (level <= evos[stage]["m_MaxLevel"].asInt()) return static_cast<int>(stage);
    }
    return evos.empty() ? 0 : static_cast<int>(evos.size()) - 1;
}

/// Only species that the game data holds; a beast of another is left out.
std::vector<std::pair<Beast, Value>> knownBeasts(Context& context, const Value& party) {
    std::vector<std::pair<Beast, Value>> beasts;
    for (const Value& entry : party.list()) {
        const Value species = context.data.find(kSpeciesTable, "id", entry["species"]);
        if (species.isNull() || beasts.size() == kPartySlots) continue;
        beasts.emplace_back(Beast{entry["species"].asInt(), std::max(1, entry["level"].asInt())}, species);
    }
    return beasts;
}

void storePets(Context& context, std::int64_t playerId, const std::vector<std::pair<Beast, Value>>& beasts) {
    const std::string root = std::to_string(playerId);
    for (std::size_t index = 0; index < beasts.size(); ++index) {
        const auto& [beast, species] = beasts[index];
        const int stage = stageFor(species, beast.level);
        ValueList skillOptions;
        for (int each = 0; each < 3; ++each) skillOptions.emplace_back(each > 0 && each <= stage ? "a" : "");
        storeRecord(context, playerId, fmt::format("{}/pets/r{}", root, index), "PetSaveData",
                    ValueMap{{"index", static_cast<int>(index)},
                             {"level", beast.level},
                             {"tagId", beast.species},
                             {"evolutionStage", stage},
                             {"evolutionSkillOptions", std::move(skillOptions)}});
    }
}

void storeBuilding(Context& context, std::int64_t playerId, const HomeBuilding& building, int upgrade,
                   int residentsInIt) {
    const std::string root = std::to_string(playerId);
    storeRecord(
        context, playerId, fmt::format("{}/tiles/t{}", root, building.luid), "TileSaveData",
        ValueMap{{"luid", building.luid}, {"tagId", building.tileId}, {"x", building.col}, {"y", building.row}});
    const std::string data = fmt::format("{}/buildingTable/b{}", root, building.luid);
    storeRecord(
        context, playerId, data, "BuildingSaveData",
        ValueMap{{"level", kHomeLevelId}, {"tileId", building.tileId}, {"luid", building.luid}, {"upgrade", upgrade}});
    for (int slot = 0; slot < residentsInIt; ++slot) {
        storeRecord(context, playerId, fmt::format("{}/appointmentDatas/a{}", data, slot), "AppointmentSaveData",
                    ValueMap{{"type", kAppointmentTypeFarm},
                             {"slot", slot},
                             {"startTime", static_cast<double>(context.now - kHarvestAge)},
                             {"duration", kFarmDuration},
                             {"petIndex", slot}});
    }
}

/// The habitat's room at each upgrade, as the game data gives it.
int habitatRoom(Context& context, int upgrade) {
    const Value habitat = context.data.find("BuildingManager.allTags", "type", "habitat");
    const ValueList& upgrades = habitat["upgrades"].list();
    if (upgrades.empty()) return 2;
    return upgrades[std::clamp<std::size_t>(upgrade, 0, upgrades.size() - 1)]["m_Capacity"].asInt();
}

void createResident(Context& context, const Value& resident) {
    const std::int64_t playerId = context.players.create(resident["name"].asText());
    const auto beasts = knownBeasts(context, resident["party"]);
    ValueList party(kPartySlots, Value(-1));
    for (std::size_t index = 0; index < beasts.size(); ++index) party[kSlotOrder[index]] = static_cast<int>(index);

    storeRecord(context, playerId, std::to_string(playerId), nullptr,
                ValueMap{{"version", kRootClassVersion},
                         {"level", std::max(1, resident["level"].asInt())},
                         {"medals", resident["medals"].asInt()},
                         {"currency", resident["lunar"].asNumber()},
                         {"currency2", 0.0},
                         {"party", std::move(party)},
                         {"partyLength", static_cast<int>(beasts.size())},
                         {"maxPetIndex", static_cast<int>(beasts.size()) - 1},
                         {"planetId", kHomeLevelId},
                         {"firstTimePlayer", false},
                         {"tutorialId", kTutorialFinished},
                         {"lastPlayTime", static_cast<int>(context.now)}});
    storePets(context, playerId, beasts);
    const int upgrade = resident["habitatUpgrade"].asInt();
    const int inHabitat = std::min(static_cast<int>(beasts.size()), habitatRoom(context, upgrade));
    storeBuilding(context, playerId, kHabitat, upgrade, inHabitat);
    storeBuilding(context, playerId, kIncubator, 0, 0);
    context.db.run("INSERT INTO residents (key, player_id) VALUES (?, ?)", resident["key"], playerId);
}

/// What raids take from a resident's vaults comes back by the next start.
void refillVaults(Context& context, std::int64_t playerId, const Value& resident) {
    const Value root = context.saves.record(playerId);
    if (root["currency"].asNumber() < resident["lunar"].asNumber()) {
        context.saves.setFields(playerId, {}, ValueMap{{"currency", resident["lunar"].asNumber()}});
    }
}

/// The resident of that key; 0 when there is none.
std::int64_t residentOf(Context& context, const Value& key) {
    return context.db.value("SELECT player_id FROM residents WHERE key = ?", key).asInt64();
}

bool isInAnAlliance(Context& context, std::int64_t playerId) {
    const auto membership = allianceMembershipOf(context, playerId);
    return membership && membership->isMember();
}

/// A member's save says which alliance it is in, as the game's own save does.
void join(Context& context, std::int64_t playerId, std::int64_t allianceId, int rank) {
    enlist(context, playerId, allianceId, rank);
    context.saves.setFields(playerId, {},
                            ValueMap{{"lastAllianceId", static_cast<int>(allianceId)}, {"lastAllianceRank", rank}});
}

/// Founds the alliance with its first member as the leader and the others as cadets, open to anybody.
void foundResidentAlliance(Context& context, const Value& alliance) {
    std::vector<std::int64_t> members;
    for (const Value& key : alliance["members"].list()) {
        const std::int64_t member = residentOf(context, key);
        if (member != 0 && !isInAnAlliance(context, member)) members.push_back(member);
    }
    if (members.empty()) return;
    const AllianceForm form{.name = alliance["name"].asText(),
                            .description = gametexts::marked(alliance["description"].asText()),
                            .iconId = alliance["mascot"]["species"].asInt(),
                            .iconEvo = alliance["mascot"]["evolution"].asInt()};
    const std::optional<std::int64_t> allianceId = foundAlliance(context, members.front(), form);
    if (!allianceId) return;
    join(context, members.front(), *allianceId, kAllianceRankLeader);
    for (const std::int64_t member : std::span(members).subspan(1))
        join(context, member, *allianceId, kAllianceRankCadet);
    context.db.run("INSERT INTO resident_alliances (key, alliance_id) VALUES (?, ?)", alliance["key"], *allianceId);
}

/// A resident named for an alliance after the alliance was made joins it, unless it is in another by then.
void enlistLateMembers(Context& context, const Value& alliance, std::int64_t allianceId) {
    for (const Value& key : alliance["members"].list()) {
        const std::int64_t member = residentOf(context, key);
        if (member != 0 && !isInAnAlliance(context, member)) join(context, member, allianceId, kAllianceRankCadet);
    }
}

/// The description is the file's, as it now stands: an alliance made by an older server keeps words of its own
/// instead of the game's text, which every player reads in their own language.
void describeAsTheFileDoes(Context& context, const Value& alliance, std::int64_t allianceId) {
    context.db.run("UPDATE alliances SET description = ? WHERE id = ?",
                   gametexts::marked(alliance["description"].asText()), allianceId);
}

/// Makes the residents that the database lacks, which is all of them when it is new, and their alliances.
void settleResidents(Context& context) {
    const Value file = context.data.file(kResidentsFile);
    if (file.isNull()) return;
    context.db.atomically([&] {
        for (const Value& resident : file["residents"].list()) {
            const std::int64_t known = residentOf(context, resident["key"]);
            if (known == 0) {
                createResident(context, resident);
            } else {
                refillVaults(context, known, resident);
            }
        }
        if (!context.options.livelyResidents) return;
        for (const Value& alliance : file["alliances"].list()) {
            const Value made =
                context.db.value("SELECT alliance_id FROM resident_alliances WHERE key = ?", alliance["key"]);
            if (made.isNull()) {
                foundResidentAlliance(context, alliance);
            } else {
                enlistLateMembers(context, alliance, made.asInt64());
                describeAsTheFileDoes(context, alliance, made.asInt64());
            }
        }
    });
}

}  // namespace

bool residentsKept(Context& context) {
    return !context.db.value("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'residents'").isNull();
}

std::vector<std::int64_t> residentIds(Context& context) {
    std::vector<std::int64_t> ids;
    if (!residentsKept(context)) return ids;
    for (const Value& row : context.db.rows("SELECT player_id FROM residents ORDER BY player_id"))
        ids.push_back(row["player_id"].asInt64());
    return ids;
}

bool isResident(Context& context, std::int64_t playerId) {
    return residentsKept(context) &&
           !context.db.value("SELECT 1 FROM residents WHERE player_id = ?", playerId).isNull();
}

void residentsAnswerJoinRequest(Context& context, std::int64_t playerId) {
    if (!context.options.livelyResidents) return;
    const auto membership = allianceMembershipOf(context, playerId);
    if (!membership || membership->rank != kAllianceRankRequested) return;
    const Value leader = context.db.value("SELECT player_id FROM alliance_members WHERE alliance_id = ? AND rank = ?",
                                          membership->allianceId, int{kAllianceRankLeader});
    if (!leader.isNull() && isResident(context, leader.asInt64()))
        changeRankAs(context, leader.asInt64(), playerId, kAllianceRankCadet);
}

void registerResidents(Registry& registry) {
    registry.schema("residents", {R"(
        CREATE TABLE residents (
            key TEXT PRIMARY KEY,
            player_id INTEGER NOT NULL UNIQUE REFERENCES players);
    )",
                                  R"(
        CREATE TABLE resident_alliances (
            key TEXT PRIMARY KEY,
            alliance_id INTEGER NOT NULL);
    )",
                                  R"(
        CREATE TABLE resident_raid_waits (
            player_id INTEGER PRIMARY KEY REFERENCES players,
            raidable_since INTEGER NOT NULL);
    )"});
    registry.onStart(&settleResidents);
    registerResidentRaids(registry);
}

}  // namespace driftkin::server
