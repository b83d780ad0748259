// The server's own players take part in the tournaments as a player would: each is registered for every event while
// its registration is open, with beasts of the event's rarity at the tournament level and a party saved for the event,
// so that a lone player still finds a pool at the start.

#include "server/arena/Tournaments.h"
#include "wire/Crc.h"
#include "wire/SeededDraw.h"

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

/// One of the resident's beasts that may fight for the event.
struct Fighter {
    int index = 0;
    Value speciesId;
};

/// The resident's beasts that may fight for the event, in the order they were made.
std::vector<Fighter> fittingBeasts(Call& call, std::int64_t playerId, const std::vector<Value>& admitted) {
    std::vector<Fighter> fighters;
    for (const auto& [path, pet] : call.saves.elements(playerId, "pets")) {
        if (pet["level"].asInt() != kTournamentLevel) continue;
        const bool fits =
            std::ranges::any_of(admitted, [&](const Value& species) { return species["id"] == pet["tagId"]; });
        if (fits) fighters.push_back({pet["index"].asInt(), pet["tagId"]});
    }
    return fighters;
}

bool hasSpecies(const std::vector<Fighter>& fighters, const Value& species) {
    return std::ranges::any_of(fighters, [&](const Fighter& fighter) { return fighter.speciesId == species["id"]; });
}

/// Stores a new beast of the species at the tournament level under the next free index.
void raiseBeast(Call& call, std::int64_t playerId, const Value& species, int& last, std::vector<Fighter>& fighters) {
    const int stage = stageAt(species, kTournamentLevel);
    ValueList skillOptions;
    for (int each = 0; each < kSkillStages; ++each) skillOptions.emplace_back(each > 0 && each <= stage ? "a" : "");
    const int index = ++last;
    storeRecord(call, playerId, fmt::format("{}/pets/r{}", playerId, index), "PetSaveData",
                ValueMap{{"index", index},
                         {"level", kTournamentLevel},
                         {"tagId", species["id"]},
                         {"evolutionStage", stage},
                         {"evolutionSkillOptions", std::move(skillOptions)}});
    fighters.push_back({index, species["id"]});
}

/// Raises the beasts that the resident still lacks: one of each species that the event asks for, then species in turn
/// from `start` until there are enough to register. They live in no building, so its homeworld and its raid party
/// stay as they were.
void raiseBeasts(Call& call, std::int64_t playerId, const std::vector<Value>& admitted,
                 const std::vector<Value>& required, std::size_t start, std::vector<Fighter>& fighters) {
    const std::size_t before = fighters.size();
    // Past every index in use, whatever the root record says.
    int last = call.saves.record(playerId)["maxPetIndex"].asInt();
    for (const auto& [path, pet] : call.saves.elements(playerId, "pets")) last = std::max(last, pet["index"].asInt());
    for (const Value& species : required)
        if (!hasSpecies(fighters, species)) raiseBeast(call, playerId, species, last, fighters);
    for (std::size_t turn = 0; fighters.size() < kEligibleBeasts; ++turn)
        raiseBeast(call, playerId, admitted[(start + turn) % admitted.size()], last, fighters);
    if (fighters.size() > before) call.saves.setFields(playerId, {}, ValueMap{{"maxPetIndex", last}});
}

/// The party: a beast of each species that the event asks for, then the others in the order they were made.
std::vector<int> partyOf(const std::vector<Fighter>& fighters, const std::vector<Value>& required,
                         std::size_t partySize) {
    std::vector<int> party;
    std::vector<bool> taken(fighters.size(), false);
    const auto take = [&](std::size_t which) {
        if (taken[which] || party.size() >= partySize) return;
        taken[which] = true;
        party.push_back(fighters[which].index);
    };
    for (const Value& species : required) {
        const auto found =
            std::ranges::find_if(fighters, [&](const Fighter& each) { return each.speciesId == species["id"]; });
        if (found != fighters.end()) take(static_cast<std::size_t>(found - fighters.begin()));
    }
    for (std::size_t which = 0; which < fighters.size(); ++which) take(which);
    return party;
}

