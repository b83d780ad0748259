/*
 * Runs the arena window with its two tabs, its list of entries and the details of the chosen one.
 * Switching tabs sets m_Mode and calls updateEventDisplay(), which refills the entry list and asks
 * it for a default choice. selectThisChallenge() and selectThisTournament() take a choice and fill
 * the trial list or show the fitting panel. While it listens to the tournament manager, a change
 * there refreshes the multiplayer tab. The last choices and the prepared trial monsters are
 * static, shared with code outside the window; clean-up releases the monsters but keeps the
 * choices.
 */
#include "game/hud/dialog/arena/TournamentDialog.h"

#include "engine/objects/Monster.h"
#include "engine/vo/FilenameTagVO.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/arena/MPTournamentNoneAvailable.h"
#include "game/hud/dialog/arena/MPTournamentPoolElements.h"
#include "game/hud/dialog/arena/MPTournamentRegisterElements.h"
#include "game/hud/dialog/arena/TournamentChallengeLists.h"
#include "game/hud/dialog/arena/TournamentEventLists.h"
#include "game/hud/dialog/arena/TournamentResults.h"
#include "game/player/Player.h"
#include "game/screen/Game.h"
#include "managers/arena/ChallengeManager.h"
#include "managers/arena/MPTournamentManager.h"
#include "managers/arena/TournamentPool.h"
#include "managers/arena/TournamentTag.h"
#include "managers/data/LocalizationManager.h"
#include "managers/sound/SoundManager.h"
#include "managers/tutorial/TutorialManager.h"
#include "managers/tutorial/TutorialTag.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/MovieClip.h"

