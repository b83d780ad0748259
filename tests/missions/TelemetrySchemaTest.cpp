// The packed telemetry schema against the events that the game reports.

#include "managers/telemetry/StatEventVO.h"
#include "managers/telemetry/StatsManager.h"
#include "support/game/RulesTest.h"

namespace driftkin {
namespace {

/// One event as its reporters send it: every stat key, and the names that its "options" stat can take.
struct Reported {
    std::string event;
    // The order is free, but each key must stand here once: the comparison pairs keys and declared
    // stats one to one, so a duplicate fails.
    std::vector<std::string> keys;
    // Left empty for an event without such a stat; no key equals it then. If it is set, it must
    // repeat one of the keys, or the option names would never be sent.
    std::string optionKey = {};
    // Each name leads to one report of the event. Without any, the event is still reported once.
    std::vector<std::string> options = {};
};

// Says what was bought. The coin, cash, fuel and token events add it to their own keys, while
// dust_spend names a recipe instead.
const std::vector<std::string> kSpend = {"item_id", "item_quantity", "loot_id", "loot_quantity"};
const std::vector<std::string> kAlliance = {"allianceId", "memberCount", "playerLevel", "playerMedals"};
// The same without memberCount, for a rejected request and for the creation of an alliance.
const std::vector<std::string> kAllianceOnly = {"allianceId", "playerLevel", "playerMedals"};

// Takes the first list by value, so it can grow and be returned while the caller's list stays as
// it was. coin_spend, for example, joins 3, 4 and 3 keys into 10, and token_spend leaves out the
// third list and gets 7.
std::vector<std::string> join(std::vector<std::string> first, const std::vector<std::string>& second,
                              const std::vector<std::string>& third = {}) {
    first.insert(first.end(), second.begin(), second.end());
    first.insert(first.end(), third.begin(), third.end());
    return first;
}

// The table is built on the first call and kept until the program ends, so the reference stays
// valid. After the name and the keys, an entry may give the key of its options stat and the option
// names. An event that is reported anew needs an entry here to be checked: the test goes through
// this table, not through the schema, and does not notice an event that only the schema declares.
const std::vector<Reported>& reportedEvents() {
    static const std::vector<Reported> events = {
        {"load_step",
         {"step_name"},
         "step_name",
         {"initialization", "loading player data", "loading level data", "loading level assets", "starting gameplay",
          "complete"}},
        {"load_game_profile",
         {"coins_sbal", "cash_purchased_sbal", "cash_promo_sbal", "xp_sbal", "user_level", "energy_sbal", "fuel_sbal",
          "consecutive_login_days", "days_played", "sessions_played", "num_neighbors", "num_beasts",
          "leaderboard_ranking", "petvalue_sbal"}},
        {"session_quality", {"av_fps"}},
        {"pvpBattleProgress", {"numMatches", "numWins"}},
        {"xp_player_gain", {"xp_source", "xp_gain_amount", "xp_sbal", "planet_ID", "feature_id"}},
        {"coin_gain", {"coin_source", "coin_gain_amount", "coin_sbal", "planet_ID", "at_friends_map", "feature_id"}},
        {"coin_spend", join({"coin_spend_source", "coin_spend_amount", "coin_sbal"}, kSpend,
                            {"planet_ID", "in_battle", "feature_id"})},
        {"cash_gain", {"cash_source", "cash_gain_amount", "cash_sbal", "planet_ID", "feature_id"}},
        {"cash_spend", join({"cash_spend_source", "cash_spend_amount", "cash_pur_sbal", "cash_promo_sbal"}, kSpend,
                            {"sale_pct", "planet_ID", "in_battle", "feature_id"})},
        {"fuel_gain", {"fuel_source", "fuel_gain_amount", "fuel_sbal", "planet_ID", "at_friends_map", "feature_id"}},
        {"fuel_spend",
         join({"fuel_spend_source", "fuel_spend_amount", "fuel_sbal"}, kSpend, {"planet_ID", "feature_id"})},
        {"token_spend", join({"token_spend_source", "token_spend_amount", "token_sbal"}, kSpend)},
        {"dust_spend", {"dust_spend_source", "dust_spend_amount", "dust_sbal", "recipe_id", "recipe_quality"}},
        {"level_up_player",
         {"user_level", "days_prev_level", "coin_gain", "coin_sbal", "xp_gain_amount", "xp_sbal", "fuel_sbal",
          "habitat_earn_rate"}},
        {"tutorialComplete", {"tutorialId", "name"}},
        {"breedComplete",
         {"useCount", "monsterId", "parentOneMonsterId", "parentTwoMonsterId", "parentOneLevel", "parentTwoLevel"}},
        {"campaignPlanetProgress", {"funnel", "planetId"}, "funnel", {"unlocked", "completed"}},
        {"campaignBattleStart", {"battleId", "starRating"}},
        {"xp_monster_gain",
         {"xp_source", "monster_ID", "monster_level", "xp_monster_gain_amount", "xp_monster_sbal", "planet_ID",
          "feature_id"}},
        {"new_egg", {"funnel", "source", "monster"}, "funnel", {"keep", "sell"}},
        {"new_pet", {"funnel", "source", "monster"}, "funnel", {"keep", "sell"}},
        {"starterBeastPicked", {"monsterId"}},
        {"crystalize_pet", {"level", "monster"}},
        {"buildingUpgrade", {"building", "beast_points"}},
        {"commTowerRepaired", {}},
        {"recipe_crafted", {"recipeId", "rarityId"}},
        {"homeworld_expansion", {"expansion_number", "feeding_buildings_built", "user_level"}},
        {"promotion purchased", {"offerA", "offerB", "promotionId", "priceCents", "priceLocale", "usdPriceCents"}},
        {"allianceJoinRequest", kAlliance},
        {"allianceJoin", kAlliance},
        {"allianceJoinRequestRejected", kAllianceOnly},
        {"allianceCreate", kAllianceOnly},
        {"allianceChatMessage", kAlliance},
        {"allianceReplayShare", kAlliance},
        {"challengeWitness", {"allianceId"}},
        {"challengeReward", {"allianceId", "victory", "pointsEarned", "attackSuccessCount", "attackCount"}},
        {"giftGive", {"friendType", "receipientId"}, "friendType", {"gamecenter", "facebook", "alliance", "social"}},
        {"referring_rewarded", {"referred_player_id", "reward_player_level"}},
        {"referred_rewarded", {"referring_player_id", "reward_player_level"}},
        {"gameCenterAssociate", {}},
        {"achievement_unlocked", {"achievement_ID"}},
        {"rateApp", {"click"}, "click", {"rate", "feedback", "close"}},
    };
    return events;
}

using TelemetrySchema = test::RulesTest;

// A stat that the schema lacks or holds beyond these, an option name that it does not know, or a record too large
// for its row is reported as an error, and any error fails the test.
TEST_F(TelemetrySchema, DeclaresEveryReportedEventWithItsStats) {
    for (const Reported& reported : reportedEvents()) {
        SCOPED_TRACE(reported.event);
        const Ref<StatEventVO> declared = StatsManager::getEvent(reported.event);
        // An undeclared event ends the whole test, since there are no stats to go on with. A
        // mismatch of the stats below is only noted, and the loop goes on to the next event.
        ASSERT_TRUE(declared);
        std::vector<std::string> names;
        for (const Ref<StatVO>& stat : declared->stats) names.push_back(stat->name);
        // Fails both for a key that the schema lacks and for a declared stat that no reporter
        // sends.
        EXPECT_THAT(names, testing::UnorderedElementsAreArray(reported.keys));

        // The single empty name makes the loop below run once for an event without options. It is
        // never sent, because no key matches the empty option key.
        const std::vector<std::string> options =
            reported.options.empty() ? std::vector<std::string>{""} : reported.options;
        // Each option name gets a report of its own. rateApp is reported three times, with "rate",
        // "feedback" and "close", and commTowerRepaired once with no stats at all.
        for (const std::string& option : options) {
            StatsManager::Stats stats;
            for (const std::string& key : reported.keys) {
                // The stats that are not options get the number 1, whatever type they are declared
                // with, so the checks concern names, options and size and not real values.
                stats.emplace_back(key, key == reported.optionKey ? Value(option) : Value(1));
            }
            StatsManager::event(reported.event, stats);
        }
    }
}

}  // namespace
}  // namespace driftkin
