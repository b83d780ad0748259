// Putting a free talisman on a beast, for good, and the flight of its picture.

#include "engine/objects/Pet.h"
#include "engine/tags/MobyTag.h"
#include "game/hud/beasts/PetListVerticalCenterLight.h"
#include "game/hud/beasts/PetSelectorInfo.h"
#include "game/hud/dialog/ConfirmationDialogSimple.h"
#include "game/hud/dialog/talismans/TalismanEquipDialog.h"
#include "game/hud/talismans/TalismanScrollCollection.h"
#include "managers/data/LocalizationManager.h"
#include "managers/tutorial/TutorialManager.h"
#include "talismans/TalismanTest.h"

namespace driftkin {
namespace {

class Equipping : public test::TalismanTest {
protected:
    void SetUp() override {
        TalismanTest::SetUp();
        TutorialManager::setTutorialDialogViewed(TutorialManager::kDialogTalismanEquip);
        addBuilding(BM::kBuildingTypeHabitat);
        pet = addPet(5);
        BM::findHomesForWaywardPets();
    }

    Ref<TalismanEquipDialog> open(const Ref<Pet>& target = nullptr, const Ref<TalismanDataVO>& talisman = nullptr) {
        const auto dialog = refCast<TalismanEquipDialog>(HudCreationManager::talismanEquipDialog(target, talisman));
        frames(2);
        return dialog;
    }

    /// Taps equip, and answers the question; gives the question's text.
    std::string equip(TalismanEquipDialog& dialog, bool accept = true) {
        tap(dialog, "EquipButtonMC");
        frames(2);
        const auto question = DialogManager::getDialogByType<ConfirmationDialogSimple>();
        if (!question) return "";
        const std::string info = question->infoText();
        if (accept) {
            tap(*question, "OkButtonMC");
        } else {
            DialogManager::onAndroidBackButton();
        }
        frames();
        return info;
    }

    /// Runs frames until the flight is over, and counts them.
    int fly(TalismanEquipDialog& dialog) {
        int count = 0;
        while (dialog.isFlying() && count < 1000) {
            frames();
            ++count;
        }
        return count;
    }

    Ref<Pet> pet;
};

TEST_F(Equipping, TheFlightWaitsSixFramesThenRisesSlowingDown) {
    // From y 400 to 120 or less: 6 frames of waiting and 41 of rising.
    double y = 400;
    int steps = 0;
    while (y > TalismanEquipDialog::kFusionDanceDistance) y -= TalismanEquipDialog::fusionDanceStep(steps++);
    EXPECT_EQ(steps, 47);
    EXPECT_EQ(TalismanEquipDialog::fusionDanceStep(5), 0);
    EXPECT_EQ(TalismanEquipDialog::fusionDanceStep(6), 10);
    EXPECT_DOUBLE_EQ(TalismanEquipDialog::fusionDanceStep(7), 9.8);
    EXPECT_EQ(TalismanEquipDialog::fusionDanceStep(1000), 1);
}

TEST_F(Equipping, EquippingTheLastFreeTalismanWearsItAndClosesTheScreen) {
    const auto talisman = giveTalisman(kCommonRecipe, 1);
    talisman->m_CrystalSlots[0]->setType(TalismanManager::kCrystalTypePower);
    talisman->m_CrystalSlots[0]->setCrystalData(*crystal(441, 11, 7));
    const double attack = pet->getStat(MobyTag::kStatAttack);
    const auto dialog = open();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->centredPet(), pet);
    EXPECT_EQ(dialog->centredTalisman(), talisman);
    savePicture("talisman-equip");

    // A decline changes nothing.
    EXPECT_EQ(equip(*dialog, false), LocalizationManager::msg("talisman_equip_info"));
    EXPECT_TRUE(pet->canEquipTalisman());

