/*
 * Runs calls against a backend with all features on, whose data lives in a temporary folder. Each
 * test has two fresh players, ann and bob, so that it can check what one may do and the other may
 * not. State is prepared inside backend.with(), and ask() then makes the calls as a given player.
 * A call that is not allowed throws Refusal.
 */
#include <gmock/gmock.h>

#include "platform/core/Clock.h"
#include "server/Features.h"
#include "server/admin/Admin.h"
#include "server/core/Backend.h"
#include "support/TempFolder.h"
#include "support/game/ServerCalls.h"

namespace driftkin::server {
namespace {

class PlayerServer : public testing::Test {
protected:
    void SetUp() override {
        backend.with([&](Context& context) {
            ann = context.players.create();
            bob = context.players.create();
        });
    }

    /// The call's results, without the header.
    template <class... Params>
    Value ask(std::int64_t playerId, const std::string& name, const Params&... params) {
        return test::runCall(backend, playerId, name, listOf(params...));
    }

    test::TempFolder folder;
    // Declared after the folder, so the backend is destroyed before the folder that holds its
    // data.
    Backend backend{{.dataDir = folder.path()}, allFeatures()};
    std::int64_t ann = 0;
    std::int64_t bob = 0;
};

TEST_F(PlayerServer, AnActionWaitsUntilItsOwnerConfirmsIt) {
    backend.with([&](Context& context) { queueAdminAction(context, ann, {.function = 3, .functionSub = 21}); });
    const Value action = ask(ann, "getAdminActions")[0][0];
    EXPECT_EQ(action["function"], 3);
    EXPECT_EQ(action["function_sub"], 21);
    EXPECT_EQ(ask(bob, "getAdminActions")[0].size(), 0U);

    // Bob's attempt must be refused and must also leave the action waiting for ann.
    EXPECT_THROW(ask(bob, "applyAdminActions", listOf(action["id"])), Refusal);
    EXPECT_EQ(ask(ann, "getAdminActions")[0].size(), 1U);
    ask(ann, "applyAdminActions", listOf(action["id"]));
    EXPECT_EQ(ask(ann, "getAdminActions")[0].size(), 0U);
    EXPECT_THROW(ask(ann, "applyAdminActions", listOf(action["id"])), Refusal) << "applied once";
}

TEST_F(PlayerServer, OnlyAnAdministratorCreatesActions) {
    const ValueMap request{{"function", 7}, {"amount", 100}};
    backend.with([&](Context& context) {
        setPlayerType(context, ann, kPlayerTypeAdmin);
        // A moderator is the closest case that must still be refused.
        setPlayerType(context, bob, kPlayerTypeMod);
    });
    EXPECT_THROW(ask(bob, "createCrmAction", request), Refusal);
    ask(ann, "createCrmAction", request);
    const Value reply = ask(ann, "getAdminActions");
    EXPECT_EQ(reply[0][0]["amount"], 100);
    EXPECT_EQ(reply[1], 2);
}

TEST_F(PlayerServer, APlayerWhoWasAwayForAFortnightHasAnOfferForThreeDays) {
    constexpr std::int64_t kDayMillis = 86'400'000;
    // The days are steps from one call to the next, not totals. The step of 14 opens the offer, it
    // is still there 2 days later, and 1 more day makes the three after which it is gone.
    for (const auto& [days, offers] : {std::pair{0, 0U}, {13, 0U}, {14, 1U}, {2, 1U}, {1, 0U}}) {
        Clock::advance(days * kDayMillis);
        EXPECT_EQ(ask(ann, "getSpecialOffers")[0].size(), offers) << days;
    }
}

}  // namespace
}  // namespace driftkin::server
