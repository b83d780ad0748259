// The prices, shortfalls and refusals that the beast card works out before it asks or acts.

#include "beastcard/BeastCardTest.h"
#include "engine/objects/Tile.h"
#include "game/hud/dialog/beasts/PetCardRules.h"
#include "managers/data/Macro.h"

namespace driftkin {
namespace {

namespace Rules = PetCardRules;
using test::BeastCardTest;

// Checks the card's rules as plain calculations first, then against a real player and beast. The
// pattern for training to the top is to work out levelToMaxPurchase, hand it to payForMaximum, and
// only then call trainToMaximum, which spends the lunar and runes at hand. LevelToMax works out
// the expected costs from the species' tables, so the rules are not checked against themselves.
// Refusals are compared as optional values, where an empty one means that the action is allowed.
TEST(PetCardRules, ARuneListedAgainNeedsOneMoreAtHand) {
    const std::map<int, int> held = {{7, 1}, {8, 3}};
    const auto count = [&](int rune) { return held.contains(rune) ? held.at(rune) : 0; };
    struct Case {
        std::vector<int> required;
        std::map<int, int> missing;
    };
    // With one rune 7 and three of 8 held, {7, 7, 7, 8, 8, 8} lacks two of 7 and none of 8. Rune 9
    // is not held at all, so a single mention is missing in full, and entries of -1 ask for
    // nothing.
    const std::vector<Case> cases = {
        {{}, {}},
        {{7}, {}},
        {{7, 7}, {{7, 1}}},
        {{7, 7, 7, 8, 8, 8}, {{7, 2}}},
        {{8, 8, 8, 8, 9}, {{8, 1}, {9, 1}}},
        {{-1, 7, -1}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Rules::missingRunes(c.required, count), c.missing);
}

TEST(PetCardRules, PagingWrapsAtBothEndsAndStartsFromAnEndForABeastNotInTheList) {
    struct Case {
        int position, step, count, expected;
    };
    // Position -1 is a beast not in the list. Going back from it in a list of 3 must give 2, where
    // plain wrapping of -2 would give 1. An empty list gives -1, as there is nothing to show.
    for (const Case& c : std::vector<Case>{
             {0, 1, 3, 1}, {2, 1, 3, 0}, {0, -1, 3, 2}, {-1, 1, 3, 0}, {-1, -1, 3, 2}, {0, 1, 1, 0}, {0, 1, 0, -1}}) {
        EXPECT_EQ(Rules::pagedPosition(c.position, c.step, c.count), c.expected)
            << c.position << " + " << c.step << " of " << c.count;
    }
}

TEST(PetCardRules, TheCrystallizersAnswerChoosesTheNotice) {
    using BM = BuildingManager;
    EXPECT_EQ(Rules::crystallizerRefusal(BM::kAppointmentErrorNone), std::nullopt);
    EXPECT_EQ(Rules::crystallizerRefusal(BM::kAppointmentErrorBuildingUpgrading)->info, "crystallizer_upgrade_error");
    EXPECT_EQ(Rules::crystallizerRefusal(BM::kAppointmentErrorInsufficientQuality)->info, "infodialog_65_info");
    EXPECT_EQ(Rules::crystallizerRefusal(BM::kAppointmentErrorInsufficientStorage),
              (Rules::Refusal{"infodialog_3_title", "infodialog_37_info"}));
    EXPECT_EQ(Rules::crystallizerRefusal(BM::kAppointmentErrorSlotBusy)->info, "infodialog_52_info");
}

class LevelToMax : public BeastCardTest {
protected:
    void SetUp() override {
        BeastCardTest::SetUp();
        // The cap is raised to 100,000,000, which leaves ample room for kRich and for the costs of
        // a whole run.
        test::setTuning(Macro::kGameVarCapCurrency, {{1e8}});
    }

    /// The experience of the run may raise the player's level, and each new level pays out lunar.
    static int levelUpPayout(int levelBefore) {
        // The level must be noted before the run: going from 4 to 6 pays out twice, and staying at
        // the same level gives 0.
        return (Player::player->level() - levelBefore) * Macro::currencyPayoutPerLevelUp();
    }

    /// Worked out from the species' own tables, apart from the rules under test.
    static int levelCosts(const Pet& pet, int from) {
        int total = 0;
        // The cost at a level pays for the step to the next one, so the top level itself is left
        // out and a beast already there costs 0.
        for (int level = from; level < Monster::MAX_LEVEL; ++level) total += pet.tag->monsterLevelCost(level);
        return total;
    }
    static int evolutionCosts(const Pet& pet) {
        int total = 0;
        // Unlike the levels, the last stage is included: with stages 0 to 2, a beast in stage 0
        // adds up three costs.
        for (int stage = pet.getEvolutionStage(); stage <= pet.getMaxEvolutionStage(); ++stage) {
            total += pet.tag->monsterEvoCost(stage);
        }
        return total;
    }
};

TEST_F(LevelToMax, APriceCountsEveryLevelLeftAndALevelTrainedBeforeAnEvolutionIsPaidAlready) {
    const Ref<Pet> pet = housedPet(3);
    const Rules::LevelToMaxPrice fresh = Rules::levelToMaxPrice(*pet);
    EXPECT_EQ(fresh.fromLevel, 3);
    EXPECT_EQ(fresh.levelCost, levelCosts(*pet, 3));
    EXPECT_EQ(fresh.evolutionCost, evolutionCosts(*pet));
    EXPECT_EQ(fresh.total, fresh.levelCost + fresh.evolutionCost);
    EXPECT_GT(fresh.playerXp, 0);

    bringToEvolution(*pet);
    const Rules::LevelToMaxPrice waiting = Rules::levelToMaxPrice(*pet);
    // The beast stands at the end of its stage with its training full. At level 10 that training
    // is already paid, so the price starts from 11.
    EXPECT_EQ(waiting.fromLevel, pet->level() + 1);
    EXPECT_EQ(waiting.levelCost, levelCosts(*pet, pet->level() + 1));
}

TEST_F(LevelToMax, TheRunesOfEveryStageLeftAreCountedAndOnlyTheMissingOnesArePriced) {
    const Ref<Pet> pet = housedPet(1);
    const int runeId = rune(*pet, 0);
    ASSERT_EQ(runeId, rune(*pet, 1)) << "the content's first species asks one rune four times on the way";
    player().incEvoItemCount(runeId, 1);
    player().setCurrency(kRich);
    const Rules::LevelToMaxPurchase purchase = Rules::levelToMaxPurchase(*pet);
    // The first stage asks for one rune and the second for three of the same, four in all. One is
    // held, so three are left to buy.
    EXPECT_EQ(purchase.runes, (std::map<int, int>{{runeId, 3}}));
    EXPECT_EQ(purchase.runePrice, Macro::totalRunesToStarGems({{runeId, 3}}));
    EXPECT_EQ(purchase.lunarShortfall, 0);
    // The lunar is plentiful, so the stargems come from the runes alone, after the discount.
    EXPECT_EQ(purchase.stargems, Rules::discountedStargems(purchase.runePrice, 0, player().level()));
}

TEST_F(LevelToMax, APaidRunReachesTheTopLevelThroughEveryEvolutionAndSpendsExactlyThePrice) {
    const Ref<Pet> pet = housedPet(2);
    const int price = levelCosts(*pet, 2) + evolutionCosts(*pet);
    player().setCurrency(price + 1000);
    // Four runes cover both evolutions, so with enough lunar as well the purchase must cost no
    // stargems.
    player().incEvoItemCount(rune(*pet, 0), 4);
    const int xpBefore = player().getXp();
    const int levelBefore = player().level();

    const Rules::LevelToMaxPurchase purchase = Rules::levelToMaxPurchase(*pet);
    ASSERT_EQ(purchase.stargems, 0);
    ASSERT_TRUE(Rules::payForMaximum(*pet, purchase));
    int lastStageCalls = 0;
    EXPECT_TRUE(Rules::trainToMaximum(*pet, [&] { ++lastStageCalls; }));
    EXPECT_EQ(pet->level(), Monster::MAX_LEVEL);
    EXPECT_EQ(pet->getEvolutionStage(), pet->getMaxEvolutionStage());
    EXPECT_EQ(lastStageCalls, 1);
    // The run takes exactly the price and leaves the 1000 extra. Lunar paid out for new player
    // levels has to be added, or the sum would not match.
    EXPECT_EQ(player().currency(), 1000 + levelUpPayout(levelBefore));
    EXPECT_EQ(player().getEvoItemCount(rune(*pet, 0)), 0);
    // A gained level also counts, in case the experience starts lower again after it.
    EXPECT_TRUE(player().getXp() > xpBefore || player().level() > levelBefore);
}

TEST_F(LevelToMax, ALunarShortfallIsBoughtWithStargemsAndTheRunStillReachesTheTop) {
    const Ref<Pet> pet = housedPet(1);
    player().setCurrency(100);
    const int levelBefore = player().level();
    const Rules::LevelToMaxPurchase purchase = Rules::levelToMaxPurchase(*pet);
    ASSERT_GT(purchase.stargems, 0);
    EXPECT_EQ(purchase.lunarShortfall, Rules::levelToMaxPrice(*pet).total - 100);

    // One stargem too few must be refused as a whole, with neither the lunar nor the stargems
    // touched.
    player().setCurrency2(purchase.stargems - 1);
    EXPECT_FALSE(Rules::payForMaximum(*pet, purchase));
    EXPECT_EQ(player().currency(), 100) << "nothing is paid without the stargems";
    EXPECT_EQ(player().getCurrency2(), purchase.stargems - 1);

    player().setCurrency2(purchase.stargems);
    ASSERT_TRUE(Rules::payForMaximum(*pet, purchase));
    EXPECT_EQ(player().getCurrency2(), 0);
    // No rune was handed to the player here, so the run gets past the evolutions only because the
    // payment supplied the missing runes as well as the lunar.
    EXPECT_TRUE(Rules::trainToMaximum(*pet));
    EXPECT_EQ(pet->level(), Monster::MAX_LEVEL);
    EXPECT_EQ(player().currency(), levelUpPayout(levelBefore)) << "all the lunar went into the run";
}

TEST_F(LevelToMax, ARunStopsAtAnEvolutionThatCannotBeMadeAndKeepsTheLevelsTrained) {
    const Ref<Pet> pet = housedPet(1);
    player().setCurrency(kRich);
    // Called without payForMaximum, so the run has lunar but no runes. It trains to the end of the
    // first stage, returns false and leaves the beast waiting to evolve.
    EXPECT_FALSE(Rules::trainToMaximum(*pet)) << "there is no rune for the first evolution";
    EXPECT_EQ(pet->level(), pet->getMaxLevelForEvolutionStage());
    EXPECT_EQ(pet->getEvolutionStage(), 0);
    EXPECT_TRUE(pet->mustEvolve());
}

TEST_F(BeastCardTest, AnEvolutionPurchaseAddsTheLunarShortfallToTheRunesWithoutDiscount) {
    const Ref<Pet> pet = housedPet(1);
    bringToEvolution(*pet);
    const int cost = pet->calcEvolutionCost();
    // Makes sure that cost - 10 is still a positive amount, so that the shortfall is exactly 10.
    ASSERT_GT(cost, 10);
    player().setCurrency(cost - 10);
    const Rules::EvolutionPurchase purchase = Rules::evolutionPurchase(*pet);
    EXPECT_EQ(purchase.runes, (std::map<int, int>{{rune(*pet, 0), 1}}));
    EXPECT_EQ(purchase.lunarShortfall, 10);
    // The two prices are simply added. The discount that levelToMaxPurchase applies plays no part
    // in a single evolution.
    EXPECT_EQ(purchase.stargems,
              Macro::totalRunesToStarGems({{rune(*pet, 0), 1}}) + Macro::lunarToStarGems(10, player().level()));
}

TEST_F(BeastCardTest, ABusyBeastIsRefusedWithTheReasonForWhatItIsBusyWith) {
    const Ref<Pet> pet = housedPet(3);
    // The caller supplies this refusal, and giveUpRefusal returns it only when the beast is not
    // busy. Breeding and fusion come first, although the player cannot spare the beast in those
    // checks either.
    const Rules::Refusal keepOne{"infodialog_10_title", "infodialog_11_info"};
    EXPECT_EQ(Rules::trainRefusal(*pet), std::nullopt);
    EXPECT_EQ(Rules::moveRefusal(*pet), std::nullopt);

    pet->setInBreeding(true);
    const Rules::Refusal breeding{"infodialog_8_title", "infodialog_9_info"};
    EXPECT_EQ(Rules::trainRefusal(*pet), breeding);
    EXPECT_EQ(Rules::moveRefusal(*pet), breeding);
    EXPECT_EQ(Rules::giveUpRefusal(*pet, keepOne), breeding);
    // Each state is cleared before the next is set, so that every refusal has a single cause.
    pet->setInBreeding(false);

    pet->setInFusion(true);
    EXPECT_EQ(Rules::trainRefusal(*pet), (Rules::Refusal{"infodialog_14_title", "infodialog_17_info"}));
    EXPECT_EQ(Rules::giveUpRefusal(*pet, keepOne)->info, "infodialog_53_info");
    pet->setInFusion(false);

    EXPECT_EQ(Rules::giveUpRefusal(*pet, keepOne), keepOne) << "the last beasts cannot be given up";
    // Adds beasts until one can be spared. The limit of 10 keeps the loop from running on if that
    // never happens, and the check below then fails.
    for (int more = 0; more < 10 && !player().canRemovePet(); ++more) housedPet(2);
    EXPECT_EQ(Rules::giveUpRefusal(*pet, keepOne), std::nullopt);
}

TEST(PetCardRules, TheWarningNamesOnlyBreedingFusionAndTheTopLevel) {
    EXPECT_EQ(Rules::trainingWarningKey(Pet::kPetStatusInBreeding), "petinfo_in_breeding");
    EXPECT_EQ(Rules::trainingWarningKey(Pet::kPetStatusInFusion), "petinfo_in_fusion");
    EXPECT_EQ(Rules::trainingWarningKey(Pet::kPetStatusMaxLevel), "petinfo_max_level");
    for (const int quiet :
         {Pet::kPetStatusOk, Pet::kPetStatusInCryo, Pet::kPetStatusInIncubation, Pet::kPetStatusMustEvolve}) {
        EXPECT_EQ(Rules::trainingWarningKey(quiet), "");
    }
}

}  // namespace
}  // namespace driftkin
