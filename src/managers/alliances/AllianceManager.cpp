/*
 * Keeps the client's picture of alliances: the player's own membership, a cache of alliance
 * records by id, and the challenge definitions. Requests go out through TransactionManager, and
 * alliance data in their replies passes through updateAlliance, which fills one shared record per
 * alliance. A refresh of the player's membership stores the new state, runs the waiting callbacks
 * and then announces what changed against the state remembered in the save. init prepares the
 * caches and definitions; the first onGameLoadComplete starts the refreshes, which a five-second
 * timer then keeps going.
 */
#include "managers/alliances/AllianceManager.h"

#include "engine/events/CustomEvent.h"
#include "engine/objects/Tile.h"
#include "game/Debug.h"
#include "game/challenge/ChallengeBattleTag.h"
#include "game/challenge/ChallengePlanetTag.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudManager.h"
#include "game/hud/dialog/Dialog.h"
#include "game/player/Player.h"
#include "game/screen/Game.h"
#include "generated/io2/PlayerSaveData.h"
#include "managers/alliances/AllianceVO.h"
#include "managers/buildings/BuildingDataVO.h"
#include "managers/data/GlobalDataManager.h"
#include "managers/data/LocalizationManager.h"
#include "managers/data/RegisterClassAliases.h"
#include "managers/network/TimeManager.h"
#include "managers/network/TransactionManager.h"
#include "managers/social/FriendsInfoVO.h"
#include "managers/social/PlayerInfoManager.h"
#include "managers/telemetry/StatsManager.h"

#include <limits>

