// A reload of the player's data while answers still arrive that change the save.

#include <httplib.h>

#include "game/GameLoader.h"
#include "game/Globals.h"
#include "game/player/Player.h"
#include "generated/ProjectInfo.h"
#include "generated/io2/PlayerSaveData.h"
#include "managers/data/LocalizationManager.h"
#include "managers/network/TransactionManager.h"
#include "platform/codec/Form.h"
#include "platform/codec/Json.h"
#include "platform/io/HttpTransport.h"
#include "platform/services/NativeAlert.h"
#include "server/core/Database.h"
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

    /// The player starts the game on another device of theirs, which makes this game's session stale.
    static void logInElsewhere() {
        const FormFields form{{protocol::kFieldProjectId, std::to_string(ProjectInfo::PROJECT_HASH)},
                              {"uuids", json::stringify(listOf(Globals::getUuid()))}};
        httplib::Client client("127.0.0.1", current().gameServer().port());
        const auto result = client.Post("/" + std::string(protocol::kPlayerInfoPath), encodeForm(form),
                                        "application/x-www-form-urlencoded");
        if (!result || !json::parse(result->body)["success"].asBool()) throw std::runtime_error("no log-in elsewhere");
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
// makes this game's session stale. The resend is told so: the game says that the session has ended, loads the save
// that the server holds, and goes on. It must not send the batch again and again on its loading screen.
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

}  // namespace
}  // namespace driftkin::test
