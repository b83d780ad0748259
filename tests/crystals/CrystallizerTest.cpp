// The crystallizer dialog, its list of stored crystals, and the rules of which beast and crystal go together.

#include "crystals/CrystalTest.h"
#include "engine/tags/MonsterTag.h"
#include "engine/util/Utils.h"
#include "game/hud/beasts/PetListVerticalCenterSelect.h"
#include "game/hud/beasts/PetSelectorInfo.h"
#include "game/hud/common/HudImage.h"
#include "game/hud/dialog/ConfirmationDialogSimple.h"
#include "game/hud/dialog/beasts/NewPetStatsDialog.h"
#include "game/hud/dialog/beasts/crystals/CrystalListVerticalCenterSelect.h"
#include "game/hud/dialog/beasts/crystals/CrystalPetConfirmations.h"
#include "game/hud/dialog/beasts/crystals/CrystalRules.h"
#include "game/hud/dialog/beasts/crystals/CrystalizePetDialog.h"
#include "game/hud/dialog/beasts/lists/FilterPetListDialog.h"
#include "game/hud/dialog/tutorial/TutorialDialog.h"
#include "managers/battle/ElementManager.h"
#include "managers/beasts/MonsterManager.h"
#include "managers/beasts/MonsterRarityManager.h"
#include "managers/data/LocalizationManager.h"
#include "managers/network/TimeManager.h"
#include "managers/tutorial/TutorialManager.h"
#include "support/game/BeastListLayout.h"

namespace driftkin {
namespace {

// Ranks above the species that addPet() picks by default, which the first test asserts. Other
// tests rely on it for a beast that the fixture's own crystallizer finds too rare.
constexpr int kUncommonSpecies = 1011;

class Crystallizer : public test::CrystalTest {
protected:
    void SetUp() override {
        // The base fixture comes first because it sets up the game and the crystallizer on which
        // everything below builds.
        CrystalTest::SetUp();
        addBuilding(BM::kBuildingTypeHabitat);
        // The crystallizer's own introduction would stand in front of every dialog.
        TutorialManager::setTutorialDialogViewed(CrystalizePetDialog::kCrystallizerTutorialDialog);
    }

    /// A housed beast of the first species.
    Ref<Pet> housedPet(int level = 10, std::optional<int> species = {}) {
        // Adding a beast does not house it; the call after it assigns the homes. Tests with more
        // than a few beasts therefore add a second habitat before they call this.
        const auto pet = addPet(level, species);
        BM::findHomesForWaywardPets();
        return pet;
    }

    // Gives null when the factory refused and no such dialog is queued, so callers assert the
    // result before they use it.
    Ref<CrystalizePetDialog> open() {
        HudCreationManager::crystalizePetDialog(*crystallizer);
        frames();
        return queued<CrystalizePetDialog>();
    }

    int element(const Pet& pet) const { return pet.getElementId(); }
    // Flame maps to snow and everything else to flame, so the result differs from the id passed
    // in, whichever element the beast under test has.
    static int otherElement(int id) {
        return id == ElementManager::nameToId("flame") ? ElementManager::nameToId("snow")
                                                       : ElementManager::nameToId("flame");
    }

    /// The picture file shown beside the crystal that crystallizing would give.
    static std::string crystallizingPicture(HudElement& screen) {
        // Reads the file name set on the element rather than the drawn picture, so a check needs
        // no picture to have been loaded.
        return screen.child(CrystalizePetDialog::kCrystallizingPet).getValue(HudValueNames::kValueFilename).asText();
    }

