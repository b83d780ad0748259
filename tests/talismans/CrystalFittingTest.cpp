// Fitting crystals from the crystallizer's storage into a talisman's slots, and taking them out again.

#include "game/hud/dialog/talismans/ConfirmationDialogSetTalismanCrystal.h"
#include "game/hud/dialog/talismans/TalismanModifyDialog.h"
#include "game/hud/talismans/TalismanCrystalButton.h"
#include "game/hud/talismans/TalismanScrollCollection.h"
#include "generated/io2/TalismanCrystalSaveData.h"
#include "managers/data/LocalizationManager.h"
#include "managers/tutorial/TutorialManager.h"
#include "talismans/TalismanTest.h"

namespace driftkin {
namespace {

// Element ids: crystal() takes one as its first argument, and setElementLock() takes the same
// numbers, so a slot locked to kFlame can be matched with a kFlame crystal.
constexpr int kFlame = 441;
constexpr int kSnow = 243;

class CrystalFitting : public test::TalismanTest {
protected:
    void SetUp() override {
        TalismanTest::SetUp();
        // Marked as viewed before a test opens the screen, so that no tutorial dialog stands over
        // the buttons that the taps aim at.
        TutorialManager::setTutorialDialogViewed(TutorialManager::kDialogTalismanModify);
        crystallizer = addBuilding(BM::kBuildingTypeCrystallizer);
    }

    // Without a talisman the screen picks the one to centre itself. The two frames let the dialog
    // settle before a test taps it or reads its parts.
    Ref<TalismanModifyDialog> open(const Ref<TalismanDataVO>& talisman = nullptr) {
        const auto dialog = refCast<TalismanModifyDialog>(HudCreationManager::talismanModifyDialog(talisman));
        frames(2);
        return dialog;
    }

    /// A talisman with power slots only, so that every stored crystal fits.
    Ref<TalismanDataVO> powerTalisman(int slots) {
        const auto talisman = giveTalisman(kEliteRecipe, slots);
        for (const auto& slot : talisman->m_CrystalSlots) {
            // Replaces whatever type and lock the recipe gave the slot. A lock of 0 holds back no
            // element: the picker test gets flame, snow and wildcard crystals from such a slot.
            slot->setType(TalismanManager::kCrystalTypePower);
            slot->setElementLock(0);
        }
        return talisman;
    }

    /// The crystals that the slot's picker offers, in order; the picker stays open.
    std::vector<Ref<CrystalDataVO>> openPicker(TalismanModifyDialog& dialog, int slot) {
        tap(*dialog.slotButton(slot));
        frames(2);
        std::vector<Ref<CrystalDataVO>> crystals;
        const auto picker = dialog.slotButton(slot)->picker();
        // A tap on a filled slot asks about removal and opens no picker, so the list can come back
        // empty for that reason as well as for an empty storage.
        if (!picker) return crystals;
        for (const auto& element : picker->list()->childElements()) {
            // The list may hold children that are not crystal entries; only selectors carry a
            // crystal to collect.
            if (refCast<TalismanCrystalSelector>(element))
                crystals.push_back(element->getObject<CrystalDataVO>(HudValueNames::kValueCrystal));
        }
        return crystals;
    }

    // Taps the middle of the element's bounds on the stage. Declaring this overload hides the
    // inherited ones, so the using-declaration below is needed for taps by point or by child name.
    void tap(HudElement& element) { ScreenTest::tap(element.getDisplay()->getBounds(nullptr).center()); }
    using ScreenTest::tap;

