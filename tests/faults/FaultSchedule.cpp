#include "faults/FaultSchedule.h"

#include <algorithm>
#include <random>
#include <set>
#include <span>
#include <sstream>

#include "wire/RaidTime.h"

namespace driftkin::test::search {
namespace {

struct ActionKind {
    Action action;
    const char* name;
    int weight;
};

/// How often each action comes, out of their sum. A raid, a move and an uncaught error come at most once, and the
/// error ends the start.
constexpr ActionKind kActions[] = {
    {Action::kOpenFromTheInbox, "open a gift from the inbox", 8},
    {Action::kOpenFromTheFriendsList, "open a gift from the friends list", 8},
    {Action::kCollect, "collect the tournament's reward", 6},
    {Action::kClaim, "close the front dialog and claim", 6},
    {Action::kEnterTheCode, "enter the referral code", 4},
    {Action::kFindLunar, "find lunar", 10},
    {Action::kSpendLunar, "spend lunar", 6},
    {Action::kSpendStargems, "spend stargems", 8},
    {Action::kBuyLunar, "buy lunar with stargems", 4},
    {Action::kUpload, "play past the next upload", 8},
    {Action::kWait, "wait", 6},
    {Action::kRaid, "the raider reports a won raid", 4},
    {Action::kForcedReload, "the server forces a reload", 4},
    {Action::kMove, "move to the other account and back", 3},
    {Action::kUncaughtError, "an error that nothing catches", 2},
    {Action::kLogInElsewhere, "the player logs in elsewhere", 0},
    {Action::kReloadToItsLastRound, "a reload while the save changes on every batch", 0},
    {Action::kRaidAnother, "the player raids the raider's homeworld", 0},
};

/// The actions of a schedule for two, each with the devices that may take it.
struct TwoDeviceKind {
    Action action;
    int weight;
    bool onTheOther;
};

constexpr TwoDeviceKind kTwoDeviceActions[] = {
    {Action::kOpenFromTheInbox, 10, true},
    {Action::kOpenFromTheFriendsList, 6, true},
    {Action::kCollect, 6, true},
    {Action::kClaim, 6, true},
    {Action::kEnterTheCode, 4, true},
    {Action::kFindLunar, 10, true},
    {Action::kSpendLunar, 6, true},
    {Action::kUpload, 8, true},
    {Action::kWait, 5, true},
    {Action::kRaid, 4, false},
    {Action::kForcedReload, 4, true},
    {Action::kMove, 2, false},
    {Action::kLogInElsewhere, 4, true},
    {Action::kReloadToItsLastRound, 3, true},
    {Action::kUncaughtError, 1, false},
};

struct FaultKind {
    FaultyTransport::Fault fault;
    const char* name;
};

constexpr FaultKind kFaults[] = {
    {FaultyTransport::kDropRequest, "request lost"},
    {FaultyTransport::kDropReply, "answer lost"},
    {FaultyTransport::kRefuseCall, "upload refused"},
    {FaultyTransport::kRefuseCallLate, "upload refused late"},
    {FaultyTransport::kNoReply, "no answer, sent again"},
    {FaultyTransport::kDelay, "delayed"},
    {FaultyTransport::kRepeat, "sent twice"},
    {FaultyTransport::kGarbage, "garbage for an answer"},
    {FaultyTransport::kWrongCheckValue, "a wrong check value"},
};

/// The faults of a schedule for two, with how often each comes: a batch held back or refused late, while the other
/// device acts, most of all.
struct WeightedFault {
    FaultyTransport::Fault fault;
    int weight;
};

constexpr WeightedFault kTwoDeviceFaults[] = {
    {FaultyTransport::kDropRequest, 2},    {FaultyTransport::kDropReply, 2}, {FaultyTransport::kRefuseCall, 2},
    {FaultyTransport::kRefuseCallLate, 4}, {FaultyTransport::kNoReply, 2},   {FaultyTransport::kDelay, 6},
    {FaultyTransport::kRepeat, 2},         {FaultyTransport::kGarbage, 1},   {FaultyTransport::kWrongCheckValue, 1},
};
/// What may befall a log-in or a resume, once in so many of them.
constexpr FaultKind kSessionFaults[] = {
    {FaultyTransport::kDropRequest, "log-in lost"},
    {FaultyTransport::kDropReply, "log-in's answer lost"},
    {FaultyTransport::kGarbage, "garbage for the log-in's answer"},
    {FaultyTransport::kNoReply, "no answer to the log-in"},
    {FaultyTransport::kDelay, "log-in delayed"},
    {FaultyTransport::kRepeat, "log-in sent twice"},
};
constexpr int kSessionFaultOdds = 4;
constexpr int kScheduledSessionRequests = 40;
/// One schedule in this many has a device whose calendar runs ahead of the server's, by up to this much.
constexpr int kSkewOdds = 3;
constexpr int kLongestSkewMillis = 120'000;
/// One schedule in this many kills the start after it too, within its first seconds, while it recovers.
constexpr int kSecondKillOdds = 4;
constexpr int kLongestNextStartKillMillis = 12'000;
/// A batch of a schedule for two is spoiled once in this many.
constexpr int kTwoDeviceFaultOdds = 3;
/// Out of this many rewards that a device takes, the other takes the same at once this often.
constexpr int kRaceOdds = 2;
constexpr int kLongestRacePauseMillis = 1500;

/// A schedule for one device draws from the first of these, as it always has, so that its seeds keep their schedules.
constexpr int kOneDeviceFaults = 7;
constexpr int kFewestActions = 4;
constexpr int kMoreActions = 12;
/// A batch is spoiled once in this many.
constexpr int kFaultOdds = 4;
constexpr int kLongestPauseMillis = 5000;
constexpr int kLongestKillDelayMillis = 3000;
/// Out of this many schedules that end by no error, one ends as the player closes the window, the rest by a kill.
constexpr int kQuitOdds = 4;

const ActionKind& kindOf(Action action) {
    return *std::ranges::find(kActions, action, &ActionKind::action);
}

bool aReward(Action action) {
    return action == Action::kOpenFromTheInbox || action == Action::kOpenFromTheFriendsList ||
           action == Action::kCollect || action == Action::kClaim || action == Action::kEnterTheCode;
}

/// The faults that hold a reward's upload back past the moment when the other device takes the same reward, or that
/// leave the device unsure whether it was stored.
constexpr WeightedFault kRewardsFaults[] = {
    {FaultyTransport::kDelay, 4},
    {FaultyTransport::kRefuseCallLate, 2},
    {FaultyTransport::kNoReply, 1},
    {FaultyTransport::kDropReply, 1},
};
/// The faults of the batches just after a raid's report, while the device finds its session stale and loads the
/// save that the raid changed: each takes longer than an upload's interval.
constexpr FaultyTransport::Fault kAfterARaidFaults[] = {FaultyTransport::kDelay, FaultyTransport::kDropRequest,
                                                        FaultyTransport::kNoReply, FaultyTransport::kDropReply};
constexpr int kBatchesAfterARaid = 3;
constexpr int kLongestMoveKillMillis = 8000;
constexpr int kShortPauseMillis = 1200;
/// Longer than an upload's interval.
constexpr int kPauseAfterTheReloadMillis = 3000;

/// Makes the schedule for two meet the edges where the promise is hardest to keep, more often than steps and faults
/// drawn each on their own would: the first device's upload of a reward that both take is held back, lost or refused
/// late, and the device finds lunar meanwhile, which must stay when the server refuses that reward; the player finds
/// lunar just before a raid's report, and the batches after it are held back or lost while the device loads the save
/// that the raid changed; a gift is opened while a reload is driven to its last round, so that its verdict comes with
/// the last load; and the device is killed in the middle of a move.
///
/// The edges are drawn apart from the steps and faults, from a generator of their own, so that a seed keeps the
/// steps and faults that it drew before there were edges; its schedule as a whole changed with them all the same, and
/// so did what a range of seeds of the long run covers.
void addTheEdges(Schedule& schedule) {
    std::mt19937 random(schedule.seed ^ 0x6e0d9a1bU);
    const auto below = [&random](int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(random); };
    int rewardsTotal = 0;
    for (const WeightedFault& each : kRewardsFaults) rewardsTotal += each.weight;
    const auto aRewardsFault = [&] {
        int roll = below(rewardsTotal);
        for (const WeightedFault& each : kRewardsFaults) {
            if ((roll -= each.weight) < 0) return each.fault;
        }
        return FaultyTransport::kDelay;
    };
    const auto findLunar = [&](int device) {
        return Step{.action = Action::kFindLunar,
                    .amount = 1 + below(kMostOwnChange),
                    .pauseMillis = below(kShortPauseMillis),
                    .device = device};
    };
    std::vector<Step> steps;
    for (std::size_t index = 0; index < schedule.steps.size(); ++index) {
        Step step = schedule.steps[index];
        const bool raced = index + 1 < schedule.steps.size() && aReward(step.action) &&
                           schedule.steps[index + 1].action == step.action &&
                           schedule.steps[index + 1].device != step.device;
        if (raced && below(4) != 0) {
            step.rewardsFault = aRewardsFault();
            steps.push_back(step);
            if (below(2) == 0) steps.push_back(findLunar(step.device));
            continue;
        }
        if (aReward(step.action) && below(4) == 0) step.rewardsFault = aRewardsFault();
        if (step.action == Action::kRaid) {
            if (below(2) == 0) steps.push_back(findLunar(step.device));
            // By its amount, which a raid does not use otherwise, so that the draws of the other edges stay.
            step.aGiftOpensOnTheWay = step.amount % 2 == 0;
            if (step.amount % 4 < 2) {
                step.findsLunarJustAfter = true;
                step.nextSessionFaults = {FaultyTransport::kDelay};
            }
            step.aGiftsAnswerLostAsTheRaidLands = step.amount % 4 == 3;
            for (int batch = 0; batch < kBatchesAfterARaid; ++batch) {
                step.nextFaults.push_back(below(2) == 0 ? kAfterARaidFaults[below(std::size(kAfterARaidFaults))]
                                                        : FaultyTransport::kPass);
            }
        }
        if (step.action == Action::kReloadToItsLastRound) step.aGiftOpensOnTheWay = below(2) == 0;
        // Such a reload's batches pass, so that it comes to its last round with the gift's verdict, as a refusal on
        // the way would give it one more.
        constexpr int kBatchesOfAReload = 8;
        const bool aGiftAtTheLastRound = step.action == Action::kReloadToItsLastRound && step.aGiftOpensOnTheWay;
        if (aGiftAtTheLastRound) step.nextFaults.assign(kBatchesOfAReload, FaultyTransport::kPass);
        if (step.action == Action::kMove && below(3) == 0) step.killedAfterMillis = below(kLongestMoveKillMillis);
        steps.push_back(step);
        // Lunar found after such a reload goes up from the figures that it ended with, which must hold the gift.
        if (aGiftAtTheLastRound) {
            steps.push_back(Step{.action = Action::kFindLunar,
                                 .amount = step.amount,
                                 .pauseMillis = kPauseAfterTheReloadMillis,
                                 .device = step.device});
        }
    }
    schedule.steps = std::move(steps);
}

/// One schedule for two in this many has the player raid the raider's homeworld from one of the devices.
constexpr int kRaidByThePlayerOdds = 3;
/// A raid by the player is cut by a kill of its device once in this many, within this long of the battle's start.
constexpr int kRaidKillOdds = 4;
constexpr int kLongestRaidKillMillis = 20'000;
/// A raid by the player has the other device start during its battle once in this many.
constexpr int kStartDuringTheRaidOdds = 3;
constexpr std::uint32_t kStartDuringTheRaidSeed = 0x3c41b705U;
/// The faults of the batch that carries a raid's report, and how often each comes.
constexpr WeightedFault kReportFaults[] = {
    {FaultyTransport::kPass, 3},      {FaultyTransport::kDelay, 3},   {FaultyTransport::kRefuseCallLate, 2},
    {FaultyTransport::kDropReply, 2}, {FaultyTransport::kNoReply, 1}, {FaultyTransport::kDropRequest, 1},
};

/// How often a raid by the player becomes two: the first device's raid left by a reload, and then the other's.
constexpr int kRaidLeftByAReloadOdds = 3;
constexpr std::uint32_t kRaidLeftByAReloadSeed = 0x31069833U;
/// How long each device plays on after the steps that load the save again in that sequence.
constexpr int kAfterTheLoadMillis = 5000;
/// A wait longer than a raid may last, in the steps of a wait: the other device then counts the first one's raid lost.
constexpr int kPastTheLongestRaid = raids::kLongestRaidSeconds * 1000 * kMostOwnChange / kLongestWaitMillis + 5;

constexpr WeightedFault kRegistrationFaults[] = {
    {FaultyTransport::kPass, 2},
    {FaultyTransport::kDelay, 1},
    {FaultyTransport::kNoReply, 1},
};

FaultyTransport::Fault drawnFault(std::mt19937& random, std::span<const WeightedFault> faults) {
    int total = 0;
    for (const WeightedFault& each : faults) total += each.weight;
    int roll = std::uniform_int_distribution<int>(0, total - 1)(random);
    for (const WeightedFault& each : faults) {
        if ((roll -= each.weight) < 0) return each.fault;
    }
    return FaultyTransport::kPass;
}

/// The draws of one shape of a schedule, from a generator of the shape's own seeded by the schedule's seed, so that
/// a shape leaves what the others draw. The first draw says whether the schedule takes the shape: one in `odds` does.
class ShapeDraws {
public:
    ShapeDraws(const Schedule& schedule, std::uint32_t shapeSeed, int odds) : m_Random(schedule.seed ^ shapeSeed) {
        m_Taken = (*this)(odds) == 0;
    }

