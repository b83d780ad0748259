// The bestiary: its toggles, the categories that it builds and filters, the portraits' looks and the species card.

#include "breeding/BreedingFixture.h"
#include "engine/vo/MonsterRecords.h"
#include "game/hud/dialog/beasts/bestiary/BeastInfoDialog.h"
#include "game/hud/dialog/beasts/bestiary/BeastJournalIcon.h"
#include "game/hud/dialog/beasts/bestiary/BeastTypesScrollList.h"
#include "game/hud/dialog/beasts/bestiary/BeastsByType.h"
#include "game/hud/dialog/beasts/bestiary/BestiaryDialog.h"
#include "managers/battle/ElementManager.h"

namespace driftkin {
namespace {

// A category is built over several frames after it is chosen, so tests that look at portraits have
// to let it finish first.
constexpr int kEnoughFrames = 60;

class Bestiary : public test::BreedingTest {
protected:
    Ref<BestiaryDialog> open() {
        const auto dialog = refCast<BestiaryDialog>(HudCreationManager::bestiaryDialog());
        settle(kEnoughFrames);
        return dialog;
    }

    static std::vector<Ref<MonsterTag>> speciesOf(const std::string& element) {
        return MonsterManager::getMonstersWithElement(ElementManager::nameToId(element));
    }

    /// The attached portraits of the shown category, by row (y) and then column (x).
    static std::vector<Ref<BeastJournalIcon>> shownPortraits(BestiaryDialog& dialog) {
        std::vector<Ref<BeastJournalIcon>> shown;
        // A portrait that the filter leaves out stays in the category's list but is taken off its
        // parent, so having a parent is what marks it as shown. The lookup then leads from the
        // display object to the icon element that holds species and status.
        const auto category = dialog.beastList()->currentCategory();
        for (const auto& portrait : category->portraits()) {
            if (portrait->parent()) shown.push_back(category->getChildElementByDisplay<BeastJournalIcon>(*portrait));
        }
        return shown;
    }

    // The portraits of one row share exactly the same y, so the number of distinct values is the
    // number of rows, and the first value in the set is the topmost row.
    static std::set<double> rowsOf(const std::vector<Ref<BeastJournalIcon>>& portraits) {
        std::set<double> rows;
        for (const auto& icon : portraits) rows.insert(icon->getDisplay()->y());
        return rows;
    }

