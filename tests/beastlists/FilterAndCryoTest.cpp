// The beast list filter and the cryo vault, on the packed content.

#include "beastlists/BeastListTest.h"
#include "game/hud/beasts/PetListVerticalCenterLight.h"
#include "game/hud/beasts/PetSelectorInfo.h"
#include "game/hud/dialog/InfoDialog.h"
#include "game/hud/dialog/beasts/ConfirmationDialogSellPet.h"
#include "game/hud/dialog/beasts/lists/FilterPetListDialog.h"
#include "game/hud/dialog/beasts/lists/ManageCryoPetsDialog.h"
#include "managers/buildings/BuildingAppointmentDataVO.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/data/LocalizationManager.h"

namespace driftkin::test {
namespace {

using BM = BuildingManager;

// Fixture for the filter dialog. The dialog hands its result back through a callback as two bit
// words, elements and rarities, and the fixture keeps them in `returned` so that a test can
// compare them after the dialog has closed.
class Filter : public BeastListTest {
protected:
    Ref<FilterPetListDialog> open(std::uint32_t elements, std::uint32_t rarity, bool forPets = true) {
        // Cleared on every opening, so words left by an earlier dialog in the same test can't
        // satisfy a later check. The value stays empty until the callback runs.
        returned.reset();
        const auto dialog = refCast<FilterPetListDialog>(HudCreationManager::filterPetListDialog(
            [this](std::uint32_t e, std::uint32_t r) { returned = {e, r}; }, elements, rarity, forPets));
        frames();
        return dialog;
    }
    static ButtonElement& button(FilterPetListDialog& dialog, const std::string& symbol) {
        return dialog.child<ButtonElement>(symbol);
    }

