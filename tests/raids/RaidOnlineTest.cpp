// Raids as the real server keeps them: whom a search finds and holds, which battles it registers, and what a result
// moves and leaves in the battle log. Players far above the residents in medals keep the residents out of the way.

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <map>
#include <set>

#include "game/battle/BattleRecordData.h"
#include "support/game/Alliances.h"
#include "support/game/OnlineTest.h"
#include "wire/Medals.h"
#include "wire/Protocol.h"

namespace driftkin {
namespace {

using testing::ElementsAre;

constexpr int kHighMedals = 3000;
constexpr int kRaidLevel = 10;

class RaidOnline : public test::OnlineTest {
protected:
    std::int64_t addRaider(const std::string& name, int medals, ValueMap fields = {}) {
        fields.set("medals", medals);
        fields.set("level", kRaidLevel);
        fields.set("party", ValueList{0, -1, -1, -1, -1, -1});
        fields.set("currency", 10000.0);
        return addPlayer(name, fields);
    }

    Value root(std::int64_t playerId) {
        Value save;
        onServer([&](server::Context& context) { save = context.saves.record(playerId); });
        return save;
    }

    std::int64_t search(std::int64_t attacker, ValueList excluded = {}) {
        return callAs(attacker, "getRandomPvpOpponent", listOf(0, std::move(excluded)))[1].asInt64();
    }

    int initBattle(std::int64_t attacker, std::int64_t defender, int type = 1) {
        return callAs(attacker, "initBattle",
                      listOf(ValueMap{{"attackerId", attacker}, {"defenderId", defender}, {"battleType", type}}))[1]
            .asInt();
    }

    bool finalize(std::int64_t caller, int battleId, std::uint32_t stars, int lunar, int fromVaults = 0) {
        return callAs(caller, "finalizeBattle",
                      listOf(ValueMap{{"battleId", battleId},
                                      {"starRating", stars},
                                      {"lunarStolen", lunar},
                                      {"shipStolen", fromVaults},
                                      {"habitatPercent", 0},
                                      {"recordString", "replay"}}))[1]
            .asBool();
    }

