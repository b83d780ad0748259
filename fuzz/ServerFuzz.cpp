// The game server's two endpoints: the log-in that hands out sessions, and the batches of calls.

#include "FuzzInput.h"
#include "platform/codec/Amf3.h"
#include "platform/codec/Base64.h"
#include "platform/codec/Form.h"
#include "platform/codec/Json.h"
#include "server/Features.h"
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

std::optional<test::TempFolder> s_Folder;
std::unique_ptr<Backend> s_Backend;
std::string s_ProjectId;
std::string s_SessionId;
std::string s_SessionKey;
int s_BatchNumber = 0;

void logIn() {
    const FormFields form{{"uuids", json::stringify(listOf("fuzz-device"))}, {kFieldProjectId, s_ProjectId}};
    const Backend::Reply reply = s_Backend->playerInfo(encodeForm(form));
    const Value profile = json::parse(reply.body);
    s_SessionId = profile[kFieldSessionId].asText();
    s_SessionKey = profile[kFieldSessionKey].asText();
}

/// A batch from the logged-in player with every field right, so that the calls themselves are what is fuzzed.
std::string batchBody(std::span<const std::uint8_t> batch) {
    const std::string timestamp = "0";
    Value calls;
    try {
        calls = amf3::decode(batch, {.typedAsMaps = true});
    } catch (const DecodeError&) {
    }
    const Bytes covered = amf3::encode(listOf(s_SessionId, timestamp, calls));
    return encodeForm({{kFieldSessionId, s_SessionId},
                       {kFieldProjectId, s_ProjectId},
                       {kFieldSessionKey, s_SessionKey},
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
    logIn();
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
        reply = s_Backend->transactions(batchBody(input.rest), std::to_string(++s_BatchNumber));
    } else if (!input.rest.empty()) {
        const std::string body(input.rest.begin() + 1, input.rest.end());
        reply = input.rest[0] == kPlayerInfo ? s_Backend->playerInfo(body) : s_Backend->transactions(body, "");
    }
    // Whatever a client sends, the server either answers it or says what was wrong with it.
    if (reply.status == Backend::kServerError) {
        std::fprintf(stderr, "the server failed on a request: %s\n", reply.body.c_str());
        std::abort();
    }
    // A log-in from the fuzzer may have replaced the session that the batches use.
    if (input.rest.size() > 0 && !input.wrapped && input.rest[0] == kPlayerInfo) logIn();
    return 0;
}
