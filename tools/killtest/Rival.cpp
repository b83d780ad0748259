// kill_rival: a second player for tools/kill-test.sh, who speaks to a running game server as a game does, over
// loopback, with a device of its own: it gives the kill test's player a gift, raids it and reports the raid, shares a
// referral code with it or enters the player's code.
//
//   kill_rival URL DEVICE gift RECEIVER STARGEMS     a gift of stargems; prints the server's answer ("okay")
//   kill_rival URL DEVICE code                       prints the device's own referral code, which the server makes
//                                                    at the first asking
//   kill_rival URL DEVICE refer CODE LEVEL           enters CODE as the game does: the server names the referring
//                                                    player, and the upload of a save of LEVEL carries the referral's
//                                                    confirmation; prints the referring player's id
//   kill_rival URL DEVICE raid DEFENDER              searches as the raid screen does until it shows DEFENDER, holds
//                                                    its homeworld and starts a raid on it; prints the raid's id
//   kill_rival URL DEVICE report RAID STARS LUNAR    reports the raid's result: its stars and the lunar stolen from
//                                                    the defender's vaults; prints whether the server took it
//
// The raider first stores a save of a level at which raids are open. It exits with 1 when the server refuses or does
// not answer.

#include <httplib.h>

#include <cstdio>
#include <string>

#include "platform/codec/Amf3.h"
#include "platform/codec/Base64.h"
#include "platform/codec/Form.h"
#include "platform/codec/Json.h"
#include "wire/Crc.h"
#include "wire/Protocol.h"
#include "wire/SaveFormat.h"

