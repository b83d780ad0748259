// Loot tables and the reward pipeline, on tables made here.

#include <gmock/gmock.h>

#include "engine/tags/LootTag.h"
#include "engine/tags/RewardTag.h"
#include "engine/vo/TimeLengthVO.h"
#include "game/player/Player.h"
#include "game/tracked/CrystalDataVO.h"
#include "game/tracked/TalismanDataVO.h"
#include "managers/beasts/SpawnInfoVO.h"
#include "managers/data/GlobalDataManager.h"
#include "managers/loot/LootManager.h"
#include "managers/loot/LootRewardVO.h"
#include "managers/loot/LootTableVO.h"
#include "managers/loot/UnclaimedRewardVO.h"
#include "utils/RollDataVO.h"

namespace driftkin {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Feeds small hand-made loot tables and item tags to LootManager and records what reaches the
// reward handlers. SetUp() stores the tags and tables as global data and then starts the manager,
// which has to come after them. A test registers handlers with listen(), grants a reward, a table
// or an item, and reads the fixture's logs to see who was asked, with what and from which source.
// Other tests skip the handlers and call the roll, the expansion or the lookups directly.
constexpr int kSureTable = 10;
constexpr int kNeverTable = 11;
constexpr int kCrystalTable = 12;
constexpr int kUnchangedCrystalTable = 13;
constexpr int kNoRollsTable = 14;
constexpr int kRuneId = 2010;
constexpr int kEggId = 3000;

Ref<RewardTag> gameVar(const std::string& name, int value) {
    const auto reward = make<RewardTag>();
    reward->m_Type = RewardTag::kRewardTypeGameVar;
    reward->m_GameVar = name;
    reward->m_Value = value;
    return reward;
}

Ref<RewardTag> tableReward(int tableId) {
    const auto reward = make<RewardTag>();
    reward->m_Type = RewardTag::kRewardTypeLootTable;
    reward->m_Id = tableId;
    return reward;
}

// Attack and defense start equal at a known value, so a test can tell a rolled strength from one
// that was left alone.
Ref<RewardTag> crystalReward(int value) {
    const auto reward = make<RewardTag>();
    reward->m_Type = RewardTag::kRewardTypeCrystal;
    reward->m_CrystalData = make<CrystalDataVO>();
    reward->m_CrystalData->setElementId(441);
    reward->m_CrystalData->setAttack(value);
    reward->m_CrystalData->setDefense(value);
    return reward;
}

// Builds a table whose only chance lies in lootChance and in the choice of row. The min and max
// arguments go to every row and bound the strength rolled for a crystal; -1 for both leaves the
// crystal as it is.
Ref<LootTableDozad> table(int id, int lootChance, std::vector<Ref<RewardTag>> rows, double min = 0, double max = 0,
                          int rolls = 1) {
    const auto record = make<LootTableDozad>();
    record->m_LootTableVO = make<LootTableVO>();
    record->m_LootTableVO->id = id;
    record->m_LootTableVO->m_LootChance = lootChance;
    record->m_LootTableVO->rollData = make<RollDataVO>();
    // The same number at both ends fixes the count of rolls, so passing 0 makes a table that is
    // never rolled.
    record->m_LootTableVO->rollData->min = rolls;
    record->m_LootTableVO->rollData->max = rolls;
    for (const Ref<RewardTag>& reward : rows) {
        const auto row = make<LootTableRowDozad>();
        row->m_RewardTag = reward;
        // The rows share 100 evenly: one row gets 100, four rows get 25 each. The cast keeps
        // fractions, and with no rows the loop body, and so the division, is never reached.
        row->m_Chance = 100.0 / static_cast<double>(rows.size());
        row->m_Rarity = 1;
        row->m_Min = min;
        row->m_Max = max;
        record->m_Rows.push_back(row);
    }
    return record;
}

// The game variable and the egg's element and rarity are the same on all tags, even where the kind
// has no use for them. What giveLoot() makes of a tag is therefore decided by its type and
// inventory type alone.
Ref<LootTag> lootTag(int id, const std::string& type, const std::string& invenType = {}) {
    const auto tag = make<LootTag>();
    tag->id = id;
    tag->type = type;
    tag->invenType = invenType;
    tag->gameVar = "fuel";
    tag->eggElementId = 441;
    tag->eggRarityTypeId = 2;
    return tag;
}

/// A reward whose every field is set, as a table row might hold it.
Ref<RewardTag> fullReward() {
    // Starting from a game variable gives the reward a type that a handler can listen for; the
    // other fields are only carried along.
    const auto reward = gameVar("currency", 75);
    reward->m_ShieldTime = make<TimeLengthVO>();
    reward->m_InstantFunction = RewardTag::kActionInstantUpgradeGift;
    reward->m_BuildingType = "habitat";
    // Differs from the 2 that the expansion test puts on the table reward, so that test can tell
    // which of the two marks survives.
    reward->m_StarReward = 1;
    reward->m_TileFlags = RewardTag::kRewardTileFlagsInstant;
    reward->m_TalismanData = make<TalismanDataVO>();
    reward->m_TalismanData->m_RecipeId = 5003;
    return reward;
}

class LootPipeline : public testing::Test {
protected:
    // The global data is emptied first so that nothing from an earlier test remains, then filled,
    // and only then does init() read it. Calling init() any earlier would start the manager
    // without these lists.
    void SetUp() override {
        GlobalDataManager::setGlobalData({});
        // The rune tag has to stay first. None of these tags has a name, and the lookup of an
        // empty text is expected to find the first of them.
        GlobalDataManager::setList<LootTag>(
            "LootManager.lootTags",
            {lootTag(kRuneId, LootManager::LOOT_TYPE_INVENTORY, LootManager::INVEN_TYPE_RUNE),
             lootTag(kEggId, LootManager::LOOT_TYPE_INVENTORY, LootManager::INVEN_TYPE_EGG),
             lootTag(504, LootManager::LOOT_TYPE_RESOURCE), lootTag(600, LootManager::LOOT_TYPE_COLLECTION)});
        GlobalDataManager::setList<LootTableDozad>(
            "LootManager.lootTableDozads",
            {table(kSureTable, 100, {fullReward()}), table(kNeverTable, 0, {gameVar("currency", 1)}),
             table(kCrystalTable, 100, {crystalReward(50)}, 3, 7),
             table(kUnchangedCrystalTable, 100, {crystalReward(50)}, -1, -1),
             table(kNoRollsTable, 100, {gameVar("currency", 1)}, 0, 0, 0)});
        LootManager::init();
    }

