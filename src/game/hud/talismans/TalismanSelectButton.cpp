/*
 * Lets the player choose a talisman for a button: a tap opens a panel beside it, whose list can be
 * scrolled and then confirmed or cancelled. The list announces each new centre to the panel, the
 * panel sends it on as a CustomEvent from its display object, and the button stores it in its own
 * kValueCenterSelectItem variable, which is the choice that chosenTalisman reads. Cancelling
 * travels the same way as a null talisman, and the button then falls back on m_LastTalisman, saved
 * when the panel opened. The start and the end of a picking are announced on the stage.
 */
#include "game/hud/talismans/TalismanSelectButton.h"

#include "engine/events/CustomEvent.h"
#include "engine/tags/TalismanRecipeTag.h"
#include "game/Globals.h"
#include "game/hud/common/HudText.h"
#include "game/hud/talismans/TalismanPickerParts.h"
#include "game/tracked/TalismanDataVO.h"
#include "managers/talismans/TalismanManager.h"
#include "platform/display/Stage.h"
#include "platform/display/SymbolLibrary.h"

namespace driftkin {
namespace {

using Parts = TalismanPickerParts;

constexpr char kPicture[] = "TalismanImageMC";

}  // namespace

// ---- The picker's list ----

TalismanSelectScrollCollection::TalismanSelectScrollCollection(display::DisplayObject& display,
                                                               const Ref<HudElement>& parent)
    : ScrollCollectionCenterSelect(display, parent, kDirectionY, false, kRowSymbol, &classOf<TalismanDataVO>()) {
    setProtrutionType(kProtrudeRightLinear);
    setProtructionAmount(kProtrusion);
}

void TalismanSelectScrollCollection::initVariablesInternal() {
    m_NoTalismansMessage = findChild<HudText>(kNoTalismansMessage);
    // A rarity that is missing or not a number becomes 0, which still filters; only kAnyRarity
    // switches the filter off.
    const Value rarity = getValue(kValueTalismanRarity);
    m_TargetRarity = rarity.isNumber() ? rarity.asInt() : 0;
    m_SelectedTalismans.clear();
    for (const Value& chosen : getValue(kValueTalismanList).list()) {
        if (auto talisman = chosen.object<TalismanDataVO>()) m_SelectedTalismans.push_back(std::move(talisman));
    }
    // canShowElement reads the rarity and the talismans already chosen, so both are set before the
    // base class takes up the list.
    addVariable(TalismanManager::getTalismans(), kValueCenterSelectList);
    ScrollCollectionCenterSelect::initVariablesInternal();
    // The message is only hidden here, so it keeps the state it came with when no talisman passed
    // the filter.
    if (m_NoTalismansMessage && !m_SelectableObjects.empty()) m_NoTalismansMessage->setVisible(false);
}

// Lets through talismans that no beast wears and that are not chosen already. With a target rarity
// of 2, a recipe of rarity 2 passes, while one of 3 or a talisman without a recipe does not; with
// kAnyRarity the recipe is not looked at.
bool TalismanSelectScrollCollection::canShowElement(const Ref<Object>& entry) {
    const auto talisman = refCast<TalismanDataVO>(entry);
    if (!talisman || talisman->m_EquipedPet != -1) return false;
    if (std::ranges::count(m_SelectedTalismans, talisman) > 0) return false;
    if (m_TargetRarity == kAnyRarity) return true;
    const auto recipe = talisman->getRecipe();
    return recipe && recipe->m_Rarity == m_TargetRarity;
}

Ref<TalismanDataVO> TalismanSelectScrollCollection::centredTalisman() const {
    return getObject<TalismanDataVO>(kValueCenterSelectItem);
}

void TalismanSelectScrollCollection::updateDisplayInternal() {
    ScrollCollectionCenterSelect::updateDisplayInternal();
    // The rows have their size only once they have been drawn.
    if (!std::exchange(m_Measured, true)) createClickRectangle();
}

void TalismanSelectScrollCollection::cleanupInternal() {
    removeVariable(kValueCenterSelectList);
    ScrollCollectionCenterSelect::cleanupInternal();
}

// ---- The panel ----

void SelectTalismanCollection::initVariablesInternal() {
    m_List = findChild<TalismanSelectScrollCollection>(TalismanSelectScrollCollection::kSymbol);
    if (m_List)
        m_List->addEventListener(ScrollCollectionCenterSelect::kEventNewCenterSelected, this,
                                 &SelectTalismanCollection::onNewCenter);
    bindButton(Parts::kConfirmButton, &SelectTalismanCollection::onConfirm);
    bindButton(Parts::kCancelButton, &SelectTalismanCollection::onCancel);
    HudElement::initVariablesInternal();
}

void SelectTalismanCollection::updateDisplayInternal() {
    // Only the first update sets the confirm button, from whether the list has a centred talisman
    // then.
    if (std::exchange(m_Drawn, true)) return;
    const bool hasTalisman = m_List && m_List->centredTalisman();
    child<ButtonElement>(Parts::kConfirmButton).setEnabled(hasTalisman);
}

void SelectTalismanCollection::onNewCenter() {
    CustomEvent event(TalismanSelectScrollCollection::kCenterSelectedTalisman);
    event.talisman = m_List ? m_List->centredTalisman() : nullptr;
    m_Display->dispatchEvent(event);
}

void SelectTalismanCollection::onConfirm() {
    report(m_List ? m_List->centredTalisman() : nullptr);
}

// Null stands for a cancelled picking. Confirming with nothing centred reports null as well, so
// the button treats the two alike.
void SelectTalismanCollection::onCancel() {
    report(nullptr);
}

void SelectTalismanCollection::report(const Ref<TalismanDataVO>& talisman) {
    CustomEvent event(TalismanSelectScrollCollection::kSelectedTalisman);
    event.talisman = talisman;
    m_Display->dispatchEvent(event);
}

void SelectTalismanCollection::cleanupInternal() {
    if (m_List)
        m_List->removeEventListener(ScrollCollectionCenterSelect::kEventNewCenterSelected, this,
                                    &SelectTalismanCollection::onNewCenter);
    HudElement::cleanupInternal();
}

// ---- The button ----

TalismanSelectButton::TalismanSelectButton(display::DisplayObject& display, const Ref<HudElement>& parent)
    : ButtonElement(display, parent) {
    // The panel inside the button must keep receiving presses.
    m_StopEventPropagation = false;
}

void TalismanSelectButton::initVariablesInternal() {
    // The variable exists from the start, so chosenTalisman gives null before the first picking.
    addVariable(nullptr, kValueCenterSelectItem);
    addClickFunction(weakly(this, &TalismanSelectButton::onTap));
    ButtonElement::initVariablesInternal();
}

Ref<TalismanDataVO> TalismanSelectButton::chosenTalisman() const {
    return getObject<TalismanDataVO>(kValueCenterSelectItem);
}

void TalismanSelectButton::onTap() {
    // The panel reference doubles as the mark of a picking under way, so another tap cannot open a
    // second panel.
    if (m_TalismanSelector) return;
    // Must be saved before the list's first centred talisman overwrites the variable further down.
    m_LastTalisman = chosenTalisman();
    CustomEvent starting(kStartingSelection);
    starting.button = this;
    Globals::nativeStage->dispatchEvent(starting);

    const Ref<display::MovieClip> panel = display::createSymbol(SelectTalismanCollection::kSymbol);
    const auto background = panel->getChildByName(Parts::kPanelBackground);
    const auto confirm = panel->getChildByName(Parts::kConfirmButton);
    const double panelWidth = background ? background->width() : panel->width();
    const double confirmHeight = confirm ? confirm->height() : 0;
    // Puts the panel to the left of the button. With a background 300 wide, x is -315; with a
    // button 100 high, a panel 400 high and a confirm button of 50, y is 50 - 200 + 50 - 10 =
    // -110.
    panel->setPosition(-panelWidth - kPanelGap,
                       m_Display->height() / 2 - panel->height() / 2 + confirmHeight - kPanelRise);
    m_TalismanSelector = Parts::attach(*this, panel);
    if (m_TalismanSelector) {
        m_TalismanSelector->addEventListener(TalismanSelectScrollCollection::kCenterSelectedTalisman, this,
                                             &TalismanSelectButton::onCentred,
                                             {.priority = Parts::kPanelListenerPriority});
        m_TalismanSelector->addEventListener(TalismanSelectScrollCollection::kSelectedTalisman, this,
                                             &TalismanSelectButton::onSelected,
                                             {.priority = Parts::kPanelListenerPriority});
        // The list announced its first talisman before anyone listened.
        if (const auto list = m_TalismanSelector->findChild<TalismanSelectScrollCollection>(
                TalismanSelectScrollCollection::kSymbol)) {
            addVariable(list->centredTalisman(), kValueCenterSelectItem);
            redrawPicture();
        }
    }
    // onSelected and stopTalismanSelection enable the button again.
    disable();
}

// Each new centre becomes the button's choice at once, as a preview, so during a picking
// chosenTalisman may give a talisman that is not confirmed.
void TalismanSelectButton::onCentred(CustomEvent& event) {
    addVariable(refCast<TalismanDataVO>(event.talisman), kValueCenterSelectItem);
    redrawPicture();
}

void TalismanSelectButton::onSelected(CustomEvent& event) {
    addVariable(refCast<TalismanDataVO>(event.talisman), kValueCenterSelectItem);
    // If A was chosen before and B is centred, confirming keeps B, while cancelling brings A back
    // and empties the memory. Without an earlier choice, cancelling leaves the button empty.
    if (!event.talisman && m_LastTalisman) addVariable(std::exchange(m_LastTalisman, nullptr), kValueCenterSelectItem);
    // The panel goes before the event is sent, so listeners on the stage already find isPicking
    // false.
    removePanel();
    Globals::nativeStage->dispatchEvent(CustomEvent(kEndingSelection));
    enable();
    updateDisplay();
    redrawPicture();
}

// Closes the panel without announcing an end on the stage. The last previewed talisman stays the
// choice until resetButton or clearButton changes it.
void TalismanSelectButton::stopTalismanSelection() {
    enable();
    removePanel();
}

void TalismanSelectButton::resetButton() {
    // The memory is used up here, so a second reset in a row leaves the button empty.
    addVariable(std::exchange(m_LastTalisman, nullptr), kValueCenterSelectItem);
    redrawPicture();
}

void TalismanSelectButton::clearButton() {
    m_LastTalisman = nullptr;
    addVariable(nullptr, kValueCenterSelectItem);
    redrawPicture();
}

void TalismanSelectButton::removePanel() {
    // The member is emptied first, so a nested call returns at once, and the local reference keeps
    // the panel alive until it is detached.
    const auto panel = std::exchange(m_TalismanSelector, nullptr);
    if (!panel) return;
    panel->removeEventListener(TalismanSelectScrollCollection::kCenterSelectedTalisman, this,
                               &TalismanSelectButton::onCentred);
    panel->removeEventListener(TalismanSelectScrollCollection::kSelectedTalisman, this,
                               &TalismanSelectButton::onSelected);
    Parts::detach(*this, *panel);
}

void TalismanSelectButton::redrawPicture() {
    if (const auto picture = findChild(kPicture)) picture->updateDisplay();
}

void TalismanSelectButton::cleanupInternal() {
    // The panel's listeners point at this button, so they are taken off before the button's own
    // parts go.
    removePanel();
    removeVariable(kValueCenterSelectItem);
    ButtonElement::cleanupInternal();
}

}  // namespace driftkin