    // Element word first, rarity word second; empty as long as no dialog has answered.
    std::optional<std::pair<std::uint32_t, std::uint32_t>> returned;
};

// Order matters: the six element buttons come first and the six rarity buttons after them, and the
// talisman test takes the first six as the elements. Within each half the position is the bit
// number, so Flame at position 1 is 2 and Rare at position 2 of its half is 4.
constexpr std::array<const char*, 12> kButtons = {
    "AquaticTypeButtonMC", "FlameTypeButtonMC",  "FloraTypeButtonMC",   "LightningTypeButtonMC",
    "SnowTypeButtonMC",    "TerraTypeButtonMC",  "commonBeastButtonMC", "UncommonBeastButtonMC",
    "RareBeastButtonMC",   "EliteBeastButtonMC", "EpicBeastButtonMC",   "LegendaryBeastButtonMC"};

TEST_F(Filter, EveryButtonStartsGreyWithoutAFilterAndClosingReturnsTheWords) {
    auto dialog = open(0, 0);
    // `m_ButtonSelected` runs against its name here: true is the grey state of a choice that is
    // not in the filter, and false marks a chosen one.
    for (const char* symbol : kButtons) EXPECT_TRUE(button(*dialog, symbol).m_ButtonSelected) << symbol;
    savePicture("beast-filter");
    tap(*dialog, "CancelButtonMC");
    EXPECT_EQ(returned, (std::pair<std::uint32_t, std::uint32_t>{0, 0}));
    EXPECT_TRUE(dialog->isClosed());

    // Element word 2 is the flame bit and rarity word 4 is the rare bit, so these two buttons open
    // as chosen while Flora, whose bit is 4 in the element word, stays grey.
    dialog = open(2, 4);
    EXPECT_FALSE(button(*dialog, "FlameTypeButtonMC").m_ButtonSelected);
    EXPECT_FALSE(button(*dialog, "RareBeastButtonMC").m_ButtonSelected);
    EXPECT_TRUE(button(*dialog, "FloraTypeButtonMC").m_ButtonSelected);
    dialog->close();
}

TEST_F(Filter, ChoicesToggleTheirBitsAndTheBackKeyAnswersToo) {
    const auto dialog = open(0, 0);
    tap(*dialog, "FlameTypeButtonMC");
    tap(*dialog, "RareBeastButtonMC");
    tap(*dialog, "EpicBeastButtonMC");
    EXPECT_FALSE(button(*dialog, "EpicBeastButtonMC").m_ButtonSelected);
    // Epic is bit 16 of the rarity word. This tap takes it out again; without it the returned
    // rarities would be 4 + 16 = 20 instead of 4.
    tap(*dialog, "EpicBeastButtonMC");
    EXPECT_TRUE(button(*dialog, "EpicBeastButtonMC").m_ButtonSelected) << "a second tap restores it";
    // The back key has to close the dialog and deliver the words just as the close button does, so
    // the choices are not lost.
    DialogManager::onAndroidBackButton();
    EXPECT_EQ(returned, (std::pair<std::uint32_t, std::uint32_t>{2, 4}));
    EXPECT_TRUE(dialog->isClosed());
}

TEST_F(Filter, ForTalismansTheElementsAreHiddenAndGiveUpTheirRoom) {
    // How far the rarity choices lie below the close button at the top of the window.
    const auto rarityTop = [](FilterPetListDialog& shown) {
        // Both bounds are taken in the dialog's own coordinates and subtracted, so the result does
        // not depend on where the window stands on the screen.
        const auto display = shown.getDisplay();
        return button(shown, "commonBeastButtonMC").getDisplay()->getBounds(display).y -
               button(shown, "CancelButtonMC").getDisplay()->getBounds(display).y;
    };
    const auto forBeasts = open(0, 0);
    const double beastsRarityTop = rarityTop(*forBeasts);
    // The height of one element button serves as the least distance by which the rarities must
    // move up once the elements are gone.
    const double elementHeight = button(*forBeasts, "AquaticTypeButtonMC").getDisplay()->height();
    forBeasts->close();

    // The last argument turns the element choices off. Rarity word 8 means that Elite is already
    // chosen.
    const auto dialog = open(0, 8, false);
    for (const char* symbol : std::span(kButtons).first(6))
        EXPECT_FALSE(button(*dialog, symbol).getDisplay()->visible());
    EXPECT_FALSE(dialog->child(FilterPetListDialog::kElementsTitle).getDisplay()->visible());
    // Smaller y is higher up. Hiding the buttons alone would leave the distance unchanged; the
    // layout has to close the gap by more than a button's height.
    EXPECT_LT(rarityTop(*dialog), beastsRarityTop - elementHeight) << "an empty room above the rarities";
    tap(*dialog, "LegendaryBeastButtonMC");
    tap(*dialog, "CancelButtonMC");
    // Legendary adds bit 32 to the 8 that was passed in, which gives 40. The element word stays 0.
    EXPECT_EQ(returned, (std::pair<std::uint32_t, std::uint32_t>{0, 40}));
}

TEST_F(Filter, TheWordsTranslateIntoElementsAndRarities) {
    // Keeps the order of the names, so the comparisons below also fix the order in which the ids
    // come back: by rising bit.
    const auto ids = [](std::initializer_list<const char*> names) {
        std::vector<int> result;
        for (const char* name : names) result.push_back(ElementManager::nameToId(name));
        return result;
    };
    // A zero word means no filter and yields all six elements, not an empty list.
    EXPECT_EQ(FilterPetListDialog::getElementIdsFromFlag(0),
              ids({"aquatic", "flame", "flora", "lightning", "snow", "terra"}));
    // 40 = 8 + 32, the bits of lightning and terra.
    EXPECT_EQ(FilterPetListDialog::getElementIdsFromFlag(40), ids({"lightning", "terra"}));
    // The six elements use the bits 1 to 32. A word that holds nothing but a higher bit matches no
    // element and gives no value, which callers must tell apart from the zero word.
    EXPECT_EQ(FilterPetListDialog::getElementIdsFromFlag(64), std::nullopt);

    const auto& names = MonsterRarityManager::s_RarityNamesInOrder;
    EXPECT_EQ(FilterPetListDialog::getRarityStringsFromFlag(0), std::vector(names.begin(), names.begin() + 6));
    // 96 = 64 + 32: the unknown bit 64 is ignored as long as a known one is set, and 32 picks the
    // sixth name.
    EXPECT_EQ(FilterPetListDialog::getRarityStringsFromFlag(96), std::vector<std::string>{names.at(5)});
    EXPECT_EQ(FilterPetListDialog::getRarityStringsFromFlag(64), std::nullopt);
    EXPECT_EQ(names.at(2), LocalizationManager::msg("rare"));
}

// Fixture with a cryo building in place before each test. Beasts enter it through freeze
// appointments, as the dialog reads them, so list order, selected slot and sales can be checked
// against the building's own data.
class CryoVault : public BeastListTest {
protected:
    void SetUp() override {
        BeastListTest::SetUp();
        cryo = addBuilding(BM::kBuildingTypeCryo, 1);
    }

