#include "server/Features.h"

namespace driftkin::server {
namespace {

// The global chat is not served yet: every room is quiet, and nothing can be posted to it.

constexpr std::size_t kLongestRoomId = 16;

void updatePlayerLanguage(Call& /*call*/, const std::string& roomId) {
    if (roomId.empty() || roomId.size() > kLongestRoomId) throw Refusal("not a chat room");
}

/// The messages of the room that the request names, newer than the id given.
ValueList getGlobalChatMessages(Call& /*call*/, int /*lastReceivedId*/) {
    return listOf(ValueList());
}

ValueList sendGlobalChatMessage(Call& /*call*/, const std::string& /*text*/) {
    return listOf(ValueMap{{"error", true}, {"errorMsg", "global_chat_send_error_body"}});
}

}  // namespace

void registerChat(Registry& registry) {
    registry.add("updatePlayerLanguage", &updatePlayerLanguage);
    registry.add("getGlobalChatMessages", &getGlobalChatMessages);
    registry.add("sendGlobalChatMessage", &sendGlobalChatMessage);
}

}  // namespace driftkin::server
