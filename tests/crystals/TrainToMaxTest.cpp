// The dialogs before and for the purchase of what training a beast to its top level still needs.

#include "crystals/CrystalTest.h"
#include "engine/tags/LootTag.h"
#include "engine/tags/MonsterTag.h"
#include "engine/util/Utils.h"
#include "engine/vo/MonsterRecords.h"
#include "game/hud/HudManager.h"
#include "game/hud/dialog/beasts/crystals/TrainToMaxDialogs.h"
#include "managers/data/LocalizationManager.h"
#include "managers/loot/LootManager.h"
#include "platform/display/SymbolLibrary.h"
#include "platform/display/TextField.h"

namespace driftkin {
namespace {

// Covers the two dialogs on the way to a beast's top level: the first shows which runes the coming
// evolutions need, and the second offers to buy what is missing. Both hide parts that do not apply
// and move others into the gap, and a redraw runs that layout again. The tests therefore note a
// position, redraw, and expect no further movement. Positions are compared with a fresh copy of
// the symbol, which no dialog has touched.
class TrainToMax : public test::CrystalTest {
protected:
    using Pre = PrepurchaseTrainToMaxDialog;
    using Purchase = PurchaseTrainToMaxDialog;

    static Ref<display::DisplayObject> part(HudElement& dialog, const std::string& name) {
        return Utils::getChildByName(dialog.getDisplay(), name);
    }

    /// Where the part lies in a fresh copy of the symbol.
    static double authoredX(const std::string& symbol, const std::string& name) {
        return Utils::getChildByName(display::createSymbol(symbol), name)->x();
    }

    /// The name shown with the rune image `image`.
    static std::string nameBeside(HudElement& dialog, const std::string& image) {
        // The update comes first so that the label is filled in before it is read. The label is
        // looked up inside the rune's image, so a name shown beside another rune does not count.
        HudManager::update();
        const auto field = refCast<display::TextField>(Utils::getChildByName(part(dialog, image), kRuneName));
        // A missing label gives a readable text instead of a null access, so the comparison fails
        // with a message that names the image.
        return field ? field->text() : "no name beside " + image;
    }

    static constexpr char kRuneName[] = "loot$localizedName";

    // The first rune of the first evolution. at() throws if the beast has no evolutions or needs
    // no rune, so bad test data shows at once.
    static int runeId(const Pet& pet) { return pet.tag->m_Evos.at(0)->m_RequiredLootIds.at(0); }

    void redraw(HudElement& dialog) {
        dialog.updateDisplay();
        frames();
    }

