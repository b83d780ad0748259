// A raid counted lost: its charge, the report that goes up with it, and telling the player what it cost.

#include "game/Debug.h"
#include "game/GameLoader.h"
#include "game/Globals.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/dialog/Dialog.h"
#include "game/player/Player.h"
#include "game/screen/Game.h"
#include "game/screen/GameMode.h"
#include "generated/io2/PlayerSaveData.h"
#include "managers/DialogManager.h"
#include "managers/data/LocalizationManager.h"
#include "managers/raids/PvpBattleState.h"
#include "managers/raids/PvpManager.h"
#include "managers/saves/SaveDataManager.h"
#include "platform/io/Files.h"
#include "wire/RaidTime.h"
#include "wire/SaveFormat.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string_view>
#include <utility>
#include <vector>

namespace driftkin {

using namespace pvpBattles;

namespace {

/// What names the report of a raid's loss among the changes that ride inside the uploads.
std::string lossKey(const std::string& raid) {
    return "loss " + raid;
}

// ---- The losses of raids that the player is still to hear of ----

/// Where the device keeps the notices of raids' losses, and of raids' results taken back, until the player has read
/// them, so that a start after a kill still tells what the kill took before the player read it. One notice a line,
/// its fields apart by tabs.
constexpr char kLossesToTellFile[] = "raidLossesToTell";
/// Where a game of an earlier version kept the one loss that it had to tell, in four lines.
constexpr char kEarlierLossToTellFile[] = "raidLossToTell";
/// The most notices that the device keeps for one account; those noted first give way. A notice stands in front of the
/// homeworld until the player closes it, so no raid begins on this device before the player has read of the last
/// ones: those that wait are the few of the raids that this start or reload counted, two at most for each (its loss and
/// its results taken back), a handful in all.
constexpr std::size_t kMostNoticesPerAccount = 32;

/// A raid's loss charged on this device, or a raid's results taken back here, not yet told.
struct LossToTell {
    std::int64_t playerId = 0;
    std::string raid;
    /// What the charge took.
    int medals = 0;
    /// The raid counts lost here for good: the server took the loss, or could not take its report at all.
    bool counted = false;
    /// Why the raid counts lost: empty for a raid never finished, or the reason of the defeat that the server settled
    /// for it (`raids::kSettledAsDefence`, `raids::kReportCountsLost`), or `raids::kLeftUnreported`.
    std::string defeat;
    /// For the notice that the raid's results were taken back: the text that says why; empty for a loss.
    std::string takenBack;
    /// The player has read that notice while the defeat that the raid counts as still had its charge to go up: the
    /// device keeps it until then, so that a start after a kill, which charges the defeat again, does not tell of it
    /// twice.
    bool read = false;
};

std::optional<LossToTell> lossOfFields(const std::vector<std::string>& fields) {
    if (fields.size() < 4) return std::nullopt;
    const auto field = [&fields](std::size_t at) { return fields.size() > at ? fields[at] : std::string(); };
    return LossToTell{.playerId = std::atoll(fields[0].c_str()),
                      .raid = fields[1],
                      .medals = std::atoi(fields[2].c_str()),
                      .counted = fields[3] == "1",
                      .defeat = field(4),
                      .takenBack = field(5),
                      .read = field(6) == "1"};
}

std::vector<std::string> fieldsOf(const std::string& text, char separator) {
    std::vector<std::string> fields;
    std::istringstream parts(text);
    for (std::string field; std::getline(parts, field, separator);) fields.push_back(field);
    return fields;
}

bool isSameNotice(const LossToTell& one, const LossToTell& other) {
    return one.playerId == other.playerId && one.raid == other.raid && one.takenBack.empty() == other.takenBack.empty();
}

std::vector<LossToTell> readLossesToTell() {
    std::vector<LossToTell> losses;
    try {
        if (const std::string earlier = Files::inStorage(kEarlierLossToTellFile); Files::exists(earlier)) {
            if (const auto loss = lossOfFields(fieldsOf(Files::readText(earlier), '\n'))) losses.push_back(*loss);
        }
        if (const std::string path = Files::inStorage(kLossesToTellFile); Files::exists(path)) {
            for (const std::string& line : fieldsOf(Files::readText(path), '\n')) {
                const auto loss = lossOfFields(fieldsOf(line, '\t'));
                if (loss &&
                    std::ranges::none_of(losses, [&](const LossToTell& known) { return isSameNotice(known, *loss); })) {
                    losses.push_back(*loss);
                }
            }
        }
    } catch (const IoError& error) {
        Debug::error(error.what());
    }
    return losses;
}

/// Drops the notices of an account that were noted first, beyond the most that it keeps.
void capPerAccount(std::vector<LossToTell>& losses) {
    std::map<std::int64_t, std::size_t> left;
    for (const LossToTell& loss : losses) ++left[loss.playerId];
    std::erase_if(losses, [&](const LossToTell& loss) {
        if (left[loss.playerId] <= kMostNoticesPerAccount) return false;
        --left[loss.playerId];
        return true;
    });
}

void writeLossesToTell(std::vector<LossToTell> losses) {
    capPerAccount(losses);
    try {
        const std::string path = Files::inStorage(kLossesToTellFile);
        if (losses.empty()) {
            if (Files::exists(path)) Files::remove(path);
        } else {
            std::string text;
            for (const LossToTell& loss : losses) {
                text += fmt::format("{}\t{}\t{}\t{}\t{}\t{}\t{}\n", loss.playerId, loss.raid, loss.medals,
                                    loss.counted ? 1 : 0, loss.defeat, loss.takenBack, loss.read ? 1 : 0);
            }
            Files::writeText(path, text);
            Files::excludeFromBackup(path);
        }
        if (const std::string earlier = Files::inStorage(kEarlierLossToTellFile); Files::exists(earlier)) {
            Files::remove(earlier);
        }
    } catch (const IoError& error) {
        // Unwritten, the losses are still told in this run; only a start after a kill misses them.
        Debug::error(error.what());
    }
}

bool isLossOf(const LossToTell& loss, std::int64_t playerId, const std::string& raid) {
    return loss.takenBack.empty() && loss.playerId == playerId && loss.raid == raid;
}

bool isTakenBackOf(const LossToTell& notice, std::int64_t playerId, const std::string& raid) {
    return !notice.takenBack.empty() && notice.playerId == playerId && notice.raid == raid;
}

/// The losses that this run noted as counted, by account and raid: a load that names one again, its upload that said
/// so not stored yet, tells nothing more.
std::set<std::pair<std::int64_t, std::string>> s_CountedInThisRun;

/// Keeps the loss to tell, in the place of an earlier note of the same raid's loss. A loss that counts here already
/// stays as it counted until the player has read of it: a charge of the same raid again (its mark found once more, or
/// charged while the server counted the raid in the way of another) is refused as counted, and tells nothing itself.
void noteLossToTell(const LossToTell& loss) {
    if (loss.counted && loss.takenBack.empty()) s_CountedInThisRun.emplace(loss.playerId, loss.raid);
    std::vector<LossToTell> losses = readLossesToTell();
    const auto same = std::ranges::find_if(losses, [&](const LossToTell& known) { return isSameNotice(known, loss); });
    if (same != losses.end()) {
        if (same->counted && !loss.counted) return;
        *same = loss;
    } else {
        losses.push_back(loss);
    }
    writeLossesToTell(std::move(losses));
}

/// Forgets the loss to tell; with `keepCounted`, only the note of a charge that never counted.
void forgetLossToTell(std::int64_t playerId, const std::string& raid, bool keepCounted = false) {
    std::vector<LossToTell> losses = readLossesToTell();
    if (std::erase_if(losses, [&](const LossToTell& loss) {
            return isLossOf(loss, playerId, raid) && !(keepCounted && loss.counted);
        }) > 0) {
        writeLossesToTell(std::move(losses));
    }
}

/// The raids whose loss the server counted itself as it registered the next raid, and whose charge this run has
/// taken, by player. A loss of the same raid charged here before that answer came is refused as counted, and taking its
/// charge back returns the save's naming of the loss to what it was; the naming must stay, since it tells the server
/// that the uploads from here on hold the server's charge, which the server would otherwise put on them again. Only
/// this run's refusals read it: a run that ends before the refusal comes leaves nothing to take back, and the next
/// load of the save, which the registration charged and named, tells the server that the charge is heard.
std::set<std::pair<std::int64_t, std::string>> s_ChargesTakenFromTheServer;

/// The server's charges of raids that it counted lost as it registered the next raid, while this device's own loss of
/// the same raid, charged here already, was still on its way, by player and raid. The medals hold that raid's charge
/// once, this device's, while what the game knows the server to hold has the server's; the server refuses that loss as
/// counted, and its charge is taken back then, and the server's taken in its place. A load of the save meanwhile
/// brings the server's charge itself.
std::map<std::pair<std::int64_t, std::string>, int> s_ServerChargesBehindALoss;

/// The defeat that the raid counts as has its charge up, or counts otherwise: the notice of its results taken back,
/// read, is kept no longer.
void forgetResultsTakenBackRead(std::int64_t playerId, const std::string& raid) {
    std::vector<LossToTell> losses = readLossesToTell();
    if (std::erase_if(losses, [&](const LossToTell& notice) {
            return notice.read && isTakenBackOf(notice, playerId, raid);
        }) > 0) {
        writeLossesToTell(std::move(losses));
    }
}

/// The player has read the notice that the raid's results were taken back. While the defeat's charge is still on its
/// way, the device keeps the notice as read until that charge is up.
void resultsTakenBackRead(std::int64_t playerId, const std::string& raid) {
    std::vector<LossToTell> losses = readLossesToTell();
    const bool charging = PvpManager::awaitsLossReport(raid);
    for (LossToTell& notice : losses) {
        if (isTakenBackOf(notice, playerId, raid)) notice.read = true;
    }
    std::erase_if(losses, [&](const LossToTell& notice) {
        return !charging && notice.read && isTakenBackOf(notice, playerId, raid);
    });
    writeLossesToTell(std::move(losses));
}

/// Whether the device tells, or has told, that the raid's results were taken back: the notice says that the raid
/// counts as a defeat, and the defeat's charge tells nothing more.
bool toldOfResultsTakenBack(std::int64_t playerId, const std::string& raid) {
    return std::ranges::any_of(readLossesToTell(),
                               [&](const LossToTell& notice) { return isTakenBackOf(notice, playerId, raid); });
}

/// The notices that this run has shown, by what they tell, so that none is shown twice while it is open.
std::map<std::string, Ref<Dialog>> s_LossNotices;

/// Whether this device began that raid, or a game that marked no device (an older one's raid).
bool isThisDevicesRaid(const std::string& raid) {
    const std::size_t at = raid.rfind('@');
    return at == std::string::npos || raid.substr(0, at) == PvpManager::deviceMark();
}

/// What the notice of a raid's loss says: which raid (this device's last, or one begun on another device), why it
/// counts lost, and what it cost.
std::pair<std::string, std::string> lossNoticeTexts(const LossToTell& loss) {
    if (!loss.takenBack.empty()) {
        return {LocalizationManager::msg("raid_results_taken_back_title"), LocalizationManager::msg(loss.takenBack)};
    }
    const bool here = isThisDevicesRaid(loss.raid);
    const std::string medals = std::to_string(loss.medals);
    if (loss.defeat == raids::kLeftUnreported) {
        return {LocalizationManager::msg("raid_lost_title"),
                LocalizationManager::msg("raid_lost_unreported_info", {medals})};
    }
    if (loss.defeat == raids::kSettledAsDefence) {
        return {
            LocalizationManager::msg("raid_lost_title"),
            LocalizationManager::msg(
                here ? "raid_lost_settled_as_defence_info" : "raid_lost_elsewhere_settled_as_defence_info", {medals})};
    }
    if (loss.defeat == raids::kReportCountsLost) {
        return {LocalizationManager::msg("raid_lost_title"),
                LocalizationManager::msg(
                    here ? "raid_lost_refused_as_lost_info" : "raid_lost_elsewhere_refused_as_lost_info", {medals})};
    }
    return {LocalizationManager::msg("raid_unfinished_title"),
            LocalizationManager::msg(here ? "raid_unfinished_info" : "raid_unfinished_elsewhere_info", {medals})};
}

/// Tells the player of the loss on the homeworld, so after the victory panel of a raid just fought, unless its notice
/// is open already. The device forgets the loss once the player has closed its notice: one that waits behind other
/// dialogs, or that a kill ends on the screen, may not have been read. A reload closes every dialog itself, and leaves
/// the loss noted, so that its own load tells of it again; so does the next start after a kill.
void showLossNotice(const LossToTell& loss) {
    std::erase_if(s_LossNotices, [](const auto& shown) { return shown.second->isClosed(); });
    const std::string key = (loss.takenBack.empty() ? "lost " : "taken back ") + loss.raid;
    if (s_LossNotices.contains(key)) return;
    const auto [title, text] = lossNoticeTexts(loss);
    const Ref<Dialog> notice = HudCreationManager::homeworldInfoDialog(title, text);
    s_LossNotices.emplace(key, notice);
    DialogManager::whenClosed(notice,
                              [playerId = loss.playerId, raid = loss.raid, takenBack = !loss.takenBack.empty()] {
                                  if ((GameLoader::errorFlags() & GameLoader::kFlagsNeedPlayerData) != 0) return;
                                  if (takenBack) return resultsTakenBackRead(playerId, raid);
                                  // The note is the loss that the notice told: a charge of the same raid since, still
                                  // on its way, is refused as counted.
                                  forgetLossToTell(playerId, raid);
                              });
}

/// The raid counts lost here for good. The player hears of it on the homeworld, once the game is up; a reload on its
/// way replaces the player and closes every dialog, so its own load tells of it once it is done
/// (`PvpManager::tellOfRaidLosses`).
void tellOfLossCounted(std::int64_t playerId, const std::string& raid, int lost, const std::string& defeat = {}) {
    noteLossToTell({.playerId = playerId, .raid = raid, .medals = lost, .counted = true, .defeat = defeat});
    if (Game::getInstance() && Game::gameMode() >= GAME_MODE_LOADING1) PvpManager::tellOfRaidLosses();
}

/// The server refused the upload that held the raid's loss. Counted already (for the other device, whose upload
/// charged the save, or by the raid's own report), the loss costs nothing here: its charge is taken back by its
/// amounts, and the mark alone is cleared; the device whose loss counted tells of it. A loss that the server could not
/// take at all leaves the raid lost here, as it always was: the charge goes up with the next upload, without the
/// report, and the player is told of it as of a loss taken. Refused as a defeat that the server settled without its
/// charge (the device that fought the raid was killed before that went up), the loss costs what that defeat costs by
/// the battle's medals rather than the medals at risk that the save holds: the charge is taken back, and the defeat's
/// own goes up in its place. `tell` is false for the defeat of refused results, of which the refusal's own notice
/// told. A loss behind which the server's own charge waits (`s_ServerChargesBehindALoss`) is answered only as counted,
/// since the registration that charged it counted it too; were it refused as a defence or as a report counted lost,
/// its charge would be taken back and the defeat's taken back in turn at its own refusal, and the medals would hold
/// neither that charge nor the server's.
void onLossReportRefused(std::int64_t playerId, const std::string& raid, int battleId, const std::string& why,
                         const SaveDataManager::NotedChanges& charge, int lost, bool tell, const std::string& defeat) {
    // Whatever the refusal, this loss no longer holds the server's charge back.
    const auto behind = s_ServerChargesBehindALoss.find({playerId, raid});
    const std::optional<int> serversCharge =
        behind != s_ServerChargesBehindALoss.end() ? std::optional(behind->second) : std::nullopt;
    if (behind != s_ServerChargesBehindALoss.end()) s_ServerChargesBehindALoss.erase(behind);
    if (why == saveFormat::kReportNotTaken) {
        Debug::log("PvpManager: the server could not take a raid's loss; it stays counted here");
        if (tell) tellOfLossCounted(playerId, raid, lost, defeat);
        return;
    }
    for (const char* reason : {raids::kSettledAsDefence, raids::kReportCountsLost}) {
        if (!why.starts_with(reason) || !defeat.empty()) continue;
        Debug::log(fmt::format("PvpManager: the raid's loss counts as the defeat that the server settled ({})", why));
        SaveDataManager::takeBack(charge);
        const int cost = std::atoi(why.substr(std::string_view(reason).size()).c_str());
        // This device took the raid's results back before a kill, and told why, or tells it still.
        return reportLoss(raid, battleId, std::min(cost, 0), tell && !toldOfResultsTakenBack(playerId, raid), reason);
    }
    Debug::log(fmt::format("PvpManager: the raid's loss was counted already ({}); its charge is taken back", why));
    // Counted for this device another way (its first charge, or the registration of its next raid), the loss is
    // still to be told as it counted.
    forgetLossToTell(playerId, raid, true);
    forgetResultsTakenBackRead(playerId, raid);
    const Ref<Player> player = Player::player;
    const bool ours = player && player->playerID == playerId;
    // Where the save names this raid's loss for the server's own charge of it, taken here, taking this charge back
    // must leave that naming; a later loss named since stays as it is.
    const bool namedForTheServersCharge = ours && s_ChargesTakenFromTheServer.contains({playerId, raid}) &&
                                          player->m_PlayerSaveData->getPvpLostRaid() == raid;
    SaveDataManager::takeBack(charge);
    if (ours) {
        player->settleRaidCountedLost(raid, 0);
        if (serversCharge) {
            player->chargeRaidCountedLostByTheServer(raid, *serversCharge);
        } else if (namedForTheServersCharge) {
            player->nameRaidLossCountedByTheServer(raid);
        }
    }
}

}  // namespace

namespace pvpBattles {

/// Charges a raid's loss (`charge`, 0 or less) and reports it inside the upload that holds the charge, as
/// `PvpManager::reportRaidCountedLost` has it; `tell` tells the player what it cost once the server took it. `defeat`
/// names the defeat that the server settled for the raid and named, whose cost `charge` is.
void reportLoss(const std::string& raid, int battleId, int charge, bool tell, const std::string& defeat) {
    const Ref<Player> player = Player::player;
    const std::int64_t playerId = Globals::playerID;
    if (raid.empty() || !player || player->playerID != playerId || PvpManager::awaitsLossReport(raid)) return;
    ValueMap report{
        {"defenderId", 0}, {"battleId", std::max(battleId, 0)},      {"starRating", 0},           {"lunarStolen", 0},
        {"raid", raid},    {"device", PvpManager::deviceMark(true)}, {raids::kReadsDefeats, true}};
    if (!defeat.empty()) report.set(raids::kChargesItsDefeat, true);
    // The loss rides inside the upload that charges the medals and clears the mark, so the server takes it exactly
    // when it stores the save without them: a kill can no longer leave the loss taken and the medals kept.
    // The save notes the loss beside the charge, so that a start after a kill, which never heard the answer, knows
    // from the save whether the server took this device's loss; the device notes what it is to tell.
    auto lost = std::make_shared<int>(0);
    SaveDataManager::reportChange(
        lossKey(raid),
        [playerId, raid, charge, lost, tell, defeat] {
            if (!Player::player || Player::player->playerID != playerId) return;
            *lost = Player::player->settleRaidCountedLost(raid, charge);
            PlayerSaveData& save = *Player::player->m_PlayerSaveData;
            save.setPvpLostRaid(raid);
            save.setPvpLossDevice(PvpManager::deviceMark(true));
            if (tell) noteLossToTell({.playerId = playerId, .raid = raid, .medals = *lost, .defeat = defeat});
        },
        listOf(std::move(report)),
        [playerId, raid, battleId, lost, tell, defeat](const std::string&, const std::string& why,
                                                       const SaveDataManager::NotedChanges& charge) {
            onLossReportRefused(playerId, raid, battleId, why, charge, *lost, tell, defeat);
        },
        [playerId, raid, lost, tell, defeat](const std::string&) {
            // Stored, this loss's charge is the one that the save holds.
            s_ServerChargesBehindALoss.erase({playerId, raid});
            if (tell) tellOfLossCounted(playerId, raid, *lost, defeat);
            forgetResultsTakenBackRead(playerId, raid);
        });
}

void takeRaidCountedLostByTheServer(const std::string& raid, int charge) {
    const Ref<Player> player = Player::player;
    if (raid.empty() || !player || player->playerID != Globals::playerID || !player->m_PlayerDataLoaded) return;
    Debug::log(
        fmt::format("PvpManager: the server counted the raid {} in the way lost as it registered this one", raid));
    s_ChargesTakenFromTheServer.emplace(player->playerID, raid);
    if (PvpManager::awaitsLossReport(raid)) {
        // This device charged the raid's loss itself, and that loss, still on its way, will be refused as counted:
        // taking the server's charge now as well would leave the medals charged twice until then, for every figure
        // reckoned from them meanwhile (the medals that the raid under way wins). What the server holds has the
        // charge already: a merge of the server's figures meanwhile (a reload's round) finds it there, not as a
        // change of the server's to add.
        s_ServerChargesBehindALoss[{player->playerID, raid}] = charge;
        player->noteRaidChargedByTheServer(charge);
        return tellOfLossCounted(player->playerID, raid, -std::min(charge, 0));
    }
    tellOfLossCounted(player->playerID, raid, player->takeRaidCountedLostByTheServer(raid, charge));
}

}  // namespace pvpBattles

bool PvpManager::awaitsLossReport(const std::string& raid) {
    return SaveDataManager::awaitsReportOf(lossKey(raid));
}

void PvpManager::reportRaidCountedLost(const std::string& raid, int battleId, int risk) {
    // A load finds the mark of a raid whose results this device took back before a kill, the defeat's charge never
    // up: unread, that notice gives way to the loss's, which tells the same with the medals that the defeat costs;
    // read, it is kept, and the loss tells nothing more.
    std::vector<LossToTell> losses = readLossesToTell();
    if (std::erase_if(losses, [&](const LossToTell& notice) {
            return !notice.read && isTakenBackOf(notice, Globals::playerID, raid);
        }) > 0) {
        writeLossesToTell(std::move(losses));
    }
    reportLoss(raid, battleId, risk, true, {});
}

void PvpManager::noteLossesToTellAtLoad(const PlayerSaveData& save, std::int64_t playerId) {
    // The loaded save holds the server's charges that waited for this device's own losses of those raids: should such
    // a loss still be refused after the load, its refusal takes back its own charge and no more.
    std::erase_if(s_ServerChargesBehindALoss,
                  [playerId](const auto& waiting) { return waiting.first.first == playerId; });
    std::vector<LossToTell> losses = readLossesToTell();
    std::erase_if(losses, [&](LossToTell& loss) {
        // The notice of results taken back, read, whose defeat has no charge on its way: counted otherwise.
        if (!loss.takenBack.empty()) return loss.playerId == playerId && loss.read && !awaitsLossReport(loss.raid);
        // Counted, or charged in this run and still on its way, whose answer tells.
        if (loss.playerId != playerId || loss.counted || awaitsLossReport(loss.raid)) return false;
        // Otherwise a kill took the answer: the save that the server stored holds this device's loss exactly when
        // the server took it. A raid that the save still marks under way was counted again by this load, or is left
        // to its device; any other counted otherwise: by the other device's loss, or by the raid's own report.
        loss.counted = save.getPvpLostRaid() == loss.raid && save.getPvpLossDevice() == deviceMark();
        return !loss.counted &&
               (raidOfMark(save.getPvpBattleDevice(), save.getPvpBattleSts()) != loss.raid || !save.getPvpBattleOpen());
    });
    writeLossesToTell(losses);
}

void PvpManager::noteOwnLossesTakenAtLoad(const Value& taken) {
    const Ref<Player> player = Player::player;
    if (!taken.isList() || !player || player->playerID != Globals::playerID) return;
    for (const Value& raid : taken.list()) {
        if (!raid.isText() || raid.asText().empty()) continue;
        // Its answer, still to come in this run, tells it instead; until then, a kill would leave it kept uncounted,
        // so the server goes on naming it, and the load after the answer says that it was heard.
        if (awaitsLossReport(raid.asText())) continue;
        for (LossToTell loss : readLossesToTell()) {
            if (!isLossOf(loss, player->playerID, raid.asText()) || loss.counted) continue;
            loss.counted = true;
            noteLossToTell(loss);
        }
        SaveDataManager::acknowledgeLossHeard(player->playerID, raid.asText());
    }
}

void PvpManager::noteLossesNamedAtLoad(const Value& notes) {
    const Ref<Player> player = Player::player;
    if (!notes.isList() || !player || player->playerID != Globals::playerID) return;
    for (const Value& note : notes.list()) {
        const std::string raid = note["raid"].isText() ? note["raid"].asText() : std::string();
        if (raid.empty()) continue;
        if (!s_CountedInThisRun.contains({player->playerID, raid})) {
            Debug::log(fmt::format("PvpManager: the server counted the raid {} lost for this device", raid));
            const std::string defeat =
                note["why"].isText() && note["why"].asText() == raids::kLeftUnreported ? raids::kLeftUnreported : "";
            tellOfLossCounted(player->playerID, raid, -std::min(note["medals"].asInt(), 0), defeat);
        }
        // Noted in the device's storage, the loss is heard: the next upload says so.
        SaveDataManager::acknowledgeLossHeard(player->playerID, raid);
    }
}

void PvpManager::tellOfResultsTakenBack(const std::string& raid, const std::string& why) {
    if (raid.empty()) return;
    noteLossToTell({.playerId = Globals::playerID, .raid = raid, .counted = true, .takenBack = why});
    tellOfRaidLosses();
}

void PvpManager::tellAgainOfResultsTakenBack() {
    for (const LossToTell& notice : readLossesToTell()) {
        if (!notice.takenBack.empty() && !notice.read && notice.playerId == Globals::playerID) showLossNotice(notice);
    }
}

void PvpManager::noteResultsTakenBackInFront() {
    for (const auto& [key, notice] : s_LossNotices) {
        if (!key.starts_with("taken back ") || notice->isClosed() || !notice->isActive()) continue;
        if (Player::player)
            resultsTakenBackRead(Player::player->playerID, key.substr(std::string_view("taken back ").size()));
    }
}

void PvpManager::tellOfRaidLosses() {
    const Ref<Player> player = Player::player;
    if (!player || !player->m_PlayerDataLoaded) return;
    if ((GameLoader::errorFlags() & GameLoader::kFlagsNeedPlayerData) != 0) return;
    for (const LossToTell& loss : readLossesToTell()) {
        if (loss.counted && !loss.read && loss.playerId == player->playerID) showLossNotice(loss);
    }
}

}  // namespace driftkin