    Ref<Tile> crystallizer;
};

TEST_F(CrystalFitting, ATalismanShowsOneButtonAndDividerPerSlot) {
    powerTalisman(2);
    const auto dialog = open();
    ASSERT_TRUE(dialog);
    for (int i = 0; i < TalismanModifyDialog::kSlotCount; ++i) {
        // With two slots, buttons 0 and 1 show and the later ones stay hidden; the dividers follow
        // the same rule.
        EXPECT_EQ(dialog->slotButton(i)->getDisplay()->visible(), i < 2) << i;
        EXPECT_EQ(dialog->child("divider" + std::to_string(i)).getDisplay()->visible(), i < 2) << i;
    }
    savePicture("talisman-modify");
}

TEST_F(CrystalFitting, ThePickerListsTheStrongestFirstAndHonoursTheElementLock) {
    const auto talisman = powerTalisman(2);
    // Stored as weak, strong, middle, so the expected order cannot simply be the storage order.
    // The attacks 6, 40 and 20 and the sums 12, 45 and 30 both rank them strong, middle, weak.
    const auto weak = store(*crystallizer, crystal(kFlame, 6, 6));
    const auto strong = store(*crystallizer, crystal(kSnow, 40, 5));
    const auto middle = store(*crystallizer, crystal(TalismanCrystalScrollCollection::kWildcardElement, 20, 10));
    const auto dialog = open();
    EXPECT_THAT(openPicker(*dialog, 0), testing::ElementsAre(strong, middle, weak));
    savePicture("talisman-modify-picker");
    // openPicker() leaves its picker open, so it must be cancelled before the other slot is
    // tapped.
    tap(*dialog->slotButton(0)->picker(), "cancelButton");
    frames(2);
    EXPECT_FALSE(dialog->isPicking());

    // An elemental slot with a lock takes its element and the wildcard only.
    talisman->m_CrystalSlots[1]->setType(TalismanManager::kCrystalTypeElemental);
    // The slot changes while the screen is already open, so the picker has to read type and lock
    // when it opens. The snow crystal drops out although it is the strongest.
    talisman->m_CrystalSlots[1]->setElementLock(kFlame);
    EXPECT_THAT(openPicker(*dialog, 1), testing::ElementsAre(middle, weak));
}

TEST_F(CrystalFitting, FittingMovesTheCrystalOutOfItsStorageSlotOnly) {
    const auto talisman = powerTalisman(1);
    store(*crystallizer, crystal(kFlame, 30, 4));
    const auto kept = store(*crystallizer, crystal(kSnow, 5, 7));
    const auto dialog = open();
    const auto offered = openPicker(*dialog, 0);
    ASSERT_EQ(offered.size(), 2U);
    // Confirms without scrolling, which takes the first entry: the flame crystal with attack 30,
    // ahead of the snow one with 5. The question's "30" shows that this one was picked.
    tap(*dialog->slotButton(0)->picker(), "confirmButton");
    frames(2);
    const auto question = DialogManager::getDialogByType<ConfirmationDialogSetTalismanCrystal>();
    ASSERT_TRUE(question);
    EXPECT_EQ(textOf(*question, "newCrystalStatAttack"), "30");
    savePicture("talisman-modify-question");
    tap(*question, "OkButtonMC");
    frames(2);

    EXPECT_FALSE(dialog->isPicking());
    // Read only after the question is accepted, so that the reference is to the crystal the slot
    // holds now.
    const auto& fitted = *talisman->m_CrystalSlots[0]->m_CrystalData;
    EXPECT_EQ(fitted.getAttack(), 30);
    EXPECT_EQ(fitted.getElementId(), kFlame);
    // The save record holds it too.
    EXPECT_EQ(CrystalDataVO::newCopyFromSaveData(*talisman->m_CrystalSlots[0]->getSaveData()->m_Crystal)->getAttack(),
              30);
    // Two were stored and one was fitted; the one left must be the very object that was stored,
    // not just an equal count.
    EXPECT_EQ(storedCount(*crystallizer), 1);
    EXPECT_THAT(storedCrystals(), testing::ElementsAre(kept));
}

TEST_F(CrystalFitting, APressOutsideThePickerLeavesTheSlotAsItWas) {
    const auto talisman = powerTalisman(1);
    store(*crystallizer, crystal(kFlame, 30, 4));
    const auto dialog = open();
    openPicker(*dialog, 0);
    ASSERT_TRUE(dialog->isPicking());
    tap(Point{5, 5});
    frames(2);
    EXPECT_FALSE(dialog->isPicking());
    // An empty slot still has a crystal object, so emptiness is tested with isValid() and not with
    // a null check.
    EXPECT_FALSE(talisman->m_CrystalSlots[0]->m_CrystalData->isValid());
    EXPECT_EQ(storedCount(*crystallizer), 1);
}

TEST_F(CrystalFitting, TheBackKeyEndsThePickingBeforeItClosesTheScreen) {
    powerTalisman(1);
    const auto dialog = open();
    // Nothing is stored here, yet the picker opens with an empty list and counts as picking, so
    // the first back press has something to end.
    openPicker(*dialog, 0);
    ASSERT_TRUE(dialog->isPicking());
    DialogManager::onAndroidBackButton();
    frames(2);
    EXPECT_FALSE(dialog->isPicking());
    EXPECT_FALSE(dialog->isClosed());
    DialogManager::onAndroidBackButton();
    frames(2);
    EXPECT_TRUE(dialog->isClosed());
}

TEST_F(CrystalFitting, RemovingACrystalEmptiesTheSlotAndGivesNothingBack) {
    const auto talisman = powerTalisman(1);
    // Put straight into the slot, bypassing the crystallizer. The storage therefore starts at 0,
    // and a count of 0 at the end proves that the removed crystal was not returned.
    talisman->m_CrystalSlots[0]->setCrystalData(*crystal(kFlame, 12, 3));
    const auto dialog = open(talisman);
    tap(*dialog->slotButton(0));
    frames(2);
    EXPECT_FALSE(dialog->isPicking());
    const auto question = DialogManager::getDialogByType<ConfirmationDialogSetTalismanCrystal>();
    ASSERT_TRUE(question);
    EXPECT_EQ(question->infoTitle(), LocalizationManager::msg("rermove_crystal_title"));
    tap(*question, "OkButtonMC");
    frames(2);
    const auto& slot = *talisman->m_CrystalSlots[0]->m_CrystalData;
    // An emptied slot reads as element -1 with zero stats.
    EXPECT_EQ(slot.getElementId(), -1);
    EXPECT_EQ(slot.getAttack(), 0);
    EXPECT_EQ(slot.getDefense(), 0);
    EXPECT_EQ(storedCount(*crystallizer), 0);
}

TEST_F(CrystalFitting, OpenedForATalismanTheScreenCentresIt) {
    powerTalisman(1);
    // The second talisman has two slots and the other only one, so a visible button 1 confirms
    // that the slots shown belong to the target.
    const auto target = powerTalisman(2);
    const auto dialog = open(target);
    EXPECT_EQ(dialog->centredTalisman(), target);
    EXPECT_TRUE(dialog->slotButton(1)->getDisplay()->visible());
}

}  // namespace
}  // namespace driftkin
