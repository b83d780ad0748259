// The earned-once rows of a raid counted lost, here or on the other device, and the notices that tell of the loss.

#include "faults/EarnedOnce.h"

namespace driftkin::test {
namespace {

/// A raid that another device of the player's began, registered with the server, and the save as that device's
/// start of the battle left it: the medals at risk, the battle marked under way by that device since `startedAt`, and
/// listed as the player's newest. Gives the battle.
std::int64_t raidBegunOnTheOtherDevice(EarnedOnce& test, std::int64_t player, int medals, int risk,
                                       std::int64_t startedAgo) {
    const std::int64_t defender = test.addPlayer("Defender", ValueMap{{"currency", 2000}, {"level", 10}});
    const std::int64_t battle = rewards::startRaid(test, player, defender);
    test.onServer([&](server::Context& context) {
        ValueList offensive(32, Value(0));
        offensive[0] = battle;
        context.saves.setFields(player, {},
                                ValueMap{{"medals", medals},
                                         {"pvpMedalRisk", risk},
                                         {"pvpBattleOpen", true},
                                         {"pvpBattleDevice", "the other device"},
                                         {"pvpBattleSts", context.now - startedAgo},
                                         {"offensiveBattles", std::move(offensive)}});
    });
    return battle;
}

/// How the other device's raid goes in `aRaidKilledHereWhileTheOtherDeviceRaids`.
enum class OtherDevicesRaid { kWon, kLost, kKilled, kWonAroundThisStart };

/// The root record's entry in an upload of another device's, with those fields, as the stored save names the record.
ValueMap storedRootEntry(EarnedOnce& test, std::int64_t player, Value fields) {
    ValueMap entry;
    test.onServer([&](server::Context& context) {
        const Value row = context.db.row("SELECT path_hash, class_hash FROM save_rows WHERE player_id = ? AND path = ?",
                                         player, std::to_string(player));
        entry = ValueMap{{saveFormat::kEntryPath, std::to_string(player)},
                         {saveFormat::kEntryPathHash, std::stoul(row["path_hash"].asText())},
                         {saveFormat::kEntryType, saveFormat::kTypeUpdate},
                         {saveFormat::kEntryData, std::move(fields)}};
        if (!row["class_hash"].isNull()) entry.set(saveFormat::kEntryClassNameHash, row["class_hash"]);
    });
    return entry;
}

/// The raids of the player's that the server registered and that nothing counts on the player's side (neither results
/// nor a loss) and that the stored save does not mark either: no start will ever count them.
std::int64_t raidsThatNothingCounts(EarnedOnce& test, std::int64_t player) {
    std::int64_t count = 0;
    test.onServer([&](server::Context& context) {
        const Value root = context.saves.record(player);
        const std::string marked =
            root["pvpBattleOpen"].asBool()
                ? PvpManager::raidOfMark(root["pvpBattleDevice"].asText(), root["pvpBattleSts"].asUint())
                : std::string();
        count = context.db
                    .value(R"(
            SELECT COUNT(*) FROM raid_battles
            WHERE attacker_id = ? AND battle_type IN (1, 2) AND attacker_counted = 0 AND raid != ?
              AND raid NOT IN (SELECT raid FROM raid_losses WHERE attacker_id = ?))",
                           player, marked, player)
                    .asInt64();
    });
    return count;
}

/// The defender's homeworld held for the player to raid.
void holdForThePlayer(EarnedOnce& test, std::int64_t player, std::int64_t held) {
    test.onServer([&](server::Context& context) { EarnedOnce::holdForARaid(context, held, player); });
}

/// A raid of this device's killed in its battle, and the defender of the other device's raid to come.
struct RaidKilledHere {
    std::int64_t othersDefender = 0;
    std::int64_t battle = 0;
    int risk = 0;
};

/// The player holds `medals`; this device raids a defender and is killed in the battle, once the registration and the
/// save's mark have gone up.
RaidKilledHere aRaidKilledHere(EarnedOnce& test, int medals) {
    const std::int64_t player = test.ownPlayer();
    const ValueMap homeworld{
        {"currency", 2000}, {"level", 10}, {"medals", medals}, {"party", ValueList{0, -1, -1, -1, -1, -1}}};
    const std::int64_t defender = test.addPlayer("Defender", homeworld);
    RaidKilledHere killed{.othersDefender = test.addPlayer("Other defender", homeworld)};
    test.onServer([&](server::Context& context) { context.saves.setFields(player, {}, ValueMap{{"medals", medals}}); });
    holdForThePlayer(test, player, defender);
    test.killedStart([defender] {
        EarnedOnce::giveSixBeastsOfLevel40();
        EarnedOnce::runFor(3000);
        if (!EarnedOnce::beginARaidOnAutomatic(defender)) return 0;
        // The registration and the save's mark go up; the battle runs on until the kill.
        EarnedOnce::runFor(3000);
        return 1;
    });
    test.onServer([&](server::Context& context) {
        killed.battle = context.db.value("SELECT id FROM raid_battles WHERE attacker_id = ?", player).asInt64();
        killed.risk = context.saves.record(player)["pvpMedalRisk"].asInt();
    });
    return killed;
}

/// This device is killed in the middle of its raid, which the server registered and the stored save marks. Before it
/// starts again, the other device raids another defender, as its game does: it registers its raid by its mark, uploads
/// the mark, and its battle ends as `goes` says, its results and report inside the upload that clears the mark when the
/// server registered the raid, and taken back, the mark cleared alone, when the server refused it; killed, it sends
/// nothing more. Around this device's start, the other device's raid is under way. However the two fall, this
/// device's raid costs its risk once, as the server settles it, and the server holds no raid of the player's that
/// nothing counts.
void aRaidKilledHereWhileTheOtherDeviceRaids(EarnedOnce& test, OtherDevicesRaid goes) {
    constexpr int kMedals = 100;
    constexpr int kOthersWin = 11;
    const std::int64_t player = test.ownPlayer();
    const RaidKilledHere killed = aRaidKilledHere(test, kMedals);
    const std::int64_t othersDefender = killed.othersDefender;
    const std::int64_t battle = killed.battle;
    const int risk = killed.risk;
    ASSERT_GT(battle, 0) << "this device's raid registered";
    ASSERT_LT(risk, 0) << "and marked with its risk";

    // The other device raids.
    holdForThePlayer(test, player, othersDefender);
    std::uint32_t startedAt = 0;
    test.onServer([&](server::Context& context) { startedAt = static_cast<std::uint32_t>(context.now); });
    const std::string othersRaid = PvpManager::raidOfMark("the other device", startedAt);
    const std::int64_t othersBattle =
        test.callAs(player, "initBattle",
                    {ValueMap{{"attackerId", player}, {"defenderId", othersDefender}, {"raid", othersRaid}}})[1]
            .asInt64();
    test.callAs(player, saveFormat::kSave,
                {0, SaveDataManager::kVersion,
                 ValueList{storedRootEntry(test, player,
                                           ValueMap{{"pvpBattleOpen", true},
                                                    {"pvpBattleDevice", "the other device"},
                                                    {"pvpBattleSts", startedAt},
                                                    {"pvpBattleId", othersBattle > 0 ? othersBattle : -1},
                                                    {"pvpMedalRisk", medals::rankChange(kMedals, kMedals, false)}})}});
    if (goes == OtherDevicesRaid::kWonAroundThisStart) test.startAgain();
    if (goes != OtherDevicesRaid::kKilled) {
        // What the raid brought stays only with a battle that the server registered for it.
        const bool won = goes != OtherDevicesRaid::kLost;
        const int change = othersBattle <= 0 ? 0 : won ? kOthersWin : medals::rankChange(kMedals, kMedals, false);
        if (goes == OtherDevicesRaid::kWonAroundThisStart) EarnedOnce::logInElsewhere();
        ValueList calls;
        if (othersBattle > 0) {
            calls.push_back(listOf(saveFormat::kRaidReport,
                                   listOf(ValueMap{{"defenderId", othersDefender},
                                                   {"battleId", othersBattle},
                                                   {"starRating", won ? 7 : 0},
                                                   {"lunarStolen", 0},
                                                   {"raid", othersRaid}}),
                                   "the other device's results"));
        }
        test.callAs(player, saveFormat::kSave,
                    {0, SaveDataManager::kVersion,
                     ValueList{storedRootEntry(test, player,
                                               ValueMap{{"medals", test.storedMedalsOf(player) + change},
                                                        {"pvpBattleOpen", false},
                                                        {"pvpBattleDevice", ""},
                                                        {"pvpBattleSts", 0},
                                                        {"pvpBattleId", 0},
                                                        {"pvpMedalRisk", 0}})},
                     std::move(calls)});
        if (goes == OtherDevicesRaid::kWonAroundThisStart) {
            TransactionManager::queue("getGiftsForPlayerId", [](const Value&) {}, player);
            EarnedOnce::runUntil([] { return NativeAlert::current() != nullptr; });
            ASSERT_TRUE(EarnedOnce::answerTheNotice());
        }
    }
    if (goes != OtherDevicesRaid::kWonAroundThisStart) test.startAgain();
    EarnedOnce::runFor(10000);
    EarnedOnce::dismissDialogs();
    EarnedOnce::runFor(10000);
    EXPECT_EQ(settledStars(test, battle), 0) << "this device's raid settled as lost";
    int othersCounted = 0;
    test.onServer([&](server::Context& context) {
        const Value row = context.db.row("SELECT star_rating, finalized FROM raid_battles WHERE id = ?", othersBattle);
        if (!row.isNull() && row["finalized"].asBool()) {
            othersCounted = row["star_rating"].asInt() > 0 ? kOthersWin : medals::rankChange(kMedals, kMedals, false);
        }
    });
    EXPECT_EQ(test.storedMedalsOf(player), kMedals + risk + othersCounted) << "its risk charged once, on the server";
    EXPECT_EQ(Player::player->getMedals(), test.storedMedalsOf(player)) << "and in the game";
    EXPECT_EQ(raidsThatNothingCounts(test, player), 0) << "every raid that the server holds counted or marked";
    EarnedOnce::reloadFromTheServer();
    EXPECT_EQ(Player::player->getMedals(), kMedals + risk + othersCounted) << "once";
}

TEST_F(EarnedOnce, ARaidKilledHereWhileTheOtherDeviceWinsOneCostsItsRiskOnce) {
    Save::afterTutorial().prepare(*this);
    aRaidKilledHereWhileTheOtherDeviceRaids(*this, OtherDevicesRaid::kWon);
}

TEST_F(EarnedOnce, ARaidKilledHereWhileTheOtherDeviceLosesOneCostsItsRiskOnce) {
    Save::afterTutorial().prepare(*this);
    aRaidKilledHereWhileTheOtherDeviceRaids(*this, OtherDevicesRaid::kLost);
}

TEST_F(EarnedOnce, ARaidKilledHereWhileTheOtherDeviceIsKilledInOneCostsItsRiskOnce) {
    Save::afterTutorial().prepare(*this);
    aRaidKilledHereWhileTheOtherDeviceRaids(*this, OtherDevicesRaid::kKilled);
}

TEST_F(EarnedOnce, ARaidKilledHereThatThisDeviceStartsInTheMiddleOfTheOthersCostsItsRiskOnce) {
    Save::afterTutorial().prepare(*this);
    aRaidKilledHereWhileTheOtherDeviceRaids(*this, OtherDevicesRaid::kWonAroundThisStart);
}

/// The other device has begun a raid that the server registered and the stored save marks, `startedAgo` seconds ago,
/// and nothing has counted it; this device raids and wins. A raid in the way that may still go on is left to its
/// device, its mark kept and nothing charged: the server refuses the registration, so the results are taken back and
/// the player is told why. One that began longer ago than a raid lasts ended there unreported: the server counts it
/// lost as it registers this raid, charging its risk once, this raid counts as won, and the player is told of the other
/// device's raid on the homeworld, after the victory panel. The other device's report of the old raid, coming late, is
/// refused as counted lost. With `foundByAReload`, this device loads the save again first, which finds the raid in
/// the way over and counts it lost itself; that upload is refused on the way until the registration has counted the
/// raid, `refusedInTheBattle` times more from the registration's batch on, and is then refused as counted: the raid
/// still costs its risk once, and the uploads after it are not charged it again. With `reloadedBeforeTheRefusal`, the
/// battle ends first, and the game loads the save again while that loss is still on its way: the rounds of that
/// reload merge the stored medals, which hold the registration's charge, with the player's own. The player holds
/// `playersMedals`, the other device's defender 100.
void aRaidHereWhileTheOtherDevicesRaidCountsNowhere(EarnedOnce& test, std::int64_t startedAgo,
                                                    bool foundByAReload = false, std::size_t refusedInTheBattle = 1,
                                                    bool reloadedBeforeTheRefusal = false, int playersMedals = 100) {
    constexpr int kMedals = 100;
    const bool over = startedAgo >= raids::kLongestRaidSeconds;
    const auto notices = NoticesSeen::listen();
    const auto seen = NoticesSeen::listen();
    const std::int64_t player = test.ownPlayer();
    const std::int64_t othersDefender = test.addPlayer(
        "Other defender",
        ValueMap{{"currency", 2000}, {"level", 10}, {"medals", kMedals}, {"party", ValueList{0, -1, -1, -1, -1, -1}}});
    test.onServer(
        [&](server::Context& context) { context.saves.setFields(player, {}, ValueMap{{"medals", playersMedals}}); });
    const std::int64_t defender = test.aDefenderHeldForARaid(2000);
    std::uint32_t startedAt = 0;
    test.onServer([&](server::Context& context) {
        EarnedOnce::holdForARaid(context, othersDefender, player);
        startedAt = static_cast<std::uint32_t>(context.now - startedAgo);
    });
    const std::string othersRaid = PvpManager::raidOfMark("the other device", startedAt);
    const std::int64_t othersBattle =
        test.callAs(player, "initBattle",
                    {ValueMap{{"attackerId", player}, {"defenderId", othersDefender}, {"raid", othersRaid}}})[1]
            .asInt64();
    ASSERT_GT(othersBattle, 0);
    int othersRisk = 0;
    test.onServer([&](server::Context& context) {
        context.db.run("UPDATE raid_battles SET battle_time = battle_time - ? WHERE id = ?", startedAgo, othersBattle);
        othersRisk = context.saves.record(player)["pvpMedalRisk"].asInt();
    });
    ASSERT_LT(othersRisk, 0) << "the other device's raid marked with its risk";
    test.onServer([&](server::Context& context) { EarnedOnce::holdForARaid(context, defender, player); });
    const int medalsBefore = Player::player->getMedals();
    if (foundByAReload) {
        // The reload's upload of the loss is refused on the way until the raid's registration leaves, and once more
        // should it ride in the registration's batch.
        FaultyTransport& line = EarnedOnce::spoil(std::deque<FaultyTransport::Fault>(50, FaultyTransport::kRefuseCall),
                                                  saveFormat::kSave, "finalizeBattle");
        line.beforeBatchWith = "initBattle";
        line.beforeThatBatch = [&line, refusedInTheBattle] {
            line.faults = std::deque<FaultyTransport::Fault>(refusedInTheBattle, FaultyTransport::kRefuseCall);
        };
        test.makeTheSessionStale(player);
        TransactionManager::queue("getGiftsForPlayerId", [](const Value&) {}, player);
        EarnedOnce::waitForTheForcedReload(player);
        EarnedOnce::dismissDialogs();
        ASSERT_TRUE(PvpManager::awaitsLossReport(othersRaid)) << "the reload counts the raid in the way lost";
    }
    ASSERT_TRUE(EarnedOnce::beginARaidOnAutomatic(defender));
    if (foundByAReload && reloadedBeforeTheRefusal) {
        EarnedOnce::playOnFor(std::chrono::minutes(10), [] { return Game::gameMode() == GAME_MODE_END_OF_BATTLE; });
        ASSERT_EQ(Game::gameMode(), GAME_MODE_END_OF_BATTLE);
        EarnedOnce::runFor(3000);
        ASSERT_TRUE(PvpManager::awaitsLossReport(othersRaid)) << "the loss still on its way after the battle";
        test.makeTheSessionStale(player);
        TransactionManager::queue("getGiftsForPlayerId", [](const Value&) {}, player);
        // The player answers the messages that the refusals of the reload's rounds bring.
        const Ref<Player> before = Player::player;
        EarnedOnce::playOnFor(std::chrono::minutes(10),
                              [&] { return Player::player != before && EarnedOnce::playingAs(player); });
        ASSERT_NE(Player::player, before) << "the save loaded again";
        EarnedOnce::dismissDialogs();
    }
    // The battle waits for the answer to a loss on its way; the player answers the message of a lost connection that
    // three refusals in a row bring.
    if (foundByAReload) {
        EarnedOnce::playOnFor(std::chrono::minutes(10),
                              [&othersRaid] { return !PvpManager::awaitsLossReport(othersRaid); });
        ASSERT_FALSE(PvpManager::awaitsLossReport(othersRaid)) << "the loss's upload went up in the end";
    }
    if (!reloadedBeforeTheRefusal) {
        for (int frames = 0; frames < 30 * 60 * 10 && Game::gameMode() != GAME_MODE_END_OF_BATTLE; ++frames) {
            EarnedOnce::frame();
        }
        ASSERT_EQ(Game::gameMode(), GAME_MODE_END_OF_BATTLE);
    }
    EarnedOnce::runFor(3000);
    if (foundByAReload) {
        EXPECT_THAT(test.takeProblems(), testing::Each(testing::HasSubstr("was refused"))) << "only the faults";
        bool countedByTheRegistration = false;
        test.onServer([&](server::Context& context) {
            countedByTheRegistration =
                !context.db
                     .value("SELECT counted_for FROM raid_losses WHERE attacker_id = ? AND raid = ?", player,
                            othersRaid)
                     .isNull();
        });
        ASSERT_TRUE(countedByTheRegistration) << "the registration counted the raid before the reload's loss came";
    }
    for (int press = 0; press < 4 && notices->takenBack("raid_results_other_raid_uncounted_info") == 0; ++press) {
        DialogManager::onAndroidBackButton();
        EarnedOnce::runFor(3000);
    }
    EXPECT_EQ(notices->takenBack("raid_results_other_raid_uncounted_info"), over ? 0 : 1)
        << "told why the raid did not count, when it did not";
    EarnedOnce::dismissDialogs();
    EarnedOnce::runFor(10000);
    std::int64_t ownBattle = 0;
    int won = 0;
    test.onServer([&](server::Context& context) {
        const Value row = context.db.row(
            "SELECT * FROM raid_battles WHERE attacker_id = ? AND defender_id = ? ORDER BY id DESC LIMIT 1", player,
            defender);
        if (row.isNull()) return;
        ownBattle = row["id"].asInt64();
        won = medals::battleDelta(row["attacker_medals"].asInt(), row["defender_medals"].asInt(),
                                  row["star_rating"].asUint(), true);
    });
    EXPECT_EQ(ownBattle > 0, over) << "this raid registered exactly when the raid in the way was over";
    if (over) {
        EXPECT_GT(settledStars(test, ownBattle).value_or(0), 0) << "and settled as the win it was";
        EXPECT_GT(won, 0);
    }
    const int medals = medalsBefore + (over ? othersRisk + won : 0);
    EXPECT_EQ(Player::player->getMedals(), medals) << "the raid in the way lost once if over, and this one won";
    EXPECT_EQ(test.storedMedalsOf(player), medals) << "on the server";
    EXPECT_EQ(settledStars(test, othersBattle), over ? std::optional<int>(0) : std::nullopt);
    if (over) {
        // The other device's game, its connection back, reports the old raid won after all.
        const Value late = test.callAs(
            player, "finalizeBattle",
            {ValueMap{{"battleId", othersBattle}, {"starRating", 7}, {"lunarStolen", 0}, {"raid", othersRaid}}});
        EXPECT_EQ(late[2].isText() ? late[2].asText() : std::string(), raids::kCountedLost)
            << "its late report refused";
        EXPECT_EQ(test.storedMedalsOf(player), medals) << "and nothing changed by it";
    }
    std::string marked;
    test.onServer([&](server::Context& context) {
        const Value root = context.saves.record(player);
        if (root["pvpBattleOpen"].asBool()) {
            marked = PvpManager::raidOfMark(root["pvpBattleDevice"].asText(), root["pvpBattleSts"].asUint());
        }
    });
    EXPECT_EQ(marked, over ? std::string() : othersRaid) << "the raid in the way marked until it counts";
    EarnedOnce::reloadAndLookAround();
    EXPECT_EQ(Player::player->getMedals(), medals) << "once";
    const std::vector<NoticesSeen::Seen> told = seen->titled("raid_unfinished_title");
    ASSERT_EQ(told.size(), over ? 1U : 0U) << "the raid in the way told of once where it counts lost";
    if (!over) return;
    EXPECT_EQ(told[0].text, unfinishedElsewhereText(othersRisk)) << "as the other device's raid, with its medals";
    EXPECT_TRUE(told[0].onTheHomeworld) << "on the homeworld, not over the victory panel";
}

TEST_F(EarnedOnce, ARaidHereWhileTheOtherDevicesRaidMayGoOnDoesNotCountAndSaysWhy) {
    Save::afterTutorial().prepare(*this);
    aRaidHereWhileTheOtherDevicesRaidCountsNowhere(*this, 30);
}

TEST_F(EarnedOnce, ARaidHereWhileTheOtherDevicesRaidEndedUnreportedCountsThatOneLostAndThisOneWon) {
    Save::afterTutorial().prepare(*this);
    aRaidHereWhileTheOtherDevicesRaidCountsNowhere(*this, raids::kLongestRaidSeconds + 100);
}

TEST_F(EarnedOnce, ARaidInTheWayThatAReloadHereCountedLostAsTheRegistrationDidCostsItsRiskOnce) {
    Save::afterTutorial().prepare(*this);
    aRaidHereWhileTheOtherDevicesRaidCountsNowhere(*this, raids::kLongestRaidSeconds + 100, true);
}

// As above, the reload's loss refused on the way six times more from the registration on, so that the battle ends
// before the server refuses that loss as counted: the medals that the raid wins are reckoned from medals charged once.
TEST_F(EarnedOnce, ARaidInTheWayThatAReloadHereCountedLostWinsItsMedalsFromTheRiskChargedOnce) {
    Save::afterTutorial().prepare(*this);
    aRaidHereWhileTheOtherDevicesRaidCountsNowhere(*this, raids::kLongestRaidSeconds + 100, true, 6);
}

// As above, and the game loads the save again after the battle, the loss still refused on the way: the reload's rounds
// bring the stored medals, charged by the registration, and the refusal that follows charges nothing more. The player
// holds 20 medals, less than twice the raid's risk, so a charge taken twice would stop at none.
TEST_F(EarnedOnce, ARaidInTheWayThatAReloadHereCountedLostIsChargedOnceByAReloadBeforeItsRefusal) {
    Save::afterTutorial().prepare(*this);
    aRaidHereWhileTheOtherDevicesRaidCountsNowhere(*this, raids::kLongestRaidSeconds + 100, true, 8, true, 20);
}

/// The losses that the server names to this device at its loads and that no upload of the device has yet said it
/// heard: a later start would tell them again.
std::int64_t lossesNamedAgainAtTheNextLoad(EarnedOnce& test, std::int64_t player) {
    std::int64_t count = 0;
    test.onServer([&](server::Context& context) {
        count =
            context.db.value("SELECT COUNT(*) FROM raid_losses WHERE attacker_id = ? AND untold_to IS NOT NULL", player)
                .asInt64();
    });
    return count;
}

/// Raids of the player's other games, left unreported, whose losses the server counted for this device in steps of its
/// own (as a start counts them) and names at its loads until an upload of it says that it heard: their marks.
std::vector<std::string> lossesUntoldToThisDevice(EarnedOnce& test, std::int64_t player, int count) {
    const std::string uuid =
        json::parse(Files::readText(Files::inStorage(PlatformManager::kUserGuidPath)))["uuids"][0]["uuid"].asText();
    std::vector<std::string> raids;
    test.onServer([&](server::Context& context) {
        const std::int64_t device = context.players.findOrAddDevice(uuid).id;
        for (int n = 0; n < count; ++n) {
            raids.push_back(
                PvpManager::raidOfMark("an older phone", static_cast<std::uint32_t>(context.now - 9000 + n)));
            context.db.run(
                "INSERT INTO raid_losses (attacker_id, raid, device, counted_at, charge, untold_to) "
                "VALUES (?, ?, ?, ?, ?, ?)",
                player, raids.back(), "an older phone", context.now, 0, device);
        }
    });
    return raids;
}

// A device heard of more losses than one upload may name (here 150, noted heard here as a load notes them: this server
// names at most 100 at a load, but an older one named them all, and a load may name other losses beside those). Each
// upload names at most 100, so the server stores them and the player's progress with them, and those left go up on
// their own once the first are stored, until the server names none.
TEST_F(EarnedOnce, MoreLossesHeardThanAnUploadMayNameGoUpInTurnWithThePlayersProgress) {
    const std::int64_t player = playerAfterTheTutorial();
    startAgain();
    runFor(10000);
    for (const std::string& raid : lossesUntoldToThisDevice(*this, player, 150)) {
        SaveDataManager::acknowledgeLossHeard(player, raid);
    }
    addLunar(10);
    runFor(15000);
    settle();
    EXPECT_THAT(takeProblems(), testing::Not(testing::Contains(testing::HasSubstr("was refused"))));
    EXPECT_EQ(storedLunar(), lunar()) << "the player's progress stored";
    EXPECT_EQ(lossesNamedAgainAtTheNextLoad(*this, player), 0) << "every loss heard";
}

// Two losses that the server counted for this device are named at a load. The upload that says that the device heard
// them names each once; it is held on its way, and the next upload, written meanwhile with the player's progress,
// names them again, once each, since the first may not be stored. Once stored, the server names them no more.
TEST_F(EarnedOnce, AnUploadNamesEachLossHeardOnce) {
    const std::int64_t player = playerAfterTheTutorial();
    const std::vector<std::string> raids = lossesUntoldToThisDevice(*this, player, 2);
    auto line = std::make_unique<FaultyTransport>(gameServer().port());
    line->faults = {FaultyTransport::kDelay};
    line->beginWith = raids.front();
    auto counter = std::make_unique<CallCounter>(std::move(line));
    auto heard = std::make_shared<std::vector<std::vector<std::string>>>();
    counter->beforeEachBatch = [heard](const Value& calls) {
        for (const Value& call : calls.list()) {
            if (call[0].asText() != saveFormat::kSave || call[1].size() < 5) continue;
            std::vector<std::string>& said = heard->emplace_back();
            for (const Value& raid : call[1][4].list()) said.push_back(raid.asText());
        }
    };
    HttpTransport::replace(std::move(counter));
    startAgain();
    runUntil([heard] { return !heard->empty(); });
    addLunar(10);
    runFor(FaultyTransport::kDelayMillis + SaveDataManager::kSaveInterval);
    settle();
    ASSERT_GE(heard->size(), 2U);
    EXPECT_EQ((*heard)[0], raids) << "the first upload names each loss once";
    EXPECT_EQ((*heard)[1], raids) << "and so does the next, written while the first was on its way";
    EXPECT_EQ(storedLunar(), lunar()) << "the player's progress stored";
    EXPECT_EQ(lossesNamedAgainAtTheNextLoad(*this, player), 0) << "every loss heard";
}

/// The other device's raid, registered by the server and marked in the save as begun `markedAgo` seconds ago by that
/// device's calendar, and longer ago than a raid lasts by the server's clock; the player holds `medals`, and a second
/// homeworld is held for this device's raid.
struct RaidInTheWay {
    std::string raid;
    std::int64_t battle = 0;
    int risk = 0;
    /// The homeworld held for this device's raid.
    std::int64_t defender = 0;
};
RaidInTheWay aRaidInTheWayOverByTheServersClock(EarnedOnce& test, int medals, std::int64_t markedAgo) {
    RaidInTheWay inTheWay;
    const std::int64_t player = test.ownPlayer();
    const ValueMap homeworld{
        {"currency", 2000}, {"level", 10}, {"medals", medals}, {"party", ValueList{0, -1, -1, -1, -1, -1}}};
    const std::int64_t othersDefender = test.addPlayer("Other defender", homeworld);
    inTheWay.defender = test.addPlayer("Defender", homeworld);
    std::uint32_t startedAt = 0;
    test.onServer([&](server::Context& context) {
        context.saves.setFields(player, {}, ValueMap{{"medals", medals}});
        for (const std::int64_t held : {othersDefender, inTheWay.defender}) {
            EarnedOnce::holdForARaid(context, held, player, 60);
        }
        startedAt = static_cast<std::uint32_t>(context.now - markedAgo);
    });
    inTheWay.raid = PvpManager::raidOfMark("the other device", startedAt);
    inTheWay.battle =
        test.callAs(player, "initBattle",
                    {ValueMap{{"attackerId", player}, {"defenderId", othersDefender}, {"raid", inTheWay.raid}}})[1]
            .asInt64();
    if (inTheWay.battle <= 0) return inTheWay;
    test.onServer([&](server::Context& context) {
        context.db.run("UPDATE raid_battles SET battle_time = battle_time - ? WHERE id = ?",
                       raids::kLongestRaidSeconds + 100, inTheWay.battle);
        inTheWay.risk = context.saves.record(player)["pvpMedalRisk"].asInt();
    });
    return inTheWay;
}

/// The player after the tutorial, and the other device's raid in the way as `aRaidInTheWayOverByTheServersClock` marks
/// it, begun there 10 seconds ago by that device's calendar, so that this device's next start leaves it to that device.
void aRaidInTheWayThatTheStartLeaves(EarnedOnce& test, int medals, RaidInTheWay& inTheWay) {
    Save::afterTutorial().prepare(test);
    inTheWay = aRaidInTheWayOverByTheServersClock(test, medals, 10);
    ASSERT_GT(inTheWay.battle, 0);
    ASSERT_LT(inTheWay.risk, 0) << "the other device's raid marked with its risk";
}

/// After a start that followed a kill in this device's raid, whose registration counted the other device's raid in its
/// way lost: each raid's risk charged once, as the game shows, each loss told once on the homeworld with its own
/// medals, and neither named again at the next load nor told or charged again at a reload.
void eachRaidInTheWayAndKilledChargedAndToldOnce(EarnedOnce& test, const NoticesSeen& seen, int medals, int othersRisk,
                                                 int ownRisk) {
    const std::int64_t player = test.ownPlayer();
    EXPECT_EQ(test.storedMedalsOf(player), medals + othersRisk + ownRisk) << "each raid's risk charged once";
    EXPECT_EQ(Player::player->getMedals(), test.storedMedalsOf(player)) << "as the game shows";
    std::vector<std::string> told;
    for (const NoticesSeen::Seen& notice : seen.titled("raid_unfinished_title")) {
        told.push_back(notice.text);
        EXPECT_TRUE(notice.onTheHomeworld) << notice.text;
    }
    std::ranges::sort(told);
    std::vector<std::string> expected{unfinishedElsewhereText(othersRisk),
                                      LocalizationManager::msg("raid_unfinished_info", {std::to_string(-ownRisk)})};
    std::ranges::sort(expected);
    EXPECT_EQ(told, expected) << "each loss told once, with its own medals";
    EXPECT_EQ(lossesNamedAgainAtTheNextLoad(test, player), 0) << "and not again at the next start";
    EarnedOnce::reloadAndLookAround();
    EXPECT_EQ(seen.titled("raid_unfinished_title").size(), 2U) << "nor at a reload";
    EXPECT_EQ(Player::player->getMedals(), medals + othersRisk + ownRisk) << "nor charged again";
}

// The other device's raid, which the server registered and the save marks, began there within a raid's length as that
// device's calendar has it, so this device's start leaves it to that device; by the server's clock it began longer ago
// than that. This device then raids: its registration counts the raid in its way lost in its own step, charging its
// risk, and the game is killed in its battle before the answer that says so comes. The next start tells of both losses
// once, each with its medals, on the homeworld: the other device's raid, which the registration counted, and this
// device's, which the start counts; and no later load names them again.
TEST_F(EarnedOnce, ARaidInTheWayCountedAtARegistrationWhoseAnswerAKillTookIsToldAtTheNextStart) {
    static constexpr int kMedals = 100;
    RaidInTheWay inTheWay;
    ASSERT_NO_FATAL_FAILURE(aRaidInTheWayThatTheStartLeaves(*this, kMedals, inTheWay));
    const std::int64_t player = ownPlayer();
    const int othersRisk = inTheWay.risk;
    const std::int64_t defender = inTheWay.defender;

    killedStart([defender] {
        EarnedOnce::giveSixBeastsOfLevel40();
        EarnedOnce::runFor(3000);
        EXPECT_EQ(Player::player->getMedals(), kMedals) << "the start left the other device's raid to it";
        // The registration runs on the server; its answer never comes.
        EarnedOnce::spoil({FaultyTransport::kNoReply}, "io2Save", "initBattle");
        if (!EarnedOnce::beginARaidOnAutomatic(defender)) return 0;
        EarnedOnce::runFor(3000);
        EXPECT_LE(Game::getInstance()->m_BattleId, 0) << "the game never heard the registration's answer";
        return 1;
    });
    int ownRisk = 0;
    onServer([&](server::Context& context) { ownRisk = context.saves.record(player)["pvpMedalRisk"].asInt(); });
    ASSERT_EQ(storedMedalsOf(player), kMedals + othersRisk) << "the registration charged the raid in its way";
    ASSERT_LT(ownRisk, 0) << "and marked this device's raid";

    const auto seen = startAndPictureTheRaidNotice("raid-in-the-way-told-at-the-start-after-a-kill");
    dismissDialogs();
    runFor(10000);
    eachRaidInTheWayAndKilledChargedAndToldOnce(*this, *seen, kMedals, othersRisk, ownRisk);
}

// As above, the other device's raid in the way of this device's, whose start left it to that device. This device's
// raid risks what that one did (the same medals on both sides); the registration charges the raid in its way and marks
// this raid with the risk that the charged medals leave. The battle is won, and the server finds the session stale as
// the upload with the results and the report leaves: the reload's round merges the stored save, whose risk the server
// changed meanwhile, and sends the results again. With `uploadsRefusedInTheBattle`, every upload from the
// registration's batch on is refused until then, so that none of this raid's mark was stored when the battle ended.
// With `resultsUnfit`, the results are ones that the battle cannot have by the time the report goes up: the server
// refuses the report, counting the raid lost in that step, and the game charges the defeat and clears its mark in the
// upload after it. Once the raid has counted, the stored save marks no raid and risks nothing, so the next start
// charges nothing: each raid counts once, the one in the way lost and this one by its result.
void aRaidWonWhoseReportAReloadSendsAfterTheRegistrationMarkedIt(EarnedOnce& test, bool uploadsRefusedInTheBattle,
                                                                 bool resultsUnfit = false) {
    static constexpr int kMedals = 100;
    RaidInTheWay inTheWay;
    ASSERT_NO_FATAL_FAILURE(aRaidInTheWayThatTheStartLeaves(test, kMedals, inTheWay));
    const std::int64_t player = test.ownPlayer();
    const std::int64_t defender = inTheWay.defender;

    const int won = test.killedStart([&test, player, defender, uploadsRefusedInTheBattle, resultsUnfit] {
        EarnedOnce::giveSixBeastsOfLevel40();
        EarnedOnce::runFor(3000);
        EXPECT_TRUE(Player::player->m_PlayerSaveData->getPvpBattleOpen()) << "the start left the raid in the way";
        FaultyTransport& line = uploadsRefusedInTheBattle
                                    ? EarnedOnce::spoil(std::deque<FaultyTransport::Fault>(
                                                            kBatchesUntilTheKill, FaultyTransport::kRefuseCall),
                                                        saveFormat::kSave, "initBattle")
                                    : EarnedOnce::spoil({});
        line.beforeBatchWith = "finalizeBattle";
        line.beforeThatBatch = [&test, &line, player, defender, resultsUnfit] {
            line.faults.clear();
            if (resultsUnfit) {
                test.onServer([&](server::Context& context) {
                    context.db.run("UPDATE raid_battles SET lunar_at_stake = 0 WHERE defender_id = ?", defender);
                    context.saves.setFields(defender, {}, ValueMap{{"currency", 0}});
                });
            }
            test.makeTheSessionStale(player);
        };
        const Ref<Player> before = Player::player;
        if (!EarnedOnce::beginARaidOnAutomatic(defender)) return 0;
        // The player answers the message of a lost connection that three refusals in a row bring.
        EarnedOnce::playOnFor(std::chrono::minutes(10), [] { return Game::gameMode() == GAME_MODE_END_OF_BATTLE; });
        if (Game::gameMode() != GAME_MODE_END_OF_BATTLE || !Game::getInstance()->m_Battle->isVictory()) return 0;
        EarnedOnce::playOnFor(std::chrono::minutes(2),
                              [&] { return Player::player != before && EarnedOnce::playingAs(player); });
        EXPECT_NE(Player::player, before) << "the save loaded again as the results went up";
        EarnedOnce::dismissDialogs();
        EarnedOnce::runFor(10000);
        EarnedOnce::dismissDialogs();
        EarnedOnce::runFor(10000);
        EXPECT_THAT(test.takeProblems(), testing::Each(testing::HasSubstr("was refused"))) << "only the faults";
        return 1;
    });
    ASSERT_EQ(won, 1);
    std::int64_t ownBattle = 0;
    int ownMedals = 0;
    Value stored;
    test.onServer([&](server::Context& context) {
        const Value row =
            context.db.row("SELECT * FROM raid_battles WHERE attacker_id = ? AND defender_id = ?", player, defender);
        ownBattle = row["id"].asInt64();
        ownMedals = medals::battleDelta(row["attacker_medals"].asInt(), row["defender_medals"].asInt(),
                                        row["star_rating"].asUint(), true);
        stored = context.saves.record(player);
    });
    if (resultsUnfit) {
        ASSERT_EQ(settledStars(test, ownBattle), 0) << "the raid counted lost for its unfit results";
    } else {
        ASSERT_GT(settledStars(test, ownBattle).value_or(0), 0) << "the raid's report counted it won";
    }
    const int medals = kMedals + inTheWay.risk + ownMedals;
    EXPECT_EQ(stored["medals"].asInt(), medals) << "the raid in the way lost, and this one by its result";
    EXPECT_FALSE(stored["pvpBattleOpen"].asBool()) << "no raid marked under way";
    EXPECT_EQ(stored["pvpMedalRisk"].asInt(), 0) << "and nothing at risk beside no raid";

    const auto seen = NoticesSeen::listen();
    test.startAgain();
    EarnedOnce::runFor(10000);
    EXPECT_EQ(Player::player->getMedals(), medals) << "the next start charged nothing";
    EXPECT_EQ(test.storedMedalsOf(player), medals) << "on the server";
    EXPECT_EQ(seen->titled("raid_unfinished_title").size(), 0U) << "nor told of a raid lost";
}

TEST_F(EarnedOnce, ARaidWonWhoseReportAReloadSentAfterTheRegistrationMarkedItLeavesNoRiskForTheNextStart) {
    aRaidWonWhoseReportAReloadSendsAfterTheRegistrationMarkedIt(*this, false);
}

TEST_F(EarnedOnce, ARaidWonWhoseMarkNoUploadStoredLeavesNoRiskOnceAReloadSentItsReport) {
    aRaidWonWhoseReportAReloadSendsAfterTheRegistrationMarkedIt(*this, true);
}

TEST_F(EarnedOnce, ARaidWhoseMarkNoUploadStoredLeavesNoRiskOnceItsReportIsRefusedAsUnfit) {
    aRaidWonWhoseReportAReloadSendsAfterTheRegistrationMarkedIt(*this, true, true);
}

// As above, the raid in the way and this device's raid risking the same; the game is killed in its battle, once the
// registration has charged the raid in its way and marked this raid with the risk that the charged medals leave, and
// the game's own upload of the mark has gone up over it. The next start charges each raid's risk once, this one's as
// the game wrote it, and tells each loss once.
TEST_F(EarnedOnce, ARaidKilledAfterItsRegistrationMarkedItIsChargedTheRiskThatTheGameWrote) {
    static constexpr int kMedals = 100;
    RaidInTheWay inTheWay;
    ASSERT_NO_FATAL_FAILURE(aRaidInTheWayThatTheStartLeaves(*this, kMedals, inTheWay));
    const std::int64_t player = ownPlayer();
    const std::int64_t defender = inTheWay.defender;
    const int risk = killedStart([defender] {
        EarnedOnce::giveSixBeastsOfLevel40();
        EarnedOnce::runFor(3000);
        if (!EarnedOnce::beginARaidOnAutomatic(defender)) return 0;
        EarnedOnce::runFor(3000);
        EXPECT_GT(Game::getInstance()->m_BattleId, 0) << "registered";
        EXPECT_NE(Game::gameMode(), GAME_MODE_END_OF_BATTLE) << "killed in the battle";
        return Player::player->m_PlayerSaveData->getPvpMedalRisk();
    });
    ASSERT_EQ(risk, inTheWay.risk) << "the two raids risk the same";
    ASSERT_EQ(storedMedalsOf(player), kMedals + inTheWay.risk) << "the registration charged the raid in its way";

    const auto seen = NoticesSeen::listen();
    startAgain();
    runFor(10000);
    dismissDialogs();
    runFor(10000);
    eachRaidInTheWayAndKilledChargedAndToldOnce(*this, *seen, kMedals, inTheWay.risk, risk);
}

// The other device's raid, which the server registered and the save marks, began longer ago than a raid lasts, and
// nothing has counted it: this device's start counts it lost, and that loss's upload is refused on the way until this
// device's next raid registers, which counts the raid in its way lost and charges its risk in its own step. The game
// hears of that charge in the registration's answer, its medals holding the raid's charge once, and is killed before
// it hears the server refuse the start's loss as counted: `onTheWay` is what becomes of the upload that carries it. The
// next start holds the risk of the raid in the way charged once, and this device's raid, killed in its battle, charged
// its own; each loss is told once.
void aRaidInTheWayCountedHereAndAtTheRegistrationKilledBeforeTheRefusal(EarnedOnce& test,
                                                                        FaultyTransport::Fault onTheWay) {
    static constexpr int kMedals = 100;
    const std::int64_t player = test.ownPlayer();
    const RaidInTheWay inTheWay = aRaidInTheWayOverByTheServersClock(test, kMedals, raids::kLongestRaidSeconds + 100);
    ASSERT_GT(inTheWay.battle, 0);
    ASSERT_LT(inTheWay.risk, 0) << "the other device's raid marked with its risk";
    const std::string& othersRaid = inTheWay.raid;
    const int othersRisk = inTheWay.risk;
    const std::int64_t defender = inTheWay.defender;

    test.killedStart(
        [&] {
            EXPECT_TRUE(PvpManager::awaitsLossReport(othersRaid)) << "the start counts the raid in the way lost";
            EarnedOnce::giveSixBeastsOfLevel40();
            if (!EarnedOnce::beginARaidOnAutomatic(defender)) return 0;
            const Ref<Game> game = Game::getInstance();
            // The registration's answer comes.
            EarnedOnce::runUntil([&game] { return game->m_BattleId > 0; });
            EXPECT_TRUE(PvpManager::awaitsLossReport(othersRaid)) << "before the refusal of the start's loss";
            EXPECT_EQ(Player::player->getMedals(), kMedals + othersRisk)
                << "the raid in the way charged once meanwhile";
            FaultyTransport& line = EarnedOnce::spoil({onTheWay}, saveFormat::kSave, "finalizeBattle");
            bool ran = false;
            line.afterServerRan = [&ran] { ran = true; };
            // The loss's upload goes.
            EarnedOnce::runUntil([&line] { return line.faults.empty(); });
            EarnedOnce::runFor(100);
            EXPECT_EQ(ran, onTheWay == FaultyTransport::kNoReply) << "and the server ran it exactly when it got it";
            EXPECT_TRUE(PvpManager::awaitsLossReport(othersRaid)) << "and the game never heard its refusal";
            EXPECT_THAT(test.takeProblems(), testing::Each(testing::HasSubstr("was refused"))) << "only the faults";
            return 1;
        },
        [] {
            // The start's loss is refused on the way until the raid's registration leaves, and once more should it
            // ride in the registration's batch.
            FaultyTransport& line =
                EarnedOnce::spoil(std::deque<FaultyTransport::Fault>(50, FaultyTransport::kRefuseCall),
                                  saveFormat::kSave, "finalizeBattle");
            line.beforeBatchWith = "initBattle";
            line.beforeThatBatch = [&line] { line.faults = {FaultyTransport::kRefuseCall}; };
        });
    bool countedByTheRegistration = false;
    int ownRisk = 0;
    test.onServer([&](server::Context& context) {
        countedByTheRegistration =
            !context.db
                 .value("SELECT counted_for FROM raid_losses WHERE attacker_id = ? AND raid = ?", player, othersRaid)
                 .isNull();
        ownRisk = context.saves.record(player)["pvpMedalRisk"].asInt();
    });
    ASSERT_TRUE(countedByTheRegistration) << "the registration counted the raid in its way";
    ASSERT_EQ(test.storedMedalsOf(player), kMedals + othersRisk) << "and charged it once";
    ASSERT_LT(ownRisk, 0) << "and marked this device's raid";

    const auto seen = NoticesSeen::listen();
    test.startAgain();
    EarnedOnce::dismissDialogs();
    EarnedOnce::runFor(10000);
    EarnedOnce::dismissDialogs();
    EarnedOnce::runFor(10000);
    eachRaidInTheWayAndKilledChargedAndToldOnce(test, *seen, kMedals, othersRisk, ownRisk);
}

TEST_F(EarnedOnce, ARaidInTheWayChargedByTheRegistrationCostsItsRiskOnceWhenAKillTakesTheLossBeforeItLeaves) {
    Save::afterTutorial().prepare(*this);
    aRaidInTheWayCountedHereAndAtTheRegistrationKilledBeforeTheRefusal(*this, FaultyTransport::kDropRequest);
}

TEST_F(EarnedOnce, ARaidInTheWayChargedByTheRegistrationCostsItsRiskOnceWhenAKillTakesTheRefusalOfItsLoss) {
    Save::afterTutorial().prepare(*this);
    aRaidInTheWayCountedHereAndAtTheRegistrationKilledBeforeTheRefusal(*this, FaultyTransport::kNoReply);
}

// This device is killed in its raid; its next start counts the raid lost, and the server stores the upload with the
// loss and its charge, but a kill takes the answer. Before this device starts again, the other device raids, is killed
// and counts that raid lost in turn, so the stored save names the other device's loss in the place of this one's. The
// next start here still tells of this device's loss, once, with its medals, and nothing of the other device's.
TEST_F(EarnedOnce, ARaidsLossWhoseAnswerAKillTookIsToldThoughTheOtherDevicesLossIsNamedSince) {
    Save::afterTutorial().prepare(*this);
    static constexpr int kMedals = 100;
    const std::int64_t player = ownPlayer();
    const RaidKilledHere killed = aRaidKilledHere(*this, kMedals);
    const int risk = killed.risk;
    ASSERT_LT(risk, 0) << "the raid registered and marked with its risk";

    // The start counts the raid lost; the upload with the loss is stored, and its answer never comes.
    const auto lossesCounted = [this, player] {
        std::int64_t count = 0;
        onServer([&](server::Context& context) {
            count = context.db.value("SELECT COUNT(*) FROM raid_losses WHERE attacker_id = ?", player).asInt64();
        });
        return count;
    };
    killedStart(
        [&lossesCounted] {
            EarnedOnce::runUntil([&lossesCounted] { return lossesCounted() > 0; });
            return static_cast<int>(lossesCounted());
        },
        [] { EarnedOnce::spoil({FaultyTransport::kNoReply}, "io2Save", "finalizeBattle"); });
    ASSERT_EQ(lossesCounted(), 1) << "the server took the loss";
    ASSERT_EQ(storedMedalsOf(player), kMedals + risk) << "with its charge";

    // The other device's raid, registered, lost there and named in its upload beside its charge.
    holdForThePlayer(*this, player, killed.othersDefender);
    std::uint32_t startedAt = 0;
    onServer([&](server::Context& context) { startedAt = static_cast<std::uint32_t>(context.now); });
    const std::string othersRaid = PvpManager::raidOfMark("the other device", startedAt);
    const std::int64_t othersBattle =
        callAs(player, "initBattle",
               {ValueMap{{"attackerId", player}, {"defenderId", killed.othersDefender}, {"raid", othersRaid}}})[1]
            .asInt64();
    ASSERT_GT(othersBattle, 0) << "nothing in the way of the other device's raid";
    int othersRisk = 0;
    onServer([&](server::Context& context) { othersRisk = context.saves.record(player)["pvpMedalRisk"].asInt(); });
    ValueList othersLoss;
    othersLoss.push_back(listOf(saveFormat::kRaidReport,
                                listOf(ValueMap{{"defenderId", 0},
                                                {"battleId", othersBattle},
                                                {"starRating", 0},
                                                {"lunarStolen", 0},
                                                {"raid", othersRaid},
                                                {"device", "the other device"},
                                                {raids::kReadsDefeats, true}}),
                                "the other device's loss"));
    callAs(player, saveFormat::kSave,
           {0, SaveDataManager::kVersion,
            ValueList{storedRootEntry(*this, player,
                                      ValueMap{{"medals", storedMedalsOf(player) + othersRisk},
                                               {"pvpBattleOpen", false},
                                               {"pvpBattleDevice", ""},
                                               {"pvpBattleSts", 0},
                                               {"pvpBattleId", 0},
                                               {"pvpMedalRisk", 0},
                                               {"pvpLostRaid", othersRaid},
                                               {"pvpLossDevice", "the other device"}})},
            std::move(othersLoss)});
    ASSERT_EQ(lossesCounted(), 2) << "the server took the other device's loss too";

    const auto seen = startAndPictureTheRaidNotice("own-loss-told-though-a-later-loss-is-named");
    std::vector<std::string> told;
    for (const NoticesSeen::Seen& notice : seen->titled("raid_unfinished_title")) {
        told.push_back(notice.text);
        EXPECT_TRUE(notice.onTheHomeworld) << notice.text;
    }
    EXPECT_EQ(told, std::vector<std::string>{LocalizationManager::msg("raid_unfinished_info", {std::to_string(-risk)})})
        << "this device's loss told once, with its medals";
    EXPECT_EQ(storedMedalsOf(player), kMedals + risk + othersRisk) << "each raid's risk charged once";
    EXPECT_EQ(Player::player->getMedals(), storedMedalsOf(player)) << "as the game shows";
    // The next upload, the player having found some lunar, says that this device heard of its loss.
    addLunar(10);
    runFor(5000);
    onServer([&](server::Context& context) {
        EXPECT_TRUE(context.db
                        .value("SELECT 1 FROM raid_losses WHERE attacker_id = ? AND raid != ? AND unconfirmed_to "
                               "IS NOT NULL",
                               player, othersRaid)
                        .isNull())
            << "so no load names it again";
    });
    reloadFromTheServer();
    runFor(5000);
    EXPECT_EQ(seen->titled("raid_unfinished_title").size(), 1U) << "and not again at a reload";
}

// Another device of the player's is in the middle of a raid when this one starts afresh, with no earlier load of the
// save in its run: the start leaves the raid to that device, which then wins and stores the win. The raid counts once,
// as won: in the medals, in the battle's settlement, and in what the player is told.
TEST_F(EarnedOnce, ARaidUnderWayOnTheOtherDeviceIsNotCountedLostByAStart) {
    const std::int64_t player = playerAfterTheTutorial();
    constexpr int kMedals = 40;
    constexpr int kRisk = -28;
    constexpr int kWon = 15;
    constexpr std::int64_t kSecondsIntoTheRaid = 30;
    const std::int64_t battle = raidBegunOnTheOtherDevice(*this, player, kMedals, kRisk, kSecondsIntoTheRaid);
    runUntil(&Journey::playing);
    runFor(2000);
    EXPECT_EQ(Player::player->getMedals(), kMedals) << "the raid is not counted lost by the start";
    EXPECT_EQ(unfinishedRaidNotices(), 0) << "nor told of as unfinished";
    dismissDialogs();
    runFor(5000);
    EXPECT_EQ(settledStars(*this, battle), std::nullopt) << "nor settled as lost";

    // The other device wins, reports the battle and stores what it brought.
    constexpr int kAllStars = 7;
    callAs(player, "finalizeBattle",
           {ValueMap{{"battleId", battle}, {"starRating", kAllStars}, {"lunarStolen", 0}, {"recordString", ""}}});
    logInElsewhere();
    callAs(player, saveFormat::kSave,
           {0, SaveDataManager::kVersion,
            ValueList{entryOf(*Player::player->m_PlayerSaveData, ValueMap{{"medals", kMedals + kWon},
                                                                          {"pvpMedalRisk", 0},
                                                                          {"pvpBattleOpen", false},
                                                                          {"pvpBattleDevice", ""},
                                                                          {"pvpBattleSts", 0}})}});
    runUntil([] { return NativeAlert::current() != nullptr; });
    ASSERT_TRUE(answerTheNotice());
    EXPECT_EQ(unfinishedRaidNotices(), 0) << "nor told of as unfinished after the win";
    runFor(10000);
    EXPECT_EQ(settledStars(*this, battle), kAllStars) << "settled as the other device won it";
    EXPECT_EQ(storedMedalsOf(player), kMedals + kWon) << "on the server";
    EXPECT_EQ(Player::player->getMedals(), kMedals + kWon) << "in the game";
}

// The other device began its raid longer ago than any raid lasts: it ended there unreported (that device was killed
// and has not started since), and a start of this one counts it lost, once, and says so.
TEST_F(EarnedOnce, ARaidThatTheOtherDeviceBeganLongerAgoThanARaidLastsIsCountedLostByAStart) {
    const std::int64_t player = playerAfterTheTutorial();
    constexpr int kMedals = 40;
    constexpr int kRisk = -28;
    const std::int64_t battle = raidBegunOnTheOtherDevice(*this, player, kMedals, kRisk, kLongestRaid.count());
    runUntil(&Journey::playing);
    runFor(2000);
    EXPECT_EQ(unfinishedRaidNotices(), 1) << "told of as unfinished";
    dismissDialogs();
    runFor(5000);
    EXPECT_EQ(Player::player->getMedals(), kMedals + kRisk) << "counted lost in the game";
    EXPECT_EQ(storedMedalsOf(player), kMedals + kRisk) << "and on the server";
    EXPECT_EQ(settledStars(*this, battle), 0) << "settled as lost";
    reloadFromTheServer();
    EXPECT_EQ(Player::player->getMedals(), kMedals + kRisk) << "once";
}

/// The other device's raid, as `raidBegunOnTheOtherDevice` began it and with its battle marked as this version's game
/// writes it, counted lost by this device's start, and the upload with the loss and its charge stored. Then an upload
/// of that device's, written before it learnt of the loss, puts the raid's mark back into the stored save, and the
/// server has this device load the save again, which finds the raid unfinished once more. `read` is whether the player
/// closes the loss's notice before that. Gives the battle.
std::int64_t aRaidCountedLostWhoseMarkComesBack(EarnedOnce& test, std::int64_t player, int medals, int risk,
                                                bool read) {
    const std::int64_t battle = raidBegunOnTheOtherDevice(test, player, medals, risk, kLongestRaid.count());
    Value startedAt;
    test.onServer([&](server::Context& context) {
        context.saves.setFields(player, {}, ValueMap{{"pvpBattleId", battle}});
        startedAt = context.saves.record(player)["pvpBattleSts"];
    });
    EarnedOnce::runUntil(&Journey::playing);
    EarnedOnce::runFor(2000);
    if (read) EarnedOnce::dismissDialogs();
    EarnedOnce::runFor(5000);
    EXPECT_EQ(test.storedMedalsOf(player), medals + risk) << "counted lost, and stored with its charge";
    test.onServer([&](server::Context& context) {
        context.saves.setFields(player, {},
                                ValueMap{{"pvpMedalRisk", risk},
                                         {"pvpBattleOpen", true},
                                         {"pvpBattleDevice", "the other device"},
                                         {"pvpBattleSts", startedAt},
                                         {"pvpBattleId", battle}});
        context.players.requireReload(player);
    });
    TransactionManager::queue("getGiftsForPlayerId", [](const Value&) {}, player);
    test.waitForTheForcedReload(player);
    EarnedOnce::runFor(2000);
    return battle;
}

// The server counted the loss already, with the charge that the save holds: the raid costs its risk once.
TEST_F(EarnedOnce, ARaidCountedLostWhoseMarkComesBackCostsItsRiskOnce) {
    const std::int64_t player = playerAfterTheTutorial();
    constexpr int kMedals = 100;
    constexpr int kRisk = -28;
    const std::int64_t battle = aRaidCountedLostWhoseMarkComesBack(*this, player, kMedals, kRisk, true);
    dismissDialogs();
    runFor(10000);
    EXPECT_EQ(settledStars(*this, battle), 0) << "settled as lost";
    EXPECT_EQ(storedMedalsOf(player), kMedals + kRisk) << "on the server, charged once";
    EXPECT_EQ(Player::player->getMedals(), kMedals + kRisk) << "in the game";
    EXPECT_FALSE(Player::player->m_PlayerSaveData->getPvpBattleOpen()) << "the mark cleared";
    reloadFromTheServer();
    EXPECT_EQ(Player::player->getMedals(), kMedals + kRisk) << "after the next start";
}

// As above, but the reload closes the loss's notice before the player has read it. The loss found once more is
// refused as counted, and its charge taken back; the loss that counted is still to be told, and is, once: the
// reload's load tells it again, and a start after the player has read it tells nothing.
TEST_F(EarnedOnce, ARaidCountedLostWhoseMarkComesBackBeforeItsNoticeIsReadIsStillToldOnce) {
    const std::int64_t player = playerAfterTheTutorial();
    constexpr int kMedals = 100;
    constexpr int kRisk = -28;
    const auto seen = NoticesSeen::listen();
    aRaidCountedLostWhoseMarkComesBack(*this, player, kMedals, kRisk, false);
    runFor(10000);
    const std::vector<NoticesSeen::Seen> told = seen->titled("raid_unfinished_title");
    ASSERT_EQ(told.size(), 2U) << "the loss told at the start, and again after the reload that closed its notice";
    EXPECT_EQ(told[1].text, unfinishedElsewhereText(kRisk)) << "with what it cost";
    EXPECT_EQ(storedMedalsOf(player), kMedals + kRisk) << "charged once";
    dismissDialogs();
    runFor(5000);
    const auto later = NoticesSeen::listen();
    reloadAndLookAround();
    EXPECT_TRUE(later->titled("raid_unfinished_title").empty()) << "read, it is not told again at the next load";
    EXPECT_EQ(Player::player->getMedals(), kMedals + kRisk);
}

// The save is loaded again and counts the other device's raid lost, and the batch with that loss's report is held back
// on a slow line; the player asks for a raid of their own meanwhile. Were the new raid to begin before the loss was
// answered, its mark would go up in the place of the old raid's, and a kill then could leave the old raid's loss
// unreported for good. The game has one batch in flight at a time, and a raid begins only on answers that come after
// the loss's: the loss is answered before the new raid begins.
TEST_F(EarnedOnce, ARaidAskedForWhileALossWaitsForItsAnswerBeginsOnlyOnceTheLossIsAnswered) {
    const std::int64_t player = playerAfterTheTutorial();
    constexpr int kMedals = 40;
    constexpr int kRisk = -28;
    const std::int64_t defender = addADefender(2000);
    startAgain();
    settle();
    const std::int64_t battle = raidBegunOnTheOtherDevice(*this, player, kMedals, kRisk, kLongestRaid.count());
    // The mark names its battle, as this version's raids do: the loss counts once the server takes its report.
    onServer([&](server::Context& context) { context.saves.setFields(player, {}, ValueMap{{"pvpBattleId", battle}}); });
    spoil({FaultyTransport::kDelay}, "io2Save", "finalizeBattle").delayMillis = 60'000;
    makeTheSessionStale(player);
    TransactionManager::queue("getGiftsForPlayerId", [](const Value&) {}, player);
    runUntil([] { return NativeAlert::current() != nullptr; });
    ASSERT_TRUE(answerTheNotice());
    std::string lost;
    onServer([&](server::Context& context) {
        const Value root = context.saves.record(player);
        lost = PvpManager::raidOfMark(root["pvpBattleDevice"].asText(), root["pvpBattleSts"].asUint());
    });
    ASSERT_FALSE(lost.empty()) << "the stored save marks the raid until the loss is taken";
    ASSERT_TRUE(PvpManager::awaitsLossReport(lost)) << "the loss waits for its answer as the game plays";
    EarnedOnce::giveSixBeastsOfLevel40();
    onServer([&](server::Context& context) { EarnedOnce::holdForARaid(context, defender, player); });
    ASSERT_TRUE(PvpManager::awaitsLossReport(lost)) << "the raid is asked for while the loss waits";
    const Ref<Game> game = Game::getInstance();
    PvpManager::battlePlayer(defender);
    bool begunBeforeTheAnswer = false;
    for (int frames = 0; frames < 30 * 60 * 3 && !game->m_Battle; ++frames) {
        frame();
        begunBeforeTheAnswer = begunBeforeTheAnswer || (game->m_Battle && PvpManager::awaitsLossReport(lost));
    }
    ASSERT_TRUE(game->m_Battle) << "the raid begins";
    EXPECT_FALSE(begunBeforeTheAnswer) << "not before the loss was answered";
    EXPECT_EQ(settledStars(*this, battle), 0) << "the old raid settled as lost";
    EXPECT_NE(PvpManager::raidOfMark(Player::player->m_PlayerSaveData->getPvpBattleDevice(),
                                     Player::player->m_PlayerSaveData->getPvpBattleSts()),
              lost)
        << "the save marks the new raid";
    EXPECT_EQ(Player::player->getMedals(), kMedals + kRisk) << "the old raid's risk taken, once";
}

// The other device won its raid and its report went up, naming the raid by its mark, but the save that clears the
// mark has not yet (its batch came after the report's). This device starts and finds the raid begun longer ago than a
// raid lasts, with no battle's id in the save: it counts the raid lost, naming only its mark. The raid counts once,
// as the win that the server settled: the loss is refused, takes no medals and is not told of, and the win's medals
// go up when the other device stores them.
TEST_F(EarnedOnce, ARaidWonOnTheOtherDeviceThatThisOneCountsLostByItsMarkAloneCountsOnce) {
    const std::int64_t player = playerAfterTheTutorial();
    constexpr int kMedals = 40;
    constexpr int kRisk = -28;
    constexpr int kWon = 15;
    constexpr int kAllStars = 7;
    const std::int64_t battle = raidBegunOnTheOtherDevice(*this, player, kMedals, kRisk, kLongestRaid.count());
    std::string raid;
    onServer([&](server::Context& context) {
        const Value save = context.saves.record(player);
        raid = PvpManager::raidOfMark(save["pvpBattleDevice"].asText(), save["pvpBattleSts"].asUint());
        context.saves.setFields(player, {}, ValueMap{{"pvpBattleId", -1}});
    });
    ASSERT_TRUE(callAs(player, "finalizeBattle",
                       {ValueMap{{"battleId", battle},
                                 {"starRating", kAllStars},
                                 {"lunarStolen", 0},
                                 {"recordString", ""},
                                 {"raid", raid}}})[1]
                    .asBool())
        << "the other device's win is taken";
    runUntil(&Journey::playing);
    runFor(2000);
    EXPECT_EQ(unfinishedRaidNotices(), 0) << "the loss is not told of";
    dismissDialogs();
    runFor(5000);
    EXPECT_EQ(unfinishedRaidNotices(), 0) << "not even once it is answered";
    EXPECT_EQ(Player::player->getMedals(), kMedals) << "the loss takes no medals in the game";
    EXPECT_EQ(storedMedalsOf(player), kMedals) << "nor on the server";
    EXPECT_FALSE(Player::player->m_PlayerSaveData->getPvpBattleOpen()) << "and the mark is cleared";
    EXPECT_EQ(settledStars(*this, battle), kAllStars) << "the raid stays settled as won";

    // The other device stores what its win brought, on top of the save as it stands.
    logInElsewhere();
    callAs(player, saveFormat::kSave,
           {0, SaveDataManager::kVersion,
            ValueList{entryOf(*Player::player->m_PlayerSaveData, ValueMap{{"medals", storedMedalsOf(player) + kWon},
                                                                          {"pvpMedalRisk", 0},
                                                                          {"pvpBattleOpen", false},
                                                                          {"pvpBattleDevice", ""},
                                                                          {"pvpBattleSts", 0},
                                                                          {"pvpBattleId", 0}})}});
    reloadFromTheServer();
    EXPECT_EQ(storedMedalsOf(player), kMedals + kWon) << "counted won once, on the server";
    EXPECT_EQ(Player::player->getMedals(), kMedals + kWon) << "and in the game";
}

/// How the raid of `aRaidKilledOnceItsReportRan` reaches its kill.
enum class ReportRan {
    /// Registered in time; the batch with the report runs on the server and its answer never comes.
    kUnanswered,
    /// As `kUnanswered`, with the registration's answer coming only after the battle has ended: the report, which
    /// names the raid by its mark, goes up with the results all the same.
    kUnansweredRegisteredLate,
};

/// The player wins a raid in a start of the game that is killed once the server has run the batch with the raid's
/// report, as `how` says, before the next timed upload. Checks that the next start holds the results, once, as the
/// server counts the raid won.
void aRaidKilledOnceItsReportRan(EarnedOnce& test, ReportRan how) {
    constexpr int kMedals = 100;
    constexpr int kDefendersLunar = 2000;
    const std::int64_t player = test.ownPlayer();
    const std::int64_t defender = test.aDefenderHeldForARaidWith(player, kDefendersLunar, kMedals);
    const int won = test.killedStart([defender, how] {
        const bool registeredLate = how == ReportRan::kUnansweredRegisteredLate;
        EarnedOnce::giveSixBeastsOfLevel40();
        EarnedOnce::runFor(3000);
        const Ref<Game> game = Game::getInstance();
        // The registration's answer never comes, and the game sends its batch again only once the battle is over.
        if (registeredLate) EarnedOnce::spoil({FaultyTransport::kNoReply}, "io2Save", "initBattle");
        if (!EarnedOnce::beginARaidOnAutomatic(defender)) return 0;
        if (!registeredLate) {
            // Registered, and the save that marks the raid under way stored.
            EarnedOnce::runFor(3000);
            EXPECT_GT(game->m_BattleId, 0) << "the raid registered";
        }
        FaultyTransport& transport = EarnedOnce::spoil({FaultyTransport::kNoReply}, "io2Save", "finalizeBattle");
        int before = 0;
        for (int frames = 0; frames < 30 * 60 * 10 && Game::gameMode() != GAME_MODE_END_OF_BATTLE; ++frames) {
            before = Player::player->getMedals();
            EarnedOnce::frame();
        }
        EXPECT_TRUE(game->m_Battle && game->m_Battle->isVictory());
        if (registeredLate) {
            EXPECT_EQ(game->m_BattleId, -1) << "the battle ended before the game knew its id";
            // The answer comes before the next timed upload, as one that arrives just after the battle's end does;
            // here it comes only after the wait for the lost answer, so the timed uploads are put off until then.
            SaveDataManager::setNoSaveTimeInSecs(120);
        }
        EarnedOnce::runUntil([&transport] { return transport.faults.empty(); });
        return Player::player->getMedals() - before;
    });
    ASSERT_GT(won, 0) << "the results were granted before the kill";
    int stars = 0;
    int stolen = 0;
    test.onServer([&](server::Context& context) {
        const Value battle = context.db.row(
            "SELECT star_rating, lunar_stolen, finalized FROM raid_battles WHERE attacker_id = ?", player);
        ASSERT_TRUE(battle["finalized"].asBool()) << "the report ran before the kill";
        stars = battle["star_rating"].asInt();
        stolen = battle["lunar_stolen"].asInt();
    });
    ASSERT_GT(stars, 0) << "settled as won";
    ASSERT_GT(stolen, 0);
    EXPECT_EQ(test.storedLunarOf(defender), kDefendersLunar - stolen) << "the lunar that the raid took, taken";
    test.startAgain();
    EarnedOnce::runFor(20000);
    EXPECT_EQ(test.storedMedalsOf(player), kMedals + won) << "the raid's medals, as the server counts it won";
    EXPECT_EQ(Player::player->getMedals(), kMedals + won) << "in the game after the next start";
    EXPECT_EQ(Player::player->getTotalPvpBattlesWon(), 1) << "and the win";
    EXPECT_FALSE(Player::player->m_PlayerSaveData->getPvpBattleOpen()) << "the raid no longer under way";
    EXPECT_EQ(unfinishedRaidNotices(), 0) << "nor told of as unfinished";
}

// The player wins a raid that the server has registered, and the game is killed once the server has run the batch
// with the raid's report. The server counts the raid won and has moved the defender's lunar, so the save must hold
// what the raid brought. Found at the next start with its mark still set, the raid would be counted lost by that
// mark, which the server refuses, and the raid would count for nothing here while the defender lost lunar to it.
TEST_F(EarnedOnce, ARaidKilledOnceItsReportRanKeepsItsResults) {
    Save::afterTutorial().prepare(*this);
    aRaidKilledOnceItsReportRan(*this, ReportRan::kUnanswered);
}

// As the row before, with the raid's registration answered only after its battle has ended: the report, which waited
// for the id, goes up with the results ahead of it.
TEST_F(EarnedOnce, ARaidRegisteredLateKilledOnceItsReportRanKeepsItsResults) {
    Save::afterTutorial().prepare(*this);
    aRaidKilledOnceItsReportRan(*this, ReportRan::kUnansweredRegisteredLate);
}

/// The player, with `medals`, holds two defenders' homeworlds for two raids one after the other: the second viewed a
/// little later, so that its hold lasts until after the first raid. Their ids.
std::pair<std::int64_t, std::int64_t> twoDefendersHeldOneAfterTheOther(EarnedOnce& test, int medals) {
    const std::int64_t player = test.ownPlayer();
    const ValueMap homeworld{
        {"currency", 2000}, {"level", 10}, {"medals", medals}, {"party", ValueList{0, -1, -1, -1, -1, -1}}};
    const std::int64_t first = test.addPlayer("First defender", homeworld);
    const std::int64_t second = test.addPlayer("Second defender", homeworld);
    test.onServer([&](server::Context& context) {
        context.saves.setFields(player, {}, ValueMap{{"medals", medals}});
        EarnedOnce::holdForARaid(context, first, player);
        EarnedOnce::holdForARaid(context, second, player, 120);
    });
    return {first, second};
}

// The player wins a raid, and the server refuses the uploads that hold its results with their report, so the report
// is not stored when the player raids again on the same device and the server registers the new raid. The game is
// killed in the new raid. Each raid that the server holds counts once: the first by its report, or as lost as a raid
// left unreported; the second as lost.
TEST_F(EarnedOnce, ARaidWhoseReportIsNotStoredWhenThisDeviceRegistersItsNextRaidStillCounts) {
    Save::afterTutorial().prepare(*this);
    constexpr int kMedals = 100;
    const std::int64_t player = ownPlayer();
    const auto [first, second] = twoDefendersHeldOneAfterTheOther(*this, kMedals);
    const int registered = killedStart([this, first, second] {
        EarnedOnce::giveSixBeastsOfLevel40();
        runFor(3000);
        if (!beginARaidOnAutomatic(first)) return 0;
        runFor(3000);
        const Ref<Game> game = Game::getInstance();
        EXPECT_GT(game->m_BattleId, 0) << "the first raid registered";
        spoil({FaultyTransport::kRefuseCall, FaultyTransport::kRefuseCall}, "io2Save", "finalizeBattle");
        for (int frames = 0; frames < 30 * 60 * 10 && Game::gameMode() != GAME_MODE_END_OF_BATTLE; ++frames) frame();
        EXPECT_TRUE(game->m_Battle && game->m_Battle->isVictory()) << "the first raid won";
        runFor(1000);
        dismissDialogs();
        if (!beginARaidOnAutomatic(second)) return 0;
        for (int frames = 0; frames < 30 * 60 && game->m_BattleId <= 0; ++frames) frame();
        EXPECT_THAT(takeProblems(), testing::Contains(testing::HasSubstr("was refused")));
        return game->m_BattleId > 0 ? 1 : 0;
    });
    ASSERT_EQ(registered, 1) << "the second raid registered before the kill";
    std::vector<std::int64_t> battles;
    int firstRisk = 0;
    int secondRisk = 0;
    onServer([&](server::Context& context) {
        for (const Value& row :
             context.db.rows("SELECT id FROM raid_battles WHERE attacker_id = ? ORDER BY id", player)) {
            battles.push_back(row["id"].asInt64());
        }
        // The first raid's risk as the save marked it when the second took its place, and the second's.
        firstRisk = context.db.value("SELECT unmarked_risk FROM raid_battles WHERE attacker_id = ? ORDER BY id", player)
                        .asInt();
        secondRisk = context.saves.record(player)["pvpMedalRisk"].asInt();
    });
    ASSERT_EQ(battles.size(), 2U);
    EXPECT_EQ(storedMedalsOf(player), kMedals) << "the first raid's results never stored";
    const auto seen = startAndPictureTheRaidNotice("raid-loss-never-recorded-told-at-the-start", "raid_lost_title");
    dismissDialogs();
    runFor(10000);
    EXPECT_EQ(raidsThatNothingCounts(*this, player), 0) << "every raid that the server holds counted or marked";
    EXPECT_EQ(settledStars(*this, battles[0]), 0) << "the first raid counted lost";
    EXPECT_EQ(settledStars(*this, battles[1]), 0) << "and the second";
    EXPECT_LT(firstRisk, 0);
    EXPECT_LT(secondRisk, 0);
    EXPECT_EQ(storedMedalsOf(player), kMedals + firstRisk + secondRisk) << "each risk charged once";
    EXPECT_EQ(Player::player->getMedals(), storedMedalsOf(player)) << "the game shows what the server stores";
    // Each loss is told once, on the homeworld, with what it cost: the first raid as one whose result was never
    // recorded, the second as the last raid, never finished.
    const std::vector<NoticesSeen::Seen> unreported = seen->titled("raid_lost_title");
    ASSERT_EQ(unreported.size(), 1U) << "the first raid's loss told";
    EXPECT_EQ(unreported[0].text, LocalizationManager::msg("raid_lost_unreported_info", {std::to_string(-firstRisk)}));
    EXPECT_TRUE(unreported[0].onTheHomeworld);
    const std::vector<NoticesSeen::Seen> unfinished = seen->titled("raid_unfinished_title");
    ASSERT_EQ(unfinished.size(), 1U) << "the second raid's loss told";
    EXPECT_EQ(unfinished[0].text, LocalizationManager::msg("raid_unfinished_info", {std::to_string(-secondRisk)}));
    EXPECT_EQ(lossesNamedAgainAtTheNextLoad(*this, player), 0) << "neither told again at the next start";
    reloadFromTheServer();
    EXPECT_EQ(Player::player->getMedals(), kMedals + firstRisk + secondRisk) << "once";
    runFor(5000);
    EXPECT_EQ(seen->titled("raid_lost_title").size() + seen->titled("raid_unfinished_title").size(), 2U)
        << "nor at a reload";
}

// As the row above, without the kill: after the second raid registers, the server makes the session stale (a raid on
// the player, say) while the first raid's report is still to be stored, and the reload loads the save before that
// report goes up. The run still holds the report: the first raid, won, counts as won.
TEST_F(EarnedOnce, ARaidWhoseReportWaitsAsAReloadComesAfterTheNextRaidRegistersKeepsItsWin) {
    Save::afterTutorial().prepare(*this);
    constexpr int kMedals = 100;
    const std::int64_t player = ownPlayer();
    const auto [first, second] = twoDefendersHeldOneAfterTheOther(*this, kMedals);
    startAgain();
    EarnedOnce::giveSixBeastsOfLevel40();
    runFor(3000);
    ASSERT_TRUE(beginARaidOnAutomatic(first));
    runFor(3000);
    const Ref<Game> game = Game::getInstance();
    ASSERT_GT(game->m_BattleId, 0) << "the first raid registered";
    const int firstBattle = game->m_BattleId;
    spoil({FaultyTransport::kRefuseCall, FaultyTransport::kRefuseCall}, "io2Save", "finalizeBattle");
    for (int frames = 0; frames < 30 * 60 * 10 && Game::gameMode() != GAME_MODE_END_OF_BATTLE; ++frames) frame();
    ASSERT_TRUE(game->m_Battle && game->m_Battle->isVictory()) << "the first raid won";
    runFor(1000);
    dismissDialogs();
    ASSERT_TRUE(beginARaidOnAutomatic(second));
    for (int frames = 0; frames < 30 * 60 && game->m_BattleId <= 0; ++frames) frame();
    ASSERT_GT(game->m_BattleId, 0) << "the second raid registered";
    bool reportStored = false;
    onServer([&](server::Context& context) {
        reportStored = context.db.value("SELECT finalized FROM raid_battles WHERE id = ?", firstBattle).asBool();
    });
    EXPECT_FALSE(reportStored) << "the first raid's report not yet stored as the second registers";
    makeTheSessionStale(player);
    playOnFor(std::chrono::minutes(6), [] { return Game::gameMode() == GAME_MODE_END_OF_BATTLE; });
    runFor(3000);
    dismissDialogs();
    runFor(60000);
    dismissDialogs();
    runFor(20000);
    dismissDialogs();
    runFor(10000);
    takeProblems();
    EXPECT_GT(settledStars(*this, firstBattle).value_or(-1), 0) << "the first raid, won, counts as won";
    EXPECT_EQ(raidsThatNothingCounts(*this, player), 0) << "every raid that the server holds counted or marked";
    EXPECT_EQ(Player::player->getMedals(), storedMedalsOf(player)) << "the game shows what the server stores";
}

/// This device's raid, under way and registered, with the medals that losing it costs; the save that marks it is
/// stored. Gives the battle.
std::int64_t aRaidRegisteredHere(EarnedOnce& test, std::int64_t player, int medals) {
    test.onServer([&](server::Context& context) { context.saves.setFields(player, {}, ValueMap{{"medals", medals}}); });
    const std::int64_t defender = test.aDefenderHeldForARaid(2000);
    const Ref<Game> game = Game::getInstance();
    PvpManager::battlePlayer(defender);
    for (int frames = 0; frames < 30 * 60 && !game->m_Battle; ++frames) EarnedOnce::frame();
    EXPECT_TRUE(game->m_Battle) << "the raid begins";
    // The registration and the save that marks the raid go up.
    EarnedOnce::runFor(3000);
    return Player::player->m_PlayerSaveData->m_OffensiveBattles[0];
}

/// The account is opened on the other device: this one's next call finds its session stale, the player answers the
/// notice, and the reload leaves the battle.
void reloadAsTheOtherDeviceLogsIn(std::int64_t player) {
    Journey::logInElsewhere();
    TransactionManager::queue("getGiftsForPlayerId", [](const Value&) {}, player);
    EarnedOnce::runUntil([] { return NativeAlert::current() != nullptr; });
    ASSERT_TRUE(Journey::answerTheNotice());
}

/// The account logs in elsewhere, and this device's reload after it leaves its raid and counts it lost; `meanwhile`
/// plays the other device just as the batch with that loss leaves. The stale session's notice that follows is answered,
/// and the reload that it brings runs to its end.
void countedLostAtAReloadWhileTheOtherDeviceActs(std::int64_t player, std::function<void()> meanwhile) {
    FaultyTransport& transport = EarnedOnce::spoil({FaultyTransport::kPass});
    transport.beforeBatchWith = "finalizeBattle";
    transport.beforeThatBatch = std::move(meanwhile);
    EarnedOnce::logInElsewhere();
    TransactionManager::queue("getGiftsForPlayerId", [](const Value&) {}, player);
    EarnedOnce::runUntil([] { return NativeAlert::current() != nullptr; });
    NativeAlert::current()->press(0);
    // The reload counts the raid lost, and the other device acts as the batch with that loss leaves.
    EarnedOnce::runUntil([&transport] { return !transport.beforeThatBatch; });
    ASSERT_FALSE(Game::getInstance()->m_Battle) << "the battle left";
    EarnedOnce::runUntil([] { return NativeAlert::current() != nullptr; });
    ASSERT_TRUE(EarnedOnce::answerTheNotice());
    EarnedOnce::dismissDialogs();
    EarnedOnce::runFor(10000);
}

// This device's reload leaves its raid and counts it lost, its mark still in the save that it loads. Before that loss
// has gone up, the other device loads the same save, finds the raid begun longer ago than a raid lasts, counts it
// lost as well and reports it; its log-in makes this device's batch with the loss stale, and the reload after it adds
// this device's loss to the other's by amounts. The raid's loss counts once.
void aRaidCountedLostByBothDevices(EarnedOnce& test, int medals) {
    const std::int64_t player = test.ownPlayer();
    const std::int64_t battle = aRaidRegisteredHere(test, player, medals);
    ASSERT_GT(battle, 0);
    const PlayerSaveData& marked = *Player::player->m_PlayerSaveData;
    const int risk = marked.getPvpMedalRisk();
    ASSERT_LT(risk, 0);
    // The charge takes at most the medals that the player holds.
    const int left = std::max(0, medals + risk);
    const std::string raid = PvpManager::raidOfMark(marked.getPvpBattleDevice(), marked.getPvpBattleSts());
    countedLostAtAReloadWhileTheOtherDeviceActs(player, [&] {
        EarnedOnce::logInElsewhere();
        test.callAs(player, saveFormat::kSave,
                    {0, SaveDataManager::kVersion,
                     ValueList{entryOf(*Player::player->m_PlayerSaveData, ValueMap{{"medals", left},
                                                                                   {"pvpMedalRisk", 0},
                                                                                   {"pvpBattleOpen", false},
                                                                                   {"pvpBattleDevice", ""},
                                                                                   {"pvpBattleSts", 0},
                                                                                   {"pvpBattleId", 0}})}});
        EXPECT_TRUE(test.callAs(player, "finalizeBattle",
                                {ValueMap{{"defenderId", 0},
                                          {"battleId", battle},
                                          {"starRating", 0},
                                          {"lunarStolen", 0},
                                          {"raid", raid},
                                          {"device", "the other device"}}})[1]
                        .asBool())
            << "the other device's report settles the raid";
    });
    if (testing::Test::HasFatalFailure()) return;
    EXPECT_EQ(settledStars(test, battle), 0) << "settled as lost";
    EXPECT_EQ(test.storedMedalsOf(player), left) << "on the server";
    EXPECT_EQ(Player::player->getMedals(), left) << "in the game";
    EarnedOnce::reloadFromTheServer();
    EXPECT_EQ(Player::player->getMedals(), left) << "after the next start";
}

TEST_F(EarnedOnce, ARaidCountedLostByBothDevicesCostsItsRiskOnce) {
    Save::afterTutorial().prepare(*this);
    aRaidCountedLostByBothDevices(*this, 100);
}

// As the row before, with fewer medals than the loss costs: the charge on either device takes all of them, and the
// refused one gives none back that the stored charge took.
TEST_F(EarnedOnce, ARaidCountedLostByBothDevicesWithFewMedalsLeavesNone) {
    Save::afterTutorial().prepare(*this);
    aRaidCountedLostByBothDevices(*this, 5);
}

// This device's reload leaves its raid and counts it lost. Before that loss has gone up, the player's other device
// stores the medals that a raid of its own won, and its log-in makes this device's batch with the loss stale. The
// reload after it charges the loss on top of the medals that the other device stored, not in place of them.
TEST_F(EarnedOnce, ARaidCountedLostAsTheOtherDeviceStoresMedalsWonIsChargedOnTopOfThem) {
    Save::afterTutorial().prepare(*this);
    constexpr int kMedals = 100;
    constexpr int kWonElsewhere = 6;
    const std::int64_t player = ownPlayer();
    const std::int64_t battle = aRaidRegisteredHere(*this, player, kMedals);
    ASSERT_GT(battle, 0);
    const int risk = Player::player->m_PlayerSaveData->getPvpMedalRisk();
    ASSERT_LT(risk, 0);
    countedLostAtAReloadWhileTheOtherDeviceActs(player, [this, player] {
        EarnedOnce::logInElsewhere();
        onServer([player](server::Context& context) {
            context.saves.setFields(player, {}, ValueMap{{"medals", kMedals + kWonElsewhere}});
        });
    });
    if (HasFatalFailure()) return;
    const int left = kMedals + kWonElsewhere + risk;
    EXPECT_EQ(settledStars(*this, battle), 0) << "settled as lost";
    EXPECT_EQ(storedMedalsOf(player), left) << "on the server";
    EXPECT_EQ(Player::player->getMedals(), left) << "in the game";
    EarnedOnce::reloadFromTheServer();
    EXPECT_EQ(Player::player->getMedals(), left) << "after the next start";
}

/// The stored save marks a raid of the other device's, begun longer ago than a raid lasts, under the battle of that
/// id, with the medals that losing it costs: the next start counts it lost. Gives the medals at risk.
int aRaidOfTheOtherDevicesLeftUnfinished(EarnedOnce& test, std::int64_t battleId) {
    constexpr int kMedals = 100;
    const int risk = medals::rankChange(kMedals, kMedals, false);
    const std::int64_t player = test.ownPlayer();
    test.onServer([&](server::Context& context) {
        context.saves.setFields(player, {},
                                ValueMap{{"medals", kMedals},
                                         {"pvpMedalRisk", risk},
                                         {"pvpBattleOpen", true},
                                         {"pvpBattleDevice", "the other device"},
                                         {"pvpBattleSts", context.now - raids::kLongestRaidSeconds - 10},
                                         {"pvpBattleId", battleId}});
    });
    return risk;
}

// The loss that a start finds names a battle that the server cannot take it for, and the server refuses the upload
// that carries it outright: the raid still counts lost here, its charge going up without the report, and the player
// is told so as for a loss that the server took.
TEST_F(EarnedOnce, ARaidsLossThatTheServerCannotTakeIsStillToldOf) {
    Save::afterTutorial().prepare(*this);
    const int risk = aRaidOfTheOtherDevicesLeftUnfinished(*this, 987654);
    runUntil(&Journey::playing);
    runFor(5000);
    EXPECT_EQ(unfinishedRaidNotices(), 1) << "the player is told of the loss";
    pictureTheUnfinishedRaidNotice("raid-loss-not-taken-told-at-the-start");
    dismissDialogs();
    runFor(10000);
    EXPECT_EQ(storedMedalsOf(ownPlayer()), 100 + risk) << "the loss charged on the server";
    EXPECT_EQ(Player::player->getMedals(), 100 + risk) << "and in the game";
    EXPECT_EQ(unfinishedRaidNotices(), 0) << "told once";
}

// The server takes the loss that a start found while a reload is on its way: the player is told of it once the
// reload has brought the homeworld back, not on the player whose data the reload replaces.
TEST_F(EarnedOnce, ARaidsLossTakenWhileAReloadIsOnItsWayIsToldAfterIt) {
    Save::afterTutorial().prepare(*this);
    const int risk = aRaidOfTheOtherDevicesLeftUnfinished(*this, -1);
    // The batch with the loss is held back until the homeworld is in front; the reload begins before it leaves.
    spoil({FaultyTransport::kDelay}, "io2Save", "finalizeBattle").delayMillis = 6000;
    runUntil(&Journey::playing);
    GameLoader::forceReload();
    runFor(20000);
    EXPECT_EQ(unfinishedRaidNotices(), 1) << "the player is told of the loss after the reload";
    pictureTheUnfinishedRaidNotice("raid-loss-told-after-the-reload");
    dismissDialogs();
    runFor(5000);
    EXPECT_EQ(unfinishedRaidNotices(), 0) << "told once";
    EXPECT_EQ(storedMedalsOf(ownPlayer()), 100 + risk) << "the loss charged on the server";
    EXPECT_EQ(Player::player->getMedals(), 100 + risk) << "and in the game";
}

// The loss's notice waits behind another dialog that came in front of it; a reload forced just then closes every
// dialog before the player read the notice, and the player is told of the loss after the reload.
TEST_F(EarnedOnce, ARaidsLossWhoseNoticeAReloadClosedUnseenIsToldAfterIt) {
    Save::afterTutorial().prepare(*this);
    aRaidOfTheOtherDevicesLeftUnfinished(*this, -1);
    runUntil(&Journey::playing);
    runUntil([] { return unfinishedRaidNotices() == 1; });
    HudCreationManager::infoDialog("In front", "Not closed yet");
    const auto front = refCast<InfoDialog>(DialogManager::getActive());
    EXPECT_FALSE(front && front->infoTitle() == LocalizationManager::msg("raid_unfinished_title"))
        << "the notice waits behind the dialog in front";
    GameLoader::forceReload();
    runFor(20000);
    EXPECT_EQ(unfinishedRaidNotices(), 1) << "the player is told of the loss after the reload";
}

// Two raids of the other device's are counted lost here before the player has read of either: the first loss's
// notice waits behind a dialog in front, and then a reload finds the second raid's mark in the stored save. Each loss
// is told once, after the reload, with its own medals.
TEST_F(EarnedOnce, TwoRaidsLossesTakenBeforeThePlayerReadsOfEitherAreEachToldOnce) {
    const std::int64_t player = playerAfterTheTutorial();
    const int firstRisk = aRaidOfTheOtherDevicesLeftUnfinished(*this, -1);
    constexpr int kSecondRisk = -9;
    runUntil(&Journey::playing);
    runUntil([] { return unfinishedRaidNotices() == 1; });
    HudCreationManager::infoDialog("In front", "Not closed yet");
    runFor(3000);
    EXPECT_EQ(storedMedalsOf(player), 100 + firstRisk) << "the first loss taken";
    onServer([&](server::Context& context) {
        context.saves.setFields(player, {},
                                ValueMap{{"pvpMedalRisk", kSecondRisk},
                                         {"pvpBattleOpen", true},
                                         {"pvpBattleDevice", "the other device"},
                                         {"pvpBattleSts", context.now - raids::kLongestRaidSeconds - 5},
                                         {"pvpBattleId", -1}});
    });
    GameLoader::forceReload();
    runFor(20000);
    EXPECT_EQ(storedMedalsOf(player), 100 + firstRisk + kSecondRisk) << "the second loss taken";
    std::vector<std::string> told = unfinishedRaidNoticeTexts();
    std::ranges::sort(told);
    std::vector<std::string> expected{unfinishedElsewhereText(firstRisk), unfinishedElsewhereText(kSecondRisk)};
    std::ranges::sort(expected);
    EXPECT_EQ(told, expected) << "both losses told after the reload, each with its own medals";
    pictureTheUnfinishedRaidNotice("raid-losses-of-the-other-device-told-after-a-reload");
    dismissDialogs();
    reloadAndLookAround();
    EXPECT_EQ(unfinishedRaidNotices(), 0) << "each told once";
}

// A game of an earlier version kept the one loss that it had still to tell in a file of its own, in four lines. The
// start tells it once, with its medals, and the file is gone; once the player has closed the notice, the loss is not
// told again.
TEST_F(EarnedOnce, TheLossThatAnEarlierVersionKeptToTellIsToldOnceAndItsFileRemoved) {
    const std::int64_t player = playerAfterTheTutorial();
    const std::string earlier = Files::inStorage("raidLossToTell");
    Files::writeText(earlier, fmt::format("{}\nthe other device@1000\n17\n1\n", player));
    const auto seen = NoticesSeen::listen();
    runUntil(&Journey::playing);
    runFor(5000);
    EXPECT_FALSE(Files::exists(earlier)) << "read once and removed";
    std::vector<std::string> told;
    for (const NoticesSeen::Seen& notice : seen->titled("raid_unfinished_title")) told.push_back(notice.text);
    EXPECT_EQ(told, std::vector<std::string>{unfinishedElsewhereText(-17)}) << "told with its medals";
    dismissDialogs();
    runFor(3000);
    EXPECT_FALSE(Files::exists(Files::inStorage("raidLossesToTell"))) << "forgotten once read";
    reloadAndLookAround();
    EXPECT_EQ(seen->titled("raid_unfinished_title").size(), 1U) << "told once";
}

// A file that holds more notices for one account than a player can honestly leave unread (here 40) keeps the last
// 32 noted; another account's, on the same device, stay as they are.
TEST_F(EarnedOnce, TheLossesThatADeviceKeepsToTellAreCappedPerAccount) {
    const std::int64_t player = playerAfterTheTutorial();
    const std::int64_t another = player + 1000;
    std::string text;
    for (int raid = 0; raid < 40; ++raid) text += fmt::format("{}\tthe other device@{}\t{}\t1\t\n", player, raid, raid);
    for (int raid = 0; raid < 3; ++raid) text += fmt::format("{}\tthe other device@{}\t{}\t1\t\n", another, raid, raid);
    Files::writeText(Files::inStorage("raidLossesToTell"), text);
    runUntil(&Journey::playing);
    runFor(3000);
    std::vector<std::string> own;
    int others = 0;
    std::istringstream lines(Files::readText(Files::inStorage("raidLossesToTell")));
    for (std::string line; std::getline(lines, line);) {
        const std::string account = line.substr(0, line.find('\t'));
        if (account == std::to_string(another)) ++others;
        if (account == std::to_string(player))
            own.push_back(line.substr(line.find('@') + 1, line.find('\t', line.find('@')) - line.find('@') - 1));
    }
    ASSERT_EQ(own.size(), 32U) << "the account's notices capped";
    EXPECT_EQ(own.front(), "8") << "the oldest gave way";
    EXPECT_EQ(own.back(), "39");
    EXPECT_EQ(others, 3) << "another account's kept";
}

// This device's reload leaves its raid and counts it lost while the save lists a later battle newest: the other
// device's raid, registered meanwhile, whose report is still to come. The loss is reported for this device's own
// battle, and the other device's win is settled as it was fought.
TEST_F(EarnedOnce, ARaidCountedLostIsReportedForItsOwnBattle) {
    const std::int64_t player = playerAfterTheTutorial();
    const std::int64_t battle = aRaidRegisteredHere(*this, player, 100);
    ASSERT_GT(battle, 0);
    const std::int64_t otherDefender = addPlayer("Other defender", ValueMap{{"currency", 2000}, {"level", 10}});
    const std::int64_t othersBattle = rewards::startRaid(*this, player, otherDefender);
    onServer([&](server::Context& context) {
        ValueList offensive(32, Value(0));
        offensive[0] = othersBattle;
        offensive[1] = battle;
        context.saves.setFields(player, {}, ValueMap{{"offensiveBattles", std::move(offensive)}});
    });
    reloadAsTheOtherDeviceLogsIn(player);
    ASSERT_FALSE(Game::getInstance()->m_Battle) << "the battle left";
    dismissDialogs();
    runFor(10000);
    EXPECT_EQ(settledStars(*this, battle), 0) << "this device's raid settled as lost";
    constexpr int kAllStars = 7;
    EXPECT_TRUE(callAs(player, "finalizeBattle",
                       {ValueMap{{"battleId", othersBattle}, {"starRating", kAllStars}, {"lunarStolen", 0}}})[1]
                    .asBool())
        << "the other device's report is taken";
    EXPECT_EQ(settledStars(*this, othersBattle), kAllStars) << "as it was fought";
}

// This device wins a raid, and its results have not gone up when the account is opened on the other device, which
// makes this session stale; the player then leaves this device for longer than a raid lasts. The other device finds
// the raid still marked under way there, begun longer ago than a raid lasts, and counts it lost (its start does so,
// as the row above shows); when this device is back, it loads the save again and keeps its own changes. The raid
// must count once: as won (the battle settled with its stars, the medals won) or as lost (settled at no stars, the
// risk taken, the defender's lunar left), never lost and won together.
TEST_F(EarnedOnce, ARaidWonHereThatTheOtherDeviceCountsLostWhileItsResultsWaitCountsOnce) {
    Save::afterTutorial().prepare(*this);
    const auto notices = NoticesSeen::listen();
    constexpr int kDefendersLunar = 2000;
    constexpr int kMedals = 100;
    const std::int64_t player = ownPlayer();
    onServer([&](server::Context& context) { context.saves.setFields(player, {}, ValueMap{{"medals", kMedals}}); });
    const std::int64_t defender = aDefenderHeldForARaid(kDefendersLunar);
    onServer([&](server::Context& context) { context.saves.setFields(defender, {}, ValueMap{{"medals", kMedals}}); });
    const Ref<Game> game = Game::getInstance();
    ASSERT_EQ(Player::player->getMedals(), kMedals);
    ASSERT_TRUE(beginARaidOnAutomatic(defender));
    const int risk = Player::player->m_PlayerSaveData->getPvpMedalRisk();
    ASSERT_LT(risk, 0) << "the raid has medals at stake";
    // Registered, and the save marks the raid under way on this device; the batch with the report is held back.
    runFor(3000);
    const PlayerSaveData& marked = *Player::player->m_PlayerSaveData;
    const std::string raid = PvpManager::raidOfMark(marked.getPvpBattleDevice(), marked.getPvpBattleSts());
    ASSERT_FALSE(raid.empty());
    spoil({FaultyTransport::kDelay}, "io2Save", "finalizeBattle");
    for (int frames = 0; frames < 30 * 60 * 10 && Game::gameMode() != GAME_MODE_END_OF_BATTLE; ++frames) frame();
    ASSERT_EQ(Game::gameMode(), GAME_MODE_END_OF_BATTLE);
    ASSERT_TRUE(game->m_Battle->isVictory());
    const int won = Player::player->getMedals() - kMedals;
    const int taken = game->m_Battle->getLunarJacked(Battle::kSideEnemy);
    ASSERT_GT(won, 0);
    logInElsewhere();
    // The game learns that its session went stale, and waits for the player, who has put the device down.
    runUntil([] { return NativeAlert::current() != nullptr; });
    Clock::advance(std::chrono::milliseconds(kLongestRaid).count());

    // The other device starts: the raid counts lost there, the save says so, and the battle is reported lost.
    std::int64_t battle = 0;
    onServer([&](server::Context& context) {
        battle = context.db.value("SELECT id FROM raid_battles WHERE attacker_id = ?", player).asInt64();
    });
    ASSERT_GT(battle, 0);
    callAs(player, saveFormat::kSave,
           {0, SaveDataManager::kVersion,
            ValueList{entryOf(*Player::player->m_PlayerSaveData, ValueMap{{"medals", storedMedalsOf(player) + risk},
                                                                          {"pvpMedalRisk", 0},
                                                                          {"pvpBattleOpen", false},
                                                                          {"pvpBattleDevice", ""},
                                                                          {"pvpBattleSts", 0},
                                                                          {"pvpBattleId", 0}})}});
    EXPECT_TRUE(callAs(player, "finalizeBattle",
                       {ValueMap{{"defenderId", 0},
                                 {"battleId", battle},
                                 {"starRating", 0},
                                 {"lunarStolen", 0},
                                 {"raid", raid},
                                 {"device", "the other device"}}})[1]
                    .asBool())
        << "the other device's loss is taken";

    // The player picks this device up again.
    ASSERT_TRUE(answerTheNotice());
    runFor(10000);
    reloadFromTheServer();
    const std::optional<int> stars = settledStars(*this, battle);
    ASSERT_TRUE(stars.has_value()) << "the raid settled";
    const int medals = storedMedalsOf(player);
    if (*stars > 0) {
        EXPECT_EQ(medals, kMedals + won) << "counted won: the medals won, and no loss";
        EXPECT_EQ(storedLunarOf(defender), kDefendersLunar - taken) << "the lunar that the win took, taken";
        EXPECT_EQ(notices->takenBack("raid_results_counted_lost_info"), 0) << "nothing taken back";
    } else {
        EXPECT_EQ(medals, kMedals + risk) << "counted lost: the risk, and no win";
        EXPECT_EQ(storedLunarOf(defender), kDefendersLunar) << "the defender keeps its lunar";
        EXPECT_EQ(notices->takenBack("raid_results_counted_lost_info"), 1) << "the win taken back, and said";
    }
    EXPECT_EQ(Player::player->getMedals(), medals) << "in the game as on the server";
}

// The other device won a raid whose results the server refused as a defence that the defender's game had settled
// first, and that device was killed before it charged the defeat: the stored save still marks the raid, begun longer
// ago than a raid lasts, and the server counts the loss without its charge. This device's start finds the mark; the
// upload with the loss is refused once on the way, the player finds lunar and closes the window, so that the loss and
// the find leave in the closing game's last batch, which the server refuses with what the defeat costs. The closing
// game charges that defeat in an upload of its own, queued as that answer came, and ends only once it is answered:
// the find is stored, the defeat charged once, and the next start charges nothing more.
TEST_F(EarnedOnce, ARaidsLossRefusedAsADefenceInTheClosingBatchIsChargedBeforeTheGameEnds) {
    Save::afterTutorial().prepare(*this);
    constexpr int kMedals = 100;
    constexpr int kFound = 7;
    const std::int64_t player = ownPlayer();
    const int risk = medals::rankChange(kMedals, kMedals, false);
    // The battle notes the medals that the raid began with, by which the server reckons what its defeat costs.
    onServer([&](server::Context& context) { context.saves.setFields(player, {}, ValueMap{{"medals", kMedals}}); });
    const std::int64_t battle = raidBegunOnTheOtherDevice(*this, player, kMedals, risk, kLongestRaid.count());
    std::string raid;
    std::int64_t defender = 0;
    onServer([&](server::Context& context) {
        const Value stored = context.saves.record(player);
        raid = PvpManager::raidOfMark(stored["pvpBattleDevice"].asText(), stored["pvpBattleSts"].asUint());
        defender = context.db.value("SELECT defender_id FROM raid_battles WHERE id = ?", battle).asInt64();
        context.db.run("UPDATE raid_battles SET battle_time = battle_time - ? WHERE id = ?", raids::kLongestRaidSeconds,
                       battle);
        context.saves.setFields(player, {}, ValueMap{{"pvpBattleId", battle}});
    });
    ASSERT_TRUE(
        callAs(defender, "finalizeBattle",
               {ValueMap{{"defenderId", defender}, {"battleId", battle}, {"starRating", 0}, {"lunarStolen", 0}}})[1]
            .asBool())
        << "the defender settles the raid as a defence won";
    const Value refused = callAs(player, "finalizeBattle",
                                 {ValueMap{{"defenderId", defender},
                                           {"battleId", battle},
                                           {"starRating", 7},
                                           {"lunarStolen", 0},
                                           {"raid", raid},
                                           {raids::kChargesItsDefeat, true}}});
    ASSERT_EQ(refused[2].asText(), raids::kSettledAsDefence) << "the other device's results refused as the defence";
    const int defeat = refused[3].asInt();
    ASSERT_LT(defeat, 0);
    const auto charged = [this, player, &raid] {
        Value row;
        onServer([&](server::Context& context) {
            row = context.db.value("SELECT charged FROM raid_losses WHERE attacker_id = ? AND raid = ?", player, raid);
        });
        return row.isNull() ? -1 : row.asInt();
    };
    ASSERT_EQ(charged(), 0) << "the loss counted without its charge";
    const int lunarBefore = storedLunarOf(player);

    const int lunar = std::stoi(playEarlierStart([this, &raid] {
        spoil({FaultyTransport::kRefuseCall}, "io2Save", "finalizeBattle");
        runUntil([] { return SaveDataManager::refusedUploads() > 0; });
        // The loss waits for the next upload, which the close sends.
        SaveDataManager::setNoSaveTimeInSecs(600);
        runUntil(&Journey::playing);
        runFor(2000);
        dismissDialogs();
        EXPECT_TRUE(PvpManager::awaitsLossReport(raid)) << "the loss still waits, for the closing batch";
        addLunar(kFound);
        closeTheWindow();
        EXPECT_THAT(takeProblems(), testing::Contains(testing::HasSubstr("io2Save was refused")));
        return std::to_string(EarnedOnce::lunar());
    }));
    ASSERT_EQ(lunar, lunarBefore + kFound);
    EXPECT_EQ(storedLunarOf(player), lunar) << "the find stored before the game ended";
    EXPECT_EQ(storedMedalsOf(player), kMedals + defeat) << "the defeat charged once";
    EXPECT_EQ(charged(), 1) << "the loss charged";
    startAgain();
    runFor(10000);
    dismissDialogs();
    EXPECT_EQ(storedMedalsOf(player), kMedals + defeat) << "and not again at the next start";
    EXPECT_EQ(Player::player->getMedals(), kMedals + defeat);
    EXPECT_EQ(EarnedOnce::lunar(), lunar);
}

}  // namespace
}  // namespace driftkin::test
