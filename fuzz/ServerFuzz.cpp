// The game server's two endpoints: the log-in that hands out sessions, and the batches of calls.

#include "FuzzInput.h"
#include "platform/codec/Amf3.h"
#include "platform/codec/Base64.h"
#include "platform/codec/Form.h"
#include "platform/codec/Json.h"
#include "server/Features.h"
#include "server/admin/Admin.h"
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

struct Session {
    const char* device;
    std::string id;
    std::string key;
    std::int64_t playerId = 0;
};

std::optional<test::TempFolder> s_Folder;
std::unique_ptr<Backend> s_Backend;
std::string s_ProjectId;
Session s_Player{.device = "fuzz-device"};
Session s_Administrator{.device = "fuzz-administrator"};
int s_BatchNumber = 0;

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

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    s_Folder.emplace();
    const ServerOptions options{.dataDir = s_Folder->path(), .appDir = test::packedContentFolder()};
    s_ProjectId = std::to_string(options.projectId);
    s_Backend = std::make_unique<Backend>(options, allFeatures());
    logInBoth();
    s_Backend->with([](Context& context) { setPlayerType(context, s_Administrator.playerId, kPlayerTypeAdmin); });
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
    return 0;
}
