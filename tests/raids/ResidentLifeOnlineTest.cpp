// What the server's own players do for a player alone on the server: raid a homeworld whose owner comes back or keeps
// playing, keep alliances open to anybody, and talk in the global chat and on their alliances' boards.

#include <gmock/gmock.h>

#include "game/battle/BattleRecordData.h"
#include "managers/raids/PvpManager.h"
#include "platform/core/Clock.h"
#include "platform/io/HttpTransport.h"
#include "server/alliances/Alliances.h"
#include "server/residents/PartyPower.h"
#include "server/residents/Residents.h"
#include "support/game/CallCounter.h"
#include "support/game/OnlineTest.h"
#include "wire/GameTexts.h"
#include "wire/Medals.h"
#include "wire/Protocol.h"

namespace driftkin {
namespace {

constexpr int kRaidLevel = 10;
constexpr int kMedals = 30;
constexpr double kLunar = 5000;
constexpr std::int64_t kHourAgo = 60 * 60;
constexpr int kKeepersSpecies = 21;

class ResidentLife : public test::OnlineTest {
protected:
    ResidentLife() { m_LivelyResidents = true; }

    /// A player who may be raided, whose game logs in on this test's device.
    std::int64_t addKeeper() {
        const std::int64_t keeper = addPlayer("Keeper", {{"level", kRaidLevel},
                                                         {"medals", kMedals},
                                                         {"currency", kLunar},
                                                         {"party", ValueList{0, -1, -1, -1, -1, -1}}});
        onServer([&](server::Context& context) {
            context.saves.store(keeper, {.path = fmt::format("{}/pets/r0", keeper),
                                         .data = ValueMap{{"index", 0}, {"tagId", kKeepersSpecies}, {"level", 5}}});
            const std::int64_t device = context.db.value("SELECT id FROM devices").asInt64();
            context.players.moveDevice(device, keeper);
        });
        return keeper;
    }

    /// The player's party becomes these beasts, by species and level, slot by slot; a species of 0 leaves the slot
    /// empty.
    void giveParty(std::int64_t playerId, const std::vector<std::pair<int, int>>& beasts) {
        onServer([&](server::Context& context) {
            ValueList party;
            for (std::size_t slot = 0; slot < beasts.size(); ++slot) {
                const auto [species, level] = beasts[slot];
                party.emplace_back(species ? static_cast<int>(slot) : -1);
                if (!species) continue;
                context.saves.store(
                    playerId,
                    {.path = fmt::format("{}/pets/r{}", playerId, slot),
                     .data = ValueMap{{"index", static_cast<int>(slot)}, {"tagId", species}, {"level", level}}});
            }
            context.saves.setFields(playerId, "", {{"party", party}});
        });
    }

    /// The player's game was last heard from that long ago, and now logs in.
    void comeBackAfter(std::int64_t playerId, std::int64_t secondsAway) {
        onServer([&](server::Context& context) {
            context.db.run("UPDATE players SET last_active = ? WHERE id = ?", context.now - secondsAway, playerId);
        });
        logIn();
    }

    Value raidsOn(std::int64_t playerId) {
        Value rows;
        onServer([&](server::Context& context) {
            rows = context.db.rows("SELECT * FROM raid_battles WHERE defender_id = ? ORDER BY id", playerId);
        });
        return rows;
    }

    Value root(std::int64_t playerId) {
        Value save;
        onServer([&](server::Context& context) { save = context.saves.record(playerId); });
        return save;
    }

    bool isResident(std::int64_t playerId) {
        bool resident = false;
        onServer([&](server::Context& context) {
            resident = context.db.value("SELECT 1 FROM residents WHERE player_id = ?", playerId).asBool();
        });
        return resident;
    }

    /// The time of the raids on the player moves back by that much.
    void ageRaids(std::int64_t playerId, std::int64_t seconds) {
        onServer([&](server::Context& context) {
            context.db.run("UPDATE raid_battles SET battle_time = battle_time - ? WHERE defender_id = ?", seconds,
                           playerId);
        });
    }

    ValueList residentAlliances(std::int64_t playerId) {
        ValueList found;
        for (const Value& alliance : callAs(playerId, "getAlliances", listOf("join", 30))[1].list())
            if (alliance["member_count"].asInt() > 0) found.push_back(alliance);
        return found;
    }

    /// How many English lines the file has for the global chat and for the boards.
    std::pair<std::size_t, std::size_t> setSizes() {
        std::pair<std::size_t, std::size_t> sizes;
        onServer([&](server::Context& context) {
            sizes = {context.data.file("residents")["chat"]["en"].size(),
                     context.data.file("residents")["allianceChat"]["en"].size()};
        });
        return sizes;
    }

    std::vector<std::string> residentLines(const ValueList& messages, const char* author) {
        std::vector<std::string> lines;
        for (const Value& message : messages)
            if (isResident(message[author].asInt64())) lines.push_back(message["content"].asText());
        return lines;
    }

