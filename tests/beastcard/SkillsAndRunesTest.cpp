// The skill choice after an evolution, the rune widgets of the beast card, the read-only card and the rune inventory.

#include "beastcard/BeastCardTest.h"
#include "engine/tags/LootTag.h"
#include "engine/vo/MonsterSkillVO.h"
#include "game/hud/dialog/InfoDialog.h"
#include "game/hud/dialog/beasts/PetCardRules.h"
#include "game/hud/dialog/beasts/PetEvoItemRequirement.h"
#include "game/hud/dialog/beasts/PetInfoDialog.h"
#include "game/hud/dialog/beasts/PetInfoLightDialog.h"
#include "game/hud/dialog/beasts/PetSkillsDialog.h"
#include "game/hud/dialog/beasts/PetSkillsInfo.h"
#include "game/hud/dialog/beasts/PurchaseRemainingRunesDialog.h"
#include "game/hud/dialog/beasts/RunesInventoryDialog.h"
#include "game/hud/dialog/beasts/crystals/TrainToMaxDialogs.h"
#include "game/hud/dialog/talismans/TalismanInfoDialog.h"
#include "game/hud/dialog/tutorial/TutorialDialog.h"
#include "game/tracked/TalismanDataVO.h"
#include "managers/battle/ElementManager.h"
#include "managers/data/LocalizationManager.h"
#include "managers/data/Macro.h"
#include "managers/loot/LootManager.h"
#include "managers/talismans/TalismanManager.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/TextField.h"
#include "support/game/TextChecks.h"

namespace driftkin {
namespace {

using test::BeastCardTest;

// Checks how skills are chosen after an evolution, and how runes are counted, named and bought
// around the beast card. The fixture evolvedTo leaves one choice open, which makes the card's
// factory answer with the skills dialog; confirming there stores the options on the beast, marks
// its forms as owned and leads on to the card. The later tests use the plain BeastCardTest fixture
// and settle those choices first when they need the card itself. Several change state that
// outlives a dialog, such as the language or a species' shared rune list, and put it back before
// they end.
class SkillChoice : public BeastCardTest {
protected:
    /// A housed beast that has just reached a stage; the earlier stages' choices are made.
    Ref<Pet> evolvedTo(int stage) {
        const Ref<Pet> pet = housedPet(1);
        // The stages are passed one by one. For stage 2 this sets stage 1, stores option B for it,
        // then sets stage 2 and stores nothing, so exactly the last choice is open. The stage has
        // to be at least 1, as stage - 1 is used as an index below.
        for (int reached = 1; reached <= stage; ++reached) {
            pet->setEvolutionStage(reached);
            if (reached < stage) pet->setEvolutionSkillOption(reached, Monster::kEvolutionSkillOptionB);
        }
        // The highest level of the stage before, which is where a beast stands when it has just
        // evolved.
        pet->setLevel(pet->getEvolution(stage - 1)->m_MaxLevel);
        return pet;
    }

