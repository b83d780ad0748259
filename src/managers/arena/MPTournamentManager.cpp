/*
 * Keeps the client's picture of multiplayer tournaments: the events, the pools, the registrations
 * and the player's own record. loadInfo queues four requests; the reply handlers update their
 * tables and count the loads down, and the last one runs the load callback. A minute timer repeats
 * this once the refresh interval has passed. A TournamentPool is also a TournamentEvent, so
 * lookups and sorting treat both alike, and a dynamic_cast tells them apart where it matters. The
 * other methods answer questions about phases, cups and beasts from these tables, or queue the
 * player's actions.
 */
#include "managers/arena/MPTournamentManager.h"

#include "engine/objects/Pet.h"
#include "engine/objects/Tile.h"
#include "engine/tags/MonsterTag.h"
#include "game/battle/Battle.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/dialog/arena/MPTournamentPoolElements.h"
#include "game/hud/dialog/arena/TournamentMultiplayerInfoDialog.h"
#include "game/hud/dialog/battle/SpaceshipDialog.h"
#include "game/player/Player.h"
#include "generated/io2/PlayerSaveData.h"
#include "managers/DialogManager.h"
#include "managers/arena/TournamentEvent.h"
#include "managers/arena/TournamentPlayer.h"
#include "managers/arena/TournamentPool.h"
#include "managers/arena/TournamentRestrictionTag.h"
#include "managers/arena/TournamentRewardTag.h"
#include "managers/beasts/MonsterManager.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/data/GlobalDataManager.h"
#include "managers/data/LocalizationManager.h"
#include "managers/data/Macro.h"
#include "managers/data/RegisterClassAliases.h"
#include "managers/network/TimeManager.h"
#include "managers/network/TransactionManager.h"
#include "managers/notifications/LocalNotificationManager.h"
#include "managers/saves/SaveDataManager.h"
#include "managers/tutorial/TutorialManager.h"
#include "wire/SeededDraw.h"

