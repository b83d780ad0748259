/*
 * Builds small loot tables, draws from them many times and compares the share of each outcome with
 * the expected odds. Entries carry either a fixed chance in percent or a rarity that shares out
 * what the fixed chances leave. Settings parsed from XML then decide how many picks multiRoll
 * makes, or that it tries each entry separately.
 */
#include "utils/RollTable.h"

#include "platform/codec/XmlNode.h"
#include "utils/RollDataVO.h"

#include <gmock/gmock.h>

namespace driftkin {
namespace {

using testing::DoubleNear;
using testing::ElementsAre;
using testing::Pair;

using Shares = std::map<int, double>;

RollTable tableOf(const std::vector<RollElemVO>& elems) {
    RollTable table;
    for (const RollElemVO& elem : elems) table.addElem(elem.index, elem.rarity, elem.chance);
    return table;
}

/// How often each outcome occurs.
Shares sample(const Callback<int()>& draw) {
    constexpr int kDraws = 20000;
    Shares shares;
    for (int i = 0; i < kDraws; ++i) shares[draw()] += 1.0 / kDraws;
    return shares;
}

// At 20000 draws the standard deviation of a share is at most about 0.0035, so this tolerance is
// more than four of them. Random failures stay rare while a wrong rule still shows.
auto share(int outcome, double expected) {
    return Pair(outcome, DoubleNear(expected, 0.015));
}

Ref<RollDataVO> rollData(const std::string& children) {
    return RollTable::parseRollData(XmlNode::parse("<loot>" + children + "</loot>"));
}

// The table has a single entry, so the size of a result is purely the number of picks made.
Shares sampleCounts(const std::string& children, RollOptions options = {}) {
    RollTable table = tableOf({{1, 1, 0}});
    const auto data = rollData(children);
    return sample([&] { return static_cast<int>(table.multiRoll(*data, options).size()); });
}

TEST(RollTable, BuildingSharesTheRemainderAndSortsBySelection) {
    struct Built {
        int index;
        double chance, threshold;
    };
    // Entries are index, rarity and chance. In the first case rarities 0.5, 2.9 and 4 count as 1,
    // 2 and 4, and the weights 1, 1/2 and 1/4 split 100 as 4:2:1. In the second, the fixed 30
    // overrides the rarity and leaves 70 to split 3:1. In the third, the sum is only 70, so the
    // likeliest entry spans 0 to 0.6; of equal chances, the one added later comes first.
    const std::vector<std::pair<std::vector<RollElemVO>, std::vector<Built>>> cases{
        {{{1, 0.5, 0}, {2, 2.9, 0}, {3, 4, 0}}, {{1, 400 / 7., 0}, {2, 200 / 7., 4 / 7.}, {3, 100 / 7., 6 / 7.}}},
        {{{1, 1, 30}, {2, 1, 0}, {3, 3, 0}}, {{2, 52.5, 0}, {1, 30, 0.525}, {3, 17.5, 0.825}}},
        {{{1, 0, 10}, {2, 0, 20}, {3, 0, 10}, {4, 0, 30}}, {{4, 30, 0}, {2, 20, 0.6}, {3, 10, 0.8}, {1, 10, 0.9}}},
    };
    for (const auto& [elems, expected] : cases) {
        RollTable table = tableOf(elems);
        table.buildTable();
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const RollElemVO elem = table.getTable().at(i);
            EXPECT_EQ(elem.index, expected[i].index);
            EXPECT_NEAR(elem.chance, expected[i].chance, 1e-9);
            EXPECT_NEAR(table.getIndexChanceThresh(elem.index), expected[i].threshold, 1e-9);
        }
    }
}

TEST(RollTable, ManyDifferentRaritiesStillShareTheWhole) {
    RollTable table;
    for (int i = 0; i < 400; ++i) table.addElem(i, 1001 + 2 * i);
    table.buildTable();

    double sum = 0;
    for (const RollElemVO& elem : table.getTable()) sum += elem.chance;
    EXPECT_NEAR(sum, 100, 1e-9);
    // Shares are inverse to rarity, so the first entry, of rarity 1001, outweighs the last, of
    // rarity 1799, by 1799 / 1001.
    EXPECT_NEAR(table.getTable().front().chance / table.getTable().back().chance, 1799 / 1001., 1e-9);
}

TEST(RollTable, TheLikeliestEntryTakesWhatIsLeft) {
    const auto rolls = [](RollTable table) { return sample([&] { return table.roll(); }); };

    // The chances add up to 150. The smaller ones keep their 40 and 50 percent, and the likeliest
    // gets the remaining 10.
    EXPECT_THAT(rolls(tableOf({{1, 0, 60}, {2, 0, 50}, {3, 0, 40}})),
                ElementsAre(share(1, 0.1), share(2, 0.5), share(3, 0.4)));
    EXPECT_THAT(rolls(tableOf({{1, 0, 10}, {2, 0, 20}})), ElementsAre(share(1, 0.1), share(2, 0.9)));
    // A fixed 100 leaves nothing to share, so the entry with only a rarity never comes up. An
    // empty table rolls 0.
    EXPECT_THAT(rolls(tableOf({{1, 1, 0}, {2, 0, 100}})), ElementsAre(share(2, 1)));
    EXPECT_THAT(rolls({}), ElementsAre(share(0, 1)));
}

TEST(RollTable, ARarityMultiplierFavoursTheRareEntries) {
    RollTable table = tableOf({{1, 0, 50}, {2, 0, 40}, {3, 0, 10}});
    // The rarer entries double to 20 and 80 percent, which leaves nothing for the likeliest. At 20
    // times, the rarest alone covers the whole range.
    EXPECT_THAT(sample([&] { return table.roll({.rarityMultiplier = 2}); }), ElementsAre(share(2, 0.8), share(3, 0.2)));
    EXPECT_THAT(sample([&] { return table.roll({.rarityMultiplier = 20}); }), ElementsAre(share(3, 1)));
}

TEST(RollTable, TheRollSettingsDecideHowManyPicksAreMade) {
    EXPECT_THAT(sampleCounts(""), ElementsAre(share(1, 1)));
    // The multiplier scales the range, not the drawn count: the top becomes 4.5 and acts as 4, and
    // 1 to 4 are equally likely.
    EXPECT_THAT(sampleCounts("<max_spawn>3</max_spawn>", {.countMultiplier = 1.5}),
                ElementsAre(share(1, 0.25), share(2, 0.25), share(3, 0.25), share(4, 0.25)));
    // A second pick has a chance of 0.4 and a third 0.4 squared, so two picks come with 0.4 * 0.84
    // = 0.336 and three with 0.4 * 0.16 = 0.064.
    EXPECT_THAT(sampleCounts("<roll_type>taper</roll_type><max_spawn>3</max_spawn><roll_values>40</roll_values>"),
                ElementsAre(share(1, 0.6), share(2, 0.336), share(3, 0.064)));
    // The values are the chances of successive picks: the first is certain and the second comes
    // one time in four.
    EXPECT_THAT(
        sampleCounts("<roll_type>explicit</roll_type><min_spawn>0</min_spawn><roll_values>1 0.25</roll_values>"),
        ElementsAre(share(1, 0.75), share(2, 0.25)));
}

TEST(RollTable, AnAdditiveRollTriesEachEntryInTheOrderAdded) {
    RollTable table = tableOf({{5, 0, 100}, {6, 1, 0}, {7, 0, 200}, {8, 0, 0}});
    // Entry 6 gets no share, as the fixed chances already exceed 100. It still counts as having a
    // chance below because it has a rarity, unlike 8, which has neither, and 9, which was never
    // added.
    EXPECT_THAT(table.multiRoll(*rollData("<roll_type>additive</roll_type>")), ElementsAre(5, 7));
    EXPECT_TRUE(table.hasIndexChance(6));
    EXPECT_FALSE(table.hasIndexChance(8));
    EXPECT_FALSE(table.hasIndexChance(9));
}

}  // namespace
}  // namespace driftkin
