// Nothing that a player earns is lost, or given twice, when the game is killed, a reply is lost or refused, or the
// program fails at the worst moment. Each row plays on the real server up to its fault, and most then end that start
// of the game outright, as a kill does; the next start loads from the server. Each row ends with what the server
// stores and what the game then shows, which must both be what was earned, once.

#include "engine/objects/Pet.h"
#include "engine/saves/VEZObject.h"
#include "engine/tags/MonsterTag.h"
#include "engine/tags/RewardTag.h"
#include "engine/tags/SkillPointTag.h"
#include "engine/vo/CostVO.h"
#include "game/GameLoader.h"
#include "game/Globals.h"
#include "game/battle/Battle.h"
#include "game/battle/EndBattleItemsVO.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/dialog/InfoDialog.h"
#include "game/hud/dialog/arena/TournamentRewardDialog.h"
#include "game/hud/dialog/battle/EndBattleDialog.h"
#include "game/hud/dialog/missions/CompleteMissionDialog.h"
#include "game/hud/dialog/missions/LevelUpDialog.h"
#include "game/hud/dialog/social/FriendsDialog.h"
#include "game/hud/dialog/social/FriendsScrollCollection.h"
#include "game/hud/dialog/store/PromotionDialogs.h"
#include "game/player/Player.h"
#include "game/screen/Game.h"
#include "game/screen/GameMode.h"
#include "generated/io2/IapSaveData.h"
#include "generated/io2/PetSaveData.h"
#include "generated/io2/PlayerChallengeSaveData.h"
#include "generated/io2/PlayerSaveData.h"
#include "generated/io2/PlayerStatsSaveData.h"
#include "generated/io2/PromotionSaveData.h"
#include "generated/io2/RewardGiftSaveData.h"
#include "managers/DialogManager.h"
#include "managers/alliances/AllianceManager.h"
#include "managers/beasts/MonsterManager.h"
#include "managers/data/LocalizationManager.h"
#include "managers/data/Macro.h"
#include "managers/missions/EventManager.h"
#include "managers/missions/GameConditionVO.h"
#include "managers/missions/SkillPointManager.h"
#include "managers/network/PlatformManager.h"
#include "managers/network/TimeManager.h"
#include "managers/network/TransactionManager.h"
#include "managers/raids/PvpManager.h"
#include "managers/saves/SaveDataManager.h"
#include "managers/social/GameCenterManager.h"
#include "managers/social/GiftInbox.h"
#include "managers/social/GiftManager.h"
#include "managers/social/GiftVO.h"
#include "managers/social/PlayerInfoVO.h"
#include "managers/social/ReferralManager.h"
#include "managers/store/PromotionManager.h"
#include "managers/store/StoreIapVO.h"
#include "managers/store/StoreItemVO.h"
#include "managers/store/StoreManager.h"
#include "platform/codec/Json.h"
#include "platform/codec/Md5.h"
#include "platform/core/Clock.h"
#include "platform/core/RunLoop.h"
#include "platform/desktop/Application.h"
#include "platform/display/MovieClip.h"
#include "platform/io/Files.h"
#include "platform/io/HttpTransport.h"
#include "platform/services/GameServices.h"
#include "platform/services/NativeAlert.h"
#include "server/core/Players.h"
#include "support/TempFolder.h"
#include "support/game/CallCounter.h"
#include "support/game/FaultyTransport.h"
#include "support/game/Journey.h"
#include "support/game/JourneyScreen.h"
#include "support/game/ServerRewards.h"
#include "support/game/TopBars.h"
#include "wire/Crc.h"
#include "wire/Medals.h"
#include "wire/RaidTime.h"
#include "wire/SaveFormat.h"

