/*
 * Lets the player put a stored crystal into a talisman slot, or ask for the one in it to be
 * removed. A tap on an empty slot opens a picker panel attached to the button; its list shows the
 * finished crystals in the first crystallizer's storage, strongest ordering decided by
 * CrystalRules. Scrolling sends the centred crystal up through the panel to the button as a
 * preview, and confirming or cancelling sends one closing event. Only a confirmed crystal is
 * copied into the slot, after which its storage appointment is completed. The button is disabled
 * while the panel is open, so each way of closing it enables the button again.
 */
#include "game/hud/talismans/TalismanCrystalButton.h"

#include "engine/events/CustomEvent.h"
#include "engine/objects/Tile.h"
#include "engine/tags/LootTag.h"
#include "game/Globals.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/beasts/crystals/CrystalRules.h"
#include "game/hud/talismans/TalismanForge.h"
#include "game/hud/talismans/TalismanPickerParts.h"
#include "game/player/Player.h"
#include "game/tracked/CrystalDataVO.h"
#include "game/tracked/TalismanCrystalDataVO.h"
#include "generated/io2/TalismanCrystalSaveData.h"
#include "managers/buildings/BuildingAppointmentDataVO.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/data/LocalizationManager.h"
#include "managers/loot/LootManager.h"
#include "platform/display/Stage.h"
#include "platform/display/SymbolLibrary.h"

