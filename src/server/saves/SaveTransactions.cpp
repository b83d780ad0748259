#include "platform/core/Log.h"
#include "server/Features.h"
#include "wire/SaveFormat.h"

namespace driftkin::server {
namespace {

using namespace saveFormat;

constexpr std::size_t kMaxPathLength = 1024;
constexpr std::size_t kMaxTokenLength = 64;

/// The calls that mark a reward that the server holds as given. The game sends them inside the upload that holds the
/// reward, and they run in the upload's own step: the reward counts as given exactly when the save that holds it is
/// stored. A game of an earlier version sends the first four on their own.
constexpr std::array<std::string_view, 6> kConfirmations = {"confirmGiftReceived",  "claimTournamentRewards",
                                                            "applyAdminActions",    "claimChallengeReward",
                                                            "claimReferringReward", "confirmReferral"};

/// A game of an earlier version sends its calls without a token, and its upload stands whatever they find: sent again
/// after an answer that was lost, a call finds its reward given already, and a parameter of the wrong kind is refused
/// as the call alone would be.
void noteUnmarked(const Call& call, const std::string& name, const std::exception& error) {
    Log::line(
        fmt::format("Server: {} in an upload of player {} marked nothing: {}", name, call.playerId, error.what()));
}

bool isMarked(Call& call, const std::string& token) {
    return call.db.value("SELECT COUNT(*) FROM reward_marks WHERE player_id = ? AND token = ?", call.playerId, token)
               .asInt() > 0;
}

/// Runs the call of an earlier version's game.
void confirmUntokened(Call& call, const std::string& name, Call& confirming) {
    try {
        call.db.atomically([&] { call.registry->run(name, confirming); });
    } catch (const Refusal& error) {
        noteUnmarked(call, name, error);
    } catch (const ValueError& error) {
        noteUnmarked(call, name, error);
    }
}

/// The token names one reward as the game gave it. Every upload that holds the reward carries its call with the same
/// token, so the first of them that is stored marks it given and the others find it marked; a call that refuses
/// (the reward was given by another upload, or is gone) refuses the whole upload, so that the save never holds a
/// reward that the server did not give.
void confirmTokened(Call& call, const std::string& name, Call& confirming, const std::string& token) {
    if (isMarked(call, token)) return;
    try {
        call.registry->run(name, confirming);
    } catch (const Refusal& error) {
        noteUnmarked(call, name, error);
        throw Refusal(kRewardRefused + token);
    } catch (const ValueError& error) {
        noteUnmarked(call, name, error);
        throw Refusal(kRewardRefused + token);
    }
    call.db.run("INSERT INTO reward_marks (player_id, token) VALUES (?, ?)", call.playerId, token);
}

void confirm(Call& call, const ValueList& confirmations) {
    if (!call.registry) throw std::logic_error("an upload's calls need the transactions");
    for (const Value& confirmation : confirmations) {
        const std::string name = confirmation[0].isText() ? confirmation[0].asText() : std::string();
        if (std::ranges::find(kConfirmations, name) == kConfirmations.end() || !confirmation[1].isList()) {
            throw Refusal("an upload carries a call that marks no reward given");
        }
        Call confirming(call, call.playerId, call.deviceId, confirmation[1].list());
        const Value token = confirmation[2];
        if (token.isNull()) {
            confirmUntokened(call, name, confirming);
        } else if (token.isText() && !token.asText().empty() && token.asText().size() <= kMaxTokenLength) {
            confirmTokened(call, name, confirming, token.asText());
        } else {
            throw Refusal("a reward's token is not a short text");
        }
    }
}

void save(Call& call, std::uint32_t appVersion, int version, const ValueList& entries,
          const std::optional<ValueList>& confirmations) {
    for (const Value& entry : entries) {
        const std::string path = entry[kEntryPath].asText();
        if (!SaveStore::belongsTo(call.playerId, path)) throw Refusal("a path lies outside the player's save");
        if (path.size() > kMaxPathLength) throw Refusal("a path is too long");

        const Value data = entry[kEntryData];
        const Value classHash = entry[kEntryClassNameHash];
        if (entry[kEntryType] == kTypeDelete) {
            call.saves.remove(call.playerId, path);
        } else if (entry[kEntryType] == kTypeUpdate && (data.isMap() || data.isList())) {
            call.saves.store(call.playerId, {.path = path,
                                             .pathHash = std::to_string(entry[kEntryPathHash].asUint()),
                                             .classNameHash = classHash.isNull() ? Value() : Value(classHash.asUint()),
                                             .data = data,
                                             .version = version,
                                             .appVersion = appVersion});
        } else {
            throw Refusal("an entry is neither an update nor a delete");
        }
    }
    if (confirmations) confirm(call, *confirmations);
}

ValueList loadPlayer(Call& call, std::int64_t playerId, const std::vector<int>& versions) {
    return listOf(call.saves.rows(playerId, versions), playerId);
}

ValueList loadMain(Call& call, const std::vector<int>& versions) {
    return loadPlayer(call, call.playerId, versions);
}

/// The rows stay: what one client cannot attach may be sound, and it is the only copy.
void acknowledgeBadBlobs(Call&) {}

}  // namespace

void registerSaves(Registry& registry) {
    SaveStore::registerTables(registry);
    registry.schema("reward_marks", {R"(
        CREATE TABLE reward_marks (
            player_id INTEGER NOT NULL REFERENCES players,
            token TEXT NOT NULL,
            PRIMARY KEY (player_id, token));
    )"});
    registry.add(kSave, &save);
    registry.add(kLoadMain, &loadMain);
    registry.add(kLoadPvp, &loadPlayer);
    registry.add(kLoadLeaderboard, &loadPlayer);
    registry.add(kBadBlobs, &acknowledgeBadBlobs);
}

}  // namespace driftkin::server
