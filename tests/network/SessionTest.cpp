/*
 * Plays the game's client side of log-in, session resume and transaction batches against a
 * transport in the same process. SetUp installs that transport before the managers start; it
 * echoes batches, answers log-ins with a fixed reply and takes resume replies from a queue. The
 * tests move a manual clock frame by frame until a condition holds, and then compare what the
 * transport noted in the fixture's counters and its event list with what the game shows. Requests,
 * replies and time are thus under the control of the test, and the order of the recorded events is
 * exact.
 */
#include <gmock/gmock.h>

#include "game/GameLoader.h"
#include "game/Globals.h"
#include "managers/data/LocalizationManager.h"
#include "managers/network/PlatformManager.h"
#include "managers/network/TimeManager.h"
#include "managers/network/TransactionManager.h"
#include "platform/codec/Amf3.h"
#include "platform/codec/Base64.h"
#include "platform/codec/Json.h"
#include "platform/core/Clock.h"
#include "platform/core/RunLoop.h"
#include "platform/desktop/Application.h"
#include "platform/io/Files.h"
#include "platform/io/HttpTransport.h"
#include "platform/services/NativeAlert.h"
#include "support/TempFolder.h"
#include "wire/Protocol.h"

namespace driftkin {
namespace {

// Waits in these tests run in whole frames of this length, so a limit in milliseconds is met or
// passed by less than one frame.
constexpr int kFrameMillis = 33;

HttpResponse json(const Value& reply) {
    const std::string body = json::stringify(reply);
    return {.status = 200, .body = {body.begin(), body.end()}};
}

/// The frame driver and the log-in against a log-in endpoint in this process, whose resume replies the test chooses.
class Session : public testing::Test {
protected:
    // The transport has to be in place before the managers start, or their first requests would go
    // elsewhere. PlatformManager needs some frames to finish, and the two managers after it start
    // only when it reports that it has.
    void SetUp() override {
        Files::setStorageDirectory(storage.path().string());
        HttpTransport::replace(std::make_unique<DirectTransport>([this](const HttpRequest& request) {
            // The address alone tells a batch from the rest: a request to any other path is
            // treated as a log-in or a resume.
            if (request.url.ends_with(protocol::kTransactionsPath)) {
                const auto number = std::ranges::find(request.headers, std::string(protocol::kBatchNumberHeader),
                                                      &std::pair<std::string, std::string>::first);
                // A batch without the number header leaves the previous number standing.
                if (number != request.headers.end()) lastBatch = std::stoll(number->second);
                // The batch is echoed before the loss is decided, so its calls are in the event
                // list even when no answer goes back. That is the case of a server that did the
                // work while the client cannot know it.
                HttpResponse answer = echo(request);
                // The left side keeps the counter from going below zero, and the right side yields
                // the value before the decrement. With 1 the first batch loses its answer and the
                // counter becomes 0, so the next batch is answered. An empty optional is the lost
                // answer.
                if (answersToLose > 0 && answersToLose--) return std::optional<HttpResponse>();
                return std::optional(std::move(answer));
            }
            // A resume is a log-in request whose form carries this exact pair; the count turns
            // into true when it is there.
            const bool isResume =
                std::ranges::count(request.form, std::pair<std::string, std::string>("resume", "true"));
            if (!isResume) return std::optional(json(logInReply()));
            ++resumes;
            events.emplace_back("resume");
            // Once the queue is empty a resume is refused without an error code, so a test that
            // queues too few replies sees refusals and not an accidental success. The front is
            // copied before it is popped.
            const Value reply = resumeReplies.empty() ? Value(ValueMap{{"success", false}}) : resumeReplies.front();
            if (!resumeReplies.empty()) resumeReplies.pop_front();
            return std::optional(json(reply));
        }));
        TimeManager::init();
        PlatformManager::init();
        runUntil(&PlatformManager::inited);
        TransactionManager::init();
        GameLoader::init();
    }

