#include "server/Features.h"

namespace driftkin::server {
namespace {

// Nobody can found or join an alliance yet, so every player stands outside of all of them.

constexpr int kNoAlliance = -1;
constexpr int kNoRank = -1;

ValueMap notFound(const char* name) {
    return ValueMap{{"error", true}, {"errorName", name}, {"errorCode", 404}};
}

ValueList refreshPlayerAlliance(Call& call) {
    return listOf(ValueMap{{"success", true},
                           {"refresh_time", call.now},
                           {"alliance_id", kNoAlliance},
                           {"alliance_rank", kNoRank},
                           {"alliance_points", 0}});
}

ValueList getAlliances(Call& /*call*/, const std::string& /*sortFilter*/, int /*limit*/) {
    return listOf(ValueList());
}

ValueList getAlliance(Call& /*call*/, int /*allianceId*/, bool /*withMembers*/) {
    return listOf(notFound("noalliance"));
}

ValueList getAllianceMessages(Call& /*call*/, int /*lastMessageId*/) {
    return listOf(notFound("notmember"));
}

}  // namespace

void registerAlliances(Registry& registry) {
    registry.add("refreshPlayerAlliance", &refreshPlayerAlliance);
    registry.add("getAlliances", &getAlliances);
    registry.add("getAlliance", &getAlliance);
    registry.add("getAllianceMessages", &getAllianceMessages);
}

}  // namespace driftkin::server
