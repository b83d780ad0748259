/*
 * Turns two bit words into lists of allowed element ids and rarity names, and lets the player edit
 * those words through toggle buttons. The static functions translate and test the words without a
 * dialog, so lists can use them directly. In the dialog, initButton ties each button to one bit,
 * toggle flips that bit in the member word, and onCloseClick hands both words to the callback. The
 * words reach the callback at closing, not at each click.
 */
#include "game/hud/dialog/beasts/lists/FilterPetListDialog.h"

#include "engine/objects/Monster.h"
#include "managers/battle/ElementManager.h"
#include "managers/beasts/MonsterRarityManager.h"
#include "platform/display/SymbolLibrary.h"

namespace driftkin {
namespace {

/// The element names in the order of their bits, 1 to 32.
constexpr std::array<const char*, 6> kElementNames = {"aquatic", "flame", "flora", "lightning", "snow", "terra"};
// The six lowest bits together: 1 + 2 + 4 + 8 + 16 + 32.
constexpr std::uint32_t kAllSix = 63;

/// The symbol in its frame for the list: a talisman list's frame leaves the element choices out.
Ref<display::MovieClip> filterSymbol(bool forPets) {
    // A free function, because its result is an argument to the base constructor, which runs
    // before the dialog's own members exist.
    const Ref<display::MovieClip> clip = display::createSymbol(FilterPetListDialog::kSymbol);
    clip->gotoAndStop(forPets ? "beasts" : "talismans");
    return clip;
}

template <class T>
bool holds(const std::optional<std::vector<T>>& allowed, const T& value) {
    // Null means no restriction, so it has to be tested before the list is dereferenced.
    return !allowed || std::ranges::find(*allowed, value) != allowed->end();
}

}  // namespace

FilterPetListDialog::FilterPetListDialog(PetFilterCallback callback, std::uint32_t elements, std::uint32_t rarity,
                                         bool forPets)
    : Dialog(*filterSymbol(forPets), kFlags),
      m_ElementsFilter(elements),
      m_RarityFilter(rarity),
      m_ReturnFunction(std::move(callback)),
      m_ForPets(forPets) {}

std::optional<std::vector<int>> FilterPetListDialog::getElementIdsFromFlag(std::uint32_t elements) {
    // A word of 64 has bits but none of the six, and gives null. 0 passes on to the loop, which
    // then takes all six names.
    if (elements != 0 && (elements & kAllSix) == 0) return std::nullopt;
    std::vector<int> ids;
    for (std::size_t bit = 0; bit < kElementNames.size(); ++bit) {
        // The word 5 is 1 + 4, so it picks entries 0 and 2: aquatic and flora.
        if (elements == 0 || (elements & (1U << bit)) != 0) ids.push_back(ElementManager::nameToId(kElementNames[bit]));
    }
    return ids;
}

std::optional<std::vector<std::string>> FilterPetListDialog::getRarityStringsFromFlag(std::uint32_t rarity) {
    if (rarity != 0 && (rarity & kAllSix) == 0) return std::nullopt;
    std::vector<std::string> names;
    const auto& ordered = MonsterRarityManager::s_RarityNamesInOrder;
    // The second bound keeps the index inside the name table should it hold fewer than six names.
    for (std::size_t bit = 0; bit < 6 && bit < ordered.size(); ++bit) {
        if (rarity == 0 || (rarity & (1U << bit)) != 0) names.push_back(ordered[bit]);
    }
    return names;
}

bool FilterPetListDialog::petPassesFilters(const Monster& pet, std::uint32_t elements, std::uint32_t rarity) {
    return holds(getElementIdsFromFlag(elements), pet.getElementId()) &&
           holds(getRarityStringsFromFlag(rarity), pet.getRarityName());
}

void FilterPetListDialog::setDialogFlags() {
    m_DialogFlag = kFlags;
}

void FilterPetListDialog::initVariablesInternal() {
    // Each number must be the bit of the same entry in kElementNames: snow is the fifth name, so
    // its bit is 1 << 4 = 16. The rarity numbers further down follow s_RarityNamesInOrder in the
    // same way.
    m_SnowElement = initButton("SnowTypeButtonMC", 16, true);
    m_FlameElement = initButton("FlameTypeButtonMC", 2, true);
    m_FloraElement = initButton("FloraTypeButtonMC", 4, true);
    m_TerraElement = initButton("TerraTypeButtonMC", 32, true);
    m_LightningElement = initButton("LightningTypeButtonMC", 8, true);
    m_AquaticElement = initButton("AquaticTypeButtonMC", 1, true);
    // The element buttons are hidden rather than skipped, and the element word given to the
    // constructor stays in place to be returned with the rarity word.
    if (!m_ForPets) {
        for (const auto& button :
             {m_SnowElement, m_FlameElement, m_FloraElement, m_TerraElement, m_LightningElement, m_AquaticElement}) {
            if (button) button->setVisible(false);
        }
        if (const auto title = findChild(kElementsTitle)) title->setVisible(false);
    }
    m_CommonButton = initButton("commonBeastButtonMC", 1, false);
    m_UncommonButton = initButton("UncommonBeastButtonMC", 2, false);
    m_RareButton = initButton("RareBeastButtonMC", 4, false);
    m_EliteButton = initButton("EliteBeastButtonMC", 8, false);
    m_EpicButton = initButton("EpicBeastButtonMC", 16, false);
    m_LegendaryButton = initButton("LegendaryBeastButtonMC", 32, false);
    Dialog::initVariablesInternal();
}

Ref<ButtonElement> FilterPetListDialog::initButton(const std::string& symbol, std::uint32_t bit, bool isElement) {
    const auto button = getChildElementByDisplayType<ButtonElement>(symbol);
    if (!button) return nullptr;
    const std::uint32_t word = isElement ? m_ElementsFilter : m_RarityFilter;
    // A choice that the word leaves out shows grey; a word of 0 leaves all of them out.
    if ((word & bit) == 0) button->select();
    // The bit is stored under the button's own name, which lets one click handler serve all twelve
    // buttons: toggle reads it back from the button that was hit.
    addVariable(static_cast<int>(bit), kValueIndex, button->getDisplay()->name());
    button->addClickFunction(weakly(this, &FilterPetListDialog::toggle, isElement));
    return button;
}

// Keeps the button and its bit in step: selected (grey) means the bit is clear. From a word of 0,
// a click on flame gives 2, which lets flame alone through; a second click returns to 0, which
// lifts the restriction again.
void FilterPetListDialog::toggle(ButtonMouseEvent& event, bool isElement) {
    const Ref<ButtonElement> button = event.targetButton();
    if (!button) return;
    button->m_ButtonSelected ? button->deselect() : button->select();
    const auto bit = static_cast<std::uint32_t>(button->getValue(kValueIndex).asInt());
    (isElement ? m_ElementsFilter : m_RarityFilter) ^= bit;
}

void FilterPetListDialog::onCloseClick() {
    // The local copy keeps the callable alive while it runs, even if the member is cleared
    // meanwhile. The call comes before close because cleanupInternal drops the member.
    if (const auto callback = m_ReturnFunction) callback(m_ElementsFilter, m_RarityFilter);
    close();
}

void FilterPetListDialog::cleanupInternal() {
    for (const auto& button :
         {m_SnowElement, m_FlameElement, m_FloraElement, m_TerraElement, m_LightningElement, m_AquaticElement,
          m_CommonButton, m_UncommonButton, m_RareButton, m_EliteButton, m_EpicButton, m_LegendaryButton}) {
        if (button) button->removeClickFunction();
    }
    m_ReturnFunction = nullptr;
    Dialog::cleanupInternal();
}

}  // namespace driftkin
