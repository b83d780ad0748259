#include <gmock/gmock.h>

#include "game/GameLoader.h"
#include "game/Globals.h"
#include "managers/data/LocalizationManager.h"
#include "managers/network/PlatformManager.h"
#include "managers/network/TimeManager.h"
#include "platform/codec/Json.h"
#include "platform/core/Clock.h"
#include "platform/core/RunLoop.h"
#include "platform/desktop/Application.h"
#include "platform/io/Files.h"
#include "platform/io/HttpTransport.h"
#include "platform/services/NativeAlert.h"
#include "support/TempFolder.h"

namespace driftkin {
namespace {

constexpr int kFrameMillis = 33;

HttpResponse json(const Value& reply) {
    const std::string body = json::stringify(reply);
    return {.status = 200, .body = {body.begin(), body.end()}};
}

/// The frame driver and the log-in against a log-in endpoint in this process, whose resume replies the test chooses.
class Session : public testing::Test {
protected:
    void SetUp() override {
        Files::setStorageDirectory(storage.path().string());
        HttpTransport::replace(std::make_unique<DirectTransport>([this](const HttpRequest& request) {
            const bool isResume =
                std::ranges::count(request.form, std::pair<std::string, std::string>("resume", "true"));
            if (!isResume) return std::optional(json(logInReply()));
            ++resumes;
            const Value reply = resumeReplies.empty() ? Value(ValueMap{{"success", false}}) : resumeReplies.front();
            if (!resumeReplies.empty()) resumeReplies.pop_front();
            return std::optional(json(reply));
        }));
        TimeManager::init();
        PlatformManager::init();
        runUntil(&PlatformManager::inited);
        GameLoader::init();
    }

    void TearDown() override { HttpTransport::replace(nullptr); }

    static Value logInReply() {
        const std::string id = PlatformManager::s_Uuids.front().m_Uuid;
        return ValueMap{{"success", true},
                        {"time", 1'800'000'000},
                        {"uuids", listOf(id)},
                        {"playerIds", listOf(5)},
                        {"playerNames", listOf("")},
                        {"isDebugs", listOf(false)},
                        {"traceEnableds", listOf(false)},
                        {"platformIdHashesCrc", listOf(0)},
                        {"platformIdHashesMd5", listOf("")},
                        {"abTestIds", listOf(0)},
                        {"abTestGroupIds", listOf(0)},
                        {"phpSessId", "session"},
                        {"playerId", 5},
                        {"uuid", id},
                        {"sessionKey", "first key"}};
    }

    static void frame() {
        Clock::advance(kFrameMillis);
        Application::current().runFrame();
        while (RunLoop::busy()) RunLoop::turn();
        RunLoop::turn();
    }

    static void runFor(std::int64_t millis) {
        for (const std::int64_t end = Clock::millis() + millis; Clock::millis() < end;) frame();
    }

    static void runUntil(const std::function<bool()>& condition) {
        for (int frames = 0; !condition(); ++frames) {
            if (frames > 10'000) throw std::runtime_error("what the test waits for does not happen");
            frame();
        }
    }

    test::TempFolder storage;
    std::deque<Value> resumeReplies;
    int resumes = 0;
};

TEST_F(Session, ARefusedResumeWaitsBeforeTheNextAndAMaintenanceRefusalSaysSo) {
    resumeReplies = {ValueMap{{"success", false}, {"errorCode", 2147483654}, {"error", "maintenance"}},
                     ValueMap{{"success", false}},
                     ValueMap{{"success", true},
                              {"time", 1'800'000'100},
                              {"uuid", Globals::getUuid()},
                              {"sessionKey", "second key"},
                              {"reloadRequired", false}}};
    GameLoader::reestablishSession();
    runUntil([&] { return resumes == 1 && NativeAlert::current(); });
    EXPECT_EQ(NativeAlert::current()->options().message, LocalizationManager::msg("server_maintenance_desc"));
    NativeAlert::current()->press(0);

    runUntil([&] { return resumes == 2; });
    const std::int64_t secondResume = Clock::millis();
    runFor(GameLoader::kResumeRetryMillis - 2 * kFrameMillis);
    EXPECT_EQ(resumes, 2) << "no resume follows a refusal at once";
    runUntil([&] { return GameLoader::errorFlags() == GameLoader::kFlagsNoError; });
    EXPECT_EQ(resumes, 3);
    EXPECT_GE(Clock::millis() - secondResume, GameLoader::kResumeRetryMillis);
    EXPECT_EQ(Globals::getSessionKey(), "second key");
}

}  // namespace
}  // namespace driftkin
