/*
 * Drives a running game server over loopback HTTP and checks what it answers against what its
 * database then holds. Every test gets its own GameServer from the Server fixture, logs in for a
 * Login, and sends lists of calls with batch; server->backend().with gives direct access to the
 * database, to prepare rows or to count them. A good reply is a list whose element 0 counts as
 * true and whose element 1 holds one item per call, while a refused session gives false and an
 * error text. A plain HTTP refusal comes back from send as a bare number. Logging in again for a
 * device makes its earlier session stale, so the order of log-ins matters.
 */
#include <gmock/gmock.h>

#include "server/ServerClient.h"
#include "server/admin/Admin.h"
#include "support/ServerProcess.h"

namespace driftkin::server {
namespace {

using namespace protocol;
using namespace saveFormat;
using testing::HasSubstr;

// The unknown call sits in the middle on purpose: it takes up its own place in the answer, so item
// i still belongs to call i, and the statEvent after it must run all the same.
TEST_F(Server, EveryCallGetsOneItemInOrderAndAnUnknownNameGetsAnError) {
    const Login login = logIn("device-1");
    const Value reply = batch(login, listOf(call("reticulateSplines", listOf("product-7")), call("noSuchCall"),
                                            call("statEvent", listOf("opened"))));
    ASSERT_TRUE(reply[0].isMap()) << reply.kindName();
    // Only a lower bound is checked, since the exact time differs from run to run.
    EXPECT_GT(reply[0][kReplyTime].asNumber(), 1.7e9);
    const Value items = reply[1];
    ASSERT_EQ(items.size(), 3U);
    // The whole item is compared, so an error beside the service name would fail here; the call's
    // result follows that map as element 1.
    EXPECT_EQ(items[0], Value(listOf(ValueMap{{kItemServiceName, "reticulateSplines"}}, "product-7")));
    EXPECT_EQ(items[1][0][kItemServiceName], Value("noSuchCall"));
    EXPECT_TRUE(items[1][0].has(kItemError));
    // A call without a result gets the leading map alone.
    EXPECT_EQ(items[2].size(), 1U);
    EXPECT_EQ(storedEvents(), 1);
}

TEST_F(Server, AResentBatchIsAnsweredAgainWithoutBeingRunAgain) {
    const Login login = logIn("device-1");
    // Two calls, so that one of them can be left out of a resend further down.
    const Value calls = listOf(call("statEvent", listOf("once")), save(listOf(update("1", ValueMap{{"level", 2}}))));
    const Value first = batch(login, calls, 1);
    const Value again = batch(login, calls, 1);
    // Only the items are compared, because element 0 carries the time of the reply.
    EXPECT_EQ(again[1], first[1]);
    EXPECT_EQ(storedEvents(), 1);

    // A resend without the call that the client cancelled meanwhile.
    EXPECT_EQ(batch(login, listOf(calls[1]), 1)[1], listOf(first[1][1]));
    // A number that was used before does not make a resend by itself: calls that the first batch
    // did not hold are refused, and send returns the HTTP status as a number.
    EXPECT_EQ(batch(login, listOf(call("noSuchCall")), 1), Value(Backend::kBadRequest)) << "another batch's number";
    // The same calls under a new number are a new batch and run again, which takes the count of
    // events from 1 to 2.
    batch(login, calls, 2);
    EXPECT_EQ(storedEvents(), 2);
}

// The batch that moves the device to a new player ends its own session; when its answer is lost, the resend is answered
// as it was, and only a later batch is told that the session has ended.
TEST_F(Server, TheResendOfABatchThatEndedItsOwnSessionIsAnsweredAgain) {
    const Login login = logIn("device-1");
    const Value calls = listOf(save(listOf(update("1", ValueMap{{"level", 2}}))), call("newPlayerId", listOf(7)));
    const Value first = batch(login, calls, 1);
    ASSERT_TRUE(first[0].asBool());
    // The path runs through the items, the second call's item, and its result after the leading
    // map: the id of the new player.
    const std::int64_t moved = first[1][1][1].asInt64();
    EXPECT_NE(moved, login.playerId);

    const Value again = batch(login, calls, 1);
    ASSERT_TRUE(again[0].asBool()) << again[1].asText();
    EXPECT_EQ(again[1], first[1]);
    // The log-in shows where the device ended up. Had the resend run newPlayerId again, the device
    // would belong to yet another player than the one in the first answer.
    EXPECT_EQ(logIn("device-1").playerId, moved) << "not moved twice";

    // Number 2 was never answered, so nothing kept can serve it and the ended session shows.
    const Value later = batch(login, listOf(call("statEvent")), 2);
    EXPECT_FALSE(later[0].asBool());
    EXPECT_EQ(later[1].asText().substr(0, 8), "80000001");
}

// The session goes stale after a batch ran and before its resend: the server changed the save (a raid settled), or the
// player logged in elsewhere. The resend, its answer lost on the way, is answered as it was, so that the game knows
// what was stored before it loads the save again; the next batch is told to reload.
TEST_F(Server, TheResendOfABatchAfterTheSessionWentStaleIsAnsweredAsItWas) {
    // Both ways of going stale must lead to the same answers. The login is passed in because each
    // round of the loop has a session of its own.
    const struct {
        const char* name;
        std::function<void(const Login&)> makeStale;
    } cases[] = {
        {"the server changed the save",
         [&](const Login& login) {
             server->backend().with([&](Context& context) { context.players.requireReload(login.playerId); });
         }},
        {"a log-in elsewhere", [&](const Login&) { logIn("device-1"); }},
    };
    // The database lives through both rounds, so the count of events runs on: 1 after the first
    // round, 2 after the second.
    int sent = 0;
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // The round before left its session stale, so each round needs a new one, in which batch
        // numbers start at 1 again.
        const Login login = logIn("device-1");
        const Value calls = listOf(call("statEvent", listOf("lost answer")));
        const Value first = batch(login, calls, 1);
        ASSERT_TRUE(first[0].asBool());
        ++sent;
        each.makeStale(login);

        const Value again = batch(login, calls, 1);
        // When the server refuses the request itself, the reply is a bare status number, so its
        // kind is checked before it is indexed.
        ASSERT_TRUE(again.isList()) << "HTTP " << again.asInt();
        EXPECT_TRUE(again[0].asBool()) << "answered as it was";
        EXPECT_EQ(again[1], first[1]);
        EXPECT_EQ(storedEvents(), sent) << "nothing ran again";
        // The calls are the same as before and only the number differs, which is what turns a
        // resend into a new batch that meets the stale session.
        const Value next = batch(login, calls, 2);
        ASSERT_TRUE(next.isList()) << "HTTP " << next.asInt();
        EXPECT_EQ(next[1].asText().substr(0, 8), "80000001");
    }
}

// The game resumes a stale session while it holds a batch whose answer was lost: the resume names the last batch that
// the session ran, and the resend of that batch with the new key is answered as it was, without running again. A
// session that ran no batch names none.
TEST_F(Server, AResumeOfAStaleSessionNamesItsLastBatchWhoseResendIsAnsweredAsItWas) {
    // Posts to the same path as logIn, but names the session to take up again by its old key and
    // id.
    const auto resume = [&](const std::string& uuid, const Login& login) {
        const auto result = post(kPlayerInfoPath, encodeForm({{"uuid", uuid},
                                                              {"sessionKey", login.key},
                                                              {"phpSessionId", login.sessionId},
                                                              {kFieldProjectId, projectId()},
                                                              {"resume", "true"}}));
        EXPECT_TRUE(result);
        // A request that failed has no body to read, so a null Value goes back and the caller's
        // checks fail on it.
        return result ? json::parse(result->body) : Value();
    };
    const struct {
        const char* name;
        std::function<void(const Login&)> makeStale;
    } cases[] = {
        {"the server changed the save",
         [&](const Login& login) {
             server->backend().with([&](Context& context) { context.players.requireReload(login.playerId); });
         }},
        {"a log-in elsewhere", [&](const Login&) { logIn("device-1"); }},
    };
    int sent = 0;
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // The session without batches comes first: it goes stale before it sends anything, so its
        // resume has no last batch to name.
        const Login fresh = logIn("device-1");
        each.makeStale(fresh);
        const Value none = resume("device-1", fresh);
        EXPECT_TRUE(none["reloadRequired"].asBool());
        EXPECT_FALSE(none.has("lastBatch")) << "no batch ran";

        const Login login = logIn("device-1");
        const Value calls = listOf(call("statEvent", listOf("lost answer")));
        // An earlier batch that was answered makes the expected lastBatch 2, so naming the first
        // batch would be noticed.
        batch(login, listOf(call("statEvent", listOf("answered"))), 1);
        const Value first = batch(login, calls, 2);
        ASSERT_TRUE(first[0].asBool());
        sent += 2;
        each.makeStale(login);

        const Value resumed = resume("device-1", login);
        ASSERT_TRUE(resumed["success"].asBool()) << json::stringify(resumed);
        EXPECT_TRUE(resumed["reloadRequired"].asBool());
        EXPECT_EQ(resumed["lastBatch"].asInt64(), 2);
        // The session keeps its id and gets a new key. The resend must be signed in with that key,
        // yet find the answer that was kept under the old one.
        const Login renewed{login.sessionId, resumed["sessionKey"].asText(), login.playerId};
        const Value again = batch(renewed, calls, 2);
        ASSERT_TRUE(again.isList()) << "HTTP " << again.asInt();
        EXPECT_TRUE(again[0].asBool()) << "answered as it was";
        EXPECT_EQ(again[1], first[1]);
        // In the first round the count is 2; batch 3 below makes it 3, and the second round's two
        // batches make it 5 here.
        EXPECT_EQ(storedEvents(), sent) << "nothing ran again";
        EXPECT_TRUE(batch(renewed, calls, 3)[0].asBool()) << "the session goes on";
        // Batch 3 ran the event call once more, and the next round counts on from there.
        ++sent;
    }
}

