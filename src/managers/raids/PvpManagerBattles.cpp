// Registering and reporting the battles that the server keeps, and the log of battles fought against the player.

#include "engine/events/CustomEvent.h"
#include "engine/util/Utils.h"
#include "game/Debug.h"
#include "game/GameLoader.h"
#include "game/Globals.h"
#include "game/battle/BattleRecordData.h"
#include "game/battle/PlayerBattle.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/dialog/Dialog.h"
#include "game/player/Player.h"
#include "game/screen/Game.h"
#include "game/screen/GameMode.h"
#include "generated/io2/PlayerSaveData.h"
#include "managers/data/LocalizationManager.h"
#include "managers/missions/SkillPointManager.h"
#include "managers/network/TimeManager.h"
#include "managers/network/TransactionManager.h"
#include "managers/raids/BattleLogRecordVO.h"
#include "managers/raids/PvpManager.h"
#include "managers/saves/SaveDataManager.h"
#include "managers/social/PlayerInfoManager.h"
#include "managers/social/PlayerInfoVO.h"
#include "managers/social/ReferralManager.h"
#include "managers/store/PromotionManager.h"
#include "managers/store/StoreManager.h"
#include "platform/io/Files.h"
#include "wire/Medals.h"
#include "wire/RaidTime.h"
#include "wire/SaveFormat.h"

#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <utility>
#include <vector>