    /// A beast frozen in the vault.
    Ref<Pet> frozen(const std::string& element, int rarityOrder, int level = 1) {
        const auto pet = beast(element, rarityOrder, level);
        // The idle slot stands in for a slot number, so the caller doesn't know which slot the
        // beast received; `slotOf` looks it up afterwards.
        EXPECT_EQ(BM::scheduleAppointment(*cryo, BM::kAppointmentTypeFreeze, BM::kAppointmentSlotIdle,
                                          {.petIndex = pet->getIndex()}),
                  BM::kAppointmentErrorNone);
        return pet;
    }
    // Finds the beast's scheduled freeze appointment by pet index. Returns -1 when it has none,
    // which no occupied slot equals.
    int slotOf(const Pet& pet) const {
        for (const auto& appointment :
             BM::getAppointmentDatas(*cryo, BM::kAppointmentTypeFreeze, BM::kAppointmentSlotScheduled)) {
            if (appointment->getPetIndex() == pet.getIndex()) return appointment->getSlot();
        }
        return -1;
    }
    Ref<ManageCryoPetsDialog> open() {
        const auto dialog = refCast<ManageCryoPetsDialog>(HudCreationManager::manageCryoPetsDialog(*cryo));
        frames();
        return dialog;
    }
    static PetListVerticalCenterSelect& listOf(ManageCryoPetsDialog& dialog) {
        return dialog.child<PetListVerticalCenterSelect>(ManageCryoPetsDialog::kPetList);
    }
    // Keeps the order of the list's entries, so tests can check the sorting as well as the
    // content.
    static std::vector<Ref<Pet>> shown(ManageCryoPetsDialog& dialog) {
        std::vector<Ref<Pet>> pets;
        for (const auto& entry : listOf(dialog).entries()) pets.push_back(entry->getTargetPet());
        return pets;
    }
    /// Sells the selected beast through its confirmation.
    void sellSelected(ManageCryoPetsDialog& dialog) {
        tap(dialog, ManageCryoPetsDialog::kSellButton);
        const auto question = queued<ConfirmationDialogSellPet>();
        // Stops before a missing question is dereferenced. It leaves this helper only; the calling
        // test goes on with its own checks.
        ASSERT_TRUE(question);
        tap(*question, ConfirmationDialogSellPet::kSellButton);
    }
    // Gives an empty text when no notice is queued, so a missing notice fails the comparison
    // instead of crashing the test.
    std::string noticeText() const {
        const auto notice = queued<InfoDialog>();
        return notice ? notice->infoText() : "";
    }

