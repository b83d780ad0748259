// Cups and tiers of the player's own tournament profile, on the packed rarities.

#include "managers/arena/MPTournamentManager.h"
#include "managers/arena/TournamentEvent.h"
#include "managers/arena/TournamentPlayer.h"
#include "managers/arena/TournamentPool.h"
#include "managers/beasts/MonsterRarityManager.h"
#include "managers/beasts/MonsterRarityTagVO.h"
#include "support/game/RulesTest.h"

namespace driftkin {
namespace {

// Both functions under test read the static s_Player, so each case swaps in a fresh profile and
// needs no more set-up than the base gives.
class TournamentTiers : public test::RulesTest {};

TEST_F(TournamentTiers, TheTierCountsOnlyTheMedalsAboveTheCupsThreshold) {
    // The thresholds are fixed here so that the table below holds whatever tuning the packed
    // content carries.
    test::setTuning("TournamentCupSilver", {{300}});
    test::setTuning("TournamentCupGold", {{600}});
    test::setTuning("TournamentCupPlatinum", {{900}});
    test::setTuning("TournamentTier2", {{100}});
    test::setTuning("TournamentTier3", {{200}});
    const Ref<MonsterRarityTagVO> rare = MonsterRarityManager::getRarityByOrder(2);
    ASSERT_TRUE(rare);
    TournamentEvent event;
    event.m_RarityId = rare->m_Id;

    struct Case {
        int medals;
        int cup;
        int tier;
    };
    // Both comparisons are strict, and the tier counts from the cup's own threshold. 300 medals
    // are still cup 0, while 301 are cup 1 with 1 medal over, so tier 1. 800 is 200 above 600,
    // which gives tier 2, and 801 is 201 above, which gives tier 3.
    const Case cases[] = {{0, 0, 1},   {100, 0, 1}, {101, 0, 2}, {201, 0, 3}, {300, 0, 3},
                          {301, 1, 1}, {800, 2, 2}, {801, 2, 3}, {1000, 3, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.medals);
        const auto profile = make<TournamentPlayer>();
        // Medals are kept per rarity, so the slot written must be that of the event's rarity.
        profile->m_TournamentMedals.at(MonsterRarityManager::getRarityIndex(rare->m_Id)) = c.medals;
        MPTournamentManager::s_Player = profile;
        EXPECT_EQ(MPTournamentManager::getCup(event), c.cup);
        EXPECT_EQ(MPTournamentManager::getTier(event), c.tier);
    }

    // A pool has the cup the server placed it in, whatever the medals.
    TournamentPool pool(ValueMap{{"cup", 1}});
    pool.m_RarityId = rare->m_Id;
    EXPECT_EQ(MPTournamentManager::getCup(pool), 1);
    // The profile is static and would outlive this test.
    MPTournamentManager::s_Player = nullptr;
}

}  // namespace
}  // namespace driftkin
