// A trial fought on the game screen, and the end dialogs of the modes that do not use the campaign's.

#include <gmock/gmock.h>

#include "engine/objects/Pet.h"
#include "engine/tags/MonsterTag.h"
#include "engine/tags/RewardTag.h"
#include "game/Globals.h"
#include "game/battle/Battle.h"
#include "game/battle/EndBattleItemsVO.h"
#include "game/challenge/ChallengePlanet.h"
#include "game/challenge/ChallengePlanetTag.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/dialog/arena/ChallengePreBatleDialog.h"
#include "game/hud/dialog/arena/EndModeBattleDialogs.h"
#include "game/hud/dialog/arena/TournamentDialog.h"
#include "game/hud/dialog/arena/TournamentImages.h"
#include "game/hud/dialog/campaign/BattleInfo.h"
#include "game/screen/Game.h"
#include "managers/DialogManager.h"
#include "managers/alliances/ChallengeStateVO.h"
#include "managers/arena/ChallengeManager.h"
#include "managers/arena/ChallengeTag.h"
#include "managers/arena/MPTournamentManager.h"
#include "managers/arena/TournamentPlayer.h"
#include "managers/arena/TournamentPool.h"
#include "managers/arena/TournamentTag.h"
#include "managers/assets/AssetManager.h"
#include "managers/beasts/MonsterManager.h"
#include "managers/campaign/CampaignPlanetTag.h"
#include "managers/data/LocalizationManager.h"
#include "platform/core/Clock.h"
#include "platform/display/MovieClip.h"
#include "support/game/BattleScreenTest.h"
#include "support/game/TextChecks.h"

namespace driftkin {
namespace {

// The level for the parties that should win. The tests that need a defeat pass level 1 instead.
constexpr int kStrongLevel = 40;

// A test fills the trial party, lets fight run a real battle to its end, and hands that Battle to
// the end dialog under test. The party must be set before fight. For another mode's dialog,
// sameBeastsInParty then copies it, because each dialog shows the party of its own mode.
class TrialBattle : public test::BattleScreenTest {
protected:
    static Ref<ChallengeTag> firstTrial() {
        const Ref<TournamentTag> ladder = ChallengeManager::getTournamets().front();
        return ChallengeManager::getChallenge(ladder->m_ChallengeList.front());
    }

    /// A strong trial party of every species of the ladder's rarity that the trial admits.
    static void trialParty(const ChallengeTag& trial, int level = kStrongLevel) {
        // The ladder is found from the trial, as the rarity belongs to the ladder while the
        // allowed elements belong to the trial.
        const Ref<TournamentTag> ladder = ChallengeManager::getTournamentFromChallenge(trial);
        int slot = 0;
        for (const auto& species : MonsterManager::getMonstersWithRarity(ladder->m_Rarity)) {
            // The slot number moves on only when a beast is placed, so rejected species leave no
            // gaps. Once six are in, the remaining species are passed over.
            if (slot >= 6 || !ChallengeManager::isValidElement(species->getElementId(), trial)) continue;
            player().setPartySlot(slot++, addPet(level, species->id)->getIndex(), Player::kPartyIdChallenge);
        }
    }

    /// Puts the trial party into the party of another mode too, whose end dialog shows that party.
    static void sameBeastsInParty(int partyId) {
        for (int slot = 0; slot < 6; ++slot) {
            // The party may hold fewer than six beasts, so empty slots are skipped. trialParty has
            // to run first, or nothing is copied.
            if (const Ref<Pet> pet = player().getPetFromPartySlot(slot, Player::kPartyIdChallenge))
                player().setPartySlot(slot, pet->getIndex(), partyId);
        }
    }

