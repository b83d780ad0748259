// A talisman forged at the cosmic forge, fitted with a stored crystal and worn by the starter strengthens it in
// battle, and is still there after the player's data is loaded again.

#include "engine/objects/Pet.h"
#include "engine/objects/Tile.h"
#include "engine/playfield/IsoVec.h"
#include "engine/tags/TalismanRecipeTag.h"
#include "engine/tags/TileTag.h"
#include "engine/vo/CostVO.h"
#include "engine/vo/TimeLengthVO.h"
#include "game/GameLoader.h"
#include "game/battle/entities/BattleMonster.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/dialog/beasts/SelectFirstPetDialog.h"
#include "game/hud/dialog/talismans/ConfirmationDialogSetTalisman.h"
#include "game/hud/dialog/talismans/ConfirmationDialogSetTalismanCrystal.h"
#include "game/hud/dialog/talismans/CraftTalismansDialog.h"
#include "game/hud/dialog/talismans/TalismanDialog.h"
#include "game/hud/dialog/talismans/TalismanEquipDialog.h"
#include "game/hud/dialog/talismans/TalismanModifyDialog.h"
#include "game/hud/talismans/TalismanCrystalButton.h"
#include "game/player/Player.h"
#include "game/tracked/CrystalDataVO.h"
#include "game/tracked/TalismanCrystalDataVO.h"
#include "game/tracked/TalismanDataVO.h"
#include "managers/DialogManager.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/buildings/BuildingTagVO.h"
#include "managers/talismans/TalismanManager.h"
#include "platform/desktop/Application.h"
#include "support/game/Journey.h"

