#pragma once

#include "platform/core/Core.h"
#include "wire/Medals.h"

#include <optional>

namespace driftkin {

class Battle;
class BattleRecordData;
class Player;
class PlayerBattle;
class PlayerSaveData;
struct BattleLogRecordVO;

/// Raids: medals, the search for an opponent, and the server's records of battles.
class PvpManager {
public:
    using Records = std::vector<Ref<BattleLogRecordVO>>;
    /// The callee owns the player, and must clean it up.
    using PlayerCallback = Callback<void(Player& player)>;

    static void init();
    static bool inited();
    static bool canPvpAtLevel(int lvl);

    // ---- Medals and lunar ----

    /// The most medals that one battle can move.
    static constexpr int K_VALUE = medals::kMostPerBattle;
    /// The difference in medals that multiplies the odds by ten.
    static constexpr int ELO_DENOMINATOR = medals::kOddsDenominator;

    static double getWinChance(int player1Rank, int player2Rank);
    static int getRankChange(int player1Rank, int player2Rank, bool player1Won);
    /// Only a gain is scaled.
    static int rankChangeWithStars(int medalDelta, int starCount);
    static int getMedalBonusLunar(int medals);
    static int getPowerBonusLunar(double playerPower, double enemyPower);

    // ---- Waiting for a raid on the player's own homeworld ----

    /// Seconds after the last view during which the viewed player must wait.
    static constexpr int kPvpBattleTime = 150;

    static void checkValidLogin(Callback<void()> callbackSuccess, Callback<void(int endTime)> callbackWaiting);
    static bool needToWaitForLogin(int lastViewTime);
    static int getLastViewTime();
    static void setLastViewTime(int lastViewTime);
    static void clearValidLogin();

    // ---- The server's own players ----

    /// How often the game asks whether one of the server's own players raids the homeworld now.
    static constexpr std::int64_t kResidentRaidAskMillis = 60'000;

    /// Called by every frame of play on the homeworld outside the tutorial while nothing is under way there (no
    /// placement, dialog, action bar or chat window), where a reload that a raid forces takes nothing from the
    /// player: now and then it asks the server, which decides and settles the raid. The session is stale after one,
    /// and the game loads the save again at once.
    static void updateResidentRaids(std::int64_t now);
    /// Called by every other frame: a question that has not left yet is withdrawn, and asked again on the homeworld.
    static void holdResidentRaids();
    /// What the reload that follows such a raid tells the player.
    static constexpr char kRaidedWhilePlayingTag[] = "raided_while_playing_reload";
    /// Whether the server answered the last question with a raid since this was asked last; asking forgets it.
    static bool takeRaidWhilePlaying();
    /// Called when a reload of the player's data completes, whatever brought it: the save loaded holds the raid, so a
    /// stale session met later is no longer that raid's.
    static void forgetRaidWhilePlaying();
    /// Whether this run has a raid or revenge battle begun whose results it has not taken. A raid that a save marks
    /// under way when the save is loaded again within the run, while none is, was begun on another device of the
    /// player's, and may still be fought and reported there.
    static bool raidUnderWayHere() { return s_RaidUnderWayHere; }
    static void setRaidUnderWayHere(bool underWay) { s_RaidUnderWayHere = underWay; }
    /// The mark that the save holds beside a raid that this device fights, so that another device of the player's
    /// knows the raid for one that may still be fought here: made at the device's first raid and kept in its storage,
    /// empty until then (`make` makes it). It is no id that signs the device in.
    static std::string deviceMark(bool make = false);
    /// Whether a load leaves the raid that the save marks under way to the device that fights it, rather than count
    /// it lost: a raid that another device began (`device`, at `startedAt` of the server's clock) no longer ago than
    /// the longest raid lasts. Within a run that loaded the save before (`reloadedInTheRun`) and fights no raid of
    /// its own, also a raid of this device's, whose results the run took, and one of a save without the mark.
    static bool leaveRaidToItsDevice(const std::string& device, double startedAt, bool reloadedInTheRun);
    /// Tells the player, on the homeworld, that the raid's results were taken back, for the reason that the text
    /// `why` gives. The device keeps the notice with the losses to tell until the player has closed it, so that a
    /// reload, which closes every dialog, and a start after a kill tell it again; once closed, it is not told again.
    static void tellOfResultsTakenBack(const std::string& raid, const std::string& why);
    /// Before a reload closes every dialog: a notice of results taken back that is in front has been read.
    static void noteResultsTakenBackInFront();
    /// Once the reload has closed every dialog: the notices of results taken back that the player has not read wait
    /// again for the homeworld, ahead of what its load brings.
    static void tellAgainOfResultsTakenBack();