TEST_F(Server, AnUploadMarksTheRewardsThatItCarriesGivenInTheStepThatStoresIt) {
    const Login login = logIn("device-1");
    server->backend().with([&](Context& context) { queueAdminAction(context, login.playerId, {.function = 7}); });
    // Counts the rows left for the player. An action that was marked given is expected to be gone
    // from the table, so the count is what still waits.
    const auto waitingActions = [&] {
        int count = 0;
        server->backend().with([&](Context& context) {
            count = context.db.value("SELECT COUNT(*) FROM admin_actions WHERE player_id = ?", login.playerId).asInt();
        });
        return count;
    };
    // The result of getAdminActions follows the leading map of the only item, and is the list of
    // waiting actions.
    const Value actions = batch(login, listOf(call("getAdminActions")))[1][0][1];
    ASSERT_EQ(actions.size(), 1U);
    // The ids go in as a list within the list of parameters, so the parameters read [[id]].
    const Value confirmation = call("applyAdminActions", listOf(listOf(actions[0]["id"])));
    // The fourth parameter of the save call carries the calls that confirm rewards, in the same
    // shape as calls of a batch. Both lists are given the array form, as the fixture's own helpers
    // do with theirs.
    const auto uploadOf = [&](const std::string& path, const Value& confirmed) {
        ValueList entries = listOf(update(path, ValueMap{{"level", 3}}));
        entries.form = ValueList::kArray;
        ValueList confirmations = listOf(confirmed);
        confirmations.form = ValueList::kArray;
        return call(kSave, listOf(0, 1003, entries, confirmations));
    };
    const std::string own = std::to_string(login.playerId);
    // Gives the error of the upload's item, or null when it was stored. The batch goes without a
    // number, so one session can send many uploads in turn without counting them.
    const auto refusedWhy = [&](const Value& upload) { return batch(login, listOf(upload))[1][0][0][kItemError]; };

    // The confirmation is a good one and only the path is wrong, so a server that marked rewards
    // before it checked the entries would leave no action waiting.
    EXPECT_TRUE(refusedWhy(uploadOf("99999", confirmation)).isText()) << "a path outside the save";
    EXPECT_EQ(waitingActions(), 1) << "a refused upload marks nothing";
    EXPECT_TRUE(refusedWhy(uploadOf(own, call("statEvent", listOf("sneaked in")))).isText());
    EXPECT_EQ(storedEvents(), 0) << "an upload carries nothing but the calls of rewards";
    // Neither refused upload may leave a row, although the second one's entry was fit to store.
    EXPECT_TRUE(load(login).empty());

    EXPECT_TRUE(refusedWhy(uploadOf(own, confirmation)).isNull());
    EXPECT_EQ(waitingActions(), 0);
    // No such gift exists and the call carries no token, so it finds nothing to mark, and that
    // alone does not stop the save.
    EXPECT_TRUE(refusedWhy(uploadOf(own, call("confirmGiftReceived", listOf(1, login.playerId, "0", 2, 5)))).isNull())
        << "an upload stands whatever its calls find";
    EXPECT_EQ(load(login)[own]["level"], Value(3));
}

