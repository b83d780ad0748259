// In the whole game, by taps and typing: a beast renamed from its card keeps its name in the save after a restart.

#include <algorithm>

#include "engine/objects/Pet.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/beasts/PetInfoDialog.h"
#include "game/hud/dialog/beasts/crystals/SetPetNameDialog.h"
#include "managers/DialogManager.h"
#include "managers/buildings/BuildingManager.h"
#include "support/game/Journey.h"

namespace driftkin::test {
namespace {

TEST_F(Journey, ABeastRenamedFromItsCardKeepsItsNameAfterARestart) {
    start(Save::afterTutorial()).tapBuilding(BuildingManager::kBuildingTypeHabitat).tap("PetButtonMC");
    const auto card = DialogManager::getDialogByType<PetInfoDialog>();
    ASSERT_TRUE(card && card->shownPet());
    const int index = card->shownPet()->getIndex();
    tap(PetInfoDialog::kRenameButton).type(SetPetNameDialog::kInput, "Pip");
    savePicture("journey-beast-renamed");
    tap(SetPetNameDialog::kConfirmButton);
    EXPECT_EQ(card->shownPet()->petName(), "Pip");

    restart();
    const std::vector<SavedBeast> beasts = savedBeasts();
    const auto renamed = std::ranges::find(beasts, index, &SavedBeast::index);
    ASSERT_NE(renamed, beasts.end());
    EXPECT_EQ(renamed->name, "Pip");
}

TEST_F(Journey, TheRenameFieldShowsTheNameAndTypingReplacesIt) {
    start(Save::afterTutorial()).tapBuilding(BuildingManager::kBuildingTypeHabitat).tap("PetButtonMC");
    const auto card = DialogManager::getDialogByType<PetInfoDialog>();
    ASSERT_TRUE(card && card->shownPet());
    const std::string name = card->shownPet()->petName();
    tap(PetInfoDialog::kRenameButton);
    const auto dialog = DialogManager::getDialogByType<SetPetNameDialog>();
    ASSERT_TRUE(dialog);
    // Before the field is tapped, the name it holds is what the player sees.
    EXPECT_TRUE(dialog->fauxInput().getDisplay()->visible());
    EXPECT_EQ(dialog->fauxInput().getText(), name);

    // A tap readies the field for a new name, so that the letters typed are not added to the old one.
    tap(SetPetNameDialog::kInput);
    EXPECT_EQ(dialog->input().getText(), "");
    savePicture("journey-beast-rename-field");
}

}  // namespace
}  // namespace driftkin::test
