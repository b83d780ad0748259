// A search for the faults that nobody thought of: a reward given twice or not at all, a raid's theft undone, or a
// change of the player's own lost while later ones stand. Each seed makes one schedule: a player with every kind of
// reward that the server holds waiting for them (two gifts, a tournament's reward, an alliance challenge's reward, an
// administrator's grant, a paid purchase, a referral tier as the player who referred and one as the player referred), a
// raider, and the device's other account; random actions of the player and of the others; a random fault for every
// batch; and an end at a random moment or just after a refusal, by a kill, by an error that nothing catches, or as the
// player closes the window. A new start then takes whatever still waits, and the server's rows and the save's figures
// must equal what the schedule earned and spent, each reward and the raid counted once. The search keeps its own ledger
// of what the player's own actions changed; what a kill may lose of those is only a run of the last ones.
//
// A failure prints its schedule. To play one seed again, or a range of them:
//
//     DRIFTKIN_SEARCH_SEEDS=1234 build/dev/bin/faults_tests --gtest_filter='FaultSearch.Long*'
//     DRIFTKIN_SEARCH_SEEDS=1000-5999 build/dev/bin/faults_tests --gtest_filter='FaultSearch.Long*'
//
// DRIFTKIN_SEARCH_SEEDS also takes a list, such as 12,40-45; with DRIFTKIN_SEARCH_PRINT=1 the schedules of the seeds
// are printed and not played.
//
// Each seed plays in processes of its own, forked from a test whose save and rewards were made once; the server's
// folder and the device's storage go back to how they were between seeds, and in a long search the clock as well, so
// that a seed plays the same in a run as alone.

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <numeric>

#include "engine/tags/RewardTag.h"
#include "faults/FaultSchedule.h"
#include "game/GameLoader.h"
#include "game/Globals.h"
#include "game/battle/Battle.h"
#include "game/hud/dialog/Dialog.h"
#include "game/hud/dialog/InfoDialog.h"
#include "game/hud/dialog/arena/TournamentReward.h"
#include "game/hud/dialog/arena/TournamentRewardDialog.h"
#include "game/hud/dialog/battle/EndBattleDialog.h"
#include "game/hud/dialog/options/ConfirmationDialogSelectWhichGameCenterSave.h"
#include "game/player/Player.h"
#include "game/screen/Game.h"
#include "game/screen/GameMode.h"
#include "generated/io2/IapSaveData.h"
#include "generated/io2/PlayerChallengeSaveData.h"
#include "generated/io2/PlayerSaveData.h"
#include "managers/DialogManager.h"
#include "managers/alliances/AllianceManager.h"
#include "managers/data/LocalizationManager.h"
#include "managers/data/Macro.h"
#include "managers/network/PlatformManager.h"
#include "managers/network/TransactionManager.h"
#include "managers/raids/PvpManager.h"
#include "managers/saves/SaveDataManager.h"
#include "managers/social/GameCenterManager.h"
#include "managers/social/GiftInbox.h"
#include "managers/social/GiftManager.h"
#include "managers/social/GiftVO.h"
#include "managers/social/ReferralManager.h"
#include "managers/store/StoreItemVO.h"
#include "managers/store/StoreManager.h"
#include "platform/codec/Json.h"
#include "platform/codec/Md5.h"
#include "platform/core/Clock.h"
#include "platform/core/RunLoop.h"
#include "platform/desktop/Application.h"
#include "platform/io/Files.h"
#include "platform/services/GameServices.h"
#include "platform/services/NativeAlert.h"
#include "server/core/Players.h"
#include "server/saves/SaveStore.h"
#include "support/TempFolder.h"
#include "support/game/CallCounter.h"
#include "support/game/ContentFolder.h"
#include "support/game/FaultyTransport.h"
#include "support/game/Journey.h"
#include "support/game/JourneyScreen.h"
#include "support/game/ServerRewards.h"
#include "wire/Crc.h"
#include "wire/Medals.h"
#include "wire/RaidTime.h"
#include "wire/SaveFormat.h"

namespace driftkin::test {
namespace {

namespace fs = std::filesystem;
using journey::kUploadMillis;
using namespace search;

// ---- The test ----

constexpr char kOtherAccount[] = "the other player's account";
constexpr char kOtherProof[] = "other proof";
constexpr char kOtherDevicesUuid[] = "0f1e2d3c-4b5a-4968-8776-a5b4c3d2e1f0";
/// The call that moves the device to the save of the account that it signed in to.
constexpr char kMovesTheDevice[] = "reassocGameCenterId";
/// The call by which an upload confirms that a gift was opened.
constexpr char kConfirmsAGift[] = "confirmGiftReceived";
constexpr int kGiftOfLunar = 500;
/// The paid purchase's order, and what was paid for it, in cents.
constexpr char kOrder[] = "GPA.SEARCH";
constexpr int kPouchCents = 499;
constexpr int kGiftOfStargems = 30;
/// The level of the player and of the player whom they referred: that of the first referral tier.
constexpr int kReferralLevel = 5;
constexpr int kStartLunar = 3000;
constexpr int kStartStargems = 200;
/// The lunar in the vaults of the raider's homeworld when the player raids it.
constexpr int kRaidersLunar = 20'000;
/// The medals given to the player in a schedule whose other device starts during the player's raid.
constexpr int kMedalsGiven = 100;
/// Longer than the 150 seconds for which a raid holds the homeworld, within the longest a raid can take.
constexpr std::int64_t kPastTheHoldMillis = 170'000;
/// How long the last start looks for what waits, and how often.
constexpr int kCollectRounds = 3;
constexpr std::int64_t kMinuteMillis = 61'000;

// ---- What the starts of a seed saw ----
//
// Each start of a seed plays in a process of its own, so what the check reads of the starts goes to a record in a
// folder that the seed's process keeps, a line for each thing seen:
//
//   shown DEVICE ID lost MEDALS   a notice that a raid was never finished came in front, naming MEDALS lost (or
//                                 "unknown", when its text is not the one that names the medals)
//   shown DEVICE ID back REASON   a notice that a raid's results were taken back came in front, for REASON (its text's
//                                 key, or "unknown")
//   read DEVICE ID                the player closed that notice in play (not a reload, not a kill)
//   loss DEVICE RAID MARK RISK MEDALS
//                                 a batch with the device's report of a raid's loss left; MARK is the device's own
//                                 mark that the report names, RISK the medals at risk that the stored save held for
//                                 that raid just then, or "none" when the stored save no longer marked it, MEDALS the
//                                 medals that the game held then, the charge taken (-1 when it held no save of the
//                                 player's)
//   played SHAPE                  a shape of the schedule really played (see `shapesPlayed`)

/// The notices that a raid counts lost, each naming the medals that the loss took, by the keys of their titles and
/// texts: never finished here or on another device, or lost on another device for results that the server refused. A
/// key that the game's texts lack is passed over.
constexpr std::pair<const char*, const char*> kLossNotices[] = {
    {"raid_unfinished_title", "raid_unfinished_info"},
    {"raid_unfinished_title", "raid_unfinished_elsewhere_info"},
    {"raid_lost_title", "raid_lost_settled_as_defence_info"},
    {"raid_lost_title", "raid_lost_refused_as_lost_info"},
    {"raid_lost_title", "raid_lost_elsewhere_settled_as_defence_info"},
    {"raid_lost_title", "raid_lost_elsewhere_refused_as_lost_info"},
};

/// The reasons for which a raid's results are taken back, by the keys of their texts.
constexpr const char* kTakenBackReasons[] = {
    "raid_results_unregistered_info", "raid_results_other_raid_uncounted_info",
    "raid_results_counted_lost_info", "raid_results_settled_as_defence_info",
    "raid_results_not_taken_info",    "raid_results_refused_as_lost_info",
};

void appendToTheRecord(const std::string& record, const std::string& line) {
    std::ofstream(record, std::ios::app) << line << '\n';
}

/// Notes in the record each notice of a raid's end that comes in front in this start, and whether the player closes
/// it in play; one listens in each start's process.
class ToldNotices : public Object {
public:
    ToldNotices(std::string record, int device) : m_Record(std::move(record)), m_Device(device) {
        DialogManager::dispatcher().addEventListener(DialogManager::kEventTypeDialogSetActive, this,
                                                     &ToldNotices::onSetActive);
    }
    ~ToldNotices() override {
        DialogManager::dispatcher().removeEventListener(DialogManager::kEventTypeDialogSetActive, this,
                                                        &ToldNotices::onSetActive);
    }

private:
    void onSetActive() {
        // A copy of an earlier start's listener, inherited by this process, leaves the notes to this start's own.
        if (::getpid() != m_Pid) return;
        const auto notice = refCast<InfoDialog>(DialogManager::getActive());
        if (!notice || std::ranges::find(m_Seen, notice) != m_Seen.end()) return;
        std::string what;
        const auto lossNotice = [&notice](const std::pair<const char*, const char*>& keys) {
            return LocalizationManager::hasMsg(keys.first) && LocalizationManager::hasMsg(keys.second) &&
                   notice->infoTitle() == LocalizationManager::msg(keys.first);
        };
        if (std::ranges::any_of(kLossNotices, lossNotice)) {
            // The medals that it names: the number in its text that one of the texts is made with.
            what = "lost unknown";
            const std::string& text = notice->infoText();
            for (std::size_t at = text.find_first_of("0123456789"); at != std::string::npos;) {
                const std::size_t end = std::min(text.find_first_not_of("0123456789", at), text.size());
                const std::string number = text.substr(at, end - at);
                for (const auto& keys : kLossNotices) {
                    if (lossNotice(keys) && LocalizationManager::msg(keys.second, {number}) == text)
                        what = "lost " + number;
                }
                at = text.find_first_of("0123456789", end);
            }
        } else if (notice->infoTitle() == LocalizationManager::msg("raid_results_taken_back_title")) {
            const auto reason = std::ranges::find_if(kTakenBackReasons, [&notice](const char* key) {
                return LocalizationManager::msg(key) == notice->infoText();
            });
            what = fmt::format("back {}", reason == std::end(kTakenBackReasons) ? "unknown" : *reason);
        } else {
            return;
        }
        m_Seen.push_back(notice);
        const std::string id = fmt::format("{}.{}", m_Pid, m_Seen.size());
        appendToTheRecord(m_Record, fmt::format("shown {} {} {}", m_Device, id, what));
        DialogManager::whenClosed(notice, [record = m_Record, device = m_Device, id, pid = m_Pid] {
            // A reload closes every dialog as it replaces the save; the player has read only what they closed.
            if (::getpid() == pid && (GameLoader::errorFlags() & GameLoader::kFlagsNeedPlayerData) == 0)
                appendToTheRecord(record, fmt::format("read {} {}", device, id));
        });
    }

    std::string m_Record;
    int m_Device;
    pid_t m_Pid = ::getpid();
    std::vector<Ref<InfoDialog>> m_Seen;
};

/// The raid and the device's mark of each report of a raid's loss that the calls hold.
void lossReportsIn(const Value& value, std::vector<std::pair<std::string, std::string>>& reports) {
    if (value.isList()) {
        for (const Value& each : value.list()) lossReportsIn(each, reports);
    } else if (value.isMap()) {
        if (value.has("device") && value.has("raid") && value["raid"].isText() && value["device"].isText())
            reports.emplace_back(value["raid"].asText(), value["device"].asText());
        for (const auto& [key, each] : value.map()) lossReportsIn(each, reports);
    }
}

class FaultSearch : public Journey {
protected:
    void TearDown() override {
        HttpTransport::replace(nullptr);
        s_Record.clear();
        Journey::TearDown();
    }

    /// The player after the tutorial, at the level of the first referral tier, with every reward waiting and the
    /// others made; then what the server and the device hold is kept for the seeds.
    void prepare() {
        Save::afterTutorial().withLunar(kStartLunar).withStargems(kStartStargems).prepare(*this);
        const Value account = json::parse(Files::readText(Files::inStorage("services/account.json")));
        m_AccountId = account["playerId"].asText();
        m_AccountProof = account["proof"].asText();
        onServer([&](server::Context& context) {
            m_Player = context.db.value("SELECT player_id FROM platform_accounts WHERE md5 = ?", md5Hex(m_AccountId))
                           .asInt64();
            context.saves.setFields(m_Player, {}, ValueMap{{"level", kReferralLevel}});
        });
        // What a start at that level earns by itself (the missions of the levels, which the game finds complete
        // when it looks at the alliance and pays as their notices close) is earned before the rewards come, in a
        // start that the player ends by closing the window.
        playEarlierStart([] {
            startToPlay();
            AllianceManager::refreshPlayerAlliance();
            playOn(kUploadMillis);
            dismissDialogs();
            playOn(kUploadMillis);
            closeTheWindow();
            return std::string();
        });
        m_Other = addPlayer("other");
        callAs(m_Other, "updatePlatformId", {1, Crc::crc(kOtherAccount), md5Hex(kOtherAccount), kOtherProof});
        m_Raider = addPlayer("Raider");
        const std::int64_t referrer = addPlayer("Referrer");
        m_Code = callAs(referrer, "fetchReferralCode")[1]["referralCode"].asText();
        const std::int64_t referred = addPlayer("Referred", ValueMap{{"level", kReferralLevel}});
        onServer([&](server::Context& context) {
            context.db.run(
                "INSERT INTO referrals (referred_player_id, referring_player_id, last_reward_level) VALUES (?, ?, 0)",
                referred, m_Player);
        });
        m_Referred = referred;
        rewards::giveAStaffGift(*this, m_Player, GiftVO::kGiftTypeLunar, kGiftOfLunar);
        rewards::giveAStaffGift(*this, m_Player, GiftVO::kGiftTypeStargem, kGiftOfStargems);
        rewards::endATournament(*this, m_Player);
        rewards::endAChallenge(*this, m_Player);
        rewards::grantStargems(*this, m_Player);
        rewards::payForAPouch(*this, m_Player, kOrder);
        onServer([&](server::Context& context) {
            const Value root = context.saves.record(m_Player);
            m_Lunar = root["currency"].asInt();
            m_Stargems = root["currency2"].asInt();
            m_Medals = root["medals"].asInt();
            m_StargemsFromGifts = root["maxStargemsFromGiftsPerDay"].asInt();
            m_ChallengeTokens =
                static_cast<int>(context.saves.record(m_Player, "challengeSaveData")["challengeTokens"].asNumber());
        });
        keep();
    }

