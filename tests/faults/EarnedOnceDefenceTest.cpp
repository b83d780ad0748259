// The earned-once rows of a raid settled as the defence, and of a raid's results taken back.

#include "faults/EarnedOnce.h"

namespace driftkin::test {
namespace {

/// A raid won on this device whose report the defender's game outran: the batch with the report is held back on a
/// failing line for longer than a raid lasts, no other raid on the defender meanwhile, and the defender's game then
/// settles the raid as a defence won, as it may once the report can no longer come. Gives the figures before the
/// results; the victory panel is still open, and the report still on its way.
struct RaidOutrunByTheDefence {
    std::int64_t defender = 0;
    std::int64_t battle = 0;
    int risk = 0;
    double jackedBefore = 0;
    int levelBefore = 0;
};

constexpr int kRaidersMedals = 100;
constexpr int kOutrunDefendersLunar = 2000;

/// With `briefly`, the batch is held back a few seconds only, on a line that stays up, and the raid's battle is dated
/// back on the server by the longest raid instead, so that the game plays on until the refusal comes. `onceStarted`
/// runs when the game has started, before the raid. `held` is how the batch is held back: `kRefuseCallLate` has the
/// server refuse the upload outright when it arrives, so that the results and their report wait for the next one.
RaidOutrunByTheDefence aRaidWonThatTheDefenceOutruns(EarnedOnce& test, int defendersBeasts = 0, bool briefly = false,
                                                     const std::function<void()>& onceStarted = {},
                                                     FaultyTransport::Fault held = FaultyTransport::kDelay) {
    RaidOutrunByTheDefence raid;
    const std::int64_t player = test.ownPlayer();
    test.onServer(
        [&](server::Context& context) { context.saves.setFields(player, {}, ValueMap{{"medals", kRaidersMedals}}); });
    raid.defender = test.aDefenderHeldForARaid(kOutrunDefendersLunar);
    if (defendersBeasts > 0) giveTheDefenderBeasts(test, raid.defender, defendersBeasts);
    if (onceStarted) onceStarted();
    test.onServer([&](server::Context& context) {
        context.saves.setFields(raid.defender, {}, ValueMap{{"medals", kRaidersMedals}});
    });
    const Ref<Game> game = Game::getInstance();
    EXPECT_EQ(Player::player->getMedals(), kRaidersMedals);
    raid.levelBefore = Player::player->level();
    if (!EarnedOnce::beginARaidOnAutomatic(raid.defender)) return raid;
    raid.risk = Player::player->m_PlayerSaveData->getPvpMedalRisk();
    EXPECT_LT(raid.risk, 0) << "the raid has medals at stake";
    EarnedOnce::runFor(3000);
    test.onServer([&](server::Context& context) {
        raid.battle = context.db.value("SELECT id FROM raid_battles WHERE attacker_id = ?", player).asInt64();
    });
    EXPECT_GT(raid.battle, 0) << "registered";
    constexpr std::int64_t kBriefDelayMillis = 5000;
    EarnedOnce::spoil({held}, "io2Save", "finalizeBattle").delayMillis =
        briefly ? kBriefDelayMillis : std::chrono::milliseconds(kLongestRaid).count();
    for (int frames = 0; frames < 30 * 60 * 10 && Game::gameMode() != GAME_MODE_END_OF_BATTLE; ++frames) {
        EarnedOnce::frame();
    }
    EXPECT_EQ(Game::gameMode(), GAME_MODE_END_OF_BATTLE);
    EXPECT_TRUE(game->m_Battle && game->m_Battle->isVictory());
    if (!game->m_Battle) return raid;
    EXPECT_GT(Player::player->getMedals(), kRaidersMedals) << "the results granted";
    raid.jackedBefore = lunarJackedInAll() - game->m_Battle->getLunarJacked(Battle::kSideEnemy);
    if (briefly) {
        test.onServer([&](server::Context& context) {
            context.db.run("UPDATE raid_battles SET battle_time = battle_time - ? WHERE id = ?",
                           raids::kLongestRaidSeconds, raid.battle);
        });
    } else {
        Clock::advance(std::chrono::milliseconds(kLongestRaid).count());
    }
    EXPECT_TRUE(test.callAs(raid.defender, "finalizeBattle",
                            {ValueMap{{"defenderId", raid.defender},
                                      {"battleId", raid.battle},
                                      {"starRating", 0},
                                      {"lunarStolen", 0}}})[1]
                    .asBool())
        << "the defender settles the raid as a defence won";
    return raid;
}

// The report that arrives after the defender's settlement is refused: the raid counts once, as that defence, so this
// device takes back what the results brought, charges the medals that a defeat costs and says why, rather than
// keeping a win that the server counts lost.
TEST_F(EarnedOnce, ARaidWonHereThatTheDefenderSettledFirstCountsOnceAsTheDefence) {
    Save::afterTutorial().prepare(*this);
    const auto notices = NoticesSeen::listen();
    const std::int64_t player = ownPlayer();
    const RaidOutrunByTheDefence raid = aRaidWonThatTheDefenceOutruns(*this);
    ASSERT_GT(raid.battle, 0);
    DialogManager::onAndroidBackButton();
    runFor(60000);
    reloadFromTheServer();
    EXPECT_EQ(settledStars(*this, raid.battle), std::optional<int>(0)) << "settled as the defence";
    EXPECT_EQ(storedLunarOf(raid.defender), kOutrunDefendersLunar) << "the defender keeps its lunar";
    EXPECT_EQ(storedMedalsOf(player), kRaidersMedals + raid.risk) << "counted lost: the risk, and no win";
    EXPECT_EQ(Player::player->getMedals(), storedMedalsOf(player)) << "in the game as on the server";
    EXPECT_EQ(lunarJackedInAll(), raid.jackedBefore) << "the lunar that the raid took, taken back";
    EXPECT_EQ(notices->takenBack("raid_results_settled_as_defence_info"), 1) << "the win taken back, and said";
}

// As the row before, with the game killed once the refusal has come and before the defeat's charge has gone up, so
// that the stored save still marks the raid under way beside the medals from before it. The other device's start then
// finds the mark of a raid that began longer ago than a raid lasts and counts it lost: the raid costs the defeat once,
// whichever device charges it.
void aRaidSettledAsADefenceKilledBeforeItsDefeatWentUp(EarnedOnce& test, int savesRiskOff, bool foundByItsOwnStart,
                                                       bool unfitResults = false);

TEST_F(EarnedOnce, ARaidSettledAsADefenceKilledBeforeItsDefeatWentUpIsChargedByTheOtherDevice) {
    Save::afterTutorial().prepare(*this);
    aRaidSettledAsADefenceKilledBeforeItsDefeatWentUp(*this, 0, false);
}

// As the row before, where the medals at risk that the save holds differ by a few from what the defeat costs by the
// battle's own medals. The start that finds the mark, of the other device or of the device that fought the raid,
// charges what the defence settled, and tells the player what became of the raid: its result came too late, not that
// it was never finished.
TEST_F(EarnedOnce, ARaidSettledAsADefenceKilledBeforeItsDefeatWentUpCostsTheDefenceAndIsToldSo) {
    Save::afterTutorial().prepare(*this);
    aRaidSettledAsADefenceKilledBeforeItsDefeatWentUp(*this, 3, false);
}

TEST_F(EarnedOnce, ARaidSettledAsADefenceKilledBeforeItsDefeatWentUpCostsTheDefenceAtItsOwnStart) {
    Save::afterTutorial().prepare(*this);
    aRaidSettledAsADefenceKilledBeforeItsDefeatWentUp(*this, 3, true);
}

// As the row before, the raid's results being refused as figures that its battle cannot have, which count as a
// defeat as well: the other device's start charges that defeat and tells the player that the result was not accepted.
TEST_F(EarnedOnce, ARaidWhoseResultsCountLostKilledBeforeItsDefeatWentUpCostsTheDefeatAndIsToldSo) {
    Save::afterTutorial().prepare(*this);
    aRaidSettledAsADefenceKilledBeforeItsDefeatWentUp(*this, 3, false, true);
}

/// The player wins a raid whose results the server cannot take (the defender's lunar gone meanwhile), so that it
/// counts as a defeat; nothing that the game writes once the refusal has come reaches the server. The medals at risk.
int aRaidWhoseResultsCountLostBeforeAKill(EarnedOnce& test) {
    const std::int64_t player = test.ownPlayer();
    const std::int64_t defender = test.aDefenderHeldForARaid(kOutrunDefendersLunar);
    test.onServer(
        [&](server::Context& context) { context.saves.setFields(defender, {}, ValueMap{{"medals", kRaidersMedals}}); });
    FaultyTransport& transport = EarnedOnce::spoil({FaultyTransport::kPass});
    transport.beforeBatchWith = saveFormat::kRaidReport;
    transport.beforeThatBatch = [&test, &transport, player, defender] {
        test.onServer([&](server::Context& context) {
            context.db.run("UPDATE raid_battles SET lunar_at_stake = 0 WHERE attacker_id = ?", player);
            context.saves.setFields(defender, {}, ValueMap{{"currency", 0}});
        });
        transport.faults = nothingReachesTheServer();
        transport.faults.push_front(FaultyTransport::kPass);
    };
    if (!EarnedOnce::beginARaidOnAutomatic(defender)) return 0;
    const int risk = Player::player->m_PlayerSaveData->getPvpMedalRisk();
    EarnedOnce::runUntil([risk] { return Player::player->getMedals() == kRaidersMedals + risk; });
    EarnedOnce::runFor(3000);
    return risk;
}

void aRaidSettledAsADefenceKilledBeforeItsDefeatWentUp(EarnedOnce& test, int savesRiskOff, bool foundByItsOwnStart,
                                                       bool unfitResults) {
    const std::int64_t player = test.ownPlayer();
    test.onServer(
        [&](server::Context& context) { context.saves.setFields(player, {}, ValueMap{{"medals", kRaidersMedals}}); });
    std::int64_t battle = 0;
    const int risk = test.killedStart([&test, &battle, unfitResults] {
        if (unfitResults) return aRaidWhoseResultsCountLostBeforeAKill(test);
        const RaidOutrunByTheDefence raid = aRaidWonThatTheDefenceOutruns(test, 0, true);
        battle = raid.battle;
        // Nothing that the game writes once the refusal has come reaches the server.
        dynamic_cast<FaultyTransport&>(HttpTransport::current()).faults = nothingReachesTheServer();
        EarnedOnce::runUntil([&raid] { return Player::player->getMedals() == kRaidersMedals + raid.risk; });
        EarnedOnce::runFor(3000);
        return raid.risk;
    });
    ASSERT_LT(risk, 0) << "the raid had medals at stake";
    bool marked = false;
    test.onServer([&](server::Context& context) {
        battle = context.db.value("SELECT id FROM raid_battles WHERE attacker_id = ?", player).asInt64();
        marked = context.saves.record(player)["pvpBattleOpen"].asBool();
    });
    EXPECT_TRUE(marked) << "the kill left the raid marked in the stored save";
    EXPECT_EQ(test.storedMedalsOf(player), kRaidersMedals) << "and its defeat uncharged";
    if (savesRiskOff != 0) {
        test.onServer([&](server::Context& context) {
            context.saves.setFields(player, {}, ValueMap{{"pvpMedalRisk", risk + savesRiskOff}});
        });
    }
    // The test's own start plays the other device, unless it is the raid's own.
    if (!foundByItsOwnStart) Files::writeText(Files::inStorage("raidDeviceMark"), "the other device");
    Clock::advance(std::chrono::milliseconds(kLongestRaid).count());
    const auto seen = NoticesSeen::listen();
    EarnedOnce::runUntil(&Journey::playing);
    EarnedOnce::runFor(20000);
    const char* title = "raid_lost_title";
    if (savesRiskOff != 0) {
        const std::string found = foundByItsOwnStart ? "its-own-start" : "the-other-start";
        pictureTheUnfinishedRaidNotice(
            fmt::format("raid-loss-{}-told-at-{}", unfitResults ? "of-unfit-results" : "settled-as-a-defence", found),
            title);
    }
    EarnedOnce::dismissDialogs();
    EarnedOnce::runFor(10000);
    EXPECT_EQ(settledStars(test, battle), std::optional<int>(0)) << "settled as lost";
    EXPECT_EQ(test.storedMedalsOf(player), kRaidersMedals + risk)
        << "the defeat charged, once, as the server settled it";
    EXPECT_FALSE(Player::player->m_PlayerSaveData->getPvpBattleOpen()) << "the raid no longer under way";
    EarnedOnce::reloadFromTheServer();
    EXPECT_EQ(Player::player->getMedals(), kRaidersMedals + risk) << "after the next start";
    EXPECT_TRUE(seen->titled("raid_unfinished_title").empty()) << "a raid that was finished is not told as unfinished";
    const std::vector<NoticesSeen::Seen> told = seen->titled(title);
    ASSERT_EQ(told.size(), 1U) << "told once what became of the raid";
    const char* said = unfitResults ? (foundByItsOwnStart ? "raid_lost_refused_as_lost_info"
                                                          : "raid_lost_elsewhere_refused_as_lost_info")
                                    : (foundByItsOwnStart ? "raid_lost_settled_as_defence_info"
                                                          : "raid_lost_elsewhere_settled_as_defence_info");
    EXPECT_EQ(told[0].text, LocalizationManager::msg(said, {std::to_string(-risk)}))
        << "which raid, why it counts lost, and what it cost";
}

// As the row before, killed once the batch with the defeat's charge has run and before its answer came. The player was
// told why the results went; the next start tells of no raid never finished.
TEST_F(EarnedOnce, ADefeatChargedAfterRefusedResultsKilledBeforeItsAnswerIsNotToldAsUnfinished) {
    const std::int64_t player = playerAfterTheTutorial();
    onServer(
        [&](server::Context& context) { context.saves.setFields(player, {}, ValueMap{{"medals", kRaidersMedals}}); });
    const int risk = killedStart([this] {
        const RaidOutrunByTheDefence raid = aRaidWonThatTheDefenceOutruns(*this, 0, true);
        std::deque<FaultyTransport::Fault> faults(10, FaultyTransport::kDropRequest);
        faults.push_front(FaultyTransport::kNoReply);
        dynamic_cast<FaultyTransport&>(HttpTransport::current()).faults = faults;
        EarnedOnce::runUntil([&raid] { return Player::player->getMedals() == kRaidersMedals + raid.risk; });
        EarnedOnce::runFor(3000);
        return raid.risk;
    });
    ASSERT_LT(risk, 0);
    EXPECT_EQ(storedMedalsOf(player), kRaidersMedals + risk) << "the charge stored before the kill";
    runUntil(&Journey::playing);
    runFor(5000);
    EXPECT_EQ(unfinishedRaidNotices(), 0) << "no raid told as never finished";
    EXPECT_EQ(storedMedalsOf(player), kRaidersMedals + risk) << "charged once";
}

// As the row before, with this game alive: its upload that charges the defeat is held back on a slow line while the
// other device, logged in meanwhile, finds the raid's mark and stores its own charge of the loss first. This game's
// charge is refused as counted and taken back, on top of the save that it loads again: the defeat costs its medals
// once, not once on each device.
TEST_F(EarnedOnce, ARaidSettledAsADefenceIsChargedOnceWhenTheOtherDeviceChargesItFirst) {
    const std::int64_t player = playerAfterTheTutorial();
    const RaidOutrunByTheDefence raid = aRaidWonThatTheDefenceOutruns(*this, 0, true);
    ASSERT_GT(raid.battle, 0);
    auto& transport = dynamic_cast<FaultyTransport&>(HttpTransport::current());
    transport.faults = {FaultyTransport::kDelay};
    transport.beforeBatchWith = saveFormat::kSave;
    bool chargedThere = false;
    transport.beforeThatBatch = [this, player, &raid, &chargedThere] {
        // The refusal has come, and this batch carries this game's charge of the defeat. The other device logs in,
        // finds the mark that the stored save still holds, and stores its own charge of the loss.
        EXPECT_EQ(Player::player->getMedals(), kRaidersMedals + raid.risk)
            << "the results taken back, the defeat charged";
        EarnedOnce::logInElsewhere();
        std::string mark;
        onServer([&](server::Context& context) {
            const Value stored = context.saves.record(player);
            mark = PvpManager::raidOfMark(stored["pvpBattleDevice"].asText(),
                                          static_cast<std::uint32_t>(stored["pvpBattleSts"].asNumber()));
        });
        const Ref<PlayerSaveData> save = Player::player->m_PlayerSaveData;
        const ValueMap entry{
            {saveFormat::kEntryPath, save->getFieldSpecification()},
            {saveFormat::kEntryPathHash, save->getFieldSpecificationHash()},
            {saveFormat::kEntryClassNameHash, save->getClassNameHash()},
            {saveFormat::kEntryType, saveFormat::kTypeUpdate},
            {saveFormat::kEntryData,
             ValueMap{{"medals", kRaidersMedals + raid.risk}, {"pvpMedalRisk", 0}, {"pvpBattleOpen", false}}}};
        const ValueMap loss{{"defenderId", 0}, {"battleId", raid.battle},     {"starRating", 0}, {"lunarStolen", 0},
                            {"raid", mark},    {"device", "the other device"}};
        callAs(player, saveFormat::kSave,
               {0, SaveDataManager::kVersion, ValueList{entry},
                listOf(listOf(saveFormat::kRaidReport, listOf(loss), "the other device's loss"))});
        chargedThere = storedMedalsOf(player) == kRaidersMedals + raid.risk;
    };
    runUntil([&transport] { return !transport.beforeThatBatch; });
    EXPECT_TRUE(chargedThere) << "the other device's charge stored";
    runUntil([] { return NativeAlert::current() != nullptr; });
    ASSERT_TRUE(answerTheNotice());
    runFor(20000);
    dismissDialogs();
    runFor(10000);
    EXPECT_EQ(storedMedalsOf(player), kRaidersMedals + raid.risk) << "the defeat charged once";
    EXPECT_EQ(Player::player->getMedals(), kRaidersMedals + raid.risk) << "in the game as on the server";
    reloadFromTheServer();
    EXPECT_EQ(Player::player->getMedals(), kRaidersMedals + raid.risk) << "after the next start";
}

// As the row before, with a defender whose beasts bring the level that completes a mission, and the player on the
// homeworld when the refusal comes: the take-back writes the save's records, and every figure that the homeworld
// shows of them (lunar, level, experience, medals, the missions badge) follows at once, as it would after any change.
TEST_F(EarnedOnce, TheHomeworldShowsARaidsResultsTakenBackAtOnce) {
    Save::afterTutorial().prepare(*this);
    constexpr int kLevelMission = 1;
    constexpr int kMissionsLevel = 4;
    const RaidOutrunByTheDefence raid = aRaidWonThatTheDefenceOutruns(*this, 3, true);
    ASSERT_GT(raid.battle, 0);
    ASSERT_LT(raid.levelBefore, kMissionsLevel);
    ASSERT_GE(Player::player->level(), kMissionsLevel) << "the raid's experience brings the mission's level";
    ASSERT_EQ(SkillPointManager::getStatus(kLevelMission), SkillPointManager::kStatusComplete);
    DialogManager::onAndroidBackButton();
    ASSERT_NE(Game::gameMode(), GAME_MODE_END_OF_BATTLE) << "on the homeworld";
    runFor(1000);
    const std::map<std::string, std::string> withTheResults = mainHudFigures();
    runUntil([] { return Player::player->getMedals() < kRaidersMedals; });
    ASSERT_EQ(Player::player->level(), raid.levelBefore) << "the level taken back";
    ASSERT_FALSE(NativeAlert::current()) << "the game plays on";
    // The frame after the answer draws what changed.
    frame();
    const std::map<std::string, std::string> shown = mainHudFigures();
    const std::map<std::string, std::string> redrawn = mainHudFiguresRedrawn();
    EXPECT_NE(withTheResults, redrawn) << "the take-back changed what the homeworld shows";
    EXPECT_EQ(shown, redrawn) << "every figure follows the save at once";
    savePicture("homeworld-after-a-raid-taken-back");
}

// As the row before: the defeat's charge goes up after the refusal, and the save that the server stores then holds the
// level and the experience from before the raid, as the game does, not those that the results brought.
TEST_F(EarnedOnce, ARaidsLevelTakenBackIsNotStoredWithTheDefeatsCharge) {
    const std::int64_t player = playerAfterTheTutorial();
    const RaidOutrunByTheDefence raid = aRaidWonThatTheDefenceOutruns(*this, 3, true);
    ASSERT_GT(raid.battle, 0);
    ASSERT_GT(Player::player->level(), raid.levelBefore) << "the raid's experience brings a level";
    DialogManager::onAndroidBackButton();
    runUntil([] { return Player::player->getMedals() < kRaidersMedals; });
    ASSERT_EQ(Player::player->level(), raid.levelBefore) << "the level taken back";
    runFor(SaveDataManager::kSaveInterval);
    settle();
    EXPECT_EQ(storedMedalsOf(player), kRaidersMedals + raid.risk) << "the defeat charged";
    EXPECT_EQ(storedLevelOf(player), raid.levelBefore) << "the level taken back, stored";
    int storedXp = 0;
    onServer([&](server::Context& context) { storedXp = context.saves.record(player)["xpTowardNextLevel"].asInt(); });
    EXPECT_EQ(storedXp, Player::player->getXpTowardNextLevel()) << "the experience as the game holds it";
}

// As the row before: the level that the raid's experience brought completed a mission and unlocked a store item. The
// take-back returns both to what the save holds, in the missions screen and the store as in the save, and both come
// again, once, when the player reaches the level again.
TEST_F(EarnedOnce, AMissionAndAStoreItemOfARaidsLevelTakenBackComeAgainWithTheLevel) {
    Save::afterTutorial().prepare(*this);
    constexpr int kLevelMission = 1;
    constexpr int kMissionsLevel = 4;
    // The dust collector, offered from level four.
    constexpr int kLevelFourItem = 47;
    const RaidOutrunByTheDefence raid = aRaidWonThatTheDefenceOutruns(*this, 3, true);
    ASSERT_GT(raid.battle, 0);
    ASSERT_LT(raid.levelBefore, kMissionsLevel);
    ASSERT_GE(Player::player->level(), kMissionsLevel) << "the raid's experience brings the mission's level";
    const Ref<SkillPointTag> mission = SkillPointManager::getSkillPoint(kLevelMission);
    const Ref<StoreItemVO> item = StoreManager::getItemById(kLevelFourItem);
    ASSERT_TRUE(mission && item);
    ASSERT_EQ(mission->m_ProgressStatus, SkillPointManager::kStatusComplete);
    ASSERT_EQ(item->m_ProgressStatus, StoreManager::kStatusUnlockedButUnseen);
    DialogManager::onAndroidBackButton();
    runUntil([] { return Player::player->getMedals() < kRaidersMedals; });
    ASSERT_EQ(Player::player->level(), raid.levelBefore) << "the level taken back";
    EXPECT_TRUE(SkillPointManager::isInProgress(kLevelMission)) << "in the save";
    EXPECT_EQ(mission->m_ProgressStatus, SkillPointManager::getStatus(kLevelMission)) << "on the missions screen";
    EXPECT_TRUE(completionDialogsOf(kLevelMission).empty()) << "its completion closed uncollected";
    EXPECT_EQ(StoreManager::getStatus(kLevelFourItem), StoreManager::kStatusLocked) << "in the save";
    EXPECT_EQ(item->m_ProgressStatus, StoreManager::kStatusLocked) << "in the store";
    frame();
    savePicture("homeworld-after-a-raids-level-taken-back");

    while (Player::player->level() < kMissionsLevel) {
        Player::player->incXP(Player::player->getXPToGoBeforeLevelingUp(), "test");
    }
    runFor(1000);
    EXPECT_EQ(mission->m_ProgressStatus, SkillPointManager::kStatusComplete) << "the level completes it again";
    EXPECT_EQ(completionDialogsOf(kLevelMission).size(), 1U) << "and says so once";
    EXPECT_EQ(item->m_ProgressStatus, StoreManager::kStatusUnlockedButUnseen) << "the level unlocks it again";
}

// As the row before, for a player at level four whom the raid brings level five and its offer, which the player has
// paid for: the game hears of the purchase while the results' upload waits, and grants it into the offer's record that
// the level made. The server refuses the results as a defence, and the level and the offer go; the purchase is the
// player's own, so its record stays, the offer does not come again as unbought with level five, and the stargems that
// it brought stay, on the server as in the game.
TEST_F(EarnedOnce, ALevelFiveOfferBoughtWhileARaidsResultsWaitStaysBoughtWhenTheyAreTakenBack) {
    Save::afterTutorial().prepare(*this);
    constexpr int kLevelFive = 5;
    constexpr int offer = PromotionManager::kLevelFivePromotionId;
    const std::int64_t own = ownPlayer();
    onServer([&](server::Context& context) { context.saves.setFields(own, {}, ValueMap{{"level", kLevelFive - 1}}); });
    // A point of experience short of the level.
    const auto nearlyThere = [] { Player::player->incXP(Player::player->getXPToGoBeforeLevelingUp() - 1, "test"); };
    const RaidOutrunByTheDefence raid = aRaidWonThatTheDefenceOutruns(*this, 3, true, nearlyThere);
    ASSERT_GT(raid.battle, 0);
    ASSERT_EQ(raid.levelBefore, kLevelFive - 1);
    Player& player = *Player::player;
    ASSERT_GE(player.level(), kLevelFive) << "the raid's experience brings level five";
    ASSERT_TRUE(player.getPromotionSaveData(offer)) << "offered as level five came";
    const int stargemsBefore = stargems();
    // The player buys the offer, and the list of purchases that the game then asks for comes, as the server answers
    // it, while the results wait.
    rewards::payForAnItem(*this, own, "GPA.LEVELFIVE", offer, "starter_bundle");
    Player::getPurchasesCallback(callAs(own, "getPurchases"));
    ASSERT_GT(player.getMedals(), kRaidersMedals) << "before the refusal";
    const Ref<PromotionSaveData> bought = player.getPromotionSaveData(offer);
    ASSERT_TRUE(bought && bought->getPurchased()) << "bought";
    const int paidStargems = stargems() - stargemsBefore;
    ASSERT_GT(paidStargems, 0);
    DialogManager::onAndroidBackButton();
    runUntil([] { return Player::player->getMedals() < kRaidersMedals; });
    ASSERT_EQ(player.level(), kLevelFive - 1) << "the level taken back";
    const Ref<PromotionSaveData> record = player.getPromotionSaveData(offer);
    EXPECT_TRUE(record && record->getPurchased()) << "the purchase's record stays";
    runFor(SaveDataManager::kSaveInterval);
    settle();
    EXPECT_EQ(rewards::purchasesWaiting(*this, own), 0) << "the purchase counted granted";
    EXPECT_EQ(storedStargemsOf(own), stargems()) << "the paid stargems stored";
    EXPECT_EQ(stargems(), stargemsBefore + paidStargems) << "and kept in the game";

    dismissDialogs();
    // Past the day that the purchase holds the offer back.
    Clock::advance(std::chrono::milliseconds(std::chrono::hours(25)).count());
    runFor(2000);
    while (player.level() < kLevelFive) player.incXP(player.getXPToGoBeforeLevelingUp(), "test");
    runFor(2000);
    const auto openOffers = std::ranges::count_if(DialogManager::queuedDialogs(), [](const Ref<Dialog>& dialog) {
        const auto shown = refCast<PromotionDialog>(dialog);
        const auto isTheOffer = [](const Ref<StoreItemVO>& item) { return item && item->id == offer; };
        return shown && !shown->isClosed() && (isTheOffer(shown->offerA()) || isTheOffer(shown->offerB()));
    });
    EXPECT_EQ(openOffers, 0) << "level five, reached again, offers nothing bought";
    EXPECT_TRUE(player.getPromotionSaveData(offer) && player.getPromotionSaveData(offer)->getPurchased());
}

// As the row before, for a player at level four, referred by a friend, whom the raid brings level five: the referred
// tier's gift and notice; and a store item whose other condition the player met before the raid (lunar once reached).
// The take-back closes the tier's notice with its gift, and leaves the item waiting for the level alone; the level,
// reached again, brings the tier once and unlocks the item though the lunar was spent before the take-back.
TEST_F(EarnedOnce, ARaidsLevelTakenBackKeepsWhatThePlayerMetAndClosesItsReferralNotice) {
    Save::afterTutorial().prepare(*this);
    constexpr int kLevelFive = 5;
    constexpr int kLevelFiveItem = 403;
    constexpr int kLunarOnceReached = 1000;
    const std::int64_t referrer = addPlayer("Ann");
    const std::int64_t own = ownPlayer();
    onServer([&](server::Context& context) {
        context.saves.setFields(
            own, {},
            ValueMap{{"level", kLevelFive - 1}, {"referringPlayerId", referrer}, {"currency", kLunarOnceReached}});
    });
    Ref<StoreItemVO> item;
    auto lunar = make<GameConditionVO>();
    lunar->m_Type = EventManager::kConditionHasLunar;
    lunar->m_Count = kLunarOnceReached;
    lunar->m_ComparisonFunction = GameConditionVO::kCompareProgress;
    const auto withTheLunarCondition = [&item, &lunar] {
        item = StoreManager::getItemById(kLevelFiveItem);
        if (!item) return;
        item->m_Conditions.insert(item->m_Conditions.begin(), lunar);
        StoreManager::updateStoreItems(*Player::player);
    };
    const RaidOutrunByTheDefence raid = aRaidWonThatTheDefenceOutruns(*this, 6, true, withTheLunarCondition);
    ASSERT_TRUE(item);
    ASSERT_GT(raid.battle, 0);
    ASSERT_EQ(raid.levelBefore, kLevelFive - 1);
    Player& player = *Player::player;
    ASSERT_GE(player.level(), kLevelFive) << "the raid's experience brings level five";
    ASSERT_TRUE(lunar->m_Status && lunar->m_Status->complete) << "reached before the raid";
    ASSERT_EQ(item->m_ProgressStatus, StoreManager::kStatusUnlockedButUnseen);
    const auto referredGifts = [&player] {
        const auto& gifts = player.m_PlayerSaveData->m_RewardGifts;
        return std::ranges::count_if(gifts.values(),
                                     [](const auto& gift) { return gift->getGiftSource() == kGiftSourceReferred; });
    };
    const auto tierNotices = [] {
        return std::ranges::count_if(DialogManager::queuedDialogs(), [](const Ref<Dialog>& dialog) {
            const auto info = refCast<InfoDialog>(dialog);
            return info && !info->isClosed() &&
                   info->infoText() == LocalizationManager::msg("referral_referred_reward", {kLevelFive});
        });
    };
    ASSERT_EQ(referredGifts(), 1);
    ASSERT_EQ(tierNotices(), 1);
    // The player spends the lunar while the results wait; reached once, it still counts.
    player.setCurrency(0);
    DialogManager::onAndroidBackButton();
    runUntil([] { return Player::player->getMedals() < kRaidersMedals; });
    ASSERT_EQ(player.level(), kLevelFive - 1) << "the level taken back";
    EXPECT_EQ(referredGifts(), 0) << "the tier's gift went with the level";
    EXPECT_EQ(tierNotices(), 0) << "and so did its notice";
    EXPECT_EQ(item->m_ProgressStatus, StoreManager::kStatusLocked);

    while (player.level() < kLevelFive) player.incXP(player.getXPToGoBeforeLevelingUp(), "test");
    runFor(1000);
    EXPECT_EQ(item->m_ProgressStatus, StoreManager::kStatusUnlockedButUnseen)
        << "the lunar reached before still counts";
    EXPECT_EQ(referredGifts(), 1) << "the tier, once";
    EXPECT_EQ(tierNotices(), 1);
}

/// The level whose instructions tell the player how to refer a friend, as the game's tuning has it.
constexpr int kReferralLevel = 9;

/// The referral instructions that the game shows, with the player's code, and have not closed.
long referralInstructionsShown() {
    const std::string instructions =
        LocalizationManager::msg("referral_instructions", {ReferralManager::getFormattedReferralCode()});
    return std::ranges::count_if(DialogManager::queuedDialogs(), [&instructions](const Ref<Dialog>& dialog) {
        const auto info = refCast<InfoDialog>(dialog);
        return info && !info->isClosed() && info->infoText() == instructions;
    });
}

// As the row before, for a player one point of experience short of the referral level: the raid brings it, and the
// player reads its instructions on the homeworld while the results wait. The server refuses them as a defence, the
// level goes, and the game is closed. At the next start the player reaches the level again, and the instructions,
// read, are not shown again.
TEST_F(EarnedOnce, ReferralInstructionsReadAtARaidsLevelTakenBackAreNotShownAgainAfterARestart) {
    const std::int64_t own = playerAfterTheTutorial();
    onServer([&](server::Context& context) {
        context.saves.setFields(own, {}, ValueMap{{"level", kReferralLevel - 1}, {"medals", kRaidersMedals}});
    });
    const int read = killedStart([this] {
        EXPECT_EQ(toInt(Macro::getVal("referralTutorialLevel")), kReferralLevel);
        Player& player = *Player::player;
        player.incXP(player.getXPToGoBeforeLevelingUp() - 1, "test");
        runFor(SaveDataManager::kSaveInterval);
        settle();
        const RaidOutrunByTheDefence raid = aRaidWonThatTheDefenceOutruns(*this, 3, true);
        EXPECT_EQ(raid.levelBefore, kReferralLevel - 1);
        EXPECT_EQ(Player::player->level(), kReferralLevel) << "the raid's experience brings the referral level";
        // Home from the raid, the player closes what the homeworld shows, the instructions among them.
        bool seen = false;
        DialogManager::onAndroidBackButton();
        for (int tries = 0; tries < 20 && !seen; ++tries) {
            frame();
            const auto front = refCast<InfoDialog>(DialogManager::getActive());
            seen = front &&
                   front->infoText() ==
                       LocalizationManager::msg("referral_instructions", {ReferralManager::getFormattedReferralCode()});
            DialogManager::onAndroidBackButton();
        }
        frame();
        EXPECT_GT(Player::player->getMedals(), kRaidersMedals) << "read while the results waited";
        runUntil([] { return Player::player->getMedals() < kRaidersMedals; });
        EXPECT_EQ(Player::player->level(), kReferralLevel - 1) << "the level taken back";
        runFor(3000);
        return seen ? 1 : 0;
    });
    ASSERT_EQ(read, 1) << "the player read the instructions";
    EXPECT_EQ(storedLevelOf(own), kReferralLevel - 1);
    // What the start shows stays open, so that nothing closes the instructions unseen.
    runUntil(&Journey::playing);
    runFor(2000);
    Player& player = *Player::player;
    if (player.level() < kReferralLevel) player.incXP(player.getXPToGoBeforeLevelingUp(), "test");
    ASSERT_EQ(player.level(), kReferralLevel);
    settle();
    runFor(1000);
    EXPECT_EQ(referralInstructionsShown(), 0) << "read before the restart, not shown again";
}

// As the row before, with the results taken back while the victory panel is still open, and the account then opened
// elsewhere: the reload that follows closes every dialog, the notice that waited for the homeworld among them, and
// the player, who saw the win, must still be told on the homeworld why it is gone.
TEST_F(EarnedOnce, ARaidsResultsTakenBackBeforeAReloadAreStillSaidOnTheHomeworld) {
    Save::afterTutorial().prepare(*this);
    const auto notices = NoticesSeen::listen();
    const std::int64_t player = ownPlayer();
    const RaidOutrunByTheDefence raid = aRaidWonThatTheDefenceOutruns(*this);
    ASSERT_GT(raid.battle, 0);
    runUntil([] { return Player::player->getMedals() < kRaidersMedals; });
    ASSERT_EQ(Game::gameMode(), GAME_MODE_END_OF_BATTLE) << "taken back behind the victory panel";
    logInElsewhere();
    // The next upload finds the session stale.
    touchTheSave();
    runUntil([] { return NativeAlert::current() != nullptr; });
    // The player answers the notice; the reload waits for the failing line that still holds a call.
    for (int tries = 0; tries < 30 && !playingAs(player); ++tries) {
        if (const Ref<NativeAlert> alert = NativeAlert::current()) alert->press(0);
        runFor(5000);
    }
    ASSERT_TRUE(playingAs(player));
    runFor(3000);
    EXPECT_EQ(storedMedalsOf(player), kRaidersMedals + raid.risk) << "counted lost: the risk, and no win";
    EXPECT_EQ(Player::player->getMedals(), storedMedalsOf(player)) << "in the game as on the server";
    EXPECT_EQ(notices->takenBack("raid_results_settled_as_defence_info"), 1) << "the player is told, once";
}

// A raid won whose report the defender's game outran: the server refuses it as a defence, and the game takes back
// what the results brought and charges the defeat. The results went up with the report, so the take-back goes up at
// once; killed a moment after the answer, well before the next timed upload, the save holds the defeat alone.
TEST_F(EarnedOnce, ARaidsResultsTakenBackGoUpAtOnce) {
    Save::afterTutorial().prepare(*this);
    static constexpr int kMedals = 100;
    const std::int64_t player = ownPlayer();
    const std::int64_t defender = aDefenderHeldForARaidWith(player, 2000, kMedals, kMedals);
    const int left = killedStart([this, defender] {
        EarnedOnce::giveSixBeastsOfLevel40();
        EarnedOnce::runFor(3000);
        const Ref<Game> game = Game::getInstance();
        if (!EarnedOnce::beginARaidOnAutomatic(defender)) return kMedals;
        EarnedOnce::runFor(3000);
        const int battle = game->m_BattleId;
        EarnedOnce::spoil({FaultyTransport::kDelay}, "io2Save", "finalizeBattle").delayMillis =
            std::chrono::milliseconds(kLongestRaid).count();
        for (int frames = 0; frames < 30 * 60 * 10 && Game::gameMode() != GAME_MODE_END_OF_BATTLE; ++frames) {
            EarnedOnce::frame();
        }
        EXPECT_TRUE(game->m_Battle && game->m_Battle->isVictory());
        EXPECT_GT(Player::player->getMedals(), kMedals) << "the results granted";
        // The next timed upload comes only after the kill.
        SaveDataManager::setNoSaveTimeInSecs(2 * std::chrono::seconds(kLongestRaid).count());
        Clock::advance(std::chrono::milliseconds(kLongestRaid).count());
        EXPECT_TRUE(
            callAs(defender, "finalizeBattle",
                   {ValueMap{{"defenderId", defender}, {"battleId", battle}, {"starRating", 0}, {"lunarStolen", 0}}})[1]
                .asBool())
            << "the defender settles the raid as a defence won";
        EarnedOnce::runUntil([] { return Player::player->getMedals() < kMedals; });
        EarnedOnce::runFor(1000);
        return Player::player->getMedals();
    });
    ASSERT_LT(left, kMedals) << "the results taken back and the defeat charged before the kill";
    EXPECT_EQ(storedMedalsOf(player), left) << "stored before the kill";
    startAgain();
    runFor(20000);
    EXPECT_EQ(storedMedalsOf(player), left) << "the defeat once, and no win";
    EXPECT_EQ(Player::player->getMedals(), left) << "in the game after the next start";
    EXPECT_EQ(Player::player->getTotalPvpBattlesWon(), 0) << "no win";
    std::int64_t battle = 0;
    onServer([&](server::Context& context) {
        battle = context.db.value("SELECT id FROM raid_battles WHERE attacker_id = ?", player).asInt64();
    });
    EXPECT_EQ(settledStars(*this, battle), std::optional<int>(0)) << "settled as the defence";
}

// A raid won here is refused as a defence that the defender's game settled first; the player closes the victory panel
// and reads on the homeworld why the win was taken back, and the game is killed before the defeat's charge has gone
// up, so that the stored save still marks the raid. The raid's own start then charges the defeat, once, and tells
// nothing more: the player read what became of the raid.
TEST_F(EarnedOnce, ARaidSettledAsADefenceWhoseNoticeWasReadBeforeAKillIsNotToldAgainAtItsOwnStart) {
    const std::int64_t player = playerAfterTheTutorial();
    onServer(
        [&](server::Context& context) { context.saves.setFields(player, {}, ValueMap{{"medals", kRaidersMedals}}); });
    const int risk = killedStart([this] {
        const auto notices = NoticesSeen::listen();
        const RaidOutrunByTheDefence raid = aRaidWonThatTheDefenceOutruns(*this, 0, true);
        dynamic_cast<FaultyTransport&>(HttpTransport::current()).faults = nothingReachesTheServer();
        EarnedOnce::runUntil([&raid] { return Player::player->getMedals() == kRaidersMedals + raid.risk; });
        DialogManager::onAndroidBackButton();
        EarnedOnce::runFor(3000);
        EXPECT_EQ(notices->takenBack("raid_results_settled_as_defence_info"), 1) << "read on the homeworld";
        EarnedOnce::dismissDialogs();
        EarnedOnce::runFor(3000);
        return raid.risk;
    });
    ASSERT_LT(risk, 0);
    EXPECT_EQ(storedMedalsOf(player), kRaidersMedals) << "the defeat uncharged when the game was killed";
    Clock::advance(std::chrono::milliseconds(kLongestRaid).count());
    const auto seen = NoticesSeen::listen();
    runUntil(&Journey::playing);
    runFor(20000);
    dismissDialogs();
    runFor(10000);
    EXPECT_EQ(storedMedalsOf(player), kRaidersMedals + risk) << "the defeat charged once";
    EXPECT_EQ(Player::player->getMedals(), kRaidersMedals + risk);
    EXPECT_TRUE(seen->titled("raid_lost_title").empty()) << "not told again what the player read";
    EXPECT_EQ(seen->takenBack("raid_results_settled_as_defence_info"), 0);
    reloadAndLookAround();
    EXPECT_TRUE(seen->titled("raid_lost_title").empty() && seen->titled("raid_results_taken_back_title").empty())
        << "nor after a reload";
}

// A raid won here whose upload with the results is refused outright on its way, while the defender's game settles the
// raid as a defence won; the player finds lunar and closes the window on the victory panel, so that the results, their
// report and the find leave in the closing game's last batch, which the server refuses as the defence. Hearing so,
// the closing game takes the results back and charges the defeat, in uploads queued as that answer came, and ends
// only once they are answered: the find is stored, the defeat charged once, and the next start charges nothing more.
TEST_F(EarnedOnce, ARaidsResultsRefusedAsADefenceInTheClosingBatchAreTakenBackBeforeTheGameEnds) {
    Save::afterTutorial().prepare(*this);
    constexpr int kFound = 7;
    const std::int64_t player = ownPlayer();
    onServer(
        [&](server::Context& context) { context.saves.setFields(player, {}, ValueMap{{"medals", kRaidersMedals}}); });
    const std::string answer = playEarlierStart([this] {
        runUntil(&Journey::playing);
        runFor(2000);
        dismissDialogs();
        const int refusedBefore = SaveDataManager::refusedUploads();
        int lunarBefore = 0;
        const RaidOutrunByTheDefence raid = aRaidWonThatTheDefenceOutruns(
            *this, 0, true, [&lunarBefore] { lunarBefore = EarnedOnce::lunar(); }, FaultyTransport::kRefuseCallLate);
        runUntil([refusedBefore] { return SaveDataManager::refusedUploads() > refusedBefore; });
        EXPECT_GT(Player::player->getMedals(), kRaidersMedals) << "the results still granted";
        // The results wait for the next upload, which the close sends.
        SaveDataManager::setNoSaveTimeInSecs(600);
        EXPECT_GT(EarnedOnce::lunar(), lunarBefore) << "with the lunar that the raid took";
        addLunar(kFound);
        closeTheWindow();
        EXPECT_THAT(takeProblems(), testing::Contains(testing::HasSubstr("io2Save was refused")));
        EXPECT_EQ(Player::player->getMedals(), kRaidersMedals + raid.risk)
            << "the results taken back, the defeat charged";
        EXPECT_EQ(EarnedOnce::lunar(), lunarBefore + kFound) << "the find kept";
        return fmt::format("{} {}", EarnedOnce::lunar(), raid.risk);
    });
    int lunar = 0;
    int risk = 0;
    ASSERT_EQ(std::sscanf(answer.c_str(), "%d %d", &lunar, &risk), 2);
    ASSERT_LT(risk, 0);
    int charged = -1;
    onServer([&](server::Context& context) {
        const Value row = context.db.value("SELECT charged FROM raid_losses WHERE attacker_id = ?", player);
        if (!row.isNull()) charged = row.asInt();
    });
    EXPECT_EQ(storedLunarOf(player), lunar) << "the find stored, and not the results, before the game ended";
    EXPECT_EQ(storedMedalsOf(player), kRaidersMedals + risk) << "the defeat charged once";
    EXPECT_EQ(charged, 1) << "the loss charged";
    startAgain();
    runFor(10000);
    dismissDialogs();
    EXPECT_EQ(storedMedalsOf(player), kRaidersMedals + risk) << "and not again at the next start";
    EXPECT_EQ(Player::player->getMedals(), kRaidersMedals + risk);
}

}  // namespace

}  // namespace driftkin::test