    // The transport's lambda holds a pointer to this fixture, so it must go before the fixture
    // does.
    void TearDown() override { HttpTransport::replace(nullptr); }

    /// Answers every call of a batch with an item of its name.
    HttpResponse echo(const HttpRequest& request) {
        // The batch travels as one form field, a list of calls in AMF3 under Base64. The request
        // is expected to carry it.
        const auto field =
            std::ranges::find(request.form, std::string(protocol::kFieldBatch), &FormFields::value_type::first);
        ValueList items;
        for (const Value& call : amf3::decode(base64::decode(field->second)).list()) {
            // Log calls are answered like the others but not recorded, so that the exact event
            // lists of the tests do not depend on what the game logs.
            if (call[0] != TransactionManager::kLogIssue) events.push_back(call[0].asText());
            items.emplace_back(listOf(ValueMap{{protocol::kItemServiceName, call[0]}}));
        }
        // The client finds the payload between the two tags. The outer list holds a map with the
        // server time first and the items second, in the order of the calls.
        const std::string body = protocol::kStartTag +
                                 base64::encode(amf3::encode(listOf(ValueMap{{"time", 1'800'000'000}}, items))) +
                                 protocol::kEndTag;
        return {.status = 200, .body = {body.begin(), body.end()}};
    }

    // The lists run in parallel, with one entry for the single player. The id is read back from
    // PlatformManager, so this may be called only once it has an id.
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

    // The clock moves first, so the frame's work sees the new time. The loop is then turned until
    // it has nothing left, and once more, which gives even an idle frame one turn.
    static void frame() {
        Clock::advance(kFrameMillis);
        Application::current().runFrame();
        while (RunLoop::busy()) RunLoop::turn();
        RunLoop::turn();
    }

    // Rounds up to whole frames: 1000 ms takes 31 frames, or 1023 ms.
    static void runFor(std::int64_t millis) {
        for (const std::int64_t end = Clock::millis() + millis; Clock::millis() < end;) frame();
    }

    static void runUntil(const std::function<bool()>& condition) {
        // The condition is tested before the first frame, so one that already holds costs no time.
        // A condition that does not come true ends in an exception after 10,001 frames, about five
        // and a half minutes of the manual clock, instead of a hang.
        for (int frames = 0; !condition(); ++frames) {
            if (frames > 10'000) throw std::runtime_error("what the test waits for does not happen");
            frame();
        }
    }

    test::TempFolder storage;
    // Taken from the front, one for each resume that arrives.
    std::deque<Value> resumeReplies;
    // Counts refused resumes too, at the moment they arrive and before the game has seen the
    // reply.
    int resumes = 0;
    /// So many batches run, and their answers never come.
    int answersToLose = 0;
    /// The number of the latest batch sent.
    std::int64_t lastBatch = 0;
    /// The resumes and the calls, in the order in which they reached the server.
    std::vector<std::string> events;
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
    // The count rises inside the transport, so the alert has to be awaited as well: it can appear
    // only after the reply has been handled.
    runUntil([&] { return resumes == 1 && NativeAlert::current(); });
    EXPECT_EQ(NativeAlert::current()->options().message, LocalizationManager::msg("server_maintenance_desc"));
    NativeAlert::current()->press(0);

    runUntil([&] { return resumes == 2; });
    const std::int64_t secondResume = Clock::millis();
    // The wait overshoots by less than one frame, so taking off two frames keeps the clock short
    // of the retry time.
    runFor(GameLoader::kResumeRetryMillis - 2 * kFrameMillis);
    EXPECT_EQ(resumes, 2) << "no resume follows a refusal at once";
    runUntil([&] { return GameLoader::errorFlags() == GameLoader::kFlagsNoError; });
    EXPECT_EQ(resumes, 3);
    EXPECT_GE(Clock::millis() - secondResume, GameLoader::kResumeRetryMillis);
    EXPECT_EQ(Globals::getSessionKey(), "second key");
}

TEST_F(Session, OneFlagIsServedAtATimeAndARetestOfTheChannelWaitsForTheSession) {
    resumeReplies = {ValueMap{{"success", true},
                              {"time", 1'800'000'100},
                              {"uuid", Globals::getUuid()},
                              {"sessionKey", "second key"},
                              {"reloadRequired", false}}};
    GameLoader::transactionErrorWithModal("lost_connection_title", TransactionManager::kLostConnectionInfoTag);
    GameLoader::reestablishSession();
    // About a second of frames gives a resume time to slip out, which the empty event list below
    // then rules out.
    runFor(1000);
    ASSERT_TRUE(NativeAlert::current());
    EXPECT_EQ(NativeAlert::current()->options().message,
              LocalizationManager::msg(TransactionManager::kLostConnectionInfoTag));
    EXPECT_THAT(events, testing::IsEmpty()) << "nothing goes on behind the alert";

    NativeAlert::current()->press(0);
    runUntil([&] { return GameLoader::errorFlags() == GameLoader::kFlagsNoError; });
    // Both problems were raised together, but the channel is probed with its empty call only after
    // the session has been resumed.
    EXPECT_THAT(events, testing::ElementsAre("resume", TransactionManager::kNopServiceName));
}

// A batch runs and its answer is lost; the game then resumes its session, and the resume requires a reload. A server
// that names that batch as the last that the session ran gets it again, and its callback hears the answer; a server of
// an earlier version names none, and the batch is dropped with the rest of the channel, as is a batch that the server
// says it did not run.
TEST_F(Session, AResumeThatRequiresAReloadSendsTheBatchThatRanAgainOnlyWhenTheServerNamesIt) {
    const struct {
        const char* server;
        // An offset from the number of the latest batch sent. If that was 7, then 0 makes the
        // server name 7 and -1 makes it name 6; without a value the reply has no such field.
        std::optional<std::int64_t> lastBatch;
        bool sentAgain;
    } cases[] = {
        {"names the batch", 0, true},
        {"names none", std::nullopt, false},
        {"names the one before", -1, false},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.server);
        events.clear();
        answersToLose = 1;
        int answers = 0;
        TransactionManager::queue("work", [&answers](const Value&) { ++answers; });
        TransactionManager::flush();
        // The counter reaches zero when the transport has run the batch and dropped its answer, so
        // lastBatch is that batch's number from here on.
        runUntil([&] { return answersToLose == 0; });
        // Queued but not flushed, so it is still waiting when the reload is demanded. It shares
        // the answer counter with the first call, and a total of 1 therefore also shows that this
        // one stayed silent.
        TransactionManager::queue("later", [&answers](const Value&) { ++answers; });

        ValueMap reply{{"success", true},
                       {"time", 1'800'000'100},
                       {"uuid", Globals::getUuid()},
                       {"sessionKey", "renewed key"},
                       {"reloadRequired", true}};
        if (each.lastBatch) reply.set("lastBatch", lastBatch + *each.lastBatch);
        resumeReplies = {reply};
        GameLoader::reestablishSession();
        // The cases share one fixture and the count is not reset, so the wait looks for a rise
        // above this value. Being idle would not do by itself, as the channel may be idle before
        // the resume arrives.
        const int resumesBefore = resumes;
        // Without a game screen, nothing else sends.
        runUntil([&] {
            // The condition runs once before each frame, which makes this one flush per frame.
            TransactionManager::flush();
            return resumes > resumesBefore && TransactionManager::isIdle();
        });
        // The first entry is the run whose answer was lost, and the last is the same batch sent
        // again after the resume.
        const std::vector<std::string> expected = each.sentAgain ? std::vector<std::string>{"work", "resume", "work"}
                                                                 : std::vector<std::string>{"work", "resume"};
        EXPECT_EQ(events, expected) << "the later call was made before the reload, and goes with the purge";
        EXPECT_EQ(answers, each.sentAgain ? 1 : 0);
    }
}

}  // namespace
}  // namespace driftkin