    /// What they have said in the room, oldest first, as the player's look at it brings it up to the present.
    std::vector<std::string> room(std::int64_t reader, const char* name) {
        std::vector<std::string> lines =
            residentLines(callAs(reader, "getGlobalChatMessages", listOf(0, name))[1].list(), "authorId");
        std::ranges::reverse(lines);  // the newest come first
        return lines;
    }

    /// Likewise on the board of the reader's alliance.
    std::vector<std::string> board(std::int64_t reader) {
        return residentLines(callAs(reader, "getAllianceMessages", listOf(0))[1].list(), "player_id");
    }

    /// Ten minutes and a second pass for everything said and for the memberships.
    void tenMinutesPass() {
        onServer([](server::Context& context) {
            context.db.run("UPDATE alliance_messages SET created_at = created_at - 601");
            context.db.run("UPDATE alliance_members SET since = since - 601");
            context.db.run("UPDATE global_chat_messages SET created_at = created_at - 601");
        });
    }
};

TEST_F(ResidentLife, APlayerBackAfterATimeAwayFindsThatOneOfThemRaidedTheHomeworldByTheRulesOfARaid) {
    const std::int64_t keeper = addKeeper();
    comeBackAfter(keeper, kHourAgo);
    const Value raids = raidsOn(keeper);
    ASSERT_EQ(raids.size(), 1U);
    const Value raid = raids[0];
    const std::int64_t raider = raid["attacker_id"].asInt64();
    EXPECT_TRUE(isResident(raider));
    EXPECT_EQ(raid["finalized"].asInt(), 1) << "settled, so that the log shows it and revenge may answer it";
    EXPECT_EQ(raid["defender_medals"].asInt(), kMedals);
    const std::uint32_t stars = raid["star_rating"].asUint();
    const int lunar = raid["lunar_stolen"].asInt();
    EXPECT_EQ(lunar > 0, stars != 0) << "only a raid won takes lunar";
    EXPECT_LT(lunar, kLunar);
    EXPECT_EQ(root(keeper)["currency"].asNumber(), kLunar - lunar) << "what was taken came out of the vaults";
    EXPECT_EQ(root(keeper)["medals"].asInt(),
              std::max(0, kMedals + medals::battleDelta(raid["attacker_medals"].asInt(), kMedals, stars, false)));
    EXPECT_EQ(root(raider)["medals"].asInt(),
              std::max(0, raid["attacker_medals"].asInt() +
                              medals::battleDelta(raid["attacker_medals"].asInt(), kMedals, stars, true)));

    // Back at once, and back soon after: nobody raids the homeworld again yet.
    comeBackAfter(keeper, 0);
    comeBackAfter(keeper, kHourAgo);
    EXPECT_EQ(raidsOn(keeper).size(), 1U);
    // Later, another of them comes.
    ageRaids(keeper, kHourAgo);
    comeBackAfter(keeper, kHourAgo);
    ASSERT_EQ(raidsOn(keeper).size(), 2U);
    EXPECT_NE(raidsOn(keeper)[1]["attacker_id"].asInt64(), raider);
    EXPECT_TRUE(isResident(raidsOn(keeper)[1]["attacker_id"].asInt64()));
}

// A common emberkit (attack 115, defense 87, speed 20) and an uncommon cindermoth (110, 104, 25): at level 25 a beast
// has its whole attack and defense, at level 5 three fifths; health is 60 for a common beast and 72 for an uncommon.
// Power is 0.0001 x attack x 30 / (80 / speed) x defense x health, cut to a whole number; a party's is the sum times
// the number of beasts.
constexpr int kEmberkit = 21;
constexpr int kCindermoth = 1011;

TEST_F(ResidentLife, ThePowerOfAPartyIsThatWhichTheGameShows) {
    const std::int64_t keeper = addKeeper();
    const struct {
        std::vector<std::pair<int, int>> party;
        double power;
    } cases[] = {
        {{{kEmberkit, 5}}, 162},     // 0.0001 x 69 x 7.5 x 52.2 x 60 = 162.08
        {{{kEmberkit, 25}}, 450},    // 0.0001 x 115 x 7.5 x 87 x 60 = 450.2
        {{{kCindermoth, 25}}, 772},  // 0.0001 x 110 x 9.375 x 104 x 72 = 772.2
        {{{kEmberkit, 25}, {0, 0}, {kEmberkit, 5}}, (450 + 162) * 2},
        {{{kEmberkit, 25}, {9999999, 25}}, (450 + 0) * 2},  // a species that the game data lacks counts nothing
    };
    for (const auto& c : cases) {
        giveParty(keeper, c.party);
        double power = 0;
        onServer([&](server::Context& context) { power = server::partyPower(context, keeper); });
        EXPECT_EQ(power, c.power) << c.party.size() << " slots";
    }
}

TEST_F(ResidentLife, TheirRaidsGoByThePowerOfTheTwoPartiesNotByTheMedals) {
    // The odds follow what raids fought with the game's rules give a raider on automatic.
    const struct {
        double raider, defender, chance;
    } odds[] = {{100, 100, 0.5}, {150, 100, 0.871}, {200, 100, 0.963}, {100, 200, 0.037}, {0, 100, 0}, {100, 0, 1}};
    for (const auto& c : odds)
        EXPECT_NEAR(server::raidWinChanceByPower(c.raider, c.defender), c.chance, 0.005)
            << c.raider << " " << c.defender;

    // The residents nearest in medals field three beasts at levels 4 and 5; a keeper of six uncommon beasts at the top
    // level holds every raid of theirs, though the medals alone gave them even odds.
    const std::int64_t keeper = addKeeper();
    giveParty(keeper, std::vector<std::pair<int, int>>(6, {kCindermoth, 25}));
    constexpr int kRaids = 8;
    for (int each = 0; each < kRaids; ++each) {
        comeBackAfter(keeper, kHourAgo);
        // An hour and a few seconds later each time, so that each raid draws anew.
        Clock::advance((kHourAgo + each) * 1000);
    }
    ASSERT_EQ(raidsOn(keeper).size(), static_cast<std::size_t>(kRaids));
    for (const Value& raid : raidsOn(keeper).list()) EXPECT_EQ(raid["star_rating"].asUint(), 0U);
    EXPECT_EQ(root(keeper)["currency"].asNumber(), kLunar);
}

TEST_F(ResidentLife, WhatTheyTakeInTheirRaidsCountsAsTheirLunarTakenOnTheBoards) {
    const std::int64_t keeper = addKeeper();
    const auto lunarTaken = [&] {
        std::map<std::int64_t, double> taken;
        for (const Value& row : callAs(keeper, "getLeaderboardTopPlayersAndAlliances", listOf(false))[1].list())
            taken[row["player_id"].asInt64()] = row["lunarJacked"].asNumber();
        return taken;
    };
    const std::map<std::int64_t, double> before = lunarTaken();
    // A raid may be lost; they come again until one of them takes something.
    constexpr int kMostRaids = 12;
    for (int raid = 0; raid < kMostRaids; ++raid) {
        comeBackAfter(keeper, kHourAgo);
        if (raidsOn(keeper).list().back()["lunar_stolen"].asInt() > 0) break;
        ageRaids(keeper, kHourAgo);
    }
    std::map<std::int64_t, int> stolen;
    for (const Value& raid : raidsOn(keeper).list())
        stolen[raid["attacker_id"].asInt64()] += raid["lunar_stolen"].asInt();
    ASSERT_GT(raidsOn(keeper).list().back()["lunar_stolen"].asInt(), 0) << "no raid of theirs was won";

    const std::map<std::int64_t, double> after = lunarTaken();
    for (const auto& [raider, lunar] : stolen) {
        ASSERT_TRUE(after.contains(raider)) << raider;
        const double had = before.contains(raider) ? before.at(raider) : 0;
        EXPECT_EQ(after.at(raider), had + lunar) << raider;
        EXPECT_EQ(root(raider)["totalLunarJacked"].asNumber(), had + lunar) << "their save keeps the same figure";
    }
}

TEST_F(ResidentLife, NobodyRaidsAPlayerWhomTheRaidsRulesProtect) {
    const std::int64_t keeper = addKeeper();
    struct Case {
        const char* what;
        ValueMap fields;
    };
    const std::vector<Case> cases = {
        {"below the level at which raids open", {{"level", 2}}},
        {"shielded", {{"shieldEndTime", 2'000'000'000}}},
        {"without a party", {{"party", ValueList{-1, -1, -1, -1, -1, -1}}}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        onServer([&](server::Context& context) {
            context.saves.setFields(
                keeper, {},
                ValueMap{{"level", kRaidLevel}, {"shieldEndTime", 0}, {"party", ValueList{0, -1, -1, -1, -1, -1}}});
            context.saves.setFields(keeper, {}, each.fields);
        });
        comeBackAfter(keeper, kHourAgo);
        EXPECT_EQ(raidsOn(keeper).size(), 0U);
    }
}

TEST_F(ResidentLife, APlayerWhoKeepsPlayingIsRaidedOnceTheAccountIsTwentyMinutesOldThenEveryThreeQuartersOfAnHour) {
    const std::int64_t keeper = addKeeper();
    const auto ask = [&] { return callAs(keeper, "residentRaidWhilePlaying")[1].asBool(); };
    const auto accountAge = [&](std::int64_t seconds) {
        onServer([&](server::Context& context) {
            context.db.run("UPDATE players SET created_at = ? WHERE id = ?", context.now - seconds, keeper);
        });
    };
    EXPECT_FALSE(ask()) << "a new account learns the game first";
    // The keeper has stood at the level at which raids open for long: only the account's age holds them off.
    onServer([&](server::Context& context) {
        context.db.run("UPDATE resident_raid_waits SET raidable_since = ? WHERE player_id = ?", context.now - kHourAgo,
                       keeper);
    });
    accountAge(19 * 60);
    EXPECT_FALSE(ask());
    accountAge(21 * 60);
    ASSERT_TRUE(ask());
    ASSERT_EQ(raidsOn(keeper).size(), 1U);
    const Value raid = raidsOn(keeper)[0];
    EXPECT_TRUE(isResident(raid["attacker_id"].asInt64()));
    EXPECT_EQ(raid["finalized"].asInt(), 1);
    EXPECT_EQ(root(keeper)["currency"].asNumber(), kLunar - raid["lunar_stolen"].asInt());

    EXPECT_FALSE(ask()) << "not again at once";
    ageRaids(keeper, 40 * 60);
    EXPECT_FALSE(ask()) << "nor within three quarters of an hour";
    ageRaids(keeper, 6 * 60);
    EXPECT_TRUE(ask());
    EXPECT_EQ(raidsOn(keeper).size(), 2U);

    // The rules of any raid hold, and a resident's own question is never answered with a raid.
    ageRaids(keeper, kHourAgo);
    onServer([&](server::Context& context) {
        context.saves.setFields(keeper, {}, ValueMap{{"shieldEndTime", 2'000'000'000}});
    });
    EXPECT_FALSE(ask()) << "shielded";
    std::int64_t resident = 0;
    onServer(
        [&](server::Context& context) { resident = context.db.value("SELECT player_id FROM residents").asInt64(); });
    EXPECT_FALSE(callAs(resident, "residentRaidWhilePlaying")[1].asBool());
    EXPECT_EQ(raidsOn(keeper).size(), 2U);
}

TEST_F(ResidentLife, APlayerInPlayWhoHasJustReachedTheLevelOfRaidsIsLeftAQuarterOfAnHourToMeetThem) {
    const std::int64_t keeper = addKeeper();
    const auto ask = [&] { return callAs(keeper, "residentRaidWhilePlaying")[1].asBool(); };
    const auto setLevel = [&](int level) {
        onServer([&](server::Context& context) {
            context.db.run("UPDATE players SET created_at = ? WHERE id = ?", context.now - kHourAgo, keeper);
            context.saves.setFields(keeper, {}, ValueMap{{"level", level}});
        });
    };
    int raidLevel = 0;
    onServer(
        [&](server::Context& context) { raidLevel = static_cast<int>(context.data.tuning("pvpUnlockPlayerLevel")); });
    // An account an hour old, one level short, and then at the level: the wait runs from the first question there.
    setLevel(raidLevel - 1);
    EXPECT_FALSE(ask());
    Clock::advance(kHourAgo * 1000);
    setLevel(raidLevel);
    EXPECT_FALSE(ask()) << "the level was reached just now";
    Clock::advance(14 * 60 * 1000);
    EXPECT_FALSE(ask()) << "fourteen minutes later";
    EXPECT_EQ(raidsOn(keeper).size(), 0U);
    Clock::advance(60 * 1000);
    EXPECT_TRUE(ask()) << "a quarter of an hour later";
    EXPECT_EQ(raidsOn(keeper).size(), 1U);
}

TEST_F(ResidentLife, AQuestionThatHasNotLeftWhenThePlayerLeavesTheHomeworldIsNeverSent) {
    // Far beyond any time that an earlier test asked at, so that the first minute of play runs here.
    constexpr std::int64_t kPlayBegan = 1'000'000'000'000'000;
    const std::int64_t keeper = addKeeper();
    comeBackAfter(keeper, 0);
    auto transport = std::make_unique<test::CallCounter>();
    const test::CallCounter& counter = *transport;
    HttpTransport::replace(std::move(transport));
    const auto askAfterMinutes = [](int minutes) {
        PvpManager::updateResidentRaids(kPlayBegan + minutes * PvpManager::kResidentRaidAskMillis);
    };

    // On the homeworld the question leaves; the account is too young for a raid yet.
    askAfterMinutes(0);
    askAfterMinutes(1);
    settle();
    ASSERT_EQ(counter.count("residentRaidWhilePlaying"), 1);

    // The next question is queued on the homeworld, and the player goes into a battle before it leaves.
    onServer([&](server::Context& context) {
        context.db.run("UPDATE players SET created_at = ? WHERE id = ?", context.now - kHourAgo, keeper);
    });
    askAfterMinutes(2);
    PvpManager::holdResidentRaids();
    TransactionManager::queue("getBattleLog");
    runFor(2000);
    EXPECT_EQ(counter.count("residentRaidWhilePlaying"), 1) << "withdrawn, and not carried by a later batch";
    EXPECT_EQ(raidsOn(keeper).size(), 0U) << "no raid lands during the battle";
    HttpTransport::replace(nullptr);
}

TEST_F(ResidentLife, TheirAlliancesTakeNewMembersAndCountTheMembersMedals) {
    const std::int64_t keeper = addKeeper();
    const ValueList alliances = residentAlliances(keeper);
    ASSERT_GE(alliances.size(), 2U);
    const auto medalsOf = [&](std::int64_t allianceId) {
        int medals = 0;
        for (const Value& member : callAs(keeper, "getAlliance", listOf(allianceId, true))[1]["members"].list())
            medals += root(member["player_id"].asInt64())["medals"].asInt();
        return medals;
    };
    for (const Value& alliance : alliances) {
        EXPECT_EQ(alliance["is_private"].asInt(), 0) << "open to anybody";
        EXPECT_GT(alliance["trophies"].asInt(), 0);
        EXPECT_EQ(alliance["trophies"].asInt(), medalsOf(alliance["id"].asInt64()));
    }
    const std::int64_t chosen = alliances[0]["id"].asInt64();
    const int before = alliances[0]["trophies"].asInt();
    // The game asks to join by request; an open alliance lets the player in at once.
    const Value asked = callAs(keeper, "joinAllianceRequest", listOf(chosen, ""))[1];
    ASSERT_TRUE(asked["success"].asBool());
    EXPECT_EQ(asked["alliance_rank"].asInt(), 4) << "nobody's word is waited for";
    EXPECT_EQ(callAs(keeper, "refreshPlayerAlliance")[1]["alliance_rank"].asInt(), 4);
    const Value joined = callAs(keeper, "getAlliance", listOf(chosen, false))[1];
    EXPECT_EQ(joined["member_count"].asInt(), alliances[0]["member_count"].asInt() + 1);
    EXPECT_EQ(joined["trophies"].asInt(), before + kMedals) << "the new member's medals count";

    // The boards rank alliances by the same medals.
    const ValueList board = callAs(keeper, "getLeaderboardTopPlayersAndAlliances", listOf(false))[3].list();
    ASSERT_GE(board.size(), 2U);
    for (std::size_t place = 0; place < board.size(); ++place) {
        EXPECT_EQ(board[place]["trophies"].asInt(), medalsOf(board[place]["id"].asInt64()));
        if (place > 0) EXPECT_GE(board[place - 1]["trophies"].asInt(), board[place]["trophies"].asInt());
    }
}

// A database from an older server holds their alliance as the file then had it: without a resident added since, and
// described in words of its own. At the next start the resident is made and joins the alliance that the file names
// it for, below those who were there first, and the alliance is described by the game's text that the file names.
TEST_F(ResidentLife, AnAllianceOfTheirsFromAnOlderServerTakesTheFilesMembersAndDescriptionAtTheNextStart) {
    const auto residentKeyed = [&](const char* key) {
        std::int64_t id = 0;
        onServer([&](server::Context& context) {
            id = context.db.value("SELECT player_id FROM residents WHERE key = ?", key).asInt64();
        });
        return id;
    };
    const auto membershipOf = [&](std::int64_t playerId) {
        Value row;
        onServer([&](server::Context& context) {
            row = context.db.row("SELECT alliance_id, rank FROM alliance_members WHERE player_id = ?", playerId);
        });
        return row;
    };
    const std::int64_t leader = residentKeyed("kasimir");
    const Value leadership = membershipOf(leader);
    ASSERT_FALSE(leadership.isNull());
    // The older database knew nothing of Pell.
    onServer([&](server::Context& context) {
        const std::int64_t pell = context.db.value("SELECT player_id FROM residents WHERE key = 'pell'").asInt64();
        context.db.run("DELETE FROM alliance_members WHERE player_id = ?", pell);
        context.db.run("DELETE FROM residents WHERE player_id = ?", pell);
        context.db.run("UPDATE alliances SET description = 'We raid at dawn'");
    });

    stopServer();
    startServer();
    const std::int64_t pell = residentKeyed("pell");
    ASSERT_NE(pell, 0) << "made again";
    const Value joined = membershipOf(pell);
    ASSERT_FALSE(joined.isNull()) << "a member of the alliance that the file names";
    EXPECT_EQ(joined["alliance_id"].asInt64(), leadership["alliance_id"].asInt64());
    EXPECT_EQ(joined["rank"].asInt(), server::kAllianceRankCadet);
    EXPECT_EQ(root(pell)["lastAllianceId"].asInt64(), leadership["alliance_id"].asInt64())
        << "its save says so, as a member's does";
    EXPECT_EQ(membershipOf(leader)["rank"].asInt(), server::kAllianceRankLeader) << "the leader still leads";
    onServer([&](server::Context& context) {
        EXPECT_EQ(
            context.db.value("SELECT description FROM alliances WHERE id = ?", leadership["alliance_id"]).asText(),
            gametexts::marked("alliance_description_starwake"));
    });
}

// Raids never match allies. Whichever of their alliances a new player joins, the first search still offers a
// homeworld as weak as the weakest of them all, not the next one up.
TEST_F(ResidentLife, ANewPlayerInEitherOfTheirAlliancesStillMeetsOneOfTheWeakestInTheFirstSearch) {
    int raidsOpen = 0;
    int weakestLevel = std::numeric_limits<int>::max();
    int fewestMedals = std::numeric_limits<int>::max();
    onServer([&](server::Context& context) {
        raidsOpen = static_cast<int>(context.data.tuning("pvpUnlockPlayerLevel"));
        for (const Value& row : context.db.rows("SELECT player_id FROM residents")) {
            const Value save = context.saves.record(row["player_id"].asInt64());
            weakestLevel = std::min(weakestLevel, save["level"].asInt());
            fewestMedals = std::min(fewestMedals, save["medals"].asInt());
        }
    });
    const ValueList alliances = residentAlliances(addPlayer("Reader"));
    ASSERT_GE(alliances.size(), 2U);
    for (const Value& alliance : alliances) {
        const std::string name = alliance["name"].asText();
        // Without a party of their own, the newcomers are not offered to one another.
        const std::int64_t newcomer = addPlayer("New " + name, {{"level", raidsOpen}, {"medals", 0}});
        ASSERT_EQ(callAs(newcomer, "joinAlliance", listOf(alliance["id"]))[1]["alliance_rank"].asInt(), 4);
        const std::int64_t offered = callAs(newcomer, "getRandomPvpOpponent", listOf(0))[1].asInt64();
        ASSERT_TRUE(isResident(offered)) << name;
        EXPECT_EQ(root(offered)["level"].asInt(), weakestLevel)
            << "a member of " << name << " is offered a level " << root(offered)["level"].asInt() << " homeworld";
        EXPECT_EQ(root(offered)["medals"].asInt(), fewestMedals) << name;
        callAs(newcomer, "setFinishedViewTime", listOf(offered));
    }
}

// Whichever of their alliances a player joins, the raids outside it hold several homeworlds that a party of the first
// hours can beat (four or five beasts of level 8 to 12, 600 to 900 power as the raid screen sums it), so that the
// search does not offer one weak resident again and again.
TEST_F(ResidentLife, AMemberOfEitherOfTheirAlliancesHasSeveralHomeworldsWithinReachToRaid) {
    constexpr double kWithinReach = 1000;
    constexpr int kFewest = 3;
    const ValueList alliances = residentAlliances(addPlayer("Reader"));
    ASSERT_GE(alliances.size(), 2U);
    for (const Value& alliance : alliances) {
        int withinReach = 0;
        onServer([&](server::Context& context) {
            for (const Value& row : context.db.rows(
                     "SELECT r.player_id FROM residents r LEFT JOIN alliance_members m ON m.player_id = r.player_id "
                     "WHERE m.alliance_id IS NOT ?",
                     alliance["id"].asInt64())) {
                const std::int64_t resident = row["player_id"].asInt64();
                const Value party = context.saves.record(resident)["party"];
                const auto beasts =
                    std::ranges::count_if(party.list(), [](const Value& slot) { return slot.asInt() >= 0; });
                // The game's rating of a party is the sum of its beasts' power times their number.
                if (beasts > 0 && server::partyPower(context, resident) / static_cast<double>(beasts) <= kWithinReach)
                    ++withinReach;
            }
        });
        EXPECT_GE(withinReach, kFewest) << "outside " << alliance["name"].asText();
    }
}

// Nobody's game settles a raid on them that its attacker's game never reported (a game killed during the battle),
// as a defender's game does once the report can no longer come: the server settles it for them, as a defence won,
// so that the attacker's log stops waiting for a replay.
TEST_F(ResidentLife, ARaidOnOneOfThemThatItsAttackerNeverReportedIsSettledAsTheirDefenceOnceTheReportCanNoLongerCome) {
    const std::int64_t keeper = addKeeper();
    const std::int64_t resident = callAs(keeper, "getRandomPvpOpponent", listOf(0))[1].asInt64();
    ASSERT_TRUE(isResident(resident));
    const int theirMedals = root(resident)["medals"].asInt();
    const int battleId =
        callAs(keeper, "initBattle", listOf(ValueMap{{"attackerId", keeper}, {"defenderId", resident}}))[1].asInt();
    ASSERT_GT(battleId, 0);
    const auto stored = [&] { return callAs(keeper, "getBattleRecords", listOf(ValueList{battleId}))[1].list(); };
    ASSERT_EQ(stored().size(), 1U);
    EXPECT_FALSE(stored()[0]["finalized"].asBool()) << "the attacker's report may still come";

    // Five minutes on, the game that fought it has gone.
    onServer([&](server::Context& context) {
        context.db.run("UPDATE raid_battles SET battle_time = battle_time - 301 WHERE id = ?", battleId);
        context.db.run("DELETE FROM raid_views");
    });
    // The parties change meanwhile; the log shows them as they set out.
    onServer([&](server::Context& context) {
        context.saves.setFields(keeper, {}, ValueMap{{"party", ValueList{-1, -1, -1, -1, -1, -1}}});
    });
    const Value settled = stored()[0];
    EXPECT_TRUE(settled["finalized"].asBool());
    EXPECT_EQ(settled["starRating"].asInt(), 0);
    const Ref<BattleRecordData> record = BattleRecordData::toRecord(settled["record"].asText());
    ASSERT_TRUE(record) << "the record names the parties that met";
    EXPECT_EQ(record->m_BattleVersion, protocol::kUnfinishedBattleRecordVersion) << "and promises no replay";
    ASSERT_EQ(record->m_PlayerMonsters.size(), 6U);
    EXPECT_EQ(record->m_PlayerMonsters[0]["tagId"].asInt(), kKeepersSpecies) << "the keeper's beast, sent out";
    EXPECT_TRUE(std::ranges::any_of(record->m_EnemyMonsters, [](const Value& slot) { return slot.isMap(); }))
        << "and theirs";
    EXPECT_EQ(root(resident)["medals"].asInt(), theirMedals + medals::rankChange(theirMedals, kMedals, true));
    EXPECT_FALSE(callAs(keeper, "finalizeBattle",
                        listOf(ValueMap{{"battleId", battleId}, {"starRating", 5}, {"lunarStolen", 0}}))[1]
                     .asBool())
        << "a report too late changes nothing";
}

TEST_F(ResidentLife, TheyTalkNowAndThenInTheGlobalChatInItsLanguageAndOnTheirAlliancesBoards) {
    const std::int64_t keeper = addKeeper();
    const auto roomMessages = [&](const char* room) {
        return callAs(keeper, "getGlobalChatMessages", listOf(0, room))[1].list();
    };
    const ValueList german = roomMessages("de0");
    ASSERT_EQ(german.size(), 1U) << "an empty room gets a word at once";
    EXPECT_TRUE(isResident(german[0]["authorId"].asInt64()));
    EXPECT_FALSE(german[0]["authorName"].asText().empty());
    const std::string line = german[0]["content"].asText();
    EXPECT_NE(roomMessages("en0")[0]["content"].asText(), line) << "each room in its own language";
    EXPECT_EQ(roomMessages("de0").size(), 1U) << "not at every fetch";
    onServer([](server::Context& context) {
        context.db.run("UPDATE global_chat_messages SET created_at = created_at - 3600");
    });
    const ValueList later = roomMessages("de0");
    ASSERT_EQ(later.size(), 2U) << "but again after a while";
    EXPECT_NE(later[0]["content"].asText(), line) << "with something else to say";

    const std::int64_t allianceId = residentAlliances(keeper)[0]["id"].asInt64();
    ASSERT_TRUE(callAs(keeper, "joinAlliance", listOf(allianceId))[1]["success"].asBool());
    bool spoke = false;
    for (const Value& message : callAs(keeper, "getAllianceMessages", listOf(0))[1].list())
        spoke = spoke || (message["type"].asInt() == 1 && isResident(message["player_id"].asInt64()));
    EXPECT_TRUE(spoke) << "a resident member speaks on the board";
}

// A welcome is said to a newcomer: at the first look at the board after joining, and never again as one of the lines
// that come round while the player plays on.
TEST_F(ResidentLife, ANewMemberIsWelcomedOnceAndTheWelcomeNeverComesRoundWithTheirOtherLines) {
    constexpr char kWelcome[] = "Welcome aboard! Ask if you need anything.";
    const std::int64_t keeper = addKeeper();
    const std::int64_t allianceId = residentAlliances(keeper)[0]["id"].asInt64();
    ASSERT_TRUE(callAs(keeper, "joinAlliance", listOf(allianceId))[1]["success"].asBool());
    const auto theirLines = [&] {
        std::vector<std::string> lines;
        for (const Value& message : callAs(keeper, "getAllianceMessages", listOf(0))[1].list()) {
            if (message["type"].asInt() == 1 && isResident(message["player_id"].asInt64()))
                lines.push_back(message["content"].asText());
        }
        return lines;
    };
    EXPECT_THAT(theirLines(), testing::ElementsAre(kWelcome));

    // An hour and a half of play, with a look at the board every ten minutes.
    for (int look = 0; look < 9; ++look) {
        onServer([](server::Context& context) {
            context.db.run("UPDATE alliance_messages SET created_at = created_at - 601");
            context.db.run("UPDATE alliance_members SET since = since - 601");
        });
        theirLines();
    }
    const std::vector<std::string> lines = theirLines();
    EXPECT_EQ(std::ranges::count(lines, std::string(kWelcome)), 1) << "welcomed once";
    EXPECT_GE(lines.size(), 10U) << "and they go on talking";
}

/// Whether each line comes again only after all the others of a set of that size have been said since.
testing::AssertionResult comeRoundOnlyWhenAllAreSaid(const std::vector<std::string>& lines, std::size_t setSize) {
    for (std::size_t at = 0; at < lines.size(); ++at) {
        for (std::size_t before = at > setSize - 1 ? at - (setSize - 1) : 0; before < at; ++before)
            if (lines[before] == lines[at]) return testing::AssertionFailure() << lines[at] << " again at " << at;
    }
    return testing::AssertionSuccess();
}

// A place's lines come round only once the whole set has been said, so an hour of play never hears one twice; each
// place has an order of its own, so that two rooms or two boards do not echo each other.
TEST_F(ResidentLife, TheirLinesComeRoundOnlyOnceTheWholeSetHasBeenSaidInAnOrderOfEachPlacesOwn) {
    const std::int64_t keeper = addKeeper();
    const auto [roomLines, boardLines] = setSizes();
    const std::int64_t allianceId = residentAlliances(keeper)[0]["id"].asInt64();
    ASSERT_TRUE(callAs(keeper, "joinAlliance", listOf(allianceId))[1]["success"].asBool());
    // Two hours of play, with a look every ten minutes; the board's first line is the newcomer's welcome.
    for (int look = 0; look < 12; ++look) {
        room(keeper, "en0");
        room(keeper, "en1");
        board(keeper);
        tenMinutesPass();
    }
    const std::vector<std::string> en0 = room(keeper, "en0");
    const std::vector<std::string> saidOnTheBoard = board(keeper);
    const std::vector<std::string> boardsLines(saidOnTheBoard.begin() + 1, saidOnTheBoard.end());
    ASSERT_GE(en0.size(), 12U);
    ASSERT_GE(boardsLines.size(), 11U);
    EXPECT_GE(roomLines, 7U) << "an hour of looks every ten minutes hears seven lines in a room";
    EXPECT_GE(boardLines, 6U) << "and six on the board, after the welcome";
    EXPECT_TRUE(comeRoundOnlyWhenAllAreSaid(en0, roomLines));
    EXPECT_TRUE(comeRoundOnlyWhenAllAreSaid(boardsLines, boardLines));
    EXPECT_NE(en0, room(keeper, "en1")) << "two rooms of one language speak in orders of their own";
}

// What a place heard is what counts, whoever said it and whenever: lines said there by an older server, in an order
// of its own, and a restart in the middle of play bring no line back before the others have all been said.
TEST_F(ResidentLife, LinesSaidBeforeARestartOrByAnOlderServerInAnotherOrderComeAgainOnlyAfterAllTheOthers) {
    const std::int64_t keeper = addKeeper();
    const auto [roomLines, boardLines] = setSizes();
    const std::int64_t allianceId = residentAlliances(keeper)[0]["id"].asInt64();
    ASSERT_TRUE(callAs(keeper, "joinAlliance", listOf(allianceId))[1]["success"].asBool());
    board(keeper);  // the welcome
    // An older server said the first half of each list, in the file's order, each line by the next resident.
    onServer([&](server::Context& context) {
        const Value file = context.data.file("residents");
        const std::vector<std::int64_t> residents = server::residentIds(context);
        std::vector<std::int64_t> members;
        for (const std::int64_t member : server::allianceMemberIds(context, allianceId))
            if (server::isResident(context, member)) members.push_back(member);
        for (std::size_t line = 0; line < roomLines / 2; ++line) {
            context.db.run(
                "INSERT INTO global_chat_messages (room, type, author_id, content, created_at) VALUES (?, 1, ?, ?, ?)",
                "en0", residents[line % residents.size()], file["chat"]["en"][line],
                context.now - static_cast<std::int64_t>((roomLines / 2 - line) * 600));
        }
        for (std::size_t line = 0; line < boardLines / 2; ++line) {
            server::postAllianceMessage(
                context, allianceId, members[line % members.size()],
                {.type = server::kAllianceMessageChat, .content = file["allianceChat"]["en"][line].asText()});
        }
    });
    // Two hours of play, with a look every ten minutes and a restart of the server after the first hour.
    for (int look = 0; look < 12; ++look) {
        if (look == 6) {
            stopServer();
            startServer();
        }
        room(keeper, "en0");
        board(keeper);
        tenMinutesPass();
    }
    const std::vector<std::string> en0 = room(keeper, "en0");
    const std::vector<std::string> saidOnTheBoard = board(keeper);
    const std::vector<std::string> boardsLines(saidOnTheBoard.begin() + 1, saidOnTheBoard.end());
    ASSERT_GE(en0.size(), roomLines / 2 + 12);
    ASSERT_GE(boardsLines.size(), boardLines / 2 + 11);
    EXPECT_TRUE(comeRoundOnlyWhenAllAreSaid(en0, roomLines));
    EXPECT_TRUE(comeRoundOnlyWhenAllAreSaid(boardsLines, boardLines));
}

}  // namespace
}  // namespace driftkin
