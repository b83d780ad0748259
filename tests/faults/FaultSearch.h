// The fault search's fixture: the figures of a schedule's players, the record of what the starts of a seed saw, and
// the class that plays a schedule on the real server and checks what it left.

#pragma once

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
//   reloaded DEVICE ID            a reload closed that notice before the player had closed it
//   ended DEVICE                  a start of the device ended (killed, its window closed, or its program ended)
//   keeps DEVICE RAID             as it ended, the device kept that raid's loss to tell at its next start
//   loss DEVICE RAID MARK RISK MEDALS
//                                 a batch with the device's report of a raid's loss left; MARK is the device's own
//                                 mark that the report names, RISK the medals at risk that the stored save held for
//                                 that raid just then, or "none" when the stored save no longer marked it, MEDALS the
//                                 medals that the game held then, the charge taken (-1 when it held no save of the
//                                 player's)
//   registration DEVICE RAID MARKED RISK
//                                 a batch with the device's registration of RAID left; MARKED is the raid that the
//                                 stored save marked under way just then ("-" for none), RISK its medals at risk
//                                 ("none" for none)
//   answered DEVICE RAID BATTLE
//                                 the answer to the registration of the device's raid RAID came, with the battle
//                                 BATTLE (-1 where it registered none), where the raid began once the other device's
//                                 raid was over (the shape "raid-in-the-way-over"); "played
//                                 medals-behind-the-registration" says that the medals went in the upload behind it
//   played SHAPE                  a shape of the schedule really played (see `shapesPlayed`)
//   unplayed SHAPE WHY            the play gave up a shape of the schedule, or a fault of one, for the reason WHY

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
    {"raid_lost_title", "raid_lost_unreported_info"},
};

/// Where a device keeps the raids' losses that it has still to tell, a loss a line, its player and its raid the first
/// two of the fields apart by tabs; a line whose sixth field is not empty is the notice of a raid's results taken back.
constexpr char kLossesToTellFile[] = "raidLossesToTell";

/// The reasons for which a raid's results are taken back, by the keys of their texts.
constexpr const char* kTakenBackReasons[] = {
    "raid_results_unregistered_info", "raid_results_other_raid_uncounted_info",
    "raid_results_counted_lost_info", "raid_results_settled_as_defence_info",
    "raid_results_not_taken_info",    "raid_results_refused_as_lost_info",
};

/// Adds a line to the record of what the starts of a seed saw.
inline void appendToTheRecord(const std::string& record, const std::string& line) {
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
            // A reload closes every dialog as it replaces the save; the player has read only what they closed. A
            // program that ends closes what it shows as well, and nothing is told again in it.
            if (::getpid() != pid || Application::current().exitCode()) return;
            const bool reloading = (GameLoader::errorFlags() & GameLoader::kFlagsNeedPlayerData) != 0;
            appendToTheRecord(record, fmt::format("{} {} {}", reloading ? "reloaded" : "read", device, id));
        });
    }

    std::string m_Record;
    int m_Device;
    pid_t m_Pid = ::getpid();
    std::vector<Ref<InfoDialog>> m_Seen;
};

/// What the medals lost behind a raid's registration need: the device's ledger, the medals that the loss takes, and the
/// registrations that had left before the raid began, by the device's counter of calls.
struct MedalsBehindTheRegistration {
    Ledger* ledger = nullptr;
    int medals = 0;
    CallCounter* calls = nullptr;
    long registrationsBefore = 0;
    /// Whether the medals went, behind the registration.
    bool lost = false;
};

class FaultSearch : public Journey {
protected:
    void TearDown() override;

    /// The player after the tutorial, at the level of the first referral tier, with every reward waiting and the
    /// others made; then what the server and the device hold is kept for the seeds.
    void prepare();

    /// As `prepare`, and the player's other device as well: a copy of this one, signed in to the same account, whose
    /// own id the server leads to the player's save, as a move of that device to the save of its account leaves it.
    /// The rewards wait as they did.
    void prepareTwoDevices();

    void keep();

    void restore();