    /// Registers a handler that records what it is offered, and takes it when `takes` says so.
    int listen(int mask, const std::string& name, bool takes) {
        // The handler logs each offer before it answers, so one that declines shows up in the logs
        // as well. The id returned by listen() is what unregisters the handler.
        return LootManager::registerUnclaimedRewardHandler(mask, [this, name, takes](UnclaimedRewardVO& offer) {
            heard.push_back(name);
            // A clone freezes the reward as it was at the moment of the offer, whatever happens to
            // it afterwards.
            offered.push_back(offer.m_RewardTag->clone());
            sources.push_back(offer.m_Source);
            return takes;
        });
    }

    // The three logs grow together: entry i of each describes the same offer. Clearing just one of
    // them, as the first test does with the names, breaks that match from then on.
    std::vector<std::string> heard;
    std::vector<Ref<RewardTag>> offered;
    std::vector<std::string> sources;
};

// Handlers are asked in order of registration. The reward passes the one that declines, skips the
// one whose mask does not fit, and stops at the first that takes it, so "late" is not asked until
// the taker is gone.
TEST_F(LootPipeline, HandlersAreAskedInTurnUntilOneTakesTheReward) {
    listen(RewardTag::kRewardTypeGameVar, "declines", false);
    listen(RewardTag::kRewardTypeLoot, "loot", true);
    // The mask joins several reward types with a bitwise or, and one matching bit is enough for
    // the handler to be asked.
    const int takerId = listen(RewardTag::kRewardTypeGameVar | RewardTag::kRewardTypeEgg, "takes", true);
    listen(RewardTag::kRewardTypeGameVar, "late", true);

    LootManager::giveReward(*gameVar("currency", 50), "store purchase");
    EXPECT_THAT(heard, ElementsAre("declines", "takes"));
    EXPECT_THAT(sources, ElementsAre("store purchase", "store purchase"));

    heard.clear();
    LootManager::unregisterUnclaimedRewardHandler(takerId);
    // Unregistering an id that is already gone must do nothing, and in particular must not remove
    // a neighbour: "late" still has to answer below.
    LootManager::unregisterUnclaimedRewardHandler(takerId);
    LootManager::giveReward(*gameVar("currency", 50), "store purchase");
    EXPECT_THAT(heard, ElementsAre("declines", "late"));
}

// Covers a grant made in the middle of another offer. The inner reward runs through the handlers
// to its end first, so "dust" is logged before "currency", and the outer offer must then go on
// with its own reward and source, not those of the inner one.
TEST_F(LootPipeline, AHandlerThatGrantsAndDeclinesLeavesTheOfferAsItWas) {
    LootManager::registerUnclaimedRewardHandler(RewardTag::kRewardTypeGameVar, [](UnclaimedRewardVO& offer) {
        // The check of the name ends the recursion: the inner grant comes back to this same
        // handler with "dust" and is simply declined.
        if (offer.m_RewardTag->m_GameVar == "currency") LootManager::giveReward(*gameVar("dust", 3), "refund");
        return false;
    });
    listen(RewardTag::kRewardTypeGameVar, "takes", true);
    LootManager::giveReward(*gameVar("currency", 50), "store purchase");
    ASSERT_EQ(offered.size(), 2U);
    EXPECT_EQ(std::tuple(offered[0]->m_GameVar, sources[0]), std::tuple("dust", "refund"));
    EXPECT_EQ(std::tuple(offered[1]->m_GameVar, offered[1]->m_Value, sources[1]),
              std::tuple("currency", 50, "store purchase"));
}

// A reward without a taker is kept, and each evaluation offers it again. The first evaluation
// finds only a handler for another type, so the beast has to survive it.
TEST_F(LootPipeline, ARewardThatNoHandlerTakesWaitsUntilOneDoes) {
    const auto beast = make<RewardTag>();
    beast->m_Type = RewardTag::kRewardTypeBeast;
    beast->m_Id = 21;
    listen(RewardTag::kRewardTypeGameVar, "currency", true);
    LootManager::giveReward(*beast, "gift");
    LootManager::evaluateUnclaimedRewards();
    EXPECT_THAT(heard, IsEmpty());

    listen(RewardTag::kRewardTypeBeast, "beasts", true);
    LootManager::evaluateUnclaimedRewards();
    // The second evaluation proves that a reward is forgotten once it has been taken; otherwise
    // "beasts" would be heard twice.
    LootManager::evaluateUnclaimedRewards();
    EXPECT_THAT(heard, ElementsAre("beasts"));
    EXPECT_EQ(offered.front()->m_Id, 21);
}

TEST_F(LootPipeline, ARolledRewardKeepsEveryFieldOfItsRow) {
    listen(RewardTag::kRewardTypeGameVar, "currency", true);
    // The handler listens for the type of the row and not for that of the table, because the table
    // is rolled before anything is offered.
    LootManager::giveReward(*tableReward(kSureTable), "pve battle victory");
    ASSERT_EQ(offered.size(), 1U);
    const RewardTag& rolled = *offered.front();
    // The row's range is 0 to 0 here, and the game variable still keeps its own value of 75.
    EXPECT_EQ(rolled.m_Value, 75);
    EXPECT_TRUE(rolled.m_ShieldTime);
    EXPECT_EQ(rolled.m_InstantFunction, RewardTag::kActionInstantUpgradeGift);
    EXPECT_EQ(rolled.m_BuildingType, "habitat");
    EXPECT_EQ(rolled.m_StarReward, 1);
    EXPECT_EQ(rolled.m_TileFlags, RewardTag::kRewardTileFlagsInstant);
    ASSERT_TRUE(rolled.m_TalismanData);
    EXPECT_EQ(rolled.m_TalismanData->m_RecipeId, 5003);
}

TEST_F(LootPipeline, ATableThatYieldsNothingGrantsNothing) {
    // With all bits set the mask matches every type, so a stray reward of whatever kind would be
    // heard.
    listen(~0, "anything", true);
    // Three ways to come up empty: a loot chance of 0, a table with no rolls, and an id that no
    // table has.
    for (const int tableId : {kNeverTable, kNoRollsTable, 999}) {
        LootManager::giveReward(*tableReward(tableId), "pve battle victory");
    }
    // Also shows that nothing was put aside as unclaimed, since the handler would be offered it
    // now.
    LootManager::evaluateUnclaimedRewards();
    EXPECT_THAT(heard, IsEmpty());

    // A missed loot chance is a result of its own: the failed reward, named after the first row.
    RewardTag dest;
    // The call returns true although the chance was missed, so a caller has to look at the type to
    // tell a failed reward from a real one. False is the answer for a table that makes no roll.
    ASSERT_TRUE(LootManager::rollRandomRewardFromTable(dest, *LootManager::getLootTable(kNeverTable)));
    EXPECT_EQ(dest.m_Type, RewardTag::kRewardTypeFailedReward);
    EXPECT_EQ(dest.m_Count, -1);
    EXPECT_FALSE(LootManager::rollRandomRewardFromTable(dest, *LootManager::getLootTable(kNoRollsTable)));
}

// One number is rolled and used for both attack and defense, with both ends of the range included,
// so 3 and 7 are valid results.
TEST_F(LootPipeline, ACrystalRowRollsOneStrengthWithinItsRange) {
    const Ref<LootTableVO> ranged = LootManager::getLootTable(kCrystalTable);
    for (int i = 0; i < 40; ++i) {
        RewardTag dest;
        ASSERT_TRUE(LootManager::rollRandomRewardFromTable(dest, *ranged));
        EXPECT_EQ(dest.m_CrystalData->getAttack(), dest.m_CrystalData->getDefense());
        EXPECT_GE(dest.m_CrystalData->getAttack(), 3);
        EXPECT_LE(dest.m_CrystalData->getAttack(), 7);
    }
    // The rolls must work on a copy of the crystal. If they wrote to the row's own, its 50 would
    // be overwritten and the table changed for later rolls.
    EXPECT_EQ(ranged->m_Rows.front()->m_RewardTag->m_CrystalData->getAttack(), 50);

    RewardTag dest;
    ASSERT_TRUE(LootManager::rollRandomRewardFromTable(dest, *LootManager::getLootTable(kUnchangedCrystalTable)));
    EXPECT_EQ(dest.m_CrystalData->getAttack(), 50);
}

// The list keeps its length and order, since each table reward is replaced at its own index and a
// missed one turns into a failed reward instead of vanishing. The mark of 2 on the table wins over
// the 1 on the row. The table reward itself is not changed, and a plain reward stays the very same
// object.
TEST_F(LootPipeline, ExpandingRollsTablesInPlaceAndKeepsTheStarMark) {
    const Ref<RewardTag> starTable = tableReward(kSureTable);
    starTable->m_StarReward = 2;
    const Ref<RewardTag> currency = gameVar("currency", 5);
    std::vector<Ref<RewardTag>> rewards{starTable, currency, tableReward(kNeverTable)};
    // The player is made without loading blob data. It is a temporary that lives until the end of
    // this statement, which is long enough for the call.
    LootManager::expandRewards(rewards, *make<Player>(PlayerOptions{.loadBlobData = false}));

    ASSERT_EQ(rewards.size(), 3U);
    EXPECT_EQ(rewards[0]->m_Type, RewardTag::kRewardTypeGameVar);
    EXPECT_EQ(rewards[0]->m_StarReward, 2);
    EXPECT_EQ(starTable->m_Type, RewardTag::kRewardTypeLootTable);
    EXPECT_EQ(rewards[1], currency);
    EXPECT_EQ(rewards[2]->m_Type, RewardTag::kRewardTypeFailedReward);
}

TEST_F(LootPipeline, LootItemsBecomeRewardsOfTheirKind) {
    listen(~0, "anything", true);
    LootManager::giveLoot(*LootManager::getTagById(504), 20, "CRM");
    LootManager::giveLoot(*LootManager::getTagById(kEggId), 3, "gift");
    LootManager::giveLoot(*LootManager::getTagById(kRuneId), 2, "sell pet");
    LootManager::giveLoot(*LootManager::getTagById(600), 1, "gift");
    // Four items make three offers, because the collection item turns into no reward.
    ASSERT_EQ(offered.size(), 3U);
    EXPECT_EQ(offered[0]->m_Type, RewardTag::kRewardTypeGameVar);
    EXPECT_EQ(offered[0]->m_GameVar, "fuel");
    // The amount lands in a different field for each kind: a resource carries it as the value of
    // its game variable, a rune as its count.
    EXPECT_EQ(offered[0]->m_Value, 20);
    EXPECT_EQ(offered[1]->m_Type, RewardTag::kRewardTypeEgg);
    // Element and rarity come from the tag's egg fields, set in lootTag().
    EXPECT_EQ(offered[1]->m_SpawnInfoVO->m_ElementId, 441);
    EXPECT_EQ(offered[1]->m_SpawnInfoVO->m_RarityId, 2);
    EXPECT_EQ(offered[2]->m_Type, RewardTag::kRewardTypeLoot);
    EXPECT_EQ(offered[2]->m_Count, 2);
}

TEST_F(LootPipeline, LookupsByIdAndByText) {
    EXPECT_EQ(LootManager::getLootTag("2010")->id, kRuneId);
    // The empty text is a name, the first one that is empty here, and no id.
    EXPECT_EQ(LootManager::getLootTag("")->id, kRuneId);
    EXPECT_EQ(LootManager::getLootTable(std::to_string(kSureTable))->id, kSureTable);
    // Here -1 matches any rarity or element, while as a result it means that no egg was found. In
    // the next line the rarity 2 fits but the element 1 does not.
    EXPECT_EQ(LootManager::getEggIdByRarityAndElement(-1, -1), kEggId);
    EXPECT_EQ(LootManager::getEggIdByRarityAndElement(2, 1), -1);
    EXPECT_EQ(LootManager::getAllInventoryItems().size(), 2U);
}

// Numbers and flags are all written as quoted text, and fields that do not belong to the kind are
// left out. The monster's level was not given and is still written, with its default of 1. A
// reward without a count reports an amount of -1.
TEST_F(LootPipeline, AShortRewardWritesItsFieldsAsText) {
    const auto loot = LootRewardVO::create(LootManager::REWARD_TYPE_LOOT, {.id = 7, .count = 3});
    EXPECT_EQ(loot->toJsonString(), R"({"type":"loot item","id":"7","count":"3"})");
    EXPECT_EQ(loot->amount(), 3);
    const auto beast = LootRewardVO::create(LootManager::REWARD_TYPE_MONSTER, {.id = 21, .monsterSellable = false});
    EXPECT_EQ(beast->toJsonString(), R"({"type":"monster","id":"21","monsterLevel":"1","monsterSellable":"false"})");
    EXPECT_EQ(LootRewardVO::create("other")->amount(), -1);
}

}  // namespace
}  // namespace driftkin
