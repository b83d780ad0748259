/*
 * Fills the tournament window's list with tappable entries, either tournament events or ladders of
 * trials, and keeps track of the chosen one. setEvents rebuilds the rows and gives each entry a
 * click handler bound to its index; a tap, selectDefault or selectTournamentEvent then leads to
 * chooseEvent or chooseLadder, which move the highlight and tell the current dialog. An entry
 * stores the id of its event and asks the manager for the event when needed, while a ladder
 * travels as a value of its row. A rebuild forgets the selection, so selectDefault has an effect
 * only after setEvents has made entries.
 */
#include "game/hud/dialog/arena/TournamentEventLists.h"

#include "game/hud/common/HudText.h"
#include "game/hud/dialog/arena/TournamentDialog.h"
#include "managers/arena/ChallengeManager.h"
#include "managers/arena/MPTournamentManager.h"
#include "managers/arena/TournamentEvent.h"
#include "managers/arena/TournamentPool.h"
#include "managers/arena/TournamentTag.h"
#include "managers/beasts/MonsterRarityManager.h"
#include "managers/beasts/MonsterRarityTagVO.h"
#include "managers/data/LocalizationManager.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/MovieClip.h"

namespace driftkin {
namespace {

constexpr char kNameText[] = "eventName";
constexpr char kTypeText[] = "type";
constexpr char kBackground[] = "buttonBg";
constexpr char kSelected[] = "selected";
constexpr char kDeselected[] = "deselected";
// Must contain each colour statusLook can return: hideMarks walks this array, so a colour missing
// here would stay visible after the status changes.
constexpr std::array<const char*, 4> kMarks = {"red", "yellow", "green", "black"};
constexpr char kSpecialSuffix[] = "_special";

/// The status's text key and colour mark, or none for a status that keeps the symbol's own text.
std::optional<std::pair<const char*, const char*>> statusLook(int status) {
    switch (status) {
        case MPTournamentManager::kTournamentStatusRegistrationOpen: return std::pair{"Registration", "red"};
        case MPTournamentManager::kTournamentStatusActive: return std::pair{"Active", "green"};
        // Closing and ended share the text key "Ended"; the colour alone, yellow or black, tells
        // them apart.
        case MPTournamentManager::kTournamentStatusClosing: return std::pair{"Ended", "yellow"};
        case MPTournamentManager::kTournamentStatusEnded: return std::pair{"Ended", "black"};
        default: return std::nullopt;
    }
}

// A restricted event is named by a localized key built from its rarity text, so "rare" would look
// up "rare_special". Otherwise the name comes from the rarity record found by id, and the raw
// rarity text is the fallback when there is no such record.
std::string eventName(const TournamentEvent& event) {
    if (MPTournamentManager::getTournamentRestriction(event))
        return LocalizationManager::msg(event.m_Rarity + kSpecialSuffix);
    const Ref<MonsterRarityTagVO> rarity = MonsterRarityManager::getRarity(event.m_RarityId);
    // The rarity names are in the language of the game from the start.
    return rarity ? rarity->m_Name : event.m_Rarity;
}

// Null when no tournament dialog is current, so callers test the result before using it.
Ref<TournamentDialog> window() {
    return TournamentDialog::s_CurrentDialog;
}

}  // namespace

// ---- An entry ----

void TournamentEventButton::initVariablesInternal() {
    ButtonElement::initVariablesInternal();
    if (const auto background = refCast<display::MovieClip>(displayChild(kBackground)))
        background->gotoAndStop(kDeselected);
    // The list may have filled the entry before its widgets were initialised.
    showInfo();
}

// Brings the widgets in line with the stored fields. It changes no state, so it can run both from
// initVariablesInternal and from addEventInfo, whichever comes first.
void TournamentEventButton::showInfo() {
    hideMarks();
    // m_TypeShown becomes true in addEventInfo, which ladder entries do not go through, so their
    // type text stays hidden.
    showDisplayChild(kTypeText, m_TypeShown);
    if (m_Mark) showDisplayChild(m_Mark, true);
}

void TournamentEventButton::hideMarks() {
    for (const char* mark : kMarks) showDisplayChild(mark, false);
}

// Takes over the event's id, status look and name. The fields are set before showInfo because that
// method reads them.
void TournamentEventButton::addEventInfo(TournamentEvent& event) {
    const auto* pool = dynamic_cast<const TournamentPool*>(&event);
    m_IsPool = pool != nullptr;
    m_InfoId = event.m_Id;
    // Reset first, so that a status without a look leaves no colour from an earlier call.
    m_Mark = nullptr;
    if (const auto look = statusLook(event.m_Status)) {
        if (const auto type = findChild<HudText>(kTypeText)) type->setText(LocalizationManager::msg(look->first));
        // The pointer refers to a string literal in statusLook, which lives as long as the
        // program, so nothing has to own it.
        m_Mark = look->second;
    }
    m_TypeShown = true;
    showInfo();
    setButtonText(eventName(event));
}

// The id starts at -1 and is set by addEventInfo, so an entry that was never given an event
// returns null without asking the manager.
Ref<TournamentEvent> TournamentEventButton::getEventInfo() const {
    return m_InfoId < 0 ? nullptr : MPTournamentManager::getEvent(m_InfoId);
}

// Reads the value that setEvents attached to the row under kValueTournament; event rows are added
// without it.
Ref<TournamentTag> TournamentEventButton::getLadder() const {
    return getValue(TournamentChallengeTypeScrollCollection::kValueTournament).object<TournamentTag>();
}

void TournamentEventButton::setButtonText(const std::string& text) {
    if (const auto name = findChild<HudText>(kNameText)) name->setText(text);
}

void TournamentEventButton::select() {
    if (const auto background = refCast<display::MovieClip>(displayChild(kBackground)))
        background->gotoAndStop(kSelected);
}

void TournamentEventButton::deselect() {
    if (const auto background = refCast<display::MovieClip>(displayChild(kBackground)))
        background->gotoAndStop(kDeselected);
}

// ---- The list ----

void TournamentChallengeTypeScrollCollection::setEvents(int mode) {
    clearRows();
    // The old entries and the selection are dropped together with their rows, so m_Selected cannot
    // point at an entry that is no longer in the list.
    m_Entries.clear();
    m_Selected = nullptr;
    m_ListMode = mode;
    if (mode == TournamentDialog::kModeChallenges) {
        const auto ladders = ChallengeManager::getTournamets();
        for (std::size_t i = 0; i < ladders.size(); ++i) {
            const auto row = addRow(TournamentEventButton::kSymbol, nextOffset(), {{kValueTournament, ladders[i]}});
            const auto entry = rowWidget<TournamentEventButton>(*row);
            if (!entry) continue;
            // The handler gets the position the entry is about to take in m_Entries, not the loop
            // index. If the second of three rows has no button widget, it is skipped and the third
            // gets index 1, which matches where push_back puts it.
            entry->addClickFunction(weakly(this, &TournamentChallengeTypeScrollCollection::onLadderTap,
                                           static_cast<int>(m_Entries.size())));
            entry->setButtonText(LocalizationManager::msg(ladders[i]->m_NameTag));
            m_Entries.push_back(entry);
        }
    } else if (mode == TournamentDialog::kModeMultiplayer) {
        for (const Ref<TournamentEvent>& event : MPTournamentManager::getAllEvents()) {
            const auto row = addRow(TournamentEventButton::kSymbol, nextOffset(), {});
            const auto entry = rowWidget<TournamentEventButton>(*row);
            if (!entry) continue;
            // Bound to the current size of m_Entries for the same reason as in the ladder branch:
            // skipped rows must not shift the indices.
            entry->addClickFunction(
                weakly(this, &TournamentChallengeTypeScrollCollection::onEventTap, static_cast<int>(m_Entries.size())));
            entry->addEventInfo(*event);
            m_Entries.push_back(entry);
        }
    }
    setFinalObjects();
    showVisibleChildren();
    // Runs last, when the entries are complete and nothing is selected yet, so the dialog can
    // already query the new list.
    if (const auto dialog = window()) dialog->updateTournamentDisplay();
}

void TournamentChallengeTypeScrollCollection::onLadderTap(int index) {
    const Ref<TournamentEventButton>& entry = m_Entries.at(static_cast<std::size_t>(index));
    // A tap on the entry already chosen does nothing, which spares the dialog a repeated
    // selection.
    if (entry == m_Selected) return;
    chooseLadder(*entry);
}

void TournamentChallengeTypeScrollCollection::onEventTap(int index) {
    const Ref<TournamentEventButton>& entry = m_Entries.at(static_cast<std::size_t>(index));
    if (entry == m_Selected) return;
    chooseEvent(*entry);
}

// The old highlight is removed before the new one is set. With that order, choosing the same entry
// again still ends with it highlighted.
void TournamentChallengeTypeScrollCollection::chooseLadder(TournamentEventButton& entry) {
    if (m_Selected) m_Selected->deselect();
    m_Selected = &entry;
    entry.select();
    const Ref<TournamentTag> ladder = entry.getLadder();
    if (const auto dialog = window(); dialog && ladder) dialog->selectThisChallenge(*ladder);
}

void TournamentChallengeTypeScrollCollection::chooseEvent(TournamentEventButton& entry) {
    if (m_Selected) m_Selected->deselect();
    m_Selected = &entry;
    const Ref<TournamentEvent> event = entry.getEventInfo();
    // Remembered in a static of the dialog, so selectDefault can find the same event again after
    // the list has been rebuilt.
    TournamentDialog::s_LastSelectedTournament = event;
    entry.select();
    // Publishes the event under kValueTournamentEvent before the dialog is told; cleanupInternal
    // removes it again.
    addVariable(event, kValueTournamentEvent);
    if (const auto dialog = window(); dialog && event) dialog->selectThisTournament(*event);
}

// Matches by id, because the caller's object need not be the one the manager returns. Unlike a
// tap, it runs chooseEvent even if the entry is already selected; without a match the selection
// stays as it was.
void TournamentChallengeTypeScrollCollection::selectTournamentEvent(const TournamentEvent& event) {
    for (const Ref<TournamentEventButton>& entry : m_Entries) {
        const Ref<TournamentEvent> shown = entry->getEventInfo();
        if (shown && shown->m_Id == event.m_Id) {
            chooseEvent(*entry);
            return;
        }
    }
}

void TournamentChallengeTypeScrollCollection::deselectEvent() {
    if (m_Selected) m_Selected->deselect();
    m_Selected = nullptr;
}

// Leaves an existing selection alone. Otherwise it starts from the first entry and replaces it
// with the one chosen last, if that is still in the list.
void TournamentChallengeTypeScrollCollection::selectDefault() {
    if (m_Selected || m_Entries.empty()) return;
    if (m_ListMode == TournamentDialog::kModeChallenges) {
        Ref<TournamentEventButton> chosen = m_Entries.front();
        if (const Ref<TournamentTag>& last = TournamentDialog::s_LastSelectedChallenge) {
            for (const auto& entry : m_Entries)
                if (entry->getLadder() == last) chosen = entry;
        }
        chooseLadder(*chosen);
        return;
    }
    // With events 4, 7 and 9 listed and 7 remembered, the loop stops at the second entry; if 7 is
    // gone, the entry for 4 is chosen.
    Ref<TournamentEventButton> chosen = m_Entries.front();
    if (const Ref<TournamentEvent>& last = TournamentDialog::s_LastSelectedTournament) {
        for (const auto& entry : m_Entries) {
            const Ref<TournamentEvent> shown = entry->getEventInfo();
            if (shown && shown->m_Id == last->m_Id) {
                chosen = entry;
                break;
            }
        }
    }
    chooseEvent(*chosen);
}

void TournamentChallengeTypeScrollCollection::enable() {
    ArenaScrollList::enable();
    setVisible(true);
}

void TournamentChallengeTypeScrollCollection::disable() {
    ArenaScrollList::disable();
    setVisible(false);
}

// Undoes chooseEvent's published value and lets go of the entries before the base class cleans up.
void TournamentChallengeTypeScrollCollection::cleanupInternal() {
    removeVariable(kValueTournamentEvent);
    m_Entries.clear();
    m_Selected = nullptr;
    ArenaScrollList::cleanupInternal();
}

}  // namespace driftkin
