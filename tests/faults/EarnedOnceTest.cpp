// Nothing that a player earns is lost, or given twice, when the game is killed, a reply is lost or refused, or the
// program fails at the worst moment. Each row plays on the real server up to its fault, and most then end that start
// of the game outright, as a kill does; the next start loads from the server. Each row ends with what the server
// stores and what the game then shows, which must both be what was earned, once.

#include "game/GameLoader.h"
#include "game/Globals.h"
#include "game/player/Player.h"
#include "managers/alliances/AllianceManager.h"
#include "managers/data/LocalizationManager.h"
#include "managers/network/TransactionManager.h"
#include "managers/raids/PvpManager.h"
#include "managers/saves/SaveDataManager.h"
#include "managers/social/GameCenterManager.h"
#include "managers/social/GiftManager.h"
#include "managers/social/GiftVO.h"
#include "managers/social/ReferralManager.h"
#include "platform/codec/Json.h"
#include "platform/codec/Md5.h"
#include "platform/core/Clock.h"
#include "platform/core/RunLoop.h"
#include "platform/desktop/Application.h"
#include "platform/io/Files.h"
#include "platform/io/HttpTransport.h"
#include "platform/services/GameServices.h"
#include "platform/services/NativeAlert.h"
#include "server/admin/Admin.h"
#include "support/game/FaultyTransport.h"
#include "support/game/Journey.h"
#include "support/game/JourneyScreen.h"
#include "wire/Crc.h"

namespace driftkin::test {
namespace {

/// What a row ends with, in the units of what it counts.
struct Earned {
    double stored = 0;
    double shown = 0;
    double earned = 0;
};

class EarnedOnce;

struct Row {
    const char* name;
    Earned (*play)(EarnedOnce& test);
};

void PrintTo(const Row& row, std::ostream* out) {
    *out << row.name;
}

class EarnedOnce : public Journey, public testing::WithParamInterface<Row> {
public:
    void TearDown() override {
        HttpTransport::replace(nullptr);
        Journey::TearDown();
    }

    static int lunar() { return Player::player->getGameVar(Player::GAME_VAR_CURRENCY); }
    static void addLunar(int amount) {
        Player::player->adjustGameVar(Player::GAME_VAR_CURRENCY, amount, "found on the ground");
    }
    int storedLunar() {
        int stored = 0;
        onServer(
            [&](server::Context& context) { stored = context.saves.record(Globals::playerID)["currency"].asInt(); });
        return stored;
    }

    static int stargems() { return Player::player->getGameVar(Player::GAME_VAR_CURRENCY2); }
    int storedLunarOf(std::int64_t playerId) {
        int stored = 0;
        onServer([&](server::Context& context) { stored = context.saves.record(playerId)["currency"].asInt(); });
        return stored;
    }
    int storedMedalsOf(std::int64_t playerId) {
        int stored = 0;
        onServer([&](server::Context& context) { stored = context.saves.record(playerId)["medals"].asInt(); });
        return stored;
    }
    int storedStargemsOf(std::int64_t playerId) {
        int stored = 0;
        onServer([&](server::Context& context) { stored = context.saves.record(playerId)["currency2"].asInt(); });
        return stored;
    }

    /// The player of this device, whose save the earlier starts made.
    std::int64_t ownPlayer() {
        const Value account = json::parse(Files::readText(Files::inStorage("services/account.json")));
        return playerOfAccount(account["playerId"].asText());
    }

    /// Opens the first gift that waits, as the inbox does, and gives the server's verdict, or "none" when no gift
    /// waits. `onOpened` runs as soon as the game has opened it.
    static std::string openTheGift(const std::function<void()>& onOpened = {}) {
        auto gifts = std::make_shared<std::vector<Ref<GiftVO>>>();
        GiftManager::getGiftsToClaim([gifts](const std::vector<Ref<GiftVO>>& waiting) { *gifts = waiting; });
        settle();
        if (gifts->empty()) return "none";
        auto verdict = std::make_shared<std::string>();
        GiftManager::giveThisGift(*gifts->front(), [verdict, onOpened](const std::string& result) {
            *verdict = result;
            if (onOpened) onOpened();
        });
        runUntil([verdict] { return !verdict->empty(); });
        return *verdict;
    }

    /// The player bound to that game-services account.
    std::int64_t playerOfAccount(const std::string& account) {
        std::int64_t id = 0;
        onServer([&](server::Context& context) {
            id = context.db.value("SELECT player_id FROM platform_accounts WHERE md5 = ?", md5Hex(account)).asInt64();
        });
        return id;
    }

    /// The game has loaded that player's save and plays.
    static bool playingAs(std::int64_t playerId) {
        return Player::player && Player::player->playerID == playerId && Player::player->m_PlayerDataLoaded &&
               GameLoader::errorFlags() == GameLoader::kFlagsNoError && playing();
    }

    /// Lets the game load that player's save. After a raid the game says meanwhile that the session has ended, since
    /// the server made it stale; the player answers that as a player does.
    static void waitUntilPlayingAs(std::int64_t playerId) {
        for (const std::int64_t end = Clock::millis() + 60000; !playingAs(playerId);) {
            if (Clock::millis() > end) throw std::runtime_error(fmt::format("the save of {} never came", playerId));
            current().wait(std::chrono::milliseconds(250));
        }
    }