namespace driftkin {
namespace {

constexpr char kRefreshPlayerAlliance[] = "refreshPlayerAlliance";
// displayAllianceUI starts the loading display under this id and openAllianceDialog ends it, so
// both must use the same one.
constexpr char kDisplayLoadingId[] = "displayAllianceUI.refreshPlayerAlliance";
constexpr char kCommTower[] = "comm tower";
constexpr char kAllianceTitle[] = "alliance";
constexpr char kAnonymous[] = "anonymous";
constexpr int kRefreshPeriodSeconds = 300;
constexpr int kRefreshPeriodDialogOpenSeconds = 60;
// poll is a free function and so reads this constant, not the one of the same name in
// AllianceConstants. Both hold 60, and a change to one does not reach the other.
constexpr int kJoinRequestStatePollPeriodSeconds = 60;
constexpr int kPseudoAuthorLevel = 1;

bool s_Inited = false;
// Not reset by init, so a later load in the same run does not add the timer listener a second
// time.
bool s_OnGameLoadCompleteCalled = false;
bool s_UiLocked = false;
// Records are updated in place, so whoever holds one sees the values of later replies. After init
// has emptied the map, an old holder keeps a record that is no longer updated.
std::map<int, Ref<AllianceVO>> s_AllianceHash;
// Callbacks waiting for the next handled refresh, whichever caller asked for it.
std::vector<Callback<void()>> s_RefreshPlayerAllianceCallbacks;
// Weak, so that this reference does not keep a dialog alive. A dialog can also be closed and still
// exist, so users test both for null and for isClosed.
Weak<Dialog> s_AllianceDialog;

/// Cache lookups whose request is on its way, by alliance id and whether members were asked for, with the completions
/// of the lookups that came while it was; so that a screen that looks an alliance up on every redraw sends one request.
std::map<std::pair<int, bool>, std::vector<AllianceManager::AllianceCallback>> s_PendingLookups;

std::vector<Ref<ChallengePlanetTag>> s_ChallengePlanets;
std::vector<Ref<ChallengePlanetTag>> s_ChallengePlanetsWithUniqueImages;
std::map<int, Ref<ChallengePlanetTag>> s_ChallengePlanetHash;
std::vector<Ref<ChallengeBattleTag>> s_ChallengeBattles;

// The id test matters because rank 0 is the leader's: id 0 with rank 0 must not count as
// membership.
bool isMember(int allianceId, int rank) {
    return allianceId > 0 && AllianceManager::rankIsMember(rank);
}

Ref<FriendsInfoVO> pseudoAuthor(const std::string& key) {
    const auto author =
        make<FriendsInfoVO>(FriendsInfoVO::TYPE_PLAYER, LocalizationManager::msg(key), kPseudoAuthorLevel, "", 0);
    // Removed is not among the codes in kAllianceRanks, so a pseudo author carries no rank that
    // has a name.
    author->allianceRank = AllianceConstants::kAllianceRankRemoved;
    return author;
}

// Makes new objects on each call, with names looked up at that moment. It runs in init and again
// at the first load, so a pointer taken between the two no longer equals the current author.
void buildPseudoAuthors() {
    AllianceManager::s_SystemMember = pseudoAuthor("alliance_chat_author_system");
    AllianceManager::s_ChallengeMember = pseudoAuthor("alliance_chat_author_challenge");
    AllianceManager::s_NonMember = pseudoAuthor("alliance_chat_author_former_member");
}

void loadChallengeDefinitions() {
    s_ChallengePlanets = GlobalDataManager::getList<ChallengePlanetTag>("AllianceManager.s_ChallengePlanets");
    s_ChallengeBattles = GlobalDataManager::getList<ChallengeBattleTag>("AllianceManager.s_ChallengeBattles");
    s_ChallengePlanetHash.clear();
    s_ChallengePlanetsWithUniqueImages.clear();
    std::set<std::string> images;
    for (const Ref<ChallengePlanetTag>& planet : s_ChallengePlanets) {
        // The key is saved before the next line overwrites m_LocName with the translated text. If
        // the same tag comes through here again, the key is already set and the lookup still
        // starts from it and not from the translation.
        if (planet->m_LocNameKey.empty()) planet->m_LocNameKey = planet->m_LocName;
        planet->m_LocName = LocalizationManager::msg(planet->m_LocNameKey);
        // With a repeated id the later planet takes the place in the hash, while both stay in the
        // list.
        s_ChallengePlanetHash[planet->id] = planet;
        const std::string image = planet->getFilename();
        // insert reports true only for a file name not met before, so the first planet with each
        // image is kept. For images a, b, a the list gets the first two planets; a planet with no
        // image is left out.
        if (!image.empty() && images.insert(image).second) s_ChallengePlanetsWithUniqueImages.push_back(planet);
    }
}

// ---- Records from replies ----

std::string memberName(const Value& row) {
    const std::string name = row["name"].asText();
    return name.empty() || name == " " ? kAnonymous : name;
}

// Overwrites the member in place, except that zero challenge points or a zero showdown position
// leaves the earlier value standing.
void updateMember(FriendsInfoVO& member, const Value& row) {
    member.name = memberName(row);
    member.level = row["level"].asInt();
    member.totalPetValue = row["totalPetValue"].asInt();
    member.m_Medals = row["medals"].asInt();
    member.platformID = row["platform_id"].asText();
    member.allianceId = row["alliance_id"].asInt();
    member.allianceRank = row["alliance_rank"].asInt();
    member.alliancePoints = row["alliance_points"].asInt();
    // A member never seen playing keeps no time of last activity; the clock's zero would read as decades ago.
    const Value& lastActive = row["last_active"];
    // Ordered comparisons with NaN are false and NaN does not equal itself, so readers have to
    // test for it with std::isnan before they compute an age.
    member.lastActive = lastActive.isNull() ? std::numeric_limits<double>::quiet_NaN() : lastActive.asNumber();
    // With 40 points held, a reply of 0 keeps 40 and a reply of 15 sets 15.
    if (const int points = row["alliance_challenge_battle_points"].asInt(); points != 0)
        member.allianceChallengeBattlePoints = points;
    member.pvpWins = row["pvpWins"].asInt();
    member.livePvpWins = row["livePvpWins"].asInt();
    member.skillPoints = row["skillPoints"].asInt();
    if (const int position = row["showdown_position"].asInt(); position != 0)
        member.allianceShowdownPosition = position;
}

// Reuses the object of a member already known, so references to it stay current, and adds the
// others. The list handed over at the end holds just the members of this reply, in its order.
void updateMembers(AllianceVO& alliance, const Value& rows) {
    std::vector<Ref<FriendsInfoVO>> listed;
    for (const Value& row : rows.list()) {
        const std::int64_t playerId = row["player_id"].asInt64();
        Ref<FriendsInfoVO> member = alliance.getMember(playerId);
        if (!member) member = alliance.addMember(playerId);
        updateMember(*member, row);
        PlayerInfoManager::getCachedPlayerInfo(playerId);
        listed.push_back(member);
    }
    alliance.updateMemberList(listed);
}

Ref<AllianceVO> updateAlliance(const Value& object) {
    const int id = object["id"].asInt();
    // A reference into the map, so the assignment on the next line also fills the new entry.
    // std::map keeps such references valid when other entries are inserted while this one is being
    // filled.
    Ref<AllianceVO>& alliance = s_AllianceHash[id];
    if (!alliance) alliance = make<AllianceVO>(id);
    alliance->name = object["name"].asText();
    alliance->description = LocalizationManager::sentText(object["description"].asText());
    alliance->message = object["message"].asText();
    alliance->iconId = object["icon_id"].asInt();
    alliance->m_IconEvoId = object["icon_evo_id"].asInt();
    alliance->m_IconSkinId = object["iconSkinId"].asInt();
    alliance->leaderName = object["leader_name"].asText();
    alliance->status = object["status"].asInt();
    alliance->memberCount = object["member_count"].asInt();
    alliance->m_Points = object["points"].asInt();
    alliance->challengesWon = object["challenges_won"].asInt();
    alliance->challengesLost = object["challenges_lost"].asInt();
    alliance->activeChallengeID = object["active_challenge_id"].asInt();
    alliance->isPrivate = object["is_private"].asInt();
    alliance->setMemberMinMedals(object["member_min_medals"].asInt());
    alliance->trophies = object["trophies"].asInt();
    alliance->showdownPosition = object["showdown_position"].asInt();
    // A wait of zero keeps the earlier value, unlike the fields above, which take whatever the
    // reply gives.
    if (const int wait = object["challenge_wait_time"].asInt(); wait != 0) alliance->challengeWaitTime = wait;
    // A reply without members leaves those loaded earlier in place; a list of alliances can thus
    // refresh a record without emptying its roster.
    if (object.has("members")) updateMembers(*alliance, object["members"]);
    // Comes last so that the record is complete when it is told of the update.
    alliance->onUpdate();
    return alliance;
}

// ---- The player's alliance ----

/// The save remembers the membership that the player has been told of, so that a change is told once.
void storeAnnouncedState(PlayerSaveData& save) {
    if (save.getLastAllianceId() != AllianceManager::playerAllianceId ||
        save.getLastAllianceRank() != AllianceManager::playerAllianceRank) {
        save.setLastAllianceId(AllianceManager::playerAllianceId);
        save.setLastAllianceRank(AllianceManager::playerAllianceRank);
    }
}

}  // namespace

// Takes over a reply that sets the membership and returns what updatePlayerRewardChallengeState
// reports, which the refresh uses to decide whether to claim rewards. The id and rank must be
// stored before isInAlliance is called, because it reads those two fields.
bool AllianceManager::applyPlayerAllianceReply(const Value& reply) {
    AllianceManager::playerAllianceRefreshTime = reply["refresh_time"].asInt();
    AllianceManager::playerAllianceId = reply["alliance_id"].asInt();
    AllianceManager::playerAllianceRank = reply["alliance_rank"].asInt();
    if (AllianceManager::isInAlliance()) {
        AllianceManager::playerAlliancePoints = reply["alliance_points"].asInt();
        if (reply.has("alliance_data")) {
            AllianceManager::playerAlliance = updateAlliance(reply["alliance_data"]);
        } else {
            // Gives null when the record is not cached, so playerAlliance can be null while
            // isInAlliance is true. Code that needs the record has to test both, as poll does.
            AllianceManager::playerAlliance = AllianceManager::getCachedAlliance(AllianceManager::playerAllianceId);
        }
    } else {
        AllianceManager::playerAlliance = nullptr;
    }
    // Every reply that sets the membership counts as telling it: the player who founds or joins an alliance is not
    // told at the next refresh, or the next start, that they have joined it.
    if (const Ref<Player> player = Player::player; player && player->m_PlayerSaveData) {
        storeAnnouncedState(*player->m_PlayerSaveData);
    }
    return AllianceManager::updatePlayerRewardChallengeState(reply);
}

namespace {

void allianceMessage(const std::string& key, const ValueList& params = {}) {
    HudCreationManager::allianceInfoDialog(LocalizationManager::msg(kAllianceTitle),
                                           LocalizationManager::msg(key, params));
}

// Tells the player of one change at most, taking the first case that applies: membership lost,
// gained, moved to another alliance, a new rank in the same one, or a refused request. The current
// state is read from the manager, so the reply must have been applied before.
void announceChange(int previousId, int previousRank) {
    const int id = AllianceManager::playerAllianceId;
    const int rank = AllianceManager::playerAllianceRank;
    const bool wasMember = isMember(previousId, previousRank);
    const bool member = isMember(id, rank);
    if (wasMember && !member) {
        // Asks the server anew, without a callback, because the cached record and roster of the
        // former alliance still date from before the change.
        AllianceManager::getAlliance(previousId, true);
        AllianceManager::clearCachedMessages();
        // Membership lost with some other rank, such as a request pending elsewhere, shows no
        // message here.
        if (rank == AllianceConstants::kAllianceRankLeft) allianceMessage("alliance_leave_success");
        if (rank == AllianceConstants::kAllianceRankRemoved) allianceMessage("alliance_member_removed_notification");
    } else if (!wasMember && member) {
        AllianceManager::fireStat("allianceJoin", {.alliance = AllianceManager::playerAlliance});
        allianceMessage("alliance_joined_notification");
    } else if (member && id != previousId) {
        AllianceManager::getAlliance(previousId, true);
        AllianceManager::clearCachedMessages();
        allianceMessage("alliance_changed");
    } else if (member && rank != previousRank) {
        // A promotion from lieutenant to captain takes the code from 3 down to 1, so a rising
        // number would mean the opposite; rankCompare gives a positive result for the higher rank.
        const bool promoted = AllianceManager::rankCompare(rank, previousRank) > 0;
        allianceMessage(promoted ? "alliance_promotion" : "alliance_demotion",
                        {AllianceManager::rankNameFromRank(rank)});
    } else if (!member && rank == AllianceConstants::kAllianceRankRejected &&
               previousRank == AllianceConstants::kAllianceRankRequested) {
        // The player is in no alliance at this point, so the stat is given an id and no record,
        // and goes out without a member count.
        AllianceManager::fireStat("allianceJoinRequestRejected", {.allianceId = previousId});
        allianceMessage("alliance_member_rejected_notification");
    }
}

void onRefreshPlayerAlliance(const Value& item) {
    const Ref<Player> player = Player::player;
    // Returning before the callbacks are taken leaves them waiting for the next refresh.
    if (!player || !player->m_PlayerDataLoaded) return;
    // The list is emptied before anything runs, since a callback may call refreshPlayerAlliance
    // and add to it. Such an addition then waits for its own reply and does not disturb the loop
    // below.
    const std::vector<Callback<void()>> callbacks = std::exchange(s_RefreshPlayerAllianceCallbacks, {});
    PlayerSaveData& save = *player->m_PlayerSaveData;
    // Must be read before the reply is applied: applying it writes the new membership to the save,
    // and announceChange would then find no difference.
    const int previousId = save.getLastAllianceId();
    const int previousRank = save.getLastAllianceRank();
    const Value reply = item[1];
    if (reply["success"].asBool()) {
        const bool newReward = AllianceManager::applyPlayerAllianceReply(reply);
        player->dispatchEvent(CustomEvent(Player::EVENT_ALLIANCE_REFRESH_COMPLETE));
        if (newReward) AllianceManager::claimChallengeRewards();
    } else {
        Debug::log("Error attempting to refresh player alliance.");
    }
    // They run after a failed refresh too, so the loading display begun by displayAllianceUI ends
    // either way. A callback must not take its call as proof of success.
    for (const Callback<void()>& callback : callbacks)
        if (callback) callback();
    // Follows the callbacks, so a dialog opened by one of them is already made when the message
    // appears.
    announceChange(previousId, previousRank);
    if (AllianceManager::isInAlliance()) AllianceManager::refreshChallenge();
}

bool allianceDialogOpen() {
    const Ref<Dialog> dialog = s_AllianceDialog;
    return dialog && !dialog->isClosed();
}

void poll() {
    const double now = TimeManager::getServerTime();
    // Both times come from the server, so a wrong clock on the device does not shift the period.
    const double sinceRefresh = now - AllianceManager::playerAllianceRefreshTime;
    if (AllianceManager::isInAlliance() && AllianceManager::playerAlliance) {
        // With 100 seconds since the last refresh, an open dialog leads to a new one and a closed
        // dialog waits until 300. A failed refresh does not move the refresh time, so the next
        // tick asks again.
        const int period = allianceDialogOpen() ? kRefreshPeriodDialogOpenSeconds : kRefreshPeriodSeconds;
        if (sinceRefresh >= period) AllianceManager::refreshPlayerAlliance();
        AllianceManager::getMessages();
        AllianceManager::refreshChallengeIfDue();
    } else if (AllianceManager::playerAllianceRank == AllianceConstants::kAllianceRankRequested &&
               sinceRefresh > kJoinRequestStatePollPeriodSeconds) {
        // Only a pending request is polled this way; a player outside an alliance with another
        // rank, invited for instance, causes no traffic from here.
        AllianceManager::refreshPlayerAlliance();
    }
}

// The challenge map mode is tested first and outweighs the request type: an alliance error raised
// there still uses the box of the map.
void showErrorBox(int requestType, const std::string& title, const std::string& key) {
    const std::string shownTitle = LocalizationManager::msg(title);
    const std::string text = LocalizationManager::msg(key);
    if (Game::gameMode() == GameMode::GAME_MODE_CHALLENGE_MAP ||
        requestType == AllianceManager::kAllianceRequestChallengeMap) {
        HudCreationManager::challengeMapInfoDialog(shownTitle, text);
    } else if (requestType == AllianceManager::kAllianceRequestChallenge) {
        HudCreationManager::challengeInfoDialog(shownTitle, text);
    } else {
        HudCreationManager::allianceInfoDialog(shownTitle, text);
    }
}

}  // namespace

void AllianceManager::registerClassAliases() {
    RegisterClassAliases::add<ChallengePlanetLocationTag>("game.challenge.ChallengePlanetLocationTag");
    RegisterClassAliases::add<ChallengePlanetTag>("game.challenge.ChallengePlanetTag");
    RegisterClassAliases::add<ChallengeBattleTag>("game.challenge.ChallengeBattleTag");
}

// Empties the caches but leaves the player's membership fields and the waiting refresh callbacks
// as they are. Localization and global data must be ready before the call, as the authors and the
// planets take their texts from them.
void AllianceManager::init() {
    s_AllianceHash.clear();
    s_PendingLookups.clear();
    clearCachedMessages();
    buildPseudoAuthors();
    loadChallengeDefinitions();
    s_Inited = true;
}

bool AllianceManager::inited() {
    return s_Inited;
}

void AllianceManager::onGameLoadComplete() {
    // A reload drops whatever request was in flight, so nothing else would release the lock.
    unlockAllianceUI();
    // An entry whose reply is no longer coming would make each later lookup of that alliance wait
    // for it and send nothing.
    s_PendingLookups.clear();
    // exchange returns the old value: false on the first call, which goes on, and true on later
    // ones, which stop after the lock and the lookups have been released.
    if (std::exchange(s_OnGameLoadCompleteCalled, true)) return;
    buildPseudoAuthors();
    refreshPlayerAlliance([] {
        if (isInAlliance()) getMessages();
    });
    TimeManager::fiveSecondTimer().addEventListener(TimeManager::kEventTimer, &poll);
}

// Looks at the first tower alone and accepts any upgrade but 0; no player, no tower or no building
// data gives false.
bool AllianceManager::getAlliancesAvailable() {
    if (!Player::player) return false;
    const std::vector<Ref<Tile>> towers = Player::player->getBuildingTiles(kCommTower);
    const Ref<BuildingDataVO> tower = towers.empty() ? nullptr : towers.front()->buildingData();
    return tower && tower->upgrade() != 0;
}

bool AllianceManager::getAlliancesUnlocked() {
    return Player::player && Player::player->hasBuildingAtUpgrade(kCommTower, 1);
}

bool AllianceManager::isInAlliance() {
    return isMember(playerAllianceId, playerAllianceRank);
}

bool AllianceManager::isAlliancePending() {
    return rankIsPending(playerAllianceRank);
}

// Searches the loaded roster, so a record without members gives null even for an id that belongs
// to the alliance.
Ref<FriendsInfoVO> AllianceManager::getPlayerAllianceMember(std::int64_t memberID) {
    if (!isInAlliance() || !playerAlliance) return nullptr;
    for (const Ref<FriendsInfoVO>& member : playerAlliance->members)
        if (member->friendID == memberID) return member;
    return nullptr;
}

// The callback goes into the shared list and is not bound to the request, so one reply serves
// everyone who asked before it arrived.
void AllianceManager::refreshPlayerAlliance(Callback<void()> callback) {
    if (callback) s_RefreshPlayerAllianceCallbacks.push_back(std::move(callback));
    TransactionManager::queueWithOverride(kRefreshPlayerAlliance, &onRefreshPlayerAlliance);
    TransactionManager::flush();
}

// Each row also goes into the cache, so a later getCachedAlliance for a listed id that does not
// ask for members needs no request.
void AllianceManager::getAlliances(const std::string& sortFilter, int limit,
                                   Callback<void(const std::vector<Ref<AllianceVO>>&)> callback) {
    TransactionManager::queue(
        "getAlliances",
        [callback = std::move(callback)](const Value& item) {
            std::vector<Ref<AllianceVO>> alliances;
            for (const Value& row : item[1].list()) alliances.push_back(updateAlliance(row));
            if (callback) callback(alliances);
        },
        sortFilter, limit);
    TransactionManager::flush();
}

// Sends a request even when the alliance is cached; getCachedAlliance is the way to avoid one.
void AllianceManager::getAlliance(int allianceId, bool getMembers, AllianceCallback callback,
                                  Callback<void()> onFailure) {
    TransactionManager::queue(
        "getAlliance",
        [allianceId, getMembers, callback = std::move(callback), onFailure = std::move(onFailure)](const Value& item) {
            const Value reply = item[1];
            if (reply["error"].asBool()) {
                // Removing the entry lets the next lookup send a new request. The completions
                // waiting in it are dropped without being called.
                s_PendingLookups.erase({allianceId, getMembers});
                if (onFailure) onFailure();
                return onAllianceRequestError(kAllianceRequestAlliance, reply);
            }
            const Ref<AllianceVO> alliance = updateAlliance(reply);
            if (callback) callback(*alliance);
        },
        allianceId, getMembers);
    TransactionManager::flush();
}

// A cached record is returned and passed to the callback before this returns. Otherwise the result
// is null and the callback comes with the reply, so callers must handle both orders.
Ref<AllianceVO> AllianceManager::getCachedAlliance(int allianceId, bool getMembers, AllianceCallback callback) {
    const auto found = s_AllianceHash.find(allianceId);
    // An alliance known only from a list has no members yet: looking up id 7 alone finds it, while
    // looking up id 7 with members still sends a request.
    if (found != s_AllianceHash.end() && (!getMembers || found->second->hasMembers())) {
        if (callback) callback(*found->second);
        return found->second;
    }
    const std::pair<int, bool> key{allianceId, getMembers};
    if (const auto pending = s_PendingLookups.find(key); pending != s_PendingLookups.end()) {
        if (callback) pending->second.push_back(std::move(callback));
        return nullptr;
    }
    // Registered before the request goes out, so that lookups from then on join it. The first
    // callback is held by the closure below and is not in this list.
    s_PendingLookups[key] = {};
    getAlliance(allianceId, getMembers, [key, callback = std::move(callback)](AllianceVO& alliance) {
        std::vector<AllianceCallback> waiting;
        if (const auto pending = s_PendingLookups.find(key); pending != s_PendingLookups.end()) {
            // The waiting callbacks are moved out and the entry erased before any of them runs,
            // because one may look up alliances itself and change the map.
            waiting = std::move(pending->second);
            s_PendingLookups.erase(pending);
        }
        if (callback) callback(alliance);
        for (const AllianceCallback& next : waiting) next(alliance);
    });
    return nullptr;
}

void AllianceManager::displayAllianceUI() {
    if (s_UiLocked) return;
    HudManager::startLoading(kDisplayLoadingId, false);
    refreshPlayerAlliance(&openAllianceDialog);
}

void AllianceManager::openAllianceDialog() {
    HudManager::doneLoading(kDisplayLoadingId);
    noteAllianceDialog(HudCreationManager::allianceDialog());
}

void AllianceManager::noteAllianceDialog(const Ref<Dialog>& dialog) {
    // A null dialog leaves the one noted earlier in place.
    if (dialog) s_AllianceDialog = dialog;
}

void AllianceManager::restartAllianceUI() {
    // Used here for its effect of closing the open dialog. The lock must be released again at
    // once, since displayAllianceUI does nothing while it is held.
    lockAllianceUI();
    unlockAllianceUI();
    displayAllianceUI();
}

void AllianceManager::lockAllianceUI() {
    s_UiLocked = true;
    if (const Ref<Dialog> dialog = s_AllianceDialog; dialog && !dialog->isClosed()) dialog->close();
}

void AllianceManager::unlockAllianceUI() {
    s_UiLocked = false;
}

// Logs first and then shows a box if there is a text for it. Context "join", code 4 and message
// "full" give the log line "join Error 4 - full".
void AllianceManager::onAllianceRequestError(RequestKind requestType, const Value& data,
                                             const AllianceErrorOptions& options) {
    std::string line = options.context.empty() ? "Error" : options.context + " Error";
    if (data.has("errorCode")) line += " " + data["errorCode"].asText();
    if (data.has("errorMsg")) line += " - " + data["errorMsg"].asText();
    Debug::log(line);
    // The server's message serves as a localization key. If it is present but empty the default is
    // not used, and no box appears.
    const std::string key = data.has("errorMsg") ? data["errorMsg"].asText() : options.defaultError;
    if (key.empty()) return;
    showErrorBox(requestType, options.title.empty() ? kAllianceTitle : options.title, key);
}

// A record takes precedence over a bare id and adds the member count. The id is tested for
// presence and not for its value, so an id of 0 is sent as well.
void AllianceManager::fireStat(const std::string& name, const AllianceStatParams& params) {
    StatsManager::Stats stats;
    if (params.alliance) {
        stats.emplace_back("allianceId", params.alliance->id);
        stats.emplace_back("memberCount", params.alliance->memberCount);
    } else if (params.allianceId) {
        stats.emplace_back("allianceId", *params.allianceId);
    }
    if (const Ref<Player> player = Player::player) {
        stats.emplace_back("playerLevel", player->level());
        stats.emplace_back("playerMedals", player->getMedals());
    }
    StatsManager::event(name, stats);
}

// The vector is a copy that the caller may reorder, but its tags are the shared ones, and a change
// to a tag is seen everywhere.
std::vector<Ref<ChallengePlanetTag>> AllianceManager::getChallengePlanetTags() {
    return s_ChallengePlanets;
}

std::vector<Ref<ChallengePlanetTag>> AllianceManager::getChallengePlanetTagsWithUniqueImages() {
    return s_ChallengePlanetsWithUniqueImages;
}

std::vector<Ref<ChallengeBattleTag>> AllianceManager::getChallengeBattleTags(int difficulty, int rarityOrder,
                                                                             int shipUpgrade) {
    // On either side -1 matches anything: a wanted 2 fits a battle with 2 or -1 but not one with
    // 3, and a wanted -1 fits them all. A battle has to fit in all three respects.
    const auto fits = [](int wanted, int value) { return wanted == -1 || value == -1 || wanted == value; };
    std::vector<Ref<ChallengeBattleTag>> battles;
    for (const Ref<ChallengeBattleTag>& battle : s_ChallengeBattles) {
        if (fits(difficulty, battle->m_Difficulty) && fits(rarityOrder, battle->m_RarityOrder) &&
            fits(shipUpgrade, battle->m_SpaceshipUpgrade))
            battles.push_back(battle);
    }
    return battles;
}

}  // namespace driftkin
