// The social network's sign-in and friends, and the push token, through the real channel: the binding of a network id
// to the player on the real server, and what the managers make of replies that are empty, absent or of the wrong kind.

#include <gmock/gmock.h>

#include "game/Globals.h"
#include "game/player/Player.h"
#include "managers/notifications/PushNotificationManager.h"
#include "managers/social/FacebookManager.h"
#include "managers/social/PlayerInfoVO.h"
#include "managers/social/SocialShareManager.h"
#include "platform/services/NativeAlert.h"
#include "platform/services/SocialShare.h"
#include "server/Features.h"
#include "support/game/OnlineTest.h"

namespace driftkin {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Drives the client's social and push managers through calls to a test server, then compares their
// static state with what the server stored or was asked. The usual order is to set the network
// account, run onGameLoadComplete(), sign in and settle, because each step uses what the one
// before left behind. One fixture runs against the real handlers and the other against replies
// that a test can swap between rounds. The friend list is static and shared by the tests, so both
// fixtures clear it; this helper reads its ids and checks that every entry is marked as coming
// from the network.
std::vector<std::int64_t> friendIds() {
    std::vector<std::int64_t> ids;
    for (const Ref<PlayerInfoVO>& info : FacebookManager::s_PlayerFriends) {
        EXPECT_TRUE(info->m_FriendSource & PlayerInfoVO::kFriendSourceFlagFacebook);
        ids.push_back(info->m_Id);
    }
    return ids;
}

/// Signs in on the practice network, answering its question, and lets every call that follows be answered.
void signIn() {
    FacebookManager::loginToFacebook();
    const Ref<NativeAlert> question = NativeAlert::current();
    // A failed assertion leaves this helper but not the test that called it, so the checks after
    // signIn() still run.
    ASSERT_TRUE(question);
    question->press(0);
    test::OnlineTest::settle();
}

class SocialNetworkOnline : public test::OnlineTest {
protected:
    void SetUp() override {
        test::OnlineTest::SetUp();
        Player::player = make<Player>(PlayerOptions{.mainPlayer = true, .loadBlobData = false});
        // The network id and the friend list are static and would otherwise carry over from the
        // test before.
        Globals::m_FacebookId.clear();
        FacebookManager::s_PlayerFriends.clear();
        SocialShareManager::onGameLoadComplete();
    }

    void TearDown() override {
        FacebookManager::s_PlayerFriends.clear();
        Player::player = nullptr;
    }

    std::string storedNetworkId(std::int64_t playerId) {
        std::string id;
        // Reads the table inside the server, so the result does not depend on what the client
        // believes about its binding.
        onServer([&](server::Context& context) {
            id = context.db.value("SELECT network_id FROM social_ids WHERE player_id = ?", playerId).asText();
        });
        return id;
    }
};

TEST_F(SocialNetworkOnline, SigningInBindsTheNetworkIdAndFindsTheFriendsWhoPlay) {
    const std::int64_t friendWhoPlays = addPlayer("Ona");
    // The friend has to be bound before the sign-in, since the sign-in is what looks the friends
    // up. Of the account's two friends, "222" then leads to a player and "333" to nobody.
    callAs(friendWhoPlays, "addFacebookIdToPlayerId", {"222"});
    SocialShare::setAccount("111", {"222", "333"});
    int finished = 0;
    // Counts the end of the friend lookup, so a second announcement for one sign-in would fail the
    // test too.
    Player::player->addEventListener(FacebookManager::kEventFinishAddingFBFriends, [&finished](Event&) { ++finished; });

    // Loading makes the network available but does not sign in on this first start; that takes the
    // player's answer to the question.
    FacebookManager::onGameLoadComplete();
    ASSERT_TRUE(FacebookManager::s_CanAccessFacebook);
    EXPECT_FALSE(FacebookManager::s_LoggedIn);
    signIn();
    EXPECT_TRUE(FacebookManager::s_LoggedIn);
    EXPECT_EQ(storedNetworkId(Globals::playerID), "111");
    EXPECT_THAT(friendIds(), ElementsAre(friendWhoPlays)) << "a friend who does not play is not listed";
    EXPECT_EQ(finished, 1);

    // Another start finds the binding and the open session at once.
    FacebookManager::onGameLoadComplete();
    settle();
    EXPECT_TRUE(FacebookManager::s_LoggedIn);
    EXPECT_EQ(Globals::m_FacebookId, "111");

    FacebookManager::logoutOfFacebook();
    // Signing out makes a call of its own, so it has to be answered before the stored binding is
    // read.
    settle();
    EXPECT_FALSE(FacebookManager::s_LoggedIn);
    EXPECT_THAT(FacebookManager::s_PlayerFriends, IsEmpty());
    EXPECT_EQ(storedNetworkId(Globals::playerID), "");
}

TEST_F(SocialNetworkOnline, AnIdThatAnotherPlayerHoldsStaysTheirs) {
    const std::int64_t other = addPlayer("Ona");
    // The other player takes "111" first; the sign-in that follows then offers the same id for the
    // main player.
    callAs(other, "addFacebookIdToPlayerId", {"111"});
    SocialShare::setAccount("111", {});
    FacebookManager::onGameLoadComplete();
    signIn();
    EXPECT_EQ(storedNetworkId(other), "111");
    EXPECT_EQ(storedNetworkId(Globals::playerID), "");
    EXPECT_THAT(FacebookManager::s_PlayerFriends, IsEmpty());
    // The setup resets the id and the friends but not the login state, so the test signs out
    // itself and leaves no open session to the next one.
    FacebookManager::logoutOfFacebook();
    settle();
}

// A push token reaches the server only from a device whose platform pushes.
TEST_F(SocialNetworkOnline, ThePushTokenIsStoredForThePlayersDevice) {
    // Looks tokens up by player, whatever the device, so a stray second row would show in the
    // count below.
    const auto tokens = [this] {
        std::vector<std::string> found;
        onServer([&](server::Context& context) {
            for (const Value& row :
                 context.db.rows("SELECT token FROM push_tokens WHERE player_id = ?", Globals::playerID))
                found.push_back(row["token"].asText());
        });
        return found;
    };
    // On this device type init() completes, yet no token is stored; being initialised does not
    // mean that a token was sent.
    Globals::s_DeviceType = Globals::kDeviceTypeAndroid;
    PushNotificationManager::init();
    settle();
    EXPECT_TRUE(PushNotificationManager::inited());
    EXPECT_THAT(tokens(), IsEmpty());

    Globals::s_DeviceType = Globals::kDeviceTypeiOS;
    PushNotificationManager::init();
    // Two frames run before settling, so a token that turns up after init() has returned can still
    // be sent and answered.
    runFor(kFrameMillis * 2);
    settle();
    // The device type is static, so it is put back before the assertions, one of which can end the
    // test early.
    Globals::s_DeviceType = Globals::kDeviceTypePc;
    const std::vector<std::string> stored = tokens();
    // An assertion and not an expectation, because front() on an empty vector is undefined.
    ASSERT_EQ(stored.size(), 1U);
    EXPECT_FALSE(stored.front().empty());
}

/// A server whose social-network calls answer what the test says.
class SocialNetworkScripted : public test::OnlineTest {
protected:
    // Shared by the handlers and the test. The handlers read it when a call comes in, so changing
    // a field changes the next answer without a new server; bindings counts the calls that add an
    // id.
    struct Replies {
        ValueList boundId;
        ValueList binding;
        ValueList friends;
        int bindings = 0;
    };

