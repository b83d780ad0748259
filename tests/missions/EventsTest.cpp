// Special events, the daily login bonus and gameplay tips.

#include "engine/tags/LootTag.h"
#include "engine/tags/RewardTag.h"
#include "generated/io2/RewardGiftSaveData.h"
#include "generated/io2/RewardSaveData.h"
#include "generated/io2/SpecialEventSaveData.h"
#include "managers/data/Macro.h"
#include "managers/loot/LootManager.h"
#include "managers/missions/DailyBonusManager.h"
#include "managers/missions/DailyBonusVO.h"
#include "managers/missions/FeaturedManager.h"
#include "managers/missions/FeaturedTagVO.h"
#include "managers/missions/SpecialEventTag.h"
#include "managers/missions/SpecialEventsManager.h"
#include "managers/tutorial/GameplayTipVO.h"
#include "managers/tutorial/TipsManager.h"
#include "missions/MissionsTest.h"

namespace driftkin {
namespace {

// Loads small hand-made tag lists into GlobalDataManager, starts the manager under test from them
// and checks what it does to the main player. Lists must be set before the manager's init, which
// works from them. Special events are driven by passing server replies straight to the completion
// handler, each call standing for one poll. The other fixtures cover the seeded login bonus, tips
// unlocked through condition listeners, and featured items with time windows and viewed marks.
constexpr int kMacroId = 40;
constexpr char kMacroName[] = "eventTuning";

// The macro is worth 10 and event 3 doubles it, so Macro::getVal shows directly whether the
// multiplier is in force: 20 while a run is on, 10 otherwise.
class SpecialEvents : public test::MissionsTest {
protected:
    void SetUp() override {
        MissionsTest::SetUp();
        auto tuning = make<MacroValVO>();
        tuning->id = kMacroId;
        tuning->name = kMacroName;
        tuning->valArr = {{10}};
        GlobalDataManager::setList<MacroValVO>("Macro.s_AllTags", {tuning});
        Macro::init();
        auto doubling = make<SpecialEventTag>();
        doubling->id = 3;
        doubling->m_Category = SpecialEventsManager::kEventMacroModification;
        // The event finds its macro by id while the tests read it by name, so both constants must
        // belong to the same tag.
        doubling->m_MacroId = kMacroId;
        doubling->m_Value = 2;
        GlobalDataManager::setList<SpecialEventTag>("SpecialEventsManager.s_TagsArray", {doubling});
        SpecialEventsManager::init();
    }

