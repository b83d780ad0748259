/*
 * Runs the leaderboards dialog, with its tabs for players, alliances and tournaments, and the
 * buttons that choose what each tab lists. A tap on a tab button goes through showTab, which shows
 * one tab and hides the others, while the buttons inside a tab pass a mode or rarity on to that
 * tab's list. Fresh data is requested when the dialog starts and on the refresh button; both
 * answers end in rebuildLists, which has the lists read the manager again. Tabs, lists and buttons
 * are looked up by name and may be absent, so they are checked before use.
 */
#include "game/hud/dialog/arena/LeaderboardsDialog.h"

#include "game/hud/HudManager.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/arena/LeaderboardLists.h"
#include "game/hud/dialog/arena/TournamentImages.h"
#include "managers/arena/LeaderboardManager.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/MovieClip.h"

namespace driftkin {
namespace {

constexpr char kBackground[] = "buttonBg";
// Frame labels of the background clip; it must have both for a button to show its state.
constexpr char kSelected[] = "selected";
constexpr char kDeselected[] = "deselected";
// Keys of the map that the tournaments tab stores for each rarity button and the button reads
// back.
constexpr char kImage[] = "image";
constexpr char kState[] = "state";
/// Says that nobody has medals yet in the tournaments of the rarity shown.
constexpr char kEmptyNote[] = "emptyText";

// Sets the look of a button found by name below the owner. If the button, its container or the
// background clip is missing, nothing happens.
void showBackground(const HudElement& owner, const std::string& button, bool selected) {
    const auto widget = owner.findChild<ButtonElement>(button);
    const auto container = widget ? widget->getDisplayAsContainer() : nullptr;
    const auto background = container ? refCast<display::MovieClip>(container->getChildByName(kBackground)) : nullptr;
    if (background) background->gotoAndStop(selected ? kSelected : kDeselected);
}

/// The rarity buttons by instance name, with their picture and their rarity.
constexpr std::array<std::tuple<const char*, const char*, int>, 6> kRarityButtons = {{
    {"common", TournamentImages::kFrameNameMPcommon, LeaderboardTournamentInfos::kTournamentLeaderboardStateCommon},
    {"uncommon", TournamentImages::kFrameNameMPuncommon,
     LeaderboardTournamentInfos::kTournamentLeaderboardStateUncommon},
    {"rare", TournamentImages::kFrameNameMPrare, LeaderboardTournamentInfos::kTournamentLeaderboardStateRare},
    {"elite", TournamentImages::kFrameNameMPelite, LeaderboardTournamentInfos::kTournamentLeaderboardStateElite},
    {"epic", TournamentImages::kFrameNameMPepic, LeaderboardTournamentInfos::kTournamentLeaderboardStateEpic},
    {"legendary", TournamentImages::kFrameNameMPlegendary,
     LeaderboardTournamentInfos::kTournamentLeaderboardStateLegendary},
}};

template <class List>
void enableList(const Ref<List>& list, bool enabled) {
    if (!list) return;
    enabled ? list->enable() : list->disable();
}

}  // namespace

// ---- A rarity button ----

void LeaderboardsTournamentButton::initVariablesInternal() {
    // Buttons begin deselected; the tab marks its starting rarity later, in its own
    // initCompletedInternal.
    ButtonElement::initVariablesInternal();
    showBackground(false);
}

void LeaderboardsTournamentButton::initCompletedInternal() {
    ButtonElement::initCompletedInternal();
    const Value info = getValue(kValueInfo);
    if (const auto image = findChild<TournamentImages>(TournamentImages::kSymbol))
        image->setImage(info[kImage].asText());
}

// Works on the button's own display, and inside this class it hides the free function of the same
// name that looks a button up by name.
void LeaderboardsTournamentButton::showBackground(bool selected) {
    const auto container = getDisplayAsContainer();
    const auto background = container ? refCast<display::MovieClip>(container->getChildByName(kBackground)) : nullptr;
    if (background) background->gotoAndStop(selected ? kSelected : kDeselected);
}

// The selected button is remembered in one place shared by the rarity buttons, so choosing one can
// reset the one before. The reference is weak: a previous button that no longer exists is simply
// passed over.
void LeaderboardsTournamentButton::selected() {
    if (s_SelectedButton.get() == this) return;
    if (const Ref<LeaderboardsTournamentButton> previous = s_SelectedButton.lock()) previous->showBackground(false);
    s_SelectedButton = this;
    showBackground(true);
}

int LeaderboardsTournamentButton::getState() const {
    return getValue(kValueInfo)[kState].asInt();
}

void LeaderboardsTournamentButton::cleanupInternal() {
    // The shared selection outlasts a single dialog, so it is cleared here and the next set of
    // buttons begins with none selected.
    s_SelectedButton = nullptr;
    ButtonElement::cleanupInternal();
}

// ---- The players tab ----

void LeaderboardPlayerInfos::start() {
    HudElement::start();
    m_List = findChild<LeaderboardsPlayerScrollCollection>(LeaderboardsPlayerScrollCollection::kSymbol);
    bindButton("WinsButtonMC", &LeaderboardPlayerInfos::onSubTab,
               int{LeaderboardsPlayerScrollCollection::kPlayerLeaderboardStateMedals});
    bindButton("LunarStolenButtonMC", &LeaderboardPlayerInfos::onSubTab,
               int{LeaderboardsPlayerScrollCollection::kPlayerLeaderboardStateLunarJacked});
    // The list starts out in medals mode by itself, so only the button looks are set to match.
    showBackground(*this, "WinsButtonMC", true);
    showBackground(*this, "LunarStolenButtonMC", false);
}

// Tapping the button of the current mode only repeats the looks, since setNewList returns early
// for an unchanged mode.
void LeaderboardPlayerInfos::onSubTab(int mode) {
    showBackground(*this, "WinsButtonMC", mode == LeaderboardsPlayerScrollCollection::kPlayerLeaderboardStateMedals);
    showBackground(*this, "LunarStolenButtonMC",
                   mode == LeaderboardsPlayerScrollCollection::kPlayerLeaderboardStateLunarJacked);
    if (m_List) m_List->setNewList(mode);
}

// Visibility and the list's enabled state change together here and in deselectPlayerInfos;
// changing one alone would leave a hidden list enabled or a visible one disabled.
void LeaderboardPlayerInfos::selectPlayerInfos() {
    enableList(m_List, true);
    setVisible(true);
}

void LeaderboardPlayerInfos::deselectPlayerInfos() {
    enableList(m_List, false);
    setVisible(false);
}

// Rebuilds in the current mode. Calling setNewList with that mode would do nothing.
void LeaderboardPlayerInfos::refreshList() {
    if (m_List) m_List->refreshList();
}

// ---- The alliances tab ----

void LeaderboardAllianceInfos::start() {
    HudElement::start();
    m_List = findChild<LeaderboardsAllianceScrollCollection>(LeaderboardsAllianceScrollCollection::kSymbol);
    bindButton("WinsButtonMC", &LeaderboardAllianceInfos::onSubTab,
               int{LeaderboardsAllianceScrollCollection::kPlayerLeaderboardStateMedals});
    bindButton("TopAlliancesMC", &LeaderboardAllianceInfos::onSubTab,
               int{LeaderboardsAllianceScrollCollection::kPlayerLeaderboardStateOccupation});
    bindButton("LeaderboardChallengeStatusButtonMC", &LeaderboardAllianceInfos::onSubTab,
               int{LeaderboardsAllianceScrollCollection::kPlayerLeaderboardStateChallengeStatus});
    // Marks the medals button. The list is in that mode from the start, so setNewList returns at
    // once and builds nothing here.
    onSubTab(LeaderboardsAllianceScrollCollection::kPlayerLeaderboardStateMedals);
}

void LeaderboardAllianceInfos::onSubTab(int mode) {
    using List = LeaderboardsAllianceScrollCollection;
    showBackground(*this, "WinsButtonMC", mode == List::kPlayerLeaderboardStateMedals);
    showBackground(*this, "TopAlliancesMC", mode == List::kPlayerLeaderboardStateOccupation);
    showBackground(*this, "LeaderboardChallengeStatusButtonMC", mode == List::kPlayerLeaderboardStateChallengeStatus);
    if (m_List) m_List->setNewList(mode);
}

void LeaderboardAllianceInfos::selectAllianceInfos() {
    enableList(m_List, true);
    setVisible(true);
}

void LeaderboardAllianceInfos::deselectAllianceInfos() {
    enableList(m_List, false);
    setVisible(false);
}

void LeaderboardAllianceInfos::refreshList() {
    if (m_List) m_List->refreshList();
}

// ---- The tournaments tab ----

void LeaderboardTournamentInfos::start() {
    HudElement::start();
    m_List = findChild<LeaderboardsTournamentScrollCollection>(LeaderboardsTournamentScrollCollection::kSymbol);
}

// Each button finds its picture and rarity under its own name: "rare" gets the rare picture and
// the rare state. They are stored before the base step, ready for the moment the buttons complete
// and read them.
void LeaderboardTournamentInfos::initVariablesInternal() {
    for (const auto& [name, image, state] : kRarityButtons)
        addVariable(ValueMap{{kImage, image}, {kState, state}}, kValueInfo, name);
    HudElement::initVariablesInternal();
}

void LeaderboardTournamentInfos::initCompletedInternal() {
    HudElement::initCompletedInternal();
    for (const auto& [name, image, state] : kRarityButtons) {
        if (const auto button = findChild<LeaderboardsTournamentButton>(name)) {
            // The button keeps this function, so it is handed a weak reference to itself; a strong
            // one would keep the button alive through its own click handler.
            button->addClickFunction(
                weakly(this, &LeaderboardTournamentInfos::onRarity, Weak<LeaderboardsTournamentButton>(button)));
            // Matches the list, which begins at rarity 1, the common players. Changing one start
            // value means changing the other.
            if (state == kTournamentLeaderboardStateCommon) button->selected();
        }
    }
    showEmptyNote();
}

// The list is rebuilt first, because showEmptyNote looks at the entries that setState has just
// loaded.
void LeaderboardTournamentInfos::onRarity(const Weak<LeaderboardsTournamentButton>& button) {
    const Ref<LeaderboardsTournamentButton> tapped = button.lock();
    if (!tapped) return;
    if (m_List) m_List->setState(tapped->getState());
    tapped->selected();
    showEmptyNote();
}

// Without a list the note stays hidden, as there is nothing to call empty.
void LeaderboardTournamentInfos::showEmptyNote() {
    if (const auto note = findChild<HudText>(kEmptyNote)) note->setVisible(m_List && m_List->currentList.empty());
}

void LeaderboardTournamentInfos::selectTournamentInfos() {
    enableList(m_List, true);
    setVisible(true);
}

void LeaderboardTournamentInfos::deselectTournamentInfos() {
    enableList(m_List, false);
    setVisible(false);
}

void LeaderboardTournamentInfos::refreshList() {
    if (m_List) m_List->refreshList();
    // New data can fill an empty rarity or empty a full one, so the note is decided again after
    // each rebuild.
    showEmptyNote();
}

// ---- The dialog ----

LeaderboardsDialog::LeaderboardsDialog() : Dialog(kSymbol, kFlags) {}

void LeaderboardsDialog::start() {
    Dialog::start();
    m_Players = findChild<LeaderboardPlayerInfos>(LeaderboardPlayerInfos::kSymbol);
    m_Alliances = findChild<LeaderboardAllianceInfos>(LeaderboardAllianceInfos::kSymbol);
    m_Tournaments = findChild<LeaderboardTournamentInfos>(LeaderboardTournamentInfos::kSymbol);
    if (m_Alliances) m_Alliances->setVisible(false);
    bindButton("PlayersButtonMC", &LeaderboardsDialog::onTab, int{kLeaderboardPlayers});
    bindButton("AlliancesButtonMC", &LeaderboardsDialog::onTab, int{kLeaderboardAlliances});
    bindButton("TournamentsButtonMC", &LeaderboardsDialog::onTab, int{kLeaderboardTournaments});
    bindButton("RefreshButtonMC", &LeaderboardsDialog::onRefresh);
    showBackground(*this, "PlayersButtonMC", true);
    showBackground(*this, "AlliancesButtonMC", false);
    showBackground(*this, "TournamentsButtonMC", false);
    // Calls showTab and not onTab, which would return early if the stored state already named the
    // players tab, leaving the other tabs unhidden.
    showTab(kLeaderboardPlayers);
    // The lists fetched while the game loaded show at once; they are asked for again as the dialog opens, since the
    // medals of the players and the sums of their alliances move on meanwhile, and the tabs take the answer together.
    LeaderboardManager::refreshLeaderboardData(completion(this, &LeaderboardsDialog::rebuildLists));
}

// A tap on the tab already open is ignored.
void LeaderboardsDialog::onTab(int state) {
    if (state == m_LeaderboardState) return;
    showTab(state);
}

// Sets all the tabs and button looks from the state alone, whatever was shown before, so at most
// one tab is visible afterwards. Switching does not rebuild a list; each tab keeps the mode or
// rarity last chosen in it.
void LeaderboardsDialog::showTab(int state) {
    m_LeaderboardState = state;
    showBackground(*this, "PlayersButtonMC", state == kLeaderboardPlayers);
    showBackground(*this, "AlliancesButtonMC", state == kLeaderboardAlliances);
    showBackground(*this, "TournamentsButtonMC", state == kLeaderboardTournaments);
    if (m_Players) state == kLeaderboardPlayers ? m_Players->selectPlayerInfos() : m_Players->deselectPlayerInfos();
    if (m_Alliances)
        state == kLeaderboardAlliances ? m_Alliances->selectAllianceInfos() : m_Alliances->deselectAllianceInfos();
    if (m_Tournaments) {
        state == kLeaderboardTournaments ? m_Tournaments->selectTournamentInfos()
                                         : m_Tournaments->deselectTournamentInfos();
    }
}

// Unlike the request made in start, this one shows a loading mark, which stays until onRefreshed
// ends it.
void LeaderboardsDialog::onRefresh() {
    HudManager::startLoading(kLoadingId);
    LeaderboardManager::refreshLeaderboardData(completion(this, &LeaderboardsDialog::onRefreshed));
}

// The lists are rebuilt before the mark ends, so it covers the old rows until the new ones are in
// place. The mark ends even if rebuildLists finds the dialog closed and returns early.
void LeaderboardsDialog::onRefreshed() {
    rebuildLists();
    HudManager::doneLoading(kLoadingId);
}

// An answer can arrive after the dialog has closed, and then the lists are left alone. Otherwise
// hidden tabs are refreshed along with the visible one, so a later switch shows figures from the
// same answer.
void LeaderboardsDialog::rebuildLists() {
    if (isClosed()) return;
    if (m_Players) m_Players->refreshList();
    if (m_Alliances) m_Alliances->refreshList();
    if (m_Tournaments) m_Tournaments->refreshList();
}

}  // namespace driftkin
