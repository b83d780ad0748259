/*
 * Swaps the network transport for one that echoes each request's form with a chosen status, then
 * checks what LoadManager sent and which callbacks ran. The transport must be set before a
 * request, and the run loop must turn before the results are read.
 */
#include "managers/network/LoadManager.h"

#include "platform/core/RunLoop.h"

#include <gmock/gmock.h>

namespace driftkin {
namespace {

using testing::ElementsAre;
using testing::MatchesRegex;

/// Answers every request with its own variables.
void echoWithStatus(int status) {
    HttpTransport::replace(std::make_unique<DirectTransport>([status](const HttpRequest& request) {
        const std::string form = encodeForm(request.form);
        return HttpResponse{.status = status, .body = {form.begin(), form.end()}, .expectedSize = 0, .error = ""};
    }));
}

void finishRequests() {
    for (int turn = 0; turn < 3; ++turn) RunLoop::turn();
}

TEST(LoadManager, OnlyAGetCarriesTheCacheBreaker) {
    echoWithStatus(200);
    std::vector<std::string> replies;
    const auto keep = [&](HttpLoader& loader) { replies.push_back(loader.text()); };

    LoadManager::urlReq("http://game.test/", keep, {{"a", "1"}});
    LoadManager::urlReq("http://game.test/", keep, {{"anti_cach_hash_string", "mine"}});
    LoadManager::urlReq("http://game.test/", keep, {{"a", "1"}}, LoadManager::kPost);
    finishRequests();

    // The cache breaker goes ahead of the caller's own variables on a GET. A value that the caller
    // gives under the same key stands alone, and the POST goes out unchanged.
    EXPECT_THAT(replies, ElementsAre(MatchesRegex("anti_cach_hash_string=[1-9][0-9]*&a=1"),
                                     "anti_cach_hash_string=mine", "a=1"));
}

TEST(LoadManager, AFailureCallsOnlyTheFaultCallbackAndLetsGoOfBoth) {
    echoWithStatus(503);
    const auto faults = std::make_shared<int>(0);
    const auto onComplete = [faults](HttpLoader&) { ADD_FAILURE(); };

    const auto kept =
        LoadManager::urlReqEx("http://game.test/", onComplete, {.onFault = [faults](Event&) { ++*faults; }});
    LoadManager::urlReq("http://game.test/", onComplete);
    finishRequests();

    EXPECT_EQ(*faults, 1);
    EXPECT_EQ(kept->status(), 503);
    // The two owners left are this variable and the local onComplete. A callback still held for
    // either request would raise the count, even though the first loader is alive.
    EXPECT_EQ(faults.use_count(), 2);
}

}  // namespace
}  // namespace driftkin