    /// As `prepare`, and the player's other device as well: a copy of this one, signed in to the same account, whose
    /// own id the server leads to the player's save, as a move of that device to the save of its account leaves it.
    /// The rewards wait as they did.
    void prepareTwoDevices() {
        prepare();
        fs::copy(Files::inStorage(""), m_OtherStorage.path(), fs::copy_options::recursive);
        s_OtherStoragePath = fs::weakly_canonical(m_OtherStorage.path()).string();
        const fs::path ids = m_OtherStorage.path() / PlatformManager::kUserGuidPath;
        const std::string thisUuid =
            json::parse(Files::readText(Files::inStorage(PlatformManager::kUserGuidPath)))["uuids"][0]["uuid"].asText();
        std::string text = Files::readText(ids.string());
        text.replace(text.find(thisUuid), thisUuid.size(), kOtherDevicesUuid);
        Files::writeText(ids.string(), text);
        onServer([&](server::Context& context) {
            context.players.moveDevice(context.players.findOrAddDevice(kOtherDevicesUuid).id, m_Player);
        });
        keep();
    }

    void keep() {
        stopServer();
        for (const fs::path& kept : {m_KeptServer.path(), m_KeptStorage.path(), m_KeptOtherStorage.path()}) {
            for (const auto& entry : fs::directory_iterator(kept)) fs::remove_all(entry.path());
        }
        fs::copy(serverFolder(), m_KeptServer.path(), fs::copy_options::recursive);
        fs::copy(Files::inStorage(""), m_KeptStorage.path(), fs::copy_options::recursive);
        fs::copy(m_OtherStorage.path(), m_KeptOtherStorage.path(), fs::copy_options::recursive);
        startServer();
    }

    void restore() {
        stopServer();
        for (const auto& [kept, live] : {std::pair(m_KeptServer.path(), serverFolder()),
                                         std::pair(m_KeptStorage.path(), fs::path(Files::inStorage(""))),
                                         std::pair(m_KeptOtherStorage.path(), m_OtherStorage.path())}) {
            for (const auto& entry : fs::directory_iterator(live)) fs::remove_all(entry.path());
            fs::copy(kept, live, fs::copy_options::recursive);
        }
        startServer();
    }

    /// Plays the seed's schedule and the start after it, and checks what the server and the game then hold.
    void search(std::uint32_t seed) {
        const Schedule schedule = scheduleOf(seed);
        SCOPED_TRACE(describe(schedule));
        restore();
        m_MedalsAtTheStart = m_Medals;
        const std::int64_t battle = rewards::startRaid(*this, m_Raider, m_Player);
        Clock::advance(kPastTheHoldMillis);
        m_Battle = battle;
        const Ledger ledger = Ledger::read(playEarlierStart([&] { return play(schedule).write(); }));
        // The raider reports now, unless the schedule's start did: the server takes one report, if the raid has not
        // lasted too long by then.
        reportTheRaid();
        Found found = Found::read(playEarlierStart([&] { return takeWhatWaits().write(); }));
        if (found.cameBack) found = Found::read(playEarlierStart([&] { return takeWhatWaits().write(); }));
        check(schedule, ledger, found);
        ++m_Searched;
        m_Steps += static_cast<int>(schedule.steps.size());
        m_Batches += ledger.batches;
        m_Faults += static_cast<int>(std::count_if(schedule.faults.begin(), schedule.faults.begin() + ledger.batches,
                                                   [](auto fault) { return fault != FaultyTransport::kPass; }));
    }

    /// Plays the seed's schedule for two devices, the start after it on this device, and checks what the server and
    /// the game then hold.
    void searchTwo(std::uint32_t seed) {
        const Schedule schedule = twoDeviceScheduleOf(seed);
        SCOPED_TRACE(describe(schedule));
        restore();
        s_Record = (m_Record.path() / "record").string();
        fs::remove(s_Record);
        // Where the other device starts during a raid by the player, the player holds medals, so that a raid
        // counted lost costs some: with none, a loss costs nothing, and a raid counted both won and lost would
        // show only in its battle's settlement.
        m_MedalsAtTheStart = m_Medals;
        // So too where the player loses medals of their own as a defence is settled, so that the loss shows.
        const bool aRaidLeftByAReload =
            std::ranges::any_of(schedule.steps, [](const Step& step) { return step.restAfterStep >= 0; });
        const bool medalsLostAsADefenceSettles =
            std::ranges::any_of(schedule.steps, &Step::aGiftOpensAsTheDefenceSettles);
        // And where a raid that never counted must cost nothing, or a win refused as a defence must cost its defeat.
        const bool aRaidWhoseCostMustShow = std::ranges::any_of(schedule.steps, [](const Step& step) {
            return step.beginsOnceTheHoldIsOver || step.theDefenceSettlesFirst;
        });
        if ((!schedule.steps.empty() && schedule.steps.front().theOtherStartsDuringIt) || aRaidLeftByAReload ||
            medalsLostAsADefenceSettles || aRaidWhoseCostMustShow) {
            m_MedalsAtTheStart += kMedalsGiven;
            onServer([this](server::Context& context) {
                context.saves.setFields(m_Player, {}, ValueMap{{"medals", m_MedalsAtTheStart}});
            });
        }
        const std::int64_t battle = rewards::startRaid(*this, m_Raider, m_Player);
        Clock::advance(kPastTheHoldMillis);
        m_Battle = battle;
        // Each device starts in a turn of its own; then each step is its device's turn.
        std::vector<int> turns;
        for (const Turn& turn : turnsOf(schedule)) turns.push_back(turn.device);
        const std::vector<std::string> played =
            playStartsTogether({[&] { return playOn(schedule, kThisDevice).write(); },
                                [&] {
                                    Files::setStorageDirectory(m_OtherStorage.path().string());
                                    return playOn(schedule, kOtherDevice).write();
                                }},
                               turns);
        const Ledger ledger = Ledger::read(played[kThisDevice]);
        const Ledger otherLedger = Ledger::read(played[kOtherDevice]);
        reportTheRaid();
        m_RaidMarkedBeforeTheLastStarts = storedRaidMark();
        if (schedule.aLossCut) playALossCut(schedule, *schedule.aLossCut);
        if (schedule.killTheNextStartAfterMillis) {
            playEarlierStart([&] {
                countTheCalls();
                playOn(*schedule.killTheNextStartAfterMillis);
                noteProblems("the start that was killed too");
                return std::string();
            });
        }
        Found found = Found::read(playEarlierStart([&] { return takeWhatWaits().write(); }));
        if (found.cameBack) found = Found::read(playEarlierStart([&] { return takeWhatWaits().write(); }));
        check(schedule, ledger, found, &otherLedger);
        m_Shapes = shapesPlayed(schedule, ledger, otherLedger);
        ++m_Searched;
        m_Steps += static_cast<int>(schedule.steps.size());
        m_Batches += ledger.batches + otherLedger.batches;
        for (const Ledger* each : {&ledger, &otherLedger}) {
            m_PlayersRaids += each->raidBegan ? 1 : 0;
            m_PlayersRaidsWon += each->raidEnded && each->raidStars > 0 ? 1 : 0;
            m_PlayersRaidsLost += each->raidEnded && each->raidStars == 0 ? 1 : 0;
        }
        for (const auto& [faults, ledgerOf] :
             {std::pair(&schedule.faults, &ledger), std::pair(&schedule.otherFaults, &otherLedger)}) {
            m_Faults += static_cast<int>(std::count_if(faults->begin(), faults->begin() + ledgerOf->batches,
                                                       [](auto fault) { return fault != FaultyTransport::kPass; }));
        }
    }

    /// The shapes that the schedule drew, and those of them that really played, as the server, the ledgers and the
    /// record show it: the player's raid registered; cut by the kill while its battle ran; its results come as the
    /// other device started; the first raid counted lost by the other device's reload; a registration answered without
    /// a battle; a win counted lost as the defence settled first; both devices' raids begun; the defence settled as one
    /// won;
    /// the gift's upload beside the settlement refused; the batch with the cut loss gone; a reward's batch spoiled as
    /// drawn; the gift opened as the reload's third load left; the device killed before the move reached the other
    /// save; the gift's answer lost as the raid landed. A calendar ahead and a second kill play whatever comes.
    std::string shapesPlayed(const Schedule& schedule, const Ledger& ledger, const Ledger& otherLedger) {
        const Record record = readTheRecord();
        std::int64_t registered = 0;
        bool settledAsADefence = false;
        bool refused = false;
        std::set<std::string> lost;
        onServer([&](server::Context& context) {
            registered =
                context.db.value("SELECT COUNT(*) FROM raid_battles WHERE attacker_id = ?", m_Player).asInt64();
            const Value battle =
                context.db.row("SELECT finalized, star_rating FROM raid_battles WHERE id = ?", m_Battle);
            settledAsADefence = battle["finalized"].asBool() && battle["star_rating"].asInt() == 0;
            for (const Value& loss : context.db.rows("SELECT raid FROM raid_losses WHERE attacker_id = ?", m_Player))
                lost.insert(loss["raid"].asText());
            refused = !context.db.value("SELECT 1 FROM raid_refusals WHERE attacker_id = ?", m_Player).isNull();
        });
        const auto ledgerOfARaid = [&](const auto& drawn) -> const Ledger* {
            const auto step = std::ranges::find_if(schedule.steps, [&drawn](const Step& each) {
                return each.action == Action::kRaidAnother && std::invoke(drawn, each);
            });
            if (step == schedule.steps.end()) return nullptr;
            return step->device == kThisDevice ? &ledger : &otherLedger;
        };
        std::string drew;
        std::string played;
        for (const std::string& shape : shapesOf(schedule)) {
            drew += (drew.empty() ? "" : " ") + shape;
            bool really = false;
            if (shape == "raid") {
                really = registered > 0;
            } else if (shape == "raid-killed") {
                const Ledger* raider =
                    ledgerOfARaid([](const Step& step) { return step.killedAfterMillis.has_value(); });
                really = raider && raider->raidBegan && !raider->raidEnded;
            } else if (shape == "start-during-the-raid") {
                const Ledger* raider = ledgerOfARaid(&Step::theOtherStartsDuringIt);
                really = raider && raider->raidEnded;
            } else if (shape == "raid-left-by-a-reload") {
                const Ledger* raider = ledgerOfARaid(
                    [](const Step& step) { return step.restAfterStep >= 0 && !step.restAfterItsResults; });
                really = raider && raider->raidBegan && lost.contains(raider->raidMark);
            } else if (shape == "raid-without-a-battle") {
                really = refused;
            } else if (shape == "defence-settled-first") {
                const Ledger* raider = ledgerOfARaid(&Step::theDefenceSettlesFirst);
                really = raider && raider->raidEnded && lost.contains(raider->raidMark);
            } else if (shape == "two-raids-at-once") {
                really = ledger.raidBegan && otherLedger.raidBegan;
            } else if (shape == "defence-left") {
                really = settledAsADefence;
            } else if (shape == "calendar-ahead" || shape == "next-start-killed") {
                // Played whatever the starts meet.
                really = true;
            } else {
                really = record.played.contains(shape);
            }
            if (really) played += (played.empty() ? "" : " ") + shape;
        }
        return fmt::format("drew: {}; played: {}", drew, played);
    }

    /// After a schedule for two whose raid by the player a kill cut: a device counts the raid lost, at its start or at
    /// a forced reload once the raid began longer ago than a raid lasts, and is killed around the batch that carries
    /// the loss; then the other device starts, later than a raid lasts, and finds what that left.
    void playALossCut(const Schedule& schedule, const ALossCut& loss) {
        // No save marks the raid under way: the kill came before its registration, and no start counts it lost.
        if (m_RaidMarkedBeforeTheLastStarts.empty()) return;
        const int raider = std::ranges::find(schedule.steps, Action::kRaidAnother, &Step::action)->device;
        const auto onDevice = [this](int device) {
            if (device == kOtherDevice) Files::setStorageDirectory(m_OtherStorage.path().string());
        };
        playEarlierStart([&] {
            onDevice(loss.device);
            auto transport = std::make_unique<FaultyTransport>(gameServer().port());
            FaultyTransport& faulty = *transport;
            m_Transport = &faulty;
            // The batch after the loss's is held back until the kill, so that nothing goes up behind it.
            constexpr std::int64_t kHeldUntilTheKillMillis = 600'000;
            faulty.delayMillis = kHeldUntilTheKillMillis;
            auto left = std::make_shared<bool>(false);
            faulty.beforeBatchWith = "finalizeBattle";
            faulty.beforeThatBatch = [&faulty, left, fault = loss.fault] {
                faulty.faults.assign({fault, FaultyTransport::kDelay});
                *left = true;
            };
            auto counter = std::make_unique<CallCounter>(std::move(transport));
            watchTheLossReports(*counter);
            HttpTransport::replace(std::move(counter));
            constexpr std::int64_t kLossPatienceMillis = 120'000;
            if (loss.device != raider) {
                playOn(kLossPatienceMillis, [left] { return *left || playing(); });
                if (!*left) {
                    Clock::advance(kPastTheLongestRaidMillis);
                    onServer([this](server::Context& context) { context.players.requireReload(m_Player); });
                }
            }
            playOn(kLossPatienceMillis, [left] { return *left; });
            if (*left) {
                notePlayed("loss-cut");
                playOn(loss.killAfterMillis);
            }
            noteProblems(loss.device == kThisDevice ? "device A, counting the raid lost"
                                                    : "device B, counting the raid lost");
            return std::string();
        });
        Clock::advance(kPastTheLongestRaidMillis);
        playEarlierStart([&] {
            onDevice(kOtherDevice - loss.device);
            countTheCalls();
            startToPlay();
            playOn(kUploadMillis);
            dismissDialogs();
            playOn(kUploadMillis);
            noteProblems(loss.device == kThisDevice ? "device B, finding the raid" : "device A, finding the raid");
            closeTheWindow();
            return std::string();
        });
    }

