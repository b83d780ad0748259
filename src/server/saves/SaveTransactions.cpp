#include "platform/codec/Amf3.h"
#include "platform/core/Log.h"
#include "server/Features.h"
#include "server/core/Digest.h"
#include "server/core/PlayerLog.h"
#include "server/raids/Raids.h"
#include "wire/NameCharacters.h"
#include "wire/RaidTime.h"
#include "wire/SaveFormat.h"

namespace driftkin::server {
namespace {

using namespace saveFormat;

constexpr std::size_t kMaxPathLength = 1024;
constexpr std::size_t kMaxTokenLength = 64;
/// The most rewards' calls that one upload may carry. The game's carry those given since the upload before: the
/// gifts opened, at most the 50 that the inbox lists, and a few others.
constexpr std::size_t kMostRewardCallsPerUpload = 1000;
/// Why an upload is refused that would make a row, or the whole save, larger than the game ever makes them.
constexpr char kRowTooLarge[] = "a row of the save would be larger than a row may be";
constexpr char kSaveTooLarge[] = "the save would be larger than a player's save may be";
/// The one text of the records that other players read: the beasts' names, which they meet in battles.
constexpr char kBeastName[] = "name";

/// The calls that mark a reward that the server holds as given. The game sends them inside the upload that holds the
/// reward, and they run in the upload's own step: the reward counts as given exactly when the save that holds it is
/// stored. A game of an earlier version sends the first four, and the purchases' call, on their own.
constexpr std::array<std::string_view, 7> kConfirmations = {
    "confirmGiftReceived",  "claimTournamentRewards", "applyAdminActions", "claimChallengeReward",
    "claimReferringReward", "confirmReferral",        "applyPurchases"};

/// The rewards' calls of an upload that marked nothing. However many there are, the log has one line for the upload.
class Unmarked {
public:
    void note(const std::string& name, const std::exception& error) {
        if (m_Count++ == 0) m_First = fmt::format("{}: {}", name, error.what());
    }

