// What the server keeps of alliances, and what it refuses, for several players calling in their own names.

#include <gmock/gmock.h>

#include "game/Globals.h"
#include "managers/alliances/AllianceManager.h"
#include "platform/codec/Json.h"
#include "support/game/Alliances.h"
#include "support/game/OnlineTest.h"

namespace driftkin {
namespace {

// Ranks as the server numbers them. Among members a lower number outranks a higher one, so 0
// stands above 1, 3 and 4. The numbers from 5 up mark a player who is not, or not yet, a member
// but whose last standing is still kept.
constexpr int kLeader = 0;
constexpr int kCaptain = 1;
constexpr int kLieutenant = 3;
constexpr int kCadet = 4;
constexpr int kLeft = 5;
constexpr int kRemoved = 6;
constexpr int kRequested = 7;
constexpr int kRejected = 9;
// Types of board messages, numbered apart from the ranks: a join request and a cadet are both 4,
// so the two sets must not be mixed in comparisons.
constexpr int kJoinRequest = 4;
constexpr int kDeletion = 6;
constexpr int kReplay = 7;
/// A battle that is only registered, as a tournament's is.
constexpr int kTournamentBattle = 4;

// The doubled braces are literal ones for fmt, and more is pasted in unquoted before the closing
// brace, so it has to bring its own leading comma. With battle 7, opponent 9 and more set to a
// further pair, the result is {"replay": 7, "opponent": 9, "extra": "x"}.
std::string replayParams(std::int64_t battle, std::int64_t opponent, const std::string& more = "") {
    return fmt::format(R"({{"replay": {}, "opponent": {}{}}})", battle, opponent, more);
}

// Calls go to the server in the name of the given player, and the reply is read at index 1 of what
// callAs returns. An ordinary refusal is a reply with success false or an errorName, while input
// such as an unknown list filter or a cadet's pinned message makes callAs throw. A test has to
// expect the right one of the two.
class AllianceStore : public test::OnlineTest {
protected:
    Value found(std::int64_t player, const std::string& name, int isPrivate = 0, int minMedals = 0) {
        // The icon number 5 is read back as icon_id in the test of public information, so the two
        // must change together.
        return test::alliances::found(
            *this, player, name, {.iconId = 5, .iconEvoId = 1, .isPrivate = isPrivate, .memberMinMedals = minMedals});
    }
    // Asks the server anew at each call, so rankOf and allianceOf show what is stored and not what
    // an earlier reply said. It also answers for somebody who left or was removed, which is how
    // their last rank is checked.
    Value refresh(std::int64_t player) { return callAs(player, "refreshPlayerAlliance")[1]; }
    int rankOf(std::int64_t player) { return refresh(player)["alliance_rank"].asInt(); }
    int allianceOf(std::int64_t player) { return refresh(player)["alliance_id"].asInt(); }
    // One transaction serves for promoting, demoting, accepting, refusing and removing; the new
    // rank alone says which is meant. A change that is not allowed gives false here and does not
    // throw.
    bool setRank(std::int64_t by, std::int64_t member, int rank) {
        return callAs(by, "changeAllianceMemberRank", listOf(member, rank))[1]["success"].asBool();
    }
    // The 0 is the last message id already known, so the whole board comes back, oldest first. For
    // a player who is no member the reply holds an errorName instead of messages.
    Value board(std::int64_t player) { return callAs(player, "getAllianceMessages", listOf(0))[1]; }
    // The attacker registers the battle in their own name and the server hands out its id. The
    // battle is never finalized here, and sharing it as a replay works all the same.
    std::int64_t registerBattle(std::int64_t attacker, std::int64_t defender) {
        const ValueMap battle{{"attackerId", attacker}, {"defenderId", defender}, {"battleType", kTournamentBattle}};
        return callAs(attacker, "initBattle", listOf(battle))[1].asInt64();
    }

