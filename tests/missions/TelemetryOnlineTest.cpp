// A telemetry record as the server receives it.

#include "game/Globals.h"
#include "managers/data/GlobalDataManager.h"
#include "managers/telemetry/StatEventVO.h"
#include "managers/telemetry/StatsManager.h"
#include "platform/codec/Json.h"
#include "support/game/OnlineTest.h"

namespace driftkin {
namespace {

using testing::ElementsAre;

class TelemetryOnline : public test::OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        auto event = make<StatEventVO>();
        event->id = 77;
        event->name = "sizes";
        for (const auto& [name, type] : std::vector<std::pair<std::string, std::string>>{
                 {"a", "boolean"}, {"b", "int tiny"}, {"c", "int small"}, {"d", "int med"}}) {
            auto stat = make<StatVO>();
            stat->name = name;
            stat->type = type;
            event->stats.push_back(stat);
        }
        GlobalDataManager::setList<StatEventVO>("StatsManager.events", {event});
        StatsManager::init();
    }

    /// The values and the flags of the records that the server has kept, oldest first.
    std::vector<std::pair<std::vector<std::string>, int>> received() {
        std::vector<std::pair<std::vector<std::string>, int>> records;
        onServer([&](server::Context& context) {
            for (const Value& row :
                 context.db.rows("SELECT content FROM reports WHERE kind = 'event' ORDER BY number")) {
                const Value record = json::parse(row["content"].asText())[0];
                std::vector<std::string> values;
                for (const Value& stat : record["stats"].list()) {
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
    Globals::s_ProfileId = Globals::kProfileInternal;
    StatsManager::event("sizes", {{"a", false}, {"b", 2}, {"c", 3}, {"d", 4}});
    settle();
    const auto records = received();
    ASSERT_EQ(records.size(), 2U);
    EXPECT_THAT(records[0].first, ElementsAre("int med=4", "int small=3", "boolean=true", "int tiny=2"));
    EXPECT_EQ(records[0].second, 1);
    EXPECT_EQ(records[1].second, 0);
}

}  // namespace
}  // namespace driftkin
