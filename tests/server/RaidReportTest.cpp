// Raids as a hostile client could report them: spoken over the wire without the game's help, against the real server
// on the packed game data.

#include <cstdlib>
#include <limits>
#include <map>
#include <set>

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "platform/core/Clock.h"
#include "platform/core/Numbers.h"
#include "server/ServerClient.h"
#include "server/residents/PartyPower.h"
#include "wire/Medals.h"
#include "wire/RaidTime.h"

namespace driftkin::server {
namespace {

/// Past the time in which a player who was heard from counts as playing.
constexpr std::int64_t kAwhileMillis = 10 * 60 * 1000;
constexpr int kHomeLevelId = 244;
constexpr int kHabitatTile = 101;
/// A species of the first rarity, whose beasts make 300 lunar an hour in a habitat.
constexpr int kCommonSpecies = 21;
constexpr int kAppointmentTypeFarm = 3;

/// What a player's stored homeworld holds here.
struct Homeworld {
    int level = 6;
    int medals = 1000;
    double lunar = 0;
    /// The upgrade of its one habitat; none when negative.
    int habitatUpgrade = -1;
    /// The alliance that the save names, whatever the player is in.
    int lastAllianceId = -1;
    /// How long ago the habitat's one beast began to fill it; none works there when negative.
    double habitatFilledSecondsAgo = -1;
    /// The habitat is being upgraded, which holds its beast's work where it stood.
    bool habitatUpgrading = false;
    /// A second habitat, being upgraded, whose beast had filled it this long when its work was held; none when
    /// negative.
    double upgradingHabitatFilledSeconds = -1;
    /// The share of the habitats' capacity that a raid left them at just now; none when negative.
    double habitatsLeftAt = -1;
};

class RaidReports : public Server {
protected:
    void SetUp() override {
        Clock::useVirtualTime(1'900'000'000'000);
        server = std::make_unique<GameServer>(
            ServerOptions{.dataDir = folder.path(), .appDir = std::filesystem::path(DRIFTKIN_BINARY_DIR) / "app"});
        port = server->port();
    }
    void TearDown() override {
        server.reset();
        Clock::useRealTime();
    }

    /// The one item of the reply to a batch of one call: a list of its header and its results.
    Value ask(const Login& login, const std::string& name, ValueList params = {}) {
        return batch(login, listOf(call(name, std::move(params))))[1][0];
    }

    /// A player with a stored homeworld and a party, as the game uploads one.
    Login player(const std::string& deviceId, const Homeworld& home) {
        const Login login = logIn(deviceId);
        const std::string root = std::to_string(login.playerId);
        ValueList entries{update(root, ValueMap{{"level", home.level},
                                                {"medals", home.medals},
                                                {"currency", home.lunar},
                                                {"party", listOf(0, -1, -1, -1, -1, -1)},
                                                {"planetId", kHomeLevelId},
                                                {"lastAllianceId", home.lastAllianceId},
                                                {"lastPlayTime", static_cast<double>(now())}})};
        if (home.habitatsLeftAt >= 0) {
            entries.push_back(update(root, ValueMap{{"habitatPercent", home.habitatsLeftAt},
                                                    {"habitatTimestamp", static_cast<int>(now())}}));
        }
        if (home.habitatUpgrade >= 0) {
            entries.push_back(update(root + "/tiles/t24", ValueMap{{"luid", 24}, {"tagId", kHabitatTile}}));
            entries.push_back(update(root + "/buildingTable/b24", ValueMap{{"level", kHomeLevelId},
                                                                           {"tileId", kHabitatTile},
                                                                           {"luid", 24},
                                                                           {"upgrade", home.habitatUpgrade}}));
        }
        if (home.habitatFilledSecondsAgo >= 0) {
            entries.push_back(update(root + "/pets/p0", ValueMap{{"index", 0}, {"tagId", kCommonSpecies}}));
            // A held job keeps, in place of its start, how long it had run.
            const double start = home.habitatUpgrading ? -home.habitatFilledSecondsAgo
                                                       : static_cast<double>(now()) - home.habitatFilledSecondsAgo;
            entries.push_back(update(root + "/buildingTable/b24/appointmentDatas/a0",
                                     ValueMap{{"type", kAppointmentTypeFarm},
                                              {"slot", 0},
                                              {"startTime", start},
                                              {"duration", 1e9},
                                              {"pauseCount", home.habitatUpgrading ? 1 : 0},
                                              {"petIndex", 0}}));
        }
        if (home.upgradingHabitatFilledSeconds >= 0) {
            entries.push_back(update(root + "/tiles/t25", ValueMap{{"luid", 25}, {"tagId", kHabitatTile}}));
            entries.push_back(
                update(root + "/buildingTable/b25",
                       ValueMap{{"level", kHomeLevelId}, {"tileId", kHabitatTile}, {"luid", 25}, {"upgrade", 0}}));
            entries.push_back(update(root + "/pets/p1", ValueMap{{"index", 1}, {"tagId", kCommonSpecies}}));
            entries.push_back(update(root + "/buildingTable/b25/appointmentDatas/a0",
                                     ValueMap{{"type", kAppointmentTypeFarm},
                                              {"slot", 0},
                                              {"startTime", -home.upgradingHabitatFilledSeconds},
                                              {"duration", 1e9},
                                              {"pauseCount", 1},
                                              {"petIndex", 1}}));
        }
        EXPECT_FALSE(batch(login, listOf(save(std::move(entries))))[1][0][0].has(kItemError));
        return login;
    }

    /// An attacker and a defender of these homeworlds who has not played for a while, and the attacker's raid on
    /// it, found by the search and registered.
    struct Raid {
        Login attacker;
        std::int64_t defenderId = 0;
        std::int64_t battleId = 0;
        Login defender;
    };
    Raid raidOn(const Homeworld& attacker, const Homeworld& defender) {
        const std::string name = std::to_string(++m_Players);
        const Login defenderLogin = player("defender-" + name, defender);
        Raid raid{.defenderId = defenderLogin.playerId, .defender = defenderLogin};
        Clock::advance(kAwhileMillis);
        raid.attacker = player("attacker-" + name, attacker);
        EXPECT_EQ(ask(raid.attacker, "getRandomPvpOpponent", listOf(0))[1].asInt64(), raid.defenderId);
        raid.battleId = initBattle(raid.attacker, raid.defenderId);
        EXPECT_GT(raid.battleId, 0);
        return raid;
    }

    std::int64_t initBattle(const Login& attacker, std::int64_t defenderId) {
        return ask(attacker, "initBattle",
                   listOf(ValueMap{{"attackerId", attacker.playerId}, {"defenderId", defenderId}}))[1]
            .asInt64();
    }

    /// A raid's report as the game makes it, whatever it took, all from the vaults.
    static ValueMap report(const Raid& raid, double lunarStolen, std::uint32_t stars = 7) {
        return {{"defenderId", raid.defenderId},
                {"battleId", raid.battleId},
                {"starRating", stars},
                {"lunarStolen", lunarStolen},
                {"lunarPercent", 1},
                {"shipStolen", lunarStolen},
                {"habitatPercent", 0}};
    }

    Value finalize(const Raid& raid, const ValueMap& report) {
        return ask(raid.attacker, "finalizeBattle", listOf(report));
    }

    Value storedHomeworld(std::int64_t playerId) {
        Value root;
        server->backend().with([&](Context& context) { root = context.saves.record(playerId); });
        return root;
    }

    /// The stars that settled the raid's battle, or -1 while it is not settled.
    int settledStars(const Raid& raid) {
        Value row;
        server->backend().with([&](Context& context) {
            row = context.db.row("SELECT finalized, star_rating FROM raid_battles WHERE id = ?", raid.battleId);
        });
        return row["finalized"].asBool() ? row["star_rating"].asInt() : -1;
    }

    static std::int64_t now() { return Clock::epochMillis() / 1000; }

    /// A raid's registration that names the raid by its mark.
    static Value registration(const Login& attacker, std::int64_t defenderId, const std::string& raid) {
        return call("initBattle",
                    listOf(ValueMap{{"attackerId", attacker.playerId}, {"defenderId", defenderId}, {"raid", raid}}));
    }

