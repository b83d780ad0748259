#include "dialogs/DialogCase.h"
#include "engine/objects/Pet.h"
#include "engine/tags/MonsterTag.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/dialog/PayoutWords.h"
#include "game/hud/dialog/beasts/breeding/EggDialogParts.h"
#include "game/player/Player.h"
#include "game/tracked/CrystalDataVO.h"
#include "managers/beasts/EggDataVO.h"
#include "managers/beasts/MonsterManager.h"
#include "managers/beasts/MonsterRarityManager.h"
#include "managers/beasts/MonsterRarityTagVO.h"
#include "managers/beasts/PreviousPetStatsVO.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/data/LocalizationManager.h"
#include "managers/tutorial/TutorialManager.h"
#include "platform/core/Unicode.h"

namespace driftkin::test {
namespace {

using BM = BuildingManager;

Ref<EggDataVO> battleEgg() {
    return DialogTable::player().addEggToBattleEggQueue(MonsterManager::tagsArray.at(0)->id);
}

/// An egg of the species whose rarity the language names with the most letters, as the egg's pill writes it.
Ref<EggDataVO> eggOfTheLongestRarityName() {
    const MonsterTag* longest = nullptr;
    std::size_t letters = 0;
    for (const Ref<MonsterTag>& species : MonsterManager::tagsArray) {
        const Ref<MonsterRarityTagVO> rarity = species->rarity();
        if (!rarity) continue;
        const std::string name = MonsterRarityManager::nameAgreeingWith(rarity->m_Name, MonsterRarityManager::kEggNoun);
        if (unicode::decode(name).size() <= letters) continue;
        letters = unicode::decode(name).size();
        longest = species.get();
    }
    return DialogTable::player().addEggToBattleEggQueue(longest ? longest->id : MonsterManager::tagsArray.at(0)->id);
}

/// Beasts of the first species, without a home.
std::vector<Ref<Pet>> pets(int count) {
    std::vector<Ref<Pet>> made;
    for (int i = 0; i < count; ++i) made.push_back(DialogTable::addPet(10));
    return made;
}

/// The question before an egg is sold, as the egg dialogs ask it.
Ref<Dialog> sellEggQuestion() {
    const auto egg = battleEgg();
    return HudCreationManager::confirmationDialogSellEgg(
        {}, {.title = LocalizationManager::msg("confirmation_dialog_confirm"),
             .info = eggdialogs::saleQuestion(*egg),
             .eggData = egg});
}

}  // namespace

DRIFTKIN_DIALOG_CASE(NewEgg) {
    DialogTable::addBuilding(BM::kBuildingTypeIncubation);
    return HudCreationManager::newEggDialog(*battleEgg(), "building interaction", {});
}

// The rarity's pill holds the longest rarity name of the language ("Peu commun", "Ungewöhnlich").
DRIFTKIN_DIALOG_CASE(NewEggOfTheLongestRarityName) {
    DialogTable::addBuilding(BM::kBuildingTypeIncubation);
    // The first egg above common explains itself once, in a dialog of its own.
    TutorialManager::setTutorialDialogViewed(TutorialManager::kDialogUncommonEgg);
    return HudCreationManager::newEggDialog(*eggOfTheLongestRarityName(), "building interaction", {});
}

DRIFTKIN_DIALOG_CASE(NewBattleEgg) {
    return HudCreationManager::newBattleEggDialog(*battleEgg(), "wild battle victory", {});
}

DRIFTKIN_DIALOG_CASE(DealWithBattleEgg) {
    return HudCreationManager::dealWithBattleEggDialog(*battleEgg(), "wild battle victory", {});
}

// Every incubator busy: the words say why the egg waits, and the button names the incubator it leads to.
DRIFTKIN_DIALOG_CASE(DealWithBattleEggWhileEveryIncubatorIsBusy) {
    const auto incubator = DialogTable::addBuilding(BM::kBuildingTypeIncubation);
    for (int slot = 0; slot < BM::getAppointmentCapacity(*incubator, BM::kAppointmentTypeIncubate); ++slot)
        BM::scheduleAppointment(*incubator, BM::kAppointmentTypeIncubate, BM::kAppointmentSlotIdle,
                                {.eggData = battleEgg()});
    return HudCreationManager::dealWithBattleEggDialog(*battleEgg(), "wild battle victory", {});
}

DRIFTKIN_DIALOG_CASE(SellEgg) {
    return sellEggQuestion();
}

// With a nearly full storage the question also says how much of the price would be lost: its longest words.
DRIFTKIN_DIALOG_CASE(SellEggAtTheCap) {
    constexpr int kRoom = 10;
    Player& player = DialogTable::player();
    player.setCurrency(player.getMaxCurrency() - kRoom);
    return sellEggQuestion();
}

DRIFTKIN_DIALOG_CASE(CrystalGains) {
    const auto pet = DialogTable::addPet(10);
    pet->incCrystalEnhancement(pet->getCrystalEnhancementMax() / 3);
    auto crystal = make<CrystalDataVO>();
    crystal->m_Attack = 14;
    crystal->m_Defense = 9;
    return HudCreationManager::newPetStatsDialog(*pet, *crystal);
}

DRIFTKIN_DIALOG_CASE(SellBeast) {
    const auto pet = DialogTable::addPet(10);
    return HudCreationManager::confirmationDialogSellPet({}, {.pet = pet});
}

DRIFTKIN_DIALOG_CASE(SellHatchedBeast) {
    const auto pet = DialogTable::addPet(1);
    return HudCreationManager::confirmationDialogSellPetFromIncubation(
        {}, {.title = LocalizationManager::msg("confirmation_dialog_confirm"),
             .info = LocalizationManager::msgForCount("sell_pet_for_lunar", pet->calcSellValue(),
                                                      ValueList{pet->calcSellValue()}),
             .pet = pet});
}

// A beast that defends the alliance's planet, sold with a nearly full storage: the longest words of the question.
DRIFTKIN_DIALOG_CASE(SellBeastAtTheCap) {
    const auto pet = DialogTable::addPet(10);
    Player& player = DialogTable::player();
    player.setCurrency(player.getMaxCurrency() - 10);
    return HudCreationManager::confirmationDialogSellPet(
        {}, {.info = withLostBeyondTheCaps(LocalizationManager::msg("infodialog_67_info"), pet->calcSellValue()),
             .pet = pet});
}

DRIFTKIN_DIALOG_CASE(SellHatchedBeastAtTheCap) {
    const auto pet = DialogTable::addPet(1);
    const int worth = pet->calcSellValue();
    Player& player = DialogTable::player();
    player.setCurrency(player.getMaxCurrency() - 10);
    return HudCreationManager::confirmationDialogSellPetFromIncubation(
        {}, {.title = LocalizationManager::msg("confirmation_dialog_confirm"),
             .info = saleQuestionFor("sell_pet_for_lunar", worth),
             .pet = pet});
}

// The breeding dialog lists only beasts that live in habitats; the breeding tests open and picture it.

DRIFTKIN_DIALOG_CASE(CancelBreeding) {
    return HudCreationManager::confirmationDialogCancelBreed(
        {}, {.title = LocalizationManager::msg("infodialog_29_title"),
             .info = LocalizationManager::msg("infodialog_59_info"),
             .tile = DialogTable::addBuilding(BM::kBuildingTypeBreeding)});
}

DRIFTKIN_DIALOG_CASE(FuseTogether) {
    pets(2);
    // Its tutorial text would come first, and take the back key.
    TutorialManager::setTutorialDialogViewed(TutorialManager::kDialogFusion);
    return HudCreationManager::fuseTogetherDialog(*DialogTable::addBuilding(BM::kBuildingTypeFusion));
}

DRIFTKIN_DIALOG_CASE(ConfirmFusion) {
    const auto pair = pets(2);
    return HudCreationManager::confirmationDialogFusePets({}, {.title = LocalizationManager::msg("infodialog_24_title"),
                                                               .info = LocalizationManager::msg("infodialog_40_info"),
                                                               .pet = pair[0],
                                                               .secondPet = pair[1]});
}

DRIFTKIN_DIALOG_CASE(FusionResults) {
    const auto pet = DialogTable::addPet(10);
    pet->setEchelon(1);
    return HudCreationManager::resultsDialogFusePets(*pet, PreviousPetStatsVO(12, 9, 30, 0, 0, 41));
}

DRIFTKIN_DIALOG_CASE(Bestiary) {
    DialogTable::player().setMonsterEncounterDataOwned(MonsterManager::tagsArray.at(0)->id, 0);
    return HudCreationManager::bestiaryDialog();
}

DRIFTKIN_DIALOG_CASE(SpeciesCard) {
    return HudCreationManager::beastInfoDialog(*MonsterManager::tagsArray.at(0), 1);
}

}  // namespace driftkin::test

namespace driftkin::test {

DRIFTKIN_DIALOG_CASE(StartBreeding) {
    // Breeding takes beasts that live in a habitat. With five, each list shows entries above and below its parent.
    DialogTable::addBuilding(BM::kBuildingTypeHabitat);
    DialogTable::addBuilding(BM::kBuildingTypeHabitat);
    DialogTable::addBuilding(BM::kBuildingTypeHabitat);
    pets(5);
    BM::findHomesForWaywardPets();
    return HudCreationManager::startBreedingDialog(*DialogTable::addBuilding(BM::kBuildingTypeBreeding));
}

}  // namespace driftkin::test
