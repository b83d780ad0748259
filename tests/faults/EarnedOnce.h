// The fixture of the earned-once rows, what a row ends with, and the figures and helpers that rows in several files
// share.

#pragma once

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

/// Names a row by its name in the list of the tests.
inline void PrintTo(const Row& row, std::ostream* out) {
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

    /// Makes the save of a player who has played the first tutorial, in earlier starts, and gives that player.
    std::int64_t playerAfterTheTutorial() {
        Save::afterTutorial().prepare(*this);
        return ownPlayer();
    }

    /// The game loads the save from the server again, and plays on for five seconds, in which what the load has to
    /// tell comes in front.
    static void reloadAndLookAround() {
        reloadFromTheServer();
        runFor(5000);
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

    /// A defender of level 10 with `lunar` in store and one beast; the defender's id.
    std::int64_t addADefender(int lunar) {
        return addPlayer("Defender",
                         ValueMap{{"currency", lunar}, {"level", 10}, {"party", ValueList{0, -1, -1, -1, -1, -1}}});
    }

    /// Holds the defender's homeworld for the attacker to raid, as the server does once the attacker has looked at it,
    /// from that many seconds after now.
    static void holdForARaid(server::Context& context, std::int64_t defender, std::int64_t attacker,
                             std::int64_t secondsAfterNow = 0) {
        context.db.run("INSERT OR REPLACE INTO raid_views (defender_id, attacker_id, viewed_at) VALUES (?, ?, ?)",
                       defender, attacker, context.now + secondsAfterNow);
    }

    /// A defender as `addADefender` makes one, whose homeworld is held for the player's raid from now on; the player
    /// holds `medals`, and so does the defender where `defendersMedals` says. The defender's id.
    std::int64_t aDefenderHeldForARaidWith(std::int64_t player, int lunar, int medals,
                                           std::optional<int> defendersMedals = std::nullopt) {
        const std::int64_t defender = addADefender(lunar);
        onServer([&](server::Context& context) {
            context.saves.setFields(player, {}, ValueMap{{"medals", medals}});
            if (defendersMedals) context.saves.setFields(defender, {}, ValueMap{{"medals", *defendersMedals}});
            holdForARaid(context, defender, player);
        });
        return defender;
    }

    /// Fills the party of the game's player with six new beasts of level 40, who win a raid on `addADefender`'s
    /// homeworld.
    static void giveSixBeastsOfLevel40() {
        Player& self = *Player::player;
        for (int slot = 0; slot < 6; ++slot) {
            self.setPartySlot(slot, self.newPetById(MonsterManager::tagsArray.at(0)->id, 40, "test")->getIndex());
        }
    }

    /// A defender as `addADefender` makes one, whose homeworld the player, given six beasts of level 40 on the next
    /// start, holds to raid at once; the defender's id.
    std::int64_t aDefenderHeldForARaid(int lunar) {
        const std::int64_t player = ownPlayer();
        const std::int64_t defender = addADefender(lunar);
        startAgain();
        settle();
        giveSixBeastsOfLevel40();
        onServer([&](server::Context& context) { holdForARaid(context, defender, player); });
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

    /// Fights the player's raid on the defender, begun as `beginARaidOnAutomatic` begins it, to its end; whether the
    /// raid was won.
    static bool winARaidOnAutomatic(std::int64_t defender) {
        if (!beginARaidOnAutomatic(defender)) return false;
        for (int frames = 0; frames < 30 * 60 * 10 && Game::gameMode() != GAME_MODE_END_OF_BATTLE; ++frames) frame();
        EXPECT_EQ(Game::gameMode(), GAME_MODE_END_OF_BATTLE) << "the raid ends";
        if (Game::gameMode() != GAME_MODE_END_OF_BATTLE) return false;
        EXPECT_TRUE(Game::getInstance()->m_Battle->isVictory()) << "the raid is won";
        return Game::getInstance()->m_Battle->isVictory();
    }

    /// Wins the raid as `winARaidOnAutomatic` does, and closes the panel of its end once it has shown for a while, as
    /// a player does; whether the raid was won.
    static bool winARaidAndCloseItsEnd(std::int64_t defender) {
        if (!winARaidOnAutomatic(defender)) return false;
        runFor(3000);
        DialogManager::onAndroidBackButton();
        runFor(3000);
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

// ---- What the rows share ----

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

/// Nothing reaches the server from the first batch that holds the reward's call on: the game is killed first.
inline std::deque<FaultyTransport::Fault> nothingReachesTheServer() {
    return std::deque<FaultyTransport::Fault>(kBatchesUntilTheKill, FaultyTransport::kDropRequest);
}

/// A record's entry in an upload, with those of its fields, or a growing array's values.
inline ValueMap entryOf(const VEZObject& record, Value data) {
    ValueMap entry{{saveFormat::kEntryPath, record.getFieldSpecification()},
                   {saveFormat::kEntryPathHash, record.getFieldSpecificationHash()},
                   {saveFormat::kEntryType, saveFormat::kTypeUpdate},
                   {saveFormat::kEntryData, std::move(data)}};
    if (record.getClassNameHash() != 0) entry.set(saveFormat::kEntryClassNameHash, record.getClassNameHash());
    return entry;
}

/// Another device of the player's, logged in already, stores those entries with the call that marks a reward given.
inline void storeFromTheOtherDevice(EarnedOnce& test, std::int64_t player, ValueList entries, const Value& call) {
    test.callAs(player, saveFormat::kSave, {0, SaveDataManager::kVersion, std::move(entries), ValueList{call}});
}

/// Stands for a game whose save changes whenever a batch leaves.
inline void touchTheSave() {
    PlayerSaveData& save = *Player::player->m_PlayerSaveData;
    save.setLastPlayTime(save.getLastPlayTime() + 1);
}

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

/// The lunar that the player's raids have taken in all, as the save counts it.
inline double lunarJackedInAll() {
    return Player::player->m_PlayerSaveData->getTotalLunarJacked();
}

/// The completion dialogs of that mission, shown or waiting in the queue.
inline std::vector<Ref<CompleteMissionDialog>> completionDialogsOf(int mission) {
    std::vector<Ref<CompleteMissionDialog>> dialogs;
    for (const Ref<Dialog>& dialog : DialogManager::queuedDialogs()) {
        const auto completion = refCast<CompleteMissionDialog>(dialog);
        if (completion && !completion->isClosed() && completion->mission().id == mission) dialogs.push_back(completion);
    }
    return dialogs;
}

/// Gives the defender that many beasts of level 30 in its party, whose defeat brings a raid's experience.
inline void giveTheDefenderBeasts(EarnedOnce& test, std::int64_t defender, int count) {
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

/// The texts of the notices in front or waiting that a raid was never finished.
inline std::vector<std::string> unfinishedRaidNoticeTexts() {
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
inline int unfinishedRaidNotices() {
    return static_cast<int>(unfinishedRaidNoticeTexts().size());
}

/// The notice that a raid that the other device began was never finished, with what its loss cost.
inline std::string unfinishedElsewhereText(int risk) {
    return LocalizationManager::msg("raid_unfinished_elsewhere_info", {std::to_string(-risk)});
}

/// Closes the dialogs in front of the notice of a raid's loss (by default, that it was never finished), and writes the
/// picture of it.
inline void pictureTheUnfinishedRaidNotice(const std::string& name,
                                           const std::string& title = "raid_unfinished_title") {
    for (int closed = 0; closed < 10; ++closed) {
        const auto front = refCast<InfoDialog>(DialogManager::getActive());
        if (front && front->infoTitle() == LocalizationManager::msg(title)) break;
        if (!DialogManager::getActive()) break;
        DialogManager::closeDialog(DialogManager::getActive());
        EarnedOnce::runFor(500);
    }
    Journey::savePicture(name);
}

/// Plays a start on to the homeworld with its notices listened to, pictures the raid's notice that it shows under
/// `name` and closes it, and gives the start's uploads 10 s; returns what was seen.
inline Ref<NoticesSeen> startAndPictureTheRaidNotice(const std::string& name,
                                                     const std::string& title = "raid_unfinished_title") {
    Ref<NoticesSeen> seen = NoticesSeen::listen();
    EarnedOnce::runUntil(&Journey::playing);
    EarnedOnce::runFor(5000);
    pictureTheUnfinishedRaidNotice(name, title);
    Journey::dismissDialogs();
    EarnedOnce::runFor(10000);
    return seen;
}

/// The stars that the server settled the battle with, or nothing while it is not settled.
inline std::optional<int> settledStars(EarnedOnce& test, std::int64_t battle) {
    std::optional<int> stars;
    test.onServer([&](server::Context& context) {
        const Value row = context.db.row("SELECT finalized, star_rating FROM raid_battles WHERE id = ?", battle);
        if (row["finalized"].asBool()) stars = row["star_rating"].asInt();
    });
    return stars;
}

}  // namespace driftkin::test
