/*
 * Runs the screen that pairs a beast from one list with a talisman from the other and equips it.
 * Each list reports a newly centred row to onPetCentred or onTalismanCentred, which republishes it
 * for the portrait or the picture. Equipping goes from onEquip through a confirmation to
 * onEquipConfirmed, then into a flight driven by frame events. endTheFusionDance closes the screen
 * or readies it for another equip. The choice is not stored here: it is read from the centred rows
 * whenever it is needed.
 */
#include "game/hud/dialog/talismans/TalismanEquipDialog.h"

#include "engine/objects/Pet.h"
#include "engine/vo/MonsterSkillVO.h"
#include "game/Globals.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/beasts/PetListVerticalCenterLight.h"
#include "game/hud/common/HudText.h"
#include "game/hud/talismans/TalismanScrollCollection.h"
#include "game/player/Player.h"
#include "game/tracked/TalismanDataVO.h"
#include "managers/data/LocalizationManager.h"
#include "managers/talismans/TalismanManager.h"
#include "managers/tutorial/TutorialManager.h"
#include "platform/display/Stage.h"

namespace driftkin {
namespace {

constexpr char kPetList[] = "selectorLeft";
constexpr char kTalismanList[] = "selectorRight";
constexpr char kPortrait[] = "selectedPet";
constexpr char kPicture[] = "selectedTalisman";
constexpr char kEquipButton[] = "EquipButtonMC";
constexpr char kFilterLeft[] = "FilterButtonMC";
constexpr char kFilterRight[] = "filterButtonRight";
constexpr char kInfoButton[] = "InfoDialogButtonMC";
// The part after the $ is the name of a getter registered in describe, so renaming one means
// renaming the other.
constexpr char kNameText[] = "info$getTalismanName";
constexpr char kDescriptionText[] = "info$getTalismanSkillDescription";

}  // namespace

TalismanEquipDialog::TalismanEquipDialog(const Ref<Pet>& targetPet, const Ref<TalismanDataVO>& targetTalisman)
    : Dialog(kSymbol), m_TargetPet(targetPet), m_TargetTalisman(targetTalisman) {}

void TalismanEquipDialog::describe(Members<TalismanEquipDialog>& m) {
    m.getter("getTalismanName", &TalismanEquipDialog::getTalismanName)
        .getter("getTalismanSkillName", &TalismanEquipDialog::getTalismanSkillName)
        .getter("getTalismanSkillDescription", &TalismanEquipDialog::getTalismanSkillDescription);
}

void TalismanEquipDialog::start() {
    Dialog::start();
    wireButtons(true);
}

void TalismanEquipDialog::findChildren() {
    m_PetCollection = &child<PetListVerticalCenterLight>(kPetList);
    m_TalismanCollection = &child<TalismanScrollCollection>(kTalismanList);
    m_SelectedPetPortrait = findChild(kPortrait);
    m_SelectedTalisman = findChild(kPicture);
    m_EquipButton = findChild<ButtonElement>(kEquipButton);
    m_FilterButtonLeft = findChild<ButtonElement>(kFilterLeft);
    m_FilterButtonRight = findChild<ButtonElement>(kFilterRight);
    m_InfoButton = findChild<ButtonElement>(kInfoButton);
    // The equip button's sound plays when the question is accepted, not on the tap.
    m_EquipSound = m_EquipButton->getButtonSoundId();
    // m_EquipSound has to be read before this line, which replaces the button's own sound. onEquip
    // passes the saved id to the confirmation.
    m_EquipButton->setMouseUpSound(ButtonElement::kNoSound);
    m_PetCollection->setSelectorType(PetListVerticalCenterLight::kSelectionTypeReverse);
}

void TalismanEquipDialog::initVariablesInternal() {
    findChildren();
    addVariable(TalismanManager::getTalismans(), kValueCenterSelectList, kTalismanList);
    auto pets = Player::player->getHabitatAndCryoPets();
    // A negative result from sortPetsByDps puts the first beast ahead. The stable sort leaves
    // beasts that compare equal in the order in which the player's list gave them.
    std::ranges::stable_sort(pets, [](const Ref<Pet>& a, const Ref<Pet>& b) { return Pet::sortPetsByDps(*a, *b) < 0; });
    addVariable(pets, kValuePetList, kPetList);
    addVariable(0, kValuePetStatusOverrider, kPetList);
    m_PetCollection->setProtrutionType(ScrollCollectionCenterSelect::kProtrudeRightLinear);
    m_PetCollection->setCenterPointPercentage(kPetListCenter);
    m_TalismanCollection->setProtrutionType(ScrollCollectionCenterSelect::kProtrudeLeftLinear);
    m_TalismanCollection->setCenterPointPercentage(kTalismanListCenter);
    // The portrait opens on the requested beast, otherwise on the first of the sorted list, and on
    // nothing when the player has no beasts.
    const Ref<Pet> shownPet = m_TargetPet ? m_TargetPet : pets.empty() ? nullptr : pets.front();
    addVariable(shownPet, kValuePet, kPortrait);
    // Taken before any flight has moved the picture, since endTheFusionDance returns it to this
    // height.
    if (m_SelectedTalisman) m_StartingLocation = toInt(m_SelectedTalisman->getDisplay()->y());
    addVariable(this, kValueInfo);
    addVariable(TalismanScrollCollection::kTalismanListTypeEquiped, kValueTalismanListType, kTalismanList);
    // No talisman is shown yet. onTalismanCentred replaces this value, first when initialisation
    // completes and then whenever the centred row changes.
    addVariable(nullptr, kValueTalisman, kPicture);
    m_TalismanCollection->addEventListener(ScrollCollectionCenterSelect::kEventNewCenterSelected, this,
                                           &TalismanEquipDialog::onTalismanCentred);
    m_PetCollection->addEventListener(ScrollCollectionCenterSelect::kEventNewCenterSelected, this,
                                      &TalismanEquipDialog::onPetCentred);
    Dialog::initVariablesInternal();
}

void TalismanEquipDialog::initCompletedInternal() {
    Dialog::initCompletedInternal();
    // Until a list announces a row, the screen shows its opening state.
    onTalismanCentred();
    // The scrolling comes after the opening refresh, so the rows it centres are not overwritten by
    // the opening state.
    if (m_TargetPet) m_PetCollection->ScrollToPet(*m_TargetPet);
    if (m_TargetTalisman) m_TalismanCollection->ScrollToTalisman(*m_TargetTalisman);
}

// ---- Texts ----

Ref<Pet> TalismanEquipDialog::centredPet() const {
    // The lists are null until findChildren has run, and the text getters reach them through these
    // two methods, so an early call yields no choice and empty texts.
    return m_PetCollection ? m_PetCollection->selectedPet() : nullptr;
}

Ref<TalismanDataVO> TalismanEquipDialog::centredTalisman() const {
    return m_TalismanCollection ? m_TalismanCollection->centredTalisman() : nullptr;
}

std::string TalismanEquipDialog::getTalismanName() const {
    const auto talisman = centredTalisman();
    return talisman ? talisman->describeTalismanName() : "";
}

std::string TalismanEquipDialog::getTalismanSkillName() const {
    const auto talisman = centredTalisman();
    const auto skill = talisman ? talisman->getSkill() : nullptr;
    return skill ? skill->name() : "";
}

std::string TalismanEquipDialog::getTalismanSkillDescription() const {
    const auto talisman = centredTalisman();
    const auto skill = talisman ? talisman->getSkill() : nullptr;
    return skill ? skill->m_Description : "";
}

// ---- The two lists ----

void TalismanEquipDialog::onTalismanCentred() {
    if (const auto name = findChild<HudText>(kNameText)) {
        name->resetToStartText();
        name->updateDisplay();
    }
    if (const auto description = findChild(kDescriptionText)) description->updateDisplay();
    const auto talisman = centredTalisman();
    addVariable(talisman, kValueTalisman, kPicture);
    if (m_SelectedTalisman) m_SelectedTalisman->updateDisplay();
    // A filter can leave the right list without a centred row. The button is then disabled, and
    // onEquip checks again for itself.
    if (m_EquipButton) m_EquipButton->setEnabled(talisman != nullptr);
}

void TalismanEquipDialog::onPetCentred() {
    addVariable(centredPet(), kValuePet, kPortrait);
    if (m_SelectedPetPortrait) m_SelectedPetPortrait->updateDisplay();
}

void TalismanEquipDialog::onFilterLeft() {
    HudCreationManager::filterPetListDialog(weakly(this, &TalismanEquipDialog::onFilterLeftChosen), m_ElementFilterLeft,
                                            m_RarityFilterLeft);
}

void TalismanEquipDialog::onFilterLeftChosen(std::uint32_t elements, std::uint32_t rarity) {
    m_ElementFilterLeft = elements;
    m_RarityFilterLeft = rarity;
    m_PetCollection->setFilters(elements, rarity);
    // The filter is set first, so that the rebuild already uses it. The portrait is then refreshed
    // by hand and does not depend on the list announcing a new centre.
    m_PetCollection->resetPetList();
    onPetCentred();
}

void TalismanEquipDialog::onFilterRight() {
    // Talismans are filtered by rarity alone: the element flags go in as 0, and
    // onFilterRightChosen ignores those that come back. The last rarity choice is passed in again
    // on each opening.
    HudCreationManager::filterPetListDialog(weakly(this, &TalismanEquipDialog::onFilterRightChosen), 0,
                                            m_RarityFilterRight, false);
}

void TalismanEquipDialog::onFilterRightChosen(std::uint32_t, std::uint32_t rarity) {
    m_RarityFilterRight = rarity;
    m_TalismanCollection->setFilters(rarity);
    m_TalismanCollection->resetList();
    onTalismanCentred();
}

void TalismanEquipDialog::onInfo() {
    if (const auto tag = TutorialManager::getTutorialDialog(TutorialManager::kDialogTalismanEquip))
        HudCreationManager::tutorialDialog(*tag);
}

// ---- Equipping ----

void TalismanEquipDialog::onEquip() {
    const auto pet = centredPet();
    const auto talisman = centredTalisman();
    if (!pet || !talisman) return;
    // canEquipTalisman decides only which text the question shows. Either way the equip waits for
    // the player's answer.
    const char* info = pet->canEquipTalisman() ? "talisman_equip_info" : "talisman_equip_soulbound_info";
    HudCreationManager::confirmationDialogSimple(weakly(this, &TalismanEquipDialog::onEquipConfirmed),
                                                 {.title = LocalizationManager::msg("confirmation_dialog_confirm"),
                                                  .info = LocalizationManager::msg(info),
                                                  .sound = m_EquipSound});
}

void TalismanEquipDialog::onEquipConfirmed(int result) {
    if (result != kReturnTypeTrue) return;
    // The answer arrives later than the tap, so both rows are read again and either may be missing
    // by now.
    const auto pet = centredPet();
    const auto talisman = centredTalisman();
    if (!pet || !talisman) return;
    pet->equipTalisman(*talisman);
    // The row and the portrait still show the beast as it was before the equip, so both are
    // redrawn before the flight starts.
    m_PetCollection->updateSelectedElement();
    if (m_SelectedPetPortrait) m_SelectedPetPortrait->updateDisplay();
    startTheFusionDance();
}

void TalismanEquipDialog::wireButtons(bool wired) {
    const auto wire = [&](const Ref<ButtonElement>& button, void (TalismanEquipDialog::*method)()) {
        if (!button) return;
        if (wired) {
            button->addClickFunction(weakly(this, method));
        } else {
            // Without its click function a button does nothing, the close button included. That
            // keeps the player from leaving or equipping again while the picture flies.
            button->removeClickFunction();
        }
    };
    wire(m_EquipButton, &TalismanEquipDialog::onEquip);
    wire(m_InfoButton, &TalismanEquipDialog::onInfo);
    wire(m_CloseButton, &TalismanEquipDialog::close);
    wire(m_FilterButtonLeft, &TalismanEquipDialog::onFilterLeft);
    wire(m_FilterButtonRight, &TalismanEquipDialog::onFilterRight);
}

double TalismanEquipDialog::fusionDanceStep(int steps) {
    if (steps < kFusionDanceWait) return 0;
    // Steps 0 to 5 give 0. Step 6 gives the full 10 pixels, step 7 gives 9.8 and step 8 about 9.6.
    // From step 120 on the product falls below 1 and the clamp holds it there. Without that floor
    // the whole rise would stay under 500 pixels, and a picture starting far enough down would
    // never reach the end height.
    const double speed = kFusionDanceSpeed * std::pow(kFusionDanceFriction, steps - kFusionDanceWait);
    return std::clamp(speed, kFusionDanceMinSpeed, kFusionDanceSpeed);
}

void TalismanEquipDialog::startTheFusionDance() {
    m_PetCollection->disable();
    m_TalismanCollection->disable();
    wireButtons(false);
    // The count restarts for each equip, otherwise a second flight would skip the wait and begin
    // at a reduced speed.
    m_FusionDanceSteps = 0;
    m_Flying = true;
    Globals::nativeStage->addEventListener(Event::ENTER_FRAME, this, &TalismanEquipDialog::theFusionDance);
}

void TalismanEquipDialog::theFusionDance() {
    if (!m_SelectedTalisman) return endTheFusionDance();
    const auto picture = m_SelectedTalisman->getDisplay();
    // Smaller y is higher up. From 300 the picture rests for six frames, then goes to 290 and to
    // 280.2, until it is at 120 or above. One that starts at 120 or higher ends its flight on the
    // first frame.
    picture->setY(picture->y() - fusionDanceStep(m_FusionDanceSteps));
    ++m_FusionDanceSteps;
    if (picture->y() <= kFusionDanceDistance) endTheFusionDance();
}

void TalismanEquipDialog::endTheFusionDance() {
    // The listener goes first, so that no further frame moves the picture once it is back in place
    // or the dialog is closing.
    Globals::nativeStage->removeEventListener(Event::ENTER_FRAME, this, &TalismanEquipDialog::theFusionDance);
    m_Flying = false;
    // With nothing left to equip the screen closes, and the lists and buttons stay switched off.
    if (TalismanManager::getEquipableTalismans().empty()) return close();
    m_PetCollection->enable();
    m_TalismanCollection->enable();
    wireButtons(true);
    if (m_SelectedTalisman) m_SelectedTalisman->getDisplay()->setY(m_StartingLocation);
    // Rebuilt because the talisman just used is no longer free. The picture, texts and button then
    // follow the new centred row.
    m_TalismanCollection->resetList();
    onTalismanCentred();
}

void TalismanEquipDialog::onAndroidBackButton() {
    // The back button does not pass through the click functions that wireButtons removes, so it
    // needs its own check during a flight.
    if (m_Flying) return;
    Dialog::onAndroidBackButton();
}

void TalismanEquipDialog::cleanupInternal() {
    // The dialog can be torn down in mid-flight, and the stage outlives it, so the frame listener
    // must not stay behind.
    Globals::nativeStage->removeEventListener(Event::ENTER_FRAME, this, &TalismanEquipDialog::theFusionDance);
    if (m_TalismanCollection)
        m_TalismanCollection->removeEventListener(ScrollCollectionCenterSelect::kEventNewCenterSelected, this,
                                                  &TalismanEquipDialog::onTalismanCentred);
    if (m_PetCollection)
        m_PetCollection->removeEventListener(ScrollCollectionCenterSelect::kEventNewCenterSelected, this,
                                             &TalismanEquipDialog::onPetCentred);
    removeVariable(kValueInfo);
    removeVariable(kValuePet, kPortrait);
    removeVariable(kValueCenterSelectList, kTalismanList);
    removeVariable(kValueTalismanListType, kTalismanList);
    removeVariable(kValuePetList, kPetList);
    removeVariable(kValuePetStatusOverrider, kPetList);
    removeVariable(kValueTalisman, kPicture);
    Dialog::cleanupInternal();
}

}  // namespace driftkin
