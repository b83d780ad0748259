// Finding an opponent for a raid, and loading other players with their public information.

#include "game/player/Player.h"
#include "game/screen/Game.h"
#include "managers/network/TimeManager.h"
#include "managers/network/TransactionManager.h"
#include "managers/raids/PvpManager.h"
#include "managers/saves/SaveDataManager.h"
#include "managers/social/PlayerInfoManager.h"
#include "managers/social/PlayerInfoVO.h"

namespace driftkin {
namespace {

constexpr char kGetRandomPvpOpponent[] = "getRandomPvpOpponent";
constexpr char kSetFinishedViewTime[] = "setFinishedViewTime";
/// Seconds between two questions while nobody can be raided.
constexpr int kRetryDelay = 5;
/// Seconds after which a found opponent that has not loaded is given up for another.
constexpr int kOpponentLoadTimeout = 20;
constexpr std::int64_t kNoPlayer = -1;

struct Search {
    PvpManager::SearchingState state = PvpManager::kSearchingStateNone;
    int attempt = 0;
    double nextSearchTime = 0;
    /// When the found opponent began to load, in server time.
    double loadStartTime = 0;
    std::int64_t foundId = kNoPlayer;
    PvpManager::PlayerCallback callback;
    std::vector<std::int64_t> excluded;
};

Search s_Search;
std::map<std::int64_t, Ref<Player>> s_PendingPlayers;
std::map<std::int64_t, PvpManager::PlayerCallback> s_PendingCallbacks;
/// Pending loads whose request for public information has not been answered yet.
std::set<std::int64_t> s_InfoAsked;
/// Pending loads whose player no one else held when the load began, so that a cancel may drop it.
std::set<std::int64_t> s_LoadedHere;

bool isComplete(const Player& player) {
    return player.m_PlayerDataLoaded && player.m_PlayerInfo;
}

void finishIfComplete(std::int64_t playerId) {
    const auto pending = s_PendingPlayers.find(playerId);
    if (pending == s_PendingPlayers.end() || !isComplete(*pending->second)) return;
    const Ref<Player> player = pending->second;
    s_PendingPlayers.erase(pending);
    s_LoadedHere.erase(playerId);
    PvpManager::PlayerCallback callback;
    if (const auto found = s_PendingCallbacks.find(playerId); found != s_PendingCallbacks.end()) {
        callback = std::move(found->second);
        s_PendingCallbacks.erase(found);
    }
    if (callback) {
        callback(*player);
    } else {
        player->cleanup();
    }
}

void onPlayerDataLoaded(Event& event) {
    auto* player = dynamic_cast<Player*>(event.target());
    if (!player) return;
    player->removeEventListener(Player::EVENT_PLAYER_DATA_LOADED, &onPlayerDataLoaded);
    finishIfComplete(player->playerID);
}

void onPlayerInfo(std::int64_t playerId, const Ref<PlayerInfoVO>& info) {
    s_InfoAsked.erase(playerId);
    const auto pending = s_PendingPlayers.find(playerId);
    if (pending == s_PendingPlayers.end() || !info) return;
    pending->second->m_PlayerInfo = info;
    finishIfComplete(playerId);
}

void askForInfo(std::int64_t playerId) {
    s_InfoAsked.insert(playerId);
    PlayerInfoManager::getPlayerInfo(playerId,
                                     [playerId](const Ref<PlayerInfoVO>& info) { onPlayerInfo(playerId, info); });
}

void sendSearch();

void onSearchTick() {
    const double now = TimeManager::getServerTime();
    if (s_Search.state == PvpManager::kSearchingStateWaiting && now > s_Search.nextSearchTime) {
        TimeManager::secondTimer().removeEventListener(TimeManager::kEventTimer, &onSearchTick);
        sendSearch();
    } else if (s_Search.state == PvpManager::kSearchingStatePlayer &&
               now > s_Search.loadStartTime + kOpponentLoadTimeout) {
        // The opponent's records or information never came: look for somebody else.
        PvpManager::cancelPlayerLoad(s_Search.foundId);
        s_Search.excluded.push_back(s_Search.foundId);
        s_Search.foundId = kNoPlayer;
        ++s_Search.attempt;
        TimeManager::secondTimer().removeEventListener(TimeManager::kEventTimer, &onSearchTick);
        sendSearch();
    }
}

void onOpponentLoaded(Player& player) {
    TimeManager::secondTimer().removeEventListener(TimeManager::kEventTimer, &onSearchTick);
    const PvpManager::PlayerCallback callback = std::move(s_Search.callback);
    PvpManager::stopOpponentLookup();
    if (callback) {
        callback(player);
    } else {
        player.cleanup();
    }
}

void onOpponentId(const Value& reply) {
    if (s_Search.state != PvpManager::kSearchingStateId || !s_Search.callback) return;
    const std::int64_t id = reply[1].asInt64();
    if (id != 0 && id != kNoPlayer) {
        s_Search.foundId = id;
        s_Search.state = PvpManager::kSearchingStatePlayer;
        s_Search.loadStartTime = TimeManager::getServerTime();
        TimeManager::secondTimer().addEventListener(TimeManager::kEventTimer, &onSearchTick);
        PvpManager::loadPvpPlayer(id, &onOpponentLoaded);
        return;
    }
    s_Search.nextSearchTime = TimeManager::getServerTime() + kRetryDelay;
    ++s_Search.attempt;
    s_Search.state = PvpManager::kSearchingStateWaiting;
    TimeManager::secondTimer().addEventListener(TimeManager::kEventTimer, &onSearchTick);
}

void sendSearch() {
    ValueList params = listOf(s_Search.attempt);
    if (!s_Search.excluded.empty()) params.emplace_back(ValueList(s_Search.excluded.begin(), s_Search.excluded.end()));
    TransactionManager::queueCall(kGetRandomPvpOpponent, &onOpponentId, std::move(params));
    TransactionManager::flush();
    s_Search.state = PvpManager::kSearchingStateId;
}

}  // namespace

void PvpManager::getPvpOpponent(PlayerCallback callbackSuccess, const std::vector<std::int64_t>& badPlayerList) {
    if (s_Search.state != kSearchingStateNone || !callbackSuccess) return;
    s_Search.callback = std::move(callbackSuccess);
    s_Search.attempt = 0;
    s_Search.excluded = badPlayerList;
    sendSearch();
}

void PvpManager::stopOpponentLookup() {
    if (s_Search.state == kSearchingStatePlayer) cancelPlayerLoad(s_Search.foundId);
    TimeManager::secondTimer().removeEventListener(TimeManager::kEventTimer, &onSearchTick);
    s_Search.foundId = kNoPlayer;
    s_Search.callback = nullptr;
    s_Search.state = kSearchingStateNone;
}

void PvpManager::loadPvpPlayer(std::int64_t playerId, PlayerCallback callback) {
    s_PendingCallbacks[playerId] = std::move(callback);
    if (const auto pending = s_PendingPlayers.find(playerId); pending != s_PendingPlayers.end()) {
        // The server had nothing to say about the player when last asked; a new request asks again.
        if (!pending->second->m_PlayerInfo && !s_InfoAsked.contains(playerId)) askForInfo(playerId);
        return;
    }
    if (!Player::getInstance(playerId)) s_LoadedHere.insert(playerId);
    const Ref<Player> player = Player::createInstance(playerId, {.playerID = playerId});
    s_PendingPlayers[playerId] = player;
    if (!player->m_PlayerDataLoaded) player->addEventListener(Player::EVENT_PLAYER_DATA_LOADED, &onPlayerDataLoaded);
    askForInfo(playerId);
}

// The load ends here, rather than running on to clean up a player that someone may have taken up meanwhile (a raid
// on that player), or to wait for good for an answer that a reload dropped.
void PvpManager::cancelPlayerLoad(std::int64_t playerId) {
    s_PendingCallbacks.erase(playerId);
    const auto pending = s_PendingPlayers.find(playerId);
    if (pending == s_PendingPlayers.end()) return;
    const Ref<Player> player = pending->second;
    s_PendingPlayers.erase(pending);
    s_InfoAsked.erase(playerId);
    player->removeEventListener(Player::EVENT_PLAYER_DATA_LOADED, &onPlayerDataLoaded);
    // A player that someone else held already is theirs to keep.
    if (s_LoadedHere.erase(playerId) == 0) return;
    if (!player->m_PlayerDataLoaded) SaveDataManager::cancelLoad(playerId);
    player->cleanup();
}

void PvpManager::endViewOfPlayer(std::int64_t playerId) {
    TransactionManager::queue(kSetFinishedViewTime, nullptr, playerId);
}

void PvpManager::battlePlayer(std::int64_t playerId) {
    const Ref<Player> player = Player::createInstance(playerId, {.playerID = playerId});
    const auto startRaid = [](Player& loaded) {
        if (const Ref<Game> game = Game::getInstance()) game->startBattleWithPlayer(loaded);
    };
    if (player->m_PlayerDataLoaded) return startRaid(*player);
    Player* loading = player.get();
    player->addEventListener(Player::EVENT_PLAYER_DATA_LOADED, loading, [loading, startRaid] { startRaid(*loading); });
}

}  // namespace driftkin
