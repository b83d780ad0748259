/*
 * Runs the controls over the challenge map: it registers the challenge's data as named variables,
 * refreshes texts and badges from three timers and answers the buttons. What
 * initVariablesInternal() registers, cleanupInternal() removes; the timers and music that start()
 * sets going end in cleanupInternal() and closeInternal(). The planet counts are statics,
 * recounted from the map by updateScores() and handed out by the getters in describe(). Opening
 * the chat or the standings disables the map, and their closing handlers enable it again.
 */
#include "game/challenge/ChallengeHud.h"

#include "game/Globals.h"
#include "game/challenge/ChallengeMap.h"
#include "game/challenge/ChallengePlanet.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/common/HudText.h"
#include "game/hud/social/ChatWindow.h"
#include "game/player/Player.h"
#include "game/screen/Game.h"
#include "managers/DialogManager.h"
#include "managers/alliances/AllianceManager.h"
#include "managers/alliances/AllianceVO.h"
#include "managers/alliances/ChallengeStateVO.h"
#include "managers/data/LocalizationManager.h"
#include "managers/network/TimeManager.h"
#include "managers/sound/SoundManager.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"

namespace driftkin {
namespace {

constexpr char kNextFuelKey[] = "time_to_next_challenge_fuel";
constexpr int kNextFuelDigits = 2;

}  // namespace

ChallengeHud::ChallengeHud(ChallengeStateVO& challengeState)
    : Dialog(kSymbol, kFlags), m_ChallengeState(&challengeState) {
    getDisplay()->setName(kName);
}

void ChallengeHud::describe(Members<ChallengeHud>& m) {
    m.getter("timeToNextAttack", &ChallengeHud::timeToNextAttack)
        .getter("myAlliancePlanets", [](const ChallengeHud&) { return s_MyAlliancePlanets; })
        .getter("enemyAlliancePlanets", [](const ChallengeHud&) { return s_EnemyAlliancePlanets; });
}

// With alliances 7 and 9 and the player in 9, firstIsOwn is false: asking for the own side gives
// 9, for the other side 7. When the player's alliance is neither, the second id passes for the own
// one.
int ChallengeHud::allianceOf(bool own) const {
    const int first = m_ChallengeState->m_AllianceId0;
    const int second = m_ChallengeState->m_AllianceId1;
    const bool firstIsOwn = first == AllianceManager::playerAllianceId;
    return own == firstIsOwn ? first : second;
}

void ChallengeHud::initVariablesInternal() {
    addVariable(m_ChallengeState, kValueChallenge);
    const auto me = Player::player ? m_ChallengeState->getChallengePlayer(Player::player->playerID) : nullptr;
    addVariable(me, kValueChallengePlayer);
    // Both alliances share one variable name and are told apart by the badge they are bound to, so
    // cleanupInternal() has to name the badge as well.
    addVariable(AllianceManager::getCachedAlliance(allianceOf(true)), kValueAlliance, kLeftBadge);
    addVariable(AllianceManager::getCachedAlliance(allianceOf(false)), kValueAlliance, kRightBadge);
    addVariable(this, kValueInfo);
    addVariable(Player::player, kValuePlayer);
    Dialog::initVariablesInternal();
}

void ChallengeHud::start() {
    Dialog::start();
    if (const auto marker = displayChild(kStarBgMarker)) s_StarBgStartingMarker = marker->localToGlobal({0, 0}).y;
    pinToLeftEdge(kChatButton);
    pinToLeftEdge(kChatPanel);
    TimeManager::minuteTimer().addEventListener(TimeManager::kEventTimer, this, &ChallengeHud::onMinute);
    TimeManager::fiveSecondTimer().addEventListener(TimeManager::kEventTimer, this, &ChallengeHud::onFiveSeconds);
    if (findChild<HudText>(kTimeRemaining)) {
        TimeManager::secondTimer().addEventListener(TimeManager::kEventTimer, this, &ChallengeHud::onSecond);
        // Fills the text at once instead of waiting for the first tick.
        onSecond();
    }
    bindButton(kCancelButton, &ChallengeHud::onCancel);
    bindButton(kStandingsButton, &ChallengeHud::onStandings);
    bindButton(kChatButton, &ChallengeHud::onChatButton);
    for (const bool left : {true, false}) {
        if (const auto badge = findChild<ButtonElement>(left ? kLeftBadge : kRightBadge)) {
            badge->setScaleWithClick(false);
            badge->addClickFunction(weakly(this, &ChallengeHud::onBadge, left));
        }
    }
    m_ChatWindow = findChild<ChatWindow>(ChatWindow::kSymbol);
    if (m_ChatWindow) {
        // Pinned to the left edge above, where it now rests while slid out. The map's chat is the alliance's alone.
        m_ChatWindow->setNewStartPoint();
        m_ChatWindow->disableGlobalChat();
        const auto window = m_ChatWindow->getDisplay();
        if (const auto parent = window->parent()) {
            // Parent and index are noted before the window comes off, as onChatButton() needs them
            // to restore its depth.
            m_ChatWindowParent = parent;
            m_ChatWindowIndex = parent->getChildIndex(*window);
            window->removeFromParent();
        }
    }
    SoundManager::playExclusive(kMusic, SoundManager::kAudioTypeLevelMusic);
}

void ChallengeHud::pinToLeftEdge(const char* name) {
    const auto child = displayChild(name);
    if (!child || Globals::s_GlobalScale <= 0) return;
    // The dialog's x is in stage pixels, the child's in units scaled by s_GlobalScale, hence the
    // division. With the dialog at 120 and a scale of 1.5, a child at 10 moves by 80 to -70 and
    // shows at 120 - 105 = 15, as if the dialog began at 0. Each call shifts again, so call it
    // once per child.
    child->setX(child->x() - getDisplay()->x() / Globals::s_GlobalScale);
}

// ---- What the HUD shows ----

std::string ChallengeHud::timeRemainingText(double seconds) {
    // From one minute up the seconds are left out; below that they are all there is to show.
    const int omitted = seconds >= TimeManager::MINUTE_IN_SECONDS ? TimeManager::kTimeFlagSeconds : 0;
    return TimeManager::secsToString(seconds, TimeManager::kNoDigitLimit, omitted);
}

int ChallengeHud::minutesToNextFuel(double fuel, int regenMinutes) {
    // Counts to the next whole unit, rounded up: fuel 2.25 with 60 minutes a unit lacks 0.75, so
    // 45 minutes. Whole fuel gives 0, which timeToNextAttack() takes as nothing to wait for.
    return static_cast<int>(std::ceil((std::ceil(fuel) - fuel) * regenMinutes));
}

std::string ChallengeHud::timeToNextAttack() const {
    const int regen = AllianceManager::getChallengeFuelRegenPeriodMinutes();
    const double fuel = Player::player ? Player::player->getChallengeFuel() : 0;
    const int minutes = minutesToNextFuel(fuel, regen);
    // Reading this value also shows or hides its text, so the text's visibility is only as fresh
    // as the last read. Without a player the fuel counts as 0, which is whole, and the text is
    // hidden.
    if (const auto text = displayChild(kTimeToNextAttack)) text->setVisible(minutes != 0);
    return LocalizationManager::msg(
        kNextFuelKey, {TimeManager::secsToString(minutes * TimeManager::MINUTE_IN_SECONDS, kNextFuelDigits,
                                                 TimeManager::kTimeFlagSeconds)});
}

void ChallengeHud::onSecond() {
    if (const auto text = findChild<HudText>(kTimeRemaining))
        text->setText(timeRemainingText(AllianceManager::getChallengeTimeRemaining()));
}

void ChallengeHud::onFiveSeconds() {
    for (const char* name : {kTimeToNextAttack, kFuel})
        if (const auto text = findChild<HudText>(name)) text->updateDisplay();
}

void ChallengeHud::onMinute() {
    redrawBadges();
}

void ChallengeHud::redrawBadges() {
    for (const char* name : {kLeftBadge, kRightBadge})
        if (const auto badge = findChild<HudElement>(name)) badge->updateDisplay();
}

void ChallengeHud::updateScores() {
    s_MyAlliancePlanets = 0;
    s_EnemyAlliancePlanets = 0;
    if (const Ref<ChallengeMap> map = AllianceManager::getChallengeMap()) {
        for (const Ref<ChallengePlanet>& planet : map->getPlanets()) {
            const int holder = planet->m_PlanetState->m_DefendingAllianceId;
            if (holder == 0) continue;
            // The conditional yields the static itself, not a copy, so the increment lands in the
            // right count. Holders 7, 7, 9 and 0 with the player in 9 give 1 own and 2 enemy
            // planets; the neutral one was skipped above.
            ++(holder == AllianceManager::playerAllianceId ? s_MyAlliancePlanets : s_EnemyAlliancePlanets);
        }
    }
    redrawBadges();
}

// ---- Taps ----

void ChallengeHud::onCancel() {
    AllianceManager::exitChallengeUi();
}

void ChallengeHud::onBadge(bool left) {
    // Goes by the alliance id saved on the player, where allianceOf() goes by
    // AllianceManager::playerAllianceId. With 7 and 9 and 9 saved, the left badge opens 9 and the
    // right one 7; without a player the left one opens the second id.
    const bool firstIsSaved = Player::player && m_ChallengeState->m_AllianceId0 == Player::player->getLastAllianceId();
    const int own = firstIsSaved ? m_ChallengeState->m_AllianceId0 : m_ChallengeState->m_AllianceId1;
    const int other = firstIsSaved ? m_ChallengeState->m_AllianceId1 : m_ChallengeState->m_AllianceId0;
    HudCreationManager::allianceDialog(left ? own : other);
}

void ChallengeHud::onStandings() {
    const Ref<Dialog> standings = HudCreationManager::currentChallengeStandingsDialog();
    AllianceManager::setChallengeMapEnabled(false);
    // Kept so that closeInternal() can close the standings along with the HUD.
    m_Standings = standings;
    if (standings) standings->addEventListener(kEventTypeClose, this, &ChallengeHud::onStandingsClosed);
}

void ChallengeHud::onStandingsClosed() {
    if (const Ref<Dialog> standings = m_Standings)
        standings->removeEventListener(kEventTypeClose, this, &ChallengeHud::onStandingsClosed);
    AllianceManager::setChallengeMapEnabled(true);
}

// ---- The chat window ----

bool ChallengeHud::chatShown() const {
    // A window sliding out counts as away already: the back key then leaves the map.
    return m_ChatWindow && m_ChatWindow->isExtended() && m_ChatWindow->getDisplay()->stage();
}

void ChallengeHud::onChatButton() {
    if (!m_ChatWindow || chatShown()) return;
    // Back where the layout put it, so that it stands where its slide begins and ends.
    const Ref<display::DisplayObjectContainer> parent = m_ChatWindowParent.lock();
    const auto container = parent ? parent : getDisplayAsContainer();
    // A window called back while still sliding out has not left its parent yet and keeps its
    // place.
    if (!m_ChatWindow->getDisplay()->parent()) {
        // The parent may have lost children since: a remembered index of 5 among 3 children
        // becomes 3, on top of them.
        const int index = std::clamp(m_ChatWindowIndex, 0, container->numChildren());
        container->addChildAt(m_ChatWindow->getDisplay(), index);
    }
    m_ChatWindow->extend();
    m_ChatWindow->addEventListener(ChatWindow::kEventChatWindowClosed, this, &ChallengeHud::onChatClosed);
    AllianceManager::setChallengeMapEnabled(false);
}

void ChallengeHud::onChatClosed() {
    if (m_ChatWindow)
        m_ChatWindow->removeEventListener(ChatWindow::kEventChatWindowClosed, this, &ChallengeHud::onChatClosed);
    AllianceManager::setChallengeMapEnabled(true);
}

void ChallengeHud::retractChatWindow() {
    if (!chatShown()) return;
    // Removed before retract(), so that this closing does not reach onChatClosed() too; the map is
    // enabled below without waiting for the slide to end.
    m_ChatWindow->removeEventListener(ChatWindow::kEventChatWindowClosed, this, &ChallengeHud::onChatClosed);
    // The window takes its display off the HUD once it has slid out.
    m_ChatWindow->retract();
    AllianceManager::setChallengeMapEnabled(true);
}

void ChallengeHud::onAndroidBackButton() {
    // The first press puts the chat away; a second one leaves the map, even during the slide.
    if (chatShown()) return retractChatWindow();
    AllianceManager::exitChallengeUi();
}

void ChallengeHud::onGainedActive() {
    AllianceManager::setChallengeMapEnabled(true);
}

void ChallengeHud::onLostActive() {
    AllianceManager::setChallengeMapEnabled(false);
}

// ---- The end ----

void ChallengeHud::closeInternal() {
    // The standings may have been closed by the player already, so they are closed only if still
    // open.
    if (const Ref<Dialog> standings = m_Standings; standings && !standings->isClosed()) standings->close();
    SoundManager::stopSoundByName(kMusic);
    // The challenge's music replaced the level's in start(), so the level's is started again here.
    if (const Ref<Game> game = Game::getInstance()) game->startLevelMusic();
    Dialog::closeInternal();
}

void ChallengeHud::cleanupInternal() {
    removeVariable(kValueInfo);
    removeVariable(kValueChallenge);
    removeVariable(kValueChallengePlayer);
    removeVariable(kValueAlliance, kLeftBadge);
    removeVariable(kValueAlliance, kRightBadge);
    removeVariable(kValuePlayer);
    // Removed without asking whether start() found the text and added it.
    TimeManager::secondTimer().removeEventListener(TimeManager::kEventTimer, this, &ChallengeHud::onSecond);
    TimeManager::fiveSecondTimer().removeEventListener(TimeManager::kEventTimer, this, &ChallengeHud::onFiveSeconds);
    TimeManager::minuteTimer().removeEventListener(TimeManager::kEventTimer, this, &ChallengeHud::onMinute);
    for (const char* name : {kCancelButton, kLeftBadge, kRightBadge})
        if (const auto button = findChild<ButtonElement>(name)) button->removeClickFunction();
    if (m_ChatWindow) {
        m_ChatWindow->removeEventListener(ChatWindow::kEventChatWindowClosed, this, &ChallengeHud::onChatClosed);
        // Taken out of the tree while it was hidden, so it is cleaned up here.
        if (!m_ChatWindow->getDisplay()->stage()) m_ChatWindow->getDisplay()->removeFromParent();
    }
    AllianceManager::hideChallengeMap();
    // Comes last, as the steps above still look up the HUD's children.
    Dialog::cleanupInternal();
}

}  // namespace driftkin
