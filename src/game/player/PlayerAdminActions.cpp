// What an administrator has queued for the player on the server.

#include "game/Debug.h"
#include "game/hud/HudCreationManager.h"
#include "game/player/Player.h"
#include "game/screen/Game.h"
#include "managers/beasts/MonsterManager.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/data/LocalizationManager.h"
#include "managers/data/Settings.h"
#include "managers/data/SettingsRecords.h"
#include "managers/loot/LootManager.h"
#include "managers/network/TransactionManager.h"
#include "managers/saves/SaveDataManager.h"
#include "managers/tutorial/TutorialManager.h"

namespace driftkin {
namespace {

// Fetches the actions an administrator has queued on the server, holds them in a list, and later
// applies them inside one save grant. Fetching and applying are separate steps: a reply fills
// s_PendingActions and sets the player type, and the effects wait until applyAdminActions takes
// the list. There each action's function id is resolved through Settings to a definition, whose
// type picks the effect. The ids of the resolved actions travel with the grant as their
// confirmation.
constexpr char kSource[] = "CRM";
constexpr int kStartingPetLevel = 1;

struct AdminAction {
    int id = 0;
    /// The id of the `CrmActionVO`.
    int function = -1;
    /// A loot id or a species id.
    int subject = 0;
    double amount = 0;
};

std::vector<AdminAction> s_PendingActions;

AdminAction actionFrom(const Value& record) {
    // A null function becomes -1, the same as the field's default, so it is not left to asInt to
    // choose an id for it.
    return {.id = record["id"].asInt(),
            .function = record["function"].isNull() ? -1 : record["function"].asInt(),
            .subject = record["function_sub"].asInt(),
            .amount = record["amount"].asNumber()};
}

void giveLoot(const AdminAction& action) {
    if (const auto loot = LootManager::getTagById(action.subject)) {
        // An amount below one still gives one item: 0 or -3 gives 1, and 5 gives 5.
        LootManager::giveLoot(*loot, std::max(toInt(action.amount), 1), kSource);
    }
}

void givePet(const AdminAction& action) {
    if (!MonsterManager::getTagById(action.subject)) return;
    // The amount is the pet's level here, not a number of pets: 0 gives one pet at level 1, 12
    // gives one pet at level 12.
    Player::player->newPetById(action.subject, std::max(toInt(action.amount), kStartingPetLevel), kSource);
    BuildingManager::findHomesForWaywardPets();
}

void addGameVar(const std::string& gameVar, double amount) {
    // Caps this one variable from above, before the conversion to int; negative amounts pass
    // through unchanged.
    if (gameVar == Player::GAME_VAR_CURRENCY2) amount = std::min<double>(amount, Player::kMaxAdminCurrency2Amount);
    Player::player->adjustGameVar(gameVar, toInt(amount), kSource);
}

/// Any other type has no effect, and is only confirmed.
void perform(const AdminAction& action, const CrmActionVO& definition, bool& sentHome) {
    if (definition.type == Settings::kCrmActionTypeFinishTutorial) {
        TutorialManager::debugCompleteTutorial();
    } else if (definition.type == Settings::CRM_ACTION_TYPE_GIVE_LOOT) {
        giveLoot(action);
    } else if (definition.type == Settings::CRM_ACTION_TYPE_GIVE_PET) {
        givePet(action);
    } else if (definition.type == Settings::kCrmActionTypeAddGameVar) {
        addGameVar(definition.gameVar, action.amount);
    } else if (definition.type == Settings::CRM_ACTION_TYPE_TELEPORT_HOME && !std::exchange(sentHome, true)) {
        if (const auto game = Game::getInstance()) game->loadLevel(Player::player->homeLevelID);
    }
}

}  // namespace

void Player::refreshAdminActions() {
    TransactionManager::queue("getAdminActions", &receiveAdminActions);
}

void Player::receiveAdminActions(const Value& reply) {
    // Elements 1 and 2 are read below, so a shorter reply is refused before it can touch the
    // pending list or the player type.
    if (reply.size() < 3) {
        Debug::error("Bad data received from getAdminActions.");
        return;
    }
    // Replaces the list instead of adding to it, so an action that is sent again before it was
    // applied is not held twice.
    s_PendingActions.clear();
    for (const Value& record : reply[1].list()) s_PendingActions.push_back(actionFrom(record));
    player->m_PlayerType = reply[2].asInt();
}

void Player::applyAdminActions() {
    std::vector<std::pair<AdminAction, Ref<CrmActionVO>>> known;
    ValueList appliedIds;
    // The exchange empties the shared list before the loop starts, so a second call finds nothing
    // to apply again.
    for (const AdminAction& action : std::exchange(s_PendingActions, {})) {
        if (const auto definition = Settings::getCrmTag(action.function)) {
            known.emplace_back(action, definition);
            // The id is collected before the action runs, so an action that turns out to have no
            // effect is confirmed too; one with an unknown function is not.
            appliedIds.emplace_back(action.id);
        } else {
            Debug::error(fmt::format("Invalid crm action with ID: {}", action.function));
        }
    }
    if (appliedIds.empty()) return;

    // The server forgets the actions only once it stores the save that holds what they gave.
    SaveDataManager::grant(
        [&known] {
            // Shared by the whole batch: the first teleport sets it, and further ones in the same
            // batch are skipped.
            bool sentHome = false;
            for (const auto& [action, definition] : known) perform(action, *definition, sentHome);
        },
        "applyAdminActions", listOf(std::move(appliedIds)));
    TransactionManager::flush();
    HudCreationManager::infoDialog("", LocalizationManager::msg("admin_action_performed_message"));
}

}  // namespace driftkin
