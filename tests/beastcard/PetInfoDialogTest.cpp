// The beast card on the content's data: what it shows, training, paging, evolving and the actions that give it up.

#include "beastcard/BeastCardTest.h"
#include "engine/util/Utils.h"
#include "game/Globals.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/common/BasicFillBar.h"
#include "game/hud/common/HudImage.h"
#include "game/hud/dialog/ConfirmationDialog.h"
#include "game/hud/dialog/InfoDialog.h"
#include "game/hud/dialog/beasts/ConfirmationDialogSellPet.h"
#include "game/hud/dialog/beasts/PetInfoDialog.h"
#include "game/hud/dialog/beasts/PetSkillsDialog.h"
#include "game/hud/dialog/talismans/TalismanInfoDialog.h"
#include "game/hud/dialog/tutorial/TutorialDialog.h"
#include "game/tracked/CrystalDataVO.h"
#include "game/tracked/TalismanCrystalDataVO.h"
#include "game/tracked/TalismanDataVO.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/data/LocalizationManager.h"
#include "managers/talismans/TalismanManager.h"
#include "managers/tutorial/TutorialTag.h"
#include "platform/display/TextField.h"
#include "support/game/TextChecks.h"

namespace driftkin {
namespace {

// Opens the beast card for beasts put in known states, taps its named buttons and checks both what
// the card shows and what changed in the beast and the player's holdings. Most tests go through
// openCard, which runs frames before handing the card back, and then look for follow-up dialogs in
// the dialog queue, since a tap answers by queueing a notice, a question or a lesson. The order of
// setup matters: buildings, other beasts and currency are in place before the tap that depends on
// them. The last test uses a fixture of its own, because it needs a player whose tutorial does not
// yet allow training.
class PetCard : public test::BeastCardTest {
protected:
    // Recipe id for createTalismanDataFromRecipe. The test that uses it relies on the result
    // having at least one crystal slot and asserts that before touching the slot.
    static constexpr int kCommonTalismanRecipe = 5000;

    Ref<PetInfoDialog> openCard(Pet& pet, PetInfoType type = kPetInfoFull) {
        // The cast gives null when the factory answers with another dialog, as it does for a beast
        // whose skill choice is still open. A test that wants the card therefore has to settle the
        // choices of the stages reached first.
        const auto card = refCast<PetInfoDialog>(HudCreationManager::petInfoDialog(type, pet));
        frames();
        return card;
    }

    /// The rising gains that a level shows beside the stats.
    static std::vector<Ref<display::TextField>> gainFields(const PetInfoDialog& card) {
        std::vector<Ref<display::TextField>> fields;
        const auto& layer = *card.getDisplayAsContainer();
        // Looks at direct children alone and keeps their order. The training test depends on that
        // order when it pairs the gains with attack, defense and lunar production by index.
        for (int i = 0; i < layer.numChildren(); ++i) {
            if (const auto field = refCast<display::TextField>(layer.getChildAt(i))) {
                // The leading plus sign is what tells a gain from the other texts on this layer,
                // so another direct text starting with "+" would be counted as a gain too.
                if (field->text().starts_with("+")) fields.push_back(field);
            }
        }
        return fields;
    }
    static std::vector<std::string> gainTexts(const PetInfoDialog& card) {
        std::vector<std::string> texts;
        for (const auto& field : gainFields(card)) texts.push_back(field->text());
        return texts;
    }

    // Asks the queue anew on each call, so the tests close one notice and run frames before the
    // tap whose own notice they want to read.
    Ref<InfoDialog> notice() { return queued<InfoDialog>(); }

    /// The card of the beast, with enough others at home to give it up and a crystallizer on the homeworld.
    Ref<PetInfoDialog> cardBesideACrystallizer(Pet& pet) {
        // Level 2 beasts are added until the rules allow one to be given up. The limit of ten
        // keeps the loop finite should the rule not turn true.
        for (int more = 0; more < 10 && !player().canRemovePet(); ++more) housedPet(2);
        // Without this building the crystallize button ends in the notice infodialog_38_info and
        // the questions under test do not come.
        addBuilding(BuildingManager::kBuildingTypeCrystallizer);
        return openCard(pet);
    }

