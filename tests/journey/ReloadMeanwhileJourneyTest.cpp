// A reload of the player's data while answers still arrive that change the save.

#include <atomic>

#include "engine/playfield/Playfield.h"
#include "game/GameLoader.h"
#include "game/Globals.h"
#include "game/hud/dialog/beasts/PetInfoDialog.h"
#include "game/hud/main/MainHud.h"
#include "game/player/Player.h"
#include "game/screen/Game.h"
#include "generated/io2/PlayerSaveData.h"
#include "managers/DialogManager.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/data/LocalizationManager.h"
#include "managers/network/TransactionManager.h"
#include "managers/raids/PvpManager.h"
#include "managers/store/StoreItemVO.h"
#include "managers/store/StoreManager.h"
#include "platform/io/HttpTransport.h"
#include "platform/services/NativeAlert.h"
#include "server/Features.h"
#include "server/core/Database.h"
#include "server/core/Players.h"
#include "server/core/PostPace.h"
#include "server/core/Sessions.h"
#include "support/game/CallCounter.h"
#include "support/game/FaultyTransport.h"
#include "support/game/Journey.h"
#include "wire/SaveFormat.h"

namespace driftkin::test {
namespace {

// The stargem pouch of the packed store, and what it gives.
constexpr int kStargemPouch = 101;
constexpr double kPouchStargems = 100;
constexpr int kSpentStargems = 10;
// The laboratory of the packed store, and lunar enough to buy it.
constexpr int kLaboratory = 44;
constexpr int kLunarForALaboratory = 5000;

/// Stands for a game whose save changes whenever a batch leaves.
void touchTheSave() {
    PlayerSaveData& save = *Player::player->m_PlayerSaveData;
    save.setLastPlayTime(save.getLastPlayTime() + 1);
}

class ReloadMeanwhile : public Journey {
protected:
    void TearDown() override {
        HttpTransport::replace(nullptr);
        Journey::TearDown();
    }