namespace driftkin::test {
namespace {

/// What a row ends with, in the units of what it counts.
struct Earned {
    double stored = 0;
    double shown = 0;
    double earned = 0;
};

/// What a raid's report meets on the server in `aRaidKilledAroundItsReport`.
enum class ReportMeets {
    /// The defender's game settled the raid as a defence won just before the report's batch left: the server refuses
    /// the report.
    kADefenceSettledFirst,
    /// The upload that holds the results is refused (its parameters lost on the way).
    kItsUploadRefused,
    /// The raid's registration got no answer, and is sent again after the battle has ended, its report and its
    /// results behind it.
    kItsRegistrationUnanswered,
};

/// When the game is killed around the batch of the raid's report.
enum class KilledAt {
    /// The batch never reached the server.
    kBeforeTheBatchRan,
    /// The server ran the batch, and its answer never came.
    kBeforeItsAnswer,
    /// The answer came, and the next batch never reached the server.
    kBeforeTheNextBatch,
};

struct AroundTheReport {
    const char* what = nullptr;
    ReportMeets meets = ReportMeets::kADefenceSettledFirst;
    KilledAt at = KilledAt::kBeforeTheBatchRan;
};

/// Which game finds a raid's mark next, after the device that counted the raid lost was killed around the batch of
/// that loss.
enum class NextToFindTheRaid {
    /// The device that was killed, at its next start.
    kItsOwnStart,
    /// The other device of the player's, at a start once the raid is older than any raid lasts.
    kTheOtherDevicesStart,
    /// The other device, started while the raid was still young enough to be fought, at a reload after that.
    kTheOtherDevicesReload,
};

struct AroundTheLoss {
    KilledAt at = KilledAt::kBeforeTheBatchRan;
    NextToFindTheRaid next = NextToFindTheRaid::kItsOwnStart;
    /// How often the game that the row names tells the player that the raid counted lost: once where that game's
    /// own loss is the one that the server took and the player has not closed its notice yet, never where the other
    /// device's loss was.
    int told = 0;
};

class EarnedOnce;

struct Row {
    const char* name;
    Earned (*play)(EarnedOnce& test);
    /// For the rows of a raid killed around its report.
    AroundTheReport around = {};
    /// For the rows of a raid's loss killed around its batch.
    AroundTheLoss loss = {};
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
    int storedLevelOf(std::int64_t playerId) {
        int stored = 0;
        onServer([&](server::Context& context) { stored = context.saves.record(playerId)["level"].asInt(); });
        return stored;
    }
    int storedStargemsOf(std::int64_t playerId) {
        int stored = 0;
        onServer([&](server::Context& context) { stored = context.saves.record(playerId)["currency2"].asInt(); });
        return stored;
    }