    /// Plays one seed of a long search, by `searchTwo` for two devices or else by `search`, in a copy of this process
    /// made with the server stopped, and takes back the figures of what it covered. Each seed then begins in the
    /// state that the search was prepared in, at the same moment of the clock, whichever seeds came before it, as it
    /// does when it is played alone: a copy's clock, which the seed moves on by many minutes, is its own.
    void searchApart(std::uint32_t seed, bool twoDevices) {
        stopServer();
        int channel[2] = {-1, -1};
        if (::pipe(channel) != 0) throw std::runtime_error("no pipe for the seed");
        std::fflush(nullptr);
        const pid_t child = ::fork();
        if (child < 0) throw std::runtime_error("the seed cannot be forked");
        if (child == 0) {
            ::close(channel[0]);
            const int failedBefore = failedParts();
            int code = 0;
            try {
                if (twoDevices) {
                    searchTwo(seed);
                } else {
                    search(seed);
                }
            } catch (const std::exception& error) {
                fmt::print(stderr, "Seed {} failed: {}\n", seed, error.what());
                code = 1;
            }
            if (failedParts() > failedBefore) code = 1;
            const std::string figures =
                fmt::format("{} {} {} {} {} {} {} {}\n{}", m_Searched, m_Steps, m_Batches, m_Faults, m_PlayersRaids,
                            m_PlayersRaidsWon, m_PlayersRaidsLost, code, m_Shapes);
            if (::write(channel[1], figures.data(), figures.size()) != std::ssize(figures)) code = 1;
            std::fflush(nullptr);
            // Without destructors, which would remove the folders that the search goes on with.
            ::_exit(code);
        }
        ::close(channel[1]);
        std::string figures;
        std::array<char, 128> buffer{};
        for (ssize_t got = 0; (got = ::read(channel[0], buffer.data(), buffer.size())) > 0;)
            figures.append(buffer.data(), got);
        ::close(channel[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        std::array<int, 8> read{};
        std::istringstream in(figures);
        for (int& figure : read) in >> figure;
        const bool complete = static_cast<bool>(in);
        // The shapes that the seed drew and played follow the figures, on a line of their own.
        m_Shapes.clear();
        if (complete) std::getline(in >> std::ws, m_Shapes);
        if (complete) {
            std::tie(m_Searched, m_Steps, m_Batches, m_Faults, m_PlayersRaids, m_PlayersRaidsWon, m_PlayersRaidsLost) =
                std::tuple(read[0], read[1], read[2], read[3], read[4], read[5], read[6]);
        }
        EXPECT_TRUE(complete && WIFEXITED(status) && WEXITSTATUS(status) == 0) << "seed " << seed << " failed";
    }

    /// The failures that the running test has seen so far.
    static int failedParts() {
        const testing::TestResult& result = *testing::UnitTest::GetInstance()->current_test_info()->result();
        int failed = 0;
        for (int part = 0; part < result.total_part_count(); ++part)
            failed += result.GetTestPartResult(part).failed() ? 1 : 0;
        return failed;
    }

    /// What the seeds so far covered.
    void printFigures() const {
        fmt::print("Searched {} seeds: {} steps, {} batches, {} of them spoiled.\n", m_Searched, m_Steps, m_Batches,
                   m_Faults);
        if (m_PlayersRaids > 0) {
            fmt::print("The player raided in {} of them: {} won and {} lost to their end, the rest cut.\n",
                       m_PlayersRaids, m_PlayersRaidsWon, m_PlayersRaidsLost);
        }
    }

    // The schedule's start, which ends outright

    Ledger play(const Schedule& schedule) {
        Ledger ledger;
        startToPlay();
        auto transport = std::make_unique<FaultyTransport>(gameServer().port());
        transport->faults.assign(schedule.faults.begin(), schedule.faults.end());
        FaultyTransport& faulty = *transport;
        m_Transport = &faulty;
        auto counter = std::make_unique<CallCounter>(std::move(transport));
        m_Calls = counter.get();
        HttpTransport::replace(std::move(counter));
        for (const Step& step : schedule.steps) {
            act(step, ledger);
            playOn(step.pauseMillis);
        }
        if (endsInAnError(schedule)) {
            // The program has ended on its own.
        } else if (killedJustAfterARefusal(schedule)) {
            const int refusals = SaveDataManager::refusedUploads();
            playOn(kLongestWaitForARefusalMillis, [refusals] { return SaveDataManager::refusedUploads() != refusals; });
            playOn(*schedule.killAfterMillis / 10);
        } else if (schedule.killAfterMillis) {
            playOn(*schedule.killAfterMillis);
        } else {
            // The player closes the window once the game has its answers: a game that is quit waits only a few
            // seconds for the last one.
            ledger.batches = kScheduledBatches - static_cast<int>(faulty.faults.size());
            faulty.faults.clear();
            playOnUntil("the answers", &TransactionManager::isIdle);
            closeTheWindow();
        }
        if (ledger.batches == 0) ledger.batches = kScheduledBatches - static_cast<int>(faulty.faults.size());
        noteProblems("the schedule's start");
        return ledger;
    }

    /// One device's part of a schedule for two: its start in its first turn, then its steps, each in its turn, and
    /// its end once no turn of it is left.
    Ledger playOn(const Schedule& schedule, int device) {
        Ledger ledger;
        // A device whose session the other has just made stale opens a gift only once it is back: it waits for the
        // verdict, so that the other device meets the gift open.
        m_AwaitVerdicts = true;
        if (schedule.skewedDevice == device) s_CalendarAheadMillis = schedule.skewMillis;
        if (!nextTurn()) return ledger;
        // The faults begin with the start, which must recover from them.
        auto transport = std::make_unique<FaultyTransport>(gameServer().port());
        const auto& faults = device == kThisDevice ? schedule.faults : schedule.otherFaults;
        const auto& sessionFaults = device == kThisDevice ? schedule.sessionFaults : schedule.otherSessionFaults;
        transport->faults.assign(faults.begin(), faults.end());
        transport->sessionFaults.assign(sessionFaults.begin(), sessionFaults.end());
        FaultyTransport& faulty = *transport;
        m_Transport = &faulty;
        auto counter = std::make_unique<CallCounter>(std::move(transport));
        m_Calls = counter.get();
        watchTheLossReports(*counter);
        HttpTransport::replace(std::move(counter));
        startToPlay();
        const std::vector<Turn> turns = turnsOf(schedule);
        m_KilledDuringTheMove = false;
        while (const std::optional<int> turn = nextTurn()) {
            // The rest of a step comes here only when the step ended before its battle began.
            if (Application::current().exitCode() || m_KilledDuringTheMove || turns.at(*turn).rest) continue;
            const Step& step = schedule.steps.at(turns.at(*turn).step);
            comeBack();
            if (step.rewardsFault != FaultyTransport::kPass) faulty.rewardsFault = step.rewardsFault;
            for (std::size_t batch = 0; batch < step.nextFaults.size() && batch < faulty.faults.size(); ++batch)
                faulty.faults[batch] = step.nextFaults[batch];
            for (std::size_t request = 0;
                 request < step.nextSessionFaults.size() && request < faulty.sessionFaults.size(); ++request)
                faulty.sessionFaults[request] = step.nextSessionFaults[request];
            act(step, ledger);
            if (step.rewardsFault != FaultyTransport::kPass && faulty.rewardsFault == FaultyTransport::kPass)
                notePlayed("reward-raced");
            if (m_KilledDuringTheMove) continue;
            playOn(step.pauseMillis);
        }
        const std::optional<std::int64_t> kill =
            device == kThisDevice ? schedule.killAfterMillis : schedule.otherKillAfterMillis;
        const bool ended = Application::current().exitCode().has_value() || m_KilledDuringTheMove;
        if (ended) {
            // The program has ended on its own.
        } else if (kill) {
            playOn(*kill);
        } else {
            ledger.batches = kScheduledBatches - static_cast<int>(faulty.faults.size());
            faulty.faults.clear();
            playOnUntil("the answers", &TransactionManager::isIdle);
            closeTheWindow();
        }
        if (ledger.batches == 0) ledger.batches = kScheduledBatches - static_cast<int>(faulty.faults.size());
        noteProblems(device == kThisDevice ? "device A" : "device B");
        return ledger;
    }

    /// A device that takes its turn after the other has played learns whether its session went stale meanwhile, as
    /// it does with its next call, and is back in a session of its own before it acts; what it sent before (a batch
    /// held back, say) has its answer by then.
    void comeBack() {
        if (!playingAsThePlayer()) return;
        TransactionManager::queue("getGiftsForPlayerId", [](const Value&) {}, Player::player->playerID);
        playOn(kComeBackPatienceMillis, [this] { return TransactionManager::isIdle() && playingAsThePlayer(); });
    }

    void act(const Step& step, Ledger& ledger) {
        switch (step.action) {
            case Action::kOpenFromTheInbox: {
                auto answered = std::make_shared<bool>(false);
                GiftManager::getGiftsToClaim([answered](const std::vector<Ref<GiftVO>>& gifts) {
                    *answered = gifts.empty();
                    if (!gifts.empty())
                        GiftManager::giveThisGift(*gifts.front(), [answered](const std::string&) { *answered = true; });
                });
                if (m_AwaitVerdicts) playOn(kVerdictPatienceMillis, [answered] { return *answered; });
                return;
            }
            case Action::kOpenFromTheFriendsList:
                // The list shows what the start fetched until its own fetch answers, and drops a gift once opened.
                if (!GiftInbox::s_GiftsToGive.empty()) {
                    const Ref<GiftVO> gift = GiftInbox::s_GiftsToGive.front();
                    auto answered = std::make_shared<bool>(false);
                    GiftManager::giveThisGift(*gift, [gift, answered](const std::string&) {
                        std::erase(GiftInbox::s_GiftsToGive, gift);
                        *answered = true;
                    });
                    if (m_AwaitVerdicts) playOn(kVerdictPatienceMillis, [answered] { return *answered; });
                }
                return;
            case Action::kCollect:
                if (const auto dialog = rewards::tournamentRewardOffered())
                    tap(*dialog, TournamentRewardDialog::kCollectButton);
                return;
            case Action::kClaim:
                if (DialogManager::hasDialog() && !rewards::tournamentRewardOffered())
                    DialogManager::onAndroidBackButton();
                if (playingAsThePlayer()) {
                    AllianceManager::refreshPlayerAlliance();
                    Player::refreshAdminActions();
                }
                return;
            case Action::kEnterTheCode:
                if (playingAsThePlayer()) ReferralManager::addReferral(m_Code, [](std::int64_t, const std::string&) {});
                return;
            case Action::kFindLunar: return own(ledger, [&] { changeLunar(step.amount, "found on the ground"); });
            case Action::kSpendLunar: return own(ledger, [&] { changeLunar(-step.amount, "spent"); });
            case Action::kSpendStargems:
                return own(ledger, [&] {
                    if (stargems() >= step.amount)
                        Player::player->adjustGameVar(Player::GAME_VAR_CURRENCY2, -step.amount, "speed up");
                });
            case Action::kBuyLunar:
                return own(ledger, [&] {
                    StoreManager::buyRemainingLunarFromStargems(kLunarBought * step.amount,
                                                                *StoreManager::getBuyLunarItem());
                });
            case Action::kUpload: playOn(SaveDataManager::kSaveInterval + kFrameMillis); return;
            case Action::kWait: playOn(step.amount * kLongestWaitMillis / kMostOwnChange); return;
            case Action::kRaid: {
                // The gift to open around the report, from the inbox as it stands before it.
                const bool opensAGift = step.aGiftOpensOnTheWay || step.aGiftsAnswerLostAsTheRaidLands;
                const std::vector<Ref<GiftVO>> gifts =
                    opensAGift && playingAsThePlayer() ? waitingGifts() : std::vector<Ref<GiftVO>>();
                if (step.aGiftsAnswerLostAsTheRaidLands && !gifts.empty()) {
                    // The server runs the gift's check and the raid lands; the answer is lost, and the game's resend
                    // carries a wrong check value, so that the game resumes its session with the check still on its
                    // way. The resume finds the save changed, and the check goes again, to be answered as it was,
                    // while the game still holds the figures from before the raid.
                    auto reported = std::make_shared<bool>(false);
                    // The batches of the resumed session pass, until the reload has loaded the changed save.
                    constexpr int kBatchesOfTheReload = 4;
                    m_Transport->faults.insert(m_Transport->faults.begin(), kBatchesOfTheReload,
                                               FaultyTransport::kPass);
                    m_Transport->faults.push_front(FaultyTransport::kWrongCheckValue);
                    m_Transport->faults.push_front(FaultyTransport::kDropReply);
                    m_Transport->afterServerRan = [this, reported] {
                        if (std::exchange(*reported, true)) return;
                        reportTheRaid();
                        notePlayed("gift-answer-lost-as-raided");
                    };
                    GiftManager::giveThisGift(*gifts.front(), [](const std::string&) {});
                    playOn(kVerdictPatienceMillis, [reported] { return *reported; });
                    m_Transport->afterServerRan = nullptr;
                    if (!*reported) reportTheRaid();
                    playOn(kComeBackPatienceMillis,
                           [] { return GameLoader::errorFlags() == GameLoader::kFlagsNoError && playing(); });
                    return;
                }
                reportTheRaid();
                if (!gifts.empty()) GiftManager::giveThisGift(*gifts.front(), [](const std::string&) {});
                if (step.findsLunarJustAfter) own(ledger, [&] { changeLunar(step.amount, "found on the ground"); });
                return;
            }
            case Action::kForcedReload:
                if (step.aGiftOpensAsTheDefenceSettles) return settleBesideAGift(step, ledger);
                onServer([this](server::Context& context) { context.players.requireReload(m_Player); });
                return;
            case Action::kMove:
                if (theServerChangesTheSaveAsTheMoveLeaves(step)) {
                    m_Transport->beforeBatchWith = kMovesTheDevice;
                    m_Transport->beforeThatBatch = [this] {
                        onServer([this](server::Context& context) { context.players.requireReload(m_Player); });
                    };
                }
                signInTo(kOtherAccount, kOtherProof);
                if (step.killedAfterMillis) {
                    // Killed while the move is under way: the start ends here, as a kill ends it.
                    playOn(*step.killedAfterMillis);
                    if (!playingAs(m_Other)) notePlayed("move-killed");
                    m_KilledDuringTheMove = true;
                    return;
                }
                playOnUntil("the other save", [this] { return playingAs(m_Other); });
                // The other save's start shows its notices, which the player reads first.
                playOn(2000);
                dismissDialogs();
                signInTo(m_AccountId, m_AccountProof);
                playOnUntil("the save of the player", [this] { return playingAsThePlayer(); });
                m_Transport->beforeThatBatch = nullptr;
                return;
            case Action::kLogInElsewhere: logInElsewhere(); return;
            case Action::kRaidAnother:
                raidTheRaider(step, ledger);
                // Where the defence settles first the device is killed after the step, however the raid went, as the
                // check takes it to be.
                if (step.theDefenceSettlesFirst) m_KilledDuringTheMove = true;
                return;
            case Action::kReloadToItsLastRound: {
                if (!playingAsThePlayer()) return;
                // The gift to open on the way, from the inbox as it stands before the reload.
                auto gifts = std::make_shared<std::vector<Ref<GiftVO>>>();
                if (step.aGiftOpensOnTheWay) {
                    *gifts = waitingGifts();
                    if (!playingAsThePlayer()) return;
                }
                // Opened once the third load of the reload has left, so that its verdict comes with the fourth.
                constexpr int kGiftOpensAfterLoads = 3;
                const long loadsDue = m_Calls->count(saveFormat::kLoadMain) + kGiftOpensAfterLoads;
                const auto openTheGiftWhenDue = [this, gifts, loadsDue] {
                    if (gifts->empty() || m_Calls->count(saveFormat::kLoadMain) < loadsDue) return;
                    GiftManager::giveThisGift(*gifts->front(), [](const std::string&) {});
                    notePlayed("gift-at-the-last-round");
                    gifts->clear();
                };
                TransactionManager::addPreTransactionCallback(&touchTheSave);
                GameLoader::forceReload();
                playOn(kUploadMillis, [&openTheGiftWhenDue] {
                    openTheGiftWhenDue();
                    return !playing();
                });
                playOn(kComeBackPatienceMillis, [&openTheGiftWhenDue] {
                    openTheGiftWhenDue();
                    return GameLoader::errorFlags() == GameLoader::kFlagsNoError && playing();
                });
                TransactionManager::removePreTransactionCallback(&touchTheSave);
                return;
            }
            case Action::kUncaughtError: {
                RunLoop::post([] { throw std::invalid_argument("a party without a slot for each of its beasts"); });
                Application& application = Application::current();
                playOnUntil("the end of the program", [&application] { return application.exitCode().has_value(); });
                return;
            }
        }
    }

    /// The player raids the raider's homeworld, held for them as a search that found it holds it, through the game's
    /// own way to a battle: it loads the homeworld, starts the raid, which the server registers, and fights it on its
    /// own to its end, won or lost. The results are granted as the battle ends, and the end's dialog closed; the change
    /// that they made to the figures goes into the ledger as one of the player's own. The batch of the report takes
    /// the step's fault. When the step is cut by a kill, the device is killed while the battle runs.
    void raidTheRaider(const Step& step, Ledger& ledger) {
        // A player who means to raid waits for the game to be back from a reload.
        playOn(kComeBackPatienceMillis, [this] { return playingAsThePlayer(); });
        const Ref<Game> game = Game::getInstance();
        if (!playingAsThePlayer() || !game || game->m_Battle) return;
        // The raider's homeworld holds lunar to take, given as the step begins, so that every seed keeps its
        // starting save; so does a second homeworld, made as the step begins for the same reason.
        const std::int64_t defender = step.onASecondHomeworld ? addPlayer("Second raider") : m_Raider;
        onServer([this, defender](server::Context& context) {
            context.saves.setFields(defender, {}, ValueMap{{"currency", kRaidersLunar}});
            context.db.run("INSERT OR REPLACE INTO raid_views (defender_id, attacker_id, viewed_at) VALUES (?, ?, ?)",
                           defender, m_Player, context.now);
        });
        const auto spoilTheReport = [this, fault = step.reportFault] {
            if (fault == FaultyTransport::kPass) return;
            m_Transport->beforeBatchWith = "finalizeBattle";
            m_Transport->beforeThatBatch = [this, fault] {
                if (!m_Transport->faults.empty()) m_Transport->faults.front() = fault;
            };
        };
        if (step.registrationFault != FaultyTransport::kPass) {
            m_Transport->beforeBatchWith = "initBattle";
            m_Transport->beforeThatBatch = [this, fault = step.registrationFault, spoilTheReport] {
                if (!m_Transport->faults.empty()) m_Transport->faults.front() = fault;
                spoilTheReport();
            };
        } else {
            spoilTheReport();
        }
        // The connection goes as the report leaves: none of the device's batches reach the server from then on, until
        // the raider's game has settled the raid. The faults that the schedule drew for them are kept for a raid that
        // the defence does not settle.
        auto keptFaults = std::make_shared<std::deque<FaultyTransport::Fault>>();
        if (step.theDefenceSettlesFirst) {
            m_Transport->beforeBatchWith = "finalizeBattle";
            m_Transport->beforeThatBatch = [this, keptFaults] {
                *keptFaults = m_Transport->faults;
                m_Transport->faults.assign(kScheduledBatches, FaultyTransport::kDropRequest);
            };
        }
        // Out of the homeworld's play while the battle runs, on the player's save all the same.
        const auto onThePlayersSave = [this] { return Player::player && Player::player->playerID == m_Player; };
        // The player looks at the homeworld for longer than the server holds it for them before beginning the raid.
        if (step.beginsOnceTheHoldIsOver) {
            playOn(kPastTheHoldMillis);
            if (!playingAsThePlayer() || game->m_Battle) return;
            // The registration and the upload that marks the raid in the stored save go up as they are.
            constexpr std::size_t kBatchesOfTheMark = 4;
            for (std::size_t batch = 0; batch < kBatchesOfTheMark && batch < m_Transport->faults.size(); ++batch)
                m_Transport->faults[batch] = FaultyTransport::kPass;
        }
        PvpManager::battlePlayer(defender);
        // The battle begins once the homeworld has loaded, which faults may hold back a long time; the player waits
        // for it, so that it does not begin unseen in a later step.
        constexpr std::int64_t kLoadPatienceMillis = 180'000;
        playOn(kLoadPatienceMillis, [&] { return game->m_Battle != nullptr || !onThePlayersSave(); });
        if (!game->m_Battle || !onThePlayersSave()) return;
        // What the win brings at random (an egg, runes, currency) is not what the search counts.
        game->m_RandomRewardForBattle = nullptr;
        game->setBattleStyle(Player::kBattleStyleAuto);
        ledger.raidBegan = true;
        ledger.raidRisk = Player::player->m_PlayerSaveData->getPvpMedalRisk();
        ledger.raidMark = PvpManager::raidOfMark(Player::player->m_PlayerSaveData->getPvpBattleDevice(),
                                                 Player::player->m_PlayerSaveData->getPvpBattleSts());
        // The figures as they stood just before the results came: while the battle runs, the other device's changes
        // and this one's rewards may still reach them, by a reload among others.
        struct Figures {
            int lunar = 0;
            int stargems = 0;
            int medals = 0;
            int level = 0;
        } before;
        const auto takeFigures = [&] {
            before = {.lunar = lunar(),
                      .stargems = stargems(),
                      .medals = Player::player->getMedals(),
                      .level = Player::player->level()};
        };
        takeFigures();
        const auto untilTheResults = [&] {
            if (resultsGranted() || !game->m_Battle || !onThePlayersSave()) return true;
            takeFigures();
            return false;
        };
        const Ref<Player> raider = game->m_BattlePlayer;
        if (step.restAfterStep >= 0 && !step.restAfterItsResults) {
            // A few seconds into the battle, the other device takes its turns; back, the device learns whether its
            // session went stale meanwhile, as the battle goes on.
            constexpr std::int64_t kIntoTheBattleMillis = 3000;
            playOn(kIntoTheBattleMillis, untilTheResults);
            if (!resultsGranted() && game->m_Battle && onThePlayersSave()) {
                nextTurn();
                TransactionManager::queue("getGiftsForPlayerId", [](const Value&) {}, m_Player);
                playOn(kComeBackPatienceMillis, [&] {
                    if (untilTheResults()) return true;
                    return TransactionManager::isIdle() && playingAsThePlayer();
                });
            }
        }
        if (step.killedAfterMillis) {
            playOn(*step.killedAfterMillis, untilTheResults);
            if (!resultsGranted()) {
                m_KilledDuringTheMove = true;
                return;
            }
        }
        constexpr std::int64_t kLongestBattleMillis = 600'000;
        playOn(kLongestBattleMillis, untilTheResults);
        if (!resultsGranted() || !onThePlayersSave()) return;
        Player& player = *Player::player;
        ledger.raidEnded = true;
        ledger.raidStars = static_cast<int>(game->m_Battle->getStarRating());
        ledger.raidLunarTaken = game->m_Battle->getLunarJacked(Battle::kSideEnemy);
        ledger.raidChange = static_cast<int>(ledger.own.size());
        const bool won = game->m_Battle->isVictory();
        const int medals = PvpManager::rankChangeWithStars(
            PvpManager::getRankChange(before.medals, raider->getMedals(), won), game->m_Battle->getStarCount());
        ledger.raidMedalsDue = std::max(medals, -before.medals);
        ledger.raidLunarDue =
            ledger.raidLunarTaken + (player.level() - before.level) * Macro::currencyPayoutPerLevelUp() +
            (won ? PvpManager::getPowerBonusLunar(player.getPartyPower(), raider->getPartyPower()) : 0);
        ledger.own.push_back({.lunar = lunar() - before.lunar,
                              .stargems = stargems() - before.stargems,
                              .medals = player.getMedals() - before.medals});
        // The other device starts afresh as the battle ends, while the save on the server still marks it under way:
        // what the battle brought and its report have yet to go up.
        if (step.theOtherStartsDuringIt || step.restAfterItsResults) nextTurn();
        // The player reads the results and leaves them, with the notices that came meanwhile.
        playOn(2000);
        dismissDialogs();
        playOn(kComeBackPatienceMillis,
               [] { return Game::gameMode() != GAME_MODE_END_OF_BATTLE && Game::gameMode() != GAME_MODE_BATTLE; });
        if (step.theDefenceSettlesFirst) reportOnceTheDefenceIsSettled(won, *keptFaults);
    }

    /// A raid won whose report the device could not send: the device has no connection until the raid began longer
    /// ago than a raid lasts, and the raider's game, loading its battle log, settles the raid as a defence won. The
    /// report then reaches the server, which refuses the win as that defence, and nothing after it does: the device
    /// is killed a few seconds after the answer, before what the defeat costs has gone up. A raid lost, or one that
    /// the server did not register, has the faults that the schedule drew back, and its device is killed as the step
    /// ends. The raider's settlement is the call that the defender's game makes from its battle log, made for it here.
    void reportOnceTheDefenceIsSettled(bool won, const std::deque<FaultyTransport::Fault>& keptFaults) {
        m_Transport->beforeBatchWith.clear();
        m_Transport->beforeThatBatch = nullptr;
        Value battle;
        onServer([&](server::Context& context) {
            battle = context.db.row(
                "SELECT id, battle_time FROM raid_battles WHERE attacker_id = ? AND battle_type IN (1, 2) "
                "AND finalized = 0 ORDER BY id DESC LIMIT 1",
                m_Player);
        });
        if (!won || battle.isNull() || keptFaults.empty()) {
            if (!keptFaults.empty()) m_Transport->faults = keptFaults;
            return;
        }
        std::int64_t now = 0;
        onServer([&](server::Context& context) { now = context.now; });
        constexpr std::int64_t kPastTheRaidSeconds = 10;
        const std::int64_t over = battle["battle_time"].asInt64() + raids::kLongestRaidSeconds + kPastTheRaidSeconds;
        playOn(std::max<std::int64_t>(0, over - now) * 1000);
        try {
            callAs(m_Raider, "finalizeBattle",
                   {ValueMap{
                       {"defenderId", m_Raider}, {"battleId", battle["id"]}, {"starRating", 0}, {"lunarStolen", 0}}});
        } catch (const std::exception&) {
            // Settled already.
        }
        // The next batch that leaves, the report's again, reaches the server; none after it does.
        m_Transport->faults.assign(kScheduledBatches, FaultyTransport::kDropRequest);
        m_Transport->faults.front() = FaultyTransport::kPass;
        constexpr std::int64_t kReportPatienceMillis = 120'000;
        playOn(kReportPatienceMillis, [this] { return m_Transport->faults.size() < kScheduledBatches; });
        constexpr std::int64_t kKilledAfterTheAnswerMillis = 3000;
        playOn(kKilledAfterTheAnswerMillis);
        m_KilledDuringTheMove = true;
    }

    /// Settles the defence left unreported in the session that the device holds, as a start does when it loads the
    /// battle log, beside a gift of lunar whose check goes in the settlement's batch; the player loses medals of their
    /// own just before that batch leaves. The other device's upload of the gift is stored before this one's, so that
    /// the server refuses it; once the refusal has come, nothing more reaches the server before the kill.
    void settleBesideAGift(const Step& step, Ledger& ledger) {
        if (!playingAsThePlayer()) return;
        const std::vector<Ref<GiftVO>> gifts = waitingGifts();
        const auto gift =
            std::ranges::find(gifts, kGiftOfLunar, [](const Ref<GiftVO>& each) { return each->m_GiftValue; });
        if (gift == gifts.end() || !playingAsThePlayer()) return;
        s_GiftBesideTheSettlement = *gift;
        PvpManager::s_BattleLog.clear();
        TransactionManager::addPreTransactionCallback(&openTheGiftOnceTheLogHasCome);
        FaultyTransport& transport = *m_Transport;
        transport.beforeBatchWith = "finalizeBattle";
        transport.beforeThatBatch = [this, &transport, &ledger, lost = step.amount] {
            if (playingAsThePlayer() && Player::player->m_PlayerDataLoaded) {
                const int before = Player::player->getMedals();
                Player::player->adjustMedals(-lost);
                if (Player::player->getMedals() != before)
                    ledger.own.push_back({.medals = Player::player->getMedals() - before});
            }
            SaveDataManager::exec();
            transport.beforeBatchWith = kConfirmsAGift;
            transport.beforeThatBatch = [this] {
                onServer([this](server::Context& context) {
                    context.db.run("UPDATE gifts SET status = ? WHERE receiver_id = ? AND value = ?",
                                   int{GiftVO::kGiftStatusReceived}, m_Player, kGiftOfLunar);
                    const int stored = context.saves.record(m_Player)["currency"].asInt();
                    context.saves.setFields(m_Player, {}, ValueMap{{"currency", stored + kGiftOfLunar}});
                });
            };
        };
        const int refusals = SaveDataManager::refusedUploads();
        PvpManager::loadBattleLog();
        constexpr std::int64_t kSettlementPatienceMillis = 60'000;
        playOn(kSettlementPatienceMillis, [refusals] { return SaveDataManager::refusedUploads() != refusals; });
        if (SaveDataManager::refusedUploads() != refusals) notePlayed("defence-beside-a-gift");
        TransactionManager::removePreTransactionCallback(&openTheGiftOnceTheLogHasCome);
        s_GiftBesideTheSettlement = nullptr;
        transport.beforeBatchWith.clear();
        transport.beforeThatBatch = nullptr;
        std::ranges::fill(transport.faults, FaultyTransport::kDropRequest);
    }

    /// Opens the gift once the battle log has come, just before the channel takes a batch, so that its check goes in
    /// the batch that settles the defence.
    static void openTheGiftOnceTheLogHasCome() {
        if (PvpManager::s_BattleLog.empty() || !s_GiftBesideTheSettlement) return;
        TransactionManager::removePreTransactionCallback(&openTheGiftOnceTheLogHasCome);
        GiftManager::giveThisGift(*std::exchange(s_GiftBesideTheSettlement, nullptr), nullptr);
    }

    static inline Ref<GiftVO> s_GiftBesideTheSettlement;

    /// Whether the battle has ended and its results were granted: the end of a raid's battle grants them as it
    /// comes.
    static bool resultsGranted() { return Game::gameMode() == GAME_MODE_END_OF_BATTLE; }

    /// The gifts that wait in the inbox, as the server lists them; none if the list does not come soon.
    std::vector<Ref<GiftVO>> waitingGifts() {
        auto gifts = std::make_shared<std::vector<Ref<GiftVO>>>();
        auto answered = std::make_shared<bool>(false);
        GiftManager::getGiftsToClaim([gifts, answered](const std::vector<Ref<GiftVO>>& waiting) {
            *gifts = waiting;
            *answered = true;
        });
        playOn(kVerdictPatienceMillis, [answered] { return *answered; });
        return *gifts;
    }

    /// The raider reports the raid won; whether the server took the report.
    bool reportTheRaid() {
        try {
            return callAs(m_Raider, "finalizeBattle", {rewards::reportOfAWonRaid(m_Battle)})[1].asBool();
        } catch (const std::exception&) {
            // Refused: reported already.
            return false;
        }
    }

    /// A change of the player's own, made at once and noted in the ledger as the figures moved; none while the game
    /// holds no save of the player's.
    void own(Ledger& ledger, const std::function<void()>& change) {
        if (!playingAsThePlayer()) return;
        const int lunarBefore = lunar();
        const int stargemsBefore = stargems();
        change();
        if (lunar() != lunarBefore || stargems() != stargemsBefore)
            ledger.own.push_back({.lunar = lunar() - lunarBefore, .stargems = stargems() - stargemsBefore});
    }

    /// Stands for a game whose save changes whenever a batch leaves.
    static void touchTheSave() {
        if (!Player::player || !Player::player->m_PlayerDataLoaded) return;
        PlayerSaveData& save = *Player::player->m_PlayerSaveData;
        save.setLastPlayTime(save.getLastPlayTime() + 1);
    }

    static void changeLunar(int amount, const char* source) {
        if (lunar() + amount >= 0) Player::player->adjustGameVar(Player::GAME_VAR_CURRENCY, amount, source);
    }

    // The start after it, which takes whatever still waits

    Found takeWhatWaits() {
        countTheCalls();
        startToPlay();
        if (!playingAsThePlayer()) {
            // The schedule ended while the device was on the other account: it comes back, and the start after
            // this one, on the player's save, takes what waits.
            dismissDialogs();
            signInTo(m_AccountId, m_AccountProof);
            playOnUntil("the save of the player", [this] { return playingAsThePlayer(); });
            playOn(kUploadMillis);
            noteProblems("the start that came back");
            closeTheWindow();
            return {.cameBack = true};
        }
        auto answered = std::make_shared<bool>(false);
        ReferralManager::addReferral(m_Code, [answered](std::int64_t, const std::string&) { *answered = true; });
        playOnUntil("the answer to the code", [answered] { return *answered; });
        for (int round = 0; round < kCollectRounds; ++round) collectWhatWaits();
        playOn(kUploadMillis);
        settle();
        reloadFromTheServer();
        noteProblems("the start after the schedule");

        Found found{.lunar = lunar(),
                    .stargems = stargems(),
                    .medals = Player::player->getMedals(),
                    .rewardChallengeId = Player::player->m_PlayerSaveData->m_ChallengeSaveData->getRewardChallengeId(),
                    .centsBought = static_cast<int>(std::lround(Player::player->getUsdBought() * 100)),
                    .challengeTokens = Player::player->getChallengeTokens(),
                    .stargemsFromGifts = Player::player->m_PlayerSaveData->getMaxStargemsFromGiftsPerDay()};
        std::set<int> listed;
        for (const int battle : Player::player->m_PlayerSaveData->m_OffensiveBattles.values()) {
            if (battle <= 0) continue;
            ++found.offensiveBattles;
            found.offensiveBattlesRepeated += listed.insert(battle).second ? 0 : 1;
        }
        for (const std::string& order :
             Player::player->m_PlayerSaveData->m_IapSaveData->m_FinalizedTransactions.values())
            found.purchaseRecords += order == kOrder ? 1 : 0;
        for (const auto& gift : GiftInbox::s_RewardGifts) {
            found.referredGifts += gift->m_GiftSource == kGiftSourceReferred ? 1 : 0;
            found.referringGifts += gift->m_GiftSource == kGiftSourceReferring ? 1 : 0;
        }
        for (const Ref<RewardTag>& reward : TournamentReward::rewardsFor(0, 1, 1)) {
            if (reward->m_GameVar == Player::GAME_VAR_CURRENCY) found.tournamentLunar += reward->m_Value;
            if (reward->m_GameVar == Player::GAME_VAR_CURRENCY2) found.tournamentStargems += reward->m_Value;
        }
        return found;
    }

    /// Opens every gift that waits, collects the tournament's reward if it is offered, closes the notices (the
    /// referral tier's among them, which claims it), asks for the alliance's and the administrator's, and lets the
    /// minute pass after which the game asks about the tournaments and the referrals again.
    void collectWhatWaits() {
        for (int gift = 0; gift < 4; ++gift) {
            auto gifts = std::make_shared<std::optional<std::vector<Ref<GiftVO>>>>();
            GiftManager::getGiftsToClaim([gifts](const std::vector<Ref<GiftVO>>& waiting) { *gifts = waiting; });
            playOnUntil("the gifts", [gifts] { return gifts->has_value(); });
            if ((*gifts)->empty()) break;
            auto verdict = std::make_shared<std::string>();
            GiftManager::giveThisGift(*(*gifts)->front(), [verdict](const std::string& result) { *verdict = result; });
            playOnUntil("the verdict on a gift", [verdict] { return !verdict->empty(); });
        }
        if (const auto dialog = rewards::tournamentRewardOffered())
            tap(*dialog, TournamentRewardDialog::kCollectButton);
        dismissDialogs();
        AllianceManager::refreshPlayerAlliance();
        settle();
        Player::refreshAdminActions();
        settle();
        Clock::advance(kMinuteMillis);
        playOn(2000);
        if (const auto dialog = rewards::tournamentRewardOffered())
            tap(*dialog, TournamentRewardDialog::kCollectButton);
        dismissDialogs();
        playOn(2000);
    }

    // What the server and the game hold

    /// The raid that a save's root record marks under way, by its mark; empty when none is.
    static std::string raidMarkedIn(const Value& root) {
        if (root["pvpBattleOpen"].isNull() || !root["pvpBattleOpen"].asBool()) return {};
        const Value device = root["pvpBattleDevice"];
        const Value startedAt = root["pvpBattleSts"];
        return PvpManager::raidOfMark(device.isNull() ? std::string() : device.asText(),
                                      startedAt.isNull() ? 0 : startedAt.asUint());
    }

    /// The raid that the player's stored save marks under way, by its mark; empty when none is.
    std::string storedRaidMark() {
        std::string mark;
        onServer([&](server::Context& context) { mark = raidMarkedIn(context.saves.record(m_Player)); });
        return mark;
    }

    /// A raid's loss as the server counted it: the raid, the mark of the device that it counted the loss for, and
    /// whether it counted it for results that it could not take.
    struct LossCounted {
        std::string raid;
        std::string device;
        bool reportRefused = false;
    };

    /// What the starts of a seed for two saw (see the top of the file).
    struct Record {
        struct Notice {
            int device = kThisDevice;
            /// Whether it told of a raid never finished (the medals that it names then), or of results taken back (the
            /// reason's key).
            bool lost = false;
            std::string what;
            bool read = false;
        };
        std::vector<Notice> notices;
        struct Loss {
            int device = kThisDevice;
            std::string raid;
            std::string mark;
            std::optional<int> storedRisk;
            int medalsAfter = -1;
        };
        std::vector<Loss> losses;
        std::set<std::string> played;
    };

    Record readTheRecord() const {
        Record record;
        std::map<std::string, std::size_t> byId;
        std::ifstream in(s_Record);
        for (std::string line; std::getline(in, line);) {
            std::istringstream words(line);
            std::string kind;
            words >> kind;
            if (kind == "shown") {
                Record::Notice notice;
                std::string id;
                std::string lostOrBack;
                words >> notice.device >> id >> lostOrBack >> std::ws;
                notice.lost = lostOrBack == "lost";
                std::getline(words, notice.what);
                byId[id] = record.notices.size();
                record.notices.push_back(notice);
            } else if (kind == "read") {
                int device = 0;
                std::string id;
                words >> device >> id;
                if (const auto found = byId.find(id); found != byId.end()) record.notices[found->second].read = true;
            } else if (kind == "loss") {
                Record::Loss loss;
                std::string risk;
                words >> loss.device >> loss.raid >> loss.mark >> risk >> loss.medalsAfter;
                if (risk != "none") loss.storedRisk = std::stoi(risk);
                record.losses.push_back(loss);
            } else if (kind == "played") {
                std::string shape;
                words >> shape;
                record.played.insert(shape);
            }
        }
        return record;
    }

    /// The medals at risk that a raid's loss may charge. A loss is charged by the device that counts the raid lost, at
    /// a load or as the server names it in the way of another raid, by the risk of the save that the server answered
    /// with: the stored save's, which is the one that the server wrote as it registered the raid (by the medals that
    /// it registered the battle with) until the raiding game's own upload of the mark writes the game's over it, and
    /// stays the server's where a reload of the raiding game took the server's first (seed 406664). The loss rides in
    /// the upload that charges it, and the record holds the stored save's risk as each batch with a report of the loss
    /// left, while the stored save still marked the raid: for a raid that the server counts lost for one device only,
    /// and whose results never came, the charge is that risk, the last that its batches found. A raid whose results
    /// came may have them refused, the defeat then charged by what the server answered (the battle's medals, which are
    /// the server's risk), or be counted lost at a load; the search does not tell those two apart, so either risk
    /// stands there, and so where no batch of the loss found the raid marked.
    static std::vector<int> risksCharged(const Ledger& of, const std::map<std::string, int>& registeredRisks,
                                         const std::vector<LossCounted>& losses, const Record& record) {
        const auto counted = std::ranges::find(losses, of.raidMark, &LossCounted::raid);
        if (!of.raidEnded && counted != losses.end() && !counted->reportRefused) {
            std::optional<int> stored;
            for (const Record::Loss& loss : record.losses) {
                if (loss.raid == of.raidMark && loss.mark == counted->device && loss.storedRisk)
                    stored = loss.storedRisk;
            }
            if (stored) return {*stored};
        }
        std::vector<int> risks{of.raidRisk};
        const auto registered = registeredRisks.find(of.raidMark);
        if (registered != registeredRisks.end() && registered->second != of.raidRisk)
            risks.push_back(registered->second);
        return risks;
    }

    /// How the check counted the raids that the player's devices fought: those whose results were taken back, the
    /// registration having registered no battle, those counted lost after their results came, and the devices whose
    /// window a kill or an error cut in the schedule.
    struct RaidEnds {
        const std::set<const Ledger*>& takenBack;
        const std::set<const Ledger*>& countedLost;
        std::array<bool, 2> cut{};
        /// The most medals that the player can have held, which a loss takes at most.
        int mostMedals = 0;
    };

    /// What the player was told of the raids' ends, on each device, against what the server counted: each raid that
    /// the server counts lost is told on the device that it was counted for (or, for results taken back as lost, on
    /// the device that fought it), once there at most, with the medals that its loss charged; no device tells of a
    /// loss that the server did not count; a raid whose results were taken back is told so, for the right reason.
    void checkWhatThePlayerWasTold(const Schedule& schedule, std::array<const Ledger*, 2> ledgers, const Record& record,
                                   const std::vector<LossCounted>& losses, const RaidEnds& ends,
                                   const std::function<std::vector<int>(const Ledger&)>& risksOf) {
        // The device of each device's mark: the marks that its reports of a loss named, and those of its raid.
        std::map<std::string, int> deviceOfMark;
        for (const Record::Loss& loss : record.losses) deviceOfMark[loss.mark] = loss.device;
        const auto raidOn = [&ledgers](const std::string& raid) {
            for (const int device : {kThisDevice, kOtherDevice}) {
                if (ledgers[device] && ledgers[device]->raidBegan && ledgers[device]->raidMark == raid) return device;
            }
            return -1;
        };
        for (const int device : {kThisDevice, kOtherDevice}) {
            if (!ledgers[device] || ledgers[device]->raidMark.empty()) continue;
            const std::string& mark = ledgers[device]->raidMark;
            deviceOfMark[mark.substr(0, mark.rfind('@'))] = device;
        }
        const auto tellerOf = [&deviceOfMark](const LossCounted& loss) {
            const auto found = deviceOfMark.find(loss.device);
            return found == deviceOfMark.end() ? -1 : found->second;
        };
        const auto notices = [&record](int device, bool lost, const std::set<std::string>& reasons = {}) {
            std::vector<const Record::Notice*> found;
            for (const Record::Notice& notice : record.notices) {
                if (notice.device == device && notice.lost == lost && (lost || reasons.contains(notice.what)))
                    found.push_back(&notice);
            }
            return found;
        };
        // Where a loss may go untold: the device's loss is kept in its storage until the player closes its notice,
        // so each start of the device tells it, and device A always starts again after the schedule; device B does
        // only where a loss cut has it start after A's, to its end. Its last start killed, or cut in the schedule
        // with none after it, its notice may never have come in front (the kill came first, or its battle held the
        // homeworld's notices back). The notice that a raid's results were taken back is the game's in memory only:
        // a kill of the device that fought the raid may come before it shows, and no later start tells it.
        const bool aLossCutPlayed = schedule.aLossCut && !m_RaidMarkedBeforeTheLastStarts.empty();
        const std::array<bool, 2> mayGoUntold{
            false, aLossCutPlayed ? schedule.aLossCut->device == kOtherDevice : ends.cut[kOtherDevice]};
        const std::set<std::string> countsLost{"raid_results_counted_lost_info", "raid_results_settled_as_defence_info",
                                               "raid_results_refused_as_lost_info"};
        // Each loss that is to be told has a notice of its own on its device.
        std::array<int, 2> lossesFor{};
        std::array<int, 2> toBeToldOn{};
        for (const LossCounted& loss : losses) {
            const int teller = tellerOf(loss);
            EXPECT_GE(teller, 0) << "the server counted the loss of raid " << loss.raid
                                 << " for a device that no start of the seed was: " << loss.device;
            if (teller < 0) continue;
            ++lossesFor[teller];
            const int fought = raidOn(loss.raid);
            const bool endedThere = fought >= 0 && ledgers[fought]->raidEnded;
            if (mayGoUntold[teller] || (teller == fought && endedThere && ends.cut[fought])) continue;
            const bool told = !notices(teller, true).empty() || !notices(teller, false, countsLost).empty() ||
                              (fought >= 0 && !notices(fought, false, countsLost).empty());
            EXPECT_TRUE(told) << "the loss of raid " << loss.raid << ", counted for device " << "AB"[teller]
                              << ", told to the player";
            if (notices(fought, false, countsLost).empty() && notices(teller, false, countsLost).empty())
                ++toBeToldOn[teller];
        }
        for (const int device : {kThisDevice, kOtherDevice}) {
            EXPECT_GE(static_cast<int>(notices(device, true).size()), toBeToldOn[device])
                << "device " << "AB"[device] << " told each of its raids' losses";
        }
        for (const int device : {kThisDevice, kOtherDevice}) {
            const std::vector<const Record::Notice*> lost = notices(device, true);
            EXPECT_TRUE(lost.empty() || lossesFor[device] > 0)
                << "device " << "AB"[device] << " told of a raid lost, and the server counts no loss for it";
            EXPECT_LE(std::ranges::count(lost, true, &Record::Notice::read), lossesFor[device])
                << "device " << "AB"[device] << " told of a raid's loss again after the player had read it";
            // The medals that each notice names, against what the losses counted for the device charged. A loss takes
            // the medals at risk, or all that the player holds when that is less, which leaves none: a figure below
            // the risk stands only where the game held no medals once the charge was taken (or held no save).
            for (const Record::Notice* notice : lost) {
                bool charged = false;
                bool known = false;
                for (const LossCounted& loss : losses) {
                    const int fought = raidOn(loss.raid);
                    if (tellerOf(loss) != device || fought < 0) continue;
                    known = true;
                    const bool tookAll = std::ranges::any_of(record.losses, [&](const Record::Loss& sent) {
                        return sent.device == device && sent.raid == loss.raid && sent.medalsAfter <= 0;
                    });
                    for (const int risk : risksOf(*ledgers[fought])) {
                        charged = charged || notice->what == std::to_string(-risk);
                        for (int medals = 0; tookAll && medals <= std::min(-risk, ends.mostMedals) && !charged;
                             ++medals)
                            charged = notice->what == std::to_string(medals);
                    }
                }
                std::string risks;
                for (const LossCounted& loss : losses) {
                    if (const int fought = raidOn(loss.raid); tellerOf(loss) == device && fought >= 0) {
                        for (const int risk : risksOf(*ledgers[fought])) risks += fmt::format(" {}", risk);
                    }
                }
                EXPECT_TRUE(charged || !known)
                    << "device " << "AB"[device] << " told of " << notice->what
                    << " medals lost, which is not what the loss charged: the risks" << risks;
            }
            // What a raid's results taken back told.
            const Ledger* raider = ledgers[device];
            std::set<std::string> reasons;
            bool toBeTold = false;
            if (raider && raider->raidEnded && ends.takenBack.contains(raider)) {
                reasons.insert("raid_results_unregistered_info");
                if (ledgers[kOtherDevice - device] && ledgers[kOtherDevice - device]->raidBegan)
                    reasons.insert("raid_results_other_raid_uncounted_info");
                toBeTold = true;
            } else if (raider && raider->raidEnded && ends.countedLost.contains(raider)) {
                const auto loss = std::ranges::find(losses, raider->raidMark, &LossCounted::raid);
                if (loss->reportRefused) {
                    reasons.insert("raid_results_refused_as_lost_info");
                } else {
                    reasons.insert("raid_results_settled_as_defence_info");
                    if (tellerOf(*loss) != device) reasons.insert("raid_results_counted_lost_info");
                }
                toBeTold = true;
            } else if (raider && raider->raidEnded && ends.cut[device]) {
                // Cut, the device may have had its results taken back before the kill, the registration having
                // registered no battle (see `mayLackTheResults`).
                reasons = {"raid_results_unregistered_info", "raid_results_other_raid_uncounted_info"};
            }
            std::vector<const Record::Notice*> back;
            for (const Record::Notice& notice : record.notices) {
                if (notice.device == device && !notice.lost) back.push_back(&notice);
            }
            for (const Record::Notice* notice : back) {
                EXPECT_TRUE(reasons.contains(notice->what))
                    << "device " << "AB"[device] << " told that a raid's results were taken back (" << notice->what
                    << "); the reasons that the server's counts allow: "
                    << std::accumulate(
                           reasons.begin(), reasons.end(), std::string(),
                           [](const std::string& all, const std::string& each) { return all + each + " "; });
            }
            EXPECT_LE(std::ranges::count(back, true, &Record::Notice::read), 1)
                << "device " << "AB"[device] << " told again of its raid's results taken back";
            if (toBeTold && !ends.cut[device]) {
                EXPECT_FALSE(back.empty())
                    << "device " << "AB"[device] << " told that its raid's results were taken back";
            }
        }
    }

    /// With two devices, `otherLedger` holds what the other device's own actions changed.
    void check(const Schedule& schedule, const Ledger& asPlayed, const Found& found,
               const Ledger* otherAsPlayed = nullptr) {
        EXPECT_EQ(rewards::giftsWaiting(*this, m_Player), 0) << "gifts still wait";
        EXPECT_EQ(rewards::tournamentRewardCollected(*this, m_Player), 1);
        EXPECT_EQ(rewards::challengeRewardClaimed(*this, m_Player), 1);
        EXPECT_EQ(rewards::adminActionsWaiting(*this, m_Player), 0);
        EXPECT_EQ(rewards::purchasesWaiting(*this, m_Player), 0) << "the paid purchase waits";
        int lastRewardLevel = 0;
        std::int64_t referring = 0;
        int storedLunar = 0;
        int storedStargems = 0;
        int stolen = 0;
        int stars = 0;
        bool finalized = false;
        int attackerMedals = 0;
        int defenderMedals = 0;
        int storedMedals = 0;
        // The player's own raid, if the schedule has one: its battles as the server registered them, and the marks of
        // the raids whose loss the server took, each found never finished by a device.
        ValueList playersRaids;
        std::set<std::string> raidsLost;
        // The marks of the raids whose registration the server answered without a battle.
        std::set<std::string> raidsRefused;
        std::vector<LossCounted> lossesCounted;
        // The medals at risk that the server wrote into the stored save as it registered each raid, by the raid's
        // mark. They stand in the save until the game's own upload of the mark comes, and in its place when the
        // server's were there first (a reload then keeps the server's), so a loss may charge them instead of those that
        // the game reckoned from the medals that it held as the battle began.
        std::map<std::string, int> registeredRisks;
        onServer([&](server::Context& context) {
            playersRaids = context.db.rows(
                "SELECT star_rating, lunar_stolen, finalized, raid FROM raid_battles WHERE attacker_id = ?", m_Player);
            for (const Value& raid : context.db.rows("SELECT raid, attacker_medals, defender_medals FROM raid_battles "
                                                     "WHERE attacker_id = ? AND raid IS NOT NULL",
                                                     m_Player)) {
                registeredRisks[raid["raid"].asText()] =
                    medals::rankChange(raid["attacker_medals"].asInt(), raid["defender_medals"].asInt(), false);
            }
            for (const Value& lost : context.db.rows(
                     "SELECT raid, device, report_refused FROM raid_losses WHERE attacker_id = ?", m_Player)) {
                raidsLost.insert(lost["raid"].asText());
                lossesCounted.push_back({.raid = lost["raid"].asText(),
                                         .device = lost["device"].asText(),
                                         .reportRefused = lost["report_refused"].asBool()});
            }
            for (const Value& refused :
                 context.db.rows("SELECT raid FROM raid_refusals WHERE attacker_id = ?", m_Player)) {
                raidsRefused.insert(refused["raid"].asText());
            }
            const Value battle = context.db.row(
                "SELECT lunar_stolen, star_rating, finalized, attacker_medals, defender_medals FROM raid_battles "
                "WHERE id = ?",
                m_Battle);
            stolen = battle["lunar_stolen"].asInt();
            stars = battle["star_rating"].asInt();
            finalized = battle["finalized"].asInt() != 0;
            attackerMedals = battle["attacker_medals"].asInt();
            defenderMedals = battle["defender_medals"].asInt();
            storedMedals = context.saves.record(m_Player)["medals"].asInt();
            lastRewardLevel =
                context.db.value("SELECT last_reward_level FROM referrals WHERE referred_player_id = ?", m_Referred)
                    .asInt();
            const Value root = context.saves.record(m_Player);
            referring = root["referringPlayerId"].asInt64();
            storedLunar = root["currency"].asInt();
            storedStargems = root["currency2"].asInt();
        });
        // A raid whose registration the server refused (the defender's homeworld no longer held for the player, or
        // under the other device's raid) leaves no battle on the server and has its results taken back: the figures
        // lack what it brought. Only a raid that no battle of the server's can be is counted so (none settled as it was
        // fought, and none beyond the one that the other device's raid may hold), on a device whose window was not cut.
        Ledger ledger = asPlayed;
        std::optional<Ledger> other;
        if (otherAsPlayed) other = *otherAsPlayed;
        Ledger* otherLedger = other ? &*other : nullptr;
        // A battle registered by a raid's mark is that raid's alone: two raids of the two devices may end alike.
        const auto settledAsFoughtBy = [&playersRaids](const Ledger& raider) {
            return std::ranges::any_of(playersRaids, [&raider](const Value& battle) {
                const bool itsRaid =
                    battle["raid"].isNull() || raider.raidMark.empty() || battle["raid"].asText() == raider.raidMark;
                return itsRaid && battle["finalized"].asBool() && battle["star_rating"].asInt() == raider.raidStars &&
                       battle["lunar_stolen"].asInt() == raider.raidLunarTaken;
            });
        };
        const bool thisDeviceCut =
            schedule.killAfterMillis || endsInAnError(schedule) || killedDuringAStep(schedule, kThisDevice);
        const bool otherDeviceCut =
            schedule.otherKillAfterMillis.has_value() || killedDuringAStep(schedule, kOtherDevice);
        // On a device whose window was cut, the results may have been taken back before the cut, or not yet.
        std::set<const Ledger*> takenBack;
        std::set<const Ledger*> mayLackTheResults;
        for (const auto& [raider, cut, theOther] :
             {std::tuple(&ledger, thisDeviceCut, otherLedger), std::tuple(otherLedger, otherDeviceCut, &ledger)}) {
            if (!raider || !raider->raidEnded || settledAsFoughtBy(*raider)) continue;
            if (playersRaids.size() > (theOther && theOther->raidBegan ? 1U : 0U)) continue;
            if (cut) {
                mayLackTheResults.insert(raider);
                continue;
            }
            takenBack.insert(raider);
            raider->own.at(raider->raidChange) = OwnChange{};
        }
        // A raid whose results a device granted while the other device counted it lost first (its session made stale
        // before the results went up, and left for longer than a raid lasts): the server refuses the results' report
        // and settles the battle as lost, and the device takes back what the results brought by their amounts, keeping
        // the player's own changes since. The raid counts as that loss alone: the medals at risk, none of the results.
        std::set<const Ledger*> countedLost;
        for (const Ledger* raider : {&ledger, otherLedger}) {
            if (!raider || !raider->raidEnded || takenBack.contains(raider)) continue;
            if (raidsLost.contains(raider->raidMark) && !settledAsFoughtBy(*raider)) countedLost.insert(raider);
        }
        // A raid won on a device that the server settled as that device fought it: the results went up with its
        // report, or before it, so the save holds them, also on a device whose window was cut once the report ran.
        std::set<const Ledger*> heldWon;
        for (const Ledger* raider : {&ledger, otherLedger}) {
            if (raider && raider->raidEnded && raider->raidStars > 0 && settledAsFoughtBy(*raider)) {
                heldWon.insert(raider);
            }
        }
        // Every raid of the player's that the server registered is counted on the player's side, by its results or
        // by its loss, or the stored save still marks it under way, so that a start counts it lost: the server holds
        // no raid that nothing charges the player for.
        std::vector<std::string> uncounted;
        onServer([&](server::Context& context) {
            for (const Value& battle : context.db.rows(R"(
                SELECT raid FROM raid_battles
                WHERE attacker_id = ? AND battle_type IN (1, 2) AND raid IS NOT NULL AND attacker_counted = 0
                  AND raid NOT IN (SELECT raid FROM raid_losses WHERE attacker_id = ?))",
                                                       m_Player, m_Player))
                uncounted.push_back(battle["raid"].asText());
        });
        std::erase(uncounted, storedRaidMark());
        EXPECT_THAT(uncounted, testing::IsEmpty())
            << "a raid of the player's that the server registered, and that no save counts or marks";
        EXPECT_EQ(lastRewardLevel, kReferralLevel) << "the referring tier, as the server counts it";
        EXPECT_GT(referring, 0) << "referred";
        EXPECT_EQ(found.referredGifts, 1) << "the referred tier's gifts";
        EXPECT_EQ(found.referringGifts, 1) << "the referring tier's gifts";
        EXPECT_EQ(storedLunar, found.lunar) << "the next start shows what the server stores";
        EXPECT_EQ(storedStargems, found.stargems) << "the next start shows what the server stores";
        EXPECT_EQ(storedMedals, found.medals) << "the next start shows what the server stores";
        // The raid's medals once: as reported won, or as a defence settled, or none while it stands.
        const int raidMedals = stars > 0   ? medals::battleDelta(attackerMedals, defenderMedals, stars, false)
                               : finalized ? medals::rankChange(defenderMedals, attackerMedals, true)
                                           : 0;
        const int medals = std::max(0, m_MedalsAtTheStart + raidMedals);
        // The most that the player can have held, with every change that brought medals.
        int mostMedals = m_MedalsAtTheStart + std::max(0, raidMedals);
        for (const Ledger* of : {&ledger, otherLedger}) {
            for (const OwnChange& change : of ? of->own : std::vector<OwnChange>{})
                mostMedals += std::max(0, change.medals);
        }
        const bool raidedByThePlayer = ledger.raidBegan || (otherLedger && otherLedger->raidBegan);
        // The player's own change of medals, where one was made, is counted with both devices' changes below.
        const auto changedMedals = [](const Ledger* of) {
            return of && std::ranges::any_of(of->own, [](const OwnChange& change) { return change.medals != 0; });
        };
        if (!raidedByThePlayer && !changedMedals(&ledger) && !changedMedals(otherLedger)) {
            EXPECT_EQ(found.medals, medals) << "the raid's medals, once";
        }
        // One raid by the player at most on each device, each registered once and listed once.
        const auto raidSteps =
            static_cast<std::size_t>(std::ranges::count(schedule.steps, Action::kRaidAnother, &Step::action));
        const std::size_t mostRaids = std::max<std::size_t>(1, raidSteps);
        EXPECT_LE(playersRaids.size(), mostRaids) << "the player's raid registered once";
        EXPECT_LE(found.offensiveBattles, static_cast<int>(mostRaids))
            << "the player's raid listed once among their battles";
        EXPECT_EQ(found.offensiveBattlesRepeated, 0) << "the player's raid listed once among their battles";
        for (const auto& [raider, cut] : {std::pair(&ledger, schedule.killAfterMillis || endsInAnError(schedule) ||
                                                                 killedDuringAStep(schedule, kThisDevice)),
                                          std::pair(otherLedger, schedule.otherKillAfterMillis.has_value() ||
                                                                     killedDuringAStep(schedule, kOtherDevice))}) {
            // A raid whose results the device granted, on a device whose window was then closed: the server holds
            // its one battle settled with the result that the game reported, and the save lists it once.
            // With a raid on each device, the battle that this one fought is one of the player's battles.
            if (!raider || !raider->raidEnded || cut || takenBack.contains(raider)) continue;
            if (countedLost.contains(raider)) {
                EXPECT_TRUE(std::ranges::any_of(playersRaids, [](const Value& battle) {
                    return battle["finalized"].asBool() && battle["star_rating"].asInt() == 0;
                })) << "the player's raid, counted lost on the other device, settled as lost";
                continue;
            }
            if (mostRaids == 1) {
                ASSERT_EQ(playersRaids.size(), 1U) << "the player's raid registered";
                EXPECT_EQ(found.offensiveBattles, 1) << "the player's raid listed among their battles";
            }
            const bool settledAsFought = std::ranges::any_of(playersRaids, [raider](const Value& battle) {
                return battle["finalized"].asBool() && battle["star_rating"].asInt() == raider->raidStars &&
                       battle["lunar_stolen"].asInt() == raider->raidLunarTaken;
            });
            EXPECT_TRUE(settledAsFought) << "the player's raid settled as fought, with the lunar that the player took: "
                                         << raider->raidStars << " stars and " << raider->raidLunarTaken << " lunar";
            EXPECT_GE(found.offensiveBattles, 1) << "the player's raid listed among their battles";
        }
        for (const Ledger* raider : {&ledger, otherLedger}) {
            // What the results brought on the device: the lunar taken and the bonus, and the medals, once. On a device
            // whose window was cut, and whose raid the server holds no battle of, the registration may have been
            // refused while the battle ran: the results then went back in the moment they came, and brought nothing.
            if (!raider || !raider->raidEnded || takenBack.contains(raider)) continue;
            const OwnChange& brought = raider->own.at(raider->raidChange);
            if (mayLackTheResults.contains(raider) && brought == OwnChange{}) continue;
            EXPECT_EQ(brought, (OwnChange{.lunar = raider->raidLunarDue, .medals = raider->raidMedalsDue}))
                << "what the player's raid brought: " << brought.lunar << " lunar and " << brought.medals
                << " medals, for " << raider->raidLunarDue << " and " << raider->raidMedalsDue;
        }
        EXPECT_EQ(found.rewardChallengeId, rewards::kChallenge) << "the challenge's reward, held as taken";
        EXPECT_EQ(found.centsBought, kPouchCents) << "the paid purchase, counted once";
        EXPECT_EQ(found.purchaseRecords, 1) << "the paid purchase's record";
        EXPECT_EQ(found.challengeTokens, m_ChallengeTokens + rewards::kChallengeTokens)
            << "the challenge's tokens, once";
        EXPECT_EQ(found.stargemsFromGifts, m_StargemsFromGifts + kGiftOfStargems)
            << "the stargems received in gifts, the gift's once";

        // Every reward and the raid once (what the server settled it with: nothing, if the raid lasted too long for
        // the report), and the player's own changes up to some moment: all of them unless the start was killed.
        const int lunar = m_Lunar + kGiftOfLunar + found.tournamentLunar - stolen;
        const int stargems = m_Stargems + kGiftOfStargems + rewards::kChallengeStargems + rewards::kAdminStargems +
                             rewards::kPouchStargems + found.tournamentStargems;
        std::vector<std::pair<int, int>> kept{{lunar, stargems}};
        for (const OwnChange& change : ledger.own)
            kept.emplace_back(kept.back().first + change.lunar, kept.back().second + change.stargems);
        const std::pair<int, int> held{found.lunar, found.stargems};
        if (otherLedger) {
            // Each device's own changes up to some step of its own, or all of them when its window was closed; the
            // saves of the two add up lunar.
            const bool thisCut =
                schedule.killAfterMillis || endsInAnError(schedule) || killedDuringAStep(schedule, kThisDevice);
            // Lunar and medals after each step of the device's own (after its last only, when its window was closed).
            // A raid of the player's that began there and whose results the save lacks counts as lost at a later
            // start, by the medals that the save held at risk, unless the save never learnt of the battle either.
            // A raid whose results may have been taken back before the window was cut may lack them in any later
            // step.
            // A raid counted lost on the other device after its results were granted lacks them from then on, and
            // costs its risk; on a device whose window was cut, the take-back may not have come before the cut.
            // A raid that the stored save still marked as the starts after the schedule began, and whose loss the
            // server took for either device, can no longer be without its loss: a loss rides inside the upload that
            // charges its risk, so the server took it exactly when it stored the save with the charge (and this
            // device's starts, finding the mark of a raid lost here, count it again and are answered so).
            const auto lostAtTheLastStarts = [this, &raidsLost](const Ledger& of) {
                return of.raidBegan && !of.raidMark.empty() && of.raidMark == m_RaidMarkedBeforeTheLastStarts &&
                       raidsLost.contains(of.raidMark);
            };
            const Record record = readTheRecord();
            const auto risksOf = [&](const Ledger& of) {
                return risksCharged(of, registeredRisks, lossesCounted, record);
            };
            // A raid whose registration the server answered without a battle, and that no later registration of the
            // same raid registered, never counted: it costs nothing, whichever start finds its mark.
            const auto registeredNoBattle = [&raidsRefused, &registeredRisks](const Ledger& of) {
                return !of.raidMark.empty() && raidsRefused.contains(of.raidMark) &&
                       !registeredRisks.contains(of.raidMark);
            };
            const auto prefixes = [&mayLackTheResults, &countedLost, &heldWon, &lostAtTheLastStarts, &risksOf,
                                   &registeredNoBattle](const Ledger& of, bool cut) {
                std::vector<std::pair<int, int>> sums{{0, 0}};
                for (const OwnChange& change : of.own)
                    sums.emplace_back(sums.back().first + change.lunar, sums.back().second + change.medals);
                std::vector<std::pair<int, int>> kept;
                for (std::size_t count = cut ? 0 : sums.size() - 1; count < sums.size(); ++count) {
                    const bool withoutTheResults = of.raidChange < 0 || static_cast<int>(count) <= of.raidChange;
                    if (withoutTheResults && heldWon.contains(&of)) continue;
                    const bool lostInstead = !withoutTheResults && countedLost.contains(&of);
                    if (lostInstead) {
                        const OwnChange& results = of.own.at(of.raidChange);
                        for (const int risk : risksOf(of))
                            kept.emplace_back(sums[count].first - results.lunar,
                                              sums[count].second - results.medals + risk);
                        if (!cut) continue;
                    }
                    if (!withoutTheResults || !lostAtTheLastStarts(of)) kept.push_back(sums[count]);
                    if (of.raidBegan && withoutTheResults && !registeredNoBattle(of)) {
                        for (const int risk : risksOf(of))
                            kept.emplace_back(sums[count].first, sums[count].second + risk);
                    }
                    if (!withoutTheResults && mayLackTheResults.contains(&of)) {
                        const OwnChange& results = of.own.at(of.raidChange);
                        kept.emplace_back(sums[count].first - results.lunar, sums[count].second - results.medals);
                    }
                }
                return kept;
            };
            checkWhatThePlayerWasTold(schedule, {&ledger, otherLedger}, record, lossesCounted,
                                      {.takenBack = takenBack,
                                       .countedLost = countedLost,
                                       .cut = {thisDeviceCut, otherDeviceCut},
                                       .mostMedals = mostMedals},
                                      risksOf);
            std::vector<std::tuple<int, int, int>> either;
            for (const auto& [myLunar, myMedals] : prefixes(ledger, thisCut)) {
                for (const auto& [theirLunar, theirMedals] :
                     prefixes(*otherLedger, schedule.otherKillAfterMillis || killedDuringAStep(schedule, kOtherDevice)))
                    either.emplace_back(lunar + myLunar + theirLunar, stargems,
                                        std::max(0, medals + myMedals + theirMedals));
            }
            EXPECT_THAT(either, testing::Contains(std::tuple(found.lunar, found.stargems, found.medals)))
                << "lunar and medals as both devices' own changes left them (a raid of the player's among them), and "
                   "the stargems of the rewards; the ledgers: "
                << ledger.write() << " and " << otherLedger->write() << "; found: " << found.write();
            return;
        }
        if (mayLackTheResults.contains(&ledger)) {
            // The steps after the raid's results, without them.
            const OwnChange& results = ledger.own.at(ledger.raidChange);
            const std::size_t steps = kept.size();
            for (std::size_t count = static_cast<std::size_t>(ledger.raidChange) + 1; count < steps; ++count)
                kept.emplace_back(kept[count].first - results.lunar, kept[count].second - results.stargems);
        }
        // The steps before the results of a raid that the server counts won are no longer what the save may hold.
        if (heldWon.contains(&ledger)) kept.erase(kept.begin(), kept.begin() + ledger.raidChange + 1);
        if (schedule.killAfterMillis || endsInAnError(schedule) || mayLackTheResults.contains(&ledger)) {
            EXPECT_THAT(kept, testing::Contains(held))
                << "lunar and stargems as they stood after some step; the ledger: " << ledger.write()
                << "; found: " << found.write();
        } else {
            EXPECT_EQ(held, kept.back()) << "every change of the player's own; the ledger: " << ledger.write()
                                         << "; found: " << found.write();
        }
    }

    // Playing

    bool playingAsThePlayer() const { return playingAs(m_Player); }

    static bool playingAs(std::int64_t playerId) {
        return Player::player && Player::player->playerID == playerId && Player::player->m_PlayerDataLoaded &&
               GameLoader::errorFlags() == GameLoader::kFlagsNoError && playing();
    }

    static int lunar() { return Player::player->getGameVar(Player::GAME_VAR_CURRENCY); }
    static int stargems() { return Player::player->getGameVar(Player::GAME_VAR_CURRENCY2); }

    /// Lets the game start up to play, answering what it shows as a player does.
    static void startToPlay() {
        playOnUntil("play", &Journey::playing);
        playOn(2000);
    }

    /// Plays on for that long, or until the condition holds, and answers each message that the game shows, as a player
    /// does.
    static void playOn(std::int64_t millis, const std::function<bool()>& until = {}) {
        watchTheNotices();
        for (const std::int64_t end = Clock::millis() + millis; Clock::millis() < end;) {
            if (Application::current().exitCode() || (until && until())) return;
            frame();
            answerMessages();
        }
    }

    static void playOnUntil(const char* what, const std::function<bool()>& condition) {
        // Long enough for the faults that one wait may meet: a batch or a log-in left without an answer costs the
        // watchdog's 50 seconds and the pause before it goes again, and a schedule may draw several of them in a row
        // (one wait for the answers before a move met five, and took 328 seconds). A game that never gets its answers
        // still fails it.
        constexpr std::int64_t kPatienceMillis = 900'000;
        watchTheNotices();
        for (const std::int64_t end = Clock::millis() + kPatienceMillis; !condition();) {
            if (Clock::millis() > end) {
                const Ref<Dialog> front = DialogManager::getActive();
                throw std::runtime_error(fmt::format(
                    "{} never came; error flags {}, the save of {}{}, in front {}", what, GameLoader::errorFlags(),
                    Globals::playerID, Player::player && Player::player->m_PlayerDataLoaded ? " loaded" : "",
                    front ? front->className() : "nothing"));
            }
            if (Application::current().exitCode()) return;
            frame();
            answerMessages();
        }
    }

    static void answerMessages() {
        if (const Ref<NativeAlert> alert = NativeAlert::current(); alert && alert->isShowing()) alert->press(0);
    }

    /// The device signs in to a game-services account, as a player does on a phone.
    static void signInTo(const std::string& account, const std::string& proof) {
        playOnUntil("the sign-in", &GameCenterManager::isSignedIn);
        // After the check of the sign-in that the game's start made, if it is still on its way.
        playOnUntil("the answers", &TransactionManager::isIdle);
        GameServices::setAccount({.playerId = account, .displayName = account, .proof = proof});
        GameCenterManager::signIn([](bool) {});
    }

    /// The problems that the game reported, which faults bring: printed, for the report of a failure.
    void noteProblems(const char* where) {
        for (const std::string& problem : takeProblems()) fmt::print("{} saw: {}\n", where, problem);
    }

    // What the starts of a seed for two saw, in its record

    /// The device of this start: the one whose storage it plays in.
    static int thisDevice() {
        return fs::weakly_canonical(Files::inStorage("")).string() == s_OtherStoragePath ? kOtherDevice : kThisDevice;
    }

    /// Has this start's process note the notices of a raid's end that it shows, once.
    static void watchTheNotices() {
        if (s_Record.empty() || s_WatchingIn == ::getpid()) return;
        s_WatchingIn = ::getpid();
        s_Told = make<ToldNotices>(s_Record, thisDevice());
    }

    static void notePlayed(const char* shape) {
        if (!s_Record.empty()) appendToTheRecord(s_Record, fmt::format("played {}", shape));
    }

    /// Notes each report of a raid's loss that leaves through the counter, with the medals at risk that the stored
    /// save holds for that raid as it leaves: a loss rides inside the upload that charges it, and the charge is the
    /// risk of the save that the device loaded, which is the stored one, as the stored save still marks the raid.
    void watchTheLossReports(CallCounter& counter) {
        if (s_Record.empty()) return;
        counter.beforeEachBatch = [this](const Value& calls) {
            std::vector<std::pair<std::string, std::string>> reports;
            lossReportsIn(calls, reports);
            // The charge is in the game's figures as its upload leaves.
            const int medals =
                Player::player && Player::player->playerID == m_Player ? Player::player->getMedals() : -1;
            for (const auto& [raid, mark] : reports) {
                std::string risk = "none";
                onServer([&](server::Context& context) {
                    const Value root = context.saves.record(m_Player);
                    if (raidMarkedIn(root) == raid) risk = std::to_string(root["pvpMedalRisk"].asInt());
                });
                appendToTheRecord(s_Record, fmt::format("loss {} {} {} {} {}", thisDevice(), raid, mark, risk, medals));
            }
        };
    }

    /// A start's transport that carries every batch to the server untouched, and notes the reports of a loss.
    void countTheCalls() {
        auto counter = std::make_unique<CallCounter>();
        watchTheLossReports(*counter);
        HttpTransport::replace(std::move(counter));
    }

    std::string m_AccountId;
    std::string m_AccountProof;
    std::string m_Code;
    std::int64_t m_Player = 0;
    std::int64_t m_Other = 0;
    std::int64_t m_Raider = 0;
    std::int64_t m_Referred = 0;
    std::int64_t m_Battle = 0;
    /// Whether opening a gift waits for the verdict (as each device of a schedule for two does), at most this long.
    bool m_AwaitVerdicts = false;
    static constexpr std::int64_t kVerdictPatienceMillis = 15'000;
    static constexpr std::int64_t kComeBackPatienceMillis = 30'000;
    /// Longer than a raid lasts.
    static constexpr std::int64_t kPastTheLongestRaidMillis = (raids::kLongestRaidSeconds + 10) * 1000;
    /// The transport of the schedule's start.
    FaultyTransport* m_Transport = nullptr;
    int m_Lunar = 0;
    int m_Stargems = 0;
    int m_Medals = 0;
    /// The player's medals as the seed begins.
    int m_MedalsAtTheStart = 0;
    int m_StargemsFromGifts = 0;
    int m_ChallengeTokens = 0;
    /// The device was killed in the middle of a move: the rest of its steps are never taken.
    bool m_KilledDuringTheMove = false;
    /// The raid that the stored save marked under way as the starts after a schedule for two began.
    std::string m_RaidMarkedBeforeTheLastStarts;
    /// Counts the calls that the transport of the schedule's start carries.
    CallCounter* m_Calls = nullptr;
    TempFolder m_KeptServer;
    TempFolder m_KeptStorage;
    /// The storage of the player's other device, and what it held once prepared.
    TempFolder m_OtherStorage;
    TempFolder m_KeptOtherStorage;
    /// Holds the record of what the starts of a seed for two saw; the path of the record, and of the other device's
    /// storage, for every start's process.
    TempFolder m_Record;
    static inline std::string s_Record;
    static inline std::string s_OtherStoragePath;
    /// The process whose notices are being noted, and the listener.
    static inline pid_t s_WatchingIn = 0;
    static inline Ref<ToldNotices> s_Told;
    int m_Searched = 0;
    int m_Steps = 0;
    int m_Batches = 0;
    int m_Faults = 0;
    /// The raids by the player that began, and those that their battle ended, won or lost.
    int m_PlayersRaids = 0;
    int m_PlayersRaidsWon = 0;
    int m_PlayersRaidsLost = 0;
    /// The shapes that the last seed for two drew, and those that played (see `shapesPlayed`).
    std::string m_Shapes;
};

class ShortFaultSearch : public FaultSearch, public testing::WithParamInterface<std::uint32_t> {};

/// A fixed set of seeds, for every test run.
TEST_P(ShortFaultSearch, GivesEachRewardOnceAndKeepsThePlayersOwnChanges) {
    prepare();
    search(GetParam());
    printFigures();
}

INSTANTIATE_TEST_SUITE_P(Seeds, ShortFaultSearch, testing::Values(1U, 2U, 3U, 5U, 7U, 11U));

class ShortTwoDeviceFaultSearch : public FaultSearch, public testing::WithParamInterface<std::uint32_t> {};

/// A fixed set of seeds for two devices of one account, for every test run.
TEST_P(ShortTwoDeviceFaultSearch, GivesEachRewardOnceAcrossTwoDevicesAndKeepsThePlayersOwnChanges) {
    prepareTwoDevices();
    searchTwo(GetParam());
    printFigures();
}

// The seeds pass on the game as it is, and each mend below, broken on its own, is found by the seeds that it names
// (each failed on a copy of the game with that break, and passes on the game):
//
//   a reload's last round waiting for a reward's upload (ended after four loads whatever waits): seed 9
//   the merge of lunar and medals by amounts (no merge registered): seeds 10 and 40
//   the server's answers kept across a log-in elsewhere (cleared as the new session opens): seed 10
//   a refused reward taken back by its amounts (its fields' change flags cleared instead): seed 40
//   a reward's call in every upload that holds its figures (carried by the first upload only): seeds 52 and 71
//   uploads held from a raid's stale session until the reload has loaded the changed save (never held): seed 283,
//     whose gift's check is answered again after the resume, before the load
//   the report of a raid by the player held until its registration is answered (dropped when the battle ends
//     first): seed 33, whose registration is left unanswered until its battle is over
//   a raid's report dropped with a stale session's batch sent again once the save is loaded again (never sent
//     again): seed 108, whose device A loads the save again while B's report is held back
//   a reload leaving a raid of the other device's to it (counted lost by a reload whichever device fights it):
//     seed 108
//   a start leaving a raid of the other device's begun less than the longest raid ago to it (counted lost whatever
//     its age): seed 50, whose other device starts afresh as the battle ends
//   a growing array's own change flag, by which a reload sends its values again (never raised): seed 26769, whose
//     pouch's record and what was paid for it are missing from the save
//   a growing array's copy of what the server last stored (none kept): seeds 10 and 283, whose pouch's record is
//     missing from the save
//   a closing game whose last batch brings a refused reward loading the save again before it ends (it ends at once):
//     seed 22569, which loses the lunar that device B spent just before its window was closed
//   a purchase waiting on the server while no reward handler takes its item's rewards (granted at once): seed 41495,
//     whose save lacks the pouch's 100 stargems while the server counts the purchase applied
//   a battle left by a reload no longer under way on its device (still taken for this run's raid by a later load):
//     seed 12, whose device A's raid is left by a reload after B counted it lost, and whose A then loads the save
//     as B's own raid ends, before its results have gone up
//   a raid's registration dropped unanswered sent again once the save is loaded again (never sent again), and the
//     results of a raid whose registration is answered without an id taken back (kept): seed 166645, whose device
//     B's raid ends before any answer to its registration, which a stale session's refusal and the resume's purge
//     then drop, and whose registration, sent again too late, the server refuses
//   a raid's loss taken once by the server, for the device that reported it first (every device's report taken):
//     seed 58, whose raid is counted lost by both devices, A's reload and B's load each finding it marked before
//     the other's loss has gone up
//   a settled raid's release of the defender's hold only for views made before its battle began (every hold of the
//     player's on that defender released): seed 180241, whose device B's late report settles its raid just after
//     device A has viewed the same defender for a raid of its own, which the server must still register
//   a loss of a raid named by its mark alone refused once the raid's results, naming that mark, were taken (taken,
//     the raid counted won and lost): seed 222036, whose device B wins its raid and reports it, and whose device A,
//     whose save never got the battle's id, then counts the raid lost
//   the results of a raid refused as counted lost on the other device taken back by their amounts (kept, the raid
//     counted won and lost): seed 181444, whose device B wins its raid while device A, started afresh, counts it
//     lost first, and whose B spends lunar after the take-back
//   a raid's results sent up ahead of its report, in the report's batch (sent after the report was answered): seed
//     2837, whose killed device's save lacks the results of a raid that the server counts won
//   the results sent up again as the answer to a report comes, when the upload beside the report was refused (only at
//     the next timed upload): seed 270080, whose device A is killed before that upload, its save lacking the results
//   a raid's report held back while uploads are held for a reload, then sent behind the changes that the reload kept
//     (sent at once, without the results): seed 285136, whose device A's report runs on the server and whose A is
//     killed before the reload's upload
//   the server's answer to a device's report of a raid's loss asked again, as it answered first (refused as if the
//     other device's): seed 55, whose device A is killed during its raid and whose next start, which counts the raid
//     lost, is killed too, so that the start after it reports the loss again
//   a defence won whose medals an upload written before them could take from the stored save: seed 302283, whose
//     device B settles the raid on the player while the upload of A's raid, counted lost at B's reload, waits, and is
//     killed once that upload is stored. It found the loss when the server credited the medals apart from the game's
//     upload; with the settlement riding inside the upload that holds the medals, it is kept as a guard
//   a defence's medals in the upload that carries its settlement (added after it, to go with the next upload): seed 1,
//     whose medals count the defence twice (48 where 24) once a reload has added them to what the server stored
//   the server's credit of a defence's medals left out when its settlement rides inside the upload that holds them
//     (credited on top of them): seeds 1, 9, 12, 55, 58, 71, 2837, 181444, 222036 and 285136
//   a defence's settlement inside the upload that holds its medals (sent on its own, last in its batch, the medals
//     added as its answer comes while the server credits its own copy): seed 16, whose device A loads the battle log
//     in its own session, loses medals of its own as the settlement leaves, and has the upload of a gift opened
//     beside it refused, the other device's upload of the gift stored first; the defence's medals are lost (95 where
//     104)
//   a change whose report rides inside the upload (a raid's loss) applied again on top of a reload's merged figures
//     (left inside them, so that a refused loss gives back more than its charge took there): seed 190, whose device A's
//     raid is left by a reload while device B, waiting longer than a raid lasts, counts it lost at a reload of its own
//   a raid marked under way in the attacker's save in the step that registers it (marked only by the game's own
//     upload): seeds 22 and 285136, whose device A is killed after the raid's registration ran and before the mark
//     went up, so that the server holds a raid that no save counts or marks
//   the figures that a reported change moved and the player did not, taken from the server before the change goes
//     back in at a reload (left as the game last knew them, so that the change went up in place of what the other
//     device stored): seed 421537, whose device B's won raid brings medals while device A, started afresh as the
//     battle ends, settles a defence whose upload meets a reload, which stores its medals over B's (109 where 115)
//   the mark of a raid that the server holds and nothing has counted kept through uploads that would clear it or put
//     another raid's in its place (taken away by them): seed 400639, whose device B counts a raid of its own lost, in
//     an upload that clears the mark, after device A's raid has been registered and marked, and whose A is killed
//   a raid's loss inside the upload that charges its medals (sent on its own, the medals charged as its answer comes):
//     seed 56, whose device A is killed during its raid and whose device B, once the raid began longer ago than a raid
//     lasts, counts it lost at a forced reload and is killed after the loss's batch ran and before its answer; A's
//     start then finds the raid's mark, the server refuses its loss as counted for B, and the medals at risk were
//     charged by no device. Seed 74 finds the same break where a refused loss also clears the raid's mark (so that no
//     later start charges it): its device A, killed during its raid, counts it lost at its next start and is killed
//     so, and B's start then finds the mark
//   the mark of a raid that counts already not written again by an upload, together with the refusal of the same
//     device's loss again in a later upload (both left out, so that a start counts the raid lost twice and the
//     server takes both charges; either one alone keeps the medals right): seed 428627, whose device B counts device
//     A's raid lost, A then uploading its own mark of it
//   the loss of a raid whose registration registered no battle refused, the refusal's mark kept (taken and charged):
//     seed 1360, whose device A begins its raid once the raider's homeworld is no longer held for the player, so that
//     the server answers the registration without a battle, and is killed while the battle runs, after the upload that
//     marked the raid; A's next start counts the raid lost, and its risk is charged for a raid that never counted (22
//     medals where 61)
//   a defeat that a refused win counts taken for the first upload that charges it, from either device (counted as
//     charged when the server refused the win): seed 150, whose device A wins its raid without a connection until the
//     raider has settled the raid as a defence, and is killed a few seconds after the report's refusal, before the
//     defeat's charge went up; A's next start counts the raid lost, the server refuses it as counted, and no device
//     charges the defeat (109 medals where 70)
//   a raid's registration refused while the stored save marks another device's raid that the server holds and nothing
//     has counted (registered, its mark written over the other's): seed 115, whose device A is killed in its raid once
//     the server registered it, and whose device B raids another homeworld at once; A's raid is left that no save
//     counts or marks
//   a raid's loss that a load tells, where the stored save shows this device's loss taken or the device keeps the
//     loss to tell (left untold by the load): seeds 400639, whose loss counted for device B goes untold, and 74,
//     whose device A counts its raid lost at its next start and is killed around the loss's batch, the next starts
//     telling nothing; both fail on the check of what the player is told alone
//   the loss of a raid whose results never came charged by the medals at risk that the stored save holds (charged
//     with one medal more): seed 406664, whose stored save holds the server's risk, one medal off the raiding game's,
//     which the check no longer allows there; the notice names 40 medals where 39 were at risk
//
// Seed 22 has the player raid from device B, its registration answered only when sent again and the batch of the
// report delayed, and checks what the raid brought, its one battle and the medals; of the others seeds 33, 50, 108 and
// 166645 draw a raid by the player, and seed 12 two, one on each device.
//
// The seeds are those of the schedules with the edges that `twoDeviceScheduleOf` draws; a change of the drawing
// changes what each seed plays, and the list must be found again.
INSTANTIATE_TEST_SUITE_P(Seeds, ShortTwoDeviceFaultSearch,
                         testing::Values(1U, 2U, 9U, 10U, 12U, 22U, 33U, 40U, 50U, 52U, 58U, 71U, 108U, 283U, 22569U,
                                         26769U, 41495U, 166645U, 180241U, 181444U, 222036U, 2837U, 270080U, 285136U,
                                         55U, 302283U, 190U, 421537U, 400639U, 56U, 74U, 428627U, 16U, 1360U, 150U,
                                         115U, 406664U));

/// The seeds that DRIFTKIN_SEARCH_SEEDS names for two devices, as the long search for one takes them.
TEST_F(FaultSearch, LongTwoDeviceSearchGivesEachRewardOnceAndKeepsThePlayersOwnChanges) {
    const char* chosen = std::getenv("DRIFTKIN_SEARCH_SEEDS");
    const std::vector<std::uint32_t> seeds = seedsOf(chosen ? chosen : "1-5000");
    if (std::getenv("DRIFTKIN_SEARCH_PRINT")) {
        for (const std::uint32_t seed : seeds) fmt::print("{}\n", describe(twoDeviceScheduleOf(seed)));
        return;
    }
    // Each seed starts the game three to five times, each in a copy of this process: the content is decoded here,
    // once, and every copy finds it decoded.
    decodeThePackedContentOnce();
    prepareTwoDevices();
    for (const std::uint32_t seed : seeds) {
        const int steps = m_Steps, batches = m_Batches, faults = m_Faults, raids = m_PlayersRaids;
        searchApart(seed, true);
        // The shapes go last, so that the fields before them stay where a sum of a long run's logs reads them.
        fmt::print("Seed {} searched: {} steps, {} batches, {} spoiled{}{}; {}\n", seed, m_Steps - steps,
                   m_Batches - batches, m_Faults - faults, m_PlayersRaids > raids ? "; the player raided" : "",
                   HasFailure() ? "; failures so far" : "", m_Shapes);
        std::fflush(stdout);
    }
    startServer();
    printFigures();
}

/// The seeds that DRIFTKIN_SEARCH_SEEDS names, 1-5000 unless told. With DRIFTKIN_SEARCH_PRINT set, their schedules are
/// printed and not played.
TEST_F(FaultSearch, LongSearchGivesEachRewardOnceAndKeepsThePlayersOwnChanges) {
    const char* chosen = std::getenv("DRIFTKIN_SEARCH_SEEDS");
    const std::vector<std::uint32_t> seeds = seedsOf(chosen ? chosen : "1-5000");
    if (std::getenv("DRIFTKIN_SEARCH_PRINT")) {
        for (const std::uint32_t seed : seeds) fmt::print("{}\n", describe(scheduleOf(seed)));
        return;
    }
    decodeThePackedContentOnce();
    prepare();
    for (const std::uint32_t seed : seeds) {
        const int steps = m_Steps, batches = m_Batches, faults = m_Faults;
        searchApart(seed, false);
        fmt::print("Seed {} searched: {} steps, {} batches, {} spoiled{}\n", seed, m_Steps - steps, m_Batches - batches,
                   m_Faults - faults, HasFailure() ? "; failures so far" : "");
        std::fflush(stdout);
    }
    startServer();
    printFigures();
}

}  // namespace
}  // namespace driftkin::test