namespace driftkin {
namespace {

using Parts = TalismanPickerParts;

constexpr char kPanelPointer[] = "GFA";
constexpr char kCrystalName[] = "crystalName";

// Null without a player or a crystallizer. `storedCrystals` and `fit` both go through here, so the
// building whose crystals are listed is also the one that gives up the chosen crystal.
Ref<Tile> firstCrystallizer() {
    if (!Player::player) return nullptr;
    const auto crystallizers = Player::player->getBuildingTiles(BuildingManager::kBuildingTypeCrystallizer);
    return crystallizers.empty() ? nullptr : crystallizers.front();
}

BuildingManager::Appointments storedCrystalAppointments(const Tile& crystallizer) {
    return BuildingManager::getAppointmentDatas(crystallizer, BuildingManager::kAppointmentTypeCrystalStorage,
                                                BuildingManager::kAppointmentSlotFinished);
}

// Null for a missing or invalid crystal, which the callers bind as it is to show an empty picture
// or name.
Ref<LootTag> lootOf(const Ref<CrystalDataVO>& crystal) {
    return crystal && crystal->isValid() ? LootManager::getCrystalForCrystalData(*crystal) : nullptr;
}

}  // namespace

// Returns the appointments' own crystal objects, not copies. `fit` later finds the chosen crystal
// by its address, so copying them here would keep it from finding a match.
std::vector<Ref<CrystalDataVO>> storedCrystals() {
    std::vector<Ref<CrystalDataVO>> crystals;
    const auto crystallizer = firstCrystallizer();
    if (!crystallizer) return crystals;
    for (const auto& appointment : storedCrystalAppointments(*crystallizer)) {
        if (auto crystal = appointment->getCrystalData()) crystals.push_back(std::move(crystal));
    }
    std::ranges::stable_sort(crystals, [](const Ref<CrystalDataVO>& a, const Ref<CrystalDataVO>& b) {
        // Turns the three-way result into a strict "comes before". Equal crystals give false both
        // ways, as the sort requires, and being stable it leaves them in storage order.
        return CrystalRules::sortCrystalsByPower(*a, *b) < 0;
    });
    return crystals;
}

// ---- The list ----

TalismanCrystalScrollCollection::TalismanCrystalScrollCollection(display::DisplayObject& display,
                                                                 const Ref<HudElement>& parent)
    : ScrollCollectionCenterSelect(display, parent, kDirectionY, false, kRowSymbol, &classOf<CrystalDataVO>()) {
    setProtrutionType(kProtrudeLeftLinear);
    setProtructionAmount(kProtrusion);
}

// The list and the element lock are both in place before the base class initialises, so they are
// ready whenever it reads the entries or calls `canShowElement`.
void TalismanCrystalScrollCollection::initVariablesInternal() {
    m_NoCrystalsMessage = findChild<HudText>(kNoCrystalsMessage);
    if (firstCrystallizer()) addVariable(storedCrystals(), kValueCenterSelectList);
    const auto slot = getObject<TalismanCrystalDataVO>(kValueCrystal);
    // A missing slot and a lock of zero or less both mean that any element fits.
    m_ElementLock = slot && slot->m_ElementLock > 0 ? slot->m_ElementLock : kNoLock;
    ScrollCollectionCenterSelect::initVariablesInternal();
    // Tested after the base class has initialised and on the selectable rows, not on the stored
    // crystals, so the message can stay visible when crystals exist but none matches the lock.
    if (m_NoCrystalsMessage && !m_SelectableObjects.empty()) m_NoCrystalsMessage->setVisible(false);
}

// With a lock of 3, crystals of element 3 and of the wildcard element pass. Entries that are not
// crystals are refused whatever the lock.
bool TalismanCrystalScrollCollection::canShowElement(const Ref<Object>& entry) {
    const auto crystal = refCast<CrystalDataVO>(entry);
    if (!crystal) return false;
    const int element = crystal->getElementId();
    return m_ElementLock == kNoLock || element == m_ElementLock || element == kWildcardElement;
}

// Null while nothing is centred, for example when the list is empty; the panel relies on that to
// disable its confirm button.
Ref<CrystalDataVO> TalismanCrystalScrollCollection::centredCrystal() const {
    return getObject<CrystalDataVO>(kValueCenterSelectItem);
}

void TalismanCrystalScrollCollection::updateDisplayInternal() {
    ScrollCollectionCenterSelect::updateDisplayInternal();
    // The rows have their size only once they have been drawn.
    if (!std::exchange(m_Measured, true)) createClickRectangle();
}

void TalismanCrystalScrollCollection::cleanupInternal() {
    removeVariable(kValueCenterSelectList);
    ScrollCollectionCenterSelect::cleanupInternal();
}

// ---- A row ----

TalismanCrystalSelector::TalismanCrystalSelector(display::DisplayObject& display, const Ref<HudElement>& parent)
    : ButtonElement(display, parent) {
    setScaleWithClick(false);
}

// Publishes the row's entry again as crystal and loot for the parts drawn inside the row, before
// the base class initialises. A crystal without loot gets an empty name.
void TalismanCrystalSelector::initVariablesInternal() {
    const auto crystal = getObject<CrystalDataVO>(kValueCenterSelectItem);
    const auto loot = lootOf(crystal);
    addVariable(crystal, kValueCrystal);
    addVariable(loot, kValueLoot);
    if (const auto name = findChild<HudText>(kCrystalName)) name->setText(loot ? loot->localizedName() : "");
    ButtonElement::initVariablesInternal();
}

// Only switches the background's frame; a row whose art lacks that part stays as it is.
void TalismanCrystalSelector::selected() {
    if (const auto background = namedPart(*this, "selectionBackground")) background->gotoAndStop("selected");
}

void TalismanCrystalSelector::deselected() {
    if (const auto background = namedPart(*this, "selectionBackground")) background->gotoAndStop("deselected");
}

void TalismanCrystalSelector::cleanupInternal() {
    removeVariable(kValueCrystal);
    removeVariable(kValueLoot);
    ButtonElement::cleanupInternal();
}

// ---- The panel ----

void SelectTalismanCrystalCollection::initVariablesInternal() {
    m_List = findChild<TalismanCrystalScrollCollection>(TalismanCrystalScrollCollection::kSymbol);
    if (m_List)
        m_List->addEventListener(ScrollCollectionCenterSelect::kEventNewCenterSelected, this,
                                 &SelectTalismanCrystalCollection::onNewCenter);
    bindButton(Parts::kConfirmButton, &SelectTalismanCrystalCollection::onConfirm);
    bindButton(Parts::kCancelButton, &SelectTalismanCrystalCollection::onCancel);
    HudElement::initVariablesInternal();
}

void SelectTalismanCrystalCollection::updateDisplayInternal() {
    // The confirm button's state is set on the first draw only, when the list has had its chance
    // to centre a crystal. Later redraws leave it alone, and `onConfirm` checks for a crystal
    // again by itself.
    if (std::exchange(m_Drawn, true)) return;
    child<ButtonElement>(Parts::kConfirmButton).setEnabled(m_List && m_List->centredCrystal());
}

// Passes the list's change on as an event of the panel's own display, where the slot button
// listens. The crystal can be null.
void SelectTalismanCrystalCollection::onNewCenter() {
    CustomEvent event(TalismanCrystalScrollCollection::kCenterSelectedCrystal);
    event.crystal = m_List ? m_List->centredCrystal() : nullptr;
    m_Display->dispatchEvent(event);
}

void SelectTalismanCrystalCollection::onConfirm() {
    // Remembered at the press, so that the answer applies to the crystal the dialog showed even if
    // the list's centre changes meanwhile.
    m_SaveCrystal = m_List ? m_List->centredCrystal() : nullptr;
    if (!m_SaveCrystal) return;
    HudCreationManager::confirmationDialogSetTalismanCrystal(
        weakly(this, &SelectTalismanCrystalCollection::onConfirmed),
        {.title = LocalizationManager::msg("talisman_modify_confirm_title"),
         .info = LocalizationManager::msg("talisman_modify_confirm_info"),
         .crystal = m_SaveCrystal});
}

void SelectTalismanCrystalCollection::onConfirmed(int result) {
    // Cleared whatever the answer. A refusal reports nothing, so the panel stays open and the
    // player can pick another crystal.
    const auto crystal = std::exchange(m_SaveCrystal, nullptr);
    if (result == kReturnTypeTrue && crystal) report(crystal);
}

void SelectTalismanCrystalCollection::onCancel() {
    report(nullptr);
}

// Both ways of finishing use this one event: a crystal means fit it, null means cancelled. Either
// way the button closes the panel.
void SelectTalismanCrystalCollection::report(const Ref<CrystalDataVO>& crystal) {
    CustomEvent event(TalismanCrystalScrollCollection::kSelectedCrystal);
    event.crystal = crystal;
    m_Display->dispatchEvent(event);
}

void SelectTalismanCrystalCollection::cleanupInternal() {
    if (m_List)
        m_List->removeEventListener(ScrollCollectionCenterSelect::kEventNewCenterSelected, this,
                                    &SelectTalismanCrystalCollection::onNewCenter);
    HudElement::cleanupInternal();
}

// ---- The slot button ----

TalismanCrystalButton::TalismanCrystalButton(display::DisplayObject& display, const Ref<HudElement>& parent)
    : ButtonElement(display, parent) {
    // The picker inside the button must keep receiving presses.
    m_StopEventPropagation = false;
}

void TalismanCrystalButton::initVariablesInternal() {
    // Binds an empty loot from the start, before the base class initialises; `showCrystal`
    // supplies the real one later.
    addVariable(nullptr, kValueLoot);
    addClickFunction(weakly(this, &TalismanCrystalButton::onSelectCrystal));
    ButtonElement::initVariablesInternal();
}

Ref<TalismanCrystalDataVO> TalismanCrystalButton::slot() const {
    return getObject<TalismanCrystalDataVO>(kValueCrystal);
}

Ref<SelectTalismanCrystalCollection> TalismanCrystalButton::picker() const {
    return refCast<SelectTalismanCrystalCollection>(m_CrystalSelector);
}

void TalismanCrystalButton::updateDisplayInternal() {
    ButtonElement::updateDisplayInternal();
    m_SlotedCrystal = slot();
    // While the picker is open the picture belongs to the preview, and a redraw must not put the
    // slot's own crystal back over it.
    if (!m_CrystalSelector) showCrystal(m_SlotedCrystal ? m_SlotedCrystal->m_CrystalData : nullptr);
}

void TalismanCrystalButton::showCrystal(const Ref<CrystalDataVO>& crystal) {
    addVariable(lootOf(crystal), kValueLoot);
    if (const auto picture = findChild(kCrystalPicture)) picture->updateDisplay();
}

// A slot holding a valid crystal leads to the removal question, any other to the picker. An
// invalid crystal therefore counts as an empty slot.
void TalismanCrystalButton::onSelectCrystal() {
    const auto filled = slot();
    if (filled && filled->m_CrystalData && filled->m_CrystalData->isValid()) {
        HudCreationManager::confirmationDialogSetTalismanCrystal(
            weakly(this, &TalismanCrystalButton::onRemoveConfirmed),
            {.title = LocalizationManager::msg("rermove_crystal_title"),
             .info = LocalizationManager::msg("remove_crystal"),
             .crystal = filled->m_CrystalData});
        return;
    }
    if (!m_CrystalSelector) openPicker();
}

// The slot is not changed here. The request goes out on the stage with this button attached, and a
// listener has to carry it out.
void TalismanCrystalButton::onRemoveConfirmed(int result) {
    if (result != kReturnTypeTrue) return;
    CustomEvent event(kRemoveCrystal);
    event.button = this;
    Globals::nativeStage->dispatchEvent(event);
}

void TalismanCrystalButton::openPicker() {
    const Ref<display::MovieClip> panel = display::createSymbol(SelectTalismanCrystalCollection::kSymbol);
    CustomEvent starting(kStartingCrystalSelection);
    starting.button = this;
    // Announced before this button's own panel is attached, so a listener that ends another open
    // selection in response does so before the new panel exists.
    Globals::nativeStage->dispatchEvent(starting);
    placePanel(*panel);
    m_CrystalSelector = Parts::attach(*this, panel);
    if (const auto opened = picker()) {
        opened->addEventListener(TalismanCrystalScrollCollection::kCenterSelectedCrystal, this,
                                 &TalismanCrystalButton::onCentred, {.priority = Parts::kPanelListenerPriority});
        opened->addEventListener(TalismanCrystalScrollCollection::kSelectedCrystal, this,
                                 &TalismanCrystalButton::onSelected, {.priority = Parts::kPanelListenerPriority});
        // The list centred its first crystal before anyone listened: preview it now.
        if (const auto list = opened->list()) showCrystal(list->centredCrystal());
    }
    // Keeps further taps from acting on the button under its panel. `onSelected` and
    // `stopCrystalSelection` enable it again; `removePanel` alone does not.
    disable();
}

// Works in the button's coordinates, with the panel to its right and roughly centred on it. The
// cast is unchecked, so the panel must be a container; `openPicker` passes a movie clip.
void TalismanCrystalButton::placePanel(display::DisplayObject& panel) {
    const auto& container = static_cast<display::DisplayObjectContainer&>(panel);
    const auto background = container.getChildByName(Parts::kPanelBackground);
    const auto confirm = container.getChildByName(Parts::kConfirmButton);
    const double confirmHeight = confirm ? confirm->height() : 0;
    const double x = m_Display->width() + kPanelGap;
    // For a button 100 high, a panel 400 high and a confirm button 40 high this gives 50 - 200 +
    // 40 = -110, less the rise.
    double y = m_Display->height() / 2 - panel.height() / 2 + confirmHeight - kPanelRise;
    // Keep the panel's bottom on the stage.
    const double panelHeight =
        ((background ? background->height() : panel.height()) + confirmHeight + kPanelMargin) * Globals::s_GlobalScale;
    const double bottom = m_Display->localToGlobal({0, y}).y + panelHeight;
    const double excess = bottom - Globals::nativeStage->stageHeight();
    // The excess is in stage pixels and y in the button's units: 60 pixels too low at scale 2
    // moves the panel up by 30.
    if (excess > 0) y -= excess / Globals::s_GlobalScale;
    panel.setPosition(x, y);
    // Undoes the panel's own offset, so the pointer stays level with the button however far the
    // panel was moved.
    if (const auto pointer = container.getChildByName(kPanelPointer)) pointer->setY(-y + pointer->height() / 2);
}

// A preview only: the slot's data stays untouched until a crystal is confirmed.
void TalismanCrystalButton::onCentred(CustomEvent& event) {
    showCrystal(refCast<CrystalDataVO>(event.crystal));
}

void TalismanCrystalButton::onSelected(CustomEvent& event) {
    if (const auto crystal = refCast<CrystalDataVO>(event.crystal)) fit(*crystal);
    // Has to come before `updateDisplay`, which leaves the picture alone while a panel is open.
    // Otherwise a cancelled preview would remain on the button.
    removePanel();
    Globals::nativeStage->dispatchEvent(CustomEvent(kEndingCrystalSelection));
    enable();
    updateDisplay();
}

// Moves a crystal from storage into the slot. Without a crystallizer, a slot or a matching
// appointment nothing changes, and the caller still closes the panel.
void TalismanCrystalButton::fit(CrystalDataVO& crystal) {
    const auto crystallizer = firstCrystallizer();
    const auto target = slot();
    if (!crystallizer || !target) return;
    for (const auto& appointment : storedCrystalAppointments(*crystallizer)) {
        // Compares addresses, not values, so of two crystals with equal data the one the player
        // picked is used.
        if (appointment->getCrystalData().get() != &crystal) continue;
        const auto fitted = make<CrystalDataVO>(target->getSaveData() ? target->getSaveData()->m_Crystal : nullptr);
        // The slot receives its own copy, built on its save data when there is any, before the
        // storage appointment is completed.
        fitted->copy(crystal);
        target->setCrystalData(*fitted);
        BuildingManager::completeAppointment(*crystallizer, BuildingManager::kAppointmentTypeCrystalStorage,
                                             appointment->getSlot());
        return;
    }
}

// Ends the selection from outside: nothing is fitted and no ending event is sent. The panel goes
// before the redraw so that the slot's own crystal replaces the preview.
void TalismanCrystalButton::stopCrystalSelection() {
    enable();
    removePanel();
    updateDisplay();
}

void TalismanCrystalButton::resetButton() {
    // Acts only once no slot is bound any more; a button that still has one keeps its picture.
    if (slot()) return;
    removeVariable(kValueLoot);
    addVariable(nullptr, kValueLoot);
    if (const auto picture = findChild(kCrystalPicture)) picture->updateDisplay();
}

void TalismanCrystalButton::removePanel() {
    // The member is emptied first, so a repeated call returns at once, while the local reference
    // keeps the panel alive until it is detached.
    const auto panel = std::exchange(m_CrystalSelector, nullptr);
    if (!panel) return;
    panel->removeEventListener(TalismanCrystalScrollCollection::kCenterSelectedCrystal, this,
                               &TalismanCrystalButton::onCentred);
    panel->removeEventListener(TalismanCrystalScrollCollection::kSelectedCrystal, this,
                               &TalismanCrystalButton::onSelected);
    Parts::detach(*this, *panel);
}

void TalismanCrystalButton::cleanupInternal() {
    // A button can be torn down with its picker open; the panel's listeners point at this button
    // and have to go before the base class cleans up.
    removePanel();
    removeVariable(kValueLoot);
    ButtonElement::cleanupInternal();
}

}  // namespace driftkin
