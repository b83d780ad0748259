// Which promotions are offered when, over the player's save records.

#include "engine/events/CustomEvent.h"
#include "engine/tags/RewardTag.h"
#include "engine/vo/CostVO.h"
#include "game/player/Player.h"
#include "generated/io2/PlayerSaveData.h"
#include "generated/io2/PromotionSaveData.h"
#include "managers/data/GlobalDataManager.h"
#include "managers/network/TimeManager.h"
#include "managers/store/PromotionManager.h"
#include "managers/store/StoreItemVO.h"
#include "managers/store/StoreManager.h"
#include "platform/core/Clock.h"
#include "platform/core/RunLoop.h"
#include "platform/services/Billing.h"

namespace driftkin {
namespace {

// Runs the static promotion scheduler against a server clock that the tests move by hand, and
// checks its choices through return values and the player's save records. The suite set-up builds
// the catalogue, loads the store and only then starts the scheduler. Regular promotions are drawn
// by evaluateRegularPromotions after a lost battle, while displayPlayerPromotions offers the
// others and writes their records. Player, clock and records are shared by both tests and not
// reset between them, so expectations are taken relative to now() and not to the starting time.
constexpr int kHour = 3600;
constexpr int kDay = 86400;
constexpr int kRegularA = 901;
constexpr int kRegularB = 902;
constexpr int kPairFirst = 911;
constexpr int kPairSecond = 912;
constexpr int kDependent = 913;

Ref<StoreItemVO> promotion(int id, bool regular, int priority = 10) {
    const auto item = make<StoreItemVO>();
    item->id = id;
    item->name = "promotion " + std::to_string(id);
    item->m_IsPromotion = true;
    item->m_IsRegularPromotion = regular;
    item->m_PrioritySortKey = priority;
    item->m_PromotionAvailableTimeHours = 24;
    item->m_Costs = {make<CostVO>(CostVO::kCostTypeCurrency2, 10)};
    return item;
}

/// One catalogue and one player for the whole suite, since the scheduler starts once per run.
class PromotionScheduler : public testing::Test {
protected:
    static void SetUpTestSuite() {
        TimeManager::init();
        TimeManager::setServerTime(1'800'000'000);
        const Ref<StoreItemVO> first = promotion(kPairFirst, false, 5);
        // The range shows up again after the offer expires: the next eligible time must lie 2 or 3
        // whole days after the evaluation that finds it expired.
        first->m_PromotionRecurrenceDaysMin = 2;
        first->m_PromotionRecurrenceDaysMax = 3;
        first->m_DependentPromotionIds = {kDependent};
        const Ref<StoreItemVO> dependent = promotion(kDependent, false, 20);
        dependent->m_DependentPromotionScheduleDaysMin = 1;
        dependent->m_DependentPromotionScheduleDaysMax = 3;
        GlobalDataManager::setGlobalData({});
        GlobalDataManager::setList<StoreItemVO>(
            "StoreManager.s_Items",
            {promotion(PromotionManager::kLevelFivePromotionId, false, 1), promotion(kRegularA, true),
             promotion(kRegularB, true), first, promotion(kPairSecond, false, 10), dependent});
        Billing::setCatalogue({});
        Player::player = make<Player>(PlayerOptions{.mainPlayer = true, .loadBlobData = false});
        StoreManager::init();
        // The store finishes loading over turns of the run loop. The limit of 100 turns lets a
        // load that does not finish end in failed tests instead of a hang.
        for (int turns = 0; !StoreManager::inited() && turns < 100; ++turns) RunLoop::turn();
        player().setLevel(9);
        PromotionManager::onGameLoadComplete();
    }

    static Player& player() { return *Player::player; }
    static std::uint32_t now() { return static_cast<std::uint32_t>(TimeManager::getServerTime()); }
    // Moves the clock forward from where it stands, so successive waits add up, also across tests.
    static void wait(int seconds) { TimeManager::setServerTime(TimeManager::getServerTime() + seconds); }
};

TEST_F(PromotionScheduler, ASetbackDrawsARegularPromotionThatLastsFourHours) {
    // Without a setback there is nothing to draw, and -1 stands for no promotion.
    EXPECT_EQ(PromotionManager::evaluateRegularPromotions(player()), -1);

    const std::uint32_t start = now();
    player().dispatchEvent(CustomEvent(Player::kEventLosePveBattle));
    const int drawn = PromotionManager::evaluateRegularPromotions(player());
    EXPECT_TRUE(drawn == kRegularA || drawn == kRegularB);
    // The gap to the next draw counts from the moment of this draw, not from the end of the offer
    // four hours later.
    const std::uint32_t next = player().getRegularNextSts() - start;
    EXPECT_TRUE(next == 3 * kDay || next == 4 * kDay || next == 5 * kDay);

    // The end is exclusive: at 14399 seconds the offer still stands, at 14400 it is gone. Asking
    // again in between returns the promotion already drawn and does not draw anew.
    wait(4 * kHour - 1);
    EXPECT_EQ(PromotionManager::evaluateRegularPromotions(player()), drawn);
    wait(1);
    EXPECT_EQ(PromotionManager::evaluateRegularPromotions(player()), -1);

    // A setback counts for 5000 seconds.
    player().dispatchEvent(CustomEvent(Player::kEventLosePvpBattle));
    wait(5001);
    EXPECT_EQ(PromotionManager::evaluateRegularPromotions(player()), -1);
    // The next draw is days away, so a setback now is used up without one.
    player().dispatchEvent(CustomEvent(Player::kEventLosePvpBattle));
    EXPECT_EQ(PromotionManager::evaluateRegularPromotions(player()), -1);
}

TEST_F(PromotionScheduler, APairIsOfferedInOrderAndSchedulesItsDependents) {
    EXPECT_TRUE(PromotionManager::displayPlayerPromotions(player()));
    const Ref<PromotionSaveData> first = player().getPromotionSaveData(kPairFirst);
    const Ref<PromotionSaveData> levelFive = player().getPromotionSaveData(PromotionManager::kLevelFivePromotionId);
    ASSERT_TRUE(first && levelFive);
    EXPECT_EQ(levelFive->getExpiredSts(), now() + 24 * kHour);
    // The second of the pair gets no record while the first is on offer.
    EXPECT_FALSE(player().getPromotionSaveData(kPairSecond));
    const Ref<PromotionSaveData> dependent = player().getPromotionSaveData(kDependent);
    ASSERT_TRUE(dependent);
    // An expiry of 0 marks a record that is scheduled but not yet on offer.
    EXPECT_EQ(dependent->getExpiredSts(), 0U);
    // With the first offer running 24 hours from now, the right side comes to now itself, so the
    // dependent must start later than this moment.
    EXPECT_GT(dependent->getEligibleStartingSts(), first->getExpiredSts() - kDay);

    // One second past the 24 hours, so that the next call finds the first offer expired.
    wait(24 * kHour + 1);
    const std::uint32_t expiredAt = now();
    PromotionManager::displayPlayerPromotions(player());
    // The record fetched before the wait is read again here, so the scheduler has to update that
    // same object and not replace it.
    const std::uint32_t again = first->getEligibleStartingSts() - expiredAt;
    EXPECT_TRUE(again == 2 * kDay || again == 3 * kDay);
    EXPECT_EQ(first->getExpiredSts(), 0U);
}

}  // namespace
}  // namespace driftkin