/// The resident's entry for the event, holding the party it defends with.
void saveParty(Call& call, std::int64_t playerId, std::int64_t eventId, const std::vector<int>& indices) {
    ValueList party(kPartySlots, Value(kEmptySlot));
    for (std::size_t place = 0; place < std::min(kPartySlots, indices.size()); ++place)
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

/// What the event's rules ask of a party.
struct PartyRule {
    std::vector<Value> admitted;
    /// Species that the party must hold, one beast of each.
    std::vector<Value> required;
    std::size_t partySize = kPartySlots;
};

void enterResident(Call& call, std::int64_t playerId, std::size_t turn, const Value& event, const PartyRule& rule,
                   std::int64_t keepEnded) {
    forgetEndedEntries(call, playerId, keepEnded);
    std::vector<Fighter> fighters = fittingBeasts(call, playerId, rule.admitted);
    raiseBeasts(call, playerId, rule.admitted, rule.required, turn * kPartySlots, fighters);
    saveParty(call, playerId, event["id"].asInt64(), partyOf(fighters, rule.required, rule.partySize));
    call.db.run("INSERT OR IGNORE INTO tournament_registrations (event_id, player_id, registered_at) VALUES (?, ?, ?)",
                event["id"], playerId, event["registration_started_at"]);
}

/// The species drawn for a two-of-three event, as the game draws them, that a party can field; none when too few of
/// them can be fielded to meet the rule.
std::optional<std::vector<Value>> drawnSpecies(Call& call, const Value& event, const Value& rarity,
                                               const std::vector<Value>& admitted) {
    std::vector<Value> ofRarity;
    for (const Value& species : call.data.table(kSpeciesTable).list())
        if (species["rarityId"] == rarity["m_Id"]) ofRarity.push_back(species);
    const std::vector<std::size_t> places = seeded::tournamentSpeciesPlaces(event["id"].asInt64(), ofRarity.size());
    std::vector<Value> fielded;
    for (const std::size_t place : places) {
        const Value& species = ofRarity[place];
        if (std::ranges::any_of(admitted, [&](const Value& each) { return each["id"] == species["id"]; }))
            fielded.push_back(species);
    }
    // The game lets a party miss one of the drawn species, no more.
    const std::size_t needed = places.empty() ? 0 : places.size() - 1;
    if (fielded.size() < needed) return std::nullopt;
    return fielded;
}

}  // namespace

void enterResidents(Call& call, const Value& event, std::int64_t keepEnded, std::size_t most) {
    call.db.run("UPDATE tournament_events SET residents_entered = 1 WHERE id = ?", event["id"]);
    if (!residentsAreKept(call)) return;
    const Value rarity = call.data.find(kRaritiesTable, "m_Name", event["rarity"]);
    const Value restriction = call.data.find(kRestrictionsTable, "m_Id", event["restrict_id"]);
    if (rarity.isNull()) return;
    PartyRule rule{.admitted = admittedSpecies(call, rarity, restriction)};
    if (rule.admitted.empty()) return;
    if (restriction["m_TwoOfThree"].asBool()) {
        std::optional<std::vector<Value>> drawn = drawnSpecies(call, event, rarity, rule.admitted);
        if (!drawn) return;
        rule.required = std::move(*drawn);
    }
    const int maxParty = restriction["m_MaxParty"].asInt();
    rule.partySize = maxParty > 0 ? std::min<std::size_t>(maxParty, kPartySlots) : kPartySlots;
    std::size_t turn = 0;
    for (const Value& resident :
         call.db.rows("SELECT player_id FROM residents ORDER BY player_id LIMIT ?", static_cast<std::int64_t>(most)))
        enterResident(call, resident["player_id"].asInt64(), turn++, event, rule, keepEnded);
}

}  // namespace driftkin::server
