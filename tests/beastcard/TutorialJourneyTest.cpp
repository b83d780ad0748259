// The first tutorial on the whole game: the new player opens the starter's card from its habitat, as the arrows point,
// and trains it twice.

#include "engine/objects/Pet.h"
#include "engine/objects/Tile.h"
#include "engine/playfield/Playfield.h"
#include "engine/util/Utils.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/dialog/beasts/PetInfoDialog.h"
#include "game/hud/dialog/beasts/SelectFirstPetDialog.h"
#include "game/hud/main/MainHud.h"
#include "game/hud/main/TargetTileHud.h"
#include "game/player/Player.h"
#include "game/screen/Game.h"
#include "managers/DialogManager.h"
#include "managers/tutorial/TutorialManager.h"
#include "platform/desktop/Application.h"
#include "support/game/Journey.h"

namespace driftkin::test {
namespace {

// Drives the running game through one unbroken session, tapping displayed widgets and letting game
// time pass so that dialogs can open and levels can change. Each stage rests on the state left by
// the one before: the confirmed starter gives the player a single beast, its card gives the level
// to compare with, and the two trainings move the tutorial on until the attack button shows. The
// last stage opens the card directly, without the habitat, to check the hand-over to tile
// selection.
constexpr int kStartingHabitatLuid = 24;

// Gives false both when the HUD has no such button and when the button is hidden, so a caller
// cannot tell the two apart.
bool attackButtonShown() {
    const auto button = Utils::getChildByType(Game::getInstance()->m_MainHud->getDisplay(), "AttackButtonMC");
    return button && button->visible();
}

/// Sends the notices that stand in front away with the back key, leaving `keep` where it is.
void dismissNotices(const Ref<Dialog>& keep = nullptr) {
    // The bound of eight keeps a dialog that stays open after the back key from holding the test
    // in an endless loop.
    for (int notice = 0; notice < 8 && DialogManager::hasDialog(); ++notice) {
        const Ref<Dialog> active = DialogManager::getActive();
        // A null `keep` never matches here, because a missing active dialog has already ended the
        // loop.
        if (!active || active == keep) return;
        DialogManager::onAndroidBackButton();
        Journey::runFor(300);
    }
}

TEST_F(Journey, ANewPlayerOpensTheStartersCardFromItsHabitatAndTrainsItAsTheTutorialAsks) {
    runUntil(&Journey::playing);
    runUntil([] { return DialogManager::getDialogByType<SelectFirstPetDialog>() != nullptr; });
    const Ref<SelectFirstPetDialog> starter = DialogManager::getDialogByType<SelectFirstPetDialog>();
    dismissNotices(starter);
    Journey::tap(*starter->child("ConfirmButtonMC").getDisplay());
    // Fatal, because the later steps take `pets.front()`.
    ASSERT_EQ(Player::player->pets.size(), 1U);
    runFor(2000);
    dismissNotices();
    ASSERT_FALSE(DialogManager::hasDialog());
    EXPECT_EQ(TutorialManager::currentTutorialId(), TutorialManager::kTutorialTrainBeastStart);
    EXPECT_FALSE(attackButtonShown()) << "the battles wait for the training";

    const Ref<Playfield> playfield = Game::getInstance()->playfield;
    const Ref<Tile> habitat = playfield->getTileByLuid(kStartingHabitatLuid);
    ASSERT_TRUE(habitat);
    Journey::tap(playfield->getScreenCoordsFromIso(habitat->pos));
    const Ref<TargetTileHud> bar = Game::getInstance()->m_MainHud->targetTileHud();
    ASSERT_TRUE(bar);
    const auto slot = Utils::getChildByType(bar->getDisplay(), "PetButtonMC");
    ASSERT_TRUE(slot) << "the habitat's action bar shows its beast";
    Journey::tap(*slot);
    runFor(1000);

    const Ref<PetInfoDialog> card = DialogManager::getDialogByType<PetInfoDialog>();
    ASSERT_TRUE(card) << "the beast's card opens";
    EXPECT_TRUE(DialogManager::isActive(*card));
    EXPECT_EQ(card->shownPet(), Player::player->pets.front());
    savePicture("journey-beast-card");

    // Read before the first tap, since both trainings are measured from it: a beast at level 1
    // must reach 2 and then 3.
    const int levelBefore = card->shownPet()->level();
    Journey::tap(*card->child("TrainBeastButtonMC").getDisplay());
    runFor(2000);
    EXPECT_EQ(card->shownPet()->level(), levelBefore + 1);
    EXPECT_TRUE(TutorialManager::tutorialComplete(TutorialManager::kTutorialTrainBeastStart));
    EXPECT_EQ(TutorialManager::currentTutorialId(), TutorialManager::kTutorialTrainBeastEnd);
    savePicture("journey-beast-card-trained");

    // Whatever the first training put in front goes, but the card has to stay open, as its button
    // is tapped again next.
    dismissNotices(card);
    Journey::tap(*card->child("TrainBeastButtonMC").getDisplay());
    runFor(2000);
    EXPECT_EQ(card->shownPet()->level(), levelBefore + 2);
    EXPECT_TRUE(TutorialManager::tutorialComplete(TutorialManager::kTutorialTrainBeastEnd));
    dismissNotices(card);
    Journey::tap(*card->child("CancelButtonMC").getDisplay());
    runFor(500);
    EXPECT_TRUE(card->isClosed());
    EXPECT_TRUE(attackButtonShown()) << "after the training the way to the battles opens";
    savePicture("journey-after-training");

    // Moving the beast hands over to the choice of a building on the playfield.
    HudCreationManager::petInfoDialog(kPetInfoFull, *Player::player->pets.front());
    runFor(500);
    const Ref<PetInfoDialog> again = DialogManager::getDialogByType<PetInfoDialog>();
    ASSERT_TRUE(again);
    Journey::tap(*again->child("MovePetInfoButtonMC").getDisplay());
    // Checked without another runFor, so the card must be closed and the choice begun by the time
    // the tap returns.
    EXPECT_TRUE(again->isClosed());
    EXPECT_TRUE(playfield->isTileSelectInProgress());
    playfield->cancelTileSelect();
}

}  // namespace
}  // namespace driftkin::test
