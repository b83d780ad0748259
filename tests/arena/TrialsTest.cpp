// The trials' ladders and the rules of their challenges that need no player.

#include <gmock/gmock.h>

#include "game/battle/StartBattleActionVO.h"
#include "managers/arena/ChallengeManager.h"
#include "managers/arena/ChallengeTag.h"
#include "managers/arena/TournamentTag.h"
#include "managers/data/GlobalDataManager.h"

namespace driftkin {
namespace {

using testing::ElementsAre;

// An absent element list and an empty one are different things to the rules, hence the optional:
// without a value the action sets no element limit, while an empty list allows no element.
Ref<StartBattleActionVO> action(int type, std::optional<std::vector<int>> elements = {}, int limit = 0) {
    const auto made = make<StartBattleActionVO>();
    made->m_Type = type;
    made->m_Elements = std::move(elements);
    made->m_BeastLimit = limit;
    return made;
}

Ref<TournamentTag> ladder(int id, std::vector<int> challenges) {
    const auto made = make<TournamentTag>();
    made->id = id;
    made->m_ChallengeList = std::move(challenges);
    return made;
}

std::vector<int> idsOf(const std::vector<Ref<TournamentTag>>& ladders) {
    std::vector<int> ids;
    for (const auto& each : ladders) ids.push_back(each->id);
    return ids;
}

TEST(Trials, ElementLimitsTakeTheFirstActionThatHasAList) {
    ChallengeTag challenge;
    // Without actions there is no limit, and any element may take part.
    EXPECT_TRUE(ChallengeManager::isValidElement(5, challenge));
    // The first action has no list and is passed over, the second decides with 3 and 5, and the
    // third is not reached, so 7 is refused although it is listed there.
    challenge.m_ChallengeActions = {action(StartBattleActionVO::kTypeLimitElements),
                                    action(StartBattleActionVO::kTypeLimitElements, std::vector{3, 5}),
                                    action(StartBattleActionVO::kTypeLimitElements, std::vector{7})};
    EXPECT_TRUE(ChallengeManager::isValidElement(5, challenge));
    EXPECT_FALSE(ChallengeManager::isValidElement(7, challenge));

    challenge.m_ChallengeActions = {action(StartBattleActionVO::kTypeLimitElements, std::vector<int>{})};
    EXPECT_FALSE(ChallengeManager::isValidElement(5, challenge));
}

TEST(Trials, BeastLimitsAndMirrors) {
    // -1 stands for no limit.
    EXPECT_EQ(ChallengeManager::getBeastLimit({}), -1);
    // The status action is skipped and the first beast limit wins: 4, not the smaller 2 that
    // follows.
    EXPECT_EQ(ChallengeManager::getBeastLimit({action(StartBattleActionVO::kTypeStartStatus),
                                               action(StartBattleActionVO::kTypeLimitBeasts, {}, 4),
                                               action(StartBattleActionVO::kTypeLimitBeasts, {}, 2)}),
              4);
    ChallengeTag challenge;
    EXPECT_FALSE(ChallengeManager::isChallengeMirrorParty(challenge));
    challenge.m_ChallengeActions = {action(StartBattleActionVO::kTypeMirrorTeam)};
    EXPECT_TRUE(ChallengeManager::isChallengeMirrorParty(challenge));
    EXPECT_EQ(ChallengeManager::getNextLevelDifficulty(1), 2);
    // Hard is the highest difficulty, so the step up from 2 stays at 2.
    EXPECT_EQ(ChallengeManager::getNextLevelDifficulty(2), 2);
}

TEST(Trials, LaddersAreShownInTheOrderOfTheFirstOrderRow) {
    // This test has set no order row yet, so the ladders come in the order of the data.
    GlobalDataManager::setList("ChallengeManager.s_TournamentTags", std::vector{ladder(1, {10}), ladder(2, {20, 10})});
    ChallengeManager::init();
    EXPECT_THAT(idsOf(ChallengeManager::getTournamets()), ElementsAre(1, 2));

    const auto order = make<TournamentOrderTag>();
    // Id 9 belongs to no ladder and is dropped without leaving a gap, and ladder 1 is not shown
    // because the row does not name it.
    order->m_TournamentIds = {2, 9};
    GlobalDataManager::setList("ChallengeManager.s_TournamentOrderTags", std::vector{order});
    ChallengeManager::init();
    EXPECT_THAT(idsOf(ChallengeManager::getTournamets()), ElementsAre(2));

    ChallengeTag challenge;
    // Challenge 10 is in both ladders and the first in the data wins. Ladder 1 is found though it
    // is no longer shown, so the lookup does not go by the shown list. Challenge 30 is in neither,
    // which gives null.
    challenge.id = 10;
    EXPECT_EQ(ChallengeManager::getTournamentFromChallenge(challenge)->id, 1);
    challenge.id = 30;
    EXPECT_EQ(ChallengeManager::getTournamentFromChallenge(challenge), nullptr);
}

}  // namespace
}  // namespace driftkin