    /// An attacker of 1,000 medals whose phone registered a raid by its mark on the first of two defenders of as
    /// many medals; the search offers the second next.
    struct PhonesRaid {
        Login attacker;
        Login firstDefender;
        Login secondDefender;
        std::string raid = "phone@1900000600";
        std::int64_t battleId = 0;
    };
    PhonesRaid phonesRaidOnTheFirstOfTwo() {
        PhonesRaid phones{.firstDefender = player("first defender", {.medals = 1000, .lunar = 9000}),
                          .secondDefender = player("second defender", {.medals = 1000, .lunar = 9000})};
        Clock::advance(kAwhileMillis);
        phones.attacker = player("attacker", {.medals = 1000});
        EXPECT_EQ(ask(phones.attacker, "getRandomPvpOpponent", listOf(0))[1].asInt64(), phones.firstDefender.playerId);
        phones.battleId =
            batch(phones.attacker,
                  listOf(registration(phones.attacker, phones.firstDefender.playerId, phones.raid)))[1][0][1]
                .asInt64();
        return phones;
    }

private:
    int m_Players = 0;
};

// Raids at level 6 may take at most 1,150 (the cap). At the strength that favours the attacker most, they take 9.8 % of
// the storage (882 of 9,000, 98 of 1,000) and 37.5 % of what the habitats can hold (375 of a first habitat's 1,000).
TEST_F(RaidReports, AHaulIsHeldToTheGamesRuleOnTheDefendersStoredHomeworld) {
    struct Case {
        double lunar;
        int habitatUpgrade;
        double reported;
        bool taken;
    };
    int medals = 1000;
    for (const Case& c : {Case{9000, -1, 9000, false},
                          {9000, -1, 883, false},
                          {9000, -1, 882, true},
                          {1000, 0, 474, false},
                          {1000, 0, 473, true},
                          {9000, 0, 1151, false},
                          {9000, 0, 1150, true}}) {
        medals += 500;
        const Raid raid =
            raidOn({.medals = medals}, {.medals = medals, .lunar = c.lunar, .habitatUpgrade = c.habitatUpgrade});
        const Value reply = finalize(raid, report(raid, c.reported));
        const Value defender = storedHomeworld(raid.defenderId);
        if (c.taken) {
            EXPECT_TRUE(reply[1].asBool()) << c.reported;
            EXPECT_EQ(defender["currency"].asNumber(), c.lunar - c.reported);
        } else {
            EXPECT_TRUE(reply[0].has(kItemError)) << c.reported;
            EXPECT_EQ(defender["currency"].asNumber(), c.lunar) << c.reported;
            EXPECT_EQ(defender["medals"].asInt(), medals) << c.reported;
        }
    }
}

// The game takes a raid's lunar from the habitats first, and leaves them at what they held less what it took, as a
// share of the capacity of those whose beasts are at work. A full first habitat holds 1,000; one whose beast began to
// fill it 50 minutes before the raid's search, 10 minutes later holds at least 300. A habitat under upgrade keeps what
// it held when the upgrade began, and its capacity is not in the share's whole; a share that a raid before left is
// shared out among the working beasts, which go on filling the habitat from there.
TEST_F(RaidReports, TheHabitatsAreLeftWithWhatTheReportDidNotTakeFromThem) {
    struct Case {
        double filledSecondsAgo;
        double lunarStolen;
        double shipStolen;
        double habitatPercent;
        bool taken;
        bool upgrading = false;
        double upgradingHabitatFilledSeconds = -1;
        double leftAt = -1;
    };
    int medals = 1000;
    for (const Case& c : {Case{36000, 3, 0, 0, false},
                          {36000, 3, 0, 0.5, false},
                          {36000, 103, 100, 0, false},
                          {36000, 10, 0, 1, false},
                          {36000, 3, 0, 0.997, true},
                          {36000, 300, 0, 0.7, true},
                          {36000, 1100, 100, 0, true},
                          {3000, 3, 0, 0.2, false},
                          {3000, 3, 0, 0.297, true},
                          {3000, 300, 0, 0, true},
                          // The one habitat is under upgrade: none works, and the game reports no share.
                          {36000, 300, 0, 0, true, true},
                          {36000, 3, 0, 0, true, true},
                          {36000, 300, 0, 0.7, false, true},
                          {36000, 1100, 100, 0, true, true},
                          // A full habitat at work beside a full one under upgrade: 2,000 held, a whole of 1,000.
                          {36000, 300, 0, 1.7, true, false, 36000},
                          {36000, 300, 0, 1.71, false, false, 36000},
                          // Left at a half 10 minutes ago, 550 by now, beside 250 under upgrade: 800 held.
                          {36000, 1100, 300, 0, true, false, 3000, 0.5},
                          {36000, 300, 0, 0.5, true, false, 3000, 0.5},
                          {36000, 1100, 400, 0, false, false, 3000, 0.5},
                          {36000, 300, 0, 0.4, false, false, 3000, 0.5}}) {
        medals += 500;
        const Raid raid = raidOn({.medals = medals}, {.medals = medals,
                                                      .lunar = 9000,
                                                      .habitatUpgrade = 0,
                                                      .habitatFilledSecondsAgo = c.filledSecondsAgo,
                                                      .habitatUpgrading = c.upgrading,
                                                      .upgradingHabitatFilledSeconds = c.upgradingHabitatFilledSeconds,
                                                      .habitatsLeftAt = c.leftAt});
        const Value reply = finalize(
            raid, report(raid, c.lunarStolen).set("shipStolen", c.shipStolen).set("habitatPercent", c.habitatPercent));
        const Value defender = storedHomeworld(raid.defenderId);
        const std::string shown = fmt::format(
            "{} taken, {} from the vaults, left at {}, after {} s, upgrading {}, {} s upgrading, left at {}",
            c.lunarStolen, c.shipStolen, c.habitatPercent, c.filledSecondsAgo, c.upgrading,
            c.upgradingHabitatFilledSeconds, c.leftAt);
        if (c.taken) {
            EXPECT_TRUE(reply[1].asBool()) << shown;
            EXPECT_EQ(defender["habitatPercent"].asNumber(), c.habitatPercent) << shown;
            EXPECT_EQ(defender["currency"].asNumber(), 9000 - c.shipStolen) << shown;
        } else {
            EXPECT_TRUE(reply[0].has(kItemError)) << shown;
            if (c.leftAt < 0)
                EXPECT_TRUE(defender["habitatPercent"].isNull()) << shown;
            else
                EXPECT_EQ(defender["habitatPercent"].asNumber(), c.leftAt) << shown;
            EXPECT_EQ(defender["currency"].asNumber(), 9000) << shown;
        }
    }
}

TEST_F(RaidReports, OneViewMakesOneRaid) {
    const Raid first = raidOn({}, {.lunar = 9000});
    EXPECT_EQ(initBattle(first.attacker, first.defenderId), 0) << "a second raid on the same view";
    EXPECT_NE(ask(first.attacker, "getRandomPvpOpponent", listOf(1))[1].asInt64(), first.defenderId)
        << "nor on a view of the same defender found again while the first raid runs";
    EXPECT_EQ(initBattle(first.attacker, first.defenderId), 0);

    EXPECT_TRUE(finalize(first, report(first, 800))[1].asBool());
    EXPECT_EQ(initBattle(first.attacker, first.defenderId), 0) << "the view ended with its raid";
    EXPECT_EQ(storedHomeworld(first.defenderId)["currency"].asNumber(), 8200);
}

// A raid's report is held back past the longest raid, and meanwhile the player views the same homeworld again, on
// another device of the account: the late report settles the first raid and lets go of its own hold only, so the
// second view still makes its raid.
TEST_F(RaidReports, ALateReportLeavesTheHoldOfAViewMadeSinceItsRaidBegan) {
    const Raid first = raidOn({}, {.lunar = 9000});
    Clock::advance(301'000);
    // The homeworld raided last comes after the others within reach, so the screen goes through them to it.
    ValueList shown;
    for (int search = 0; search < 8; ++search) {
        ValueList params{0};
        if (!shown.empty()) params.push_back(shown);
        const std::int64_t found = ask(first.attacker, "getRandomPvpOpponent", params)[1].asInt64();
        if (found == first.defenderId) break;
        ask(first.attacker, "setFinishedViewTime", listOf(found));
        shown.push_back(found);
    }
    ASSERT_LT(shown.size(), 8U) << "the search came to the homeworld raided last";
    EXPECT_TRUE(finalize(first, report(first, 800))[1].asBool()) << "the late report settles the first raid";
    EXPECT_GT(initBattle(first.attacker, first.defenderId), 0) << "the view made since leads to its raid";
    EXPECT_EQ(initBattle(first.attacker, first.defenderId), 0) << "and to one raid only";
}

TEST_F(RaidReports, AReportWithAFigureThatNoBattleHasIsRefusedWhole) {
    const Raid raid = raidOn({}, {.lunar = 9000});
    const auto with = [&raid](const char* key, const Value& value) { return report(raid, 100).set(key, value); };
    for (const ValueMap& forged :
         {with("habitatPercent", kNaN), with("habitatPercent", 1.5), with("lunarPercent", kNaN),
          with("lunarStolen", kInfinity), with("lunarStolen", -100), with("lunarStolen", 10.5),
          with("lunarStolen", "lots"), with("shipStolen", 101), with("shipStolen", -kInfinity), with("starRating", 15),
          with("starRating", 8), with("starRating", 6), with("starRating", kNaN)}) {
        const Value reply = finalize(raid, forged);
        EXPECT_TRUE(reply[0].has(kItemError)) << json::stringify(forged);
        const Value defender = storedHomeworld(raid.defenderId);
        EXPECT_EQ(defender["currency"].asNumber(), 9000) << json::stringify(forged);
        EXPECT_EQ(defender["medals"].asInt(), 1000) << json::stringify(forged);
        EXPECT_TRUE(defender["habitatPercent"].isNull()) << json::stringify(forged);
    }
    // The battle is still to be reported, and a sound report of it counts.
    EXPECT_TRUE(finalize(raid, report(raid, 100, 3))[1].asBool());
    const Value defender = storedHomeworld(raid.defenderId);
    EXPECT_EQ(defender["currency"].asNumber(), 8900);
    EXPECT_EQ(defender["medals"].asInt(), 1000 - 18) << "two stars of a win worth 24";
}

// Both devices of a player may find one raid never finished, and each reports it lost, naming itself and the raid,
// with the report that a load gives (no record, no stars, no lunar): the loss is taken once, for the device that
// reported it first, whether the raid's battle is named, settled as a defence or unknown to the device. The same
// device's report again (a start after a kill) is answered as before; the other's is refused, and so is a loss of a
// battle whose results were reported.
TEST_F(RaidReports, ARaidsLossIsTakenOnceForTheDeviceThatReportedItFirst) {
    const auto lossOf = [](std::int64_t battleId, const char* device) {
        return ValueMap{{"defenderId", 0},
                        {"battleId", battleId},
                        {"starRating", 0},
                        {"lunarStolen", 0},
                        {"raid", fmt::format("raid-{}", battleId)},
                        {"device", device}};
    };
    struct Case {
        const char* first;
        bool defenceFirst;
        bool firstWon;
        bool namesTheBattle;
    };
    int medals = 1000;
    for (const Case& c : {Case{"a loss", false, false, true},
                          {"a loss of a battle that the device does not know", false, false, false},
                          {"a loss after the defence was settled", true, false, true},
                          {"a win", false, true, true},
                          {"a win after the defence was settled", true, true, true}}) {
        medals += 500;
        const Raid raid = raidOn({.medals = medals}, {.medals = medals, .lunar = 9000});
        if (c.defenceFirst) {
            Clock::advance(301'000);
            EXPECT_TRUE(
                ask(raid.defender, "finalizeBattle", listOf(ValueMap{{"battleId", raid.battleId}}))[1].asBool());
        }
        const std::int64_t named = c.namesTheBattle ? raid.battleId : 0;
        if (c.firstWon) {
            EXPECT_EQ(finalize(raid, report(raid, 100))[1].asBool(), !c.defenceFirst) << c.first;
        } else {
            EXPECT_TRUE(finalize(raid, lossOf(named, "phone"))[1].asBool()) << c.first;
            EXPECT_TRUE(finalize(raid, lossOf(named, "phone"))[1].asBool())
                << "the same device again after " << c.first;
        }
        EXPECT_FALSE(finalize(raid, lossOf(named, "tablet"))[1].asBool()) << "the other device after " << c.first;
        if (!c.firstWon && !c.defenceFirst && c.namesTheBattle) {
            EXPECT_FALSE(finalize(raid, report(raid, 100))[1].asBool()) << "a win after " << c.first;
            EXPECT_EQ(storedHomeworld(raid.defenderId)["currency"].asNumber(), 9000) << "settled as lost";
        }
    }
    // A raid whose report came too late to settle it, another raid on the defender having begun, was counted by the
    // attacker's game all the same, and so its loss is refused.
    const Raid late = raidOn({.medals = 500}, {.medals = 500, .lunar = 9000});
    Clock::advance(301'000);
    const Login other = player("another-attacker", {.medals = 500});
    // The late raider is as near in medals as its defender: the screen goes on until it offers the defender.
    ValueList shown;
    std::int64_t offered = 0;
    for (int search = 0; search < 3 && offered != late.defenderId; ++search) {
        offered = ask(other, "getRandomPvpOpponent", shown.empty() ? listOf(0) : listOf(0, shown))[1].asInt64();
        shown.push_back(offered);
    }
    EXPECT_EQ(offered, late.defenderId);
    EXPECT_GT(initBattle(other, late.defenderId), 0);
    EXPECT_FALSE(finalize(late, report(late, 100))[1].asBool()) << "the late report leaves the raid unsettled";
    EXPECT_FALSE(finalize(late, lossOf(late.battleId, "phone"))[1].asBool()) << "and a loss reported after it";
    // Marks are uids, not texts of any length, and a battle named is the caller's own.
    EXPECT_TRUE(finalize(late, lossOf(0, std::string(81, 'x').c_str()))[0].has(kItemError));
    EXPECT_TRUE(finalize(late, lossOf(0, ""))[0].has(kItemError));
    EXPECT_TRUE(ask(other, "finalizeBattle", listOf(lossOf(late.battleId, "phone")))[0].has(kItemError));
}

// A raid's results that come after another device of the player's counted the raid lost, named by its mark, with its
// battle or without: the raid counts once, as lost. The report is refused, the reply says why, so that the game that
// fought it takes back what the results brought, and the battle is settled as lost. A report that names no raid, from
// an older game, is answered as before; one that names a raid whose loss nobody counted is taken.
TEST_F(RaidReports, AWinReportedAfterItsRaidWasCountedLostIsRefusedAndSaysSo) {
    struct Case {
        const char* what;
        bool lossNamesTheBattle;
    };
    int medals = 1000;
    for (const Case& c :
         {Case{"a loss of the battle", true}, {"a loss of a battle that the device does not know", false}}) {
        medals += 500;
        const Raid raid = raidOn({.medals = medals}, {.medals = medals, .lunar = 9000});
        const std::string mark = fmt::format("phone@{}", raid.battleId);
        EXPECT_TRUE(finalize(raid, ValueMap{{"defenderId", 0},
                                            {"battleId", c.lossNamesTheBattle ? raid.battleId : 0},
                                            {"starRating", 0},
                                            {"lunarStolen", 0},
                                            {"raid", mark},
                                            {"device", "tablet"}})[1]
                        .asBool())
            << c.what;
        ValueMap win = report(raid, 100);
        win.set("raid", mark);
        const Value reply = finalize(raid, win);
        EXPECT_FALSE(reply[1].asBool()) << c.what;
        EXPECT_EQ(reply[2].asText(), raids::kCountedLost) << c.what;
        EXPECT_EQ(finalize(raid, win)[2].asText(), raids::kCountedLost) << "asked again, after " << c.what;
        const Value defender = storedHomeworld(raid.defenderId);
        EXPECT_EQ(defender["currency"].asNumber(), 9000) << "the defender keeps its lunar after " << c.what;
        EXPECT_GT(defender["medals"].asInt(), medals) << "and won the defence after " << c.what;
        const Value older = finalize(raid, report(raid, 100));
        EXPECT_FALSE(older[1].asBool()) << "an older game's report after " << c.what;
        EXPECT_TRUE(older[2].isNull()) << "an older game's report after " << c.what;
    }
    const Raid raid = raidOn({.medals = 5000}, {.medals = 5000, .lunar = 9000});
    ValueMap win = report(raid, 100);
    win.set("raid", "phone@1");
    const Value reply = finalize(raid, win);
    EXPECT_TRUE(reply[1].asBool()) << "no loss counted";
    EXPECT_TRUE(reply[2].isNull());
    EXPECT_EQ(storedHomeworld(raid.defenderId)["currency"].asNumber(), 8900);
}

// A raid won whose results come after its battle counted as a defence won (the defender's game settled it once the
// longest raid was over, or another raid on the defender began after that): the raid counts once, as that defence.
// The report is refused and says why, with what the defeat costs the attacker as the battle log shows it, so that the
// game that fought it takes back its results and takes that loss; asked again, it answers the same. The loss is then
// counted for the device that fought the raid: the other device, finding its mark, takes none. A report that names no
// raid, from an older game, is answered as before, and a lost raid's report finds nothing to take back.
TEST_F(RaidReports, AWinReportedAfterItsBattleCountedAsADefenceIsRefusedAndSaysSo) {
    struct Case {
        const char* what;
        bool anotherRaidBegan;
    };
    int medals = 1000;
    for (const Case& c : {Case{"the defender's settlement", false}, {"another raid on the defender", true}}) {
        medals += 500;
        const Raid raid = raidOn({.medals = medals}, {.medals = medals - 100, .lunar = 9000});
        const std::string mark = fmt::format("phone@{}", raid.battleId);
        Clock::advance(301'000);
        if (c.anotherRaidBegan) {
            const Login other = player(fmt::format("another-attacker-{}", medals), {.medals = medals});
            ValueList shown;
            for (int search = 0; search < 8; ++search) {
                ValueList params{0};
                if (!shown.empty()) params.push_back(shown);
                const std::int64_t found = ask(other, "getRandomPvpOpponent", params)[1].asInt64();
                if (found == raid.defenderId) break;
                ask(other, "setFinishedViewTime", listOf(found));
                shown.push_back(found);
            }
            EXPECT_GT(initBattle(other, raid.defenderId), 0) << "another raid on the defender";
        } else {
            EXPECT_TRUE(
                ask(raid.defender, "finalizeBattle", listOf(ValueMap{{"battleId", raid.battleId}}))[1].asBool());
        }
        const int defenderMedals = storedHomeworld(raid.defenderId)["medals"].asInt();
        const int lost = medals::battleDelta(medals, medals - 100, 0, true);
        ASSERT_LT(lost, 0);
        ValueMap win = report(raid, 100);
        win.set("raid", mark);
        for (const char* asked : {"", "asked again, "}) {
            const Value reply = finalize(raid, win);
            EXPECT_FALSE(reply[1].asBool()) << asked << c.what;
            EXPECT_EQ(reply[2].asText(), raids::kSettledAsDefence) << asked << c.what;
            EXPECT_EQ(reply[3].asInt(), lost) << asked << c.what;
        }
        const auto lossBy = [&mark](const char* device) {
            return ValueMap{{"defenderId", 0},  {"battleId", 0}, {"starRating", 0},
                            {"lunarStolen", 0}, {"raid", mark},  {"device", device}};
        };
        EXPECT_FALSE(finalize(raid, lossBy("tablet"))[1].asBool()) << "the other device's loss after " << c.what;
        EXPECT_TRUE(finalize(raid, lossBy("phone"))[1].asBool()) << "the raid's own device, after a kill";
        EXPECT_EQ(finalize(raid, win)[2].asText(), raids::kSettledAsDefence) << "still, after " << c.what;
        const Value older = finalize(raid, report(raid, 100));
        EXPECT_FALSE(older[1].asBool()) << "an older game's report after " << c.what;
        EXPECT_TRUE(older[2].isNull()) << "an older game's report after " << c.what;
        const Value defender = storedHomeworld(raid.defenderId);
        EXPECT_EQ(defender["currency"].asNumber(), 9000) << "the defender keeps its lunar after " << c.what;
        EXPECT_EQ(defender["medals"].asInt(), defenderMedals) << "and only the defence's medals after " << c.what;
    }
    const Raid lostRaid = raidOn({.medals = 5000}, {.medals = 5000, .lunar = 9000});
    Clock::advance(301'000);
    EXPECT_TRUE(
        ask(lostRaid.defender, "finalizeBattle", listOf(ValueMap{{"battleId", lostRaid.battleId}}))[1].asBool());
    ValueMap loss = report(lostRaid, 0, 0);
    loss.set("raid", fmt::format("phone@{}", lostRaid.battleId));
    const Value reply = finalize(lostRaid, loss);
    EXPECT_FALSE(reply[1].asBool()) << "a lost raid's report after the defence";
    EXPECT_TRUE(reply[2].isNull()) << "a lost raid's report after the defence";
}

// A raid's report that rides inside the upload of its results runs in the upload's own step. Taken, it stores both;
// the same upload again finds the report marked by its token and settles nothing twice. Refused, as the report of a
// raid that the defender's game settled as a defence first, it refuses the whole upload and says why, and what that
// refusal settles stands (the raid counted lost for the device that fought it, so the other device's loss of it is
// refused). The report of a raid that ended before its registration's answer names it by the mark that the
// registration gave, and a registration asked again by that mark is answered with its battle. The plain report of an
// older game still settles its raid.
TEST_F(RaidReports, AReportInsideTheUploadOfItsResultsRunsInTheSameStep) {
    const auto uploadWith = [](const Login& login, int medals, const ValueMap& report, const std::string& token) {
        ValueList entries{update(std::to_string(login.playerId), ValueMap{{"medals", medals}})};
        entries.form = ValueList::kArray;
        ValueList reportCall = listOf(kRaidReport, listOf(report), token);
        return call(kSave, listOf(0, 1003, entries, listOf(reportCall)));
    };
    const auto storedMedals = [this](const Raid& raid) {
        return storedHomeworld(raid.attacker.playerId)["medals"].asInt();
    };

    const Raid taken = raidOn({.medals = 1000}, {.medals = 1000, .lunar = 9000});
    ValueMap win = report(taken, 100);
    win.set("raid", fmt::format("phone@{}", taken.battleId));
    for (const char* asked : {"", "sent again, "}) {
        const Value reply = batch(taken.attacker, listOf(uploadWith(taken.attacker, 1020, win, "token-taken")))[1][0];
        EXPECT_FALSE(reply[0].has(kItemError)) << asked << "a report taken";
        EXPECT_EQ(storedMedals(taken), 1020) << asked << "the results stored";
        EXPECT_EQ(settledStars(taken), 7) << asked << "the raid settled by the report";
        EXPECT_EQ(storedHomeworld(taken.defenderId)["currency"].asNumber(), 9000 - 100) << asked << "taken once";
    }

    const Raid outrun = raidOn({.medals = 1500}, {.medals = 1400, .lunar = 9000});
    const std::string mark = fmt::format("phone@{}", outrun.battleId);
    Clock::advance(301'000);
    EXPECT_TRUE(ask(outrun.defender, "finalizeBattle", listOf(ValueMap{{"battleId", outrun.battleId}}))[1].asBool());
    ValueMap late = report(outrun, 100);
    late.set("raid", mark);
    const int lost = medals::battleDelta(1500, 1400, 0, true);
    for (const char* asked : {"", "sent again, "}) {
        const Value reply = batch(outrun.attacker, listOf(uploadWith(outrun.attacker, 1520, late, "token-late")))[1][0];
        EXPECT_EQ(reply[0][kItemError].asText(),
                  fmt::format("{}token-late {} {}", kReportRefused, raids::kSettledAsDefence, lost))
            << asked << "the upload refused with the report, and why";
        EXPECT_EQ(storedMedals(outrun), 1500) << asked << "none of the upload stored";
        EXPECT_EQ(storedHomeworld(outrun.defenderId)["currency"].asNumber(), 9000) << asked << "the defender's lunar";
    }
    const auto lossBy = [&mark](const char* device) {
        return ValueMap{{"defenderId", 0},  {"battleId", 0}, {"starRating", 0},
                        {"lunarStolen", 0}, {"raid", mark},  {"device", device}};
    };
    EXPECT_FALSE(finalize(outrun, lossBy("tablet"))[1].asBool()) << "the refusal's loss kept for the raid's device";
    EXPECT_TRUE(finalize(outrun, lossBy("phone"))[1].asBool()) << "whose start, after a kill, counts it so";

    const std::string early = "tablet@1";
    const Raid marked = [&] {
        const Login defender = player("defender-marked", {.medals = 2500, .lunar = 9000});
        Clock::advance(kAwhileMillis);
        const Login attacker = player("attacker-marked", {.medals = 2500});
        EXPECT_EQ(ask(attacker, "getRandomPvpOpponent", listOf(0))[1].asInt64(), defender.playerId);
        const ValueMap registration{
            {"attackerId", attacker.playerId}, {"defenderId", defender.playerId}, {"raid", early}};
        Raid raid{.attacker = attacker, .defenderId = defender.playerId, .defender = defender};
        raid.battleId = ask(attacker, "initBattle", listOf(registration))[1].asInt64();
        EXPECT_GT(raid.battleId, 0);
        EXPECT_EQ(ask(attacker, "initBattle", listOf(registration))[1].asInt64(), raid.battleId)
            << "a registration asked again by its mark is answered with its battle";
        return raid;
    }();
    ValueMap named = report(marked, 100);
    named.set("battleId", 0);
    named.set("raid", early);
    const Value reply = batch(marked.attacker, listOf(uploadWith(marked.attacker, 2520, named, "token-mark")))[1][0];
    EXPECT_FALSE(reply[0].has(kItemError)) << "a report that names its raid by its mark alone";
    EXPECT_EQ(settledStars(marked), 7) << "settles the battle that the mark was registered with";
    EXPECT_EQ(storedMedals(marked), 2520);

    // Results that the server cannot take (more lunar than the raid had at stake) count as the raid's loss, for the
    // device that fought it: the upload is refused with what the defeat costs, and the loss is what the refusal keeps.
    const Raid unfit = raidOn({.medals = 4000}, {.medals = 4000, .lunar = 9000});
    const std::string unfitMark = fmt::format("phone@{}", unfit.battleId);
    ValueMap tooMuch = report(unfit, 9000);
    tooMuch.set("raid", unfitMark);
    const int defeat = medals::battleDelta(4000, 4000, 0, true);
    for (const char* asked : {"", "sent again, "}) {
        const Value reply =
            batch(unfit.attacker, listOf(uploadWith(unfit.attacker, 4020, tooMuch, "token-unfit")))[1][0];
        EXPECT_EQ(reply[0][kItemError].asText(),
                  fmt::format("{}token-unfit {} {}", kReportRefused, raids::kReportCountsLost, defeat))
            << asked << "refused as the raid's loss, with what the defeat costs";
        EXPECT_EQ(storedMedals(unfit), 4000) << asked << "none of the upload stored";
        EXPECT_EQ(settledStars(unfit), 0) << asked << "the battle settled as lost";
        EXPECT_EQ(storedHomeworld(unfit.defenderId)["currency"].asNumber(), 9000) << asked << "the defender's lunar";
    }
    const auto unfitLossBy = [&unfitMark](const char* device) {
        return ValueMap{{"defenderId", 0},  {"battleId", 0},     {"starRating", 0},
                        {"lunarStolen", 0}, {"raid", unfitMark}, {"device", device}};
    };
    EXPECT_FALSE(finalize(unfit, unfitLossBy("tablet"))[1].asBool()) << "the loss kept for the raid's device";

    const Raid older = raidOn({.medals = 3000}, {.medals = 3000, .lunar = 9000});
    EXPECT_TRUE(finalize(older, report(older, 100))[1].asBool()) << "an older game's plain report";
    EXPECT_EQ(settledStars(older), 7);
}

// The defender's settlement of a raid that its attacker never reported rides inside the upload that holds the medals
// of the defence, and runs in the upload's own step: taken, it marks the battle settled and the upload stores the
// medals, which the server does not credit a second time; the same upload again finds its token marked. A settlement
// that settles nothing (the raid may still go on, or another device settled it first) refuses the whole upload and
// says so, and stores none of it. An older game's plain settlement still has the server credit the medals.
TEST_F(RaidReports, ADefenceSettledInsideTheUploadOfItsMedalsRunsInTheSameStep) {
    const auto uploadWith = [](const Raid& raid, int medals, const std::string& token) {
        ValueList entries{update(std::to_string(raid.defenderId), ValueMap{{"medals", medals}})};
        entries.form = ValueList::kArray;
        const ValueMap settlement{
            {"defenderId", raid.defenderId}, {"battleId", raid.battleId}, {"starRating", 0}, {"lunarStolen", 0}};
        ValueList settlementCall = listOf(kRaidReport, listOf(settlement), token);
        return call(kSave, listOf(0, 1003, entries, listOf(settlementCall)));
    };
    const auto refusal = [](const std::string& token) {
        return fmt::format("{}{} {}", kReportRefused, token, raids::kNoDefenceToSettle);
    };
    const int gain = medals::rankChange(1000, 1000, true);
    ASSERT_GT(gain, 0);

    const Raid raid = raidOn({.medals = 1000}, {.medals = 1000, .lunar = 9000});
    const Value early = batch(raid.defender, listOf(uploadWith(raid, 1000 + gain, "token-early")))[1][0];
    EXPECT_EQ(early[0][kItemError].asText(), refusal("token-early")) << "while the raid may still go on";
    EXPECT_EQ(storedHomeworld(raid.defenderId)["medals"].asInt(), 1000) << "none of the refused upload stored";
    EXPECT_EQ(settledStars(raid), -1);

    Clock::advance(301'000);
    for (const char* asked : {"", "sent again, "}) {
        const Value reply = batch(raid.defender, listOf(uploadWith(raid, 1000 + gain, "token-settle")))[1][0];
        EXPECT_FALSE(reply[0].has(kItemError)) << asked << "a settlement taken";
        EXPECT_EQ(settledStars(raid), 0) << asked << "the raid settled as a defence won";
        EXPECT_EQ(storedHomeworld(raid.defenderId)["medals"].asInt(), 1000 + gain) << asked << "the medals once";
    }
    const Value second = batch(raid.defender, listOf(uploadWith(raid, 1000 + 2 * gain, "token-other")))[1][0];
    EXPECT_EQ(second[0][kItemError].asText(), refusal("token-other")) << "the same defence settled on another device";
    EXPECT_EQ(storedHomeworld(raid.defenderId)["medals"].asInt(), 1000 + gain) << "none of that upload stored";
    EXPECT_FALSE(finalize(raid, report(raid, 100))[1].asBool()) << "the attacker's report after the defence";

    const Raid older = raidOn({.medals = 2000}, {.medals = 2000, .lunar = 9000});
    Clock::advance(301'000);
    const ValueMap plain{{"defenderId", older.defenderId}, {"battleId", older.battleId}};
    EXPECT_TRUE(ask(older.defender, "finalizeBattle", listOf(plain))[1].asBool()) << "an older game's plain settlement";
    EXPECT_EQ(settledStars(older), 0);
    EXPECT_EQ(storedHomeworld(older.defenderId)["medals"].asInt(), 2000 + medals::rankChange(2000, 2000, true))
        << "credited by the server";
}

// A raid's loss that rides inside the upload that charges its medals and clears its mark is taken in the step that
// stores the upload: taken, both stand, and the same upload again is answered by its token. The other device's loss of
// the same raid, and a loss of a raid whose results were reported, refuse the whole upload and say why, so that the
// other device stores nothing of its charge. An older game's plain report of the loss is answered as before.
TEST_F(RaidReports, ARaidsLossInsideTheUploadThatChargesItIsTakenInTheSameStep) {
    const auto lossOf = [](const std::string& mark, std::int64_t battleId, const char* device) {
        return ValueMap{{"defenderId", 0},  {"battleId", battleId}, {"starRating", 0},
                        {"lunarStolen", 0}, {"raid", mark},         {"device", device}};
    };
    const auto uploadWith = [](const Login& login, int medals, const ValueMap& loss, const std::string& token) {
        ValueList entries{
            update(std::to_string(login.playerId), ValueMap{{"medals", medals}, {"pvpBattleOpen", false}})};
        entries.form = ValueList::kArray;
        return call(kSave, listOf(0, 1003, entries, listOf(listOf(kRaidReport, listOf(loss), token))));
    };
    const auto losses = [this](const Raid& raid) {
        std::int64_t count = 0;
        server->backend().with([&](Context& context) {
            count = context.db.value("SELECT COUNT(*) FROM raid_losses WHERE attacker_id = ?", raid.attacker.playerId)
                        .asInt64();
        });
        return count;
    };

    const Raid lost = raidOn({.medals = 1000}, {.medals = 1000, .lunar = 9000});
    const std::string mark = fmt::format("phone@{}", lost.battleId);
    for (const char* asked : {"", "sent again, "}) {
        const Value reply = batch(
            lost.attacker, listOf(uploadWith(lost.attacker, 980, lossOf(mark, lost.battleId, "phone"), "loss")))[1][0];
        EXPECT_FALSE(reply[0].has(kItemError)) << asked << "the loss taken";
        EXPECT_EQ(storedHomeworld(lost.attacker.playerId)["medals"].asInt(), 980) << asked << "with its charge";
        EXPECT_EQ(settledStars(lost), 0) << asked << "the battle settled as lost";
        EXPECT_EQ(losses(lost), 1) << asked << "once";
    }
    const Value again = batch(
        lost.attacker, listOf(uploadWith(lost.attacker, 940, lossOf(mark, lost.battleId, "phone"), "again")))[1][0];
    EXPECT_EQ(again[0][kItemError].asText(), fmt::format("{}again {}", kReportRefused, raids::kCountedLost))
        << "the same device's loss in a later upload, under a token of its own, charges it again: refused as counted";
    EXPECT_EQ(storedHomeworld(lost.attacker.playerId)["medals"].asInt(), 980) << "the loss charged once";
    for (const std::int64_t named : {lost.battleId, std::int64_t{0}}) {
        const Value reply = batch(lost.attacker, listOf(uploadWith(lost.attacker, 960, lossOf(mark, named, "tablet"),
                                                                   fmt::format("tablet-{}", named))))[1][0];
        EXPECT_EQ(reply[0][kItemError].asText(),
                  fmt::format("{}tablet-{} {}", kReportRefused, named, raids::kCountedLost))
            << "the other device's loss refuses its upload, and says why";
        EXPECT_EQ(storedHomeworld(lost.attacker.playerId)["medals"].asInt(), 980) << "none of that upload stored";
    }

    const Raid won = raidOn({.medals = 1500}, {.medals = 1500, .lunar = 9000});
    const std::string wonMark = fmt::format("phone@{}", won.battleId);
    ValueMap win = report(won, 100);
    win.set("raid", wonMark);
    EXPECT_TRUE(finalize(won, win)[1].asBool());
    const int afterTheWin = storedHomeworld(won.attacker.playerId)["medals"].asInt();
    const Value refused = batch(
        won.attacker, listOf(uploadWith(won.attacker, afterTheWin - 20, lossOf(wonMark, 0, "tablet"), "late")))[1][0];
    EXPECT_EQ(refused[0][kItemError].asText(), fmt::format("{}late {}", kReportRefused, raids::kCountedByItsReport))
        << "a loss of a raid whose results were reported";
    EXPECT_EQ(storedHomeworld(won.attacker.playerId)["medals"].asInt(), afterTheWin) << "stores nothing";
    EXPECT_EQ(settledStars(won), 7) << "and the win stands";

    const Raid older = raidOn({.medals = 2000}, {.medals = 2000, .lunar = 9000});
    const std::string olderMark = fmt::format("phone@{}", older.battleId);
    EXPECT_TRUE(finalize(older, lossOf(olderMark, older.battleId, "phone"))[1].asBool()) << "a plain loss";
    EXPECT_TRUE(finalize(older, lossOf(olderMark, older.battleId, "phone"))[1].asBool()) << "asked again";
    const Value other = finalize(older, lossOf(olderMark, older.battleId, "tablet"));
    EXPECT_FALSE(other[1].asBool()) << "the other device's plain loss";
    EXPECT_EQ(other[2].asText(), raids::kCountedLost) << "says why after its answer";
    EXPECT_EQ(settledStars(older), 0);
}

// Results refused as a defeat (a defence settled first, or figures that the battle cannot have), from a game that says
// that it charges the defeat itself, count the loss for the raid's device without its charge: the first upload that
// charges it with the loss's report takes it, from either device, and the other device's is refused as counted. A
// plain report of the loss, which an older game sends on its own and charges on its answer, takes nothing of it. A
// game that reads defeats and charges the medals at risk (a start that found the raid's mark) is told the defeat and
// what it costs, and stores nothing, until it charges that defeat.
TEST_F(RaidReports, ADefeatThatARefusedReportCountsIsTakenForTheFirstUploadThatChargesIt) {
    const auto uploadWith = [](const Login& login, int medals, const ValueMap& report, const std::string& token) {
        ValueList entries{update(std::to_string(login.playerId), ValueMap{{"medals", medals}})};
        entries.form = ValueList::kArray;
        return call(kSave, listOf(0, 1003, entries, listOf(listOf(kRaidReport, listOf(report), token))));
    };
    struct Case {
        const char* what;
        bool asADefence;
        const char* first;
        const char* second;
    };
    int medals = 1000;
    for (const Case& c : {Case{"a defence, the raid's device first", true, "phone", "tablet"},
                          Case{"a defence, the other device first", true, "tablet", "phone"},
                          Case{"unfit results, the other device first", false, "tablet", "phone"}}) {
        medals += 500;
        const Raid raid = raidOn({.medals = medals}, {.medals = medals, .lunar = 9000});
        const std::string mark = fmt::format("phone@{}", raid.battleId);
        if (c.asADefence) {
            Clock::advance(301'000);
            EXPECT_TRUE(
                ask(raid.defender, "finalizeBattle", listOf(ValueMap{{"battleId", raid.battleId}}))[1].asBool());
        }
        ValueMap results = report(raid, c.asADefence ? 100 : 9000);
        results.set("raid", mark);
        results.set(raids::kChargesItsDefeat, true);
        const Value refused =
            batch(raid.attacker, listOf(uploadWith(raid.attacker, medals + 20, results, "results")))[1][0];
        EXPECT_TRUE(refused[0].has(kItemError)) << c.what << ": the results refused";
        const auto lossBy = [&mark](const char* device) {
            return ValueMap{{"defenderId", 0},  {"battleId", 0}, {"starRating", 0},
                            {"lunarStolen", 0}, {"raid", mark},  {"device", device}};
        };
        EXPECT_FALSE(finalize(raid, lossBy("tablet"))[1].asBool()) << c.what << ": a plain loss takes nothing";
        const int defeat = medals::battleDelta(medals, medals, 0, true);
        ValueMap reading = lossBy(c.first);
        reading.set(raids::kReadsDefeats, true);
        const Value told = batch(raid.attacker, listOf(uploadWith(raid.attacker, medals + defeat + 3, reading,
                                                                  std::string("reads-") + c.first)))[1][0];
        EXPECT_EQ(told[0][kItemError].asText(),
                  fmt::format("{}reads-{} {} {}", kReportRefused, c.first,
                              c.asADefence ? raids::kSettledAsDefence : raids::kReportCountsLost, defeat))
            << c.what << ": the loss by the medals at risk is told the defeat and its cost";
        EXPECT_EQ(storedHomeworld(raid.attacker.playerId)["medals"].asInt(), medals) << c.what << ": nothing stored";
        // The game that read it charges the defeat; an older game's charge is taken as it comes.
        ValueMap charging = lossBy(c.first);
        if (c.asADefence) {
            charging.set(raids::kReadsDefeats, true);
            charging.set(raids::kChargesItsDefeat, true);
        }
        const Value taken =
            batch(raid.attacker,
                  listOf(uploadWith(raid.attacker, medals + defeat, charging, std::string("loss-") + c.first)))[1][0];
        EXPECT_FALSE(taken[0].has(kItemError)) << c.what << ": the first charge taken";
        const Value second =
            batch(raid.attacker, listOf(uploadWith(raid.attacker, medals + 2 * defeat, lossBy(c.second),
                                                   std::string("loss-") + c.second)))[1][0];
        EXPECT_EQ(second[0][kItemError].asText(),
                  fmt::format("{}loss-{} {}", kReportRefused, c.second, raids::kCountedLost))
            << c.what << ": the second refused as counted";
        EXPECT_EQ(storedHomeworld(raid.attacker.playerId)["medals"].asInt(), medals + defeat)
            << c.what << ": the defeat charged once";
        EXPECT_EQ(settledStars(raid), 0) << c.what;
    }
}

// A raid's registration that the server answers without a battle keeps its mark, so that the report of that raid's
// loss, from a start after a kill during its battle, is refused as a raid without a battle and costs nothing; a raid
// whose registration never came is counted lost as before.
TEST_F(RaidReports, TheLossOfARaidWhoseRegistrationRegisteredNoBattleIsRefused) {
    const auto uploadWith = [](const Login& login, int medals, const ValueMap& loss, const std::string& token) {
        ValueList entries{update(std::to_string(login.playerId), ValueMap{{"medals", medals}})};
        entries.form = ValueList::kArray;
        return call(kSave, listOf(0, 1003, entries, listOf(listOf(kRaidReport, listOf(loss), token))));
    };
    const Login attacker = player("attacker-unheld", {.medals = 1000});
    const Login defender = player("defender-unheld", {.medals = 1000, .lunar = 9000});
    const auto lossOf = [](const std::string& mark) {
        return ValueMap{{"defenderId", 0},  {"battleId", 0}, {"starRating", 0},
                        {"lunarStolen", 0}, {"raid", mark},  {"device", "phone"}};
    };
    const ValueMap registration{
        {"attackerId", attacker.playerId}, {"defenderId", defender.playerId}, {"raid", "phone@1"}};
    EXPECT_EQ(ask(attacker, "initBattle", listOf(registration))[1].asInt64(), 0) << "the homeworld is not held";
    const Value refused = batch(attacker, listOf(uploadWith(attacker, 980, lossOf("phone@1"), "unheld")))[1][0];
    EXPECT_EQ(refused[0][kItemError].asText(), fmt::format("{}unheld {}", kReportRefused, raids::kNoBattle));
    EXPECT_EQ(storedHomeworld(attacker.playerId)["medals"].asInt(), 1000) << "nothing charged";
    const Value unseen = batch(attacker, listOf(uploadWith(attacker, 980, lossOf("phone@2"), "unseen")))[1][0];
    EXPECT_FALSE(unseen[0].has(kItemError)) << "a raid that the server never heard of counts lost, as before";

    // The server keeps the newest refusal of a few devices of the player's, however many registrations it refuses.
    ValueList refusals;
    for (int device = 0; device < 20; ++device) {
        refusals.push_back(call("initBattle", listOf(ValueMap{{"attackerId", attacker.playerId},
                                                              {"defenderId", defender.playerId},
                                                              {"raid", fmt::format("device{}@{}", device, device)}})));
    }
    batch(attacker, refusals);
    std::int64_t kept = 0;
    server->backend().with([&](Context& context) {
        kept =
            context.db.value("SELECT COUNT(*) FROM raid_refusals WHERE attacker_id = ?", attacker.playerId).asInt64();
    });
    EXPECT_EQ(kept, 4) << "a few rows";
    const auto newest = lossOf("device19@19");
    const Value refusedToo = batch(attacker, listOf(uploadWith(attacker, 960, newest, "newest")))[1][0];
    EXPECT_EQ(refusedToo[0][kItemError].asText(), fmt::format("{}newest {}", kReportRefused, raids::kNoBattle))
        << "the newest refusal kept";
}

// A raid registered by its mark is marked under way in the attacker's stored save in the same step, so that a game
// killed before its own upload of the mark reached the server still counts the raid lost at its next start: the
// server never holds a raid that no save marks. A save that holds the mark already keeps the risk that its game wrote;
// a registration asked again, a refused one and an older game's, which names no mark, leave the save alone, and a
// mark that names no device and time is refused.
TEST_F(RaidReports, ARaidRegisteredByItsMarkIsMarkedInTheAttackersSaveInTheSameStep) {
    const auto registration = [](const Login& attacker, std::int64_t defenderId, const std::string& raid) {
        ValueMap request{{"attackerId", attacker.playerId}, {"defenderId", defenderId}};
        if (!raid.empty()) request.set("raid", raid);
        return call("initBattle", listOf(request));
    };
    const auto markOf = [this](const Login& attacker) {
        const Value save = storedHomeworld(attacker.playerId);
        return fmt::format("{} {}@{} risk {} battle {}", save["pvpBattleOpen"].asBool() ? "open" : "closed",
                           save["pvpBattleDevice"].asText(), save["pvpBattleSts"].asInt64(),
                           save["pvpMedalRisk"].asInt(), save["pvpBattleId"].asInt64());
    };
    struct Attack {
        Login attacker;
        std::int64_t defenderId = 0;
    };
    const auto viewed = [this](int medals) {
        const std::string name = std::to_string(now());
        const Login defender = player("defender-" + name + std::to_string(medals), {.medals = medals, .lunar = 9000});
        Clock::advance(kAwhileMillis);
        const Login attacker = player("attacker-" + name + std::to_string(medals), {.medals = medals});
        EXPECT_EQ(ask(attacker, "getRandomPvpOpponent", listOf(0))[1].asInt64(), defender.playerId);
        return Attack{.attacker = attacker, .defenderId = defender.playerId};
    };

    // Each raid far from the others' medals, so that the search finds its own defender.
    const Attack unmarked = viewed(1000);
    const Value registered = batch(
        unmarked.attacker, listOf(registration(unmarked.attacker, unmarked.defenderId, "phone@1900000600")))[1][0];
    const std::int64_t battleId = registered[1].asInt64();
    ASSERT_GT(battleId, 0);
    const int risk = medals::rankChange(1000, 1000, false);
    EXPECT_EQ(markOf(unmarked.attacker), fmt::format("open phone@1900000600 risk {} battle {}", risk, battleId))
        << "the save lacked the mark: the server's own, with the defeat's medals";
    // The game has cleared the mark since (its results stored); its registration asked again changes nothing.
    batch(unmarked.attacker, listOf(save(ValueList{update(std::to_string(unmarked.attacker.playerId),
                                                          ValueMap{{"pvpBattleOpen", false}, {"pvpMedalRisk", 0}})})));
    const std::string cleared = markOf(unmarked.attacker);
    EXPECT_EQ(ask(unmarked.attacker, "initBattle",
                  listOf(ValueMap{{"attackerId", unmarked.attacker.playerId},
                                  {"defenderId", unmarked.defenderId},
                                  {"raid", "phone@1900000600"}}))[1]
                  .asInt64(),
              battleId);
    EXPECT_EQ(markOf(unmarked.attacker), cleared) << "a registration asked again";
    // Its device, killed before it reported the raid, counts it lost: taken, and the battle settled.
    EXPECT_TRUE(ask(unmarked.attacker, "finalizeBattle",
                    listOf(ValueMap{{"defenderId", 0},
                                    {"battleId", 0},
                                    {"starRating", 0},
                                    {"lunarStolen", 0},
                                    {"raid", "phone@1900000600"},
                                    {"device", "phone"}}))[1]
                    .asBool());

    const Attack marked = viewed(2000);
    const Value withItsUpload = batch(
        marked.attacker,
        listOf(save(ValueList{update(std::to_string(marked.attacker.playerId), ValueMap{{"pvpBattleOpen", true},
                                                                                        {"pvpBattleDevice", "tablet"},
                                                                                        {"pvpBattleSts", 1900000900},
                                                                                        {"pvpMedalRisk", -7},
                                                                                        {"pvpBattleId", -1}})}),
               registration(marked.attacker, marked.defenderId, "tablet@1900000900")));
    EXPECT_EQ(markOf(marked.attacker),
              fmt::format("open tablet@1900000900 risk -7 battle {}", withItsUpload[1][1][1].asInt64()))
        << "the game's own mark, and its risk, kept; the battle's id added";

    struct Refused {
        const char* what;
        std::string raid;
        bool held;
    };
    int medals = 2000;
    for (const Refused& c :
         {Refused{"a registration refused", "phone@1900001200", false},
          Refused{"an older game's registration", "", true}, Refused{"a mark with no time", "phone", true},
          Refused{"a mark whose time is no number", "phone@soon", true}}) {
        const Attack attack = viewed(medals += 1000);
        if (!c.held) Clock::advance(kAwhileMillis);
        const std::string before = markOf(attack.attacker);
        const Value answer =
            batch(attack.attacker, listOf(registration(attack.attacker, attack.defenderId, c.raid)))[1][0];
        EXPECT_EQ(markOf(attack.attacker), before) << c.what << ": the save left alone";
        if (c.raid.empty()) {
            EXPECT_GT(answer[1].asInt64(), 0) << c.what << " registers its battle as before";
        } else if (c.held) {
            EXPECT_TRUE(answer[0].has(kItemError)) << c.what << " is refused";
        } else {
            EXPECT_EQ(answer[1].asInt64(), 0) << c.what;
        }
    }
}

// The save marks one raid at a time. While it marks a raid of one device's that the server holds and nothing has
// counted yet (the device killed in its battle, say), the other device's raid is not registered, and the answer names
// the raid in its way; no upload clears that mark or writes another in its place unless it counts the raid in the same
// step. Once its loss is counted, the other device's raid registers, and a raid of the same device's takes the mark's
// place as it always did.
TEST_F(RaidReports, ARaidWhoseMarkTheSaveHoldsUncountedKeepsItUntilItCounts) {
    const std::string phonesRaid = "phone@1900000600";
    const auto registration = [](const Login& attacker, std::int64_t defenderId, const std::string& raid) {
        return call("initBattle",
                    listOf(ValueMap{{"attackerId", attacker.playerId}, {"defenderId", defenderId}, {"raid", raid}}));
    };
    const auto markOf = [this](const Login& attacker) {
        const Value save = storedHomeworld(attacker.playerId);
        return fmt::format("{} {}@{} risk {} battle {}", save["pvpBattleOpen"].asBool() ? "open" : "closed",
                           save["pvpBattleDevice"].asText(), save["pvpBattleSts"].asInt64(),
                           save["pvpMedalRisk"].asInt(), save["pvpBattleId"].asInt64());
    };
    const Login firstDefender = player("first defender", {.medals = 1000, .lunar = 9000});
    const Login secondDefender = player("second defender", {.medals = 1000, .lunar = 9000});
    Clock::advance(kAwhileMillis);
    const Login attacker = player("attacker", {.medals = 1000});
    const std::string root = std::to_string(attacker.playerId);
    EXPECT_EQ(ask(attacker, "getRandomPvpOpponent", listOf(0))[1].asInt64(), firstDefender.playerId);
    const std::int64_t phonesBattle =
        ask(attacker, "initBattle",
            listOf(ValueMap{
                {"attackerId", attacker.playerId}, {"defenderId", firstDefender.playerId}, {"raid", phonesRaid}}))[1]
            .asInt64();
    ASSERT_GT(phonesBattle, 0);
    const int risk = medals::rankChange(1000, 1000, false);
    const std::string phonesMark = fmt::format("open {} risk {} battle {}", phonesRaid, risk, phonesBattle);
    ASSERT_EQ(markOf(attacker), phonesMark);

    // The phone is killed in its battle; the tablet, which loaded the save before, raids the other defender.
    Clock::advance(60'000);
    EXPECT_EQ(ask(attacker, "getRandomPvpOpponent", listOf(0))[1].asInt64(), secondDefender.playerId);
    const std::string tabletsRaid = fmt::format("tablet@{}", now() / 1000);
    const Value refused =
        ask(attacker, "initBattle",
            listOf(ValueMap{
                {"attackerId", attacker.playerId}, {"defenderId", secondDefender.playerId}, {"raid", tabletsRaid}}));
    EXPECT_EQ(refused[1].asInt64(), 0) << "the tablet's raid is not registered";
    EXPECT_EQ(refused[2].asText(), raids::kAnotherRaidUncounted) << "and the answer says why";
    EXPECT_EQ(refused[3]["raid"].asText(), phonesRaid) << "naming the raid in its way";
    EXPECT_EQ(refused[3]["pvpBattleId"].asInt64(), phonesBattle);
    EXPECT_EQ(refused[3]["pvpMedalRisk"].asInt(), risk);
    EXPECT_EQ(refused[3]["pvpBattleSts"].asInt64(), 1900000600);
    EXPECT_EQ(markOf(attacker), phonesMark) << "the phone's raid still marked";

    // The tablet's uploads: its own mark, and its clearing after the battle, with nothing that counts the phone's.
    struct Upload {
        const char* what;
        ValueMap fields;
    };
    for (const Upload& c : {Upload{"the tablet's own mark", ValueMap{{"pvpBattleOpen", true},
                                                                     {"pvpBattleDevice", "tablet"},
                                                                     {"pvpBattleSts", now() / 1000},
                                                                     {"pvpBattleId", -1},
                                                                     {"pvpMedalRisk", -9},
                                                                     {"medals", 990}}},
                            Upload{"the mark cleared", ValueMap{{"pvpBattleOpen", false},
                                                                {"pvpBattleDevice", ""},
                                                                {"pvpBattleSts", 0},
                                                                {"pvpBattleId", 0},
                                                                {"pvpMedalRisk", 0},
                                                                {"medals", 995}}}}) {
        const Value answer = batch(attacker, listOf(save(ValueList{update(root, c.fields)})))[1][0];
        EXPECT_FALSE(answer[0].has(kItemError)) << c.what << " is stored";
        EXPECT_EQ(markOf(attacker), phonesMark) << c.what << " leaves the phone's raid marked";
        EXPECT_EQ(storedHomeworld(attacker.playerId)["medals"].asInt(), c.fields["medals"].asInt())
            << "and the rest of " << c.what << " stored";
    }

    // The tablet counts the phone's raid lost, in an upload that charges it; its own save marks the tablet's raid by
    // now, so the upload leaves the mark alone: the server clears it as it takes the loss.
    ValueList charged{update(root, ValueMap{{"medals", 995 + risk}})};
    charged.form = ValueList::kArray;
    const ValueMap loss{{"defenderId", 0},  {"battleId", phonesBattle}, {"starRating", 0},
                        {"lunarStolen", 0}, {"raid", phonesRaid},       {"device", "tablet"}};
    const Value counted = batch(
        attacker,
        listOf(call(kSave, listOf(0, 1003, charged, listOf(listOf(kRaidReport, listOf(loss), "phone's loss"))))))[1][0];
    EXPECT_FALSE(counted[0].has(kItemError)) << "the loss is taken";
    EXPECT_EQ(markOf(attacker), "closed @0 risk 0 battle 0") << "and the mark cleared in its step";
    EXPECT_EQ(storedHomeworld(attacker.playerId)["medals"].asInt(), 995 + risk);
    // The phone, back, sends its own mark of the raid again, not having heard that it counts: the mark stays cleared,
    // so that no start counts the raid lost twice.
    batch(attacker, listOf(save(ValueList{update(root, ValueMap{{"pvpBattleOpen", true},
                                                                {"pvpBattleDevice", "phone"},
                                                                {"pvpBattleSts", 1900000600},
                                                                {"pvpBattleId", phonesBattle},
                                                                {"pvpMedalRisk", risk}})})));
    EXPECT_EQ(markOf(attacker), "closed @0 risk 0 battle 0") << "a counted raid's mark written again";

    // Now the tablet's raid registers, and is marked.
    Clock::advance(1000);
    const std::string tabletsNextRaid = fmt::format("tablet@{}", now() / 1000);
    const std::int64_t tabletsBattle =
        batch(attacker, listOf(registration(attacker, secondDefender.playerId, tabletsNextRaid)))[1][0][1].asInt64();
    EXPECT_GT(tabletsBattle, 0) << "registered once the phone's raid counts";
    EXPECT_THAT(markOf(attacker), testing::StartsWith("open " + tabletsNextRaid)) << "and marked";
    // The same device's raid after it takes the mark's place, as before.
    const Login thirdDefender = player("third defender", {.medals = 1000, .lunar = 9000});
    Clock::advance(kAwhileMillis);
    EXPECT_EQ(ask(attacker, "getRandomPvpOpponent", listOf(0))[1].asInt64(), thirdDefender.playerId);
    const std::string tabletsThirdRaid = fmt::format("tablet@{}", now() / 1000);
    EXPECT_GT(
        batch(attacker, listOf(registration(attacker, thirdDefender.playerId, tabletsThirdRaid)))[1][0][1].asInt64(),
        0);
    EXPECT_THAT(markOf(attacker), testing::StartsWith("open " + tabletsThirdRaid));
}

// The registering device hears of the charge, but its first upload after that (which names the loss) is refused
// whole; before the next, the device counts another raid lost, which writes that raid into `pvpLostRaid`. The next
// upload holds both charges and names the later loss only: the earlier charge is not put on it again.
TEST_F(RaidReports, AChargeHeardWhoseNamingUploadWasRefusedIsNotChargedAgainBesideALaterLoss) {
    const PhonesRaid phones = phonesRaidOnTheFirstOfTwo();
    ASSERT_GT(phones.battleId, 0);
    const Login& attacker = phones.attacker;
    const Login& secondDefender = phones.secondDefender;
    const std::string root = std::to_string(attacker.playerId);
    const auto medals = [&] { return storedHomeworld(attacker.playerId)["medals"].asInt(); };
    const int risk = medals::rankChange(1000, 1000, false);
    Clock::advance((raids::kLongestRaidSeconds + 10) * 1000);
    ASSERT_EQ(ask(attacker, "getRandomPvpOpponent", listOf(0))[1].asInt64(), secondDefender.playerId);
    const std::string tabletsRaid = fmt::format("tablet@{}", now());
    const Value registered =
        batch(attacker, listOf(registration(attacker, secondDefender.playerId, tabletsRaid)))[1][0];
    ASSERT_EQ(registered[2].asText(), raids::kRaidInTheWayCountedLost);
    const std::int64_t tabletsBattle = registered[1].asInt64();
    ASSERT_EQ(medals(), 1000 + risk);
    const int tabletsRisk = storedHomeworld(attacker.playerId)["pvpMedalRisk"].asInt();
    ASSERT_LT(tabletsRisk, 0);
    // The tablet's raid then counts lost on the tablet (its defeat charged), the upload naming that loss only.
    ValueList charged{update(root, ValueMap{{"medals", 1000 + risk + tabletsRisk},
                                            {"pvpLostRaid", tabletsRaid},
                                            {"pvpLossDevice", "tablet"},
                                            {"pvpBattleOpen", false}})};
    charged.form = ValueList::kArray;
    const ValueMap loss{{"defenderId", 0},  {"battleId", tabletsBattle}, {"starRating", 0},
                        {"lunarStolen", 0}, {"raid", tabletsRaid},       {"device", "tablet"}};
    const Value answer =
        batch(attacker, listOf(call(kSave, listOf(0, 1003, charged,
                                                  listOf(listOf(kRaidReport, listOf(loss), "tablet's loss"))))))[1][0];
    EXPECT_FALSE(answer[0].has(kItemError)) << "the upload is stored";
    EXPECT_EQ(medals(), 1000 + risk + tabletsRisk) << "each raid's risk charged once";
}

// A raid in the way of a registration is over once it began longer ago than a raid lasts: its device never reported
// it, and nothing fights it any more. The registration counts it lost in its own step, charging its risk once in the
// stored save, and registers the new raid, whose answer names that loss and its charge. The registering device's upload
// that rode in the same batch, written before the answer, keeps the charge, as does every such upload until the device
// names the loss or loads the save; the other device's late report of the raid and its own loss of it are refused as
// counted lost.
TEST_F(RaidReports, ARaidInTheWayThatIsOverCountsLostInTheStepThatRegistersTheNextRaid) {
    const PhonesRaid phones = phonesRaidOnTheFirstOfTwo();
    ASSERT_GT(phones.battleId, 0);
    const std::string& phonesRaid = phones.raid;
    const Login& attacker = phones.attacker;
    const Login& secondDefender = phones.secondDefender;
    const std::string root = std::to_string(attacker.playerId);
    const auto medals = [&] { return storedHomeworld(attacker.playerId)["medals"].asInt(); };
    const std::int64_t phonesBattle = phones.battleId;
    const int risk = medals::rankChange(1000, 1000, false);

    // The phone is killed in its battle. A raid's time later the tablet raids the other defender; its upload in the
    // same batch carries medals that it changed before it heard the answer.
    Clock::advance((raids::kLongestRaidSeconds + 10) * 1000);
    ASSERT_EQ(ask(attacker, "getRandomPvpOpponent", listOf(0))[1].asInt64(), secondDefender.playerId);
    const std::string tabletsRaid = fmt::format("tablet@{}", now());
    const ValueMap tabletsMark{{"pvpBattleOpen", true}, {"pvpBattleDevice", "tablet"}, {"pvpBattleSts", now()},
                               {"pvpBattleId", -1},     {"pvpMedalRisk", -9},          {"medals", 1003}};
    const Value answers = batch(attacker, listOf(registration(attacker, secondDefender.playerId, tabletsRaid),
                                                 save(ValueList{update(root, tabletsMark)})))[1];
    const Value registered = answers[0];
    const std::int64_t tabletsBattle = registered[1].asInt64();
    EXPECT_GT(tabletsBattle, 0) << "the tablet's raid registers";
    EXPECT_EQ(registered[2].asText(), raids::kRaidInTheWayCountedLost) << "and the answer says what else counted";
    EXPECT_EQ(registered[3]["raid"].asText(), phonesRaid);
    EXPECT_EQ(registered[3]["medals"].asInt(), risk);
    EXPECT_FALSE(answers[1][0].has(kItemError)) << "the upload beside it is stored";
    EXPECT_EQ(medals(), 1003 + risk) << "with the phone's raid charged once, under what the tablet wrote";
    const Value stored = storedHomeworld(attacker.playerId);
    EXPECT_EQ(stored["pvpLostRaid"].asText(), phonesRaid) << "the save names the loss";
    EXPECT_EQ(stored["pvpBattleDevice"].asText(), "tablet") << "and marks the tablet's raid";
    EXPECT_EQ(stored["pvpBattleSts"].asInt64(), now());
    EXPECT_EQ(
        settledStars(Raid{.attacker = attacker, .defenderId = phones.firstDefender.playerId, .battleId = phonesBattle}),
        0)
        << "the phone's battle settled as lost";

    // The phone, back: its late report of the raid as won, and its own loss of it inside an upload that charges it.
    const Value late =
        ask(attacker, "finalizeBattle",
            listOf(ValueMap{{"battleId", phonesBattle}, {"starRating", 7}, {"lunarStolen", 0}, {"raid", phonesRaid}}));
    EXPECT_FALSE(late[1].asBool()) << "the late report is not taken";
    EXPECT_EQ(late[2].asText(), raids::kCountedLost);
    ValueList charged{update(root, ValueMap{{"medals", 1003 + 2 * risk}})};
    charged.form = ValueList::kArray;
    const ValueMap loss{{"defenderId", 0},  {"battleId", phonesBattle}, {"starRating", 0},
                        {"lunarStolen", 0}, {"raid", phonesRaid},       {"device", "phone"}};
    EXPECT_TRUE(
        batch(attacker, listOf(call(kSave, listOf(0, 1003, charged,
                                                  listOf(listOf(kRaidReport, listOf(loss), "phone's loss"))))))[1][0][0]
            .has(kItemError))
        << "the phone's loss is refused";
    EXPECT_EQ(medals(), 1003 + risk) << "and charges nothing";

    // The tablet's registration asked again, its answer lost, names the loss again; the tablet's uploads once it has
    // heard are stored as it writes them, and the registration no longer names the loss.
    EXPECT_EQ(batch(attacker, listOf(registration(attacker, secondDefender.playerId, tabletsRaid)))[1][0][2].asText(),
              raids::kRaidInTheWayCountedLost);
    // A load before then names the loss to the tablet, which may not have heard of it.
    const Value named = batch(attacker, listOf(call(kLoadMain, listOf(listOf(1002, 1003)))))[1][0][3];
    ASSERT_EQ(named.list().size(), 1U) << "the load names the loss counted for the tablet";
    EXPECT_EQ(named[0]["raid"].asText(), phonesRaid);
    EXPECT_EQ(named[0]["medals"].asInt(), risk);
    EXPECT_EQ(named[0]["why"].asText(), raids::kRaidInTheWayCountedLost);
    for (const ValueMap& heard :
         {ValueMap{{"medals", 1003 + risk + 5}, {"pvpLostRaid", phonesRaid}}, ValueMap{{"medals", 1003 + risk + 6}}}) {
        batch(attacker, listOf(save(ValueList{update(root, heard)})));
        EXPECT_EQ(medals(), heard["medals"].asInt()) << "after the tablet heard";
    }
    const Value again = batch(attacker, listOf(registration(attacker, secondDefender.playerId, tabletsRaid)))[1][0];
    EXPECT_EQ(again[1].asInt64(), tabletsBattle);
    EXPECT_TRUE(again[2].isNull()) << "heard, the loss is not named again";
    EXPECT_TRUE(batch(attacker, listOf(call(kLoadMain, listOf(listOf(1002, 1003)))))[1][0][3].isNull())
        << "nor by a load";
}

// A device registers its next raid while the stored save marks a raid of its own that nothing has counted: that
// raid's report, with its results, is still to be stored, and the new raid's mark takes its place. When the report
// comes, the raid counts by it and nothing more; when the device starts again first (its run ended without the
// report), the raid counts lost, its risk charged once, before the save is loaded; a reload in the run, whose game may
// still hold the report, leaves it.
TEST_F(RaidReports, ARaidWhoseMarkTheSameDevicesNextRaidTookCountsLostAtTheDevicesNextStart) {
    const auto registration = [](const Login& attacker, std::int64_t defenderId, const std::string& raid) {
        return call("initBattle",
                    listOf(ValueMap{{"attackerId", attacker.playerId}, {"defenderId", defenderId}, {"raid", raid}}));
    };
    struct Case {
        const char* what;
        bool reported;
    };
    int medals = 1000;
    for (const Case& c : {Case{"its report stored", true}, Case{"its run ended without the report", false}}) {
        medals += 1000;
        const Login firstDefender =
            player(fmt::format("first defender, {}", c.what), {.medals = medals, .lunar = 9000});
        const Login secondDefender =
            player(fmt::format("second defender, {}", c.what), {.medals = medals, .lunar = 9000});
        Clock::advance(kAwhileMillis);
        const Login attacker = player(fmt::format("attacker, {}", c.what), {.medals = medals});
        // The two defenders are alike, so which of them the search offers first depends on the time of the search.
        const std::int64_t firstOffered = ask(attacker, "getRandomPvpOpponent", listOf(0))[1].asInt64();
        ASSERT_TRUE(firstOffered == firstDefender.playerId || firstOffered == secondDefender.playerId) << c.what;
        const std::int64_t secondOffered =
            firstOffered == firstDefender.playerId ? secondDefender.playerId : firstDefender.playerId;
        const std::string firstRaid = fmt::format("phone@{}", now());
        const std::int64_t firstBattle =
            batch(attacker, listOf(registration(attacker, firstOffered, firstRaid)))[1][0][1].asInt64();
        ASSERT_GT(firstBattle, 0) << c.what;
        const int risk = storedHomeworld(attacker.playerId)["pvpMedalRisk"].asInt();
        ASSERT_LT(risk, 0);

        Clock::advance(60'000);
        ASSERT_EQ(ask(attacker, "getRandomPvpOpponent", listOf(0))[1].asInt64(), secondOffered) << c.what;
        const std::string secondRaid = fmt::format("phone@{}", now());
        EXPECT_GT(batch(attacker, listOf(registration(attacker, secondOffered, secondRaid)))[1][0][1].asInt64(), 0)
            << c.what << ": the next raid registers";
        EXPECT_EQ(storedHomeworld(attacker.playerId)["pvpBattleSts"].asInt64(), now()) << "and takes the mark";
        const Raid first{.attacker = attacker, .defenderId = firstOffered, .battleId = firstBattle};
        if (c.reported) {
            EXPECT_TRUE(finalize(first, ValueMap{{"defenderId", firstOffered},
                                                 {"battleId", firstBattle},
                                                 {"starRating", 7},
                                                 {"lunarStolen", 0},
                                                 {"raid", firstRaid}})[1]
                            .asBool())
                << c.what;
        }
        // A reload in the run, whose game may still hold the report, counts nothing of it.
        load(attacker);
        EXPECT_EQ(settledStars(first), c.reported ? 7 : -1) << c.what << ", reloaded";
        EXPECT_EQ(storedHomeworld(attacker.playerId)["medals"].asInt(), medals) << c.what << ", reloaded";
        // The start's answer names the loss that it counted, with its charge, and so does each load until the device
        // has stored an upload after one that named it; an older game reads the first two elements alone.
        for (int loads = 0; loads < 2; ++loads) {
            const Value answer = batch(attacker, listOf(call(kLoadMain, listOf(listOf(1002, 1003), true))))[1][0];
            EXPECT_EQ(settledStars(first), c.reported ? 7 : 0) << c.what;
            EXPECT_EQ(storedHomeworld(attacker.playerId)["medals"].asInt(), c.reported ? medals : medals + risk)
                << c.what << ", load " << loads;
            EXPECT_EQ(answer[2].asInt64(), attacker.playerId);
            if (c.reported) {
                EXPECT_TRUE(answer[3].isNull()) << c.what << ": no loss to name";
                continue;
            }
            ASSERT_EQ(answer[3].list().size(), 1U) << c.what << ", load " << loads;
            EXPECT_EQ(answer[3][0]["raid"].asText(), firstRaid);
            EXPECT_EQ(answer[3][0]["medals"].asInt(), risk);
            EXPECT_EQ(answer[3][0]["why"].asText(), raids::kLeftUnreported);
        }
        // An upload that does not say that the device heard of it leaves it named; one that says so, stored, does not.
        ValueList entries{update(std::to_string(attacker.playerId), ValueMap{{"level", 3}})};
        entries.form = ValueList::kArray;
        batch(attacker, listOf(call(kSave, listOf(0, 1003, entries))));
        const Value stillNamed = batch(attacker, listOf(call(kLoadMain, listOf(listOf(1002, 1003), true))))[1][0][3];
        EXPECT_EQ(stillNamed.isList() ? stillNamed.list().size() : 0U, c.reported ? 0U : 1U) << c.what;
        batch(attacker, listOf(call(kSave, listOf(0, 1003, entries, ValueList(), listOf(firstRaid)))));
        EXPECT_TRUE(batch(attacker, listOf(call(kLoadMain, listOf(listOf(1002, 1003), true))))[1][0][3].isNull())
            << c.what << ": heard, the loss is named no more";
    }
}

// The losses that the server counted for a device in steps of its own are named at its loads, a bounded number at a
// time, until an upload of that device says that it heard of them: a list of at most 100 of the raids' marks, each a
// text. An upload that names more, or anything else there, is refused whole; one of another account names none of
// this account's; an older game's upload of four parameters is stored and clears nothing.
TEST_F(RaidReports, TheLossesThatAnUploadSaysItHeardAreCheckedAndBounded) {
    constexpr int kUntold = 150;
    constexpr std::size_t kMostNamed = 100;
    const Login attacker = player("attacker", {.level = 3});
    const Login another = player("another account", {.level = 3});
    std::vector<std::string> raids;
    server->backend().with([&](Context& context) {
        const std::int64_t device =
            context.db.value("SELECT id FROM devices WHERE player_id = ?", attacker.playerId).asInt64();
        for (int n = 0; n < kUntold; ++n) {
            raids.push_back(fmt::format("phone@{}", 1'800'000'000 + n));
            context.db.run(
                "INSERT INTO raid_losses (attacker_id, raid, device, counted_at, charge, untold_to) "
                "VALUES (?, ?, ?, ?, ?, ?)",
                attacker.playerId, raids.back(), "phone", now(), -5, device);
        }
    });
    const auto named = [&] {
        const Value answer = batch(attacker, listOf(call(kLoadMain, listOf(listOf(1002, 1003)))))[1][0];
        std::vector<std::string> marks;
        if (answer[3].isList()) {
            for (const Value& loss : answer[3].list()) marks.push_back(loss["raid"].asText());
        }
        return marks;
    };
    const std::vector<std::string> first = named();
    ASSERT_EQ(first.size(), kMostNamed) << "a load names no more than an upload may say it heard";
    EXPECT_EQ(first.front(), raids.front()) << "the first counted first";

    const auto marks = [](std::size_t count, const std::string& mark) {
        ValueList list;
        for (std::size_t n = 0; n < count; ++n) list.emplace_back(mark);
        return Value(std::move(list));
    };
    struct Case {
        const char* what;
        Value heard;
        bool stored;
        /// Whose upload it is: the other account's names the raid of this one.
        bool byAnother = false;
        /// Four parameters, as an older game sends.
        bool older = false;
    };
    const std::vector<Case> cases{
        {"102 marks", marks(kMostNamed + 2, raids[0]), false},
        {"a mark beside a number", listOf(raids[0], 42), false},
        {"a mark of 81 characters", listOf(std::string(81, 'a')), false},
        {"a map", ValueMap{{"raid", raids[0]}}, false},
        {"a bare text", Value(raids[0]), false},
        {"another account's upload naming this account's raid", listOf(raids[0]), true, true},
        {"an older game's four parameters", Value(), true, false, true},
    };
    int level = 3;
    for (const Case& c : cases) {
        const Login& uploader = c.byAnother ? another : attacker;
        ValueList entries{update(std::to_string(uploader.playerId), ValueMap{{"level", level + 1}})};
        entries.form = ValueList::kArray;
        ValueList params = listOf(0, 1003, std::move(entries), ValueList());
        if (!c.older) params.push_back(c.heard);
        const Value reply = batch(uploader, listOf(call(kSave, std::move(params))))[1][0];
        EXPECT_EQ(!reply[0].has(kItemError), c.stored) << c.what;
        if (c.stored && !c.byAnother) ++level;
        EXPECT_EQ(storedHomeworld(attacker.playerId)["level"].asInt(), level) << c.what << ": the save's step whole";
        EXPECT_EQ(named(), first) << c.what << ": every loss still named";
    }

    // Heard in uploads of at most 100 each, of nothing else, the losses are named no more, those named next first.
    const auto sayHeard = [&](const std::vector<std::string>& raidsHeard) {
        ValueList entries;
        entries.form = ValueList::kArray;
        const Value reply =
            batch(attacker, listOf(call(kSave, listOf(0, 1003, std::move(entries), ValueList(),
                                                      ValueList(raidsHeard.begin(), raidsHeard.end())))))[1][0];
        EXPECT_FALSE(reply[0].has(kItemError));
    };
    sayHeard(first);
    const std::vector<std::string> rest = named();
    ASSERT_EQ(rest.size(), kUntold - kMostNamed);
    EXPECT_EQ(rest.front(), raids[kMostNamed]);
    sayHeard(rest);
    EXPECT_TRUE(named().empty());
}

// A loss that a device's own report counted is named at each load of that device, after the losses counted for it in
// steps of the server's own, until an upload of the device says that it heard of it: so for a loss inside the upload
// that charges it and for a defeat charged by its report, from a game that reads defeats, and not for an older game's
// plain loss. The load names at most 32 of them, those counted first.
TEST_F(RaidReports, ALossThatADevicesOwnReportCountedIsNamedAtItsLoadsUntilItSaysItHeardIt) {
    const Login attacker = player("attacker", {.medals = 1000});
    std::int64_t device = 0;
    server->backend().with([&](Context& context) {
        device = context.db.value("SELECT id FROM devices WHERE player_id = ?", attacker.playerId).asInt64();
    });
    const auto lossOf = [](const std::string& raid) {
        return ValueMap{{"defenderId", 0},  {"battleId", 0}, {"starRating", 0},
                        {"lunarStolen", 0}, {"raid", raid},  {"device", "phone"}};
    };
    const auto uploadWith = [this, &attacker](const ValueMap& loss, const std::string& token) {
        ValueList entries{update(std::to_string(attacker.playerId), ValueMap{{"level", 3}})};
        entries.form = ValueList::kArray;
        const Value reply = batch(
            attacker,
            listOf(call(kSave, listOf(0, 1003, entries, listOf(listOf(kRaidReport, listOf(loss), token))))))[1][0];
        EXPECT_FALSE(reply[0].has(kItemError)) << token;
    };
    const auto loadTheSave = [this, &attacker] {
        return batch(attacker, listOf(call(kLoadMain, listOf(listOf(1002, 1003), true))))[1][0];
    };
    const auto taken = [](const Value& answer) {
        std::vector<std::string> raids;
        if (answer[4].isList()) {
            for (const Value& raid : answer[4].list()) raids.push_back(raid.asText());
        }
        return raids;
    };

    ValueMap inItsUpload = lossOf("phone@1800000001");
    inItsUpload.set(raids::kReadsDefeats, true);
    uploadWith(inItsUpload, "its loss");
    EXPECT_TRUE(ask(attacker, "finalizeBattle", listOf(lossOf("phone@1800000002")))[1].asBool())
        << "an older game's loss";
    server->backend().with([&](Context& context) {
        context.db.run(
            "INSERT INTO raid_losses (attacker_id, raid, device, counted_at, charged) VALUES (?, ?, ?, ?, 0)",
            attacker.playerId, "phone@1800000003", "phone", now());
    });
    ValueMap defeat = lossOf("phone@1800000003");
    defeat.set(raids::kReadsDefeats, true);
    defeat.set(raids::kChargesItsDefeat, true);
    uploadWith(defeat, "its defeat");

    const std::vector<std::string> expected{"phone@1800000001", "phone@1800000003"};
    for (int loads = 0; loads < 2; ++loads) {
        const Value answer = loadTheSave();
        ASSERT_TRUE(answer[3].isList()) << "an empty list of losses untold stands before them";
        EXPECT_TRUE(answer[3].list().empty());
        EXPECT_EQ(taken(answer), expected) << "load " << loads;
    }
    ValueList entries;
    entries.form = ValueList::kArray;
    batch(attacker, listOf(call(kSave, listOf(0, 1003, entries, ValueList(), listOf("phone@1800000001")))));
    EXPECT_EQ(taken(loadTheSave()), std::vector<std::string>{"phone@1800000003"}) << "the one heard is named no more";
    batch(attacker, listOf(call(kSave, listOf(0, 1003, entries, ValueList(), listOf("phone@1800000003")))));
    const Value heard = loadTheSave();
    EXPECT_TRUE(heard[3].isNull() && heard[4].isNull()) << "nothing named once both are heard";

    server->backend().with([&](Context& context) {
        for (int n = 0; n < 40; ++n) {
            context.db.run(
                "INSERT INTO raid_losses (attacker_id, raid, device, counted_at, unconfirmed_to) VALUES (?, ?, ?, ?, "
                "?)",
                attacker.playerId, fmt::format("phone@{}", 1'810'000'000 + n), "phone", now(), device);
        }
    });
    const std::vector<std::string> bounded = taken(loadTheSave());
    ASSERT_EQ(bounded.size(), 32U);
    EXPECT_EQ(bounded.front(), "phone@1810000000") << "the first counted first";
}

// The other order: a raid's results went up first, naming the raid by its mark, and then a device whose save never got
// the battle's id counts the same raid lost, naming only the mark. The server ties the mark to the battle that its
// results settled, so the loss is refused (the raid counts once, as won) and the defender's loss stands. A win from an
// older game names no raid, and a loss of its mark is taken, as before.
TEST_F(RaidReports, ALossOfARaidWhoseResultsWereReportedIsRefusedByItsMarkAlone) {
    const auto lossOf = [](const std::string& mark, const char* device) {
        return ValueMap{{"defenderId", 0},  {"battleId", 0}, {"starRating", 0},
                        {"lunarStolen", 0}, {"raid", mark},  {"device", device}};
    };
    struct Case {
        const char* what;
        bool winNamesTheRaid;
        bool refused;
    };
    int medals = 1000;
    for (const Case& c : {Case{"a win that names its raid", true, true}, {"an older game's win", false, false}}) {
        medals += 500;
        const Raid raid = raidOn({.medals = medals}, {.medals = medals, .lunar = 9000});
        const std::string mark = fmt::format("phone@{}", raid.battleId);
        ValueMap win = report(raid, 100);
        if (c.winNamesTheRaid) win.set("raid", mark);
        EXPECT_TRUE(finalize(raid, win)[1].asBool()) << c.what;
        const Value defenderAfterTheWin = storedHomeworld(raid.defenderId);
        EXPECT_EQ(finalize(raid, lossOf(mark, "tablet"))[1].asBool(), !c.refused) << "a loss after " << c.what;
        EXPECT_EQ(finalize(raid, lossOf(mark, "tablet"))[1].asBool(), !c.refused) << "asked again, after " << c.what;
        EXPECT_EQ(finalize(raid, lossOf(mark, "phone"))[1].asBool(), false)
            << "the other device's loss, after " << c.what;
        EXPECT_TRUE(finalize(raid, lossOf(fmt::format("phone@{}", raid.battleId + 1000), "tablet"))[1].asBool())
            << "another raid's loss, after " << c.what;
        const Value defender = storedHomeworld(raid.defenderId);
        EXPECT_EQ(defender["currency"].asNumber(), 8900) << "the defender's loss stands after " << c.what;
        EXPECT_EQ(defender["medals"].asInt(), defenderAfterTheWin["medals"].asInt()) << c.what;
    }
}

TEST_F(RaidReports, TheSearchLeavesOutOnlyThoseThatItHasShownTheCaller) {
    const Login near = player("near", {.medals = 1000});
    const Login victim = player("victim", {.medals = 3000, .lunar = 9000});
    Clock::advance(kAwhileMillis);
    const Login attacker = player("attacker", {.medals = 1000});
    ValueList everyoneElse;
    for (std::int64_t id = 1; id < attacker.playerId; ++id) {
        if (id != victim.playerId) everyoneElse.push_back(id);
    }
    EXPECT_EQ(ask(attacker, "getRandomPvpOpponent", listOf(0, everyoneElse))[1].asInt64(), near.playerId)
        << "nobody was shown yet";

    // The raid screen's own course: its first search, then one that leaves out what it showed. The one offered at
    // the screen before waits behind the others within reach.
    ask(attacker, "setFinishedViewTime", listOf(near.playerId));
    const std::int64_t first = ask(attacker, "getRandomPvpOpponent", listOf(0))[1].asInt64();
    EXPECT_NE(first, near.playerId) << "offered at the screen before";
    ask(attacker, "setFinishedViewTime", listOf(first));
    const std::int64_t next = ask(attacker, "getRandomPvpOpponent", listOf(0, listOf(first)))[1].asInt64();
    EXPECT_NE(next, first);
    EXPECT_NE(next, victim.playerId) << "a resident is nearer in medals";
}

// The search offers only homeworlds within reach of the caller's medals, each in turn: all within one battle's most
// medals, or the nearest five when fewer are that near. The server's own players span 20 to 650 medals, and the one
// at 650 has many times the party of a player at 20.
TEST_F(RaidReports, TheSearchComesRoundOnlyToThoseWithinReachOfTheCallersMedals) {
    struct Case {
        int medals;
        std::set<std::string> offered;
    };
    const Case cases[] = {
        // eight from 0 to 40 away, all within one battle's medals; the next are 60 away
        {.medals = 20, .offered = {"wren", "pell", "juno", "signe", "edda", "ines", "tobin", "otis"}},
        // 40, 120, 160, 180 and 190 away; the next 220
        {.medals = 300, .offered = {"kasimir", "noor", "isolde", "corin", "bram"}},
    };
    std::map<std::int64_t, std::string> residents;
    std::size_t listed = 0;
    server->backend().with([&](Context& context) {
        for (const Value& row : context.db.rows("SELECT key, player_id FROM residents"))
            residents[row["player_id"].asInt64()] = row["key"].asText();
        listed = context.data.file("residents")["residents"].size();
    });
    ASSERT_EQ(residents.size(), listed) << "every resident that the content lists is made";
    int callers = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("a caller with {} medals", c.medals));
        const Login attacker = player(fmt::format("attacker-{}", ++callers), {.medals = c.medals});
        ValueList shown;
        std::set<std::string> offered;
        for (int search = 0; search < 12; ++search) {
            ValueList params{0};
            if (!shown.empty()) params.push_back(shown);
            const std::int64_t id = ask(attacker, "getRandomPvpOpponent", params)[1].asInt64();
            ASSERT_TRUE(residents.contains(id)) << "search " << search << " found " << id;
            offered.insert(residents[id]);
            shown.push_back(id);
            ask(attacker, "setFinishedViewTime", listOf(id));
        }
        EXPECT_EQ(offered, c.offered);
    }
}

// A player of the first hours, with a party of 450 to 1,100 power and up to 150 medals, alone or in either of the
// residents' alliances, searches ten times at one raid screen: the search offers a spread of homeworlds, none with a
// party far beyond the player's; at the next screen, after a raid, the one just raided comes after the others; and
// over the visits of the raid screen that follow, those within reach take turns.
// The last row lifts every resident a thousand medals above a player whose party is far weaker than any of theirs:
// the search then offers the nearest in medals, and those after them, rather than nobody.
TEST_F(RaidReports, APlayerOfTheFirstHoursMeetsAVariedPoolWithinReach) {
    struct Case {
        int medals;
        int beasts;  // common ones, in the party
        int level;   // of each
        const char* alliance;
        int lifted = 0;  // medals added to every resident's for this row
    };
    // The parties' power as the game shows it: 453 (three of level 4), 692 (four of level 6), 784 (four of level 8)
    // and 1,100 (five of level 10).
    const Case cases[] = {
        {0, 3, 4, ""},          {60, 4, 6, ""},          {150, 5, 10, ""},
        {20, 3, 4, "lanterns"}, {100, 4, 8, "lanterns"}, {150, 5, 10, "lanterns"},
        {20, 3, 4, "starwake"}, {100, 4, 8, "starwake"}, {150, 5, 10, "starwake"},
        {0, 1, 1, "", 1000},
    };
    std::map<std::int64_t, std::string> residents;
    std::map<std::string, std::int64_t> allianceOf;
    std::size_t listed = 0;
    server->backend().with([&](Context& context) {
        for (const Value& row : context.db.rows("SELECT key, player_id FROM residents"))
            residents[row["player_id"].asInt64()] = row["key"].asText();
        for (const Value& row : context.db.rows("SELECT key, alliance_id FROM resident_alliances"))
            allianceOf[row["key"].asText()] = row["alliance_id"].asInt64();
        listed = context.data.file("residents")["residents"].size();
    });
    ASSERT_EQ(residents.size(), listed) << "every resident that the content lists is made";
    std::map<std::int64_t, int> medalsOf;
    for (const auto& [id, key] : residents) medalsOf[id] = storedHomeworld(id)["medals"].asInt();
    const auto lift = [&](int by) {
        server->backend().with([&](Context& context) {
            for (const auto& [id, medals] : medalsOf)
                context.saves.setFields(id, {}, ValueMap{{"medals", medals + by}});
        });
    };
    int callers = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("a caller with {} medals, {} beasts of level {}, in '{}', the residents {} higher",
                                 c.medals, c.beasts, c.level, c.alliance, c.lifted));
        lift(c.lifted);
        const Login attacker = player(fmt::format("first-hours-{}", ++callers), {.level = 8, .medals = c.medals});
        const std::string root = std::to_string(attacker.playerId);
        ValueList party;
        ValueList entries;
        for (int slot = 0; slot < 6; ++slot) {
            if (slot >= c.beasts) {
                party.push_back(-1);
                continue;
            }
            entries.push_back(update(fmt::format("{}/pets/p{}", root, slot),
                                     ValueMap{{"index", slot}, {"tagId", kCommonSpecies}, {"level", c.level}}));
            party.push_back(slot);
        }
        entries.push_back(update(root, ValueMap{{"party", party}}));
        ASSERT_FALSE(batch(attacker, listOf(save(std::move(entries))))[1][0][0].has(kItemError));
        if (*c.alliance) {
            ASSERT_FALSE(ask(attacker, "joinAlliance", listOf(allianceOf.at(c.alliance)))[0].has(kItemError));
        }
        double power = 0;
        std::map<std::int64_t, double> powers;
        server->backend().with([&](Context& context) {
            power = partyPower(context, attacker.playerId);
            for (const auto& [id, key] : residents) powers[id] = partyPower(context, id);
        });
        // Those that the player could fight: outside its alliance, within one battle's medals or at most twice its
        // power. Ten searches show five of them at the least, or all when fewer. With none such, the search reaches
        // the nearest five in medals of those outside it.
        std::size_t fair = 0;
        std::size_t outside = 0;
        int nearest = std::numeric_limits<int>::max();
        for (const auto& [id, key] : residents) {
            bool ally = false;
            if (*c.alliance) {
                server->backend().with([&](Context& context) {
                    ally = context.db
                               .value("SELECT 1 FROM alliance_members WHERE player_id = ? AND alliance_id = ?", id,
                                      allianceOf.at(c.alliance))
                               .asBool();
                });
            }
            const int apart = std::abs(storedHomeworld(id)["medals"].asInt() - c.medals);
            if (!ally && (apart <= 48 || powers[id] <= 2 * power)) ++fair;
            if (!ally) ++outside;
            if (!ally) nearest = std::min(nearest, apart);
        }
        ValueList shown;
        std::set<std::int64_t> offered;
        double mostRatio = 0;
        for (int search = 0; search < 10; ++search) {
            ValueList params{0};
            if (!shown.empty()) params.push_back(shown);
            const std::int64_t id = ask(attacker, "getRandomPvpOpponent", params)[1].asInt64();
            ASSERT_TRUE(residents.contains(id)) << "search " << search << " found " << id;
            offered.insert(id);
            mostRatio = std::max(mostRatio, powers[id] / power);
            const int medalsApart = std::abs(storedHomeworld(id)["medals"].asInt() - c.medals);
            if (fair > 0) {
                EXPECT_TRUE(powers[id] <= 2 * power || medalsApart <= 48)
                    << residents[id] << ", " << medalsApart << " medals apart, has " << powers[id] << " power";
            } else if (search == 0) {
                EXPECT_EQ(medalsApart, nearest) << residents[id] << " is not the nearest in medals";
            }
            shown.push_back(id);
            ask(attacker, "setFinishedViewTime", listOf(id));
        }
        std::string names;
        for (std::int64_t id : offered) names += fmt::format(" {} ({:.0f})", residents[id], powers[id]);
        // The server rates a party by its beasts' power summed and multiplied by their number; the game shows the sum.
        std::printf(
            "medals %d, power %.0f (shown %.0f), alliance '%s': %zu of %zu within reach offered, largest ratio "
            "%.2f:%s\n",
            c.medals, power, power / c.beasts, c.alliance, offered.size(), fair, mostRatio, names.c_str());
        EXPECT_GE(offered.size(), std::min<std::size_t>(fair > 0 ? fair : outside, 5)) << names;

        // A new screen, a raid lost on the one it offers first, and the next screen offers another.
        const std::int64_t raided = ask(attacker, "getRandomPvpOpponent", listOf(0))[1].asInt64();
        const std::int64_t battleId = initBattle(attacker, raided);
        ASSERT_GT(battleId, 0);
        ASSERT_TRUE(ask(attacker, "finalizeBattle",
                        listOf(ValueMap{{"defenderId", raided},
                                        {"battleId", battleId},
                                        {"starRating", 0},
                                        {"lunarStolen", 0},
                                        {"shipStolen", 0},
                                        {"habitatPercent", 0}}))[1]
                        .asBool());
        const std::int64_t next = ask(attacker, "getRandomPvpOpponent", listOf(0))[1].asInt64();
        EXPECT_NE(next, raided) << "the one just raided, with " << offered.size() << " in reach";
        ask(attacker, "setFinishedViewTime", listOf(next));

        // The player's own course over an hour or so: fourteen visits of the raid screen a few minutes apart, one
        // search each, a raid at every third (won and lost in turn), otherwise leaving. Those within reach take
        // turns: nobody comes twice in a row, and nobody fills much more than a fair share of the visits.
        constexpr int kVisits = 14;
        std::map<std::int64_t, int> visitsOf;
        int inARow = 0;
        std::int64_t previous = next;
        std::string course;
        for (int visit = 0; visit < kVisits; ++visit) {
            Clock::advance(4 * 60 * 1000);
            const std::int64_t id = ask(attacker, "getRandomPvpOpponent", listOf(0))[1].asInt64();
            ASSERT_TRUE(residents.contains(id)) << "visit " << visit << " found " << id;
            ++visitsOf[id];
            if (id == previous) ++inARow;
            previous = id;
            course += " " + residents[id];
            if (visit % 3 != 2) {
                ask(attacker, "setFinishedViewTime", listOf(id));
                continue;
            }
            const std::int64_t battle = initBattle(attacker, id);
            ASSERT_GT(battle, 0) << "visit " << visit;
            const bool won = visit % 2 == 0;
            ASSERT_TRUE(ask(attacker, "finalizeBattle",
                            listOf(ValueMap{{"defenderId", id},
                                            {"battleId", battle},
                                            {"starRating", won ? 7 : 0},
                                            {"lunarStolen", 0},
                                            {"lunarPercent", 1},
                                            {"shipStolen", 0},
                                            {"habitatPercent", 0}}))[1]
                            .asBool())
                << "visit " << visit;
        }
        int most = 0;
        for (const auto& [id, times] : visitsOf) most = std::max(most, times);
        std::printf("  %d visits: %zu names, the most frequent %d times, %d in a row:%s\n", kVisits, visitsOf.size(),
                    most, inARow, course.c_str());
        if (fair >= 3) {
            EXPECT_EQ(inARow, 0) << course;
            EXPECT_LE(most, 4) << course;
        }
        // No longer playing by now, this player would be within reach of the next; a shield keeps it out.
        server->backend().with([&](Context& context) {
            context.saves.setFields(attacker.playerId, {}, ValueMap{{"shieldEndTime", context.now + 86400}});
        });
    }
    lift(0);
}

// Who is whose ally is the alliances' own record: the alliance that a save names, which its game writes, neither
// shields a player from another alliance nor opens a real ally to a raid.
TEST_F(RaidReports, AlliesAreThoseThatTheAlliancesRecordNotThoseThatASaveNames) {
    const Login founder = logIn("founder");
    const std::int64_t allianceId =
        ask(founder, "startAlliance", listOf("Dawn", "", 0, 0, 0, 0, 0))[1]["alliance_id"].asInt64();
    ASSERT_GT(allianceId, 0);
    const Login ally = player("ally", {.medals = 1000});
    ASSERT_TRUE(ask(ally, "joinAlliance", listOf(allianceId))[1]["success"].asBool());
    const Login pretender = player("pretender", {.medals = 1010, .lastAllianceId = static_cast<int>(allianceId)});
    Clock::advance(kAwhileMillis);
    const Login attacker = player("attacker", {.medals = 1000});
    ASSERT_TRUE(ask(attacker, "joinAlliance", listOf(allianceId))[1]["success"].asBool());

    EXPECT_EQ(ask(attacker, "getRandomPvpOpponent", listOf(0))[1].asInt64(), pretender.playerId)
        << "the ally, nearer in medals, is left out, and a save that names the alliance is no shield";
}

}  // namespace
}  // namespace driftkin::server