    /// Whether the schedule takes the shape.
    explicit operator bool() const { return m_Taken; }

    /// A whole number from 0 to just under the bound.
    int operator()(int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(m_Random); }

private:
    std::mt19937 m_Random;
    bool m_Taken = false;
};

/// Has the player raid another from one of the devices, at some step, in some of the schedules. It is drawn from a
/// generator of its own, as the edges are, and adds one step, so that the steps and faults drawn before stay as they
/// were; a schedule that draws no raid by the player plays as it did before there were any. The generator's seed is
/// one under which the fixed seeds that found each mend broken draw none, so that they still find them.
void addARaidByThePlayer(Schedule& schedule) {
    ShapeDraws below(schedule, 0x51a7e0e5U, kRaidByThePlayerOdds);
    if (!below) return;
    // Before an error that ends the start, which is the last step.
    const int latest = static_cast<int>(schedule.steps.size()) - (endsInAnError(schedule) ? 1 : 0);
    Step step{.action = Action::kRaidAnother,
              .amount = 1 + below(kMostOwnChange),
              .pauseMillis = below(kShortPauseMillis),
              .device = below(2)};
    int total = 0;
    for (const WeightedFault& each : kReportFaults) total += each.weight;
    int roll = below(total);
    for (const WeightedFault& each : kReportFaults) {
        if ((roll -= each.weight) < 0) {
            step.reportFault = each.fault;
            break;
        }
    }
    if (below(kRaidKillOdds) == 0) step.killedAfterMillis = below(kLongestRaidKillMillis);
    // The registration's fault comes from a generator of its own too, so that the rest of the raid's draw stays.
    std::mt19937 registration(schedule.seed ^ 0x7e915a1dU);
    step.registrationFault = drawnFault(registration, kRegistrationFaults);
    int at = below(latest + 1);
    // Often the player finds lunar just after the battle, on the same device, while its report may be on its way.
    std::optional<Step> lunarFound;
    if (!step.killedAfterMillis && below(2) == 0) {
        lunarFound = Step{.action = Action::kFindLunar,
                          .amount = 1 + below(kMostOwnChange),
                          .pauseMillis = below(kShortPauseMillis),
                          .device = step.device};
    }
    // Now and then the other device starts afresh as the battle ends, before its results have gone up, which needs
    // the raid to come before any step of that device's. Drawn from a generator of its own, whose seed is one under
    // which neither the fixed seed with a raid by the player nor the seeds of 1 to 300 that found the faults of those
    // raids draw such a start, so that they play as they did.
    if (ShapeDraws(schedule, kStartDuringTheRaidSeed, kStartDuringTheRaidOdds)) {
        step.theOtherStartsDuringIt = true;
        at = 0;
    }
    // Now and then, from a generator of its own again, the raid is left by a reload, and the other device raids
    // next: the device's battle runs while the other waits longer than a raid may last and loads the save, which
    // counts the raid lost and clears its mark; the device, back, finds its session stale and loads the save again,
    // which leaves the battle. The other device then raids, and as its results come, before they have gone up, the
    // first device loads the save that marks that raid under way. A device that took the raid for its own then would
    // count the other's raid lost on top of its win.
    if (ShapeDraws(schedule, kRaidLeftByAReloadSeed, kRaidLeftByAReloadOdds) && !step.theOtherStartsDuringIt &&
        !step.killedAfterMillis) {
        const int first = step.device;
        const int other = kOtherDevice - first;
        Step left = step;
        left.reportFault = FaultyTransport::kPass;
        left.registrationFault = FaultyTransport::kPass;
        left.restAfterStep = at + 3;
        Step next = step;
        next.device = other;
        next.restAfterStep = at + 5;
        next.restAfterItsResults = true;
        // Registered at once, so that the battle is marked under way before the first device loads the save.
        next.registrationFault = FaultyTransport::kPass;
        const std::vector<Step> steps{
            left,
            {.action = Action::kWait, .amount = kPastTheLongestRaid, .device = other},
            {.action = Action::kForcedReload, .amount = 1, .pauseMillis = kAfterTheLoadMillis, .device = other},
            {.action = Action::kUpload, .amount = 1, .pauseMillis = kAfterTheLoadMillis, .device = other},
            next,
            {.action = Action::kUpload, .amount = 1, .pauseMillis = kAfterTheLoadMillis, .device = first}};
        schedule.steps.insert(schedule.steps.begin() + at, steps.begin(), steps.end());
        return;
    }
    schedule.steps.insert(schedule.steps.begin() + at, step);
    if (lunarFound) schedule.steps.insert(schedule.steps.begin() + at + 1, *lunarFound);
}

/// Now and then a schedule for two ends on a defence that its attacker never reported, settled by this device: the
/// raid's report never comes, the device waits past the longest raid and reloads, which has it settle the defence
/// from its battle log while the batches after the reload are held back or lost; the player raids another just before
/// the reload or just after it, so that what the raid brought to the medals goes up while the settlement may still be
/// on its way, and then opens a reward whose upload is held back while the other device takes the same one, so that
/// the upload after the settlement is refused; the device is killed soon after. Drawn from a generator of its own,
/// whose seed is one under which none of the fixed seeds draws it, so that they play as they did.
constexpr int kDefenceLeftToSettleOdds = 3;
constexpr std::uint32_t kDefenceLeftToSettleSeed = 0x5d405b1aU;
constexpr int kBatchesAfterTheSettlingReload = 5;
constexpr FaultyTransport::Fault kSettlementFaults[] = {FaultyTransport::kDelay, FaultyTransport::kNoReply,
                                                        FaultyTransport::kDropReply, FaultyTransport::kPass};
constexpr FaultyTransport::Fault kReportsFaultsBeforeTheReload[] = {FaultyTransport::kDelay, FaultyTransport::kNoReply,
                                                                    FaultyTransport::kDropReply};
constexpr Action kRacedRewards[] = {Action::kOpenFromTheInbox, Action::kOpenFromTheFriendsList, Action::kCollect,
                                    Action::kClaim};

/// One such schedule in this many settles the defence beside a gift, from a generator of that seed, under which of
/// the fixed seeds only seed 16, added for it, draws it. The other device's upload of the gift is not played: the test
/// writes on the server what that upload would store, while this device's session stays fresh. Two real devices do not
/// meet so: the other device's log-in makes this one's session stale, and this device's batch with the gift is
/// refused as stale before any refusal of the gift (the row
/// `ADefenceSettledBesideAGiftThatTheOtherDeviceReallyOpensFirstCountsOnceAfterAReload` plays that). The shape is kept
/// as a guard of the settlement inside the upload that holds the defence's medals, by a state made on purpose: seed 16
/// is what finds that settlement sent on its own again, and no row does.
constexpr int kSettledBesideAGiftOdds = 2;
constexpr std::uint32_t kSettledBesideAGiftSeed = 0x3c6ef372U;
constexpr int kBatchesBesideTheSettlement = 8;

void addADefenceLeftToSettle(Schedule& schedule) {
    ShapeDraws below(schedule, kDefenceLeftToSettleSeed, kDefenceLeftToSettleOdds);
    if (!below) return;
    // One raid by the player on a device at most, and a start that an error ends is never killed.
    if (endsInAnError(schedule) ||
        std::ranges::find(schedule.steps, Action::kRaidAnother, &Step::action) != schedule.steps.end())
        return;
    std::erase_if(schedule.steps, [](const Step& step) { return step.action == Action::kRaid; });
    Step reload{.action = Action::kForcedReload, .amount = 1, .pauseMillis = below(kShortPauseMillis)};
    for (int batch = 0; batch < kBatchesAfterTheSettlingReload; ++batch)
        reload.nextFaults.push_back(kSettlementFaults[below(std::size(kSettlementFaults))]);
    const Step raid{
        .action = Action::kRaidAnother, .amount = 1 + below(kMostOwnChange), .pauseMillis = below(kShortPauseMillis)};
    // A reward that no step before takes, where one is left, so that it is still there to take.
    std::vector<Action> untaken;
    for (const Action each : kRacedRewards) {
        if (std::ranges::find(schedule.steps, each, &Step::action) == schedule.steps.end()) untaken.push_back(each);
    }
    const int drawn = below(static_cast<int>(std::size(kRacedRewards)));
    const Action reward = untaken.empty() ? kRacedRewards[drawn] : untaken[drawn % untaken.size()];
    const Step taken{.action = reward,
                     .amount = 1 + below(kMostOwnChange),
                     .pauseMillis = below(static_cast<int>(FaultyTransport::kDelayMillis)),
                     .rewardsFault = below(2) == 0 ? FaultyTransport::kDelay : FaultyTransport::kRefuseCallLate};
    const Step takenElsewhere{
        .action = reward, .amount = taken.amount, .pauseMillis = below(kShortPauseMillis), .device = kOtherDevice};
    // Half the time the raid comes first, its report's batch held back or unanswered, so that what it brought waits
    // through the reload and goes up behind the settlement; else it comes just after the reload.
    const bool theRaidFirst = below(2) == 0;
    Step raidFirst = raid;
    raidFirst.reportFault = kReportsFaultsBeforeTheReload[below(std::size(kReportsFaultsBeforeTheReload))];
    const Step wait{.action = Action::kWait, .amount = kPastTheLongestRaid};
    std::vector<Step> steps = theRaidFirst ? std::vector<Step>{wait, raidFirst, reload, taken, takenElsewhere}
                                           : std::vector<Step>{wait, reload, raid, taken, takenElsewhere};
    schedule.killAfterMillis = below(kLongestKillDelayMillis);
    // Now and then, from a generator of its own, the defence is settled in a session of the device's own, beside a
    // gift that the other device takes first, in place of the reload, the raid and the reward.
    if (ShapeDraws beside(schedule, kSettledBesideAGiftSeed, kSettledBesideAGiftOdds); beside) {
        Step settling{.action = Action::kForcedReload,
                      .amount = 1 + beside(kMostOwnChange),
                      .aGiftOpensAsTheDefenceSettles = true};
        // The batches around the settlement pass, as a fault on the way would take the gift out of its batch.
        settling.nextFaults.assign(kBatchesBesideTheSettlement, FaultyTransport::kPass);
        steps = {wait, settling};
        // The gift of lunar waits for it: no step before opens a gift.
        std::erase_if(schedule.steps, [](const Step& step) {
            return step.action == Action::kOpenFromTheInbox || step.action == Action::kOpenFromTheFriendsList;
        });
    }
    schedule.steps.insert(schedule.steps.end(), steps.begin(), steps.end());
}

/// Now and then a raid of the player's is cut by a kill of its device, and once the schedule is over a device counts
/// it lost and is killed around the batch that carries the loss: the device that fought it, at its next start, or the
/// other one, at a forced reload once the raid began longer ago than a raid lasts. The other device then starts and
/// finds the raid's mark, if the save still holds it. Drawn from a generator of its own, whose seed is one under which
/// none of the fixed seeds draws it, so that they play as they did; only a schedule with one raid by the player that
/// no other device's start or reload cuts in two draws it.
constexpr int kALossCutOdds = 2;
constexpr std::uint32_t kALossCutSeed = 0x661416d2U;
/// The raid's kill comes this long into the battle at the least, once its registration has gone up.
constexpr int kFewestLossCutMillis = 4000;
constexpr FaultyTransport::Fault kLossFaults[] = {FaultyTransport::kNoReply, FaultyTransport::kDropReply,
                                                  FaultyTransport::kPass, FaultyTransport::kDelay};
constexpr int kLongestKillAfterTheLossMillis = 3000;

void addALossCut(Schedule& schedule) {
    ShapeDraws below(schedule, kALossCutSeed, kALossCutOdds);
    if (!below) return;
    if (std::ranges::count(schedule.steps, Action::kRaidAnother, &Step::action) != 1) return;
    Step& raid = *std::ranges::find(schedule.steps, Action::kRaidAnother, &Step::action);
    if (raid.theOtherStartsDuringIt || raid.restAfterStep >= 0) return;
    if (!raid.killedAfterMillis) raid.killedAfterMillis = kFewestLossCutMillis + below(kLongestRaidKillMillis);
    schedule.aLossCut = ALossCut{.device = below(2) == 0 ? raid.device : kOtherDevice - raid.device,
                                 .fault = kLossFaults[below(std::size(kLossFaults))],
                                 .killAfterMillis = below(kLongestKillAfterTheLossMillis)};
}

/// Whether the schedule waits longer than a raid lasts, as the shapes do that set their raid beside a reload or a
/// defence of their own.
bool waitsPastTheLongestRaid(const Schedule& schedule) {
    return std::ranges::any_of(schedule.steps, [](const Step& step) {
        return step.action == Action::kWait && step.amount == kPastTheLongestRaid;
    });
}

/// The one raid by the player of a schedule, where a new shape may take it: no other device's start or reload cuts it
/// in two, no shape that waits past the longest raid sets it beside a reload or a defence, and no other of these shapes
/// took it; null otherwise.
Step* theRaidToShape(Schedule& schedule) {
    if (std::ranges::count(schedule.steps, Action::kRaidAnother, &Step::action) != 1 ||
        waitsPastTheLongestRaid(schedule))
        return nullptr;
    Step& raid = *std::ranges::find(schedule.steps, Action::kRaidAnother, &Step::action);
    const bool taken = raid.theOtherStartsDuringIt || raid.restAfterStep >= 0 || raid.beginsOnceTheHoldIsOver ||
                       raid.theDefenceSettlesFirst;
    return taken ? nullptr : &raid;
}

/// Now and then the player's one raid begins once the raider's homeworld is no longer held for them, so that the server
/// answers its registration without a battle, and its device is killed while the battle runs, after the upload that
/// marks the raid under way in the stored save: the device's next start finds the mark of a raid that never counted.
/// The raid is this device's, whose start after the schedule finds it. Drawn from a generator of its own, whose
/// seed is one under which none of the fixed seeds draws it, so that they play as they did; only a raid that
/// `theRaidToShape` gives, with neither a fault of its registration nor a kill drawn for it, takes it.
constexpr int kARaidWithoutABattleOdds = 2;
constexpr std::uint32_t kARaidWithoutABattleSeed = 0x628a3eb6U;
/// The kill comes this long into the battle at the least, once the registration's answer and the next upload have
/// come, and within this much more.
constexpr int kFewestUnregisteredKillMillis = 6000;
constexpr int kLongestUnregisteredKillMillis = 12'000;

void addARaidWithoutABattle(Schedule& schedule) {
    ShapeDraws below(schedule, kARaidWithoutABattleSeed, kARaidWithoutABattleOdds);
    if (!below) return;
    // A raid whose registration or kill was aimed at an edge of its own keeps it.
    Step* raid = theRaidToShape(schedule);
    if (!raid || raid->registrationFault != FaultyTransport::kPass || raid->killedAfterMillis) return;
    raid->beginsOnceTheHoldIsOver = true;
    raid->device = kThisDevice;
    raid->killedAfterMillis = kFewestUnregisteredKillMillis + below(kLongestUnregisteredKillMillis);
}

/// Now and then the player's one raid ends while its device has no connection, which comes back only once the raider's
/// game has settled the raid as a defence won, the raid having begun longer ago than a raid lasts: the server refuses
/// the report of a win, and the device is killed before what the defeat costs goes up, so that a later start, of
/// either device, charges it. The raider's settlement is the call that the defender's game makes from its battle log,
/// made for it on the server: no game of the raider's plays. Drawn from a generator of its own, whose seed is one under
/// which none of the fixed seeds draws it, so that they play as they did; only a raid that `theRaidToShape` gives, to
/// be fought to its end and with no loss cut after it, takes it. Its registration's and its report's faults are
/// replaced.
constexpr int kADefenceFirstOdds = 2;
constexpr std::uint32_t kADefenceFirstSeed = 0x704b9d2fU;
/// How far a defender's medals move before a registration: enough that the risk by them differs by a few medals.
constexpr int kFewestDefendersMedalsMoved = 40;
constexpr int kMoreDefendersMedalsMoved = 111;
/// One such raid in this many has its defender's medals moved, from a generator of this seed, under which the fixed
/// seed of the shape keeps its defender's medals.
constexpr int kADefenceFirstMedalsMovedOdds = 2;
constexpr std::uint32_t kADefenceFirstMedalsMovedSeed = 0x1d8e4b51U;

void addADefenceSettledBeforeTheReport(Schedule& schedule) {
    ShapeDraws below(schedule, kADefenceFirstSeed, kADefenceFirstOdds);
    if (!below) return;
    Step* raid = theRaidToShape(schedule);
    if (!raid || schedule.aLossCut || raid->killedAfterMillis) return;
    raid->theDefenceSettlesFirst = true;
    raid->registrationFault = FaultyTransport::kPass;
    raid->reportFault = FaultyTransport::kPass;
    // Now and then, from a generator of its own, the defender's medals move before the registration, so that the
    // defeat's cost that the refusal answers differs from the risk that the game reckoned as the battle began.
    ShapeDraws moved(schedule, kADefenceFirstMedalsMovedSeed, kADefenceFirstMedalsMovedOdds);
    if (moved) raid->defendersMedalsMoved = kFewestDefendersMedalsMoved + moved(kMoreDefendersMedalsMoved);
}

/// Now and then the player's one raid is cut by a kill of its device once the server has registered it, and the other
/// device raids another homeworld just after, within a raid's length, while the stored save marks the first raid and
/// nothing has counted it: the first device's next start must still find that mark. Drawn from a generator of its own,
/// whose seed is one under which none of the fixed seeds draws it, so that they play as they did; only a raid that
/// `theRaidToShape` gives, with no loss cut after it, takes it. Its registration's fault and its kill are replaced.
constexpr int kTwoRaidsAtOnceOdds = 2;
constexpr std::uint32_t kTwoRaidsAtOnceSeed = 0xe04fda81U;
constexpr int kFewestFirstRaidKillMillis = 4000;

/// The first of two raids by the player on the two devices: the raid that `theRaidToShape` gives, with no loss cut
/// after it, cut by a kill of its device once the server has registered it; null where the schedule has none.
Step* aFirstRaidCutOnceRegistered(Schedule& schedule, ShapeDraws& below) {
    Step* raid = theRaidToShape(schedule);
    if (!raid || schedule.aLossCut) return nullptr;
    raid->registrationFault = FaultyTransport::kPass;
    raid->killedAfterMillis = kFewestFirstRaidKillMillis + below(kLongestRaidKillMillis);
    return raid;
}

/// The other device's raid after it, on a homeworld of its own.
Step theOtherDevicesRaid(const Step& first, ShapeDraws& below) {
    return {.action = Action::kRaidAnother,
            .amount = 1 + below(kMostOwnChange),
            .pauseMillis = below(kShortPauseMillis),
            .device = kOtherDevice - first.device,
            .onASecondHomeworld = true};
}

void addTwoRaidsAtOnce(Schedule& schedule) {
    ShapeDraws below(schedule, kTwoRaidsAtOnceSeed, kTwoRaidsAtOnceOdds);
    if (!below) return;
    Step* raid = aFirstRaidCutOnceRegistered(schedule, below);
    if (!raid) return;
    const Step second = theOtherDevicesRaid(*raid, below);
    schedule.steps.insert(schedule.steps.begin() + (raid - schedule.steps.data()) + 1, second);
}

/// Now and then the player's one raid is cut by a kill of its device once the server has registered it, and the other
/// device, which loads nothing meanwhile, waits longer than a raid lasts and then raids another homeworld: the first
/// raid stands in the way of the second's registration, over by the server's clock, and counts lost in the step that
/// registers the second, its charge taken in the stored save. An upload with a change of the player's own medals
/// travels behind the registration in its batch, written before the answer that tells of the charge (a state made for
/// the search: no action of a player's changes the medals outside a raid's or a defence's end); half the time
/// the second device is killed a few seconds after that answer, before it uploads its medals again. Drawn from a
/// generator of its own, whose seed is one under which none of the fixed seeds draws it, so that they play as they
/// did; only a raid that `theRaidToShape` gives, with no loss cut after it, takes it. Its registration's fault and its
/// kill are replaced.
constexpr int kARaidInTheWayOverOdds = 2;
constexpr std::uint32_t kARaidInTheWayOverSeed = 0x21020d15U;
constexpr int kLongestKillAfterTheAnswerMillis = 6000;

void addARaidInTheWayOver(Schedule& schedule) {
    ShapeDraws below(schedule, kARaidInTheWayOverSeed, kARaidInTheWayOverOdds);
    if (!below) return;
    Step* raid = aFirstRaidCutOnceRegistered(schedule, below);
    if (!raid) return;
    Step next = theOtherDevicesRaid(*raid, below);
    next.medalsLostBehindTheRegistration = true;
    if (below(2) == 0) next.killedAfterMillis = below(kLongestKillAfterTheAnswerMillis);
    const Step wait{.action = Action::kWait, .amount = kPastTheLongestRaid, .device = next.device};
    const auto after = schedule.steps.begin() + (raid - schedule.steps.data()) + 1;
    schedule.steps.insert(after, {wait, next});
}

/// Now and then the player's one raid, on this device, is fought to its end while every upload from its report on is
/// refused, and the player raids a second homeworld from the same device as soon as that report has left (and been
/// refused): its registration takes the place of
/// the first raid's mark while nothing has counted that raid, and the device is killed just after the answer. Only
/// the device's next start can count the first raid then, by the risk that its mark held; a reload in place of the
/// kill must leave it to the report that the run still holds. Drawn from a generator of its
/// own, whose seed is one under which none of the fixed seeds draws it, so that they play as they did; only a raid that
/// `theRaidToShape` gives, with no loss cut after it, takes it. Its device, its registration's and its report's faults
/// and its kill are replaced.
constexpr int kTheNextRaidOverAReportOdds = 2;
constexpr std::uint32_t kTheNextRaidOverAReportSeed = 0x25c0d3ecU;
/// Soon enough after the registration's answer that the battle is still on, and nothing more of the device's stored.
constexpr int kKilledAfterTheNextRegistrationMillis = 500;
/// One such schedule in this many has the next raid reloaded after its registration rather than killed, from a
/// generator of this seed, under which the fixed seed that draws the next raid keeps its kill.
constexpr int kTheNextRaidReloadedOdds = 2;
constexpr std::uint32_t kTheNextRaidReloadedSeed = 0x4b1f6c27U;

void addTheNextRaidOverAReport(Schedule& schedule) {
    ShapeDraws below(schedule, kTheNextRaidOverAReportSeed, kTheNextRaidOverAReportOdds);
    if (!below) return;
    Step* raid = theRaidToShape(schedule);
    if (!raid || schedule.aLossCut) return;
    raid->device = kThisDevice;
    raid->registrationFault = FaultyTransport::kPass;
    raid->reportFault = FaultyTransport::kPass;
    raid->killedAfterMillis.reset();
    raid->uploadsRefusedFromTheReport = true;
    Step next{.action = Action::kRaidAnother,
              .amount = 1 + below(kMostOwnChange),
              .pauseMillis = below(kShortPauseMillis),
              .killedAfterMillis = kKilledAfterTheNextRegistrationMillis,
              .onASecondHomeworld = true,
              .overAReportStillToBeStored = true};
    // Now and then, from a generator of its own, a reload comes in place of the kill: the reload's load, not a start,
    // must leave the first raid, whose report the run still holds, uncounted, and count the second lost by the risk
    // that the stored save holds for it. The second defender's medals move before the registration, so that the
    // server's risk, which the registration writes into the save, differs from the game's.
    ShapeDraws reloaded(schedule, kTheNextRaidReloadedSeed, kTheNextRaidReloadedOdds);
    if (reloaded) {
        next.killedAfterMillis.reset();
        next.reloadedAfterTheRegistration = true;
        next.defendersMedalsMoved = kFewestDefendersMedalsMoved + reloaded(kMoreDefendersMedalsMoved);
    }
    schedule.steps.insert(schedule.steps.begin() + (raid - schedule.steps.data()) + 1, next);
}

/// The battle of a raid by the player, fought on its own, ends this long after it began, or a little later: the
/// raider's homeworld and the player's party are the same in every schedule. A kill drawn later than that comes after
/// the battle, as the raid's results and its report are on their way, and cuts no raid.
constexpr int kBattleMillis = 8000;
/// Out of this many raids whose kill was drawn after the battle's end, this many have it drawn again within the
/// battle, from a generator of its own, so that more kills cut a raid while it runs; the kill keeps the least delay
/// that its shape gave it (after the registration, or after the upload that marked the raid). The generator's seed
/// is one under which none of the fixed seeds draws its kill again, so that they play as they did.
constexpr int kKillWithinTheBattleOdds = 4;
constexpr int kKillsDrawnAgain = 3;
constexpr std::uint32_t kKillWithinTheBattleSeed = 0xc3de523eU;

void killWithinTheBattle(Schedule& schedule) {
    // The raid in the way that is over, and the next raid over a report, time their kills themselves.
    if (std::ranges::any_of(schedule.steps, [](const Step& step) {
            return step.medalsLostBehindTheRegistration || step.overAReportStillToBeStored;
        }))
        return;
    std::mt19937 random(schedule.seed ^ kKillWithinTheBattleSeed);
    const auto below = [&random](int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(random); };
    for (std::size_t index = 0; index < schedule.steps.size(); ++index) {
        Step& step = schedule.steps[index];
        // A raid as whose battle ends the other device starts afresh keeps its kill, which comes after that start.
        if (step.action != Action::kRaidAnother || !step.killedAfterMillis || *step.killedAfterMillis < kBattleMillis ||
            step.theOtherStartsDuringIt)
            continue;
        if (below(kKillWithinTheBattleOdds) >= kKillsDrawnAgain) continue;
        const bool beforeASecondRaid =
            index + 1 < schedule.steps.size() && schedule.steps[index + 1].onASecondHomeworld;
        const int fewest = step.beginsOnceTheHoldIsOver ? kFewestUnregisteredKillMillis
                           : schedule.aLossCut          ? kFewestLossCutMillis
                           : beforeASecondRaid          ? kFewestFirstRaidKillMillis
                                                        : 0;
        step.killedAfterMillis = fewest + below(kBattleMillis - fewest);
    }
}

/// Now and then the raider's report on the player comes once the player's games have been quiet for longer than the
/// server counts a player as playing, their sessions still open: the server must still have them load the save that
/// the raid changed before they upload. Drawn from a generator of its own, so that every other draw stays.
constexpr int kQuietBeforeTheReportOdds = 3;
constexpr std::uint32_t kQuietBeforeTheReportSeed = 0x4a7c15e3U;

void addTheGamesQuietBeforeTheReport(Schedule& schedule) {
    const ShapeDraws below(schedule, kQuietBeforeTheReportSeed, kQuietBeforeTheReportOdds);
    if (!below) return;
    const auto report = std::ranges::find(schedule.steps, Action::kRaid, &Step::action);
    if (report != schedule.steps.end()) report->theGamesQuietBeforeTheReport = true;
}

}  // namespace

Schedule scheduleOf(std::uint32_t seed) {
    std::mt19937 random(seed);
    const auto below = [&random](int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(random); };
    int total = 0;
    for (const ActionKind& kind : kActions) total += kind.weight;

    Schedule schedule{.seed = seed};
    std::set<Action> once;
    for (int count = kFewestActions + below(kMoreActions), done = 0; done < count; ++done) {
        int roll = below(total);
        const ActionKind* kind = &kActions[0];
        for (const ActionKind& each : kActions) {
            if ((roll -= each.weight) < 0) {
                kind = &each;
                break;
            }
        }
        const bool single =
            kind->action == Action::kRaid || kind->action == Action::kMove || kind->action == Action::kUncaughtError;
        if (single && !once.insert(kind->action).second) continue;
        schedule.steps.push_back(
            {.action = kind->action, .amount = 1 + below(kMostOwnChange), .pauseMillis = below(kLongestPauseMillis)});
        if (kind->action == Action::kUncaughtError) break;
    }
    for (int batch = 0; batch < kScheduledBatches; ++batch) {
        schedule.faults.push_back(below(kFaultOdds) == 0 ? kFaults[below(kOneDeviceFaults)].fault
                                                         : FaultyTransport::kPass);
    }
    const bool quits = below(kQuitOdds) == 0;
    if (!quits) schedule.killAfterMillis = below(kLongestKillDelayMillis);
    return schedule;
}

Schedule twoDeviceScheduleOf(std::uint32_t seed) {
    // Apart from the schedules for one, so that no seed of one device draws the same as one for two.
    std::mt19937 random(seed ^ 0x2de71ce5U);
    const auto below = [&random](int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(random); };
    int total = 0;
    for (const TwoDeviceKind& kind : kTwoDeviceActions) total += kind.weight;
    int faultTotal = 0;
    for (const WeightedFault& each : kTwoDeviceFaults) faultTotal += each.weight;
    const auto aFault = [&] {
        if (below(kTwoDeviceFaultOdds) != 0) return FaultyTransport::kPass;
        int roll = below(faultTotal);
        for (const WeightedFault& each : kTwoDeviceFaults) {
            if ((roll -= each.weight) < 0) return each.fault;
        }
        return FaultyTransport::kPass;
    };

    Schedule schedule{.seed = seed, .twoDevices = true};
    std::set<Action> once;
    for (int count = kFewestActions + below(kMoreActions), done = 0; done < count; ++done) {
        int roll = below(total);
        const TwoDeviceKind* kind = &kTwoDeviceActions[0];
        for (const TwoDeviceKind& each : kTwoDeviceActions) {
            if ((roll -= each.weight) < 0) {
                kind = &each;
                break;
            }
        }
        const bool single =
            kind->action == Action::kRaid || kind->action == Action::kMove || kind->action == Action::kUncaughtError;
        if (single && !once.insert(kind->action).second) continue;
        const int device = kind->onTheOther && below(2) == 0 ? kOtherDevice : kThisDevice;
        Step step{.action = kind->action,
                  .amount = 1 + below(kMostOwnChange),
                  .pauseMillis = below(kLongestPauseMillis),
                  .device = device};
        const bool aReward = step.action == Action::kOpenFromTheInbox ||
                             step.action == Action::kOpenFromTheFriendsList || step.action == Action::kCollect ||
                             step.action == Action::kClaim || step.action == Action::kEnterTheCode;
        if (aReward && below(kRaceOdds) == 0) {
            step.pauseMillis = below(kLongestRacePauseMillis);
            schedule.steps.push_back(step);
            step.device = kOtherDevice - device;
            step.pauseMillis = below(kLongestPauseMillis);
        }
        schedule.steps.push_back(step);
        if (kind->action == Action::kUncaughtError) break;
    }
    for (int batch = 0; batch < kScheduledBatches; ++batch) schedule.faults.push_back(aFault());
    for (int batch = 0; batch < kScheduledBatches; ++batch) schedule.otherFaults.push_back(aFault());
    if (below(kQuitOdds) != 0) schedule.killAfterMillis = below(kLongestKillDelayMillis);
    if (below(kQuitOdds) != 0) schedule.otherKillAfterMillis = below(kLongestKillDelayMillis);
    const auto aSessionFault = [&] {
        return below(kSessionFaultOdds) == 0 ? kSessionFaults[below(std::size(kSessionFaults))].fault
                                             : FaultyTransport::kPass;
    };
    for (int request = 0; request < kScheduledSessionRequests; ++request) {
        schedule.sessionFaults.push_back(aSessionFault());
        schedule.otherSessionFaults.push_back(aSessionFault());
    }
    if (below(kSkewOdds) == 0) {
        schedule.skewMillis = 1 + below(kLongestSkewMillis);
        schedule.skewedDevice = below(2);
    }
    if (below(kSecondKillOdds) == 0) schedule.killTheNextStartAfterMillis = below(kLongestNextStartKillMillis);
    addTheEdges(schedule);
    addARaidByThePlayer(schedule);
    addADefenceLeftToSettle(schedule);
    addALossCut(schedule);
    addARaidWithoutABattle(schedule);
    addADefenceSettledBeforeTheReport(schedule);
    addTwoRaidsAtOnce(schedule);
    addARaidInTheWayOver(schedule);
    addTheNextRaidOverAReport(schedule);
    killWithinTheBattle(schedule);
    addTheGamesQuietBeforeTheReport(schedule);
    return schedule;
}

std::vector<Turn> turnsOf(const Schedule& schedule) {
    const bool cut = !schedule.steps.empty() && schedule.steps.front().theOtherStartsDuringIt;
    const int first = cut ? schedule.steps.front().device : kThisDevice;
    std::vector<Turn> turns{{.device = first}};
    if (cut) turns.push_back({.device = first, .step = 0});
    turns.push_back({.device = kOtherDevice - first});
    if (cut) turns.push_back({.device = first, .step = 0, .rest = true});
    for (int step = cut ? 1 : 0; step < static_cast<int>(schedule.steps.size()); ++step) {
        turns.push_back({.device = schedule.steps[step].device, .step = step});
        // The rest of a raid whose turn ended while its battle ran.
        for (int earlier = 0; earlier < step; ++earlier) {
            if (schedule.steps[earlier].restAfterStep == step)
                turns.push_back({.device = schedule.steps[earlier].device, .step = earlier, .rest = true});
        }
    }
    return turns;
}

bool theServerChangesTheSaveAsTheMoveLeaves(const Step& step) {
    return step.action == Action::kMove && step.amount % 2 == 1;
}

bool killedJustAfterARefusal(const Schedule& schedule) {
    return schedule.killAfterMillis && *schedule.killAfterMillis % 2 == 1;
}

bool endsInAnError(const Schedule& schedule) {
    return !schedule.steps.empty() && schedule.steps.back().action == Action::kUncaughtError;
}

bool killedDuringAStep(const Schedule& schedule, int device) {
    return std::ranges::any_of(schedule.steps, [device](const Step& step) {
        return step.device == device && (step.action == Action::kMove || step.action == Action::kRaidAnother) &&
               (step.killedAfterMillis.has_value() || step.theDefenceSettlesFirst);
    });
}

std::vector<std::string> shapesOf(const Schedule& schedule) {
    std::vector<std::string> shapes;
    const auto add = [&shapes](bool drawn, const char* shape) {
        if (drawn) shapes.emplace_back(shape);
    };
    const auto any = [&schedule](const auto& drawn) { return std::ranges::any_of(schedule.steps, drawn); };
    const auto raid = [](const Step& step) { return step.action == Action::kRaidAnother; };
    add(any(raid), "raid");
    add(any([&raid](const Step& step) { return raid(step) && step.killedAfterMillis; }), "raid-killed");
    add(any(&Step::theOtherStartsDuringIt), "start-during-the-raid");
    add(any([](const Step& step) { return step.restAfterStep >= 0; }), "raid-left-by-a-reload");
    // The reload of a defence left to settle is the only forced reload whose next batches the drawing spoils.
    add(any([](const Step& step) {
            return step.action == Action::kForcedReload && !step.nextFaults.empty() &&
                   !step.aGiftOpensAsTheDefenceSettles;
        }),
        "defence-left");
    add(any(&Step::beginsOnceTheHoldIsOver), "raid-without-a-battle");
    add(any(&Step::theDefenceSettlesFirst), "defence-settled-first");
    add(any([](const Step& step) {
            return step.onASecondHomeworld && !step.medalsLostBehindTheRegistration && !step.overAReportStillToBeStored;
        }),
        "two-raids-at-once");
    add(any(&Step::medalsLostBehindTheRegistration), "raid-in-the-way-over");
    add(any(&Step::overAReportStillToBeStored), "next-raid-over-a-report");
    add(any(&Step::reloadedAfterTheRegistration), "next-raid-reloaded");
    add(any([](const Step& step) { return step.defendersMedalsMoved != 0; }), "defenders-medals-moved");
    add(any(&Step::aGiftOpensAsTheDefenceSettles), "defence-beside-a-gift");
    add(schedule.aLossCut.has_value(), "loss-cut");
    add(any([](const Step& step) { return step.rewardsFault != FaultyTransport::kPass; }), "reward-raced");
    add(any([](const Step& step) { return step.action == Action::kReloadToItsLastRound && step.aGiftOpensOnTheWay; }),
        "gift-at-the-last-round");
    add(any([](const Step& step) { return step.action == Action::kMove && step.killedAfterMillis; }), "move-killed");
    add(any(&Step::aGiftsAnswerLostAsTheRaidLands), "gift-answer-lost-as-raided");
    add(any(&Step::theGamesQuietBeforeTheReport), "quiet-before-the-report");
    add(schedule.killTheNextStartAfterMillis.has_value(), "next-start-killed");
    add(schedule.skewMillis > 0, "calendar-ahead");
    return shapes;
}

std::string describe(const Schedule& schedule) {
    std::string text = fmt::format("seed {}:", schedule.seed);
    for (const Step& step : schedule.steps) {
        text +=
            fmt::format(" {}{} ({}){}, {} ms;", schedule.twoDevices ? (step.device == kThisDevice ? "A: " : "B: ") : "",
                        kindOf(step.action).name, step.amount,
                        theServerChangesTheSaveAsTheMoveLeaves(step) ? ", the session made stale as it leaves" : "",
                        step.pauseMillis);
        if (step.rewardsFault != FaultyTransport::kPass) {
            text.insert(text.size() - 1,
                        fmt::format(", the upload of its reward: {}",
                                    std::ranges::find(kFaults, step.rewardsFault, &FaultKind::fault)->name));
        }
        for (std::size_t batch = 0; batch < step.nextFaults.size(); ++batch) {
            if (step.nextFaults[batch] == FaultyTransport::kPass) continue;
            text.insert(text.size() - 1,
                        fmt::format(", the batch {} after it {}", batch + 1,
                                    std::ranges::find(kFaults, step.nextFaults[batch], &FaultKind::fault)->name));
        }
        if (step.aGiftOpensOnTheWay) {
            text.insert(text.size() - 1, step.action == Action::kRaid
                                             ? ", a gift opened just after it"
                                             : ", its batches untouched, a gift opened as its third load leaves");
        }
        if (step.aGiftOpensAsTheDefenceSettles) {
            text.insert(text.size() - 1,
                        fmt::format(", but none comes: the raid on the player begun as the wait before it began, the "
                                    "battle log loaded in the session as it is, a gift of lunar "
                                    "opened as it comes, medals lost ({}) as the settlement's batch leaves, "
                                    "the other device's upload of the gift stored before this one's",
                                    step.amount));
        }
        if (step.findsLunarJustAfter) {
            text.insert(text.size() - 1,
                        fmt::format(", lunar found ({}) just after it and the next resume delayed", step.amount));
        }
        if (step.aGiftsAnswerLostAsTheRaidLands) {
            text.insert(text.size() - 1,
                        ", a gift opened just before it, the answer to its check lost as the raid lands and the "
                        "resend sent with a wrong check value");
        }
        if (step.theGamesQuietBeforeTheReport) {
            text.insert(text.size() - 1, ", the player's games quiet for longer than the server counts them playing");
        }
        if (step.registrationFault != FaultyTransport::kPass) {
            text.insert(text.size() - 1,
                        fmt::format(", the batch that registers it: {}",
                                    std::ranges::find(kFaults, step.registrationFault, &FaultKind::fault)->name));
        }
        if (step.reportFault != FaultyTransport::kPass) {
            text.insert(text.size() - 1,
                        fmt::format(", the batch of its report: {}",
                                    std::ranges::find(kFaults, step.reportFault, &FaultKind::fault)->name));
        }
        if (step.theOtherStartsDuringIt) {
            text.insert(text.size() - 1,
                        fmt::format(", {} starts afresh as its battle ends", step.device == kThisDevice ? "B" : "A"));
        }
        if (step.restAfterStep >= 0) {
            text.insert(text.size() - 1,
                        fmt::format(", its battle going on after step {} from {}", step.restAfterStep + 1,
                                    step.restAfterItsResults ? "its results" : "a few seconds in"));
        }
        if (step.beginsOnceTheHoldIsOver) {
            text.insert(text.size() - 1, ", begun once the raider's homeworld is no longer held for the player");
        }
        if (step.theDefenceSettlesFirst) {
            text.insert(text.size() - 1,
                        ", its device without a connection from the battle's end until the raider has settled it as a "
                        "defence, and killed a few seconds after its report's answer");
        }
        if (step.onASecondHomeworld) text.insert(text.size() - 1, ", on a homeworld other than the raider's");
        if (step.uploadsRefusedFromTheReport) text.insert(text.size() - 1, ", every upload refused from its report on");
        if (step.defendersMedalsMoved != 0) {
            text.insert(text.size() - 1, fmt::format(", the defender's medals moved by {} as its registration leaves",
                                                     step.defendersMedalsMoved));
        }
        if (step.overAReportStillToBeStored) {
            text.insert(
                text.size() - 1,
                fmt::format(
                    ", begun on the same device while the first raid's report is still to be stored, the "
                    "batches of its registration untouched, {} just after the registration's answer",
                    step.reloadedAfterTheRegistration ? "the session made stale and every batch passing" : "killed"));
        }
        const bool killedAfterTheAnswer = step.medalsLostBehindTheRegistration || step.overAReportStillToBeStored;
        if (step.medalsLostBehindTheRegistration) {
            text.insert(text.size() - 1,
                        fmt::format(", medals lost ({}) in an upload behind its registration, the batches around it "
                                    "untouched",
                                    step.amount));
            if (step.killedAfterMillis) {
                text.insert(text.size() - 1,
                            fmt::format(", killed {} ms after the registration's answer", *step.killedAfterMillis));
            }
        } else if (step.killedAfterMillis && !killedAfterTheAnswer) {
            text.insert(text.size() - 1, fmt::format(", killed {} ms into the {}", *step.killedAfterMillis,
                                                     step.action == Action::kMove ? "move" : "battle"));
        }
    }
    if (schedule.twoDevices && killedDuringAStep(schedule, kThisDevice)) {
        text += " A is killed during its move or battle;";
    } else if (endsInAnError(schedule)) {
        text += " the program ends;";
    } else if (killedJustAfterARefusal(schedule)) {
        text += fmt::format(" killed {} ms after the next refusal of an upload, if one comes soon;",
                            *schedule.killAfterMillis / 10);
    } else if (schedule.killAfterMillis) {
        text += fmt::format(" killed {} ms after the last step;", *schedule.killAfterMillis);
    } else {
        text += " the window is closed;";
    }
    if (schedule.twoDevices) {
        text += schedule.otherKillAfterMillis
                    ? fmt::format(" B killed {} ms after its last step;", *schedule.otherKillAfterMillis)
                    : std::string(" B's window is closed;");
    }
    const auto faultsOf = [&text](const std::vector<FaultyTransport::Fault>& faults) {
        // Only the first batches, which a schedule's start sends.
        for (std::size_t batch = 0; batch < std::min<std::size_t>(faults.size(), 60); ++batch) {
            if (faults[batch] == FaultyTransport::kPass) continue;
            text +=
                fmt::format(" {} {},", batch + 1, std::ranges::find(kFaults, faults[batch], &FaultKind::fault)->name);
        }
    };
    text += schedule.twoDevices ? " A's batches:" : " batches:";
    if (schedule.twoDevices) {
        faultsOf(schedule.faults);
        text += " B's batches:";
        faultsOf(schedule.otherFaults);
        const auto sessionFaultsOf = [&text](const char* device, const std::vector<FaultyTransport::Fault>& faults) {
            text += fmt::format(" {}'s log-ins:", device);
            for (std::size_t request = 0; request < faults.size(); ++request) {
                if (faults[request] == FaultyTransport::kPass) continue;
                text += fmt::format(" {} {},", request + 1,
                                    std::ranges::find(kSessionFaults, faults[request], &FaultKind::fault)->name);
            }
        };
        sessionFaultsOf("A", schedule.sessionFaults);
        sessionFaultsOf("B", schedule.otherSessionFaults);
        if (schedule.skewMillis > 0) {
            text += fmt::format(" {}'s calendar runs {} ms ahead of the server's;",
                                schedule.skewedDevice == kThisDevice ? "A" : "B", schedule.skewMillis);
        }
        if (const std::optional<ALossCut>& loss = schedule.aLossCut) {
            text += fmt::format(
                " then {} counts the raid lost, its batch {}, and is killed {} ms after it left, and {} "
                "starts;",
                loss->device == kThisDevice ? "A" : "B",
                loss->fault == FaultyTransport::kPass
                    ? "answered"
                    : std::ranges::find(kFaults, loss->fault, &FaultKind::fault)->name,
                loss->killAfterMillis, loss->device == kThisDevice ? "B" : "A");
        }
        if (schedule.killTheNextStartAfterMillis)
            text += fmt::format(" the next start is killed after {} ms;", *schedule.killTheNextStartAfterMillis);
        return text;
    }
    for (std::size_t batch = 0; batch < schedule.faults.size(); ++batch) {
        if (schedule.faults[batch] == FaultyTransport::kPass) continue;
        text += fmt::format(" {} {},", batch + 1,
                            std::ranges::find(kFaults, schedule.faults[batch], &FaultKind::fault)->name);
    }
    return text;
}

std::vector<std::uint32_t> seedsOf(const std::string& list) {
    std::vector<std::uint32_t> seeds;
    std::istringstream items(list);
    for (std::string item; std::getline(items, item, ',');) {
        const auto dash = item.find('-');
        const std::uint32_t first = std::stoul(item.substr(0, dash));
        const std::uint32_t last = dash == std::string::npos ? first : std::stoul(item.substr(dash + 1));
        for (std::uint32_t seed = first; seed <= last; ++seed) seeds.push_back(seed);
    }
    return seeds;
}

std::string Ledger::write() const {
    std::string text =
        fmt::format("{} {} {} {} {} {} {} {} {} {}", batches, raidBegan ? 1 : 0, raidRisk, raidEnded ? 1 : 0, raidStars,
                    raidLunarTaken, raidChange, raidLunarDue, raidMedalsDue, raidMark.empty() ? "-" : raidMark);
    text += fmt::format(" {} {}", nextRaidMark.empty() ? "-" : nextRaidMark, nextRaidRisk);
    for (const OwnChange& change : own) text += fmt::format(" {},{},{}", change.lunar, change.stargems, change.medals);
    return text;
}

std::string Found::write() const {
    return fmt::format("{} {} {} {} {} {} {} {} {} {} {} {} {} {} {}", cameBack ? 1 : 0, lunar, stargems, referredGifts,
                       referringGifts, tournamentLunar, tournamentStargems, medals, rewardChallengeId, centsBought,
                       purchaseRecords, challengeTokens, stargemsFromGifts, offensiveBattles, offensiveBattlesRepeated);
}

Ledger Ledger::read(const std::string& text) {
    Ledger ledger;
    std::istringstream in(text);
    int began = 0;
    int ended = 0;
    in >> ledger.batches >> began >> ledger.raidRisk >> ended >> ledger.raidStars >> ledger.raidLunarTaken >>
        ledger.raidChange >> ledger.raidLunarDue >> ledger.raidMedalsDue >> ledger.raidMark;
    if (ledger.raidMark == "-") ledger.raidMark.clear();
    in >> ledger.nextRaidMark >> ledger.nextRaidRisk;
    if (ledger.nextRaidMark == "-") ledger.nextRaidMark.clear();
    ledger.raidBegan = began == 1;
    ledger.raidEnded = ended == 1;
    for (std::string triple; in >> triple;) {
        OwnChange change;
        char comma = 0;
        std::istringstream(triple) >> change.lunar >> comma >> change.stargems >> comma >> change.medals;
        ledger.own.push_back(change);
    }
    return ledger;
}

Found Found::read(const std::string& text) {
    Found found;
    int cameBack = 0;
    std::istringstream(text) >> cameBack >> found.lunar >> found.stargems >> found.referredGifts >>
        found.referringGifts >> found.tournamentLunar >> found.tournamentStargems >> found.medals >>
        found.rewardChallengeId >> found.centsBought >> found.purchaseRecords >> found.challengeTokens >>
        found.stargemsFromGifts >> found.offensiveBattles >> found.offensiveBattlesRepeated;
    found.cameBack = cameBack == 1;
    return found;
}

}  // namespace driftkin::test::search