    /// Fights the trial to its end.
    Battle& fight(ChallengeTag& trial) {
        // The enemies go into TournamentDialog's static list, which the next call reads, so they
        // have to be made first.
        TournamentDialog::createMonstersFromChallenge(trial, ChallengeManager::kDifficultyNormal);
        EXPECT_TRUE(game->startBattleWithSinglePlayerChallenge(trial, ChallengeManager::kDifficultyNormal,
                                                               TournamentDialog::getChallengeMonsters()));
        // Nobody is there to pick moves, so the battle plays itself; otherwise the loop below
        // could wait for a turn until it ran out.
        game->setBattleStyle(Player::kBattleStyleAuto);
        Game::forceSetGameMode(GAME_MODE_BATTLE);
        Battle& running = *game->m_Battle;
        // The frame limit ends a battle that gets stuck, and the check after the loop then fails
        // the test instead of letting it hang.
        for (int frame = 0; frame < kMaxFrames && !running.isFinished(); ++frame) {
            // Assets, battle and clock move together, one frame's time per pass, so the fight runs
            // on simulated time and as fast as the machine allows.
            AssetManager::update(kFrameMs);
            running.update();
            Clock::advance(kFrameMs);
        }
        // This is an EXPECT because the function returns a reference, and a failing ASSERT would
        // have to return nothing.
        EXPECT_TRUE(running.isFinished());
        return running;
    }

