// The server's own players take part in the tournaments as a player would: each is registered for every event while
// its registration is open, with beasts of the event's rarity at the tournament level and a party saved for the event,
// so that a lone player still finds a pool at the start.

#include "server/arena/Tournaments.h"
#include "wire/Crc.h"

namespace driftkin::server {
namespace {

constexpr char kSpeciesTable[] = "MonsterManager.tagsArray";
constexpr char kRaritiesTable[] = "MonsterRarityManager.s_RarityTags";
constexpr char kRestrictionsTable[] = "MPTournamentManager.s_RestrictionTags";

constexpr int kTournamentLevel = 25;
constexpr std::size_t kEligibleBeasts = 6;
constexpr std::size_t kPartySlots = 6;
/// The front column first, then the back one, as the residents' raid parties stand.
constexpr std::array<int, kPartySlots> kSlotOrder = {3, 4, 5, 0, 1, 2};
constexpr int kEmptySlot = -1;
constexpr int kSkillStages = 3;
/// The version that the game gives the rows it writes.
constexpr int kSaveRowVersion = 1003;

std::string pathHash(const std::string& path) {
    return std::to_string(Crc::crc(path));
}

/// Writes one record of a resident's save as the game would upload it.
void storeRecord(Call& call, std::int64_t playerId, const std::string& path, const char* className, ValueMap data) {
    data.set("vezObjectParent", pathHash(path.substr(0, path.rfind('/'))));
    call.saves.store(playerId, {.path = path,
                                .pathHash = pathHash(path),
                                .classNameHash = Value(Crc::crc(className)),
                                .data = std::move(data),
                                .version = kSaveRowVersion});
}

bool residentsAreKept(Call& call) {
    return !call.db.value("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'residents'").isNull();
}

bool inList(const Value& list, const Value& value) {
    return std::ranges::any_of(list.list(), [&](const Value& each) { return each == value; });
}

/// The highest level that the species reaches at its last stage.
int topLevel(const Value& species) {
    const ValueList& evos = species["m_Evos"].list();
    return evos.empty() ? 0 : evos.back()["m_MaxLevel"].asInt();
}

int stageAt(const Value& species, int level) {
    const ValueList& evos = species["m_Evos"].list();
    for (std::size_t stage = 0; stage < evos.size(); ++stage)
        if (level <= evos[stage]["m_MaxLevel"].asInt()) return static_cast<int>(stage);
    return evos.empty() ? 0 : static_cast<int>(evos.size()) - 1;
}

/// The species that the event's party rules admit: of its rarity, in the game, able to reach the tournament level.
std::vector<Value> admittedSpecies(Call& call, const Value& rarity, const Value& restriction) {
    std::vector<Value> admitted;
    for (const Value& species : call.data.table(kSpeciesTable).list()) {
        if (species["rarityId"] != rarity["m_Id"] || !species["isLive"].asBool()) continue;
        if (topLevel(species) < kTournamentLevel) continue;
        const Value& elements = restriction["m_SpecificElements"];
        const Value& pets = restriction["m_SpecificPets"];
        if (elements.size() > 0 && !inList(elements, species["elementId"])) continue;
        if (pets.size() > 0 && !inList(pets, species["id"])) continue;
        admitted.push_back(species);
    }
    return admitted;
}

/// The indices of the resident's beasts that may fight for the event, in the order they were made.
std::vector<int> fittingBeasts(Call& call, std::int64_t playerId, const std::vector<Value>& admitted) {
    std::vector<int> indices;
    for (const auto& [path, pet] : call.saves.elements(playerId, "pets")) {
        if (pet["level"].asInt() != kTournamentLevel) continue;
        const bool fits =
            std::ranges::any_of(admitted, [&](const Value& species) { return species["id"] == pet["tagId"]; });
        if (fits) indices.push_back(pet["index"].asInt());
    }
    return indices;
}

/// Raises the beasts that the resident still lacks, choosing species in turn from `start`. They live in no building,
/// so its homeworld and its raid party stay as they were.
void raiseBeasts(Call& call, std::int64_t playerId, const std::vector<Value>& admitted, std::size_t start,
                 std::vector<int>& indices) {
    const std::string root = std::to_string(playerId);
    // Past every index in use, whatever the root record says.
    int last = call.saves.record(playerId)["maxPetIndex"].asInt();
    for (const auto& [path, pet] : call.saves.elements(playerId, "pets")) last = std::max(last, pet["index"].asInt());
    for (std::size_t turn = 0; indices.size() < kEligibleBeasts; ++turn) {
        const Value& species = admitted[(start + turn) % admitted.size()];
        const int stage = stageAt(species, kTournamentLevel);
        ValueList skillOptions;
        for (int each = 0; each < kSkillStages; ++each) skillOptions.emplace_back(each > 0 && each <= stage ? "a" : "");
        const int index = ++last;
        storeRecord(call, playerId, fmt::format("{}/pets/r{}", root, index), "PetSaveData",
                    ValueMap{{"index", index},
                             {"level", kTournamentLevel},
                             {"tagId", species["id"]},
                             {"evolutionStage", stage},
                             {"evolutionSkillOptions", std::move(skillOptions)}});
        indices.push_back(index);
    }
    call.saves.setFields(playerId, {}, ValueMap{{"maxPetIndex", last}});
}

/// The resident's entry for the event, holding the party it defends with.
void saveParty(Call& call, std::int64_t playerId, std::int64_t eventId, const std::vector<int>& indices,
               std::size_t partySize) {
    ValueList party(kPartySlots, Value(kEmptySlot));
    for (std::size_t place = 0; place < std::min(partySize, indices.size()); ++place)
        party[kSlotOrder[place]] = indices[place];
    storeRecord(call, playerId, fmt::format("{}/mptournaments/e{}", playerId, eventId), "MPTournamentSaveData",
                ValueMap{{"eventId", eventId}, {"party", std::move(party)}});
}

/// A resident keeps the entries of the events that are still listed, as the game keeps a player's.
void forgetEndedEntries(Call& call, std::int64_t playerId, std::int64_t keepEnded) {
    for (const auto& [path, entry] : call.saves.elements(playerId, "mptournaments")) {
        const Value finished =
            call.db.value("SELECT finished_at FROM tournament_events WHERE id = ?", entry["eventId"].asInt64());
        if (finished.isNull() || finished.asInt64() + keepEnded <= call.now)
            call.saves.remove(playerId, fmt::format("{}/{}", playerId, path));
    }
}

void enterResident(Call& call, std::int64_t playerId, std::size_t turn, const Value& event,
                   const std::vector<Value>& admitted, std::size_t partySize, std::int64_t keepEnded) {
    forgetEndedEntries(call, playerId, keepEnded);
    std::vector<int> indices = fittingBeasts(call, playerId, admitted);
    if (indices.size() < kEligibleBeasts) raiseBeasts(call, playerId, admitted, turn * kPartySlots, indices);
    saveParty(call, playerId, event["id"].asInt64(), indices, partySize);
    call.db.run("INSERT OR IGNORE INTO tournament_registrations (event_id, player_id, registered_at) VALUES (?, ?, ?)",
                event["id"], playerId, event["registration_started_at"]);
}

}  // namespace

void enterResidents(Call& call, const Value& event, std::int64_t keepEnded) {
    call.db.run("UPDATE tournament_events SET residents_entered = 1 WHERE id = ?", event["id"]);
    if (!residentsAreKept(call)) return;
    const Value rarity = call.data.find(kRaritiesTable, "m_Name", event["rarity"]);
    const Value restriction = call.data.find(kRestrictionsTable, "m_Id", event["restrict_id"]);
    // The species of a two-of-three event are drawn by the game itself, so no party can be made for it here.
    if (rarity.isNull() || restriction["m_TwoOfThree"].asBool()) return;
    const std::vector<Value> admitted = admittedSpecies(call, rarity, restriction);
    if (admitted.empty()) return;
    const int maxParty = restriction["m_MaxParty"].asInt();
    const std::size_t partySize = maxParty > 0 ? std::min<std::size_t>(maxParty, kPartySlots) : kPartySlots;
    std::size_t turn = 0;
    for (const Value& resident : call.db.rows("SELECT player_id FROM residents ORDER BY player_id"))
        enterResident(call, resident["player_id"].asInt64(), turn++, event, admitted, partySize, keepEnded);
}

}  // namespace driftkin::server