    static double alphaOf(HudElement& dialog, const std::string& name) {
        return dialog.child(name).getDisplay()->alpha();
    }
};

TEST_F(SkillChoice, AFreshStageOffersOptionAFirstAndDimsTheStageNotReached) {
    const Ref<Pet> pet = evolvedTo(1);
    // The full card is asked for, but with stage 1 undecided the factory gives the skills dialog
    // instead.
    const auto skills = refCast<PetSkillsDialog>(HudCreationManager::petInfoDialog(kPetInfoFull, *pet));
    ASSERT_TRUE(skills) << "an open choice comes before the card";
    frames();
    savePicture("beastcard-skills-fresh");
    EXPECT_EQ(alphaOf(*skills, "a$1"), 1);
    EXPECT_EQ(alphaOf(*skills, "a$2"), PetSkillsInfo::kAboveStageAlpha);
    EXPECT_FALSE(shown(*skills, "arrowa$2"));
    EXPECT_TRUE(shown(*skills, "arrowa$1"));
    // A greyed option carries an extra filter, so the pre-chosen one may not have more filters
    // than its rival.
    EXPECT_FALSE(skills->child<ButtonElement>("a$1").getDisplay()->filters().size() >
                 skills->child<ButtonElement>("b$1").getDisplay()->filters().size())
        << "the pre-chosen option is the one in full colour";

    // The choice can be changed until it is confirmed: B is tapped, then A, and the last tap is
    // the one stored.
    tap(*skills, "b$1");
    tap(*skills, "a$1");
    tap(*skills, "ConfirmButtonMC");
    EXPECT_EQ(pet->getEvolutionSkillOption(1), Monster::kEvolutionSkillOptionA);
    // Confirming also enters the form in the player's record of owned monsters.
    EXPECT_TRUE(player().hasOwnedMonsterByIdAndEvolution(pet->id(), 1));
    frames();
    EXPECT_TRUE(queued<PetInfoDialog>()) << "the card follows the choice";
}

TEST_F(SkillChoice, ADecidedStageIsDimmedAndOnlyTheOpenOneIsStored) {
    const Ref<Pet> pet = evolvedTo(2);
    // Made directly and not through petInfoDialog, so the test does not depend on which dialog the
    // card's factory would pick.
    const auto skills = refCast<PetSkillsDialog>(HudCreationManager::createPetSkillsDialog(*pet));
    frames();
    // Stage 1 was settled with option B by evolvedTo. Both its options are dimmed, and the arrow
    // stays with B.
    EXPECT_EQ(alphaOf(*skills, "a$1"), PetSkillsDialog::kDecidedAlpha);
    EXPECT_EQ(alphaOf(*skills, "b$1"), PetSkillsDialog::kDecidedAlpha);
    EXPECT_FALSE(shown(*skills, "arrowa$1"));
    EXPECT_TRUE(shown(*skills, "arrowb$1"));
    // A tap on the settled stage is tried on purpose: after confirming, stage 1 must still hold B
    // while stage 2 takes the new choice.
    tap(*skills, "a$1");
    tap(*skills, "b$2");
    tap(*skills, "ConfirmButtonMC");
    EXPECT_EQ(pet->getEvolutionSkillOption(1), Monster::kEvolutionSkillOptionB) << "a decided stage stays";
    EXPECT_EQ(pet->getEvolutionSkillOption(2), Monster::kEvolutionSkillOptionB);
}

// Levelling to the top passes through the middle form without stopping there: its skills are chosen with the last
// form's, and the journal keeps both forms as owned.
TEST_F(SkillChoice, ChoosingTheSkillsOfAFormPassedThroughRecordsItAsOwned) {
    const Ref<Pet> pet = housedPet(1);
    // Two stages are reached with no option stored for either, so both are open in the same
    // dialog.
    for (int stage = 1; stage <= 2; ++stage) pet->setEvolutionStage(stage);
    // Reaching a stage does not by itself record the form. The record appears with the
    // confirmation below.
    ASSERT_FALSE(player().hasOwnedMonsterByIdAndEvolution(pet->id(), 1));
    const auto skills = refCast<PetSkillsDialog>(HudCreationManager::createPetSkillsDialog(*pet));
    frames();
    // Confirmed without touching an option, so the pre-chosen A is what gets stored.
    tap(*skills, "ConfirmButtonMC");
    EXPECT_EQ(pet->getEvolutionSkillOption(1), Monster::kEvolutionSkillOptionA);
    for (int stage = 1; stage <= 2; ++stage)
        EXPECT_TRUE(player().hasOwnedMonsterByIdAndEvolution(pet->id(), stage)) << "form " << stage;
}

TEST_F(SkillChoice, TheBackKeyAsksAgainAndADialogWithNothingLeftToChooseLetsThePlayerGo) {
    const Ref<Pet> pet = evolvedTo(1);
    const auto first = refCast<PetSkillsDialog>(HudCreationManager::petInfoDialog(kPetInfoFull, *pet));
    frames();
    DialogManager::onAndroidBackButton();
    frames();
    EXPECT_TRUE(first->isClosed());
    EXPECT_TRUE(queued<PetSkillsDialog>()) << "closing without a choice asks again";
    EXPECT_FALSE(queued<PetInfoDialog>());
    // Closing again without a choice would bring the dialog back, so the second part works with a
    // beast of its own.
    queued<PetSkillsDialog>()->close();
    frames();

    // After an evolution into a stage that offers no choice, confirming must not hold the player.
    const Ref<Pet> decided = evolvedTo(2);
    // With stage 1 settled by evolvedTo and stage 2 settled here, the dialog opens with no choice
    // left in it.
    decided->setEvolutionSkillOption(2, Monster::kEvolutionSkillOptionA);
    const auto skills = refCast<PetSkillsDialog>(HudCreationManager::createPetSkillsDialog(*decided));
    frames();
    tap(*skills, "ConfirmButtonMC");
    EXPECT_TRUE(skills->isClosed());
    // No notice asking for a choice may appear, since there is none to make.
    EXPECT_FALSE(queued<InfoDialog>());
}

// Two species levelled to the top from the card one after the other, the second with a skill of its own: each choice
// offers that species' options and the beast keeps its own skill and the two confirmed.
TEST_F(SkillChoice, LevellingToTheTopOffersTheSpeciesOwnOptionsAndKeepsTheChosenOnes) {
    constexpr int kEmberkit = 21, kPyrelisk = 1014;
    // The currency cap is raised before the purse is filled, so that the sum set below is not held
    // down by a lower limit.
    test::setTuning(Macro::kGameVarCapCurrency, {{1e8}});
    // Marked as seen so that the lesson on evolving does not come between the card and the
    // question about levelling.
    TutorialManager::setTutorialDialogViewed(TutorialManager::kDialogEvolution);
    struct Case {
        int species;
        std::string stageOne, stageTwo;
    };
    // The taps differ in the second stage, B for one species and A for the other, so options
    // carried over from the first run would show in the second.
    for (const Case& c : {Case{kEmberkit, "a$1", "b$2"}, Case{kPyrelisk, "a$1", "a$2"}}) {
        SCOPED_TRACE(c.species);
        const Ref<Pet> pet = addPet(1, c.species);
        player().setCurrency(kRich);
        for (const auto& evolution : pet->tag->m_Evos) {
            // One rune is given for each listing, so a rune that a stage lists three times is
            // handed out three times.
            for (const int runeId : evolution->m_RequiredLootIds) player().incEvoItemCount(runeId, 1);
        }
        const auto card = refCast<PetInfoDialog>(HudCreationManager::petInfoDialog(kPetInfoFull, *pet));
        frames();
        tap(*card, "LevelToMaxButtonMC");
        const auto question = queued<PrepurchaseTrainToMaxDialog>();
        ASSERT_TRUE(question);
        tap(*question, PrepurchaseTrainToMaxDialog::kConfirmButton);
        // The run must have reached the last stage before the two choices can be looked for.
        ASSERT_EQ(pet->getEvolutionStage(), 2);

        const auto skills = queued<PetSkillsDialog>();
        ASSERT_TRUE(skills);
        frames();
        // The experience of the run raises the player's level, which may tell of what the new level opens.
        while (const auto news = queued<TutorialDialog>()) {
            news->close();
            frames();
        }
        for (const int stage : {1, 2}) {
            const MonsterEvoVO& evolution = *pet->getEvolution(stage);
            for (const auto& [option, ids] :
                 {std::pair{"a", evolution.m_OptionASkillIds}, std::pair{"b", evolution.m_OptionBSkillIds}}) {
                // The option is a C string here, and two of those cannot be added, hence the
                // std::string in the middle. Option a of stage 1 gives the name "a$1".
                const auto& offered = skills->child<PetSkillsInfo>(option + std::string("$") + std::to_string(stage));
                ASSERT_TRUE(offered.skill()) << option << stage;
                // Each button offers the first skill of its list, so the check compares ids with
                // the species' own data and not with those of the species before.
                EXPECT_EQ(offered.skill()->m_Id, ids.front()) << option << stage;
            }
        }
        tap(*skills, c.stageOne);
        tap(*skills, c.stageTwo);
        tap(*skills, "ConfirmButtonMC");
        ASSERT_TRUE(skills->isClosed());

        // Starts from the species' own skills, to which the choices of stage one and stage two are
        // added. The comparison is of whole vectors, so the order counts as well as the content.
        std::vector<int> expected = pet->tag->m_Skills;
        const auto chosen = [&](int stage, const std::string& button) {
            const MonsterEvoVO& evolution = *pet->getEvolution(stage);
            // The button's first letter picks the list: "b$2" gives the first option B skill of
            // stage 2.
            return button[0] == 'a' ? evolution.m_OptionASkillIds.front() : evolution.m_OptionBSkillIds.front();
        };
        expected.push_back(chosen(1, c.stageOne));
        expected.push_back(chosen(2, c.stageTwo));
        std::vector<int> kept;
        for (const auto& skill : pet->getSkills()) kept.push_back(skill->m_Id);
        EXPECT_EQ(kept, expected);
        // A second beast is built from the save data of the first, so a skill that lives in memory
        // but is not saved would be found missing here.
        const Ref<Pet> reloaded =
            make<Pet>(*pet->getSaveData(), -1, MobyOptions{.noAnims = true, .waitForAnims = true});
        kept.clear();
        for (const auto& skill : reloaded->getSkills()) kept.push_back(skill->m_Id);
        EXPECT_EQ(kept, expected) << "as its record brings it back";
        // The stored option is the bare letter, so "a$1" is cut down to "a" before comparing.
        EXPECT_EQ(pet->getEvolutionSkillOption(1), c.stageOne.substr(0, 1));
        EXPECT_EQ(pet->getEvolutionSkillOption(2), c.stageTwo.substr(0, 1));
        frames();
        // The card is closed before the next species opens its own, so that the lookups in the
        // queue do not meet dialogs of the first run.
        card->close();
        frames();
    }
}

TEST_F(BeastCardTest, EachListingOfARuneNeedsOneMoreAndGainingOneUngreysItsWidget) {
    const Ref<Pet> pet = housedPet(1);
    pet->setEvolutionStage(1);
    // The choice of stage 1 is settled so that the factory gives the card and not the skills
    // dialog.
    pet->setEvolutionSkillOption(1, Monster::kEvolutionSkillOptionA);
    bringToEvolution(*pet);
    const int runeId = rune(*pet, 1);
    // With one rune in stock, the three listings of that rune need one, two and three in turn: the
    // first is met, the other two are not.
    player().incEvoItemCount(runeId, 1);
    const auto card = refCast<PetInfoDialog>(HudCreationManager::petInfoDialog(kPetInfoFull, *pet));
    frames();
    const auto requirement = [&](int place) {
        return card->findChild<PetEvoItemRequirement>("EvoItem" + std::to_string(place));
    };
    EXPECT_EQ(requirement(0)->lootId(), runeId);
    EXPECT_TRUE(requirement(0)->isMet());
    EXPECT_FALSE(requirement(1)->isMet());
    EXPECT_EQ(requirement(2)->quantityNeeded(), 3);
    EXPECT_FALSE(requirement(2)->isMet());
    EXPECT_FALSE(shown(*card, "EvoItem3"));
    EXPECT_FALSE(shown(*card, "EvoItem4"));
    savePicture("beastcard-card-runes");

    // The stock is now two. The second listing is met, the third still needs three, and no redraw
    // is asked for by the test itself.
    player().incEvoItemCount(runeId, 1);
    frames();
    EXPECT_TRUE(requirement(1)->isMet()) << "the widget follows the player's stock while the card is open";
    EXPECT_FALSE(requirement(2)->isMet());
}

// The requirement widgets hold the name of any rune that a stage may ask for, in every language, on both screens that
// show them: not drawn below the smallest size of the theme, and not cut off.
TEST_F(BeastCardTest, EveryRunesNameIsReadableOnTheCardAndInTheRunePurchase) {
    const Ref<Pet> pet = housedPet(1);
    bringToEvolution(*pet);
    TutorialManager::setTutorialDialogViewed(TutorialManager::kDialogEvolution);
    std::vector<int> runes;
    for (const Ref<LootTag>& rune : LootManager::getAllEvoRunesItems()) runes.push_back(rune->id);
    // More runes than one stage has places for, so the names have to be tried in batches.
    ASSERT_GT(runes.size(), MonsterEvoVO::kMaxEvoItems);

    // The stage is shared by every beast of the species, so it gets its own list back whatever happens.
    const Ref<MonsterEvoVO> stage = pet->getEvolution(0);
    struct Restore {
        Ref<MonsterEvoVO> stage;
        std::vector<int> runes;
        // A destructor does this because it also runs when an assertion leaves the test early.
        // Without it, later tests would see a species with the wrong runes and text in another
        // language.
        ~Restore() {
            stage->m_RequiredLootIds = runes;
            LocalizationManager::setLanguage();
        }
    } restore{stage, stage->m_RequiredLootIds};

    const auto faultsOfTheRunes = [](Dialog& dialog) {
        std::vector<std::string> faults;
        for (int place = 0; place < MonsterEvoVO::kMaxEvoItems; ++place) {
            const auto requirement = dialog.findChild<PetEvoItemRequirement>("EvoItem" + std::to_string(place));
            if (!requirement) {
                // A missing widget is reported as a fault, so that a place which was not built
                // does not pass as one without text faults.
                faults.push_back(fmt::format("no requirement {}", place));
                continue;
            }
            for (auto& fault : test::textFaults(*requirement->getDisplay())) faults.push_back(std::move(fault));
            for (auto& fault : test::smallTexts(*requirement->getDisplay())) faults.push_back(std::move(fault));
        }
        return faults;
    };
    for (int language = LocalizationManager::kLanguageFirst; language < LocalizationManager::kLanguageMax; ++language) {
        LocalizationManager::setLanguage(language);
        // Steps through the runes by batches. With 12 runes and 5 places, the batches would be 0
        // to 4, 5 to 9 and 10 to 11; std::min keeps the last one within the list.
        for (std::size_t first = 0; first < runes.size(); first += MonsterEvoVO::kMaxEvoItems) {
            const auto last = std::min(runes.size(), first + MonsterEvoVO::kMaxEvoItems);
            // Written to the stage that the species shares, before either dialog is made, so that
            // both build their widgets from this batch.
            stage->m_RequiredLootIds.assign(runes.begin() + first, runes.begin() + last);
            SCOPED_TRACE(fmt::format("language {}, runes {} to {}", language, first, last - 1));
            // Both dialogs are made before the loop body first runs, because the list is built
            // whole. Each is then checked and closed in turn.
            for (const Ref<Dialog>& dialog : {HudCreationManager::petInfoDialog(kPetInfoFull, *pet),
                                              HudCreationManager::purchaseRemainingRunesDialog(*pet, {})}) {
                frames();
                // Guards against an empty success: the widgets have to be on screen for their
                // names to be worth checking.
                EXPECT_TRUE(shown(*dialog, "EvoItem0"));
                EXPECT_THAT(faultsOfTheRunes(*dialog), testing::IsEmpty());
                dialog->close();
                frames();
            }
        }
    }
}

TEST_F(BeastCardTest, TheReadOnlyCardShowsAnyBeastWithoutItsTalismanArea) {
    // A plain Monster and not a Pet, as this card has to manage with a beast that belongs to no
    // player.
    const auto beast = make<Monster>(MonsterManager::tagsArray.at(0), 7, MobyOptions{.noAnims = true});
    const auto card = refCast<PetInfoLightDialog>(HudCreationManager::petInfoLightDialog(*beast));
    ASSERT_TRUE(card);
    frames();
    savePicture("beastcard-light-card");
    EXPECT_EQ(textOf(*card, "pet$petNameAndLevel"), beast->petNameAndLevel());
    EXPECT_FALSE(shown(*card, "talismanInfoBg"));
    EXPECT_FALSE(shown(*card, "talismanInfo"));
    EXPECT_FALSE(shown(*card, "crystalClip"));
    EXPECT_EQ(card->talismanSkillTitle(), "");
    // The species may have one skill or more. With a single one, the second title must show the
    // text for having no skill.
    EXPECT_EQ(card->skillTwoTitle(),
              beast->getSkills().size() > 1 ? beast->getSkills()[1]->name() : LocalizationManager::msg("no_pet_skill"));
}

TEST_F(BeastCardTest, TheReadOnlyCardOfABeastWearingATalismanShowsTheTalismanAndOpensItsCard) {
    constexpr int kCommonTalismanRecipe = 5000;
    const Ref<Pet> pet = addPet(5);
    const auto talisman = TalismanManager::createTalismanDataFromRecipe(kCommonTalismanRecipe, true);
    // The player owns the talisman before the beast wears it, and the card is opened last, so it
    // is built with the talisman in place.
    player().addTalismanData(*talisman);
    pet->equipTalisman(*talisman);
    const auto card = refCast<PetInfoLightDialog>(HudCreationManager::petInfoLightDialog(*pet));
    ASSERT_TRUE(card);
    frames();
    EXPECT_TRUE(shown(*card, "talismanInfoBg"));
    ASSERT_TRUE(shown(*card, "talismanInfo"));
    auto& button = card->child("talismanInfo");
    EXPECT_TRUE(shown(button, "talisman")) << "the worn talisman itself, not a sign";
    EXPECT_FALSE(shown(button, "equipButton"));
    // The talisman's picture does not load here, and the button has nothing else under the pointer's middle.
    card->child<ButtonElement>("talismanInfo").trigger();
    // The button is triggered directly above, so what is proved here is its action and not that a
    // pointer would hit it.
    EXPECT_TRUE(queued<TalismanInfoDialog>()) << "the worn talisman's card opens";
}

TEST_F(BeastCardTest, TheRuneInventoryCountsEveryRuneAndShowsNoughtForOneNeverHeld) {
    const auto runes = LootManager::getAllEvoRunesItems();
    ASSERT_FALSE(runes.empty());
    const Ref<LootTag> held = runes.front();
    // The first and the last rune of the list stand for held and not held, which needs the list to
    // have at least two entries.
    const Ref<LootTag> never = runes.back();
    player().incEvoItemCount(held->id, 3);
    const auto dialog = HudCreationManager::runesInventoryDialog();
    frames();
    savePicture("beastcard-runes");
    const auto nameOf = [](const LootTag& rune) {
        // The dialog names its children by element and rarity, not by rune id. Using its own
        // function keeps the test in step with that naming.
        return RunesInventoryDialog::childNameFor(rune.m_ItemElementId, rune.m_ItemRarityId);
    };
    EXPECT_EQ(textOf(dialog->child(nameOf(*held)), "info$quantity"), "3");
    // A rune without an entry in the player's stock has to read "0", not an empty text.
    EXPECT_EQ(textOf(dialog->child(nameOf(*never)), "info$quantity"), "0");
    tap(*dialog, "InfoDialogButtonMC");
    EXPECT_TRUE(queued<InfoDialog>());
}

TEST_F(BeastCardTest, TheRuneInventorysRarityHeadsAgreeWithRune) {
    // Set before the dialog is made, so that its heads are built in French, where the adjectives
    // must take the feminine form to agree with "rune".
    LocalizationManager::setLanguage(LocalizationManager::kLanguageFrench);
    const auto dialog = HudCreationManager::runesInventoryDialog();
    frames();
    const auto head = [&](const char* key) {
        return dialog->child<HudText>(RunesInventoryDialog::headNameFor(key)).getText();
    };
    EXPECT_EQ(head("common"), "Commune");
    EXPECT_EQ(head("uncommon"), "Peu commune");
    EXPECT_EQ(head("legendary"), "Légendaire");
    // The language is shared state, so English is put back for the tests that follow.
    LocalizationManager::setLanguage(LocalizationManager::kLanguageEnglish);
}

TEST_F(BeastCardTest, TheRunePurchaseShowsOnePriceForRunesAndLunarAndAnswersOnceWhenClosed) {
    const Ref<Pet> pet = housedPet(1);
    bringToEvolution(*pet);
    // Twenty short of the price and with no rune handed out, so the single price has to cover both
    // the rune and the missing lunar.
    player().setCurrency(pet->calcEvolutionCost() - 20);
    // Declared before the dialog because the callback holds it by reference and writes to it when
    // the dialog closes.
    std::vector<DialogResult> answers;
    const auto dialog = refCast<PurchaseRemainingRunesDialog>(HudCreationManager::purchaseRemainingRunesDialog(
        *pet, [&answers](DialogResult result) { answers.push_back(result); }));
    frames();
    savePicture("beastcard-purchase-runes");
    // The price must be the one that the shared card rules work out, so the dialog and the rules
    // cannot drift apart unnoticed.
    EXPECT_EQ(dialog->stargemPrice(), PetCardRules::evolutionPurchase(*pet).stargems);
    EXPECT_EQ(dialog->lunarShortfall(), 20);
    EXPECT_FALSE(dialog->findChild<PetEvoItemRequirement>("EvoItem0")->isMet());
    dialog->close();
    // Closed a second time on purpose: the list of answers must still hold a single refusal, and
    // the beast must not have evolved.
    dialog->close();
    EXPECT_EQ(answers, std::vector<DialogResult>{kReturnTypeFalse});
    EXPECT_EQ(pet->getEvolutionStage(), 0);
}

}  // namespace
}  // namespace driftkin

