/*
 * Checks the events that HttpLoader and ZipLoader deliver and their order. Some tests talk to a
 * real server on the loopback address, which runs on a thread of its own; others swap the
 * transport for one that answers directly. The loaders' listeners write status, text and errors
 * into one list, m_Heard, with errors marked by a leading "!". Results arrive only as the run loop
 * turns, so each test turns it or waits on it before looking.
 */
#include <gmock/gmock.h>
#include <httplib.h>

#include <future>
#include <thread>

#include "platform/core/Clock.h"
#include "platform/core/RunLoop.h"
#include "platform/io/HttpLoader.h"
#include "platform/io/ZipLoader.h"

namespace driftkin {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

template <class Condition>
bool turnUntil(Condition isMet) {
    // Uses the steady clock and not Clock, which tests move by hand; the limit is real time for a
    // real server.
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    for (; !isMet() && std::chrono::steady_clock::now() < deadline; std::this_thread::sleep_for(1ms)) RunLoop::turn();
    // Asked once more, so a condition met by the very last turn still counts.
    return isMet();
}

class Http : public testing::Test {
protected:
    ~Http() override {
        HttpTransport::replace(nullptr);
        // Has to come before the join, because the thread is inside listen_after_bind until the
        // server stops. A test that never called serve has no thread to join.
        m_Server.stop();
        if (m_Thread.joinable()) m_Thread.join();
    }

    /// Gives the address of a real server with the handlers set so far.
    std::string serve() {
        // Binding happens here and not on the new thread, so the port is known before the address
        // is built.
        const int port = m_Server.bind_to_any_port("127.0.0.1");
        m_Thread = std::thread([this] { m_Server.listen_after_bind(); });
        EXPECT_TRUE(turnUntil([&] { return m_Server.is_running(); }));
        return fmt::format("http://127.0.0.1:{}", port);
    }

    Ref<HttpLoader> load(const HttpRequest& request) {
        const auto loader = make<HttpLoader>();
        loader->addEventListener(HttpStatusEvent::kHttpStatus,
                                 [this](HttpStatusEvent& event) { m_Heard.push_back(std::to_string(event.status)); });
        loader->addEventListener(HttpLoader::kEventComplete,
                                 [this, raw = loader.get()] { m_Heard.push_back(raw->text()); });
        loader->addEventListener(IoErrorEvent::kIoError,
                                 [this](IoErrorEvent& event) { m_Heard.push_back("!" + event.text); });
        loader->load(request);
        return loader;
    }

    std::vector<std::string> outcomeOf(const HttpRequest& request) {
        load(request);
        // Even a request that fails at once may not report from inside load, only from a later
        // turn.
        EXPECT_TRUE(m_Heard.empty());
        EXPECT_TRUE(turnUntil([] { return !RunLoop::busy(); }));
        // Hands the list over and leaves it empty, so a test can call this several times in a row.
        return std::exchange(m_Heard, {});
    }

    static void answerWith(std::optional<HttpResponse> response) {
        HttpTransport::replace(std::make_unique<DirectTransport>([response](const HttpRequest&) { return response; }));
    }

