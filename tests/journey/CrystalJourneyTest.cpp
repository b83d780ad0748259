// In the whole game, by taps alone: a beast made into a crystal in a crystallizer bought in the store, and the crystal
// fused into another beast, which keeps it in the save after a restart while the crystallized beast stays gone.

#include <algorithm>

#include <gmock/gmock.h>

#include "engine/objects/Pet.h"
#include "game/hud/beasts/PetListVerticalCenterSelect.h"
#include "game/hud/beasts/PetSelectorInfo.h"
#include "game/hud/dialog/ConfirmationDialog.h"
#include "game/hud/dialog/InfoDialog.h"
#include "game/hud/dialog/beasts/crystals/CrystalPetConfirmations.h"
#include "game/hud/dialog/beasts/crystals/CrystalizePetDialog.h"
#include "game/hud/dialog/beasts/crystals/NewCrystalDialog.h"
#include "game/player/Player.h"
#include "managers/DialogManager.h"
#include "managers/buildings/BuildingAppointmentDataVO.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/data/LocalizationManager.h"
#include "managers/data/Macro.h"
#include "managers/network/TimeManager.h"
#include "managers/tutorial/TutorialManager.h"
#include "support/game/Journey.h"
#include "support/game/TopBars.h"

namespace driftkin::test {
namespace {

using BM = BuildingManager;

constexpr int kCrystallizerStoreItem = 42;
/// The crystallizer, a habitat for the starter's kin, and some.
constexpr int kLunar = 10'000;
/// Presses, answers and notices before the dialog counts as stuck.
constexpr int kMostSteps = 8;
/// The lesson that a young beast gives a weak crystal.
constexpr int kYoungBeastLesson = 316;
constexpr std::array kAccepting = {"OkButtonMC", "ConfirmButtonMC"};

/// Presses the button of the dialog, accepts the questions in front of it and reads the notices, until `done` holds
/// or the dialog counts as stuck: a first crystallization of a young beast, or a first fusion of a weak crystal, only
/// shows a lesson, and the player presses again.
void pressUntil(Journey& game, const Dialog& dialog, const std::string& button, const std::function<bool()>& done) {
    for (int step = 0; step < kMostSteps && !done(); ++step) {
        const Ref<Dialog> front = DialogManager::getActive();
        const auto accept = std::ranges::find_if(
            kAccepting, [&front](const char* name) { return front && front->findChild<HudElement>(name) != nullptr; });
        if (front.get() == &dialog) {
            game.tap(button);
        } else if (accept != kAccepting.end()) {
            game.tap(*accept);
        } else {
            game.readNotices();
        }
    }
}

const SavedBeast* find(const std::vector<SavedBeast>& beasts, int index) {
    const auto found = std::ranges::find(beasts, index, &SavedBeast::index);
    return found == beasts.end() ? nullptr : &*found;
}

TEST_F(Journey, ACrystalMadeOfOneBeastAndFusedIntoAnotherIsKeptAfterARestart) {
    // A beast may be given up only while more than three others stay at home.
    start(Save::afterTutorial().withLunar(kLunar).withStarterKin(2, 1));
    buyBuilding(kCrystallizerStoreItem);

    tapBuilding(BM::kBuildingTypeCrystallizer).tap("CrystalizePetButtonMC").readNotices();
    auto dialog = DialogManager::getDialogByType<CrystalizePetDialog>();
    ASSERT_TRUE(dialog && dialog->selectedPet());
    const int sacrifice = dialog->selectedPet()->getIndex();
    const int species = dialog->selectedPet()->id();
    pressUntil(*this, *dialog, CrystalizePetDialog::kCrystalizeButton, [&dialog] { return dialog->isClosed(); });
    ASSERT_TRUE(dialog->isClosed()) << "the crystallization started";
    const auto crystallizing = timeLeft(BM::kBuildingTypeCrystallizer);
    ASSERT_GT(crystallizing.count(), 0);
    waitUntilDone(BM::kBuildingTypeCrystallizer).tapBuilding(BM::kBuildingTypeCrystallizer);
    savePicture("journey-crystal-made");

    tapBuilding(BM::kBuildingTypeCrystallizer).tap("CrystalizePetButtonMC").readNotices();
    dialog = DialogManager::getDialogByType<CrystalizePetDialog>();
    ASSERT_TRUE(dialog && dialog->selectedCrystal()) << "a crystal to fuse";
    // A crystal fits a beast of its own element: the player picks one of the crystallized beast's kin.
    const auto& entries = dialog->child<PetListVerticalCenterSelect>(CrystalizePetDialog::kPetList).entries();
    const auto kin = std::ranges::find_if(entries, [species](const auto& entry) {
        return entry->getTargetPet() && entry->getTargetPet()->id() == species;
    });
    ASSERT_NE(kin, entries.end());
    pickFromList(CrystalizePetDialog::kPetList, static_cast<int>(kin - entries.begin()));
    ASSERT_TRUE(dialog->selectedPet());
    const Ref<Pet> raisedPet = dialog->selectedPet();
    const int raised = raisedPet->getIndex();
    const int before = raisedPet->getCrystalEnhancement();
    pressUntil(*this, *dialog, CrystalizePetDialog::kEnhanceButton,
               [&] { return raisedPet->getCrystalEnhancement() > before; });
    ASSERT_EQ(raisedPet->getCrystalEnhancement(), before + 1) << "the crystal was fused";
    savePicture("journey-crystal-fused");

    restart();
    const std::vector<SavedBeast> beasts = savedBeasts();
    EXPECT_FALSE(find(beasts, sacrifice)) << "the crystallized beast is gone";
    ASSERT_TRUE(find(beasts, raised));
    EXPECT_EQ(find(beasts, raised)->crystalEnhancement, before + 1);
}

// A finished crystallization waits for the tap that shows its crystal; that tap hands it over, with the experience of
// its time, which the bar along the top counts.
TEST_F(Journey, AFinishedCrystallizationGivesTheExperienceOfItsTimeAtTheTapThatShowsTheCrystal) {
    start(Save::afterTutorial().withLunar(kLunar).withStarterKin(2, 1));
    buyBuilding(kCrystallizerStoreItem);
    tapBuilding(BM::kBuildingTypeCrystallizer).tap("CrystalizePetButtonMC").readNotices();
    const auto dialog = DialogManager::getDialogByType<CrystalizePetDialog>();
    ASSERT_TRUE(dialog && dialog->selectedPet());
    pressUntil(*this, *dialog, CrystalizePetDialog::kCrystalizeButton, [&dialog] { return dialog->isClosed(); });
    ASSERT_TRUE(dialog->isClosed()) << "the crystallization started";
    const Ref<Tile> crystallizer = newestBuilding(BM::kBuildingTypeCrystallizer);
    const auto job =
        BM::getAppointmentData(*crystallizer, BM::kAppointmentTypeCrystallize, BM::kAppointmentSlotScheduled);
    ASSERT_TRUE(job);
    Player& player = *Player::player;
    const int experience = toInt(Macro::getXpForAppointmentTime(job->getDuration(), player.getLevel()));
    ASSERT_GT(experience, 0);
    const int xp = player.getXp();

    waitUntilDone(*crystallizer);
    EXPECT_EQ(player.getXp(), xp) << "the crystallization is handed over before the tap";
    tapTile(*crystallizer);
    ASSERT_TRUE(DialogManager::getDialogByType<NewCrystalDialog>()) << "the tap shows the new crystal";
    EXPECT_EQ(player.getXp() - xp, experience);
    EXPECT_EQ(experienceBarText(), LocalizationManager::msg("exp_to_level", {player.getXPToGoBeforeLevelingUp()}));
    savePicture("journey-crystal-handed-over");
}

// The first crystallization of a young beast teaches first that it gives a weak crystal, and the player, pressing
// again, is asked each question once: whether to give up one of the strongest, then whether to crystallize.
TEST_F(Journey, AFirstCrystallizationOfAYoungBeastAsksEachQuestionOnce) {
    start(Save::afterTutorial().withLunar(kLunar).withStarterKin(2, 1));
    buyBuilding(kCrystallizerStoreItem);
    tapBuilding(BM::kBuildingTypeCrystallizer).tap("CrystalizePetButtonMC").readNotices();
    const auto dialog = DialogManager::getDialogByType<CrystalizePetDialog>();
    ASSERT_TRUE(dialog && dialog->selectedPet());
    ASSERT_LT(dialog->selectedPet()->level(), 5) << "a young beast";
    ASSERT_TRUE(Player::player->isTopBeast(*dialog->selectedPet(), CrystalizePetDialog::kTopBeastCount));
    const std::string time = TimeManager::secsToString(dialog->selectedPet()->calcCrystallizationTime());
    std::vector<std::string> questions;
    int presses = 0;
    std::vector<const Dialog*> seen;
    for (int step = 0; step < kMostSteps && !dialog->isClosed(); ++step) {
        const Ref<Dialog> front = DialogManager::getActive();
        ASSERT_TRUE(front);
        if (front == dialog) {
            ++presses;
            tap(CrystalizePetDialog::kCrystalizeButton);
            continue;
        }
        if (std::ranges::find(seen, front.get()) == seen.end()) {
            seen.push_back(front.get());
            if (const auto question = refCast<ConfirmationDialog>(front)) questions.push_back(question->infoText());
        }
        const auto accept = std::ranges::find_if(
            kAccepting, [&front](const char* name) { return front->findChild<HudElement>(name) != nullptr; });
        if (accept != kAccepting.end()) {
            tap(*accept);
        } else {
            readNotices();
        }
    }
    ASSERT_TRUE(dialog->isClosed()) << "the crystallization started";
    EXPECT_EQ(presses, 2) << "one press for the lesson, one for the crystallization";
    EXPECT_THAT(questions, testing::ElementsAre(LocalizationManager::msg("tutorial_dialog_119_desc",
                                                                         {CrystalizePetDialog::kTopBeastCount}),
                                                LocalizationManager::msg("infodialog_13_info", listOf(time))));
    EXPECT_EQ(seen.size(), 3U) << "the lesson and the two questions";
}

// The refusal names the rule that it applies: so many beasts must stay at home, not "at least one".
TEST_F(Journey, TheCrystallizerRefusesABeastWithTheNumberOfBeastsThatMustStay) {
    start(Save::afterTutorial().withLunar(kLunar));
    buyBuilding(kCrystallizerStoreItem);
    ASSERT_LE(Player::player->pets.size(), static_cast<std::size_t>(Player::kPetsKeptAtWork))
        << "too few beasts to give one up";
    tapBuilding(BM::kBuildingTypeCrystallizer).tap("CrystalizePetButtonMC").readNotices();
    ASSERT_TRUE(DialogManager::getDialogByType<CrystalizePetDialog>());
    tap(CrystalizePetDialog::kCrystalizeButton);
    const auto refusal = refCast<InfoDialog>(DialogManager::getActive());
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->infoText(), LocalizationManager::msg("infodialog_12_info", {Player::kPetsKeptAtWork}));
    EXPECT_THAT(refusal->infoText(), testing::HasSubstr(std::to_string(Player::kPetsKeptAtWork)));
    savePicture("journey-crystallizer-too-few");
}

// With fewer than ten beasts every one of them is among the ten strongest, the weakest too: the warning says just that.
TEST_F(Journey, TheCrystallizersWarningAboutAStrongBeastSaysWhatItMeasures) {
    start(Save::afterTutorial().withLunar(kLunar).withStarterKin(2, 1));
    buyBuilding(kCrystallizerStoreItem);
    ASSERT_LT(Player::player->pets.size(), static_cast<std::size_t>(CrystalizePetDialog::kTopBeastCount));
    tapBuilding(BM::kBuildingTypeCrystallizer).tap("CrystalizePetButtonMC").readNotices();
    auto dialog = DialogManager::getDialogByType<CrystalizePetDialog>();
    ASSERT_TRUE(dialog);
    // The list puts the strongest first: the player picks the last.
    const auto& entries = dialog->child<PetListVerticalCenterSelect>(CrystalizePetDialog::kPetList).entries();
    ASSERT_GT(entries.size(), 1U);
    pickFromList(CrystalizePetDialog::kPetList, static_cast<int>(entries.size()) - 1);
    // The lesson on young beasts, which comes first, has been read.
    TutorialManager::setTutorialDialogViewed(kYoungBeastLesson);
    tap(CrystalizePetDialog::kCrystalizeButton);
    const auto warning = refCast<ConfirmationDialogCrystalPetTheBest>(DialogManager::getActive());
    ASSERT_TRUE(warning);
    EXPECT_EQ(warning->infoText(),
              LocalizationManager::msg("tutorial_dialog_119_desc", {CrystalizePetDialog::kTopBeastCount}));
    EXPECT_THAT(warning->infoText(), testing::HasSubstr(std::to_string(CrystalizePetDialog::kTopBeastCount)));
    savePicture("journey-crystallizer-strong-beast");
}

}  // namespace
}  // namespace driftkin::test
