/*
 * Fills the rows of the leaderboard lists and opens a player's or an alliance's dialog when a row
 * is tapped. Each list takes its records from the leaderboard or tournament manager in setupList,
 * binds them to rows as variables, and ends with a redraw in which the rows read those variables
 * back. Rows can be bound again to another record, so a redraw must not depend on what the row
 * showed before. Player rows go through LeaderboardInfoOpener, which waits for the player's data
 * and holds the loading mark meanwhile. That wait and its mark have to end when the row is cleaned
 * up.
 */
#include "game/hud/dialog/arena/LeaderboardLists.h"

#include "engine/util/Utils.h"
#include "game/Globals.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudManager.h"
#include "game/hud/common/HudText.h"
#include "game/player/Player.h"
#include "game/player/PlayerEvents.h"
#include "managers/alliances/AllianceManager.h"
#include "managers/arena/LeaderboardAllianceVO.h"
#include "managers/arena/LeaderboardManager.h"
#include "managers/arena/MPTournamentManager.h"
#include "managers/arena/TournamentPlayer.h"
#include "managers/data/LocalizationManager.h"
#include "managers/social/PlayerInfoManager.h"
#include "managers/social/PlayerInfoVO.h"
#include "managers/social/PlayerTitle.h"
#include "managers/social/PlayerTitleManager.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Events.h"

