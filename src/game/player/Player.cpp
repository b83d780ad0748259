// The player object: its registry, its life and the hand-over to a reloaded one.

#include "game/player/Player.h"

#include "engine/events/CustomEvent.h"
#include "engine/objects/Pet.h"
#include "engine/objects/Tile.h"
#include "engine/playfield/Playfield.h"
#include "game/Debug.h"
#include "game/Globals.h"
#include "game/hud/HudVariableManager.h"
#include "game/player/GameVarSounds.h"
#include "generated/io2/PlayerSaveData.h"
#include "managers/beasts/EggDataVO.h"
#include "managers/buildings/BuildingAppointmentDataVO.h"
#include "managers/buildings/BuildingDataVO.h"
#include "managers/loot/LootManager.h"
#include "managers/missions/GameConditionVO.h"
#include "managers/network/TimeManager.h"
#include "managers/network/TransactionManager.h"
#include "managers/raids/PvpManager.h"
#include "managers/saves/SaveDataManager.h"
#include "managers/saves/SaveUpgrades.h"
#include "managers/social/GiftManager.h"
#include "managers/telemetry/StatsManager.h"
#include "managers/tutorial/TutorialManager.h"
#include "managers/tutorial/TutorialTag.h"

namespace driftkin {
namespace {

bool s_Inited = false;
bool s_StatEventEventListenersInstalled = false;
bool s_OnGameLoadComplete = false;

// Picks the loader by the kind of player, with the main player tested first; each of them ends in
// loadPlayerHandler. The main load is also told whether it is the first of this run for that id.
void requestSaveRecords(Player& owner, const PlayerOptions& options) {
    const Callback<void()> onLoaded = completion(&owner, &Player::loadPlayerHandler);
    if (options.mainPlayer) {
        SaveDataManager::loadMainPlayerData(owner.playerID, onLoaded, !Player::loadedInThisRun(owner.playerID));
    } else if (options.leaderboardPlayer) {
        SaveDataManager::loadLeaderboardPlayerData(owner.playerID, onLoaded);
    } else {
        SaveDataManager::loadPvpPlayerData(owner.playerID, onLoaded);
    }
}

void installStatListeners() {
    // Installed once per run: a replacing player takes the listeners over in
    // migratePlayerEventHandlers, and a second installation would count events twice.
    if (std::exchange(s_StatEventEventListenersInstalled, true)) return;
    Player::player->addEventListener(Player::kEventFinishTutorial, &Player::onEventStatTracker);
    Player::player->addEventListener(Player::kEventPreCompleteAppointment, &Player::onEventStatTracker);
}

void trackFinishedTutorial(int tutorialId) {
    if (const auto tutorial = TutorialManager::getTutorial(tutorialId)) {
        StatsManager::event("tutorialComplete", {{"tutorialId", tutorial->id}, {"name", tutorial->name}});
    }
}

// Reports a finished breeding and ignores other appointments. Nothing is sent when the egg, the
// playfield or the building's tile cannot be found; a parent that the player no longer has is
// reported with -1 for its species and level.
void trackFinishedBreeding(const Ref<BuildingAppointmentDataVO>& appointment) {
    if (!appointment || appointment->getType() != BuildingConstants::kAppointmentTypeBreed) return;
    const auto egg = appointment->getEggData();
    const auto playfield = Playfield::getInstance();
    if (!egg || !playfield) return;
    const auto tile = playfield->getTileByLuid(appointment->getTileLuid());
    if (!tile) return;

    const auto building = tile->buildingData();
    const auto one = Player::player->getPetByPetIndex(appointment->getParentOnePetIndex());
    const auto two = Player::player->getPetByPetIndex(appointment->getParentTwoPetIndex());
    StatsManager::event("breedComplete", {{"useCount", building ? building->timesUsed() : 0},
                                          {"monsterId", egg->getMonsterId()},
                                          {"parentOneMonsterId", one ? one->id() : -1},
                                          {"parentTwoMonsterId", two ? two->id() : -1},
                                          {"parentOneLevel", one ? one->level() : -1},
                                          {"parentTwoLevel", two ? two->level() : -1}});
}

}  // namespace

Player::Player(const PlayerOptions& options)
    : playerID(options.mainPlayer ? Globals::playerID : options.playerID), m_Options(options) {
    // Slots start at -1, the mark of an empty one, because the array's own zeros would read as pet
    // index 0.
    for (PartyIds& party : m_PartyPetIds) party.fill(-1);
}

void Player::start() {
    // The records come first: an id that is already taken throws, and must leave nothing in the registry.
    m_PlayerSaveData = make<PlayerSaveData>(std::to_string(playerID));
    if (!m_Options.mainPlayer) m_PlayerSaveData->setReadWrite(false);
    addInstance(*this);
    // The player that replaceMainPlayer makes stops here: it has records and a place in the
    // registry, but requests no load and installs no listeners, since it inherits those of the old
    // player.
    if (!m_Options.loadBlobData) return;

    if (playerID > 0) requestSaveRecords(*this, m_Options);
    if (m_Options.mainPlayer) {
        // installStatListeners reaches the player through the static, so it has to be set before
        // that call.
        if (!player) player = this;
        installStatListeners();
        PvpManager::loadBattleLog();
    }
}

void Player::init() {
    if (std::exchange(s_Inited, true)) return;
    s_OnGameLoadComplete = false;
    player = make<Player>(PlayerOptions{.mainPlayer = true});
    refreshAdminActions();
    TransactionManager::flush();
    registerSaveUpgrades();
    registerServerChangeMerges();
    GameVarSounds::init();
}

bool Player::inited() {
    // Turns false again during a reload, because detach clears the loaded flag.
    return s_Inited && player && player->m_PlayerDataLoaded;
}

void Player::onGameLoadComplete() {
    GiftManager::getGiftsToClaim(&onLoadGiftsToClaimCountCalculated);
    // Gifts are asked for on every call, the pet images preloaded only on the first after init.
    if (!std::exchange(s_OnGameLoadComplete, true)) preloadPetImages();
}

// The registry

Ref<Player> Player::createInstance(std::int64_t playerId, const PlayerOptions& options) {
    // A player already registered is returned with the options it was made with; the ones given
    // here are then ignored.
    if (Ref<Player> existing = getInstance(playerId)) {
        // Another player whose load a reload dropped would otherwise wait for it for good, and so would everything
        // that waits for that player.
        if (!existing->isMainPlayer() && !existing->m_PlayerDataLoaded && existing->m_PlayerSaveData &&
            existing->m_Options.loadBlobData && playerId > 0 && !SaveDataManager::isLoadPending(playerId)) {
            requestSaveRecords(*existing, existing->m_Options);
        }
        return existing;
    }
    PlayerOptions other = options;
    // Forced off, so that the caller's options cannot make another main player here.
    other.mainPlayer = false;
    other.playerID = playerId;
    return make<Player>(other);
}

Ref<Player> Player::getInstance(std::int64_t playerId) {
    const int index = getPlayerIndex(playerId);
    return index >= 0 ? allInstances[index] : nullptr;
}

int Player::getPlayerIndex(std::int64_t playerId) {
    // Until there is a main player, -1 is looked up as it stands.
    if (playerId == -1 && player) playerId = player->playerID;
    const auto found = std::ranges::find_if(allInstances, [&](const auto& each) { return each->playerID == playerId; });
    return found == allInstances.end() ? -1 : static_cast<int>(found - allInstances.begin());
}

void Player::addInstance(Player& instance) {
    const Ref<Player> added = instance;
    // A player is listed once at most, so adding it again changes nothing.
    if (std::ranges::find(allInstances, added) == allInstances.end()) allInstances.push_back(added);
}

void Player::removeInstance(Player& instance) {
    instance.cleanup();
}

void Player::purgeNonMainPlayers(const std::vector<std::int64_t>& exceptionIds) {
    // Walks a copy, because cleanup erases the player from allInstances.
    for (const Ref<Player>& each : std::vector(allInstances)) {
        const bool spared = std::ranges::find(exceptionIds, each->playerID) != exceptionIds.end();
        // The id test also spares an object with the session's id that the static does not point
        // to yet, such as the new player during replaceMainPlayer.
        if (!spared && each->playerID != Globals::playerID && !each->isMainPlayer()) each->cleanup();
    }
}

bool Player::isMainPlayer() const {
    return player.get() == this;
}

bool Player::isAdmin() const {
    return m_PlayerType == kPlayerTypeAdmin;
}

bool Player::isMod() const {
    return m_PlayerType == kPlayerTypeMod;
}

void Player::onEventStatTracker(CustomEvent& event) {
    if (event.type() == kEventFinishTutorial) {
        trackFinishedTutorial(event.id);
    } else if (event.type() == kEventPreCompleteAppointment) {
        trackFinishedBreeding(event.data<BuildingAppointmentDataVO>());
    }
}

// Running, reloading and ending

void Player::startTicks() {
    TimeManager::secondTimer().addEventListener(TimeManager::kEventTimer, this, &Player::updateRechargables);
    TimeManager::fiveSecondTimer().addEventListener(TimeManager::kEventTimer, this, &Player::testVipEligibilityEvent);
}

void Player::stopTicks() {
    TimeManager::secondTimer().removeEventListenersOf(*this);
    TimeManager::fiveSecondTimer().removeEventListenersOf(*this);
}

void Player::releaseSaveData() {
    // Both detach and cleanup come through here, and the second finds null and does nothing.
    // Unregistering frees the id, without which a new player's records for the same id would
    // throw.
    if (const auto records = std::exchange(m_PlayerSaveData, nullptr)) records->unregister();
}

void Player::update() {
    if (!m_PlayerDataLoaded) return;
    updateRechargablesDisplay();
    if (getFuel() < m_LastBattleCost) {
        // Cleared so that the event goes out once for each cost. With 5 fuel and a last cost of 8,
        // this update announces it, and the next compares 5 with 0 and stays quiet.
        m_LastBattleCost = 0;
        // Sent on the main player, which serves as the game's event bus, whichever player ran
        // short.
        player->dispatchEvent(CustomEvent(kEventOutOfFuel));
    }
}

void Player::detach() {
    stopTicks();
    releaseSaveData();
    m_PlayerDataLoaded = false;
}

// Runs on the new player while the old one still holds its listeners and HUD bindings, so it has
// to come before the old one's cleanup. The old reward handlers are not moved: new ones are
// registered here, and cleanup unregisters the old.
void Player::migratePlayerEventHandlers(Player& oldPlayer) {
    HudVariableManager::migrateObject(oldPlayer, *this);
    oldPlayer.moveEventListenersTo(*this);
    startTicks();
    registerLootHandler();
    Debug::logf("Player.migratePlayerEventHandlers: old: % new: %", fmt::format("{}", fmt::ptr(&oldPlayer)),
                fmt::format("{}", fmt::ptr(this)));
}

void Player::replaceMainPlayer() {
    const Ref<Player> oldPlayer = player;
    // Detaching comes first because both players use the same id, and the new one's records can be
    // made only once the old ones have given it up.
    oldPlayer->detach();
    const auto newPlayer = make<Player>(PlayerOptions{.mainPlayer = true, .loadBlobData = false});
    newPlayer->migratePlayerEventHandlers(*oldPlayer);
    oldPlayer->cleanup();
    // The static changes last, so code that runs during the hand-over still reads the old player
    // through it.
    player = newPlayer;
}

void Player::reloadSaveData() {
    Debug::log("Reload save data");
    // Only the registry forgets the player. The static still points to it, without ticks or
    // records, and it keeps its listeners, which a replacement can take over.
    std::erase(allInstances, player);
    player->detach();
}

// Ends this player for good, whereas detach leaves its pets, reward handlers and place in the
// registry alone. It may follow detach, as in replaceMainPlayer, since the records are released
// only if still held.
void Player::cleanup() {
    std::erase(allInstances, Ref<Player>(this));
    for (int* id : {&m_GameVarHandlerId, &m_EvoRuneHandlerId, &m_MiscHandlerId}) {
        // An id of -1 means that no handler is registered; putting it back keeps a second cleanup
        // from unregistering the same handler twice.
        if (*id != -1) LootManager::unregisterUnclaimedRewardHandler(std::exchange(*id, -1));
    }
    releaseSaveData();
    // The list is emptied before the pets are cleaned up, so code that a pet's cleanup reaches
    // finds no half-cleaned pets in it.
    for (const Ref<Pet>& pet : std::exchange(pets, {})) pet->cleanup();
    stopTicks();
    m_Destroyed = true;
}

}  // namespace driftkin
