#include <httplib.h>

#include "game/GameLoader.h"
#include "game/Globals.h"
#include "generated/ProjectInfo.h"
#include "generated/io2/PlayerSaveData.h"
#include "managers/data/LocalizationManager.h"
#include "managers/saves/SaveDataManager.h"
#include "platform/codec/Form.h"
#include "platform/codec/Json.h"
#include "platform/core/Log.h"
#include "platform/io/HttpTransport.h"
#include "platform/io/NetworkTransport.h"
#include "platform/services/NativeAlert.h"
#include "support/game/FaultyTransport.h"
#include "support/game/OnlineTest.h"

namespace driftkin::test {
namespace {

using namespace protocol;

void goDown(server::Call& call) {
    call.sendMessage(kMessageMaintenance, "maintenance for a while");
}

/// The client's channel and frame driver against the real server, with a save tree for the logged-in player.
class Recovery : public OnlineTest {
protected:
    void SetUp() override {
        server::Registry features = server::allFeatures();
        features.add("goDown", &goDown);
        startServer(std::move(features));
        useServer(gameServer().url());
        logIn();
        GameLoader::init();
        SaveDataManager::init();
        save = make<PlayerSaveData>(std::to_string(Globals::playerID));
        auto transport = std::make_unique<FaultyTransport>(gameServer().port());
        faulty = transport.get();
        HttpTransport::replace(std::move(transport));
    }

    void TearDown() override { HttpTransport::replace(nullptr); }

    /// Another game on this device logs in, or resumes this game's session, behind its back.
    void elsewhere(bool resume) {
        FormFields form{{"projectId", std::to_string(ProjectInfo::PROJECT_HASH)}};
        if (resume) {
            form.insert(form.end(), {{"uuid", Globals::getUuid()},
                                     {"phpSessionId", Globals::phpSessID},
                                     {"sessionKey", Globals::getSessionKey()},
                                     {"resume", "true"}});
        } else {
            form.emplace_back("uuids", json::stringify(listOf(Globals::getUuid())));
        }
        const auto result =
            clientOfTheServer(gameServer().port())
                ->Post("/" + std::string(kPlayerInfoPath), encodeForm(form), "application/x-www-form-urlencoded");
        ASSERT_TRUE(result && json::parse(result->body)["success"].asBool());
    }

    /// Runs frames, closing every alert as a player would, until nothing is left to recover or to send.
    std::vector<std::string> recover() {
        std::vector<std::string> alerts;
        runUntil([&] {
            if (const Ref<NativeAlert> alert = NativeAlert::current(); alert && alert->isShowing()) {
                alerts.push_back(alert->options().message);
                alert->press(0);
            }
            return GameLoader::errorFlags() == GameLoader::kFlagsNoError && TransactionManager::isIdle();
        });
        return alerts;
    }

    int storedEvents(const std::string& label) {
        int count = 0;
        onServer([&](server::Context& context) {
            count = context.db
                        .value("SELECT COUNT(*) FROM reports WHERE kind = 'event' AND content = ?",
                               json::stringify(listOf(label)))
                        .asInt();
        });
        return count;
    }

    Value storedRoot() {
        Value root;
        onServer([&](server::Context& context) { root = context.saves.record(Globals::playerID); });
        return root;
    }

