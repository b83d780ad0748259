/*
 * Drives the transaction channel from a queued call to its callback against a server that is a
 * function in the test. A call goes through queue, leaves in a batch at the next flush, is decoded
 * and recorded by the transport, and is answered by the next entry of answers, or by an echo when
 * there is none. The reply then comes back through the run loop into received. Time moves only
 * through wait, so cool-downs and timeouts can be checked to the millisecond. Tests that go
 * through several cases purge the channel and reset the error flags before each one.
 */
#include <gmock/gmock.h>

#include "game/Debug.h"
#include "game/GameLoader.h"
#include "managers/data/LocalizationManager.h"
#include "managers/network/TimeManager.h"
#include "managers/network/TransactionManager.h"
#include "platform/codec/Amf3.h"
#include "platform/codec/Base64.h"
#include "platform/codec/Json.h"
#include "platform/core/Clock.h"
#include "platform/core/RunLoop.h"
#include "platform/io/HttpTransport.h"
#include "platform/services/NativeAlert.h"
#include "wire/Protocol.h"

namespace driftkin {
namespace {

using namespace protocol;
using testing::ElementsAre;

// The two flags that go up together when the channel has failed too often or waited too long.
constexpr int kChannelTest = GameLoader::kFlagsUserModal | GameLoader::kFlagsTransactionManager;

/// A reply body that carries this value.
std::string framed(const Value& reply) {
    // The value is encoded as AMF3, then as Base64, and set between the two tags, without which a
    // body is not taken for a reply.
    return kStartTag + base64::encode(amf3::encode(reply)) + kEndTag;
}

/// What a server that runs every call by echoing its parameters would answer.
Value echoOf(const ValueList& calls) {
    // An item starts with a map that names the service, and the parameters follow it. A call of
    // "same" with 1 is answered by the map and then 1, so tests find the first parameter at index
    // 1.
    ValueList items;
    for (const Value& call : calls) {
        ValueList item = listOf(ValueMap{{kItemServiceName, call[0]}});
        for (const Value& param : call[1].list()) item.push_back(param);
        items.push_back(item);
    }
    return listOf(ValueMap{{kReplyTime, 1'800'000'000}}, items);
}

HttpResponse ok(const std::string& body) {
    return {.status = 200, .body = {body.begin(), body.end()}};
}

/// The channel against a server in this process whose every answer the test chooses. Each request is answered on the
/// turn after it was made, as a real one would be between frames.
class Channel : public testing::Test {
protected:
    /// Takes the calls of a request and gives its response, or nothing to leave it unanswered.
    using Answer = std::function<std::optional<HttpResponse>(const ValueList& calls)>;

    void SetUp() override {
        HttpTransport::replace(std::make_unique<DirectTransport>([this](const HttpRequest& request) {
            const auto field =
                std::ranges::find(request.form, std::string(kFieldBatch), &FormFields::value_type::first);
            const ValueList calls = amf3::decode(base64::decode(field->second), {.typedAsMaps = true}).list();
            // Issue reports come and go with the log, and the tests follow the other calls.
            std::vector<std::string> names;
            for (const Value& call : calls) {
                if (call[0] != TransactionManager::kLogIssue) names.push_back(call[0].asText());
            }
            // A request with nothing but issue reports is answered without being recorded and
            // without using up an answer, so a log entry cannot shift the order a test has set up.
            if (names.empty()) return echo(calls);
            sent.push_back(names);
            sentCalls.push_back(calls);
            const Answer answer = answers.empty() ? Answer(echo) : answers.front();
            // An answer serves one request. Once the list is empty the server echoes, so a test
            // lists just the replies that differ from that.
            if (!answers.empty()) answers.pop_front();
            return answer(calls);
        }));
        TimeManager::init();
        TransactionManager::init();
    }

    // The transport's function refers to this fixture, so it has to go before the fixture does.
    void TearDown() override { HttpTransport::replace(nullptr); }

    /// The send step, then whatever answers have come.
    static void step() {
        TransactionManager::flush();
        while (RunLoop::busy()) RunLoop::turn();
        // One more turn even when nothing is busy: a transfer may be waiting for its poll without
        // counting as busy.
        RunLoop::turn();
    }

    static void wait(std::int64_t millis) {
        // The clock moves before the flush, so a cool-down that ends exactly now already lets the
        // batch out in this step.
        Clock::advance(millis);
        step();
    }

    /// Queues a call whose reply items are collected under its own name.
    void queue(const std::string& name, const std::string& label, ValueList params = {}) {
        // The label keeps apart the replies of calls that share a service name, which the name
        // alone could not do.
        TransactionManager::queueCall(
            name, [this, label](const Value& item) { received[label].push_back(item); }, std::move(params));
    }

    static std::optional<HttpResponse> echo(const ValueList& calls) { return ok(framed(echoOf(calls))); }

    std::deque<Answer> answers;
    std::vector<std::vector<std::string>> sent;
    // Whole batches, with any issue reports that travelled along, whereas sent leaves the reports
    // out.
    std::vector<ValueList> sentCalls;
    std::map<std::string, std::vector<Value>> received;
};

TEST_F(Channel, NumbersTravelFixedUpWhileTheCallersValuesStayAsTheyWere) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Value nested = listOf(0.1 + 0.2, ValueMap{{"big", 1e10}, {"word", 923997461}});
    // Whole numbers above 1,000,000,000 travel as text, and that number itself still as a number.
    // NaN becomes 0, and 0.1 + 0.2 is trimmed to 0.3. The same holds inside lists and maps.
    queue("numbers", "a",
          listOf(1'000'000'001, 1'000'000'000, nan, 0.1 + 0.2, 923997461, 4'000'000'000U, -2.5, nested));
    step();

    ASSERT_EQ(sentCalls.size(), 1U);
    EXPECT_EQ(sentCalls[0][0][1], Value(listOf("1000000001", 1'000'000'000, 0, 0.3, 923997461, "4000000000", -2.5,
                                               listOf(0.3, ValueMap{{"big", "10000000000"}, {"word", 923997461}}))));
    // The fixing must work on a copy: the list that was passed in still has its untrimmed sum and
    // its number.
    EXPECT_EQ(nested, Value(listOf(0.1 + 0.2, ValueMap{{"big", 1e10}, {"word", 923997461}})));
}

TEST_F(Channel, CallsOfOneNameAreAnsweredInTheOrderInWhichTheyWereQueued) {
    // Both calls share a batch and a name, so their order is all that tells which reply belongs to
    // which callback.
    queue("same", "first", listOf(1));
    queue("same", "second", listOf(2));
    step();
    ASSERT_EQ(received["first"].size(), 1U);
    ASSERT_EQ(received["second"].size(), 1U);
    EXPECT_EQ(received["first"][0][1], Value(1));
    EXPECT_EQ(received["second"][0][1], Value(2));

    queue("later", "waits");
    step();
    EXPECT_THAT(sent, ElementsAre(ElementsAre("same", "same"), ElementsAre("later")));
}

// Each kind of failure frees the channel only after the cool-down, and the fourth failure of one batch in a row is
// taken to the player. Then the batch goes through once.
TEST_F(Channel, EveryKindOfFailedReplyIsRetriedAfterTheCoolDownAndTheFourthInARowEscalates) {
    const std::pair<const char*, Answer> failures[] = {
        {"an empty body", [](const ValueList&) { return ok(""); }},
        {"a body without the frame", [](const ValueList&) { return ok("<html>proxy error</html>"); }},
        {"an empty frame", [](const ValueList&) { return ok(std::string(kStartTag) + kEndTag); }},
        {"a frame of garbage", [](const ValueList&) { return ok(std::string(kStartTag) + "!!!!" + kEndTag); }},
        {"a list of items that is none", [](const ValueList&) { return ok(framed(listOf(ValueMap{{"time", 1}}, 7))); }},
        {"an HTTP error", [](const ValueList&) { return std::optional<HttpResponse>(HttpResponse{.status = 500}); }},
        {"a lost connection",
         [](const ValueList&) { return std::optional<HttpResponse>(HttpResponse{.error = "connection reset"}); }},
    };
    // Each kind starts from an empty channel with no error flags; otherwise failures counted for
    // the kind before would bring the fourth one forward.
    for (const auto& [what, failure] : failures) {
        SCOPED_TRACE(what);
        TransactionManager::purgeAll();
        GameLoader::init();
        sent.clear();
        received.clear();
        // Four failures and nothing after them, so the fifth send gets the echo.
        answers.assign(4, failure);

        queue("work", "work");
        step();
        for (int failed = 1; failed <= 4; ++failed) {
            // The first three failures leave the flags down, and the fourth raises both.
            EXPECT_EQ(GameLoader::errorFlags() & kChannelTest, failed == 4 ? kChannelTest : 0) << failed;
            wait(TransactionManager::kErrorCooldownMilliseconds - 1);
            EXPECT_EQ(sent.size(), static_cast<std::size_t>(failed)) << "nothing is sent during the cool-down";
            // The last millisecond ends the cool-down, and the same step sends the batch again.
            // This happens after the fourth failure too, so the raised flags do not hold it back.
            wait(1);
        }
        // One first send and four repeats. The callback has still run just once.
        EXPECT_EQ(sent.size(), 5U);
        ASSERT_EQ(received["work"].size(), 1U);
        EXPECT_EQ(received["work"][0][0][kItemServiceName], Value("work"));
    }
}

TEST_F(Channel, AReplyThatComesAfterAPurgeReachesNoNewerCall) {
    queue("load", "before", listOf("before"));
    // A flush without a turn of the run loop leaves the request started but unanswered, which is
    // the moment the purge has to deal with.
    TransactionManager::flush();
    TransactionManager::purgeAll();
    // The name is the same on purpose: if the old reply were matched by name alone, it would reach
    // this call.
    queue("load", "after", listOf("after"));
    step();
    step();

    EXPECT_TRUE(received["before"].empty());
    ASSERT_EQ(received["after"].size(), 1U);
    EXPECT_EQ(received["after"][0][1], Value("after"));
    EXPECT_EQ(sentCalls.size(), 1U) << "the purged request is never read";
}

TEST_F(Channel, ADroppedBatchTakesItsCallbacksWithItAndTheChannelGoesOnOnceTheSessionIsBack) {
    // A reply whose first element is false refuses the whole batch, and the text after it begins
    // with the error code.
    answers.push_back([](const ValueList&) { return ok(framed(listOf(false, "80000001 stale"))); });
    queue("load", "dropped");
    step();
    EXPECT_NE(GameLoader::errorFlags() & GameLoader::kFlagsNeedSessionData, 0);
    queue("load", "next");
    // The queued call must stay in the queue here, not be sent or lost.
    step();
    EXPECT_EQ(sent.size(), 1U) << "nothing is sent until the session is back";

    TransactionManager::onSessionResumed();
    step();
    // Both calls are named "load", so a callback left over from the dropped batch would have taken
    // the reply meant for the next one.
    EXPECT_TRUE(received["dropped"].empty());
    EXPECT_EQ(received["next"].size(), 1U);
    EXPECT_THAT(sent, ElementsAre(ElementsAre("load"), ElementsAre("load")));
}

TEST_F(Channel, ABatchRefusedForAnOldKeyIsSentAgainOnceTheSessionIsBack) {
    answers.push_back([](const ValueList&) { return ok(framed(listOf(false, "80000005 resume"))); });
    queue("work", "work");
    step();
    // An exact comparison: this code asks for session data without the flag that brings in the
    // player.
    EXPECT_EQ(GameLoader::errorFlags(), GameLoader::kFlagsNeedSessionData);
    TransactionManager::onSessionResumed();
    step();
    EXPECT_THAT(sent, ElementsAre(ElementsAre("work"), ElementsAre("work")));
    EXPECT_EQ(received["work"].size(), 1U);
}

// The code is read from the start of the text, and what follows it is ignored. An unknown code,
// text that is no code and a bare number all count as the severe case: alert, new session, batch
// dropped. Of the codes listed, 80000003 and 80000005 keep the batch.
TEST_F(Channel, EachErrorCodeRaisesItsRecoveryAndKeepsOrDropsTheBatch) {
    constexpr int kAlertAndSession = GameLoader::kFlagsUserModal | GameLoader::kFlagsNeedSessionData;
    const struct {
        Value error;
        int flags;
        bool isKept;
    } cases[] = {
        {"80000001 session key mismatch", kAlertAndSession, false},
        {"80000004", kAlertAndSession, false},
        {"7FFFFFFF", kAlertAndSession, false},
        {"not a code", kAlertAndSession, false},
        {12, kAlertAndSession, false},
        {"80000003 and whatever follows", kAlertAndSession, true},
        {"80000005", GameLoader::kFlagsNeedSessionData, true},
    };
    for (const auto& [error, flags, isKept] : cases) {
        SCOPED_TRACE(json::stringify(error));
        TransactionManager::purgeAll();
        GameLoader::init();
        sent.clear();
        received.clear();
        // The error is captured by value, since the answer is called later, from the transport.
        answers.push_back([error](const ValueList&) { return ok(framed(listOf(false, error))); });

        queue("work", "work");
        step();
        EXPECT_EQ(GameLoader::errorFlags(), flags);
        TransactionManager::onSessionResumed();
        step();
        // A kept batch goes out a second time after the session resumes and is echoed. A dropped
        // one leaves nothing to send, so the count stays at 1.
        EXPECT_EQ(sent.size(), isKept ? 2U : 1U);
        EXPECT_EQ(received["work"].size(), isKept ? 1U : 0U);
    }
}

TEST_F(Channel, ACallForANewerClientStopsTheGameBehindAnAlert) {
    answers.push_back([](const ValueList&) { return ok(framed(listOf(false, "80000002"))); });
    queue("work", "work");
    step();
    const Ref<NativeAlert> alert = NativeAlert::current();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->options().message, LocalizationManager::msg("new_client_required_desc"));
    // The alert takes the place of the error flags, which stay clear.
    EXPECT_EQ(GameLoader::errorFlags(), GameLoader::kFlagsNoError);
}

TEST_F(Channel, AMalformedItemIsReportedAndSkippedAndTheOthersArrive) {
    std::vector<std::string> errors;
    Debug::setErrorObserver([&](const std::string& message) { errors.push_back(message); });
    // Of the five items, the first and last are sound; between them come a number, an item whose
    // map has no service name, and a null. Nothing answers "c".
    answers.push_back([](const ValueList&) {
        return ok(framed(listOf(ValueMap{{kReplyTime, 1}},
                                listOf(listOf(ValueMap{{kItemServiceName, "a"}}, 1), 5, listOf(ValueMap()), nullptr,
                                       listOf(ValueMap{{kItemServiceName, "b"}}, 2)))));
    });
    queue("a", "a");
    queue("b", "b");
    queue("c", "c");
    step();

    EXPECT_EQ(received["a"].size(), 1U);
    EXPECT_EQ(received["b"].size(), 1U);
    EXPECT_THAT(errors, testing::Contains(testing::HasSubstr("names no service")));
    // Had the callback of the unanswered "c" been kept, it would be first in line for this reply.
    queue("c", "again");
    step();
    EXPECT_TRUE(received["c"].empty()) << "the unanswered call's callback went with its batch";
    EXPECT_EQ(received["again"].size(), 1U);
}

/// A request that the server keeps busy for ever, so that only the channel's own watch notices.
class EndlessTransport : public HttpTransport {
    class Transfer : public HttpTransfer {
    public:
        // The count of sent bytes grows with each poll, so the transfer seems to make progress and
        // a check for a stalled connection finds nothing wrong.
        bool poll(HttpResponse&) override {
            ++m_Sent;
            return false;
        }
        // Not busy although unfinished; otherwise the loop in step, which turns until nothing is
        // busy, would never end.
        bool busy() const override { return false; }
        std::int64_t bytesSent() const override { return m_Sent; }

    private:
        std::int64_t m_Sent = 0;
    };

public:
    std::unique_ptr<HttpTransfer> start(const HttpRequest&) override { return std::make_unique<Transfer>(); }
};

TEST_F(Channel, TheWatchOverAReplyStartsAgainWithEachSend) {
    HttpTransport::replace(std::make_unique<EndlessTransport>());
    const int timeout = TransactionManager::kTransactionResultTimeoutInSecs * TimeManager::kSecondInMs;
    queue("work", "work");
    step();
    // The limit has to be exceeded, not just reached, so one more millisecond makes the
    // difference.
    wait(timeout);
    EXPECT_EQ(GameLoader::errorFlags(), GameLoader::kFlagsNoError) << "exactly the limit is not yet too long";
    wait(1);
    EXPECT_EQ(GameLoader::errorFlags(), kChannelTest);

    // What the frame driver's test of the channel does: the overdue request is given up, and the batch sent again.
    GameLoader::init();
    // Clearing the flags alone would leave the channel waiting for the overdue reply; this frees
    // it to send again.
    TransactionManager::resetErrorState();
    step();
    // Counted from the second send, the limit is passed once more, which shows that the repeated
    // batch is watched as well.
    wait(timeout + 1);
    EXPECT_EQ(GameLoader::errorFlags(), kChannelTest);
}

TEST_F(Channel, ACallOverriddenWhileInFlightIsLeftOutOfTheResend) {
    answers.push_back([](const ValueList&) { return std::optional<HttpResponse>(HttpResponse{.error = "lost"}); });
    queue("ping", "first");
    queue("other", "other");
    step();
    TransactionManager::queueWithOverride(TransactionManager::kNopServiceName);
    // The purge takes "ping" out of the batch waiting to be sent again, while "other" stays in it.
    TransactionManager::purge("ping");
    queue("ping", "second");
    // This step sends the rest of the failed batch by itself. The calls queued in the meantime do
    // not join it and leave with the next step.
    wait(TransactionManager::kErrorCooldownMilliseconds);
    step();

    EXPECT_THAT(sent, ElementsAre(ElementsAre("ping", "other"), ElementsAre("other"),
                                  ElementsAre("reticulateSplines", "ping")));
    EXPECT_TRUE(received["first"].empty());
    EXPECT_EQ(received["second"].size(), 1U);
}

}  // namespace
}  // namespace driftkin
