// The log of the battles fought against the player, the defences that it settles, and battle records by id with
// their players' public information.

#include "engine/events/CustomEvent.h"
#include "game/Debug.h"
#include "game/Globals.h"
#include "game/player/Player.h"
#include "game/screen/Game.h"
#include "managers/network/TimeManager.h"
#include "managers/network/TransactionManager.h"
#include "managers/raids/BattleLogRecordVO.h"
#include "managers/raids/PvpManager.h"
#include "managers/saves/SaveDataManager.h"
#include "managers/social/PlayerInfoManager.h"
#include "managers/social/PlayerInfoVO.h"
#include "wire/Medals.h"
#include "wire/RaidTime.h"

#include <vector>

namespace driftkin {
namespace {

constexpr char kGetBattleLog[] = "getBattleLog";
constexpr char kGetBattleRecords[] = "getBattleRecords";

/// Record requests that wait for the next batch, or for the reply to it.
struct RecordTransaction {
    Callback<void(const PvpManager::Records&)> m_Callback;
    std::vector<int> m_Ids;
    bool m_SingleId = false;
    bool m_TransactionSent = false;
};

std::vector<RecordTransaction> s_RecordRequests;

/// Rows whose players' public information is being looked up; one lookup runs at a time.
struct InfoLookup {
    PvpManager::Records records;
    Callback<void()> callback;
};

std::deque<InfoLookup> s_InfoLookups;

// ---- Records by id ----

void onBattleRecords(const Value& reply);

void sendRecordRequests() {
    std::vector<int> ids;
    for (RecordTransaction& request : s_RecordRequests) {
        request.m_TransactionSent = true;
        for (const int id : request.m_Ids)
            if (std::ranges::find(ids, id) == ids.end()) ids.push_back(id);
    }
    TransactionManager::queue(kGetBattleRecords, &onBattleRecords, ValueList(ids.begin(), ids.end()));
}

void queueRecordRequest(RecordTransaction request) {
    if (s_RecordRequests.empty()) TransactionManager::addPreTransactionCallback(&sendRecordRequests);
    s_RecordRequests.push_back(std::move(request));
}

PvpManager::Records resultFor(const RecordTransaction& request, const PvpManager::Records& records) {
    PvpManager::Records result;
    for (const int id : request.m_Ids) {
        const auto found = std::ranges::find_if(records, [id](const auto& record) { return record->m_Id == id; });
        if (found != records.end()) result.push_back(*found);
    }
    return result;
}

void onBattleRecords(const Value& reply) {
    const PvpManager::Records records = PvpManager::recordsFromArray(reply[1]);
    std::vector<RecordTransaction> answered;
    std::erase_if(s_RecordRequests, [&answered](RecordTransaction& request) {
        if (!request.m_TransactionSent) return false;
        answered.push_back(std::move(request));
        return true;
    });
    if (s_RecordRequests.empty()) TransactionManager::removePreTransactionCallback(&sendRecordRequests);
    for (const RecordTransaction& request : answered) {
        if (request.m_Callback) request.m_Callback(resultFor(request, records));
    }
}

// ---- The battle log ----

/// What names the settlement of a defence among the changes that ride inside the uploads, until one of them is stored
/// or the server refuses it (see `SaveDataManager::reportChange`).
std::string defenceKey(int battleId) {
    return fmt::format("defence {}", battleId);
}

/// The server settled nothing by the settlement of that battle: the raid's attacker reported it first, another device
/// of the player's settled it, or it may still go on. Nothing of the upload was stored, and the medals that the game
/// added for the defence are taken back by their amount; what else the upload held goes up again.
void onDefenceSettlementRefused(int battleId, const std::string& why, const SaveDataManager::NotedChanges& gain) {
    Debug::log(fmt::format("PvpManager: the server settled no defence by battle {} ({}); its medals are taken back",
                           battleId, why));
    SaveDataManager::takeBack(gain);
}

/// A battle that its attacker never reported counts as a defence that the player won, once the server takes it so:
/// until the longest raid has had its time the attacker's report may still come, and the battle waits for a later load
/// of the log. The medals go into the player's save at once, and the settlement rides inside the uploads that hold
/// them, so that the server counts the defence exactly when it stores them, whichever batch a kill or a refusal takes.
/// A log that comes while no save of the player's is loaded to hold them has the server settle the defence on its own
/// and credit them to the stored save, which the next load brings.
void finalizeUnreportedDefence(const BattleLogRecordVO& record) {
    if (TimeManager::getServerTime() < record.m_AttackTime + raids::kLongestRaidSeconds) return;
    const Ref<Player> player = Player::player;
    if (!player || !player->m_PlayerDataLoaded || player->playerID != Globals::playerID) {
        return PvpManager::finalizeBattle(record.m_DefenderId, record.m_Id, 0, 0, nullptr);
    }
    if (SaveDataManager::awaitsReportOf(defenceKey(record.m_Id))) return;
    const int gain = PvpManager::getRankChange(record.m_DefenderMedals, record.m_AttackerMedals, true);
    const std::int64_t playerId = player->playerID;
    ValueMap settlement{
        {"defenderId", record.m_DefenderId}, {"battleId", record.m_Id}, {"starRating", 0}, {"lunarStolen", 0}};
    SaveDataManager::reportChange(
        defenceKey(record.m_Id),
        [playerId, gain] {
            if (Player::player && Player::player->playerID == playerId) Player::player->adjustMedals(gain);
        },
        listOf(std::move(settlement)),
        [battleId = record.m_Id](const std::string&, const std::string& why,
                                 const SaveDataManager::NotedChanges& noted) {
            onDefenceSettlementRefused(battleId, why, noted);
        });
}

void onBattleLog(const Value& reply) {
    if (reply[1].isList()) {
        PvpManager::Records records = PvpManager::recordsFromArray(reply[1]);
        for (const Ref<BattleLogRecordVO>& record : records)
            if (!record->m_Finalized) finalizeUnreportedDefence(*record);
        std::ranges::stable_sort(
            records, [](const auto& x, const auto& y) { return PvpManager::sortRecordsByDate(*x, *y) < 0; });
        PvpManager::s_BattleLog = std::move(records);
    }
    if (const Ref<Game> game = Game::getInstance())
        game->dispatchEvent(CustomEvent(Game::kEventBattleLogUpdateComplete));
}

// ---- Public information of log rows ----

void startInfoLookup();

void onInfoLookup(const PlayerInfoManager::PlayerInfos& infos) {
    const auto infoOf = [&infos](std::int64_t id) -> Ref<PlayerInfoVO> {
        const auto found = std::ranges::find_if(infos, [id](const auto& info) { return info && info->m_Id == id; });
        return found == infos.end() ? nullptr : *found;
    };
    InfoLookup lookup = std::move(s_InfoLookups.front());
    s_InfoLookups.pop_front();
    for (const Ref<BattleLogRecordVO>& record : lookup.records) {
        if (!record->m_AttackerPlayerInfo) record->m_AttackerPlayerInfo = infoOf(record->m_AttackerId);
        if (!record->m_DefenderPlayerInfo) record->m_DefenderPlayerInfo = infoOf(record->m_DefenderId);
    }
    if (lookup.callback) lookup.callback();
    startInfoLookup();
}

std::vector<std::int64_t> missingInfoIds(const PvpManager::Records& records) {
    std::vector<std::int64_t> ids;
    const auto add = [&ids](std::int64_t id) {
        if (std::ranges::find(ids, id) == ids.end()) ids.push_back(id);
    };
    for (const Ref<BattleLogRecordVO>& record : records) {
        if (!record->m_AttackerPlayerInfo) add(record->m_AttackerId);
        if (!record->m_DefenderPlayerInfo) add(record->m_DefenderId);
    }
    return ids;
}

/// Serves the lookups in the order they were asked for; those with nothing missing are answered at once.
void startInfoLookup() {
    while (!s_InfoLookups.empty()) {
        const std::vector<std::int64_t> ids = missingInfoIds(s_InfoLookups.front().records);
        if (!ids.empty()) return PlayerInfoManager::getPlayerInfos(ids, &onInfoLookup);
        InfoLookup lookup = std::move(s_InfoLookups.front());
        s_InfoLookups.pop_front();
        if (lookup.callback) lookup.callback();
    }
}

}  // namespace

// ---- The battle log ----

void PvpManager::loadBattleLog() {
    TransactionManager::queue(kGetBattleLog, &onBattleLog);
}

void PvpManager::getBattleLog(Callback<void(const Value& reply)> callback) {
    TransactionManager::queue(kGetBattleLog, std::move(callback));
}

void PvpManager::getRecord(int id, Callback<void(const Ref<BattleLogRecordVO>&)> callback) {
    queueRecordRequest({.m_Callback =
                            [callback = std::move(callback)](const Records& records) {
                                if (callback) callback(records.empty() ? nullptr : records.front());
                            },
                        .m_Ids = {id},
                        .m_SingleId = true});
}

void PvpManager::getRecords(const std::vector<int>& ids, Callback<void(const Records&)> callback) {
    queueRecordRequest({.m_Callback = std::move(callback), .m_Ids = ids});
}

PvpManager::Records PvpManager::recordsFromArray(const Value& rows) {
    Records records;
    for (const Value& row : rows.list())
        if (Ref<BattleLogRecordVO> record = recordFromObject(row)) records.push_back(std::move(record));
    return records;
}

Ref<BattleLogRecordVO> PvpManager::recordFromObject(const Value& row) {
    const int id = row.has("battleId") ? row["battleId"].asInt() : -1;
    if (id <= 0) return nullptr;
    const auto record = make<BattleLogRecordVO>();
    record->m_Id = id;
    record->m_Type = row.has("battleType") ? row["battleType"].asInt() : kBattleTypePvp;
    record->m_AttackerId = row["attackerId"].asInt64();
    record->m_AttackerMedals = row["attackerMedals"].asInt();
    record->m_DefenderId = row["defenderId"].asInt64();
    record->m_DefenderMedals = row["defenderMedals"].asInt();
    record->m_StarRating = row["starRating"].asUint();
    record->m_AttackTime = row["battleTime"].asInt();
    record->m_LunarStolen = row["lunarStolen"].asInt();
    record->m_LunarBonus = row["lunarBonus"].asInt();
    record->m_AttackRecord = row["record"].asText();
    record->m_Finalized = row["finalized"].asNumber() == 1;
    return record;
}

PvpManager::Records PvpManager::getBattleRecordsAfterTime(int time) {
    Records records;
    for (const Ref<BattleLogRecordVO>& record : s_BattleLog)
        if (record->m_AttackTime > time) records.push_back(record);
    return records;
}

void PvpManager::loadReplayPlayerInfo(const Records& records, Callback<void()> callback) {
    s_InfoLookups.push_back({records, std::move(callback)});
    if (s_InfoLookups.size() == 1) startInfoLookup();
}

int PvpManager::getMedalsDeltaFromRecord(const BattleLogRecordVO& record, Offensive offense) {
    const bool attackerSide = offense == kOffensiveOffensive || (offense == kOffensiveCheck && Player::player &&
                                                                 record.m_AttackerId == Player::player->playerID);
    return medals::battleDelta(record.m_AttackerMedals, record.m_DefenderMedals, record.m_StarRating, attackerSide);
}

int PvpManager::getLunarFromRecord(const BattleLogRecordVO& record, Offensive offense) {
    const bool attackerSide = offense == kOffensiveOffensive || (offense == kOffensiveCheck && Player::player &&
                                                                 record.m_AttackerId == Player::player->playerID);
    return record.m_LunarStolen + (attackerSide ? record.m_LunarBonus : 0);
}

int PvpManager::sortRecordsByDate(const BattleLogRecordVO& x, const BattleLogRecordVO& y) {
    if (x.m_AttackTime > y.m_AttackTime) return -1;
    return x.m_AttackTime == y.m_AttackTime ? 0 : 1;
}

void BattleLogRecordVO::describe(Members<BattleLogRecordVO>& m) {
    m.field("m_Id", &BattleLogRecordVO::m_Id)
        .field("m_Type", &BattleLogRecordVO::m_Type)
        .field("m_AttackerId", &BattleLogRecordVO::m_AttackerId)
        .field("m_AttackerMedals", &BattleLogRecordVO::m_AttackerMedals)
        .field("m_DefenderId", &BattleLogRecordVO::m_DefenderId)
        .field("m_DefenderMedals", &BattleLogRecordVO::m_DefenderMedals)
        .field("m_StarRating", &BattleLogRecordVO::m_StarRating)
        .field("m_AttackTime", &BattleLogRecordVO::m_AttackTime)
        .field("m_LunarStolen", &BattleLogRecordVO::m_LunarStolen)
        .field("m_LunarBonus", &BattleLogRecordVO::m_LunarBonus)
        .field("m_AttackRecord", &BattleLogRecordVO::m_AttackRecord)
        .field("m_Finalized", &BattleLogRecordVO::m_Finalized)
        .field("m_AttackerPlayerInfo", &BattleLogRecordVO::m_AttackerPlayerInfo)
        .field("m_DefenderPlayerInfo", &BattleLogRecordVO::m_DefenderPlayerInfo);
}

}  // namespace driftkin
