/*
 * Shows a laboratory's craft queue in a fixed row of entries and keeps it in step with the
 * building's craft appointments. updateQueueButtons is the full rebuild: it reads the appointments
 * in order, gives each shown entry a state, picks the running one and publishes loot and prices.
 * Between rebuilds a one-second timer runs updateQueueButtonsByTime, which touches the running
 * entry alone until its time is up and then rebuilds. Clicks change nothing themselves; they open
 * a confirmation whose answer goes to BuildingManager together with callbacks(), and those
 * callbacks rebuild the queue. Entries, appointments and loot tags share one index, so the three
 * lists must stay aligned.
 */
#include "game/hud/dialog/buildings/CraftItemsDialog.h"

#include "engine/objects/Tile.h"
#include "engine/tags/LootTag.h"
#include "engine/util/TextUtils.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/PayoutWords.h"
#include "game/player/Player.h"
#include "managers/buildings/BuildingAppointmentDataVO.h"
#include "managers/buildings/BuildingItemVO.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/buildings/BuildingTagVO.h"
#include "managers/buildings/LaboratoryItemDataVO.h"
#include "managers/data/LocalizationManager.h"
#include "managers/loot/LootManager.h"
#include "managers/network/TimeManager.h"
#include "managers/tutorial/TutorialManager.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/TextField.h"