namespace driftkin {
namespace {

constexpr char kShownValue[] = "shownValue";
constexpr char kPlayerName[] = "playerName";
constexpr char kAllianceName[] = "allianceName";
constexpr char kAllianceMotto[] = "allianceMotto";
constexpr char kTitle[] = "title";
constexpr char kLunarMark[] = "lunar";
constexpr char kMedalMark[] = "medal";
constexpr char kInfoPlayerName[] = "info$playerName";
constexpr char kInfoAllianceName[] = "info$allianceName";
constexpr char kBackground[] = "ModalBackgroundMC";
constexpr double kTitleOverlap = 3;

// Gives null when the row's display holds no children or has no such background; callers then
// leave out the tint.
Ref<display::DisplayObject> background(const HudElement& row) {
    const auto container = row.getDisplayAsContainer();
    return container ? Utils::getChildByType(container, kBackground) : nullptr;
}

/// Shows a valid title between the name above and the alliance below, the three overlapping a little.
void showTitle(const HudElement& row, int titleIndex, const char* nameText, const char* allianceText) {
    // A row symbol without a title text is left as it is: nothing is moved and nothing tinted.
    const auto title = row.findChild<HudText>(kTitle);
    if (!title) return;
    const Ref<PlayerTitle> record =
        PlayerTitleManager::isValidTitleIndex(titleIndex) ? PlayerTitleManager::getPlayerTitle(titleIndex) : nullptr;
    // Hiding is enough here, because showPlayerTitle has already put the texts and the tint back.
    if (!record) {
        title->setVisible(false);
        return;
    }
    title->setText(record->getTitle());
    title->setColor(record->getTextColor());
    title->setVisible(true);
    // The overlap grows with the global scale. At scale 1, a title at y 40 with height 20 puts the
    // alliance at 40 + 20 - 3 = 57. A name of height 18 goes to 40 + 3 - 18 = 25, so its lower
    // edge at 43 reaches 3 into the title.
    const double overlap = kTitleOverlap * Globals::s_GlobalScale;
    const auto& titleDisplay = *title->getDisplay();
    if (const auto alliance = row.findChild<HudText>(allianceText))
        alliance->getDisplay()->setY(titleDisplay.y() + titleDisplay.height() - overlap);
    if (const auto name = row.findChild<HudText>(nameText))
        name->getDisplay()->setY(titleDisplay.y() + overlap - name->getDisplay()->height());
    // Only some titles carry a background colour; for the others the background keeps the colour
    // it was given back before this call.
    if (const auto tint = record->getBackgroundColor())
        if (const auto bg = background(row)) bg->setColorTransform(*tint);
}

}  // namespace

// ---- A row that opens a player's info ----

void LeaderboardPlayerRow::start() {
    ButtonElement::start();
    setScaleWithClick(false);
    addClickFunction(weakly(this, &LeaderboardPlayerRow::onTap));
}

// Cancelling first removes the opener's listener and ends its loading mark, so data arriving later
// cannot open a dialog for a row that is gone.
void LeaderboardPlayerRow::cleanupInternal() {
    m_Opener->cancel();
    ButtonElement::cleanupInternal();
}

// The first call remembers each place and the colour before showTitle changes them. Later calls
// start from those remembered values; measuring again would take a position already shifted by a
// title for the original one. Each value is remembered on its own, so a missing text or background
// does not hold up the others.
void LeaderboardPlayerRow::showPlayerTitle(int titleIndex, const char* nameText, const char* allianceText) {
    const auto name = findChild<HudText>(nameText);
    const auto alliance = findChild<HudText>(allianceText);
    const auto bg = background(*this);
    if (!m_NameY && name) m_NameY = name->getDisplay()->y();
    if (!m_AllianceY && alliance) m_AllianceY = alliance->getDisplay()->y();
    if (!m_Untinted && bg) m_Untinted = bg->colorTransform();
    if (name && m_NameY) name->getDisplay()->setY(*m_NameY);
    if (alliance && m_AllianceY) alliance->getDisplay()->setY(*m_AllianceY);
    if (bg && m_Untinted) bg->setColorTransform(*m_Untinted);
    showTitle(*this, titleIndex, nameText, allianceText);
}

// ---- A player row ----

void LeaderboardPlayerObject::updateDisplayInternal() {
    ButtonElement::updateDisplayInternal();
    const Ref<PlayerInfoVO> info = getObject<PlayerInfoVO>(kValueFriend);
    // A row with no record bound yet keeps its present display.
    if (!info) return;
    const bool lunar =
        getValue(kValueInfo).asInt() == LeaderboardsPlayerScrollCollection::kPlayerLeaderboardStateLunarJacked;
    // The list's mode decides both the mark and the figure, so the two marks are never shown
    // together.
    showDisplayChild(kLunarMark, lunar);
    showDisplayChild(kMedalMark, !lunar);
    // A lunar total that is not a number is shown as 0.
    const double value = lunar ? (std::isnan(info->m_TotalLunarJacked) ? 0 : info->m_TotalLunarJacked) : info->m_Medals;
    setChildText(kShownValue, Utils::numberWithCommas(value));
    setChildText(kValueIndex, std::to_string(getValue(kValueIndex).asInt()));
    setChildText(kPlayerName, info->m_Name);
    // The alliance name shows only if the rank counts as membership; otherwise the text is
    // emptied, which also removes the name left by an earlier player.
    setChildText(kAllianceName, AllianceManager::rankIsMember(info->m_AllianceRank) ? info->m_AllianceName : "");
    showPlayerTitle(info->m_PlayerTitle, kPlayerName, kAllianceName);
}

// ---- Opening a player's info ----

void LeaderboardInfoOpener::open(PlayerInfoVO& info) {
    // One load at a time: a tap during a load replaces it. This has to come before startLoading,
    // since both use the same id and cancel would otherwise end the mark just set.
    cancel();
    HudManager::startLoading(m_LoadingId);
    m_Record = &info;
    // The user's own player is already at hand. m_Loading stays null, which tells onLoaded to show
    // Player::player.
    if (info.m_Id == Globals::playerID && Player::player) {
        onLoaded();
        return;
    }
    // The player may be known already, from a raid or an earlier row.
    m_Loading = Player::createInstance(info.m_Id, {.leaderboardPlayer = true});
    // Data that is already there is handled at once, because waiting for the loaded event could
    // then wait forever.
    if (m_Loading->m_PlayerDataLoaded) {
        onLoaded();
        return;
    }
    m_Loading->addEventListener(PlayerEvents::EVENT_PLAYER_DATA_LOADED, this, &LeaderboardInfoOpener::onLoaded);
}

// Ends the wait and opens the dialog, reached either by the event or directly from open. Both
// fields are emptied before the dialog is created, so a call to open or cancel from there finds no
// load under way. The local references keep the player and the record alive until the dialog has
// them.
void LeaderboardInfoOpener::onLoaded() {
    HudManager::doneLoading(m_LoadingId);
    const Ref<Player> shown = m_Loading ? m_Loading : Player::player;
    if (m_Loading)
        m_Loading->removeEventListener(PlayerEvents::EVENT_PLAYER_DATA_LOADED, this, &LeaderboardInfoOpener::onLoaded);
    m_Loading = nullptr;
    if (const Ref<PlayerInfoVO> record = std::exchange(m_Record, nullptr); record && shown)
        HudCreationManager::playerInfoDialog(*shown, *record);
}

// Does nothing without a load, so doneLoading is called only for a mark that open has set.
void LeaderboardInfoOpener::cancel() {
    if (!m_Loading) return;
    m_Loading->removeEventListener(PlayerEvents::EVENT_PLAYER_DATA_LOADED, this, &LeaderboardInfoOpener::onLoaded);
    m_Loading = nullptr;
    m_Record = nullptr;
    HudManager::doneLoading(m_LoadingId);
}

void LeaderboardPlayerObject::onTap() {
    if (const Ref<PlayerInfoVO> info = getObject<PlayerInfoVO>(kValueFriend)) m_Opener->open(*info);
}

// ---- An alliance row ----

void LeaderboardAllianceObject::start() {
    HudElement::start();
    // The row takes the tap as a whole, for the list to handle.
    if (const auto container = getDisplayAsContainer()) container->setMouseChildren(false);
}

void LeaderboardAllianceObject::updateDisplayInternal() {
    const Ref<LeaderboardAllianceVO> alliance = getObject<LeaderboardAllianceVO>(kValueAlliance);
    if (!alliance) return;
    // Any mode other than medals shows the number of challenges won and hides the medal mark.
    const bool byMedals =
        getValue(kValueInfo).asInt() == LeaderboardsAllianceScrollCollection::kPlayerLeaderboardStateMedals;
    showDisplayChild(kMedalMark, byMedals);
    setChildText(kShownValue,
                 byMedals ? Utils::numberWithCommas(alliance->m_Trophies)
                          : LocalizationManager::msgForCount("leaderboard_alliance_wins", alliance->m_ChallengesWon,
                                                             {Utils::numberWithCommas(alliance->m_ChallengesWon)}));
    setChildText(kValueIndex, std::to_string(getValue(kValueIndex).asInt()));
    setChildText(kAllianceName, alliance->m_Name);
    setChildText(kAllianceMotto, alliance->m_Description);
}

// ---- One side of a challenge pair ----

void LeaderboardChallengeObject::start() {
    ButtonElement::start();
    setScaleWithClick(false);
    if (const auto container = getDisplayAsContainer()) container->setMouseChildren(false);
    addClickFunction(weakly(this, &LeaderboardChallengeObject::onTap));
}

// Both sides of a pair share this class, and the symbol tells which one was tapped: the right side
// reads the second alliance of the row, the left side the first. A side without an alliance
// ignores the tap.
void LeaderboardChallengeObject::onTap() {
    const bool right = getDisplay()->linkageName() == kRightSymbol;
    const Ref<LeaderboardAllianceVO> alliance =
        getObject<LeaderboardAllianceVO>(right ? kValueAllianceTwo : kValueAlliance);
    if (alliance) HudCreationManager::allianceDialog(alliance->m_Id);
}

// ---- A tournament row ----

void LeaderboardTournamentObject::updateDisplayInternal() {
    // The title index comes out of the one map that setupList binds to the row.
    ButtonElement::updateDisplayInternal();
    showPlayerTitle(getValue(kValueInfo)["title"].asInt(), kInfoPlayerName, kInfoAllianceName);
}

void LeaderboardTournamentObject::onTap() {
    const std::int64_t id = getValue(kValueInfo)["id"].asInt64();
    // A negative id stands for no player that could be opened.
    if (id < 0) return;
    HudManager::startLoading(kLoadingId);
    // Set before the request, so that an answer given within the call itself is still accepted.
    m_Asked = true;
    PlayerInfoManager::getCachedPlayerInfo(id, weakly(this, &LeaderboardTournamentObject::onInfo));
}

// Takes an answer only while one is awaited, so one that comes after cleanup is dropped. The mark
// has to end before open is called, because the opener starts its own under the same id. A null
// answer ends the wait and opens nothing.
void LeaderboardTournamentObject::onInfo(const Ref<PlayerInfoVO>& info) {
    if (!std::exchange(m_Asked, false)) return;
    HudManager::doneLoading(kLoadingId);
    if (info) m_Opener->open(*info);
}

// The row may be waiting at either of two stages: for the player's record, which is ended here, or
// for the player's data, which the base class cancels.
void LeaderboardTournamentObject::cleanupInternal() {
    if (std::exchange(m_Asked, false)) HudManager::doneLoading(kLoadingId);
    LeaderboardPlayerRow::cleanupInternal();
}

// ---- The lists ----

void LeaderboardList::initCompletedInternal() {
    // The rows are first built once the base class has completed its own setup.
    ArenaScrollList::initCompletedInternal();
    setupList();
}

// ---- The players ----

void LeaderboardsPlayerScrollCollection::initVariablesInternal() {
    // setRow hands a row only its record and place; the mode reaches it through this variable,
    // which the row reads when it redraws.
    addVariable(m_LeaderboardState, kValueInfo);
    ArenaScrollList::initVariablesInternal();
}

// Choosing the current mode again does nothing; refreshList is the way to rebuild without changing
// mode. The variable is set before setupList, whose closing redraw reads it.
void LeaderboardsPlayerScrollCollection::setNewList(int mode) {
    if (mode == m_LeaderboardState) return;
    m_LeaderboardState = mode;
    addVariable(m_LeaderboardState, kValueInfo);
    setupList();
}

// With 50 rows shown, a list of 50 or fewer clears them and builds anew, while one of 60 binds the
// first 50 again and adds ten. Places count from 1, so the record at index 0 is shown as 1.
void LeaderboardsPlayerScrollCollection::setupList() {
    const std::vector<Ref<PlayerInfoVO>> players = m_LeaderboardState == kPlayerLeaderboardStateLunarJacked
                                                       ? LeaderboardManager::getTopPlayersByLunarJacked()
                                                       : LeaderboardManager::getTopPlayersByMedals();
    // A longer list keeps the rows there and binds them anew; any other rebuilds them all.
    if (players.size() <= rowCount()) clearRows();
    for (std::size_t i = 0; i < players.size(); ++i) {
        const int place = static_cast<int>(i) + 1;
        if (const auto added = setRow(i, LeaderboardPlayerObject::kSymbol, kRowGap,
                                      {{kValueFriend, players[i]}, {kValueIndex, place}}))
            added->setCacheAsBitmap(true);
    }
    setFinalObjects();
    showVisibleChildren();
    updateDisplay();
}

// ---- The alliances ----

void LeaderboardsAllianceScrollCollection::initVariablesInternal() {
    addVariable(m_LeaderboardState, kValueInfo);
    ArenaScrollList::initVariablesInternal();
}

void LeaderboardsAllianceScrollCollection::setNewList(int mode) {
    if (mode == m_LeaderboardState) return;
    // The pairs use rows of another symbol.
    m_HardWipe =
        mode == kPlayerLeaderboardStateChallengeStatus || m_LeaderboardState == kPlayerLeaderboardStateChallengeStatus;
    m_LeaderboardState = mode;
    addVariable(m_LeaderboardState, kValueInfo);
    setupList();
}

void LeaderboardsAllianceScrollCollection::setupList() {
    switch (m_LeaderboardState) {
        case kPlayerLeaderboardStateOccupation: m_allianceList = LeaderboardManager::s_TopAlliancesOccupation; break;
        case kPlayerLeaderboardStateChallengeStatus:
            m_allianceList = LeaderboardManager::s_TopAlliancesChallenges;
            break;
        default: m_allianceList = LeaderboardManager::getTopAlliancesByMedals(); break;
    }
    // A hard wipe clears the rows even for a longer list; without it, records of one kind would be
    // bound to rows of the other symbol.
    if (m_allianceList.size() <= rowCount() || std::exchange(m_HardWipe, false)) clearRows();
    if (m_LeaderboardState == kPlayerLeaderboardStateChallengeStatus) {
        // Both opponents may be in the list, each naming the other. If alliance 1 faces 2, the row
        // for 1 enters both ids, and 2 is skipped when its turn comes. An alliance without an
        // opponent still gets a row, with its second side empty.
        std::set<int> shown;
        for (const Ref<LeaderboardAllianceVO>& alliance : m_allianceList) {
            if (shown.contains(alliance->m_Id)) continue;
            const Ref<LeaderboardAllianceVO>& opponent = alliance->m_OpposingAlliance;
            addRow(kPairSymbol, nextOffset(kRowGap), {{kValueAlliance, alliance}, {kValueAllianceTwo, opponent}});
            shown.insert(alliance->m_Id);
            if (opponent) shown.insert(opponent->m_Id);
        }
    } else {
        for (std::size_t i = 0; i < m_allianceList.size(); ++i) {
            const int place = static_cast<int>(i) + 1;
            const auto added = setRow(i, LeaderboardAllianceObject::kSymbol, kRowGap,
                                      {{kValueIndex, place}, {kValueAlliance, m_allianceList[i]}});
            if (added)
                added->addEventListener(display::MouseEvent::kClick, this,
                                        &LeaderboardsAllianceScrollCollection::onRowClick);
        }
    }
    setFinalObjects();
    showVisibleChildren();
    updateDisplay();
}

// Looks the alliance up by the row's position at the time of the tap, so a row bound again opens
// its present alliance. This needs rows and m_allianceList in the same order. That does not hold
// for pairs, where one row can cover two entries; their sides handle taps themselves.
void LeaderboardsAllianceScrollCollection::onRowClick(Event& event) {
    if (m_LeaderboardState == kPlayerLeaderboardStateChallengeStatus) return;
    const auto* target = dynamic_cast<const display::DisplayObject*>(event.currentTarget());
    const std::optional<std::size_t> at = target ? rowOf(*target) : std::nullopt;
    if (at && *at < m_allianceList.size()) HudCreationManager::allianceDialog(m_allianceList[*at]->m_Id);
}

// ---- The tournament players ----

void LeaderboardsTournamentScrollCollection::setState(int mode) {
    m_LeaderboardState = mode;
    setupList();
}

namespace {

// Returns a reference, so the empty list for an unknown mode is static and outlives the call.
const std::vector<std::int64_t>& idsOfRarity(int mode) {
    static const std::vector<std::int64_t> kNone;
    switch (mode) {
        case 1: return LeaderboardManager::s_TopCommonPlayers;
        case 2: return LeaderboardManager::s_TopUncommonPlayers;
        case 3: return LeaderboardManager::s_TopRarePlayers;
        case 4: return LeaderboardManager::s_TopElitePlayers;
        case 5: return LeaderboardManager::s_TopEpicPlayers;
        case 6: return LeaderboardManager::s_TopLegendaryPlayers;
        default: return kNone;
    }
}

}  // namespace

void LeaderboardsTournamentScrollCollection::setupList() {
    std::vector<Ref<TournamentPlayer>> players =
        MPTournamentManager::getTournamentPlayers(idsOfRarity(m_LeaderboardState));
    // The rows are reused from the top; only those past the new end go.
    if (!currentList.empty() && players.size() < rowCount()) removeRowsFrom(players.size());
    // Replaced only after the check above, which needs to know whether the previous list had
    // entries.
    currentList = std::move(players);
    for (std::size_t i = 0; i < currentList.size(); ++i) {
        const TournamentPlayer& player = *currentList[i];
        // The medals are indexed directly by rarity. For rarity 3, a player whose array has only
        // entries 0 to 2 counts as having 0 medals, and the cup below follows from that same
        // figure.
        const int medals = m_LeaderboardState < std::ssize(player.m_TournamentMedals)
                               ? player.m_TournamentMedals[static_cast<std::size_t>(m_LeaderboardState)]
                               : 0;
        // The row's whole content travels as one map, so these keys must match what the row reads:
        // LeaderboardTournamentObject takes "id" for the tap and "title" for the redraw.
        const ValueMap info{{"index", static_cast<int>(i) + 1},           {"id", player.m_PlayerId},
                            {"playerName", player.m_PlayerName},          {"medals", medals},
                            {"icon", player.getIconFilename()},           {"allianceName", player.m_AllianceName},
                            {"cup", MPTournamentManager::getCup(medals)}, {"title", player.m_PlayerTitle}};
        setRow(i, LeaderboardTournamentObject::kSymbol, kRowGap, {{kValueInfo, info}});
    }
    setFinalObjects();
    showVisibleChildren();
    updateDisplay();
}

}  // namespace driftkin