namespace driftkin {
namespace {

constexpr char kRewardsKey[] = "MPTournamentManager.s_RewardTags";
constexpr char kRestrictionsKey[] = "MPTournamentManager.s_RestrictionTags";
constexpr char kArena[] = "arena";
constexpr char kClaimRewards[] = "claimTournamentRewards";
constexpr int kArenaUpgrade = 1;
constexpr int kTournamentLevel = 25;
constexpr int kLeastEligiblePets = 6;
constexpr int kTournamentParty = 3;
constexpr int kLosingAttacksLeft = 3;

// Ids of events, not of pools. Replaced as a whole by each registration reply.
std::set<int> s_RegisteredEvents;
std::string s_TournamentNamespace;
std::map<std::int64_t, Ref<TournamentPlayer>> s_TournamentPlayers;
std::vector<Ref<TournamentRewardTag>> s_RewardTags;
std::map<int, Ref<TournamentRewardTag>> s_RewardHash;
std::vector<Ref<TournamentRestrictionTag>> s_RestrictionTags;
std::map<int, Ref<TournamentRestrictionTag>> s_RestrictionHash;
Callback<void()> s_LoadCallback;
// Loads queued and not yet answered. Cycles may overlap: a second loadInfo with two replies
// outstanding raises the count from 2 to 6, and the callback waits for all six.
int s_LoadCount = 0;
// These two are up while the pool and tournament replies are awaited; checkAnnouncements does
// nothing until both are down.
bool s_PoolStartPending = false;
bool s_SignupPending = false;
// The most recent start and the most recent sign-up, each as an id with its time in server
// seconds. The first id is a pool's, the second an event's. A time of 0 leaves nothing to
// announce.
std::pair<int, std::uint32_t> s_LatestPoolStart;
std::pair<int, std::uint32_t> s_LatestSignup;
double s_RefreshTime = 0;
bool s_Inited = false;

// Created on first use, so it can be reached before init has run.
EventDispatcher& dispatcher() {
    static const Ref<EventDispatcher> events = make<EventDispatcher>();
    return *events;
}

void announce(const char* type) {
    dispatcher().dispatchEvent(Event(type));
}

double now() {
    return TimeManager::getServerTime();
}

// ---- Replies ----

void onPlayerInfo(const Value& reply) {
    const Value row = reply[1];
    // A null row keeps the record from the last reply. The load is counted down either way, or the
    // callback would never run.
    if (!row.isNull()) {
        s_TournamentNamespace = row["tournamentNamespace"].asText();
        MPTournamentManager::s_Player = make<TournamentPlayer>(row);
    }
    MPTournamentManager::checkLoadComplete();
}

// Brings the pool table in line with the reply and tells whether anything differed. The order
// matters: pools are added or updated first, then those no longer listed are dropped, and last the
// player rows are applied, for which the pools must already exist.
bool updatePools(const Value& poolRows, const Value& playerRows) {
    auto& pools = MPTournamentManager::s_CurrentPools;
    bool changed = false;
    std::set<int> listed;
    for (const Value& row : poolRows.list()) {
        const int id = row["tournamentPoolId"].asInt();
        listed.insert(id);
        if (const auto known = pools.find(id); known != pools.end()) {
            // The |= always evaluates its right side, so the update runs even when an earlier row
            // has already set the flag; a short-circuiting || would skip it.
            changed |= known->second->update(row);
        } else {
            pools[id] = make<TournamentPool>(row);
            changed = true;
        }
        const double startedAt = row["started_at"].asNumber();
        // Keeps the newest start that has already passed. At time 1000, starts at 700, 900 and
        // 1100 leave 900, because 1100 is still to come.
        if (startedAt < now() && startedAt > s_LatestPoolStart.second)
            s_LatestPoolStart = {id, static_cast<std::uint32_t>(startedAt)};
    }
    changed |= std::erase_if(pools, [&listed](const auto& entry) { return !listed.contains(entry.first); }) > 0;
    for (const Value& row : playerRows.list()) {
        const auto pool = pools.find(row["tournamentPoolId"].asInt());
        // A player row for a pool that the reply did not list is ignored.
        if (pool != pools.end()) changed |= pool->second->updatePlayer(row);
    }
    return changed;
}

void handOutEndedPoolRewards() {
    // getPools returns a vector of its own, so the loop does not depend on the pool table staying
    // unchanged while dialogs close and open.
    for (const Ref<TournamentPool>& pool : MPTournamentManager::getPools()) {
        if (pool->m_Status != MPTournamentManager::kTournamentStatusEnded || !pool->m_Player) continue;
        // A pool is skipped when its rewards count as collected, and also while a claim for it
        // awaits confirmation, whatever the flag says then. Without the second test the same
        // rewards could be offered again.
        if (pool->m_Player->getCollected() || MPTournamentManager::isClaimPending(pool->m_PoolId)) continue;
        // Set before the dialog opens, so that another pass over the same record does not open a
        // second one.
        pool->m_Player->setCollected(true);
        // An opponent of an ended pool can no longer be attacked.
        const auto card = refCast<TournamentMultiplayerInfoDialog>(MPTournamentScrollItem::s_CurrentDialog.lock());
        if (card && card->getPool() && card->getPool()->m_PoolId == pool->m_PoolId && !card->isClosed()) card->close();
        // A party being chosen for a tournament that has ended can no longer fight in it.
        const Ref<SpaceshipDialog> editor = refCast<SpaceshipDialog>(DialogManager::getActive());
        const Ref<TournamentEvent> edited = editor ? editor->getTournamentEvent() : nullptr;
        // The editor knows its event, so m_Id is compared here, whereas the card above is matched
        // by the id of its pool.
        if (edited && edited->m_Id == pool->m_Id && !editor->isClosed()) editor->close();
        HudCreationManager::tournamentRewardDialog(pool->getPlace(*pool->m_Player), *pool);
    }
}

void onPoolInfo(const Value& reply) {
    s_PoolStartPending = false;
    // Started afresh for each reply, so that a pool that is gone cannot be announced.
    s_LatestPoolStart = {0, 0};
    bool changed = false;
    if (!reply[1].isNull()) {
        changed = updatePools(reply[1], reply[2]);
    } else if (!MPTournamentManager::s_CurrentPools.empty()) {
        // A null list means that the player has no pools. It is reported as a change just when
        // there were some.
        MPTournamentManager::s_CurrentPools.clear();
        changed = true;
    }
    if (changed) announce(MPTournamentManager::kTournamentPoolInfoChanged);
    // Follows the update of the table, since it looks for pools that have the ended status now.
    // The countdown comes last, so the load callback finds the table and the rewards already dealt
    // with.
    handOutEndedPoolRewards();
    MPTournamentManager::checkLoadComplete();
}

void onTournamentInfo(const Value& reply) {
    s_SignupPending = false;
    s_LatestSignup = {0, 0};
    auto& events = MPTournamentManager::s_CurrentTournaments;
    bool changed = false;
    if (!reply[1].isNull()) {
        for (const Value& row : reply[1].list()) {
            const int id = row["id"].asInt();
            if (const auto known = events.find(id); known != events.end()) {
                changed |= known->second->update(row);
            } else {
                events[id] = make<TournamentEvent>(row);
                changed = true;
            }
            const double opened = row["registration_started_at"].asNumber();
            // A sign-up is worth announcing when it has opened and its event has not started. At
            // time 1000, one opened at 900 for a start at 1200 qualifies, while one whose event
            // started at 990 does not. Of several, the latest opening wins.
            if (opened < now() && opened > s_LatestSignup.second && row["started_at"].asNumber() > now())
                s_LatestSignup = {id, static_cast<std::uint32_t>(opened)};
        }
    } else if (!events.empty()) {
        events.clear();
        changed = true;
    }
    if (changed) announce(MPTournamentManager::kTournamentsInfoChanged);
    MPTournamentManager::checkLoadComplete();
}

void onRegistrationInfo(const Value& reply) {
    std::set<int> registered;
    for (const Value& id : reply[1].list()) registered.insert(id.asInt());
    // The comparison is between sets, so a reply with the same ids in another order is no change.
    // Registration affects what counts as closing and as open to the player, which is why the
    // announcement is the one for tournaments.
    const bool changed = registered != s_RegisteredEvents;
    s_RegisteredEvents = std::move(registered);
    if (changed) announce(MPTournamentManager::kTournamentsInfoChanged);
    MPTournamentManager::checkLoadComplete();
}

// ---- Announcements ----

void checkAnnouncements() {
    if (s_PoolStartPending || s_SignupPending) return;
    const Ref<Player> player = Player::player;
    if (!player || !player->m_PlayerDataLoaded) return;
    // Removed before the conditions below are tested: a player who may not see the dialogs yet is
    // not asked about again every second, but at the next load.
    TimeManager::secondTimer().removeEventListener(TimeManager::kEventTimer, &checkAnnouncements);
    if (!TutorialManager::canViewTournamentAnnouncementDialogs() ||
        !player->hasBuildingAtUpgrade(kArena, kArenaUpgrade))
        return;
    PlayerSaveData& save = *player->m_PlayerSaveData;
    // An event in which the player has a pool already needs no sign-up announcement. The pool table is keyed by pool
    // id; the event is its tournament's id.
    const auto& pools = MPTournamentManager::s_CurrentPools;
    if (std::ranges::any_of(pools, [](const auto& entry) { return entry.second->m_Id == s_LatestSignup.first; }))
        s_LatestSignup.second = 0;
    if (s_LatestPoolStart.second > save.getLastTournamentStartNotifyT()) {
        // The time is saved before the dialog opens, and only a later start passes the test above.
        // With 900 saved, a reload that finds 900 again stays silent, and a start at 950 is
        // announced.
        save.setLastTournamentStartNotifyT(s_LatestPoolStart.second);
        HudCreationManager::tournamentStartAnnounceDialog();
    }
    if (s_LatestSignup.second > save.getLastTournamentSignupNotifyT()) {
        save.setLastTournamentSignupNotifyT(s_LatestSignup.second);
        HudCreationManager::tournamentSignupAnnounceDialog();
    }
}

void refreshArenaBubble() {
    if (!Player::player) return;
    const std::vector<Ref<Tile>> arenas = Player::player->getBuildingTiles(kArena);
    // One arena tile is enough here; the first stands for them all.
    if (!arenas.empty()) BuildingManager::manageBuilding(*arenas.front());
}

void onMinuteTick() {
    MPTournamentManager::refreshTournamentInfo();
}

// ---- Beasts ----

bool inList(const std::vector<int>& list, int value) {
    return std::ranges::find(list, value) != list.end();
}

std::vector<Ref<Pet>> tournamentLevelPets(const TournamentEvent& event) {
    std::vector<Ref<Pet>> pets = Player::player->getHabitatAndCryoPets();
    std::erase_if(pets, [&event](const Ref<Pet>& pet) {
        // The level must match exactly: with the limit at 25, beasts of level 24 and of level 26
        // both drop out.
        return pet->tag->getRarityId() != event.m_RarityId || pet->level() != kTournamentLevel;
    });
    return pets;
}

std::vector<Ref<MonsterTag>> randomSpecies(const TournamentEvent& event) {
    const std::vector<Ref<MonsterTag>> ofRarity = MonsterManager::getMonstersWithRarity(event.m_RarityId);
    std::vector<Ref<MonsterTag>> drawn;
    // The draw gets the event's id and the number of species of its rarity, and returns places in
    // that list. Which species come out therefore also depends on the order in which
    // MonsterManager lists them.
    for (const std::size_t place : seeded::tournamentSpeciesPlaces(event.m_Id, ofRarity.size()))
        drawn.push_back(ofRarity[place]);
    return drawn;
}

// ---- Order ----

int compareEvents(const TournamentEvent& a, const TournamentEvent& b) {
    const auto ranks = [](const TournamentEvent& event) {
        // The phase tests take a Ref, so a temporary one is made from the reference. The event
        // must already be held by another Ref, or this one would be its last owner.
        const Ref<TournamentEvent> ref(const_cast<TournamentEvent*>(&event));
        return std::array<bool, 4>{MPTournamentManager::isActive(ref), MPTournamentManager::isRegistrationOpen(ref),
                                   MPTournamentManager::isClosing(ref), MPTournamentManager::isFinished(ref)};
    };
    const auto ra = ranks(a);
    const auto rb = ranks(b);
    // The first phase in which the two differ decides, so the order of the array above is the
    // order of the ranking.
    for (std::size_t i = 0; i < ra.size(); ++i)
        if (ra[i] != rb[i]) return ra[i] ? -1 : 1;
    if (a.m_Start == b.m_Start) return 0;
    return a.m_Start < b.m_Start ? -1 : 1;
}

template <class T>
void sortEvents(std::vector<Ref<T>>& events) {
    std::ranges::stable_sort(events, [](const Ref<T>& a, const Ref<T>& b) { return compareEvents(*a, *b) < 0; });
}

// 0 as long as no player record has arrived, which puts the player in the lowest cup and tier
// unless the thresholds are negative.
int ownMedals(const TournamentEvent& event) {
    return MPTournamentManager::s_Player ? MPTournamentManager::s_Player->getMedalsForEvent(event) : 0;
}

}  // namespace

// ---- Loading ----

void MPTournamentManager::registerClassAliases() {
    RegisterClassAliases::add<TournamentRewardTag>("engine.TournamentRewardTag");
    RegisterClassAliases::add<TournamentRestrictionTag>("engine.TournamentRestrictionTag");
}

void MPTournamentManager::init() {
    loadInfo();
    // Starts the interval now, so the first minute ticks do not repeat the load just queued.
    s_RefreshTime = now();
    TimeManager::minuteTimer().addEventListener(TimeManager::kEventTimer, &onMinuteTick);
    s_RewardTags = GlobalDataManager::getList<TournamentRewardTag>(kRewardsKey);
    s_RestrictionTags = GlobalDataManager::getList<TournamentRestrictionTag>(kRestrictionsKey);
    s_RewardHash.clear();
    // Keyed by cup; if two records name the same cup, the later one wins.
    for (const Ref<TournamentRewardTag>& tag : s_RewardTags) s_RewardHash[tag->m_Cup] = tag;
    s_RestrictionHash.clear();
    for (const Ref<TournamentRestrictionTag>& tag : s_RestrictionTags) s_RestrictionHash[tag->m_Id] = tag;
    s_Inited = true;
}

bool MPTournamentManager::inited() {
    return s_Inited;
}

EventDispatcher& MPTournamentManager::events() {
    return dispatcher();
}

// Begins a full reload. The argument is the reply of an action, whose third entry may carry the
// medal swing of a battle; any argument whose entry is null or 0 leaves the present swing alone.
void MPTournamentManager::loadInfo(const Value& result) {
    if (!result[2].isNull() && result[2].asInt() != 0) {
        // The sign of the entry does not matter: both 16 and -16 make a win worth 16 and a loss
        // worth -16.
        const int swing = std::abs(result[2].asInt());
        s_WinElo = swing;
        s_LoseElo = -swing;
    }
    // Queued ahead of the four loads.
    purgePlayerEvents();
    // Both flags go up again before the timer can tick, so that checkAnnouncements waits for the
    // new replies and does not judge by the old ones.
    s_PoolStartPending = true;
    s_SignupPending = true;
    TimeManager::secondTimer().addEventListener(TimeManager::kEventTimer, &checkAnnouncements);
    loadPlayerInfo();
    loadPoolInfo();
    loadTournamentInfo();
    loadRegisteredInfo();
}

void MPTournamentManager::registerAndLoadInfo(const Value& result, int eventId) {
    const Value poolId = result[1];
    const Ref<TournamentPool> pool = poolId.isNull() ? nullptr : getPool(poolId.asInt());
    // The server draws the pools only when the event starts, so a sign-up names no pool yet: then the device calls
    // the player at the start of the event signed up for. A sign-up that was too late answers without a medal swing.
    const Ref<TournamentEvent> event = pool || result[2].isNull() ? nullptr : getEvent(eventId);
    // The lookups use the tables as they are before the reload below, and a pool's start is
    // preferred to the event's. If neither is found, no notification is set.
    if (pool) {
        LocalNotificationManager::onTournamentRegisterStart(toInt(pool->m_Start));
    } else if (event) {
        LocalNotificationManager::onTournamentRegisterStart(toInt(event->m_Start));
    }
    loadInfo(result);
}

// Like the three loads after it, raises the count before queueing its request. The matching reply
// handler must end in checkLoadComplete exactly once, or the count no longer returns to 0.
void MPTournamentManager::loadPlayerInfo() {
    incLoadCount();
    TransactionManager::queue("getTournamentPlayerInfo", &onPlayerInfo);
}

void MPTournamentManager::loadPoolInfo() {
    incLoadCount();
    TransactionManager::queue("getTournamentPoolInfo", &onPoolInfo);
}

void MPTournamentManager::loadTournamentInfo() {
    incLoadCount();
    TransactionManager::queue("getTournamentInfo", &onTournamentInfo);
}

void MPTournamentManager::loadRegisteredInfo() {
    incLoadCount();
    TransactionManager::queue("getTournamentRegistrationInfo", &onRegistrationInfo);
}

void MPTournamentManager::purgePlayerEvents() {
    TransactionManager::queue("purgeTournamentInfo");
}

void MPTournamentManager::setLoadCallback(Callback<void()> callback) {
    // The count goes on: replies still outstanding from an earlier cycle are waited for too, so it never drops below 0.
    s_LoadCallback = std::move(callback);
}

void MPTournamentManager::incLoadCount() {
    ++s_LoadCount;
}

void MPTournamentManager::checkLoadComplete() {
    // Keeps a reply that was not counted from taking the count below 0.
    if (s_LoadCount == 0) return;
    if (--s_LoadCount != 0) return;
    // The callback is taken out before it runs, so it may set another for a following cycle. The
    // arena's bubble is refreshed on completion whether or not a callback was set.
    if (const Callback<void()> callback = std::exchange(s_LoadCallback, nullptr)) callback();
    refreshArenaBubble();
}

void MPTournamentManager::refreshTournamentInfo() {
    // More than the whole interval must have passed. The time is moved here and in init alone, so
    // a reload after a sign-up does not delay the regular one.
    if (now() <= s_RefreshTime + kRefreshInterval) return;
    s_RefreshTime = now();
    loadInfo();
}

// ---- Lookups ----

Ref<TournamentEvent> MPTournamentManager::getEvent(int eventId) {
    for (const auto& [poolId, pool] : s_CurrentPools)
        if (pool->m_Id == eventId) return pool;
    const auto found = s_CurrentTournaments.find(eventId);
    return found == s_CurrentTournaments.end() ? nullptr : found->second;
}

Ref<TournamentPool> MPTournamentManager::getPool(int poolId) {
    const auto found = s_CurrentPools.find(poolId);
    return found == s_CurrentPools.end() ? nullptr : found->second;
}

std::vector<Ref<TournamentPool>> MPTournamentManager::getPools() {
    std::vector<Ref<TournamentPool>> pools;
    for (const auto& [id, pool] : s_CurrentPools) pools.push_back(pool);
    sortEvents(pools);
    return pools;
}

std::vector<Ref<TournamentEvent>> MPTournamentManager::getAllEvents() {
    std::vector<Ref<TournamentEvent>> events;
    for (const auto& [id, pool] : s_CurrentPools) events.push_back(pool);
    // From the event table come just those open for registration and those closing that the player
    // signed up for. Active and finished tournaments appear through their pools.
    for (const auto& [id, event] : s_CurrentTournaments)
        if (isRegistrationOpen(event) || isClosing(event)) events.push_back(event);
    sortEvents(events);
    return events;
}

Ref<TournamentRewardTag> MPTournamentManager::getRewards(int cup) {
    const auto found = s_RewardHash.find(cup);
    return found == s_RewardHash.end() ? nullptr : found->second;
}

Ref<TournamentRestrictionTag> MPTournamentManager::getTournamentRestriction(int restrictionId) {
    const auto found = s_RestrictionHash.find(restrictionId);
    return found == s_RestrictionHash.end() ? nullptr : found->second;
}

Ref<TournamentRestrictionTag> MPTournamentManager::getTournamentRestriction(const TournamentEvent& event) {
    return getTournamentRestriction(event.m_RestrictionId);
}

void MPTournamentManager::addTournamentPlayer(TournamentPlayer& player) {
    // The table holds the very object passed in and shares its ownership, so it must be one made
    // to be held by a Ref. A record with the same id is replaced.
    s_TournamentPlayers[player.m_PlayerId] = &player;
}

Ref<TournamentPlayer> MPTournamentManager::getTournamentPlayer(std::int64_t id) {
    const auto found = s_TournamentPlayers.find(id);
    return found == s_TournamentPlayers.end() ? nullptr : found->second;
}

std::vector<Ref<TournamentPlayer>> MPTournamentManager::getTournamentPlayers(const std::vector<std::int64_t>& ids) {
    std::vector<Ref<TournamentPlayer>> players;
    // Keeps the order of the ids and skips unknown ones, so the result can be shorter and its
    // positions need not match those of the ids.
    for (const std::int64_t id : ids)
        if (Ref<TournamentPlayer> player = getTournamentPlayer(id)) players.push_back(std::move(player));
    return players;
}

// Tested from the highest cup down, and each threshold must be exceeded: medals equal to the
// silver threshold still give bronze.
int MPTournamentManager::getCup(int medals) {
    if (medals > Macro::getVal("TournamentCupPlatinum")) return kPlatinumCup;
    if (medals > Macro::getVal("TournamentCupGold")) return kGoldCup;
    if (medals > Macro::getVal("TournamentCupSilver")) return kSilverCup;
    return kBronzeCup;
}

int MPTournamentManager::getCup(const TournamentEvent& event) {
    // A pool carries its own cup, which is used whatever the player's medals are now. Other events
    // are judged by the medals.
    if (const auto* pool = dynamic_cast<const TournamentPool*>(&event)) return pool->m_Cup;
    return getCup(ownMedals(event));
}

// The tier is the progress within a cup, measured from the highest cup threshold passed. If silver
// began above 100, gold above 200, and tiers 2 and 3 above 30 and 60, then 250 medals would leave
// a rest of 50 in gold, which is tier 2. In bronze the rest is the full number of medals.
int MPTournamentManager::getTier(const TournamentEvent& event) {
    const int medals = ownMedals(event);
    double rest = medals;
    for (const char* threshold : {"TournamentCupPlatinum", "TournamentCupGold", "TournamentCupSilver"}) {
        const double value = Macro::getVal(threshold);
        if (medals > value) {
            rest = medals - value;
            break;
        }
    }
    if (rest > Macro::getVal("TournamentTier3")) return 3;
    return rest > Macro::getVal("TournamentTier2") ? 2 : 1;
}

std::string MPTournamentManager::getLocalizedTier(const TournamentEvent& event) {
    return LocalizationManager::msg("tournaments_tier_" + std::to_string(getTier(event)));
}

// ---- Phases ----

bool MPTournamentManager::isActive(const Ref<TournamentEvent>& event) {
    // A range test, which relies on the numeric order of the statuses: those from registered up to
    // active count.
    return event && event->m_Status >= kTournamentStatusRegistered && event->m_Status <= kTournamentStatusActive;
}

bool MPTournamentManager::isRegistrationOpen(const Ref<TournamentEvent>& event) {
    return event && event->m_Status == kTournamentStatusRegistrationOpen;
}

bool MPTournamentManager::isClosing(const Ref<TournamentEvent>& event) {
    // Closing matters just to those who signed up. For anyone else this is false, so getAllEvents
    // leaves the event out and the sorting gives it no phase.
    return event && event->m_Status == kTournamentStatusClosing && isRegistered(event->m_Id);
}

bool MPTournamentManager::isFinished(const Ref<TournamentEvent>& event) {
    return event && event->m_Status == kTournamentStatusEnded;
}

bool MPTournamentManager::isRegistered(int eventId) {
    return s_RegisteredEvents.contains(eventId);
}

bool MPTournamentManager::registered(const TournamentEvent& event) {
    // Having a pool is proof enough of registration, so the id is looked up just for plain events.
    return dynamic_cast<const TournamentPool*>(&event) || isRegistered(event.m_Id);
}

bool MPTournamentManager::canRegister(const TournamentEvent& event) {
    return !dynamic_cast<const TournamentPool*>(&event) && !isRegistered(event.m_Id) &&
           countOfEligiblePets(event) >= kLeastEligiblePets;
}

bool MPTournamentManager::isAnyActive() {
    return std::ranges::any_of(s_CurrentTournaments,
                               [](const auto& entry) { return isActive(entry.second) && isRegistered(entry.first); });
}

bool MPTournamentManager::isAnyRegistrationOpen() {
    return std::ranges::any_of(s_CurrentTournaments, [](const auto& entry) {
        return isRegistrationOpen(entry.second) && !isRegistered(entry.first);
    });
}

// True when some pool has the player behind with few attacks to go. With 3 attacks, 2 wins and 3
// losses count; 3 wins and 3 losses do not, nor does any score with 4 attacks.
bool MPTournamentManager::isLosingAny() {
    return std::ranges::any_of(s_CurrentPools, [](const auto& entry) {
        const Ref<TournamentPlayer>& own = entry.second->m_Player;
        return own && own->getAttacks() <= kLosingAttacksLeft && own->getWins() < own->getLosses();
    });
}

// ---- Beasts and parties ----

int MPTournamentManager::countOfEligiblePets(const TournamentEvent& event) {
    const Ref<TournamentRestrictionTag> restriction = getTournamentRestriction(event);
    // A restriction whose lists are both empty restricts nothing. Without this test no beast would
    // be found in the empty lists and none would be admitted.
    const bool restricted =
        restriction && (!restriction->m_SpecificElements.empty() || !restriction->m_SpecificPets.empty());
    const auto admitted = [&](const Ref<Pet>& pet) {
        if (!restricted) return true;
        return inList(restriction->m_SpecificElements, pet->tag->getElementId()) ||
               inList(restriction->m_SpecificPets, pet->tag->id);
    };
    return static_cast<int>(std::ranges::count_if(tournamentLevelPets(event), admitted));
}

std::vector<Ref<Pet>> MPTournamentManager::getAvailableTournamentPets(const TournamentEvent& event) {
    std::vector<Ref<Pet>> pets = tournamentLevelPets(event);
    if (const Ref<TournamentRestrictionTag> restriction = getTournamentRestriction(event)) {
        std::erase_if(pets, [&restriction](const Ref<Pet>& pet) {
            const auto& elements = restriction->m_SpecificElements;
            const auto& species = restriction->m_SpecificPets;
            // An empty list sets no limit, so it is checked for emptiness before its contents are.
            return (!elements.empty() && !inList(elements, pet->tag->getElementId())) ||
                   (!species.empty() && !inList(species, pet->tag->id));
        });
    }
    return pets;
}

std::vector<Ref<Pet>> MPTournamentManager::getPartyAsArray(Player& player, int eventId) {
    // A negative id stands for no event and gives an empty party.
    if (eventId < 0) return {};
    return player.createPartyablePetsFromIndices(player.getTournamentPartyIds(eventId), true, kTournamentParty);
}

bool MPTournamentManager::getPetIsInMPTournament(const Pet& pet) {
    // The saved parties refer to beasts by their index with the player, not by the id of their
    // species.
    return inList(Player::player->getAllTournamentPetIds(), pet.getIndex());
}

// Uses the same draw as getRandomNames, which resolves the names of the species instead of their
// ids.
std::vector<int> MPTournamentManager::getRandomIds(const TournamentEvent& event) {
    std::vector<int> ids;
    for (const Ref<MonsterTag>& species : randomSpecies(event)) ids.push_back(species->id);
    return ids;
}

std::vector<std::string> MPTournamentManager::getRandomNames(const TournamentEvent& event) {
    std::vector<std::string> names;
    for (const Ref<MonsterTag>& species : randomSpecies(event))
        names.push_back(LocalizationManager::msg(species->nameTag));
    return names;
}

// ---- Actions ----

void MPTournamentManager::registerForTournament(int eventId) {
    TransactionManager::queue(
        "registerForTournamentEvent", [eventId](const Value& result) { registerAndLoadInfo(result, eventId); },
        eventId);
}

void MPTournamentManager::cancelRegistration(int result, Callback<void()> callback, int tournamentId) {
    // A result of 0 changes nothing, and the callback is dropped without being called.
    if (result == 0) return;
    setLoadCallback(std::move(callback));
    // The reply starts a reload, which brings the registrations up to date. The local notification
    // is cancelled right away, without waiting for the reply.
    TransactionManager::queue(
        "tournamentCancelRegistration", [](const Value& reply) { loadInfo(reply); }, tournamentId);
    LocalNotificationManager::onTournamentRegisterCancel();
}

void MPTournamentManager::canBattlePlayer(ReplyCallback callback, std::int64_t enemyId, int poolId) {
    TransactionManager::queue("tournamentCanBattlePlayer", std::move(callback), enemyId, poolId);
}

void MPTournamentManager::chargeAttack(ReplyCallback callback, std::int64_t enemyId, int poolId) {
    TransactionManager::queue("tournamentChargeAttack", std::move(callback), enemyId, poolId);
}

void MPTournamentManager::tournamentBattleVictory(Battle& battle, ReplyCallback callback, std::int64_t playerId,
                                                  int poolId, int tournamentBattleId, int battleId) {
    // Sent for a lost battle too, despite the name: the outcome travels as the value of isVictory.
    TransactionManager::queue("tournamentBattleVictory", std::move(callback), playerId, poolId, battle.isVictory(),
                              tournamentBattleId, battleId);
}

void MPTournamentManager::claimRewards(const TournamentPool& pool, const std::function<void()>& giveRewards) {
    // The pool id is the first and only parameter of the claim, and isClaimPending recognises the
    // claim by it. A change to this list has to be made there as well.
    SaveDataManager::grant(giveRewards, kClaimRewards, listOf(pool.m_PoolId));
}

bool MPTournamentManager::isClaimPending(int poolId) {
    return SaveDataManager::awaitsConfirmation(
        kClaimRewards, [poolId](const ValueList& params) { return !params.empty() && params[0].asInt() == poolId; });
}

}  // namespace driftkin
