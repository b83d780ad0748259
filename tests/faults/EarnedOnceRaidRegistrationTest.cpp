// The earned-once rows of a raid's registration and its marks: dropped, refused or answered late, and a raid killed
// around them.

#include "faults/EarnedOnce.h"

namespace driftkin::test {
namespace {

// The player raids another and wins; the batch with the battle's report is held back, and meanwhile the account is
// opened elsewhere. The batch finds the session stale and is dropped unrun, report and all; the game keeps what the
// raid brought, so the report must go up again, or the other player would keep the lunar that the raid took.
TEST_F(EarnedOnce, ARaidByThePlayerWhoseReportFindsTheSessionStaleIsSettled) {
    Save::afterTutorial().prepare(*this);
    constexpr int kDefendersLunar = 2000;
    const std::int64_t player = ownPlayer();
    const std::int64_t defender = aDefenderHeldForARaid(kDefendersLunar);
    const Ref<Game> game = Game::getInstance();
    ASSERT_TRUE(beginARaidOnAutomatic(defender));
    // Registered before the report is held back.
    runFor(3000);
    spoil({FaultyTransport::kDelay}, "io2Save", "finalizeBattle");
    for (int frames = 0; frames < 30 * 60 * 10 && Game::gameMode() != GAME_MODE_END_OF_BATTLE; ++frames) frame();
    ASSERT_EQ(Game::gameMode(), GAME_MODE_END_OF_BATTLE);
    ASSERT_TRUE(game->m_Battle->isVictory());
    const int taken = game->m_Battle->getLunarJacked(Battle::kSideEnemy);
    ASSERT_GT(taken, 0);
    logInElsewhere();
    // The player answers the notice of the log-in elsewhere, and the game loads the save again.
    runUntil([] { return NativeAlert::current() != nullptr; });
    ASSERT_TRUE(answerTheNotice());
    runFor(10000);
    const auto [finalized, stolen] = theRaidAsSettled(player);
    EXPECT_TRUE(finalized) << "the raid settled";
    EXPECT_EQ(stolen, taken) << "as the game reported it";
    EXPECT_EQ(storedLunarOf(defender), kDefendersLunar - taken) << "the lunar that the raid took, taken";
}

// The raid's registration is answered only after its battle has ended (its batch held back on a slow line): the
// results are granted as the battle ends, and the report waits for the battle's id. Dropped, the server would hold a
// raid never settled while the game showed it won, and the defender would keep the lunar that the player took.
TEST_F(EarnedOnce, ARaidWhoseRegistrationIsAnsweredAfterItsBattleIsReportedThen) {
    Save::afterTutorial().prepare(*this);
    constexpr int kDefendersLunar = 2000;
    const std::int64_t player = ownPlayer();
    const std::int64_t defender = aDefenderHeldForARaid(kDefendersLunar);
    const Ref<Game> game = Game::getInstance();
    // The registration's answer never comes, and the game sends its batch again only once the battle is over.
    spoil({FaultyTransport::kNoReply}, "io2Save", "initBattle");
    ASSERT_TRUE(winARaidOnAutomatic(defender));
    const int taken = game->m_Battle->getLunarJacked(Battle::kSideEnemy);
    ASSERT_GT(taken, 0);
    ASSERT_EQ(game->m_BattleId, -1) << "the battle ended before the game knew its id";
    runFor(150000);
    const auto [finalized, stolen] = theRaidAsSettled(player);
    EXPECT_TRUE(finalized) << "the raid settled";
    EXPECT_EQ(stolen, taken) << "as the game reported it";
    EXPECT_EQ(storedLunarOf(defender), kDefendersLunar - taken) << "the lunar that the raid took, taken";
}

/// A raid of the player's, fought to its end: the figures just before its results (the medals, and the total of lunar
/// taken in raids, which nothing else changes), and the lunar that it took.
struct RaidFought {
    int medalsBefore = 0;
    double jackedBefore = 0;
    int winsBefore = 0;
    int lunarTaken = 0;
};

/// The player raids the defender and wins, while the batch that registers the raid is held back on its way, unsent,
/// until the game gives up on it; then the account is opened elsewhere, so that the server refuses that batch unrun
/// when it goes again, and the game loads the save again once the player has answered the notice. `beforeTheReload`
/// runs as the battle has ended.
RaidFought aRaidWhoseRegistrationIsDroppedUnrun(EarnedOnce& test, std::int64_t defender,
                                                const std::function<void()>& beforeTheReload) {
    const Ref<Game> game = Game::getInstance();
    FaultyTransport& transport = EarnedOnce::spoil({FaultyTransport::kDelay}, "io2Save", "initBattle");
    transport.delayMillis = 600'000;
    RaidFought fought;
    if (!EarnedOnce::beginARaidOnAutomatic(defender)) return fought;
    for (int frames = 0; frames < 30 * 60 * 10 && Game::gameMode() != GAME_MODE_END_OF_BATTLE; ++frames) {
        fought.medalsBefore = Player::player->getMedals();
        fought.jackedBefore = lunarJackedInAll();
        fought.winsBefore = Player::player->getTotalPvpBattlesWon();
        EarnedOnce::frame();
    }
    EXPECT_EQ(Game::gameMode(), GAME_MODE_END_OF_BATTLE);
    EXPECT_TRUE(game->m_Battle && game->m_Battle->isVictory());
    if (!game->m_Battle) return fought;
    fought.lunarTaken = game->m_Battle->getLunarJacked(Battle::kSideEnemy);
    EXPECT_GT(fought.lunarTaken, 0);
    EXPECT_EQ(game->m_BattleId, -1) << "the battle ended before the game knew its id";
    EXPECT_GT(Player::player->getMedals(), fought.medalsBefore) << "the results granted";
    beforeTheReload();
    test.logInElsewhere();
    EarnedOnce::runUntil([] { return NativeAlert::current() != nullptr; });
    EXPECT_TRUE(EarnedOnce::answerTheNotice());
    EarnedOnce::runFor(20000);
    return fought;
}

// The registration of a raid is held back on a failing line until its battle has ended, and the account is opened
// elsewhere meanwhile: the server refuses its batch unrun, and the reload that follows drops it. Once the save is
// loaded again the raid is registered again, within the time that the defender's homeworld is held, and its report
// settles it: the results once, the defender's lunar taken, and the raid among the player's battles.
TEST_F(EarnedOnce, ARaidWhoseRegistrationADroppedBatchTookIsRegisteredAgain) {
    Save::afterTutorial().prepare(*this);
    constexpr int kDefendersLunar = 2000;
    const std::int64_t player = ownPlayer();
    const std::int64_t defender = aDefenderHeldForARaid(kDefendersLunar);
    int withTheRaid = 0;
    const RaidFought fought =
        aRaidWhoseRegistrationIsDroppedUnrun(*this, defender, [&] { withTheRaid = Player::player->getMedals(); });
    const auto [finalized, stolen] = theRaidAsSettled(player);
    EXPECT_TRUE(finalized) << "the raid settled";
    EXPECT_EQ(stolen, fought.lunarTaken) << "as the game reported it";
    EXPECT_EQ(storedLunarOf(defender), kDefendersLunar - fought.lunarTaken) << "the lunar that the raid took, taken";
    EXPECT_EQ(Player::player->getMedals(), withTheRaid) << "what the raid brought, once";
    EXPECT_EQ(storedMedalsOf(player), withTheRaid) << "what the raid brought, once";
    EXPECT_EQ(lunarJackedInAll(), fought.jackedBefore + fought.lunarTaken) << "the lunar that it took, once";
    const auto listed = Player::player->m_PlayerSaveData->m_OffensiveBattles.values();
    EXPECT_EQ(std::ranges::count_if(listed, [](int battle) { return battle > 0; }), 1) << "among the player's battles";
}

// As the row before, with the defender's homeworld no longer held for the player when the registration goes again:
// the server registers no battle, and what the raid brought is taken back by its amounts, as a refused reward is.
// The defender keeps its lunar.
TEST_F(EarnedOnce, ARaidThatTheServerNoLongerRegistersOnceItsBattleHasEndedIsTakenBack) {
    Save::afterTutorial().prepare(*this);
    const auto notices = NoticesSeen::listen();
    constexpr int kDefendersLunar = 2000;
    const std::int64_t player = ownPlayer();
    const std::int64_t defender = aDefenderHeldForARaid(kDefendersLunar);
    const RaidFought fought = aRaidWhoseRegistrationIsDroppedUnrun(*this, defender, [&] {
        onServer([&](server::Context& context) {
            context.db.run("DELETE FROM raid_views WHERE defender_id = ? AND attacker_id = ?", defender, player);
        });
    });
    std::int64_t battles = -1;
    onServer([&](server::Context& context) {
        battles = context.db.value("SELECT COUNT(*) FROM raid_battles WHERE attacker_id = ?", player).asInt64();
    });
    EXPECT_EQ(battles, 0) << "no battle registered";
    EXPECT_EQ(storedLunarOf(defender), kDefendersLunar) << "the defender keeps its lunar";
    EXPECT_EQ(Player::player->getMedals(), fought.medalsBefore) << "the raid's medals taken back";
    EXPECT_EQ(storedMedalsOf(player), fought.medalsBefore) << "the raid's medals taken back";
    EXPECT_EQ(lunarJackedInAll(), fought.jackedBefore) << "and the lunar that it took";
    EXPECT_EQ(Player::player->getTotalPvpBattlesWon(), fought.winsBefore) << "and the win";
    EXPECT_EQ(lunar(), storedLunar()) << "as the server stores it";
    EXPECT_EQ(notices->takenBack("raid_results_unregistered_info"), 1) << "the player is told, once";
}

// The raid's registration reaches the server only once the defender's homeworld is no longer held for the player (its
// batch held back on a slow line), while the battle runs: the server registers no battle, and the results that the
// victory panel shows as the battle ends are taken back at once. The player is told why, and the raid is no win.
TEST_F(EarnedOnce, ARaidThatTheServerRefusesToRegisterWhileItsBattleRunsIsTakenBackAndSaid) {
    Save::afterTutorial().prepare(*this);
    const auto notices = NoticesSeen::listen();
    constexpr int kDefendersLunar = 2000;
    const std::int64_t player = ownPlayer();
    const std::int64_t defender = aDefenderHeldForARaid(kDefendersLunar);
    const Ref<Game> game = Game::getInstance();
    ASSERT_TRUE(beginARaidThatTheServerRefusesToRegister(player, defender));
    const int medalsBefore = Player::player->getMedals();
    const double jackedBefore = lunarJackedInAll();
    const int winsBefore = Player::player->getTotalPvpBattlesWon();
    for (int frames = 0; frames < 30 * 60 * 10 && Game::gameMode() != GAME_MODE_END_OF_BATTLE; ++frames) frame();
    ASSERT_EQ(Game::gameMode(), GAME_MODE_END_OF_BATTLE);
    ASSERT_TRUE(game->m_Battle->isVictory());
    EXPECT_EQ(Player::player->getMedals(), medalsBefore) << "the raid's medals taken back";
    EXPECT_EQ(lunarJackedInAll(), jackedBefore) << "and the lunar that it took";
    EXPECT_EQ(Player::player->getTotalPvpBattlesWon(), winsBefore) << "and the win";
    // The victory panel shows what the battle brought; the notice waits for the homeworld, behind it.
    ASSERT_TRUE(refCast<EndBattleDialog>(DialogManager::getActive())) << "the victory panel in front";
    EXPECT_EQ(notices->takenBack("raid_results_unregistered_info"), 0) << "not in front of the victory panel";
    DialogManager::onAndroidBackButton();
    runFor(3000);
    EXPECT_EQ(notices->takenBack("raid_results_unregistered_info"), 1) << "the player is told, once";
    const auto notice = refCast<InfoDialog>(DialogManager::getActive());
    ASSERT_TRUE(notice) << "the notice in front on the homeworld";
    EXPECT_EQ(notice->infoText(), LocalizationManager::msg("raid_results_unregistered_info"));
    savePicture("raid-results-taken-back-on-the-homeworld");
    runFor(10000);
    EXPECT_EQ(storedMedalsOf(player), medalsBefore) << "as the server stores it";
    EXPECT_EQ(storedLunarOf(defender), kDefendersLunar) << "the defender keeps its lunar";
}

// As the row before, with the game killed while the victory panel is still in front, so that the notice of why the
// results are gone never came. The next start tells it once, on the homeworld.
TEST_F(EarnedOnce, ARaidsResultsTakenBackBeforeAKillAreToldAtTheNextStart) {
    const std::int64_t player = playerAfterTheTutorial();
    const int toldBeforeTheKill = killedStart([this, player] {
        const auto notices = NoticesSeen::listen();
        const std::int64_t defender = aDefenderHeldForARaid(2000);
        if (!beginARaidThatTheServerRefusesToRegister(player, defender)) return -1;
        for (int frames = 0; frames < 30 * 60 * 10 && Game::gameMode() != GAME_MODE_END_OF_BATTLE; ++frames) frame();
        EXPECT_TRUE(refCast<EndBattleDialog>(DialogManager::getActive())) << "the victory panel in front";
        runFor(3000);
        return notices->takenBack("raid_results_unregistered_info");
    });
    EXPECT_EQ(toldBeforeTheKill, 0) << "killed before the notice came";
    const auto seen = NoticesSeen::listen();
    runUntil(&Journey::playing);
    runFor(5000);
    EXPECT_EQ(seen->takenBack("raid_results_unregistered_info"), 1) << "told at the next start";
    for (const NoticesSeen::Seen& notice : seen->titled("raid_results_taken_back_title")) {
        EXPECT_TRUE(notice.onTheHomeworld);
    }
    dismissDialogs();
    reloadAndLookAround();
    EXPECT_EQ(seen->takenBack("raid_results_unregistered_info"), 1) << "once";
}

// The server cannot take a raid's report at all (here its battle is no longer the player's when the report comes):
// the upload with the results is refused, they are taken back, and the player is told that the result was not
// taken, not that the defender's homeworld was closed, which was not so.
TEST_F(EarnedOnce, ARaidsReportThatTheServerCannotTakeIsToldAsNotTaken) {
    Save::afterTutorial().prepare(*this);
    const auto notices = NoticesSeen::listen();
    const std::int64_t player = ownPlayer();
    const std::int64_t other = addPlayer("Other", ValueMap{{"level", 10}});
    const std::int64_t defender = aDefenderHeldForARaid(2000);
    FaultyTransport& transport = spoil({FaultyTransport::kPass});
    transport.beforeBatchWith = saveFormat::kRaidReport;
    transport.beforeThatBatch = [this, player, other] {
        onServer([&](server::Context& context) {
            context.db.run("UPDATE raid_battles SET attacker_id = ? WHERE attacker_id = ?", other, player);
        });
    };
    const int medalsBefore = Player::player->getMedals();
    ASSERT_TRUE(winARaidAndCloseItsEnd(defender));
    EXPECT_EQ(notices->takenBack("raid_results_not_taken_info"), 1)
        << "the player is told that the result was not taken";
    EXPECT_EQ(notices->takenBack("raid_results_unregistered_info"), 0) << "and not that the homeworld was closed";
    savePicture("raid-result-not-taken-on-the-homeworld");
    EXPECT_EQ(Player::player->getMedals(), medalsBefore) << "the raid's medals taken back";
    runFor(5000);
    EXPECT_EQ(storedMedalsOf(player), medalsBefore) << "as the server stores it";
}

// The server cannot take the results that a raid's report gives (here the lunar taken is more than the raid had at
// stake by the server's reckoning): the raid counts as lost, as a defence won by the defender. The upload with the
// results is refused, the game takes them back and charges the defeat's medals, and the player is told so; the
// server holds the battle settled as lost and the loss taken for this device, so that no start takes it again.
TEST_F(EarnedOnce, ARaidWhoseResultsTheServerCannotTakeCountsLostAndSaysSo) {
    Save::afterTutorial().prepare(*this);
    constexpr int kMedals = 100;
    const auto notices = NoticesSeen::listen();
    const std::int64_t player = ownPlayer();
    onServer([&](server::Context& context) { context.saves.setFields(player, {}, ValueMap{{"medals", kMedals}}); });
    const std::int64_t defender = aDefenderHeldForARaid(2000);
    onServer([&](server::Context& context) { context.saves.setFields(defender, {}, ValueMap{{"medals", kMedals}}); });
    FaultyTransport& transport = spoil({FaultyTransport::kPass});
    transport.beforeBatchWith = saveFormat::kRaidReport;
    transport.beforeThatBatch = [this, player, defender] {
        onServer([&](server::Context& context) {
            context.db.run("UPDATE raid_battles SET lunar_at_stake = 0 WHERE attacker_id = ?", player);
            context.saves.setFields(defender, {}, ValueMap{{"currency", 0}});
        });
    };
    ASSERT_EQ(Player::player->getMedals(), kMedals);
    ASSERT_TRUE(winARaidAndCloseItsEnd(defender));
    EXPECT_EQ(notices->takenBack("raid_results_refused_as_lost_info"), 1) << "the player is told that it counts lost";
    const int lost = medals::battleDelta(kMedals, kMedals, 0, true);
    ASSERT_LT(lost, 0);
    EXPECT_EQ(Player::player->getMedals(), kMedals + lost) << "the results taken back, the defeat charged";
    runFor(5000);
    EXPECT_EQ(storedMedalsOf(player), kMedals + lost) << "as the server stores it";
    onServer([&](server::Context& context) {
        const Value battle = context.db.row(
            "SELECT finalized, star_rating, attacker_counted FROM raid_battles WHERE attacker_id = ?", player);
        EXPECT_TRUE(battle["finalized"].asBool() && battle["attacker_counted"].asBool()) << "settled, as lost";
        EXPECT_EQ(battle["star_rating"].asInt(), 0);
        EXPECT_EQ(context.db.value("SELECT COUNT(*) FROM raid_losses WHERE attacker_id = ?", player).asInt(), 1)
            << "the loss taken for this device";
    });
    EXPECT_FALSE(Player::player->m_PlayerSaveData->getPvpBattleOpen()) << "no raid left for a start to count lost";
}

/// The level-up dialogs of levels above that one, shown or waiting in the queue.
int levelUpDialogsAbove(int level) {
    return static_cast<int>(std::ranges::count_if(DialogManager::queuedDialogs(), [level](const Ref<Dialog>& dialog) {
        const auto levelUp = refCast<LevelUpDialog>(dialog);
        return levelUp && !levelUp->isClosed() && levelUp->level() > level;
    }));
}

/// Whether the splash of a level gained is on screen.
bool levelUpSplashShown() {
    for (int child = 0; child < Globals::nativeOverlay->numChildren(); ++child) {
        const auto clip = refCast<display::MovieClip>(Globals::nativeOverlay->getChildAt(child));
        if (clip && clip->getChildByName<display::MovieClip>("rays") && clip->getChildByName("lunarGain")) return true;
    }
    return false;
}

// As the row before, with a defender whose beasts bring the raid enough experience for the level that completes a
// mission: the take-back returns the level, and the mission with it. Left complete on screen, its dialog would
// collect the mission as the player closes it, paying its reward for a level that the player no longer holds; nor
// does the game congratulate on that level once the victory panel closes. The mission completes once the player
// does reach that level.
TEST_F(EarnedOnce, AMissionThatARaidTakenBackCompletedIsInProgressAgain) {
    Save::afterTutorial().prepare(*this);
    // Complete at level 4, paying stargems.
    constexpr int kLevelMission = 1;
    constexpr int kMissionsLevel = 4;
    constexpr int kDefendersBeasts = 3;
    const std::int64_t player = ownPlayer();
    const std::int64_t defender = aDefenderHeldForARaid(2000);
    giveTheDefenderBeasts(*this, defender, kDefendersBeasts);
    const Ref<SkillPointTag> mission = SkillPointManager::getSkillPoint(kLevelMission);
    ASSERT_TRUE(mission);
    const int levelBefore = Player::player->level();
    ASSERT_LT(levelBefore, kMissionsLevel);
    const SkillPointManager::Status statusBefore = SkillPointManager::getStatus(kLevelMission);
    ASSERT_TRUE(SkillPointManager::isInProgress(kLevelMission));
    const int stargemsBefore = stargems();
    const int xpBefore = Player::player->getXp();
    const Ref<Game> game = Game::getInstance();
    ASSERT_TRUE(beginARaidThatTheServerRefusesToRegister(player, defender));
    for (int frames = 0; frames < 30 * 60 * 10 && Game::gameMode() != GAME_MODE_END_OF_BATTLE; ++frames) frame();
    ASSERT_EQ(Game::gameMode(), GAME_MODE_END_OF_BATTLE);
    ASSERT_TRUE(game->m_Battle->isVictory());
    const auto results = refCast<EndBattleDialog>(DialogManager::getActive());
    ASSERT_TRUE(results) << "the victory panel in front";
    ASSERT_GE(xpBefore + results->gainedItems().m_XpGained, Player::calcXpForLevel(kMissionsLevel))
        << "the raid's experience reaches the mission's level: " << xpBefore << " and "
        << results->gainedItems().m_XpGained;
    EXPECT_EQ(Player::player->level(), levelBefore) << "the raid's level taken back";
    EXPECT_EQ(SkillPointManager::getStatus(kLevelMission), statusBefore) << "and the mission's completion";
    EXPECT_EQ(mission->m_ProgressStatus, statusBefore) << "as the missions screen shows it";
    EXPECT_TRUE(completionDialogsOf(kLevelMission).empty()) << "no completion dialog for it";
    EXPECT_EQ(levelUpDialogsAbove(levelBefore), 0) << "nor a level-up dialog";
    // The player closes the victory panel, and whatever the homeworld then shows.
    DialogManager::onAndroidBackButton();
    bool splashShown = false;
    for (const std::int64_t end = Clock::millis() + 3000; Clock::millis() < end;) {
        frame();
        splashShown = splashShown || levelUpSplashShown();
    }
    EXPECT_FALSE(splashShown) << "nor the level-up splash";
    savePicture("mission-taken-back-with-the-raid");
    dismissDialogs();
    runFor(10000);
    EXPECT_EQ(SkillPointManager::getStatus(kLevelMission), statusBefore) << "not collected";
    EXPECT_EQ(stargems(), stargemsBefore) << "its reward not paid";
    // Reached for real, the level completes the mission.
    Player::player->incXP(Player::player->calcXpForLevel(kMissionsLevel) - Player::player->getXp(), "test");
    EXPECT_EQ(SkillPointManager::getStatus(kLevelMission), SkillPointManager::kStatusComplete);
    EXPECT_EQ(completionDialogsOf(kLevelMission).size(), 1U) << "its completion dialog";
}

/// The player raids the defender in a start of the game that is killed once the battle has ended and its results are
/// granted. `batches` spoil the batch that carries the raid's registration and those after it, so that the kill comes
/// before the registration's answer, or after it and before any later batch (the save's mark among them) reached the
/// server. Gives the medals that the results brought.
int aRaidKilledAroundItsRegistration(EarnedOnce& test, std::int64_t defender,
                                     std::deque<FaultyTransport::Fault> batches) {
    const bool answered = batches.front() == FaultyTransport::kPass;
    return test.killedStart([defender, batches, answered] {
        EarnedOnce::giveSixBeastsOfLevel40();
        EarnedOnce::runFor(3000);
        const Ref<Game> game = Game::getInstance();
        EarnedOnce::spoil(batches, "io2Save", "initBattle").delayMillis = 600'000;
        if (!EarnedOnce::beginARaidOnAutomatic(defender)) return 0;
        int before = 0;
        for (int frames = 0; frames < 30 * 60 * 10 && Game::gameMode() != GAME_MODE_END_OF_BATTLE; ++frames) {
            before = Player::player->getMedals();
            EarnedOnce::frame();
        }
        EXPECT_TRUE(game->m_Battle && game->m_Battle->isVictory());
        // The answer lists the battle among the player's own.
        const int listed = Player::player->m_PlayerSaveData->m_OffensiveBattles[0];
        if (answered) {
            EXPECT_GT(listed, 0) << "the registration was answered while the battle ran";
        } else {
            EXPECT_EQ(listed, 0) << "the battle ended before the game knew its id";
        }
        EarnedOnce::runFor(2000);
        return Player::player->getMedals() - before;
    });
}

/// What a raid killed around its registration left, on the server and in the game after the next start.
struct RaidKilledUnregistered {
    int medalsBefore = 0;
    int won = 0;
    /// What losing the raid costs, the two sides holding the same medals.
    int risk = 0;
    std::int64_t battles = 0;
    bool settled = false;
    /// The notices that the next start showed of a raid never finished.
    int told = 0;
};

/// A defender of level 10 with one beast and 2,000 lunar in store, whose homeworld the player holds to raid; both hold
/// `medals` on the server, which the next start loads. The defender's id.
std::int64_t aDefenderHeldForTheNextStart(EarnedOnce& test, int medals) {
    const std::int64_t player = test.ownPlayer();
    const std::int64_t defender = test.addPlayer(
        "Defender",
        ValueMap{{"currency", 2000}, {"level", 10}, {"medals", medals}, {"party", ValueList{0, -1, -1, -1, -1, -1}}});
    test.onServer([&](server::Context& context) {
        context.saves.setFields(player, {}, ValueMap{{"medals", medals}});
        EarnedOnce::holdForARaid(context, defender, player);
    });
    return defender;
}

RaidKilledUnregistered aRaidKilledUnregistered(EarnedOnce& test, std::deque<FaultyTransport::Fault> batches) {
    constexpr int kMedals = 100;
    const std::int64_t player = test.ownPlayer();
    const std::int64_t defender = aDefenderHeldForTheNextStart(test, kMedals);
    RaidKilledUnregistered left{.medalsBefore = kMedals, .risk = medals::rankChange(kMedals, kMedals, false)};
    left.won = aRaidKilledAroundItsRegistration(test, defender, std::move(batches));
    EarnedOnce::runUntil(&Journey::playing);
    EarnedOnce::runFor(2000);
    left.told = unfinishedRaidNotices();
    EarnedOnce::dismissDialogs();
    EarnedOnce::runFor(20000);
    test.onServer([&](server::Context& context) {
        left.battles = context.db.value("SELECT COUNT(*) FROM raid_battles WHERE attacker_id = ?", player).asInt64();
        left.settled = context.db.value("SELECT COUNT(*) FROM raid_battles WHERE attacker_id = ? AND finalized", player)
                           .asInt64() > 0;
    });
    EXPECT_GT(left.won, 0) << "the results were granted before the kill";
    EXPECT_EQ(Player::player->getTotalPvpBattlesWon(), 0) << "the win did not outlive the kill";
    return left;
}

// The player wins a raid while its registration is held back on its way, and the game is killed before the answer
// comes: the server never saw the raid, and nothing of it remains, on the server or in the game.
TEST_F(EarnedOnce, ARaidKilledBeforeItsRegistrationLeftLeavesNothing) {
    Save::afterTutorial().prepare(*this);
    const RaidKilledUnregistered left = aRaidKilledUnregistered(*this, {FaultyTransport::kDelay});
    EXPECT_EQ(left.battles, 0) << "no battle registered";
    EXPECT_EQ(storedMedalsOf(ownPlayer()), left.medalsBefore) << "nothing lost";
    EXPECT_EQ(Player::player->getMedals(), left.medalsBefore);
    EXPECT_EQ(left.told, 0) << "nor told of as lost";
}

/// The server registered the raid, and the game was killed before any later batch reached it, the upload of the
/// save's mark of the raid among them. The server, which holds the battle, marked it in the save as it registered it,
/// so the next start counts the raid lost, as the server settles it, and says so: the loss that the server counts is
/// charged, and the results that the kill took are not kept.
void expectARaidKilledOnceItsRegistrationRanCountsLost(EarnedOnce& test, std::deque<FaultyTransport::Fault> batches) {
    Save::afterTutorial().prepare(test);
    const RaidKilledUnregistered left = aRaidKilledUnregistered(test, std::move(batches));
    EXPECT_EQ(left.battles, 1) << "the battle registered";
    EXPECT_TRUE(left.settled) << "and settled, as lost";
    EXPECT_EQ(test.storedMedalsOf(test.ownPlayer()), left.medalsBefore + left.risk) << "the loss charged, once";
    EXPECT_EQ(Player::player->getMedals(), left.medalsBefore + left.risk);
    EXPECT_EQ(left.told, 1) << "and told of";
}

// The registration ran and its answer never came.
TEST_F(EarnedOnce, ARaidKilledBeforeItsRegistrationsAnswerCameCountsLost) {
    expectARaidKilledOnceItsRegistrationRanCountsLost(*this, {FaultyTransport::kNoReply});
}

// The registration was answered, and the batch after it, which holds the game's own upload of the mark, never left.
TEST_F(EarnedOnce, ARaidKilledBeforeItsMarksUploadCountsLost) {
    expectARaidKilledOnceItsRegistrationRanCountsLost(*this, {FaultyTransport::kPass, FaultyTransport::kDelay});
}

// The player begins a raid whose registration reaches the server once the defender's homeworld is no longer held for
// the player, so that the server registers no battle, and the game is killed while the battle still runs, once the
// upload after the registration's answer has marked the raid under way in the stored save. The raid never counted:
// the next start charges nothing for it, tells of no raid lost, and clears the mark.
TEST_F(EarnedOnce, ARaidKilledAfterItsRegistrationWasAnsweredWithoutABattleCostsNothing) {
    EarnedOnce& test = *this;
    Save::afterTutorial().prepare(test);
    constexpr int kMedals = 100;
    const std::int64_t player = test.ownPlayer();
    const std::int64_t defender = aDefenderHeldForTheNextStart(test, kMedals);
    bool markedOnTheServer = false;
    test.killedStart([&test, player, defender] {
        EarnedOnce::giveSixBeastsOfLevel40();
        EarnedOnce::runFor(3000);
        FaultyTransport& transport = EarnedOnce::spoil({FaultyTransport::kPass});
        transport.beforeBatchWith = "initBattle";
        transport.beforeThatBatch = [&test, player, defender] {
            test.onServer([player, defender](server::Context& context) {
                context.db.run("DELETE FROM raid_views WHERE defender_id = ? AND attacker_id = ?", defender, player);
            });
        };
        if (!EarnedOnce::beginARaidOnAutomatic(defender)) return 0;
        EarnedOnce::runFor(3000);
        EXPECT_NE(Game::gameMode(), GAME_MODE_END_OF_BATTLE) << "killed while the battle runs";
        return 0;
    });
    test.onServer(
        [&](server::Context& context) { markedOnTheServer = context.saves.record(player)["pvpBattleOpen"].asBool(); });
    EXPECT_TRUE(markedOnTheServer) << "the kill left the raid marked in the stored save";
    EarnedOnce::runUntil(&Journey::playing);
    EarnedOnce::runFor(2000);
    const int told = unfinishedRaidNotices();
    EarnedOnce::dismissDialogs();
    EarnedOnce::runFor(20000);
    std::int64_t battles = -1;
    test.onServer([&](server::Context& context) {
        battles = context.db.value("SELECT COUNT(*) FROM raid_battles WHERE attacker_id = ?", player).asInt64();
        markedOnTheServer = context.saves.record(player)["pvpBattleOpen"].asBool();
    });
    EXPECT_EQ(battles, 0) << "no battle registered";
    EXPECT_EQ(test.storedMedalsOf(player), kMedals) << "nothing charged";
    EXPECT_EQ(Player::player->getMedals(), kMedals);
    EXPECT_EQ(told, 0) << "nor told of as lost";
    EXPECT_FALSE(markedOnTheServer) << "the mark cleared";
    EXPECT_EQ(Player::player->m_PlayerSaveData->getPvpMedalRisk(), 0);
}

// Another device of the player's begins a raid: the save on the server marks it under way, with the medals at risk.
// This game loads the save again meanwhile (the account was opened elsewhere) and leaves the raid to that device,
// which then stores its win: counted lost here as well, the loss would stay under the win's medals.
TEST_F(EarnedOnce, ARaidUnderWayOnTheOtherDeviceIsNotCountedLostByAReload) {
    const std::int64_t player = playerAfterTheTutorial();
    startAgain();
    settle();
    constexpr int kMedals = 24;
    constexpr int kRisk = -28;
    constexpr int kWon = 15;
    const auto storeFromTheRaidingDevice = [&](ValueMap fields) {
        logInElsewhere();
        callAs(
            player, saveFormat::kSave,
            {0, SaveDataManager::kVersion, ValueList{entryOf(*Player::player->m_PlayerSaveData, std::move(fields))}});
        runUntil([] { return NativeAlert::current() != nullptr; });
        ASSERT_TRUE(answerTheNotice());
    };
    storeFromTheRaidingDevice(ValueMap{{"medals", kMedals}, {"pvpMedalRisk", kRisk}, {"pvpBattleOpen", true}});
    EXPECT_EQ(Player::player->getMedals(), kMedals) << "the raid is not counted lost here";
    EXPECT_EQ(Player::player->m_UnfinishedRaidMedalsLost, -1) << "nor told of as lost";
    storeFromTheRaidingDevice(ValueMap{{"medals", kMedals + kWon}, {"pvpMedalRisk", 0}, {"pvpBattleOpen", false}});
    runFor(10000);
    EXPECT_EQ(storedMedalsOf(player), kMedals + kWon) << "on the server";
    EXPECT_EQ(Player::player->getMedals(), kMedals + kWon) << "in the game";
}

// This device's raid is under way when the other device, started meanwhile, reports the raid lost and stores the save
// with no raid marked (as a game of an older version does once it has counted the raid lost, its report naming the
// newest battle that the save lists); this device finds its session stale, loads the save again and leaves its battle.
// When the other device then begins a raid of its own, a reload here leaves that raid to it: this device fights none
// since its battle was left.
TEST_F(EarnedOnce, ARaidLeftByAReloadIsNotTakenForTheOtherDevicesNextRaid) {
    const std::int64_t player = playerAfterTheTutorial();
    const std::int64_t defender = addADefender(2000);
    startAgain();
    settle();
    onServer([&](server::Context& context) { EarnedOnce::holdForARaid(context, defender, player); });
    const Ref<Game> game = Game::getInstance();
    PvpManager::battlePlayer(defender);
    for (int frames = 0; frames < 30 * 60 && !game->m_Battle; ++frames) frame();
    ASSERT_TRUE(game->m_Battle) << "the raid begins";
    // The battle's start goes up.
    runFor(3000);
    constexpr int kMedals = 24;
    const auto storeFromTheOtherDevice = [&](ValueMap fields) {
        logInElsewhere();
        callAs(
            player, saveFormat::kSave,
            {0, SaveDataManager::kVersion, ValueList{entryOf(*Player::player->m_PlayerSaveData, std::move(fields))}});
        // This device's next call finds the session stale.
        TransactionManager::queue("getGiftsForPlayerId", [](const Value&) {}, player);
        runUntil([] { return NativeAlert::current() != nullptr; });
        ASSERT_TRUE(answerTheNotice());
    };
    callAs(player, "finalizeBattle",
           {ValueMap{{"defenderId", 0},
                     {"battleId", Player::player->m_PlayerSaveData->m_OffensiveBattles[0]},
                     {"starRating", 0},
                     {"lunarStolen", 0}}});
    storeFromTheOtherDevice(ValueMap{{"medals", kMedals}, {"pvpMedalRisk", 0}, {"pvpBattleOpen", false}});
    ASSERT_FALSE(game->m_Battle) << "the battle left";
    storeFromTheOtherDevice(ValueMap{{"pvpMedalRisk", -28},
                                     {"pvpBattleOpen", true},
                                     {"pvpBattleDevice", "the other device"},
                                     {"pvpBattleSts", TimeManager::getServerTime()}});
    runFor(5000);
    EXPECT_EQ(Player::player->getMedals(), kMedals) << "the other device's raid is not counted lost here";
    EXPECT_EQ(storedMedalsOf(player), kMedals) << "nor on the server";
}

}  // namespace
}  // namespace driftkin::test