    FaultyTransport* faulty = nullptr;
    Ref<PlayerSaveData> save;
};

// A batch of a save and a telemetry event meets each fault on its way. Afterwards the channel works, the event is
// stored once, and the save holds the change: except behind a stale session, where the server has the newer save and
// the batch is dropped with its callbacks.
TEST_F(Recovery, AfterEveryFaultTheChannelWorksAndNothingIsLostOrDoubled) {
    const std::string lostConnection = LocalizationManager::msg(TransactionManager::kLostConnectionInfoTag);
    const std::string maintenance = LocalizationManager::msg("server_maintenance_desc");
    using F = FaultyTransport;
    const struct {
        const char* name;
        std::vector<FaultyTransport::Fault> faults;
        std::function<void()> arrange;
        bool isApplied;
        std::vector<std::string> alerts;
    } rows[] = {
        {"a dropped request", {F::kDropRequest}, {}, true, {}},
        {"a dropped reply", {F::kDropReply}, {}, true, {}},
        {"a garbled reply", {F::kGarbage}, {}, true, {}},
        {"no reply at all", {F::kNoReply}, {}, true, {}},
        {"a wrong check value",
         {F::kWrongCheckValue},
         {},
         true,
         {LocalizationManager::msg(TransactionManager::kHashFunctionMismatchTag)}},
        {"a key replaced by a resume elsewhere", {}, [&] { elsewhere(true); }, true, {}},
        {"four failures in a row",
         {F::kDropReply, F::kDropRequest, F::kGarbage, F::kDropReply},
         {},
         true,
         {lostConnection}},
        {"maintenance", {}, [] { TransactionManager::queue("goDown"); }, true, {maintenance}},
        {"a session made stale by a log-in elsewhere",
         {},
         [&] { elsewhere(false); },
         false,
         {LocalizationManager::msg(TransactionManager::kSessionKeyMismatchTag)}},
    };
    // The device id and the session's secrets reach neither the log nor the server's reports, whatever goes wrong.
    const auto lines = std::make_shared<std::vector<std::string>>();
    Log::setSink([lines](const std::string& line) { lines->push_back(line); });
    std::set<std::string> secrets{Globals::getUuid(), Globals::phpSessID, Globals::getSessionKey()};

    int level = 1;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const int stored = storedRoot()["level"].asInt();
        save->setLevel(++level);
        SaveDataManager::exec();
        int answers = 0;
        TransactionManager::queue("statEvent", [&](const Value&) { ++answers; }, std::string(row.name));
        faulty->faults.assign(row.faults.begin(), row.faults.end());
        if (row.arrange) row.arrange();

        EXPECT_EQ(recover(), row.alerts);
        EXPECT_EQ(answers, row.isApplied ? 1 : 0);
        EXPECT_EQ(storedEvents(row.name), row.isApplied ? 1 : 0);
        EXPECT_EQ(storedRoot()["level"].asInt(), row.isApplied ? level : stored);
        EXPECT_EQ(call("reticulateSplines", "still there")[1], Value("still there"));
        secrets.insert(Globals::getSessionKey());
    }

    Log::setSink(nullptr);
    ValueList reports;
    onServer([&](server::Context& context) { reports = context.db.rows("SELECT content FROM reports"); });
    EXPECT_GT(reports.size(), std::size(rows)) << "the failures were reported";
    for (const std::string& secret : secrets) {
        for (const std::string& line : *lines) EXPECT_THAT(line, testing::Not(testing::HasSubstr(secret)));
        for (const Value& report : reports) {
            EXPECT_THAT(report["content"].asText(), testing::Not(testing::HasSubstr(secret)));
        }
    }
}

// After four failures in a row the game tests the channel with an empty call of the same name as the one that writes
// a purchase order; the purchase's call, which names the product, keeps its place and gets its answer, or the
// purchase would never start and its waiting notice would never close.
TEST_F(Recovery, TheChannelTestLeavesAPurchaseOrdersCallInPlace) {
    using F = FaultyTransport;
    const auto answers = std::make_shared<std::vector<Value>>();
    const std::string lostConnection = LocalizationManager::msg(TransactionManager::kLostConnectionInfoTag);
    for (const bool isInFlight : {true, false}) {
        SCOPED_TRACE(isInFlight ? "in flight" : "queued behind the failures");
        answers->clear();
        faulty->faults.assign({F::kDropRequest, F::kDropRequest, F::kDropRequest, F::kDropRequest});
        if (!isInFlight) TransactionManager::queue("statEvent", nullptr, std::string("first"));
        frame();
        TransactionManager::queue(
            TransactionManager::kNopServiceName, [answers](const Value& reply) { answers->push_back(reply); },
            std::string("product"));

        EXPECT_EQ(recover(), std::vector{lostConnection});
        ASSERT_EQ(answers->size(), 1U);
        EXPECT_EQ((*answers)[0][1], Value("product"));
    }
}

}  // namespace
}  // namespace driftkin::test