// A reward's call carries a token that names this giving of it. Every upload that holds the reward carries it, and
// the first that is stored marks the reward given; a call that finds its reward given by another token, or gone,
// refuses the whole upload, so that no stored save holds a reward that the server did not give.
TEST_F(Server, AnUploadHoldsOnlyRewardsThatTheServerGivesIt) {
    const Login login = logIn("device-1");
    const std::int64_t giver = logIn("device-2").playerId;
    server->backend().with([&](Context& context) {
        // The two gifts differ only in the time they were given, so that time is what tells them
        // apart in a confirmation.
        for (const char* given : {"100", "200"}) {
            context.db.run(
                "INSERT INTO gifts (giver_id, receiver_id, status, type, value, time_given) VALUES (?, ?, 1, 3, 500, "
                "?)",
                giver, login.playerId, given);
        }
    });
    // The confirmation is built by hand, because the fixture's call makes only a name and
    // parameters, and the token has to follow as a third element.
    const auto uploadOf = [&](int level, const std::string& token, const char* given = "100") {
        ValueList entries = listOf(update(std::to_string(login.playerId), ValueMap{{"level", level}}));
        entries.form = ValueList::kArray;
        ValueList gift = listOf(giver, login.playerId, given, 3, 500);
        gift.form = ValueList::kArray;
        ValueList confirmations = listOf(listOf("confirmGiftReceived", gift, token));
        confirmations.form = ValueList::kArray;
        return call(kSave, listOf(0, 1003, entries, confirmations));
    };
    const auto refusedWhy = [&](const Value& upload) { return batch(login, listOf(upload))[1][0][0][kItemError]; };
    const std::string own = std::to_string(login.playerId);

    // Each upload carries a level of its own, so the level loaded afterwards tells which upload
    // was stored last.
    EXPECT_TRUE(refusedWhy(uploadOf(2, "first")).isNull());
    EXPECT_EQ(load(login)[own]["level"], Value(2));
    EXPECT_TRUE(refusedWhy(uploadOf(3, "first")).isNull()) << "a later upload that holds the same reward";
    EXPECT_EQ(load(login)[own]["level"], Value(3));

    // The error ends with the refused token, which tells a game with several rewards in one upload
    // which of them was turned down.
    EXPECT_EQ(refusedWhy(uploadOf(4, "second")), Value(std::string(kRewardRefused) + "second"))
        << "the gift given once already";
    EXPECT_EQ(load(login)[own]["level"], Value(3)) << "nothing of that upload stands";
    // Counts gifts with status 2, the status that a gift has once its confirmation is stored; they
    // were inserted with 1.
    const auto opened = [&] {
        int count = 0;
        server->backend().with(
            [&](Context& context) { count = context.db.value("SELECT COUNT(*) FROM gifts WHERE status = 2").asInt(); });
        return count;
    };
    EXPECT_EQ(opened(), 1);

    // A token marks the one reward that it was given for.
    EXPECT_EQ(refusedWhy(uploadOf(5, "first", "200")), Value(std::string(kRewardRefused) + "first"))
        << "another gift under the first one's token";
    EXPECT_EQ(load(login)[own]["level"], Value(3));
    EXPECT_EQ(opened(), 1) << "the other gift still waits";
    // The earlier refusal under the token "first" must not have used the gift up.
    EXPECT_TRUE(refusedWhy(uploadOf(6, "third", "200")).isNull()) << "and is given once, under a token of its own";
    EXPECT_EQ(opened(), 2);
    EXPECT_EQ(refusedWhy(uploadOf(7, "fourth", "200")), Value(std::string(kRewardRefused) + "fourth"));
}