namespace driftkin::test {
namespace {

using BM = BuildingManager;
// The recipe followed through the whole test: its tag is looked up, the player is made to own it,
// and the worn talisman must still carry this id after the reload.
constexpr int kFirstAidRecipe = 5000;
// Element of the test crystal when the first slot has no lock of its own, that is, when its
// m_ElementLock is not above zero.
constexpr int kFlame = 441;

/// Sends away with the back key whatever stands in front of the dialog.
void bringToFront(const Dialog& dialog) {
    // Each back press is followed by some running time before the next check. The limit of eight
    // ends the loop when the dialog never becomes the active one.
    for (int notice = 0; notice < 8 && !DialogManager::isActive(dialog); ++notice) {
        DialogManager::onAndroidBackButton();
        Journey::runFor(300);
    }
    // ASSERT_TRUE returns without a value, so this helper has to stay void.
    ASSERT_TRUE(DialogManager::isActive(dialog));
}

// Places the first tile whose building has the given type at (x, 2, 0). Returns null when no tag
// matches, so callers must check the result.
Ref<Tile> build(const std::string& buildingType, double x) {
    for (const auto& tag : TileTag::allTags()) {
        // Tags with a buildingID of zero or less are passed over without asking the manager.
        const auto building = tag->buildingID > 0 ? BM::getTag(tag->buildingID) : nullptr;
        if (building && building->type == buildingType) return Player::player->addNewTile(*tag, {x, 2, 0});
    }
    return nullptr;
}

/// What the beast brings to a battle: attack and defense.
double battleStrength(Pet& pet) {
    // The fighter is made anew from the pet on each call, so calls before and after a change to
    // the pet can be compared.
    const auto fighter = make<BattleMonster>(pet);
    return fighter->getAttack() + fighter->getDefense();
}

TEST_F(Journey, ATalismanForgedFittedAndWornStrengthensItsBeastInBattleAndAfterAReload) {
    runUntil(&Journey::playing);
    runUntil([] { return DialogManager::getDialogByType<SelectFirstPetDialog>() != nullptr; });
    const auto starterChoice = DialogManager::getDialogByType<SelectFirstPetDialog>();
    bringToFront(*starterChoice);
    Journey::tap(starterChoice->child("ConfirmButtonMC"));
    // With exactly one pet, front() is sure to be the starter just confirmed.
    ASSERT_EQ(Player::player->pets.size(), 1U);
    const Ref<Pet> starter = Player::player->pets.front();
    // The baseline has to be taken before the talisman is worn.
    const double before = battleStrength(*starter);
    while (DialogManager::hasDialog()) {
        DialogManager::onAndroidBackButton();
        runFor(300);
    }

    // A forge and a crystallizer with one stored crystal; the recipe is quick, so that the test need not wait hours.
    const auto forge = build(BM::kBuildingTypeCosmicForge, 30);
    // Six further along x than the forge, in the same row.
    const auto crystallizer = build(BM::kBuildingTypeCrystallizer, 36);
    ASSERT_TRUE(forge && crystallizer);
    runFor(1000);
    // Cleared again once the buildings stand, so that the forge screen opens with no other dialog
    // left.
    while (DialogManager::hasDialog()) {
        DialogManager::onAndroidBackButton();
        runFor(300);
    }
    const auto recipe = TalismanManager::getRecipeTag(kFirstAidRecipe);
    recipe->m_ConstructionTime = make<TimeLengthVO>(2.0);
    TalismanManager::ownRecipe(kFirstAidRecipe);
    // The player gets exactly the first cost, so a price of 100 would leave 100 - 100 = 0, which
    // the check after forging expects.
    Player::player->setDust(recipe->m_Costs.front()->value);

    // Forge it.
    const auto forgeScreen = refCast<CraftTalismansDialog>(HudCreationManager::craftTalismansDialog());
    ASSERT_TRUE(forgeScreen);
    bringToFront(*forgeScreen);
    savePicture("journey-talisman-forge");
    Journey::tap(forgeScreen->child("craftButton"));
    const auto question = DialogManager::getDialogByType<ConfirmationDialogSetTalisman>();
    ASSERT_TRUE(question);
    Journey::tap(question->child("OkButtonMC"));
    EXPECT_TRUE(forgeScreen->isClosed());
    EXPECT_EQ(Player::player->getDust(), 0);
    runFor(3000);
    // The finished work is collected through the manager instead of a tap on the forge; the dialog
    // holding the new talisman is then looked up.
    BM::completeAppointment(*forge, BM::kAppointmentTypeCraftRecipe, BM::kAppointmentSlotFinished);
    runFor(500);
    const auto notice = DialogManager::getDialogByType<TalismanDialog>();
    ASSERT_TRUE(notice);
    const Ref<TalismanDataVO> talisman = notice->talisman();
    ASSERT_TRUE(talisman->canAddCrystals());
    bringToFront(*notice);
    savePicture("journey-talisman-new");

    // Fit a crystal that the first slot takes.
    const auto& slot = talisman->m_CrystalSlots.front();
    const auto stored = make<CrystalDataVO>();
    // A slot locked to element 3 gets a crystal of element 3; a slot with lock 0 gets kFlame.
    stored->setElementId(slot->m_ElementLock > 0 ? slot->m_ElementLock : kFlame);
    // Attack and defense differ, so a mix-up of the two would show after the reload.
    stored->setAttack(30);
    stored->setDefense(20);
    // The crystal must be in storage before the slot's picker is opened.
    ASSERT_EQ(BM::scheduleAppointment(*crystallizer, BM::kAppointmentTypeCrystalStorage, BM::kAppointmentSlotIdle,
                                      {.crystalData = stored}),
              BM::kAppointmentErrorNone);
    Journey::tap(notice->child("ModifyButtonMC"));
    const auto fitting = DialogManager::getDialogByType<TalismanModifyDialog>();
    ASSERT_TRUE(fitting);
    bringToFront(*fitting);
    Journey::tap(*fitting->slotButton(0));
    ASSERT_TRUE(fitting->slotButton(0)->picker());
    savePicture("journey-talisman-picker");
    // Confirmed without choosing first, as only one crystal was stored; the attack of 30 checked
    // below shows that it was the one taken.
    Journey::tap(fitting->slotButton(0)->picker()->child("confirmButton"));
    const auto fitQuestion = DialogManager::getDialogByType<ConfirmationDialogSetTalismanCrystal>();
    ASSERT_TRUE(fitQuestion);
    Journey::tap(fitQuestion->child("OkButtonMC"));
    EXPECT_EQ(slot->m_CrystalData->getAttack(), 30);
    // Fitting uses up the stored crystal instead of leaving a second one behind.
    EXPECT_TRUE(storedCrystals().empty());
    DialogManager::onAndroidBackButton();
    runFor(500);
    EXPECT_TRUE(fitting->isClosed());

    // Wear it.
    const auto wearing = refCast<TalismanEquipDialog>(HudCreationManager::talismanEquipDialog(starter, talisman));
    ASSERT_TRUE(wearing);
    bringToFront(*wearing);
    // Equipping acts on the centred pair, so both are checked before the button is tapped.
    ASSERT_EQ(wearing->centredPet(), starter);
    ASSERT_EQ(wearing->centredTalisman(), talisman);
    savePicture("journey-talisman-equip");
    Journey::tap(wearing->child("EquipButtonMC"));
    // Whichever dialog is in front is taken here, without a check of its type; it needs an
    // OkButtonMC child.
    const auto equipQuestion = DialogManager::getActive();
    ASSERT_TRUE(equipQuestion);
    Journey::tap(equipQuestion->child("OkButtonMC"));
    runFor(3000);
    EXPECT_TRUE(wearing->isClosed());
    EXPECT_EQ(starter->getEquipedTalisman(), talisman);
    const double after = battleStrength(*starter);
    EXPECT_GT(after, before);

    reloadFromTheServer();
    ASSERT_EQ(Player::player->pets.size(), 1U);
    // Fetched again from the player, since starter still refers to the pet from before the reload.
    // For the same reason the talisman is compared by recipe id and crystal values, not by
    // reference.
    const Ref<Pet> reloaded = Player::player->pets.front();
    const auto worn = reloaded->getEquipedTalisman();
    ASSERT_TRUE(worn);
    EXPECT_EQ(worn->m_RecipeId, kFirstAidRecipe);
    ASSERT_FALSE(worn->m_CrystalSlots.empty());
    EXPECT_EQ(worn->m_CrystalSlots.front()->m_CrystalData->getAttack(), 30);
    EXPECT_EQ(worn->m_CrystalSlots.front()->m_CrystalData->getDefense(), 20);
    // Stricter than being above the baseline: the reloaded beast must have the full strength
    // measured before the reload.
    EXPECT_DOUBLE_EQ(battleStrength(*reloaded), after);
}

}  // namespace
}  // namespace driftkin::test