    void setLastActive(std::int64_t playerId) {
        onServer([&](server::Context& context) { context.players.markActive(playerId); });
    }
};

TEST_F(RaidOnline, ASearchFindsTheNearestInMedalsWhoMayBeRaidedAndHoldsThem) {
    const std::int64_t me = addRaider("Me", kHighMedals);
    const std::int64_t alliance = test::alliances::foundId(*this, me, "Kin");
    callAs(addRaider("Ally", kHighMedals), "joinAlliance", listOf(alliance));
    addRaider("Shielded", kHighMedals + 1, {{"shieldEndTime", 2'000'000'000}});
    const std::int64_t playing = addRaider("Playing", kHighMedals + 2);
    setLastActive(playing);
    const std::int64_t near = addRaider("Near", kHighMedals + 50);
    const std::int64_t far = addRaider("Far", kHighMedals + 400);

    EXPECT_EQ(search(me), near);
    EXPECT_GT(callAs(near, "getLastViewTime")[1].asInt64(), 0) << "its owner waits before logging in";
    const std::int64_t other = addRaider("Other", kHighMedals + 50);
    callAs(other, "joinAlliance", listOf(alliance));
    EXPECT_EQ(search(other, {near}), far) << "a held homeworld is nobody else's, and a list names only those shown";
    const std::int64_t rest = search(me, {near, far, other});
    onServer([&](server::Context& context) {
        EXPECT_TRUE(context.db.value("SELECT 1 FROM residents WHERE player_id = ?", rest).asBool())
            << "with the others shown, held, shielded, playing or allied, only the server's own are left";
    });
    callAs(me, "setFinishedViewTime", listOf(near));
    EXPECT_EQ(callAs(near, "getLastViewTime")[1].asInt64(), 0);
}

// Five players within one battle's medals of the caller are within reach; one 400 medals off is not, nor are the
// server's own, all far below.
TEST_F(RaidOnline, OnceEveryoneWithinReachHasBeenShownTheOneShownLongestAgoComesRoundAndNobodyFurther) {
    const std::int64_t me = addRaider("Me", kHighMedals);
    const std::set<std::int64_t> near = {addRaider("Near1", kHighMedals + 10), addRaider("Near2", kHighMedals - 20),
                                         addRaider("Near3", kHighMedals + 30), addRaider("Near4", kHighMedals - 40),
                                         addRaider("Near5", kHighMedals + 45)};
    const std::int64_t shielded = addRaider("Shielded", kHighMedals + 5, {{"shieldEndTime", 2'000'000'000}});
    const std::int64_t far = addRaider("Far", kHighMedals + 400);
    // The raid screen asks again and again, leaving out each opponent that it was shown.
    ValueList shown;
    const auto next = [&] {
        const std::int64_t found = search(me, shown);
        callAs(me, "setFinishedViewTime", listOf(found));
        shown.push_back(found);
        return found;
    };
    std::set<std::int64_t> firstRound;
    for (std::size_t each = 0; each < near.size(); ++each) firstRound.insert(next());
    EXPECT_EQ(firstRound, near) << "each is shown once before any comes round";
    EXPECT_FALSE(firstRound.contains(shielded));
    EXPECT_EQ(next(), shown[0].asInt64()) << "then the one shown longest ago";
    EXPECT_EQ(next(), shown[1].asInt64()) << "and the first, shown again since, only after the second";
    for (int each = 0; each < 6; ++each) EXPECT_NE(next(), far) << "the one far off is out of reach";
}

// Three players about as near in medals are each as fair a match and come first; from then on those within reach,
// the next two out in medals too, take turns over the raid screens: the one offered last waits behind the others, and
// they come in no fixed order, so that a player does not meet the same faces in the same order at every screen.
TEST_F(RaidOnline, OpponentsWithinReachTakeTurnsInNoFixedOrder) {
    const std::int64_t me = addRaider("Me", kHighMedals);
    const std::set<std::int64_t> near = {addRaider("Near1", kHighMedals + 10), addRaider("Near2", kHighMedals + 20),
                                         addRaider("Near3", kHighMedals + 30)};
    addRaider("Far", kHighMedals + 400);
    constexpr int kScreens = 12;
    std::set<std::int64_t> firsts;
    std::set<std::vector<std::int64_t>> orders;
    std::map<std::int64_t, int> timesOf;
    std::int64_t offeredLast = 0;
    for (int screen = 0; screen < kScreens; ++screen) {
        ValueList shown;
        std::vector<std::int64_t> order;
        for (int each = 0; each < 3; ++each) {
            const std::int64_t found = search(me, shown);
            callAs(me, "setFinishedViewTime", listOf(found));
            shown.push_back(found);
            order.push_back(found);
            ++timesOf[found];
        }
        EXPECT_EQ(std::set<std::int64_t>(order.begin(), order.end()).size(), 3U) << "none twice at one screen";
        if (screen == 0) EXPECT_EQ(std::set<std::int64_t>(order.begin(), order.end()), near) << "the nearest first";
        if (screen > 0) EXPECT_NE(order[0], offeredLast) << "offered last at the screen before";
        offeredLast = order.back();
        firsts.insert(order[0]);
        orders.insert(order);
        runFor(1000);
    }
    EXPECT_EQ(timesOf.size(), 5U) << "the nearest five are within reach";
    for (const auto& [id, times] : timesOf)
        EXPECT_LE(times, kScreens * 3 / 4) << "a share of the offers beyond its turn";
    EXPECT_GE(firsts.size(), 3U);
    EXPECT_GE(orders.size(), 3U);
}

// A player who comes back to the raid screen every few minutes, as regularly as a clock, meets the five within reach
// in an order that keeps changing: after a name, the one that followed it last time follows it again in at most three
// cases of four, where a fixed round would repeat it every time. Nobody comes twice in a row, and nobody much beyond a
// fair share.
TEST_F(RaidOnline, VisitsAtEvenIntervalsMeetThoseWithinReachInAChangingOrder) {
    const std::int64_t me = addRaider("Me", kHighMedals);
    for (int each = 1; each <= 5; ++each) addRaider(fmt::format("Near{}", each), kHighMedals + 8 * each);
    constexpr int kVisits = 40;
    std::vector<std::int64_t> visits;
    for (int visit = 0; visit < kVisits; ++visit) {
        runFor(4 * 60'000);
        visits.push_back(search(me));
        callAs(me, "setFinishedViewTime", listOf(visits.back()));
    }
    std::map<std::int64_t, std::int64_t> followedBy;
    std::map<std::int64_t, int> timesOf;
    int again = 0;
    int pairs = 0;
    for (std::size_t each = 1; each < visits.size(); ++each) {
        EXPECT_NE(visits[each], visits[each - 1]) << "visit " << each;
        const auto before = followedBy.find(visits[each - 1]);
        if (before != followedBy.end()) {
            ++pairs;
            if (before->second == visits[each]) ++again;
        }
        followedBy[visits[each - 1]] = visits[each];
    }
    for (const std::int64_t id : visits) ++timesOf[id];
    std::printf("%d of %d names followed by the same one as last time\n", again, pairs);
    EXPECT_EQ(timesOf.size(), 5U);
    for (const auto& [id, times] : timesOf) EXPECT_LE(times, kVisits / 5 + 2);
    EXPECT_LE(again * 4, pairs * 3) << again << " of " << pairs << " names were followed by the same one as last time";
}

// A raid or a revenge sets its homeworld after those offered before it, not after every other for good: with only
// two homeworlds within reach, the visits of the raid screen after a raid on one offer the other, then it, in turn.
TEST_F(RaidOnline, AHomeworldRaidedOrAvengedTakesItsTurnAgainOnceTheOthersHaveBeenOffered) {
    onServer([&](server::Context& context) {
        for (const Value& row : context.db.rows("SELECT player_id FROM residents"))
            context.saves.setFields(row["player_id"].asInt64(), {}, ValueMap{{"shieldEndTime", 2'000'000'000}});
    });
    const std::int64_t me = addRaider("Me", kHighMedals);
    const std::set<std::int64_t> both = {addRaider("Near1", kHighMedals + 10), addRaider("Near2", kHighMedals + 20)};
    const std::int64_t raided = search(me);
    ASSERT_TRUE(both.contains(raided));
    const int battle = initBattle(me, raided);
    ASSERT_GT(battle, 0);
    ASSERT_TRUE(finalize(me, battle, 0, 0));
    std::vector<std::int64_t> visits;
    for (int visit = 0; visit < 6; ++visit) {
        runFor(60'000);
        visits.push_back(search(me));
        callAs(me, "setFinishedViewTime", listOf(visits.back()));
    }
    EXPECT_NE(visits[0], raided) << "the other comes first after the raid";
    for (std::size_t each = 1; each < visits.size(); ++each) {
        EXPECT_NE(visits[each], visits[each - 1]) << "visit " << each;
    }

    // A revenge counts the same: the one offered longest ago raids the player and is answered, and the next visit
    // offers the other.
    const std::int64_t offeredLast = visits.back();
    const std::int64_t avenged = offeredLast == *both.begin() ? *both.rbegin() : *both.begin();
    std::int64_t found = search(avenged);
    if (found != me) found = search(avenged, {found});
    ASSERT_EQ(found, me);
    ASSERT_TRUE(finalize(avenged, initBattle(avenged, me), 1, 0));
    onServer([&](server::Context& context) { context.db.run("UPDATE players SET last_active = 0"); });
    ASSERT_EQ(callAs(me, "checkPvp", listOf(avenged))[1].asInt(), 0);
    const int revenge = initBattle(me, avenged, 2);
    ASSERT_GT(revenge, 0);
    ASSERT_TRUE(finalize(me, revenge, 0, 0));
    runFor(60'000);
    EXPECT_EQ(search(me), offeredLast) << "the one avenged upon comes after the other";
}

// With fewer than five within one battle's medals, the nearest five are within reach, and a sixth is not.
TEST_F(RaidOnline, APlayerWithFewNearInMedalsMeetsTheNearestFive) {
    const std::int64_t me = addRaider("Me", kHighMedals);
    const std::set<std::int64_t> nearest = {
        addRaider("Near", kHighMedals + 10), addRaider("Further", kHighMedals + 200),
        addRaider("Further2", kHighMedals - 250), addRaider("Further3", kHighMedals + 280),
        addRaider("Furthest", kHighMedals - 300)};
    const std::int64_t beyond = addRaider("Beyond", kHighMedals + 700);
    ValueList shown;
    std::set<std::int64_t> offered;
    for (int each = 0; each < 12; ++each) {
        const std::int64_t found = search(me, shown);
        callAs(me, "setFinishedViewTime", listOf(found));
        shown.push_back(found);
        offered.insert(found);
    }
    EXPECT_EQ(offered, nearest);
    EXPECT_FALSE(offered.contains(beyond));
}

TEST_F(RaidOnline, ALonePlayerFindsOneOfTheServersOwnPlayersOnceRaidsAreOpenToIt) {
    const std::int64_t beginner = addPlayer("Beginner", {{"level", 2}});
    EXPECT_EQ(search(beginner), 0) << "raids are not open at that level";
    const std::int64_t me = addRaider("Me", 0);
    const std::int64_t found = search(me);
    ASSERT_NE(found, 0);
    onServer([&](server::Context& context) {
        EXPECT_TRUE(context.db.value("SELECT 1 FROM residents WHERE player_id = ?", found).asBool());
    });
}

TEST_F(RaidOnline, ARaidNeedsItsDefenderHeldAndItsResultMovesMedalsAndLunarOnce) {
    const std::int64_t attacker = addRaider("Attacker", kHighMedals);
    const std::int64_t defender = addRaider("Defender", kHighMedals + 20);
    EXPECT_EQ(initBattle(attacker, defender), 0) << "nobody was found to raid";
    EXPECT_THROW(callAs(attacker, "initBattle", listOf(ValueMap{{"attackerId", defender}, {"defenderId", attacker}})),
                 std::exception)
        << "nobody registers a battle in another's name";

    ASSERT_EQ(search(attacker), defender);
    const int battle = initBattle(attacker, defender);
    ASSERT_GT(battle, 0);
    EXPECT_THROW(finalize(addRaider("Stranger", 0), battle, 1, 0), std::exception);
    // At level 10, from 10,000 in the vaults and no habitats, a raid can take 980, and half of that from a defender who
    // has been away, as one that never played has. Without habitats it all comes from the vaults.
    ASSERT_TRUE(finalize(attacker, battle, 1 | 4, 400, 400));
    EXPECT_FALSE(finalize(attacker, battle, 7, 490, 490)) << "one result for each battle";

    const Value save = root(defender);
    const int lost = medals::battleDelta(kHighMedals, kHighMedals + 20, 5, false);
    EXPECT_LT(lost, 0);
    EXPECT_EQ(save["medals"].asInt(), kHighMedals + 20 + lost);
    EXPECT_EQ(save["currency"].asNumber(), 9600) << "what came from the vaults";
    EXPECT_TRUE(save["habitatPercent"].isNull()) << "and no share of habitats that it has none of";
    EXPECT_EQ(callAs(defender, "getLastViewTime")[1].asInt64(), 0) << "the hold ends with the battle";

    const Value log = callAs(defender, "getBattleLog")[1];
    ASSERT_EQ(log.size(), 1U);
    EXPECT_EQ(log[0]["battleId"].asInt(), battle);
    EXPECT_EQ(log[0]["attackerId"].asInt64(), attacker);
    EXPECT_EQ(log[0]["attackerMedals"].asInt(), kHighMedals);
    EXPECT_EQ(log[0]["defenderMedals"].asInt(), kHighMedals + 20);
    EXPECT_EQ(log[0]["starRating"].asInt(), 5);
    EXPECT_EQ(log[0]["lunarStolen"].asInt(), 400);
    EXPECT_EQ(log[0]["record"].asText(), "replay");
    EXPECT_EQ(log[0]["finalized"].asInt(), 1);
    EXPECT_EQ(callAs(attacker, "getBattleLog")[1].size(), 0U) << "the log holds the raids on the player";
    const Value records = callAs(attacker, "getBattleRecords", listOf(ValueList{battle, 9999}))[1];
    ASSERT_EQ(records.size(), 1U);
    EXPECT_EQ(records[0]["defenderId"].asInt64(), defender);
}

TEST_F(RaidOnline, ARevengeAnswersOneRaidOnceAndOnlyWhenTheTargetMayBeRaided) {
    const std::int64_t raider = addRaider("Raider", kHighMedals);
    const std::int64_t victim = addRaider("Victim", kHighMedals);
    const std::int64_t third = addRaider("Third", kHighMedals + 100);
    ASSERT_EQ(search(raider), victim);
    const int raid = initBattle(raider, victim);
    ASSERT_TRUE(finalize(raider, raid, 1, 0));
    ASSERT_EQ(search(raider, {victim}), third);
    ASSERT_TRUE(finalize(raider, initBattle(raider, third), 1, 0));
    EXPECT_THROW(callAs(addRaider("Stranger", 0), "checkPvp", listOf(raider)), std::exception)
        << "only one whom the raider raided may hold the raider";

    EXPECT_EQ(initBattle(victim, raider, 2), 0) << "without the check, the target is not held";
    setLastActive(raider);
    EXPECT_EQ(callAs(victim, "checkPvp", listOf(raider))[1].asInt(), 2) << "playing";
    onServer([&](server::Context& context) { context.db.run("UPDATE players SET last_active = 0"); });
    EXPECT_EQ(callAs(victim, "checkPvp", listOf(raider))[1].asInt(), 0);
    EXPECT_EQ(callAs(third, "checkPvp", listOf(raider))[1].asInt(), 1) << "now under attack";
    const int revenge = initBattle(victim, raider, 2);
    EXPECT_GT(revenge, 0);
    ASSERT_TRUE(finalize(victim, revenge, 0, 0));

    EXPECT_THROW(callAs(victim, "checkPvp", listOf(raider)), std::exception) << "that raid has been answered";
    EXPECT_EQ(initBattle(victim, raider, 2), 0);
    const Value log = callAs(raider, "getBattleLog")[1];
    ASSERT_EQ(log.size(), 1U);
    EXPECT_EQ(log[0]["battleType"].asInt(), 2);
}

TEST_F(RaidOnline, AReplayIsReadByItsTwoSidesAndByTheAllianceThatOneOfThemSharedItWith) {
    const std::int64_t attacker = addRaider("Attacker", kHighMedals);
    const std::int64_t defender = addRaider("Defender", kHighMedals);
    ASSERT_EQ(search(attacker), defender);
    const int battle = initBattle(attacker, defender);
    ASSERT_TRUE(finalize(attacker, battle, 1, 0));
    const std::int64_t ally = addRaider("Ally", 0);
    const std::int64_t outsider = addRaider("Outsider", 0);
    const auto allianceOf = [this](std::int64_t leader, const std::string& name) {
        return test::alliances::foundId(*this, leader, name);
    };
    const std::int64_t alliance = allianceOf(attacker, "Dawn");
    callAs(ally, "joinAlliance", listOf(alliance));
    allianceOf(outsider, "Dusk");
    const auto reads = [&](std::int64_t reader) {
        return callAs(reader, "getBattleRecords", listOf(ValueList{battle}))[1].size() == 1U;
    };
    const auto share = [&](std::int64_t sharer, int id, std::int64_t opponent) {
        const std::string params = fmt::format(R"({{"replay":{},"opponent":{}}})", id, opponent);
        return callAs(sharer, "sendAllianceReplay", listOf("look", params, 0));
    };

    EXPECT_TRUE(reads(attacker));
    EXPECT_TRUE(reads(defender));
    EXPECT_FALSE(reads(ally)) << "not shared yet";
    EXPECT_FALSE(reads(outsider));
    EXPECT_THROW(share(ally, battle, defender), std::exception) << "only a side of the raid shares it";
    EXPECT_FALSE(reads(ally));
    share(attacker, battle, defender);
    EXPECT_TRUE(reads(ally));
    EXPECT_FALSE(reads(outsider)) << "another alliance's board";
    callAs(ally, "leaveAlliance");
    EXPECT_FALSE(reads(ally)) << "no longer on that board";
}

TEST_F(RaidOnline, ADefenderSettlesARaidThatItsAttackerNeverReportedOnceItsTimeIsOver) {
    const std::int64_t attacker = addRaider("Attacker", kHighMedals);
    const std::int64_t defender = addRaider("Defender", kHighMedals);
    ASSERT_EQ(search(attacker), defender);
    const int battle = initBattle(attacker, defender);
    EXPECT_FALSE(finalize(defender, battle, 0, 0)) << "the raid may still be running";
    onServer([&](server::Context& context) {
        context.db.run("UPDATE raid_battles SET battle_time = battle_time - 1000 WHERE id = ?", battle);
    });
    EXPECT_TRUE(finalize(defender, battle, 0, 0));
    EXPECT_FALSE(finalize(attacker, battle, 7, 5000, 5000)) << "a late report changes nothing";
    EXPECT_EQ(root(defender)["currency"].asNumber(), 10000);
    const Ref<BattleRecordData> record =
        BattleRecordData::toRecord(callAs(defender, "getBattleLog")[1][0]["record"].asText());
    ASSERT_TRUE(record) << "the log's row names the parties that set out, not what the defender's game sent";
    EXPECT_EQ(record->m_BattleVersion, protocol::kUnfinishedBattleRecordVersion);
}

// A report that a failing connection held back past the raid's time still counts: the attacker's game has kept what
// the raid took, and the defender's vaults give it up as they would have in time.
TEST_F(RaidOnline, AnAttackersReportHeldBackPastTheRaidsTimeStillCountsWhileNobodyElseRaidsTheDefender) {
    const std::int64_t attacker = addRaider("Attacker", kHighMedals);
    const std::int64_t defender = addRaider("Defender", kHighMedals);
    ASSERT_EQ(search(attacker), defender);
    const int battle = initBattle(attacker, defender);
    ASSERT_GT(battle, 0);
    int atStake = 0;
    onServer([&](server::Context& context) {
        context.db.run("UPDATE raid_battles SET battle_time = battle_time - 600 WHERE id = ?", battle);
        atStake = context.db.value("SELECT lunar_at_stake FROM raid_battles WHERE id = ?", battle).asInt();
    });
    ASSERT_GT(atStake, 0);
    EXPECT_TRUE(finalize(attacker, battle, 1 | 4, atStake, atStake));
    EXPECT_EQ(root(defender)["currency"].asNumber(), 10000 - atStake);
    EXPECT_EQ(root(defender)["medals"].asInt(),
              kHighMedals + medals::battleDelta(kHighMedals, kHighMedals, 1 | 4, false));
    EXPECT_FALSE(finalize(defender, battle, 0, 0)) << "settled once";
    EXPECT_EQ(callAs(defender, "getBattleLog")[1][0]["lunarStolen"].asInt(), atStake);
}

// Once another raid has started on the defender, a report held back past the raid's time would be staked on the lunar
// that the new raid has at stake: it changes nothing, and the raid is settled as one never reported.
TEST_F(RaidOnline, AnAttackersReportPastTheRaidsTimeChangesNothingOnceAnotherRaidHasStartedOnTheDefender) {
    const std::int64_t attacker = addRaider("Attacker", kHighMedals);
    const std::int64_t defender = addRaider("Defender", kHighMedals);
    ASSERT_EQ(search(attacker), defender);
    const int battle = initBattle(attacker, defender);
    ASSERT_GT(battle, 0);
    onServer([&](server::Context& context) {
        context.db.run("UPDATE raid_battles SET battle_time = battle_time - 300 WHERE id = ?", battle);
        context.db.run("UPDATE raid_views SET viewed_at = viewed_at - 300");
        // The first raider's game plays on, its report still to come: the search offers that homeworld to nobody, so
        // the defender is the only one as near in medals as the next raider.
        context.db.run("UPDATE players SET last_active = ? WHERE id = ?", context.now, attacker);
    });
    const std::int64_t next = addRaider("Next", kHighMedals);
    ASSERT_EQ(search(next), defender) << "the first raid no longer holds the defender";
    const int nextBattle = initBattle(next, defender);
    ASSERT_GT(nextBattle, 0);

    EXPECT_FALSE(finalize(attacker, battle, 1 | 4, 900, 900)) << "the report came too late to count";
    EXPECT_EQ(root(defender)["currency"].asNumber(), 10000);
    EXPECT_EQ(root(defender)["medals"].asInt(), kHighMedals);

    EXPECT_TRUE(finalize(defender, battle, 0, 0)) << "the defender's game settles it as a defence won";
    const ValueList log = callAs(defender, "getBattleLog")[1].list();
    const auto row = std::ranges::find_if(log, [&](const Value& r) { return r["battleId"].asInt() == battle; });
    ASSERT_NE(row, log.end());
    EXPECT_EQ((*row)["starRating"].asInt(), 0);
    EXPECT_EQ((*row)["lunarStolen"].asInt(), 0);
    EXPECT_EQ(root(defender)["medals"].asInt(), kHighMedals + medals::rankChange(kHighMedals, kHighMedals, true));
    EXPECT_TRUE(finalize(next, nextBattle, 1, 100, 100)) << "the raid that started since is reported as usual";
}

}  // namespace
}  // namespace driftkin
