/*
 * Lets a new player pick one starter species and turns the pick into a pet. The constructor
 * measures the sample icons and preselects a random starter; initialisation then builds a row of
 * icons from those measurements, one for each starter id. A tap on an icon replaces
 * m_StoredAnswer, from which the info getters derive their names, pictures and description, and
 * refreshes the display. Confirming creates the pet, puts it in the party and closes the dialog.
 * m_SelectedPetButton follows m_StoredAnswer so that the previous icon can be toggled off.
 */
#include "game/hud/dialog/beasts/SelectFirstPetDialog.h"

#include "engine/objects/Pet.h"
#include "engine/tags/MonsterTag.h"
#include "engine/util/MathUtils.h"
#include "engine/vo/MonsterRecords.h"
#include "game/hud/HudManager.h"
#include "game/hud/dialog/beasts/SelectFirstPetButton.h"
#include "game/player/Player.h"
#include "managers/beasts/MonsterManager.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/telemetry/StatsManager.h"
#include "managers/tutorial/TutorialManager.h"
#include "platform/display/SymbolLibrary.h"

namespace driftkin {
namespace {

constexpr char kMonsterIdStat[] = "monsterId";

std::string iconName(int index) {
    return "petIcon" + std::to_string(index);
}

}  // namespace

SelectFirstPetDialog::SelectFirstPetDialog() : Dialog(kSymbol, kFlags) {
    measurePlaceholders();
    // The highest valid index, so three starters give 0 to 2; the list needs at least one entry.
    const int last = static_cast<int>(MonsterTag::STARTER_PET_IDS.size()) - 1;
    m_StartingIndex = MathUtils::randInRangeInt(0, last);
    m_StoredAnswer = MonsterManager::getTagById(MonsterTag::STARTER_PET_IDS[m_StartingIndex]);
}

void SelectFirstPetDialog::describe(Members<SelectFirstPetDialog>& m) {
    m.getter("selectedPet", &SelectFirstPetDialog::selectedPet)
        .getter("selectedPetEvoOne", &SelectFirstPetDialog::selectedPetEvoOne)
        .getter("selectedPetEvoTwo", &SelectFirstPetDialog::selectedPetEvoTwo)
        .getter("selectedPetName", &SelectFirstPetDialog::selectedPetName)
        .getter("selectedPetNameEvoOne", &SelectFirstPetDialog::selectedPetNameEvoOne)
        .getter("selectedPetDescription", &SelectFirstPetDialog::selectedPetDescription);
}

// The symbol holds two sample icons: the first gives where the row starts, the second the gap between icons.
void SelectFirstPetDialog::measurePlaceholders() {
    const auto container = getDisplayAsContainer();
    // Collected first and removed after the loop, so that the container's child list does not
    // change while it is walked; the references also keep the samples alive while they are
    // measured.
    std::vector<Ref<display::DisplayObject>> samples;
    for (const auto& child : container->children()) {
        if (child->linkageName() == SelectFirstPetButton::kSymbol) samples.push_back(child);
    }
    if (samples.empty()) return;
    const auto& first = *samples.front();
    m_OffsetX = first.x();
    m_OffsetY = first.y();
    m_IconWidth = first.width();
    m_ScaleX = first.scaleX();
    m_ScaleY = first.scaleY();
    // With samples at x 100 and 200, each 80 wide, the gap is 20, and the icon at index 2 later
    // lands at 100 + 2 * (20 + 80) = 300. With a single sample the gap stays 0 and the icons
    // touch.
    if (samples.size() > 1) m_SpacingX = samples[1]->x() - first.x() - m_IconWidth;
    for (const auto& sample : samples) sample->removeFromParent();
}

void SelectFirstPetDialog::initVariablesInternal() {
    addVariable(this, kValueInfo);
    m_SelectThisPetButton = &bindButton(kConfirmButton, &SelectFirstPetDialog::confirm);
    for (std::size_t i = 0; i < MonsterTag::STARTER_PET_IDS.size(); ++i) {
        addPetButton(static_cast<int>(i), MonsterManager::getTagById(MonsterTag::STARTER_PET_IDS[i]));
    }
    // This filter takes 110 off each colour channel, so a value of 200 becomes 90, and leaves
    // alpha alone. The one after it zeroes the colours and keeps alpha.
    if (const auto picture = findChild(kEvoOnePicture)) picture->getDisplay()->setFilters({s_DesaturateFilterTwo});
    if (const auto picture = findChild(kEvoTwoPicture)) picture->getDisplay()->setFilters({s_DarkenFilter});
    Dialog::initVariablesInternal();
}

void SelectFirstPetDialog::addPetButton(int index, const Ref<MonsterTag>& species) {
    const Ref<display::MovieClip> icon = display::createSymbol(SelectFirstPetButton::kSymbol);
    const std::string name = iconName(index);
    icon->setName(name);
    icon->setPosition(m_OffsetX + index * (m_SpacingX + m_IconWidth), m_OffsetY);
    // Bound under the icon's name before the widget exists, because the button reads its species
    // from here when it is initialised.
    addVariable(species, kValueMonsterTag, name);
    getDisplayAsContainer()->addChild(icon);
    // The widget is initialised with the rest of the dialog's children, right after this.
    HudManager::checkDisplay(icon, this, false);
    const auto button = getChildElementByDisplay<SelectFirstPetButton>(*icon);
    if (!button) return;
    // Testing species first keeps a missing species from matching a missing answer.
    const bool chosen = species && species == m_StoredAnswer;
    button->toggleTo(chosen);
    if (chosen) m_SelectedPetButton = button;
    button->addEventListener(SelectFirstPetButton::kEventOnSelectThisStartPet, this,
                             &SelectFirstPetDialog::onSelectPet);
    m_PetButtons.push_back(button);
}

void SelectFirstPetDialog::onSelectPet(ButtonMouseEvent& event) {
    const auto button = refCast<SelectFirstPetButton>(event.targetButton());
    if (!button) return;
    const auto species = button->getObject<MonsterTag>(kValueMonsterTag);
    if (!species) return;
    m_StoredAnswer = species;
    // The old icon goes off before the new one goes on. In the other order, tapping the icon
    // already chosen would leave it off.
    if (m_SelectedPetButton) m_SelectedPetButton->toggleTo(false);
    button->toggleTo(true);
    m_SelectedPetButton = button;
    updateDisplay();
}

void SelectFirstPetDialog::confirm() {
    // A second tap while the dialog goes must not give a second beast.
    if (isClosed() || !m_StoredAnswer || !Player::player) return;
    const int speciesId = m_StoredAnswer->id;
    const Ref<Pet> pet = Player::player->newPetById(speciesId, MonsterTag::kStartPetLevel);
    // This call names no pet, so it has to follow newPetById to cover the new one.
    BuildingManager::findHomesForWaywardPets();
    if (pet) Player::player->setPartySlot(kStarterPartySlot, pet->getIndex());
    close();
    TutorialManager::setTutorialDialogViewed(TutorialManager::kDialogIntro);
    StatsManager::event(kStarterBeastPickedEvent, {{kMonsterIdStat, speciesId}});
}

void SelectFirstPetDialog::createBackdrop() {
    // Cleared before the base call so that the flag is already off when the backdrop is built.
    m_HasBackdropClose = false;
    Dialog::createBackdrop();
}

void SelectFirstPetDialog::setDialogFlags() {
    m_DialogFlag = kFlags;
}

void SelectFirstPetDialog::cleanupInternal() {
    removeVariable(kValueMonsterTag);
    if (m_SelectThisPetButton) m_SelectThisPetButton->removeClickFunction();
    for (std::size_t i = 0; i < m_PetButtons.size(); ++i) {
        const Ref<SelectFirstPetButton>& button = m_PetButtons[i];
        button->removeEventListener(SelectFirstPetButton::kEventOnSelectThisStartPet, this,
                                    &SelectFirstPetDialog::onSelectPet);
        removeVariable(kValueMonsterTag, iconName(static_cast<int>(i)));
        button->getDisplay()->removeFromParent();
        button->cleanup();
        removeChildElement(*button);
    }
    m_PetButtons.clear();
    m_SelectedPetButton = nullptr;
    Dialog::cleanupInternal();
}

// ---- What the symbol shows ----

std::string SelectFirstPetDialog::selectedPet() const {
    return m_StoredAnswer ? m_StoredAnswer->getHudFilenameFullBody(0) : "";
}

std::string SelectFirstPetDialog::selectedPetEvoOne() const {
    return m_StoredAnswer ? m_StoredAnswer->getHudFilenameFullBody(1) : "";
}

std::string SelectFirstPetDialog::selectedPetEvoTwo() const {
    return m_StoredAnswer ? m_StoredAnswer->getHudFilenameFullBody(2) : "";
}

std::string SelectFirstPetDialog::selectedPetName() const {
    return m_StoredAnswer ? m_StoredAnswer->name : "";
}

std::string SelectFirstPetDialog::selectedPetNameEvoOne() const {
    return stageName(1);
}

std::string SelectFirstPetDialog::selectedPetDescription() const {
    return m_StoredAnswer ? m_StoredAnswer->description : "";
}

// Guards the upper end only, so evo must not be negative. A species with two stages has entries
// for 0 and 1, and asking for 2 gives an empty string, as does a null stage entry.
std::string SelectFirstPetDialog::stageName(int evo) const {
    if (!m_StoredAnswer || evo >= static_cast<int>(m_StoredAnswer->m_Evos.size())) return "";
    const Ref<MonsterEvoVO>& stage = m_StoredAnswer->m_Evos[evo];
    return stage ? stage->m_Name : "";
}

}  // namespace driftkin