    /// Plays on for that long, as a player does, and answers each message that the game shows; gives their texts.
    static std::vector<std::string> playOnFor(std::chrono::milliseconds duration,
                                              const std::function<bool()>& until = {}) {
        std::vector<std::string> shown;
        for (const std::int64_t end = Clock::millis() + duration.count(); Clock::millis() < end;) {
            if (until && until()) break;
            frame();
            if (const Ref<NativeAlert> alert = NativeAlert::current()) {
                shown.push_back(alert->options().message);
                alert->press(0);
            }
        }
        return shown;
    }

    /// The device signs in to a game-services account, as a player does on a phone. `onSignedIn` runs once the game
    /// has heard of the sign-in, and has queued its check of the account.
    static void signInTo(
        const std::string& account, const std::string& proof, Callback<void(bool)> onSignedIn = [](bool) {}) {
        // After the check of the sign-in that the game's start made, if it is still on its way.
        runUntil(&GameCenterManager::isSignedIn);
        settle();
        GameServices::setAccount({.playerId = account, .displayName = account, .proof = proof});
        GameCenterManager::signIn(std::move(onSignedIn));
    }

    /// Plays a start of the game that ends outright, without a word to the server, once `untilTheFault` has
    /// returned; its answer is what it gives back. `beforeTheStart` runs ahead of its first frame. The test's own
    /// start comes next.
    int killedStart(const std::function<int()>& untilTheFault, const std::function<void()>& beforeTheStart = {}) {
        const std::string answer = playEarlierStart([&] {
            if (beforeTheStart) beforeTheStart();
            runUntil(&Journey::playing);
            runFor(2000);
            dismissDialogs();
            return std::to_string(untilTheFault());
        });
        return std::stoi(answer);
    }

    /// The next start, up to play.
    void startAgain() {
        runUntil(&Journey::playing);
        runFor(2000);
        dismissDialogs();
    }

