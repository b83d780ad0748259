/*
 * Looks up player records on the server in batches and caches them by player id. Lookups wait in
 * s_Pending until sendPending(), registered as a pre-transaction callback, puts their ids into one
 * request. The reply first updates the cache, and the waiting callbacks are then served from it.
 * Records parsed through playerInfosFromArray() or playerInfoFromObject() for other callers land
 * in the same cache. The rest orders players for rankings and picks an alliance's icon.
 */
#include "managers/social/PlayerInfoManager.h"

#include "engine/tags/MonsterTag.h"
#include "managers/alliances/AllianceConstants.h"
#include "managers/beasts/MonsterManager.h"
#include "managers/data/LocalizationManager.h"
#include "managers/data/UIManager.h"
#include "managers/network/TimeManager.h"
#include "managers/network/TransactionManager.h"
#include "managers/social/PlayerInfoVO.h"

namespace driftkin {
namespace {

constexpr char kGetPlayerInfos[] = "getPlayerInfos";
constexpr char kNoNameKey[] = "no_name";
constexpr int kNoAlliance = -1;
constexpr int kNoTitle = -1;
constexpr char kNoMascotImage[] = "No mascot but alliance";
constexpr char kNoAllianceImage[] = "no alliance icon";

/// One lookup that waits for the next batch, or for the reply to it.
struct InfoTransaction {
    Callback<void(const PlayerInfoManager::PlayerInfos&)> m_Callback;
    std::vector<std::int64_t> m_Ids;
    bool m_SingleId = true;
    // Tells lookups whose ids have gone out from those queued since, which a reply must not answer
    // yet.
    bool m_TransactionSent = false;
};

std::map<std::int64_t, Ref<PlayerInfoVO>> s_Cache;
std::vector<InfoTransaction> s_Pending;

// Ranks from kAllianceRankLeft upwards do not count as membership, so the order of the rank
// constants matters.
bool isMemberRank(int rank) {
    return rank < AllianceConstants::kAllianceRankLeft;
}

// A missing, empty or zero title becomes kNoTitle; the text is tested first so that an empty
// string is not read as a number.
int titleOf(const Value& object) {
    const Value title = object["playerTitle"];
    const int index = title.isNull() || title.asText().empty() ? 0 : title.asInt();
    return index == 0 ? kNoTitle : index;
}

void onPlayerInfos(const Value& reply);

void sendPending() {
    std::vector<std::int64_t> ids;
    for (InfoTransaction& lookup : s_Pending) {
        lookup.m_TransactionSent = true;
        // Lookups for 5, 7 and for 7, 9 send 5, 7, 9, each id once.
        for (const std::int64_t id : lookup.m_Ids)
            if (std::ranges::find(ids, id) == ids.end()) ids.push_back(id);
    }
    TransactionManager::queue(kGetPlayerInfos, &onPlayerInfos, ValueList(ids.begin(), ids.end()));
}

void queueLookup(InfoTransaction lookup) {
    // Only the first waiting lookup registers the callback; later ones join its batch.
    // onPlayerInfos() removes it when nothing is left waiting.
    if (s_Pending.empty()) TransactionManager::addPreTransactionCallback(&sendPending);
    s_Pending.push_back(std::move(lookup));
}

/// The cached records of the ids, up to the first that has none.
PlayerInfoManager::PlayerInfos cachedUpToGap(const std::vector<std::int64_t>& ids) {
    PlayerInfoManager::PlayerInfos infos;
    for (const std::int64_t id : ids) {
        const auto found = s_Cache.find(id);
        if (found == s_Cache.end()) break;
        infos.push_back(found->second);
    }
    return infos;
}

void onPlayerInfos(const Value& reply) {
    // A reply without a second element updates nothing, but the lookups are still answered with
    // what the cache holds.
    if (reply.size() > 1) PlayerInfoManager::playerInfosFromArray(reply[1]);
    std::vector<InfoTransaction> answered;
    // Answered lookups leave s_Pending before any callback runs, because a callback may queue
    // another lookup and so change the vector.
    std::erase_if(s_Pending, [&answered](InfoTransaction& lookup) {
        if (!lookup.m_TransactionSent) return false;
        answered.push_back(std::move(lookup));
        return true;
    });
    for (const InfoTransaction& lookup : answered) {
        if (lookup.m_Callback) lookup.m_Callback(cachedUpToGap(lookup.m_Ids));
    }
    // Checked after the callbacks, so that a lookup queued by one of them keeps the registration
    // it needs.
    if (s_Pending.empty()) TransactionManager::removePreTransactionCallback(&sendPending);
}

// Puts the larger value first: 10 against 30 gives 1. NaN would give -1 both ways round and break
// the sort, so values have to be free of it.
int compareDescending(double x, double y) {
    if (x < y) return 1;
    return x == y ? 0 : -1;
}

}  // namespace

// A fresh record is returned and also passed to the callback before the return. Otherwise the
// result is null, even for an outdated record, and the callback runs when the reply comes. If
// kTimeUntilRefresh were 60, a record stamped 1000 would be fresh up to 1059 and fetched again
// from 1060.
Ref<PlayerInfoVO> PlayerInfoManager::getCachedPlayerInfo(std::int64_t id, InfoCallback callback) {
    const auto found = s_Cache.find(id);
    if (found != s_Cache.end() && found->second->m_Timestamp + kTimeUntilRefresh > TimeManager::getServerTime()) {
        if (callback) callback(found->second);
        return found->second;
    }
    getPlayerInfo(id, std::move(callback));
    return nullptr;
}

void PlayerInfoManager::getPlayerInfo(std::int64_t id, InfoCallback callback) {
    queueLookup({.m_Callback =
                     [callback = std::move(callback)](const PlayerInfos& infos) {
                         // The callback gets null when the cache has no record of the id even
                         // after the reply.
                         if (callback) callback(infos.empty() ? nullptr : infos.front());
                     },
                 .m_Ids = {id}});
}

void PlayerInfoManager::getPlayerInfos(const std::vector<std::int64_t>& ids,
                                       Callback<void(const PlayerInfos&)> callback) {
    // The callback may get fewer records than there are ids; see cachedUpToGap().
    queueLookup({.m_Callback = std::move(callback), .m_Ids = ids, .m_SingleId = false});
}

void PlayerInfoManager::setCachedName(std::int64_t id, const std::string& name) {
    // Does nothing for a player who is not cached, and leaves the timestamp alone, so the record
    // is refreshed no later than before.
    if (const auto found = s_Cache.find(id); found != s_Cache.end()) found->second->m_Name = name;
}

PlayerInfoManager::PlayerInfos PlayerInfoManager::playerInfosFromArray(const Value& objects) {
    PlayerInfos infos;
    for (const Value& object : objects.list())
        if (Ref<PlayerInfoVO> info = playerInfoFromObject(object)) infos.push_back(std::move(info));
    return infos;
}

Ref<PlayerInfoVO> PlayerInfoManager::playerInfoFromObject(const Value& object) {
    const std::int64_t id = object.has("player_id") ? object["player_id"].asInt64() : -1;
    // Refused before the cache is touched, since s_Cache[id] below would create an entry.
    if (id <= 0) return nullptr;
    // A known player's record is updated in place, so everyone who holds a Ref to it sees the new
    // values.
    Ref<PlayerInfoVO>& info = s_Cache[id];
    if (!info) info = make<PlayerInfoVO>(id);
    info->m_Name = object.has("username") ? object["username"].asText() : LocalizationManager::msg(kNoNameKey);
    info->m_PlayerTitle = titleOf(object);
    info->m_Medals = object["medals"].asInt();
    info->m_Level = object["level"].asInt();
    info->m_TotalLunarJacked = object["lunarJacked"].asNumber();
    // Keeps NaN away from compareDescending().
    if (std::isnan(info->m_TotalLunarJacked)) info->m_TotalLunarJacked = 0;
    info->m_AllianceId =
        object.has("alliance_id") && !object["alliance_id"].isNull() ? object["alliance_id"].asInt() : kNoAlliance;
    if (info->m_AllianceId >= 0) {
        info->m_AllianceRank =
            object.has("alliance_rank") ? object["alliance_rank"].asInt() : AllianceConstants::kAllianceRankRejected;
        // Name and icon are written for members only. In other cases a cached record keeps its
        // earlier ones, so check m_AllianceId before using them.
        if (isMemberRank(info->m_AllianceRank)) {
            info->m_AllianceName = object["alliance_name"].asText();
            info->m_AllianceIconId = object["icon_id"].asInt();
            info->m_AllianceIconEvo = object["icon_evo_id"].asInt();
            info->m_AllianceIconSkin = object["iconSkinId"].asInt();
        } else {
            info->m_AllianceId = kNoAlliance;
        }
    } else {
        info->m_AllianceRank = AllianceConstants::kAllianceRankRejected;
    }
    info->m_Timestamp = TimeManager::getServerTime();
    return info;
}

int PlayerInfoManager::playerInfoSortByMedals(const PlayerInfoVO& x, const PlayerInfoVO& y) {
    return compareDescending(x.m_Medals, y.m_Medals);
}

int PlayerInfoManager::playerInfoSortByLunarJacked(const PlayerInfoVO& x, const PlayerInfoVO& y) {
    return compareDescending(x.m_TotalLunarJacked, y.m_TotalLunarJacked);
}

std::string PlayerInfoVO::getIconFilename() const {
    // Tested first because the icon fields mean nothing without a current membership.
    if (m_AllianceId <= 0 || !isMemberRank(m_AllianceRank)) return UIManager::getImageFilename(kNoAllianceImage);
    const Ref<MonsterTag> mascot = MonsterManager::getTagByID(m_AllianceIconId);
    if (!mascot) return UIManager::getImageFilename(kNoMascotImage);
    // A negative skin index is raised to 0, the first skin.
    return mascot->getHudFilenamePortrait(m_AllianceIconEvo, std::max(0, mascot->getSkinIndex(m_AllianceIconSkin)));
}

void PlayerInfoVO::describe(Members<PlayerInfoVO>& m) {
    m.field("m_Level", &PlayerInfoVO::m_Level)
        .field("m_Id", &PlayerInfoVO::m_Id)
        .field("m_Name", &PlayerInfoVO::m_Name)
        .field("m_PlayerTitle", &PlayerInfoVO::m_PlayerTitle)
        .field("m_Medals", &PlayerInfoVO::m_Medals)
        .field("m_TotalLunarJacked", &PlayerInfoVO::m_TotalLunarJacked)
        .field("m_AllianceId", &PlayerInfoVO::m_AllianceId)
        .field("m_AllianceName", &PlayerInfoVO::m_AllianceName)
        .field("m_AllianceRank", &PlayerInfoVO::m_AllianceRank)
        .field("m_AllianceIconId", &PlayerInfoVO::m_AllianceIconId)
        .field("m_AllianceIconEvo", &PlayerInfoVO::m_AllianceIconEvo)
        .field("m_AllianceIconSkin", &PlayerInfoVO::m_AllianceIconSkin)
        .field("m_FriendSource", &PlayerInfoVO::m_FriendSource)
        .field("m_Timestamp", &PlayerInfoVO::m_Timestamp)
        .getter("getIconFilename", &PlayerInfoVO::getIconFilename);
}

}  // namespace driftkin