    void log(const Call& call, std::size_t calls) const {
        if (m_Count == 0) return;
        PlayerLog::line(
            call.playerId, "unmarked rewards",
            fmt::format("Server: {} of the {} rewards' calls in an upload of player {} marked nothing; the first, {}",
                        m_Count, calls, call.playerId, m_First));
    }

private:
    int m_Count = 0;
    std::string m_First;
};

/// What a mark records of the reward that it was given for: the digest of the call's name and parameters, which every
/// upload that holds the reward carries alike.
Bytes rewardOf(const std::string& name, const Value& params) {
    return digestOf(amf3::encode(listOf(name, params)));
}

/// The reward that the token marked, when it marked one. Marks made before they recorded it hold null.
std::optional<Value> markedUnder(Call& call, const std::string& token) {
    const Value mark =
        call.db.row("SELECT reward FROM reward_marks WHERE player_id = ? AND token = ?", call.playerId, token);
    if (mark.isNull()) return std::nullopt;
    return mark["reward"];
}

/// Runs the call of an earlier version's game. Such a game sends its calls without a token, and its upload stands
/// whatever they find: sent again after an answer that was lost, a call finds its reward given already, and a
/// parameter of the wrong kind is refused as the call alone would be.
void confirmUntokened(Call& call, const std::string& name, Call& confirming, Unmarked& unmarked) {
    try {
        call.db.atomically([&] { call.registry->run(name, confirming); });
    } catch (const Refusal& error) {
        unmarked.note(name, error);
    } catch (const ValueError& error) {
        unmarked.note(name, error);
    }
}

/// Refuses the whole upload; the game reads the token from the refusal.
[[noreturn]] void refuseReward(const Call& call, const std::string& name, const std::string& token,
                               const std::exception& error) {
    PlayerLog::line(
        call.playerId, "refused reward",
        fmt::format("Server: {} in an upload of player {} marked nothing: {}", name, call.playerId, error.what()));
    throw Refusal(kRewardRefused + token);
}

/// The token names one reward as the game gave it. Every upload that holds the reward carries its call with the same
/// token, so the first of them that is stored marks it given and the others find it marked; a call that refuses
/// (the reward was given by another upload, or is gone) refuses the whole upload, so that the save never holds a
/// reward that the server did not give.
void confirmTokened(Call& call, const std::string& name, Call& confirming, const std::string& token) {
    const Bytes reward = rewardOf(name, Value(confirming.params()));
    if (const auto marked = markedUnder(call, token)) {
        // A token marks the one reward that it was given for: under it, another reward would go unmarked.
        if (!marked->isNull() && marked->bytes() != reward) {
            refuseReward(call, name, token, Refusal("the token marked another reward"));
        }
        return;
    }
    confirming.underToken = true;
    try {
        call.registry->run(name, confirming);
    } catch (const Refusal& error) {
        refuseReward(call, name, token, error);
    } catch (const ValueError& error) {
        refuseReward(call, name, token, error);
    }
    call.db.run("INSERT INTO reward_marks (player_id, token, reward) VALUES (?, ?, ?)", call.playerId, token, reward);
}

/// Refuses the whole upload for the raid's report that it carries; the game reads the token and why.
[[noreturn]] void refuseReport(Call& call, const std::string& token, const std::string& why,
                               const std::string& detail) {
    PlayerLog::line(
        call.playerId, "refused raid report",
        fmt::format("Server: a raid's report in an upload of player {} was refused: {}", call.playerId, detail));
    throw Refusal(fmt::format("{}{} {}", kReportRefused, token, why));
}

/// The report of a raid whose results the upload holds, run in the upload's own step, so that the save holds the
/// results exactly when the server has settled the raid by them. A report taken (or one answered plainly, as for a
/// battle settled already) lets the upload stand, and its token is marked, so that the same upload sent again finds
/// it taken. A report refused because the raid counts otherwise (lost on another device, or as a defence) refuses the
/// whole upload, and what the refusal settled is kept: the report alone is run again once the upload is undone. So
/// does a raid's loss that rides inside the upload that charges it, refused when the other device's loss of the raid
/// or the raid's own report was counted first. A report that the server cannot take at all refuses the upload as well.
/// The defender's settlement of a raid that its attacker never reported rides the same way, in the upload that holds
/// the defence's medals: taken, it marks the battle settled and the upload stores the medals; a raid settled already,
/// or one that may still go on, refuses the upload.
void confirmReport(Call& call, Call& reporting, const std::string& token) {
    const Bytes report = rewardOf(kRaidReport, Value(reporting.params()));
    if (const auto marked = markedUnder(call, token)) {
        if (!marked->isNull() && marked->bytes() != report) {
            refuseReport(call, token, kReportNotTaken, "the token marked another report");
        }
        return;
    }
    ValueList answer;
    reporting.underToken = true;
    try {
        answer = call.registry->run(kRaidReport, reporting);
    } catch (const Refusal& error) {
        refuseReport(call, token, kReportNotTaken, error.what());
    } catch (const ValueError& error) {
        refuseReport(call, token, kReportNotTaken, error.what());
    }
    if (answer.size() > 1 && answer[1].isText()) {
        std::string why = answer[1].asText();
        // A defender's settlement that settled nothing has nothing to keep.
        if (why != raids::kNoDefenceToSettle) {
            call.keptOnRefusal = [context = Context(call), player = call.playerId, device = call.deviceId,
                                  params = reporting.params()] {
                Call again(context, player, device, params);
                again.underToken = true;
                context.registry->run(kRaidReport, again);
            };
        }
        if (why == raids::kSettledAsDefence || why == raids::kReportCountsLost) {
            why += fmt::format(" {}", answer.size() > 2 ? answer[2].asInt() : 0);
        }
        refuseReport(call, token, why, answer[1].asText());
    }
    call.db.run("INSERT INTO reward_marks (player_id, token, reward) VALUES (?, ?, ?)", call.playerId, token, report);
}

void confirm(Call& call, const ValueList& confirmations) {
    if (!call.registry) throw std::logic_error("an upload's calls need the transactions");
    if (confirmations.size() > kMostRewardCallsPerUpload) throw Refusal("an upload carries too many rewards' calls");
    Unmarked unmarked;
    for (const Value& confirmation : confirmations) {
        const std::string name = confirmation[0].isText() ? confirmation[0].asText() : std::string();
        const bool report = name == kRaidReport;
        if ((!report && std::ranges::find(kConfirmations, name) == kConfirmations.end()) || !confirmation[1].isList()) {
            throw Refusal("an upload carries a call that marks no reward given");
        }
        Call confirming(call, call.playerId, call.deviceId, confirmation[1].list());
        const Value token = confirmation[2];
        const bool soundToken = token.isText() && !token.asText().empty() && token.asText().size() <= kMaxTokenLength;
        if (report) {
            if (!soundToken) throw Refusal("a raid's report in an upload needs a short token");
            confirmReport(call, confirming, token.asText());
        } else if (token.isNull()) {
            confirmUntokened(call, name, confirming, unmarked);
        } else if (soundToken) {
            confirmTokened(call, name, confirming, token.asText());
        } else {
            throw Refusal("a reward's token is not a short text");
        }
    }
    unmarked.log(call, confirmations.size());
}

bool hasSoundBeastName(const Value& data) {
    const Value name = data.isMap() ? data[kBeastName] : Value();
    return !name.isText() || NameCharacters::isPlainText(name.asText());
}

/// The save's mark of a raid under way stays true to the raids that the server holds and counts, whatever the upload
/// wrote of it (see `keepTheRaidMarkTrue`). A fifth parameter names the raids' losses that a load named to the device
/// and that it has noted to tell (`lossesHeard`); an older game sends four at most.
void save(Call& call, std::uint32_t appVersion, int version, const ValueList& entries,
          const std::optional<ValueList>& confirmations, const std::optional<ValueList>& lossesHeardThere) {
    const Value markedBefore = raidMarkOf(call, call.playerId);
    Value root;
    for (const Value& entry : entries) {
        const std::string path = entry[kEntryPath].asText();
        if (path == std::to_string(call.playerId) && entry[kEntryType] == kTypeUpdate) root = entry[kEntryData];
        if (!SaveStore::belongsTo(call.playerId, path)) throw Refusal("a path lies outside the player's save");
        if (path.size() > kMaxPathLength) throw Refusal("a path is too long");

        const Value data = entry[kEntryData];
        if (!hasSoundBeastName(data)) throw Refusal("a beast's name holds control characters");
        const Value classHash = entry[kEntryClassNameHash];
        if (entry[kEntryType] == kTypeDelete) {
            call.saves.remove(call.playerId, path);
        } else if (entry[kEntryType] == kTypeUpdate && (data.isMap() || data.isList())) {
            const std::size_t size = call.saves.store(
                call.playerId, {.path = path,
                                .pathHash = std::to_string(entry[kEntryPathHash].asUint()),
                                .classNameHash = classHash.isNull() ? Value() : Value(classHash.asUint()),
                                .data = data,
                                .version = version,
                                .appVersion = appVersion});
            if (size > SaveStore::kMostRowBytes) throw Refusal(kRowTooLarge);
        } else {
            throw Refusal("an entry is neither an update nor a delete");
        }
    }
    if (call.saves.storedBytes(call.playerId) > SaveStore::kMostSaveBytes) throw Refusal(kSaveTooLarge);
    if (confirmations) confirm(call, *confirmations);
    keepTheRaidMarkTrue(call, call.playerId, markedBefore);
    keepTheRaidChargesTrue(call, call.playerId, call.deviceId, root);
    if (lossesHeardThere) lossesHeard(call, call.playerId, call.deviceId, *lossesHeardThere);
}

ValueList loadPlayer(Call& call, std::int64_t playerId, const std::vector<int>& versions) {
    ValueList rows = call.saves.rows(playerId, versions);
    if (call.saves.loadedBytes() > SaveStore::kMostLoadedBytes) throw Refusal("the batch loads too many saves");
    return listOf(std::move(rows), playerId);
}

/// A game that loads the save first in its run says so (`firstInTheRun`): nothing of that run holds a raid's report
/// still to go up, so a raid whose report only an earlier run held counts lost. A reload in the run, whose game may
/// still hold such a report, and an older game say nothing.
/// The answer names, after the rows and the player, the raids' losses that the server counted for this device and that
/// it may not have heard of (`lossesUntoldTo`), and then the raids whose loss this device's own reports counted and
/// that it has not said it heard of (`lossesTakenFrom`), each when there are any (the first then as an empty list
/// where it has none); an older game reads the first two, and a game of the version before reads the third alone.
ValueList loadMain(Call& call, const std::vector<int>& versions, const std::optional<bool>& firstInTheRun) {
    if (firstInTheRun.value_or(false)) countTheRaidsLeftUnmarked(call, call.playerId, call.deviceId);
    raidChargesSeen(call, call.playerId, call.deviceId);
    ValueList answer = loadPlayer(call, call.playerId, versions);
    ValueList untold = lossesUntoldTo(call, call.playerId, call.deviceId);
    ValueList taken = lossesTakenFrom(call, call.playerId, call.deviceId);
    if (!untold.empty() || !taken.empty()) answer.push_back(std::move(untold));
    if (!taken.empty()) answer.push_back(std::move(taken));
    return answer;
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
    )",
                                     "ALTER TABLE reward_marks ADD COLUMN reward BLOB;"});
    registry.add(kSave, &save);
    registry.add(kLoadMain, &loadMain);
    registry.add(kLoadPvp, &loadPlayer);
    registry.add(kLoadLeaderboard, &loadPlayer);
    registry.add(kBadBlobs, &acknowledgeBadBlobs);
}

}  // namespace driftkin::server