/// A reward that the server holds, made waiting for a player; gives the parameters of the call that marks it given.
struct HeldReward {
    // The name of the call that confirms the reward; it also names the test instance, so it has to
    // be made of characters that a test name allows.
    const char* name;
    // Inserts the rows of the reward and returns the parameters. It runs while the caller holds
    // the Context, and the caller sets the form of the outer list.
    ValueList (*make)(Context& context, std::int64_t playerId);
    /// An older game's call on its own, for a reward that it gave already, is answered as the first was.
    bool confirmedAgainOnItsOwn = false;
};

// The rows build on one another: the event, finished at 2 after its start at 1, then its pool,
// then the player's place in that pool with 3 wins out of 10 attacks.
ValueList anEndedTournament(Context& context, std::int64_t playerId) {
    context.db.run(
        "INSERT INTO tournament_events (id, rarity, restrict_id, registration_started_at, started_at, finished_at, "
        "pooled, residents_entered) VALUES (1, 'common', 0, 0, 1, 2, 1, 1)");
    context.db.run("INSERT INTO tournament_pools (id, event_id, cup, tier) VALUES (1, 1, 0, 1)");
    context.db.run("INSERT INTO tournament_members (pool_id, player_id, token, attacks, wins) VALUES (1, ?, 5, 10, 3)",
                   playerId);
    return listOf(1);
}

// The challenge has ended without a winner, and the player of alliance 1 has 40 stargems and 3
// tokens to collect from it.
ValueList anEndedChallenge(Context& context, std::int64_t playerId) {
    context.db.run(
        "INSERT INTO alliance_challenges (id, event_id, alliance0, alliance1, player_count, tier, planet_count, "
        "rarity_distribution, spaceship_distribution, reward_lunar_pool, reward_stargems_pool, winner_id, ended) "
        "VALUES (1, 1, 1, 2, 16, 0, 0, '', '', 0, 400, 0, 1)");
    context.db.run(
        "INSERT INTO alliance_challenge_players (challenge_id, player_id, alliance_id, reward_stargems, "
        "reward_tokens) VALUES (1, ?, 1, 40, 3)",
        playerId);
    return listOf(1);
}

// The id is given out by the database when the action is queued, so it is read back as the highest
// one, which belongs to the row just added.
ValueList anAdministratorsAction(Context& context, std::int64_t playerId) {
    queueAdminAction(context, playerId, {.function = 7});
    ValueList ids = listOf(context.db.value("SELECT MAX(id) FROM admin_actions"));
    ids.form = ValueList::kArray;
    return listOf(ids);
}

// The purchase is stored for this player with applied at 0, which means that it still waits to be
// confirmed. Purchases are named by their order's text, not by a number.
ValueList aPaidPurchase(Context& context, std::int64_t playerId) {
    context.db.run(
        "INSERT INTO purchases (order_id, player_id, item_id, product_id, price, locale, bought_at, applied) "
        "VALUES ('GPA.1', ?, 101, 'stargems_pouch', '4.99', 'USD', 0, 0)",
        playerId);
    ValueList ids = listOf("GPA.1");
    ids.form = ValueList::kArray;
    return listOf(ids);
}

// Server already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second testing::Test.
class HeldRewards : public Server, public testing::WithParamInterface<HeldReward> {};

// The server gives each reward once whatever the game sends. Under a new token, a call for a reward that is given
// already refuses the whole upload that carries it; an older game, whose calls carry no token, still has its upload
// stored, and a call of its own is answered with the refusal, except a purchase's confirmation, which the player's
// game may send again for a purchase that it granted already.
TEST_P(HeldRewards, AreGivenOnceWhateverTheGameSends) {
    const Login login = logIn("device-1");
    ValueList params;
    // The parameters are handed out through the captured variable, because the Context can be used
    // only inside the callback.
    server->backend().with([&](Context& context) { params = GetParam().make(context, login.playerId); });
    params.form = ValueList::kArray;
    // With a null token the confirmation keeps two elements, as an older game sends it, instead of
    // carrying a null third one.
    const auto uploadOf = [&](int level, const Value& token) {
        ValueList entries = listOf(update(std::to_string(login.playerId), ValueMap{{"level", level}}));
        entries.form = ValueList::kArray;
        ValueList confirmation = listOf(GetParam().name, params);
        if (!token.isNull()) confirmation.push_back(token);
        ValueList confirmations = listOf(confirmation);
        confirmations.form = ValueList::kArray;
        return call(kSave, listOf(0, 1003, entries, confirmations));
    };
    // Takes one call of either kind, an upload or the reward's call on its own, and gives its
    // error, or null.
    const auto refusedWhy = [&](const Value& calls) { return batch(login, listOf(calls))[1][0][0][kItemError]; };
    // Reads the level through the server with a load, so it shows what was stored and not what was
    // sent.
    const auto level = [&] { return load(login)[std::to_string(login.playerId)]["level"]; };

    EXPECT_TRUE(refusedWhy(uploadOf(2, "first")).isNull());
    EXPECT_TRUE(refusedWhy(uploadOf(3, "first")).isNull()) << "a later upload that holds the same giving";
    EXPECT_EQ(level(), Value(3));
    // The parameters are unchanged and only the token is new, so the refusal can come from nothing
    // but the reward having been given under "first".
    EXPECT_EQ(refusedWhy(uploadOf(4, "second")), Value(std::string(kRewardRefused) + "second"))
        << "the reward given once already";
    EXPECT_EQ(level(), Value(3)) << "nothing of that upload stands";

    // Without a token the server cannot tell a repeat from a second giving, so the save is stored
    // and nothing is given.
    EXPECT_TRUE(refusedWhy(uploadOf(5, nullptr)).isNull()) << "an older game's upload";
    EXPECT_EQ(level(), Value(5));
    const Value onItsOwn = refusedWhy(call(GetParam().name, params));
    if (GetParam().confirmedAgainOnItsOwn) {
        EXPECT_TRUE(onItsOwn.isNull()) << "an older game's call on its own";
        // Answering the repeated call kindly must not open the reward to a new token.
        EXPECT_EQ(refusedWhy(uploadOf(6, "third")), Value(std::string(kRewardRefused) + "third")) << "still given once";
    } else {
        EXPECT_THAT(onItsOwn.asText(), HasSubstr("already")) << "an older game's call on its own";
    }
}

