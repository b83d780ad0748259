// Registering a raid's battle with the server, again when its first call was dropped, and the marks by which the
// devices name the raids that they fight.

#include "engine/util/Utils.h"
#include "game/Debug.h"
#include "game/Globals.h"
#include "game/battle/PlayerBattle.h"
#include "game/player/Player.h"
#include "generated/io2/PlayerSaveData.h"
#include "managers/network/TimeManager.h"
#include "managers/network/TransactionManager.h"
#include "managers/raids/PvpBattleState.h"
#include "managers/raids/PvpManager.h"
#include "platform/io/Files.h"
#include "wire/RaidTime.h"

#include <optional>
#include <utility>

namespace driftkin {

namespace pvpBattles {

RaidRegistration s_RaidRegistration;

std::optional<ReportAwaitingId> s_ReportAwaitingId;

}  // namespace pvpBattles

using namespace pvpBattles;

namespace {

constexpr char kInitBattle[] = "initBattle";
constexpr char kCheckPvp[] = "checkPvp";

/// Where the device keeps the mark of the raids that it fights.
constexpr char kDeviceMarkFile[] = "raidDeviceMark";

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

/// A registration of a raid answered with its battle. When the save marked a raid of another device's that nothing
/// had counted and that began longer ago than a raid lasts, the server counted that raid lost in the same step and
/// says so (`raids::kRaidInTheWayCountedLost`), with what its charge took.
void onRaidRegistered(const Value& reply) {
    if (!reply[2].isText() || reply[2].asText() != raids::kRaidInTheWayCountedLost) return;
    const Value& lost = reply[3];
    takeRaidCountedLostByTheServer(lost["raid"].isText() ? lost["raid"].asText() : std::string(),
                                   lost["medals"].asInt());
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
            if (battleId > 0) onRaidRegistered(reply);
            if (battleId > 0 && Player::player && Player::player->playerID == answered.playerId) {
                Player::player->addOffensiveRecord(battleId);
            }
        },
        listOf(waiting.registration.request));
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
            if (number != 0 && battleIdOf(reply) > 0) onRaidRegistered(reply);
            onInitBattle(callback, reply);
        },
        listOf(request));
    if (raid) s_RaidRegistration = {.number = number, .request = std::move(request), .call = call};
}

bool PvpManager::reportRegisteredLate(const Battle& battle, int battleId) {
    if (battleId <= 0 || !s_ReportAwaitingId || s_ReportAwaitingId->battle.get() != &battle) return false;
    s_ReportAwaitingId.reset();
    return true;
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

void PvpManager::checkPvp(std::int64_t playerId, Callback<void(int result)> callback) {
    TransactionManager::queue(
        kCheckPvp, [callback = std::move(callback)](const Value& reply) { onCheckPvpComplete(callback, reply); },
        playerId);
}

}  // namespace driftkin
