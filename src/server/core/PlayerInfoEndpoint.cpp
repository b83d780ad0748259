#include "platform/codec/Json.h"
#include "platform/core/Unicode.h"
#include "server/core/Endpoints.h"
#include "server/core/Sessions.h"

namespace driftkin::server {
namespace {

constexpr std::size_t kMaxUuids = 32;
constexpr std::size_t kMaxUuidLength = 128;
/// Far more than the list of the most ids at their longest takes, even with every character escaped. A longer one is
/// refused before it is read, since reading it holds the server.
constexpr std::size_t kMaxUuidsText = 64 << 10;
constexpr int kMaxLanguageLength = 16;

/// The lists of a log-in reply that have an entry for each device id, and the profile key that fills each.
constexpr std::pair<const char*, const char*> kListsByUuid[] = {
    {"playerIds", "playerId"},
    {"playerNames", "playerName"},
    {"isDebugs", "isDebug"},
    {"traceEnableds", "traceEnabled"},
    {"platformIdHashesCrc", "platformIdHashCrc"},
    {"platformIdHashesMd5", "platformIdHashMd5"},
    {"abTestIds", "abTestID"},
    {"abTestGroupIds", "abTestGroupID"},
};

std::vector<std::string> uuidsOf(const PostedForm& form) {
    if (form["uuids"].size() > kMaxUuidsText) throw BadRequest("uuids is not a list of device ids");
    const Value uuids = json::parse(form["uuids"]);
    const auto isUuid = [](const Value& id) {
        return id.isText() && id.asBool() && id.asText().size() <= kMaxUuidLength;
    };
    if (uuids.list().empty() || uuids.size() > kMaxUuids || !std::ranges::all_of(uuids.list(), isUuid)) {
        throw BadRequest("uuids is not a list of device ids");
    }
    return uuids.as<std::vector<std::string>>();
}

void storeLanguage(Context& context, std::int64_t playerId, const PostedForm& form) {
    if (!form.has("language")) return;
    context.db.run("UPDATE players SET language = ? WHERE id = ?",
                   unicode::substr(form["language"], 0, kMaxLanguageLength), playerId);
}

ValueMap profileOf(const Registry& registry, Context& context, std::int64_t playerId) {
    const Value player = context.db.row("SELECT * FROM players WHERE id = ?", playerId);
    ValueMap profile{
        {"success", true},
        {"time", context.now},
        {"playerId", playerId},
        {"playerName", player["name"]},
        {"language", player["language"]},
        {"isDebug", false},
        {"traceEnabled", player["trace_enabled"].asBool()},
        {"timeSinceInstall", context.now - player["created_at"].asInt64()},
        {"platformIdHashCrc", 0},
        {"platformIdHashMd5", ""},
        {"abTestID", 0},
        {"abTestGroupID", 0},
        {"lastViewTimeResult", 0},
    };
    if (player["last_active"].asBool()) profile.set("lastActive", player["last_active"]);
    registry.completeProfile(context, playerId, profile);
    return profile;
}

/// The first of the device's ids is the one that plays.
ValueMap logIn(const Registry& registry, Context& context, const PostedForm& form) {
    const std::vector<std::string> uuids = uuidsOf(form);
    const Players::Device device = context.players.findOrAddDevice(uuids.front());
    storeLanguage(context, device.playerId, form);
    registry.arrive(context, device.playerId);

    ValueMap reply = profileOf(registry, context, device.playerId);
    for (const std::string& uuid : uuids) {
        const ValueMap profile = profileOf(registry, context, context.players.findOrAddDevice(uuid).playerId);
        reply.edit("uuids").editList().emplace_back(uuid);
        for (const auto& [list, key] : kListsByUuid) reply.edit(list).editList().push_back(profile[key]);
    }

    const Sessions::Secrets secrets = Sessions(context.db).open(device);
    context.players.markActive(device.playerId);
    return reply.set("uuid", uuids.front()).set("phpSessId", secrets.sessionId).set("sessionKey", secrets.key);
}

ValueMap resume(const Registry& registry, Context& context, const PostedForm& form) {
    Sessions sessions(context.db);
    const std::optional<Players::Device> device = context.players.findDevice(form["uuid"]);
    const auto sessionOfDevice = [&]() -> std::optional<Session> {
        std::optional<Session> session = sessions.find(form["phpSessionId"], form["sessionKey"]);
        if (!device || !session || session->deviceId != device->id) return std::nullopt;
        return session;
    };
    if (!sessionOfDevice()) {
        return {{"success", false}, {"errorCode", protocol::kErrorSessionKeyMismatch}, {"error", "unknown session"}};
    }
    // What happened meanwhile may have changed the save; the session is then found stale.
    registry.arrive(context, device->playerId);
    const Session session = *sessionOfDevice();

    storeLanguage(context, device->playerId, form);
    const bool mustReload = session.keyState == Session::kStale || session.playerId != device->playerId;
    ValueMap reply = profileOf(registry, context, device->playerId);
    reply.set("abTestId", reply["abTestID"]).set("abTestGroupId", reply["abTestGroupID"]);
    reply.set("reloadRequired", mustReload).set("reloadRequiredReason", mustReload ? "the save has changed" : "");
    reply.set("uuid", form["uuid"]).set("sessionKey", sessions.resume(session, device->playerId));
    // The game may hold that batch, its answer lost, and be about to drop it for the reload: it sends it again instead,
    // to be answered as it was, and then knows what it stored. Only a batch whose answers are kept is named.
    if (session.lastBatch > 0 && !sessions.lastAnswers(session).isNull()) reply.set("lastBatch", session.lastBatch);
    context.players.markActive(device->playerId);
    return reply;
}

}  // namespace

std::string answerPlayerInfo(const Registry& registry, Context& context, const PostedForm& form) {
    return json::stringify(form.has("resume") ? resume(registry, context, form) : logIn(registry, context, form));
}

}  // namespace driftkin::server
