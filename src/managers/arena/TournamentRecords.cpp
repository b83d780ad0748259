// The server's rows of multiplayer tournaments: events, pools, their players and battles; and the two tables of data.

#include "engine/tags/MonsterTag.h"
#include "engine/tags/RewardTag.h"
#include "game/Globals.h"
#include "managers/arena/MPTournamentManager.h"
#include "managers/arena/TournamentEvent.h"
#include "managers/arena/TournamentPlayer.h"
#include "managers/arena/TournamentPool.h"
#include "managers/arena/TournamentRestrictionTag.h"
#include "managers/arena/TournamentRewardTag.h"
#include "managers/beasts/MonsterManager.h"
#include "managers/beasts/MonsterRarityManager.h"
#include "managers/beasts/MonsterRarityTagVO.h"
#include "managers/data/UIManager.h"
#include "managers/network/TimeManager.h"

namespace driftkin {
namespace {

// Both names are keys that getIconFilename passes to UIManager::getImageFilename, not text to
// display. The first serves a player whose alliance has no known mascot, the second a player
// without an alliance.
constexpr char kNoMascotImage[] = "No mascot but alliance";
constexpr char kNoAllianceImage[] = "no alliance icon";
// Six medal counts plus slot 0, which stays unused so that a rarity index, counted from 1, can
// address the list directly.
constexpr std::size_t kMedalSlots = TournamentPlayer::kRarityMedals.size() + 1;

/// Zero and absence both mean none.
int idOrNone(const Value& value) {
    // Ids that may be missing are kept as -1, so an `alliance_id` of 0 becomes -1 and passes the
    // `< 0` test in getIconFilename.
    const int id = value.asInt();
    return id == 0 ? -1 : id;
}

// Each stores the row's value when it differs, and tells whether it did; a key that the row lacks always differs.

bool updateMember(int& field, const Value& row, std::string_view key) {
    // The value is stored even when the key is missing, so a partial row replaces the field with
    // whatever the absent value converts to.
    const int value = row[key].asInt();
    const bool changed = !row.has(key) || field != value;
    field = value;
    return changed;
}

bool updateMember(double& field, const Value& row, std::string_view key) {
    const double value = row[key].asNumber();
    const bool changed = !row.has(key) || field != value;
    field = value;
    return changed;
}

bool updateMember(std::string& field, const Value& row, std::string_view key) {
    std::string value = row[key].asText();
    // The comparison must come before the move below, which leaves `value` unspecified.
    const bool changed = !row.has(key) || field != value;
    field = std::move(value);
    return changed;
}

// For values computed here rather than read under a key. std::exchange stores the new value and
// hands back the old one for the comparison.
bool updateMember(int& field, int value) {
    return std::exchange(field, value) != value;
}

// Ignores case in the name. An unknown rarity gives 0, the same as the default of `m_RarityId`.
int rarityIdOf(const std::string& rarity) {
    const Ref<MonsterRarityTagVO> tag = MonsterRarityManager::getRarityByNameCaseless(rarity);
    return tag ? tag->m_Id : 0;
}

/// Absent or null is collected; otherwise the leading digits of the value.
bool collectedOf(const Value& value) {
    if (value.isNull()) return true;
    if (value.isNumber() || value.isBool()) return value.asNumber() != 0;
    const std::string text = value.asText();
    // Only the digits are inspected and no number is built, so a long run of digits cannot
    // overflow.
    const auto end = std::ranges::find_if_not(text, [](char c) { return c >= '0' && c <= '9'; });
    // One nonzero digit is enough: "12" and "007" count as collected, "0" does not. Text that
    // starts with anything else, such as "true" or "-1", has no leading digits and is not
    // collected.
    return std::ranges::any_of(text.begin(), end, [](char c) { return c != '0'; });
}

Ref<TournamentPoolBattleRecord> battleFrom(const Value& row) {
    const auto battle = make<TournamentPoolBattleRecord>();
    battle->battleId = row["battle_id"].asInt();
    battle->battleTime = row["battleTime"].asNumber();
    battle->poolId = row["pool_id"].asInt();
    battle->attackerId = row["attacker_id"].asInt64();
    battle->defenderId = row["defender_id"].asInt64();
    battle->rankChange = row["rank_change"].asInt();
    battle->attackerChips = row["attacker_chips"].asInt();
    battle->defenderChips = row["defender_chips"].asInt();
    // Only exactly 1 is a victory for the attacker; any other number is a defeat.
    battle->victory = row["victory"].asInt() == 1;
    battle->record = row["record"].asText();
    return battle;
}

// Compares contents, because parseBattles makes new records each time and the same battle is then
// held by different objects.
bool sameBattle(const TournamentPoolBattleRecord& a, const TournamentPoolBattleRecord& b) {
    return a.battleId == b.battleId && a.battleTime == b.battleTime && a.poolId == b.poolId &&
           a.attackerId == b.attackerId && a.defenderId == b.defenderId && a.rankChange == b.rankChange &&
           a.attackerChips == b.attackerChips && a.defenderChips == b.defenderChips && a.victory == b.victory &&
           a.record == b.record;
}

// Negative when `a` goes first, so 5 against 3 gives -1. A 0 tells the caller to try its next
// criterion.
int compareDescending(double a, double b) {
    return a > b ? -1 : (a < b ? 1 : 0);
}

}  // namespace

// ---- Events ----

TournamentEvent::TournamentEvent(const Value& row) {
    // The restriction is read only at construction; `update` leaves it alone, so a later row
    // cannot change it.
    m_RestrictionId = idOrNone(row["restrict_id"]);
    TournamentEvent::update(row);
}

// `|=` evaluates its right side every time. With `||`, the first changed field would keep the
// later ones from being stored.
bool TournamentEvent::update(const Value& row) {
    bool changed = updateMember(m_Id, row, "id");
    changed |= updateMember(m_Rarity, row, "rarity");
    // Derived from `m_Rarity`, so it has to follow the line that stores the new name.
    changed |= updateMember(m_RarityId, rarityIdOf(m_Rarity));
    changed |= updateMember(m_Status, row, "status");
    changed |= updateMember(m_Finish, row, "finished_at");
    changed |= updateMember(m_Start, row, "started_at");
    changed |= updateMember(m_Register, row, "registration_started_at");
    changed |= updateMember(m_Namespace, row, "namespace");
    return changed;
}

bool TournamentEvent::equals(const TournamentEvent& other) const {
    return m_Id == other.m_Id && m_RestrictionId == other.m_RestrictionId && m_Rarity == other.m_Rarity &&
           m_RarityId == other.m_RarityId && m_Status == other.m_Status && m_Finish == other.m_Finish &&
           m_Start == other.m_Start && m_Register == other.m_Register && m_Namespace == other.m_Namespace;
}

// ---- Pools ----

TournamentPool::TournamentPool(const Value& row) : TournamentEvent(row) {
    // The base constructor has already read the fields shared with events. Players are not taken
    // from the row; they arrive through updatePlayer or addPlayer.
    m_PoolId = row["tournamentPoolId"].asInt();
    // Replaces the `id` that the base constructor stored, since a pool goes by its tournament's
    // id.
    m_Id = row["tournamentId"].asInt();
    m_Cup = row["cup"].asInt();
    m_Tier = row["tier"].asInt();
    parseBattles(row["battles"]);
}

bool TournamentPool::update(const Value& row) {
    bool changed = TournamentEvent::update(row);
    changed |= updateMember(m_PoolId, row, "tournamentPoolId");
    // Must come after the base update, which has just written the row's `id` into `m_Id`.
    changed |= updateMember(m_Id, row, "tournamentId");
    changed |= updateMember(m_Cup, row, "cup");
    changed |= updateMember(m_Tier, row, "tier");
    // The battles are read again on each update but have no part in the returned value.
    parseBattles(row["battles"]);
    return changed;
}

// For a known player, refreshes only the counts and medals; name, level, icon and `m_Collected`
// keep the values of the row that created the entry. An unknown player is added, and the result is
// then false.
bool TournamentPool::updatePlayer(const Value& row) {
    const std::int64_t id = row["player_id"].asInt64();
    bool matched = false;
    bool changed = false;
    for (const Ref<TournamentPlayer>& player : m_Players) {
        // The loop goes on after a match, so if an id occurs twice, both entries are updated.
        if (player->m_PlayerId != id) continue;
        matched = true;
        changed |= updateMember(player->m_Tokens, row, "token");
        changed |= updateMember(player->m_Wins, row, "wins");
        changed |= updateMember(player->m_Losses, row, "losses");
        changed |= updateMember(player->m_Attacks, row, "attacks");
        changed |= player->parseMedals(row);
    }
    if (!matched) addPlayer(*make<TournamentPlayer>(row));
    return changed;
}

// Keeps a reference to the given object, not a copy, and does not look for an existing entry with
// the same id. The player's own entry is also held in `m_Player`, so both lead to one object.
void TournamentPool::addPlayer(TournamentPlayer& player) {
    m_Players.emplace_back(&player);
    // The player finds its pool again by this id in getMedals and getPlace. `m_PoolId` must
    // therefore be set before players are added.
    player.setPoolId(m_PoolId);
    if (player.m_PlayerId == Globals::playerID) m_Player = &player;
}

// Orders by tokens, then by wins minus losses, then by medals for the pool's rarity. With 30
// tokens each, a record of 5 to 2 (net 3) comes before 6 to 4 (net 2). The sort is stable, so
// complete ties keep their present order.
void TournamentPool::sort() {
    std::ranges::stable_sort(m_Players, [this](const Ref<TournamentPlayer>& a, const Ref<TournamentPlayer>& b) {
        if (const int byTokens = compareDescending(a->m_Tokens, b->m_Tokens)) return byTokens < 0;
        if (const int byRecord = compareDescending(a->m_Wins - a->m_Losses, b->m_Wins - b->m_Losses))
            return byRecord < 0;
        return compareDescending(a->getMedalsForEvent(*this), b->getMedalsForEvent(*this)) < 0;
    });
}

// Returns the live list, not a copy. Adding a player can invalidate iterators into it, and another
// call that sorts can reorder it.
const std::vector<Ref<TournamentPlayer>>& TournamentPool::getPlayers() {
    sort();
    return m_Players;
}

// Null when nobody in the pool has this id. It does not sort, which lets it be const.
Ref<TournamentPlayer> TournamentPool::getPlayer(std::int64_t id) const {
    const auto found = std::ranges::find_if(m_Players, [id](const auto& player) { return player->m_PlayerId == id; });
    return found == m_Players.end() ? nullptr : *found;
}

int TournamentPool::getPlace(const TournamentPlayer& player) {
    sort();
    // Matches the object itself, not the player id: another object for the same person, such as a
    // leaderboard row, gets 0. An entry at index 2 gets place 3.
    const auto found = std::ranges::find_if(m_Players, [&player](const auto& entry) { return entry.get() == &player; });
    return found == m_Players.end() ? 0 : static_cast<int>(found - m_Players.begin()) + 1;
}

// Rebuilds the records from scratch, but adds to the unseen count, which only resetBattleLog
// returns to 0.
void TournamentPool::parseBattles(const Value& rows) {
    m_BattleRecords.clear();
    // NaN marks a pool that has not read battles yet. Every comparison with NaN is false, so
    // without a starting time no battle would ever count as unseen.
    if (std::isnan(m_LastViewTime)) m_LastViewTime = Globals::m_LastActiveTime;
    for (const Value& row : rows.list()) {
        m_BattleRecords.push_back(battleFrom(row));
        // Counts battles that someone else started and that ended after the last reading. If that
        // was at 1000, a foreign attack finished at 1100 counts, while one finished at 900 or the
        // player's own does not.
        if (row["attacker_id"].asInt64() != Globals::playerID && row["finished_at"].asNumber() > m_LastViewTime)
            ++m_UnseenReplaysCount;
    }
    // Moved only after the loop, which still needs the old time. From here on, a battle that is
    // sent again with the same finish time is not counted twice.
    m_LastViewTime = TimeManager::getServerTime();
}

// Marks the battles as seen without removing them from `m_BattleRecords`. Moving the time keeps
// the next parseBattles from counting them anew.
void TournamentPool::resetBattleLog() {
    m_UnseenReplaysCount = 0;
    m_LastViewTime = TimeManager::getServerTime();
}

// A plain event never equals a pool, even with the same event fields. `m_LastViewTime` is left out
// of the comparison; it moves forward with each reading of the battles.
bool TournamentPool::equals(const TournamentEvent& other) const {
    const auto* pool = dynamic_cast<const TournamentPool*>(&other);
    if (!pool || pool->m_Players.size() != m_Players.size()) return false;
    if (m_PoolId != pool->m_PoolId || m_Cup != pool->m_Cup || m_Tier != pool->m_Tier ||
        m_UnseenReplaysCount != pool->m_UnseenReplaysCount)
        return false;
    // The first test catches the case where just one side has its own player, so the second may
    // dereference both.
    if (!m_Player != !pool->m_Player || (m_Player && !m_Player->equals(*pool->m_Player))) return false;
    // The sizes were compared above, so the index is valid on both sides. Entries are compared by
    // position: the same players in another order make the pools differ.
    for (std::size_t i = 0; i < m_Players.size(); ++i)
        if (!m_Players[i]->equals(*pool->m_Players[i])) return false;
    if (m_BattleRecords.size() != pool->m_BattleRecords.size()) return false;
    for (std::size_t i = 0; i < m_BattleRecords.size(); ++i)
        if (!sameBattle(*m_BattleRecords[i], *pool->m_BattleRecords[i])) return false;
    return TournamentEvent::equals(other);
}

// ---- Players ----

TournamentPlayer::TournamentPlayer(const Value& row) : m_TournamentMedals(kMedalSlots) {
    // The medal list already has its seven zeroed slots here. `m_PoolId` is not in the row and
    // stays 0 until addPlayer sets it.
    m_PlayerId = row["player_id"].asInt64();
    m_PlayerLevel = row["level"].asInt();
    m_PlayerName = row["username"].asText();
    m_AllianceName = row["alliance_name"].asText();
    m_AllianceId = idOrNone(row["alliance_id"]);
    m_IconId = idOrNone(row["icon_id"]);
    m_IconEvoId = idOrNone(row["icon_evo_id"]);
    m_IconSkinId = idOrNone(row["iconSkinId"]);
    m_PlayerTitle = idOrNone(row["playerTitle"]);
    m_Tokens = row["token"].asInt();
    m_Attacks = row["attacks"].asInt();
    m_Wins = row["wins"].asInt();
    m_Losses = row["losses"].asInt();
    m_Collected = collectedOf(row["collected"]);
    parseMedals(row);
}

bool TournamentPlayer::parseMedals(const Value& row) {
    // The loop below writes up to index 6, so a shorter list has to grow to seven slots first.
    if (m_TournamentMedals.size() < kMedalSlots) m_TournamentMedals.resize(kMedalSlots);
    bool changed = false;
    // The names start at 0 and the slots at 1: `commonMedals` goes to slot 1 and `legendaryMedals`
    // to slot 6.
    for (std::size_t i = 0; i < kRarityMedals.size(); ++i)
        changed |= updateMember(m_TournamentMedals[i + 1], row, kRarityMedals[i]);
    return changed;
}

// Includes `m_PoolId`, so a player made from a row differs from the same player once added to a
// pool.
bool TournamentPlayer::equals(const TournamentPlayer& other) const {
    return m_PlayerId == other.m_PlayerId && m_PlayerLevel == other.m_PlayerLevel &&
           m_PlayerName == other.m_PlayerName && m_AllianceName == other.m_AllianceName &&
           m_AllianceId == other.m_AllianceId && m_IconId == other.m_IconId && m_IconEvoId == other.m_IconEvoId &&
           m_IconSkinId == other.m_IconSkinId && m_PlayerTitle == other.m_PlayerTitle && m_Tokens == other.m_Tokens &&
           m_Attacks == other.m_Attacks && m_Wins == other.m_Wins && m_Losses == other.m_Losses &&
           m_Collected == other.m_Collected && m_PoolId == other.m_PoolId &&
           m_TournamentMedals == other.m_TournamentMedals;
}

int TournamentPlayer::getMedalsForRarity(int rarityId) const {
    const int index = MonsterRarityManager::getRarityIndex(rarityId);
    // Index 0 is the unused slot, and anything outside the list gives 0 medals. std::ssize is
    // signed, which keeps the comparison with an int free of unsigned conversion.
    return index > 0 && index < std::ssize(m_TournamentMedals) ? m_TournamentMedals[index] : 0;
}

int TournamentPlayer::getMedalsForEvent(const TournamentEvent& event) const {
    return getMedalsForRarity(event.m_RarityId);
}

// A pool id of 0 means none. A pool that getPool cannot find also gives 0, so 0 does not prove
// that the player has no medals.
int TournamentPlayer::getMedals() const {
    const Ref<TournamentPool> pool = m_PoolId != 0 ? MPTournamentManager::getPool(m_PoolId) : nullptr;
    return pool ? getMedalsForEvent(*pool) : 0;
}

// Const for the player, yet it makes the pool sort its list, so avoid calling it while iterating
// over `m_Players`. The result is 0 when the pool exists but does not hold this very object.
int TournamentPlayer::getPlace() const {
    const Ref<TournamentPool> pool = m_PoolId != 0 ? MPTournamentManager::getPool(m_PoolId) : nullptr;
    return pool ? pool->getPlace(*this) : -1;
}

// The count belongs to the pool, so all of its participants report the same number.
int TournamentPlayer::getUnseenReplaysCount() const {
    const Ref<TournamentPool> pool = MPTournamentManager::getPool(m_PoolId);
    return pool ? pool->m_UnseenReplaysCount : 0;
}

std::string TournamentPlayer::getIconFilename() const {
    // The alliance is tested first: without one, `m_IconId` is ignored even if the row carried it.
    if (m_AllianceId < 0) return UIManager::getImageFilename(kNoAllianceImage);
    const Ref<MonsterTag> mascot = MonsterManager::getTagByID(m_IconId);
    if (!mascot) return UIManager::getImageFilename(kNoMascotImage);
    // A negative skin index is raised to 0, so the portrait falls back to the first skin.
    return mascot->getHudFilenamePortrait(m_IconEvoId, std::max(0, mascot->getSkinIndex(m_IconSkinId)));
}

// ---- Rewards ----

const TournamentRewardTag::RewardsByTier& TournamentRewardTag::getPlaceRewards(int place) const {
    // Returns a reference into this tag, so the tag must outlive its use. Any place other than the
    // three named ones gets the default rewards.
    switch (place) {
        case kFirst: return m_First;
        case kSecond: return m_Second;
        case kThird: return m_Third;
        default: return m_Default;
    }
}

// ---- Member tables ----

void TournamentEvent::describe(Members<TournamentEvent>& m) {
    // Each text is paired with a member by hand, so renaming a member in C++ leaves its text as it
    // was. A new field has to be added here as well as in `equals`.
    m.field("m_Id", &TournamentEvent::m_Id)
        .field("m_RestrictionId", &TournamentEvent::m_RestrictionId)
        .field("m_Rarity", &TournamentEvent::m_Rarity)
        .field("m_RarityId", &TournamentEvent::m_RarityId)
        .field("m_Status", &TournamentEvent::m_Status)
        .field("m_Finish", &TournamentEvent::m_Finish)
        .field("m_Start", &TournamentEvent::m_Start)
        .field("m_Register", &TournamentEvent::m_Register)
        .field("m_Namespace", &TournamentEvent::m_Namespace);
}

void TournamentPoolBattleRecord::describe(Members<TournamentPoolBattleRecord>& m) {
    m.field("battleId", &TournamentPoolBattleRecord::battleId)
        .field("battleTime", &TournamentPoolBattleRecord::battleTime)
        .field("poolId", &TournamentPoolBattleRecord::poolId)
        .field("attackerId", &TournamentPoolBattleRecord::attackerId)
        .field("defenderId", &TournamentPoolBattleRecord::defenderId)
        .field("rankChange", &TournamentPoolBattleRecord::rankChange)
        .field("attackerChips", &TournamentPoolBattleRecord::attackerChips)
        .field("defenderChips", &TournamentPoolBattleRecord::defenderChips)
        .field("victory", &TournamentPoolBattleRecord::victory)
        .field("record", &TournamentPoolBattleRecord::record);
}

// The event's members come in through `include`, so they are not repeated. `m_Player` normally
// refers to an entry that is also in `m_Players`.
void TournamentPool::describe(Members<TournamentPool>& m) {
    m.include<TournamentEvent>()
        .field("m_PoolId", &TournamentPool::m_PoolId)
        .field("m_Cup", &TournamentPool::m_Cup)
        .field("m_Tier", &TournamentPool::m_Tier)
        .field("m_BattleRecords", &TournamentPool::m_BattleRecords)
        .field("m_UnseenReplaysCount", &TournamentPool::m_UnseenReplaysCount)
        .field("m_LastViewTime", &TournamentPool::m_LastViewTime)
        .field("m_Players", &TournamentPool::m_Players)
        .field("m_Player", &TournamentPool::m_Player);
}

// Beyond the stored fields, the getters offer values worked out at the time of the call. Medals,
// place and unseen replays go through the pool that `m_PoolId` names, so they follow its current
// state.
void TournamentPlayer::describe(Members<TournamentPlayer>& m) {
    m.field("m_PlayerId", &TournamentPlayer::m_PlayerId)
        .field("m_PlayerLevel", &TournamentPlayer::m_PlayerLevel)
        .field("m_PlayerName", &TournamentPlayer::m_PlayerName)
        .field("m_AllianceName", &TournamentPlayer::m_AllianceName)
        .field("m_AllianceId", &TournamentPlayer::m_AllianceId)
        .field("m_IconId", &TournamentPlayer::m_IconId)
        .field("m_IconEvoId", &TournamentPlayer::m_IconEvoId)
        .field("m_IconSkinId", &TournamentPlayer::m_IconSkinId)
        .field("m_PlayerTitle", &TournamentPlayer::m_PlayerTitle)
        .field("m_Tokens", &TournamentPlayer::m_Tokens)
        .field("m_Attacks", &TournamentPlayer::m_Attacks)
        .field("m_Wins", &TournamentPlayer::m_Wins)
        .field("m_Losses", &TournamentPlayer::m_Losses)
        .field("m_Collected", &TournamentPlayer::m_Collected)
        .field("m_PoolId", &TournamentPlayer::m_PoolId)
        .field("m_TournamentMedals", &TournamentPlayer::m_TournamentMedals)
        .getter("getTokens", &TournamentPlayer::getTokens)
        .getter("getAttacks", &TournamentPlayer::getAttacks)
        .getter("getWins", &TournamentPlayer::getWins)
        .getter("getLosses", &TournamentPlayer::getLosses)
        .getter("getName", &TournamentPlayer::getName)
        .getter("getLevel", &TournamentPlayer::getLevel)
        .getter("getCollected", &TournamentPlayer::getCollected)
        .getter("getMedals", &TournamentPlayer::getMedals)
        .getter("getPlace", &TournamentPlayer::getPlace)
        .getter("getUnseenReplaysCount", &TournamentPlayer::getUnseenReplaysCount)
        .getter("getIconFilename", &TournamentPlayer::getIconFilename);
}

void TournamentRestrictionTag::describe(Members<TournamentRestrictionTag>& m) {
    m.field("m_Id", &TournamentRestrictionTag::m_Id)
        .field("m_Name", &TournamentRestrictionTag::m_Name)
        .field("m_Desc", &TournamentRestrictionTag::m_Desc)
        .field("m_MaxParty", &TournamentRestrictionTag::m_MaxParty)
        .field("m_TwoOfThree", &TournamentRestrictionTag::m_TwoOfThree)
        .field("m_SpecificElements", &TournamentRestrictionTag::m_SpecificElements)
        .field("m_SpecificPets", &TournamentRestrictionTag::m_SpecificPets)
        .field("m_Error", &TournamentRestrictionTag::m_Error);
}

// Holds the three place rewards and the default from which getPlaceRewards chooses.
void TournamentRewardTag::describe(Members<TournamentRewardTag>& m) {
    m.field("m_Id", &TournamentRewardTag::m_Id)
        .field("m_Name", &TournamentRewardTag::m_Name)
        .field("m_Cup", &TournamentRewardTag::m_Cup)
        .field("m_First", &TournamentRewardTag::m_First)
        .field("m_Second", &TournamentRewardTag::m_Second)
        .field("m_Third", &TournamentRewardTag::m_Third)
        .field("m_Default", &TournamentRewardTag::m_Default);
}

}  // namespace driftkin