namespace driftkin {
namespace {

constexpr char kTitle[] = "title";
constexpr char kBackground[] = "buttonBg";
// Frame labels of the tab background, one for the tab shown and one for the other.
constexpr char kSelected[] = "selected";
constexpr char kDeselected[] = "deselected";

/// Held for the whole run, like the choices: the trial card, the pre-battle dialog and the battle share them.
std::vector<Ref<Monster>> s_ChallengeMonsters;

// A mode in the options wins. Otherwise multiplayer needs both a named player and a tournament
// that is active or open for registration; failing either, the result is kModeNone, which start()
// turns into the trials tab.
int openingMode(const TournamentDialogOptions& options) {
    if (options.mode) return *options.mode;
    const bool onOffer = MPTournamentManager::isAnyActive() || MPTournamentManager::isAnyRegistrationOpen();
    return Player::sessionHasName() && onOffer ? TournamentDialog::kModeMultiplayer : TournamentDialog::kModeNone;
}

void setCaption(const HudElement& dialog, const std::string& key) {
    if (const auto caption = dialog.findChild<HudText>(TournamentDialog::kCaption))
        caption->setText(LocalizationManager::msg(key));
}

// Any step of the lookup may yield null, and the tab then keeps its look.
void showTabBackground(const HudElement& dialog, const char* tab, bool selected) {
    const auto button = dialog.findChild<ButtonElement>(tab);
    const auto container = button ? button->getDisplayAsContainer() : nullptr;
    const auto background = container ? refCast<display::MovieClip>(container->getChildByName(kBackground)) : nullptr;
    if (background) background->gotoAndStop(selected ? kSelected : kDeselected);
}

}  // namespace

// The event and the log flag are only stored here: start() selects the event once the lists exist,
// and selectThisTournament() uses up the flag.
TournamentDialog::TournamentDialog(const TournamentDialogOptions& options)
    : Dialog(kSymbol, kFlags), m_Mode(openingMode(options)), m_Event(options.event), m_Log(options.log) {}

// ---- Class-wide ----

void TournamentDialog::closeCurrent() {
    // Uses close() and not onCloseClick(), so the level music is not started, as when a replay
    // takes over from the window.
    if (s_CurrentDialog) s_CurrentDialog->close();
}

const std::vector<Ref<Monster>>& TournamentDialog::getChallengeMonsters() {
    return s_ChallengeMonsters;
}

void TournamentDialog::releaseChallengeMonsters() {
    const Ref<Game> game = Game::getInstance();
    // The exchange empties the shared list before the first clean-up, so getChallengeMonsters()
    // does not hand out a monster being cleaned up. Empty slots are null and are skipped below.
    for (const Ref<Monster>& monster : std::exchange(s_ChallengeMonsters, {})) {
        // The window closes as soon as the trial battle starts, and that battle fights these very beasts: they stay
        // whole until it ends.
        const bool fighting = game && game->m_Battle &&
                              std::ranges::find(game->m_BattleMonsters, monster) != game->m_BattleMonsters.end();
        if (monster && !fighting) monster->cleanup();
    }
}

void TournamentDialog::createMonstersFromChallenge(ChallengeTag& challenge, int difficulty) {
    // Comes before the player check, so without a player the list ends up empty and does not keep
    // the previous trial's monsters.
    releaseChallengeMonsters();
    if (Player::player)
        s_ChallengeMonsters = ChallengeManager::createMonstersFromBattleTag(challenge, *Player::player, difficulty);
}

void TournamentDialog::deselectTournament() {
    const Ref<TournamentDialog> window = s_CurrentDialog;
    if (!window) return;
    // Only the window's own choice is forgotten; s_LastSelectedTournament stays as it was.
    window->m_Event = nullptr;
    window->removeVariable(kValuePlayer);
    window->disablePanels();
    if (window->m_NonePanel) window->m_NonePanel->disable();
}

// ---- Set-up ----

void TournamentDialog::start() {
    // Set before Dialog::start(), so whatever runs during set-up can already reach the window. The
    // reference also keeps the window alive until cleanupInternal() drops it.
    s_CurrentDialog = this;
    SoundManager::playExclusive(kMusic, SoundManager::kAudioTypeLevelMusic);
    Dialog::start();
    // Only now is the whole tree set up, its lists included.
    if (m_Mode == kModeMultiplayer) {
        // The default choice of the tab replaces the chosen event, so the opening one is kept aside.
        const Ref<TournamentEvent> opening = m_Event;
        // selectMultiplayerTab() returns at once if the mode is already multiplayer, so the mode
        // is reset to let the first selection do its work.
        m_Mode = kModeNone;
        selectMultiplayerTab();
        if (opening && m_EntryList) m_EntryList->selectTournamentEvent(*opening);
    } else {
        selectChallengesTab();
    }
}

void TournamentDialog::initVariablesInternal() {
    // The whole tree is set up at once, so the parts are wired before its completion picks the first tab.
    bindButton(kMultiplayerButton, &TournamentDialog::onMultiplayerTap);
    bindButton(kChallengesButton, &TournamentDialog::onChallengesTap);
    m_InfoButton = &bindButton("InfoDialogButtonMC", &TournamentDialog::onInfoTap);
    m_BattleLogButton = &bindButton(kBattleLogButton, &TournamentDialog::onBattleLogTap);
    // Stays hidden until a running pool is chosen; selectThisTournament() then hands the button to
    // the pool panel.
    m_BattleLogButton->setVisible(false);
    // A part the symbol lacks comes back null, so the code below tests each one before using it.
    m_EntryList = findChild<TournamentChallengeTypeScrollCollection>(TournamentChallengeTypeScrollCollection::kSymbol);
    m_TrialList = findChild<TournamentListScrollColleciton>(TournamentListScrollColleciton::kSymbol);
    m_NonePanel = findChild<MPTournamentNoneAvailable>(MPTournamentNoneAvailable::kSymbol);
    m_PoolPanel = findChild<MPTournamentPoolElements>(MPTournamentPoolElements::kSymbol);
    m_RegisterPanel = findChild<MPTournamentRegisterElements>(MPTournamentRegisterElements::kSymbol);
    m_ResultsPanel = findChild<TournamentResults>(TournamentResults::kSymbol);
    addVariable(this, kValueInfo);
    const Ref<TutorialDialogTag> picture = TutorialManager::getTutorialDialog(kPictureDialog);
    // Without a picture a null value is bound, so the variable exists either way.
    addVariable(picture && picture->m_Filename ? Value(picture->m_Filename->getFilename()) : Value(), kValueFilename);
    if (const auto title = findChild<HudText>(kTitle)) title->setText(LocalizationManager::msg("tournaments"));
    setCaption(*this, "Tournaments");
    Dialog::initVariablesInternal();
}

// ---- Tabs ----

void TournamentDialog::showTabs(bool multiplayer) {
    showTabBackground(*this, kMultiplayerButton, multiplayer);
    showTabBackground(*this, kChallengesButton, !multiplayer);
}

// Returns whether the tab changed; a second selection of the same tab does nothing.
bool TournamentDialog::selectMultiplayerTab() {
    if (m_Mode == kModeMultiplayer) return false;
    listenToManager(true);
    setCaption(*this, "tournament_available");
    showTabs(true);
    // Must precede updateEventDisplay(), which chooses entries and panels by the mode.
    m_Mode = kModeMultiplayer;
    updateEventDisplay();
    return true;
}

bool TournamentDialog::selectChallengesTab() {
    if (m_Mode == kModeChallenges) return false;
    setCaption(*this, "tournaments_challenge");
    showTabs(false);
    m_Mode = kModeChallenges;
    updateEventDisplay();
    return true;
}

void TournamentDialog::onMultiplayerTap() {
    if (!Player::sessionHasName()) {
        // An unnamed player is asked for a name first, and the tab changes only when that dialog
        // completes.
        HudCreationManager::setPlayerNameDialog(completion(this, &TournamentDialog::onNameAccepted));
        return;
    }
    selectMultiplayerTab();
}

void TournamentDialog::onNameAccepted() {
    // The window may have been closed while the name dialog was open.
    if (!isClosed()) selectMultiplayerTab();
}

void TournamentDialog::onChallengesTap() {
    if (!selectChallengesTab()) return;
    listenToManager(false);
    // updateEventDisplay() hides these panels itself only when the multiplayer list is empty, so
    // leaving that tab has to do it here.
    disablePanels();
    if (m_NonePanel) m_NonePanel->disable();
}

void TournamentDialog::listenToManager(bool listen) {
    // Makes repeated calls harmless: the listener is added at most once, and cleanupInternal() can
    // pass false whichever tab was shown.
    if (listen == m_Listening) return;
    m_Listening = listen;
    if (listen) {
        MPTournamentManager::events().addEventListener(MPTournamentManager::kTournamentsInfoChanged, this,
                                                       &TournamentDialog::onTournamentInfoChanged);
    } else {
        MPTournamentManager::events().removeEventListener(MPTournamentManager::kTournamentsInfoChanged, this,
                                                          &TournamentDialog::onTournamentInfoChanged);
    }
}

void TournamentDialog::onTournamentInfoChanged() {
    if (m_Mode == kModeMultiplayer) updateEventDisplay();
}

// ---- Entries ----

void TournamentDialog::updateEventDisplay() {
    // The order matters: the list is filled first because its count decides about the
    // none-available panel, and the default is selected after the panels are hidden, so that what
    // it shows stays visible.
    if (m_EntryList) m_EntryList->setEvents(m_Mode);
    // True only for the multiplayer tab with an empty list; an empty trials tab does not bring up
    // the none-available panel.
    const bool nothing = m_Mode == kModeMultiplayer && m_EntryList && m_EntryList->getListCount() == 0;
    if (nothing) {
        if (m_PoolPanel) m_PoolPanel->disable();
        if (m_ResultsPanel) m_ResultsPanel->disable();
        if (m_RegisterPanel) m_RegisterPanel->disable();
    }
    if (m_NonePanel) nothing ? m_NonePanel->enable() : m_NonePanel->disable();
    if (m_EntryList) m_EntryList->selectDefault();
    if (m_BattleLogButton) m_BattleLogButton->updateDisplay();
    if (m_TrialList) m_Mode == kModeMultiplayer ? m_TrialList->disable() : m_TrialList->enable();
}

void TournamentDialog::updateTournamentDisplay() {
    // The caption is hidden when the entry list is missing or empty.
    const auto caption = getDisplayAsContainer()->getChildByName(kCaption);
    if (caption) caption->setVisible(m_EntryList && m_EntryList->getListCount() > 0);
}

void TournamentDialog::selectThisChallenge(TournamentTag& ladder) {
    s_LastSelectedChallenge = &ladder;
    if (m_TrialList) m_TrialList->setTourny(&ladder);
}

void TournamentDialog::disablePanels() {
    if (m_PoolPanel) m_PoolPanel->disable();
    if (m_ResultsPanel) m_ResultsPanel->disable();
    if (m_RegisterPanel) m_RegisterPanel->disable();
}

// There are three cases: a finished pool shows its results, any other pool shows the pool panel,
// and an event that is not a pool shows the registration panel.
void TournamentDialog::selectThisTournament(TournamentEvent& event) {
    // Hiding all three first leaves at most one of them visible after the choice.
    disablePanels();
    if (const auto pool = refCast<TournamentPool>(&event)) {
        if (MPTournamentManager::isFinished(pool)) {
            if (m_ResultsPanel) m_ResultsPanel->enable(*pool);
        } else {
            addVariable(pool->m_Player, kValuePlayer);
            if (m_PoolPanel) m_PoolPanel->enable(*pool, m_BattleLogButton);
            if (m_Log) {
                // Cleared before opening, so the log requested in the options opens once, for the
                // first unfinished pool selected, and not again on later choices.
                m_Log = false;
                openBattleLog(*pool);
            }
        }
    } else if (m_RegisterPanel) {
        m_RegisterPanel->enable(&event);
    }
    // m_Event serves this window and its battle log button, while the static carries the choice
    // over to the next window.
    m_Event = &event;
    s_LastSelectedTournament = &event;
}

// ---- Buttons ----

void TournamentDialog::openBattleLog(TournamentPool& pool) {
    // The log is held weakly, so one that is already gone gives null. An open one is closed first,
    // leaving a single log per window.
    if (const Ref<Dialog> open = m_BattleLog.lock(); open && !open->isClosed()) open->close();
    m_BattleLog = HudCreationManager::tournamentBattleLog(pool);
}

void TournamentDialog::onBattleLogTap() {
    // Null both when nothing is chosen and when the chosen event is not a pool; the tap then does
    // nothing.
    const auto pool = refCast<TournamentPool>(m_Event);
    if (!pool) return;
    openBattleLog(*pool);
    // Reset before updateDisplay(), so that the button is refreshed from the pool's new state.
    pool->resetBattleLog();
    if (m_BattleLogButton) m_BattleLogButton->updateDisplay();
}

void TournamentDialog::onInfoTap() {
    if (m_Mode == kModeMultiplayer) {
        HudCreationManager::infoDialog(LocalizationManager::msg("Tournaments"),
                                       LocalizationManager::msg("info_button_tournaments"));
    } else {
        HudCreationManager::infoDialog(LocalizationManager::msg("Trials"),
                                       LocalizationManager::msg("info_button_trials"));
    }
}

void TournamentDialog::onCloseClick() {
    // Only the close button swaps the arena music for the level music; other ways of closing leave
    // the sound to their caller.
    SoundManager::stopSoundByName(kMusic);
    if (const auto game = Game::getInstance()) game->startLevelMusic();
    close();
}

void TournamentDialog::cleanupInternal() {
    // The log is a dialog of its own and would otherwise stay open after its window.
    if (const Ref<Dialog> open = m_BattleLog.lock(); open && !open->isClosed()) open->close();
    releaseChallengeMonsters();
    listenToManager(false);
    removeVariable(kValuePlayer);
    removeVariable(kValueFilename);
    // A newer window may have put itself here in its start(); clearing without the test would make
    // closeCurrent() miss it.
    if (s_CurrentDialog == this) s_CurrentDialog = nullptr;
    Dialog::cleanupInternal();
}

}  // namespace driftkin
