#pragma once

#include <string>

namespace driftkin::test {
class Journey;
}

/// What a player does in the game to reach the alliances, for the journeys that need them.
namespace driftkin::test::journey {

/// Opens the alliance screen from the comm tower, repairing the tower first if it stands broken, and giving the player
/// `name` if the game asks for one first.
void openTheAllianceScreen(Journey& game, const std::string& name);
/// From there, asks to join the first alliance listed.
void askToJoinTheListedAlliance(Journey& game, const std::string& name);

}  // namespace driftkin::test::journey