    // A part that is absent counts as not shown. Only the part's own flag is read, so a hidden
    // parent does not make this false.
    static bool partShown(HudElement& screen, const std::string& name) {
        const auto part = Utils::getChildByName(screen.getDisplay(), name);
        return part && part->visible();
    }
};

TEST_F(Crystallizer, TheUpgradeLevelBoundsTheRarityOfTheBeastsItTakes) {
    const auto common = addPet();
    const auto uncommon = addPet(1, kUncommonSpecies);
    // The checks below mean something only if the two species really differ in rank.
    ASSERT_LT(MonsterRarityManager::getRarityOrder(common->getRarityName()),
              MonsterRarityManager::getRarityOrder(uncommon->getRarityName()));
    const auto levelOne = addBuilding(BM::kBuildingTypeCrystallizer, 1);
    EXPECT_EQ(CrystalRules::removeImproperCrystalPets(*crystallizer, {common, uncommon}), std::vector{common});
    // The list goes in with the uncommon beast first and must come out in that order: the filter
    // drops beasts but does not sort them.
    EXPECT_EQ(CrystalRules::removeImproperCrystalPets(*levelOne, {uncommon, common}), (std::vector{uncommon, common}));
    EXPECT_TRUE(CrystalRules::removeImproperCrystalPets(*crystallizer, {uncommon}).empty());
    EXPECT_FALSE(CrystalRules::isTooRare(*crystallizer, *common));
    EXPECT_TRUE(CrystalRules::isTooRare(*crystallizer, *uncommon));
    EXPECT_FALSE(CrystalRules::isTooRare(*levelOne, *uncommon));
}

TEST_F(Crystallizer, CrystalsSortByElementThenByStrengthAndFitTheirElementOrTheWildCard) {
    const auto pet = addPet();
    const int own = element(*pet);
    const int other = otherElement(own);
    const int wild = ElementManager::kWildCardElementId;
    struct Case {
        int elementX, pointsX, elementY, pointsY, order;
    };
    // Within one element the stronger crystal comes first: 4 against 9 gives 1, so y leads.
    // Between elements the higher id leads whatever the strength, as 6 with 1 point precedes 5
    // with 30.
    for (const Case c : std::vector<Case>{{5, 4, 5, 9, 1}, {5, 9, 5, 4, -1}, {6, 1, 5, 30, -1}, {5, 6, 5, 6, 0}}) {
        SCOPED_TRACE(testing::Message() << c.elementX << "/" << c.pointsX << " vs " << c.elementY << "/" << c.pointsY);
        // The points of x go into attack and those of y into defense, so the tie of 6 and 6 holds
        // only if both stats weigh the same.
        EXPECT_EQ(CrystalRules::sortCrystalsByElement(*crystalOf(c.elementX, c.pointsX, 0),
                                                      *crystalOf(c.elementY, 0, c.pointsY)),
                  c.order);
    }
    // Sorting by power ignores the element: by element id the crystal of 9 would lead, here the
    // one with 3 and 3 does.
    EXPECT_EQ(CrystalRules::sortCrystalsByPower(*crystalOf(1, 3, 3), *crystalOf(9, 1, 1)), -1);
    EXPECT_TRUE(CrystalRules::crystalFits(*crystalOf(own, 1, 1), *pet));
    EXPECT_TRUE(CrystalRules::crystalFits(*crystalOf(wild, 1, 1), *pet));
    EXPECT_FALSE(CrystalRules::crystalFits(*crystalOf(other, 1, 1), *pet));
    EXPECT_FALSE(CrystalRules::crystalFits(*crystalOf(-1, 1, 1), *pet)) << "no crystal";
}

TEST_F(Crystallizer, ItRefusesTheLastBeastsAtWorkOneTooRareAndACrystalOfAnotherElement) {
    using Refusal = PetCardRules::Refusal;
    // Four beasts get a home in this test, so room is made for them up front.
    addBuilding(BM::kBuildingTypeHabitat);
    constexpr int kBeastsKeptAtWork = 3;
    Ref<Pet> only;
    for (int i = 0; i < kBeastsKeptAtWork; ++i) only = housedPet();
    // With exactly three beasts none may go. The refusal also carries that number, which is part
    // of the comparison.
    EXPECT_EQ(CrystalRules::crystallizeRefusal(*crystallizer, *only),
              (Refusal{"infodialog_11_title", "infodialog_12_info", {kBeastsKeptAtWork}}))
        << "the player keeps a few beasts at work";

    // A fourth beast lifts the limit, so that the refusals below can come only from rarity or
    // element.
    housedPet();
    const auto uncommon = addPet(10, kUncommonSpecies);
    EXPECT_EQ(CrystalRules::crystallizeRefusal(*crystallizer, *only), std::nullopt);
    EXPECT_EQ(CrystalRules::crystallizeRefusal(*crystallizer, *uncommon),
              (Refusal{"infodialog_11_title", "infodialog_55_info"}));
    // Fusing has a rarity check of its own: it refuses the same beast as crystallizing does, but
    // under another title and text.
    EXPECT_EQ(CrystalRules::enhanceRarityRefusal(*crystallizer, *only), std::nullopt);
    EXPECT_EQ(CrystalRules::enhanceRarityRefusal(*crystallizer, *uncommon),
              (Refusal{"infodialog_27_title", "infodialog_54_info"}));

    const int own = element(*only);
    EXPECT_EQ(CrystalRules::enhanceElementRefusal(*crystalOf(own, 1, 1), *only), std::nullopt);
    // The wild card passes for a beast of a different element id, so a plain comparison of ids
    // would not be enough.
    EXPECT_EQ(CrystalRules::enhanceElementRefusal(*crystalOf(ElementManager::kWildCardElementId, 1, 1), *only),
              std::nullopt);
    EXPECT_EQ(CrystalRules::enhanceElementRefusal(*crystalOf(otherElement(own), 1, 1), *only),
              (Refusal{"infodialog_27_title", "infodialog_21_info"}));
}

TEST_F(Crystallizer, TheFactoryRefusesWithoutAFittingBeastAndOpensOnlyOneDialog) {
    // The only beast is too rare for this crystallizer, which leaves the factory an empty list; it
    // then queues a notice in place of the dialog.
    addPet(1, kUncommonSpecies);
    BM::findHomesForWaywardPets();
    EXPECT_FALSE(HudCreationManager::crystalizePetDialog(*crystallizer));
    const auto notice = queued<Dialog>();
    ASSERT_TRUE(notice);
    EXPECT_EQ(textOf(*notice, "info$infoText"), LocalizationManager::msg("infodialog_64_info"));
    // The notice has to leave the queue before the second half, which opens the dialog and counts
    // what is queued.
    notice->close();
    frames();

    const auto pet = housedPet();
    const auto dialog = open();
    ASSERT_TRUE(dialog);
    // Passing a fitting beast rules out an empty list as the cause: this refusal comes from the
    // dialog that is already open.
    EXPECT_FALSE(HudCreationManager::crystalizePetDialog(*crystallizer, {pet}));
    // Counts through the whole queue, since a lookup of one dialog could not tell one from two.
    int open = 0;
    for (const auto& queuedDialog : DialogManager::queuedDialogs())
        open += refCast<CrystalizePetDialog>(queuedDialog) ? 1 : 0;
    EXPECT_EQ(open, 1);
}

TEST_F(Crystallizer, TheChosenBeastSticksOutWholeBesideTheMiddle) {
    addBuilding(BM::kBuildingTypeHabitat);
    for (int level = 3; level < 8; ++level) housedPet(level);
    // Without a stored crystal the dialog hides its fusion parts, among them the selected beast,
    // the enhance button and the new power, and the layout check below names those too.
    store(*crystalOf(ElementManager::kWildCardElementId, 8, 8));
    const auto dialog = open();
    ASSERT_TRUE(dialog);
    const auto& list = dialog->child<PetListVerticalCenterSelect>(CrystalizePetDialog::kPetList);
    ASSERT_GE(list.entries().size(), 4U);
    ASSERT_TRUE(list.getSelectedObject());
    // The centred entry is shifted sideways out of the column, so an x of 0 would mean that the
    // selection had not been laid out.
    EXPECT_NE(list.getSelectedObject()->getDisplay()->x(), 0) << "the chosen one sticks out";
    EXPECT_THAT(
        test::beastListLayoutFaults(list, *dialog,
                                    {CrystalizePetDialog::kSelectedPet, CrystalizePetDialog::kNewCrystal,
                                     CrystalizePetDialog::kNewCrystalAttack, CrystalizePetDialog::kTimeToCrystalize,
                                     CrystalizePetDialog::kCrystalizeButton, CrystalizePetDialog::kEnhanceButton,
                                     CrystalizePetDialog::kNewPower, CrystalizePetDialog::kInfoButton}),
        testing::IsEmpty());
    savePicture("crystallizer-lists");
}

TEST_F(Crystallizer, ThePreviewFollowsTheBeastThatAFlingLeavesOnTheLine) {
    addBuilding(BM::kBuildingTypeHabitat);
    // Twelve beasts make the list long enough for a fling to travel, and their different levels
    // give the previews something to differ by.
    for (int level = 2; level < 14; ++level) housedPet(level);
    const auto dialog = open();
    ASSERT_TRUE(dialog);
    auto& list = dialog->child<PetListVerticalCenterSelect>(CrystalizePetDialog::kPetList);
    const Ref<Pet> first = list.selectedPet();
    const Point start = list.getMaskRectangle().center();
    // The pointer moves 60 pixels and then 100 more, and is let go without a pause, so the list
    // keeps its speed and flies on after the release.
    drag({start, {start.x, start.y - 60}, {start.x, start.y - 160}});
    release();
    // The selection is settled only once the flight has ended, so frames pass first and the next
    // line makes sure that they were enough.
    frames(120);
    ASSERT_FALSE(list.m_IsInFlickingState);
    const Ref<Pet> chosen = list.selectedPet();
    ASSERT_TRUE(chosen);
    EXPECT_NE(chosen, first) << "the fling moved the selection";
    EXPECT_EQ(dialog->selectedPet(), chosen);
    // The expected figures are worked out from the chosen beast itself, so a preview left over
    // from the first beast would show up as a mismatch.
    const auto preview = make<CrystalDataVO>();
    chosen->populateCrystal(*preview);
    EXPECT_EQ(textOf(*dialog, CrystalizePetDialog::kNewCrystalAttack), std::to_string(preview->getAttack()));
    EXPECT_EQ(textOf(*dialog, CrystalizePetDialog::kNewCrystalDefense), std::to_string(preview->getDefense()));
    EXPECT_EQ(textOf(*dialog, CrystalizePetDialog::kTimeToCrystalize),
              TimeManager::secsToString(chosen->calcCrystallizationTime()));
    EXPECT_EQ(crystallizingPicture(*dialog), chosen->getHudFilenameFullBody());
}

// A player stops on a beast in the middle of the list by dragging it onto the line and holding it there before letting
// go, or by turning the wheel a notch at a time; either way the dialog then shows that beast.
TEST_F(Crystallizer, AHeldDragAndEachNotchOfTheWheelStopOnTheBeastOnTheLine) {
    addBuilding(BM::kBuildingTypeHabitat);
    for (int level = 2; level < 8; ++level) housedPet(level);
    const auto dialog = open();
    ASSERT_TRUE(dialog);
    auto& list = dialog->child<PetListVerticalCenterSelect>(CrystalizePetDialog::kPetList);
    const auto& entries = list.entries();
    ASSERT_EQ(entries.size(), 6U);
    // Position of the centred entry in the list, counted from 0; it would equal the number of
    // entries if the selected object were not among them.
    const auto at = [&] { return std::ranges::find(entries, list.getSelectedObject()) - entries.begin(); };
    // At rest the list, the dialog and the layout must agree: no flight under way, the expected
    // entry selected, the same beast in the dialog, and the entry at its sideways offset of 55.
    const auto restsOn = [&](std::ptrdiff_t index, const std::string& when) {
        EXPECT_FALSE(list.m_IsInFlickingState) << when;
        EXPECT_EQ(at(), index) << when;
        EXPECT_EQ(dialog->selectedPet(), entries[static_cast<std::size_t>(index)]->getTargetPet()) << when;
        EXPECT_NEAR(list.getSelectedObject()->getDisplay()->x(), 55, 0.5) << when << ": it stands on the line";
    };
    // The distance between two neighbours, measured from the layout so that the drag below is in
    // whole entries whatever their height.
    const double pitch = entries[1]->getDisplay()->y() - entries[0]->getDisplay()->y();
    ASSERT_GT(pitch, 0);

    // Two entries up, a few pixels a frame, then held still for a fifth of a second.
    const Point start = list.getMaskRectangle().center();
    stage->pointerDown(start);
    const int steps = 30;
    for (int i = 1; i <= steps; ++i) {
        // Each position is computed from the start, so rounding does not add up: step 15 of 30
        // stands one entry up, step 30 two entries.
        stage->pointerMove({start.x, start.y - 2 * pitch * i / steps});
        frames();
    }
    ASSERT_EQ(at(), 2) << "the drag brought the third beast onto the line";
    // Holding still lets the speed of the drag die away, so that the release does not start a
    // fling.
    frames(6);
    release();
    frames(60);
    restsOn(2, "after a held drag");

    // A negative notch moves on to the next entry, a positive one goes back.
    stage->wheel(start, -1);
    frames();
    restsOn(3, "a notch towards the player");
    stage->wheel(start, 1);
    // Both notches arrive before a frame passes and must add up, taking the selection from entry 3
    // to entry 1.
    stage->wheel(start, 1);
    frames();
    restsOn(1, "two notches away from the player");
    // Four notches back from entry 1 would lead to -3; the list stops at 0 instead.
    stage->wheel(start, 4);
    frames();
    restsOn(0, "the wheel stops at the first beast");
}

TEST_F(Crystallizer, TheFusionPortraitFollowsTheChosenBeast) {
    // Beasts of several species, so that each shows a picture of its own.
    const auto& species = MonsterTag::STARTER_PET_IDS;
    std::vector<Ref<Pet>> pets;
    // Levels 2 to 13 walk through the starter species in turn, wrapping round at the end of their
    // list, so neighbouring entries differ in species.
    for (int level = 2; level < 14; ++level) pets.push_back(housedPet(level, species[level % species.size()]));
    // The beasts' pictures come from the packed content, so that the portrait really shows one.
    std::vector<std::string> pictures;
    for (const auto& pet : pets) pictures.push_back(pet->getHudFilenameFullBody());
    cachePackedPictures(pictures);
    // The portrait belongs to the fusion panel, which stays hidden while no crystal is stored. The
    // wild card suits a beast of any element, so the choice of beast does not matter.
    store(*crystalOf(ElementManager::kWildCardElementId, 8, 8));
    const auto dialog = open();
    ASSERT_TRUE(dialog);
    auto& list = dialog->child<PetListVerticalCenterSelect>(CrystalizePetDialog::kPetList);
    const auto portrait = Utils::getChildByName(dialog->getDisplay(), CrystalizePetDialog::kSelectedPet);
    const auto image = dialog->findChild<HudImage>(CrystalizePetDialog::kSelectedPetPicture);
    ASSERT_TRUE(portrait && image);
    // Makes sure that the image under test is the one inside the portrait and not another part of
    // the dialog.
    ASSERT_EQ(Utils::getChildByName(portrait, image->getDisplay()->name()), image->getDisplay());
    // The picture placed in the portrait's frame; a new beast's picture takes its place.
    const auto shown = [&]() -> Ref<display::DisplayObject> {
        // An empty frame gives null, which lets the checks below tell "no picture" from "the old
        // picture".
        const auto frame = image->getDisplayAsContainer();
        return frame && frame->numChildren() > 0 ? frame->getChildAt(0) : nullptr;
    };
    // Pictures arrive separately from the selection, so they are loaded here and once more after
    // the fling, before the portrait is looked at.
    loadPictures();
    const auto firstPicture = shown();
    ASSERT_TRUE(firstPicture) << "the centred beast's picture is shown";

    const Ref<Pet> first = list.selectedPet();
    const Point start = list.getMaskRectangle().center();
    drag({start, {start.x, start.y - 60}, {start.x, start.y - 160}});
    release();
    frames(120);
    loadPictures();
    const Ref<Pet> chosen = list.selectedPet();
    ASSERT_NE(chosen, first) << "the fling moved the selection";
    // Beasts of the same species could share a file. Only with different files does an unchanged
    // portrait prove that it failed to follow.
    ASSERT_NE(chosen->getHudFilenameFullBody(), first->getHudFilenameFullBody());
    EXPECT_TRUE(shown()) << "the chosen beast's picture is shown";
    // Compares the display objects themselves: the new picture must have replaced the first one,
    // not merely have been added behind it.
    EXPECT_NE(shown(), firstPicture) << "the first beast's picture stayed in the fusion card";
}

TEST_F(Crystallizer, WithNothingStoredTheFusionPanelIsHiddenAndTheCountIsZero) {
    const auto pet = housedPet();
    const auto dialog = open();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->selectedPet(), pet);
    // The selected beast's portrait is part of the fusion panel and goes with it, while the
    // crystallizing beast is a separate part that needs no stored crystal.
    EXPECT_FALSE(partShown(*dialog, CrystalizePetDialog::kSelectedPet));
    EXPECT_FALSE(partShown(*dialog, CrystalizePetDialog::kEnhanceButton));
    EXPECT_FALSE(partShown(*dialog, CrystalizePetDialog::kFusionCard)) << "no empty card where the fusion would be";
    // The beast that would turn into the crystal still stands beside it.
    EXPECT_TRUE(partShown(*dialog, CrystalizePetDialog::kCrystallizingPet));
    EXPECT_EQ(crystallizingPicture(*dialog), pet->getHudFilenameFullBody());
    EXPECT_FALSE(partShown(*dialog, CrystalizePetDialog::kNewPower));
    EXPECT_EQ(textOf(*dialog, CrystalizePetDialog::kCurrentCrystals), "0");
    // Crystallizing does not depend on the storage, so its preview and duration must be filled in
    // even though there is nothing to fuse.
    const auto preview = make<CrystalDataVO>();
    pet->populateCrystal(*preview);
    EXPECT_EQ(textOf(*dialog, CrystalizePetDialog::kNewCrystalAttack), std::to_string(preview->getAttack()));
    EXPECT_EQ(textOf(*dialog, CrystalizePetDialog::kTimeToCrystalize),
              TimeManager::secsToString(pet->calcCrystallizationTime()));
    savePicture("crystallizer-empty");
}

TEST_F(Crystallizer, ACrystalOfAnotherElementWarnsAndTheWildCardFits) {
    const auto pet = housedPet();
    // The only stored crystal does not fit the only beast, so the dialog cannot avoid the conflict
    // by choosing another pair.
    store(*crystalOf(otherElement(element(*pet)), 8, 8));
    auto dialog = open();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(partShown(*dialog, CrystalizePetDialog::kWarningText));
    EXPECT_TRUE(partShown(*dialog, CrystalizePetDialog::kWarningBackground));
    EXPECT_FALSE(partShown(*dialog, CrystalizePetDialog::kNewPower));
    // The button is checked for being disabled here, whereas with an empty storage it is not shown
    // at all.
    EXPECT_FALSE(enabled(*dialog, CrystalizePetDialog::kEnhanceButton));
    dialog->close();
    frames();

    // store() put the crystal into the first free slot, number 0. Completing that appointment
    // empties the slot, which leaves the wild card as the only crystal when the dialog opens
    // again.
    BM::completeAppointment(*crystallizer, BM::kAppointmentTypeCrystalStorage, 0);
    store(*crystalOf(ElementManager::kWildCardElementId, 40, 30));
    dialog = open();
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(dialog->selectedCrystal());
    EXPECT_EQ(dialog->selectedCrystal()->getElementId(), ElementManager::kWildCardElementId);
    EXPECT_FALSE(partShown(*dialog, CrystalizePetDialog::kWarningText));
    EXPECT_TRUE(enabled(*dialog, CrystalizePetDialog::kEnhanceButton));
    const int power = CrystalRules::powerWithCrystal(*pet, *dialog->selectedCrystal());
    // The label shows the gain, not the total: the power with the crystal fused, less the beast's
    // present power.
    EXPECT_EQ(textOf(*dialog, CrystalizePetDialog::kNewPowerDiff), "(+" + std::to_string(power - pet->power()) + ")");
    savePicture("crystallizer-wild-card");
}

TEST_F(Crystallizer, FusingTheLastCrystalRaisesTheBeastAndHidesTheFusionPanel) {
    const auto pet = housedPet();
    // Attack 3 and defense 2 make a crystal weak enough to bring up the tutorial, and the 3
    // returns below as the gain in attack.
    store(*crystalOf(element(*pet), 3, 2));
    const auto dialog = open();
    ASSERT_TRUE(dialog);
    // Both figures are read before the fusion, since it changes this same beast.
    const int attack = pet->attacki();
    const int fused = pet->getCrystalEnhancement();

    // The first tap leads only to the explanation and fuses nothing; the button has to be tapped
    // again once that is closed.
    tap(*dialog, CrystalizePetDialog::kEnhanceButton);
    EXPECT_TRUE(queued<TutorialDialog>()) << "a weak crystal explains crystals first";
    EXPECT_FALSE(queued<ConfirmationDialogSimple>());
    queued<TutorialDialog>()->close();
    frames();

    tap(*dialog, CrystalizePetDialog::kEnhanceButton);
    const auto question = queued<ConfirmationDialogSimple>();
    ASSERT_TRUE(question);
    tap(*question, "OkButtonMC");
    // One crystal counts as one enhancement whatever its strength, while the attack grows by the
    // crystal's own 3.
    EXPECT_EQ(pet->getCrystalEnhancement(), fused + 1);
    EXPECT_EQ(pet->attacki(), attack + 3);
    EXPECT_TRUE(queued<NewPetStatsDialog>());
    // Fusing used up the only crystal, so the open dialog must drop its selection and its fusion
    // panel without being opened again.
    EXPECT_FALSE(dialog->selectedCrystal());
    EXPECT_FALSE(partShown(*dialog, CrystalizePetDialog::kEnhanceButton));
    EXPECT_EQ(textOf(*dialog, CrystalizePetDialog::kCurrentCrystals), "0");
}

TEST_F(Crystallizer, OneOfTheTenBestIsAskedAboutTwiceAndDecliningTheWarningEndsIt) {
    // A player keeps a few beasts at work; the habitats hold more.
    addBuilding(BM::kBuildingTypeHabitat);
    constexpr int kBeastsKeptAtWork = 3;
    // Three weak beasts stay behind at work, which allows the fourth to be removed. At level 20 it
    // is also the strongest, so the list opens on it.
    for (int i = 0; i < kBeastsKeptAtWork; ++i) housedPet(1);
    const auto pet = housedPet(20);
    ASSERT_TRUE(player().canRemovePet(pet));
    ASSERT_TRUE(player().isTopBeast(*pet, CrystalizePetDialog::kTopBeastCount));
    const auto dialog = open();
    ASSERT_TRUE(dialog);
    ASSERT_EQ(dialog->selectedPet(), pet) << "the strongest is centred";
    tap(*dialog, CrystalizePetDialog::kCrystalizeButton);
    auto warning = queued<ConfirmationDialogCrystalPetTheBest>();
    ASSERT_TRUE(warning);
    // Declining the warning must end the matter: the actual question may not appear, and the beast
    // is still there for the second attempt.
    tap(*warning, "CancelButtonMC");
    EXPECT_FALSE(queued<ConfirmationDialogCrystalPet>());

    tap(*dialog, CrystalizePetDialog::kCrystalizeButton);
    warning = queued<ConfirmationDialogCrystalPetTheBest>();
    ASSERT_TRUE(warning);
    // Accepting the warning does not crystallize anything yet; it only leads on to the question
    // that shows the new crystal's stats.
    tap(*warning, "OkButtonMC");
    const auto question = queued<ConfirmationDialogCrystalPet>();
    ASSERT_TRUE(question);
    EXPECT_EQ(textOf(*question, "newCrystalStatAttack"), std::to_string(dialog->previewCrystal().getAttack()));
    savePicture("crystallize-question");

    // Kept for the final check, which looks the beast up by its index after it has left the
    // player.
    const int index = pet->getIndex();
    tap(*question, "OkButtonMC");
    EXPECT_TRUE(dialog->isClosed()) << "a crystallization under way closes the crystallizer";
    // The work is recorded as a scheduled appointment on the crystallizer, holding the crystal
    // that the preview promised. The closed dialog can still be asked for it, because the test
    // holds a reference.
    const auto work =
        BM::getAppointmentData(*crystallizer, BM::kAppointmentTypeCrystallize, BM::kAppointmentSlotScheduled);
    ASSERT_TRUE(work);
    EXPECT_EQ(work->getCrystalData()->getAttack(), dialog->previewCrystal().getAttack()) << "the beast's crystal";
    EXPECT_FALSE(player().getPetByPetIndex(index)) << "the beast is gone";
}

TEST_F(Crystallizer, SellingAStoredCrystalPaysItsValueEmptiesTheSlotAndTellsTheDialog) {
    housedPet();
    const auto stored = store(*crystalOf(ElementManager::nameToId("terra"), 20, 14));
    // Read while the crystal is still in its slot, as the sale empties that slot.
    const int value = stored->getSellValue();
    const auto dialog = open();
    ASSERT_TRUE(dialog);
    auto& list = dialog->child<CrystalListVerticalCenterSelect>(CrystalizePetDialog::kCrystalList);
    ASSERT_EQ(list.crystals().size(), 1U);
    // The log is attached before any tap, so that a change of selection caused by the sale cannot
    // be missed.
    const auto changes = test::EventLog::of(list, ScrollCollectionCenterSelect::kEventNewCenterSelected);
    const int lunar = player().getGameVar("currency");

    tap(list, CrystalSelectorInfo::kSymbol);
    auto sale = queued<SellCrystalDialog>();
    ASSERT_TRUE(sale);
    // Cancelling must leave both sides untouched, the money and the stored crystal.
    tap(*sale, "CancelButtonMC");
    EXPECT_EQ(player().getGameVar("currency"), lunar);
    EXPECT_EQ(list.crystals().size(), 1U);

    tap(list, CrystalSelectorInfo::kSymbol);
    sale = queued<SellCrystalDialog>();
    ASSERT_TRUE(sale);
    tap(*sale, SellCrystalDialog::kSellButton);
    EXPECT_EQ(player().getGameVar("currency"), lunar + value);
    EXPECT_TRUE(list.crystals().empty());
    EXPECT_FALSE(list.selectedCrystal());
    // Asks for one event at least, as the exact number of selection changes is not part of the
    // rule.
    EXPECT_GE(changes->count(), 1);
    EXPECT_EQ(textOf(*dialog, CrystalizePetDialog::kCurrentCrystals), "0");
}

}  // namespace
}  // namespace driftkin

