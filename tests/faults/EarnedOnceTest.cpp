// Nothing that a player earns is lost, or given twice, when the game is killed, a reply is lost or refused, or the
// program fails at the worst moment. Each row plays on the real server up to its fault, and most then end that start
// of the game outright, as a kill does; the next start loads from the server. Each row ends with what the server
// stores and what the game then shows, which must both be what was earned, once.

#include "faults/EarnedOnce.h"
#include "server/raids/RaidRules.h"

namespace driftkin::test {
namespace {

// ---- The rows ----

/// The figures of a row that counts stargems.
Earned stargemsEarned(EarnedOnce& test, std::int64_t player, int earned) {
    return {.stored = double(test.storedStargemsOf(player)),
            .shown = double(EarnedOnce::stargems()),
            .earned = double(earned)};
}

/// After the fault: the save is loaded from the server as the next start does, and no action waits on the server.
Earned adminGrantAppliedOnce(EarnedOnce& test, std::int64_t player, int earned) {
    EarnedOnce::reloadFromTheServer();
    EXPECT_EQ(adminActionsWaiting(test, player), 0);
    return stargemsEarned(test, player, earned);
}

/// Plays on until the game has asked about the pools again, and collects whatever reward it offers meanwhile.
void collectWhatIsOfferedAgain() {
    for (const std::int64_t end = Clock::millis() + kPoolsAskedAgain; Clock::millis() < end;) {
        if (tournamentRewardOffered()) collectTheTournamentReward();
        EarnedOnce::runFor(1000);
    }
}

/// The attacker reports that raid won. The report counts, and the server makes the defender's session stale, since
/// the game would write its own lunar over the theft: the game loads the save again.
void reportAWonRaid(EarnedOnce& test, std::int64_t attacker, std::int64_t defender, std::int64_t battle) {
    EXPECT_TRUE(test.callAs(attacker, "finalizeBattle", {reportOfAWonRaid(battle)})[1].asBool())
        << "the attacker's report counts";
    EarnedOnce::waitForTheForcedReload(defender);
}

// The program fails on an error that nothing catches, just after the player found lunar: the upload goes with the
// report of the failure, before the program ends.
Earned uncaughtError(EarnedOnce& test) {
    const int earned = test.killedStart([&test] {
        EarnedOnce::settle();
        EarnedOnce::addLunar(10);
        RunLoop::post([] { throw std::invalid_argument("a party without a slot for each of its beasts"); });
        Application& application = Application::current();
        EarnedOnce::runUntil([&application] { return application.exitCode().has_value(); });
        EXPECT_EQ(application.exitCode(), 1);
        EXPECT_THAT(test.takeProblems(), testing::Contains(testing::HasSubstr("a party without a slot")));
        return EarnedOnce::lunar();
    });
    test.startAgain();
    return {.stored = double(test.storedLunar()), .shown = double(EarnedOnce::lunar()), .earned = double(earned)};
}

/// A record whose change cannot be written, as the broken state that fails a frame can leave one.
class UnwritableRecord final : public VEZObject {
public:
    using VEZObject::VEZObject;