namespace driftkin {
namespace {

using BM = BuildingManager;

constexpr char kQueueTime[] = "queueTime";
constexpr char kItemName[] = "itemName";
constexpr char kQueueCancel[] = "queueCancel";
constexpr char kQueueFinishNow[] = "queueFinishNow";
constexpr char kQueueTimerCover[] = "queueTimerCover";
constexpr char kQueueCost[] = "queueCost";
constexpr int kTimeUnits = 2;

}  // namespace

CraftItemsDialog::CraftItemsDialog(Tile& tile) : Dialog(kSymbol, kFlags), m_ParentLaboratory(tile) {}

// The same bundle goes into the confirmations opened here and into those opened by the item
// buttons, so a craft, a cancel or a speed-up reaches the queue whichever widget asked for it.
LaboratoryCallbacks CraftItemsDialog::callbacks() {
    return {.onCraftStarted = weakly(this, &CraftItemsDialog::onCraftStarted),
            .onSpeedUpCraftingItem = weakly(this, &CraftItemsDialog::onSpeedUpCraftingItem),
            .onCancelCraftingItem = weakly(this, &CraftItemsDialog::onCancelCraftingItem),
            .updateDisplay = weakly(this, &CraftItemsDialog::updateDisplay)};
}

// Gives null for an index out of range and also for an entry that start() did not find in the art,
// so callers test the result before drawing.
Ref<HudElement> CraftItemsDialog::queueItem(int index) const {
    return index >= 0 && index < std::ssize(m_AllQueueItems) ? m_AllQueueItems[index] : nullptr;
}

void CraftItemsDialog::initVariablesInternal() {
    addVariable(m_ParentLaboratory, kValueTile);
    const auto tag = m_ParentLaboratory->getBuildingTag();
    // Kept as a member so that cleanupInternal removes exactly the "item0", "item1" and further
    // names added here, without asking the building again. Without a tag the count is 0 and the
    // loop below does not touch the tag.
    m_ItemCount = tag ? static_cast<int>(tag->items.size()) : 0;
    for (int i = 0; i < m_ItemCount; ++i) addVariable(tag->items[i], kValueBuildingItem, "item" + std::to_string(i));
    // Every entry's pictures and names read its loot; an entry without a craft shows none.
    for (int i = 0; i < kQueueEntries; ++i) addVariable(nullptr, kValueLoot, "queue" + std::to_string(i));
    // The base runs last, when the tile, item and loot variables are already in place.
    Dialog::initVariablesInternal();
}

void CraftItemsDialog::start() {
    Dialog::start();
    // A second start would otherwise append four more entries and break the match between index
    // and entry name.
    m_AllQueueItems.clear();
    for (int i = 0; i < kQueueEntries; ++i) {
        const auto entry = findChild<HudElement>("queue" + std::to_string(i));
        // A missing entry is stored as null rather than skipped: if "queue1" were left out,
        // "queue2" would move to index 1 and show another appointment.
        m_AllQueueItems.push_back(entry);
        if (!entry) continue;
        if (const auto cancel = entry->findChild<ButtonElement>(kQueueCancel)) {
            // The index is bound into the handler, so a click on "queue2" calls onQueueCancel(2).
            cancel->addClickFunction(weakly(this, &CraftItemsDialog::onQueueCancel, i));
        }
        if (const auto finish = entry->findChild<ButtonElement>(kQueueFinishNow)) {
            finish->addClickFunction(weakly(this, &CraftItemsDialog::onQueueFinishNow, i));
        }
    }
    // The laboratory returns one appointment per slot it has, idle ones included. With 2
    // appointments, entries 2 and 3 are locked; with 4 or more the loop does nothing. Later
    // rebuilds draw just the entries that have an appointment, so the locked look set here stays.
    const int capacity = static_cast<int>(BM::getLaboratoryCraftAppointmentsInOrder(*m_ParentLaboratory).size());
    for (int i = capacity; i < kQueueEntries; ++i) drawEntry(i, Entry::kLocked);
    m_InfoButton = getChildElementByDisplayType<ButtonElement>("InfoDialogButtonMC");
    if (m_InfoButton) m_InfoButton->addClickFunction(weakly(this, &CraftItemsDialog::onInfoClick));
    updateQueueButtons();
    if (m_CurrentQueueItem) {
        // Writes the remaining time straight away; otherwise the running entry would show no fresh
        // time until the first tick.
        updateQueueButtonsByTime();
        listenToTimer(true);
    }
}

// ---- Drawing the queue ----

void CraftItemsDialog::recolourShadow(HudText& text) {
    auto filters = text.textField().filters();
    bool found = false;
    for (auto& filter : filters) {
        if (auto* shadow = std::get_if<display::DropShadowFilter>(&filter)) {
            shadow->color = kNeedUpgradedLabTextColor;
            found = true;
        }
    }
    // Text without a shadow gets a new one, so the locked colour shows either way. The list is a
    // local copy, and nothing changes on screen until it is set back below.
    if (!found) filters.push_back(display::DropShadowFilter{.distance = 2, .color = kNeedUpgradedLabTextColor});
    text.textField().setFilters(filters);
}

// The time and its cover count as controls here, so an entry without a pending craft loses them
// together with its two buttons.
void CraftItemsDialog::setControlsVisible(HudElement& entry, bool visible) {
    for (const char* name : {kQueueCancel, kQueueFinishNow, kQueueTime, kQueueTimerCover}) {
        entry.showDisplayChild(name, visible);
    }
}

// Sets the look for one state and does not remember it. Name and time are looked up on each call
// and may be missing from the art, in which case the rest of the entry is still drawn.
void CraftItemsDialog::drawEntry(int index, Entry state) {
    const auto entry = queueItem(index);
    if (!entry) return;
    const auto name = entry->findChild<HudText>(kItemName);
    const auto time = entry->findChild<HudText>(kQueueTime);
    switch (state) {
        case Entry::kFinished:
            // A finished item stays in its place until a battle takes it; without a word, its picture alone would
            // look like an item still to be made.
            setControlsVisible(*entry, false);
            if (name) name->setText(LocalizationManager::msg("laboratory_slot_ready"));
            break;
        case Entry::kWaiting:
        case Entry::kRunning:
            setControlsVisible(*entry, true);
            if (name) name->setText(LocalizationManager::msg("Finish Now"));
            // A running entry gets no time text here, because updateQueueButtonsByTime writes its
            // countdown.
            if (time && state == Entry::kWaiting) time->setText(LocalizationManager::msg("laboratory_slot_queued"));
            break;
        case Entry::kIdle:
            setControlsVisible(*entry, false);
            if (name) name->setText(LocalizationManager::msg("laboratory_slot_available"));
            break;
        case Entry::kLocked:
            setControlsVisible(*entry, false);
            // Must follow the call above, which hides the cover along with the other controls.
            entry->showDisplayChild(kQueueTimerCover, true);
            if (name) {
                // Indices start at 0 and levels shown to the player at 1, so the entry at index 2
                // asks for level 3.
                name->setText(LocalizationManager::msg("level_require_for_slot", ValueList{std::to_string(index + 1)}));
                recolourShadow(*name);
            }
            break;
    }
}

void CraftItemsDialog::publishCost(int index) {
    const auto entry = queueItem(index);
    // A locked entry has no appointment behind it and therefore no price.
    if (!entry || index >= std::ssize(m_AllQueueAppointments)) return;
    const int price = BM::getStargemCostForSpeedUpAppointment(*m_ParentLaboratory, BM::kAppointmentTypeCraftItem,
                                                              m_AllQueueAppointments[index]->getSlot());
    // The shown price never falls below 1: a price of 0 becomes 1, while 7 stays 7.
    const int cost = std::max(price, 1);
    addVariable(cost, kValueCost, entry->getDisplay()->name());
    // The price is a plain number, which no binding can show, so the entry's price text is written here.
    if (const auto text = entry->findChild<HudText>(kQueueCost)) {
        text->setText(std::to_string(cost));
        // The text keeps its valid format when the player can pay; a cost of 5 with 4 in hand
        // switches it. With no player loaded it counts as affordable.
        text->setValidFormat(!Player::player || cost <= Player::player->getCurrency2());
    }
}

void CraftItemsDialog::updateQueueButtons() {
    // Cleared first, because the loop below takes an empty m_CurrentQueueItem to mean that no
    // running craft has been found yet.
    m_CurrentQueueItem = nullptr;
    m_AllQueueAppointments = BM::getLaboratoryCraftAppointmentsInOrder(*m_ParentLaboratory);
    // Refilled with nulls to its full length, so that any entry index is valid and an entry whose
    // craft has gone loses its old picture.
    m_AllQueueLootTags.assign(kQueueEntries, nullptr);
    // One reading of the clock serves the whole pass, so all entries are judged at the same
    // moment.
    const double now = TimeManager::getServerTime();
    const int shown = std::min<int>(kQueueEntries, static_cast<int>(m_AllQueueAppointments.size()));
    for (int i = 0; i < shown; ++i) {
        const auto& appointment = m_AllQueueAppointments[i];
        Entry state = Entry::kIdle;
        if (appointment->isScheduled()) {
            state = appointment->isFinished(now) ? Entry::kFinished : Entry::kWaiting;
        }
        // Crafts run one after another, so the first unfinished one is running and those behind it
        // are queued. Finished, scheduled, scheduled, idle is drawn as finished, running, waiting,
        // idle.
        if (state == Entry::kWaiting && !m_CurrentQueueItem) {
            state = Entry::kRunning;
            m_CurrentQueueItem = queueItem(i);
        }
        drawEntry(i, state);
        if (const auto entry = queueItem(i)) {
            publishCost(i);
            entry->updateDisplay();
        }
        const auto item = appointment->getLaboratoryItemData();
        // An idle slot may still carry item data, so the schedule is tested as well. A finished
        // craft is still scheduled and keeps its picture.
        if (appointment->isScheduled() && item && item->isValid()) {
            m_AllQueueLootTags[i] = LootManager::getTagById(item->getLootId());
        }
    }
    // Covers all entries, not just the shown ones, so nulls replace loot published by an earlier
    // pass.
    for (int i = 0; i < kQueueEntries; ++i) addVariable(m_AllQueueLootTags[i], kValueLoot, "queue" + std::to_string(i));
    updateDisplay();
}

int CraftItemsDialog::currentIndex() const {
    for (int i = 0; i < std::ssize(m_AllQueueItems); ++i) {
        // The null test matters: without it, an entry missing from the art would match an empty
        // m_CurrentQueueItem and pass for the running one.
        if (m_CurrentQueueItem && m_AllQueueItems[i] == m_CurrentQueueItem) return i;
    }
    return -1;
}

// Runs on each tick while the timer is on, and directly when a fresh time is wanted. While time
// remains it refreshes one entry; at 0 or below it hands over to the next craft.
void CraftItemsDialog::updateQueueButtonsByTime() {
    const int index = currentIndex();
    if (index < 0 || index >= std::ssize(m_AllQueueAppointments)) return;
    const double remaining = m_AllQueueAppointments[index]->getTimeRemaining(TimeManager::getServerTime());
    if (remaining > 0) {
        if (const auto time = m_CurrentQueueItem->findChild<HudText>(kQueueTime)) {
            const std::string text = TimeManager::secsToString(remaining, kTimeUnits);
            // The format is chosen from the new text, so it has to be settled before that text is
            // written.
            TextUtils::selectWhichTextFormatForTextField(text, time->textField());
            time->setText(text);
        }
        // The price is asked for again together with the time, so the two shown values belong to
        // the same tick.
        publishCost(index);
        m_CurrentQueueItem->updateDisplay();
        return;
    }
    setControlsVisible(*m_CurrentQueueItem, false);
    listenToTimer(false);
    // Has to come before the rebuild, which replaces m_CurrentQueueItem and with it the name used
    // here.
    removeVariable(kValueCost, m_CurrentQueueItem->getDisplay()->name());
    updateQueueButtons();
    // The rebuild may have made the next queued craft the running one; with none left the timer
    // stays off.
    if (m_CurrentQueueItem) listenToTimer(true);
}

void CraftItemsDialog::listenToTimer(bool listen) {
    // Repeated calls with the same value do nothing, so callers may ask freely without registering
    // the handler twice.
    if (listen == m_ListeningToTimer) return;
    m_ListeningToTimer = listen;
    if (listen) {
        TimeManager::secondTimer().addEventListener(TimeManager::kEventTimer, this,
                                                    &CraftItemsDialog::updateQueueButtonsByTime);
    } else {
        TimeManager::secondTimer().removeEventListener(TimeManager::kEventTimer, this,
                                                       &CraftItemsDialog::updateQueueButtonsByTime);
    }
}

// ---- The rules' answers ----

void CraftItemsDialog::onCraftStarted(int, int, int spedUp) {
    // The rebuild comes first because it decides whether there is a running entry to test below.
    updateQueueButtons();
    if (spedUp == kReturnTypeTrue && m_CurrentQueueItem) {
        updateQueueButtonsByTime();
        listenToTimer(true);
    }
}

void CraftItemsDialog::onCancelCraftingItem(int) {
    // The timer is stopped before the queue changes and started again only if a craft is still
    // running, so cancelling the last one leaves it off.
    listenToTimer(false);
    updateQueueButtons();
    if (m_CurrentQueueItem) listenToTimer(true);
}

void CraftItemsDialog::onSpeedUpCraftingItem(int) {
    listenToTimer(false);
    updateQueueButtons();
    if (m_CurrentQueueItem) listenToTimer(true);
}

// ---- Clicks ----

void CraftItemsDialog::onQueueFinishNow(int index) {
    if (index >= std::ssize(m_AllQueueAppointments) || index >= kQueueEntries) return;
    const auto appointment = m_AllQueueAppointments[index];
    // An idle slot has nothing to speed up, so a click there ends without a dialog.
    if (!appointment->isScheduled()) return;
    const int price = BM::getStargemCostForSpeedUpAppointment(*m_ParentLaboratory, BM::kAppointmentTypeCraftItem,
                                                              appointment->getSlot());
    // The lambda holds the tile and the appointment picked at the click, not the index, so a queue
    // rebuilt while the dialog is open does not change which craft the answer applies to.
    HudCreationManager::confirmationDialogSpeedUpCraftItem(
        [tile = m_ParentLaboratory, appointment, dialog = callbacks()](DialogResult result) {
            BM::speedUpCraftItemCallBack(result, *tile, *appointment, dialog);
        },
        {.title = LocalizationManager::msg("laboratory_finish_now"),
         .info =
             LocalizationManager::msgForCount("laboratory_finish_now_info", price, ValueList{std::to_string(price)}),
         .tile = m_ParentLaboratory,
         .tag = m_AllQueueLootTags[index],
         .appointment = appointment});
}

void CraftItemsDialog::onQueueCancel(int index) {
    if (index >= std::ssize(m_AllQueueAppointments) || index >= kQueueEntries) return;
    const auto appointment = m_AllQueueAppointments[index];
    if (!appointment->isScheduled()) return;
    // Here the index travels along with the appointment, since the cancel rules take both. The
    // refund named in the text is worked out at the click, from this appointment.
    HudCreationManager::confirmationDialogCancelItem(
        [tile = m_ParentLaboratory, appointment, dialog = callbacks(), index](DialogResult result) {
            BM::cancelItemCraftingCallBack(result, *tile, *appointment, dialog, index);
        },
        {.title = LocalizationManager::msg("laboratory_craft_cancel"),
         .info = withLostBeyondTheCaps(LocalizationManager::msg("laboratory_craft_cancel_info"),
                                       BM::craftRefund(*m_ParentLaboratory, *appointment)),
         .tile = m_ParentLaboratory,
         .tag = m_AllQueueLootTags[index],
         .appointment = appointment,
         .index = index});
}

void CraftItemsDialog::onInfoClick() {
    if (const auto tag = TutorialManager::getTutorialDialog(kTutorialDialog)) HudCreationManager::tutorialDialog(*tag);
}

void CraftItemsDialog::cleanupInternal() {
    // The timer goes first, so no tick can arrive while the entries are being taken down.
    listenToTimer(false);
    removeVariable(kValueTile);
    for (int i = 0; i < m_ItemCount; ++i) removeVariable(kValueBuildingItem, "item" + std::to_string(i));
    for (int i = 0; i < kQueueEntries; ++i) {
        const std::string name = "queue" + std::to_string(i);
        removeVariable(kValueLoot, name);
        removeVariable(kValueCost, name);
        // The entries are still needed to reach their buttons, which is why m_AllQueueItems is
        // cleared after this loop.
        if (const auto entry = queueItem(i)) {
            for (const char* button : {kQueueCancel, kQueueFinishNow}) {
                if (const auto control = entry->findChild<ButtonElement>(button)) control->removeClickFunction();
            }
        }
    }
    if (m_InfoButton) m_InfoButton->removeClickFunction();
    m_AllQueueItems.clear();
    m_CurrentQueueItem = nullptr;
    Dialog::cleanupInternal();
}

}  // namespace driftkin
