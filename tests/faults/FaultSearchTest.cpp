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

#include "faults/FaultSearch.h"

namespace driftkin::test {
namespace {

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
//     beside it refused, the other device's upload of the gift stored first (written on the server, a state that
//     two real devices do not reach: see `kSettledBesideAGiftOdds`); the defence's medals are lost (95 where 104)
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
//     A's raid lost, A then uploading its own mark of it. No load of either device finds a raid marked whose loss
//     counts (the server clears the mark in the step that counts the loss and keeps it from being written again),
//     but the registration of a device's next raid counts a raid in its way lost for that device: the refusal alone
//     is found by seeds 502161 and 508518, whose device A's own report of that loss, written at a reload before the
//     registration, arrives after it (its charge taken twice: 43 medals where 83 in 502161)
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
//     counts or marks, until B's start after the schedule counts it lost as a raid whose mark B's registration took,
//     and no device tells that loss
//   a raid's loss that a load tells, where the stored save shows this device's loss taken or the device keeps the
//     loss to tell (left untold by the load): seeds 400639, whose loss counted for device B goes untold, and 74,
//     whose device A counts its raid lost at its next start and is killed around the loss's batch, the next starts
//     telling nothing; both fail on the check of what the player is told alone
//   the loss of a raid whose results never came charged by the medals at risk that the stored save holds (charged
//     with one medal more): seed 406664, whose stored save holds the server's risk, one medal off the raiding game's,
//     which the check no longer allows there; the notice names 40 medals where 39 were at risk
//   a raid's loss kept to tell when a reload closes its notice (forgotten as the notice closes, as when the player
//     reads it): seed 58, whose device B counts two raids lost (A's at a reload, then its own), a reload closing each
//     notice before the player has read it; B tells one of the two, where its start after the schedule tells both.
//     Since a notice that a reload closed counts as telling its loss only once told again or kept to tell, seeds 12,
//     180241, 190, 400639, 406664 and 428627 find it too, where a reload closes the notice of a loss counted for
//     device A (180241, 406664) or B (the others) and no load or start after it tells the loss again
//   a raid's loss that counts here kept to tell when a later charge of the same raid is refused as counted (forgotten
//     with the refusal): seeds 502161 and 508518, whose device A counts B's raid lost at a reload, the registration
//     of A's own raid then counting it lost for A before that loss's upload arrives, which is refused; the loss goes
//     untold
//   a raid in the way of another device's registration, begun longer ago than a raid lasts, counted lost in the step
//     that registers the new raid (refused as in the way while it may still go on): seed 2021, whose device B's raid,
//     won, waits with its report's batch refused late while device A waits longer than a raid lasts and raids a second
//     homeworld; A's registration is refused for B's raid, which the server registered 334 seconds before
//   the charge of that step put back on an upload written before the registering device heard of it (the upload's
//     medals stored as written): seed 2021 as well, whose device A loses three medals of its own in an upload behind
//     the registration and is killed just after the answer; B's raid's charge is lost (72 medals where 36 or 33)
//   a raid of the same device's whose report is still to be stored as its next raid registers over its mark, counted
//     lost at the device's next start by the risk that the mark held (never counted): seed 2483, whose device A's
//     raid has every upload refused from its report on and whose A raids a second homeworld at once and is killed just
//     after the registration's answer; the first raid is left that no save counts or marks
//   a loss refused as counted that keeps naming the charge that the raid's next registration took (the naming taken
//     back with the refused loss's charge): seed 508518, whose device A's forced reload counts device B's raid lost,
//     that upload refused on the way until A's own raid has registered and so counted B's raid itself; the uploads
//     after the refusal named no loss, and the server put B's risk back on medals that held it (40 where 79)
//   the raids left unmarked counted only at a load that is the first of its run (counted at every load, a reload's
//     too): seed 523, whose device A's won raid has every upload refused from its report on while A raids a second
//     homeworld at once, and whose session the server makes stale just after that registration's answer; the
//     reload's load counts the first raid lost, whose report the run still holds, and A tells of its results taken
//     back for a reason that the server's counts do not give
//   a raid that a reload leaves charged by the medals at risk that the loaded save holds (by the raiding game's own
//     reckoning as the battle began): seed 523 as well, whose second defender's medals move before the registration,
//     so that the risk that the registration writes into the save differs from the game's; A's notice names the
//     game's figure (41 medals where 23 were at risk)
//   a win refused as a defence charged by the defeat's cost that the refusal answers (by the raiding game's own
//     reckoning of the risk): seed 187, whose device B wins its raid without a connection until the raider has
//     settled it as a defence, the defender's medals having moved by 147 before the registration; B's notice names
//     39 medals where the defeat cost 16
//   an upload queued by an answer of the closing game's last batch sent before the game ends (the game ending at the
//     ping's answer when that answer queued a single upload): seed 530026, whose device B reloads onto a save that
//     marks device A's raid, whose results the server refused as a defence and counted without the defeat's charge, A
//     having been killed first; B's loss of that raid is refused late twice, the player finds lunar and closes the
//     window, and the server refuses the upload with the find and the loss in the closing batch as the defence; the
//     upload that charges the defeat in its place, queued in that answer, was never sent, and the find lost (5007 lunar
//     where 5014)
//   a device's own loss, taken from its upload whose answer a kill took, told at its next start though a later loss
//     of the other device's is named in the save since (the load's naming of the raids taken from the device's own
//     reports ignored): seed 524148, whose device A is killed in its raid and its next start's loss is stored
//     unanswered; device B then raids, is killed just after the registration's answer and counts that raid lost at
//     its next start; A's start after the schedule tells nothing of its own loss
//   the server's charge of a raid in the way waiting while this device's own loss of that raid is on its way (taken
//     at the registration's answer on top of the device's own): seed 3421, whose device A's forced reload counts B's
//     raid lost, its upload refused on the way, and A's next raid's registration counts it again; the two charges
//     floor at 0 and the refusal gives the whole risk back (52 medals where 45)
//   a raid counted by its report in an upload that leaves the mark cleared but for its medals at risk, together with
//     the raid's start sending its mark without a risk that equals the save's (either alone is found by its row of
//     EarnedOnceRaidLossTest.cpp only): seed 563052, whose device A raids at the risk that device B's raid in its way
//     held, so that A's mark goes up without it; A's registration counts B's raid lost and marks A's raid with the
//     risk that the charged medals leave, and a reload after A's win keeps that risk while clearing the rest; B's
//     start after the schedule counts the risk as an older game's raid under way (7 medals where 36, and a loss told
//     that the server never counted)
//   a raider's won raid on the player making every session of the player's stale (only those of a player heard from
//     within the last three minutes, so that a game quiet for longer keeps its session and uploads its figures over
//     the theft): seeds 10, 166645 and 563052, which draw the player's games quiet before the raider's report; the
//     next upload that carries lunar stores the figure from before the raid (5009 where 4709 in seed 10)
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
                                         115U, 406664U, 502161U, 2021U, 2483U, 508518U, 523U, 187U, 530026U, 524148U,
                                         3421U, 563052U));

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
