// In the whole game: a beast evolved from its card and then levelled to the top, and a beast moved from its card into
// cryo storage, a fusion started in the fusion lab, and a crystal made of one beast and fused into another, are found
// so after the next start.

#include <sstream>

#include "engine/objects/GameObj.h"
#include "engine/objects/Pet.h"
#include "engine/objects/Tile.h"
#include "engine/playfield/Playfield.h"
#include "engine/tags/LootTag.h"
#include "engine/util/Utils.h"
#include "engine/vo/MonsterRecords.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudManager.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/beasts/PetInfoDialog.h"
#include "game/hud/dialog/beasts/PetSkillsDialog.h"
#include "game/hud/dialog/beasts/SelectFirstPetDialog.h"
#include "game/hud/dialog/beasts/crystals/CrystalizePetDialog.h"
#include "game/hud/dialog/beasts/crystals/TrainToMaxDialogs.h"
#include "game/hud/dialog/beasts/fusion/ConfirmationDialogFusePets.h"
#include "game/hud/dialog/beasts/fusion/FusePetsTogetherDialog.h"
#include "game/hud/dialog/tutorial/TutorialDialog.h"
#include "game/player/Player.h"
#include "game/screen/Game.h"
#include "generated/io2/PlayerSaveData.h"
#include "generated/io2/TileSaveData.h"
#include "managers/DialogManager.h"
#include "managers/buildings/BuildingAppointmentDataVO.h"
#include "managers/buildings/BuildingDataVO.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/data/LocalizationManager.h"
#include "managers/loot/LootManager.h"
#include "managers/tutorial/TutorialManager.h"
#include "managers/tutorial/TutorialTag.h"
#include "platform/desktop/Application.h"
#include "platform/display/TextField.h"
#include "support/game/Journey.h"
#include "support/game/JourneyScreen.h"

