/*
 * Runs the crystallizer screen, where a beast is either turned into a crystal or strengthened with
 * a stored one. A list of beasts and a list of crystals report a new centre to
 * checkNewSelection(), which publishes the beast under kValuePet and redraws the previews. The two
 * click handlers read that selection back, go through the refusals of CrystalRules and then ask
 * for confirmation. An accepted fusion pays, empties the crystal's storage slot, rebuilds the
 * crystal list and runs checkNewSelection() again. m_AllAppointments is a snapshot of the finished
 * storage slots and has to be read again after such a change.
 */
#include "game/hud/dialog/beasts/crystals/CrystalizePetDialog.h"

#include "engine/objects/Pet.h"
#include "engine/objects/Tile.h"
#include "engine/tags/LootTag.h"
#include "engine/util/Utils.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/beasts/PetListVerticalCenterSelect.h"
#include "game/hud/common/HudText.h"
#include "game/hud/creators/Creators.h"
#include "game/hud/dialog/beasts/crystals/CrystalListVerticalCenterSelect.h"
#include "game/hud/dialog/beasts/crystals/CrystalRules.h"
#include "game/player/Player.h"
#include "game/tracked/CrystalDataVO.h"
#include "managers/alliances/AllianceManager.h"
#include "managers/buildings/BuildingAppointmentDataVO.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/data/LocalizationManager.h"
#include "managers/data/UIManager.h"
#include "managers/loot/LootManager.h"
#include "managers/network/TimeManager.h"
#include "managers/sound/SoundManager.h"
#include "managers/tutorial/TutorialManager.h"

