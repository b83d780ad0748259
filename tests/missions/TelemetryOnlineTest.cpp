// A telemetry record as the server receives it.

#include "game/Globals.h"
#include "managers/data/GlobalDataManager.h"
#include "managers/telemetry/AppTrackerManager.h"
#include "managers/telemetry/StatEventVO.h"
#include "managers/telemetry/StatsManager.h"
#include "platform/codec/Json.h"
#include "platform/services/Trackers.h"
#include "support/game/OnlineTest.h"

namespace driftkin {
namespace {

using testing::ElementsAre;

// Reports telemetry events and an attribution, then checks what the server's database holds. SetUp
// replaces the event schema with two small events before it starts the stats manager, and the
// event tests report against these. Each test reports first, calls settle, and only then reads
// through onServer, either directly or by way of received.
class TelemetryOnline : public test::OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        const auto sizes =
            declare(77, "sizes", {{"a", "boolean"}, {"b", "int tiny"}, {"c", "int small"}, {"d", "int med"}});
        // Seven values are ordered by the other of the two methods.
        const auto seven = declare(78, "seven",
                                   {{"a", "boolean"},
                                    {"b", "int tiny"},
                                    {"c", "int small"},
                                    {"d", "int med"},
                                    {"e", "boolean"},
                                    {"f", "int"},
                                    {"g", "int big"}});
        // The list has to be in place before init, which reads the schema from it.
        GlobalDataManager::setList<StatEventVO>("StatsManager.events", {sizes, seven});
        StatsManager::init();
    }

    static Ref<StatEventVO> declare(int id, const std::string& name,
                                    const std::vector<std::pair<std::string, std::string>>& stats) {
        auto event = make<StatEventVO>();
        event->id = id;
        event->name = name;
        for (const auto& [statName, type] : stats) {
            auto stat = make<StatVO>();
            stat->name = statName;
            stat->type = type;
            event->stats.push_back(stat);
        }
        return event;
    }

    /// The values and the flags of the records that the server has kept, oldest first.
    std::vector<std::pair<std::vector<std::string>, int>> received() {
        std::vector<std::pair<std::vector<std::string>, int>> records;
        // The function runs with the server's context and fills the list outside it by reference.
        onServer([&](server::Context& context) {
            for (const Value& row :
                 context.db.rows("SELECT content FROM reports WHERE kind = 'event' ORDER BY number")) {
                // The content of a report is a JSON list, of which the first entry is read.
                const Value record = json::parse(row["content"].asText())[0];
                std::vector<std::string> values;
                for (const Value& stat : record["stats"].list()) {
                    // Type and value are joined into one text, such as "int med=4", so a test can
                    // compare order, type and value at once.
                    values.push_back(stat["type"].asText() + "=" + stat["val"].asText());
                }
                records.emplace_back(values, record["flags"].asInt());
            }
        });
        return records;
    }
};

TEST_F(TelemetryOnline, ValuesTravelLargestFirstAndTheFlagOnlyFromTheStore) {
    Globals::s_ProfileId = Globals::kProfileStore;
    StatsManager::event("sizes", {{"a", true}, {"b", 2}, {"c", 3}, {"d", 4}});
    // Both events are reported before settle, yet their flags must differ, so the flag has to
    // follow the profile at the time of the report.
    Globals::s_ProfileId = Globals::kProfileInternal;
    StatsManager::event("sizes", {{"a", false}, {"b", 2}, {"c", 3}, {"d", 4}});
    settle();
    const auto records = received();
    ASSERT_EQ(records.size(), 2U);
    // boolean and int tiny come last and keep their declared order, a before b.
    EXPECT_THAT(records[0].first, ElementsAre("int med=4", "int small=3", "boolean=true", "int tiny=2"));
    EXPECT_EQ(records[0].second, 1);
    EXPECT_EQ(records[1].second, 0);
}

TEST_F(TelemetryOnline, SevenValuesAreOrderedBySelection) {
    // The boolean stats get the numbers 1 and 5, which have to arrive as they are; the numbers
    // also tell the two apart in the result.
    StatsManager::event("seven", {{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}, {"e", 5}, {"f", 6}, {"g", 7}});
    settle();
    const auto records = received();
    ASSERT_EQ(records.size(), 1U);
    // Selection swaps the largest remaining value to the front. From a b c d e f g it makes g b c
    // d e f a, then g f c d e b a, then g f d c e b a. The three smallest therefore end as e, b, a
    // and not in their declared order.
    EXPECT_THAT(records[0].first,
                ElementsAre("int big=7", "int=6", "int med=4", "int small=3", "boolean=5", "int tiny=2", "boolean=1"));
}

TEST_F(TelemetryOnline, AttributionWithoutACreativeIsKeptWithTheOtherThree) {
    // creative is left unset and must be stored as null, not as an empty text. The ad group has a
    // space in it, which must survive the way to the server.
    AppTrackerManager::onAttributionData({.network = "ads", .campaign = "spring", .adgroup = "night sky"});
    settle();
    Value row;
    onServer([&row](server::Context& context) {
        row = context.db.row("SELECT network, campaign, ad_group, creative FROM attributions");
    });
    EXPECT_EQ(row["network"], "ads");
    EXPECT_EQ(row["campaign"], "spring");
    EXPECT_EQ(row["ad_group"], "night sky");
    EXPECT_TRUE(row["creative"].isNull());
}

}  // namespace
}  // namespace driftkin