    static double storedStargems() {
        double stargems = 0;
        current().onServer([&](server::Context& context) {
            stargems = context.saves.record(Globals::playerID)["currency2"].asNumber();
        });
        return stargems;
    }
};

// The answer to an accepted receipt asks for the purchases. Here it is slow to come, and the game reloads meanwhile:
// the purchases arrive after the reload has asked for the save, are granted to the records about to be dropped and
// confirmed to the server, which never offers them again. The reloaded game must still have them.
TEST_F(ReloadMeanwhile, APurchaseGrantedWhileTheReloadsLoadIsOnItsWayIsKept) {
    start();
    settle();
    const double before = Player::player->m_PlayerSaveData->getCurrency2();
    onServer([](server::Context& context) {
        context.db.run(
            "INSERT INTO purchases (order_id, player_id, item_id, product_id, price, locale, bought_at, "
            "applied) VALUES ('GPA.MEANWHILE', ?, ?, 'stargems_pouch', '4.99', 'USD', 0, 0)",
            Globals::playerID, kStargemPouch);
    });
    auto faulty = std::make_unique<FaultyTransport>(gameServer().port());
    faulty->faults = {FaultyTransport::kDelay};
    auto transport = std::make_unique<CallCounter>(std::move(faulty));
    const CallCounter& counter = *transport;
    HttpTransport::replace(std::move(transport));

    TransactionManager::queue(TransactionManager::kNopServiceName,
                              [](const Value&) { Player::player->getPurchases(); });
    TransactionManager::flush();
    GameLoader::forceReload();
    runUntil([] { return GameLoader::errorFlags() == GameLoader::kFlagsNoError && playing(); });
    runFor(3000);
    settle();

    EXPECT_EQ(counter.count(saveFormat::kLoadMain), 2) << "the purchase came after the first load was asked for";
    EXPECT_EQ(Player::player->m_PlayerSaveData->getCurrency2(), before + kPouchStargems);
    EXPECT_EQ(storedStargems(), before + kPouchStargems);
    // A game that had lost them would write its own count over the server's at the next change.
    Player::player->adjustGameVar(Player::GAME_VAR_CURRENCY2, -kSpentStargems, "speed up");
    reloadFromTheServer();
    EXPECT_EQ(Player::player->m_PlayerSaveData->getCurrency2(), before + kPouchStargems - kSpentStargems);
}

// The answer to an upload is lost, and before the game sends it again the player logs in on another device, which
// makes this game's session stale. The resend is answered as it was, and the next batch is told that the session has
// ended: the game says so, loads the save that the server holds, and goes on. It must not send the batch again and
// again on its loading screen.
TEST_F(ReloadMeanwhile, AnUploadResentAfterALogInElsewhereReloadsTheGameWhichGoesOn) {
    start();
    settle();
    auto faulty = std::make_unique<FaultyTransport>(gameServer().port());
    faulty->faults = {FaultyTransport::kDropReply};
    faulty->beginWith = saveFormat::kSave;
    faulty->afterServerRan = &logInElsewhere;
    auto transport = std::make_unique<CallCounter>(std::move(faulty));
    const CallCounter& counter = *transport;
    HttpTransport::replace(std::move(transport));

    const Ref<Player> before = Player::player;
    const double stargems = Player::player->m_PlayerSaveData->getCurrency2();
    Player::player->adjustGameVar(Player::GAME_VAR_CURRENCY2, 1, "gift");
    runUntil([&] { return NativeAlert::current() != nullptr; });
    EXPECT_EQ(NativeAlert::current()->options().message,
              LocalizationManager::msg(TransactionManager::kSessionKeyMismatchTag));
    EXPECT_EQ(counter.count(saveFormat::kSave), 2) << "sent, and sent once again";
    wait(std::chrono::seconds(10));

    ASSERT_NE(Player::player, before) << "the game loaded the save again";
    EXPECT_TRUE(playing());
    EXPECT_EQ(Player::player->m_PlayerSaveData->getCurrency2(), stargems + 1) << "what the lost answer's upload stored";
    Player::player->adjustGameVar(Player::GAME_VAR_CURRENCY2, 1, "gift");
    reloadFromTheServer();
    EXPECT_EQ(Player::player->m_PlayerSaveData->getCurrency2(), stargems + 2);
}

// Asking again while the save keeps changing would never end: the reload takes the save as it is at last.
TEST_F(ReloadMeanwhile, AReloadEndsThoughTheSaveChangesOnEveryRound) {
    start();
    settle();
    auto transport = std::make_unique<CallCounter>();
    const CallCounter& counter = *transport;
    HttpTransport::replace(std::move(transport));
    TransactionManager::addPreTransactionCallback(&touchTheSave);
    GameLoader::forceReload();
    runUntil([] { return GameLoader::errorFlags() == GameLoader::kFlagsNoError && playing(); });
    TransactionManager::removePreTransactionCallback(&touchTheSave);
    EXPECT_EQ(counter.count(saveFormat::kLoadMain), 4);
}

// Nothing answered meanwhile changes the save, and the upload that goes ahead of the load does not count as a change:
// the save is asked for once.
TEST_F(ReloadMeanwhile, AReloadThatNothingChangesMeanwhileAsksForTheSaveOnce) {
    start();
    settle();
    auto transport = std::make_unique<CallCounter>();
    const CallCounter& counter = *transport;
    HttpTransport::replace(std::move(transport));
    Player::player->adjustGameVar(Player::GAME_VAR_CURRENCY2, -kSpentStargems, "speed up");
    GameLoader::forceReload();
    runUntil([] { return GameLoader::errorFlags() == GameLoader::kFlagsNoError && playing(); });
    settle();
    EXPECT_EQ(counter.count(saveFormat::kLoadMain), 1);
}

// The session goes stale while the beast card is open (a log-in elsewhere, as a raid in play does): the game's notice
// that it reloads stands with the loading screen over the card. The player about to tap the card answers the notice,
// the reload closes the card, and the step says that what it was to tap went away, rather than that it is covered.
TEST_F(ReloadMeanwhile, ATapThatAReloadsNoticeComesBeforeAnswersItAndSaysThatTheCardWentAway) {
    start(Save::afterTutorial()).tapBuilding(BuildingManager::kBuildingTypeHabitat).tap("PetButtonMC");
    ASSERT_TRUE(DialogManager::getDialogByType<PetInfoDialog>());
    logInElsewhere();
    // The call that the game sends after hearing of a raid, which meets the stale session.
    TransactionManager::queue(TransactionManager::kNopServiceName, nullptr);
    runUntil([] { return NativeAlert::current() != nullptr; });

    EXPECT_THROW(tap(PetInfoDialog::kRenameButton), ReloadedMeanwhile);
    EXPECT_EQ(NativeAlert::current(), nullptr);
    EXPECT_TRUE(playing());
    EXPECT_FALSE(DialogManager::getDialogByType<PetInfoDialog>()) << "the reload closed the card";
    // The reloaded homeworld takes the player's taps again.
    tapBuilding(BuildingManager::kBuildingTypeHabitat).tap("PetButtonMC");
    EXPECT_TRUE(DialogManager::getDialogByType<PetInfoDialog>());
}

// The server here only tells the game that one of its own players raided it, and leaves the session as it was, so
// that the game's next call goes through: the reload that such a raid needs then comes another way.
std::atomic<bool> s_RaidNow = false;

ValueList sayARaidCame(server::Call&) {
    return listOf(s_RaidNow.exchange(false));
}

class RaidedWhilePlaying : public Journey {
protected:
    void SetUp() override {
        Journey::SetUp();
        stopServer();
        startServer(featuresWithAToldRaid());
    }

