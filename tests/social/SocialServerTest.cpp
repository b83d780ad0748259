// The server's side of game-services accounts, referrals and push tokens.

#include <gmock/gmock.h>

#include "server/Features.h"
#include "server/core/Backend.h"
#include "support/TempFolder.h"
#include "support/game/ServerCalls.h"

namespace driftkin::server {
namespace {

// Runs server calls directly on a backend with every feature on, as one of two players who each
// have a device. ask() returns a call's results and turns a refusal into an exception, while
// softer failures come back as 0 or as a false "success"; the tests tell the two apart. Effects
// are checked by later calls or straight in the database. Each test has its own backend and data
// folder, so nothing carries over between them.
constexpr std::uint32_t kCrc = 1234;
constexpr char kAccount[] = "0123456789abcdef0123456789abcdef";
constexpr char kProof[] = "the account's secret";

class SocialServer : public testing::Test {
protected:
    void SetUp() override {
        // Adding a device also gives it a player, so both ids come from one step; calls need the
        // pair to match.
        backend.with([&](Context& context) {
            const auto annDevice = context.players.findOrAddDevice("ann's phone");
            ann = annDevice.playerId;
            annDeviceId = annDevice.id;
            const auto bobDevice = context.players.findOrAddDevice("bob's phone");
            bob = bobDevice.playerId;
            bobDeviceId = bobDevice.id;
        });
    }

    /// The call's results, without the header; a refusal is thrown.
    Value ask(std::int64_t playerId, std::int64_t deviceId, const std::string& name, ValueList params = {}) {
        return test::runCall(backend, playerId, name, std::move(params), deviceId);
    }

    // An unknown uuid would be added along with a new player, so ask about devices that the setup
    // created.
    std::int64_t playerOfDevice(const std::string& uuid) {
        std::int64_t player = 0;
        backend.with([&](Context& context) { player = context.players.findOrAddDevice(uuid).playerId; });
        return player;
    }

