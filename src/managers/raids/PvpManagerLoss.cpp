// A raid counted lost: its charge, the report that goes up with it, and telling the player what it cost.

#include "game/Debug.h"
#include "game/GameLoader.h"
#include "game/Globals.h"
#include "game/player/Player.h"
#include "game/screen/Game.h"
#include "game/screen/GameMode.h"
#include "generated/io2/PlayerSaveData.h"
#include "managers/raids/PvpBattleState.h"
#include "managers/raids/PvpManager.h"
#include "managers/saves/SaveDataManager.h"
#include "platform/io/Files.h"
#include "wire/SaveFormat.h"

#include <optional>
#include <sstream>

namespace driftkin {

using namespace pvpBattles;

namespace {

/// What names the report of a raid's loss among the changes that ride inside the uploads.
std::string lossKey(const std::string& raid) {
    return "loss " + raid;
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

}  // namespace

namespace pvpBattles {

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

void takeRaidCountedLostByTheServer(const std::string& raid, int charge) {
    const Ref<Player> player = Player::player;
    if (raid.empty() || !player || player->playerID != Globals::playerID || !player->m_PlayerDataLoaded) return;
    Debug::log(
        fmt::format("PvpManager: the server counted the raid {} in the way lost as it registered this one", raid));
    tellOfLossCounted(player->playerID, raid, player->takeRaidCountedLostByTheServer(raid, charge));
}

}  // namespace pvpBattles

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

}  // namespace driftkin