// Only the purchase sets the last field, as its confirmation on its own may be repeated without an
// error.
INSTANTIATE_TEST_SUITE_P(Rewards, HeldRewards,
                         testing::Values(HeldReward{"claimTournamentRewards", &anEndedTournament},
                                         HeldReward{"claimChallengeReward", &anEndedChallenge},
                                         HeldReward{"applyAdminActions", &anAdministratorsAction},
                                         HeldReward{"applyPurchases", &aPaidPurchase, true}),
                         [](const testing::TestParamInfo<HeldReward>& info) { return std::string(info.param.name); });

// A purchase is granted only to the player who paid for it: an upload that confirms another player's purchase, or one
// that the server never took, is refused whole and marks nothing, while an older game's upload still stands.
TEST_F(Server, AnUploadCannotConfirmAPurchaseThatIsNotThePlayers) {
    const Login login = logIn("device-1");
    const std::int64_t payer = logIn("device-2").playerId;
    server->backend().with([&](Context& context) {
        context.db.run(
            "INSERT INTO purchases (order_id, player_id, item_id, product_id, price, locale, bought_at, applied) "
            "VALUES ('GPA.2', ?, 101, 'stargems_pouch', '4.99', 'USD', 0, 0)",
            payer);
    });
    // The order and the token vary apart from each other, so the same order can be sent both as a
    // newer game does and, with a null token, as an older one does.
    const auto uploadOf = [&](int level, const std::string& orderId, const Value& token) {
        ValueList entries = listOf(update(std::to_string(login.playerId), ValueMap{{"level", level}}));
        entries.form = ValueList::kArray;
        ValueList ids = listOf(orderId);
        ids.form = ValueList::kArray;
        ValueList params = listOf(ids);
        params.form = ValueList::kArray;
        ValueList confirmation = listOf("applyPurchases", params);
        if (!token.isNull()) confirmation.push_back(token);
        ValueList confirmations = listOf(confirmation);
        confirmations.form = ValueList::kArray;
        return call(kSave, listOf(0, 1003, entries, confirmations));
    };
    const auto refusedWhy = [&](const Value& upload) { return batch(login, listOf(upload))[1][0][0][kItemError]; };
    const auto level = [&] { return load(login)[std::to_string(login.playerId)]["level"]; };
    // Counts over all players, so a purchase marked for the wrong one would show as well.
    const auto applied = [&] {
        int count = 0;
        server->backend().with([&](Context& context) {
            count = context.db.value("SELECT COUNT(*) FROM purchases WHERE applied = 1").asInt();
        });
        return count;
    };

    // The first order exists but belongs to the other player; the second is in no row at all. Both
    // must be refused in the same way.
    for (const char* orderId : {"GPA.2", "GPA.NEVER"}) {
        SCOPED_TRACE(orderId);
        const std::string token = std::string("grant of ") + orderId;
        EXPECT_EQ(refusedWhy(uploadOf(2, orderId, token)), Value(std::string(kRewardRefused) + token));
        // No upload has been stored yet, so the player has no row and the level is null.
        EXPECT_TRUE(level().isNull()) << "nothing of that upload stands";
    }
    EXPECT_TRUE(refusedWhy(uploadOf(3, "GPA.2", nullptr)).isNull()) << "an older game's upload";
    EXPECT_EQ(level(), Value(3));
    EXPECT_TRUE(refusedWhy(call("applyPurchases", listOf(listOf("GPA.2")))).isText()) << "the call on its own";
    EXPECT_EQ(applied(), 0) << "the payer's purchase still waits for the payer";
}