    /// Hands the next batches to a transport that spoils them so.
    static void spoil(std::deque<FaultyTransport::Fault> faults, const std::string& refusedCall = "io2Save") {
        auto transport = std::make_unique<FaultyTransport>(current().gameServer().port());
        transport->faults = std::move(faults);
        transport->refusedCall = refusedCall;
        HttpTransport::replace(std::move(transport));
    }
};

// ---- The rows ----

constexpr char kOtherAccount[] = "the other player's account";
constexpr int kGiftOfLunar = 500;
constexpr int kChallenge = 1;
constexpr int kStolenLunar = 300;
constexpr int kSpentStargems = 5;
/// Longer than the 150 seconds of the hold, within the longest a raid can take.
constexpr std::chrono::seconds kLongRaid{200};
/// A little longer than the longest a raid can take.
constexpr std::chrono::seconds kLongestRaid{310};
constexpr int kChallengeStargems = 40;

/// The attacker holds the defender's homeworld and starts a raid on it: the raid's battle.
std::int64_t startRaid(EarnedOnce& test, std::int64_t attacker, std::int64_t defender) {
    test.onServer([&](server::Context& context) {
        context.db.run("INSERT INTO raid_views (defender_id, attacker_id, viewed_at) VALUES (?, ?, ?)", defender,
                       attacker, context.now);
    });
    return test.callAs(attacker, "initBattle", {ValueMap{{"attackerId", attacker}, {"defenderId", defender}}})[1]
        .asInt64();
}

/// The attacker's report of that raid, won with every star, taking `kStolenLunar` from the vaults.
Value reportOfAWonRaid(std::int64_t battle) {
    return ValueMap{{"battleId", battle},
                    {"starRating", 7},
                    {"lunarStolen", kStolenLunar},
                    {"shipStolen", kStolenLunar},
                    {"recordString", ""}};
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
    const std::int64_t player = test.ownPlayer();
    const std::int64_t admin = test.addPlayer("Staff");
    test.onServer([&](server::Context& context) { server::setPlayerType(context, admin, server::kPlayerTypeAdmin); });
    test.callAs(admin, "adminGift", {player, GiftVO::kGiftStatusAdmin, GiftVO::kGiftTypeLunar, kGiftOfLunar, "sorry"});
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

// An alliance challenge has ended, and the game takes its reward at the start's refresh of the alliance; the server
// refuses the claim that goes with it, while the save that holds the reward is stored. The next start finds the reward
// unclaimed on the server: the game claims it again and pays nothing more.
Earned challengeRewardWhoseClaimIsRefused(EarnedOnce& test) {
    const std::int64_t player = test.ownPlayer();
    test.onServer([player](server::Context& context) {
        context.db.run(
            "INSERT INTO alliance_challenges (id, event_id, alliance0, alliance1, player_count, tier, planet_count, "
            "rarity_distribution, spaceship_distribution, reward_lunar_pool, reward_stargems_pool, winner_id, ended) "
            "VALUES (?, 1, 1, 2, 16, 0, 0, '', '', 0, 400, 0, 1)",
            kChallenge);
        context.db.run(
            "INSERT INTO alliance_challenge_players (challenge_id, player_id, alliance_id, reward_stargems, "
            "reward_tokens) VALUES (?, ?, 1, ?, 3)",
            kChallenge, player, kChallengeStargems);
    });
    const int earned = test.storedStargemsOf(player) + kChallengeStargems;
    test.killedStart(
        [&test] {
            EarnedOnce::runFor(SaveDataManager::kSaveInterval);
            EarnedOnce::settle();
            EXPECT_THAT(test.takeProblems(), testing::Contains(testing::HasSubstr("claimChallengeReward was refused")));
            return EarnedOnce::stargems();
        },
        [] { EarnedOnce::spoil({FaultyTransport::kRefuseCall}, "claimChallengeReward"); });
    test.startAgain();
    EarnedOnce::runFor(SaveDataManager::kSaveInterval);
    EarnedOnce::reloadFromTheServer();
    test.onServer([player](server::Context& context) {
        EXPECT_EQ(context.db
                      .value("SELECT reward_claimed FROM alliance_challenge_players WHERE challenge_id = ? AND "
                             "player_id = ?",
                             kChallenge, player)
                      .asInt(),
                  1)
            << "claimed at last";
    });
    return {.stored = double(test.storedStargemsOf(player)),
            .shown = double(EarnedOnce::stargems()),
            .earned = double(earned)};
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
    const Value report = reportOfAWonRaid(battle);
    EXPECT_TRUE(test.callAs(attacker, "finalizeBattle", {report})[1].asBool()) << "the attacker's report counts";
    // The server has made the player's session stale, since the game would write its own lunar over the theft.
    EarnedOnce::runFor(5000);
    EarnedOnce::waitUntilPlayingAs(defender);
    EarnedOnce::reloadFromTheServer();
    return {.stored = double(test.storedLunarOf(defender)),
            .shown = double(EarnedOnce::lunar()),
            .earned = double(before - kStolenLunar)};
}

// A raid lands on a player who is playing, just after the player found lunar and spent stargems, before the upload
// of either: the server makes the session stale, and the game reloads. The theft stands, since the server changed the
// lunar meanwhile; the stargems spent, which the server did not touch, are kept and go up.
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
    const Value report = reportOfAWonRaid(battle);
    EXPECT_TRUE(test.callAs(attacker, "finalizeBattle", {report})[1].asBool());
    EarnedOnce::runFor(5000);
    EarnedOnce::waitUntilPlayingAs(defender);
    EarnedOnce::reloadFromTheServer();
    EXPECT_EQ(test.storedStargemsOf(defender), stargems - kSpentStargems) << "the player's own change is kept";
    EXPECT_EQ(EarnedOnce::stargems(), stargems - kSpentStargems);
    return {.stored = double(test.storedLunarOf(defender)),
            .shown = double(EarnedOnce::lunar()),
            .earned = double(lunar - kStolenLunar)};
}

// A raid lands on a player who is playing, just after the player found lunar, while the device waits to move to
// another save: the move waits for an answer, and the batch after it finds the session made stale. The theft stands
// in the save that is left, as it does without a move; the move still goes, and the next sign-in comes back to a
// save without the lunar that was taken.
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
        EXPECT_EQ(test.storedLunarOf(defender), lunar - kStolenLunar) << "the save that was left, once the device moved";
        return lunar;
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

TEST_P(EarnedOnce, TheServerAndTheGameHoldWhatWasEarnedOnce) {
    Save::afterTutorial().prepare(*this);
    const Earned earned = GetParam().play(*this);
    EXPECT_EQ(earned.stored, earned.earned) << "on the server";
    EXPECT_EQ(earned.shown, earned.earned) << "in the game after the next start";
}

INSTANTIATE_TEST_SUITE_P(Faults, EarnedOnce,
                         testing::Values(Row{"AnUncaughtError", &uncaughtError}, Row{"ARefusedUpload", &refusedUpload},
                                         Row{"ASwitchToAnotherSave", &switchToAnotherSave},
                                         Row{"AReferralAnsweredAsTheDeviceMoves", &referralAnsweredAsTheDeviceMoves},
                                         Row{"AGiftOpenedJustBeforeAKill", &giftOpenedJustBeforeAKill},
                                         Row{"AChallengeRewardWhoseClaimIsRefused",
                                             &challengeRewardWhoseClaimIsRefused},
                                         Row{"ARaidLongerThanTheHold", &raidLongerThanTheHold},
                                         Row{"ARaidOnAPlayerWhoIsPlaying", &raidOnAPlayerWhoIsPlaying},
                                         Row{"ARaidWhileTheDeviceWaitsToMove", &raidWhileTheDeviceWaitsToMove},
                                         Row{"AMoveWhoseAnswerIsLost", &moveWhoseAnswerIsLost},
                                         Row{"AMoveThatWaitsWhileTheServerCannotBeReached",
                                             &moveThatWaitsWhileTheServerCannotBeReached},
                                         Row{"ADefenceSettledJustBeforeAKill", &defenceSettledJustBeforeAKill}),
                         [](const testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace driftkin::test
