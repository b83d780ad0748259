#pragma once

#include "server/core/Call.h"

namespace driftkin::server {

enum PlayerType : int { kPlayerTypeOrdinary = 0, kPlayerTypeAdmin = 2, kPlayerTypeMod = 3 };

/// Something that the player's game carries out at its next start.
struct AdminAction {
    /// The id of a record of the table "Settings.crmTags".
    int function = 0;
    int functionSub = 0;
    double amount = 0;
    std::string reason = {};
};

PlayerType playerTypeOf(Context& context, std::int64_t playerId);
void setPlayerType(Context& context, std::int64_t playerId, PlayerType type);
void queueAdminAction(Context& context, std::int64_t playerId, const AdminAction& action);

}  // namespace driftkin::server