    /// Where a dialog's window covers what lies under it: the largest part that it draws short of the backdrop over
    /// the whole stage, its pane.
    static Rect paneOf(const Dialog& dialog) {
        const auto stage = Globals::nativeStage;
        Rect pane;
        for (const auto& part : dialog.getDisplayAsContainer()->children()) {
            const Rect box = part->getBounds(nullptr);
            // A part is taken for a backdrop when it is at least as large as the stage in both
            // directions. On a stage of 1000 by 600, a part of 1000 by 600 is passed over while
            // one of 1000 by 500 still counts. Hidden parts are left out, since they cover
            // nothing.
            if (!part->visible() || (box.width >= stage->stageWidth() && box.height >= stage->stageHeight())) continue;
            // Compares areas, and on a tie the earlier child stays. If no part qualifies, the
            // default Rect is returned.
            if (box.width * box.height > pane.width * pane.height) pane = box;
        }
        return pane;
    }

    /// Where the text of a field begins, by the way it is aligned in its box.
    static double textStart(const display::TextField& text, const Rect& box) {
        // A field without an alignment counts as left-aligned. For a box at x 100 that is 80 wide
        // and holds a text 30 wide, the text starts at 125 when centred (100 + 40 - 15), at 150
        // when right-aligned (180 - 30) and at 100 otherwise.
        switch (text.defaultTextFormat().align.value_or(display::kAlignLeft)) {
            case display::kAlignCenter: return box.x + box.width / 2 - text.textWidth() / 2;
            case display::kAlignRight: return box.right() - text.textWidth();
            default: return box.x;
        }
    }
};

TEST_F(PetCard, TrainingPaysForOneLevelAnimatesTheBarAndShowsTheGains) {
    const Ref<Pet> pet = housedPet(3);
    // Read before the tap, while the beast is still at level 3. With 500 on top of it in the
    // purse, exactly 500 left afterwards shows that one level was paid for at that price.
    const int cost = pet->calcTrainingCost();
    player().setCurrency(cost + 500);
    const Ref<PetInfoDialog> card = openCard(*pet);
    ASSERT_TRUE(card);
    EXPECT_EQ(textOf(*card, "pet$petNameAndLevel"), pet->petNameAndLevel());
    EXPECT_TRUE(shown(*card, "TrainBeastButtonMC"));
    EXPECT_TRUE(shown(*card, "PetLevelXpBar"));
    EXPECT_FALSE(shown(*card, "EvolveBeastButtonMC"));
    EXPECT_FALSE(shown(*card, "PetEvoItemRequirements"));
    EXPECT_EQ(textOf(*card, "warningText"), "");
    savePicture("beastcard-card");

    tap(*card, "TrainBeastButtonMC");
    EXPECT_EQ(pet->level(), 4);
    EXPECT_EQ(player().currency(), 500);
    // Twelve frames at one step every sixth frame give the progress of 2 checked next.
    frames(12);
    EXPECT_EQ(card->m_TrainAnimationProgress, 2) << "a step every sixth frame";
    // The purse still holds 500 and the bar is part way, which makes this the moment when a second
    // tap could start another level.
    tap(*card, "TrainBeastButtonMC");
    EXPECT_EQ(pet->level(), 4) << "a click while the bar runs does nothing";
    frames(12);
    EXPECT_EQ(gainTexts(*card).size(), 3U);
    // MatchesRegex has to match the whole text, so "+12" passes while "+-3" or "+1.5" fails.
    for (const std::string& gain : gainTexts(*card)) EXPECT_THAT(gain, testing::MatchesRegex("\\+[0-9]+"));
    // Each gain starts where its figure's text ends, whichever way that figure is aligned.
    const auto gains = gainFields(*card);
    // Listed in the order in which the gains stand among the card's children, because the loop
    // pairs the two by index.
    const char* stats[] = {"pet$attack", "pet$defense", "pet$lunarProductionPerHour"};
    // Both lengths bound the loop, as the count of three was only an EXPECT above and the test
    // runs on with fewer gains. The later ASSERT_EQ is what permits gains[2].
    for (std::size_t i = 0; i < gains.size() && i < std::size(stats); ++i) {
        SCOPED_TRACE(stats[i]);
        const display::TextField& figure = card->child<HudText>(stats[i]).textField();
        const Rect box = figure.getBounds(nullptr);
        // One unit of slack allows for rounding in the measured text width.
        EXPECT_GE(gains[i]->getBounds(nullptr).x, box.x + figure.textWidth() - 1) << "the gain covers its figure";
    }
    // The lunar gain rises from the end of its row without passing over a figure of the rows above it or the
    // row's own label, so that it is not read as a gain of health.
    ASSERT_EQ(gains.size(), 3U);
    // Taken once, before the gain has risen through the frames below. The reach test adds the
    // whole rise itself.
    const Rect lunarGain = gains[2]->getBounds(nullptr);
    for (const char* other : {"pet$maxHealth", "pet$speed", "perHourLabel"}) {
        SCOPED_TRACE(other);
        const display::TextField& text = card->child<HudText>(other).textField();
        const Rect box = text.getBounds(nullptr);
        const double start = textStart(text, box);
        // Apart sideways: the gain begins at or after the end of the other text, or ends at or
        // before its start. Such a text cannot be crossed, however far the gain rises.
        const bool apart = lunarGain.x >= start + text.textWidth() || lunarGain.right() <= start;
        // Frames times rise per frame is the whole climb. Were that product 40, a gain at y 300
        // would top out at 260, and a text whose bottom is at 260 or higher up would be out of its
        // reach.
        const bool outOfReach =
            box.bottom() <= lunarGain.y - PetInfoDialog::kFramesForAnimation * PetInfoDialog::kFloatingGravity;
        EXPECT_TRUE(apart || outOfReach) << "the gain at x " << lunarGain.x << " passes over the text at x " << start;
    }
    // Nor does it rise over a stat's bar while it shows at all: over the end of the health bar the lunar gain reads
    // as health.
    const std::vector<Ref<BasicFillBar>> bars = {
        card->findChild<BasicFillBar>("attackBar"), card->findChild<BasicFillBar>("defenseBar"),
        card->findChild<BasicFillBar>("speedBar"), card->findChild<BasicFillBar>("healthBar")};
    // findChild may come back empty for a name the card lacks, so each bar is asserted before the
    // frame loop dereferences it.
    for (const auto& bar : bars) ASSERT_TRUE(bar);
    // The gain is followed until it leaves its parent or the animation's frames are over. The Ref
    // in gains keeps the field alive after the card has removed it, which is why parent() can
    // still be asked.
    for (int frame = 0; frame <= PetInfoDialog::kFramesForAnimation && gains[2]->parent(); ++frame) {
        // A gain that has faded to nothing may stand over a bar, as nobody can see it there.
        if (gains[2]->alpha() > 0) {
            // The words as drawn are measured instead of the field's box, because empty space in
            // the box crossing a bar would not mislead anyone.
            const Rect gain = test::drawnWordsOf(*gains[2]);
            for (const auto& bar : bars) {
                EXPECT_FALSE(gain.intersects(bar->getDisplay()->getBounds(nullptr)))
                    << "frame " << frame << ": the lunar gain " << gains[2]->text() << " stands on "
                    << bar->getDisplay()->name();
            }
        }
        if (frame == 5) savePicture("beastcard-card-trained");
        if (frame == 20) savePicture("beastcard-card-trained-rising");
        frames();
    }
    frames(50);
    EXPECT_TRUE(gainTexts(*card).empty()) << "the gains fade out and go";
}

TEST_F(PetCard, WithTooLittleLunarTrainingAsksToBuyTheRestAndPaysNothing) {
    const Ref<Pet> pet = housedPet(3);
    // One short of the price is the smallest shortfall there can be, so this tests the boundary of
    // being able to pay.
    player().setCurrency(pet->calcTrainingCost() - 1);
    const Ref<PetInfoDialog> card = openCard(*pet);
    tap(*card, "TrainBeastButtonMC");
    EXPECT_EQ(pet->level(), 3);
    // The cost is worked out again after the tap. It equals the earlier figure because the level
    // has not moved, which the line above establishes.
    EXPECT_EQ(player().currency(), pet->calcTrainingCost() - 1);
    EXPECT_NE(DialogManager::getActive(), card) << "the shortfall is offered in front of the card";
    takeProblems();
}

TEST_F(PetCard, ABeastAtTheTopLevelShowsAFullBarAndNoTraining) {
    const Ref<Pet> pet = housedPet(Monster::MAX_LEVEL);
    // The last stage is set and both skill choices are made. With a choice left open the factory
    // would answer with the skills dialog, and openCard would return null.
    pet->setEvolutionStage(pet->getMaxEvolutionStage());
    pet->setEvolutionSkillOption(1, Monster::kEvolutionSkillOptionA);
    pet->setEvolutionSkillOption(2, Monster::kEvolutionSkillOptionA);
    const Ref<PetInfoDialog> card = openCard(*pet);
    ASSERT_TRUE(card);
    // The bar stands at the full count of steps as soon as the card opens, with no training tap
    // before it.
    EXPECT_EQ(card->m_TrainAnimationProgress, Pet::kTrainingXpPerLevel);
    EXPECT_FALSE(shown(*card, "TrainBeastButtonMC"));
    EXPECT_FALSE(shown(*card, "LevelToMaxButtonMC"));
    EXPECT_EQ(textOf(*card, "warningText"), LocalizationManager::msg("petinfo_max_level"));
}

TEST_F(PetCard, ABusyBeastHidesTrainingAndSaysWhyOnlyForBreedingAndFusion) {
    const Ref<Pet> pet = housedPet(3);
    struct Case {
        // A pointer to the setter lets a single loop body switch each state on and off again.
        void (Pet::*set)(bool);
        std::string warning;
    };
    // Incubation has an empty key: it hides training like the other two, but the warning text has
    // to stay blank.
    for (const Case& c : std::vector<Case>{{&Pet::setInBreeding, "petinfo_in_breeding"},
                                           {&Pet::setInFusion, "petinfo_in_fusion"},
                                           {&Pet::setInIncubation, ""}}) {
        ((*pet).*c.set)(true);
        const Ref<PetInfoDialog> card = openCard(*pet);
        EXPECT_FALSE(shown(*card, "TrainBeastButtonMC")) << c.warning;
        EXPECT_FALSE(shown(*card, "LevelToMaxButtonMC")) << c.warning;
        // An empty key is not looked up. The expected text is then the empty string itself.
        EXPECT_EQ(textOf(*card, "warningText"), c.warning.empty() ? "" : LocalizationManager::msg(c.warning));
        // The card is closed and the flag taken back before the next case, so that each card shows
        // the effect of one state alone.
        card->close();
        ((*pet).*c.set)(false);
    }
}

TEST_F(PetCard, PagingGoesRoundTheHabitatBeastsAndABeastWithoutAHomeStillGetsItsCard) {
    const Ref<Pet> first = housedPet(3);
    const Ref<PetInfoDialog> single = openCard(*first);
    // With one beast in the list, the step to the right wraps round to that same beast.
    tap(*single, "rightArrow");
    EXPECT_EQ(single->shownPet(), first) << "a single beast keeps being shown";
    single->close();

    const Ref<Pet> second = housedPet(4);
    // Added without a habitat, so the list that the arrows walk is still first, second.
    const Ref<Pet> homeless = addPet(5);
    const Ref<PetInfoDialog> card = openCard(*homeless);
    ASSERT_TRUE(card) << "a beast without a home still gets its card";
    EXPECT_EQ(textOf(*card, "pet$petNameAndLevel"), homeless->petNameAndLevel());
    // Traced through the list of first and second: left from outside lands on second, right wraps
    // from the end to first, and left wraps from the start to second again.
    tap(*card, "leftArrow");
    EXPECT_EQ(card->shownPet(), second) << "from outside the list, left starts at the end";
    tap(*card, "rightArrow");
    EXPECT_EQ(card->shownPet(), first);
    tap(*card, "leftArrow");
    EXPECT_EQ(card->shownPet(), second);
    EXPECT_EQ(textOf(*card, "pet$petNameAndLevel"), second->petNameAndLevel());
}

TEST_F(PetCard, AtTheEndOfAStageTheCardEvolvesTheBeastAndTheSkillChoiceFollows) {
    const Ref<Pet> pet = housedPet(1);
    bringToEvolution(*pet);
    // Ten more than the price, so that the purse of 10 after the evolution shows the exact cost
    // was taken.
    player().setCurrency(pet->calcEvolutionCost() + 10);
    player().incEvoItemCount(rune(*pet, 0), 1);
    // A precondition: had the lesson been seen already, the card would not queue it and the checks
    // on the tutorial would fail for the wrong reason.
    ASSERT_FALSE(TutorialManager::isTutorialDialogViewed(TutorialManager::kDialogEvolution));
    const Ref<PetInfoDialog> card = openCard(*pet);
    EXPECT_TRUE(card->getEvolveMode());
    EXPECT_FALSE(shown(*card, "TrainBeastButtonMC"));
    EXPECT_FALSE(shown(*card, "PetLevelXpBar"));
    EXPECT_TRUE(shown(*card, "EvolveBeastButtonMC"));
    EXPECT_TRUE(shown(*card, "PetEvoItemRequirements"));
    EXPECT_TRUE(shown(*card, "EvoItem0"));
    // The first stage asks for a single rune here, so the second place stays hidden although the
    // requirement area shows.
    EXPECT_FALSE(shown(*card, "EvoItem1"));
    // The lesson is marked as viewed when the card brings it up, before the player has closed it.
    EXPECT_TRUE(TutorialManager::isTutorialDialogViewed(TutorialManager::kDialogEvolution));
    const Ref<TutorialDialog> tutorial = queued<TutorialDialog>();
    ASSERT_TRUE(tutorial) << "the card shows what evolving is, once";
    tutorial->close();
    frames();
    savePicture("beastcard-card-evolve");

    // Both taps come without frames asked for between them, and the count below finds one open
    // question in the queue. Closed dialogs are left out of that count because they may still be
    // listed.
    tap(*card, "EvolveBeastButtonMC");
    tap(*card, "EvolveBeastButtonMC");
    const auto question = queued<ConfirmationDialog>();
    ASSERT_TRUE(question);
    EXPECT_EQ(std::ranges::count_if(DialogManager::queuedDialogs(),
                                    [](const auto& d) { return refCast<ConfirmationDialog>(d) && !d->isClosed(); }),
              1)
        << "two quick clicks ask once";
    tap(*question, "OkButtonMC");
    EXPECT_EQ(pet->getEvolutionStage(), 1);
    EXPECT_EQ(player().currency(), 10);
    // The same arguments as when the rune was handed out, so this asks after the very rune that
    // the evolution used up, even though the beast has moved on to stage 1.
    EXPECT_EQ(player().getEvoItemCount(rune(*pet, 0)), 0);

    const Ref<PetSkillsDialog> skills = queued<PetSkillsDialog>();
    ASSERT_TRUE(skills);
    frames();
    savePicture("beastcard-skills");
    // The choice opens over the card and covers it whole, so that the card's close button does not show beside the
    // choice's title as if it were the choice's own.
    const Rect cardClose = card->child("CancelButtonMC").getDisplay()->getBounds(nullptr);
    EXPECT_TRUE(paneOf(*skills).containsRect(cardClose))
        << "the card's close button at " << cardClose.x << "," << cardClose.y << " " << cardClose.width << "x"
        << cardClose.height;
    // Option B is tapped because A is the one chosen beforehand. Finding B stored shows that the
    // tap counted and not the default.
    tap(*skills, "b$1");
    tap(*skills, "ConfirmButtonMC");
    EXPECT_EQ(pet->getEvolutionSkillOption(1), Monster::kEvolutionSkillOptionB);
    frames();
    // The same card, left open under the choice, has gone back from evolving to training without
    // being opened again.
    EXPECT_FALSE(card->getEvolveMode());
    EXPECT_TRUE(shown(*card, "TrainBeastButtonMC"));
    EXPECT_FALSE(shown(*card, "EvolveBeastButtonMC"));
}

TEST_F(PetCard, SellingAndCrystallizingAreRefusedWithTheirReasonsAndASaleClosesTheCard) {
    const Ref<Pet> pet = housedPet(3);
    const Ref<PetInfoDialog> card = openCard(*pet);
    // The player has just this one beast, so the sale is refused before any question is asked.
    tap(*card, "SellPetInfoButtonMC");
    ASSERT_TRUE(notice());
    EXPECT_EQ(textOf(*notice(), "info$infoText"), LocalizationManager::msg("infodialog_11_info"));
    notice()->close();
    frames();

    // Once enough beasts are at home, the first reason for refusal is gone and the missing
    // crystallizer is the next one met.
    for (int more = 0; more < 10 && !player().canRemovePet(); ++more) housedPet(2);
    tap(*card, "CrystalizePetInfoButtonMC");
    ASSERT_TRUE(notice());
    EXPECT_EQ(textOf(*notice(), "info$infoText"), LocalizationManager::msg("infodialog_38_info"))
        << "there is no crystallizer";
    notice()->close();
    frames();

    // Counted after the extra beasts have been added, so that the sale accounts for the difference
    // of exactly one.
    const std::size_t owned = player().pets.size();
    tap(*card, "SellPetInfoButtonMC");
    const auto sale = queued<ConfirmationDialogSellPet>();
    ASSERT_TRUE(sale);
    tap(*sale, "SellPetDialogButtonMC");
    frames();
    EXPECT_EQ(player().pets.size(), owned - 1);
    EXPECT_TRUE(card->isClosed());
}

// The warning of a sale stands under the rune that the sale gives, so that a sale without one leaves no empty band.
TEST_F(PetCard, TheSalesWarningStandsUnderTheRune) {
    const Ref<Pet> pet = housedPet(5);
    const auto warning = LocalizationManager::msg("infodialog_67_info");
    const auto sale = HudCreationManager::confirmationDialogSellPet({}, {.info = warning, .pet = pet});
    frames();
    ASSERT_TRUE(sale);
    EXPECT_EQ(textOf(*sale, "info$infoText"), warning);
    const auto bounds = [&](const std::string& name) {
        // Searches the whole dialog by name and measures in stage coordinates, so that parts held
        // by different containers can be compared.
        const auto part = Utils::getChildByName(sale->getDisplay(), name);
        return part ? part->getBounds(stage) : Rect{};
    };
    const Rect rune = bounds("info$runePicture");
    const Rect name = bounds("loot$name");
    const Rect text = bounds("info$infoText");
    EXPECT_GE(text.y, name.bottom() - 1) << "below the rune's name";
    EXPECT_GE(text.x, rune.right()) << "beside the rune's picture";
    savePicture("beastcard-sale-warning");
    sale->close();
}

// Without a warning the rune's two lines stand in the middle beside its picture, with no empty band under them.
TEST_F(PetCard, ASaleWithoutAWarningCentresTheRunesLinesBesideItsPicture) {
    const Ref<Pet> pet = housedPet(5);
    const auto sale = HudCreationManager::confirmationDialogSellPet({}, {.pet = pet});
    frames();
    ASSERT_TRUE(sale);
    const auto part = [&](const std::string& name) { return Utils::getChildByName(sale->getDisplay(), name); };
    const auto words = [&](const std::string& name) {
        const auto field = refCast<display::TextField>(part(name));
        return field ? test::drawnWordsOf(*field) : Rect{};
    };
    // The field has to exist before its visibility can be asked, so a missing part stops the test
    // here.
    ASSERT_TRUE(part("info$infoText"));
    EXPECT_FALSE(test::shown(*part("info$infoText"))) << "no warning to show";
    // The picture is not loaded here: its middle is that of the box that the picture is fitted into.
    const auto& rune = sale->child<HudImage>("info$runePicture");
    // The middle is worked out in the picture's own coordinates and then carried to the stage: a
    // box of 80 by 80 gives the local point (40, 40).
    const Point runeMiddle = rune.getDisplay()->localToGlobal({rune.m_Width / 2, rune.m_Height / 2});
    // The two lines are judged as one block. With the label from y 100 to 120 and the name from
    // 124 to 144, the block's middle is 122, and the picture's middle may differ from it by up to
    // 2.
    const Rect lines = words("runeLabel").united(words("loot$name"));
    EXPECT_NEAR(lines.y + lines.height / 2, runeMiddle.y, 2.0);
    savePicture("beastcard-sale-without-warning");
    sale->close();
}

TEST_F(PetCard, OneOfTheStrongestBeastsIsAskedAboutTwiceAndDecliningTheFirstQuestionEndsIt) {
    const Ref<Pet> pet = housedPet(9);
    const Ref<PetInfoDialog> card = cardBesideACrystallizer(*pet);
    // A precondition for the question. The 10 here is the same figure that the question's text is
    // filled with.
    ASSERT_TRUE(player().isTopBeast(*pet, 10));
    tap(*card, "CrystalizePetInfoButtonMC");
    const auto question = queued<ConfirmationDialog>();
    ASSERT_TRUE(question);
    EXPECT_EQ(textOf(*question, "info$infoText"), LocalizationManager::msg("tutorial_dialog_119_desc", {10}));
    tap(*question, "CancelButtonMC");
    frames();
    // After the first refusal no second question may follow, although this beast would be asked
    // about twice if the player agreed.
    EXPECT_FALSE(queued<ConfirmationDialog>()) << "declining ends the flow";
    EXPECT_FALSE(card->isClosed());
    EXPECT_TRUE(std::ranges::count(player().pets, pet)) << "the beast is still the player's";
}

// A young beast's first crystallization teaches first, before any question, so that pressing again asks each once.
TEST_F(PetCard, AYoungBeastsFirstCrystallizationTeachesBeforeItAsks) {
    // Level 3 is what makes the beast young here. The level 9 beast in the test above gets its
    // question at the first press, without a lesson.
    const Ref<Pet> pet = housedPet(3);
    const Ref<PetInfoDialog> card = cardBesideACrystallizer(*pet);
    ASSERT_TRUE(player().isTopBeast(*pet, 10));
    tap(*card, "CrystalizePetInfoButtonMC");
    const auto lesson = queued<TutorialDialog>();
    ASSERT_TRUE(lesson);
    EXPECT_FALSE(queued<ConfirmationDialog>()) << "a question before the lesson, which the next press asks again";
    lesson->close();
    frames();
    // The same button again: the lesson has been given, so this press goes on to the question.
    tap(*card, "CrystalizePetInfoButtonMC");
    const auto question = queued<ConfirmationDialog>();
    ASSERT_TRUE(question);
    EXPECT_EQ(textOf(*question, "info$infoText"), LocalizationManager::msg("tutorial_dialog_119_desc", {10}));
    EXPECT_FALSE(queued<TutorialDialog>()) << "the lesson comes once";
}

TEST_F(PetCard, PlacingABusyBeastIsRefusedAndOtherwiseTheCardMakesWayForTheChoiceOfABuilding) {
    const Ref<Pet> pet = housedPet(3);
    const Ref<PetInfoDialog> card = openCard(*pet);
    // The beast becomes busy while its card is already open, so the refusal has to come from its
    // state at the time of the tap and not from what the card was built with.
    pet->setInFusion(true);
    tap(*card, "MovePetInfoButtonMC");
    ASSERT_TRUE(notice());
    EXPECT_EQ(textOf(*notice(), "info$infoText"), LocalizationManager::msg("infodialog_53_info"));
    notice()->close();
    pet->setInFusion(false);
    frames();
    tap(*card, "MovePetInfoButtonMC");
    EXPECT_TRUE(card->isClosed());
}

TEST_F(PetCard, TheTalismanButtonIsLabelledAndShowsTheEquipSignOrTheWornTalisman) {
    addBuilding(BuildingManager::kBuildingTypeCosmicForge);
    const Ref<Pet> pet = addPet(5);
    const auto card = openCard(*pet);
    // Held by reference across the redraw below, so the checks before and after equipping read the
    // same button.
    auto& button = card->child("talismanInfo");
    ASSERT_TRUE(shown(*card, "talismanInfo"));
    EXPECT_EQ(textOf(button, "talismanLabel"), LocalizationManager::msg("beast_card_talisman"));
    EXPECT_TRUE(shown(button, "equipButton"));
    EXPECT_FALSE(shown(button, "talisman"));

    const std::string attackBefore = textOf(*card, "pet$attack");
    const auto talisman = TalismanManager::createTalismanDataFromRecipe(kCommonTalismanRecipe, true);
    ASSERT_FALSE(talisman->m_CrystalSlots.empty());
    // The slot is given its type before the crystal goes in. The attack of 11 is the whole
    // difference expected in the card's figure.
    talisman->m_CrystalSlots[0]->setType(TalismanManager::kCrystalTypePower);
    const auto crystal = make<CrystalDataVO>();
    crystal->setAttack(11);
    talisman->m_CrystalSlots[0]->setCrystalData(*crystal);
    // The talisman joins the player's possessions before the beast puts it on.
    player().addTalismanData(*talisman);
    pet->equipTalisman(*talisman);
    // The card is asked to redraw after the equipping, and the figures are read once frames have
    // run.
    card->updateDisplay();
    frames();
    // What the worn talisman's crystals add stands in the card's stats; its skill is on the talisman's own card.
    EXPECT_EQ(std::stoi(textOf(*card, "pet$attack")), std::stoi(attackBefore) + 11);
    EXPECT_EQ(textOf(button, "talismanLabel"), LocalizationManager::msg("beast_card_talisman"));
    EXPECT_FALSE(shown(button, "equipButton"));
    EXPECT_TRUE(shown(button, "talisman"));
    tap(*card, "talismanInfo");
    EXPECT_TRUE(queued<TalismanInfoDialog>()) << "the worn talisman's card opens";
}

}  // namespace
}  // namespace driftkin