    static std::string frameOf(HudElement& widget) { return widget.clip().currentLabel(); }
};

TEST_F(TrialBattle, AWonTrialShowsItsRewardAndDifficultyAndAnswersFightAgainOrDone) {
    const Ref<ChallengeTag> trial = firstTrial();
    trialParty(*trial);
    Battle& fought = fight(*trial);
    // The victory is made certain here, so that a weak party is not mistaken for a fault of the
    // dialog.
    ASSERT_TRUE(fought.isVictory());

    const auto items = make<EndBattleItemsVO>();
    items->m_Rewards = ChallengeManager::getRewardsForDifficulty(*trial, ChallengeManager::kDifficultyNormal, true);
    std::vector<DialogResult> answers;
    // The callback keeps a reference to answers and both dialogs share it, so the list gathers the
    // replies in the order they are given.
    const auto answer = [&answers](DialogResult result) { answers.push_back(result); };
    const auto dialog = HudCreationManager::endChallengeBattleDialog(answer, fought, *items, *trial,
                                                                     ChallengeManager::kDifficultyNormal);
    frames(2);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(frameOf(*dialog), "victory");
    EXPECT_TRUE(shown(*dialog, "rewardText"));
    // The box must hold the same reward object that was put into the items, not merely some
    // reward.
    EXPECT_EQ(dialog->child<HudElement>("reward").getObject<RewardTag>(HudValueNames::kValueReward),
              items->m_Rewards.front());
    EXPECT_EQ(frameOf(dialog->child<TournamentImages>("leftSymbol")), TournamentImages::kFrameNameSPnormal);
    EXPECT_TRUE(dialog->child<HudElement>("pet0").getObject<Pet>(HudValueNames::kValuePet))
        << "the trial party's first beast";
    savePicture("trial-end-victory");
    tap(*dialog, "rebattleButton");
    // Fight again answers false and done answers true, which the caller has to tell apart.
    EXPECT_THAT(answers, testing::ElementsAre(kReturnTypeFalse));

    // A new dialog is made for the second button, since the first has already given its answer.
    const auto again = HudCreationManager::endChallengeBattleDialog(answer, fought, *items, *trial,
                                                                    ChallengeManager::kDifficultyNormal);
    frames(2);
    tap(*again, "doneButton");
    EXPECT_THAT(answers, testing::ElementsAre(kReturnTypeFalse, kReturnTypeTrue));
}

// A lost trial pays nothing: the dialog leaves out the reward's words and its box, which would stand empty.
TEST_F(TrialBattle, ALostTrialShowsItsPartyWithNeitherTheRewardNorAnEmptyBoxForIt) {
    const Ref<ChallengeTag> trial = firstTrial();
    // Same trial and same species as in the won battle, at level 1, so the level is what decides
    // the loss.
    trialParty(*trial, 1);
    Battle& fought = fight(*trial);
    ASSERT_FALSE(fought.isVictory()) << "beasts of level 1 lose";
    // The items stay empty, as a loss brings no rewards to list.
    const auto items = make<EndBattleItemsVO>();
    const auto dialog = HudCreationManager::endChallengeBattleDialog([](DialogResult) {}, fought, *items, *trial,
                                                                     ChallengeManager::kDifficultyNormal);
    frames(2);
    ASSERT_TRUE(dialog);
    savePicture("trial-end-defeat");
    EXPECT_EQ(frameOf(*dialog), "defeat");
    EXPECT_FALSE(shown(*dialog, "rewardText"));
    EXPECT_FALSE(shown(*dialog, "reward")) << "the box of a reward that a loss does not pay";
    // The box is still a child of the dialog although it is hidden, so it can be asked directly
    // whether a reward was put into it.
    EXPECT_FALSE(dialog->child<HudElement>("reward").getObject<RewardTag>(HudValueNames::kValueReward));
    EXPECT_TRUE(dialog->child<HudElement>("pet0").getObject<Pet>(HudValueNames::kValuePet)) << "the party that fought";
    EXPECT_THAT(test::smallTexts(*dialog->getDisplay()), testing::IsEmpty()) << "the party's power is readable";
}

TEST_F(TrialBattle, ATournamentLossNeverShowsMoreMedalsThanThePlayerHasInThePool) {
    const Ref<ChallengeTag> trial = firstTrial();
    trialParty(*trial);
    Battle& fought = fight(*trial);
    // The tournament dialog shows the tournament party, which the trial did not fill, so without
    // this copy pet0 would be empty.
    sameBeastsInParty(Player::kPartyIdTournament);
    const auto pool = make<TournamentPool>(ValueMap{{"tournamentPoolId", 3}, {"tournamentId", 9}, {"rarity", "rare"}});
    // The medals are given under the pool's own rarity, rare, and the id is the player's, which
    // makes this row the one the limit is taken from.
    pool->updatePlayer(ValueMap{{"player_id", Globals::playerID}, {"rareMedals", 3}});
    MPTournamentManager::s_CurrentPools = {{3, pool}};
    MPTournamentManager::s_WinElo = 15;
    // The loss is stored as a negative number but shown without its sign, limited to what the
    // player has: from a loss of 10 and 3 medals comes 3. The win of 15 has no such limit and is
    // shown whole.
    MPTournamentManager::s_LoseElo = -10;
    const auto dialog = HudCreationManager::endMPTournamentBattleDialog([](DialogResult) {}, fought, *pool);
    frames(2);
    ASSERT_TRUE(dialog);
    savePicture("tournament-end");
    ASSERT_TRUE(dialog->child<HudElement>("pet0").getObject<Pet>(HudValueNames::kValuePet)) << "the party that fought";
    EXPECT_THAT(test::smallTexts(*dialog->getDisplay()), testing::IsEmpty()) << "the party's power is readable";
    EXPECT_EQ(textOf(*dialog, "elo"), "15");
    EXPECT_EQ(textOf(*dialog, "defeat_elo"), "3") << "a player with 3 medals facing a loss of 10";
}

TEST_F(TrialBattle, AnAllianceChallengeDefeatIsWorthNoPoints) {
    const Ref<ChallengeTag> trial = firstTrial();
    trialParty(*trial, 1);
    Battle& fought = fight(*trial);
    ASSERT_FALSE(fought.isVictory()) << "beasts of level 1 lose";
    // The alliance dialog too shows the party of its own mode, so the trial's beasts are copied
    // there after the fight.
    sameBeastsInParty(Player::kPartyIdAllianceChallenge);
    const auto items = make<EndBattleItemsVO>();
    const auto state = make<ChallengePlanetStateVO>();
    const auto tag = make<ChallengePlanetTag>();
    const auto dialog = refCast<EndAllianceChallengeBattleDialog>(HudCreationManager::endAllianceChallengeBattleDialog(
        [](DialogResult) {}, fought, *items, *make<ChallengePlanet>(*state, *tag, *tag)));
    ASSERT_TRUE(dialog);
    frames(2);
    savePicture("alliance-challenge-end");
    ASSERT_TRUE(dialog->child<HudElement>("pet0").getObject<Pet>(HudValueNames::kValuePet)) << "the party that fought";
    EXPECT_THAT(test::smallTexts(*dialog->getDisplay()), testing::IsEmpty()) << "the party's power is readable";
    // The points are compared as the full message with 0 filled in, so the dialog must say that
    // nothing was earned instead of leaving the line blank.
    EXPECT_EQ(dialog->challengePoints(), LocalizationManager::msg("challenge_points", {"0"}));
}

}  // namespace
}  // namespace driftkin