    /// Plays the seed's schedule and the start after it, and checks what the server and the game then hold.
    void search(std::uint32_t seed);

    /// Plays the seed's schedule for two devices, the start after it on this device, and checks what the server and
    /// the game then hold.
    void searchTwo(std::uint32_t seed);

    /// The shapes that the schedule drew, and those of them that really played, as the server, the ledgers and the
    /// record show it: the player's raid registered; cut by the kill while its battle ran; its results come as the
    /// other device started; the first raid counted lost by the other device's reload; a registration answered without
    /// a battle; a win counted lost as the defence settled first; both devices' raids begun; the first raid counted
    /// lost in the step that registered the second, with the medals lost behind that registration; the same device's
    /// second raid registered over the first one's mark, which its battle then keeps for the next start; the defence
    /// settled as one won; the gift's upload beside the settlement refused; the batch with the cut loss gone; a
    /// reward's batch spoiled as drawn; the gift opened as the reload's third load left; the device killed before the
    /// move reached the other save; the gift's answer lost as the raid landed. A calendar ahead and a second kill play
    /// whatever comes. A shape drawn and not played follows, with the reason, where the play noted why it gave it up.
    std::string shapesPlayed(const Schedule& schedule, const Ledger& ledger, const Ledger& otherLedger);

    /// After a schedule for two whose raid by the player a kill cut: a device counts the raid lost, at its start or at
    /// a forced reload once the raid began longer ago than a raid lasts, and is killed around the batch that carries
    /// the loss; then the other device starts, later than a raid lasts, and finds what that left.
    void playALossCut(const Schedule& schedule, const ALossCut& loss);

    /// After a schedule for two, device B starts once more, as the player opens it again, and the player reads what
    /// its homeworld shows: a loss that B keeps to tell is told there, also one whose notice never came in front
    /// before (its window closed while the homeworld was still loading, say). Not empty when the start came to the
    /// player's homeworld; a device left on the other account tells nothing of the player's.
    std::string startTheOtherAgain();

    /// Plays one seed of a long search, by `searchTwo` for two devices or else by `search`, in a copy of this process
    /// made with the server stopped, and takes back the figures of what it covered. Each seed then begins in the
    /// state that the search was prepared in, at the same moment of the clock, whichever seeds came before it, as it
    /// does when it is played alone: a copy's clock, which the seed moves on by many minutes, is its own.
    void searchApart(std::uint32_t seed, bool twoDevices);

    /// The failures that the running test has seen so far.
    static int failedParts();

    /// What the seeds so far covered.
    void printFigures() const;

    // The schedule's start, which ends outright

    Ledger play(const Schedule& schedule);

    /// One device's part of a schedule for two: its start in its first turn, then its steps, each in its turn, and
    /// its end once no turn of it is left.
    Ledger playOn(const Schedule& schedule, int device);

    /// Whether the raider's raid on the player begins as that step does: the wait past the longest raid before a
    /// defence is settled beside a gift, so that no load before the settlement's finds the raid over.
    static bool theRaidOnThePlayerBegins(const Schedule& schedule, int step) {
        return step + 1 < static_cast<int>(schedule.steps.size()) && schedule.steps[step].action == Action::kWait &&
               schedule.steps[step + 1].aGiftOpensAsTheDefenceSettles;
    }

    /// A device that takes its turn after the other has played learns whether its session went stale meanwhile, as
    /// it does with its next call, and is back in a session of its own before it acts; what it sent before (a batch
    /// held back, say) has its answer by then.
    void comeBack();

    void act(const Step& step, Ledger& ledger);

    /// The player raids the raider's homeworld, held for them as a search that found it holds it, through the game's
    /// own way to a battle: it loads the homeworld, starts the raid, which the server registers, and fights it on its
    /// own to its end, won or lost. The results are granted as the battle ends, and the end's dialog closed; the change
    /// that they made to the figures goes into the ledger as one of the player's own. The batch of the report takes
    /// the step's fault. When the step is cut by a kill, the device is killed while the battle runs.
    void raidTheRaider(const Step& step, Ledger& ledger);