    httplib::Server m_Server;
    std::thread m_Thread;
    std::vector<std::string> m_Heard;
};

TEST_F(Http, FormsTravelInTheQueryOrTheBody) {
    const auto echo = [](const httplib::Request& request, httplib::Response& response) {
        response.set_content(fmt::format("{} {} [{}] {}", request.method, request.target, request.body,
                                         request.get_header_value("Cache-Control")),
                             "text/plain");
    };
    m_Server.Get("/echo", echo).Post("/echo", echo).Put("/echo", echo);
    const std::string url = serve() + "/echo";
    const FormFields form = {{"a", "1+2"}};

    // The address already has a query, so the field is joined to it with "&". The plus sign
    // travels as %2B, since a bare one in a form stands for a space.
    EXPECT_THAT(outcomeOf({.url = url + "?v=2", .form = form, .useCache = false}),
                ElementsAre("200", "GET /echo?v=2&a=1%2B2 [] no-cache"));
    EXPECT_THAT(outcomeOf({url, "POST", form}), ElementsAre("200", "POST /echo [a=1%2B2] "));
    EXPECT_THAT(outcomeOf({url, "PUT", form}), ElementsAre("200", "PUT /echo [a=1%2B2] "));
}

// The game sends a batch every few seconds. Its requests go on one connection while the server keeps it open, and a
// connection that the server has closed meanwhile is replaced without the request failing.
TEST_F(Http, RequestsShareAConnectionAndOneThatTheServerClosedIsReplaced) {
    std::vector<int> ports;
    m_Server.set_keep_alive_timeout(1);
    m_Server.Post("/batch", [&](const httplib::Request& request, httplib::Response& response) {
        // The client's port identifies the connection: equal ports mean that it was used again.
        ports.push_back(request.remote_port);
        response.set_content("ok", "text/plain");
    });
    const std::string url = serve() + "/batch";
    for (int batch = 0; batch < 3; ++batch)
        EXPECT_THAT(outcomeOf({url, "POST", {{"n", "1"}}}), ElementsAre("200", "ok"));
    ASSERT_EQ(ports.size(), 3U);
    EXPECT_THAT(ports, testing::Each(ports[0])) << "each request came on a connection of its own";

    // A real sleep, because the server measures its one second of keep-alive in real time and not
    // by Clock.
    std::this_thread::sleep_for(1500ms);
    EXPECT_THAT(outcomeOf({url, "POST", {{"n", "2"}}}), ElementsAre("200", "ok"));
    ASSERT_EQ(ports.size(), 4U);
    EXPECT_NE(ports[3], ports[0]);
}

TEST_F(Http, FailuresGiveTheirStatusFirstAndNeverShowTheQuery) {
    m_Server.Get("/escape",
                 [](const auto&, httplib::Response& response) { response.set_redirect("file:///etc/passwd"); });
    const std::string root = serve();
    // The query goes out with the request, but the error text gives the address without it.
    EXPECT_THAT(outcomeOf({root + "/gone?key=secret"}),
                ElementsAre("404", "!Cannot load " + root + "/gone: HTTP status 404"));
    // The redirect leads away from HTTP and is not followed, so its own status is reported, then
    // an error.
    EXPECT_THAT(outcomeOf({root + "/escape"}), ElementsAre("302", HasSubstr("!")));
    // Without any HTTP reply the status is 0, and it still comes before the error.
    EXPECT_THAT(outcomeOf({"file:///etc/passwd"}), ElementsAre("0", HasSubstr("!")));
    EXPECT_THAT(outcomeOf({"http://127.0.0.1:1/"}), ElementsAre("0", HasSubstr("!")));
}

TEST_F(Http, AStreamShowsItsProgressAndEachArrivalPutsOffTheTimeOut) {
    // Never fulfilled. Its destruction at the end of the test makes the future ready, which frees
    // the server's thread from its wait before the fixture stops the server and joins.
    std::promise<void> testEnded;
    m_Server.Get("/slow", [ended = testEnded.get_future().share()](const auto&, httplib::Response& response) {
        // Promises 10 bytes but sends 3, so the reply stays open and the loader has to run into
        // its time-out.
        response.set_content_provider(10, "text/plain", [ended](std::size_t, std::size_t, httplib::DataSink& sink) {
            sink.write("abc", 3);
            ended.wait();
            return false;
        });
    });
    const auto loader = load({.url = serve() + "/slow", .idleTimeoutMs = 1000});
    EXPECT_FALSE(loader->connected());
    Clock::advance(900);
    ASSERT_TRUE(turnUntil([&] { return loader->bytesAvailable() == 3; }));

    // Now 1899 ms have passed since the request but only 999 since the bytes came, so the loader
    // is still connected. One more millisecond completes the idle limit of 1000.
    Clock::advance(999);
    RunLoop::turn();
    EXPECT_TRUE(loader->connected());
    Clock::advance(1);
    RunLoop::turn();
    EXPECT_THAT(m_Heard, ElementsAre("200", HasSubstr("timed out")));
}

TEST_F(Http, AReplyThatComesInWhileTheLoopWaitsIsDeliveredThen) {
    m_Server.Get("/hello", [](const auto&, httplib::Response& response) { response.set_content("hi", "text/plain"); });
    load({serve() + "/hello"});
    // Ample time on loopback for the connection, the request and the reply, but only a plain sleep would leave all
    // three to the turns that follow.
    const auto until = std::chrono::steady_clock::now() + 500ms;
    RunLoop::waitUntil(until);
    // The wait may not end early just because the reply has come.
    EXPECT_GE(std::chrono::steady_clock::now(), until);
    EXPECT_THAT(m_Heard, ElementsAre("200", "hi"));
}

TEST_F(Http, AClosedRequestIsSilentAndTheLoaderCanStartAgain) {
    answerWith(std::nullopt);
    const auto loader = load({"http://game/"});
    RunLoop::turn();
    EXPECT_FALSE(RunLoop::busy());
    loader->close();
    // The full time-out passes after the close, so a timer left running would show up as an error
    // in the list.
    Clock::advance(HttpRequest::kDefaultIdleTimeoutMs);
    RunLoop::turn();
    EXPECT_TRUE(m_Heard.empty());

    answerWith(HttpResponse{200, {'o', 'k'}});
    // The same loader takes its own earlier request again. Its listeners are still attached, so
    // the outcome lands in the list.
    loader->load(loader->request());
    RunLoop::turn();
    EXPECT_THAT(m_Heard, ElementsAre("200", "ok"));
}

TEST_F(Http, ClosingFromTheStatusListenerStopsTheOutcome) {
    answerWith(HttpResponse{503});
    const auto loader = load({"http://game/"});
    // Added after the listener from load, so the status is noted before the loader closes. Without
    // the close an error would follow the 503.
    loader->addEventListener(HttpStatusEvent::kHttpStatus, loader.get(), &HttpLoader::close);
    RunLoop::turn();
    EXPECT_THAT(m_Heard, ElementsAre("503"));
}

TEST_F(Http, AZipLoaderAnnouncesEntriesFromBytesOrAnAddress) {
    // Deliberately not in alphabetical order, to show that entries are announced as they stand in
    // the archive.
    const Bytes archive = writeZip(std::vector<ZipEntry>{{"b", {1}}, {"a", {2}}});
    const auto zip = make<ZipLoader>();
    zip->addEventListener(ZipLoader::kEventEntry, [&] { m_Heard.push_back(zip->takeEntry().name); });
    zip->addEventListener(ZipLoader::kEventComplete, [&] { m_Heard.emplace_back("done"); });
    zip->addEventListener(IoErrorEvent::kIoError, [&] { m_Heard.emplace_back("error"); });

    // The three loose bytes are no archive and must give an error without a "done".
    for (const Bytes& bytes : {archive, Bytes{1, 2, 3}}) {
        zip->loadBytes(bytes);
        RunLoop::turn();
    }
    // The 404 reply carries the intact archive too, yet none of its entries may be announced.
    for (const int status : {200, 404}) {
        answerWith(HttpResponse{status, archive});
        zip->load("http://game/a.zip");
        RunLoop::turn();
    }
    EXPECT_THAT(m_Heard, ElementsAre("b", "a", "done", "error", "b", "a", "done", "error"));
}

}  // namespace
}  // namespace driftkin