namespace driftkin {
namespace {

using BM = BuildingManager;

// The parts that describe the fused result. showEnhancement() and disableEnhancing() switch them
// together, so a new part of this panel belongs here.
constexpr const char* kEnhancementPanel[] = {CrystalizePetDialog::kNewPower, CrystalizePetDialog::kNewPowerDiff,
                                             CrystalizePetDialog::kPowerCaption, CrystalizePetDialog::kEnhanceCaption};

std::string abbreviated(int value) {
    return Utils::createAbbreviatedTextValueForString(std::to_string(value),
                                                      CrystalizePetDialog::kAbbreviationThreshold);
}

// Called by the handlers of the crystallize and enhance buttons, whose own mouse effects start()
// suppresses.
void playDefaultButtonSound() {
    SoundManager::playById(UIManager::getDefaultButtonSound());
}

}  // namespace

// The tile is held for the dialog's lifetime and used without null checks. One preview crystal is
// made here and refilled for each selection.
CrystalizePetDialog::CrystalizePetDialog(Tile& tile, std::vector<Ref<Pet>> validPets)
    : Dialog(kSymbol, kFlags),
      m_ParentCrystallizer(&tile),
      m_ValidPets(std::move(validPets)),
      m_PreviewCrystal(make<CrystalDataVO>()) {}

void CrystalizePetDialog::describe(Members<CrystalizePetDialog>& m) {
    m.getter("currentCrystals", &CrystalizePetDialog::currentCrystals)
        .getter("totalCrystals", &CrystalizePetDialog::totalCrystals)
        .getter("selectedPetPicture", &CrystalizePetDialog::selectedPetPicture);
}

std::string CrystalizePetDialog::currentCrystals() const {
    return std::to_string(BM::getAppointmentDatas(*m_ParentCrystallizer, BM::kAppointmentTypeCrystalStorage,
                                                  BM::kAppointmentSlotScheduled)
                              .size());
}

std::string CrystalizePetDialog::totalCrystals() const {
    return std::to_string(BM::getAppointmentDatas(*m_ParentCrystallizer, BM::kAppointmentTypeCrystalStorage).size());
}

// Refreshes the snapshot that tells whether fusing is possible at all and in which slot a crystal
// lies.
void CrystalizePetDialog::readStoredCrystals() {
    m_AllAppointments = BM::getAppointmentDatas(*m_ParentCrystallizer, BM::kAppointmentTypeCrystalStorage,
                                                BM::kAppointmentSlotFinished);
}

void CrystalizePetDialog::initVariablesInternal() {
    addVariable(this, kValueInfo);
    readStoredCrystals();
    m_SelectedPet = m_ValidPets.empty() ? nullptr : m_ValidPets.front();
    // Beasts that compare equal keep the order in which the caller passed them.
    std::ranges::stable_sort(m_ValidPets, [](const auto& a, const auto& b) { return Pet::sortPetsByDps(*a, *b) < 0; });

    m_PetSelector = findChild<PetListVerticalCenterSelect>(kPetList);
    m_CrystalSelector = findChild<CrystalListVerticalCenterSelect>(kCrystalList);
    if (m_PetSelector) {
        // The two lists mirror each other: the centred beast protrudes to the right and the
        // centred crystal to the left, both at the same centre height.
        m_PetSelector->setProtrutionType(ScrollCollectionCenterSelect::kProtrudeRightLinear);
        m_PetSelector->setCenterPointPercentage(kCenterPoint);
    }
    addVariable(m_ValidPets, kValuePetList, kPetList);
    if (m_CrystalSelector) {
        m_CrystalSelector->setProtrutionType(ScrollCollectionCenterSelect::kProtrudeLeftLinear);
        m_CrystalSelector->setCenterPointPercentage(kCenterPoint);
    }
    // The crystal list reads this variable in createList() and stays empty without it.
    addVariable(m_ParentCrystallizer, kValueTile);
    addVariable(m_SelectedPet, kValuePet);
    // Both images start with an empty file name, which checkNewSelection() replaces once a beast
    // is selected.
    addVariable(std::string(), kValueFilename, kNewCrystal);
    addVariable(std::string(), kValueFilename, kCrystallizingPet);

    m_EnhancePetButton = getChildElementByDisplayType<ButtonElement>(kEnhanceButton);
    // With nothing stored there is nothing to fuse, so that half of the screen is hidden from the
    // start.
    if (m_AllAppointments.empty()) disableEnhancing();
    if (const auto filter = findChild<ButtonElement>(kFilterButton)) {
        m_FilterButton = filter;
        m_FilterButton->addClickFunction(weakly(this, &CrystalizePetDialog::onFilterClick));
    }
    Dialog::initVariablesInternal();
}

void CrystalizePetDialog::start() {
    Dialog::start();
    // The warning belongs to a crystal that does not fit, so its background stays hidden until a
    // selection has been checked.
    setShown(kWarningBackground, false);
    if (m_PetSelector) {
        m_PetSelector->addEventListener(ScrollCollectionCenterSelect::kEventNewCenterSelected, this,
                                        &CrystalizePetDialog::checkNewSelection);
    }
    if (m_CrystalSelector) {
        m_CrystalSelector->addEventListener(ScrollCollectionCenterSelect::kEventNewCenterSelected, this,
                                            &CrystalizePetDialog::checkNewSelection);
    }
    m_CrystalizePetButton = &bindButton(kCrystalizeButton, &CrystalizePetDialog::onCrystallizeClick);
    m_CrystalizePetButton->surpressMouseEffect();
    if (m_EnhancePetButton) {
        m_EnhancePetButton->surpressMouseEffect();
        m_EnhancePetButton->addClickFunction(weakly(this, &CrystalizePetDialog::onEnhanceClick));
    }
    m_InfoButton = &bindButton(kInfoButton, &CrystalizePetDialog::onInfoClick);
    // The lists publish their first selection without an event, so the previews are filled once by
    // hand.
    checkNewSelection();
}

Ref<CrystalDataVO> CrystalizePetDialog::selectedCrystal() const {
    return m_CrystalSelector ? m_CrystalSelector->selectedCrystal() : nullptr;
}

// The lookup by name runs once for each part. A part that is not found is remembered as null too,
// and later calls for it do nothing.
void CrystalizePetDialog::setShown(const char* name, bool shown) const {
    auto found = m_Shown.find(name);
    if (found == m_Shown.end()) found = m_Shown.emplace(name, Utils::getChildByName(getDisplay(), name)).first;
    if (found->second) found->second->setVisible(shown);
}

// Caches hits and misses alike, so a part added to the display later would not be noticed. The
// returned pointer belongs to the cache and must not be kept beyond cleanupInternal(), which
// empties it.
HudElement* CrystalizePetDialog::part(const char* name) {
    auto found = m_Parts.find(name);
    if (found == m_Parts.end()) found = m_Parts.emplace(name, findChild(name)).first;
    return found->second.get();
}

HudText& CrystalizePetDialog::text(const char* name) {
    // A part that is missing or is no text falls through to child(), since this method has to
    // return a reference.
    if (const auto found = dynamic_cast<HudText*>(part(name))) return *found;
    return child<HudText>(name);
}

// ---- The previews ----

void CrystalizePetDialog::checkNewSelection() {
    if (m_PetSelector) {
        // When the list has no selection, for instance after filtering, the beast chosen before
        // stays in use.
        if (const auto pet = m_PetSelector->selectedPet()) m_SelectedPet = pet;
    }
    // The click handlers take the beast from this variable, so it has to match what the previews
    // show.
    addVariable(m_SelectedPet, kValuePet);
    if (!m_SelectedPet) return;

    // The same crystal serves all beasts, so it is emptied first and no value of the previous one
    // can remain.
    m_PreviewCrystal->reset();
    m_SelectedPet->populateCrystal(*m_PreviewCrystal);
    // The portrait's frame is no widget of its own, so the picture in it is redrawn by its name.
    if (const auto portrait = part(kSelectedPet)) portrait->updateDisplay();
    if (const auto picture = part(kSelectedPetPicture)) picture->updateDisplay();
    text(kNewCrystalAttack).setText(std::to_string(m_PreviewCrystal->getAttack()));
    text(kNewCrystalDefense).setText(std::to_string(m_PreviewCrystal->getDefense()));
    text(kTimeToCrystalize).setText(TimeManager::secsToString(m_SelectedPet->calcCrystallizationTime()));
    const auto item = LootManager::getCrystalForCrystalData(*m_PreviewCrystal);
    // The file name is set before the image is updated, because the update is what makes the image
    // read it.
    addVariable(item ? item->getFilename() : std::string(), kValueFilename, kNewCrystal);
    if (const auto image = part(kNewCrystal)) image->updateDisplay();
    addVariable(m_SelectedPet->getHudFilenameFullBody(), kValueFilename, kCrystallizingPet);
    if (const auto image = part(kCrystallizingPet)) image->updateDisplay();
    if (const auto count = part(kCurrentCrystals)) count->updateDisplay();

    const auto crystal = selectedCrystal();
    // Without a valid crystal the fusion half is hidden rather than shown with a warning; the
    // crystallizing previews above are already up to date.
    if (!crystal || !crystal->isValid()) return disableEnhancing();
    showEnhancement(CrystalRules::crystalFits(*crystal, *m_SelectedPet));
    if (!CrystalRules::crystalFits(*crystal, *m_SelectedPet)) return;
    const int power = CrystalRules::powerWithCrystal(*m_SelectedPet, *crystal);
    text(kNewPower).setText(abbreviated(power));
    // The gain is measured against the beast's present power: 1200 with the crystal and 1000
    // without it is a gain of 200, shown as "(+200)" unless the number is abbreviated.
    text(kNewPowerDiff).setText("(+" + abbreviated(power - m_SelectedPet->power()) + ")");
}

// Shows either the new power or the warning that the crystal does not fit, never both. The button
// stays in place and is only disabled.
void CrystalizePetDialog::showEnhancement(bool fits) {
    for (const char* name : kEnhancementPanel) setShown(name, fits);
    setShown(kWarningText, !fits);
    setShown(kWarningBackground, !fits);
    if (m_EnhancePetButton) m_EnhancePetButton->setEnabled(fits);
}

// Goes further than a misfit: it also hides the warning, the portrait, the fusion card and the
// button itself. showEnhancement() does not bring those last three back.
void CrystalizePetDialog::disableEnhancing() {
    for (const char* name : kEnhancementPanel) setShown(name, false);
    setShown(kWarningText, false);
    setShown(kWarningBackground, false);
    setShown(kSelectedPet, false);
    setShown(kFusionCard, false);
    if (m_EnhancePetButton) m_EnhancePetButton->setVisible(false);
}

std::string CrystalizePetDialog::selectedPetPicture() const {
    return m_SelectedPet ? m_SelectedPet->getHudFilenameFullBody() : "";
}

// ---- Crystallizing ----

void CrystalizePetDialog::onCrystallizeClick() {
    playDefaultButtonSound();
    const auto pet = getObject<Pet>(kValuePet);
    if (!pet || !Player::player) return;
    // The checks run from the hard refusal to the mere warning, and each click ends in at most one
    // of the branches.
    if (const auto refusal = CrystalRules::crystallizeRefusal(*m_ParentCrystallizer, *pet)) {
        HudCreationManager::infoDialog(LocalizationManager::msg(refusal->title),
                                       LocalizationManager::msg(refusal->info, refusal->values));
    } else if (BuildingManager::showYoungBeastCrystalLesson(*pet)) {
        // The lesson comes before the questions, so that pressing again after it asks each of them once.
    } else if (Player::player->isTopBeast(*pet, kTopBeastCount)) {
        HudCreationManager::confirmationDialogCrystalPetTheBest(
            weakly(this, &CrystalizePetDialog::onTheBestAnswered, pet, m_ParentCrystallizer),
            {.title = LocalizationManager::msg("tutorial_dialog_496_title"),
             .info = LocalizationManager::msg("tutorial_dialog_119_desc", {kTopBeastCount}),
             .pet = pet,
             .tile = m_ParentCrystallizer,
             .fromDialog = this});
    } else {
        askToCrystallize(*pet, *m_ParentCrystallizer);
    }
}

// Accepting the warning does not crystallize yet; it leads on to the normal question with the
// preview.
void CrystalizePetDialog::onTheBestAnswered(DialogResult result, const Ref<Pet>& pet, const Ref<Tile>& tile) {
    if (result == kReturnTypeTrue && pet && tile) askToCrystallize(*pet, *tile);
}

void CrystalizePetDialog::askToCrystallize(Pet& pet, Tile& tile) {
    const std::string time = TimeManager::secsToString(pet.calcCrystallizationTime());
    const bool defending = AllianceManager::getPetIsDefendingChallengePlanet(pet);
    // The callback below owns both, so they stay alive as long as the question is open.
    const Ref<Pet> target(&pet);
    const Ref<Tile> crystallizer(&tile);
    // Only a weak handle goes into the callback, so an open question does not keep this dialog
    // alive, and closing it does nothing once it is gone.
    const Weak<CrystalizePetDialog> self(this);
    const Callback<void()> closeDialog = [self] {
        if (const auto dialog = self.lock()) dialog->close();
    };
    HudCreationManager::confirmationDialogCrystalPet(
        [target, crystallizer, closeDialog](DialogResult result) {
            // Every answer is passed on, refusal included; the manager gets the result and the
            // means to close this dialog.
            BuildingManager::crystalizePetConfirmation(result, *target, closeDialog, *crystallizer);
        },
        {.title = LocalizationManager::msg("infodialog_12_title"),
         .info = LocalizationManager::msg(defending ? "infodialog_66_info" : "infodialog_13_info", listOf(time)),
         .pet = target,
         .tile = crystallizer,
         .fromDialog = this,
         .sound = m_CrystalizePetButton ? m_CrystalizePetButton->getButtonSoundId() : ButtonElement::kNoSound});
}

// ---- Fusing a crystal into the beast ----

void CrystalizePetDialog::onEnhanceClick() {
    playDefaultButtonSound();
    const auto crystal = selectedCrystal();
    const auto pet = getObject<Pet>(kValuePet);
    if (!crystal || !crystal->isValid() || !pet) return;
    // Rarity comes before the crystal's strength and element, since it rules out fusing any
    // crystal into this beast here.
    if (const auto refusal = CrystalRules::enhanceRarityRefusal(*m_ParentCrystallizer, *pet)) {
        openNotice(refusal->title, refusal->info);
        return;
    }
    // A weak crystal, by the sum of attack and defense, brings up the hint once and ends this
    // click. As the hint is then marked as viewed, the next click goes on to the element check.
    if (!TutorialManager::isTutorialDialogViewed(kWeakCrystalTutorialDialog) &&
        crystal->getAttack() + crystal->getDefense() < kWeakCrystalPoints) {
        TutorialManager::showTutorialDialog(kWeakCrystalTutorialDialog);
        TutorialManager::setTutorialDialogViewed(kWeakCrystalTutorialDialog);
        return;
    }
    if (const auto refusal = CrystalRules::enhanceElementRefusal(*crystal, *pet)) {
        openNotice(refusal->title, refusal->info);
        return;
    }
    HudCreationManager::confirmationDialogSimple(
        weakly(this, &CrystalizePetDialog::onFuseAnswered),
        {.title = LocalizationManager::msg("infodialog_25_title"),
         .info = LocalizationManager::msg("infodialog_43_info"),
         .sound = m_EnhancePetButton ? m_EnhancePetButton->getButtonSoundId() : ButtonElement::kNoSound});
}

void CrystalizePetDialog::onFuseAnswered(DialogResult result) {
    // The question can outlast the screen, so a closed dialog ignores the answer.
    if (result != kReturnTypeTrue || isClosed()) return;
    // Beast and crystal are read again because time has passed since the click, and the crystal
    // may no longer be valid.
    const auto pet = getObject<Pet>(kValuePet);
    const auto crystal = selectedCrystal();
    if (!pet || !crystal || !crystal->isValid()) return;
    // Found by the identity of the crystal while its slot still holds it; -1 means that no slot in
    // the snapshot does, and then none is emptied.
    int storageSlot = -1;
    for (const auto& appointment : m_AllAppointments) {
        if (appointment->getCrystalData() == crystal) storageSlot = appointment->getSlot();
    }
    Tile& tile = *m_ParentCrystallizer;
    // Nothing is used up before this call succeeds. Invalid options get a notice, and any other
    // error ends the fusion with the storage slot untouched.
    const auto error =
        BM::payForAndScheduleAppointment(tile, BM::kAppointmentTypeCrystalEnhance, BM::kAppointmentSlotIdle,
                                         {.petIndex = pet->getIndex(), .crystalData = crystal});
    if (error == BM::kAppointmentErrorInvalidOptions) {
        openNotice("infodialog_5_title", "infodialog_47_info");
        return;
    }
    if (error != BM::kAppointmentErrorNone) return;
    if (Player::player) Player::player->increaseFuseCrystalCount(*pet);
    // Has to come before the storage slot is completed, since that resets the crystal whose values
    // are handed over here.
    HudCreationManager::newPetStatsDialog(*pet, *crystal);
    if (storageSlot >= 0) BM::completeAppointment(tile, BM::kAppointmentTypeCrystalStorage, storageSlot);
    // If the enhancement is already finished, its slot is completed at once, so it does not stay
    // occupied.
    if (const auto enhance =
            BM::getAppointmentData(tile, BM::kAppointmentTypeCrystalEnhance, BM::kAppointmentSlotFinished)) {
        BM::completeAppointment(tile, BM::kAppointmentTypeCrystalEnhance, enhance->getSlot());
    }
    // The refresh starts only now that the slots are final: first the list, then the snapshot,
    // then the displays, and last the previews, which depend on the new selection.
    if (m_CrystalSelector) m_CrystalSelector->resetCrystalList();
    readStoredCrystals();
    if (m_AllAppointments.empty()) disableEnhancing();
    if (m_PetSelector) m_PetSelector->updateDisplay();
    if (m_CrystalSelector) m_CrystalSelector->updateDisplay();
    checkNewSelection();
}

// ---- Info and filter ----

void CrystalizePetDialog::onInfoClick() {
    if (const auto tag = TutorialManager::getTutorialDialog(kCrystallizerTutorialDialog)) {
        HudCreationManager::tutorialDialog(*tag);
    }
}

void CrystalizePetDialog::onFilterClick() {
    // The current filters are handed along, and the answer comes back weakly bound to
    // onFilterChosen().
    HudCreationManager::filterPetListDialog(weakly(this, &CrystalizePetDialog::onFilterChosen), m_ElementFilter,
                                            m_RarityFilter);
}

void CrystalizePetDialog::onFilterChosen(std::uint32_t elements, std::uint32_t rarity) {
    // The choice is kept even without a beast list. With one, the filters are set before the
    // reset, so that the rebuilt list can use them.
    m_ElementFilter = elements;
    m_RarityFilter = rarity;
    if (!m_PetSelector) return;
    m_PetSelector->setFilters(elements, rarity);
    m_PetSelector->resetPetList();
}

// ---- Lifecycle ----

void CrystalizePetDialog::cleanupInternal() {
    removeVariable(kValueTile);
    removeVariable(kValuePet);
    removeVariable(kValueFilename, kNewCrystal);
    removeVariable(kValueFilename, kCrystallizingPet);
    removeVariable(kValueInfo);
    removeVariable(kValuePetList, kPetList);
    // The lists hold listeners that point at this dialog, so they are removed along with the
    // button handlers before the base cleans up.
    if (m_PetSelector) m_PetSelector->removeEventListenersOf(*this);
    if (m_CrystalSelector) m_CrystalSelector->removeEventListenersOf(*this);
    // Both caches hold on to parts of the display and are emptied here, which ends the validity of
    // pointers returned by part().
    m_Shown.clear();
    m_Parts.clear();
    if (m_CrystalizePetButton) m_CrystalizePetButton->removeClickFunction();
    if (m_EnhancePetButton) m_EnhancePetButton->removeClickFunction();
    if (m_InfoButton) m_InfoButton->removeClickFunction();
    if (m_FilterButton) m_FilterButton->removeClickFunction();
    Dialog::cleanupInternal();
}

void CrystalizePetDialog::setDialogFlags() {
    m_DialogFlag = kFlags;
}

}  // namespace driftkin