namespace driftkin {
namespace {

/// A fresh player, early in the tutorial, before it allows training.
class EarlyCard : public test::RulesTest {};

TEST_F(EarlyCard, ACardOpenedBeforeTrainingIsAllowedKeepsATrainButtonThatDoesNothing) {
    // The whole case rests on the card being opened while training is still barred, so this is
    // asserted before the card is made.
    ASSERT_FALSE(TutorialManager::canTrain());
    const Ref<Pet> pet = addPet(3);
    // Twice the price rules out a lack of currency as the reason why the tap does nothing.
    player().setCurrency(pet->calcTrainingCost() * 2);
    const auto card = refCast<PetInfoDialog>(HudCreationManager::petInfoDialog(kPetInfoFull, *pet));
    frames();
    // Training becomes allowed while the card stays open. The redraw below then enables the
    // button, yet the tap must leave level and currency alone.
    TutorialManager::debugCompleteTutorial();
    ASSERT_TRUE(TutorialManager::canTrain());
    card->frameUpdateDisplay();
    frames();
    ASSERT_TRUE(card->child<ButtonElement>("TrainBeastButtonMC").m_ButtonEnabled) << "the redraw enables it";
    tap(*card, "TrainBeastButtonMC");
    EXPECT_EQ(pet->level(), 3);
    // The level is unchanged, so the cost worked out here is the one that the purse was filled by.
    EXPECT_EQ(player().currency(), pet->calcTrainingCost() * 2);
}

}  // namespace
}  // namespace driftkin