namespace driftkin {
namespace {

constexpr char kInitBattle[] = "initBattle";
constexpr char kFinalizeBattle[] = "finalizeBattle";
constexpr char kGetBattleLog[] = "getBattleLog";
constexpr char kGetBattleRecords[] = "getBattleRecords";
constexpr char kCheckPvp[] = "checkPvp";
/// The side of the defender in a battle.
constexpr int kDefenderSide = 2;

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

/// Where the device keeps the mark of the raids that it fights.
constexpr char kDeviceMarkFile[] = "raidDeviceMark";

/// What names the report of a raid's loss among the changes that ride inside the uploads.
std::string lossKey(const std::string& raid) {
    return "loss " + raid;
}

/// The registration of the latest raid, as it went to the server.
struct RaidRegistration {
    /// Counts the raids' registrations, so that an answer finds its own.
    int number = 0;
    ValueMap request;
    /// The call that carries it now.
    int call = 0;
    /// Answered without an id: the server holds no battle for the raid.
    bool refused = false;
    /// Why, when the answer says (`raids::kAnotherRaidUncounted`).
    std::string refusedWhy;
};

RaidRegistration s_RaidRegistration;

/// A raid's results that an upload holds with their report, by the report's token (see
/// `SaveDataManager::grantReported`): what they did to the save, taken back should the server refuse the report.
struct ResultsReport {
    std::int64_t playerId = 0;
    /// The raid's mark and battle, as its report names them.
    std::string raid;
    int battleId = 0;
    SaveDataManager::NotedChanges results;
    /// How the missions' conditions stood before the results, to stand so again should they be taken back.
    SkillPointManager::ConditionStates conditions;
    /// As `conditions`, for the conditions of the store's items.
    EventManager::ConditionStates storeConditions;
};

std::map<std::string, ResultsReport> s_ResultsReports;
/// The token of the results being granted, whose report `handleEndBattle` then writes.
std::string s_GrantingResults;

/// The last raid that ended before the server's answer to its registration came. Its report, which names it by its
/// mark alone, went up with its results; the registration goes again should its call be dropped unanswered.
struct ReportAwaitingId {
    Ref<PlayerBattle> battle;
    std::int64_t playerId = 0;
    /// The registration whose answer it waits for.
    RaidRegistration registration;
};

std::optional<ReportAwaitingId> s_ReportAwaitingId;

/// The notices that a raid's results were taken back, with their reasons, until they close.
std::vector<std::pair<Ref<Dialog>, std::string>> s_ResultsTakenBackNotices;

/// The notice of a raid's results taken back because its registration was refused for that reason.
const char* unregisteredNotice(const std::string& why) {
    return why == raids::kAnotherRaidUncounted ? "raid_results_other_raid_uncounted_info"
                                               : "raid_results_unregistered_info";
}

void tellOfResultsTakenBack(const std::string& why) {
    std::erase_if(s_ResultsTakenBackNotices, [](const auto& notice) { return notice.first->isClosed(); });
    const Ref<Dialog> notice = HudCreationManager::homeworldInfoDialog(
        LocalizationManager::msg("raid_results_taken_back_title"), LocalizationManager::msg(why));
    s_ResultsTakenBackNotices.emplace_back(notice, why);
}

/// Takes back what a raid's results did to the save. The player saw them on the raid's victory panel, so the game
/// says why they are gone, when there was anything of the save played now to take back: on the homeworld, after the
/// victory panel, or once a load has brought the player there. The results may have gone up with the report that the
/// server refused, so the take-back goes up at once, with the next batch, leaving a kill the least time to find the
/// results stored without it.
void takeBackRaidResults(const ResultsReport& refused, const char* why) {
    const SaveDataManager::NotedChanges& results = refused.results;
    // An offer that the level made and that the player bought meanwhile stays bought.
    SaveDataManager::takeBack(results, &PromotionManager::recordsAPurchase);
    if (results.playerId != Globals::playerID || results.shares.empty()) return;
    // A level that the results brought goes back with them, and so do a mission that it completed, the offer that it
    // made, the store's items that it unlocked and the referral notices that it brought.
    if (Player::player && Player::player->m_PlayerDataLoaded) {
        HudCreationManager::forgetLevelUpsAbove(Player::player->level());
        SkillPointManager::followSavedStatuses(refused.conditions);
        PromotionManager::followSavedLevel();
        StoreManager::followSavedStatuses(refused.storeConditions);
        ReferralManager::followSavedLevel();
        // The take-back wrote the records themselves: what the homeworld shows of them follows now, not at the next
        // change.
        Player::player->announceFigures();
    }
    SaveDataManager::exec();
    tellOfResultsTakenBack(why);
}

void reportLoss(const std::string& raid, int battleId, int charge, bool tell);

/// The defeat of a raid whose results the server refused, as a defence or as results that it cannot take. The server
/// counted the loss for this device without its charge, which rides as the loss's report inside the upload that holds
/// it, so that a kill before that upload leaves the raid marked in the stored save, and whichever device finds the
/// mark then charges the defeat, once. A raid that names no mark (an older save's) is charged as any change is.
void chargeDefeat(const ResultsReport& refused, int lost) {
    if (refused.raid.empty()) return Player::player->adjustMedals(lost);
    reportLoss(refused.raid, refused.battleId, lost, false);
}

/// The server refused the upload that held a raid's results, for the report beside them: the raid counts otherwise
/// (lost on another device, or as a defence), its mark registered no battle, or the server could not take the report.
/// Nothing of the upload was stored, so the results are taken back in the game, and a defence charges the defeat's
/// medals.
void onResultsReportRefused(const std::string& token, const std::string& why) {
    const auto found = s_ResultsReports.find(token);
    if (found == s_ResultsReports.end()) return;
    const ResultsReport refused = std::move(found->second);
    s_ResultsReports.erase(found);
    if (why == raids::kCountedLost) {
        Debug::log("PvpManager: another device counted the raid lost first; its results are taken back");
        return takeBackRaidResults(refused, "raid_results_counted_lost_info");
    }
    // The raid counts as a defeat: as a defence that the defender's game settled first, or because the server could
    // not take the results that the report gives. What the defeat costs follows the reason.
    for (const auto& [reason, notice] : {std::pair(raids::kSettledAsDefence, "raid_results_settled_as_defence_info"),
                                         std::pair(raids::kReportCountsLost, "raid_results_refused_as_lost_info")}) {
        if (!why.starts_with(reason)) continue;
        Debug::log(fmt::format("PvpManager: the raid counts as lost ({}); its results are taken back", reason));
        const int lost = std::atoi(why.substr(std::string_view(reason).size()).c_str());
        const Ref<Player> player = Player::player;
        if (player && player->playerID == refused.playerId && !refused.results.shares.empty()) {
            chargeDefeat(refused, std::min(lost, 0));
        }
        return takeBackRaidResults(refused, notice);
    }
    if (why == raids::kNoBattle) {
        // The raid's registration was answered without an id: the defender's homeworld was no longer held for it.
        Debug::log("PvpManager: the server registered no battle for the raid's mark; its results are taken back");
        return takeBackRaidResults(refused, unregisteredNotice(s_RaidRegistration.refusedWhy));
    }
    // Any other refusal (a token that marked another report, a battle that is not the player's, a failure on the
    // server's side) says nothing of the raid's registration, and the player is told only that the result was not
    // taken.
    Debug::log(
        fmt::format("PvpManager: the server could not take the raid's report ({}); its results are taken back", why));
    takeBackRaidResults(refused, "raid_results_not_taken_info");
}

// ---- The loss of a raid that the player is still to hear of ----

/// Where the device keeps the loss of a raid that it charged until the player has been told of it, so that a start
/// after a kill still tells of a loss whose answer the kill took.
constexpr char kLossToTellFile[] = "raidLossToTell";

/// A raid's loss charged on this device, not yet told.
struct LossToTell {
    std::int64_t playerId = 0;
    std::string raid;
    /// What the charge took.
    int medals = 0;
    /// The raid counts lost here for good: the server took the loss, or could not take its report at all.
    bool counted = false;
};

std::optional<LossToTell> readLossToTell() {
    try {
        const std::string path = Files::inStorage(kLossToTellFile);
        if (!Files::exists(path)) return std::nullopt;
        std::istringstream lines(Files::readText(path));
        LossToTell loss;
        std::string playerId;
        std::string medals;
        std::string counted;
        if (!std::getline(lines, playerId) || !std::getline(lines, loss.raid) || !std::getline(lines, medals) ||
            !std::getline(lines, counted)) {
            return std::nullopt;
        }
        loss.playerId = std::atoll(playerId.c_str());
        loss.medals = std::atoi(medals.c_str());
        loss.counted = counted == "1";
        return loss;
    } catch (const IoError& error) {
        Debug::error(error.what());
        return std::nullopt;
    }
}

void writeLossToTell(const LossToTell& loss) {
    try {
        const std::string path = Files::inStorage(kLossToTellFile);
        Files::writeText(path,
                         fmt::format("{}\n{}\n{}\n{}\n", loss.playerId, loss.raid, loss.medals, loss.counted ? 1 : 0));
        Files::excludeFromBackup(path);
    } catch (const IoError& error) {
        // Unwritten, the loss is still told in this run; only a start after a kill misses it.
        Debug::error(error.what());
    }
}

void forgetLossToTell() {
    try {
        const std::string path = Files::inStorage(kLossToTellFile);
        if (Files::exists(path)) Files::remove(path);
    } catch (const IoError& error) {
        Debug::error(error.what());
    }
}

/// The raid counts lost here for good. The player hears of it on the homeworld, now if it is in front; a reload on
/// its way replaces the player and closes every dialog, so its own load tells of it once it is done
/// (`PvpManager::lossToTellAtLoad`).
void tellOfLossCounted(std::int64_t playerId, const std::string& raid, int lost) {
    writeLossToTell({.playerId = playerId, .raid = raid, .medals = lost, .counted = true});
    const Ref<Player> player = Player::player;
    if (!player || player->playerID != playerId || !player->m_PlayerDataLoaded) return;
    if ((GameLoader::errorFlags() & GameLoader::kFlagsNeedPlayerData) != 0) return;
    player->m_UnfinishedRaidMedalsLost = lost;
    const Ref<Game> game = Game::getInstance();
    if (game && Game::gameMode() >= GAME_MODE_LOADING1) game->tellOfUnfinishedRaid();
}

/// The server stored the upload with the raid's loss and its charge: the raid counts lost, and the player is told what
/// it cost.
void onLossReportTaken(std::int64_t playerId, const std::string& raid, int lost) {
    tellOfLossCounted(playerId, raid, lost);
}

/// The server refused the upload that held the raid's loss. Counted already (for the other device, whose upload
/// charged the save, or by the raid's own report), the loss costs nothing here: its charge is taken back by its
/// amounts, and the mark alone is cleared; the device whose loss counted tells of it. A loss that the server could not
/// take at all leaves the raid lost here, as it always was: the charge goes up with the next upload, without the
/// report, and the player is told of it as of a loss taken, unless `lost` is -1: the defeat of refused results, of
/// which the refusal's own notice told.
void onLossReportRefused(std::int64_t playerId, const std::string& raid, const std::string& why,
                         const SaveDataManager::NotedChanges& charge, int lost) {
    if (why == saveFormat::kReportNotTaken) {
        Debug::log("PvpManager: the server could not take a raid's loss; it stays counted here");
        if (lost >= 0) tellOfLossCounted(playerId, raid, lost);
        return;
    }
    Debug::log(fmt::format("PvpManager: the raid's loss was counted already ({}); its charge is taken back", why));
    if (const auto loss = readLossToTell(); loss && loss->playerId == playerId && loss->raid == raid) {
        forgetLossToTell();
    }
    SaveDataManager::takeBack(charge);
    const Ref<Player> player = Player::player;
    if (player && player->playerID == playerId) player->settleRaidCountedLost(raid, 0);
}

/// Charges a raid's loss (`charge`, 0 or less) and reports it inside the upload that holds the charge, as
/// `PvpManager::reportRaidCountedLost` has it; `tell` tells the player what it cost once the server took it.
void reportLoss(const std::string& raid, int battleId, int charge, bool tell) {
    const Ref<Player> player = Player::player;
    const std::int64_t playerId = Globals::playerID;
    if (raid.empty() || !player || player->playerID != playerId || PvpManager::awaitsLossReport(raid)) return;
    ValueMap report{{"defenderId", 0}, {"battleId", std::max(battleId, 0)},     {"starRating", 0}, {"lunarStolen", 0},
                    {"raid", raid},    {"device", PvpManager::deviceMark(true)}};
    // The loss rides inside the upload that charges the medals and clears the mark, so the server takes it exactly
    // when it stores the save without them: a kill can no longer leave the loss taken and the medals kept.
    // The save notes the loss beside the charge, so that a start after a kill, which never heard the answer, knows
    // from the save whether the server took this device's loss; the device notes what it is to tell.
    auto lost = std::make_shared<int>(0);
    SaveDataManager::reportChange(
        lossKey(raid),
        [playerId, raid, charge, lost, tell] {
            if (!Player::player || Player::player->playerID != playerId) return;
            *lost = Player::player->settleRaidCountedLost(raid, charge);
            PlayerSaveData& save = *Player::player->m_PlayerSaveData;
            save.setPvpLostRaid(raid);
            save.setPvpLossDevice(PvpManager::deviceMark(true));
            if (tell) writeLossToTell({.playerId = playerId, .raid = raid, .medals = *lost});
        },
        listOf(std::move(report)),
        [playerId, raid, lost, tell](const std::string&, const std::string& why,
                                     const SaveDataManager::NotedChanges& charge) {
            onLossReportRefused(playerId, raid, why, charge, tell ? *lost : -1);
        },
        [playerId, raid, lost, tell](const std::string&) {
            if (tell) onLossReportTaken(playerId, raid, *lost);
        });
}

// ---- Reports ----

void addRecordString(ValueMap& report, const Ref<BattleRecordData>& record) {
    if (record) report.set("recordString", BattleRecordData::toString(*record));
}

int battleIdOf(const Value& reply) {
    return reply[1].asInt();
}

void onInitBattle(const Callback<void(int)>& callback, const Value& reply) {
    const int battleId = battleIdOf(reply);
    if (battleId > 0 && callback) callback(battleId);
}

/// The raid that the server named as standing in the way of this one's registration: a raid of another device's that
/// the save marks and that nothing has counted yet. Begun longer ago than a raid lasts, it ended there unreported, and
/// this device counts it lost, as a load that found it would: its loss rides inside the upload that charges it, and
/// the server clears its mark in that step, so that the next raid registers.
void countTheRaidInTheWayIfOver(const Value& inTheWay) {
    const std::string raid = inTheWay["raid"].isText() ? inTheWay["raid"].asText() : std::string();
    const double startedAt = inTheWay["pvpBattleSts"].asNumber();
    if (raid.empty() || TimeManager::getServerTime() - startedAt < raids::kLongestRaidSeconds) return;
    Debug::log(fmt::format("PvpManager: the raid {} that the save marks ended unreported; it counts as lost", raid));
    PvpManager::reportRaidCountedLost(raid, inTheWay["pvpBattleId"].asInt(), inTheWay["pvpMedalRisk"].asInt());
}

/// A registration of a raid answered without an id; `number` names it. The report of a raid that has ended already
/// finds no battle by its mark, and the server refuses it with the upload that holds the results.
void onRaidRegistrationRefused(int number, const Value& reply) {
    if (s_ReportAwaitingId && s_ReportAwaitingId->registration.number == number) s_ReportAwaitingId.reset();
    const std::string why = reply[2].isText() ? reply[2].asText() : std::string();
    if (s_RaidRegistration.number == number) {
        s_RaidRegistration.refused = true;
        s_RaidRegistration.refusedWhy = why;
    }
    if (why == raids::kAnotherRaidUncounted) countTheRaidInTheWayIfOver(reply[3]);
}

/// Sends the raid's registration again, its first call having been dropped unanswered, for the raid that ended
/// before its answer. Answered by the same mark, the server gives the battle that it registered then, or registers it
/// now, or refuses it (the defender's homeworld no longer held): the raid's report, which names it by that mark,
/// settles the battle or is refused.
void registerAgain(ReportAwaitingId& waiting) {
    const int number = waiting.registration.number;
    waiting.registration.call = TransactionManager::queueCall(
        kInitBattle,
        [number](const Value& reply) {
            if (!s_ReportAwaitingId || s_ReportAwaitingId->registration.number != number) return;
            const ReportAwaitingId answered = *std::exchange(s_ReportAwaitingId, std::nullopt);
            const int battleId = battleIdOf(reply);
            if (battleId <= 0) onRaidRegistrationRefused(number, reply);
            if (battleId > 0 && Player::player && Player::player->playerID == answered.playerId) {
                Player::player->addOffensiveRecord(battleId);
            }
        },
        listOf(waiting.registration.request));
}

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

void onCheckPvpComplete(const Callback<void(int)>& callback, const Value& reply) {
    // A refused question has no answer, which must not read as the 0 that lets the raid start.
    if (callback) callback(reply[1].isNumber() ? reply[1].asInt() : PvpManager::kCheckPvpErrorRefused);
}

}  // namespace

// ---- Registering and reporting ----

void PvpManager::initBattle(std::int64_t attackerId, std::int64_t defenderId, BattleType battleType,
                            Callback<void(int battleId)> callback) {
    ValueMap request{{"attackerId", attackerId}, {"defenderId", defenderId}};
    if (battleType != kBattleTypePvp) request.set("battleType", battleType);
    const bool raid = battleType == kBattleTypePvp || battleType == kBattleTypeRevenge;
    // The raid's mark, which its report names, so that a report written before the answer came finds the battle.
    if (raid && Player::player && Player::player->playerID == attackerId) {
        const PlayerSaveData& save = *Player::player->m_PlayerSaveData;
        const std::string mark = raidOfMark(save.getPvpBattleDevice(), save.getPvpBattleSts());
        if (!mark.empty()) request.set("raid", mark);
    }
    const int number = raid ? s_RaidRegistration.number + 1 : 0;
    const int call = TransactionManager::queueCall(
        kInitBattle,
        [callback = std::move(callback), number](const Value& reply) {
            if (number != 0 && battleIdOf(reply) <= 0) onRaidRegistrationRefused(number, reply);
            onInitBattle(callback, reply);
        },
        listOf(request));
    if (raid) s_RaidRegistration = {.number = number, .request = std::move(request), .call = call};
}

void PvpManager::handleEndBattle(Player& defendingPlayer, PlayerBattle& battle, int battleId, int lunarBonus,
                                 const std::string& raid) {
    const int taken = battle.getLunarJacked(kDefenderSide);
    const int habitatLunar = defendingPlayer.getHabitatLunar();
    const int habitatLunarMax = defendingPlayer.getHabitatLunarMax();
    const int fromHabitats = std::min(taken, habitatLunar);
    const int shipStolen = taken - fromHabitats;
    double habitatPercent = 0;
    if (shipStolen <= 0 && habitatLunarMax != 0)
        habitatPercent = static_cast<double>(habitatLunar - fromHabitats) / habitatLunarMax;
    ValueMap report{{"defenderId", defendingPlayer.playerID},
                    {"battleId", battleId},
                    {"starRating", battle.getStarRating()},
                    {"lunarStolen", taken},
                    {"lunarPercent", battle.getLunarJackPercent(kDefenderSide)},
                    {"shipStolen", shipStolen},
                    {"habitatPercent", habitatPercent}};
    if (lunarBonus > 0) report.set("lunarBonus", lunarBonus);
    if (!raid.empty()) {
        report.set("raid", raid);
        // Should the server refuse the results as a defeat, this game charges it with a report of its own.
        report.set(raids::kChargesItsDefeat, true);
    }
    addRecordString(report, battle.getRecord());
    if (const auto granting = s_ResultsReports.find(s_GrantingResults); granting != s_ResultsReports.end()) {
        granting->second.raid = raid;
        granting->second.battleId = battleId;
    }
    if (!s_GrantingResults.empty()) {
        // The report rides inside the upload that holds the results. Before the registration's answer it names the
        // raid by its mark alone, which the registration gave the server ahead of it.
        if (battleId <= 0) {
            // Answered without an id while the battle ran, the registration has no battle for the report to settle.
            if (s_RaidRegistration.refused) return;
            report.set("battleId", 0);
            s_ReportAwaitingId = ReportAwaitingId{.battle = Ref<PlayerBattle>(&battle),
                                                  .playerId = Globals::playerID,
                                                  .registration = s_RaidRegistration};
        }
        return SaveDataManager::releaseReport(std::exchange(s_GrantingResults, {}), listOf(std::move(report)));
    }
    Debug::error("PvpManager: a raid's report is written only with its results (grantRaidResults)");
}

bool PvpManager::reportRegisteredLate(const Battle& battle, int battleId) {
    if (battleId <= 0 || !s_ReportAwaitingId || s_ReportAwaitingId->battle.get() != &battle) return false;
    s_ReportAwaitingId.reset();
    return true;
}

void PvpManager::grantRaidResults(const std::function<void()>& grant, const std::function<void()>& report) {
    // Those whose uploads the server has stored, or which went with a save that was left, are done.
    std::erase_if(s_ResultsReports, [](const auto& entry) { return !SaveDataManager::awaitsReport(entry.first); });
    // The results and the report go up in one upload, which the server stores whole or not at all: the save never
    // holds the results of a raid that the server did not settle by them, nor lacks those of one that it did.
    SaveDataManager::NotedChanges results;
    SkillPointManager::ConditionStates conditions = SkillPointManager::noteConditions();
    EventManager::ConditionStates storeConditions = StoreManager::noteConditions();
    const std::string token =
        SaveDataManager::grantReported([&] { results = SaveDataManager::noteChanges(grant); }, &onResultsReportRefused);
    s_ResultsReports[token] = {.playerId = Globals::playerID,
                               .results = std::move(results),
                               .conditions = std::move(conditions),
                               .storeConditions = std::move(storeConditions)};
    s_GrantingResults = token;
    try {
        if (report) report();
    } catch (...) {
        // A report that could not be written holds nothing back: the results go up as any change does.
        if (std::exchange(s_GrantingResults, {}) == token) SaveDataManager::dropReport(token);
        s_ResultsReports.erase(token);
        throw;
    }
    if (std::exchange(s_GrantingResults, {}) != token) return;
    // No report was written: the server refused the raid's registration while the battle ran, and the results go at
    // once, or there was none to write, and they go up as any change does.
    SaveDataManager::dropReport(token);
    const ResultsReport granted = std::move(s_ResultsReports[token]);
    s_ResultsReports.erase(token);
    if (!s_RaidRegistration.refused) {
        SaveDataManager::exec();
        return;
    }
    Debug::log("PvpManager: the server registered no battle for the raid that ended; its results are taken back");
    takeBackRaidResults(granted, unregisteredNotice(s_RaidRegistration.refusedWhy));
}

bool PvpManager::awaitsLossReport(const std::string& raid) {
    return SaveDataManager::awaitsReportOf(lossKey(raid));
}

void PvpManager::reportRaidCountedLost(const std::string& raid, int battleId, int risk) {
    reportLoss(raid, battleId, risk, true);
}

std::optional<int> PvpManager::lossToTellAtLoad(const PlayerSaveData& save, std::int64_t playerId) {
    const std::optional<LossToTell> loss = readLossToTell();
    if (!loss || loss->playerId != playerId) return std::nullopt;
    // Charged in this run and still on its way: its answer tells.
    if (awaitsLossReport(loss->raid)) return std::nullopt;
    // Otherwise the answer came in this run, or a kill took it: the save that the server stored holds this device's
    // loss exactly when the server took it. A raid that the save still marks under way was counted again by this
    // load, or is left to its device.
    const bool takenForThisDevice = save.getPvpLostRaid() == loss->raid && save.getPvpLossDevice() == deviceMark();
    if (loss->counted || takenForThisDevice) return loss->medals;
    if (raidOfMark(save.getPvpBattleDevice(), save.getPvpBattleSts()) != loss->raid || !save.getPvpBattleOpen()) {
        // Counted otherwise: by the other device's loss, or by the raid's own report.
        forgetLossToTell();
    }
    return std::nullopt;
}

void PvpManager::lossTold() {
    // A loss charged since, still on its way, is told by its own answer.
    if (const auto loss = readLossToTell(); loss && !awaitsLossReport(loss->raid)) forgetLossToTell();
}

void PvpManager::resendDroppedReports() {
    registerDroppedRaidAgain();
}

void PvpManager::registerDroppedRaidAgain() {
    if (s_ReportAwaitingId && s_ReportAwaitingId->playerId == Globals::playerID &&
        !TransactionManager::awaitsAnswer(s_ReportAwaitingId->registration.call)) {
        registerAgain(*s_ReportAwaitingId);
    }
}

// ---- Raids under way on one device or another ----

std::string PvpManager::raidOfMark(const std::string& device, std::uint32_t startedAt) {
    return device.empty() ? std::string() : fmt::format("{}@{}", device, startedAt);
}

std::string PvpManager::deviceMark(bool make) {
    // The mark is the storage's: another storage is another device.
    static std::string mark;
    static std::string markedIn;
    const std::string path = Files::inStorage(kDeviceMarkFile);
    if (path != markedIn) mark.clear();
    markedIn = path;
    if (!mark.empty()) return mark;
    try {
        if (Files::exists(path)) mark = Files::readText(path);
        if (mark.empty() && make) {
            mark = Utils::createUid();
            Files::writeText(path, mark);
            Files::excludeFromBackup(path);
        }
    } catch (const IoError& error) {
        // Unwritten, the mark holds for this run: a later run takes the raid for another device's until it is over.
        Debug::error(error.what());
    }
    return mark;
}

bool PvpManager::leaveRaidToItsDevice(const std::string& device, double startedAt, bool reloadedInTheRun) {
    if (s_RaidUnderWayHere) return false;
    const bool another = !device.empty() && device != deviceMark();
    if (another) return TimeManager::getServerTime() - startedAt < raids::kLongestRaidSeconds;
    // A start, or the first load of this save in the run, finds this device's raid cut by the end of an earlier run,
    // or one whose device no save names; within the run, this device's raid is one whose results it took, and they
    // go up on top of the save that still marks it.
    return reloadedInTheRun;
}

std::vector<std::string> PvpManager::untoldResultsTakenBack() {
    std::vector<std::string> reasons;
    for (const auto& [notice, why] : std::exchange(s_ResultsTakenBackNotices, {})) {
        if (!notice->isClosed() && !notice->isActive()) reasons.push_back(why);
    }
    return reasons;
}

void PvpManager::tellAgainOfResultsTakenBack(const std::vector<std::string>& reasons) {
    for (const std::string& why : reasons) tellOfResultsTakenBack(why);
}

void PvpManager::handleEndChallengeBattle(PlayerBattle& battle, int battleId) {
    ValueMap report{{"battleId", battleId}, {"starRating", battle.getStarRating()}};
    addRecordString(report, battle.getRecord());
    TransactionManager::queue(kFinalizeBattle, nullptr, std::move(report));
}

void PvpManager::handleEndTournamentBattle(int /*poolId*/, PlayerBattle& battle, int battleId) {
    ValueMap report{{"battleId", battleId}};
    addRecordString(report, battle.getRecord());
    TransactionManager::queue(kFinalizeBattle, nullptr, std::move(report));
}

void PvpManager::finalizeBattle(std::int64_t defenderId, int battleId, std::uint32_t starRating, int lunarStolen,
                                const Ref<BattleRecordData>& record, Callback<void(bool taken)> onAnswer) {
    ValueMap report{
        {"defenderId", defenderId}, {"battleId", battleId}, {"starRating", starRating}, {"lunarStolen", lunarStolen}};
    addRecordString(report, record);
    TransactionManager::ReplyCallback onReply;
    if (onAnswer) onReply = [onAnswer = std::move(onAnswer)](const Value& reply) { onAnswer(reply[1].asBool()); };
    TransactionManager::queue(kFinalizeBattle, std::move(onReply), std::move(report));
}

void PvpManager::checkPvp(std::int64_t playerId, Callback<void(int result)> callback) {
    TransactionManager::queue(
        kCheckPvp, [callback = std::move(callback)](const Value& reply) { onCheckPvpComplete(callback, reply); },
        playerId);
}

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
