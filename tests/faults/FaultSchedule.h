#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "support/game/FaultyTransport.h"

namespace driftkin::test::search {

/// What a step of a schedule does.
enum class Action {
    kOpenFromTheInbox,
    kOpenFromTheFriendsList,
    kCollect,
    kClaim,
    kEnterTheCode,
    kFindLunar,
    kSpendLunar,
    kSpendStargems,
    kBuyLunar,
    kUpload,
    kWait,
    kRaid,
    kForcedReload,
    kMove,
    kUncaughtError,
    /// The player logs in on yet another device, which makes the sessions of both stale.
    kLogInElsewhere,
    /// The server forces a reload, and the save changes as each batch leaves until the reload is over, which drives
    /// the reload to its last round.
    kReloadToItsLastRound,
    /// The player raids the raider's homeworld from the device, fights the battle to its end, won or lost, and its game
    /// reports the result.
    kRaidAnother,
};

/// The devices of a schedule for two: the one whose storage the test keeps, and the player's other device.
constexpr int kThisDevice = 0;
constexpr int kOtherDevice = 1;

/// More batches than a start sends in a schedule.
constexpr int kScheduledBatches = 400;
constexpr int kLongestWaitMillis = 20000;
/// The player's own changes are small beside every reward, so that a reward given twice or lost never hides among
/// them.
constexpr int kMostOwnChange = 9;
constexpr int kLunarBought = 10;

/// One step: its action, an amount for the actions that take one (and for a wait, its length), and the time that
/// play goes on after it.
struct Step {
    Action action;
    int amount = 0;
    std::int64_t pauseMillis = 0;
    /// The device that takes the step, in a schedule for two.
    int device = kThisDevice;
    /// The fault of the device's next batch that carries a reward's call, or `kPass`: set as the step begins.
    FaultyTransport::Fault rewardsFault = FaultyTransport::kPass;
    /// The faults of the device's next batches, set as the step begins over those that the schedule drew: a raid's
    /// report followed by batches lost or held back while the device loads the save that the raid changed, say.
    std::vector<FaultyTransport::Fault> nextFaults;
    /// For a reload driven to its last round: a gift that waits is opened as the third load of the reload leaves,
    /// so that its verdict comes with the last load. For a raid's report: a gift that waits is opened just after it,
    /// so that its verdict comes while the device loads the save that the raid changed.
    bool aGiftOpensOnTheWay = false;
    /// The faults of the device's next log-in and resume requests, set as the step begins over those that the schedule
    /// drew.
    std::vector<FaultyTransport::Fault> nextSessionFaults;
    /// For a raid's report: the player finds lunar just after it, before the device learns that its session went
    /// stale, so that the change waits while the device resumes its session and loads the save that the raid changed.
    bool findsLunarJustAfter = false;
    /// For a raid's report: a gift that waits is opened just before it, and the report comes just after the server
    /// has run the gift's check, whose answer is lost; the resend carries a wrong check value, and the game resumes
    /// its session with the check on its way. The check then goes again and is answered as it was, while the game
    /// still holds its figures from before the raid and has yet to load the save that the raid changed.
    bool aGiftsAnswerLostAsTheRaidLands = false;
    /// For a raid's report: the player's games have said nothing to the server for longer than it counts a player as
    /// playing, as games that lie in the background do, though they hold their sessions: just before the report, the
    /// server's note of the player's last activity is set back past that window.
    bool theGamesQuietBeforeTheReport = false;
    /// For a move, or a raid by the player: the device is killed this long after the move or the battle began, while
    /// it is under way; its later steps are never taken.
    std::optional<std::int64_t> killedAfterMillis;
    /// For a raid by the player: the fault of the batch that carries the battle's report, which may hold the upload
    /// of what the battle brought as well.
    FaultyTransport::Fault reportFault = FaultyTransport::kPass;
    /// For a raid by the player: the fault of the batch that registers the battle. Held back or left unanswered, it
    /// lets the battle end before the game knows the battle's id.
    FaultyTransport::Fault registrationFault = FaultyTransport::kPass;
    /// For a raid by the player, the first step of its schedule: the other device starts afresh as the battle ends,
    /// before its results and its report have gone up, and the step goes on after that start in a turn of its own.
    bool theOtherStartsDuringIt = false;
    /// For a raid by the player: the device's turn ends while the battle runs, and the battle goes on in a turn of the
    /// device's own just after the step of this index; none when negative.
    int restAfterStep = -1;
    /// For such a raid: whether the turn ends as the results come, before they and the report have gone up, rather
    /// than a few seconds into the battle; in that case the device first learns, as the battle goes on, whether its
    /// session went stale meanwhile.
    bool restAfterItsResults = false;
    /// For a forced reload that ends a schedule with a defence left unreported: no reload comes; the device loads the
    /// battle log as a start does, once the raid began longer ago than a raid lasts, so that it settles the defence
    /// in a session of its own. The raid on the player begins only as the wait before this step does, so that no load
    /// on the way finds it over and settles it first. A gift of lunar that waits is opened as the log comes, so that
    /// its check goes in the batch that settles the defence; just before that batch leaves, the player loses medals of
    /// their own, the step's amount. Before the gift's upload reaches the server, the other device's upload of the same
    /// gift is stored, so that the server refuses this one, and nothing more goes up before the kill.
    bool aGiftOpensAsTheDefenceSettles = false;
    /// For a raid by the player: the player looks at the raider's homeworld and begins the battle only once the server
    /// no longer holds it for them, so that the registration is answered without a battle. The batches of the
    /// registration and of the upload that marks the raid in the stored save pass.
    bool beginsOnceTheHoldIsOver = false;
    /// For a raid by the player: the device loses its connection as the battle ends, before the report has gone up,
    /// and gets it back only once the raid began longer ago than a raid lasts and the raider's game has settled the
    /// raid as a defence won. The report then reaches the server, and nothing after it before the device is killed,
    /// a few seconds after the answer: what the refusal of a win costs goes up from another start. A raid lost or not
    /// registered has its device killed as the step ends.
    bool theDefenceSettlesFirst = false;
    /// For a raid by the player: the raid is on a homeworld of its own, another than the raider's, which a raid of the
    /// other device's may hold at the same time.
    bool onASecondHomeworld = false;
    /// For a raid by the player on a second homeworld, begun once the other device's raid began longer ago than a raid
    /// lasts: the player loses medals of their own (the step's amount) as the raid's registration leaves, in an upload
    /// that travels behind it in its batch, written before its answer; a state made for the search, as no action of
    /// a player's changes the medals outside a raid's or a defence's end. The batches around the registration pass, and
    /// a kill of the device (`killedAfterMillis`) comes that long after the registration's answer.
    bool medalsLostBehindTheRegistration = false;
    /// For a raid by the player fought to its end: from the batch of its report on, every upload of the device is
    /// refused, so that neither its results nor its report are stored when the same device's next raid registers. A
    /// reward's fault that an earlier step left waiting for its upload is given up as the report's batch leaves.
    bool uploadsRefusedFromTheReport = false;
    /// For the raid that comes next on the same device: it begins once the first raid's report has left (and been
    /// refused), the batches of its registration pass, and the device is killed just after the registration's answer,
    /// before anything else of its is stored.
    bool overAReportStillToBeStored = false;
    /// For such a next raid: in place of the kill, the server makes the device's session stale just after the
    /// registration's answer, and the device's batches pass from then on, so that the reload loads the save while the
    /// first raid's report, which the run still holds, is yet to be stored. The reload leaves the second raid.
    bool reloadedAfterTheRegistration = false;
    /// For a raid by the player: the defender's medals on the server move by this much once the game has loaded the
    /// defender's homeworld, just before the registration leaves (a raid on the defender elsewhere settled meanwhile),
    /// so that the battle is registered with other medals than the game reckoned its risk by, and the defeat's cost by
    /// the battle's medals differs from that risk. None when 0.
    int defendersMedalsMoved = 0;
};

/// A start after a schedule for two that counts the player's raid lost, killed around the batch that carries the loss;
/// the other device's start then finds what it left. The raid is one that a kill of its device cut.
struct ALossCut {
    /// The device whose start counts the raid lost: the one that fought it finds its own raid left, and the other
    /// counts it lost at a forced reload, once the raid began longer ago than a raid lasts.
    int device = kThisDevice;
    /// The fault of the batch that carries the loss: held back (the kill comes before it runs), its answer lost or
    /// never coming (after it ran), or none (once its answer came, before the next batch leaves).
    FaultyTransport::Fault fault = FaultyTransport::kPass;
    /// How long after that batch left the kill comes.
    std::int64_t killAfterMillis = 0;
};

/// What a seed makes: the steps, a fault or none for each batch, and the end.
struct Schedule {
    std::uint32_t seed = 0;
    std::vector<Step> steps;
    std::vector<FaultyTransport::Fault> faults;
    /// How long play goes on after the last step before the kill; nothing when the player closes the window.
    std::optional<std::int64_t> killAfterMillis;
    /// Whether the player plays on two devices of the account at once, taking turns step by step; the other's faults
    /// and its end then follow.
    bool twoDevices = false;
    std::vector<FaultyTransport::Fault> otherFaults;
    std::optional<std::int64_t> otherKillAfterMillis;
    /// The faults of each device's log-in and resume requests, its start's among them.
    std::vector<FaultyTransport::Fault> sessionFaults;
    std::vector<FaultyTransport::Fault> otherSessionFaults;
    /// How far the calendar of a device runs ahead of the server's: the device of `skewedDevice`.
    std::int64_t skewMillis = 0;
    int skewedDevice = kThisDevice;
    /// When set, the start after the schedule is killed this long after it began, before it has taken what waits,
    /// and one more start takes it.
    std::optional<std::int64_t> killTheNextStartAfterMillis;
    /// When set, the starts after a schedule for two begin with that loss and the other device's start.
    std::optional<ALossCut> aLossCut;
};

/// One turn of a schedule for two: a device's start (no step), one of its steps, or the rest of a step that the other
/// device's start cut in two.
struct Turn {
    int device = kThisDevice;
    int step = -1;
    bool rest = false;
};

/// The schedule that the seed alone makes.
Schedule scheduleOf(std::uint32_t seed);
/// The turns of a schedule for two, in order: each device starts in a turn of its own, this one first, and each step
/// is then its device's turn; a raid by the player during which the other device starts comes before that start, and
/// goes on in the turn after it.
std::vector<Turn> turnsOf(const Schedule& schedule);
/// The schedule for two devices of one account that the seed alone makes. It is weighted toward the moments where
/// the two meet: a device's batches are held back or refused late more often, and a reward that one device takes is
/// often taken by the other at once, while the first one's batch may still be on its way; on top of that, the edges
/// where the promise is hardest to keep come more often (see FaultSchedule.cpp). Neither spends stargems,
/// which the saves of two devices do not add up, so that every change of them is a reward's.
Schedule twoDeviceScheduleOf(std::uint32_t seed);
/// Whether the step is a move whose call finds the session stale, the server having changed the save (as a raid does)
/// just as the call leaves; every other move goes undisturbed.
bool theServerChangesTheSaveAsTheMoveLeaves(const Step& step);
/// Whether the kill comes a tenth of its delay after the answer that refuses an upload, should one come soon after the
/// last step (within the time for which a batch is held back, and a little more), and after its delay otherwise: the
/// moments just after a refusal, while what the refused upload carried waits for the next one, are short, and a kill
/// at a random moment seldom falls there.
bool killedJustAfterARefusal(const Schedule& schedule);
/// How long a kill that comes just after a refusal waits for one after the last step.
constexpr std::int64_t kLongestWaitForARefusalMillis = FaultyTransport::kDelayMillis + 2000;
/// Whether its last step is an error that nothing catches, which ends the start.
bool endsInAnError(const Schedule& schedule);
/// Whether the device is killed in the middle of a move, or of a raid by the player (or just after its report, where
/// the defence settles first), of a schedule for two.
bool killedDuringAStep(const Schedule& schedule, int device);
/// The schedule in words, with the batches that it spoils.
std::string describe(const Schedule& schedule);
/// The shapes that the schedule drew, by short names that a long run's logs can be summed by: the player's raid
/// ("raid"), cut by a kill ("raid-killed"), with the other device starting as it ends ("start-during-the-raid"), left
/// by a reload before the other device's ("raid-left-by-a-reload"), begun once the hold is over
/// ("raid-without-a-battle"), its report coming after the defence settled ("defence-settled-first"), on a second
/// homeworld beside the other device's raid ("two-raids-at-once"), or once the other device's raid is over
/// ("raid-in-the-way-over"), or on the same device over a report still to be stored ("next-raid-over-a-report"),
/// reloaded after that next raid's registration ("next-raid-reloaded"), its defender's medals moved before its
/// registration ("defenders-medals-moved"); a
/// defence left to settle ("defence-left"), settled
/// beside a gift ("defence-beside-a-gift"); a loss cut ("loss-cut"); and the edges: a reward's batch spoiled while the
/// other device takes it ("reward-raced"), a gift at a reload's last round ("gift-at-the-last-round"), a move cut by
/// a kill ("move-killed"), a raid on the player landing as a gift's answer is lost ("gift-answer-lost-as-raided"), the
/// player's games quiet before the raid's report ("quiet-before-the-report"), a second kill ("next-start-killed"), and
/// a calendar ahead ("calendar-ahead").
std::vector<std::string> shapesOf(const Schedule& schedule);
/// The seeds of a list such as "7" or "1-5000" or "12,40-45".
std::vector<std::uint32_t> seedsOf(const std::string& list);

/// One change of the player's own, as the figures moved: what a raid by the player brought is one too.
struct OwnChange {
    int lunar = 0;
    int stargems = 0;
    int medals = 0;

