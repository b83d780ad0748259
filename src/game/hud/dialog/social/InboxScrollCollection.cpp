/*
 * Fills the inbox list for one state at a time: battle rows from a log, or gift rows. Switching to
 * a battle state clears the list, opens a loading id and asks for data; the answer starts a
 * builder that adds rows over several frames while the list is hidden. Gifts are added in one go
 * from the fetched list. Answers can arrive after the player has moved on, so they are checked
 * against the current state.
 */
#include "game/hud/dialog/social/InboxScrollCollection.h"

#include "game/hud/HudManager.h"
#include "game/hud/common/BattleAttackRecord.h"
#include "game/player/Player.h"
#include "managers/raids/BattleLogRecordVO.h"
#include "managers/raids/PvpManager.h"
#include "managers/social/GiftManager.h"
#include "managers/social/GiftVO.h"
#include "platform/display/MovieClip.h"

namespace driftkin {

InboxScrollCollection::InboxScrollCollection(display::DisplayObject& display, const Ref<HudElement>& parent)
    : ScrollCollection(display, parent, kDirectionY) {}

// Read once, by initCompletedInternal(); after that, onSwitchInboxState() is what changes the
// list.
void InboxScrollCollection::switchInboxState(int state) {
    if (state != kNoState) m_StartingState = state;
}

void InboxScrollCollection::initCompletedInternal() {
    ScrollCollection::initCompletedInternal();
    // If the list opens on gifts, this first pass has none fetched yet, and onGiftsFetched() adds
    // the rows later.
    onSwitchInboxState(m_StartingState);
    GiftManager::getGiftsToClaim(completion(this, &InboxScrollCollection::onGiftsFetched));
}

void InboxScrollCollection::onGiftsFetched(const std::vector<Ref<GiftVO>>& gifts) {
    m_GiftsToGive = gifts;
    if (!isCleanedUp() && m_InboxState == kStateGifts) showGifts();
}

void InboxScrollCollection::onSwitchInboxState(int state) {
    if (state == m_InboxState) return;
    // A state left while it was loading must not leave its cover up.
    endLoading();
    // Stops the builder of the state being left, which would otherwise go on adding rows from the
    // log of the new one.
    m_Building = false;
    removeEventListener(Event::ENTER_FRAME, this, &InboxScrollCollection::buildRowsStep);
    m_InboxState = state;
    clearItems();
    // A build cut short leaves the list hidden, and the gift state never shows it again itself.
    setVisible(true);
    if (state == kStateDefense) {
        m_OpenLoading = kLoadDefense;
        HudManager::startLoading(m_OpenLoading);
        // An empty log needs no player info, but still goes through the builder, which ends the
        // loading opened above.
        if (PvpManager::s_BattleLog.empty()) return onDefenseInfoLoaded();
        PvpManager::loadReplayPlayerInfo(PvpManager::s_BattleLog,
                                         completion(this, &InboxScrollCollection::onDefenseInfoLoaded));
    } else if (state == kStateOffense) {
        m_OpenLoading = kLoadOffense;
        HudManager::startLoading(m_OpenLoading);
        Player::player->getOffensiveRecords(completion(this, &InboxScrollCollection::onOffenseRecords));
    } else if (state == kStateGifts) {
        showGifts();
    }
}

void InboxScrollCollection::onDefenseInfoLoaded() {
    if (isCleanedUp() || m_InboxState != kStateDefense) return;
    startRowBuilder();
}

void InboxScrollCollection::onOffenseRecords(const std::vector<Ref<BattleLogRecordVO>>& records) {
    if (isCleanedUp()) return;
    m_LoadedOffenseRecords = records;
    if (m_InboxState == kStateOffense) startRowBuilder();
}

const std::vector<Ref<BattleLogRecordVO>>& InboxScrollCollection::currentLog() const {
    return m_InboxState == kStateDefense ? PvpManager::s_BattleLog : m_LoadedOffenseRecords;
}

void InboxScrollCollection::startRowBuilder() {
    setVisible(false);
    m_LoadingCount = 0;
    m_LoadingPosition = 0;
    m_RowOffset = 0;
    m_Building = true;
    addEventListener(Event::ENTER_FRAME, this, &InboxScrollCollection::buildRowsStep);
}

// Raids and revenges get a row each, below the rows before them.
void InboxScrollCollection::buildRowsStep() {
    if (!m_Building) return;
    // Fetched anew on each step, since currentLog() returns a reference to the log of the current
    // state.
    const auto& log = currentLog();
    const int entries = std::min(static_cast<int>(log.size()), kMostEntries);
    while (m_LoadingCount < entries) {
        const Ref<BattleLogRecordVO>& entry = log[static_cast<std::size_t>(m_LoadingCount)];
        const int type = entry ? entry->m_Type : 0;
        if (type == PvpManager::kBattleTypePvp || type == PvpManager::kBattleTypeRevenge) {
            m_RowOffset +=
                addItem(BattleAttackRecord::kSymbol, m_RowOffset, entry, BattleAttackRecord::kValueAttackRecord)
                    ->height() +
                kRowGap;
            ++m_LoadingPosition;
        }
        ++m_LoadingCount;
        // Skipped entries count too. A log of 7 takes three steps (3, 3, 1); a log of 6 also takes
        // three, because the second returns here and the third finishes.
        if (m_LoadingCount % kEntriesPerFrame == 0) return;
    }
    // A log of 0, 1 or 2 entries finishes one frame later: the count is raised to 3, so the next
    // step passes both the loop and this check.
    if (m_LoadingCount < kEntriesPerFrame) {
        m_LoadingCount = kEntriesPerFrame;
        return;
    }
    // The event goes last, so its listeners find the list visible, the loading closed and
    // shownRows() final.
    setVisible(true);
    m_Building = false;
    removeEventListener(Event::ENTER_FRAME, this, &InboxScrollCollection::buildRowsStep);
    endLoading();
    getDisplay()->dispatchEvent(Event(kEventRowsShown));
}

void InboxScrollCollection::showGifts() {
    if (isCleanedUp() || m_InboxState != kStateGifts) return;
    // The offset starts at 0 and nothing is cleared here, so the list must be empty on entry. Rows
    // 80 high would stand at 0, 86 and 172.
    double offset = 0;
    const std::size_t count = std::min(m_GiftsToGive.size(), static_cast<std::size_t>(kMostEntries));
    for (std::size_t i = 0; i < count; ++i) {
        offset += addItem(kGiftRow, offset, m_GiftsToGive[i], kValueGift)->height() + kRowGap;
    }
}

void InboxScrollCollection::endLoading() {
    if (m_OpenLoading.empty()) return;
    // The id is emptied before the call, so each opened loading is closed once even if
    // endLoading() runs again.
    HudManager::doneLoading(std::exchange(m_OpenLoading, {}));
}

void InboxScrollCollection::cleanupInternal() {
    removeEventListener(Event::ENTER_FRAME, this, &InboxScrollCollection::buildRowsStep);
    m_Building = false;
    endLoading();
    ScrollCollection::cleanupInternal();
}

}  // namespace driftkin
