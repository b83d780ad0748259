// The report of a raid that has ended, which goes up with its results, and the results taken back when the server
// refuses it; the reports of the other kinds of battle.

#include "game/Debug.h"
#include "game/Globals.h"
#include "game/battle/BattleRecordData.h"
#include "game/battle/PlayerBattle.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/dialog/Dialog.h"
#include "game/player/Player.h"
#include "managers/data/LocalizationManager.h"
#include "managers/missions/SkillPointManager.h"
#include "managers/network/TransactionManager.h"
#include "managers/raids/PvpBattleState.h"
#include "managers/raids/PvpManager.h"
#include "managers/saves/SaveDataManager.h"
#include "managers/social/ReferralManager.h"
#include "managers/store/PromotionManager.h"
#include "managers/store/StoreManager.h"
#include "wire/RaidTime.h"

#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace driftkin {

using namespace pvpBattles;

namespace {

constexpr char kFinalizeBattle[] = "finalizeBattle";
/// The side of the defender in a battle.
constexpr int kDefenderSide = 2;

/// A raid's results that an upload holds with their report, by the report's token (see
/// `SaveDataManager::grantReported`): what they did to the save, taken back should the server refuse the report.
struct ResultsReport {
    std::int64_t playerId = 0;
    std::string token;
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

/// The notice of a raid's results taken back because its registration was refused for that reason.
const char* unregisteredNotice(const std::string& why) {
    return why == raids::kAnotherRaidUncounted ? "raid_results_other_raid_uncounted_info"
                                               : "raid_results_unregistered_info";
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
    PvpManager::tellOfResultsTakenBack(refused.raid.empty() ? "results " + refused.token : refused.raid, why);
}

/// The defeat of a raid whose results the server refused, as a defence or as results that it cannot take. The server
/// counted the loss for this device without its charge, which rides as the loss's report inside the upload that holds
/// it, so that a kill before that upload leaves the raid marked in the stored save, and whichever device finds the
/// mark then charges the defeat, once. A raid that names no mark (an older save's) is charged as any change is.
void chargeDefeat(const ResultsReport& refused, int lost, const std::string& reason) {
    if (refused.raid.empty()) return Player::player->adjustMedals(lost);
    reportLoss(refused.raid, refused.battleId, lost, false, reason);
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
        // The results go first: the charge's upload is written as it is made, and would otherwise carry what the
        // results had brought (a level, its experience) to the server, which stores the defeat's upload.
        takeBackRaidResults(refused, notice);
        if (player && player->playerID == refused.playerId && !refused.results.shares.empty()) {
            chargeDefeat(refused, std::min(lost, 0), reason);
        }
        return;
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

// ---- Reports ----

void addRecordString(ValueMap& report, const Ref<BattleRecordData>& record) {
    if (record) report.set("recordString", BattleRecordData::toString(*record));
}

}  // namespace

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
                               .token = token,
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

}  // namespace driftkin