    Ref<Tile> cryo;
};

TEST_F(CryoVault, TheRarestBeastComesFirstWithItsOwnSlot) {
    // The common beast is frozen first on purpose: the list must turn the order round by rarity, 4
    // before 0, while each beast keeps the slot it was given.
    const auto common = frozen("flame", 0);
    const auto epic = frozen("flora", 4);
    preloadPictures({common, epic});
    const auto dialog = open();
    EXPECT_THAT(shown(*dialog), testing::ElementsAre(epic, common));
    EXPECT_EQ(dialog->selectedPet(), epic);
    EXPECT_EQ(dialog->selectedSlot(), slotOf(*epic)) << "not the first appointment's slot";
    // Without different slots the check of the selected slot would prove nothing.
    EXPECT_NE(slotOf(*epic), slotOf(*common));
    EXPECT_EQ(textOf(*dialog, "pet$petName"), epic->petName());
    loadPictures();
    savePicture("cryo-vault");

    // Scrolling changes the selection, and the slot must follow it.
    listOf(*dialog).ScrollToPet(*common);
    EXPECT_EQ(dialog->selectedPet(), common);
    EXPECT_EQ(dialog->selectedSlot(), slotOf(*common));
    dialog->close();
}

TEST_F(CryoVault, TheCrystalShareOfTheSelectedBeastShowsWhenThereIsOne) {
    const auto pet = frozen("snow", 1, 10);
    const auto other = frozen("snow", 0, 10);
    // The beast of rarity 1 is listed before the one of rarity 0 and is therefore selected on
    // opening; only it gets a crystal share.
    pet->incCrystalEnhancement(pet->getCrystalEnhancementMax() / 2);
    const auto dialog = open();
    EXPECT_EQ(textOf(*dialog, ManageCryoPetsDialog::kCrystalText),
              std::to_string(PetSelectorInfoLight::crystalPercentage(*pet)) + "%");
    EXPECT_TRUE(dialog->clip().getChildByName(ManageCryoPetsDialog::kCrystalClip)->visible());
    listOf(*dialog).ScrollToPet(*other);
    // A share of zero shows no text and no clip, rather than "0%".
    EXPECT_EQ(textOf(*dialog, ManageCryoPetsDialog::kCrystalText), "");
    EXPECT_FALSE(dialog->clip().getChildByName(ManageCryoPetsDialog::kCrystalClip)->visible());
    dialog->close();
}

TEST_F(CryoVault, TheOnlyBeastOfThePlayerCannotBeSold) {
    // No other beast is added, so the sale has to be refused with a notice before any confirmation
    // appears.
    const auto pet = frozen("terra", 0);
    const auto dialog = open();
    tap(*dialog, ManageCryoPetsDialog::kSellButton);
    EXPECT_EQ(queued<ConfirmationDialogSellPet>(), nullptr);
    EXPECT_EQ(noticeText(), LocalizationManager::msg("infodialog_11_info"));
    // Save data that is still there shows that the player keeps the beast; after a sale it is
    // gone.
    EXPECT_TRUE(pet->getSaveData());
    DialogManager::closeAll();
}

TEST_F(CryoVault, SellingTheLastFilteredBeastClearsTheFilter) {
    const auto flora = frozen("flora", 0);
    const auto flame = frozen("flame", 1);
    const auto aquatic = frozen("aquatic", 2);
    const auto dialog = open();
    tap(*dialog, ManageCryoPetsDialog::kFilterButton);
    const auto filter = queued<FilterPetListDialog>();
    ASSERT_TRUE(filter);
    tap(*filter, "FloraTypeButtonMC");
    // Despite its symbol this button doesn't discard the choice: closing the filter hands the
    // words to the vault.
    tap(*filter, "CancelButtonMC");
    EXPECT_THAT(shown(*dialog), testing::ElementsAre(flora)) << "the vault's list applies the filter";
    EXPECT_EQ(dialog->selectedPet(), flora);

    // Flora is the one beast that passes the filter. Once it is sold, a filter left in place would
    // show an empty list although two beasts are still stored.
    sellSelected(*dialog);
    EXPECT_FALSE(flora->getSaveData());
    // Rarity 2 comes before rarity 1.
    EXPECT_THAT(shown(*dialog), testing::ElementsAre(aquatic, flame)) << "every beast that is left shows again";
    EXPECT_EQ(listOf(*dialog).elementFilter(), 0U);
    EXPECT_EQ(dialog->selectedPet(), aquatic);
    EXPECT_FALSE(dialog->isClosed());
    dialog->close();
}

TEST_F(CryoVault, SellingTheLastStoredBeastSaysSoAndCloses) {
    // A second beast outside the vault makes the sale possible; otherwise the rule about the
    // player's only beast would block it.
    addPet();
    const auto pet = frozen("lightning", 0);
    const auto dialog = open();
    sellSelected(*dialog);
    EXPECT_FALSE(pet->getSaveData());
    EXPECT_TRUE(dialog->isClosed());
    EXPECT_EQ(noticeText(), LocalizationManager::msg("infodialog_23_info"));
    DialogManager::closeAll();
}

TEST_F(CryoVault, MovingABeastOutClosesTheVault) {
    const auto pet = frozen("flame", 0);
    // With two beasts stored, the vault can't be closing because it ran empty.
    frozen("flora", 0);
    const auto dialog = open();
    tap(*dialog, ManageCryoPetsDialog::kPlaceButton);
    EXPECT_TRUE(dialog->isClosed()) << "the choice of a building goes on on the homeworld";
    EXPECT_EQ(slotOf(*pet) >= 0, true) << "the beast stays frozen until a building is chosen";
}

}  // namespace
}  // namespace driftkin::test
