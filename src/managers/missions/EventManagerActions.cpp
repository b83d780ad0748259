// The game actions that data can run on the main player and the level on show.

#include "engine/objects/Tile.h"
#include "engine/playfield/Playfield.h"
#include "engine/playfield/PlayfieldManager.h"
#include "engine/tags/LevelTag.h"
#include "engine/tags/TileTag.h"
#include "game/Debug.h"
#include "game/player/Player.h"
#include "game/screen/Game.h"
#include "managers/buildings/BuildingDataVO.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/loot/LootManager.h"
#include "managers/missions/EventManager.h"
#include "managers/missions/GameActionVO.h"

namespace driftkin {

namespace {

constexpr char kPatchSource[] = "patch";
constexpr char kNoTileError[] = "Patch failed - could not find tile with luid ";

/// A player variable that downloaded data may set, with the kind of value that it holds.
struct PlayerVariable {
    enum Kind { kBool, kInt, kText };
    Kind kind;
    std::function<void(Player&, bool)> setBool = {};
    std::function<void(Player&, int)> setInt = {};
    std::function<void(Player&, const std::string&)> setText = {};
};

/// Patches come from the server: only these harmless variables may be set by name, each through its own setter.
const std::map<std::string, PlayerVariable, std::less<>>& playerVariables() {
    using V = PlayerVariable;
    static const std::map<std::string, PlayerVariable, std::less<>> table = {
        {"level", {.kind = V::kInt, .setInt = [](Player& p, int v) { p.setLevel(v); }}},
        {"tutorialIndex", {.kind = V::kInt, .setInt = [](Player& p, int v) { p.setTutorialIndex(v); }}},
        {"tutorialId", {.kind = V::kInt, .setInt = [](Player& p, int v) { p.setTutorialId(v); }}},
        {"tutorialLastId", {.kind = V::kInt, .setInt = [](Player& p, int v) { p.setTutorialLastId(v); }}},
        {"showGameplayTips", {.kind = V::kBool, .setBool = [](Player& p, bool v) { p.setShowGameplayTips(v); }}},
        {"showFleeButton", {.kind = V::kBool, .setBool = [](Player& p, bool v) { p.setShowFleeButton(v); }}},
        {"skipAllOnboarding", {.kind = V::kBool, .setBool = [](Player& p, bool v) { p.setSkipAllOnboarding(v); }}},
        {"shouldShowCoins", {.kind = V::kBool, .setBool = [](Player& p, bool v) { p.setShouldShowCoins(v); }}},
        {"shouldShowStarGems", {.kind = V::kBool, .setBool = [](Player& p, bool v) { p.setShouldShowStarGems(v); }}},
        {"shouldShowXP", {.kind = V::kBool, .setBool = [](Player& p, bool v) { p.setShouldShowXP(v); }}},
        {"shouldShowGlowbugs", {.kind = V::kBool, .setBool = [](Player& p, bool v) { p.setShouldShowGlowbugs(v); }}},
        {"rateAppLastVersion",
         {.kind = V::kText, .setText = [](Player& p, const std::string& v) { p.setNewRateAppLastVersion(v); }}},
    };
    return table;
}

/// The value text read as a number and cut to 32 bits; 0 for a text that is no number.
int numberOf(const std::string& text) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (text.empty() || end == text.c_str() || *end != '\0') return 0;
    // Truncated and wrapped to 32 bits, as any real that becomes an integer; a value out of range is no fault.
    return toInt(value);
}

void setPlayerVariable(const GameActionVO& action) {
    const auto found = playerVariables().find(action.playerVariable);
    if (found == playerVariables().end()) return;
    const PlayerVariable& variable = found->second;
    Player& player = *Player::player;
    const int number = numberOf(action.playerVariableValue);
    std::string lower = action.playerVariableValue;
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower == "true" || lower == "false") {
        if (variable.kind == PlayerVariable::kBool) variable.setBool(player, lower == "true");
    } else if (number != 0) {
        if (variable.kind == PlayerVariable::kInt) variable.setInt(player, number);
    } else if (variable.kind == PlayerVariable::kText) {
        variable.setText(player, action.playerVariableValue);
    }
}

/// The tile of the action on the level on show; null on another level, with an error when the level lacks it.
Ref<Tile> tileOnThisLevel(const GameActionVO& action) {
    if (Game::getCurLevel() != action.level) return nullptr;
    const Ref<Playfield> playfield = Playfield::getInstance();
    Ref<Tile> tile = playfield ? playfield->getTileByLuid(action.luid) : nullptr;
    if (!tile) Debug::error(kNoTileError + std::to_string(action.luid));
    return tile;
}

void upgradeBuilding(const GameActionVO& action) {
    const Ref<Playfield> playfield = Playfield::getInstance();
    const Ref<Tile> tile =
        Game::getCurLevel() == action.level && playfield ? playfield->getTileByLuid(action.luid) : nullptr;
    Ref<BuildingDataVO> record = tile ? BuildingManager::createBuildingDataFromTile(tile)
                                      : BuildingManager::getBuildingDataForTile(action.luid, action.level);
    if (!record) return;
    const Ref<TileTag> tileTag = TileTag::getTag(record->tileId());
    const Ref<BuildingTagVO> building = tileTag ? BuildingManager::getTag(tileTag->buildingID) : nullptr;
    // Without a definition there is nothing to upgrade to.
    if (!building) return;
    BuildingManager::upgradeBuilding(*building, record, action.buildingUpgrade);
}

void loadLevel(int level) {
    if (const Ref<Game> game = Game::getInstance()) game->loadLevel(level);
}

}  // namespace

void EventManager::doGameActions(const std::vector<Ref<GameActionVO>>& actions, const std::string& source) {
    for (const Ref<GameActionVO>& action : actions) {
        if (action) doGameAction(*action, source);
    }
}

void EventManager::doGameAction(const GameActionVO& action, const std::string& source) {
    const std::string& type = action.type;
    if (type == ACTION_ADD_GAME_VAR) {
        Player::player->adjustGameVar(action.gameVar, action.gameVarVal, source);
    } else if (type == ACTION_SET_PLAYER_VAR) {
        setPlayerVariable(action);
    } else if (type == ACTION_TRIGGER_GROUP) {
        const Ref<Playfield> playfield = Playfield::getInstance();
        if (playfield && !action.group.empty()) playfield->triggerGroup(action.group);
    } else if (type == ACTION_SET_TILE_STATE) {
        if (const Ref<Tile> tile = tileOnThisLevel(action)) tile->setState(action.tileState);
    } else if (type == ACTION_SET_GATE_STATE) {
        const Ref<Tile> tile = tileOnThisLevel(action);
        if (tile && PlayfieldManager::getGameObjState(action.luid, action.level) != action.tileState) {
            tile->setState(action.tileState);
        }
    } else if (type == ACTION_GOTO_HOME_LEVEL) {
        loadLevel(Player::player->homeLevelID);
    } else if (type == ACTION_GOTO_LEVEL) {
        loadLevel(action.level);
    } else if (type == ACTION_UNLOCK_REGION) {
        LevelTag::unlockRegion(action.id, action.region);
    } else if (type == ACTION_UPGRADE_BUILDING) {
        upgradeBuilding(action);
    } else if (type == ACTION_GIVE_LOOT) {
        LootManager::giveRewards(action.rewards, kPatchSource);
    }
    // Unlocking levels and sectors and setting loot are left to other features; any other type does nothing.
}

}  // namespace driftkin