namespace driftkin {
namespace {

TEST_F(Crystallizer, TheFilterButtonNarrowsTheBeastListToTheChosenRarity) {
    const auto common = housedPet(10);
    addBuilding(BM::kBuildingTypeCrystallizer, 1);
    // The player now has two crystallizers. The one just added is the last in the list, and its
    // level lets it take the uncommon beast that the fixture's would filter out.
    const auto levelOne = player().getBuildingTiles(BM::kBuildingTypeCrystallizer).back();
    addPet(12, kUncommonSpecies);
    // The uncommon beast is housed only now, after a second habitat has made room, so that both
    // beasts can appear in the list.
    addBuilding(BM::kBuildingTypeHabitat, 1);
    BM::findHomesForWaywardPets();
    HudCreationManager::crystalizePetDialog(*levelOne);
    frames();
    const auto dialog = queued<CrystalizePetDialog>();
    ASSERT_TRUE(dialog);
    auto& list = dialog->child<PetListVerticalCenterSelect>(CrystalizePetDialog::kPetList);
    // Both are listed before filtering, which shows that the later drop to one entry is the work
    // of the filter.
    EXPECT_EQ(list.entries().size(), 2U);

    tap(*dialog, CrystalizePetDialog::kFilterButton);
    const auto filter = queued<FilterPetListDialog>();
    ASSERT_TRUE(filter);
    tap(*filter, "commonBeastButtonMC");
    // The choice takes effect by leaving the filter dialog, here with the back button; the frames
    // after it let the list rebuild.
    filter->onAndroidBackButton();
    frames(30);
    EXPECT_EQ(list.rarityFilter(), PetListVerticalCenterSelect::kRarityFlagCommon);
    ASSERT_EQ(list.entries().size(), 1U);
    // The remaining beast has to be selected in the list and in the dialog alike, although the one
    // filtered out had the higher level, 12 against 10.
    EXPECT_EQ(list.selectedPet(), common);
    EXPECT_EQ(dialog->selectedPet(), common);
}

}  // namespace
}  // namespace driftkin