// The game turns away the gifts that it will not open, each named by its record: giver, time given, kind, value and
// status. An administrator's gifts share their giver and their second; only those named expire, one for each record.
TEST_F(Server, OnlyTheGiftsThatTheGameTurnsAwayExpire) {
    const Login login = logIn("device-1");
    const std::int64_t giver = logIn("device-2").playerId;
    struct Gift {
        int type;
        int value;
        int status;
    };
    // In the order in which the server lists them; the first two lunar gifts are alike in all that the game sees.
    const std::vector<Gift> waiting = {{3, 500, 4}, {2, 30, 4}, {3, 500, 4}, {3, 700, 4}, {3, 900, 1}};
    // All gifts share giver, receiver and time, and are inserted in the order of the list, so
    // their ids rise in that order and the final query can compare by position.
    server->backend().with([&](Context& context) {
        for (const Gift& gift : waiting) {
            context.db.run(
                "INSERT INTO gifts (giver_id, receiver_id, status, type, value, time_given) VALUES (?, ?, ?, ?, ?, "
                "'100')",
                giver, login.playerId, gift.status, gift.type, gift.value);
        }
    });
    // A record holds no id of the gift, so the server has to find the gift by these fields alone.
    const auto record = [&](const Gift& gift) {
        return Value(ValueMap{{"m_GiftType", gift.type},
                              {"m_GiftValue", gift.value},
                              {"m_GiftStatus", gift.status},
                              {"m_TheGiver", ValueMap{{"m_Id", giver}}},
                              {"m_TimeGiven", "100"}});
    };
    // The stargems over the day's cap, one of the two alike, and two records that describe no waiting gift: the
    // first by its status, the second by its value.
    ValueList turnedAway = listOf(record({2, 30, 4}), record({3, 500, 4}), record({3, 700, 1}), record({3, 800, 1}));
    turnedAway.form = ValueList::kArray;
    const Value reply = batch(login, listOf(call("nullifyGiftsReceived", listOf(turnedAway))));
    ASSERT_TRUE(reply[1][0][0][kItemError].isNull()) << reply[1][0][0][kItemError].asText();

    std::vector<int> statuses;
    server->backend().with([&](Context& context) {
        for (const Value& row : context.db.rows("SELECT status FROM gifts ORDER BY id")) {
            statuses.push_back(row["status"].asInt());
        }
    });
    // The gifts began as 4, 4, 4, 4, 1. The record of kind 2 expires the second gift; the one of
    // 500 expires the first and leaves its twin, the third. The record of 700 names status 1 where
    // the gift has 4, and 800 matches no value, so the last two gifts stay.
    EXPECT_THAT(statuses, testing::ElementsAre(3, 3, 4, 4, 1));
}

TEST_F(Server, WhatBreaksTheProtocolChangesNothingAndTheServerGoesOn) {
    const Login login = logIn("device-1");
    const Value calls = listOf(call("statEvent", listOf("bad")));
    // Starts from a form that is right in every field and replaces one, so the answer can be put
    // down to that field. The field must be in the form, as the result of the search is used
    // unchecked.
    const auto with = [&](const std::string& field, const std::string& value) {
        FormFields form = batchForm(login, calls);
        std::ranges::find(form, field, &FormFields::value_type::first)->second = value;
        return form;
    };
    // Gives the first eight characters of the error text, which are its code. For anything else it
    // gives the kind of the value, so a failed comparison shows what came instead.
    const auto errorCodeOf = [](const Value& reply) {
        return reply.isList() && !reply[0].asBool() ? reply[1].asText().substr(0, 8) : reply.kindName();
    };
    // The wrong key has the length and letters of a real one, so it is refused for its value and
    // not for its shape.
    EXPECT_EQ(errorCodeOf(send(with(kFieldSessionKey, "0123456789abcdef0123456789abcdef"))), "80000001");
    EXPECT_EQ(errorCodeOf(send(with(kFieldSessionId, "no-such-session"))), "80000001");
    EXPECT_EQ(errorCodeOf(send(with(kFieldCheckValue, "12345"))), "80000003");

    // Where the batch is replaced, the check value still belongs to the good calls, yet the answer
    // must be the HTTP refusal and not error 80000003.
    const std::pair<FormFields, const char*> refused[] = {
        {with(kFieldBatch, "not base64 at all!"), "undecodable batch"},
        {with(kFieldBatch, base64::encode(amf3::encode("a text"))), "a batch that is no list"},
        {with(kFieldBatch, base64::encode(amf3::encode(listOf(listOf(5, 6))))), "a call without a name"},
        {with(kFieldProjectId, "42"), "another project"},
        {{{kFieldSessionId, login.sessionId}}, "missing fields"},
    };
    for (const auto& [form, what] : refused) EXPECT_EQ(send(form), Value(Backend::kBadRequest)) << what;
    // The length is given because the body includes the literal's closing zero byte: nine
    // characters and the zero make 10.
    const auto garbage = post(kTransactionsPath, std::string("\x01\x02%zz&&==", 10));
    EXPECT_EQ(garbage->status, Backend::kBadRequest);

    EXPECT_EQ(storedEvents(), 0);
    // The same calls in an unchanged form run, which shows that the calls themselves were not the
    // reason for the refusals.
    EXPECT_TRUE(batch(login, calls)[0].asBool()) << "the server still answers";
    EXPECT_EQ(storedEvents(), 1);
}