namespace driftkin {
namespace {

TEST_F(TrialBattle, ThePlanetsBattleSelectionListsItsBattlesAndClosesOnceOneStarts) {
    partyOf(6, kStrongLevel);
    const auto dialog = refCast<BattleSelectDialog>(HudCreationManager::battleSelect(planet()));
    frames(2);
    ASSERT_TRUE(dialog);
    std::vector<Ref<BattleInfo>> entries;
    // The entries are kept as references in the order the dialog holds them, so the front one
    // belongs to the planet's first battle.
    dialog->forEachChildElementByType<BattleInfo>([&entries](BattleInfo& entry) { entries.emplace_back(&entry); });
    ASSERT_EQ(entries.size(), planet().m_BattleIds.size());
    // A battle without any attempt gives -1, which keeps it apart from a progress of 0.
    EXPECT_EQ(dialog->getBattleProgress(campaignBattle(0)), -1) << "never fought";
    // A locked entry would not start a battle, and the checks after the trigger would fail for the
    // wrong reason.
    ASSERT_FALSE(entries.front()->isLocked());
    // Enemies left ready by a pre-battle screen of another battle are not the ones this entry fights.
    const auto stale = game->createMonstersWithBattleTagBeforeBattle(campaignBattle(1));
    entries.front()->trigger();
    frames();
    EXPECT_TRUE(dialog->isClosed());
    ASSERT_TRUE(game->m_Battle) << "the entry started its battle";
    // The addresses are compared, so the game has to hold the very tag of the first battle.
    EXPECT_EQ(&*game->m_CurrentBattleTag, &campaignBattle(0));
    // Each enemy on the field is looked up among those made for battle 1 and must not be there.
    // Empty slots are skipped on the way.
    for (const Ref<Monster>& enemy : game->m_BattleMonsters)
        if (enemy) EXPECT_THAT(stale, testing::Not(testing::Contains(enemy)));
}

}  // namespace
}  // namespace driftkin

namespace driftkin {
namespace {

TEST_F(TrialBattle, TheWindowClosingAsTheTrialStartsLeavesTheEnemiesOfTheBattleWhole) {
    const Ref<ChallengeTag> trial = firstTrial();
    trialParty(*trial);
    // The window is opened before the enemies are made and stays open while the battle starts,
    // because its closing is what could take the models away.
    HudCreationManager::tournamentDialog();
    frames(2);
    TournamentDialog::createMonstersFromChallenge(*trial, ChallengeManager::kDifficultyNormal);
    ASSERT_TRUE(game->startBattleWithSinglePlayerChallenge(*trial, ChallengeManager::kDifficultyNormal,
                                                           TournamentDialog::getChallengeMonsters()));
    // The models are noted after the start and before the window closes, to compare the same
    // enemies on both sides of the closing.
    std::vector<Ref<scene::Container>> models;
    for (const Ref<Monster>& enemy : game->m_BattleMonsters)
        if (enemy) models.push_back(enemy->m_Model);
    // With no models noted, the comparison at the end would have nothing to check and pass.
    ASSERT_FALSE(models.empty());
    TournamentDialog::closeCurrent();
    frames(2);
    EXPECT_FALSE(TournamentDialog::s_CurrentDialog);
    // The index moves on only for enemies that exist, the same filter used when the models were
    // gathered, so each enemy meets its own model even with empty slots between them.
    std::size_t i = 0;
    for (const Ref<Monster>& enemy : game->m_BattleMonsters)
        if (enemy) EXPECT_EQ(enemy->m_Model, models[i++]) << "an enemy lost its model to the closing window";
}

}  // namespace
}  // namespace driftkin
