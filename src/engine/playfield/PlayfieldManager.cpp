/*
 * Keeps one player's object states in a table keyed by luid and level, and plays them back onto
 * tiles of the current level. Saving and applying take the level from `Game`, while the lookups
 * are told which level to read. Without a player, saving does nothing and the lookups answer as if
 * nothing were recorded. The init flag is only set and reported: no other method here checks it.
 */
#include "engine/playfield/PlayfieldManager.h"

#include "engine/objects/GameObj.h"
#include "engine/objects/GameObjStateVO.h"
#include "engine/objects/Tile.h"
#include "engine/objects/TileGameDataVO.h"
#include "engine/playfield/Playfield.h"
#include "game/player/Player.h"
#include "game/screen/Game.h"

namespace driftkin {
namespace {

bool s_Inited = false;

// The pointer aims into the player's own table, so use it before anything adds to that table; the
// callers here read it at once and drop it.
const GameObjStateVO* findRecord(int luid, int level) {
    const Ref<Player> player = Player::getInstance();
    if (!player) return nullptr;
    for (const GameObjStateVO& record : player->gameObjStateTable) {
        if (record.luid == luid && record.level == level) return &record;
    }
    return nullptr;
}

bool hasAction(const Tile& tile) {
    const Ref<TileGameDataVO> data = tile.tileGameData();
    return data && !data->action.empty();
}

}  // namespace

void PlayfieldManager::init() {
    s_Inited = true;
}

bool PlayfieldManager::inited() {
    return s_Inited;
}

void PlayfieldManager::saveGameObjState(const GameObj& gameObj) {
    const Ref<Player> player = Player::getInstance();
    if (!player) return;
    const int level = Game::getCurLevel();
    auto& table = player->gameObjStateTable;
    auto record = std::find_if(table.begin(), table.end(), [&](const GameObjStateVO& entry) {
        return entry.luid == gameObj.luid() && entry.level == level;
    });
    // A first save appends a row and later ones overwrite it, so saving luid 7 twice on level 3
    // leaves one row.
    if (record == table.end()) record = table.insert(table.end(), {.level = level, .luid = gameObj.luid()});
    record->state = gameObj.state;
    record->subState = gameObj.subState;
}

// A remembered state of 0 looks the same as none; `hasGameObjStateData` tells them apart.
int PlayfieldManager::getGameObjState(int luid, int level) {
    const GameObjStateVO* record = findRecord(luid, level);
    return record ? record->state : 0;
}

int PlayfieldManager::getGameObjSubState(int luid, int level) {
    const GameObjStateVO* record = findRecord(luid, level);
    return record ? record->subState : 0;
}

bool PlayfieldManager::hasGameObjStateData(int luid, int level) {
    return findRecord(luid, level) != nullptr;
}

void PlayfieldManager::applyPlayerDataToLevel(const Ref<Player>& player, const ObjectQuery& options) {
    const Ref<Player> owner = player ? player : Player::getInstance();
    const Ref<Playfield> playfield = Playfield::getInstance();
    if (!owner || !playfield) return;
    const int level = Game::getCurLevel();
    // Setting a state records it again, so the table is read from a copy.
    const std::vector<GameObjStateVO> table = owner->gameObjStateTable;
    for (const Ref<GameObj>& obj : playfield->getAllObjects(options)) {
        const Ref<Tile> tile = refCast<Tile>(obj);
        // A tile without an action is passed over even when the table holds a record for it.
        if (!tile || !hasAction(*tile)) continue;
        for (const GameObjStateVO& record : table) {
            if (record.luid != tile->luid() || record.level != level) continue;
            tile->setState(record.state, {.subState = record.subState, .initFromSave = true});
        }
    }
}

}  // namespace driftkin
