// The trial card of every trial of the content, once its reward has been claimed: the badge that says so stays off
// the reward's words.

#include "game/hud/HudCreationManager.h"
#include "managers/DialogManager.h"
#include "managers/arena/ChallengeManager.h"
#include "managers/arena/ChallengeTag.h"
#include "managers/arena/TournamentTag.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/TextField.h"
#include "support/game/RulesTest.h"
#include "support/game/TextChecks.h"

namespace driftkin {
namespace {

using TrialRewardLooks = test::RulesTest;

// Plays through the trials of the listed ladders on both difficulties and compares two boxes on
// each card. Overlaps are collected rather than asserted one by one, so a single run names every
// card that has to be moved.
TEST_F(TrialRewardLooks, TheClaimedBadgeOfEveryTrialCardStaysOffItsRewardsWords) {
    std::vector<std::string> faults;
    for (const auto& ladder : ChallengeManager::getTournamets()) {
        for (const int id : ladder->m_ChallengeList) {
            const Ref<ChallengeTag> trial = ChallengeManager::getChallenge(id);
            for (const int difficulty : {ChallengeManager::kDifficultyNormal, ChallengeManager::kDifficultyHard}) {
                // The win has to come before the card is built, since the badge under test belongs
                // to a reward already claimed.
                ChallengeManager::completeChallenge(*trial, difficulty);
                const auto card = HudCreationManager::tournyChallengeInfoDialog(*trial, difficulty);
                frames();
                const auto badge = card->displayChild("claimed");
                const auto reward = refCast<display::DisplayObjectContainer>(card->displayChild("reward"));
                // A missing or hidden badge ends the test at once, as there would be nothing to
                // measure.
                ASSERT_TRUE(badge && badge->visible()) << "trial " << id << " shows it as claimed";
                ASSERT_TRUE(reward);
                const auto words = refCast<display::TextField>(reward->getChildByName("reward$describeReward"));
                ASSERT_TRUE(words);
                const Rect badgeBox = badge->getBounds(nullptr);
                const Rect wordsBox = test::wordsOf(*words);
                // A reward without words has nothing to cover, so its box is left out of the
                // comparison.
                if (!words->text().empty() && badgeBox.intersects(wordsBox)) {
                    faults.push_back(
                        fmt::format("trial {} ({}): \"{}\" at {:.0f}, {:.0f} to {:.0f}, {:.0f} under the "
                                    "badge at {:.0f}, {:.0f} to {:.0f}, {:.0f}",
                                    id, difficulty, words->text(), wordsBox.x, wordsBox.y, wordsBox.right(),
                                    wordsBox.bottom(), badgeBox.x, badgeBox.y, badgeBox.right(), badgeBox.bottom()));
                }
                // Winning the last trial of a ladder can open a notice besides the card. Both are
                // closed, and frames run, before the next card is built.
                DialogManager::closeAll();
                frames();
            }
        }
    }
    EXPECT_THAT(faults, testing::IsEmpty());
}

}  // namespace
}  // namespace driftkin
