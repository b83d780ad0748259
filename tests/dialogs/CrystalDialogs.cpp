/*
 * Registers the dialogs about crystals, along with renaming, sharing and training a beast. The
 * bodies run once per round on a fresh player, so each adds the beasts and buildings it needs. The
 * cases about stored crystals go through crystallizerWithACrystal(), which places a building and
 * files a crystal with it as a storage appointment; the selling cases then read that crystal back
 * through BuildingManager, as stored data and not as a loose object.
 */
#include "dialogs/DialogCase.h"
#include "engine/objects/Pet.h"
#include "engine/objects/Tile.h"
#include "engine/tags/MonsterTag.h"
#include "engine/vo/MonsterRecords.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/dialog/beasts/crystals/CrystalizePetDialog.h"
#include "game/player/Player.h"
#include "game/tracked/CrystalDataVO.h"
#include "managers/battle/ElementManager.h"
#include "managers/buildings/BuildingAppointmentDataVO.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/data/LocalizationManager.h"
#include "managers/network/TimeManager.h"
#include "managers/tutorial/TutorialManager.h"

namespace driftkin::test {
namespace {

using BM = BuildingManager;

// The element is given by name and stored as the id that ElementManager has for it.
Ref<CrystalDataVO> crystalOf(const std::string& element, int attack, int defense) {
    auto crystal = make<CrystalDataVO>();
    crystal->setElementId(ElementManager::nameToId(element));
    crystal->setAttack(attack);
    crystal->setDefense(defense);
    return crystal;
}

/// A crystallizer that stores a crystal of the beast's element.
Ref<Tile> crystallizerWithACrystal(const Pet& pet) {
    // Marked as viewed beforehand, so that the crystallizer's lesson is not still waiting to be
    // shown when a case opens its own dialog.
    TutorialManager::setTutorialDialogViewed(CrystalizePetDialog::kCrystallizerTutorialDialog);
    const auto crystallizer = DialogTable::addBuilding(BM::kBuildingTypeCrystallizer);
    const auto crystal = crystalOf(ElementManager::idToName(pet.getElementId()), 14, 11);
    // The stored crystal is an appointment of the building, so getAppointmentData() with the same
    // type finds it again.
    BM::scheduleAppointment(*crystallizer, BM::kAppointmentTypeCrystalStorage, BM::kAppointmentSlotIdle,
                            {.crystalData = crystal});
    return crystallizer;
}

}  // namespace

DRIFTKIN_DIALOG_CASE(RenamePet) {
    const auto pet = DialogTable::addPet(3);
    return HudCreationManager::confirmationDialogSetPetNameDialog({}, {.pet = pet});
}

DRIFTKIN_DIALOG_CASE(SharePetComplete) {
    return HudCreationManager::petShareCompleteDialog("https://pages.test/collection/7", "https://pages.test/beast/1");
}

DRIFTKIN_DIALOG_CASE(NewCrystalInCargo) {
    // The dialog gets the crystal that the queue returns, not the one built for the call.
    const auto crystal = DialogTable::player().addCrystalToBattleQueue(*crystalOf("flame", 12, 9));
    return HudCreationManager::newCrystalDialog(*crystal);
}

DRIFTKIN_DIALOG_CASE(SellStoredCrystal) {
    // The beast serves only to give the crystal its element.
    const auto crystallizer = crystallizerWithACrystal(*DialogTable::addPet(8));
    const auto stored = BM::getAppointmentData(*crystallizer, BM::kAppointmentTypeCrystalStorage, 0);
    return HudCreationManager::sellCrystalDialog(*stored->getCrystalData());
}

// With a nearly full storage the question also says how much of the price would be lost.
DRIFTKIN_DIALOG_CASE(SellStoredCrystalAtTheCap) {
    const auto crystallizer = crystallizerWithACrystal(*DialogTable::addPet(8));
    const auto stored = BM::getAppointmentData(*crystallizer, BM::kAppointmentTypeCrystalStorage, 0);
    Player& player = DialogTable::player();
    // Leaves room for just 10 more: with a cap of 1000 the player would hold 990, and a price of
    // 50 would lose 40. The balance is set before the dialog opens, so that its text can take it
    // into account.
    player.setCurrency(player.getMaxCurrency() - 10);
    return HudCreationManager::sellCrystalDialog(*stored->getCrystalData());
}

DRIFTKIN_DIALOG_CASE(Crystallizer) {
    // Added in a statement of its own because both arguments below need it, and C++ does not fix
    // the order in which arguments are evaluated.
    const auto pet = DialogTable::addPet(8);
    return HudCreationManager::crystalizePetDialog(*crystallizerWithACrystal(*pet), {pet, DialogTable::addPet(3)});
}

DRIFTKIN_DIALOG_CASE(CrystallizeQuestion) {
    const auto pet = DialogTable::addPet(8);
    const auto crystallizer = crystallizerWithACrystal(*pet);
    // The time in the question is calculated from this beast and turned into text, so it follows
    // the game's content and is not a fixed number.
    return HudCreationManager::confirmationDialogCrystalPet(
        {}, {.title = LocalizationManager::msg("infodialog_12_title"),
             .info = LocalizationManager::msg("infodialog_13_info",
                                              listOf(TimeManager::secsToString(pet->calcCrystallizationTime()))),
             .pet = pet,
             .tile = crystallizer});
}

DRIFTKIN_DIALOG_CASE(CrystallizeOneOfTheBest) {
    const auto pet = DialogTable::addPet(12);
    return HudCreationManager::confirmationDialogCrystalPetTheBest(
        {}, {.title = LocalizationManager::msg("tutorial_dialog_496_title"),
             .info = LocalizationManager::msg("tutorial_dialog_119_desc", {10}),
             .pet = pet});
}

// What a young beast's first crystallization teaches before it asks anything.
DRIFTKIN_DIALOG_CASE(CrystallizeAYoungBeastLesson) {
    // Without the lesson in the content this returns null, and the test fails with "nothing
    // opened" instead of crashing on the dereference.
    const auto tag = TutorialManager::getTutorialDialog(TutorialManager::kDialogCrystalizeLowBeast);
    return tag ? HudCreationManager::tutorialDialog(*tag) : nullptr;
}

// What the first fusion of a weak crystal says before the player taps again.
DRIFTKIN_DIALOG_CASE(FuseAWeakCrystalLesson) {
    // A missing lesson gives null here too, which the test reports as a failure.
    const auto tag = TutorialManager::getTutorialDialog(TutorialManager::kDialogLowCrystal);
    return tag ? HudCreationManager::tutorialDialog(*tag) : nullptr;
}

DRIFTKIN_DIALOG_CASE(PrepurchaseTrainToMax) {
    const auto pet = DialogTable::addPet(4);
    return HudCreationManager::prepurchaseTrainToMaxDialog(*pet, 18250, {});
}

DRIFTKIN_DIALOG_CASE(PurchaseTrainToMax) {
    const auto pet = DialogTable::addPet(4);
    // The rune comes from the first evolution of the beast's own definition, so its id is one that
    // the content knows. Both at() calls throw if beast 4 has no evolution or that evolution needs
    // no loot, so a replacement beast must have both.
    const int rune = pet->tag->m_Evos.at(0)->m_RequiredLootIds.at(0);
    // Each pair is a loot id and an amount, here two of the rune.
    return HudCreationManager::purchaseTrainToMaxDialog({{rune, 2}}, 6400, 35, {});
}

}  // namespace driftkin::test