TEST_F(Server, SessionsAreRandomStoredOnlyAsDigestsAndASecondLogInMakesTheFirstStale) {
    const Login first = logIn("device-1");
    const Login second = logIn("device-1");
    EXPECT_EQ(first.playerId, second.playerId);
    EXPECT_NE(first.sessionId, second.sessionId);
    EXPECT_NE(first.key, second.key);
    EXPECT_THAT(first.key, testing::MatchesRegex("[0-9a-f]{32}"));

    // The second log-in ended the first session although both belong to the same player.
    const Value stale = batch(first, listOf(call("statEvent")));
    EXPECT_FALSE(stale[0].asBool());
    EXPECT_EQ(stale[1].asText().substr(0, 8), "80000001");
    EXPECT_TRUE(batch(second, listOf(call("statEvent")))[0].asBool());

    // The server is shut down first, so that its files are complete and no longer change while
    // they are read.
    server.reset();
    // Goes through every file in the folder and not just the database's main one, since a database
    // may keep recent writes in files beside it.
    for (const auto& file : std::filesystem::directory_iterator(folder.path())) {
        std::ifstream stream(file.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
        for (const std::string& secret : {first.sessionId, first.key, second.sessionId, second.key}) {
            EXPECT_THAT(bytes, testing::Not(HasSubstr(secret))) << file.path();
        }
    }
}

TEST_F(Server, ASaveTouchesOnlyTheCallersOwnRecords) {
    const Login alice = logIn("alice");
    const Login bob = logIn("bob");
    const std::string aliceRoot = std::to_string(alice.playerId);
    const std::string bobRoot = std::to_string(bob.playerId);
    // Bob's level is 3 beforehand, so a write of 1 by Alice would be seen.
    batch(bob, listOf(save(listOf(update(bobRoot, ValueMap{{"level", 3}})))));

    // The second entry would be written first in a careless server, and the whole upload is refused.
    const Value reply = batch(
        alice, listOf(save(listOf(update(aliceRoot, ValueMap{{"level", 9}}), update(bobRoot, ValueMap{{"level", 1}}))),
                      save(listOf(update(aliceRoot + "0/pets", listOf(1)))), call("statEvent", listOf("after"))));
    // For an id of 12, the path of the second upload begins with 120, which is another player's
    // root; comparing text without the slash would let it through.
    EXPECT_TRUE(reply[1][0][0].has(kItemError));
    EXPECT_TRUE(reply[1][1][0].has(kItemError)) << "a path that only begins with the player's id";
    EXPECT_FALSE(reply[1][2][0].has(kItemError)) << "the rest of the batch goes on";
    // Even Alice's own entry, which came first and was fit to store, must be gone with its upload.
    EXPECT_TRUE(load(alice).empty());
    EXPECT_EQ(load(bob)[bobRoot], Value(ValueMap{{"level", 3}}));

    // A load for the main player names the caller, whatever the parameters say.
    const Value own = batch(alice, listOf(call(kLoadMain, listOf(listOf(1003), bob.playerId))));
    EXPECT_EQ(own[1][0][2].asInt64(), alice.playerId);
    // Another player's records are loaded by name, to be shown read-only.
    for (const char* load : {kLoadPvp, kLoadLeaderboard}) {
        // Within this loop, load is the name of the call and hides the fixture's method.
        const Value other = batch(alice, listOf(call(load, listOf(bob.playerId, listOf(1002, 1003)))));
        EXPECT_EQ(other[1][0][2].asInt64(), bob.playerId) << load;
        // Bob has stored one row, so one row is what Alice may see.
        EXPECT_EQ(other[1][0][1].size(), 1U) << load;
    }
}

TEST_F(Server, ChangedFieldsMergeBareListsReplaceAndRowsKeepTheirOrder) {
    const Login login = logIn("device-1");
    const std::string root = std::to_string(login.playerId);
    // The pets are sent with b before a, so that the order of arrival differs from the
    // alphabetical one.
    batch(login, listOf(save(listOf(update(root, ValueMap{{"level", 2}, {"fuelSts", "4000000000"}}),
                                    update(root + "/pets/b", ValueMap{{"level", 1}}),
                                    update(root + "/pets/a", ValueMap{{"level", 1}}),
                                    update(root + "/iapSaveData/itemIds", listOf(1, 2, 3))))));
    // A deletion needs only the path and the type, so it is built without the fixture's update,
    // which would add data.
    ValueMap remove{{kEntryPath, root + "/pets/a"}, {kEntryType, kTypeDelete}};
    batch(login,
          listOf(save(listOf(update(root, ValueMap{{"level", 3}}), update(root + "/iapSaveData/itemIds", listOf(4)),
                             remove, update(root + "/pets/c", ValueMap{{"tagId", 5}})))));

    const std::map<std::string, Value> rows = load(login);
    // The second update named only the level, so fuelSts keeps its value, whereas the bare list
    // below is replaced as a whole: 1, 2, 3 becomes 4.
    EXPECT_EQ(rows.at(root), Value(ValueMap{{"level", 3}, {"fuelSts", "4000000000"}}));
    EXPECT_EQ(rows.at(root + "/iapSaveData/itemIds"), Value(listOf(4)));
    EXPECT_FALSE(rows.contains(root + "/pets/a"));

    // The fixture's load gathers the rows in a map sorted by path, which loses their order, so the
    // raw reply is read here.
    const Value reply = batch(login, listOf(call(kLoadMain, listOf(listOf(1002, 1003)))));
    std::vector<std::string> order;
    for (const Value& row : reply[1][0][1].list()) order.push_back(row[kRowPath].asText());
    // Rows that were updated keep their first places, the deleted one drops out, and the new one
    // comes last.
    EXPECT_THAT(order, testing::ElementsAre(root, root + "/pets/b", root + "/iapSaveData/itemIds", root + "/pets/c"));
}

TEST_F(Server, RowsReportedAsBadStayAndReportsAreCutToTheirLimit) {
    const Login login = logIn("device-1");
    const std::string root = std::to_string(login.playerId);
    batch(login, listOf(save(listOf(update(root + "/pets/a", ValueMap{{"level", 1}})))));
    // A bad row is named by the check value of its path, written as text, the same value that
    // update sends as the path's hash.
    const Value reply = batch(login, listOf(call(kBadBlobs, listOf(listOf(std::to_string(Crc::crc(root + "/pets/a"))))),
                                            call("logIssue", listOf(std::string(20'000, 'i'), 7))));
    EXPECT_FALSE(reply[1][0][0].has(kItemError));
    EXPECT_TRUE(load(login).contains(root + "/pets/a"));

    server->backend().with([&](Context& context) {
        const Value report = context.db.row("SELECT * FROM reports WHERE kind = 'issue'");
        EXPECT_EQ(report["player_id"].asInt64(), login.playerId);
        // Of the 20,000 characters sent, 8,192 are kept; a report that is too long is cut and not
        // refused.
        EXPECT_EQ(report["content"].asText().size(), 8192U);
    });
}

TEST_F(Server, ASaveOfOneMegabytePassesAndABodyOverTheLimitDoesNot) {
    const Login login = logIn("device-1");
    const std::string root = std::to_string(login.playerId);
    // In rows of a fifth of a megabyte, each within what a row may hold, and each of other letters, so that the
    // upload's body holds them all.
    ValueList rows;
    // The letters a to e make five rows of 200,000 characters, a million in all. AMF3 writes a
    // repeated string as a short reference, so equal texts would shrink the body.
    for (char letter = 'a'; letter < 'f'; ++letter) {
        rows.push_back(
            update(fmt::format("{}/bulk/{}", root, letter), ValueMap{{"name", std::string(200'000, letter)}}));
    }
    EXPECT_TRUE(batch(login, listOf(save(std::move(rows))))[0].asBool());
    const auto stored = load(login);
    ASSERT_EQ(stored.size(), 5U);
    EXPECT_EQ(stored.at(root + "/bulk/c")["name"].asText(), std::string(200'000, 'c'));

    // The body is one byte over the limit and is no form either, so the status must name the size
    // and not a bad request.
    const auto huge = post(kTransactionsPath, std::string(GameServer::kMaxBodySize + 1, 'a'));
    // The server has to answer even here; a connection that was merely dropped would give no
    // result to look at.
    ASSERT_TRUE(huge);
    EXPECT_EQ(huge->status, Backend::kTooLarge);
}

TEST_F(Server, TextThatLooksLikeSqlIsOnlyData) {
    const std::string device = "x'); DROP TABLE players; --";
    const Login first = logIn(device);
    const Login again = logIn(device);
    // Finding the same player again shows both that the table is still there and that the device's
    // text was stored unchanged.
    EXPECT_EQ(again.playerId, first.playerId);
    const std::string root = std::to_string(first.playerId);
    batch(again, listOf(save(listOf(update(root + "/pets/'; DELETE FROM save_rows; --", ValueMap{{"level", 1}}),
                                    update(root, ValueMap{{"level", 4}})))));
    // Both rows are there: the one whose path holds SQL, and the root that was stored after it.
    EXPECT_EQ(load(again).size(), 2U);
}

TEST_F(Server, ADatabaseOfANewerServerIsRefusedWithAMessage) {
    // The running server has to let go of the folder before the database in it is changed from
    // outside.
    server.reset();
    {
        // The inner block closes this connection before start opens the same file.
        Database db(folder.path() / Backend::kDatabaseFile);
        db.run("UPDATE schema_versions SET version = version + 1 WHERE feature = 'saves'");
    }
    try {
        // Starts on the same folder, whose saves now claim to be one version ahead of what this
        // server knows.
        start();
        FAIL() << "the server started";
    } catch (const StartError& error) {
        EXPECT_THAT(error.what(), HasSubstr("newer version"));
    }
}

// The fixture's server is still running on the folder, so the second one must fail in its
// constructor.
TEST_F(Server, ASecondServerCannotHaveTheSameFolder) {
    try {
        GameServer second(ServerOptions{.dataDir = folder.path()});
        FAIL() << "two servers share a folder";
    } catch (const StartError& error) {
        EXPECT_THAT(error.what(), HasSubstr("already running"));
    }
}

TEST_F(Server, OnItsOwnItSaysWhereItListensKeepsWhatItAnsweredThroughAKillAndStopsOnRequest) {
    // The program started below needs the folder for itself, and only one server may have it.
    server.reset();
    const auto portOf = [](const std::string& url) { return std::stoi(url.substr(url.rfind(':') + 1)); };
    // Declared outside the block, because the session is used again after the kill.
    Login login;
    {
        test::ServerProcess program(folder.path());
        EXPECT_THAT(program.url(), testing::MatchesRegex("http://127\\.0\\.0\\.1:[0-9]+/"));
        // The fixture's requests go to whatever port holds, so from here on they reach the
        // separate process.
        port = portOf(program.url());
        login = logIn("device-1");
        const std::string root = std::to_string(login.playerId);
        ASSERT_TRUE(batch(login, listOf(save(listOf(update(root, ValueMap{{"level", 7}})))))[0].asBool());
        // SIGKILL leaves the program no chance to write anything more, so the row must have been
        // stored for good before its batch was answered. The code follows the shell's custom of
        // 128 plus the signal: 128 + 9 = 137.
        EXPECT_EQ(program.stop(SIGKILL), 128 + SIGKILL);
    }
    test::ServerProcess program(folder.path());
    // The new process may listen on another port, so it is read anew.
    port = portOf(program.url());
    // The login from before the kill is used without logging in again, so the session has to
    // outlast the process as well as the save.
    EXPECT_EQ(load(login).at(std::to_string(login.playerId)), Value(ValueMap{{"level", 7}}));
    // A requested stop ends with code 0, unlike the kill above.
    EXPECT_EQ(program.stop(SIGTERM), 0);
}

}  // namespace
}  // namespace driftkin::server