    std::vector<DialogResult> results;
};

TEST_F(TrainToMax, ARuneListedAgainCountsAsHeldOnlyWhileThePlayerHoldsThatMany) {
    const auto pet = addPet();
    ASSERT_EQ(pet->getEvolutionStage(), 0);
    // Two are held and four are needed in all. The first evolution uses one, the first place of
    // the second evolution uses the other, and the two places left are missing.
    player().incEvoItemCount(runeId(*pet), 2);
    const auto places = Pre::runePlaces(*pet, player());
    // One rune for the first evolution and three of the same for the second.
    ASSERT_EQ(places.size(), 4U);
    // The picture the rune belongs to, counted from 1, then its place there, counted from 0.
    const std::vector<std::pair<int, int>> where = {{1, 0}, {2, 0}, {2, 1}, {2, 2}};
    const std::vector<bool> missing = {false, false, true, true};
    for (std::size_t i = 0; i < places.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(std::pair(places[i].holder, places[i].place), where[i]);
        EXPECT_EQ(places[i].missing, missing[i]);
    }

    const auto dialog = refCast<Pre>(HudCreationManager::prepurchaseTrainToMaxDialog(
        *pet, 12400, [this](DialogResult result) { results.push_back(result); }));
    ASSERT_TRUE(dialog);
    frames();
    const auto shows = [&](const std::string& holder, const std::string& image) {
        // A rune image carries a filter when the rune is missing, so true here means darkened and
        // not merely visible.
        return !Utils::getChildByName(part(*dialog, holder), image)->filters().empty();
    };
    EXPECT_FALSE(shows("picture1", "RuneEvo0"));
    EXPECT_FALSE(shows("picture2", "RuneEvo0"));
    EXPECT_TRUE(shows("picture2", "RuneEvo1")) << "darkened";
    EXPECT_EQ(textOf(*dialog, "info$lunarCost"), "12,400");
    savePicture("pre-train-to-max");
    tap(*dialog, Pre::kConfirmButton);
    EXPECT_EQ(results, std::vector{kReturnTypeTrue});
}

TEST_F(TrainToMax, ABeastAtItsLastStageStandsAloneAndMovesOnlyOnce) {
    const auto pet = addPet();
    // Stages count from 0, so the last one is one less than the number of entries.
    const int last = static_cast<int>(pet->tag->m_Evos.size()) - 1;
    pet->setEvolutionStage(last);
    EXPECT_TRUE(Pre::runePlaces(*pet, player()).empty());
    const auto dialog = refCast<Pre>(HudCreationManager::prepurchaseTrainToMaxDialog(*pet, 0, {}));
    ASSERT_TRUE(dialog);
    frames();
    EXPECT_FALSE(part(*dialog, Pre::kEvoOnePicture)->visible());
    EXPECT_FALSE(part(*dialog, Pre::kEvoTwoPicture)->visible());
    EXPECT_FALSE(part(*dialog, Pre::kArrowOne)->visible());
    EXPECT_FALSE(part(*dialog, Pre::kArrowTwo)->visible());
    // With both evolution pictures and both arrows hidden, the beast's own picture moves to the
    // right of its authored place.
    const double moved = part(*dialog, Pre::kPetPicture)->x();
    EXPECT_GT(moved, authoredX(Pre::kSymbol, Pre::kPetPicture));
    for (int i = 0; i < 3; ++i) redraw(*dialog);
    // An exact comparison is right here: if no further move is made, the number is not touched at
    // all.
    EXPECT_EQ(part(*dialog, Pre::kPetPicture)->x(), moved) << "each redraw asks again; the move is made once";
    savePicture("pre-train-to-max-last-stage");
    dialog->onAndroidBackButton();
    frames();
    EXPECT_FALSE(queued<Pre>());
}

TEST_F(TrainToMax, WithNoLunarMissingTheRowsMoveUpOnceAndTheCountsFollowTheRunes) {
    const auto pet = addPet();
    const int rune = runeId(*pet);
    const auto dialog = refCast<Purchase>(HudCreationManager::purchaseTrainToMaxDialog(
        {{rune, 3}, {rune + 1, 1}, {rune + 2, 5}}, 0, 77, [this](DialogResult result) { results.push_back(result); }));
    ASSERT_TRUE(dialog);
    frames();
    const double coinY = Utils::getChildByName(display::createSymbol(Purchase::kSymbol), Purchase::kLunarIcon)->y();
    EXPECT_FALSE(part(*dialog, Purchase::kLunarIcon)->visible());
    // The first rune row takes over the place of the hidden coin.
    EXPECT_EQ(part(*dialog, Purchase::kRuneOneImage)->y(), coinY);
    // Noted after the first layout. Moving the rows by the same step again would change it, which
    // the redraw below would bring to light.
    const double second = part(*dialog, Purchase::kRuneTwoImage)->y();
    redraw(*dialog);
    EXPECT_EQ(part(*dialog, Purchase::kRuneOneImage)->y(), coinY);
    EXPECT_EQ(part(*dialog, Purchase::kRuneTwoImage)->y(), second);
    EXPECT_EQ(textOf(*dialog, Purchase::kRuneOneCount), "3");
    EXPECT_EQ(textOf(*dialog, Purchase::kRuneTwoCount), "1") << "a third kind is priced, not shown";
    // Each rune is named beside its count, so that the player knows which runes the stargems buy.
    EXPECT_EQ(nameBeside(*dialog, Purchase::kRuneOneImage), LootManager::getTagById(rune)->localizedName());
    EXPECT_EQ(nameBeside(*dialog, Purchase::kRuneTwoImage), LootManager::getTagById(rune + 1)->localizedName());
    // The price is the 77 passed in and covers the third kind too, although no row shows it.
    EXPECT_EQ(textOf(*dialog, "cost$remainingRunesToStargems"), "77");
    // No title was passed, so the dialog falls back to its own.
    EXPECT_EQ(textOf(*dialog, "info$infoTitle"), LocalizationManager::msg("Not_Enough_For_Max_Level"));
    savePicture("train-to-max-runes");
    tap(*dialog, Purchase::kBuyButton);
    EXPECT_EQ(results, std::vector{kReturnTypeTrue});
}

TEST_F(TrainToMax, WithOnlyLunarMissingBothRuneRowsAreHidden) {
    const auto dialog = refCast<Purchase>(
        HudCreationManager::purchaseTrainToMaxDialog({}, 8200, 40, {}, "Evolve now?", "Buy what is missing."));
    ASSERT_TRUE(dialog);
    frames();
    EXPECT_TRUE(part(*dialog, Purchase::kLunarIcon)->visible());
    EXPECT_FALSE(part(*dialog, Purchase::kRuneOneImage)->visible());
    EXPECT_FALSE(part(*dialog, Purchase::kRuneTwoImage)->visible());
    EXPECT_EQ(textOf(*dialog, Purchase::kLunarText), "8,200");
    EXPECT_EQ(textOf(*dialog, "info$infoTitle"), "Evolve now?");
    savePicture("train-to-max-lunar");
}

}  // namespace
}  // namespace driftkin