    void change() { queueForUpload(); }
    Value writeToObjectInternal() override { throw std::logic_error("a record that cannot be written"); }
};

// The same error, with a record among the changes that cannot be written: it costs only itself, and the lunar changed
// after it still goes up with the last upload.
Earned uncaughtErrorWithARecordThatCannotBeWritten(EarnedOnce& test) {
    const int earned = test.killedStart([&test] {
        EarnedOnce::settle();
        make<UnwritableRecord>("unwritable", *Player::player->m_PlayerSaveData)->change();
        EarnedOnce::addLunar(10);
        RunLoop::post([] { throw std::invalid_argument("a party without a slot for each of its beasts"); });
        Application& application = Application::current();
        EarnedOnce::runUntil([&application] { return application.exitCode().has_value(); });
        EXPECT_EQ(application.exitCode(), 1);
        EXPECT_THAT(test.takeProblems(), testing::Contains(testing::HasSubstr("a record that cannot be written")));
        return EarnedOnce::lunar();
    });
    test.startAgain();
    return {.stored = double(test.storedLunar()), .shown = double(EarnedOnce::lunar()), .earned = double(earned)};
}

// The server refuses the upload that holds the lunar: it goes up again with the next one, and the kill comes after
// that.
Earned refusedUpload(EarnedOnce& test) {
    const int earned = test.killedStart([&test] {
        EarnedOnce::settle();
        EarnedOnce::spoil({FaultyTransport::kRefuseCall});
        EarnedOnce::addLunar(10);
        EarnedOnce::runFor(2 * SaveDataManager::kSaveInterval + 500);
        EarnedOnce::settle();
        EXPECT_THAT(test.takeProblems(), testing::Contains(testing::HasSubstr("was refused")));
        return EarnedOnce::lunar();
    });
    test.startAgain();
    return {.stored = double(test.storedLunar()), .shown = double(EarnedOnce::lunar()), .earned = double(earned)};
}

// The device signs in to the game-services account of another player, which takes it to that player's save, just
// after the player found lunar; the next start goes back to the first save by signing in to its account again.
Earned switchToAnotherSave(EarnedOnce& test) {
    // The earlier starts signed in to an account that the game services made up, and bound the first save to it.
    const Value firstAccount = json::parse(Files::readText(Files::inStorage("services/account.json")));
    const std::string firstId = firstAccount["playerId"].asText();
    const std::string firstProof = firstAccount["proof"].asText();
    const std::int64_t first = test.playerOfAccount(firstId);
    const std::int64_t other = test.addPlayer("other");
    test.callAs(other, "updatePlatformId", {1, Crc::crc(kOtherAccount), md5Hex(kOtherAccount), "other proof"});
    const int earned = test.killedStart([other] {
        EarnedOnce::settle();
        EarnedOnce::addLunar(10);
        const int lunar = EarnedOnce::lunar();
        EarnedOnce::signInTo(kOtherAccount, "other proof");
        EarnedOnce::waitUntilPlayingAs(other);
        return lunar;
    });
    test.startAgain();
    EXPECT_EQ(Globals::playerID, other) << "the device stayed with the other save";
    EarnedOnce::signInTo(firstId, firstProof);
    EarnedOnce::waitUntilPlayingAs(first);
    test.startAgain();
    return {.stored = double(test.storedLunar()), .shown = double(EarnedOnce::lunar()), .earned = double(earned)};
}

// The player enters the code of the player who brought them just as the device signs in to the account of another
// save, so that the answer to the code comes with the answer that moves the device there. The referral is the first
// save's, once, and stays with it; the other save is not referred; and the game never says that the connection was
// lost. The next start goes back to the first save.
Earned referralAnsweredAsTheDeviceMoves(EarnedOnce& test) {
    const Value firstAccount = json::parse(Files::readText(Files::inStorage("services/account.json")));
    const std::int64_t first = test.playerOfAccount(firstAccount["playerId"].asText());
    const std::int64_t other = test.addPlayer("other");
    const std::int64_t referrer = test.addPlayer("Referrer");
    const std::string code = test.callAs(referrer, "fetchReferralCode")[1]["referralCode"].asText();
    test.callAs(other, "updatePlatformId", {1, Crc::crc(kOtherAccount), md5Hex(kOtherAccount), "other proof"});
    const int answered = test.killedStart([other, code] {
        EarnedOnce::settle();
        auto answer = std::make_shared<std::int64_t>(0);
        EarnedOnce::signInTo(kOtherAccount, "other proof", [answer, code](bool) {
            ReferralManager::addReferral(code, [answer](std::int64_t id, const std::string&) { *answer = id; });
        });
        const std::vector<std::string> shown =
            EarnedOnce::playOnFor(std::chrono::minutes(1), [other] { return EarnedOnce::playingAs(other); });
        EXPECT_THAT(shown, testing::IsEmpty()) << "the game told the player of a lost connection";
        EXPECT_TRUE(EarnedOnce::playingAs(other));
        EXPECT_EQ(Player::player->getReferringPlayerId(), Player::kReferringPlayerIdUnset) << "the other save";
        EarnedOnce::runFor(SaveDataManager::kSaveInterval);
        EarnedOnce::settle();
        return int(*answer);
    });
    EXPECT_EQ(answered, referrer);
    test.startAgain();
    EXPECT_EQ(Player::player->playerID, other);
    EXPECT_EQ(Player::player->getReferringPlayerId(), Player::kReferringPlayerIdUnset) << "the other save";
    test.onServer([&](server::Context& context) {
        EXPECT_NE(context.saves.record(other)["referringPlayerId"].asInt64(), referrer) << "the other save";
        EXPECT_EQ(context.db.value("SELECT COUNT(*) FROM referrals WHERE referred_player_id = ?", first).asInt(), 1);
    });
    EarnedOnce::signInTo(firstAccount["playerId"].asText(), firstAccount["proof"].asText());
    EarnedOnce::waitUntilPlayingAs(first);
    test.startAgain();
    std::int64_t stored = 0;
    test.onServer(
        [&](server::Context& context) { stored = context.saves.record(first)["referringPlayerId"].asInt64(); });
    return {
        .stored = double(stored), .shown = double(Player::player->getReferringPlayerId()), .earned = double(referrer)};
}

// An administrator's gift of lunar waits; the player opens it, and the game is killed before the upload that holds
// the lunar leaves. The next start offers the gift again, and it opens once.
Earned giftOpenedJustBeforeAKill(EarnedOnce& test) {
    giveAStaffGift(test, test.ownPlayer(), GiftVO::kGiftTypeLunar, kGiftOfLunar);
    const int earned = test.killedStart([] {
        EarnedOnce::settle();
        const int lunar = EarnedOnce::lunar();
        auto opened = std::make_shared<bool>(false);
        EXPECT_EQ(EarnedOnce::openTheGift([opened] {
                      *opened = true;
                      EarnedOnce::spoil(std::deque<FaultyTransport::Fault>(100, FaultyTransport::kDropRequest));
                  }),
                  "okay");
        EXPECT_TRUE(*opened);
        EXPECT_EQ(EarnedOnce::lunar(), lunar + kGiftOfLunar);
        return lunar + kGiftOfLunar;
    });
    test.startAgain();
    EXPECT_EQ(EarnedOnce::openTheGift(), "okay") << "the gift waits again";
    EXPECT_EQ(EarnedOnce::openTheGift(), "none") << "once";
    EarnedOnce::reloadFromTheServer();
    return {.stored = double(test.storedLunar()), .shown = double(EarnedOnce::lunar()), .earned = double(earned)};
}

/// The server refuses the upload of the first batch that holds the reward's call, and nothing reaches it after that:
/// the game is killed before the upload can go up again.
std::deque<FaultyTransport::Fault> refusedAndThenNothing() {
    std::deque<FaultyTransport::Fault> faults(kBatchesUntilTheKill, FaultyTransport::kDropRequest);
    faults.push_front(FaultyTransport::kRefuseCall);
    return faults;
}

/// Plays until the game has been told that the server refused an upload.
void seeTheRefusal(EarnedOnce& test) {
    bool refused = false;
    EarnedOnce::runUntil([&] {
        for (const std::string& problem : test.takeProblems())
            refused |= problem.find("io2Save was refused") != problem.npos;
        return refused;
    });
}

// An alliance challenge has ended, and the game takes its reward at the start's refresh of the alliance; the server
// refuses the upload that holds the reward, and the game is killed before that upload goes up again. The server counts
// the reward claimed only with the save that holds it, so the next start takes the reward again, once.
Earned challengeRewardWhoseUploadIsRefused(EarnedOnce& test) {
    const std::int64_t player = test.ownPlayer();
    endAChallenge(test, player);
    const int earned = test.storedStargemsOf(player) + kChallengeStargems;
    const int shown = test.killedStart(
        [&test] {
            seeTheRefusal(test);
            return EarnedOnce::stargems();
        },
        [] { EarnedOnce::spoil(refusedAndThenNothing(), "io2Save", kClaimChallenge); });
    EXPECT_EQ(shown, earned);
    test.startAgain();
    EarnedOnce::runFor(SaveDataManager::kSaveInterval);
    EarnedOnce::reloadFromTheServer();
    EXPECT_EQ(challengeRewardClaimed(test, player), 1) << "claimed at last";
    return stargemsEarned(test, player, earned);
}

// An alliance challenge has ended, and the game takes its reward at the start; the batch that holds it is held up, and
// the lunar that the player finds meanwhile goes up in the next upload, which carries the reward's call again. The
// server stores the first, and counts the reward claimed; the second is held up too, and meanwhile another device of
// the player's logs in and stores stargems of its own. This game's session is then stale, and it loads the save again,
// whose stargems are the other device's: the reward was given by this game's first upload, so the save keeps it taken.
Earned challengeRewardStoredByTheFirstOfItsUploads(EarnedOnce& test) {
    const std::int64_t player = test.ownPlayer();
    endAChallenge(test, player);
    EarnedOnce::spoil({FaultyTransport::kDelay, FaultyTransport::kRefuseCallLate}, "io2Save", kClaimChallenge);
    test.startAgain();
    EarnedOnce::addLunar(10);
    EarnedOnce::runFor(SaveDataManager::kSaveInterval);
    EarnedOnce::runUntil([&test, player] { return challengeRewardClaimed(test, player) == 1; });
    // The first upload's answer comes; the next batch is held up.
    EarnedOnce::runFor(1000);
    const Ref<PlayerSaveData> save = Player::player->m_PlayerSaveData;
    const int stargems = test.storedStargemsOf(player) - kSpentStargems;
    EarnedOnce::logInElsewhere();
    const ValueMap entry{{saveFormat::kEntryPath, save->getFieldSpecification()},
                         {saveFormat::kEntryPathHash, save->getFieldSpecificationHash()},
                         {saveFormat::kEntryClassNameHash, save->getClassNameHash()},
                         {saveFormat::kEntryType, saveFormat::kTypeUpdate},
                         {saveFormat::kEntryData, ValueMap{{"currency2", stargems}}}};
    test.callAs(player, saveFormat::kSave, {0, SaveDataManager::kVersion, ValueList{entry}});
    EarnedOnce::waitForTheForcedReload(player);
    EarnedOnce::runFor(SaveDataManager::kSaveInterval);
    EarnedOnce::settle();
    EarnedOnce::reloadFromTheServer();
    EXPECT_EQ(challengeRewardClaimed(test, player), 1);
    EXPECT_EQ(Player::player->m_PlayerSaveData->m_ChallengeSaveData->getRewardChallengeId(), kChallenge)
        << "the save holds the reward as taken";
    return stargemsEarned(test, player, stargems);
}

// A paid purchase waits on the server, the start grants it, and the server refuses the upload that holds it; the game
// is killed before that upload goes up again. The server counts the purchase granted only with the save that holds it,
// so the next start grants it again, once: a purchase paid for is never lost.
Earned purchaseWhoseUploadIsRefused(EarnedOnce& test) {
    const std::int64_t player = test.ownPlayer();
    const int earned = test.storedStargemsOf(player) + rewards::kPouchStargems;
    rewards::payForAPouch(test, player, "GPA.REFUSED");
    const int shown = test.killedStart(
        [&test] {
            seeTheRefusal(test);
            return EarnedOnce::stargems();
        },
        [] { EarnedOnce::spoil(refusedAndThenNothing(), "io2Save", "GPA.REFUSED"); });
    EXPECT_EQ(shown, earned);
    test.startAgain();
    EarnedOnce::runFor(SaveDataManager::kSaveInterval);
    EarnedOnce::reloadFromTheServer();
    EXPECT_EQ(rewards::purchasesWaiting(test, player), 0) << "granted at last";
    return stargemsEarned(test, player, earned);
}

/// After the fault: the game offers the tournament's reward again while the server holds it as waiting, and the
/// player collects whatever is offered. The server counts it collected.
Earned tournamentRewardCollectedOnce(EarnedOnce& test, std::int64_t player, int earned) {
    collectWhatIsOfferedAgain();
    EarnedOnce::reloadFromTheServer();
    EXPECT_EQ(tournamentRewardCollected(test, player), 1);
    return {.stored = double(test.storedLunar()), .shown = double(EarnedOnce::lunar()), .earned = double(earned)};
}

/// The reward of an ended tournament is collected, and the game is killed before the server has stored the upload
/// that holds it: the upload never arrives, or is refused and cannot go up again before the kill.
Earned tournamentRewardKilledBeforeItIsStored(EarnedOnce& test, bool refused) {
    const std::int64_t player = test.ownPlayer();
    endATournament(test, player);
    const int before = test.storedLunar();
    const int earned = test.killedStart(
        [&test, refused] {
            collectTheTournamentReward();
            if (refused) seeTheRefusal(test);
            return EarnedOnce::lunar();
        },
        [refused] {
            EarnedOnce::spoil(refused ? refusedAndThenNothing() : nothingReachesTheServer(), "io2Save",
                              kClaimTournament);
        });
    EXPECT_GT(earned, before) << "the place's lunar";
    test.startAgain();
    return tournamentRewardCollectedOnce(test, player, earned);
}

// The reward of an ended tournament is collected, and the game is killed before the upload that holds it reaches the
// server. The next start offers the reward again, and it is collected once.
Earned tournamentRewardCollectedJustBeforeAKill(EarnedOnce& test) {
    return tournamentRewardKilledBeforeItIsStored(test, false);
}

// The reward of an ended tournament is collected; the server refuses the upload that holds it, and the game is killed
// before that upload goes up again. The server counts the reward collected only with the save that holds it, so the
// next start offers the reward again, once.
Earned tournamentRewardWhoseUploadIsRefused(EarnedOnce& test) {
    return tournamentRewardKilledBeforeItIsStored(test, true);
}

// The reward of an ended tournament is collected, and while the batch that holds its upload is on its way the server
// makes the session stale, having changed the save itself: the batch is dropped. The reload sends the reward's upload
// again, with the call that marks it collected, so the reward is not offered again.
Earned tournamentRewardWhoseBatchAReloadDrops(EarnedOnce& test) {
    const std::int64_t player = test.ownPlayer();
    endATournament(test, player);
    test.startAgain();
    EarnedOnce::spoil({FaultyTransport::kDelay}, "io2Save", kClaimTournament);
    collectTheTournamentReward();
    const int earned = EarnedOnce::lunar();
    test.makeTheSessionStale(player);
    EarnedOnce::waitForTheForcedReload(player);
    return tournamentRewardCollectedOnce(test, player, earned);
}

// An administrator grants the player stargems; the game applies the grant as it starts, and is killed before the
// upload that holds it reaches the server. The next start applies the grant again, once.
Earned adminGrantJustBeforeAKill(EarnedOnce& test) {
    const std::int64_t player = test.ownPlayer();
    const int earned = test.storedStargemsOf(player) + kAdminStargems;
    grantStargems(test, player);
    const int shown = test.killedStart([] { return EarnedOnce::stargems(); },
                                       [] { EarnedOnce::spoil(nothingReachesTheServer(), "io2Save", kAdminConfirm); });
    EXPECT_EQ(shown, earned);
    test.startAgain();
    return adminGrantAppliedOnce(test, player, earned);
}

// An administrator grants the player stargems, and while the batch that holds the grant's upload is on its way the
// server makes the session stale: the batch is dropped. The reload sends the grant's upload again with its
// confirmation, so the administrator's actions that the next start asks for are none.
Earned adminGrantWhoseBatchAReloadDrops(EarnedOnce& test) {
    const std::int64_t player = test.ownPlayer();
    const int earned = test.storedStargemsOf(player) + kAdminStargems;
    grantStargems(test, player);
    EarnedOnce::spoil({FaultyTransport::kDelay}, "io2Save", kAdminConfirm);
    EarnedOnce::runUntil([earned] { return EarnedOnce::playing() && EarnedOnce::stargems() == earned; });
    test.makeTheSessionStale(player);
    EarnedOnce::waitForTheForcedReload(player);
    // As the next start does.
    Player::refreshAdminActions();
    EarnedOnce::settle();
    EarnedOnce::runFor(1000);
    EarnedOnce::dismissDialogs();
    return adminGrantAppliedOnce(test, player, earned);
}

// A staff member's gift of stargems waits; the player opens it, and while the batch that holds its upload is on its
// way the server makes the session stale: the batch is dropped. The reload sends the gift's upload again with the call
// that marks it opened, so the server holds the gift as opened, and does not offer it again.
Earned giftWhoseBatchAReloadDrops(EarnedOnce& test) {
    const std::int64_t player = test.ownPlayer();
    giveAStaffGift(test, player, GiftVO::kGiftTypeStargem, kGiftOfStargems);
    test.startAgain();
    EarnedOnce::settle();
    const int earned = EarnedOnce::stargems() + kGiftOfStargems;
    EarnedOnce::spoil({FaultyTransport::kDelay}, "io2Save", kConfirmGift);
    EXPECT_EQ(EarnedOnce::openTheGift(), "okay");
    test.makeTheSessionStale(player);
    EarnedOnce::waitForTheForcedReload(player);
    EXPECT_EQ(EarnedOnce::openTheGift(), "none") << "opened once";
    EXPECT_EQ(giftStatus(test, player), GiftVO::kGiftStatusReceived);
    EarnedOnce::reloadFromTheServer();
    return stargemsEarned(test, player, earned);
}

// A raid on the player lasts longer than the hold on the homeworld: the player's game starts once the hold is over,
// finds the raid unreported in its log and offers to settle it as a defence won; the attacker's report of a won raid
// comes after that. The report counts, and what it took leaves the player's save once.
Earned raidLongerThanTheHold(EarnedOnce& test) {
    const std::int64_t defender = test.ownPlayer();
    const std::int64_t attacker = test.addPlayer("Raider");
    const int before = test.storedLunarOf(defender);
    const std::int64_t battle = startRaid(test, attacker, defender);
    EXPECT_GT(battle, 0);
    Clock::advance(std::chrono::milliseconds(kLongRaid - std::chrono::seconds(30)).count());
    test.startAgain();
    PvpManager::loadBattleLog();
    EarnedOnce::settle();
    EarnedOnce::runFor(30'000);
    reportAWonRaid(test, attacker, defender, battle);
    EarnedOnce::reloadFromTheServer();
    return {.stored = double(test.storedLunarOf(defender)),
            .shown = double(EarnedOnce::lunar()),
            .earned = double(before - kStolenLunar)};
}

// A raid lands on a player who is playing, just after the player found lunar and spent stargems, before the upload
// of either: the server makes the session stale, and the game reloads. The theft stands, and so does the lunar found,
// which the game adds to what the server left; the stargems spent, which the server did not touch, are kept and go up.
Earned raidOnAPlayerWhoIsPlaying(EarnedOnce& test) {
    const std::int64_t defender = test.ownPlayer();
    const std::int64_t attacker = test.addPlayer("Raider");
    const std::int64_t battle = startRaid(test, attacker, defender);
    Clock::advance(std::chrono::milliseconds(kLongRaid - std::chrono::seconds(30)).count());
    test.startAgain();
    EarnedOnce::settle();
    const int lunar = test.storedLunarOf(defender);
    const int stargems = test.storedStargemsOf(defender);

    EarnedOnce::runFor(SaveDataManager::kSaveInterval);
    EarnedOnce::settle();
    EarnedOnce::addLunar(10);
    Player::player->adjustGameVar(Player::GAME_VAR_CURRENCY2, -kSpentStargems, "speed up");
    reportAWonRaid(test, attacker, defender, battle);
    EarnedOnce::reloadFromTheServer();
    EXPECT_EQ(test.storedStargemsOf(defender), stargems - kSpentStargems) << "the player's own change is kept";
    EXPECT_EQ(EarnedOnce::stargems(), stargems - kSpentStargems);
    return {.stored = double(test.storedLunarOf(defender)),
            .shown = double(EarnedOnce::lunar()),
            .earned = double(lunar + 10 - kStolenLunar)};
}

// The player's game lies in the background, its session still open, for longer than the server counts the player as
// playing (a phone put away), so a raider may raid the homeworld; the raider reports a won raid before the game comes
// back. The player then finds lunar: the game must load the save that the raid changed before its next upload, or it
// writes its figure from before the raid over the theft. The theft stands, and so does the lunar found.
Earned raidOnAPlayerWhoseGameLiesInTheBackground(EarnedOnce& test) {
    const std::int64_t defender = test.ownPlayer();
    const std::int64_t attacker = test.addPlayer("Raider");
    test.startAgain();
    EarnedOnce::runFor(SaveDataManager::kSaveInterval);
    EarnedOnce::settle();
    const int lunar = test.storedLunarOf(defender);
    Application& application = Application::current();
    application.suspend();
    EarnedOnce::runFor(
        std::chrono::milliseconds(std::chrono::seconds(server::raidrules::kPlayingSeconds + 10)).count());
    const std::int64_t battle = startRaid(test, attacker, defender);
    EXPECT_GT(battle, 0) << "a player away is raided";
    EXPECT_TRUE(test.callAs(attacker, "finalizeBattle", {reportOfAWonRaid(battle)})[1].asBool());
    application.activate();
    EarnedOnce::waitUntilPlayingAs(defender);
    EarnedOnce::addLunar(10);
    EarnedOnce::runFor(SaveDataManager::kSaveInterval);
    EarnedOnce::settle();
    EarnedOnce::reloadFromTheServer();
    return {.stored = double(test.storedLunarOf(defender)),
            .shown = double(EarnedOnce::lunar()),
            .earned = double(lunar - kStolenLunar + 10)};
}

// A raid lands on a player who is playing, just after the player found lunar, while the device waits to move to
// another save: the move waits for an answer, and the batch after it finds the session made stale. The theft and the
// lunar found both stand in the save that is left, as they do without a move; the move still goes, and the next
// sign-in comes back to a save without the lunar that was taken.
Earned raidWhileTheDeviceWaitsToMove(EarnedOnce& test) {
    const Value firstAccount = json::parse(Files::readText(Files::inStorage("services/account.json")));
    const std::int64_t defender = test.ownPlayer();
    const std::int64_t other = test.addPlayer("other");
    test.callAs(other, "updatePlatformId", {1, Crc::crc(kOtherAccount), md5Hex(kOtherAccount), "other proof"});
    const std::int64_t attacker = test.addPlayer("Raider");
    const std::int64_t battle = startRaid(test, attacker, defender);
    Clock::advance(std::chrono::milliseconds(kLongRaid - std::chrono::seconds(30)).count());
    const int lunar = test.killedStart([&] {
        EarnedOnce::settle();
        const int lunar = test.storedLunarOf(defender);
        EarnedOnce::addLunar(10);
        // The call that goes with the account check is answered just after it: the raid is settled then, and another
        // call keeps the move waiting for one more batch, which the stale session refuses.
        EarnedOnce::signInTo(kOtherAccount, "other proof", [&test, attacker, battle](bool) {
            TransactionManager::queue(TransactionManager::kNopServiceName, [&test, attacker, battle](const Value&) {
                EXPECT_NE(GameLoader::errorFlags() & GameLoader::kFlagsMovingSave, 0) << "the move was decided first";
                EXPECT_TRUE(test.callAs(attacker, "finalizeBattle", {reportOfAWonRaid(battle)})[1].asBool());
                TransactionManager::queue(TransactionManager::kNopServiceName);
            });
        });
        EarnedOnce::playOnFor(std::chrono::minutes(1), [other] { return EarnedOnce::playingAs(other); });
        EXPECT_TRUE(EarnedOnce::playingAs(other));
        EXPECT_EQ(test.storedLunarOf(defender), lunar + 10 - kStolenLunar)
            << "the save that was left, once the device moved";
        return lunar + 10;
    });
    test.startAgain();
    EXPECT_EQ(Globals::playerID, other) << "the device stayed with the other save";
    EarnedOnce::signInTo(firstAccount["playerId"].asText(), firstAccount["proof"].asText());
    EarnedOnce::waitUntilPlayingAs(defender);
    EarnedOnce::reloadFromTheServer();
    return {.stored = double(test.storedLunarOf(defender)),
            .shown = double(EarnedOnce::lunar()),
            .earned = double(lunar - kStolenLunar)};
}

// The device moves to another save by signing in to its account, just after the player found lunar, and then back
// by signing in to the first account again, in the same run of the game: it comes back to the first save, which holds
// the lunar.
Earned moveThereAndBackInOneRun(EarnedOnce& test) {
    const Value firstAccount = json::parse(Files::readText(Files::inStorage("services/account.json")));
    const std::int64_t first = test.ownPlayer();
    const std::int64_t other = test.addPlayer("other");
    test.callAs(other, "updatePlatformId", {1, Crc::crc(kOtherAccount), md5Hex(kOtherAccount), "other proof"});
    test.startAgain();
    EarnedOnce::settle();
    EarnedOnce::addLunar(10);
    const int earned = EarnedOnce::lunar();
    EarnedOnce::signInTo(kOtherAccount, "other proof");
    EarnedOnce::waitUntilPlayingAs(other);
    EarnedOnce::runFor(2000);
    EarnedOnce::dismissDialogs();
    EarnedOnce::signInTo(firstAccount["playerId"].asText(), firstAccount["proof"].asText());
    EarnedOnce::waitUntilPlayingAs(first);
    EarnedOnce::reloadFromTheServer();
    return {.stored = double(test.storedLunar()), .shown = double(EarnedOnce::lunar()), .earned = double(earned)};
}

// The device moves to another save just after the player found lunar, and the answer to the move is lost on its way:
// the batch goes again, and is answered as it was. The game never says that the session has ended, and the lunar stays
// with the save that was left.
Earned moveWhoseAnswerIsLost(EarnedOnce& test) {
    const Value firstAccount = json::parse(Files::readText(Files::inStorage("services/account.json")));
    const std::int64_t first = test.ownPlayer();
    const std::int64_t other = test.addPlayer("other");
    test.callAs(other, "updatePlatformId", {1, Crc::crc(kOtherAccount), md5Hex(kOtherAccount), "other proof"});
    const int earned = test.killedStart([other] {
        EarnedOnce::settle();
        EarnedOnce::addLunar(10);
        const int lunar = EarnedOnce::lunar();
        EarnedOnce::signInTo(kOtherAccount, "other proof", [](bool) {
            // Answered with the account check, once the move is decided: the next batch is the move's.
            TransactionManager::queue(TransactionManager::kNopServiceName,
                                      [](const Value&) { EarnedOnce::spoil({FaultyTransport::kDropReply}); });
        });
        const std::vector<std::string> shown =
            EarnedOnce::playOnFor(std::chrono::minutes(1), [other] { return EarnedOnce::playingAs(other); });
        EXPECT_THAT(shown, testing::IsEmpty()) << "the game told the player of an ended session";
        EXPECT_TRUE(EarnedOnce::playingAs(other));
        return lunar;
    });
    test.startAgain();
    EXPECT_EQ(Globals::playerID, other) << "the device stayed with the other save";
    EarnedOnce::signInTo(firstAccount["playerId"].asText(), firstAccount["proof"].asText());
    EarnedOnce::waitUntilPlayingAs(first);
    test.startAgain();
    return {.stored = double(test.storedLunar()), .shown = double(EarnedOnce::lunar()), .earned = double(earned)};
}

// The server cannot be reached while the device waits to move to another save, just after the player found lunar:
// the wait ends as any wait for the server does, with the message that the connection was lost, and once the server
// answers again the move goes, with the lunar stored in the save that was left.
Earned moveThatWaitsWhileTheServerCannotBeReached(EarnedOnce& test) {
    const Value firstAccount = json::parse(Files::readText(Files::inStorage("services/account.json")));
    const std::int64_t first = test.ownPlayer();
    const std::int64_t other = test.addPlayer("other");
    test.callAs(other, "updatePlatformId", {1, Crc::crc(kOtherAccount), md5Hex(kOtherAccount), "other proof"});
    const int earned = test.killedStart([other] {
        EarnedOnce::settle();
        EarnedOnce::addLunar(10);
        const int lunar = EarnedOnce::lunar();
        EarnedOnce::signInTo(kOtherAccount, "other proof", [](bool) {
            // Answered with the account check, once the move is decided; the call that it queues keeps the move
            // waiting, and its batch finds no server for a while.
            TransactionManager::queue(TransactionManager::kNopServiceName, [](const Value&) {
                EarnedOnce::spoil(std::deque<FaultyTransport::Fault>(6, FaultyTransport::kDropRequest));
                TransactionManager::queue(TransactionManager::kNopServiceName);
            });
        });
        const std::vector<std::string> shown =
            EarnedOnce::playOnFor(std::chrono::minutes(3), [other] { return EarnedOnce::playingAs(other); });
        EXPECT_THAT(shown, testing::Contains(LocalizationManager::msg(TransactionManager::kLostConnectionInfoTag)));
        EXPECT_TRUE(EarnedOnce::playingAs(other));
        return lunar;
    });
    test.startAgain();
    EXPECT_EQ(Globals::playerID, other) << "the device stayed with the other save";
    EarnedOnce::signInTo(firstAccount["playerId"].asText(), firstAccount["proof"].asText());
    EarnedOnce::waitUntilPlayingAs(first);
    test.startAgain();
    return {.stored = double(test.storedLunar()), .shown = double(EarnedOnce::lunar()), .earned = double(earned)};
}

// A raid lands on a player who is playing, just after the player opened a gift of lunar and spent part of it at
// once, while the batch that holds the gift's upload is on its way: the server takes the lunar and makes the session
// stale, and the batch is dropped. The lunar becomes what the server left plus the gift less the spend, and goes up
// with the call that marks the gift opened: the gift is not offered again, and the player has it, the spend and the
// theft, once.
Earned giftOfLunarThatARaidOvertakes(EarnedOnce& test) {
    const std::int64_t defender = test.ownPlayer();
    const std::int64_t attacker = test.addPlayer("Raider");
    const std::int64_t battle = startRaid(test, attacker, defender);
    Clock::advance(std::chrono::milliseconds(kLongRaid - std::chrono::seconds(30)).count());
    giveAStaffGift(test, defender, GiftVO::kGiftTypeLunar, kGiftOfLunar);
    test.startAgain();
    EarnedOnce::runFor(SaveDataManager::kSaveInterval);
    EarnedOnce::settle();
    const int lunar = test.storedLunarOf(defender);

    EarnedOnce::spoil({FaultyTransport::kDelay}, "io2Save", kConfirmGift);
    EXPECT_EQ(EarnedOnce::openTheGift(
                  [] { Player::player->adjustGameVar(Player::GAME_VAR_CURRENCY, -kSpentLunar, "speed up"); }),
              "okay");
    reportAWonRaid(test, attacker, defender, battle);
    EXPECT_EQ(EarnedOnce::openTheGift(), "none") << "opened once";
    EXPECT_EQ(giftStatus(test, defender), GiftVO::kGiftStatusReceived);
    EarnedOnce::reloadFromTheServer();
    return {.stored = double(test.storedLunarOf(defender)),
            .shown = double(EarnedOnce::lunar()),
            .earned = double(lunar - kStolenLunar + kGiftOfLunar - kSpentLunar)};
}

// A raid on the player was never reported. The game starts while the longest raid may still be on, so its settlement
// of the raid as a defence won is refused; later the battle log is loaded again, the server takes the settlement, and
// the game is killed before the upload of the medals that it added. The medals stay, once.
Earned defenceSettledJustBeforeAKill(EarnedOnce& test) {
    const std::int64_t defender = test.ownPlayer();
    const std::int64_t attacker = test.addPlayer("Raider");
    const int before = test.storedMedalsOf(defender);
    startRaid(test, attacker, defender);
    static constexpr auto kGameStartsAt = kLongRaid - std::chrono::seconds(30);
    Clock::advance(std::chrono::milliseconds(kGameStartsAt).count());
    const int earned = test.killedStart([before] {
        EarnedOnce::settle();
        EXPECT_EQ(Player::player->getMedals(), before) << "not settled while the raid may still be on";
        EarnedOnce::runFor(std::chrono::milliseconds(kLongestRaid - kGameStartsAt).count());
        EarnedOnce::settle();
        PvpManager::loadBattleLog();
        EarnedOnce::runUntil([before] { return Player::player->getMedals() != before; });
        EarnedOnce::spoil(std::deque<FaultyTransport::Fault>(100, FaultyTransport::kDropRequest));
        return Player::player->getMedals();
    });
    EXPECT_GT(earned, before);
    test.startAgain();
    EarnedOnce::reloadFromTheServer();
    return {.stored = double(test.storedMedalsOf(defender)),
            .shown = double(Player::player->getMedals()),
            .earned = double(earned)};
}

/// The medals that the player loses of their own beside the settlement of a defence.
constexpr int kMedalsLostBesideTheSettlement = 5;
bool s_MedalsLostBesideTheSettlement = false;

/// The player loses medals and the game writes that upload. Run just before a batch is taken, once the battle log
/// has come: the upload then goes in the batch of the log's settlement of a defence, behind it.
void loseMedalsOnceTheLogHasCome() {
    if (PvpManager::s_BattleLog.empty() || std::exchange(s_MedalsLostBesideTheSettlement, true)) return;
    Player::player->adjustMedals(-kMedalsLostBesideTheSettlement);
    SaveDataManager::exec();
}

// A raid on the player was never reported, and the game settles it as a defence won. Meanwhile the player loses medals
// of their own and the game writes that upload, which the server stores after crediting the defence: written as the
// settlement leaves, it goes in the next batch; written as the settlement is queued, in the same batch behind it. The
// game is killed once that upload is stored: the medals of the defence stay, once, beside the player's own loss.
Earned defenceSettledBesideAnUpload(EarnedOnce& test, bool inTheSameBatch) {
    static constexpr int kMedals = 100;
    static constexpr int kLostMedals = kMedalsLostBesideTheSettlement;
    const std::int64_t defender = test.ownPlayer();
    const std::int64_t attacker = test.addPlayer("Raider");
    test.onServer(
        [defender](server::Context& context) { context.saves.setFields(defender, {}, ValueMap{{"medals", kMedals}}); });
    const int gain = medals::rankChange(kMedals, test.storedMedalsOf(attacker), true);
    startRaid(test, attacker, defender);
    static constexpr auto kGameStartsAt = kLongRaid - std::chrono::seconds(30);
    Clock::advance(std::chrono::milliseconds(kGameStartsAt).count());
    const int earned = test.killedStart([&test, defender, gain, inTheSameBatch] {
        EarnedOnce::settle();
        EXPECT_EQ(Player::player->getMedals(), kMedals) << "not settled while the raid may still be on";
        EarnedOnce::runFor(std::chrono::milliseconds(kLongestRaid - kGameStartsAt).count());
        EarnedOnce::settle();
        if (inTheSameBatch) {
            PvpManager::s_BattleLog.clear();
            s_MedalsLostBesideTheSettlement = false;
            TransactionManager::addPreTransactionCallback(&loseMedalsOnceTheLogHasCome);
        } else {
            FaultyTransport& transport = EarnedOnce::spoil({FaultyTransport::kPass});
            transport.beforeBatchWith = "finalizeBattle";
            transport.beforeThatBatch = [] {
                Player::player->adjustMedals(-kLostMedals);
                SaveDataManager::exec();
            };
        }
        PvpManager::loadBattleLog();
        // The settlement's answer adds the gain to what the player's loss left.
        EarnedOnce::runUntil([gain] { return Player::player->getMedals() == kMedals - kLostMedals + gain; });
        TransactionManager::removePreTransactionCallback(&loseMedalsOnceTheLogHasCome);
        // Once the upload written before the answer is stored, the game ends.
        EarnedOnce::runUntil([&test, defender, gain] {
            const int stored = test.storedMedalsOf(defender);
            return stored != kMedals && stored != kMedals + gain;
        });
        EarnedOnce::spoil(std::deque<FaultyTransport::Fault>(100, FaultyTransport::kDropRequest));
        return Player::player->getMedals();
    });
    EXPECT_EQ(earned, kMedals - kLostMedals + gain) << "the defence's medals, once";
    test.startAgain();
    EarnedOnce::reloadFromTheServer();
    return {.stored = double(test.storedMedalsOf(defender)),
            .shown = double(Player::player->getMedals()),
            .earned = double(earned)};
}

Earned defenceSettledAsAnUploadWrittenBeforeItsAnswerFollows(EarnedOnce& test) {
    return defenceSettledBesideAnUpload(test, false);
}

Earned defenceSettledAheadOfAnUploadInItsBatch(EarnedOnce& test) {
    return defenceSettledBesideAnUpload(test, true);
}

// A raid lands on a player who is playing, just after the player spent lunar and won medals, before the upload of
// either: the server takes its share of the lunar, moves medals and makes the session stale. Both sides' changes
// stand: the lunar is what the server left less the spend, and the medals are what the server left plus those won.
Earned raidOnAPlayerWhoSpendsAndWinsMeanwhile(EarnedOnce& test) {
    const std::int64_t defender = test.ownPlayer();
    const std::int64_t attacker = test.addPlayer("Raider");
    const std::int64_t battle = startRaid(test, attacker, defender);
    Clock::advance(std::chrono::milliseconds(kLongRaid - std::chrono::seconds(30)).count());
    test.startAgain();
    EarnedOnce::runFor(SaveDataManager::kSaveInterval);
    EarnedOnce::settle();
    const int lunar = test.storedLunarOf(defender);

    Player::player->adjustGameVar(Player::GAME_VAR_CURRENCY, -kSpentLunar, "speed up");
    Player::player->adjustMedals(kWonMedals);
    EXPECT_TRUE(test.callAs(attacker, "finalizeBattle", {reportOfAWonRaid(battle)})[1].asBool());
    const int medalsLeft = test.storedMedalsOf(defender);
    EarnedOnce::waitForTheForcedReload(defender);
    EarnedOnce::reloadFromTheServer();
    EXPECT_EQ(test.storedMedalsOf(defender), medalsLeft + kWonMedals) << "the medals won are kept";
    EXPECT_EQ(Player::player->getMedals(), medalsLeft + kWonMedals);
    return {.stored = double(test.storedLunarOf(defender)),
            .shown = double(EarnedOnce::lunar()),
            .earned = double(lunar - kSpentLunar - kStolenLunar)};
}

// A raid on the player was never reported, and the game settles it as a defence won, with the medals that the server
// stores with the settlement; then, before any other upload, another raid lands, which moves medals and makes the
// session stale. The reload keeps the medals that the server left: those of the defence are stored already, no change
// of the player's own to be added to them a second time.
Earned defenceSettledJustBeforeARaidLands(EarnedOnce& test) {
    const std::int64_t defender = test.ownPlayer();
    const std::int64_t attacker = test.addPlayer("Raider");
    const int before = test.storedMedalsOf(defender);
    startRaid(test, attacker, defender);
    static constexpr auto kGameStartsAt = kLongRaid - std::chrono::seconds(30);
    Clock::advance(std::chrono::milliseconds(kGameStartsAt).count());
    test.startAgain();
    EarnedOnce::runFor(std::chrono::milliseconds(kLongestRaid - kGameStartsAt).count());
    EarnedOnce::settle();
    PvpManager::loadBattleLog();
    EarnedOnce::runUntil([&test, defender, before] { return test.storedMedalsOf(defender) != before; });

    const std::int64_t secondRaider = test.addPlayer("Second raider");
    // The first raider's view of the homeworld ended long ago.
    test.onServer([defender](server::Context& context) {
        context.db.run("DELETE FROM raid_views WHERE defender_id = ?", defender);
    });
    const std::int64_t battle = startRaid(test, secondRaider, defender);
    EXPECT_TRUE(test.callAs(secondRaider, "finalizeBattle", {reportOfAWonRaid(battle)})[1].asBool());
    const int medalsLeft = test.storedMedalsOf(defender);
    EarnedOnce::waitForTheForcedReload(defender);
    EarnedOnce::reloadFromTheServer();
    return {.stored = double(test.storedMedalsOf(defender)),
            .shown = double(Player::player->getMedals()),
            .earned = double(medalsLeft)};
}

/// Binds the other player's save to `kOtherAccount`, so that signing in to it moves the device there.
std::int64_t otherSaveOnItsAccount(EarnedOnce& test) {
    const std::int64_t other = test.addPlayer("other");
    test.callAs(other, "updatePlatformId", {1, Crc::crc(kOtherAccount), md5Hex(kOtherAccount), "other proof"});
    return other;
}

/// After a start that moved the device to `other`: the next start signs in to the first save's account again, and
/// gives the lunar that the first save holds.
Earned lunarOfTheSaveThatWasLeft(EarnedOnce& test, const Value& firstAccount, std::int64_t other, int earned) {
    test.startAgain();
    EXPECT_EQ(Globals::playerID, other) << "the device stayed with the other save";
    EarnedOnce::signInTo(firstAccount["playerId"].asText(), firstAccount["proof"].asText());
    EarnedOnce::waitUntilPlayingAs(test.playerOfAccount(firstAccount["playerId"].asText()));
    test.startAgain();
    return {.stored = double(test.storedLunar()), .shown = double(EarnedOnce::lunar()), .earned = double(earned)};
}

/// A start in which the player finds lunar and then `move`, given the first save's player, sends the device to the
/// other save's account. The device must end on the other save, for the reason `why`; the next start counts the lunar
/// of the save that was left.
Earned lunarLeftByAMove(EarnedOnce& test, const std::function<void(std::int64_t first)>& move, const std::string& why) {
    const Value firstAccount = json::parse(Files::readText(Files::inStorage("services/account.json")));
    const std::int64_t first = test.ownPlayer();
    const std::int64_t other = otherSaveOnItsAccount(test);
    const int earned = test.killedStart([&] {
        EarnedOnce::settle();
        EarnedOnce::addLunar(10);
        const int lunar = EarnedOnce::lunar();
        move(first);
        EarnedOnce::playOnFor(std::chrono::minutes(1), [other] { return EarnedOnce::playingAs(other); });
        EXPECT_TRUE(EarnedOnce::playingAs(other)) << why;
        return lunar;
    });
    return lunarOfTheSaveThatWasLeft(test, firstAccount, other, earned);
}

// The device moves to another save, and an answer that lands as the move is decided brings lunar into the save that
// is left; the server refuses the upload that holds it, the last of that save. The move waits until the server has
// stored that save: the upload goes again, and the move after it. The lunar stays with the save that was left.
Earned moveWhoseLastUploadIsRefused(EarnedOnce& test) {
    const Value firstAccount = json::parse(Files::readText(Files::inStorage("services/account.json")));
    const std::int64_t other = otherSaveOnItsAccount(test);
    const int earned = test.killedStart([&test, other] {
        EarnedOnce::settle();
        auto earned = std::make_shared<int>(0);
        EarnedOnce::signInTo(kOtherAccount, "other proof", [earned](bool) {
            // Answered with the account check, once the move is decided.
            TransactionManager::queue(TransactionManager::kNopServiceName, [earned](const Value&) {
                EarnedOnce::addLunar(10);
                *earned = EarnedOnce::lunar();
                EarnedOnce::spoil({FaultyTransport::kRefuseCall});
            });
        });
        EarnedOnce::playOnFor(std::chrono::minutes(1), [other] { return EarnedOnce::playingAs(other); });
        EXPECT_TRUE(EarnedOnce::playingAs(other));
        EXPECT_THAT(test.takeProblems(), testing::Contains(testing::HasSubstr("io2Save was refused")));
        return *earned;
    });
    return lunarOfTheSaveThatWasLeft(test, firstAccount, other, earned);
}

// The device moves to another save just after the player found lunar, and the server makes the session stale just
// before the move's batch reaches it, as a raid does: the batch is refused whole. The game loads the save that it
// leaves again, and then the move goes once more; the device ends on the other save, and the lunar stays with the
// first.
Earned moveWhoseBatchFindsTheSessionStale(EarnedOnce& test) {
    return lunarLeftByAMove(
        test,
        [&test](std::int64_t first) {
            FaultyTransport& transport = EarnedOnce::spoil({FaultyTransport::kDelay}, "io2Save", "reassocGameCenterId");
            EarnedOnce::signInTo(kOtherAccount, "other proof");
            EarnedOnce::playOnFor(std::chrono::minutes(1), [&transport] { return transport.faults.empty(); });
            test.makeTheSessionStale(first);
        },
        "the move went once more");
}

// The player found lunar, and the server makes the session stale before its upload: the reload that it forces sends
// the lunar up ahead of the second load of the save, and the server refuses that upload. The save that the game then
// takes would not hold the lunar, so it sends the lunar again, and loads the save once more.
Earned uploadRefusedDuringAReload(EarnedOnce& test) {
    const std::int64_t player = test.ownPlayer();
    test.startAgain();
    EarnedOnce::runFor(SaveDataManager::kSaveInterval);
    EarnedOnce::settle();
    EarnedOnce::addLunar(10);
    const int earned = EarnedOnce::lunar();
    EarnedOnce::spoil({FaultyTransport::kRefuseCall}, "io2Save", "io2LoadMain");
    test.makeTheSessionStale(player);
    EarnedOnce::waitForTheForcedReload(player);
    EXPECT_THAT(test.takeProblems(), testing::Contains(testing::HasSubstr("io2Save was refused")));
    EXPECT_EQ(EarnedOnce::lunar(), earned) << "in the save that was loaded again";
    EarnedOnce::reloadFromTheServer();
    return {.stored = double(test.storedLunar()), .shown = double(EarnedOnce::lunar()), .earned = double(earned)};
}

/// The gifts that wait, as a list of the game shows them when the server has answered.
std::vector<Ref<GiftVO>> waitingGifts() {
    auto gifts = std::make_shared<std::vector<Ref<GiftVO>>>();
    GiftManager::getGiftsToClaim([gifts](const std::vector<Ref<GiftVO>>& waiting) { *gifts = waiting; });
    EarnedOnce::settle();
    return *gifts;
}

// A staff gift of lunar waits, and the player opens it in the inbox and in the friends dialog's list, which shows it
// from the start's data, before the upload of the first open is stored: the server answers both opens alike, and the
// gift is given once.
Earned giftOpenedFromTwoLists(EarnedOnce& test) {
    const std::int64_t player = test.ownPlayer();
    giveAStaffGift(test, player, GiftVO::kGiftTypeLunar, kGiftOfLunar);
    test.startAgain();
    EarnedOnce::settle();
    const int earned = EarnedOnce::lunar() + kGiftOfLunar;
    const std::vector<Ref<GiftVO>> inbox = waitingGifts();
    const std::vector<Ref<GiftVO>> friendsList = waitingGifts();
    EXPECT_EQ(inbox.size(), 1U);
    EXPECT_EQ(friendsList.size(), 1U);
    auto verdicts = std::make_shared<std::vector<std::string>>();
    for (const Ref<GiftVO>& gift : {inbox.front(), friendsList.front()}) {
        GiftManager::giveThisGift(*gift, [verdicts](const std::string& result) { verdicts->push_back(result); });
    }
    EarnedOnce::runUntil([verdicts] { return verdicts->size() == 2; });
    EXPECT_THAT(*verdicts, testing::ElementsAre("okay", "unavailable"));
    EarnedOnce::runFor(SaveDataManager::kSaveInterval);
    EarnedOnce::settle();
    EXPECT_EQ(EarnedOnce::openTheGift(), "none") << "opened once";
    EXPECT_EQ(giftStatus(test, player), GiftVO::kGiftStatusReceived);
    EarnedOnce::reloadFromTheServer();
    return {.stored = double(test.storedLunar()), .shown = double(EarnedOnce::lunar()), .earned = double(earned)};
}

// The player opens a staff gift of lunar and finds more lunar just after, so that the next upload holds the same
// record again; the server refuses the gift's upload, and its answer comes after that next upload was written. That
// upload stores the gift's lunar, and the call that marks the gift opened with it; the game is killed before any other
// upload. The gift is not offered again.
Earned giftWhoseUploadIsRefusedAfterALaterOne(EarnedOnce& test) {
    giveAStaffGift(test, test.ownPlayer(), GiftVO::kGiftTypeLunar, kGiftOfLunar);
    const int earned = test.killedStart([&test] {
        EarnedOnce::settle();
        const int found = EarnedOnce::lunar() + kGiftOfLunar + 10;
        EarnedOnce::spoil({FaultyTransport::kRefuseCallLate}, "io2Save", kConfirmGift);
        EXPECT_EQ(EarnedOnce::openTheGift(), "okay");
        EarnedOnce::addLunar(10);
        SaveDataManager::exec();
        EarnedOnce::runUntil([&test, found] { return test.storedLunar() == found; });
        EarnedOnce::spoil(nothingReachesTheServer());
        EXPECT_THAT(test.takeProblems(), testing::Contains(testing::HasSubstr("io2Save was refused")));
        return found;
    });
    test.startAgain();
    EXPECT_EQ(EarnedOnce::openTheGift(), "none") << "opened once";
    EarnedOnce::reloadFromTheServer();
    return {.stored = double(test.storedLunar()), .shown = double(EarnedOnce::lunar()), .earned = double(earned)};
}

// The player opens a staff gift of lunar, and before the upload that holds it arrives the gift is no longer the
// player's to take (another device of the player's opened it). The server refuses that upload rather than store a
// gift that it did not give: the game takes the gift back and loads the save again, and the stargems spent meanwhile
// still go up.
Earned giftThatTheServerNoLongerHolds(EarnedOnce& test) {
    const std::int64_t player = test.ownPlayer();
    giveAStaffGift(test, player, GiftVO::kGiftTypeLunar, kGiftOfLunar);
    test.startAgain();
    EarnedOnce::settle();
    const int lunar = EarnedOnce::lunar();
    const int stargems = EarnedOnce::stargems();
    EarnedOnce::spoil({FaultyTransport::kDelay}, "io2Save", kConfirmGift);
    EXPECT_EQ(EarnedOnce::openTheGift(), "okay");
    Player::player->adjustGameVar(Player::GAME_VAR_CURRENCY2, -kSpentStargems, "speed up");
    test.onServer([player](server::Context& context) {
        context.db.run("UPDATE gifts SET status = ? WHERE receiver_id = ?", int{GiftVO::kGiftStatusReceived}, player);
    });
    EarnedOnce::waitForTheForcedReload(player);
    EXPECT_THAT(test.takeProblems(), testing::Contains(testing::HasSubstr("taken back")));
    EarnedOnce::reloadFromTheServer();
    EXPECT_EQ(test.storedStargemsOf(player), stargems - kSpentStargems) << "the player's own change is kept";
    EXPECT_EQ(EarnedOnce::stargems(), stargems - kSpentStargems);
    return {.stored = double(test.storedLunar()), .shown = double(EarnedOnce::lunar()), .earned = double(lunar)};
}

/// A second staff gift, of another amount of lunar, so that the two can be told apart.
constexpr int kSecondGiftOfLunar = 300;
constexpr int kFoundLunar = 10;

/// Another device of the player's has opened the gift of lunar of that amount: the server counts it given.
void openedElsewhere(EarnedOnce& test, std::int64_t player, int amount) {
    test.onServer([player, amount](server::Context& context) {
        context.db.run("UPDATE gifts SET status = ? WHERE receiver_id = ? AND value = ?",
                       int{GiftVO::kGiftStatusReceived}, player, amount);
    });
}

/// The waiting gift of that amount, as the inbox lists it.
Ref<GiftVO> waitingGiftOf(int amount) {
    for (const Ref<GiftVO>& gift : waitingGifts()) {
        if (gift->m_GiftValue == amount) return gift;
    }
    throw std::runtime_error(fmt::format("no gift of {} waits", amount));
}

/// Opens both gifts, one verdict after the other, without waiting in between: their uploads leave together.
void openBoth(const Ref<GiftVO>& first, const Ref<GiftVO>& second) {
    auto verdicts = std::make_shared<std::vector<std::string>>();
    for (const Ref<GiftVO>& gift : {first, second}) {
        GiftManager::giveThisGift(*gift, [verdicts](const std::string& result) { verdicts->push_back(result); });
    }
    EarnedOnce::runUntil([verdicts] { return verdicts->size() == 2; });
    EXPECT_THAT(*verdicts, testing::ElementsAre("okay", "okay"));
}

/// The server refused the gift and the game loaded the save again; then the next start, as the rows end.
Earned lunarOnceTheGiftIsTakenBack(EarnedOnce& test, std::int64_t player, int earned) {
    EarnedOnce::waitForTheForcedReload(player);
    EXPECT_THAT(test.takeProblems(), testing::Contains(testing::HasSubstr("taken back")));
    EarnedOnce::runFor(SaveDataManager::kSaveInterval);
    EarnedOnce::settle();
    EarnedOnce::reloadFromTheServer();
    return {.stored = double(test.storedLunar()), .shown = double(EarnedOnce::lunar()), .earned = double(earned)};
}

/// A raid on the player that its attacker never reported, whose next start comes while the raid may still go on:
/// a load of the battle log once it is over has the game settle it as a defence won. Gives the player's medals before
/// the settlement and what the defence gains.
constexpr auto kGameStartsWhileTheRaidMayGoOn = kLongRaid - std::chrono::seconds(30);
struct UnreportedDefence {
    int medals = 0;
    int gain = 0;
};

UnreportedDefence anUnreportedRaidOnThePlayer(EarnedOnce& test) {
    static constexpr int kMedals = 100;
    const std::int64_t defender = test.ownPlayer();
    const std::int64_t attacker = test.addPlayer("Raider");
    test.onServer(
        [defender](server::Context& context) { context.saves.setFields(defender, {}, ValueMap{{"medals", kMedals}}); });
    const UnreportedDefence defence{.medals = kMedals,
                                    .gain = medals::rankChange(kMedals, test.storedMedalsOf(attacker), true)};
    startRaid(test, attacker, defender);
    Clock::advance(std::chrono::milliseconds(kGameStartsWhileTheRaidMayGoOn).count());
    return defence;
}

/// In the start that the raid found going on, until the raid can no longer go on.
void untilTheRaidIsOver() {
    EarnedOnce::settle();
    EarnedOnce::runFor(std::chrono::milliseconds(kLongestRaid - kGameStartsWhileTheRaidMayGoOn).count());
    EarnedOnce::settle();
}

/// The settlement's batch is the first that names it; the game ends at `at` around it. Gives the medals shown then.
int killedAroundTheSettlement(KilledAt at) {
    untilTheRaidIsOver();
    std::deque<FaultyTransport::Fault> faults = nothingReachesTheServer();
    if (at == KilledAt::kBeforeItsAnswer) faults.front() = FaultyTransport::kDropReply;
    if (at == KilledAt::kBeforeTheNextBatch) faults.push_front(FaultyTransport::kPass);
    const std::size_t scheduled = faults.size();
    FaultyTransport& transport = EarnedOnce::spoil(std::move(faults), "io2Save", "finalizeBattle");
    PvpManager::loadBattleLog();
    EarnedOnce::runUntil([&transport, scheduled] { return transport.faults.size() < scheduled; });
    if (at == KilledAt::kBeforeTheNextBatch) {
        // The answer has come once nothing is on its way, or the next batch has left.
        EarnedOnce::runUntil([&transport, scheduled] {
            return TransactionManager::isIdle() || transport.faults.size() < scheduled - 1;
        });
    }
    return Player::player->getMedals();
}

// A raid on the player was never reported, and the game settles it as a defence won; the game is killed before the
// settlement's batch reaches the server, after the server ran it and before its answer, or once the answer has come
// and before the next batch. The defence's medals are the player's once, settled then or at the next start.
Earned defenceSettledKilledAt(EarnedOnce& test, KilledAt at) {
    const UnreportedDefence defence = anUnreportedRaidOnThePlayer(test);
    test.killedStart([at] { return killedAroundTheSettlement(at); });
    test.startAgain();
    EarnedOnce::settle();
    EarnedOnce::reloadFromTheServer();
    return {.stored = double(test.storedMedalsOf(test.ownPlayer())),
            .shown = double(Player::player->getMedals()),
            .earned = double(defence.medals + defence.gain)};
}

Earned defenceSettledKilledBeforeItsBatchRan(EarnedOnce& test) {
    return defenceSettledKilledAt(test, KilledAt::kBeforeTheBatchRan);
}

Earned defenceSettledKilledBeforeItsAnswer(EarnedOnce& test) {
    return defenceSettledKilledAt(test, KilledAt::kBeforeItsAnswer);
}

Earned defenceSettledKilledBeforeTheNextBatch(EarnedOnce& test) {
    return defenceSettledKilledAt(test, KilledAt::kBeforeTheNextBatch);
}

/// A raid on the player was never reported, and the game settles it as a defence won; just before its settlement
/// reaches the server, `meanwhile` plays the player's other device on the server and makes this device's session
/// stale. Gives the medals once the reload that follows and the next start have run: the defence's once, and those
/// that the other device won elsewhere.
Earned defenceSettledAsTheOtherDeviceActs(
    EarnedOnce& test, int wonElsewhere,
    const std::function<void(server::Context&, const UnreportedDefence&)>& meanwhile) {
    const std::int64_t player = test.ownPlayer();
    const UnreportedDefence defence = anUnreportedRaidOnThePlayer(test);
    test.startAgain();
    untilTheRaidIsOver();
    FaultyTransport& transport = EarnedOnce::spoil({FaultyTransport::kPass});
    transport.beforeBatchWith = "finalizeBattle";
    transport.beforeThatBatch = [&test, player, defence, meanwhile] {
        test.onServer([player, defence, meanwhile](server::Context& context) {
            meanwhile(context, defence);
            context.players.requireReload(player);
        });
    };
    PvpManager::loadBattleLog();
    EarnedOnce::waitForTheForcedReload(player);
    EarnedOnce::runFor(SaveDataManager::kSaveInterval);
    EarnedOnce::settle();
    EarnedOnce::reloadFromTheServer();
    return {.stored = double(test.storedMedalsOf(player)),
            .shown = double(Player::player->getMedals()),
            .earned = double(defence.medals + defence.gain + wonElsewhere)};
}

// Another device of the player's, which viewed the same battle log, settled the same defence first and stored the
// medals that it gained. The defence's medals are the player's once.
Earned defenceSettledOnTheOtherDeviceFirst(EarnedOnce& test) {
    const std::int64_t player = test.ownPlayer();
    return defenceSettledAsTheOtherDeviceActs(
        test, 0, [player](server::Context& context, const UnreportedDefence& defence) {
            context.db.run("UPDATE raid_battles SET finalized = 1 WHERE defender_id = ?", player);
            context.saves.setFields(player, {}, ValueMap{{"medals", defence.medals + defence.gain}});
        });
}

// The player's other device stores the medals that a raid of its own won. The reload that follows keeps both: the
// defence's medals go up on top of those that the other device stored, not in their place.
Earned defenceSettledAsTheOtherDeviceStoresMedalsWon(EarnedOnce& test) {
    static constexpr int kWonElsewhere = 6;
    const std::int64_t player = test.ownPlayer();
    return defenceSettledAsTheOtherDeviceActs(
        test, kWonElsewhere, [player](server::Context& context, const UnreportedDefence& defence) {
            context.saves.setFields(player, {}, ValueMap{{"medals", defence.medals + kWonElsewhere}});
        });
}

/// The gift that `openTheGiftOnceTheLogHasCome` opens.
Ref<GiftVO> s_GiftToOpen;

/// Opens the gift once the battle log has come, just before the channel takes a batch: the gift's check then goes in
/// the batch that settles the defence.
void openTheGiftOnceTheLogHasCome() {
    if (PvpManager::s_BattleLog.empty()) return;
    TransactionManager::removePreTransactionCallback(&openTheGiftOnceTheLogHasCome);
    GiftManager::giveThisGift(*std::exchange(s_GiftToOpen, nullptr), nullptr);
}

/// Settles the defence that the battle log holds, once the raid is over, beside the gift of lunar, whose check goes in
/// the settlement's batch; the player loses medals of their own just before that batch leaves, and `meanwhile` runs
/// just before the batch with the gift's upload leaves.
void settleBesideTheGift(const std::function<void()>& meanwhile) {
    untilTheRaidIsOver();
    s_GiftToOpen = waitingGiftOf(kGiftOfLunar);
    PvpManager::s_BattleLog.clear();
    TransactionManager::addPreTransactionCallback(&openTheGiftOnceTheLogHasCome);
    FaultyTransport& transport = EarnedOnce::spoil({FaultyTransport::kPass});
    transport.beforeBatchWith = "finalizeBattle";
    transport.beforeThatBatch = [&transport, meanwhile] {
        Player::player->adjustMedals(-kMedalsLostBesideTheSettlement);
        SaveDataManager::exec();
        transport.beforeBatchWith = kConfirmGift;
        transport.beforeThatBatch = meanwhile;
    };
    PvpManager::loadBattleLog();
}

// A raid on the player was never reported, and the game settles it as a defence won. The player opens a staff gift
// in the same moment, and loses medals of their own while that batch is on its way; before the gift's upload is
// stored, another device of the player's opens the same gift, so the server refuses it and every upload that holds
// the gift's figures with its call. The upload of the medals lost, written before, is stored. The game is killed
// before anything else goes up: the defence's medals stay, once, beside the player's own loss.
Earned defenceSettledBesideAGiftOpenedElsewhere(EarnedOnce& test) {
    const std::int64_t player = test.ownPlayer();
    const UnreportedDefence defence = anUnreportedRaidOnThePlayer(test);
    giveAStaffGift(test, player, GiftVO::kGiftTypeLunar, kGiftOfLunar);
    static constexpr int kLost = kMedalsLostBesideTheSettlement;
    test.killedStart([&test, player, defence] {
        settleBesideTheGift([&test, player] { openedElsewhere(test, player, kGiftOfLunar); });
        EarnedOnce::runUntil([&test, player, defence] {
            const int stored = test.storedMedalsOf(player);
            return stored == defence.medals - kLost || stored == defence.medals + defence.gain - kLost;
        });
        EXPECT_THAT(test.takeProblems(), testing::Contains(testing::HasSubstr("taken back"))) << "the gift refused";
        EarnedOnce::spoil(nothingReachesTheServer());
        return 0;
    });
    test.startAgain();
    EarnedOnce::settle();
    EarnedOnce::reloadFromTheServer();
    return {.stored = double(test.storedMedalsOf(player)),
            .shown = double(Player::player->getMedals()),
            .earned = double(defence.medals + defence.gain - kLost)};
}

// As the row before, with the other device played in full: just before the batch with the gift's check leaves, the
// player starts the game on the other device, which logs in under its own id, settles the defence from its battle
// log, opens the same gift and uploads both through the server. The state that the row before writes on the server
// (the other device's upload stored while this game's session is still fresh) is not reached so: every log-in makes
// the player's other sessions stale, and a device uploads only while its own is fresh, so this game's batch is
// answered as stale, and it is the upload of the reload that follows its resume that the server refuses for the gift.
// The defence's medals count once, beside the player's own loss, and the gift once.
TEST_F(EarnedOnce, ADefenceSettledBesideAGiftThatTheOtherDeviceReallyOpensFirstCountsOnceAfterAReload) {
    const std::int64_t player = playerAfterTheTutorial();
    const UnreportedDefence defence = anUnreportedRaidOnThePlayer(*this);
    giveAStaffGift(*this, player, GiftVO::kGiftTypeLunar, kGiftOfLunar);
    const int lunarBefore = storedLunarOf(player);
    static constexpr int kLost = kMedalsLostBesideTheSettlement;
    TempFolder otherStorage;
    theOtherDeviceIn(otherStorage.path(), player);
    const std::vector<std::string> played = playStartsTogether(
        {[this] {
             if (!nextTurn()) return std::string();
             runUntil(&Journey::playing);
             runFor(2000);
             dismissDialogs();
             const int refusals = SaveDataManager::refusedUploads();
             // The other device's turn comes as the gift's upload is about to leave.
             settleBesideTheGift([] { nextTurn(); });
             playOnFor(std::chrono::seconds(30));
             const std::string refused = SaveDataManager::refusedUploads() != refusals ? "refused" : "not refused";
             EXPECT_THAT(takeProblems(), testing::Contains(testing::HasSubstr("taken back"))) << "the gift refused";
             EarnedOnce::spoil(nothingReachesTheServer());
             return refused;
         },
         [this, &otherStorage, player] {
             Files::setStorageDirectory(otherStorage.path().string());
             if (!nextTurn()) return std::string();
             runUntil(&Journey::playing);
             runFor(2000);
             dismissDialogs();
             const std::string verdict = openTheGift();
             runFor(SaveDataManager::kSaveInterval);
             settle();
             int freshKeys = 0;
             onServer([&](server::Context& context) {
                 freshKeys = context.db
                                 .value(
                                     "SELECT COUNT(*) FROM session_keys k JOIN sessions s ON s.id = k.session_id "
                                     "WHERE s.player_id = ? AND k.stale = 0",
                                     player)
                                 .asInt();
             });
             EXPECT_EQ(freshKeys, 1) << "the other device's log-in left its own session alone fresh";
             nextTurn();
             return verdict;
         }},
        {0, 1, 0});
    EXPECT_EQ(played[1], "okay") << "the other device opens the gift";
    EXPECT_EQ(played[0], "refused") << "this game's upload after its reload, refused for the gift";
    startAgain();
    settle();
    reloadFromTheServer();
    EXPECT_EQ(storedMedalsOf(player), defence.medals + defence.gain - kLost) << "the defence once, and the loss";
    EXPECT_EQ(Player::player->getMedals(), storedMedalsOf(player));
    EXPECT_EQ(storedLunarOf(player), lunarBefore + kGiftOfLunar) << "the gift once";
    EXPECT_EQ(lunar(), storedLunarOf(player));
}

// The player opens a staff gift of lunar, its upload is held up, and the player finds a little lunar meanwhile; then
// another device of the player's opens the same gift. The server refuses the upload, and the game takes the gift back
// by its amount: the lunar found stays, and goes up.
Earned ownLunarFoundBeforeAGiftIsTakenBack(EarnedOnce& test) {
    const std::int64_t player = test.ownPlayer();
    giveAStaffGift(test, player, GiftVO::kGiftTypeLunar, kGiftOfLunar);
    test.startAgain();
    EarnedOnce::settle();
    const int lunar = EarnedOnce::lunar();
    EarnedOnce::spoil({FaultyTransport::kDelay}, "io2Save", kConfirmGift);
    EXPECT_EQ(EarnedOnce::openTheGift(), "okay");
    EarnedOnce::addLunar(kFoundLunar);
    openedElsewhere(test, player, kGiftOfLunar);
    return lunarOnceTheGiftIsTakenBack(test, player, lunar + kFoundLunar);
}

// Two staff gifts of lunar are opened, and their uploads leave in one batch, which is held up; another device of the
// player's opens the first. The server refuses the uploads, and the game takes back only that gift: the second goes up
// again, and counts.
Earned secondGiftOfTheSameUploadKept(EarnedOnce& test) {
    const std::int64_t player = test.ownPlayer();
    giveAStaffGift(test, player, GiftVO::kGiftTypeLunar, kGiftOfLunar);
    giveAStaffGift(test, player, GiftVO::kGiftTypeLunar, kSecondGiftOfLunar);
    test.startAgain();
    EarnedOnce::settle();
    const int lunar = EarnedOnce::lunar();
    EarnedOnce::spoil({FaultyTransport::kDelay}, "io2Save", kConfirmGift);
    openBoth(waitingGiftOf(kGiftOfLunar), waitingGiftOf(kSecondGiftOfLunar));
    openedElsewhere(test, player, kGiftOfLunar);
    const Earned earned = lunarOnceTheGiftIsTakenBack(test, player, lunar + kSecondGiftOfLunar);
    EXPECT_EQ(EarnedOnce::openTheGift(), "none") << "the second gift is given, and the first was given elsewhere";
    return earned;
}

// A staff gift of stargems is opened and a paid pouch granted, and their uploads leave in one held-up batch; another
// device of the player's opens the gift. The game takes back the gift alone: the pouch's stargems stay, with the
// purchase marked granted.
Earned purchaseBesideAGiftTakenBack(EarnedOnce& test) {
    const std::int64_t player = test.ownPlayer();
    giveAStaffGift(test, player, GiftVO::kGiftTypeStargem, kGiftOfStargems);
    payForAPouch(test, player, "GPA.BESIDE");
    test.startAgain();
    EarnedOnce::settle();
    EXPECT_EQ(purchasesWaiting(test, player), 0) << "the start granted the pouch";
    // The pouch that the start granted is the player's; a second one is paid for, and granted with the gift.
    payForAPouch(test, player, "GPA.BESIDE2");
    const int stargems = EarnedOnce::stargems();
    EarnedOnce::spoil({FaultyTransport::kDelay}, "io2Save", kConfirmGift);
    const Ref<GiftVO> gift = waitingGifts().front();
    auto verdict = std::make_shared<std::string>();
    GiftManager::giveThisGift(*gift, [verdict](const std::string& result) { *verdict = result; });
    Player::player->getPurchases();
    EarnedOnce::runUntil([verdict] { return !verdict->empty(); });
    EXPECT_EQ(*verdict, "okay");
    test.onServer([player](server::Context& context) {
        context.db.run("UPDATE gifts SET status = ? WHERE receiver_id = ?", int{GiftVO::kGiftStatusReceived}, player);
    });
    EarnedOnce::waitForTheForcedReload(player);
    EXPECT_THAT(test.takeProblems(), testing::Contains(testing::HasSubstr("taken back")));
    EarnedOnce::runFor(SaveDataManager::kSaveInterval);
    EarnedOnce::settle();
    EarnedOnce::reloadFromTheServer();
    EXPECT_EQ(purchasesWaiting(test, player), 0) << "the pouch is granted";
    return stargemsEarned(test, player, stargems + kPouchStargems);
}

/// Another device of the player's logs in, checks the gift, and stores the save's root record with those fields and
/// the call that marks the gift opened.
void giftOpenedOnTheOtherDevice(EarnedOnce& test, std::int64_t player, const GiftVO& gift, const VEZObject& save,
                                ValueMap fields) {
    EarnedOnce::logInElsewhere();
    const ValueList opened = listOf(gift.m_TheGiver->m_Id, player, gift.m_TimeGiven, gift.m_GiftType, gift.m_GiftValue);
    ValueList check = opened;
    check.emplace_back(true);
    EXPECT_EQ(test.callAs(player, "verifyGiftReceived", check)[1].asText(), "okay");
    storeFromTheOtherDevice(test, player, ValueList{entryOf(save, std::move(fields))},
                            listOf(kConfirmGift, opened, "the other device's opening"));
}

// As two gifts' uploads leave in one held-up batch, another device of the player's logs in for real, opens the first
// gift and stores its save with it. This game's session is then stale; it loads the save again, adds its own changes
// to the other device's lunar, and finds the first gift given elsewhere: only that gift is taken back, and the second
// counts on top of the other device's save.
Earned giftOpenedOnASecondDeviceThatLogsIn(EarnedOnce& test) {
    const std::int64_t player = test.ownPlayer();
    giveAStaffGift(test, player, GiftVO::kGiftTypeLunar, kGiftOfLunar);
    giveAStaffGift(test, player, GiftVO::kGiftTypeLunar, kSecondGiftOfLunar);
    test.startAgain();
    EarnedOnce::settle();
    const int lunar = EarnedOnce::lunar();
    const Ref<GiftVO> first = waitingGiftOf(kGiftOfLunar);
    const Ref<PlayerSaveData> save = Player::player->m_PlayerSaveData;
    EarnedOnce::spoil({FaultyTransport::kDelay}, "io2Save", kConfirmGift);
    openBoth(first, waitingGiftOf(kSecondGiftOfLunar));
    // The other device: it logs in, checks the gift, and stores the save that holds it with the call that marks it.
    giftOpenedOnTheOtherDevice(test, player, *first, *save, ValueMap{{"currency", lunar + kGiftOfLunar}});
    EXPECT_EQ(test.storedLunar(), lunar + kGiftOfLunar) << "the other device's save is stored";
    EarnedOnce::waitForTheForcedReload(player);
    EXPECT_THAT(test.takeProblems(), testing::Contains(testing::HasSubstr("taken back")));
    EarnedOnce::runFor(SaveDataManager::kSaveInterval);
    EarnedOnce::settle();
    EarnedOnce::reloadFromTheServer();
    EXPECT_EQ(EarnedOnce::openTheGift(), "none") << "both gifts are given";
    return {.stored = double(test.storedLunar()),
            .shown = double(EarnedOnce::lunar()),
            .earned = double(lunar + kGiftOfLunar + kSecondGiftOfLunar)};
}

// A staff gift of stargems is opened and its upload is held up; another device of the player's logs in, opens the gift
// and stores stargems and the day's count of gift stargems with it. The player finds lunar as the reload asks for the
// save, so that the save's record waits both in the held batch and among the changes not yet written. The reload finds
// both figures changed on the server: they keep the server's values, which hold the gift once, and the lunar stays.
Earned stargemGiftOpenedElsewhereAsLunarIsFound(EarnedOnce& test) {
    const std::int64_t player = test.ownPlayer();
    giveAStaffGift(test, player, GiftVO::kGiftTypeStargem, kGiftOfStargems);
    test.startAgain();
    EarnedOnce::settle();
    const int lunar = EarnedOnce::lunar();
    const int stargems = EarnedOnce::stargems();
    const Ref<PlayerSaveData> save = Player::player->m_PlayerSaveData;
    const Ref<GiftVO> gift = waitingGiftOf(kGiftOfStargems);
    FaultyTransport& transport = EarnedOnce::spoil({FaultyTransport::kDelay}, "io2Save", kConfirmGift);
    transport.beforeBatchWith = saveFormat::kLoadMain;
    transport.beforeThatBatch = [] { EarnedOnce::addLunar(10); };
    auto verdict = std::make_shared<std::string>();
    GiftManager::giveThisGift(*gift, [verdict](const std::string& result) { *verdict = result; });
    EarnedOnce::runUntil([verdict] { return !verdict->empty(); });
    EXPECT_EQ(*verdict, "okay");
    // The other device: it logs in, checks the gift, and stores the save that holds it with the call that marks it.
    giftOpenedOnTheOtherDevice(
        test, player, *gift, *save,
        ValueMap{{"currency2", stargems + kGiftOfStargems}, {"maxStargemsFromGiftsPerDay", kGiftOfStargems}});
    EarnedOnce::waitForTheForcedReload(player);
    EarnedOnce::runFor(SaveDataManager::kSaveInterval);
    EarnedOnce::settle();
    EarnedOnce::reloadFromTheServer();
    int fromGifts = 0;
    test.onServer([&](server::Context& context) {
        fromGifts = context.saves.record(player)["maxStargemsFromGiftsPerDay"].asInt();
    });
    EXPECT_EQ(fromGifts, kGiftOfStargems) << "the stargems received in gifts, stored";
    EXPECT_EQ(Player::player->m_PlayerSaveData->getMaxStargemsFromGiftsPerDay(), kGiftOfStargems)
        << "the stargems received in gifts, shown";
    EXPECT_EQ(test.storedLunar(), lunar + 10) << "the lunar found as the reload asked for the save";
    return stargemsEarned(test, player, stargems + kGiftOfStargems);
}

// The player pays for a pouch, which this game grants; the upload of the grant is held up, and its purchase call waits
// for the server's confirmation.
void grantAPouchWhoseUploadIsHeldUp(EarnedOnce& test, std::int64_t player, const char* order) {
    payForAPouch(test, player, order);
    EarnedOnce::spoil({FaultyTransport::kDelay}, "io2Save", order);
    Player::player->getPurchases();
    EarnedOnce::runUntil(
        [] { return SaveDataManager::awaitsConfirmation("applyPurchases", [](const ValueList&) { return true; }); });
}

// A paid pouch is granted, and its upload is held up; meanwhile another device of the player's logs in for real, grants
// the same pouch, spends the hundred stargems that it brought, and stores its save with the call that marks the
// purchase granted. This game's session is then stale, and its reload finds the stargems where it last knew them, so
// its own grant goes up on top of them with its call: the server refuses it as given elsewhere, and the game takes
// the pouch back. The pouch counts once, on the other device.
Earned purchaseGrantedOnASecondDeviceThatLogsIn(EarnedOnce& test) {
    const std::int64_t player = test.ownPlayer();
    test.startAgain();
    EarnedOnce::settle();
    const int stargems = EarnedOnce::stargems();
    const Ref<PlayerSaveData> save = Player::player->m_PlayerSaveData;
    grantAPouchWhoseUploadIsHeldUp(test, player, "GPA.TWICE");
    EXPECT_EQ(EarnedOnce::stargems(), stargems + kPouchStargems) << "granted here";
    // The other device: it logs in, grants the pouch, spends its stargems, and stores that with the call.
    EarnedOnce::logInElsewhere();
    // The pouch's stargems, granted and spent.
    storeFromTheOtherDevice(test, player, ValueList{entryOf(*save, ValueMap{{"currency2", stargems}})},
                            listOf("applyPurchases", listOf(Value(listOf("GPA.TWICE"))), "the other device's grant"));
    EXPECT_EQ(purchasesWaiting(test, player), 0) << "the other device's save is stored";
    EarnedOnce::waitForTheForcedReload(player);
    EXPECT_THAT(test.takeProblems(), testing::Contains(testing::HasSubstr("taken back")));
    EarnedOnce::runFor(SaveDataManager::kSaveInterval);
    EarnedOnce::settle();
    EarnedOnce::reloadFromTheServer();
    EXPECT_EQ(purchasesWaiting(test, player), 0);
    return stargemsEarned(test, player, stargems);
}

/// A record's path below the player's root, as the server's store of saves takes it.
std::string pathBelowTheRoot(const VEZObject& record) {
    const std::string& whole = record.getFieldSpecification();
    return whole.substr(whole.find('/') + 1);
}

/// The pouch of that order and what the player has paid in all, counted in the save that the server stores and in the
/// one that the game shows: the pouch's record once, with an item for each record.
void expectThePouchRecordedOnce(EarnedOnce& test, std::int64_t player, const std::string& order, double paid) {
    const Ref<PlayerSaveData> save = Player::player->m_PlayerSaveData;
    const std::string orders = pathBelowTheRoot(save->m_IapSaveData->m_FinalizedTransactions.arrayObject());
    const std::string items = pathBelowTheRoot(save->m_IapSaveData->m_ItemIds.arrayObject());
    const std::string stats = pathBelowTheRoot(*save->m_PlayerStatsSaveData);
    Value storedOrders;
    Value storedItems;
    Value storedStats;
    test.onServer([&](server::Context& context) {
        storedOrders = context.saves.record(player, orders);
        storedItems = context.saves.record(player, items);
        storedStats = context.saves.record(player, stats);
    });
    ASSERT_TRUE(storedOrders.isList()) << "the purchases' records are stored";
    ASSERT_TRUE(storedItems.isList());
    EXPECT_EQ(std::ranges::count(storedOrders.list(), Value(order)), 1) << "the pouch's record, stored";
    EXPECT_EQ(storedItems.size(), storedOrders.size()) << "an item for each record, stored";
    const std::vector<std::string> shown = save->m_IapSaveData->m_FinalizedTransactions.values();
    EXPECT_EQ(std::ranges::count(shown, order), 1) << "the pouch's record, shown";
    EXPECT_EQ(save->m_IapSaveData->m_ItemIds.length(), int(shown.size())) << "an item for each record, shown";
    EXPECT_DOUBLE_EQ(storedStats["usdBought"].asNumber(), paid) << "paid in all, stored";
    EXPECT_DOUBLE_EQ(Player::player->getUsdBought(), paid) << "paid in all, shown";
}

/// What the stargem pouch costs. The total paid that the game loads is counted from the items of the purchases'
/// records, as the platform store's product details, which hold the prices, do not reach the game in these rows.
constexpr double kPouchDollars = 4.99;

/// Grants one pouch of that order in full, with nothing spoiled, so that the save holds the records of a purchase.
void grantAPouch(EarnedOnce& test, std::int64_t player, const std::string& order) {
    payForAPouch(test, player, order);
    Player::player->getPurchases();
    EarnedOnce::settle();
    EarnedOnce::runFor(SaveDataManager::kSaveInterval);
    EarnedOnce::settle();
    EXPECT_EQ(purchasesWaiting(test, player), 0) << "the first pouch is granted";
}

// The player has bought a pouch before. A second is granted, and while the batch that holds its upload is on its way
// the server makes the session stale: the batch is dropped. The reload sends the grant again whole, the purchase's
// record and what was paid with the stargems, so the save that the server stores holds the pouch as given.
Earned purchaseWhoseBatchAReloadDrops(EarnedOnce& test) {
    const std::int64_t player = test.ownPlayer();
    test.startAgain();
    EarnedOnce::settle();
    grantAPouch(test, player, "GPA.FIRST");
    const int stargems = EarnedOnce::stargems();
    grantAPouchWhoseUploadIsHeldUp(test, player, "GPA.DROPPED");
    test.makeTheSessionStale(player);
    EarnedOnce::waitForTheForcedReload(player);
    EarnedOnce::runFor(SaveDataManager::kSaveInterval);
    EarnedOnce::settle();
    EarnedOnce::reloadFromTheServer();
    EXPECT_EQ(purchasesWaiting(test, player), 0) << "the pouch is granted";
    expectThePouchRecordedOnce(test, player, "GPA.DROPPED", 2 * kPouchDollars);
    return stargemsEarned(test, player, stargems + kPouchStargems);
}

// A paid pouch waits on the server as the game starts, and the device is held up just as the answer to the load of
// the save comes: no frame runs, while the list of purchases that the load asked for goes on its way and is answered,
// before the game screen has registered the player's reward handlers. The pouch waits for the list that comes as the
// game enters play, and its hundred stargems stand with its record.
Earned purchaseListedBeforeThePlayerTakesRewards(EarnedOnce& test) {
    const std::int64_t player = test.ownPlayer();
    const int earned = test.storedStargemsOf(player) + kPouchStargems;
    payForAPouch(test, player, "GPA.EARLY");
    EarnedOnce::runUntil([] { return Player::player != nullptr; });
    // Posted, the send runs in the turns that end the frame's transfers, ahead of the game's frame.
    Player::player->addEventListener(Player::EVENT_PLAYER_DATA_LOADED,
                                     [] { RunLoop::post([] { TransactionManager::flush(); }); });
    test.startAgain();
    EarnedOnce::runFor(SaveDataManager::kSaveInterval);
    EarnedOnce::settle();
    EarnedOnce::reloadFromTheServer();
    EXPECT_EQ(purchasesWaiting(test, player), 0) << "the pouch is granted";
    expectThePouchRecordedOnce(test, player, "GPA.EARLY", kPouchDollars);
    return stargemsEarned(test, player, earned);
}

// A paid item whose one reward is of no kind, as a slip in the content may leave it: no handler takes such a reward,
// and there is nothing to take. The purchase is granted once, with nothing given, and recorded, rather than wait on
// the server for good; the lists that come after it do not grant it again. The purchase names its product as the
// platform's store does here, so the grant counts its price in what was paid in all, which a load rebuilds only
// while it is 0.
Earned purchaseOfAnItemThatGivesNothing(EarnedOnce& test) {
    const std::int64_t player = test.ownPlayer();
    const int earned = test.storedStargemsOf(player);
    test.startAgain();
    const auto nothing = make<RewardTag>();
    nothing->m_Type = RewardTag::kRewardTypeNone;
    const Ref<StoreItemVO> pouch = StoreManager::getItemById(kStargemPouch);
    pouch->m_Rewards = {nothing};
    payForAPouch(test, player, "GPA.NOTHING", StoreManager::getStoreIap(pouch->m_Costs.at(0)->itemID)->m_ProductId);
    Player::player->getPurchases();
    EarnedOnce::settle();
    EarnedOnce::runFor(SaveDataManager::kSaveInterval);
    EarnedOnce::settle();
    EXPECT_DOUBLE_EQ(Player::player->getUsdBought(), kPouchDollars) << "paid in all, as the grant counts it";
    EarnedOnce::reloadFromTheServer();
    Player::player->getPurchases();
    EarnedOnce::settle();
    EarnedOnce::runFor(SaveDataManager::kSaveInterval);
    EXPECT_EQ(purchasesWaiting(test, player), 0) << "settled on the server";
    expectThePouchRecordedOnce(test, player, "GPA.NOTHING", kPouchDollars);
    return stargemsEarned(test, player, earned);
}

/// The purchases' records as another device holds them once it has granted a pouch of its own under `order`: the
/// records as they are here now, and that pouch's order and item.
std::pair<ValueList, ValueList> recordsWithAPouchGrantedAs(IapSaveData& iap, const char* order) {
    ValueList orders = iap.m_FinalizedTransactions.getArrayValues();
    orders.emplace_back(order);
    ValueList items = iap.m_ItemIds.getArrayValues();
    items.emplace_back(kStargemPouch);
    return {std::move(orders), std::move(items)};
}

// A paid pouch is granted, and its upload is held up; meanwhile another device of the player's logs in, grants the
// same pouch and stores it whole, with its record and what was paid. This game's reload finds the records of the
// purchases changed on the server: its own grant is dropped and taken back, and the records that it had written stay
// as the other device stored them. The pouch counts once, on the other device.
Earned purchaseRecordedOnASecondDevice(EarnedOnce& test) {
    const std::int64_t player = test.ownPlayer();
    test.startAgain();
    EarnedOnce::settle();
    const int stargems = EarnedOnce::stargems();
    const Ref<PlayerSaveData> save = Player::player->m_PlayerSaveData;
    IapSaveData& iap = *save->m_IapSaveData;
    const auto [orders, items] = recordsWithAPouchGrantedAs(iap, "GPA.RECORDED");
    grantAPouchWhoseUploadIsHeldUp(test, player, "GPA.RECORDED");
    EXPECT_EQ(EarnedOnce::stargems(), stargems + kPouchStargems) << "granted here";
    // The other device: it logs in, grants the pouch, and stores all that the grant changed, with the call.
    EarnedOnce::logInElsewhere();
    storeFromTheOtherDevice(
        test, player,
        ValueList{entryOf(*save, ValueMap{{"currency2", stargems + kPouchStargems}, {"hasMonetized", true}}),
                  entryOf(*save->m_PlayerStatsSaveData, ValueMap{{"usdBought", kPouchDollars}}),
                  entryOf(iap.m_FinalizedTransactions.arrayObject(), orders),
                  entryOf(iap.m_ItemIds.arrayObject(), items)},
        listOf("applyPurchases", listOf(Value(listOf("GPA.RECORDED"))), "the other device's grant"));
    EXPECT_EQ(purchasesWaiting(test, player), 0) << "the other device's save is stored";
    EarnedOnce::waitForTheForcedReload(player);
    EarnedOnce::runFor(SaveDataManager::kSaveInterval);
    EarnedOnce::settle();
    EarnedOnce::reloadFromTheServer();
    EXPECT_EQ(purchasesWaiting(test, player), 0);
    expectThePouchRecordedOnce(test, player, "GPA.RECORDED", kPouchDollars);
    return stargemsEarned(test, player, stargems + kPouchStargems);
}

// The player pays for two pouches, one on each device. This game grants its own, and its upload is held up; meanwhile
// another device of the player's logs in, grants the other pouch and stores it whole, with its record and what was
// paid. The purchases' records then differ on the two devices, and neither holds the other's: this game's reload
// finds them changed on the server and drops its own grant, which must then wait on the server to be granted again.
// Each pouch counts once: its stargems, its record with its item, and none left waiting. With `spentThere` the other
// device spends its pouch's stargems before it stores, and stores nothing else of the grant but the records: only
// the records then tell this game that the server's save changed.
Earned twoPurchasesOneOnEachDevice(EarnedOnce& test, bool spentThere) {
    const std::int64_t player = test.ownPlayer();
    test.startAgain();
    EarnedOnce::settle();
    const int stargems = EarnedOnce::stargems();
    const Ref<PlayerSaveData> save = Player::player->m_PlayerSaveData;
    IapSaveData& iap = *save->m_IapSaveData;
    // What the other device holds once it has granted its own pouch: the records as they were, and that pouch's.
    const auto [orders, items] = recordsWithAPouchGrantedAs(iap, "GPA.THERE");
    grantAPouchWhoseUploadIsHeldUp(test, player, "GPA.HERE");
    EXPECT_EQ(EarnedOnce::stargems(), stargems + kPouchStargems) << "this device's pouch, granted here";
    // The other pouch is paid for on the other device, which logs in, grants it, and stores all that the grant changed.
    payForAPouch(test, player, "GPA.THERE");
    EarnedOnce::logInElsewhere();
    ValueList entries{entryOf(iap.m_FinalizedTransactions.arrayObject(), orders),
                      entryOf(iap.m_ItemIds.arrayObject(), items)};
    if (spentThere) {
        entries.emplace_back(entryOf(*save, ValueMap{{"currency2", stargems}}));
    } else {
        entries.emplace_back(
            entryOf(*save, ValueMap{{"currency2", stargems + kPouchStargems}, {"hasMonetized", true}}));
        entries.emplace_back(entryOf(*save->m_PlayerStatsSaveData, ValueMap{{"usdBought", kPouchDollars}}));
    }
    storeFromTheOtherDevice(test, player, std::move(entries),
                            listOf("applyPurchases", listOf(Value(listOf("GPA.THERE"))), "the other device's grant"));
    EXPECT_EQ(purchasesWaiting(test, player), 1) << "this device's pouch still waits on the server";
    EarnedOnce::waitForTheForcedReload(player);
    EarnedOnce::runFor(SaveDataManager::kSaveInterval);
    EarnedOnce::settle();
    EarnedOnce::reloadFromTheServer();
    EarnedOnce::settle();
    EXPECT_EQ(purchasesWaiting(test, player), 0) << "both pouches are granted";
    const Ref<PlayerSaveData> after = Player::player->m_PlayerSaveData;
    const std::string ordersPath = pathBelowTheRoot(after->m_IapSaveData->m_FinalizedTransactions.arrayObject());
    const std::string itemsPath = pathBelowTheRoot(after->m_IapSaveData->m_ItemIds.arrayObject());
    Value storedOrders;
    Value storedItems;
    test.onServer([&](server::Context& context) {
        storedOrders = context.saves.record(player, ordersPath);
        storedItems = context.saves.record(player, itemsPath);
    });
    const std::vector<std::string> shown = after->m_IapSaveData->m_FinalizedTransactions.values();
    EXPECT_TRUE(storedOrders.isList()) << "the purchases' records are stored";
    const ValueList stored = storedOrders.isList() ? storedOrders.list() : ValueList();
    for (const std::string order : {"GPA.HERE", "GPA.THERE"}) {
        EXPECT_EQ(std::ranges::count(stored, Value(order)), 1) << order << "'s record, stored";
        EXPECT_EQ(std::ranges::count(shown, order), 1) << order << "'s record, shown";
    }
    EXPECT_EQ(storedItems.size(), storedOrders.size()) << "an item for each record, stored";
    EXPECT_EQ(after->m_IapSaveData->m_ItemIds.length(), int(shown.size())) << "an item for each record, shown";
    return stargemsEarned(test, player, stargems + (spentThere ? 1 : 2) * kPouchStargems);
}

Earned twoPurchasesOneOnEachDevice(EarnedOnce& test) {
    return twoPurchasesOneOnEachDevice(test, false);
}

Earned twoPurchasesOneOnEachDeviceWhereOnlyTheRecordsTell(EarnedOnce& test) {
    return twoPurchasesOneOnEachDevice(test, true);
}

// The player opens a staff gift of lunar, and as its verdict comes opens a second, whose check rides in the batch of
// the first gift's upload; that batch is held up, and another device of the player's opens the first gift. The
// refusal takes the first gift's lunar out of the figure in memory at once, so the second gift's upload, which leaves
// before the save is loaded again, does not store it.
Earned refusedGiftNotPaidWithTheNext(EarnedOnce& test) {
    const std::int64_t player = test.ownPlayer();
    giveAStaffGift(test, player, GiftVO::kGiftTypeLunar, kGiftOfLunar);
    giveAStaffGift(test, player, GiftVO::kGiftTypeLunar, kSecondGiftOfLunar);
    test.startAgain();
    EarnedOnce::settle();
    const int lunar = EarnedOnce::lunar();
    const Ref<GiftVO> first = waitingGiftOf(kGiftOfLunar);
    const Ref<GiftVO> second = waitingGiftOf(kSecondGiftOfLunar);
    EarnedOnce::spoil({FaultyTransport::kDelay}, "io2Save", kConfirmGift);
    auto verdicts = std::make_shared<std::vector<std::string>>();
    GiftManager::giveThisGift(*first, [verdicts, second](const std::string& result) {
        verdicts->push_back(result);
        GiftManager::giveThisGift(*second, [verdicts](const std::string& again) { verdicts->push_back(again); });
    });
    EarnedOnce::runUntil([verdicts] { return !verdicts->empty(); });
    openedElsewhere(test, player, kGiftOfLunar);
    EarnedOnce::runUntil([verdicts] { return verdicts->size() == 2; });
    EXPECT_THAT(*verdicts, testing::ElementsAre("okay", "okay"));
    return lunarOnceTheGiftIsTakenBack(test, player, lunar + kSecondGiftOfLunar);
}

// A paid pouch is granted, and its upload is held up; meanwhile another device of the player's spends stargems and the
// server makes this game's session stale. The reload finds the server's stargems changed, so the pouch waits on the
// server to be granted once more, and the game takes it back, its purchase's id too: the list of purchases that comes
// while the reload goes on grants it again, rather than confirm it as granted already without its stargems.
Earned purchaseTakenBackAsTheListComesAgain(EarnedOnce& test) {
    const std::int64_t player = test.ownPlayer();
    test.startAgain();
    EarnedOnce::settle();
    const int stargems = EarnedOnce::stargems();
    payForAPouch(test, player, "GPA.AGAIN");
    FaultyTransport& transport = EarnedOnce::spoil({FaultyTransport::kDelay}, "io2Save", "GPA.AGAIN");
    transport.beforeBatchWith = saveFormat::kLoadMain;
    transport.beforeThatBatch = [] { Player::player->getPurchases(); };
    Player::player->getPurchases();
    EarnedOnce::runUntil(
        [] { return SaveDataManager::awaitsConfirmation("applyPurchases", [](const ValueList&) { return true; }); });
    test.onServer([player, stargems](server::Context& context) {
        context.saves.setFields(player, {}, ValueMap{{"currency2", stargems - kSpentStargems}});
        context.players.requireReload(player);
    });
    EarnedOnce::waitForTheForcedReload(player);
    EarnedOnce::runFor(SaveDataManager::kSaveInterval);
    EarnedOnce::settle();
    EarnedOnce::reloadFromTheServer();
    EXPECT_EQ(purchasesWaiting(test, player), 0) << "the pouch is granted";
    return stargemsEarned(test, player, stargems - kSpentStargems + kPouchStargems);
}

// The inbox holds as many staff gifts as the player may open, and the player opens the oldest just as the list is asked
// for again, one gift more having come meanwhile: the list's answer comes ahead of the gift's check. The gift that is
// being checked is not one that the limit expires, so it opens, and the server keeps it given.
Earned giftCheckedAsTheListComesAgain(EarnedOnce& test) {
    const std::int64_t player = test.ownPlayer();
    test.startAgain();
    EarnedOnce::settle();
    const int limit = Player::getGiftsToRecieveCount();
    for (int gift = 1; gift <= limit; ++gift) giveAStaffGift(test, player, GiftVO::kGiftTypeLunar, gift * 100);
    const std::vector<Ref<GiftVO>> gifts = waitingGifts();
    EXPECT_EQ(int(gifts.size()), limit);
    const Ref<GiftVO> oldest = gifts.front();
    giveAStaffGift(test, player, GiftVO::kGiftTypeLunar, (limit + 1) * 100);
    const int earned = EarnedOnce::lunar() + oldest->m_GiftValue;
    auto listed = std::make_shared<std::vector<Ref<GiftVO>>>();
    GiftManager::getGiftsToClaim([listed](const std::vector<Ref<GiftVO>>& waiting) { *listed = waiting; });
    auto verdict = std::make_shared<std::string>();
    GiftManager::giveThisGift(*oldest, [verdict](const std::string& result) { *verdict = result; });
    EarnedOnce::runUntil([verdict] { return !verdict->empty(); });
    EXPECT_EQ(*verdict, "okay");
    EXPECT_EQ(int(listed->size()), limit) << "the gift being checked is not listed";
    EarnedOnce::runFor(SaveDataManager::kSaveInterval);
    EarnedOnce::settle();
    EarnedOnce::reloadFromTheServer();
    EXPECT_EQ(giftsWaiting(test, player), limit) << "the others wait";
    return {.stored = double(test.storedLunar()), .shown = double(EarnedOnce::lunar()), .earned = double(earned)};
}

/// The reward gifts of that source in the save that the game holds, and in the one that the server stores.
int rewardGiftsFrom(int source) {
    const auto& gifts = Player::player->m_PlayerSaveData->m_RewardGifts;
    int count = 0;
    for (int i = 0; i < gifts.length(); ++i) count += gifts[i]->getGiftSource() == source ? 1 : 0;
    return count;
}
int storedRewardGiftsFrom(EarnedOnce& test, std::int64_t player, int source) {
    int count = 0;
    test.onServer([&](server::Context& context) {
        for (const auto& [path, gift] : context.saves.elements(player, "rewardGifts"))
            count += gift["giftSource"].asInt() == source ? 1 : 0;
    });
    return count;
}

/// The level at which the first referring tier is due, and what it gives.
constexpr int kFirstReferringTier = 5;
constexpr int kFirstReferringTierRewards = 1;
constexpr char kClaimReferring[] = "claimReferringReward";

// A player whom this one brought in has reached the level of the first referring tier. The game offers the tier, the
// player takes it, and the answer to the batch that holds the claim is lost; nothing reaches the server after that
// before the game is killed. The server counts the tier given in the step that stores the save that holds it, so the
// tier is the player's, once.
Earned referringTierJustBeforeAKill(EarnedOnce& test) {
    const std::int64_t player = test.ownPlayer();
    const std::string code = test.callAs(player, "fetchReferralCode")[1]["referralCode"].asText();
    const std::int64_t newcomer = test.addPlayer("Newcomer");
    test.callAs(newcomer, "addReferral", {code});
    test.onServer([newcomer](server::Context& context) {
        context.saves.setFields(newcomer, {}, ValueMap{{"level", kFirstReferringTier}});
    });
    auto transport = std::make_shared<FaultyTransport*>(nullptr);
    test.killedStart(
        [transport] {
            // The tier's notice, which the start may have closed already; closing it takes the tier.
            EarnedOnce::runUntil([transport] {
                if (const auto notice = DialogManager::getDialogByType<InfoDialog>()) notice->close();
                return (*transport)->faults.size() <= kBatchesUntilTheKill;
            });
            EarnedOnce::runFor(1000);
            return 0;
        },
        [transport] {
            std::deque<FaultyTransport::Fault> faults = nothingReachesTheServer();
            faults.push_front(FaultyTransport::kDropReply);
            *transport = &EarnedOnce::spoil(faults, "io2Save", kClaimReferring);
        });
    test.startAgain();
    EarnedOnce::runFor(2 * SaveDataManager::kSaveInterval);
    EarnedOnce::dismissDialogs();
    EarnedOnce::settle();
    EarnedOnce::reloadFromTheServer();
    return {.stored = double(storedRewardGiftsFrom(test, player, kGiftSourceReferring)),
            .shown = double(rewardGiftsFrom(kGiftSourceReferring)),
            .earned = double(kFirstReferringTierRewards)};
}

/// Enters the code as the entry dialog does, and gives the referring player's id that the game answers, or -1.
std::int64_t enterTheCode(const std::string& code, const std::function<void()>& onAnswered = {}) {
    auto answer = std::make_shared<std::int64_t>(0);
    ReferralManager::addReferral(code, [answer, onAnswered](std::int64_t id, const std::string&) {
        *answer = id;
        if (onAnswered) onAnswered();
    });
    EarnedOnce::runUntil([answer] { return *answer != 0; });
    return *answer;
}

// The player enters the code of the player who brought them; the answer pays the referred tiers of every level that
// the player has reached, and the game is killed before the upload that holds them reaches the server. The server
// counts the referral only with that save, so the next start takes the code again and pays the tiers, once.
Earned referredTiersJustBeforeAKill(EarnedOnce& test) {
    const std::int64_t player = test.ownPlayer();
    const std::int64_t referrer = test.addPlayer("Referrer");
    const std::string code = test.callAs(referrer, "fetchReferralCode")[1]["referralCode"].asText();
    const int earned = test.killedStart([code, referrer] {
        Player::player->setLevel(2 * kFirstReferringTier);
        EarnedOnce::runFor(SaveDataManager::kSaveInterval);
        EarnedOnce::settle();
        EXPECT_EQ(enterTheCode(code, [] { EarnedOnce::spoil(nothingReachesTheServer()); }), referrer);
        return rewardGiftsFrom(kGiftSourceReferred);
    });
    EXPECT_GT(earned, 0) << "the tiers of the levels reached";
    test.startAgain();
    EXPECT_FALSE(Player::player->getWasReferred());
    EXPECT_EQ(enterTheCode(code), referrer) << "the code is taken again";
    EarnedOnce::runFor(SaveDataManager::kSaveInterval);
    EarnedOnce::dismissDialogs();
    EarnedOnce::settle();
    EXPECT_EQ(enterTheCode(code), -1) << "once";
    EarnedOnce::reloadFromTheServer();
    EXPECT_EQ(Player::player->getReferringPlayerId(), referrer);
    return {.stored = double(storedRewardGiftsFrom(test, player, kGiftSourceReferred)),
            .shown = double(rewardGiftsFrom(kGiftSourceReferred)),
            .earned = double(earned)};
}

// The player enters the code of the player who brought them, and the upload that holds the referred tiers is held up;
// meanwhile another device of the player's has entered the same code and counted the referral, so the server refuses
// this one. The tier that the player opens meanwhile does not open before the server has stored its save: the tiers
// are taken back whole, and their stargems are not the player's.
Earned referredTierOpenedBeforeItsReferralIsStored(EarnedOnce& test) {
    const std::int64_t player = test.ownPlayer();
    const std::int64_t referrer = test.addPlayer("Referrer");
    const std::string code = test.callAs(referrer, "fetchReferralCode")[1]["referralCode"].asText();
    test.startAgain();
    Player::player->setLevel(2 * kFirstReferringTier);
    EarnedOnce::runFor(SaveDataManager::kSaveInterval);
    EarnedOnce::settle();
    const int stargems = EarnedOnce::stargems();
    EarnedOnce::spoil({FaultyTransport::kDelay}, "io2Save", "confirmReferral");
    EXPECT_EQ(enterTheCode(code), referrer);
    test.callAs(player, "addReferral", {code});
    EarnedOnce::dismissDialogs();
    const auto dialog = refCast<FriendsDialog>(HudCreationManager::friendsDialog());
    EarnedOnce::runFor(500);
    EXPECT_TRUE(dialog);
    int tiers = 0;
    for (const auto& gift : Player::player->m_PlayerSaveData->m_RewardGifts.values()) {
        if (!dialog || gift->getGiftSource() != kGiftSourceReferred) continue;
        ++tiers;
        EXPECT_FALSE(dialog->list().claimRewardGift(gift->getUniqueId())) << "the tier cannot be opened yet";
    }
    EXPECT_GT(tiers, 0) << "the tiers were there to open";
    const Ref<InfoDialog> notice = DialogManager::getDialogByType<InfoDialog>();
    EXPECT_TRUE(notice && notice->infoText() == LocalizationManager::msg("reward_gift_not_ready_info"))
        << "the player is told to open it again in a moment";
    EarnedOnce::waitForTheForcedReload(player);
    EXPECT_THAT(test.takeProblems(), testing::Contains(testing::HasSubstr("taken back")));
    EarnedOnce::runFor(SaveDataManager::kSaveInterval);
    EarnedOnce::settle();
    EarnedOnce::reloadFromTheServer();
    EXPECT_EQ(rewardGiftsFrom(kGiftSourceReferred), 0) << "the tiers were counted on the other device";
    return stargemsEarned(test, player, stargems);
}

/// A raid has been started on the player of this device, and lasts past the hold; a staff gift of lunar waits. The
/// player plays, with the last upload stored; gives the lunar that the server then stores.
int raidedWhilePlaying(EarnedOnce& test, std::int64_t defender, std::int64_t attacker, std::int64_t& battle) {
    battle = startRaid(test, attacker, defender);
    Clock::advance(std::chrono::milliseconds(kLongRaid - std::chrono::seconds(30)).count());
    giveAStaffGift(test, defender, GiftVO::kGiftTypeLunar, kGiftOfLunar);
    test.startAgain();
    EarnedOnce::runFor(SaveDataManager::kSaveInterval);
    EarnedOnce::settle();
    return test.storedLunarOf(defender);
}

// A raid lands just after the player spent stargems, and the reload that it forces sends the spend up after its first
// load; the server refuses that upload, and its answer comes late. Meanwhile the player opens a gift of lunar, which
// the game adds to the figures of the save that it is about to drop. The lunar that goes up is the server's, after the
// theft, with the gift added: not the figure from before the raid.
Earned giftOpenedWhileAForcedReloadIsOnItsWay(EarnedOnce& test) {
    const std::int64_t defender = test.ownPlayer();
    const std::int64_t attacker = test.addPlayer("Raider");
    std::int64_t battle = 0;
    const int lunar = raidedWhilePlaying(test, defender, attacker, battle);
    const std::vector<Ref<GiftVO>> gifts = waitingGifts();
    EXPECT_EQ(gifts.size(), 1U);
    Player::player->adjustGameVar(Player::GAME_VAR_CURRENCY2, -kSpentStargems, "speed up");

    FaultyTransport& transport =
        EarnedOnce::spoil({FaultyTransport::kPass, FaultyTransport::kRefuseCallLate}, "io2Save", "io2LoadMain");
    EXPECT_TRUE(test.callAs(attacker, "finalizeBattle", {reportOfAWonRaid(battle)})[1].asBool());
    EarnedOnce::playOnFor(std::chrono::minutes(1), [&transport] { return transport.faults.empty(); });
    EXPECT_TRUE(transport.faults.empty()) << "the reload's upload is held back";
    GiftManager::giveThisGift(*gifts.front(), [](const std::string&) {});
    EarnedOnce::waitForTheForcedReload(defender);
    EXPECT_THAT(test.takeProblems(), testing::Contains(testing::HasSubstr("io2Save was refused")));
    EarnedOnce::runFor(SaveDataManager::kSaveInterval);
    EarnedOnce::settle();
    EXPECT_EQ(giftStatus(test, defender), GiftVO::kGiftStatusReceived);
    EarnedOnce::reloadFromTheServer();
    return {.stored = double(test.storedLunarOf(defender)),
            .shown = double(EarnedOnce::lunar()),
            .earned = double(lunar - kStolenLunar + kGiftOfLunar)};
}

// The server finds a batch's check value wrong just after the player found lunar, before its upload is stored; the
// player reads the message, and a raid lands meanwhile. The session that the game then resumes requires a reload,
// since the server changed the save: the reload keeps both the theft and the lunar found, as a reload that the server
// forces does.
Earned raidWhileTheSessionIsResumed(EarnedOnce& test) {
    const std::int64_t defender = test.ownPlayer();
    const std::int64_t attacker = test.addPlayer("Raider");
    std::int64_t battle = 0;
    const int lunar = raidedWhilePlaying(test, defender, attacker, battle);
    EarnedOnce::spoil({FaultyTransport::kWrongCheckValue}, "io2Save", "io2Save");
    EarnedOnce::addLunar(10);
    EarnedOnce::runUntil([] { return NativeAlert::current() != nullptr; });
    EXPECT_TRUE(test.callAs(attacker, "finalizeBattle", {reportOfAWonRaid(battle)})[1].asBool());
    NativeAlert::current()->press(0);
    EarnedOnce::waitForTheForcedReload(defender);
    EXPECT_THAT(test.takeProblems(), testing::Contains(testing::HasSubstr("Hash function mismatch")));
    EarnedOnce::reloadFromTheServer();
    return {.stored = double(test.storedLunarOf(defender)),
            .shown = double(EarnedOnce::lunar()),
            .earned = double(lunar - kStolenLunar + 10)};
}

// The device signs in to the other save's account just after the player found lunar, and the server makes the
// session stale as the check of that account is about to leave, as a raid does: the batch that holds the check is
// refused whole, and its answer never comes. The reload that follows asks about the account again, and the device
// moves to the other save; the lunar stays with the first.
Earned accountCheckWhoseBatchFindsTheSessionStale(EarnedOnce& test) {
    return lunarLeftByAMove(
        test,
        [&test](std::int64_t first) {
            EarnedOnce::signInTo(kOtherAccount, "other proof",
                                 [&test, first](bool) { test.makeTheSessionStale(first); });
        },
        "the account was checked again after the reload");
}

// The player enters the code of the player who brought them, and the upload that holds the referred tiers is held
// back on its way and then refused. Meanwhile the player finds lunar, and an error that nothing catches ends the
// program: its last upload holds the lunar, on the record that also names the referring player, and so the referral's
// call. That upload holds the tiers' records again too, so the server never counts the referral without them.
Earned referredTiersWhoseUploadIsRefusedAsTheProgramEnds(EarnedOnce& test) {
    const std::int64_t player = test.ownPlayer();
    const std::int64_t referrer = test.addPlayer("Referrer");
    const std::string code = test.callAs(referrer, "fetchReferralCode")[1]["referralCode"].asText();
    const int earned = test.killedStart([&test, code, referrer] {
        Player::player->setLevel(2 * kFirstReferringTier);
        EarnedOnce::runFor(SaveDataManager::kSaveInterval);
        EarnedOnce::settle();
        EXPECT_EQ(enterTheCode(code, [] { EarnedOnce::spoil({FaultyTransport::kRefuseCallLate}); }), referrer);
        const int tiers = rewardGiftsFrom(kGiftSourceReferred);
        // Within the hold, so that the answer that refuses the upload comes while the program waits to end.
        EarnedOnce::runFor(FaultyTransport::kDelayMillis * 3 / 4);
        EarnedOnce::addLunar(10);
        RunLoop::post([] { throw std::invalid_argument("a party without a slot for each of its beasts"); });
        Application& application = Application::current();
        EarnedOnce::runUntil([&application] { return application.exitCode().has_value(); });
        EXPECT_THAT(test.takeProblems(), testing::Contains(testing::HasSubstr("io2Save was refused")));
        return tiers;
    });
    EXPECT_GT(earned, 0) << "the tiers of the levels reached";
    test.startAgain();
    enterTheCode(code);
    EarnedOnce::runFor(SaveDataManager::kSaveInterval);
    EarnedOnce::dismissDialogs();
    EarnedOnce::settle();
    EarnedOnce::reloadFromTheServer();
    EXPECT_EQ(Player::player->getReferringPlayerId(), referrer);
    return {.stored = double(storedRewardGiftsFrom(test, player, kGiftSourceReferred)),
            .shown = double(rewardGiftsFrom(kGiftSourceReferred)),
            .earned = double(earned)};
}

// The player found lunar, which the server stored, and the server makes the session stale, as a raid does, just
// before the player closes the window: the batch that the closing game sends is refused whole. The closing game logs
// in again and finds nothing left to send: it ends within the second, and the lunar stands.
Earned windowClosedJustAfterTheSessionGoesStale(EarnedOnce& test) {
    const std::int64_t player = test.ownPlayer();
    const int earned = test.killedStart([&test, player] {
        EarnedOnce::settle();
        EarnedOnce::addLunar(10);
        EarnedOnce::runFor(SaveDataManager::kSaveInterval);
        EarnedOnce::settle();
        test.makeTheSessionStale(player);
        const std::int64_t closed = Clock::millis();
        EarnedOnce::closeTheWindow();
        EXPECT_LT(Clock::millis() - closed, 1000) << "the game waited for an answer that could not come";
        return EarnedOnce::lunar();
    });
    test.startAgain();
    return {.stored = double(test.storedLunar()), .shown = double(EarnedOnce::lunar()), .earned = double(earned)};
}

// The player finds lunar and closes the window before the next upload, just after the account logged in on another
// device, which made this game's session stale: the batch that the closing game sends is refused whole. The closing
// game logs in again, loads the save and sends the lunar on top of it, as a running game does, before it ends.
Earned lunarFoundAsTheWindowClosesOnAStaleSession(EarnedOnce& test) {
    const int earned = test.killedStart([] {
        EarnedOnce::settle();
        EarnedOnce::runFor(SaveDataManager::kSaveInterval);
        EarnedOnce::settle();
        EarnedOnce::addLunar(10);
        Journey::logInElsewhere();
        EarnedOnce::closeTheWindow();
        return EarnedOnce::lunar();
    });
    test.startAgain();
    return {.stored = double(test.storedLunar()), .shown = double(EarnedOnce::lunar()), .earned = double(earned)};
}

// The player finds lunar and closes the window before the next upload, and the server refuses the closing game's
// upload with an error: what it held goes up again, behind another ping, before the game ends.
Earned lunarFoundAsTheClosingUploadIsRefused(EarnedOnce& test) {
    const int earned = test.killedStart([&test] {
        EarnedOnce::settle();
        EarnedOnce::runFor(SaveDataManager::kSaveInterval);
        EarnedOnce::settle();
        SaveDataManager::setNoSaveTimeInSecs(600);
        EarnedOnce::addLunar(10);
        EarnedOnce::spoil({FaultyTransport::kRefuseCall});
        EarnedOnce::closeTheWindow();
        EXPECT_THAT(test.takeProblems(), testing::Contains(testing::HasSubstr("io2Save was refused")));
        return EarnedOnce::lunar();
    });
    EXPECT_EQ(test.storedLunarOf(test.ownPlayer()), earned) << "stored before the game ended";
    test.startAgain();
    return {.stored = double(test.storedLunar()), .shown = double(EarnedOnce::lunar()), .earned = double(earned)};
}

// The player opens a staff gift of lunar whose upload is held up, and before it arrives another device of the player's
// opens the gift; the player spends stargems and closes the window. The closing game's last batch waits behind the
// gift's: the server refuses the gift's upload, and the game takes the gift back and must load the save again. The
// closing game does that before it ends, and the stargems spent go up.
Earned giftRefusedAsTheWindowCloses(EarnedOnce& test) {
    const std::int64_t player = test.ownPlayer();
    giveAStaffGift(test, player, GiftVO::kGiftTypeLunar, kGiftOfLunar);
    const int stargems = test.storedStargemsOf(player) - kSpentStargems;
    const int lunar = test.killedStart([&test, player] {
        EarnedOnce::settle();
        EarnedOnce::runFor(SaveDataManager::kSaveInterval);
        EarnedOnce::settle();
        const int lunar = EarnedOnce::lunar();
        EarnedOnce::spoil({FaultyTransport::kDelay}, "io2Save", kConfirmGift);
        EXPECT_EQ(EarnedOnce::openTheGift([&test, player] {
                      openedElsewhere(test, player, kGiftOfLunar);
                      Player::player->adjustGameVar(Player::GAME_VAR_CURRENCY2, -kSpentStargems, "speed up");
                      Application::current().requestExit();
                  }),
                  "okay");
        EarnedOnce::closeTheWindow();
        EXPECT_THAT(test.takeProblems(), testing::Contains(testing::HasSubstr("taken back")));
        return lunar;
    });
    test.startAgain();
    EXPECT_EQ(EarnedOnce::openTheGift(), "none") << "opened once, elsewhere";
    EXPECT_EQ(test.storedLunar(), lunar) << "the gift is taken back";
    return stargemsEarned(test, player, stargems);
}

// The save changes whenever a batch leaves, so a reload asks for it again on every round, up to its last. A staff
// gift of lunar is opened while the third load is on its way, and its verdict comes with the fourth load, the last:
// the gift's upload leaves after that load's answer. The reload does not end on a save that lacks the gift while the
// server stores it and counts it given; and the lunar found after the reload goes up on top of the gift.
Earned giftOpenedAsAReloadReachesItsLastRound(EarnedOnce& test) {
    const std::int64_t player = test.ownPlayer();
    giveAStaffGift(test, player, GiftVO::kGiftTypeLunar, kGiftOfLunar);
    test.startAgain();
    const std::vector<Ref<GiftVO>> gifts = waitingGifts();
    EXPECT_EQ(gifts.size(), 1U);
    const int lunar = EarnedOnce::lunar();

    auto faulty = std::make_unique<FaultyTransport>(test.gameServer().port());
    faulty->faults = {FaultyTransport::kPass, FaultyTransport::kPass, FaultyTransport::kDelay};
    faulty->beginWith = saveFormat::kLoadMain;
    auto transport = std::make_unique<CallCounter>(std::move(faulty));
    const CallCounter& counter = *transport;
    HttpTransport::replace(std::move(transport));
    TransactionManager::addPreTransactionCallback(&touchTheSave);
    GameLoader::forceReload();
    EarnedOnce::runUntil([&counter] { return counter.count(saveFormat::kLoadMain) == 3; });
    GiftManager::giveThisGift(*gifts.front(), [](const std::string&) {});
    EarnedOnce::runUntil([] { return GameLoader::errorFlags() == GameLoader::kFlagsNoError && EarnedOnce::playing(); });
    TransactionManager::removePreTransactionCallback(&touchTheSave);
    EXPECT_GE(counter.count(saveFormat::kLoadMain), 4) << "the reload came to its last round";

    EarnedOnce::settle();
    EXPECT_EQ(giftStatus(test, player), GiftVO::kGiftStatusReceived);
    EarnedOnce::addLunar(10);
    EarnedOnce::reloadFromTheServer();
    return {.stored = double(test.storedLunar()),
            .shown = double(EarnedOnce::lunar()),
            .earned = double(lunar + kGiftOfLunar + 10)};
}

/// The answer to the first batch that holds that text is lost, and the account logs in on another device just after
/// the server ran it, which makes this game's session stale before the game sends the batch again. Plays on until
/// the batch has gone again, and then reloads as the next start does.
void answerLostAsTheAccountLogsInElsewhere(const std::string& beginWith, const std::function<void()>& change) {
    FaultyTransport& transport = EarnedOnce::spoil({FaultyTransport::kDropReply}, "io2Save", beginWith);
    transport.afterServerRan = &Journey::logInElsewhere;
    change();
    EarnedOnce::runUntil([&transport] { return transport.faults.empty(); });
    EarnedOnce::reloadFromTheServer();
}

// The player finds lunar, and the answer to its upload is lost; the account logs in elsewhere before the game sends
// the upload again. The server stored it, and answers the resend so: the reload that the stale session brings does
// not count the lunar a second time.
Earned ownLunarWhoseAnswerIsLostAsTheAccountLogsInElsewhere(EarnedOnce& test) {
    test.startAgain();
    EarnedOnce::runFor(SaveDataManager::kSaveInterval);
    EarnedOnce::settle();
    const int earned = EarnedOnce::lunar() + 10;
    answerLostAsTheAccountLogsInElsewhere(saveFormat::kSave, [] { EarnedOnce::addLunar(10); });
    return {.stored = double(test.storedLunar()), .shown = double(EarnedOnce::lunar()), .earned = double(earned)};
}

// As the row before, with a staff gift of lunar opened in place of the lunar found: the gift is paid once, and the
// server counts it given.
Earned giftWhoseAnswerIsLostAsTheAccountLogsInElsewhere(EarnedOnce& test) {
    const std::int64_t player = test.ownPlayer();
    giveAStaffGift(test, player, GiftVO::kGiftTypeLunar, kGiftOfLunar);
    test.startAgain();
    EarnedOnce::settle();
    const int earned = EarnedOnce::lunar() + kGiftOfLunar;
    answerLostAsTheAccountLogsInElsewhere(kConfirmGift, [] { EXPECT_EQ(EarnedOnce::openTheGift(), "okay"); });
    EXPECT_EQ(EarnedOnce::openTheGift(), "none") << "opened once";
    EXPECT_EQ(giftStatus(test, player), GiftVO::kGiftStatusReceived);
    return {.stored = double(test.storedLunar()), .shown = double(EarnedOnce::lunar()), .earned = double(earned)};
}

/// The answer to the first batch that holds that text is lost, and just after the server ran it `makeStale` makes the
/// session stale. Before the game sends the batch again, it resumes the session, as it does on its return from the
/// background or after an idle time-out; the resume requires a reload. Plays on until that reload is over, and then
/// reloads as the next start does.
void answerLostAsAStaleSessionIsResumed(const std::string& beginWith, std::function<void()> makeStale,
                                        const std::function<void()>& change) {
    const Ref<Player> before = Player::player;
    FaultyTransport& transport = EarnedOnce::spoil({FaultyTransport::kDropReply}, "io2Save", beginWith);
    transport.afterServerRan = [makeStale = std::move(makeStale)] {
        makeStale();
        GameLoader::reestablishSession();
    };
    change();
    EarnedOnce::runUntil([&transport] { return transport.faults.empty(); });
    EarnedOnce::runUntil([&before] { return Player::player != before && EarnedOnce::playing(); });
    EarnedOnce::settle();
    EarnedOnce::reloadFromTheServer();
}

// The player finds lunar, and the answer to its upload is lost; the account logs in elsewhere, and the game resumes
// its session before it sends the upload again. The resume requires a reload, and the reload learns first what the
// server stored of that upload: it does not count the lunar a second time.
Earned ownLunarWhoseAnswerIsLostAsTheAccountLogsInElsewhereAndTheSessionIsResumed(EarnedOnce& test) {
    test.startAgain();
    EarnedOnce::runFor(SaveDataManager::kSaveInterval);
    EarnedOnce::settle();
    const int earned = EarnedOnce::lunar() + 10;
    answerLostAsAStaleSessionIsResumed(saveFormat::kSave, &Journey::logInElsewhere, [] { EarnedOnce::addLunar(10); });
    return {.stored = double(test.storedLunar()), .shown = double(EarnedOnce::lunar()), .earned = double(earned)};
}

// As the row before, with a raid that lands in place of the log-in elsewhere: the reload keeps the theft and the
// lunar found, once.
Earned ownLunarWhoseAnswerIsLostAsARaidLandsAndTheSessionIsResumed(EarnedOnce& test) {
    const std::int64_t defender = test.ownPlayer();
    const std::int64_t attacker = test.addPlayer("Raider");
    std::int64_t battle = 0;
    const int lunar = raidedWhilePlaying(test, defender, attacker, battle);
    answerLostAsAStaleSessionIsResumed(
        saveFormat::kSave,
        [&test, attacker, battle] {
            EXPECT_TRUE(test.callAs(attacker, "finalizeBattle", {reportOfAWonRaid(battle)})[1].asBool());
        },
        [] { EarnedOnce::addLunar(10); });
    return {.stored = double(test.storedLunarOf(defender)),
            .shown = double(EarnedOnce::lunar()),
            .earned = double(lunar - kStolenLunar + 10)};
}

// As the first of these rows, with a staff gift of lunar opened in place of the lunar found: the gift is paid once,
// and the server counts it given.
Earned giftWhoseAnswerIsLostAsTheAccountLogsInElsewhereAndTheSessionIsResumed(EarnedOnce& test) {
    const std::int64_t player = test.ownPlayer();
    giveAStaffGift(test, player, GiftVO::kGiftTypeLunar, kGiftOfLunar);
    test.startAgain();
    EarnedOnce::settle();
    const int earned = EarnedOnce::lunar() + kGiftOfLunar;
    answerLostAsAStaleSessionIsResumed(kConfirmGift, &Journey::logInElsewhere,
                                       [] { EXPECT_EQ(EarnedOnce::openTheGift(), "okay"); });
    EXPECT_EQ(EarnedOnce::openTheGift(), "none") << "opened once";
    EXPECT_EQ(giftStatus(test, player), GiftVO::kGiftStatusReceived);
    return {.stored = double(test.storedLunar()), .shown = double(EarnedOnce::lunar()), .earned = double(earned)};
}

/// A raid's report and the results that it settles go up in one upload, which the server stores whole or not at all,
/// so wherever the game is killed around it, the next start holds what the server counts. A report that the server
/// refuses (the defender's game settled the raid first) refuses the upload with it; an upload that is refused takes
/// the report with it; and a report written before the registration's answer came, which names the raid by its mark,
/// rides with the results behind the registration.
/// The player wins a raid in a start of the game that is killed around the batch of the raid's report, as the row's
/// `around` says. Checks that the next start holds what the server counts: the results and the win of a raid settled
/// won, and only the defeat's medals of one that counts lost, never the one with the other's figures.
Earned aRaidKilledAroundItsReport(EarnedOnce& test) {
    const AroundTheReport& around = test.GetParam().around;
    SCOPED_TRACE(around.what);
    constexpr int kMedals = 100;
    constexpr int kDefendersLunar = 2000;
    const std::int64_t player = test.ownPlayer();
    const std::int64_t defender = test.aDefenderHeldForARaidWith(player, kDefendersLunar, kMedals, kMedals);
    const int won = test.killedStart([&test, defender, around] {
        EarnedOnce::giveSixBeastsOfLevel40();
        EarnedOnce::runFor(3000);
        const Ref<Game> game = Game::getInstance();
        const bool unregistered = around.meets == ReportMeets::kItsRegistrationUnanswered;
        if (unregistered) EarnedOnce::spoil({FaultyTransport::kNoReply}, "io2Save", "initBattle");
        if (!EarnedOnce::beginARaidOnAutomatic(defender)) return 0;
        if (!unregistered) EarnedOnce::runFor(3000);
        const bool refused = around.meets == ReportMeets::kItsUploadRefused;
        std::deque<FaultyTransport::Fault> faults;
        switch (around.at) {
            case KilledAt::kBeforeTheBatchRan:
                faults = {refused ? FaultyTransport::kRefuseCallLate : FaultyTransport::kDropRequest};
                break;
            case KilledAt::kBeforeItsAnswer: faults = {FaultyTransport::kNoReply}; break;
            case KilledAt::kBeforeTheNextBatch:
                faults = {refused ? FaultyTransport::kRefuseCall : FaultyTransport::kPass,
                          FaultyTransport::kDropRequest};
                break;
        }
        int before = 0;
        const auto fight = [&before] {
            for (int frames = 0; frames < 30 * 60 * 10 && Game::gameMode() != GAME_MODE_END_OF_BATTLE; ++frames) {
                before = Player::player->getMedals();
                EarnedOnce::frame();
            }
        };
        // The battle ends while the registration still waits for its answer; its batch goes again behind it.
        if (unregistered) fight();
        FaultyTransport& transport = EarnedOnce::spoil(std::move(faults), "io2Save", "finalizeBattle");
        if (around.meets == ReportMeets::kADefenceSettledFirst) {
            transport.beforeBatchWith = "finalizeBattle";
            transport.beforeThatBatch = [&test, defender] {
                test.onServer([&](server::Context& context) {
                    context.db.run("UPDATE raid_battles SET battle_time = battle_time - ? WHERE defender_id = ?",
                                   raids::kLongestRaidSeconds + 1, defender);
                });
                const Value battle = test.callAs(defender, "getBattleLog", {})[1][0];
                EXPECT_TRUE(test.callAs(defender, "finalizeBattle",
                                        {ValueMap{{"defenderId", defender},
                                                  {"battleId", battle["battleId"]},
                                                  {"starRating", 0},
                                                  {"lunarStolen", 0}}})[1]
                                .asBool())
                    << "the defender settles the raid as a defence won";
            };
        }
        if (!unregistered) fight();
        EXPECT_TRUE(game->m_Battle && game->m_Battle->isVictory());
        const int results = Player::player->getMedals() - before;
        // No timed upload comes before the kill.
        SaveDataManager::setNoSaveTimeInSecs(600);
        EarnedOnce::runUntil([&transport] { return transport.faults.empty(); });
        EarnedOnce::runFor(around.at == KilledAt::kBeforeTheBatchRan && refused ? 2000 : 300);
        Journey::current().takeProblems();
        return results;
    });
    if (won <= 0) {
        ADD_FAILURE() << "the results were granted before the kill";
        return {.earned = 1};
    }
    test.startAgain();
    EarnedOnce::runFor(20000);
    EarnedOnce::dismissDialogs();
    EarnedOnce::runFor(10000);
    Value battle;
    test.onServer([&](server::Context& context) {
        battle = context.db.row("SELECT * FROM raid_battles WHERE attacker_id = ?", player);
    });
    EXPECT_FALSE(battle.isNull()) << "the raid registered";
    const bool countedWon = battle["finalized"].asBool() && battle["star_rating"].asInt() > 0;
    const int lost = medals::battleDelta(battle["attacker_medals"].asInt(), battle["defender_medals"].asInt(), 0, true);
    // A raid counted lost costs the defeat's medals. One that nothing settled yet is one whose mark never reached the
    // stored save (its upload waited behind the unanswered registration), so that no start could count it lost: it
    // costs nothing and brings nothing, and the server counts it as a defence once its time is over.
    const bool settled = battle["finalized"].asBool();
    const int medals = countedWon ? kMedals + won : settled ? kMedals + lost : kMedals;
    EXPECT_EQ(Player::player->getTotalPvpBattlesWon(), countedWon ? 1 : 0) << "a win only for a raid counted won";
    EXPECT_EQ(test.storedLunarOf(defender), kDefendersLunar - (countedWon ? battle["lunar_stolen"].asInt() : 0))
        << "the defender's lunar taken only by a raid counted won";
    EXPECT_FALSE(Player::player->m_PlayerSaveData->getPvpBattleOpen()) << "the raid no longer under way";
    // The medals, as the server settled the raid: won, lost, or not at all.
    return {.stored = static_cast<double>(test.storedMedalsOf(player)),
            .shown = static_cast<double>(Player::player->getMedals()),
            .earned = static_cast<double>(medals)};
}

/// The player's raid, registered and marked in the stored save, is cut by a kill in the middle of its battle; the
/// same device's next start counts it lost and is killed around the batch that carries that loss, as the row's `loss`
/// says, and then the game that the row names finds what the save marks. However the kill fell, the raid must cost
/// its risk once: the server settles the battle as lost, and the save that it stores and the game shows lack the
/// medals at risk. Killed once the server took the loss, before the answer or after it, the device that charged the
/// medals never stored them, and the other device's own report of the loss was refused as counted already.
Earned aRaidCountedLostKilledAroundItsLoss(EarnedOnce& test) {
    const auto [at, next, toldOfTheLoss] = test.GetParam().loss;
    constexpr int kMedals = 100;
    const std::int64_t player = test.ownPlayer();
    const std::int64_t defender = test.aDefenderHeldForARaidWith(player, 2000, kMedals, kMedals);
    const int risk = test.killedStart([defender] {
        EarnedOnce::giveSixBeastsOfLevel40();
        EarnedOnce::runFor(3000);
        const Ref<Game> game = Game::getInstance();
        PvpManager::battlePlayer(defender);
        for (int frames = 0; frames < 30 * 60 && !game->m_Battle; ++frames) EarnedOnce::frame();
        EXPECT_TRUE(game->m_Battle) << "the raid begins";
        // The registration and the save that marks the raid go up; the kill comes in the middle of the battle.
        EarnedOnce::runFor(3000);
        EXPECT_GT(game->m_BattleId, 0) << "the raid registered";
        return Player::player->m_PlayerSaveData->getPvpMedalRisk();
    });
    if (risk >= 0) {
        ADD_FAILURE() << "the raid had medals at stake";
        return {.earned = 1};
    }
    std::int64_t battle = 0;
    test.onServer([&](server::Context& context) {
        battle = context.db.value("SELECT id FROM raid_battles WHERE attacker_id = ?", player).asInt64();
    });

    // The next start of the same device counts the raid lost, and is killed around the batch of that loss.
    test.killedStart(
        [] {
            // No timed upload comes before the kill.
            SaveDataManager::setNoSaveTimeInSecs(600);
            EarnedOnce::runFor(3000);
            Journey::current().takeProblems();
            return 0;
        },
        [at] {
            std::deque<FaultyTransport::Fault> faults;
            switch (at) {
                case KilledAt::kBeforeTheBatchRan: faults = {FaultyTransport::kDelay}; break;
                case KilledAt::kBeforeItsAnswer: faults = {FaultyTransport::kNoReply}; break;
                case KilledAt::kBeforeTheNextBatch: faults = {FaultyTransport::kPass, FaultyTransport::kDelay}; break;
            }
            EarnedOnce::spoil(std::move(faults), "io2Save", "finalizeBattle").delayMillis = 600'000;
        });

    if (next != NextToFindTheRaid::kItsOwnStart) {
        // The test's own start plays the other device: its storage holds another device's mark, and nothing of
        // what the first device noted for itself.
        Files::writeText(Files::inStorage("raidDeviceMark"), "the other device");
        if (Files::exists(Files::inStorage("raidLossesToTell"))) Files::remove(Files::inStorage("raidLossesToTell"));
    }
    if (next == NextToFindTheRaid::kTheOtherDevicesStart)
        Clock::advance(std::chrono::milliseconds(kLongestRaid).count());
    const auto seen = NoticesSeen::listen();
    EarnedOnce::runUntil(&Journey::playing);
    EarnedOnce::runFor(2000);
    int told = unfinishedRaidNotices();
    EarnedOnce::dismissDialogs();
    if (next == NextToFindTheRaid::kTheOtherDevicesReload) {
        Clock::advance(std::chrono::milliseconds(kLongestRaid).count());
        test.makeTheSessionStale(player);
        TransactionManager::queue("getGiftsForPlayerId", [](const Value&) {}, player);
        EarnedOnce::runUntil([] { return NativeAlert::current() != nullptr; });
        // Answered as a player does, leaving what the reload then tells in front.
        NativeAlert::current()->press(0);
    }
    EarnedOnce::runFor(20000);
    told += unfinishedRaidNotices();
    EarnedOnce::dismissDialogs();
    EarnedOnce::runFor(10000);
    EXPECT_EQ(told, toldOfTheLoss) << "what the player is told of the loss";
    // The device that fought the raid tells of its last raid; the other, of a raid begun on another device.
    const std::string text = next == NextToFindTheRaid::kItsOwnStart
                                 ? LocalizationManager::msg("raid_unfinished_info", {std::to_string(-risk)})
                                 : unfinishedElsewhereText(risk);
    for (const NoticesSeen::Seen& notice : seen->titled("raid_unfinished_title")) {
        EXPECT_EQ(notice.text, text) << "which raid, and what it cost";
    }
    EXPECT_EQ(settledStars(test, battle), 0) << "settled as lost";
    EXPECT_FALSE(Player::player->m_PlayerSaveData->getPvpBattleOpen()) << "the raid no longer under way";
    const int stored = test.storedMedalsOf(player);
    EarnedOnce::reloadFromTheServer();
    return {.stored = double(stored), .shown = double(Player::player->getMedals()), .earned = double(kMedals + risk)};
}

TEST_P(EarnedOnce, TheServerAndTheGameHoldWhatWasEarnedOnce) {
    Save::afterTutorial().prepare(*this);
    const Earned earned = GetParam().play(*this);
    EXPECT_EQ(earned.stored, earned.earned) << "on the server";
    EXPECT_EQ(earned.shown, earned.earned) << "in the game after the next start";
}

INSTANTIATE_TEST_SUITE_P(
    Faults, EarnedOnce,
    testing::Values(
        Row{"AnUncaughtError", &uncaughtError},
        Row{"AnUncaughtErrorWithARecordThatCannotBeWritten", &uncaughtErrorWithARecordThatCannotBeWritten},
        Row{"ARefusedUpload", &refusedUpload}, Row{"ASwitchToAnotherSave", &switchToAnotherSave},
        Row{"AReferralAnsweredAsTheDeviceMoves", &referralAnsweredAsTheDeviceMoves},
        Row{"AGiftOpenedJustBeforeAKill", &giftOpenedJustBeforeAKill},
        Row{"AChallengeRewardWhoseUploadIsRefused", &challengeRewardWhoseUploadIsRefused},
        Row{"AChallengeRewardStoredByTheFirstOfItsUploads", &challengeRewardStoredByTheFirstOfItsUploads},
        Row{"APurchaseWhoseUploadIsRefused", &purchaseWhoseUploadIsRefused},
        Row{"ATournamentRewardCollectedJustBeforeAKill", &tournamentRewardCollectedJustBeforeAKill},
        Row{"ATournamentRewardWhoseUploadIsRefused", &tournamentRewardWhoseUploadIsRefused},
        Row{"ATournamentRewardWhoseBatchAReloadDrops", &tournamentRewardWhoseBatchAReloadDrops},
        Row{"AnAdministratorsGrantJustBeforeAKill", &adminGrantJustBeforeAKill},
        Row{"AnAdministratorsGrantWhoseBatchAReloadDrops", &adminGrantWhoseBatchAReloadDrops},
        Row{"AGiftWhoseBatchAReloadDrops", &giftWhoseBatchAReloadDrops},
        Row{"AGiftOfLunarThatARaidOvertakes", &giftOfLunarThatARaidOvertakes},
        Row{"ARaidLongerThanTheHold", &raidLongerThanTheHold},
        Row{"ARaidOnAPlayerWhoIsPlaying", &raidOnAPlayerWhoIsPlaying},
        Row{"ARaidOnAPlayerWhoseGameLiesInTheBackground", &raidOnAPlayerWhoseGameLiesInTheBackground},
        Row{"ARaidWhileTheDeviceWaitsToMove", &raidWhileTheDeviceWaitsToMove},
        Row{"AMoveThereAndBackInOneRun", &moveThereAndBackInOneRun},
        Row{"AMoveWhoseAnswerIsLost", &moveWhoseAnswerIsLost},
        Row{"AMoveThatWaitsWhileTheServerCannotBeReached", &moveThatWaitsWhileTheServerCannotBeReached},
        Row{"ADefenceSettledJustBeforeAKill", &defenceSettledJustBeforeAKill},
        Row{"ADefenceSettledAsAnUploadWrittenBeforeItsAnswerFollows",
            &defenceSettledAsAnUploadWrittenBeforeItsAnswerFollows},
        Row{"ADefenceSettledAheadOfAnUploadInItsBatch", &defenceSettledAheadOfAnUploadInItsBatch},
        Row{"ADefenceSettledKilledBeforeItsBatchRan", &defenceSettledKilledBeforeItsBatchRan},
        Row{"ADefenceSettledKilledBeforeItsAnswer", &defenceSettledKilledBeforeItsAnswer},
        Row{"ADefenceSettledKilledBeforeTheNextBatch", &defenceSettledKilledBeforeTheNextBatch},
        Row{"ADefenceSettledBesideAGiftOpenedElsewhere", &defenceSettledBesideAGiftOpenedElsewhere},
        Row{"ADefenceSettledOnTheOtherDeviceFirst", &defenceSettledOnTheOtherDeviceFirst},
        Row{"ADefenceSettledAsTheOtherDeviceStoresMedalsWon", &defenceSettledAsTheOtherDeviceStoresMedalsWon},
        Row{"AGiftOpenedFromTwoLists", &giftOpenedFromTwoLists},
        Row{"AGiftWhoseUploadIsRefusedAfterALaterOne", &giftWhoseUploadIsRefusedAfterALaterOne},
        Row{"AGiftThatTheServerNoLongerHolds", &giftThatTheServerNoLongerHolds},
        Row{"OwnLunarFoundBeforeAGiftIsTakenBack", &ownLunarFoundBeforeAGiftIsTakenBack},
        Row{"ASecondGiftOfTheSameUploadKept", &secondGiftOfTheSameUploadKept},
        Row{"APurchaseBesideAGiftTakenBack", &purchaseBesideAGiftTakenBack},
        Row{"AGiftOpenedOnASecondDeviceThatLogsIn", &giftOpenedOnASecondDeviceThatLogsIn},
        Row{"AStargemGiftOpenedElsewhereAsLunarIsFound", &stargemGiftOpenedElsewhereAsLunarIsFound},
        Row{"APurchaseGrantedOnASecondDeviceThatLogsIn", &purchaseGrantedOnASecondDeviceThatLogsIn},
        Row{"APurchaseWhoseBatchAReloadDrops", &purchaseWhoseBatchAReloadDrops},
        Row{"APurchaseListedBeforeThePlayerTakesRewards", &purchaseListedBeforeThePlayerTakesRewards},
        Row{"APurchaseOfAnItemThatGivesNothing", &purchaseOfAnItemThatGivesNothing},
        Row{"APurchaseRecordedOnASecondDevice", &purchaseRecordedOnASecondDevice},
        Row{"TwoPurchasesOneOnEachDevice", &twoPurchasesOneOnEachDevice},
        Row{"TwoPurchasesOneOnEachDeviceWhereOnlyTheRecordsTell", &twoPurchasesOneOnEachDeviceWhereOnlyTheRecordsTell},
        Row{"ARefusedGiftNotPaidWithTheNext", &refusedGiftNotPaidWithTheNext},
        Row{"APurchaseTakenBackAsTheListComesAgain", &purchaseTakenBackAsTheListComesAgain},
        Row{"AGiftCheckedAsTheListComesAgain", &giftCheckedAsTheListComesAgain},
        Row{"AReferredTierOpenedBeforeItsReferralIsStored", &referredTierOpenedBeforeItsReferralIsStored},
        Row{"AReferringTierJustBeforeAKill", &referringTierJustBeforeAKill},
        Row{"TheReferredPlayersTiersJustBeforeAKill", &referredTiersJustBeforeAKill},
        Row{"ARaidOnAPlayerWhoSpendsAndWinsMeanwhile", &raidOnAPlayerWhoSpendsAndWinsMeanwhile},
        Row{"ADefenceSettledJustBeforeARaidLands", &defenceSettledJustBeforeARaidLands},
        Row{"AMoveWhoseLastUploadIsRefused", &moveWhoseLastUploadIsRefused},
        Row{"AMoveWhoseBatchFindsTheSessionStale", &moveWhoseBatchFindsTheSessionStale},
        Row{"AnUploadRefusedDuringAReload", &uploadRefusedDuringAReload},
        Row{"AGiftOpenedWhileAForcedReloadIsOnItsWay", &giftOpenedWhileAForcedReloadIsOnItsWay},
        Row{"ARaidWhileTheSessionIsResumed", &raidWhileTheSessionIsResumed},
        Row{"AnAccountCheckWhoseBatchFindsTheSessionStale", &accountCheckWhoseBatchFindsTheSessionStale},
        Row{"TheReferredPlayersTiersWhoseUploadIsRefusedAsTheProgramEnds",
            &referredTiersWhoseUploadIsRefusedAsTheProgramEnds},
        Row{"AWindowClosedJustAfterTheSessionGoesStale", &windowClosedJustAfterTheSessionGoesStale},
        Row{"LunarFoundAsTheWindowClosesOnAStaleSession", &lunarFoundAsTheWindowClosesOnAStaleSession},
        Row{"LunarFoundAsTheClosingUploadIsRefused", &lunarFoundAsTheClosingUploadIsRefused},
        Row{"AGiftRefusedAsTheWindowCloses", &giftRefusedAsTheWindowCloses},
        Row{"AGiftOpenedAsAReloadReachesItsLastRound", &giftOpenedAsAReloadReachesItsLastRound},
        Row{"OwnLunarWhoseAnswerIsLostAsTheAccountLogsInElsewhere",
            &ownLunarWhoseAnswerIsLostAsTheAccountLogsInElsewhere},
        Row{"AGiftWhoseAnswerIsLostAsTheAccountLogsInElsewhere", &giftWhoseAnswerIsLostAsTheAccountLogsInElsewhere},
        Row{"OwnLunarWhoseAnswerIsLostAsTheAccountLogsInElsewhereAndTheSessionIsResumed",
            &ownLunarWhoseAnswerIsLostAsTheAccountLogsInElsewhereAndTheSessionIsResumed},
        Row{"OwnLunarWhoseAnswerIsLostAsARaidLandsAndTheSessionIsResumed",
            &ownLunarWhoseAnswerIsLostAsARaidLandsAndTheSessionIsResumed},
        Row{"AGiftWhoseAnswerIsLostAsTheAccountLogsInElsewhereAndTheSessionIsResumed",
            &giftWhoseAnswerIsLostAsTheAccountLogsInElsewhereAndTheSessionIsResumed},
        Row{"ARaidWhoseReportIsRefusedKilledBeforeItsBatchRan",
            &aRaidKilledAroundItsReport,
            {"a refused report, killed before its batch ran", ReportMeets::kADefenceSettledFirst,
             KilledAt::kBeforeTheBatchRan}},
        Row{"ARaidWhoseReportIsRefusedKilledBeforeItsAnswer",
            &aRaidKilledAroundItsReport,
            {"a refused report, killed before its answer", ReportMeets::kADefenceSettledFirst,
             KilledAt::kBeforeItsAnswer}},
        Row{"ARaidWhoseReportIsRefusedKilledBeforeTheTakeBackGoesUp",
            &aRaidKilledAroundItsReport,
            {"a refused report, killed before the take-back went up", ReportMeets::kADefenceSettledFirst,
             KilledAt::kBeforeTheNextBatch}},
        Row{"ARaidWhoseResultsUploadIsRefusedKilledDuringTheRefusalsHold",
            &aRaidKilledAroundItsReport,
            {"the upload refused, killed during the refusal's hold", ReportMeets::kItsUploadRefused,
             KilledAt::kBeforeTheBatchRan}},
        Row{"ARaidWhoseResultsUploadIsRefusedKilledBeforeTheResultsGoUpAgain",
            &aRaidKilledAroundItsReport,
            {"the upload refused, killed before the results went up again", ReportMeets::kItsUploadRefused,
             KilledAt::kBeforeTheNextBatch}},
        Row{"ARaidCountedLostKilledBeforeTheLossLeftFoundByTheOtherDevice",
            &aRaidCountedLostKilledAroundItsLoss,
            {},
            {KilledAt::kBeforeTheBatchRan, NextToFindTheRaid::kTheOtherDevicesStart, 1}},
        Row{"ARaidCountedLostKilledBeforeTheLossLeftFoundByTheOtherDevicesReload",
            &aRaidCountedLostKilledAroundItsLoss,
            {},
            {KilledAt::kBeforeTheBatchRan, NextToFindTheRaid::kTheOtherDevicesReload, 1}},
        Row{"ARaidCountedLostKilledBeforeTheLossesAnswerFoundAtItsNextStart",
            &aRaidCountedLostKilledAroundItsLoss,
            {},
            {KilledAt::kBeforeItsAnswer, NextToFindTheRaid::kItsOwnStart, 1}},
        Row{"ARaidCountedLostKilledBeforeTheLossesAnswerFoundByTheOtherDevice",
            &aRaidCountedLostKilledAroundItsLoss,
            {},
            {KilledAt::kBeforeItsAnswer, NextToFindTheRaid::kTheOtherDevicesStart}},
        Row{"ARaidCountedLostKilledBeforeTheLossesAnswerFoundByTheOtherDevicesReload",
            &aRaidCountedLostKilledAroundItsLoss,
            {},
            {KilledAt::kBeforeItsAnswer, NextToFindTheRaid::kTheOtherDevicesReload}},
        Row{"ARaidCountedLostKilledAfterTheLossesAnswerFoundAtItsNextStart",
            &aRaidCountedLostKilledAroundItsLoss,
            {},
            {KilledAt::kBeforeTheNextBatch, NextToFindTheRaid::kItsOwnStart}},
        Row{"ARaidCountedLostKilledAfterTheLossesAnswerFoundByTheOtherDevice",
            &aRaidCountedLostKilledAroundItsLoss,
            {},
            {KilledAt::kBeforeTheNextBatch, NextToFindTheRaid::kTheOtherDevicesStart}},
        Row{"ARaidRegisteredLateKilledBeforeItsReportsBatchRan",
            &aRaidKilledAroundItsReport,
            {"an unanswered registration, killed before the report's batch ran",
             ReportMeets::kItsRegistrationUnanswered, KilledAt::kBeforeTheBatchRan}},
        Row{"ARaidRegisteredLateKilledBeforeItsReportsAnswer",
            &aRaidKilledAroundItsReport,
            {"an unanswered registration, killed before the report's answer", ReportMeets::kItsRegistrationUnanswered,
             KilledAt::kBeforeItsAnswer}},
        Row{"ARaidRegisteredLateKilledAfterItsReportsAnswer",
            &aRaidKilledAroundItsReport,
            {"an unanswered registration, killed after the report's answer", ReportMeets::kItsRegistrationUnanswered,
             KilledAt::kBeforeTheNextBatch}}),
    [](const testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace driftkin::test