    /// A reply item whose result reports these runs of event 3.
    static Value reply(bool success, const std::vector<int>& runs) {
        ValueList reported;
        // "id" names the run and "event" its tag, so several runs of one event stay apart.
        for (const int run : runs) reported.emplace_back(ValueMap{{"id", run}, {"event", 3}});
        return listOf(ValueMap{}, ValueMap{{"success", success}, {"successMsg", std::move(reported)}});
    }
};

TEST_F(SpecialEvents, AFailedPollChangesNothing) {
    // Starts run 100: the macro goes from 10 to 20 and the player gets a save record for the run.
    SpecialEventsManager::onRefreshSpecialEventsComplete(reply(true, {100}));
    EXPECT_DOUBLE_EQ(Macro::getVal(kMacroName), 20);
    ASSERT_TRUE(player().getSpecialEventSaveData(100));

    bool called = false;
    SpecialEventsManager::refreshSpecialEvents([&called] { called = true; });
    // A failed reply also carries an empty list, which must not be read as "no runs left". The
    // waiting callback is still called, so the caller is not left hanging.
    SpecialEventsManager::onRefreshSpecialEventsComplete(reply(false, {}));
    EXPECT_TRUE(called);
    EXPECT_DOUBLE_EQ(Macro::getVal(kMacroName), 20);
    EXPECT_TRUE(SpecialEventsManager::getState(100));
    EXPECT_TRUE(player().getSpecialEventSaveData(100));

    // The same empty list with success means that run 100 is over: the multiplier is undone and
    // the save record removed.
    SpecialEventsManager::onRefreshSpecialEventsComplete(reply(true, {}));
    EXPECT_DOUBLE_EQ(Macro::getVal(kMacroName), 10);
    EXPECT_FALSE(player().getSpecialEventSaveData(100));
}

TEST_F(SpecialEvents, ARunKnownOnlyFromTheSaveUndoesNoMultiplier) {
    // Only a save record exists, as if left from an earlier session, and the multiplier was never
    // applied in this one. Undoing it anyway would leave 10 / 2 = 5.
    const auto record = player().addSpecialEventSaveData(200);
    record->setEventTagId(3);
    record->setEventValue(2);
    SpecialEventsManager::onRefreshSpecialEventsComplete(reply(true, {}));
    EXPECT_DOUBLE_EQ(Macro::getVal(kMacroName), 10);
    EXPECT_FALSE(player().getSpecialEventSaveData(200));
}

TEST_F(SpecialEvents, AGoodwillGiftIsGivenOnceAndLunarSpentIsPaidBack) {
    auto goodwill = make<SpecialEventTag>();
    goodwill->id = 4;
    goodwill->m_Category = SpecialEventsManager::kEventGoodwillGiveaway;
    goodwill->m_Value = 150;
    auto bonus = make<SpecialEventTag>();
    bonus->id = 5;
    bonus->m_Category = SpecialEventsManager::kEventBonusRewardGiveaway;
    bonus->m_LootId = 504;
    // Replaces the list from SetUp, so event 3 is no longer defined in this test.
    GlobalDataManager::setList<SpecialEventTag>("SpecialEventsManager.s_TagsArray", {goodwill, bonus});
    SpecialEventsManager::init();
    const auto both =
        listOf(ValueMap{}, ValueMap{{"success", true},
                                    {"successMsg", listOf(ValueMap{{"id", 1}, {"event", 4}},
                                                          ValueMap{{"id", 2}, {"event", 5}, {"value", 0.1}})}});
    SpecialEventsManager::onRefreshSpecialEventsComplete(both);
    // The goodwill gift arrives as soon as its run starts. The bonus run gives nothing until it
    // ends.
    ASSERT_EQ(save().m_RewardGifts.values().size(), 1U);
    EXPECT_EQ(save().m_RewardGifts.values()[0]->getGiverName(), "driftkin_hq");

    // Spending arrives as a negative change. The gain of 40 that follows must not lower the total,
    // so the record reads 25 + 30 = 55.
    for (const int spent : {25, 30}) {
        player().dispatchEvent(CustomEvent(
            Player::EVENT_GAME_VAR_CHANGE,
            EventPayload{.varName = Player::GAME_VAR_CURRENCY, .changeCount = -static_cast<double>(spent)}));
    }
    player().dispatchEvent(CustomEvent(Player::EVENT_GAME_VAR_CHANGE,
                                       EventPayload{.varName = Player::GAME_VAR_CURRENCY, .changeCount = 40}));
    EXPECT_EQ(player().getSpecialEventSaveData(2)->getData(), "55");

    // Both runs are already known, so a repeated reply starts nothing again and gives no second
    // gift.
    SpecialEventsManager::onRefreshSpecialEventsComplete(both);
    EXPECT_EQ(save().m_RewardGifts.values().size(), 1U) << "still running: nothing more";
    SpecialEventsManager::onRefreshSpecialEventsComplete(reply(true, {}));
    ASSERT_EQ(save().m_RewardGifts.values().size(), 2U);
    // Run 2 has ended: 55 * 0.1 = 5.5, paid as 6.
    EXPECT_EQ(save().m_RewardGifts.values()[1]->m_Reward->getVal(), 6);
    EXPECT_TRUE(player().getSpecialEventSaveDatas().empty());
}

TEST_F(SpecialEvents, RunesGainedAreCountedByItemAndPaidBackAtTheEnd) {
    auto rune = make<LootTag>();
    rune->id = 700;
    // This type makes the bonus count runes gained, where the previous test counted lunar spent.
    rune->invenType = "rune";
    GlobalDataManager::setList<LootTag>("LootManager.lootTags", {rune});
    LootManager::init();
    auto bonus = make<SpecialEventTag>();
    bonus->id = 6;
    bonus->m_Category = SpecialEventsManager::kEventBonusRewardGiveaway;
    bonus->m_LootId = 700;
    // The share is taken from the tag this time, because the reply below gives the run no value.
    bonus->m_Value = 0.5;
    GlobalDataManager::setList<SpecialEventTag>("SpecialEventsManager.s_TagsArray", {bonus});
    SpecialEventsManager::init();
    const auto running =
        listOf(ValueMap{}, ValueMap{{"success", true}, {"successMsg", listOf(ValueMap{{"id", 9}, {"event", 6}})}});
    SpecialEventsManager::onRefreshSpecialEventsComplete(running);
    for (const auto [item, amount] : {std::pair{12, 3}, {15, 1}, {12, 2}}) {
        player().dispatchEvent(
            CustomEvent(Player::EVENT_ADDED_EVO_ITEM, EventPayload{.id = item, .changeCount = double(amount)}));
    }
    // A flat list of item and amount pairs in the order first seen: item 12 has 3 + 2 = 5, item 15
    // has 1. The payout at the end depends on this text.
    EXPECT_EQ(player().getSpecialEventSaveData(9)->getData(), "12,5,15,1");

    SpecialEventsManager::onRefreshSpecialEventsComplete(reply(true, {}));
    const auto gifts = save().m_RewardGifts.values();
    ASSERT_EQ(gifts.size(), 2U);
    EXPECT_EQ(gifts[0]->m_Reward->getId(), 12);
    EXPECT_EQ(gifts[0]->m_Reward->getCount(), 3) << "half of 5, rounded up";
    EXPECT_EQ(gifts[1]->m_Reward->getId(), 15);
    // 1 * 0.5 is rounded up as well, so even a single rune brings one back.
    EXPECT_EQ(gifts[1]->m_Reward->getCount(), 1);
    EXPECT_EQ(gifts[0]->getGiverName(), "event_reward_gift");
}

class DailyBonus : public test::MissionsTest {
protected:
    /// One bonus day whose single band offers `candidates` rewards, the n-th worth n lunar.
    static void useCandidates(int candidates) {
        auto day = make<DailyBonusVO>();
        day->m_ItemName = DailyBonusManager::kDefaultDailyGiftString;
        day->m_ItemId = 1;
        auto band = make<DailyBonusItemRewardsVO>();
        for (int n = 0; n < candidates; ++n) {
            auto reward = make<RewardTag>();
            // The value equals the reward's position, so a test can read from it which candidate
            // was drawn.
            reward->m_Value = n;
            band->m_RewardsPerLevel.push_back(reward);
        }
        auto item = make<DailyBonusItemVO>();
        item->id = 1;
        // The level lists and the rewards run in parallel: entry 0 of each describes the one band,
        // levels 1 to 20.
        item->m_MinLevels = {1};
        item->m_MaxLevels = {20};
        item->m_Rewards = {band};
        GlobalDataManager::setList<DailyBonusVO>("DailyBonusManager.dailyBonuses", {day});
        GlobalDataManager::setList<DailyBonusItemVO>("DailyBonusManager.m_DailyBonusItems", {item});
        DailyBonusManager::init();
    }
};

TEST_F(DailyBonus, TheDrawIsSeededByTheCount) {
    save().setLevel(5);
    struct Case {
        int count;
        int candidates;
        int index;
    };
    // The index is not simply the count modulo the candidates: count 2 of 5 gives 0, not 2. These
    // pinned results fix the generator and its seeding, so changing either would change which
    // rewards players get.
    for (const Case c : {Case{0, 3, 0}, Case{1, 3, 1}, Case{2, 5, 0}, Case{7, 4, 3}, Case{9, 1, 0}}) {
        useCandidates(c.candidates);
        const Ref<RewardTag> reward = DailyBonusManager::getDailyBonusReward(0, c.count);
        ASSERT_TRUE(reward);
        EXPECT_EQ(reward->m_Value, c.index) << "count " << c.count;
    }
    // One above the band's top level of 20, so the result is null and callers must allow for that.
    save().setLevel(21);
    EXPECT_FALSE(DailyBonusManager::getDailyBonusReward(0, 1)) << "no band holds the level";
}

// Four tips in table order: 1 and 4 have no triggers, 2 and 3 wait for level 50. Tips 2 and 4
// share category 2, so a locked and an unlocked tip can be told apart within one category.
class Tips : public test::MissionsTest {
protected:
    void SetUp() override {
        MissionsTest::SetUp();
        std::vector<Ref<GameplayTipVO>> tips;
        for (const auto& [id, category, triggered] :
             {std::tuple{1, 8, false}, std::tuple{2, 2, true}, std::tuple{3, 9, true}, std::tuple{4, 2, false}}) {
            auto tip = make<GameplayTipVO>();
            tip->id = id;
            tip->m_Category = static_cast<std::uint32_t>(category);
            if (triggered) tip->triggers = {condition(ConditionTypes::kConditionPlayerLevel, 50)};
            tips.push_back(tip);
        }
        GlobalDataManager::setList<GameplayTipVO>("TipsManager.tips", tips);
        TipsManager::init();
    }
};

TEST_F(Tips, TipsWithoutTriggersAreUnlockedAtOnce) {
    TipsManager::startListening(player());
    // Tips 1 and 4 unlock as soon as listening starts, with no event needed.
    EXPECT_EQ(TipsManager::tipsCompleted(player()), 2);
    EXPECT_FALSE(TipsManager::getGameplayTipData(player(), 2)->unlocked());
    // The pick may vary from call to call, so it is repeated to make a wrong candidate likely to
    // show.
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(TipsManager::getTipFromCategory(TipsManager::kCategoryCombat)->id, 4);
        // Tip 1 is unlocked too, but its category 8 must never turn up in a pick from all
        // categories.
        EXPECT_EQ(TipsManager::getTipFromCategory(TipsManager::kCategoryAll, false)->m_Category, 2U);
    }
    EXPECT_EQ(TipsManager::getTipFromCategory(TipsManager::kCategoryFirstTime)->id, 3) << "ignores the unlocks";
    EXPECT_FALSE(TipsManager::getTipFromCategory(TipsManager::kCategoryTrial));
    // The count compares the category literally and no tip carries kCategoryAll, whereas the pick
    // above treats it as a pool.
    EXPECT_EQ(TipsManager::getNumTipsByCategory(TipsManager::kCategoryAll), 0);
    // Indexes start at 0 and include locked tips: combat holds tip 2 at 0 and tip 4 at 1. Index 2
    // is past the end and gives null.
    EXPECT_EQ(TipsManager::getTipByCategoryAndIndex(TipsManager::kCategoryCombat, 1)->id, 4);
    EXPECT_FALSE(TipsManager::getTipByCategoryAndIndex(TipsManager::kCategoryCombat, 2));
}

TEST_F(Tips, TriggersUnlockTheMainPlayersTipsOnceAndTheNewestUnviewedOneIsTheMostRecent) {
    // Starts the event engine, so that the announcements below reach the tips' triggers.
    EventManager::onGameLoadComplete();
    TipsManager::startListening(player());
    // A second loaded player would show up any trigger registered once per player: the unlock
    // would then be counted twice.
    const auto opponent = make<Player>(PlayerOptions{.loadBlobData = false, .playerID = 8});
    TipsManager::startListening(*opponent);
    EXPECT_EQ(TipsManager::tipsCompleted(*opponent), 2) << "its own table";
    const Ref<GameplayTipDataVO> triggered = TipsManager::getGameplayTipData(player(), 2);
    int unlocks = 0;
    triggered->addEventListener(GameplayTipDataVO::EVENT_UNLOCKED, [&unlocks] { ++unlocks; });

    // Moves the clock on, so tips unlocked by a trigger are newer than those unlocked when
    // listening started.
    TimeManager::setServerTime(kStartTime + 100);
    save().setLevel(50);
    announce(Player::EVENT_PLAYER_LEVEL_CHANGE);
    // A completed condition is reported again on each matching event, so the repeat must neither
    // unlock the tip again nor send a second event.
    announce(Player::EVENT_PLAYER_LEVEL_CHANGE);
    EXPECT_EQ(unlocks, 1) << "once, though two players were loaded";
    EXPECT_EQ(triggered->unlockedTimestamp, kStartTime + 100);
    EXPECT_EQ(TipsManager::tipsCompleted(player()), 4);
    EXPECT_FALSE(TipsManager::getGameplayTipData(*opponent, 2)->unlocked()) << "only the main player's";

    // Tips 2 and 3 were both unlocked at start + 100, and 2 comes first in the table. Viewed tips
    // are passed over, so marking 2 and then 3 leads back to the older tips 1 and 4, where 1 wins
    // the same way.
    EXPECT_EQ(TipsManager::getMostRecentTip(player())->id, 2) << "of equal times, the first in the table";
    triggered->setViewed(true);
    EXPECT_EQ(TipsManager::getMostRecentTip(player())->id, 3);
    TipsManager::getGameplayTipData(player(), 3)->setViewed(true);
    EXPECT_EQ(TipsManager::getMostRecentTip(player())->id, 1) << "the tips unlocked at the first login";
}

class Featured : public test::MissionsTest {};

TEST_F(Featured, CurrentOnesFollowTheirWindowAndUnviewedOnesComeFirst) {
    std::vector<Ref<FeaturedTagVO>> tags;
    // Windows around the start time: ends now, starts now, runs, and one that is over.
    for (const auto [id, start, end] : {std::tuple{1, -10.0, 0.0}, {2, 0.0, 10.0}, {3, -5.0, 5.0}, {4, -9.0, -1.0}}) {
        auto tag = make<FeaturedTagVO>();
        tag->id = id;
        tag->name = "featured" + std::to_string(id);
        // Tag 1 runs from -10 to 0, so now is its end and it is current. Tag 2 runs from 0 to 10,
        // so now is its start and it is not. The rule is start < now <= end.
        tag->startTimestamp = kStartTime + start;
        tag->endTimestamp = kStartTime + end;
        tags.push_back(tag);
    }
    GlobalDataManager::setList<FeaturedTagVO>("FeaturedManager.allTags", tags);
    FeaturedManager::init();
    const auto ids = [](const std::vector<Ref<FeaturedTagVO>>& list) {
        std::vector<int> found;
        for (const auto& tag : list) found.push_back(tag->id);
        return found;
    };
    EXPECT_THAT(ids(FeaturedManager::getCurrentFeatured()), testing::ElementsAre(1, 3))
        << "a window holds its end but not its start";
    EXPECT_EQ(FeaturedManager::getTag("featured3"), FeaturedManager::getTag(3));

    EXPECT_FALSE(FeaturedManager::viewedAll());
    FeaturedManager::markViewed(1);
    // Marking the same tag again adds no second record, so the table ends with two entries, 1 and
    // 3.
    FeaturedManager::markViewed(1);
    FeaturedManager::markViewed(3);
    // Tags 2 and 4 are still unviewed, but they are not current, so they do not count against it.
    EXPECT_TRUE(FeaturedManager::viewedAll());
    EXPECT_EQ(player().featuredTable.size(), 2U);

    std::vector<Ref<FeaturedTagVO>> all = tags;
    FeaturedManager::clearViewed(1);
    FeaturedManager::markViewed(4);
    // Sorts the given list in place. Viewed are now 3 and 4, so the unviewed 1 and 2 lead.
    FeaturedManager::orderFeatured(all);
    EXPECT_THAT(ids(all), testing::ElementsAre(1, 2, 3, 4));
    FeaturedManager::markViewed(2);
    FeaturedManager::clearViewed(3);
    FeaturedManager::orderFeatured(all);
    // Viewed are now 2 and 4, so 3 moves ahead of 2 while each group keeps its order.
    EXPECT_THAT(ids(all), testing::ElementsAre(1, 3, 2, 4));
    FeaturedManager::clearAllViewed();
    EXPECT_TRUE(player().featuredTable.empty());
}

}  // namespace
}  // namespace driftkin