namespace {

using namespace driftkin;
using namespace driftkin::protocol;
using namespace driftkin::saveFormat;

constexpr int kHttpOk = 200;
/// The gift's kind that the server knows as stargems, and the raid's battle kind.
constexpr int kGiftTypeStargems = 2;
constexpr int kBattleTypeRaid = 1;
/// A raider's level: raids open at 6.
constexpr int kRaiderLevel = 10;
constexpr int kSaveVersion = 1003;
/// More than the players that the search can show before the kill test's player.
constexpr int kMostSearches = 100;

struct Address {
    std::string host;
    int port = 0;
    std::string prefix;
};

/// Splits "http://HOST:PORT/PATH/".
Address parseUrl(std::string url) {
    constexpr std::string_view kScheme = "http://";
    if (url.starts_with(kScheme)) url.erase(0, kScheme.size());
    const std::size_t slash = url.find('/');
    const std::string hostPort = url.substr(0, slash);
    std::string prefix = slash == std::string::npos ? "/" : url.substr(slash);
    if (!prefix.ends_with('/')) prefix += '/';
    const std::size_t colon = hostPort.rfind(':');
    if (colon == std::string::npos) return {hostPort, 80, prefix};
    return {hostPort.substr(0, colon), std::stoi(hostPort.substr(colon + 1)), prefix};
}

struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Session {
public:
    Session(Address address, const std::string& device) : m_Address(std::move(address)) {
        const std::string answer = post(
            kPlayerInfoPath, encodeForm({{"uuids", json::stringify(listOf(device))}, {kFieldProjectId, projectId()}}));
        const Value reply = json::parse(answer);
        if (!reply["success"].asBool()) throw Failure("the server did not let the device in: " + answer);
        m_Id = reply["phpSessId"].asText();
        m_Key = reply["sessionKey"].asText();
        m_PlayerId = reply["playerId"].asInt64();
    }

    std::int64_t playerId() const { return m_PlayerId; }

    /// Runs one call in a batch of its own; its results. A call that the server could not run fails.
    ValueList call(const std::string& name, ValueList params) {
        params.form = ValueList::kArray;
        const Value calls = listOf(listOf(name, std::move(params)));
        const std::string timestamp = "0";
        const Bytes covered = amf3::encode(listOf(m_Id, timestamp, calls));
        const std::string body = encodeForm({{kFieldSessionId, m_Id},
                                             {kFieldProjectId, projectId()},
                                             {kFieldSessionKey, m_Key},
                                             {kFieldTimestamp, timestamp},
                                             {kFieldCheckValue, std::to_string(Crc::crcFromByteArray(covered))},
                                             {kFieldBatch, base64::encode(amf3::encode(calls))}});
        const std::string answer = post(kTransactionsPath, body, {{kBatchNumberHeader, std::to_string(++m_Batch)}});
        const std::size_t start = answer.find(kStartTag);
        const std::size_t end = answer.rfind(kEndTag);
        if (start == std::string::npos || end == std::string::npos) throw Failure(name + ": " + answer);
        const std::size_t from = start + std::string_view(kStartTag).size();
        const Value reply = amf3::decode(base64::decode(answer.substr(from, end - from)), {.typedAsMaps = true});
        if (!reply[1].isList() || reply[1].size() != 1) throw Failure(name + ": no answer to the call");
        const Value& item = reply[1][0];
        if (item[0].has(kItemError)) throw Failure(name + ": " + json::stringify(item[0]));
        ValueList results = item.list();
        results.erase(results.begin());
        return results;
    }

private:
    static std::string projectId() { return std::to_string(Crc::crc("k7")); }

    std::string post(const char* path, const std::string& body, const httplib::Headers& headers = {}) {
        httplib::Client client(m_Address.host, m_Address.port);
        client.set_connection_timeout(std::chrono::seconds(10));
        client.set_read_timeout(std::chrono::seconds(30));
        auto result = client.Post(m_Address.prefix + path, headers, body, "application/x-www-form-urlencoded");
        if (!result || result->status != kHttpOk) throw Failure(std::string("no answer from ") + path);
        return result->body;
    }

    Address m_Address;
    std::string m_Id;
    std::string m_Key;
    std::int64_t m_PlayerId = 0;
    int m_Batch = 0;
};

/// Stores a save whose root record holds only the level; the upload carries the rewards' calls given, as the game's
/// does.
void storeSaveOfLevel(Session& session, int level, ValueList confirmations = {}) {
    const std::string root = std::to_string(session.playerId());
    ValueList entries = listOf(ValueMap{{kEntryPath, root},
                                        {kEntryPathHash, std::to_string(Crc::crc(root))},
                                        {kEntryType, kTypeUpdate},
                                        {kEntryData, ValueMap{{"level", level}}}});
    entries.form = ValueList::kArray;
    if (confirmations.empty()) {
        session.call(kSave, listOf(0, kSaveVersion, entries));
    } else {
        confirmations.form = ValueList::kArray;
        session.call(kSave, listOf(0, kSaveVersion, entries, confirmations));
    }
}

void storeRaiderSave(Session& session) {
    storeSaveOfLevel(session, kRaiderLevel);
}

std::string referralCode(Session& session) {
    const Value reply = session.call("fetchReferralCode", {})[0];
    if (!reply["success"].asBool()) throw Failure("no referral code: " + json::stringify(reply));
    return reply["referralCode"].asText();
}

/// Enters the code as a game that confirms the referral with its save: the referral counts when the save that
/// carries the confirmation is stored.
std::int64_t refer(Session& session, const std::string& code, int level) {
    constexpr bool kConfirmsWithTheSave = true;
    const Value reply = session.call("addReferral", listOf(code, kConfirmsWithTheSave))[0];
    if (!reply["success"].asBool()) throw Failure("the code was refused: " + json::stringify(reply));
    ValueList params = listOf(code);
    params.form = ValueList::kArray;
    storeSaveOfLevel(session, level, listOf(listOf("confirmReferral", std::move(params), "referral-" + code)));
    return reply["referringPlayerId"].asInt64();
}

std::string give(Session& session, std::int64_t receiver, int stargems) {
    return session.call("queueThisGift", listOf(receiver, kGiftTypeStargems, stargems))[0].asText();
}

/// Searches as the raid screen does until the search shows the defender: the first search leaves nobody out, and each
/// later one those shown before, each let go once shown. The server leaves out only whom it has shown.
void findInSearch(Session& session, std::int64_t defender) {
    ValueList shown;
    for (int search = 0; search < kMostSearches; ++search) {
        const ValueList params = shown.empty() ? listOf(0) : listOf(0, shown);
        const std::int64_t found = session.call("getRandomPvpOpponent", params)[0].asInt64();
        if (found == defender) return;
        if (found <= 0) throw Failure("the search found nobody before player " + std::to_string(defender));
        session.call("setFinishedViewTime", listOf(found));
        shown.push_back(found);
    }
    throw Failure("the search did not find player " + std::to_string(defender));
}

std::int64_t raid(Session& session, std::int64_t defender) {
    storeRaiderSave(session);
    findInSearch(session, defender);
    const std::int64_t raidId = session
                                    .call("initBattle", listOf(ValueMap{{"attackerId", session.playerId()},
                                                                        {"defenderId", defender},
                                                                        {"battleType", kBattleTypeRaid}}))[0]
                                    .asInt64();
    if (raidId <= 0) throw Failure("the raid may not start");
    return raidId;
}

bool report(Session& session, std::int64_t raidId, int stars, int lunar) {
    return session
        .call("finalizeBattle", listOf(ValueMap{{"battleId", raidId},
                                                {"starRating", stars},
                                                {"lunarStolen", lunar},
                                                {"shipStolen", lunar},
                                                {"habitatPercent", 0}}))[0]
        .asBool();
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const auto usage = [] {
        std::fprintf(stderr,
                     "usage: kill_rival URL DEVICE gift RECEIVER STARGEMS | raid DEFENDER | "
                     "report RAID STARS LUNAR | code | refer CODE LEVEL\n");
        return 2;
    };
    if (args.size() < 3) return usage();
    try {
        Session session(parseUrl(args[0]), args[1]);
        const std::string& what = args[2];
        if (what == "gift" && args.size() == 5) {
            const std::string answer = give(session, std::stoll(args[3]), std::stoi(args[4]));
            std::printf("%s\n", answer.c_str());
            return answer == "okay" ? 0 : 1;
        }
        if (what == "raid" && args.size() == 4) {
            std::printf("%lld\n", static_cast<long long>(raid(session, std::stoll(args[3]))));
            return 0;
        }
        if (what == "code" && args.size() == 3) {
            std::printf("%s\n", referralCode(session).c_str());
            return 0;
        }
        if (what == "refer" && args.size() == 5) {
            std::printf("%lld\n", static_cast<long long>(refer(session, args[3], std::stoi(args[4]))));
            return 0;
        }
        if (what == "report" && args.size() == 6) {
            const bool taken = report(session, std::stoll(args[3]), std::stoi(args[4]), std::stoi(args[5]));
            std::printf("%s\n", taken ? "taken" : "refused");
            return taken ? 0 : 1;
        }
        return usage();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "kill_rival: %s\n", error.what());
        return 1;
    }
}