    void SetUp() override {
        // The base setup is not run: this server gets accounts and saves plus the four scripted
        // calls. The handlers must be added before the registry is moved into startServer(), and
        // the client can log in only once it has been pointed at that server.
        server::Registry registry = accountsAndSaves();
        // The lambdas capture a copy of the shared pointer and not the fixture, so the replies
        // live as long as any handler that uses them.
        const auto replies = m_Replies;
        registry.addHandler("getFacebookIdFromPlayerId", [replies](server::Call&) { return replies->boundId; });
        registry.addHandler("addFacebookIdToPlayerId", [replies](server::Call&) {
            ++replies->bindings;
            return replies->binding;
        });
        // Removing an id gives the same scripted answer as adding one, but is not counted in
        // bindings.
        registry.addHandler("removeFacebookIdFromPlayerId", [replies](server::Call&) { return replies->binding; });
        registry.addHandler("getFacebookFriendsFromPlayerId", [replies](server::Call&) { return replies->friends; });
        startServer(std::move(registry));
        useServer(gameServer().url());
        logIn();
        Player::player = make<Player>(PlayerOptions{.mainPlayer = true, .loadBlobData = false});
        Globals::m_FacebookId.clear();
        FacebookManager::s_PlayerFriends.clear();
        SocialShareManager::onGameLoadComplete();
        SocialShare::setAccount("111", {"222"});
    }

    void TearDown() override {
        FacebookManager::s_PlayerFriends.clear();
        Player::player = nullptr;
    }

    std::shared_ptr<Replies> m_Replies = std::make_shared<Replies>();
};

TEST_F(SocialNetworkScripted, EmptyAbsentAndMalformedRepliesListNoFriendsAndLeaveTheSignInUsable) {
    // The numbers are text on purpose: "42" has to come out as the player id 42.
    const ValueMap friendRow{{"player_id", "42"}, {"username", "Ona"}, {"level", "7"}};
    struct Case {
        const char* what;
        ValueList boundId;
        ValueList binding;
        ValueList friends;
        std::vector<std::int64_t> listed;
    };
    // Absent means a reply with no results at all, while empty still has one result, such as a
    // list without rows. The malformed row puts a map, a word and a plain text where an id, a
    // number and a list belong.
    const std::vector<Case> cases{
        {"good, numbers as text", listOf(""), listOf(1), listOf(ValueList{friendRow}), {42}},
        {"empty", listOf(""), listOf(0), listOf(ValueList()), {}},
        {"absent", {}, {}, {}, {}},
        {"malformed", listOf(ValueMap{{"x", 1}}), listOf("yes"), listOf("nobody"), {}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        m_Replies->boundId = each.boundId;
        m_Replies->binding = each.binding;
        m_Replies->friends = each.friends;
        // The count starts again for each case, so the check below means one binding in this
        // round.
        m_Replies->bindings = 0;
        FacebookManager::s_PlayerFriends.clear();
        FacebookManager::onGameLoadComplete();
        // The answer about the bound id is let in before the sign-in begins, so the two do not
        // overlap.
        settle();
        signIn();
        EXPECT_TRUE(FacebookManager::s_LoggedIn) << "the network itself signed in";
        // Holds for the malformed bound id too: an answer that cannot be used does not keep the
        // client from binding.
        EXPECT_EQ(m_Replies->bindings, 1);
        EXPECT_EQ(friendIds(), each.listed);

        // Whatever the binding's answer was, signing out asks the server again and a later sign-in binds again.
        FacebookManager::logoutOfFacebook();
        settle();
        EXPECT_FALSE(FacebookManager::s_LoggedIn);
        EXPECT_THAT(FacebookManager::s_PlayerFriends, IsEmpty());
    }
}

}  // namespace
}  // namespace driftkin
