/*
 * Runs the screen where crystals are moved in and out of a talisman. The talisman at the centre of
 * a scroll list decides everything else shown: each change of centre goes through showTalisman(),
 * which republishes it, redraws the texts and hands one slot to each visible crystal button. The
 * buttons report back through events on the native stage. A starting event opens a picking phase,
 * marked by a non-null m_TargetButton, in which the list is disabled and a dimming backdrop lies
 * over the dialog until endPicking(). What initVariablesInternal() publishes and listens to,
 * cleanupInternal() takes back.
 */
#include "game/hud/dialog/talismans/TalismanModifyDialog.h"

#include "engine/events/CustomEvent.h"
#include "game/Globals.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/common/HudText.h"
#include "game/hud/talismans/TalismanCrystalButton.h"
#include "game/hud/talismans/TalismanScrollCollection.h"
#include "game/tracked/TalismanCrystalDataVO.h"
#include "game/tracked/TalismanDataVO.h"
#include "managers/talismans/TalismanManager.h"
#include "managers/tutorial/TutorialManager.h"
#include "platform/display/Stage.h"

namespace driftkin {
namespace {

constexpr char kTalismanList[] = "selectorRight";
constexpr char kPicture[] = "selectedTalisman";
constexpr char kFilterButton[] = "TalismanFilterButtonMC";
constexpr char kInfoButton[] = "InfoDialogButtonMC";
// Slot names and divider names belong together by index, and both tables need kSlotCount entries
// because the loops below run to that count.
constexpr const char* kSlotNames[] = {"crystal0", "crystal1", "crystal2"};
constexpr const char* kDividerNames[] = {"divider0", "divider1", "divider2"};
constexpr const char* kDetailTexts[] = {
    "centerSelectItem$describeTalismanName",          "centerSelectItem$describeFirstSlot",
    "centerSelectItem$describeFirstSlotDescription",  "centerSelectItem$describeSecondSlot",
    "centerSelectItem$describeSecondSlotDescription", "centerSelectItem$describeThirdSlot",
    "centerSelectItem$describeThirdSlotDescription"};

}  // namespace

TalismanModifyDialog::TalismanModifyDialog(const Ref<TalismanDataVO>& targetTalisman)
    : Dialog(kSymbol, kFlags), m_TargetTalisman(targetTalisman) {}

void TalismanModifyDialog::start() {
    Dialog::start();
    // Both buttons are optional in the art, so they are bound only when found.
    if (findChild<ButtonElement>(kFilterButton)) bindButton(kFilterButton, &TalismanModifyDialog::onFilter);
    if (findChild<ButtonElement>(kInfoButton)) bindButton(kInfoButton, &TalismanModifyDialog::onInfo);
}

void TalismanModifyDialog::initVariablesInternal() {
    m_TalismanCollection = &child<TalismanScrollCollection>(kTalismanList);
    m_SelectedTalisman = findChild(kPicture);
    // The crystal buttons are fetched as references and so must exist, while a divider may be
    // missing. Its null is still stored, so that index i means the same slot in both vectors.
    for (int i = 0; i < kSlotCount; ++i) {
        m_CrystalButtons.push_back(&child<TalismanCrystalButton>(kSlotNames[i]));
        m_Dividers.push_back(findChild(kDividerNames[i]));
    }
    addVariable(TalismanManager::getTalismans(), kValueCenterSelectList, kTalismanList);
    addVariable(TalismanScrollCollection::kTalismanListTypeCrystals, kValueTalismanListType, kTalismanList);
    // No talisman is centred yet, so the item and the crystals start out as nothing and the slot
    // parts stay hidden until showTalisman() fills them.
    addVariable(nullptr, kValueCenterSelectItem);
    m_TalismanCollection->setProtrutionType(ScrollCollectionCenterSelect::kProtrudeLeftLinear);
    m_TalismanCollection->setCenterPointPercentage(kListCenter);
    for (int i = 0; i < kSlotCount; ++i) {
        addVariable(nullptr, kValueCrystal, kSlotNames[i]);
        m_CrystalButtons[i]->setVisible(false);
        if (m_Dividers[i]) m_Dividers[i]->setVisible(false);
    }
    const auto stage = Globals::nativeStage;
    // The buttons' events arrive by way of the stage, so the handlers must check for themselves
    // that an event concerns this dialog.
    stage->addEventListener(TalismanCrystalButton::kStartingCrystalSelection, this,
                            &TalismanModifyDialog::onStartingSelection);
    stage->addEventListener(TalismanCrystalButton::kEndingCrystalSelection, this,
                            &TalismanModifyDialog::onEndingSelection);
    stage->addEventListener(TalismanCrystalButton::kRemoveCrystal, this, &TalismanModifyDialog::onRemoveCrystal);
    addVariable(this, kValueInfo);
    m_TalismanCollection->addEventListener(ScrollCollectionCenterSelect::kEventNewCenterSelected, this,
                                           &TalismanModifyDialog::onNewTalisman);
    Dialog::initVariablesInternal();
}

void TalismanModifyDialog::initCompletedInternal() {
    Dialog::initCompletedInternal();
    // Scrolling waits until initialisation is complete, when the list has been found and given its
    // talismans. Without a target the list stays where it is.
    if (m_TargetTalisman) m_TalismanCollection->ScrollToTalisman(*m_TargetTalisman);
}

// ---- The centred talisman ----

Ref<TalismanDataVO> TalismanModifyDialog::centredTalisman() const {
    // Null before initVariablesInternal() has found the list, as well as when the list has nothing
    // centred.
    return m_TalismanCollection ? m_TalismanCollection->centredTalisman() : nullptr;
}

Ref<TalismanCrystalButton> TalismanModifyDialog::slotButton(int index) const {
    // at() throws std::out_of_range for an index outside 0 to 2, and for any index before the
    // buttons have been collected.
    return m_CrystalButtons.at(index);
}

void TalismanModifyDialog::onNewTalisman() {
    showTalisman(centredTalisman());
}

void TalismanModifyDialog::showTalisman(const Ref<TalismanDataVO>& talisman) {
    // Published before redrawDetails(), because the detail texts are named after this variable and
    // would otherwise be redrawn from the previous talisman.
    addVariable(talisman, kValueCenterSelectItem);
    redrawDetails();
    // A talisman with two slots shows buttons 0 and 1 and hides button 2. With more than
    // kSlotCount slots only the first three are shown, and null shows none.
    const int slots = talisman ? std::min<int>(talisman->m_CrystalSlots.size(), kSlotCount) : 0;
    for (int i = 0; i < kSlotCount; ++i) {
        const bool shown = i < slots;
        m_CrystalButtons[i]->setVisible(shown);
        if (m_Dividers[i]) m_Dividers[i]->setVisible(shown);
        // Hidden slots are given an empty value, so that a button does not hold on to a crystal
        // slot of the talisman shown before.
        addVariable(shown ? Value(talisman->m_CrystalSlots[i]) : Value(), kValueCrystal, kSlotNames[i]);
        m_CrystalButtons[i]->updateDisplay();
    }
    if (m_SelectedTalisman) m_SelectedTalisman->updateDisplay();
}

void TalismanModifyDialog::redrawDetails() {
    // Asks the list rather than taking a parameter. This agrees with showTalisman() because its
    // callers pass centredTalisman().
    const bool empty = !centredTalisman();
    for (const char* text : kDetailTexts) {
        const auto field = findChild<HudText>(text);
        if (!field) continue;
        // A text bound to nothing would keep what it showed last.
        if (empty) field->setText("");
        field->updateDisplay();
    }
}

// ---- Picking a crystal ----

void TalismanModifyDialog::onStartingSelection(CustomEvent& event) {
    const auto button = refCast<TalismanCrystalButton>(event.button);
    // Another dialog's crystal button can raise the same event on the stage, so only a button
    // inside this dialog starts a pick here.
    if (!button || button->getParentByType<TalismanModifyDialog>() != this) return;
    m_TalismanCollection->disable();
    m_TargetButton = button;
    // Made on the first pick and reused afterwards. The stage size is divided by the global scale
    // because the rectangle is drawn in the dialog's own units.
    if (!m_ButtonBackdrop) {
        const double scale = Globals::s_GlobalScale;
        m_ButtonBackdrop = make<display::Sprite>();
        m_ButtonBackdrop->graphics().beginFill(0x000000, kDimmingAlpha);
        m_ButtonBackdrop->graphics().drawRect(0, 0, Globals::nativeStage->stageWidth() / scale,
                                              Globals::nativeStage->stageHeight() / scale);
    }
    const auto container = getDisplayAsContainer();
    // Cancels the dialog's offset so that the backdrop starts at the stage's corner: at x 200 and
    // a global scale of 2 it is placed at -100.
    m_ButtonBackdrop->setPosition(-m_Display->x() / Globals::s_GlobalScale, -m_Display->y() / Globals::s_GlobalScale);
    container->addChild(m_ButtonBackdrop);
    m_ButtonBackdrop->addEventListener(display::MouseEvent::kMouseDown, this, &TalismanModifyDialog::onBackdropPress);
    const auto display = button->getDisplay();
    // Adding the button's display after the backdrop puts it in front, so it stays bright and can
    // be pressed. This is done only for a direct child of the container, since a nested one would
    // be torn out of its parent.
    if (display->parent().get() == container.get()) container->addChild(display);
}

void TalismanModifyDialog::onEndingSelection() {
    // Without a target no pick of this dialog is open, and the event belongs to someone else or
    // comes from endPicking() itself.
    if (m_TargetButton) endPicking(false);
}

void TalismanModifyDialog::onBackdropPress() {
    if (m_TargetButton) endPicking(true);
}

void TalismanModifyDialog::onAndroidBackButton() {
    // The first press of the back button only leaves the pick; the dialog handles the button
    // itself when no pick is open.
    if (m_TargetButton) return endPicking(false);
    Dialog::onAndroidBackButton();
}

// Requires a non-null m_TargetButton, which the callers check. Only a press on the backdrop also
// resets the button.
void TalismanModifyDialog::endPicking(bool pressedOutside) {
    m_TalismanCollection->enable();
    m_TalismanCollection->updateSelectedElement();
    if (m_ButtonBackdrop) {
        m_ButtonBackdrop->removeEventListener(display::MouseEvent::kMouseDown, this,
                                              &TalismanModifyDialog::onBackdropPress);
        m_ButtonBackdrop->removeFromParent();
    }
    // Cleared before stopCrystalSelection() is called, so an ending event raised during that call
    // finds no target and does not come in here a second time.
    const auto button = std::exchange(m_TargetButton, nullptr);
    button->stopCrystalSelection();
    if (pressedOutside) button->resetButton();
}

void TalismanModifyDialog::onRemoveCrystal(CustomEvent& event) {
    const auto button = refCast<TalismanCrystalButton>(event.button);
    const auto talisman = centredTalisman();
    if (!button || !talisman) return;
    const auto slot = button->slot();
    // The slot must be one of the centred talisman's own. This also turns away events from crystal
    // buttons that lie outside this dialog and show another talisman.
    if (!slot || std::ranges::count(talisman->m_CrystalSlots, slot) == 0) return;
    slot->resetCrystalData();
    button->updateDisplay();
    m_TalismanCollection->updateSelectedElement();
}

// ---- Filter and info ----

void TalismanModifyDialog::onFilter() {
    HudCreationManager::filterPetListDialog(weakly(this, &TalismanModifyDialog::onFilterChosen), 0, m_RarityFilter,
                                            false);
}

void TalismanModifyDialog::onFilterChosen(std::uint32_t, std::uint32_t rarity) {
    // Remembered so that the next opening of the filter dialog is given the current choice. The
    // first argument is not used, as talismans are filtered by rarity alone.
    m_RarityFilter = rarity;
    m_TalismanCollection->setFilters(rarity);
    m_TalismanCollection->resetList();
    // The reset list may have another talisman at its centre, or none, so the details are
    // refreshed here without waiting for a centre event.
    showTalisman(centredTalisman());
}

void TalismanModifyDialog::onInfo() {
    if (const auto tag = TutorialManager::getTutorialDialog(TutorialManager::kDialogTalismanModify))
        HudCreationManager::tutorialDialog(*tag);
}

void TalismanModifyDialog::cleanupInternal() {
    removeVariable(kValueCenterSelectList, kTalismanList);
    removeVariable(kValueTalismanListType, kTalismanList);
    removeVariable(kValueInfo);
    removeVariable(kValueCenterSelectItem);
    for (const char* name : kSlotNames) removeVariable(kValueCrystal, name);
    const auto stage = Globals::nativeStage;
    stage->removeEventListener(TalismanCrystalButton::kStartingCrystalSelection, this,
                               &TalismanModifyDialog::onStartingSelection);
    stage->removeEventListener(TalismanCrystalButton::kEndingCrystalSelection, this,
                               &TalismanModifyDialog::onEndingSelection);
    stage->removeEventListener(TalismanCrystalButton::kRemoveCrystal, this, &TalismanModifyDialog::onRemoveCrystal);
    // The list is still null if cleanup comes before initVariablesInternal().
    if (m_TalismanCollection)
        m_TalismanCollection->removeEventListener(ScrollCollectionCenterSelect::kEventNewCenterSelected, this,
                                                  &TalismanModifyDialog::onNewTalisman);
    // The dialog can go away in the middle of a pick, with the backdrop still attached and
    // listening.
    if (m_ButtonBackdrop) {
        m_ButtonBackdrop->removeEventListener(display::MouseEvent::kMouseDown, this,
                                              &TalismanModifyDialog::onBackdropPress);
        m_ButtonBackdrop->removeFromParent();
    }
    Dialog::cleanupInternal();
}

}  // namespace driftkin
