#include "game/hud/dialog/options/SupportMail.h"

#include "game/ClientSettings.h"
#include "game/Globals.h"
#include "game/player/Player.h"

namespace driftkin {

std::string SupportMail::address() {
    return ClientSettings::fromEnvironment().supportEmail;
}

std::string SupportMail::buildAndPlayerLines() {
    const std::int64_t id = Player::player ? Player::player->playerID : 0;
    return "Build: " + Globals::s_BuildIdentifier + "\n" + "Id: " + std::to_string(id) + "\n";
}

}  // namespace driftkin