    bool operator==(const OwnChange&) const = default;
};

/// What the player's own actions changed, in order; kept by the test, apart from the game.
struct Ledger {
    std::vector<OwnChange> own;
    /// The batches that the schedule's start sent, each with its fault or none.
    int batches = 0;
    /// A raid by the player: whether its battle began on the device, and the medals that its loss costs, as the save
    /// holds them while it runs; whether the game granted its results, with their stars and the lunar taken. The
    /// change that the results made is the last of `own` then.
    bool raidBegan = false;
    int raidRisk = 0;
    bool raidEnded = false;
    int raidStars = 0;
    int raidLunarTaken = 0;
    /// The index in `own` of the raid's results.
    int raidChange = -1;
    /// What the results should have brought, worked out apart from the game's granting: the lunar taken, the bonus
    /// for beating a stronger party and the payout of the levels that the battle's experience reached; the medals
    /// by the two sides' medals and the stars.
    int raidLunarDue = 0;
    int raidMedalsDue = 0;
    /// The raid's mark, as the save holds it while the battle runs, by which a device reports the raid lost.
    std::string raidMark;
    /// The device's next raid, begun over a report of the first that was still to be stored, and cut by a kill just
    /// after its registration's answer: its mark and the medals that its loss costs, as the save held them.
    std::string nextRaidMark;
    int nextRaidRisk = 0;

    std::string write() const;
    static Ledger read(const std::string& text);
};

/// What the start after the schedule found, once it had taken whatever waited.
struct Found {
    /// The start began on the other account and came back to the player's save; the next takes what waits.
    bool cameBack = false;
    int lunar = 0;
    int stargems = 0;
    int referredGifts = 0;
    int referringGifts = 0;
    int tournamentLunar = 0;
    int tournamentStargems = 0;
    int medals = 0;
    /// The alliance challenge whose reward the save holds as taken.
    int rewardChallengeId = 0;
    /// What the player has paid in all, in cents, and the records of the paid purchase's order.
    int centsBought = 0;
    int purchaseRecords = 0;
    /// The alliance challenge's tokens, which its reward adds to, and the stargems received in gifts in the current
    /// period, which a gift of stargems adds to.
    int challengeTokens = 0;
    int stargemsFromGifts = 0;
    /// The battles of the player's own raids that the save lists, and how many of those entries repeat one before.
    int offensiveBattles = 0;
    int offensiveBattlesRepeated = 0;

    std::string write() const;
    static Found read(const std::string& text);
};

}  // namespace driftkin::test::search