    /// A raid won whose report the device could not send: the device has no connection until the raid began longer
    /// ago than a raid lasts, and the raider's game, loading its battle log, settles the raid as a defence won. The
    /// report then reaches the server, which refuses the win as that defence, and nothing after it does: the device
    /// is killed a few seconds after the answer, before what the defeat costs has gone up. A raid lost, or one that
    /// the server did not register, has the faults that the schedule drew back, and its device is killed as the step
    /// ends. The raider's settlement is the call that the defender's game makes from its battle log, made for it here.
    void reportOnceTheDefenceIsSettled(bool won, const std::deque<FaultyTransport::Fault>& keptFaults);
    /// Refuses every upload of the device from the batch of the raid's report on, once its results have come.
    void refuseEveryUploadFromTheReport(const Ledger& ledger);
    /// Moves the defender's medals on the server by that much just before the batch that registers the raid leaves,
    /// once the game has loaded the defender's homeworld and reckoned its risk. What it gives withdraws the move
    /// while that batch has yet to leave, for a raid that never began.
    std::function<void()> moveTheDefendersMedalsAsTheRegistrationLeaves(std::int64_t defender, int by);

    /// Settles the defence left unreported in the session that the device holds, as a start does when it loads the
    /// battle log, beside a gift of lunar whose check goes in the settlement's batch; the player loses medals of their
    /// own just before that batch leaves. The other device's upload of the gift is stored before this one's, so that
    /// the server refuses it; once the refusal has come, nothing more reaches the server before the kill.
    void settleBesideAGift(const Step& step, Ledger& ledger);

    /// Opens the gift once the battle log has come, just before the channel takes a batch, so that its check goes in
    /// the batch that settles the defence.
    static void openTheGiftOnceTheLogHasCome();

    static inline Ref<GiftVO> s_GiftBesideTheSettlement;

    /// The player loses medals of their own as the raid's registration, queued once its battle has begun, goes into a
    /// batch: just before the channel takes it, so that the upload with the medals travels behind the registration,
    /// written before its answer.
    static void loseMedalsBehindTheRegistration();

    static inline MedalsBehindTheRegistration s_MedalsBehindTheRegistration;

    /// Whether the battle has ended and its results were granted: the end of a raid's battle grants them as it
    /// comes.
    static bool resultsGranted() { return Game::gameMode() == GAME_MODE_END_OF_BATTLE; }

    /// The gifts that wait in the inbox, as the server lists them; none if the list does not come soon.
    std::vector<Ref<GiftVO>> waitingGifts();

    /// The raider reports the raid won; whether the server took the report. Where the step says so, the player's games
    /// have been quiet for longer than the server counts them playing as the report comes.
    bool reportTheRaid();

    /// A change of the player's own, made at once and noted in the ledger as the figures moved; none while the game
    /// holds no save of the player's.
    void own(Ledger& ledger, const std::function<void()>& change);

    /// Stands for a game whose save changes whenever a batch leaves.
    static void touchTheSave();

    static void changeLunar(int amount, const char* source);

    // The start after it, which takes whatever still waits

    Found takeWhatWaits();

    /// Opens every gift that waits, collects the tournament's reward if it is offered, closes the notices (the
    /// referral tier's among them, which claims it), asks for the alliance's and the administrator's, and lets the
    /// minute pass after which the game asks about the tournaments and the referrals again.
    void collectWhatWaits();

    // What the server and the game hold

    /// The raid that a save's root record marks under way, by its mark; empty when none is.
    static std::string raidMarkedIn(const Value& root);

    /// The raid that the player's stored save marks under way, by its mark; empty when none is.
    std::string storedRaidMark();

    /// One end of a raid that moves the player's medals, in the order in which the server stored it: a battle settled
    /// (the raider's raid on the player, or a raid of the player's, whose results go up in the step that settles it),
    /// a raid's loss counted with its charge, or counted without it (the defeat of refused results, whose game charges
    /// it with a report of its own; the charge is a later end of its own). `raid` is the raid's mark, where the
    /// battle has one.
    struct RaidEnd {
        enum Kind { kSettled, kCharged, kUncharged } kind = kSettled;
        std::string raid;
        std::int64_t battle = 0;
    };