namespace driftkin::test {
namespace {

// An amount given in both currencies, so that the cost of levelling a beast to the top never stops
// the run.
constexpr int kRich = 5'000'000;
constexpr int kBigShip = 9;
// The tile ids here serve addBuilding both as the tile id of the building's data and as the tag id
// of its save record, so one number must fit both.
constexpr int kCryoTileId = 122;
// How many beasts must stay at work when one is taken away. The tests count the starter among them
// or not, depending on whether it is the beast that leaves.
constexpr int kPetsKeptAtWork = 3;
constexpr int kHabitatTileId = 101;
constexpr int kFusionTileId = 124;
constexpr int kCrystallizerTileId = 123;

/// Sends away the notices that stand in front of `keep`, or all of them without it.
void dismissNotices(const Ref<Dialog>& keep = nullptr) {
    // The bound keeps a dialog that ignores the back key from holding the test forever. When the
    // eight presses are used up the function returns without an error, so a caller learns only
    // from its own next check that something still stands in front.
    for (int notice = 0; notice < 8 && DialogManager::hasDialog(); ++notice) {
        const Ref<Dialog> active = DialogManager::getActive();
        if (!active || active == keep) return;
        DialogManager::onAndroidBackButton();
        Journey::runFor(300);
    }
}

// Plays from a new game to a player with exactly one beast and no tutorial in the way, and returns
// that beast. It reports trouble by throwing, because the fatal assertions of GoogleTest work only
// in functions that return void.
Ref<Pet> takeStarter() {
    Journey::runUntil(&Journey::playing);
    Journey::runUntil([] { return DialogManager::getDialogByType<SelectFirstPetDialog>() != nullptr; });
    const auto starter = DialogManager::getDialogByType<SelectFirstPetDialog>();
    // The choice of the starter must be the active dialog before its button is tapped, so whatever
    // lies over it goes first, while the choice itself is kept.
    dismissNotices(starter);
    Journey::tap(starter->child("ConfirmButtonMC"));
    Journey::runFor(2000);
    dismissNotices();
    // Checked here because front() below is the starter only if the player owns this one beast,
    // and on an empty list front() would be undefined.
    if (Player::player->pets.size() != 1) throw std::runtime_error("no starter");
    // The first-time tutorial holds back every button but the one that it points at.
    TutorialManager::debugCompleteTutorial();
    // A second round of waiting and dismissing, so that dialogs that come up once the tutorial is
    // complete do not cover the screen that the caller opens next.
    Journey::runFor(2000);
    dismissNotices();
    return Player::player->pets.front();
}

/// Taps the confirm button of each dialog that stands in front of `card` until none is left, at most four.
void confirmAll(const Ref<PetInfoDialog>& card) {
    for (int dialog = 0; dialog < 4; ++dialog) {
        const Ref<Dialog> active = DialogManager::getActive();
        if (!active || active == card) return;
        // A plain question is confirmed by one button and a purchase of missing runes by another,
        // so both names are tried. A dialog with neither ends the loop and stays in front, where
        // the caller's check of the level can name it.
        Ref<ButtonElement> confirm = active->findChild<ButtonElement>("ConfirmButtonMC");
        if (!confirm) confirm = active->findChild<ButtonElement>("PurchaseRemainingRunesButtonMC");
        if (!confirm) return;
        Journey::tap(*confirm);
    }
}

// The lambda plays the first start and hands back what it reached as one line of text. The rest of
// the test runs in the next start and compares the loaded beast with that line, since no object of
// the first start may be relied on there.
TEST_F(Journey, ABeastEvolvedAndLevelledToTheTopFromItsCardIsSoAfterTheNextStart) {
    const std::string left = playEarlierStart([] {
        const Ref<Pet> pet = takeStarter();
        // A run from the first stage costs more lunar than a new ship holds; an upgraded ship holds it.
        for (const auto& ship : Player::player->getBuildingTiles(BuildingManager::kBuildingTypeSpaceShip)) {
            // A ship without building data is passed over. The upgrade comes before the currency
            // is set, because it makes the room for that much lunar.
            if (ship->buildingData()) ship->buildingData()->setUpgrade(kBigShip);
        }
        Player::player->setCurrency(kRich);
        Player::player->setCurrency2(kRich);
        // The evolution at index n leads from stage n to stage n + 1, so the last index is one
        // below the highest stage: with a highest stage of 3, the runes of evolutions 0, 1 and 2
        // are given. A rune that one list names twice is added twice, which makes eight of it.
        for (int stage = 0; stage < pet->getMaxEvolutionStage(); ++stage) {
            for (const int rune : pet->getEvolution(stage)->m_RequiredLootIds) Player::player->incEvoItemCount(rune, 4);
        }
        HudCreationManager::petInfoDialog(kPetInfoFull, *pet);
        Journey::runFor(1000);
        const Ref<PetInfoDialog> card = DialogManager::getDialogByType<PetInfoDialog>();
        if (!card) throw std::runtime_error("no card");
        dismissNotices(card);
        // A beast may evolve when it stands at the highest level of its stage with its training
        // experience full, so both are set.
        pet->setLevel(pet->getMaxLevelForEvolutionStage());
        pet->setTrainingXp(Pet::kTrainingXpPerLevel);

        // The beast was changed directly while its card was already open, so the card is told to
        // redraw before its evolve button is used.
        card->updateDisplay();
        Journey::runFor(500);
        dismissNotices(card);
        Journey::tap(card->child(PetInfoDialog::kEvolveButton));
        const Ref<Dialog> question = DialogManager::getActive();
        // The question is optional: if the card itself is still in front after the tap, there is
        // nothing to confirm, and the check of the stage below decides whether the tap was enough.
        if (question && question != card) Journey::tap(question->child("OkButtonMC"));
        if (pet->getEvolutionStage() != 1) throw std::runtime_error("the beast did not evolve");
        const Ref<PetSkillsDialog> skills = DialogManager::getDialogByType<PetSkillsDialog>();
        // The skill choice is answered only if it appeared. The option is tapped only when it
        // exists and is visible, but the choice is confirmed either way, so that the dialog does
        // not stay over the card.
        if (skills) {
            Journey::savePicture("journey-skill-choice");
            if (const auto b = skills->findChild<ButtonElement>("b$1"); b && b->getDisplay()->visible())
                Journey::tap(*b);
            Journey::tap(skills->child("ConfirmButtonMC"));
        }
        Journey::runFor(1000);
        dismissNotices(card);
        // Read after the choice is confirmed and before the run to the top, so that the value is
        // the one chosen for stage 1. It may be empty.
        const std::string option = pet->getEvolutionSkillOption(1);

        Journey::savePicture("journey-beast-evolved");
        // One tap starts a run through the remaining levels and stages, and confirmAll answers the
        // questions that it raises. The level is checked straight afterwards.
        Journey::tap(card->child(PetInfoDialog::kLevelToMaxButton));
        Journey::savePicture("journey-beast-level-to-max");
        confirmAll(card);
        const Ref<Dialog> front = DialogManager::getActive();
        // typeid gives the dialog's real class only through a dereferenced object, and on a null
        // pointer it would throw std::bad_typeid. The message below therefore tests the pointer
        // first and writes "none" when no dialog is in front.
        Dialog* frontDialog = front.get();
        if (pet->level() != Monster::MAX_LEVEL)
            throw std::runtime_error(fmt::format("the run did not reach the top: level {}, in front {}", pet->level(),
                                                 front ? typeid(*frontDialog).name() : "none"));
        // The last stage asks for its skill choice; the back key leaves it for later.
        Journey::runFor(5000);
        Journey::closeTheWindow();
        // The fields are split at spaces when they are read back, so an empty option would leave
        // its field missing. A dash takes its place, as in "3 40 -", and the later comparison is
        // then left out.
        return fmt::format("{} {} {}", pet->getEvolutionStage(), pet->level(), option.empty() ? "-" : option);
    });
    // If the line is empty, the numbers keep their zeros and the first assertion fails, printing
    // the text that was received.
    std::istringstream fields(left);
    int stage = 0;
    int level = 0;
    std::string option;
    fields >> stage >> level >> option;
    // The evolve button alone brings the beast to stage 1, so a higher stage shows that the run to
    // the top evolved it further.
    ASSERT_GT(stage, 1) << left;
    ASSERT_EQ(level, Monster::MAX_LEVEL) << left;

    runUntil(&Journey::playing);
    runFor(2000);
    ASSERT_EQ(Player::player->pets.size(), 1U);
    // The beast is fetched anew from the loaded player. With one beast owned, as asserted just
    // above, it can only be the one raised before.
    const Ref<Pet> pet = Player::player->pets.front();
    EXPECT_EQ(pet->getEvolutionStage(), stage);
    EXPECT_EQ(pet->level(), Monster::MAX_LEVEL);
    if (option != "-") EXPECT_EQ(pet->getEvolutionSkillOption(1), option);
    savePicture("journey-beast-levelled");
}

/// A building put in the player's build table as the store's purchase would.
Ref<Tile> addBuilding(int tileId) {
    Player& player = *Player::player;
    // One new id ties the building data and the save record to each other. Both must carry it, or
    // the tile made from the record would not belong to the data created here.
    const int luid = GameObj::getNewBuildUID();
    const auto data = player.createBuildingData(luid, Player::kHomeLevelId);
    data->setTileId(tileId);
    // The record is added to the player's save data itself and filled in before the tile is
    // constructed from it, so the order of these steps matters.
    const auto record = player.m_PlayerSaveData->m_Tiles.add();
    record->setLuid(luid);
    record->setTagId(tileId);
    const auto building = Tile::io2Constructor(*record);
    building->levelID = Player::kHomeLevelId;
    player.buildTable.push_back(building);
    player.checkTileItemUpgradeDatas(tileId);
    return building;
}

/// A new beast of that species and level, housed in the first habitat with room.
Ref<Pet> housedPet(int species, int level) {
    // The beast is created before a place is sought, so callers add habitats first. If none has
    // room the function throws, and the beast that was just made already exists.
    const Ref<Pet> pet = Player::player->newPetById(species, level, "test");
    const auto habitats = Player::player->getBuildingTiles(BuildingManager::kBuildingTypeHabitat);
    const bool housed = std::ranges::any_of(habitats, [&](const Ref<Tile>& habitat) {
        // A result of 0 means that the appointment was made. any_of stops at the first habitat
        // that returns it, so the beast is booked into one habitat and the later ones are not
        // asked.
        return BuildingManager::scheduleAppointment(*habitat, BuildingManager::kAppointmentTypeFarm,
                                                    BuildingManager::kAppointmentSlotIdle,
                                                    {.petIndex = pet->getIndex()}) == 0;
    });
    if (!housed) throw std::runtime_error("no room for another beast");
    return pet;
}

// A beast ready to evolve but for its rune: the card's question names the rune that the stargems buy, and the
// introduction of the first rune, which the purchase brings, does not say that the rune was found.
TEST_F(Journey, AnEvolutionsMissingRuneIsNamedBeforeItIsBoughtAndNotSaidToBeFound) {
    constexpr int kStargems = 100;
    start(Save::afterTutorial().withStargems(kStargems));
    dismissNotices();
    const Ref<Pet> pet = Player::player->pets.front();
    // The first rune needed for the step from stage 0 to stage 1. Its tag supplies both the id for
    // counting and the name that the question must show.
    const Ref<LootTag> rune = LootManager::getTagById(pet->getEvolution(0)->m_RequiredLootIds.at(0));
    ASSERT_TRUE(rune);
    // The test means something only if the player holds none of this rune; otherwise there would
    // be nothing to buy.
    ASSERT_EQ(Player::player->getEvoItemCount(rune->id), 0);
    // A player who has never held a rune, whom the first one's introduction has not met yet.
    const std::uint32_t introduced =
        1U << TutorialManager::getTutorialDialog(TutorialManager::kDialogFirstRune)->m_SaveIndex;
    // Each introduction has one bit in the player's mask, at its save index. For an index of 5 the
    // value is 32, and the inverted mask clears that bit alone, so the other introductions stay
    // marked as seen.
    Player::player->setTutorialDialogs(Player::player->getTutorialDialogs() & ~introduced);
    Player::player->setCurrency(Player::player->getMaxCurrency());
    // The beast is made ready before its card opens, so here the card needs no redraw.
    pet->setLevel(pet->getMaxLevelForEvolutionStage());
    pet->setTrainingXp(Pet::kTrainingXpPerLevel);
    HudCreationManager::petInfoDialog(kPetInfoFull, *pet);
    runFor(1000);
    const Ref<PetInfoDialog> card = DialogManager::getDialogByType<PetInfoDialog>();
    ASSERT_TRUE(card);
    dismissNotices(card);

    tap(card->child(PetInfoDialog::kEvolveButton));
    const auto question = journey::frontDialog<PurchaseTrainToMaxDialog>("the purchase of the missing rune");
    HudManager::update();
    const auto name = refCast<display::TextField>(Utils::getChildByName(
        Utils::getChildByName(question->getDisplay(), PurchaseTrainToMaxDialog::kRuneOneImage), "loot$localizedName"));
    ASSERT_TRUE(name) << "the rune is not named";
    // Compared with the tag's own localized name and not with a fixed word, so a change of the
    // rune's text does not break the test.
    EXPECT_EQ(name->text(), rune->localizedName());
    savePicture("journey-evolve-missing-rune");

    tap(question->child("PurchaseRemainingRunesButtonMC"));
    runFor(1000);
    // The one tap on the purchase must both buy the rune and carry out the evolution, for the
    // evolve button is not pressed again.
    EXPECT_EQ(pet->getEvolutionStage(), 1) << "the bought rune made the beast evolve";
    const auto notice = DialogManager::getDialogByType<TutorialDialog>();
    ASSERT_TRUE(notice && notice->tag()->m_Id == TutorialManager::kDialogFirstRune) << "the first rune is introduced";
    const std::string introduction = notice->child<HudText>(TutorialDialog::kDescription).textField().text();
    // The two checks cover different mistakes: this one that the dialog shows its message
    // unaltered, the next one that the message itself does not speak of a find.
    EXPECT_EQ(introduction, LocalizationManager::msg("tutorial_dialog_first_rune_message"));
    EXPECT_THAT(introduction, testing::Not(testing::HasSubstr("found"))) << "the rune was bought";
    runFor(3000);  // past the level's banner that the evolution's experience brings
    savePicture("journey-first-rune-bought");
}

// Follows the beast through the card's place button, the choice of a building on the playfield and
// the freeze appointment. The next start then checks both sides of the link: the beast's own state
// and the vault's appointment.
TEST_F(Journey, ABeastMovedFromItsCardIntoCryoStorageIsStillFrozenAfterTheNextStart) {
    const std::string left = playEarlierStart([] {
        const Ref<Pet> pet = takeStarter();
        // The vault takes a beast only while three others stay at work, so the player houses three more.
        addBuilding(kHabitatTileId);
        // The starter is the one to be frozen, so it does not count among those at work and the
        // full number is housed beside it.
        for (int more = 0; more < kPetsKeptAtWork; ++more) housedPet(pet->id(), 1);
        // The homeworld starts without cryo storage.
        const Ref<Tile> cryo = addBuilding(kCryoTileId);
        HudCreationManager::petInfoDialog(kPetInfoFull, *pet);
        Journey::runFor(1000);
        const Ref<PetInfoDialog> card = DialogManager::getDialogByType<PetInfoDialog>();
        if (!card) throw std::runtime_error("no card");
        dismissNotices(card);
        Journey::tap(card->child(PetInfoDialog::kPlaceButton));
        const Ref<Playfield> playfield = Game::getInstance()->playfield;
        // The place button has to close the card and also leave the playfield waiting for a
        // building; without that second state the selection below would have nothing to answer.
        if (!card->isClosed() || !playfield->isTileSelectInProgress())
            throw std::runtime_error("no choice of a building");
        playfield->attemptTileSelect(*cryo);
        Journey::runFor(1000);
        if (!pet->inCryo()) {
            // Asked only after the freeze has failed, to put the reason into the message together
            // with whether the player may spare a beast at all.
            const int error = BuildingManager::canScheduleAppointment(*cryo, BuildingManager::kAppointmentTypeFreeze,
                                                                      BuildingManager::kAppointmentSlotIdle,
                                                                      {.petIndex = pet->getIndex()});
            throw std::runtime_error(
                fmt::format("the beast is not frozen: error {}, may leave {}", error, Player::player->canRemovePet()));
        }
        const auto frozen = BuildingManager::getAppointmentDatas(*cryo, BuildingManager::kAppointmentTypeFreeze,
                                                                 BuildingManager::kAppointmentSlotScheduled);
        if (frozen.size() != 1) throw std::runtime_error("the vault does not hold the beast");
        Journey::runFor(5000);
        Journey::closeTheWindow();
        return fmt::format("{} {}", pet->getIndex(), cryo->luid());
    });
    std::istringstream fields(left);
    int petIndex = -1;
    int luid = 0;
    fields >> petIndex >> luid;
    // The id is the second field, and a failed read of the first would stop the second as well, so
    // a positive value proves that both were read.
    ASSERT_GT(luid, 0) << left;

    runUntil(&Journey::playing);
    runFor(2000);
    // The beast is found by its index, because several beasts of the same species are owned and
    // their order in the list is no proof of identity.
    const auto found =
        std::ranges::find_if(Player::player->pets, [&](const auto& p) { return p->getIndex() == petIndex; });
    // Must stay a fatal assertion, as the iterator is dereferenced next.
    ASSERT_NE(found, Player::player->pets.end());
    const Ref<Pet> pet = *found;
    EXPECT_TRUE(pet->inCryo());
    const auto vaults = Player::player->getBuildingTiles(BuildingManager::kBuildingTypeCryo);
    ASSERT_EQ(vaults.size(), 1U);
    const auto frozen = BuildingManager::getAppointmentDatas(*vaults.front(), BuildingManager::kAppointmentTypeFreeze,
                                                             BuildingManager::kAppointmentSlotScheduled);
    ASSERT_EQ(frozen.size(), 1U);
    EXPECT_EQ(frozen.front()->getPetIndex(), petIndex);
}

// The pair is remembered by index, and the next start must find the same two beasts in the same
// roles, base and feeder, in the appointment of the one lab.
TEST_F(Journey, AFusionStartedInTheFusionLabIsStillUnderWayAfterTheNextStart) {
    const std::string left = playEarlierStart([] {
        const Ref<Pet> starter = takeStarter();
        // Two beasts of one species at the top level, and enough others at home that one may be given up.
        addBuilding(kHabitatTileId);
        addBuilding(kHabitatTileId);
        housedPet(starter->id(), Monster::MAX_LEVEL);
        housedPet(starter->id(), Monster::MAX_LEVEL);
        // One fewer than the number kept at work, because the starter stays too: two at the top
        // level for the fusion, then the starter and two more, five beasts in all.
        for (int more = 0; more < kPetsKeptAtWork - 1; ++more) housedPet(starter->id(), 1);
        const Ref<Tile> lab = addBuilding(kFusionTileId);
        HudCreationManager::fuseTogetherDialog(*lab);
        Journey::runFor(1000);
        const Ref<FusePetsTogetherDialog> dialog = DialogManager::getDialogByType<FusePetsTogetherDialog>();
        // The dialog must offer a pair by itself when it opens, since the test does not pick the
        // beasts. A missing base or feeder means that the two at the top level were not put
        // forward.
        if (!dialog || !dialog->basePet() || !dialog->feederPet()) throw std::runtime_error("no pair to fuse");
        dismissNotices(dialog);
        Journey::savePicture("journey-fusion-choice");
        // Both are taken before the button is tapped, while the dialog still holds its choice.
        const Ref<Pet> base = dialog->basePet();
        const Ref<Pet> feeder = dialog->feederPet();
        Journey::tap(dialog->child(FusePetsTogetherDialog::kFuseButton));
        // Up to two confirmations are answered in turn. A pass that finds none does nothing, so
        // one question or no question is accepted too.
        for (int question = 0; question < 2; ++question) {
            if (const auto ask = DialogManager::getDialogByType<ConfirmationDialogFusePets>())
                Journey::tap(ask->child("OkButtonMC"));
        }
        Journey::runFor(10000);
        if (!dialog->isClosed()) throw std::runtime_error("the fusion did not start");
        const auto fusion = BuildingManager::getAppointmentData(*lab, BuildingManager::kAppointmentTypeFuse);
        if (!fusion || !fusion->isScheduled()) throw std::runtime_error("no fusion under way");
        dismissNotices();
        Journey::runFor(5000);
        Journey::closeTheWindow();
        return fmt::format("{} {}", base->getIndex(), feeder->getIndex());
    });
    std::istringstream fields(left);
    int baseIndex = -1;
    int feederIndex = -1;
    fields >> baseIndex >> feederIndex;
    // Index 0 is a valid beast, so the variables start at -1 and the check lets 0 through.
    ASSERT_GE(feederIndex, 0) << left;

    runUntil(&Journey::playing);
    runFor(2000);
    const auto labs = Player::player->getBuildingTiles(BuildingManager::kBuildingTypeFusion);
    ASSERT_EQ(labs.size(), 1U);
    const auto fusion = BuildingManager::getAppointmentData(*labs.front(), BuildingManager::kAppointmentTypeFuse);
    ASSERT_TRUE(fusion);
    EXPECT_TRUE(fusion->isScheduled());
    EXPECT_EQ(fusion->getBasePetIndex(), baseIndex);
    EXPECT_EQ(fusion->getFeederPetIndex(), feederIndex);
    const Ref<Pet> base = Player::player->getPetByPetIndex(baseIndex);
    const Ref<Pet> feeder = Player::player->getPetByPetIndex(feederIndex);
    ASSERT_TRUE(base);
    ASSERT_TRUE(feeder);
    EXPECT_TRUE(base->inFusion());
    EXPECT_TRUE(feeder->inFusion());
}

/// Taps the accepting button of each question that stands in front of `dialog`, at most three.
void acceptQuestions(const Ref<Dialog>& dialog) {
    // Unlike confirmAll, this does not stop at a dialog without the expected button but sends it
    // away with the back key. That uses up one of the three turns: a question, a notice and
    // another question are just covered.
    for (int question = 0; question < 3; ++question) {
        const Ref<Dialog> active = DialogManager::getActive();
        if (!active || active == dialog) return;
        const auto ok = active->findChild<ButtonElement>("OkButtonMC");
        if (!ok) {
            DialogManager::onAndroidBackButton();
            Journey::runFor(300);
            continue;
        }
        Journey::tap(*ok);
    }
}

// The dialog is used twice, first to turn a beast into a crystal and then, once that work is
// complete, to fuse the crystal into another beast. Both the raised beast and the loss of the
// first must last into the next start.
TEST_F(Journey, ACrystalMadeOfOneBeastAndFusedIntoAnotherStaysFusedAfterTheNextStart) {
    const std::string left = playEarlierStart([] {
        const Ref<Pet> starter = takeStarter();
        addBuilding(kHabitatTileId);
        addBuilding(kHabitatTileId);
        for (int more = 0; more < kPetsKeptAtWork; ++more) housedPet(starter->id(), 1);
        // Its level is set well above that of the three housed before it, because the dialog is
        // expected to choose the strongest beast by itself.
        const Ref<Pet> sacrifice = housedPet(starter->id(), 20);
        const Ref<Tile> crystallizer = addBuilding(kCrystallizerTileId);

        HudCreationManager::crystalizePetDialog(*crystallizer);
        Journey::runFor(1000);
        Ref<CrystalizePetDialog> dialog = DialogManager::getDialogByType<CrystalizePetDialog>();
        if (!dialog) throw std::runtime_error("no crystallizer");
        dismissNotices(dialog);
        if (dialog->selectedPet() != sacrifice) throw std::runtime_error("the strongest beast is not chosen");
        Journey::tap(dialog->child(CrystalizePetDialog::kCrystalizeButton));
        acceptQuestions(dialog);
        // A closed dialog alone would not prove anything was done, so the beast must also be gone
        // from the player's list.
        if (!dialog->isClosed() || Player::player->getPetByPetIndex(sacrifice->getIndex())) {
            throw std::runtime_error("the beast was not crystallized");
        }
        // The crystal comes when the work is done, as a speed-up would make it.
        BuildingManager::speedUpAppointment(*crystallizer, BuildingManager::kAppointmentTypeCrystallize);
        BuildingManager::completeAppointment(*crystallizer, BuildingManager::kAppointmentTypeCrystallize);
        Journey::runFor(1000);
        dismissNotices();

        // Opened anew, the same building's dialog must now offer the finished crystal together
        // with a beast to receive it. The variable is given the new dialog, as the first one has
        // closed.
        HudCreationManager::crystalizePetDialog(*crystallizer);
        Journey::runFor(1000);
        dialog = DialogManager::getDialogByType<CrystalizePetDialog>();
        if (!dialog || !dialog->selectedCrystal() || !dialog->selectedPet()) throw std::runtime_error("no crystal");
        dismissNotices(dialog);
        const Ref<Pet> raised = dialog->selectedPet();
        const int before = raised->getCrystalEnhancement();
        // The second press happens only if the first left the value unchanged. Starting from 0, a
        // rise to 1 ends the loop at once, and the check below demands a rise of exactly one.
        for (int press = 0; press < 2 && raised->getCrystalEnhancement() == before; ++press) {
            Journey::tap(dialog->child(CrystalizePetDialog::kEnhanceButton));
            acceptQuestions(dialog);
        }
        if (raised->getCrystalEnhancement() != before + 1) throw std::runtime_error("the crystal was not fused");
        Journey::savePicture("journey-crystal-fused");
        dismissNotices();
        Journey::runFor(5000);
        Journey::closeTheWindow();
        return fmt::format("{} {} {}", raised->getIndex(), raised->getCrystalEnhancement(), sacrifice->getIndex());
    });
    std::istringstream fields(left);
    int raisedIndex = -1;
    int enhancement = 0;
    int goneIndex = -1;
    fields >> raisedIndex >> enhancement >> goneIndex;
    // The value was raised by one before it was written down, so zero would mean that the line was
    // not read properly.
    ASSERT_GT(enhancement, 0) << left;

    runUntil(&Journey::playing);
    runFor(2000);
    const Ref<Pet> raised = Player::player->getPetByPetIndex(raisedIndex);
    ASSERT_TRUE(raised);
    EXPECT_EQ(raised->getCrystalEnhancement(), enhancement);
    EXPECT_FALSE(Player::player->getPetByPetIndex(goneIndex)) << "the crystallized beast stays gone";
}

}  // namespace
}  // namespace driftkin::test
