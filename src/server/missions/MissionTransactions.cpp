// A/B test membership, install attribution, player and beast names, and the schedule of special events.

#include "platform/core/Unicode.h"
#include "server/Features.h"
#include "wire/NameCharacters.h"

namespace driftkin::server {
namespace {

// Both bounds are inclusive and apply to the trimmed name, as `unicode::length` counts it.
constexpr std::size_t kMinNameLength = 2;
constexpr std::size_t kMaxNameLength = 16;

// ---- A/B tests ----

void joinABTest(Call& call, const Value& test) {
    const Value testId = test["abTestID"];
    const Value groupId = test["abTestGroupID"];
    // Checked before the conversion to integers below, so that a NaN or an infinity in either
    // field refuses the call and leaves an earlier membership as it was.
    if (!std::isfinite(testId.asNumber()) || !std::isfinite(groupId.asNumber())) {
        throw Refusal("joinABTest needs a test and a group");
    }
    // The player is the table's primary key, so a player is in one test at most: joining test 7
    // after test 3 leaves only the row for 7.
    call.db.run("INSERT OR REPLACE INTO ab_tests (player_id, test_id, group_id) VALUES (?, ?, ?)", call.playerId,
                testId.asInt(), groupId.asInt());
}

void clearABTest(Call& call) {
    call.db.run("DELETE FROM ab_tests WHERE player_id = ?", call.playerId);
}

// Runs as a profile hook, see `registerMissions`. For a player without a test it adds neither
// field, rather than adding them as null.
void addABTest(Context& context, std::int64_t playerId, ValueMap& profile) {
    const Value row = context.db.row("SELECT test_id, group_id FROM ab_tests WHERE player_id = ?", playerId);
    if (row.isNull()) return;
    profile.set("abTestID", row["test_id"].asInt()).set("abTestGroupID", row["group_id"].asInt());
}

// ---- Attribution ----

void setMixpanelAttribution(Call& call, const std::optional<std::string>& network,
                            const std::optional<std::string>& campaign, const std::optional<std::string>& adGroup,
                            const std::optional<std::string>& creative) {
    // A field that was not reported is stored as NULL, which stays distinct from an empty text.
    const auto field = [](const std::optional<std::string>& text) { return text ? Value(*text) : Value(); };
    // Replaces the whole row and does not merge: a second report that names only the network
    // clears the campaign kept from the first.
    call.db.run(
        "INSERT OR REPLACE INTO attributions (player_id, network, campaign, ad_group, creative, reported_at) "
        "VALUES (?, ?, ?, ?, ?, ?)",
        call.playerId, field(network), field(campaign), field(adGroup), field(creative), call.now);
}

// ---- Names ----

/// The name as it is kept, or nothing when it may not be used: too short or long, holding a character that the game's
/// name input does not take, or a word of the server's list.
std::optional<std::string> filteredName(Call& call, const std::string& proposed) {
    // Comes first, so that trimming, counting and lowering work on well-formed text only.
    if (!unicode::isValid(proposed)) return std::nullopt;
    const std::string name = unicode::trim(proposed);
    const std::size_t length = unicode::length(name);
    if (length < kMinNameLength || length > kMaxNameLength) return std::nullopt;
    if (!NameCharacters::holdsOnly(name, NameCharacters::kNames)) return std::nullopt;
    // Serves the comparison alone; the name is returned in the case in which the player typed it.
    const std::string lower = unicode::toLower(name);
    const Value rules = call.data.file("names");
    for (const Value& word : rules["blocked"].list()) {
        const std::string blocked = unicode::toLower(word.asText());
        // Matches anywhere in the name, not only whole words: a listed "orc" also rejects "Torch".
        // An empty entry is passed over, since an empty text is found in every name and would
        // block them all.
        if (!blocked.empty() && lower.find(blocked) != std::string::npos) return std::nullopt;
    }
    return name;
}

// Only checks and stores nothing. It does not look for other players of that name, so a name that
// succeeds here can still be turned down by `setPlayerName`. A rejected name comes back as an
// empty text.
ValueList getFilteredName(Call& call, const std::string& proposed) {
    const std::optional<std::string> name = filteredName(call, proposed);
    return listOf(ValueMap{{"success", name.has_value()}, {"name", name.value_or("")}});
}

ValueList setPlayerName(Call& call, const std::string& proposed) {
    const std::optional<std::string> name = filteredName(call, proposed);
    // The name is tested first, so that the query never reads an empty optional. Case is ignored,
    // so "mira" is taken while another player is "Mira"; leaving out the caller's own row lets
    // players change the case of their own name.
    const bool taken = name && call.db.value("SELECT COUNT(*) FROM players WHERE name = ? COLLATE NOCASE AND id != ?",
                                             *name, call.playerId)
                                       .asInt() > 0;
    // An unusable name and a taken one get the same reply, so the client cannot tell them apart.
    if (!name || taken) return listOf(ValueMap{{"success", false}});
    call.players.setName(call.playerId, *name);
    return listOf(ValueMap{{"success", true}, {"username", *name}});
}

// ---- Special events ----

/// The events of the schedule that run now, as the client reads them.
ValueList getActiveSpecialEvents(Call& call) {
    ValueList running;
    for (const Value& entry : call.data.file("events")["specialEvents"].list()) {
        const std::int64_t start = entry["startTime"].asInt64();
        const std::int64_t finish = entry["finishTime"].asInt64();
        // The start counts and the finish does not: an event from 100 to 200 runs at 100 and at
        // 199 but not at 200, so one that starts at 200 follows without overlap.
        if (call.now < start || call.now >= finish) continue;
        running.emplace_back(ValueMap{{"id", entry["id"].asInt()},
                                      {"event", entry["event"].asInt()},
                                      {"startTime", start},
                                      {"finishTime", finish},
                                      {"value", entry["value"].asNumber()}});
    }
    // With no event running, this is still a success, with an empty list.
    return listOf(ValueMap{{"success", true}, {"successMsg", std::move(running)}});
}

}  // namespace

void registerMissions(Registry& registry) {
    // The replacing insert in `joinABTest` and the single-row read in `addABTest` both rely on
    // `player_id` being the key.
    registry.schema("ab_tests", {R"(
        CREATE TABLE ab_tests (
            player_id INTEGER PRIMARY KEY REFERENCES players,
            test_id INTEGER NOT NULL,
            group_id INTEGER NOT NULL);
    )"});
    registry.schema("attributions", {R"(
        CREATE TABLE attributions (
            player_id INTEGER PRIMARY KEY REFERENCES players,
            network TEXT,
            campaign TEXT,
            ad_group TEXT,
            creative TEXT,
            reported_at INTEGER NOT NULL);
    )"});
    registry.onProfile(&addABTest);
    registry.add("joinABTest", &joinABTest);
    registry.add("clearABTest", &clearABTest);
    registry.add("setMixpanelAttribution", &setMixpanelAttribution);
    registry.add("getFilteredName", &getFilteredName);
    registry.add("setPlayerName", &setPlayerName);
    registry.add("getActiveSpecialEvents", &getActiveSpecialEvents);
}

}  // namespace driftkin::server
