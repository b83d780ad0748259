/*
 * Lists the finished storage slots of a crystallizer as scrollable entries, keeps the centred
 * crystal published under kValueCrystal and sells a stored crystal when its entry is tapped.
 * createList() reads the slots and gives each entry its crystal through a variable keyed by the
 * entry's display name, from which the entry takes its name text and loot. A tap opens the sale
 * question; on acceptance the entry pays out, empties the slot and calls soldCrystal() on its
 * parent list, which rebuilds itself and tells its listeners. Crystals are matched by object
 * identity throughout, so the list must hold the very objects of the slots.
 */
#include "game/hud/dialog/beasts/crystals/CrystalListVerticalCenterSelect.h"

#include "engine/objects/Tile.h"
#include "engine/tags/LootTag.h"
#include "game/Debug.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudManager.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/PayoutWords.h"
#include "game/hud/dialog/beasts/crystals/CrystalRules.h"
#include "game/player/Player.h"
#include "game/tracked/CrystalDataVO.h"
#include "managers/buildings/BuildingAppointmentDataVO.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/data/LocalizationManager.h"
#include "managers/loot/LootManager.h"
#include "platform/display/SymbolLibrary.h"

namespace driftkin {
namespace {

using BM = BuildingManager;

// Only finished storage slots count. The list and the sale both read through here, so what can be
// tapped and what can be sold come from the same set.
BM::Appointments storedAppointments(const Tile& crystallizer) {
    return BM::getAppointmentDatas(crystallizer, BM::kAppointmentTypeCrystalStorage, BM::kAppointmentSlotFinished);
}

}  // namespace

// ---- The list ----

CrystalListVerticalCenterSelect::CrystalListVerticalCenterSelect(display::DisplayObject& display,
                                                                 const Ref<HudElement>& parent, Direction direction)
    : ScrollCollectionCenterSelect(display, parent, direction) {}

std::vector<Ref<CrystalDataVO>> CrystalListVerticalCenterSelect::storedCrystals(const Tile& crystallizer) {
    std::vector<Ref<CrystalDataVO>> crystals;
    for (const auto& appointment : storedAppointments(crystallizer)) {
        // A slot without crystal data is skipped, so the result can be shorter than the number of
        // slots.
        if (const auto crystal = appointment->getCrystalData()) crystals.push_back(crystal);
    }
    // The rule gives a three-way result, and "< 0" turns it into the strict order that the sort
    // needs: equal crystals compare false both ways and keep their slot order.
    std::ranges::stable_sort(
        crystals, [](const auto& x, const auto& y) { return CrystalRules::sortCrystalsByElement(*x, *y) < 0; });
    return crystals;
}

// Appends to the entry vectors without clearing them, so a rebuild has to go through
// removeEntries() first.
void CrystalListVerticalCenterSelect::createList() {
    const auto tile = getObject<Tile>(kValueTile);
    m_CrystalsList = tile ? storedCrystals(*tile) : std::vector<Ref<CrystalDataVO>>{};
    // The published crystal is cleared before the early return, so an empty list leaves no earlier
    // crystal selected.
    addVariable(Value(), kValueCrystal);
    if (m_CrystalsList.empty()) return;

    const double height = display::createSymbol(kEntrySymbol)->height();
    // The distance from one entry's top to the next. With a height of 100 and the gap of 20 it is
    // 120, which puts the third entry at 240 when the relative position is 0.
    m_SelectionSpacing = height + kEntryGap;
    for (std::size_t i = 0; i < m_CrystalsList.size(); ++i) {
        const auto item = display::createSymbol(kEntrySymbol);
        item->setPosition(0, static_cast<double>(i) * m_SelectionSpacing + m_ScrollObjectRelativePosition);
        item->setCacheAsBitmap(true);
        // Must come before checkDisplay(), which sets up the entry's element: the entry looks its
        // crystal up while it initializes.
        addVariable(m_CrystalsList[i], kValueCrystal, item->name());
        HudManager::checkDisplay(item, this, m_Inited);
        addScrollableObject(*item);
        const auto entry = getChildElementByDisplay<CrystalSelectorInfo>(*item);
        if (!entry) continue;
        m_ScrollCrystalSelectors.push_back(entry);
        m_SelectableObjects.push_back(entry);
        // The first entry becomes the selection and its crystal is published without an event.
        // After removeEntries() the selection is null, so a rebuilt list starts at its first entry
        // again.
        if (!m_SelectedObject) {
            m_SelectedObject = entry;
            addVariable(m_CrystalsList[i], kValueCrystal);
        }
    }
    if (m_SelectedObject) scrollToObject(*m_SelectedObject->getDisplay());
    protrudeSelectedElement();
}

Ref<CrystalDataVO> CrystalListVerticalCenterSelect::selectedCrystal() const {
    return getObject<CrystalDataVO>(kValueCrystal);
}

// Takes over the entry that getSelectedItemAt() reports. A negative index keeps the current
// selection, and an unchanged entry raises no event but is still protruded.
void CrystalListVerticalCenterSelect::markItemAsSelected() {
    const int index = getSelectedItemAt();
    if (index >= 0) {
        const auto furthest = m_SelectableObjects[static_cast<std::size_t>(index)];
        if (furthest != m_SelectedObject) {
            // Published before the event goes out, because listeners answer it by reading
            // selectedCrystal().
            addVariable(furthest->getValue(kValueCrystal), kValueCrystal);
            m_SelectedObject = furthest;
            dispatchEventWith(kEventNewCenterSelected);
        }
    }
    if (m_SelectedObject) protrudeSelectedElement();
}

void CrystalListVerticalCenterSelect::snapCollectionPosition() {
    ScrollCollectionCenterSelect::snapCollectionPosition();
    protrudeSelectedElement();
}

// Puts each entry back to its resting look: the deselected background and no sideways shift.
void CrystalListVerticalCenterSelect::resetSelectedProtrution() {
    for (const auto& entry : m_ScrollCrystalSelectors) {
        entry->deselected();
        entry->getDisplay()->setX(0);
    }
}

void CrystalListVerticalCenterSelect::removeEntries() {
    for (auto it = m_ScrollCrystalSelectors.rbegin(); it != m_ScrollCrystalSelectors.rend(); ++it) {
        const auto& entry = *it;
        // The variable is keyed by the display's name, so it is removed while the entry and its
        // display are still at hand.
        removeVariable(kValueCrystal, entry->getDisplay()->name());
        entry->cleanup();
        removeChildElement(*entry);
        entry->getDisplay()->removeFromParent();
    }
    m_ScrollCrystalSelectors.clear();
    m_SelectableObjects.clear();
    // Without this, createList() would keep pointing at a removed entry and publish no new
    // crystal.
    m_SelectedObject = nullptr;
    removeAllScrollableObjects();
}

void CrystalListVerticalCenterSelect::resetCrystalList() {
    std::erase_if(m_CrystalsList, [](const auto& crystal) { return !crystal->isValid(); });
    removeEntries();
    m_ScrollObjectRelativePosition = 0;
    createList();
    markItemAsSelected();
}

// The event is sent here explicitly because createList() has already selected the first entry, so
// markItemAsSelected() may see no change, and an emptied list has no entry to report.
void CrystalListVerticalCenterSelect::soldCrystal() {
    resetCrystalList();
    dispatchEventWith(kEventNewCenterSelected);
}

void CrystalListVerticalCenterSelect::cleanupInternal() {
    removeVariable(kValueCrystal);
    // The names come from the entries, so this loop has to run before the vector is cleared.
    for (const auto& entry : m_ScrollCrystalSelectors) removeVariable(kValueCrystal, entry->getDisplay()->name());
    m_ScrollCrystalSelectors.clear();
    ScrollCollectionCenterSelect::cleanupInternal();
}

// ---- An entry ----

CrystalSelectorInfo::CrystalSelectorInfo(display::DisplayObject& display, const Ref<HudElement>& parent)
    : ButtonElement(display, parent) {}

void CrystalSelectorInfo::start() {
    ButtonElement::start();
    showBackground("deselected");
    setScaleWithClick(false);
    // The handler is bound weakly, so the button's own click function does not keep the entry
    // alive.
    addClickFunction(weakly(this, &CrystalSelectorInfo::onTap));
}

// A missing background, or a clip without the label, is left as it is.
void CrystalSelectorInfo::showBackground(const std::string& label) {
    const auto background = findChild(kBackground);
    if (!background || !background->clip().hasLabel(label)) return;
    background->clip().gotoAndStop(label);
}

void CrystalSelectorInfo::selected() {
    showBackground("selected");
}

void CrystalSelectorInfo::deselected() {
    showBackground("deselected");
}

void CrystalSelectorInfo::initVariablesInternal() {
    const auto crystal = getObject<CrystalDataVO>(kValueCrystal);
    // The loot is published before the base initializes, and is null when the entry has no
    // crystal.
    addVariable(crystal ? LootManager::getCrystalForCrystalData(*crystal) : nullptr, kValueLoot);
    ButtonElement::initVariablesInternal();
}

void CrystalSelectorInfo::updateDisplayInternal() {
    ButtonElement::updateDisplayInternal();
    const auto crystal = getObject<CrystalDataVO>(kValueCrystal);
    // An entry without a crystal hides itself and keeps its old text. With a crystal but no loot
    // item for it, the name is set to an empty text.
    setVisible(crystal != nullptr);
    if (!crystal) return;
    const auto item = LootManager::getCrystalForCrystalData(*crystal);
    if (const auto name = findChild<HudText>(kName)) name->setText(item ? item->localizedName() : "");
}

void CrystalSelectorInfo::onTap() {
    if (const auto crystal = getObject<CrystalDataVO>(kValueCrystal)) {
        HudCreationManager::sellCrystalDialog(*crystal, weakly(this, &CrystalSelectorInfo::onSaleAnswered));
    }
}

// Finds the slot by the address of its crystal, not by its values: of two stored crystals with
// equal attack and defense, only the one passed in is sold. The search ends with the first match.
bool CrystalSelectorInfo::sellStoredCrystal(Tile& crystallizer, CrystalDataVO& crystal) {
    for (const auto& appointment : storedAppointments(crystallizer)) {
        if (appointment->getCrystalData() != &crystal) continue;
        // Completing the slot resets the crystal, so its worth is taken first.
        const int value = crystal.getSellValue();
        if (Player::player) Player::player->grantGameVar("currency", value, kSellSource);
        BM::completeAppointment(crystallizer, BM::kAppointmentTypeCrystalStorage, appointment->getSlot());
        return true;
    }
    Debug::log("trying to sell crystal data that isn't part of the crystallizer");
    return false;
}

void CrystalSelectorInfo::onSaleAnswered(DialogResult result) {
    // Any answer other than acceptance leaves the slot and the list untouched.
    if (result != kReturnTypeTrue) return;
    const auto crystal = getObject<CrystalDataVO>(kValueCrystal);
    const auto tile = getObject<Tile>(kValueTile);
    if (!crystal || !tile || !sellStoredCrystal(*tile, *crystal)) return;
    // Comes last because soldCrystal() cleans up this very entry and removes it from the list.
    if (const auto list = getParentByType<CrystalListVerticalCenterSelect>()) list->soldCrystal();
}

void CrystalSelectorInfo::cleanupInternal() {
    removeVariable(kValueLoot);
    ButtonElement::cleanupInternal();
}

// ---- The sale ----

SellCrystalDialog::SellCrystalDialog(CrystalDataVO& crystal, ConfirmationCallback callback)
    : ConfirmationDialog(kSymbol, kFlags, std::move(callback)), m_SelectedCrystal(&crystal) {}

// Includes the base dialog's members, so its names stay readable next to the two sale values.
void SellCrystalDialog::describe(Members<SellCrystalDialog>& m) {
    m.include<ConfirmationDialog>()
        .getter("sellValue", &SellCrystalDialog::sellValue)
        .getter("sellValueText", &SellCrystalDialog::sellValueText);
}

std::string SellCrystalDialog::sellValueText() const {
    const int worth = sellValue();
    return saleQuestionFor("sell_crystal_for_lunar", worth);
}

// Read from the crystal at each call rather than stored. The pointer needs no check, since the
// constructor takes the crystal by reference.
int SellCrystalDialog::sellValue() const {
    return m_SelectedCrystal->getSellValue();
}

void SellCrystalDialog::initButtons() {
    // The sell button runs the base dialog's accept handler, so selling is the accepting answer
    // that onSaleAnswered() waits for.
    m_SellButton = &bindButton(kSellButton, &SellCrystalDialog::onAcceptClick);
    ConfirmationDialog::initButtons();
}

void SellCrystalDialog::initVariablesInternal() {
    // Crystal and loot are both published before the base initializes, and cleanupInternal()
    // removes the same two.
    addVariable(m_SelectedCrystal, kValueCrystal);
    addVariable(LootManager::getCrystalForCrystalData(*m_SelectedCrystal), kValueLoot);
    ConfirmationDialog::initVariablesInternal();
}

void SellCrystalDialog::cleanupInternal() {
    removeVariable(kValueCrystal);
    removeVariable(kValueLoot);
    ConfirmationDialog::cleanupInternal();
}

void SellCrystalDialog::setDialogFlags() {
    m_DialogFlag = kFlags;
}

}  // namespace driftkin