    equip(*dialog);
    EXPECT_EQ(pet->getEquipedTalisman(), talisman);
    EXPECT_EQ(talisman->m_EquipedPet, pet->getIndex());
    EXPECT_DOUBLE_EQ(pet->getStat(MobyTag::kStatAttack), attack + 11);
    EXPECT_TRUE(dialog->isFlying());
    // The back key is ignored while the picture flies.
    DialogManager::onAndroidBackButton();
    EXPECT_FALSE(dialog->isClosed());
    EXPECT_GT(fly(*dialog), 6);
    EXPECT_TRUE(dialog->isClosed());
}

TEST_F(Equipping, ABeastThatWearsATalismanLosesItToTheNewOne) {
    const auto old = giveTalisman(kCommonRecipe);
    pet->equipTalisman(*old);
    const auto first = giveTalisman(kUncommonRecipe);
    const auto second = giveTalisman(kCommonRecipe);
    const auto dialog = open(pet);
    ASSERT_EQ(dialog->centredTalisman(), first);  // rarest first; the worn one is not listed
    EXPECT_EQ(equip(*dialog), LocalizationManager::msg("talisman_equip_soulbound_info"));
    fly(*dialog);

    EXPECT_EQ(pet->getEquipedTalisman(), first);
    EXPECT_THAT(player().getTalismansList(), testing::UnorderedElementsAre(first, second));
    // Another free talisman is left: the screen stays, with the picture back and the next one centred.
    EXPECT_FALSE(dialog->isClosed());
    EXPECT_EQ(dialog->centredTalisman(), second);
    DialogManager::onAndroidBackButton();
    frames();
    EXPECT_TRUE(dialog->isClosed());
}

TEST_F(Equipping, OpenedForATalismanTheScreenCentresIt) {
    giveTalisman(kUncommonRecipe);
    const auto target = giveTalisman(kCommonRecipe);
    const auto dialog = open(nullptr, target);
    EXPECT_EQ(dialog->centredTalisman(), target);
}

TEST_F(Equipping, WithoutAFreeTalismanEquipIsDisabled) {
    const auto worn = giveTalisman(kCommonRecipe);
    pet->equipTalisman(*worn);
    const auto dialog = open(nullptr, worn);
    EXPECT_FALSE(dialog->centredTalisman());
    tap(*dialog, "EquipButtonMC");
    frames(2);
    EXPECT_FALSE(DialogManager::getDialogByType<ConfirmationDialogSimple>());
}

// Both lists show their rows whole: the centred row, which sticks out sideways, and the rows that stand in the column.
TEST_F(Equipping, TheRowsOfBothListsStayInsideTheirWindows) {
    addPet(7);
    BM::findHomesForWaywardPets();
    giveTalisman(kUncommonRecipe);
    giveTalisman(kCommonRecipe);
    const auto dialog = open();
    ASSERT_TRUE(dialog);
    // Every row is measured where it stands and where it would stand in the column, and one of them sticks out all
    // the way.
    constexpr double kProtrusion = 55;  // how far a centred row of either list sticks out
    const auto expectInside = [](const ScrollCollection& list, const std::vector<Ref<HudElement>>& rows) {
        const Rect window = list.getMaskRectangle();
        bool protruding = false;
        for (const auto& row : rows) {
            const auto& display = *row->getDisplay();
            const Rect box = display.getBounds(nullptr);
            const double inColumn = display.x() * box.width / display.width();
            protruding |= std::abs(std::abs(display.x()) - kProtrusion) < 0.5;
            for (const double left : {box.left(), box.left() - inColumn}) {
                EXPECT_GE(left, window.left() - 0.5) << list.getDisplay()->name();
                EXPECT_LE(left + box.width, window.right() + 0.5) << list.getDisplay()->name();
            }
        }
        EXPECT_TRUE(protruding) << list.getDisplay()->name();
    };
    auto& beasts = dialog->child<PetListVerticalCenterLight>("selectorLeft");
    std::vector<Ref<HudElement>> entries;
    for (const auto& entry : beasts.entries()) entries.push_back(entry);
    expectInside(beasts, entries);
    auto& talismans = dialog->child<TalismanScrollCollection>("selectorRight");
    std::vector<Ref<HudElement>> rows;
    for (const auto& element : talismans.childElements()) {
        if (refCast<TalismanScrollCollectionObject>(element)) rows.push_back(element);
    }
    expectInside(talismans, rows);
}

}  // namespace
}  // namespace driftkin
