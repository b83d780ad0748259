// A player's way up a trial ladder, and the enemies of its challenges, on the packed content.

#include "engine/objects/Monster.h"
#include "engine/objects/Pet.h"
#include "engine/tags/MonsterTag.h"
#include "engine/tags/RewardTag.h"
#include "game/battle/StartBattleActionVO.h"
#include "generated/io2/TournamentSaveData.h"
#include "managers/DialogManager.h"
#include "managers/arena/ChallengeManager.h"
#include "managers/arena/ChallengeTag.h"
#include "managers/arena/TournamentTag.h"
#include "managers/beasts/MonsterManager.h"
#include "managers/data/GlobalDataManager.h"
#include "support/game/RulesTest.h"

namespace driftkin {
namespace {

// Ids of the one ladder and its two challenges. The place in the ladder's list decides the order
// of play, not the size of the id.
constexpr int kLadder = 77;
constexpr int kFirst = 10;
constexpr int kLast = 11;

// Puts a ladder of two challenges in place of the packed ones, while the beasts stay those of the
// content. With two challenges a progress index runs from 0, nothing beaten, to 2, all beaten.
class TrialProgress : public test::RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        const auto ladder = make<TournamentTag>();
        ladder->id = kLadder;
        // The rarity is that of the first beast tag, so beasts a test adds from that tag count
        // towards this ladder.
        ladder->m_Rarity = MonsterManager::tagsArray.at(0)->getRarityId();
        ladder->m_ChallengeList = {kFirst, kLast};
        std::vector<Ref<ChallengeTag>> challenges;
        for (const int id : {kFirst, kLast}) {
            const auto challenge = make<ChallengeTag>();
            challenge->id = id;
            // One reward on normal and two on hard, so the size of a returned list tells which of
            // the two it came from.
            challenge->m_Rewards = {make<RewardTag>()};
            challenge->m_HardRewards = {make<RewardTag>(), make<RewardTag>()};
            challenges.push_back(challenge);
        }
        // The lists have to be set before init(), which takes them up. The order list is emptied
        // because an order row hides the ladders it does not name.
        GlobalDataManager::setList("ChallengeManager.s_TournamentTags", std::vector{ladder});
        GlobalDataManager::setList("ChallengeManager.s_ChallengeTags", challenges);
        GlobalDataManager::setList("ChallengeManager.s_TournamentOrderTags", std::vector<Ref<TournamentOrderTag>>{});
        ChallengeManager::init();
    }

    // Gives the manager's own tag, not a copy, so a test can change a challenge in place after
    // init(). The id must be one of the fixture's, as the result is dereferenced unchecked.
    static ChallengeTag& challenge(int id) { return *ChallengeManager::getChallenge(id); }
    static TournamentTag& ladder() { return *ChallengeManager::getTournament(kLadder); }

    /// Whether a notice opened since the last look; closes it.
    static bool noticeOpened() {
        // The notice waits for the homeworld, which this fixture has not.
        const bool opened = !DialogManager::queuedDialogs().empty();
        DialogManager::closeAll();
        return opened;
    }
};

// Walks one player through the whole ladder, so each block builds on the progress left by the one
// before and the blocks cannot be reordered.
TEST_F(TrialProgress, ChallengesOpenInOrderAndHardOpensOnceTheLastIsBeaten) {
    using Manager = ChallengeManager;
    EXPECT_TRUE(Manager::canBattleChallenge(challenge(kFirst)));
    EXPECT_FALSE(Manager::canBattleChallenge(challenge(kLast)));
    EXPECT_EQ(Manager::getTournamentDifficulty(ladder()), Manager::kDifficultyNormal);
    EXPECT_EQ(Manager::getRewardsForDifficulty(challenge(kFirst), 1).size(), 1U);

    Manager::completeChallenge(challenge(kFirst));
    ASSERT_TRUE(player().getTournamentData(kLadder));
    // The index is the number of challenges beaten in order: winning the one at place 0 moves it
    // to 1, which opens place 1.
    EXPECT_EQ(player().getTournamentData(kLadder)->getNormalIndex(), 1);
    EXPECT_TRUE(Manager::isChallengeComplete(challenge(kFirst)));
    EXPECT_TRUE(Manager::canBattleChallenge(challenge(kLast)));
    // With the index past this challenge its rewards count as claimed, and the list comes back
    // empty unless the last argument asks for claimed ones too.
    EXPECT_TRUE(Manager::getRewardsForDifficulty(challenge(kFirst), 1).empty()) << "rewards come once";
    EXPECT_EQ(Manager::getRewardsForDifficulty(challenge(kFirst), 1, true).size(), 1U) << "but are still shown";
    EXPECT_FALSE(noticeOpened());

    // This win moves the index to 2, the length of the list, which turns the ladder to hard and
    // opens the notice.
    Manager::completeChallenge(challenge(kLast));
    EXPECT_EQ(Manager::getTournamentDifficulty(ladder()), Manager::kDifficultyHard);
    EXPECT_TRUE(noticeOpened()) << "hard is announced";
    // Both are replays. Beating the first again would give an index of 1 if it were simply stored,
    // so the higher value has to be kept, and reaching the end again must not announce hard twice.
    Manager::completeChallenge(challenge(kLast));
    Manager::completeChallenge(challenge(kFirst));
    EXPECT_EQ(player().getTournamentData(kLadder)->getNormalIndex(), 2) << "an earlier win takes nothing back";
    EXPECT_FALSE(noticeOpened()) << "only once";

    // Hard keeps an index of its own that starts at 0, so the last challenge is closed again
    // although it was beaten on normal.
    EXPECT_TRUE(Manager::canBattleChallenge(challenge(kFirst), 2));
    EXPECT_FALSE(Manager::canBattleChallenge(challenge(kLast), 2));
    EXPECT_EQ(Manager::getRewardsForDifficulty(challenge(kFirst), 2).size(), 2U);
    Manager::completeChallenge(challenge(kFirst), 2);
    Manager::completeChallenge(challenge(kLast), 2);
    EXPECT_EQ(player().getTournamentData(kLadder)->getHardIndex(), 2);
    EXPECT_FALSE(noticeOpened()) << "winning on hard announces nothing";
    takeProblems();
}