    /// Every feature of the game, with the question of a raid in play answered by `sayARaidCame`.
    static server::Registry featuresWithAToldRaid() {
        server::Registry registry;
        server::Players::registerTables(registry);
        server::Sessions::registerTables(registry);
        server::PostPace::registerTables(registry);
        for (const auto feature :
             {&server::registerAccounts,      &server::registerAdmin,         &server::registerMissions,
              &server::registerAlliances,     &server::registerArena,         &server::registerAllianceChallenges,
              &server::registerChat,          &server::registerGameServices,  &server::registerGifts,
              &server::registerNotifications, &server::registerPlayerInfos,   &server::registerRaids,
              &server::registerReferrals,     &server::registerReports,       &server::registerSaves,
              &server::registerSocialNetwork, &server::registerSharedBeasts,  &server::registerSpecialOffers,
              &server::registerPurchases,     &server::registerDeveloperTools}) {
            feature(registry);
        }
        registry.add("residentRaidWhilePlaying", &sayARaidCame);
        return registry;
    }
};

// The game hears of a raid, and is then reloaded by a restart rather than by the stale session that a raid leaves.
// When the player later starts the game on another device, the stale session that this makes is not a raid's.
TEST_F(RaidedWhilePlaying, AStaleSessionAfterARaidsReloadCameAnotherWayIsNotCalledARaid) {
    start(Save::afterTutorial());
    s_RaidNow = true;
    wait(std::chrono::milliseconds(PvpManager::kResidentRaidAskMillis + 5000));
    ASSERT_FALSE(s_RaidNow) << "the game asked whether a raid came";
    restart();

    logInElsewhere();
    Player::player->adjustGameVar(Player::GAME_VAR_CURRENCY2, 1, "gift");
    runUntil([] { return NativeAlert::current() != nullptr; });
    EXPECT_EQ(NativeAlert::current()->options().message,
              LocalizationManager::msg(TransactionManager::kSessionKeyMismatchTag));
}

// A raid's reload drops whatever the player is in the middle of: a building being placed went, unpaid, with nothing
// said. The game asks whether a raid comes only while nothing is under way on the homeworld, and asks again once the
// player has finished.
TEST_F(RaidedWhilePlaying, TheGameAsksWhetherARaidComesOnlyWhileNothingIsUnderWayOnTheHomeworld) {
    start(Save::afterTutorial().withLunar(kLunarForALaboratory));
    const auto askedMeanwhile = [&] {
        s_RaidNow = true;
        wait(std::chrono::milliseconds(PvpManager::kResidentRaidAskMillis + 5000));
        return !s_RaidNow.load();
    };
    const int laboratories = StoreManager::getItemById(kLaboratory)->getTileCount();
    tapStoreItem(kLaboratory);
    agreeToACrowdedSpot();
    ASSERT_TRUE(Game::getInstance()->playfield->isPlacementInProgress());
    EXPECT_FALSE(askedMeanwhile()) << "asked while a building was being placed";
    confirmPlacement();
    EXPECT_EQ(StoreManager::getItemById(kLaboratory)->getTileCount(), laboratories + 1) << "the laboratory stands";

    tapBuilding(BuildingManager::kBuildingTypeHabitat);
    ASSERT_TRUE(Game::getInstance()->m_MainHud->hasTargetTile());
    EXPECT_FALSE(askedMeanwhile()) << "asked while a building's action bar was up";
    tap("PetButtonMC");
    ASSERT_TRUE(DialogManager::getDialogByType<PetInfoDialog>());
    EXPECT_FALSE(askedMeanwhile()) << "asked while a dialog was open";

    dismissDialogs();
    putTheActionBarAway();
    EXPECT_TRUE(askedMeanwhile()) << "the homeworld is idle again";
}

}  // namespace
}  // namespace driftkin::test