    /// The player's other device, whose storage is a copy of this one's in `folder` under an id of its own, signed in
    /// to the same account and led to the player's save.
    void theOtherDeviceIn(const std::filesystem::path& folder, std::int64_t playerId) {
        constexpr char kOtherDevicesUuid[] = "5a4b3c2d-1e0f-4a9b-8c7d-6e5f4a3b2c1d";
        std::filesystem::copy(Files::inStorage(""), folder, std::filesystem::copy_options::recursive);
        const std::string ids = (folder / PlatformManager::kUserGuidPath).string();
        const std::string thisUuid =
            json::parse(Files::readText(Files::inStorage(PlatformManager::kUserGuidPath)))["uuids"][0]["uuid"].asText();
        std::string text = Files::readText(ids);
        text.replace(text.find(thisUuid), thisUuid.size(), kOtherDevicesUuid);
        Files::writeText(ids, text);
        onServer([&](server::Context& context) {
            context.players.moveDevice(context.players.findOrAddDevice(kOtherDevicesUuid).id, playerId);
        });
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

    /// Hands the next batches to a transport that spoils them so; with `beginWith`, from the first batch whose calls
    /// hold that text on, such as the name of a reward's call.
    static FaultyTransport& spoil(std::deque<FaultyTransport::Fault> faults, const std::string& refusedCall = "io2Save",
                                  const std::string& beginWith = {}) {
        auto transport = std::make_unique<FaultyTransport>(current().gameServer().port());
        transport->faults = std::move(faults);
        transport->refusedCall = refusedCall;
        transport->beginWith = beginWith;
        FaultyTransport& installed = *transport;
        HttpTransport::replace(std::move(transport));
        return installed;
    }

    /// The server makes the player's session stale, as it does when it has changed the save itself.
    void makeTheSessionStale(std::int64_t playerId) {
        onServer([playerId](server::Context& context) { context.players.requireReload(playerId); });
    }

    /// A defender of level 10 with `lunar` in store and one beast, whose homeworld the player, given six beasts of
    /// level 40 on the next start, holds to raid at once; the defender's id.
    std::int64_t aDefenderHeldForARaid(int lunar) {
        const std::int64_t player = ownPlayer();
        const std::int64_t defender = addPlayer(
            "Defender", ValueMap{{"currency", lunar}, {"level", 10}, {"party", ValueList{0, -1, -1, -1, -1, -1}}});
        startAgain();
        settle();
        for (int slot = 0; slot < 6; ++slot) {
            Player& self = *Player::player;
            self.setPartySlot(slot, self.newPetById(MonsterManager::tagsArray.at(0)->id, 40, "test")->getIndex());
        }
        onServer([&](server::Context& context) {
            context.db.run("INSERT OR REPLACE INTO raid_views (defender_id, attacker_id, viewed_at) VALUES (?, ?, ?)",
                           defender, player, context.now);
        });
        return defender;
    }

    /// Begins the player's raid on the defender, fought on automatic and with no random reward among its results;
    /// whether its battle began.
    static bool beginARaidOnAutomatic(std::int64_t defender) {
        const Ref<Game> game = Game::getInstance();
        PvpManager::battlePlayer(defender);
        for (int frames = 0; frames < 30 * 60 && !game->m_Battle; ++frames) frame();
        EXPECT_TRUE(game->m_Battle) << "the raid begins";
        if (!game->m_Battle) return false;
        game->m_RandomRewardForBattle = nullptr;
        game->setBattleStyle(Player::kBattleStyleAuto);
        return true;
    }

    /// Begins the player's raid on the defender as `beginARaidOnAutomatic` does, its registration held back on a slow
    /// line until the defender's homeworld is no longer held for the player: the server registers no battle, while
    /// the battle still runs. Whether the battle began and was still running when the refusal came.
    bool beginARaidThatTheServerRefusesToRegister(std::int64_t player, std::int64_t defender) {
        spoil({FaultyTransport::kDelay}, "io2Save", "initBattle").delayMillis = 1000;
        if (!beginARaidOnAutomatic(defender)) return false;
        onServer([&](server::Context& context) {
            context.db.run("DELETE FROM raid_views WHERE defender_id = ? AND attacker_id = ?", defender, player);
        });
        runFor(2000);
        EXPECT_NE(Game::gameMode(), GAME_MODE_END_OF_BATTLE) << "refused while the battle runs";
        return Game::gameMode() != GAME_MODE_END_OF_BATTLE;
    }

    /// Whether the server holds the player's raid settled, and the lunar that it settled it with.
    std::pair<bool, int> theRaidAsSettled(std::int64_t attacker) {
        std::pair<bool, int> settled;
        onServer([&](server::Context& context) {
            const Value battle =
                context.db.row("SELECT finalized, lunar_stolen FROM raid_battles WHERE attacker_id = ?", attacker);
            settled = {battle["finalized"].asBool(), battle["lunar_stolen"].asInt()};
        });
        return settled;
    }

    /// The game finds its session stale, says so, is answered as a player answers, and loads the save again.
    static void waitForTheForcedReload(std::int64_t playerId) {
        const Ref<Player> before = Player::player;
        for (const std::int64_t end = Clock::millis() + 60000; Player::player == before || !playingAs(playerId);) {
            if (Clock::millis() > end) throw std::runtime_error("the game never loaded the save again");
            current().wait(std::chrono::milliseconds(250));
        }
    }
};

// ---- The rows ----

using namespace rewards;

constexpr char kOtherAccount[] = "the other player's account";
constexpr int kGiftOfLunar = 500;
constexpr int kSpentStargems = 5;
constexpr int kSpentLunar = 50;
constexpr int kWonMedals = 7;
/// Longer than the 150 seconds of the hold, within the longest a raid can take.
constexpr std::chrono::seconds kLongRaid{200};
/// A little longer than the longest a raid can take.
constexpr std::chrono::seconds kLongestRaid{310};
constexpr int kGiftOfStargems = 30;
/// Longer than the tournaments' once a minute, so that the game has asked about the pools again.
constexpr std::int64_t kPoolsAskedAgain = 61'000;
/// More batches than a game sends before the kill.
constexpr std::size_t kBatchesUntilTheKill = 100;
constexpr char kConfirmGift[] = "confirmGiftReceived";
constexpr char kClaimTournament[] = "claimTournamentRewards";
constexpr char kClaimChallenge[] = "claimChallengeReward";
constexpr char kAdminConfirm[] = "applyAdminActions";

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

/// Nothing reaches the server from the first batch that holds the reward's call on: the game is killed first.
std::deque<FaultyTransport::Fault> nothingReachesTheServer() {
    return std::deque<FaultyTransport::Fault>(kBatchesUntilTheKill, FaultyTransport::kDropRequest);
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
    Save::afterTutorial().prepare(*this);
    const std::int64_t player = ownPlayer();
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

/// A record's entry in an upload, with those of its fields, or a growing array's values.
ValueMap entryOf(const VEZObject& record, Value data) {
    ValueMap entry{{saveFormat::kEntryPath, record.getFieldSpecification()},
                   {saveFormat::kEntryPathHash, record.getFieldSpecificationHash()},
                   {saveFormat::kEntryType, saveFormat::kTypeUpdate},
                   {saveFormat::kEntryData, std::move(data)}};
    if (record.getClassNameHash() != 0) entry.set(saveFormat::kEntryClassNameHash, record.getClassNameHash());
    return entry;
}

/// Another device of the player's, logged in already, stores those entries with the call that marks a reward given.
void storeFromTheOtherDevice(EarnedOnce& test, std::int64_t player, ValueList entries, const Value& call) {
    test.callAs(player, saveFormat::kSave, {0, SaveDataManager::kVersion, std::move(entries), ValueList{call}});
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

/// Stands for a game whose save changes whenever a batch leaves.
void touchTheSave() {
    PlayerSaveData& save = *Player::player->m_PlayerSaveData;
    save.setLastPlayTime(save.getLastPlayTime() + 1);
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
    ASSERT_TRUE(beginARaidOnAutomatic(defender));
    for (int frames = 0; frames < 30 * 60 * 10 && Game::gameMode() != GAME_MODE_END_OF_BATTLE; ++frames) frame();
    ASSERT_EQ(Game::gameMode(), GAME_MODE_END_OF_BATTLE);
    ASSERT_TRUE(game->m_Battle->isVictory());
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

/// The notices that came in front as the row played, recorded as they come, since the steps of a journey dismiss what
/// they find open: their titles and texts, and whether the homeworld was in front with them.
class NoticesSeen : public Object {
public:
    struct Seen {
        std::string title;
        std::string text;
        bool onTheHomeworld = false;
    };

    static Ref<NoticesSeen> listen() {
        auto notices = make<NoticesSeen>();
        DialogManager::dispatcher().addEventListener(DialogManager::kEventTypeDialogSetActive, notices.get(),
                                                     &NoticesSeen::onSetActive);
        return notices;
    }
    ~NoticesSeen() override {
        DialogManager::dispatcher().removeEventListener(DialogManager::kEventTypeDialogSetActive, this,
                                                        &NoticesSeen::onSetActive);
    }
    /// How often the notice that a raid's results were taken back came, for that reason.
    int takenBack(const std::string& why) const {
        return static_cast<int>(std::ranges::count_if(m_Seen, [&why](const Seen& seen) {
            return seen.title == LocalizationManager::msg("raid_results_taken_back_title") &&
                   seen.text == LocalizationManager::msg(why);
        }));
    }
    /// Those of that title.
    std::vector<Seen> titled(const std::string& title) const {
        std::vector<Seen> titled;
        std::ranges::copy_if(m_Seen, std::back_inserter(titled),
                             [&](const Seen& seen) { return seen.title == LocalizationManager::msg(title); });
        return titled;
    }

private:
    void onSetActive() {
        const auto notice = refCast<InfoDialog>(DialogManager::getActive());
        if (!notice || std::ranges::find(m_Dialogs, notice) != m_Dialogs.end()) return;
        m_Dialogs.push_back(notice);
        m_Seen.push_back({notice->infoTitle(), notice->infoText(), Journey::playing()});
    }

    std::vector<Ref<InfoDialog>> m_Dialogs;
    std::vector<Seen> m_Seen;
};

double lunarJackedInAll() {
    return Player::player->m_PlayerSaveData->getTotalLunarJacked();
}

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
    ASSERT_TRUE(beginARaidOnAutomatic(defender));
    for (int frames = 0; frames < 30 * 60 * 10 && Game::gameMode() != GAME_MODE_END_OF_BATTLE; ++frames) frame();
    ASSERT_EQ(Game::gameMode(), GAME_MODE_END_OF_BATTLE);
    ASSERT_TRUE(Game::getInstance()->m_Battle->isVictory());
    runFor(3000);
    DialogManager::onAndroidBackButton();
    runFor(3000);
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
    ASSERT_TRUE(beginARaidOnAutomatic(defender));
    for (int frames = 0; frames < 30 * 60 * 10 && Game::gameMode() != GAME_MODE_END_OF_BATTLE; ++frames) frame();
    ASSERT_EQ(Game::gameMode(), GAME_MODE_END_OF_BATTLE);
    ASSERT_TRUE(Game::getInstance()->m_Battle->isVictory());
    runFor(3000);
    DialogManager::onAndroidBackButton();
    runFor(3000);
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

/// The completion dialogs of that mission, shown or waiting in the queue.
std::vector<Ref<CompleteMissionDialog>> completionDialogsOf(int mission) {
    std::vector<Ref<CompleteMissionDialog>> dialogs;
    for (const Ref<Dialog>& dialog : DialogManager::queuedDialogs()) {
        const auto completion = refCast<CompleteMissionDialog>(dialog);
        if (completion && !completion->isClosed() && completion->mission().id == mission) dialogs.push_back(completion);
    }
    return dialogs;
}

/// Gives the defender that many beasts of level 30 in its party, whose defeat brings a raid's experience.
void giveTheDefenderBeasts(EarnedOnce& test, std::int64_t defender, int count) {
    const int species = MonsterManager::tagsArray.at(0)->id;
    test.onServer([&](server::Context& context) {
        const std::string pets = fmt::format("{}/pets", defender);
        ValueList party{-1, -1, -1, -1, -1, -1};
        for (int index = 0; index < count; ++index) {
            const std::string path = fmt::format("{}/{}", pets, index);
            context.saves.store(defender,
                                {.path = path,
                                 .pathHash = VEZObject::hashOfPath(path),
                                 .classNameHash = PetSaveData::s_ClassNameHash,
                                 .data = ValueMap{{VEZObject::kFieldLabelVEZObjectParent, VEZObject::hashOfPath(pets)},
                                                  {"index", index},
                                                  {"tagId", species},
                                                  {"level", 30}},
                                 .version = SaveDataManager::kVersion});
            party[index] = index;
        }
        context.saves.setFields(defender, {}, ValueMap{{"party", std::move(party)}});
    });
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
        Player& self = *Player::player;
        for (int slot = 0; slot < 6; ++slot) {
            self.setPartySlot(slot, self.newPetById(MonsterManager::tagsArray.at(0)->id, 40, "test")->getIndex());
        }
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

/// The texts of the notices in front or waiting that a raid was never finished.
std::vector<std::string> unfinishedRaidNoticeTexts() {
    std::vector<std::string> texts;
    for (const Ref<Dialog>& dialog : DialogManager::queuedDialogs()) {
        const auto notice = refCast<InfoDialog>(dialog);
        if (notice && !notice->isClosed() && notice->infoTitle() == LocalizationManager::msg("raid_unfinished_title")) {
            texts.push_back(notice->infoText());
        }
    }
    return texts;
}

/// The notices in front or waiting that a raid was never finished.
int unfinishedRaidNotices() {
    return static_cast<int>(unfinishedRaidNoticeTexts().size());
}

/// The notice that a raid that the other device began was never finished, with what its loss cost.
std::string unfinishedElsewhereText(int risk) {
    return LocalizationManager::msg("raid_unfinished_elsewhere_info", {std::to_string(-risk)});
}

/// Closes the dialogs in front of the notice of a raid's loss (by default, that it was never finished), and writes the
/// picture of it.
void pictureTheUnfinishedRaidNotice(const std::string& name, const std::string& title = "raid_unfinished_title") {
    for (int closed = 0; closed < 10; ++closed) {
        const auto front = refCast<InfoDialog>(DialogManager::getActive());
        if (front && front->infoTitle() == LocalizationManager::msg(title)) break;
        if (!DialogManager::getActive()) break;
        DialogManager::closeDialog(DialogManager::getActive());
        EarnedOnce::runFor(500);
    }
    Journey::savePicture(name);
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
        context.db.run("INSERT OR REPLACE INTO raid_views (defender_id, attacker_id, viewed_at) VALUES (?, ?, ?)",
                       defender, player, context.now);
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
        Player& self = *Player::player;
        for (int slot = 0; slot < 6; ++slot) {
            self.setPartySlot(slot, self.newPetById(MonsterManager::tagsArray.at(0)->id, 40, "test")->getIndex());
        }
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
    Save::afterTutorial().prepare(*this);
    const std::int64_t player = ownPlayer();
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
    Save::afterTutorial().prepare(*this);
    const std::int64_t player = ownPlayer();
    const std::int64_t defender =
        addPlayer("Defender", ValueMap{{"currency", 2000}, {"level", 10}, {"party", ValueList{0, -1, -1, -1, -1, -1}}});
    startAgain();
    settle();
    onServer([&](server::Context& context) {
        context.db.run("INSERT OR REPLACE INTO raid_views (defender_id, attacker_id, viewed_at) VALUES (?, ?, ?)",
                       defender, player, context.now);
    });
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

/// The stars that the server settled the battle with, or nothing while it is not settled.
std::optional<int> settledStars(EarnedOnce& test, std::int64_t battle) {
    std::optional<int> stars;
    test.onServer([&](server::Context& context) {
        const Value row = context.db.row("SELECT finalized, star_rating FROM raid_battles WHERE id = ?", battle);
        if (row["finalized"].asBool()) stars = row["star_rating"].asInt();
    });
    return stars;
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
    const ValueMap homeworld{
        {"currency", 2000}, {"level", 10}, {"medals", kMedals}, {"party", ValueList{0, -1, -1, -1, -1, -1}}};
    const std::int64_t defender = test.addPlayer("Defender", homeworld);
    const std::int64_t othersDefender = test.addPlayer("Other defender", homeworld);
    const auto holdForThePlayer = [&test, player](std::int64_t held) {
        test.onServer([&](server::Context& context) {
            context.db.run("INSERT OR REPLACE INTO raid_views (defender_id, attacker_id, viewed_at) VALUES (?, ?, ?)",
                           held, player, context.now);
        });
    };
    test.onServer(
        [&](server::Context& context) { context.saves.setFields(player, {}, ValueMap{{"medals", kMedals}}); });
    holdForThePlayer(defender);
    test.killedStart([defender] {
        Player& self = *Player::player;
        for (int slot = 0; slot < 6; ++slot) {
            self.setPartySlot(slot, self.newPetById(MonsterManager::tagsArray.at(0)->id, 40, "test")->getIndex());
        }
        EarnedOnce::runFor(3000);
        if (!EarnedOnce::beginARaidOnAutomatic(defender)) return 0;
        // The registration and the save's mark go up; the battle runs on until the kill.
        EarnedOnce::runFor(3000);
        return 1;
    });
    std::int64_t battle = 0;
    int risk = 0;
    test.onServer([&](server::Context& context) {
        battle = context.db.value("SELECT id FROM raid_battles WHERE attacker_id = ?", player).asInt64();
        risk = context.saves.record(player)["pvpMedalRisk"].asInt();
    });
    ASSERT_GT(battle, 0) << "this device's raid registered";
    ASSERT_LT(risk, 0) << "and marked with its risk";

    // The other device raids.
    holdForThePlayer(othersDefender);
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
/// refused as counted lost.
void aRaidHereWhileTheOtherDevicesRaidCountsNowhere(EarnedOnce& test, std::int64_t startedAgo) {
    constexpr int kMedals = 100;
    const bool over = startedAgo >= raids::kLongestRaidSeconds;
    const auto notices = NoticesSeen::listen();
    const auto seen = NoticesSeen::listen();
    const std::int64_t player = test.ownPlayer();
    const std::int64_t othersDefender = test.addPlayer(
        "Other defender",
        ValueMap{{"currency", 2000}, {"level", 10}, {"medals", kMedals}, {"party", ValueList{0, -1, -1, -1, -1, -1}}});
    test.onServer(
        [&](server::Context& context) { context.saves.setFields(player, {}, ValueMap{{"medals", kMedals}}); });
    const std::int64_t defender = test.aDefenderHeldForARaid(2000);
    std::uint32_t startedAt = 0;
    test.onServer([&](server::Context& context) {
        context.db.run("INSERT OR REPLACE INTO raid_views (defender_id, attacker_id, viewed_at) VALUES (?, ?, ?)",
                       othersDefender, player, context.now);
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
    test.onServer([&](server::Context& context) {
        context.db.run("INSERT OR REPLACE INTO raid_views (defender_id, attacker_id, viewed_at) VALUES (?, ?, ?)",
                       defender, player, context.now);
    });
    const int medalsBefore = Player::player->getMedals();
    ASSERT_TRUE(EarnedOnce::beginARaidOnAutomatic(defender));
    for (int frames = 0; frames < 30 * 60 * 10 && Game::gameMode() != GAME_MODE_END_OF_BATTLE; ++frames) {
        EarnedOnce::frame();
    }
    ASSERT_EQ(Game::gameMode(), GAME_MODE_END_OF_BATTLE);
    EarnedOnce::runFor(3000);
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
    EarnedOnce::reloadFromTheServer();
    EarnedOnce::runFor(5000);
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

// Another device of the player's is in the middle of a raid when this one starts afresh, with no earlier load of the
// save in its run: the start leaves the raid to that device, which then wins and stores the win. The raid counts once,
// as won: in the medals, in the battle's settlement, and in what the player is told.
TEST_F(EarnedOnce, ARaidUnderWayOnTheOtherDeviceIsNotCountedLostByAStart) {
    Save::afterTutorial().prepare(*this);
    const std::int64_t player = ownPlayer();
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
    Save::afterTutorial().prepare(*this);
    const std::int64_t player = ownPlayer();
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

// A start counts the other device's raid lost, once its time is over, and the upload with the loss and its charge is
// stored. Then an upload of that device's, written before it learnt of the loss, puts the raid's mark back into the
// stored save, and a reload of this device finds the raid unfinished once more. The server counted its loss already,
// with the charge that the save holds: the raid costs its risk once.
TEST_F(EarnedOnce, ARaidCountedLostWhoseMarkComesBackCostsItsRiskOnce) {
    Save::afterTutorial().prepare(*this);
    const std::int64_t player = ownPlayer();
    constexpr int kMedals = 100;
    constexpr int kRisk = -28;
    const std::int64_t battle = raidBegunOnTheOtherDevice(*this, player, kMedals, kRisk, kLongestRaid.count());
    // The mark as this version's game writes it, with the battle once its registration was answered.
    Value startedAt;
    onServer([&](server::Context& context) {
        context.saves.setFields(player, {}, ValueMap{{"pvpBattleId", battle}});
        startedAt = context.saves.record(player)["pvpBattleSts"];
    });
    runUntil(&Journey::playing);
    runFor(2000);
    dismissDialogs();
    runFor(5000);
    ASSERT_EQ(storedMedalsOf(player), kMedals + kRisk) << "counted lost, and stored with its charge";
    onServer([&](server::Context& context) {
        context.saves.setFields(player, {},
                                ValueMap{{"pvpMedalRisk", kRisk},
                                         {"pvpBattleOpen", true},
                                         {"pvpBattleDevice", "the other device"},
                                         {"pvpBattleSts", startedAt},
                                         {"pvpBattleId", battle}});
        context.players.requireReload(player);
    });
    TransactionManager::queue("getGiftsForPlayerId", [](const Value&) {}, player);
    waitForTheForcedReload(player);
    runFor(2000);
    dismissDialogs();
    runFor(10000);
    EXPECT_EQ(settledStars(*this, battle), 0) << "settled as lost";
    EXPECT_EQ(storedMedalsOf(player), kMedals + kRisk) << "on the server, charged once";
    EXPECT_EQ(Player::player->getMedals(), kMedals + kRisk) << "in the game";
    EXPECT_FALSE(Player::player->m_PlayerSaveData->getPvpBattleOpen()) << "the mark cleared";
    reloadFromTheServer();
    EXPECT_EQ(Player::player->getMedals(), kMedals + kRisk) << "after the next start";
}

// The save is loaded again and counts the other device's raid lost, and the batch with that loss's report is held back
// on a slow line; the player asks for a raid of their own meanwhile. Were the new raid to begin before the loss was
// answered, its mark would go up in the place of the old raid's, and a kill then could leave the old raid's loss
// unreported for good. The game has one batch in flight at a time, and a raid begins only on answers that come after
// the loss's: the loss is answered before the new raid begins.
TEST_F(EarnedOnce, ARaidAskedForWhileALossWaitsForItsAnswerBeginsOnlyOnceTheLossIsAnswered) {
    Save::afterTutorial().prepare(*this);
    const std::int64_t player = ownPlayer();
    constexpr int kMedals = 40;
    constexpr int kRisk = -28;
    const std::int64_t defender =
        addPlayer("Defender", ValueMap{{"currency", 2000}, {"level", 10}, {"party", ValueList{0, -1, -1, -1, -1, -1}}});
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
    for (int slot = 0; slot < 6; ++slot) {
        Player& self = *Player::player;
        self.setPartySlot(slot, self.newPetById(MonsterManager::tagsArray.at(0)->id, 40, "test")->getIndex());
    }
    onServer([&](server::Context& context) {
        context.db.run("INSERT OR REPLACE INTO raid_views (defender_id, attacker_id, viewed_at) VALUES (?, ?, ?)",
                       defender, player, context.now);
    });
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
    Save::afterTutorial().prepare(*this);
    const std::int64_t player = ownPlayer();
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
    const std::int64_t defender = test.addPlayer(
        "Defender",
        ValueMap{{"currency", kDefendersLunar}, {"level", 10}, {"party", ValueList{0, -1, -1, -1, -1, -1}}});
    test.onServer([&](server::Context& context) {
        context.saves.setFields(player, {}, ValueMap{{"medals", kMedals}});
        context.db.run("INSERT OR REPLACE INTO raid_views (defender_id, attacker_id, viewed_at) VALUES (?, ?, ?)",
                       defender, player, context.now);
    });
    const int won = test.killedStart([defender, how] {
        const bool registeredLate = how == ReportRan::kUnansweredRegisteredLate;
        Player& self = *Player::player;
        for (int slot = 0; slot < 6; ++slot) {
            self.setPartySlot(slot, self.newPetById(MonsterManager::tagsArray.at(0)->id, 40, "test")->getIndex());
        }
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
        context.db.run("INSERT OR REPLACE INTO raid_views (defender_id, attacker_id, viewed_at) VALUES (?, ?, ?)",
                       first, player, context.now);
        context.db.run("INSERT OR REPLACE INTO raid_views (defender_id, attacker_id, viewed_at) VALUES (?, ?, ?)",
                       second, player, context.now + 120);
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
        Player& self = *Player::player;
        for (int slot = 0; slot < 6; ++slot) {
            self.setPartySlot(slot, self.newPetById(MonsterManager::tagsArray.at(0)->id, 40, "test")->getIndex());
        }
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
    int risks = 0;
    onServer([&](server::Context& context) {
        for (const Value& row :
             context.db.rows("SELECT id FROM raid_battles WHERE attacker_id = ? ORDER BY id", player)) {
            battles.push_back(row["id"].asInt64());
        }
        // The first raid's risk as the save marked it when the second took its place, and the second's.
        risks = context.db.value("SELECT unmarked_risk FROM raid_battles WHERE attacker_id = ? ORDER BY id", player)
                    .asInt() +
                context.saves.record(player)["pvpMedalRisk"].asInt();
    });
    ASSERT_EQ(battles.size(), 2U);
    EXPECT_EQ(storedMedalsOf(player), kMedals) << "the first raid's results never stored";
    startAgain();
    runFor(10000);
    dismissDialogs();
    runFor(10000);
    EXPECT_EQ(raidsThatNothingCounts(*this, player), 0) << "every raid that the server holds counted or marked";
    EXPECT_EQ(settledStars(*this, battles[0]), 0) << "the first raid counted lost";
    EXPECT_EQ(settledStars(*this, battles[1]), 0) << "and the second";
    EXPECT_LT(risks, 0);
    EXPECT_EQ(storedMedalsOf(player), kMedals + risks) << "each risk charged once";
    EXPECT_EQ(Player::player->getMedals(), storedMedalsOf(player)) << "the game shows what the server stores";
    reloadFromTheServer();
    EXPECT_EQ(Player::player->getMedals(), kMedals + risks) << "once";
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
    Player& self = *Player::player;
    for (int slot = 0; slot < 6; ++slot) {
        self.setPartySlot(slot, self.newPetById(MonsterManager::tagsArray.at(0)->id, 40, "test")->getIndex());
    }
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
    const std::int64_t defender = test.addPlayer(
        "Defender",
        ValueMap{{"currency", kDefendersLunar}, {"level", 10}, {"party", ValueList{0, -1, -1, -1, -1, -1}}});
    test.onServer([&](server::Context& context) {
        context.saves.setFields(player, {}, ValueMap{{"medals", kMedals}});
        context.saves.setFields(defender, {}, ValueMap{{"medals", kMedals}});
        context.db.run("INSERT OR REPLACE INTO raid_views (defender_id, attacker_id, viewed_at) VALUES (?, ?, ?)",
                       defender, player, context.now);
    });
    const int won = test.killedStart([&test, defender, around] {
        Player& self = *Player::player;
        for (int slot = 0; slot < 6; ++slot) {
            self.setPartySlot(slot, self.newPetById(MonsterManager::tagsArray.at(0)->id, 40, "test")->getIndex());
        }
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
    const std::int64_t defender = test.addPlayer(
        "Defender", ValueMap{{"currency", 2000}, {"level", 10}, {"party", ValueList{0, -1, -1, -1, -1, -1}}});
    test.onServer([&](server::Context& context) {
        context.saves.setFields(player, {}, ValueMap{{"medals", kMedals}});
        context.saves.setFields(defender, {}, ValueMap{{"medals", kMedals}});
        context.db.run("INSERT OR REPLACE INTO raid_views (defender_id, attacker_id, viewed_at) VALUES (?, ?, ?)",
                       defender, player, context.now);
    });
    const int risk = test.killedStart([defender] {
        Player& self = *Player::player;
        for (int slot = 0; slot < 6; ++slot) {
            self.setPartySlot(slot, self.newPetById(MonsterManager::tagsArray.at(0)->id, 40, "test")->getIndex());
        }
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
    Save::afterTutorial().prepare(*this);
    const std::int64_t player = ownPlayer();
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
    reloadFromTheServer();
    runFor(5000);
    EXPECT_EQ(unfinishedRaidNotices(), 0) << "each told once";
}

// This device's reload leaves its raid and counts it lost while the save lists a later battle newest: the other
// device's raid, registered meanwhile, whose report is still to come. The loss is reported for this device's own
// battle, and the other device's win is settled as it was fought.
TEST_F(EarnedOnce, ARaidCountedLostIsReportedForItsOwnBattle) {
    Save::afterTutorial().prepare(*this);
    const std::int64_t player = ownPlayer();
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
/// runs when the game has started, before the raid.
RaidOutrunByTheDefence aRaidWonThatTheDefenceOutruns(EarnedOnce& test, int defendersBeasts = 0, bool briefly = false,
                                                     const std::function<void()>& onceStarted = {}) {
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
    EarnedOnce::spoil({FaultyTransport::kDelay}, "io2Save", "finalizeBattle").delayMillis =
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
    Save::afterTutorial().prepare(*this);
    const std::int64_t player = ownPlayer();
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
    Save::afterTutorial().prepare(*this);
    const std::int64_t player = ownPlayer();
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
    Save::afterTutorial().prepare(*this);
    const std::int64_t player = ownPlayer();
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
    Save::afterTutorial().prepare(*this);
    const std::int64_t own = ownPlayer();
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
    const std::int64_t defender =
        addPlayer("Defender", ValueMap{{"currency", 2000}, {"level", 10}, {"party", ValueList{0, -1, -1, -1, -1, -1}}});
    onServer([&](server::Context& context) {
        context.saves.setFields(player, {}, ValueMap{{"medals", kMedals}});
        context.saves.setFields(defender, {}, ValueMap{{"medals", kMedals}});
        context.db.run("INSERT OR REPLACE INTO raid_views (defender_id, attacker_id, viewed_at) VALUES (?, ?, ?)",
                       defender, player, context.now);
    });
    const int left = killedStart([this, defender] {
        Player& self = *Player::player;
        for (int slot = 0; slot < 6; ++slot) {
            self.setPartySlot(slot, self.newPetById(MonsterManager::tagsArray.at(0)->id, 40, "test")->getIndex());
        }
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