    // The flag is inverted for these toggles: a selected button is the one drawn without colour.
    static bool inColour(ButtonElement& toggle) { return !toggle.m_ButtonSelected; }
};

TEST_F(Bestiary, ItOpensOnEveryAquaticSpeciesOneRowEachWithOnlyTheAquaticToggleInColour) {
    const auto dialog = open();
    ASSERT_TRUE(dialog);
    // Both toggle arrays have six entries, so one index walks them together. Index 0 of the
    // elements is aquatic. No rarity toggle is in colour at the start, which means no filter, not
    // an empty list.
    for (int index = 0; index < 6; ++index) {
        EXPECT_EQ(inColour(dialog->child<ButtonElement>(BestiaryDialog::kElementToggles[index])), index == 0);
        EXPECT_FALSE(inColour(dialog->child<ButtonElement>(BestiaryDialog::kRarityToggles[index])));
    }
    const auto list = dialog->beastList();
    EXPECT_FALSE(list->isLoading());
    EXPECT_TRUE(list->isScrollingEnabled());
    const auto aquatic = speciesOf("aquatic");
    ASSERT_FALSE(aquatic.empty());
    // One portrait is expected for each stage and one row for each species. Two species of three
    // stages each would make six portraits in two rows.
    std::size_t stages = 0;
    for (const auto& species : aquatic) stages += species->m_Evos.size();
    const auto shown = shownPortraits(*dialog);
    EXPECT_EQ(shown.size(), stages);
    EXPECT_EQ(rowsOf(shown).size(), aquatic.size());
    EXPECT_EQ(textOf(*list->currentCategory(), BeastsByType::kTitle), "Aquatic");
    savePicture("bestiary");
}

TEST_F(Bestiary, TheRarityTogglesNarrowTheRowsAndClosingUpFromTheTop) {
    const auto dialog = open();
    // The expected number of rows comes from the species data, not from the dialog, so a filter
    // that drops too much or too little shows up as a difference.
    const auto flameCommon = std::ranges::count_if(
        speciesOf("flame"), [](const auto& tag) { return MonsterRarityManager::getRarityOrder(tag->rarityId) == 0; });
    tap(*dialog, BestiaryDialog::kElementToggles[1]);
    settle(kEnoughFrames);
    const auto all = shownPortraits(*dialog);
    ASSERT_FALSE(all.empty());
    // Remembers the height of the uppermost row before any filter. After filtering, the first
    // remaining row must stand at this same y, which shows that the rows moved up instead of
    // leaving gaps.
    const double top =
        std::ranges::min(all, {}, [](const auto& icon) { return icon->getDisplay()->y(); })->getDisplay()->y();

    tap(*dialog, BestiaryDialog::kRarityToggles[0]);
    frames();
    // The first rarity tap goes from no filter to this rarity alone. It doesn't remove common from
    // a full set.
    EXPECT_EQ(dialog->selectedRarityMask(), BestiaryDialog::kRarityFlagCommon);
    const auto common = shownPortraits(*dialog);
    EXPECT_EQ(static_cast<std::int64_t>(rowsOf(common).size()), flameCommon);
    for (const auto& icon : common) EXPECT_EQ(MonsterRarityManager::getRarityOrder(icon->species()->rarityId), 0);
    // Skipped when flame has no common species, since an empty set has no first row to read.
    if (!common.empty()) EXPECT_EQ(*rowsOf(common).begin(), top);

    // A second rarity widens the filter: the flags are joined, and orders 0 and 2 may both appear.
    tap(*dialog, BestiaryDialog::kRarityToggles[2]);
    frames();
    EXPECT_EQ(dialog->selectedRarityMask(), BestiaryDialog::kRarityFlagCommon | BestiaryDialog::kRarityFlagRare);
    for (const auto& icon : shownPortraits(*dialog)) {
        EXPECT_THAT(MonsterRarityManager::getRarityOrder(icon->species()->rarityId), testing::AnyOf(0, 2));
    }
    // Tapping both again clears the mask. An empty mask shows all portraits, so the count must
    // return to that of the unfiltered list.
    tap(*dialog, BestiaryDialog::kRarityToggles[0]);
    tap(*dialog, BestiaryDialog::kRarityToggles[2]);
    frames();
    EXPECT_EQ(dialog->selectedRarityMask(), 0U);
    EXPECT_EQ(shownPortraits(*dialog).size(), all.size());
}

TEST_F(Bestiary, PortraitsShowOwnedSeenAndUnknownStagesAndOnlyAnOwnedOneOpensItsCard) {
    const auto species = speciesOf("aquatic").front();
    // The case needs three stages: the first is marked owned, the second seen, and the third is
    // left untouched to stay unknown.
    ASSERT_GE(species->m_Evos.size(), 3U);
    player().setMonsterEncounterDataOwned(species->id, 0);
    player().setMonsterEncounterDataSeen(species->id, 1);
    const auto dialog = open();
    std::vector<Ref<BeastJournalIcon>> row;
    for (const auto& icon : shownPortraits(*dialog)) {
        if (icon->species() == species) row.push_back(icon);
    }
    ASSERT_EQ(row.size(), species->m_Evos.size());
    // Stages run from left to right, so sorting by x makes the index in the row equal the stage.
    std::ranges::sort(row, {}, [](const auto& icon) { return icon->getDisplay()->x(); });
    EXPECT_EQ(row[0]->status(), BeastJournalIcon::kStatusOwned);
    EXPECT_EQ(row[0]->clip().currentLabel(), "aquatic");
    EXPECT_EQ(row[1]->status(), BeastJournalIcon::kStatusSeen);
    // Owned and seen portraits stand on the same element frame, so the frame alone can't tell them
    // apart. The status does. An unknown one has a frame of its own.
    EXPECT_EQ(row[1]->clip().currentLabel(), "aquatic");
    EXPECT_EQ(row[2]->status(), BeastJournalIcon::kStatusUnknown);
    EXPECT_EQ(row[2]->clip().currentLabel(), BeastJournalIcon::kUnknownFrame);
    EXPECT_TRUE(row[0]->isFlattened());
    savePicture("bestiary-looks");

    const auto list = dialog->beastList();
    const auto tapPortrait = [this](BeastJournalIcon& icon) {
        // The bounds are taken in the stage's coordinates, because the tap is given as a point on
        // the stage and not in the scrolled list.
        const Rect bounds = icon.getDisplay()->getBounds(stage);
        tap(Point{bounds.x + bounds.width / 2, bounds.y + bounds.height / 2});
    };
    tapPortrait(*row[2]);
    EXPECT_FALSE(queued<BeastInfoDialog>());
    // A tap that opens nothing must not leave the list locked.
    EXPECT_TRUE(list->isScrollingEnabled());

    tapPortrait(*row[0]);
    const auto card = queued<BeastInfoDialog>();
    ASSERT_TRUE(card);
    EXPECT_THAT(card->petAndRarity(), testing::StartsWith(species->m_Evos[0]->m_Name));
    // The list behind the card stops scrolling while the card is open, and must be released when
    // the card closes, here by the back key.
    EXPECT_FALSE(list->isScrollingEnabled());
    card->onAndroidBackButton();
    frames();
    EXPECT_TRUE(list->isScrollingEnabled());
}

// The species card leaves the journal in sight around it; one close button shows at a time, the card's while it stands.
TEST_F(Bestiary, TheSpeciesCardOverTheJournalShowsOneCloseButtonAndTheJournalsComesBackAfterIt) {
    const auto species = speciesOf("aquatic").front();
    player().setMonsterEncounterDataOwned(species->id, 0);
    const auto dialog = open();
    const auto shownClose = [](Dialog& shown) {
        const auto close = shown.getChildElementByDisplayType<ButtonElement>("CancelButtonMC");
        // All three conditions matter: a button can exist and count as visible while it isn't
        // attached to the stage, and then the player doesn't see it.
        return close && close->getDisplay()->visible() && close->getDisplay()->stage();
    };
    ASSERT_TRUE(shownClose(*dialog));
    Ref<BeastJournalIcon> owned;
    for (const auto& icon : shownPortraits(*dialog)) {
        if (icon->species() == species && icon->status() == BeastJournalIcon::kStatusOwned) owned = icon;
    }
    ASSERT_TRUE(owned);
    const Rect bounds = owned->getDisplay()->getBounds(stage);
    tap(Point{bounds.x + bounds.width / 2, bounds.y + bounds.height / 2});
    settle(kEnoughFrames);
    const auto card = queued<BeastInfoDialog>();
    ASSERT_TRUE(card);
    EXPECT_TRUE(shownClose(*card));
    // The journal stays open under the card, so its button has to be hidden separately and brought
    // back once the card is gone.
    EXPECT_FALSE(shownClose(*dialog)) << "the journal's close button shows beside the card's";
    savePicture("bestiary-species-card");
    // The tap closes the card alone. The journal must survive it.
    tap(*card, "CancelButtonMC");
    settle(kEnoughFrames);
    EXPECT_TRUE(card->isClosed());
    EXPECT_FALSE(dialog->isClosed());
    EXPECT_TRUE(shownClose(*dialog));
}

TEST_F(Bestiary, APortraitWithoutAPictureStillLetsItsCategoryFinishLoading) {
    // A stage beyond the species' pictures has no portrait file at all.
    const auto species = speciesOf("flame").front();
    // The stage is added before the dialog opens, so the category counts it among the portraits
    // that it has to create.
    species->m_Evos.push_back(make<MonsterEvoVO>());
    const auto dialog = open();
    tap(*dialog, BestiaryDialog::kElementToggles[1]);
    settle(kEnoughFrames);
    const auto list = dialog->beastList();
    EXPECT_FALSE(list->isLoading());
    EXPECT_TRUE(list->currentCategory()->m_BeastListCreated);
    // The portrait without a file must still count as created. If it didn't, the created number
    // would stay below the total and the category would keep loading.
    EXPECT_EQ(list->currentCategory()->m_AllCreatedBeastProfiles, list->currentCategory()->m_AllBeastsOfType);
    EXPECT_FALSE(shownPortraits(*dialog).empty());
    takeProblems();
}

TEST_F(Bestiary, SwitchingBackToABuiltCategoryShowsItAtOnceWithoutTheLoadingBar) {
    const auto dialog = open();
    const auto list = dialog->beastList();
    // Index 3 has not been shown since the dialog opened, so this tap has to start a build, and
    // the loading state is read before any frame passes.
    tap(*dialog, BestiaryDialog::kElementToggles[3]);
    EXPECT_TRUE(list->isLoading()) << "a category is built when it is first chosen";
    settle(kEnoughFrames);
    tap(*dialog, BestiaryDialog::kElementToggles[0]);
    // No frames run between the tap and these checks. The aquatic category was built when the
    // dialog opened, so it must be complete and scrollable at once.
    EXPECT_FALSE(list->isLoading());
    EXPECT_TRUE(list->isScrollingEnabled());
    EXPECT_FALSE(shownPortraits(*dialog).empty());
}

}  // namespace
}  // namespace driftkin