    /// An alliance of the given ranks below its leader, who is the first id.
    std::vector<std::int64_t> allianceOfRanks(const std::vector<int>& ranks) {
        // Players join in the order of the ranks given, so ids[n + 1] holds ranks[n] and a lower
        // index has served longer. The handover test depends on that order.
        std::vector<std::int64_t> ids{addPlayer("Ada")};
        const int allianceId = found(ids[0], "Nightwings")["alliance_id"].asInt();
        for (const int rank : ranks) {
            // The name uses the size before the new id is added, so ids[1] is called P1 and ids[2]
            // is P2.
            const std::int64_t id = addPlayer(fmt::format("P{}", ids.size()));
            test::alliances::join(*this, allianceId, id, rank, ids[0]);
            ids.push_back(id);
        }
        return ids;
    }
};

TEST_F(AllianceStore, ARequestIsAnsweredOnTheBoardAndTheNewcomerJoinsAsCadet) {
    const std::int64_t leader = addPlayer("Ada");
    const std::int64_t asker = addPlayer("Bo");
    // The alliance is private, as the 1 says; in an open one the request below would let its
    // sender in at once and nothing would be left to answer.
    const Value founded = found(leader, "Nightwings", 1);
    ASSERT_TRUE(founded["success"].asBool());
    EXPECT_EQ(founded["alliance_rank"].asInt(), kLeader);
    EXPECT_EQ(founded["alliance_data"]["leader_name"].asText(), "Ada");
    const int allianceId = founded["alliance_id"].asInt();

    // The text holds the characters that separate and number message parameters. The server trims
    // the spaces, turns the bar into a slash and the braces into parentheses, so that it stays one
    // parameter when the board is read.
    const Value asked = callAs(asker, "joinAllianceRequest", listOf(allianceId, "  let me in | {0}  "))[1];
    EXPECT_EQ(asked["alliance_rank"].asInt(), kRequested);
    EXPECT_FALSE(asked.has("alliance_data")) << "a request shows nothing of the alliance yet";
    // A request gives the asker a rank but no membership, so the board stays closed to them.
    EXPECT_EQ(callAs(asker, "getAllianceMessages", listOf(0))[1]["errorName"].asText(), "notmember");

    const Value request = board(leader)[0];
    EXPECT_EQ(request["type"].asInt(), kJoinRequest);
    EXPECT_EQ(request["player_id"].asInt64(), asker);
    EXPECT_EQ(request["loc_params"].asText(), "let me in / (0)") << "the asker's text cannot pose as parameters";
    const Value members = refresh(leader)["alliance_data"]["members"];
    ASSERT_EQ(members.size(), 2U) << "the request is listed with the members";
    EXPECT_EQ(members[1]["alliance_rank"].asInt(), kRequested);

    EXPECT_FALSE(callAs(leader, "joinAlliance", listOf(allianceId))[1]["success"].asBool()) << "already in one";
    // Giving the requester the rank of cadet is what accepts the request; there is no separate
    // call for it here.
    ASSERT_TRUE(setRank(leader, asker, kCadet));
    EXPECT_EQ(rankOf(asker), kCadet);
    // Nothing is erased from the list: index 0 is still the request, 1 is a deletion whose content
    // is the id of that request, and 2 announces the newcomer. A reader has to apply the deletion
    // to hide the request.
    const Value messages = board(asker);
    EXPECT_EQ(messages[1]["type"].asInt(), kDeletion);
    EXPECT_EQ(messages[1]["content"].asText(), request["id"].asText());
    EXPECT_EQ(messages[2]["content"].asText(), "alliance_chat_member_joined");
    EXPECT_EQ(messages[2]["loc_params"].asText(), "Bo");
    EXPECT_EQ(refresh(asker)["alliance_data"]["member_count"].asInt(), 2);

    // Leaving and founding another alliance touch the asker's standing again, which must not write
    // a second deletion for the request answered long before.
    callAs(asker, "leaveAlliance");
    found(asker, "Bo Own");
    int deletions = 0;
    for (const Value& each : board(leader).list()) deletions += each["type"].asInt() == kDeletion ? 1 : 0;
    EXPECT_EQ(deletions, 1) << "an answered request is taken off the board once";
}

TEST_F(AllianceStore, ARefusedPlayerHearsItAndTheOpenAllianceLetsOthersStraightIn) {
    const std::int64_t leader = addPlayer("Ada");
    // The open alliance below asks for 50 medals, so 100 passes and 40 does not.
    const std::int64_t asker = addPlayer("Bo", {{"medals", 100}});
    const std::int64_t poor = addPlayer("Cy", {{"medals", 40}});
    const std::int64_t gatekeeper = addPlayer("Al");
    const int closed = found(gatekeeper, "Closed Doors", 1)["alliance_id"].asInt();
    callAs(asker, "joinAllianceRequest", listOf(closed, ""));
    // Refusing is a rank change too, from requested to rejected, and the asker learns of it by
    // refreshing.
    ASSERT_TRUE(setRank(gatekeeper, asker, kRejected));
    EXPECT_EQ(rankOf(asker), kRejected);
    EXPECT_FALSE(setRank(gatekeeper, asker, kCadet)) << "a refusal is not a request any more";

    // An open alliance needs nobody's word: a request lets its sender in at once, as a direct join does.
    const int open = found(leader, "Open Skies", 0, 50)["alliance_id"].asInt();
    // The medal limit holds on both ways in; otherwise a request to an open alliance, which admits
    // its sender at once, would get round it.
    EXPECT_EQ(callAs(poor, "joinAlliance", listOf(open))[1]["errorName"].asText(), "medals");
    EXPECT_EQ(callAs(poor, "joinAllianceRequest", listOf(open, ""))[1]["errorName"].asText(), "medals");
    // Having been refused by one alliance does not bar the asker from another: the rejected rank
    // gives way to cadet.
    const Value asked = callAs(asker, "joinAllianceRequest", listOf(open, "hi"))[1];
    EXPECT_TRUE(asked["success"].asBool());
    EXPECT_EQ(asked["alliance_rank"].asInt(), kCadet);
    EXPECT_EQ(board(leader)[0]["content"].asText(), "alliance_chat_member_joined") << "no request stands on the board";
    const std::int64_t rich = addPlayer("Di", {{"medals", 60}});
    const Value joined = callAs(rich, "joinAlliance", listOf(open))[1];
    EXPECT_TRUE(joined["success"].asBool());
    EXPECT_EQ(joined["alliance_rank"].asInt(), kCadet);
}

// The rights of each rank over each other rank, as the server enforces them whatever the client believes.
TEST_F(AllianceStore, EachRankMayChangeOnlyWhatItOutranks) {
    // The fourth player, other, is a second cadet, so that changes to that one leave the player
    // called cadet as the acting cadet in the first case.
    const auto ids = allianceOfRanks({kCaptain, kLieutenant, kCadet, kCadet});
    const std::int64_t leader = ids[0], captain = ids[1], lieutenant = ids[2], cadet = ids[3], other = ids[4];
    const std::int64_t asker = addPlayer("Eve");
    callAs(leader, "setAlliancePrivate", listOf(1));  // so that a request waits for an answer
    callAs(asker, "joinAllianceRequest", listOf(allianceOf(leader), "hi"));

    struct Case {
        std::int64_t by, member;
        int rank;
        bool allowed;
        const char* what;
    };
    // The cases run in order against one server, so they depend on each other. The refused ones
    // come first and leave the ranks as they were. Then the lieutenant raises other from 4 to 3,
    // which is what gives the captain a lieutenant to demote back to 4 in the next case.
    const std::vector<Case> cases = {
        {cadet, other, kLieutenant, false, "a cadet changes nothing"},
        {lieutenant, asker, kCadet, false, "a lieutenant does not accept requests"},
        {lieutenant, asker, kLieutenant, false, "nor lets a request in at its own rank"},
        {lieutenant, cadet, kRemoved, false, "nor removes anybody"},
        {captain, other, kCaptain, false, "a captain makes nobody captain"},
        {captain, leader, kCadet, false, "nobody touches the leader"},
        {captain, other, kLeft, false, "nobody is made to have left"},
        {lieutenant, other, kLieutenant, true, "a lieutenant makes a cadet lieutenant"},
        {captain, other, kCadet, true, "a captain demotes a lieutenant to cadet"},
        {captain, asker, kCadet, true, "a captain accepts a request"},
    };
    for (const Case& each : cases) EXPECT_EQ(setRank(each.by, each.member, each.rank), each.allowed) << each.what;
    EXPECT_EQ(rankOf(other), kCadet);
    EXPECT_EQ(rankOf(asker), kCadet);

    // Removing oneself is refused; going of one's own will is what leaveAlliance is for.
    EXPECT_FALSE(callAs(captain, "removeAllianceMember", listOf(captain))[1]["success"].asBool());
    EXPECT_TRUE(callAs(captain, "removeAllianceMember", listOf(cadet))[1]["success"].asBool());
    EXPECT_EQ(rankOf(cadet), kRemoved);

    // Handing over the lead is a rank change to 0 made by the leader, and it changes two rows: the
    // lieutenant rises and the old leader drops to captain.
    ASSERT_TRUE(setRank(leader, lieutenant, kLeader));
    EXPECT_EQ(rankOf(lieutenant), kLeader);
    EXPECT_EQ(rankOf(leader), kCaptain) << "one leader at a time";
}

TEST_F(AllianceStore, ALeaderWhoLeavesHandsOverAndTheLastOneOutFreesTheName) {
    // The cadet joins before the captain on purpose: if the heir were chosen by time served alone,
    // ids[1] would lead and not ids[2].
    const auto ids = allianceOfRanks({kCadet, kCaptain});
    EXPECT_TRUE(callAs(ids[0], "leaveAlliance")[1]["success"].asBool());
    EXPECT_EQ(rankOf(ids[0]), kLeft);
    EXPECT_EQ(rankOf(ids[2]), kLeader) << "the captain before the longer-serving cadet";
    EXPECT_EQ(refresh(ids[1])["alliance_data"]["leader_name"].asText(), "P2");
    EXPECT_FALSE(found(addPlayer("Zed"), "nightWINGS")["success"].asBool()) << "names are unique in any case";

    const std::int64_t waiting = addPlayer("Wes");
    // The captain leads by now, so this call is theirs to make. It has to come before the request,
    // which would otherwise be a direct entry.
    callAs(ids[2], "setAlliancePrivate", listOf(1));
    callAs(waiting, "joinAllianceRequest", listOf(allianceOf(ids[1]), ""));
    callAs(ids[1], "leaveAlliance");
    EXPECT_EQ(rankOf(waiting), kRequested) << "somebody is still there to answer";
    // The last member goes, which ends the alliance. Its name can be taken again, and the request
    // still open is turned into a rejection.
    callAs(ids[2], "leaveAlliance");
    EXPECT_TRUE(found(addPlayer("Zoe"), "Nightwings")["success"].asBool());
    EXPECT_EQ(rankOf(waiting), kRejected) << "nobody is left to answer the request";
}

TEST_F(AllianceStore, TheListsShowWhatIsOpenAndWhatWasSearchedFor) {
    const std::int64_t viewer = addPlayer("Vi", {{"medals", 100}});
    // The limits are 0, 150 and 100 against the viewer's 100 medals, so Redwood tests that an
    // equal number is enough. Red Comets is private and is listed under "join" nonetheless, since
    // it can be asked.
    found(addPlayer("A"), "Red Comets", 1, 0);
    found(addPlayer("B"), "Blue Moon", 0, 150);
    found(addPlayer("C"), "Redwood", 0, 100);
    const auto names = [&](const std::string& filter) {
        std::vector<std::string> listed;
        for (const Value& alliance : callAs(viewer, "getAlliances", listOf(filter, 30))[1].list())
            listed.push_back(alliance["name"].asText());
        // Sorted because the order in which the server lists alliances is not what is tested here.
        std::ranges::sort(listed);
        return listed;
    };
    EXPECT_THAT(names("join"), testing::ElementsAre("Red Comets", "Redwood")) << "too few medals for Blue Moon";
    // The search trims its text and ignores case, so " red " finds the start of both Red Comets
    // and Redwood.
    EXPECT_THAT(names("search~ red "), testing::ElementsAre("Red Comets", "Redwood"));
    EXPECT_THAT(names("search~%"), testing::IsEmpty()) << "a wildcard is searched for as typed, and no name holds it";
    // An empty search lists all three, Blue Moon among them: the medal limit filters the "join"
    // list but not a search.
    EXPECT_THAT(names("search~"), testing::SizeIs(3));
    EXPECT_THROW(callAs(viewer, "getAlliances", listOf("everything", 30)), std::exception);
    EXPECT_THROW(found(viewer, std::string(17, 'x')), std::exception) << "a name over 16 characters";
}

TEST_F(AllianceStore, TheBoardTakesMembersTextsAndKeepsOnlyTheIdsOfAReplay) {
    const auto ids = allianceOfRanks({kCadet});
    const std::int64_t outsider = addPlayer("Out");
    EXPECT_EQ(callAs(outsider, "sendAllianceMessage", listOf(1, "hello", 0))[1]["errorName"].asText(), "notmember");
    EXPECT_THROW(callAs(ids[1], "sendAllianceMessage", listOf(2, "pinned", 0)), std::exception) << "cadets pin nothing";
    EXPECT_EQ(callAs(ids[1], "sendAllianceMessage", listOf(1, "   ", 0))[1]["errorName"].asText(), "empty")
        << "spaces alone, as the chat sends them, are an ordinary refusal";

    // The reply to a message is the board after the given id, with the new message last and
    // trimmed.
    const Value after = callAs(ids[1], "sendAllianceMessage", listOf(1, " hello ", 0))[1];
    EXPECT_EQ(after[after.size() - 1]["content"].asText(), "hello");
    const std::int64_t lastId = after[after.size() - 1]["id"].asInt64();
    const std::int64_t rival = addPlayer("Rival");
    const std::int64_t battle = registerBattle(ids[0], rival);
    const Value replay = callAs(ids[0], "sendAllianceReplay",
                                listOf("watch this", replayParams(battle, rival, R"(, "extra": "x")"), lastId))[1];
    ASSERT_EQ(replay.size(), 1U) << "only what came after the last id";
    // The whole object is compared, so the extra key sent along would make this fail if it were
    // kept.
    EXPECT_EQ(json::parse(replay[0]["params"].asText()), Value(ValueMap{{"replay", battle}, {"opponent", rival}}));
    EXPECT_THROW(callAs(ids[0], "sendAllianceReplay", listOf("x", "[1]", 0)), std::exception);
}

TEST_F(AllianceStore, AMemberSharesOnlyABattleOfTheirOwnAgainstTheOpponentItNames) {
    const auto ids = allianceOfRanks({kCadet});
    const std::int64_t rival = addPlayer("Rival");
    // The battle counts for whoever took part: the first is shared by its attacker, the second by
    // its defender, and the third is between two players outside the alliance.
    const std::int64_t attacked = registerBattle(ids[0], rival);
    const std::int64_t defended = registerBattle(rival, ids[1]);
    const std::int64_t others = registerBattle(rival, addPlayer("Bystander"));
    struct Case {
        std::int64_t sharer;
        std::int64_t battle;
        std::int64_t opponent;
        bool taken;
    };
    // The refused shares are, in order, a member's battle sent by another member, a battle of
    // strangers, an opponent who was not in the battle, and others + 1, an id just past the last
    // one registered.
    for (const Case& share : {Case{ids[0], attacked, rival, true}, Case{ids[1], defended, rival, true},
                              Case{ids[1], attacked, rival, false}, Case{ids[0], others, rival, false},
                              Case{ids[0], attacked, ids[1], false}, Case{ids[0], others + 1, rival, false}}) {
        SCOPED_TRACE(fmt::format("battle {} shared by {} against {}", share.battle, share.sharer, share.opponent));
        const auto send = [&] {
            return callAs(share.sharer, "sendAllianceReplay",
                          listOf("gg", replayParams(share.battle, share.opponent), 0));
        };
        if (share.taken) {
            const Value board = send()[1];
            EXPECT_EQ(board[board.size() - 1]["type"].asInt(), kReplay);
        } else {
            EXPECT_THROW(send(), std::exception);
        }
    }
    // Two of the six cases are taken, so exactly two replays may stand on the board.
    int replays = 0;
    for (const Value& message : board(ids[0]).list()) replays += message["type"].asInt() == kReplay ? 1 : 0;
    EXPECT_EQ(replays, 2) << "the refused shares left nothing on the board";
}

TEST_F(AllianceStore, PublicInformationAndTheLogInTellTheAlliance) {
    const auto ids = allianceOfRanks({kCadet});
    // The ids go in as one argument that is itself a list, hence the nested lists; the reply has
    // one entry for each id, and [0] is the first.
    const Value info = callAs(ids[1], "getPlayerInfos", listOf(ValueList{ids[0]}))[1][0];
    EXPECT_EQ(info["alliance_name"].asText(), "Nightwings");
    EXPECT_EQ(info["alliance_rank"].asInt(), kLeader);
    EXPECT_EQ(info["icon_id"].asInt(), 5);
    const Value stranger = callAs(ids[1], "getPlayerInfos", listOf(ValueList{addPlayer("New")}))[1][0];
    EXPECT_EQ(stranger["alliance_id"].asInt(), -1);

    // Founded on the server before the client logs in, so the manager's id and rank can have come
    // only from the log in.
    const int own = found(Globals::playerID, "Own Skies")["alliance_id"].asInt();
    logIn();
    EXPECT_EQ(AllianceManager::playerAllianceId, own);
    EXPECT_EQ(AllianceManager::playerAllianceRank, kLeader);
}

}  // namespace
}  // namespace driftkin