    // The folder must be declared before the backend: members are built in order, so its path
    // exists when the backend opens it, and they are destroyed in reverse, so the backend is gone
    // before the folder.
    test::TempFolder folder;
    Backend backend{{.dataDir = folder.path()}, allFeatures()};
    std::int64_t ann = 0;
    std::int64_t bob = 0;
    std::int64_t annDeviceId = 0;
    std::int64_t bobDeviceId = 0;
};

TEST_F(SocialServer, ASaveMovesToAnotherDeviceOnlyWithTheProofOfTheSignIn) {
    EXPECT_EQ(ask(ann, annDeviceId, "updatePlatformId", listOf(1, kCrc, kAccount, kProof))[0].asInt(), 1);
    // The first index picks the call's first result, which is a list of matches, and the second
    // picks the first match.
    const Value found = ask(bob, bobDeviceId, "getPlayerIdFromPlatformId", listOf(kCrc, 99, kAccount))[0][0];
    EXPECT_EQ(found["playerId"].asInt64(), ann);
    EXPECT_EQ(found["version"].asInt(), 1);

    // Knowing the account's hashes is not enough to take its save, nor to bind it to another player.
    EXPECT_THROW(ask(bob, bobDeviceId, "reassocGameCenterId", listOf(1, 0, kCrc, 99, kAccount, "a guess")),
                 std::exception);
    EXPECT_THROW(ask(bob, bobDeviceId, "reassocGameCenterId", listOf(1, 0, kCrc, 99, kAccount, "")), std::exception);
    // A wrong proof is answered with 0 here, whereas the calls above that try to take the save are
    // refused with an exception.
    EXPECT_EQ(ask(bob, bobDeviceId, "updatePlatformId", listOf(1, kCrc, kAccount, "a guess"))[0].asInt(), 0);
    // Checked after the failed attempts and before the good one, so a device moved by a guess
    // would be noticed.
    EXPECT_EQ(playerOfDevice("bob's phone"), bob);

    // With the right proof it is the device that changes hands: Bob's phone now leads to Ann's
    // player, and Ann's save stays where it was.
    ask(bob, bobDeviceId, "reassocGameCenterId", listOf(1, 0, kCrc, 99, kAccount, kProof));
    EXPECT_EQ(playerOfDevice("bob's phone"), ann);
}

TEST_F(SocialServer, AnAccountWithoutAPlayerIsNotFound) {
    // Nothing found is an empty list and not an error, so a client can ask before it has bound
    // anything.
    EXPECT_EQ(ask(ann, annDeviceId, "getPlayerIdFromPlatformId", listOf(kCrc, 99, kAccount))[0].size(), 0U);
    EXPECT_THROW(ask(ann, annDeviceId, "reassocGameCenterId", listOf(1, 0, kCrc, 99, kAccount, kProof)),
                 std::exception);
}

TEST_F(SocialServer, AReferralCodeBringsRewardsOnceForEachLevel) {
    const std::string code = ask(ann, annDeviceId, "fetchReferralCode")[0]["referralCode"].asText();
    ASSERT_EQ(code.size(), 9U);
    // Asking again gives the same code, so one already passed on keeps working.
    EXPECT_EQ(ask(ann, annDeviceId, "fetchReferralCode")[0]["referralCode"].asText(), code);

    // A player's own code is turned down with a false "success", not with an exception.
    EXPECT_FALSE(ask(ann, annDeviceId, "addReferral", listOf(code))[0]["success"].asBool());
    const Value added = ask(bob, bobDeviceId, "addReferral", listOf(code))[0];
    EXPECT_TRUE(added["success"].asBool());
    EXPECT_EQ(added["referringPlayerId"].asInt64(), ann);
    // Bob has been referred by now, so even the same code is turned down; the single entry in the
    // list below shows that nothing was added twice.
    EXPECT_FALSE(ask(bob, bobDeviceId, "addReferral", listOf(code))[0]["success"].asBool());

    const Value referrals = ask(ann, annDeviceId, "getReferrals")[0]["referrals"];
    ASSERT_EQ(referrals.size(), 1U);
    EXPECT_EQ(referrals[0]["referredPlayerId"].asInt64(), bob);
    EXPECT_EQ(referrals[0]["referredPlayerLevel"].asInt(), 1);

    // Bob is at level 1: that level may be claimed once, and no higher one.
    EXPECT_EQ(
        ask(ann, annDeviceId, "claimReferringReward", listOf(bob, 1))[0]["referrals"][0]["lastRewardLevel"].asInt(), 1);
    // The claim above moved lastRewardLevel to 1, so 1 is used up, and 2 is above Bob's level. The
    // last refusal is for the direction: Bob was referred by Ann and did not refer her.
    EXPECT_THROW(ask(ann, annDeviceId, "claimReferringReward", listOf(bob, 1)), std::exception);
    EXPECT_THROW(ask(ann, annDeviceId, "claimReferringReward", listOf(bob, 2)), std::exception);
    EXPECT_THROW(ask(bob, bobDeviceId, "claimReferringReward", listOf(ann, 1)), std::exception);
}

// A game that confirms the referral with its save is only told whom the code names; the referral counts when the
// upload that holds its rewards runs "confirmReferral", once.
TEST_F(SocialServer, AReferralConfirmedWithTheSaveCountsOnlyThen) {
    const std::string code = ask(ann, annDeviceId, "fetchReferralCode")[0]["referralCode"].asText();
    // Asks the server anew at each use, so the count can be compared before and after the
    // confirmation.
    const auto referrals = [&] { return ask(ann, annDeviceId, "getReferrals")[0]["referrals"].size(); };
    // The extra true asks for the name behind the code without recording the referral.
    EXPECT_EQ(ask(bob, bobDeviceId, "addReferral", listOf(code, true))[0]["referringPlayerId"].asInt64(), ann);
    EXPECT_EQ(referrals(), 0U) << "not before the save";
    EXPECT_TRUE(ask(bob, bobDeviceId, "addReferral", listOf(code, true))[0]["success"].asBool()) << "asked again";

    // Confirming one's own code throws, unlike addReferral, which merely reports no success.
    EXPECT_THROW(ask(ann, annDeviceId, "confirmReferral", listOf(code)), std::exception) << "the own code";
    ask(bob, bobDeviceId, "confirmReferral", listOf(code));
    EXPECT_EQ(referrals(), 1U);
    EXPECT_THROW(ask(bob, bobDeviceId, "confirmReferral", listOf(code)), std::exception) << "referred once";
    // Once confirmed, Bob counts as referred, so even asking for the name no longer succeeds.
    EXPECT_FALSE(ask(bob, bobDeviceId, "addReferral", listOf(code, true))[0]["success"].asBool());
}

TEST_F(SocialServer, ANetworkIdBelongsToOnePlayerAndFindsThemForFriends) {
    EXPECT_EQ(ask(ann, annDeviceId, "addFacebookIdToPlayerId", listOf("net-ann"))[0].asInt(), 1);
    // An id already held is answered with 0 and left with its holder.
    EXPECT_EQ(ask(bob, bobDeviceId, "addFacebookIdToPlayerId", listOf("net-ann"))[0].asInt(), 0);
    EXPECT_EQ(ask(ann, annDeviceId, "getFacebookIdFromPlayerId")[0].asText(), "net-ann");
    // "x" belongs to nobody and is simply left out, so two ids asked for give one row.
    const Value friends = ask(bob, bobDeviceId, "getFacebookFriendsFromPlayerId", listOf(ValueList{"net-ann", "x"}))[0];
    ASSERT_EQ(friends.size(), 1U);
    EXPECT_EQ(friends[0]["player_id"].asInt64(), ann);
    ask(ann, annDeviceId, "removeFacebookIdFromPlayerId");
    // Removing the binding frees the id: the same request that gave 0 above now gives 1.
    EXPECT_EQ(ask(bob, bobDeviceId, "addFacebookIdToPlayerId", listOf("net-ann"))[0].asInt(), 1);
}

TEST_F(SocialServer, PushTokensAreKeptForEachDevice) {
    ask(ann, annDeviceId, "remoteNotificationToken", listOf("first", 0, 2));
    // The same device reports again, and the new token replaces the old one.
    ask(ann, annDeviceId, "remoteNotificationToken", listOf("second", 0, 2));
    backend.with([&](Context& context) {
        EXPECT_EQ(context.db.value("SELECT token FROM push_tokens WHERE device_id = ?", annDeviceId).asText(),
                  "second");
    });
    EXPECT_THROW(ask(ann, annDeviceId, "remoteNotificationToken", listOf("", 0, 2)), std::exception);
}

}  // namespace
}  // namespace driftkin::server
