/*
 * Lists the beasts frozen in one cryo building and acts on the one in the list's centre.
 * initVariablesInternal reads the building's scheduled freeze appointments, turns them into a
 * sorted beast list and publishes it; from then on checkNewSelection keeps the dialog's beast and
 * slot variables in line with the list. The button handlers read those variables back, so a
 * handler works on whatever was published last. Moving a beast out closes the dialog, while a sale
 * returns through updatePetList.
 */
#include "game/hud/dialog/beasts/lists/ManageCryoPetsDialog.h"

#include "engine/objects/Pet.h"
#include "engine/objects/Tile.h"
#include "engine/playfield/Playfield.h"
#include "engine/tags/MonsterTag.h"
#include "game/Debug.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/beasts/PetListVerticalCenterSelect.h"
#include "game/hud/beasts/PetSelectorInfo.h"
#include "game/hud/dialog/PayoutWords.h"
#include "game/player/Player.h"
#include "managers/alliances/AllianceManager.h"
#include "managers/arena/MPTournamentManager.h"
#include "managers/buildings/BuildingAppointmentDataVO.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/data/LocalizationManager.h"

namespace driftkin {
namespace {

using BM = BuildingManager;

void notice(const std::string& titleKey, const std::string& infoKey) {
    HudCreationManager::infoDialog(LocalizationManager::msg(titleKey), LocalizationManager::msg(infoKey));
}

}  // namespace

ManageCryoPetsDialog::ManageCryoPetsDialog(Tile& tile) : Dialog(kSymbol, kFlags), m_ParentCyroTile(&tile) {}

void ManageCryoPetsDialog::setDialogFlags() {
    m_DialogFlag = kFlags;
}

void ManageCryoPetsDialog::start() {
    Dialog::start();
    // Done after the base start so that the first selection is shown without waiting for a scroll
    // event from the list.
    checkNewSelection();
    m_PlacePetButton = getChildElementByDisplayType<ButtonElement>(kPlaceButton);
    if (m_PlacePetButton) m_PlacePetButton->addClickFunction(weakly(this, &ManageCryoPetsDialog::placePet));
    m_SellPetButton = getChildElementByDisplayType<ButtonElement>(kSellButton);
    if (m_SellPetButton) m_SellPetButton->addClickFunction(weakly(this, &ManageCryoPetsDialog::sellPet));
    m_InfoButton = getChildElementByDisplayType<ButtonElement>(kInfoButton);
    if (m_InfoButton) m_InfoButton->addClickFunction(weakly(this, &ManageCryoPetsDialog::showInfo));
}

void ManageCryoPetsDialog::initVariablesInternal() {
    m_AllAppointments =
        BM::getAppointmentDatas(*m_ParentCyroTile, BM::kAppointmentTypeFreeze, BM::kAppointmentSlotScheduled);
    std::vector<Ref<Pet>> pets;
    for (const auto& appointment : m_AllAppointments) {
        const auto pet = Player::player ? Player::player->getPetByPetIndex(appointment->getPetIndex()) : nullptr;
        if (!pet) {
            Debug::log("invalid pet in appointment: " + std::to_string(appointment->getPetIndex()));
            // The beast is left out but its appointment stays in m_AllAppointments, so the two
            // lists can differ in length and must not be matched by position.
            continue;
        }
        pets.push_back(pet);
    }
    // The comparison gives a negative number when the first beast goes ahead, hence the test
    // against 0. The stable sort leaves beasts that compare equal in the order of their
    // appointments.
    std::ranges::stable_sort(
        pets, [](const Ref<Pet>& a, const Ref<Pet>& b) { return Pet::petSortByRarityThenDps(*a, *b) < 0; });
    // Provisional: the list reports its own first entry as soon as it is built.
    if (!m_AllAppointments.empty() && Player::player)
        m_SelectedPet = Player::player->getPetByPetIndex(m_AllAppointments.front()->getPetIndex());

    m_PetList = findChild<PetListVerticalCenterSelect>(kPetList);
    if (m_PetList) {
        m_PetList->setProtrutionType(ScrollCollectionCenterSelect::kProtrudeLeftLinear);
        m_PetList->addEventListener(ScrollCollectionCenterSelect::kEventNewCenterSelected, this,
                                    &ManageCryoPetsDialog::checkNewSelection);
    }
    addVariable(pets, kValuePetList, kPetList);
    addVariable(m_ParentCyroTile, kValueTile);
    addVariable(m_SelectedPet, kValuePet);
    // A first value for the slot, 0 for an empty building. checkNewSelection replaces it with the
    // slot of the beast that is really selected.
    addVariable(m_AllAppointments.empty() ? 0 : m_AllAppointments.front()->getSlot(), kValueSlot);

    m_FilterButton = getChildElementByName<ButtonElement>(kFilterButton);
    if (m_FilterButton) m_FilterButton->addClickFunction(weakly(this, &ManageCryoPetsDialog::openFilter));
    m_JournalButton = getChildElementByName<ButtonElement>(kJournalButton);
    if (m_JournalButton) m_JournalButton->addClickFunction(weakly(this, &ManageCryoPetsDialog::openJournal));
    Dialog::initVariablesInternal();
}

// The slot lives in the dialog's variable and not in a field, so this is valid from
// initVariablesInternal until cleanupInternal removes the variable.
int ManageCryoPetsDialog::selectedSlot() const {
    return getValue(kValueSlot).asInt();
}

// Runs once from start and then for each new centre entry that the list reports. It republishes
// the beast before the display is refreshed, so that bound parts and button handlers agree on it.
void ManageCryoPetsDialog::checkNewSelection() {
    // Without a selection of its own the list's lookup falls back to the dialog's "pet".
    m_SelectedPet = m_PetList ? m_PetList->getObject<Pet>(kValuePet) : getObject<Pet>(kValuePet);
    addVariable(m_SelectedPet, kValuePet);
    if (m_SelectedPet) {
        // The list is sorted differently from the appointments, so the slot is found by beast
        // index. With no beast selected the slot keeps its last value; placePet checks the beast
        // before it reads the slot.
        for (const auto& appointment : m_AllAppointments) {
            if (appointment->getPetIndex() != m_SelectedPet->getIndex()) continue;
            addVariable(appointment->getSlot(), kValueSlot);
            break;
        }
    }
    PetSelectorInfoLight::showCrystalPercentage(*this, m_SelectedPet.get());
    updateDisplay();
}

void ManageCryoPetsDialog::placePet() {
    const auto tile = getObject<Tile>(kValueTile);
    const auto pet = getObject<Pet>(kValuePet);
    if (!tile || !pet) return;
    // The appointment is fetched anew at the click instead of being taken from m_AllAppointments,
    // which was read when the dialog was set up. If the slot no longer has one, the click does
    // nothing.
    const auto appointment = BM::getAppointmentData(*tile, BM::kAppointmentTypeFreeze, selectedSlot());
    if (!appointment) return;
    const int petIndex = appointment->getPetIndex();
    if (const auto playfield = Playfield::getInstance()) {
        // The callbacks hold the tile, the appointment, the beast and its index by value and do
        // not refer to the dialog, because it closes right below while the player is still
        // choosing a tile.
        playfield->startTileSelect(
            [petIndex](Tile& candidate) { return BM::validPetPlacementLocation(petIndex, candidate); },
            [tile, appointment](Tile& chosen) { BM::finalizePlacePet(*tile, *appointment, chosen); }, {},
            [pet](Tile& chosen) { BM::invalidPetLocation(chosen, *pet); });
    }
    close();
}

void ManageCryoPetsDialog::openFilter() {
    // The present words go along so that the filter dialog opens with the choices already in
    // force.
    HudCreationManager::filterPetListDialog(weakly(this, &ManageCryoPetsDialog::onFilterChosen), m_ElementFilter,
                                            m_RarityFilter);
}

void ManageCryoPetsDialog::onFilterChosen(std::uint32_t elements, std::uint32_t rarity) {
    m_ElementFilter = elements;
    m_RarityFilter = rarity;
    // The words are stored even without a list, and a later openFilter passes them on.
    if (!m_PetList) return;
    m_PetList->setFilters(elements, rarity);
    m_PetList->resetPetList();
}

// Two cases refuse the sale with a notice, and a beast that defends a planet merely changes the
// text of the question. The sale itself happens in the confirmation's callback, after this method
// has returned.
void ManageCryoPetsDialog::sellPet() {
    const auto pet = getObject<Pet>(kValuePet);
    if (!pet || !Player::player) return;
    // This counts all the beasts in the player's collection, not those in this building: the last
    // one cannot be sold, but a building's last one can while others live elsewhere.
    if (Player::player->pets.size() <= 1) return notice("infodialog_10_title", "infodialog_11_info");
    // A beast of a running tournament stays, whether or not it also defends a planet.
    if (MPTournamentManager::getPetIsInMPTournament(*pet)) return notice("infodialog_8_title", "tournament_pet_error");
    ConfirmationOptions options;
    options.title = LocalizationManager::msg("infodialog_9_title");
    if (AllianceManager::getPetIsDefendingChallengePlanet(*pet))
        options.info = LocalizationManager::msg("infodialog_67_info");
    // The question shows no price; it says what the lunar storage would lose of it, where it would lose any.
    options.info = withLostBeyondTheCaps(options.info, pet->calcSellValue());
    options.pet = pet;
    options.fromDialog = this;
    // Weak, because the confirmation may be answered after this dialog is gone; the list is then
    // simply not refreshed. The beast is held strongly, since the sale needs it in either case.
    const Weak<ManageCryoPetsDialog> self(this);
    HudCreationManager::confirmationDialogSellPet(
        [pet, self](DialogResult result) {
            BM::sellCryoPetConfirmation(result, *pet, [self] {
                if (const Ref<ManageCryoPetsDialog> dialog = self) dialog->updatePetList();
            });
        },
        options);
}

// Reached from the sale's callback, possibly after the dialog has closed, hence the first check.
// The list is rebuilt before its length is read, or the sold beast would still count.
void ManageCryoPetsDialog::updatePetList() {
    if (!m_PetList || isClosed()) return;
    m_PetList->resetPetList();
    if (m_PetList->petListLength() == 0) {
        notice("infodialog_16_title", "infodialog_23_info");
        return close();
    }
    updateDisplay();
    // Suppose two beasts are left and the filter lets neither through: the length is 2, so the
    // dialog stays open, but nothing is selected. The code below handles that case.
    if (m_PetList->getSelectedObject()) return;
    // The filter hides every beast that is left: show them all again.
    m_ElementFilter = m_RarityFilter = 0;
    m_PetList->setFilters(0, 0);
    m_PetList->resetPetList();
}

void ManageCryoPetsDialog::openJournal() {
    const auto pet = getObject<Pet>(kValuePet);
    // The species page is opened from the beast's tag, at the stage this beast has reached;
    // without a tag the click does nothing.
    if (pet && pet->tag) HudCreationManager::beastInfoDialog(*pet->tag, pet->getEvolutionStage());
}

void ManageCryoPetsDialog::showInfo() {
    notice("cryo_info_title", "cryo_info_info");
}

void ManageCryoPetsDialog::cleanupInternal() {
    // The listener goes first, while m_PetList still refers to the list, so that a late scroll
    // cannot publish a beast again after the variables are removed.
    if (m_PetList)
        m_PetList->removeEventListener(ScrollCollectionCenterSelect::kEventNewCenterSelected, this,
                                       &ManageCryoPetsDialog::checkNewSelection);
    removeVariable(kValueTile);
    removeVariable(kValuePet);
    removeVariable(kValueSlot);
    for (const auto& button : {m_PlacePetButton, m_SellPetButton, m_InfoButton, m_FilterButton, m_JournalButton}) {
        if (button) button->removeClickFunction();
    }
    m_PetList = nullptr;
    m_SelectedPet = nullptr;
    Dialog::cleanupInternal();
}

}  // namespace driftkin