    // ---- Opponents ----

    enum SearchingState : int {
        kSearchingStateNone = 0,
        kSearchingStateId = 1,
        kSearchingStatePlayer = 2,
        kSearchingStateWaiting = 3
    };
    enum CheckPvpError : int {
        kCheckPvpErrorNone = 0,
        kCheckPvpErrorAttacked = 1,
        kCheckPvpErrorPlaying = 2,
        kCheckPvpErrorShield = 3,
        /// The server refused the question, so the raid may not start either.
        kCheckPvpErrorRefused = -1
    };

    /// Searches until one is found or the search is stopped. Ignored during another search.
    static void getPvpOpponent(PlayerCallback callbackSuccess, const std::vector<std::int64_t>& badPlayerList = {});
    static void stopOpponentLookup();
    /// Loads the save and the public information. A later call for the same player replaces the callback.
    static void loadPvpPlayer(std::int64_t playerId, PlayerCallback callback);
    static void cancelPlayerLoad(std::int64_t playerId);
    static void endViewOfPlayer(std::int64_t playerId);
    static void battlePlayer(std::int64_t playerId);
    /// Asks whether a revenge raid may start; the result is a `CheckPvpError`.
    static void checkPvp(std::int64_t playerId, Callback<void(int result)> callback);

    // ---- Registering and reporting battles ----

    enum BattleType : int {
        kBattleTypePvp = 1,
        kBattleTypeRevenge = 2,
        kBattleTypeChallenge = 3,
        kBattleTypeTournament = 4
    };

