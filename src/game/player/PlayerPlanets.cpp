// The level that the player is on, and what is kept about the others.

#include "engine/tags/LevelTag.h"
#include "game/player/LevelDataVO.h"
#include "game/player/Player.h"
#include "game/screen/Game.h"
#include "generated/io2/PlayerSaveData.h"
#include "managers/buildings/BuildingDataVO.h"

namespace driftkin {

// Going home changes `planetID` but leaves `activePlanetID` on the last level away from home. With
// home 1 and active 5, a trip to 1 and back to 5 keeps `planetLUID`, while going to 6 resets it to
// -1. The fields and the save are changed together.
void Player::setActivePlanet(int levelId) {
    if (levelId != homeLevelID) {
        if (levelId != activePlanetID) planetLUID = -1;
        activePlanetID = levelId;
        m_PlayerSaveData->setActivePlanetId(levelId);
    }
    planetID = levelId;
    m_PlayerSaveData->setPlanetId(levelId);
}

void Player::setPrevLevelData() {
    prevPlanetID = Game::getCurLevel();
}

bool Player::loadPrevLevel() {
    if (prevPlanetID == -1 || !LevelTag::getTag(prevPlanetID)) return false;
    // Taking the id also clears it, so one stored level is returned to once and a second call
    // gives false.
    const int levelId = std::exchange(prevPlanetID, -1);
    setActivePlanet(levelId);
    // Cleared here as well, because setActivePlanet keeps it when the level is already the active
    // one.
    planetLUID = -1;
    Game::getInstance()->loadLevel(levelId);
    return true;
}

// Forgets the level's data, object states and buildings, but leaves `planetID` alone even if the
// player is there.
void Player::resetLevel(int levelId) {
    if (levelId == activePlanetID) {
        activePlanetID = 0;
        m_PlayerSaveData->setActivePlanetId(0);
    }
    std::erase_if(levelTable, [&](const auto& data) { return data->id == levelId; });
    std::erase_if(gameObjStateTable, [&](const auto& state) { return state.level == levelId; });
    std::erase_if(buildingTable, [&](const auto& building) { return building->level() == levelId; });
    LevelTag::resetCustomGates(levelId);
}

void Player::resetLevelTable() {
    levelTable.clear();
}

int Player::getCurBattleAreaID() const {
    return Game::getCurLevel();
}

void Player::setPlanetPos(double x, double y, double z) {
    planetPos = {x, y, z};
    m_PlayerSaveData->m_PlanetPos->setX(x);
    m_PlayerSaveData->m_PlanetPos->setY(y);
    m_PlayerSaveData->m_PlanetPos->setZ(z);
}

}  // namespace driftkin
