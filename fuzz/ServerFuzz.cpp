// The game server's two endpoints: the log-in that hands out sessions, and the batches of calls.
//
// The server runs on the virtual clock, and the player and the administrator lead two alliances that are kept paired
// in a running challenge, so that the batches can fight for its planets, hold them, and see it end and pay out.

#include "FuzzInput.h"
#include "platform/codec/Amf3.h"
#include "platform/codec/Base64.h"
#include "platform/codec/Form.h"
#include "platform/codec/Json.h"
#include "platform/core/Clock.h"
#include "server/Features.h"
#include "server/admin/Admin.h"
#include "server/alliances/Alliances.h"
#include "server/alliances/ChallengeRecords.h"
#include "server/core/Backend.h"
#include "support/TempFolder.h"
#include "support/game/ContentFolder.h"
#include "wire/Crc.h"
#include "wire/Protocol.h"

using namespace driftkin;
using namespace driftkin::server;
using namespace driftkin::protocol;

namespace {

/// The first byte after the choice of wrapping says which endpoint a raw body goes to.
enum Endpoint : std::uint8_t { kPlayerInfo = 0, kTransactions = 1 };

/// In the byte that chooses the wrapping, this bit sends a wrapped batch from the administrator, whose calls go past
/// the checks that stop an ordinary player.
constexpr std::uint8_t kFromAdministrator = 2;
/// And this bit lets an hour pass before the batch, so that planets are held for a while, holds on players run out
/// and a challenge comes to its end.
constexpr std::uint8_t kAnHourLater = 4;
constexpr std::int64_t kHourMillis = 60 * 60 * 1000;
constexpr std::int64_t kDayMillis = 24 * kHourMillis;
/// The challenge's schedule repeats within this many days.
constexpr int kMostDaysToARegistration = 14;
/// With its leader, an alliance has the fewest members that may register for a challenge.
constexpr int kMembersBesideLeader = server::challenge::kMinMembers - 1;
/// Planets 0 to 2 go to the player and 3 to 5 to the administrator.
constexpr int kPlanetsTakenAtTheStart = 3;

struct Session {
    std::string device;
    std::string id;
    std::string key;
    std::int64_t playerId = 0;
};

/// A leader whom the fuzzer sends batches as, and members who only come back to the alliance when it lost them.
struct Side {
    Session* leader;
    std::vector<Session> members;
    std::string name;
};

std::optional<test::TempFolder> s_Folder;
std::unique_ptr<Backend> s_Backend;
std::string s_ProjectId;
Session s_Player{.device = "fuzz-device"};
Session s_Administrator{.device = "fuzz-administrator"};
std::array<Side, 2> s_Sides{Side{.leader = &s_Player, .name = "Fuzz Comets"},
                            Side{.leader = &s_Administrator, .name = "Fuzz Dust"}};
int s_BatchNumber = 0;
int s_AlliancesFounded = 0;

void logIn(Session& session) {
    const FormFields form{{"uuids", json::stringify(listOf(session.device))}, {kFieldProjectId, s_ProjectId}};
    const Backend::Reply reply = s_Backend->playerInfo(encodeForm(form));
    const Value profile = json::parse(reply.body);
    session.id = profile[kFieldSessionId].asText();
    session.key = profile[kFieldSessionKey].asText();
    session.playerId = profile["playerId"].asInt64();
}

void logInBoth() {
    logIn(s_Player);
    logIn(s_Administrator);
}

/// The administrator may have moved its device to another player; it comes back, so that the next batches again come
/// from an administrator, and from a session that needs no reload.
void keepAdministrator() {
    bool moved = false;
    s_Backend->with([&](Context& context) {
        const Players::Device device = context.players.findOrAddDevice(s_Administrator.device);
        moved = device.playerId != s_Administrator.playerId;
        if (moved) context.players.moveDevice(device.id, s_Administrator.playerId);
    });
    if (moved) logIn(s_Administrator);
}

/// A batch from a logged-in player with every field right, so that the calls themselves are what is fuzzed.
std::string batchBody(const Session& session, std::span<const std::uint8_t> batch) {
    const std::string timestamp = "0";
    Value calls;
    try {
        calls = amf3::decode(batch, {.typedAsMaps = true});
    } catch (const DecodeError&) {
    }
    const Bytes covered = amf3::encode(listOf(session.id, timestamp, calls));
    return encodeForm({{kFieldSessionId, session.id},
                       {kFieldProjectId, s_ProjectId},
                       {kFieldSessionKey, session.key},
                       {kFieldTimestamp, timestamp},
                       {kFieldCheckValue, std::to_string(Crc::crcFromByteArray(covered))},
                       {kFieldBatch, base64::encode(batch)}});
}

/// Whether the batch endpoint turned the whole batch away, as it does a session that a later log-in replaced.
bool batchRefused(const std::string& body) {
    const std::size_t start = body.find(kStartTag);
    const std::size_t end = body.rfind(kEndTag);
    if (start == std::string::npos || end == std::string::npos) return true;
    const std::size_t first = start + std::string_view(kStartTag).size();
    const Value reply = amf3::decode(base64::decode(std::string_view(body).substr(first, end - first)));
    return !reply[0].asBool();
}

/// One call of the set-up, through the batch endpoint as a client would send it; what it answers is read from the
/// tables afterwards. A session that the fuzzer's log-ins replaced logs in again, as the client would.
void send(Session& session, const char* name, ValueList params = {}) {
    const Bytes batch = amf3::encode(listOf(listOf(name, std::move(params))));
    if (!batchRefused(s_Backend->transactions(batchBody(session, batch), "").body)) return;
    logIn(session);
    s_Backend->transactions(batchBody(session, batch), "");
}

std::optional<AllianceMembership> membershipOf(const Session& session) {
    std::optional<AllianceMembership> found;
    s_Backend->with([&](Context& context) {
        found = allianceMembershipOf(context, session.playerId);
        if (found && !found->isMember()) found.reset();
    });
    return found;
}

/// The leader leads an alliance that anybody may join, and its members are in it, whatever the batches changed.
void keepSide(Side& side) {
    std::optional<AllianceMembership> own = membershipOf(*side.leader);
    if (!own || own->rank != kAllianceRankLeader) {
        if (own) send(*side.leader, "leaveAlliance");
        const std::string name = side.name + " " + std::to_string(++s_AlliancesFounded);
        send(*side.leader, "startAlliance", {name, "", 1, 0, 0, 0, 0});
        own = membershipOf(*side.leader);
        if (!own) return;
    }
    std::string name;
    s_Backend->with([&](Context& context) { name = allianceObject(context, own->allianceId, false)["name"].asText(); });
    send(*side.leader, "editAlliance", {name, "", 1, 0, 0, 0, 0});
    for (Session& member : side.members) {
        const std::optional<AllianceMembership> seat = membershipOf(member);
        if (seat && seat->allianceId == own->allianceId) continue;
        if (seat) send(member, "leaveAlliance");
        send(member, "joinAlliance", {own->allianceId});
    }
}

int challengeStatus(const Session& session) {
    const std::optional<AllianceMembership> own = membershipOf(session);
    if (!own) return challenge::kStatusNone;
    int status = challenge::kStatusNone;
    s_Backend->with([&](Context& context) {
        status = challengeFieldsOfAlliance(context, static_cast<int>(own->allianceId))["status"].asInt();
    });
    return status;
}

/// Each leader takes planets of its own at the start, so that the batches find planets of the other side to take, to
/// tell of as stolen, and to hold or lose while the hours pass.
void takeFirstPlanets() {
    int planet = 0;
    for (const Side& side : s_Sides) {
        for (int beast = 0; beast < kPlanetsTakenAtTheStart; ++beast, ++planet) {
            send(*side.leader, "startChallengeBattle", {planet, 0});
            send(*side.leader, "reportChallengeBattleResult",
                 {planet, challenge::kResultVictory, ValueList{beast, -1, -1, -1, -1, -1}, 1, 0, 0, 0});
        }
    }
}

/// Both sides fight in a challenge. When one has ended, the first look above has settled it; then the alliances are
/// mended, registered for the next event, and the clock moves on to its start, where the next look pairs them.
void keepChallenge() {
    if (std::ranges::all_of(s_Sides,
                            [](const Side& side) { return challengeStatus(*side.leader) == challenge::kStatusActive; }))
        return;
    for (Side& side : s_Sides) keepSide(side);
    for (int day = 0; day < kMostDaysToARegistration; ++day) {
        Value event;
        int phase = challenge::kStatusNone;
        s_Backend->with([&](Context& context) {
            event = challenge::currentEvent(context);
            if (!event.isNull()) phase = challenge::eventPhase(context, event);
        });
        if (phase == challenge::kStatusRegistrationOpen) {
            for (const Side& side : s_Sides) send(*side.leader, "registerForChallenge");
            Clock::advance((event["start_time"].asInt64() + 1) * 1000 - Clock::epochMillis());
            challengeStatus(s_Player);
            takeFirstPlanets();
            return;
        }
        Clock::advance(kDayMillis);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Clock::useVirtualTime(fuzz::kStartOfTime);
    s_Folder.emplace();
    const ServerOptions options{.dataDir = s_Folder->path(), .appDir = test::packedContentFolder()};
    s_ProjectId = std::to_string(options.projectId);
    s_Backend = std::make_unique<Backend>(options, allFeatures());
    for (std::size_t side = 0; side < s_Sides.size(); ++side) {
        for (int member = 0; member < kMembersBesideLeader; ++member)
            s_Sides[side].members.push_back({.device = fmt::format("fuzz-member-{}-{}", side, member)});
    }
    logInBoth();
    for (Side& side : s_Sides) {
        for (Session& member : side.members) logIn(member);
    }
    s_Backend->with([](Context& context) { setPlayerType(context, s_Administrator.playerId, kPlayerTypeAdmin); });
    keepChallenge();
    std::atexit([] {
        s_Backend.reset();
        s_Folder.reset();
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::FuzzInput input = fuzz::splitInput(data, size);
    Backend::Reply reply;
    if (input.wrapped) {
        if ((data[0] & kAnHourLater) != 0) Clock::advance(kHourMillis);
        const Session& sender = (data[0] & kFromAdministrator) != 0 ? s_Administrator : s_Player;
        reply = s_Backend->transactions(batchBody(sender, input.rest), std::to_string(++s_BatchNumber));
    } else if (!input.rest.empty()) {
        const std::string body(input.rest.begin() + 1, input.rest.end());
        reply = input.rest[0] == kPlayerInfo ? s_Backend->playerInfo(body) : s_Backend->transactions(body, "");
    }
    // Whatever a client sends, the server either answers it or says what was wrong with it.
    if (reply.status == Backend::kServerError) {
        std::fprintf(stderr, "the server failed on a request: %s\n", reply.body.c_str());
        std::abort();
    }
    // A log-in from the fuzzer may have replaced the sessions that the batches use.
    if (input.rest.size() > 0 && !input.wrapped && input.rest[0] == kPlayerInfo) logInBoth();
    if (input.wrapped && (data[0] & kFromAdministrator) != 0) keepAdministrator();
    keepChallenge();
    return 0;
}