    /// Has the server's database note each end of a raid of the player's, or on the player, in the step that stores
    /// it (see `RaidEnd`), so that the check can apply the changes of the medals in the server's order. What the
    /// server does and answers stays as it was.
    void noteTheRaidsEnds();

    /// The ends that the server stored, in its order.
    std::vector<RaidEnd> readTheRaidsEnds();

    /// A raid's loss as the server counted it: the raid, the mark of the device that it counted the loss for, and
    /// whether it counted it for results that it could not take. How it was charged follows how it was counted:
    /// counted without its charge (results refused as a defence, or as figures that the server cannot take), it is
    /// charged what the server answered, `defeatCost`; or the server charged it itself, in the step of a
    /// registration that found the raid in its way or took its mark's place with the same device's next raid.
    struct LossCounted {
        std::string raid;
        std::string device;
        bool reportRefused = false;
        bool countedWithoutItsCharge = false;
        std::optional<int> defeatCost;
        bool chargedByTheServer = false;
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
            /// A reload closed it unread: the load after it tells the loss again.
            bool closedByAReload = false;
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
        struct Registration {
            int device = kThisDevice;
            std::string raid;
            std::string marked;
            std::optional<int> risk;
        };
        std::vector<Registration> registrations;
        /// The raids whose registration's answer the record notes.
        std::vector<std::string> registrationsAnswered;
        std::set<std::string> played;
        /// Why the play gave up a shape, by its name.
        std::map<std::string, std::string> unplayed;
        /// The raids' losses that each device kept to tell as its last start ended.
        std::array<std::set<std::string>, 2> keptToTell;
    };

    Record readTheRecord() const;

    /// The medals at risk that a raid's loss may charge: one figure wherever the search can tell which. A loss of
    /// results that the server refused (settled as a defence first, or figures that it cannot take) is counted
    /// without its charge, and every game that charges it charges what the server answered, the defeat's cost by the
    /// battle's medals. A loss that the server charged itself, as a registration found the raid's mark in its way or
    /// took the mark's place with the same device's next raid, charges the risk that the stored save held for the
    /// raid as that registration's batch left, which the record notes. Any other loss is charged by the device that
    /// counts the raid lost at a load, by the risk of the save that the server answered with: the stored save's,
    /// which is the one that the server wrote as it registered the raid (by the medals that it registered the battle
    /// with) until the raiding game's own upload of the mark writes the game's over it, and stays the server's where
    /// a reload of the raiding game took the server's first (seed 406664). That loss rides in the upload that
    /// charges it, and the record holds the stored save's risk as each batch with a report of the loss left, while
    /// the stored save still marked the raid: the charge is that risk, the last that its batches found, whether or
    /// not the raid's results came first. Only where no batch of the loss (or of the registration) found the raid
    /// marked can the search not know which of the two risks the save held, and either stands; so too for a raid
    /// that the server counts no loss of.
    static std::vector<int> risksCharged(const Ledger& of, const std::map<std::string, int>& registeredRisks,
                                         const std::vector<LossCounted>& losses, const Record& record);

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
    /// A raid whose registration was answered without a battle, and not for the homeworld's hold, was refused for the
    /// raid in its way: the other device's, which nothing had counted. That raid must still have been able to go on,
    /// the server having registered it less than a raid's length before: one that is over counts lost in the step
    /// that registers the next.
    static void checkNoRaidStoodInTheWayOnceOver(const Record& record,
                                                 const std::map<std::string, std::int64_t>& registeredAt,
                                                 const std::set<std::string>& raidsRefused);

    void checkWhatThePlayerWasTold(const Schedule& schedule, std::array<const Ledger*, 2> ledgers, const Record& record,
                                   const std::vector<LossCounted>& losses, const RaidEnds& ends,
                                   const std::function<std::vector<int>(const Ledger&)>& risksOf,
                                   const std::function<std::vector<int>(const Ledger&)>& nextRaidRisksOf);