namespace driftkin {
namespace {

/// The outline of the kit's surfaces, and the lip below them.
constexpr double kSurfaceOutline = 3.5;
constexpr double kSurfaceLip = 5;
/// What a text field leaves free above its first line.
constexpr double kTextGutter = 2;

/// The texts of a card that reach past its face: past its outline, or down onto its lip.
std::vector<std::string> textsOffTheFace(const display::DisplayObjectContainer& card) {
    Rect surface;
    std::vector<Ref<display::TextField>> texts;
    // Visible children are sorted into texts and everything else. The boxes of the others are
    // joined into one surface, and empty texts are dropped because they draw nothing.
    for (const auto& part : card.children()) {
        if (!part->visible()) continue;
        if (const auto text = refCast<display::TextField>(part)) {
            if (!text->text().empty()) texts.push_back(text);
        } else if (const Rect box = part->getBounds(nullptr); !box.isEmpty()) {
            surface = surface.isEmpty() ? box : surface.united(box);
        }
    }
    // The face is the surface without its outline, and without the lip at the bottom. A surface
    // from y 0 to 100 gives a face from 3.5 to 91.5 (100 - 5 - 3.5).
    const Rect face =
        Rect::fromEdges(surface.x + kSurfaceOutline, surface.y + kSurfaceOutline, surface.right() - kSurfaceOutline,
                        surface.bottom() - kSurfaceLip - kSurfaceOutline);
    std::vector<std::string> faults;
    for (const auto& text : texts) {
        // The lines as they are drawn, below the gutter that a text field leaves at its top.
        const Rect box = text->getBounds(nullptr);
        // Measured from the height of the text and not from the field's box, which can be taller
        // than its lines. A box at y 50 with text 38 high ends at 50 + 2 + 38 = 90.
        const double bottom = box.y + kTextGutter + text->textHeight();
        // Half a unit of rounding is allowed at the bottom and none at the top: on a face ending
        // at 91.5, a text may reach 92. Width is not looked at.
        if (box.y < face.y || bottom > face.bottom() + 0.5) {
            faults.push_back(fmt::format("\"{}\" reaches {:.1f}, below a face that ends at {:.1f}", text->text(),
                                         bottom, face.bottom()));
        }
    }
    return faults;
}

// Long descriptions of the first hours: a last-stage emberkit with the scorch and the fury, the second of two lines.
TEST_F(BeastCardTest, EachSkillsDescriptionStaysOnItsCard) {
    constexpr int kEmberkit = 21;
    const Ref<Pet> pet = addPet(1, kEmberkit);
    pet->setEvolutionStage(2);
    // Both stages are settled, which gives the beast the skills under test and lets the factory
    // answer with the card.
    pet->setEvolutionSkillOption(1, Monster::kEvolutionSkillOptionA);
    pet->setEvolutionSkillOption(2, Monster::kEvolutionSkillOptionA);
    // One level past the limit of the stage before, so that the level fits a beast at the last
    // stage.
    pet->setLevel(pet->getEvolution(1)->m_MaxLevel + 1);
    const auto card = refCast<PetInfoDialog>(HudCreationManager::petInfoDialog(kPetInfoFull, *pet));
    ASSERT_TRUE(card);
    frames();
    savePicture("beastcard-skill-descriptions");
    // Confirms that the long description really is on the card. With another skill in its place,
    // the layout check below could pass without testing it.
    EXPECT_EQ(textOf(*card, "info$skillTwoTitle"), LocalizationManager::msg("skill_fury"));
    for (const char* name : {"skillOneCard", "skillTwoCard"}) {
        // Each skill card is searched on its own, because the face is worked out from the parts of
        // a single container.
        const auto skill = refCast<display::DisplayObjectContainer>(card->displayChild(name));
        ASSERT_TRUE(skill) << name;
        EXPECT_THAT(textsOffTheFace(*skill), testing::IsEmpty()) << name;
    }
}

}  // namespace
}  // namespace driftkin