TEST_F(TrialProgress, ALadderNeedsSixBeastsOfItsRarityAtLevel25UntilItHasProgress) {
    const int species = MonsterManager::tagsArray.at(0)->id;
    for (int i = 0; i < 5; ++i) addPet(25, species);
    // The beast of level 24 does not count, which leaves five that do. The one of level 30 then
    // makes six, so 25 is a minimum and not an exact level.
    addPet(24, species);
    EXPECT_FALSE(ChallengeManager::canPlayTournament(ladder()));
    addPet(30, species);
    EXPECT_TRUE(ChallengeManager::canPlayTournament(ladder()));
}

TEST_F(TrialProgress, AMirrorCopiesTheTrialPartySlotBySlotInTheSecondSkin) {
    // Looks in the content for the first species with two or more skins and the first with exactly
    // one, the two cases of the skin choice.
    Ref<MonsterTag> twoSkins;
    Ref<MonsterTag> oneSkin;
    for (const Ref<MonsterTag>& tag : MonsterManager::tagsArray) {
        if (!twoSkins && tag->m_Skins.size() >= 2) twoSkins = tag;
        if (!oneSkin && tag->m_Skins.size() == 1) oneSkin = tag;
    }
    ASSERT_TRUE(twoSkins && oneSkin);
    const Ref<Pet> first = addPet(25, twoSkins->id);
    const Ref<Pet> second = addPet(25, oneSkin->id);
    // Slots 0 and 4 leave gaps, so a mirror that closed up the party would put the second beast in
    // the wrong place. The party has to be the challenge one, as that is what is copied.
    player().setPartySlot(0, first->getIndex(), Player::kPartyIdChallenge);
    player().setPartySlot(4, second->getIndex(), Player::kPartyIdChallenge);

    const auto mirror = make<StartBattleActionVO>();
    mirror->m_Type = StartBattleActionVO::kTypeMirrorTeam;
    // The mirror action alone brings the enemies here, since the fixture gives its challenges no
    // spawns.
    challenge(kFirst).m_ChallengeActions = {mirror};
    const std::vector<Ref<Monster>> enemies =
        ChallengeManager::createMonstersFromBattleTag(challenge(kFirst), player());
    ASSERT_EQ(enemies.size(), 6U);
    for (const int empty : {1, 2, 3, 5}) EXPECT_FALSE(enemies[empty]) << empty;
    ASSERT_TRUE(enemies[0] && enemies[4]);
    EXPECT_EQ(enemies[0]->tag, twoSkins);
    // The copy wears the skin at index 1 where the species has one, and falls back to index 0
    // where it has a single skin.
    EXPECT_EQ(enemies[0]->getSkinId(), twoSkins->m_Skins[1]);
    EXPECT_EQ(enemies[4]->tag, oneSkin);
    EXPECT_EQ(enemies[4]->getSkinId(), oneSkin->m_Skins[0]);
    // A Pet is a Monster too, so the mirror could have handed out the player's own object;
    // comparing addresses rules that out.
    EXPECT_NE(enemies[0].get(), static_cast<Monster*>(first.get())) << "a copy, not the player's beast";
}

}  // namespace
}  // namespace driftkin