    /// The callback runs only if the server gives an id.
    static void initBattle(std::int64_t attackerId, std::int64_t defenderId, BattleType battleType,
                           Callback<void(int battleId)> callback);
    /// Writes the report of the raid whose results `grantRaidResults` is granting, which then rides inside the upload
    /// that holds them. `lunarBonus` is what a raid won paid on top of the lunar taken; the server keeps it for the
    /// attacker's log. A raid whose registration has not been answered when it ends (`battleId` -1) is named by the
    /// mark alone, which the registration gave the server. The report names the raid by the mark that the save held
    /// beside it (`raid`, see `raidOfMark`), so that the server refuses it when another device of the player's counted
    /// that raid lost first.
    static void handleEndBattle(Player& defendingPlayer, PlayerBattle& battle, int battleId, int lunarBonus = 0,
                                const std::string& raid = {});
    /// The registration of a raid whose battle has already ended was answered: the raid needs it no more. False,
    /// doing nothing, for a battle that did not end before its registration's answer.
    static bool reportRegisteredLate(const Battle& battle, int battleId);
    /// Applies the results of the raid that has just ended and notes what they did to the save, then writes its report
    /// (`report`, which calls `handleEndBattle`). The report rides inside the upload that holds the results (see
    /// `SaveDataManager::grantReported`), so that the server stores the results exactly when it settles the raid by
    /// them. Should the server refuse the report (another device of the player's counted the raid lost first, or the
    /// defender's game settled it as a defence), it stores none of that upload, and the results are taken back by
    /// their amounts, as a refused reward is, so that the raid counts once. While the raid's registration has not
    /// been answered, the results and the report wait, held back from the uploads, until the answer brings the
    /// battle's id; should the server answer that registration without an id, the battle is not its to settle, and
    /// the results, which never went up, are taken back in the same way; so they are at once if it has answered so
    /// already.
    static void grantRaidResults(const std::function<void()>& grant, const std::function<void()>& report);
    /// A load found the raid that the save marks (`raid`, see `raidOfMark`) never finished, so that it counts as lost,
    /// by `risk`: the medals are charged and the mark cleared at once, and the report, which settles the raid so (with
    /// its battle when the save names one) and names this device, rides inside the upload that holds them (see
    /// `SaveDataManager::grantReported`), so that the server takes the loss exactly when it stores the save without
    /// the medals. Either device of the player's may find the same raid so, and the server takes the loss of a raid
    /// once: a refusal (the other device's loss was stored first, or the raid's results were reported) takes the
    /// charge back by its amounts and leaves the mark cleared. The player is told of the loss once it is taken. Until
    /// then a load that finds the mark again (a start after a kill, whose upload never arrived) reports the raid
    /// again; one that waits is not reported twice.
    static void reportRaidCountedLost(const std::string& raid, int battleId, int risk);
    /// Whether the loss of that raid has been charged here and waits for the server to store the upload that holds it.
    static bool awaitsLossReport(const std::string& raid);
    /// For a load of the player's save: settles which of the raids' losses charged on this device and not yet told
    /// count. A loss whose answer came (taken, or its report not taken at all, so that it counts here) is told; so is
    /// one whose answer a kill took that the save shows taken for this device. A loss that counted otherwise is
    /// forgotten, and one still on its way is told by its answer.
    static void noteLossesToTellAtLoad(const PlayerSaveData& save, std::int64_t playerId);
    /// The raids whose loss the server took from this device's own reports, which an answer that loaded the session's
    /// own save names (`taken`, their marks) until the device says that it heard of them: a kill may have taken the
    /// answer to the upload that held the loss, and a later loss may name itself in the save since. A loss of those
    /// that the device keeps, its answer not come, counts and is told; one that it keeps no longer was told already.
    /// Runs ahead of `noteLossesToTellAtLoad`, and the next upload tells the server that each was heard.
    static void noteOwnLossesTakenAtLoad(const Value& taken);
    /// The losses that the server counted for this device in steps of its own, which an answer that loaded the
    /// session's own save names (`notes`: each with its raid, the medals that its charge took and why it counts) and
    /// which the device may not have heard of: the answer to the registration that counted a raid in its way may have
    /// been lost to a kill, and a raid whose mark the device's next raid took is counted by the start itself. Each is
    /// noted to be told, unless this run noted it already, and the next upload tells the server that it was heard.
    static void noteLossesNamedAtLoad(const Value& notes);
    /// Tells the player, on the homeworld, of each raid's loss that counts and that the player has not read yet, each
    /// once, with what it cost: of this device's last raid, or of one begun on another device, never finished or
    /// settled as a defeat whose result came too late.
    static void tellOfRaidLosses();
    /// What names a raid that a save marks under way, the same on every device: the mark of the device that fights it
    /// and when it began. Empty for a mark without a device, that of an older game.
    static std::string raidOfMark(const std::string& device, std::uint32_t startedAt);
    /// Called when a reload of the player's data completes: the registration of a raid whose report waits for the id
    /// while its own call was dropped unanswered is queued again, once. The reports themselves ride inside the
    /// uploads, which the reload sends again.
    static void resendDroppedReports();
    /// The registration of a raid that ended before its answer, dropped unanswered, goes again now: ahead of an
    /// upload that may carry the raid's report, which names the battle by the mark that the registration gives.
    static void registerDroppedRaidAgain();
    static void handleEndChallengeBattle(PlayerBattle& battle, int battleId);
    static void handleEndTournamentBattle(int poolId, PlayerBattle& battle, int battleId);
    /// `onAnswer` hears whether the server took the result.
    static void finalizeBattle(std::int64_t defenderId, int battleId, std::uint32_t starRating, int lunarStolen,
                               const Ref<BattleRecordData>& record = nullptr, Callback<void(bool taken)> onAnswer = {});

    // ---- Battle log ----

    /// Whose side a change of medals is seen from; `kOffensiveCheck` is the main player's.
    enum Offensive : int { kOffensiveCheck = 0, kOffensiveOffensive = 1, kOffensiveDefensive = 2 };

    /// Newest first.
    static inline Records s_BattleLog;

    /// Each reply ends with `Game::kEventBattleLogUpdateComplete`.
    static void loadBattleLog();
    static void getBattleLog(Callback<void(const Value& reply)> callback);
    /// The record is null when the server has none.
    static void getRecord(int id, Callback<void(const Ref<BattleLogRecordVO>&)> callback);
    static void getRecords(const std::vector<int>& ids, Callback<void(const Records&)> callback);
    static Records recordsFromArray(const Value& rows);
    /// Null for a row without a battle id.
    static Ref<BattleLogRecordVO> recordFromObject(const Value& row);
    static Records getBattleRecordsAfterTime(int time);
    static void loadReplayPlayerInfo(const Records& records, Callback<void()> callback);
    static int getMedalsDeltaFromRecord(const BattleLogRecordVO& record, Offensive offense = kOffensiveCheck);
    /// The lunar that a logged battle moved for one side: the attacker's whole gain, the win bonus with it, or what
    /// the defender lost.
    static int getLunarFromRecord(const BattleLogRecordVO& record, Offensive offense = kOffensiveCheck);
    /// -1 when `x` is newer.
    static int sortRecordsByDate(const BattleLogRecordVO& x, const BattleLogRecordVO& y);

private:
    static inline bool s_RaidUnderWayHere = false;
};

}  // namespace driftkin