    /// With two devices, `otherLedger` holds what the other device's own actions changed.
    void check(const Schedule& schedule, const Ledger& asPlayed, const Found& found,
               const Ledger* otherAsPlayed = nullptr);

    // Playing

    bool playingAsThePlayer() const { return playingAs(m_Player); }

    static bool playingAs(std::int64_t playerId);

    static int lunar() { return Player::player->getGameVar(Player::GAME_VAR_CURRENCY); }
    static int stargems() { return Player::player->getGameVar(Player::GAME_VAR_CURRENCY2); }

    /// Lets the game start up to play, answering what it shows as a player does.
    static void startToPlay();

    /// Plays on for that long, or until the condition holds, and answers each message that the game shows, as a player
    /// does.
    static void playOn(std::int64_t millis, const std::function<bool()>& until = {});

    static void playOnUntil(const char* what, const std::function<bool()>& condition);

    static void answerMessages();

    /// The device signs in to a game-services account, as a player does on a phone.
    static void signInTo(const std::string& account, const std::string& proof);

    /// The problems that the game reported, which faults bring: printed, for the report of a failure, as the start
    /// ends. In a seed for two, the record then notes the raids' losses that the device still keeps to tell, which its
    /// next start tells.
    void noteProblems(const char* where);

    // What the starts of a seed for two saw, in its record

    /// The device of this start: the one whose storage it plays in.
    static int thisDevice();

    /// Has this start's process note the notices of a raid's end that it shows, once.
    static void watchTheNotices();

    static void notePlayed(const char* shape);
    /// Notes that the play gave up the shape (or a fault of one) where it stands, and why, so that a seed that drew
    /// it and did not play it says so.
    static void noteUnplayed(const char* shape, const std::string& why);

    /// Notes each report of a raid's loss that leaves through the counter, with the medals at risk that the stored
    /// save holds for that raid as it leaves: a loss rides inside the upload that charges it, and the charge is the
    /// risk of the save that the device loaded, which is the stored one, as the stored save still marks the raid.
    /// Notes each registration of a raid as well, with the raid that the stored save marks as it leaves and that
    /// raid's risk: where that raid is in the way of the registration, or is the same device's own raid whose mark
    /// the new one takes, the server charges that risk itself.
    void watchTheLossReports(CallCounter& counter);

    /// A start's transport that carries every batch to the server untouched, and notes the reports of a loss and the
    /// registrations.
    void countTheCalls();

    std::string m_AccountId;
    std::string m_AccountProof;
    std::string m_Code;
    std::int64_t m_Player = 0;
    /// The raid's report that the step plays comes once the player's games have been quiet (see `reportTheRaid`).
    bool m_QuietBeforeTheReport = false;
    std::int64_t m_Other = 0;
    std::int64_t m_Raider = 0;
    std::int64_t m_Referred = 0;
    std::int64_t m_Battle = 0;
    /// Whether opening a gift waits for the verdict (as each device of a schedule for two does), at most this long.
    bool m_AwaitVerdicts = false;
    static constexpr std::int64_t kVerdictPatienceMillis = 15'000;
    static constexpr std::int64_t kComeBackPatienceMillis = 30'000;
    /// How long a raid's homeworld may take to load, which faults may hold back a long time.
    static constexpr std::int64_t kLoadPatienceMillis = 180'000;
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
    /// A raid by the player has every upload refused from its report on, and its report has yet to leave.
    bool m_RefusalsWaitForTheReport = false;
    /// Once that report has left, the faults that the schedule drew for the batches that the refusals took.
    std::optional<std::deque<FaultyTransport::Fault>> m_FaultsBeforeTheRefusals;
    /// The raid that the stored save marked under way as the starts after a schedule for two began.
    std::string m_RaidMarkedBeforeTheLastStarts;
    /// Device B's start after a schedule for two showed the player's homeworld.
    bool m_OtherShowedTheHomeworldAgain = false;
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

}  // namespace driftkin::test
