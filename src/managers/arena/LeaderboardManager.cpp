/*
 * Fetches the leaderboards in one request, splits the reply into sorted lists and hands them out
 * with the main player's latest figures worked in. parse fills the static lists from the numbered
 * parts of the reply, both at game load and on a refresh, which then also runs the stored
 * callback. Between fetches the getters correct the player's own row, or the total of the player's
 * alliance, and sort again; reading the static lists directly misses that step. Tournament players
 * are handed to MPTournamentManager, and just their ids are kept here.
 */
#include "managers/arena/LeaderboardManager.h"

#include "engine/tags/MonsterTag.h"
#include "game/Debug.h"
#include "game/player/Player.h"
#include "managers/alliances/AllianceManager.h"
#include "managers/arena/LeaderboardAllianceVO.h"
#include "managers/arena/MPTournamentManager.h"
#include "managers/arena/TournamentPlayer.h"
#include "managers/beasts/MonsterManager.h"
#include "managers/data/LocalizationManager.h"
#include "managers/data/UIManager.h"
#include "managers/network/TransactionManager.h"
#include "managers/social/PlayerInfoManager.h"
#include "managers/social/PlayerInfoVO.h"

namespace driftkin {
namespace {

constexpr char kGetLeaderboards[] = "getLeaderboardTopPlayersAndAlliances";
constexpr char kNoNameKey[] = "no_name";
constexpr char kNoMascotImage[] = "No mascot but alliance";
constexpr char kNoAllianceImage[] = "no alliance icon";
constexpr int kNoAlliance = -1;

using Alliances = std::vector<Ref<LeaderboardAllianceVO>>;

// There is a single slot for all refreshes, emptied when a reply takes the callback out.
Callback<void()> s_RefreshCallback;

// A negative result puts x first, so larger numbers lead: for 30 and 10 the result is -1, and 30
// stays ahead.
int compareDescending(double x, double y) {
    if (x < y) return 1;
    return x == y ? 0 : -1;
}

template <class T>
void sortBy(std::vector<Ref<T>>& list, int (*compare)(const T&, const T&)) {
    // Stable, so rows that compare equal keep the order they had, and the repeated sorting in the
    // getters does not shuffle ties.
    std::ranges::stable_sort(list, [compare](const Ref<T>& x, const Ref<T>& y) { return compare(*x, *y) < 0; });
}

int intOr(const Value& row, std::string_view key, int fallback) {
    return row.has(key) ? row[key].asInt() : fallback;
}

Ref<LeaderboardAllianceVO> opponentOf(const Value& row) {
    // A null id, like an absent one, names no alliance.
    const Value id = row["enemy_alliance_id"];
    if (id.isNull() || id.asInt() == kNoAlliance) return nullptr;
    // The record gets no opponent of its own, so the link is one step deep. Its wins and trophies
    // are not filled in and stay at 0.
    const auto opponent = make<LeaderboardAllianceVO>();
    opponent->m_Id = id.asInt();
    opponent->m_Name = row["enemy_alliance_name"].asText();
    opponent->m_Description = LocalizationManager::sentText(row["enemy_alliance_description"].asText());
    opponent->m_IconId = row["enemy_alliance_icon_id"].asInt();
    opponent->m_IconEvo = row["enemy_alliance_icon_evo_id"].asInt();
    opponent->m_IconSkin = row["enemy_alliance_icon_skin_id"].asInt();
    opponent->m_ChallengePoints = row["enemy_alliance_score"].asInt();
    return opponent;
}

Ref<LeaderboardAllianceVO> allianceFrom(const Value& row) {
    const std::string noName = LocalizationManager::msg(kNoNameKey);
    const std::string name = row.has("name") ? row["name"].asText() : noName;
    // A row without a name, or with the localized placeholder as its name, is not ranked: the null
    // makes alliancesFrom leave it out.
    if (name == noName) return nullptr;
    const auto alliance = make<LeaderboardAllianceVO>();
    alliance->m_Name = name;
    alliance->m_Description = LocalizationManager::sentText(row["description"].asText());
    // A missing id becomes -1, which can never match in takeOwnMedalsChange, because that asks for
    // an alliance id above 0.
    alliance->m_Id = intOr(row, "id", kNoAlliance);
    alliance->m_Trophies = row["trophies"].asInt();
    alliance->m_ChallengesWon = row["challenges_won"].asInt();
    alliance->m_ChallengePoints = row["alliance_score"].asInt();
    alliance->m_IconId = row["icon_id"].asInt();
    alliance->m_IconEvo = row["icon_evo_id"].asInt();
    alliance->m_IconSkin = row["iconSkinId"].asInt();
    alliance->m_OpposingAlliance = opponentOf(row);
    return alliance;
}

Alliances alliancesFrom(const Value& rows, int (*compare)(const LeaderboardAllianceVO&, const LeaderboardAllianceVO&)) {
    Alliances alliances;
    for (const Value& row : rows.list())
        if (Ref<LeaderboardAllianceVO> alliance = allianceFrom(row)) alliances.push_back(std::move(alliance));
    sortBy(alliances, compare);
    return alliances;
}

// Returns the ids in the server's order. The records themselves go to the table in
// MPTournamentManager, which holds on to them after this loop, and getTournamentPlayers turns the
// ids back into records.
std::vector<std::int64_t> tournamentPlayersFrom(const Value& rows) {
    std::vector<std::int64_t> ids;
    for (const Value& row : rows.list()) {
        const auto player = make<TournamentPlayer>(row);
        ids.push_back(player->m_PlayerId);
        MPTournamentManager::addTournamentPlayer(*player);
    }
    return ids;
}

/// The main player's medals as the server summed them into the alliance totals of this reply.
std::optional<int> ownMedalsNow() {
    if (const Ref<Player> self = Player::player) return self->getMedals();
    return std::nullopt;
}

void parse(const Value& reply) {
    // The starting point for takeOwnMedalsChange. It has to be renewed together with the alliance
    // totals below: one without the other would count a change in medals twice or lose it.
    LeaderboardManager::s_OwnMedalsAtFetch = ownMedalsNow();
    LeaderboardManager::s_TopPlayersLunarJack = PlayerInfoManager::playerInfosFromArray(reply[1]);
    sortBy(LeaderboardManager::s_TopPlayersLunarJack, &PlayerInfoManager::playerInfoSortByLunarJacked);
    LeaderboardManager::s_TopPlayersMedals = PlayerInfoManager::playerInfosFromArray(reply[2]);
    sortBy(LeaderboardManager::s_TopPlayersMedals, &PlayerInfoManager::playerInfoSortByMedals);
    LeaderboardManager::s_TopAlliancesMedals =
        alliancesFrom(reply[3], &LeaderboardManager::leaderboardAllianceSortByMedals);
    LeaderboardManager::s_TopAlliancesOccupation =
        alliancesFrom(reply[4], &LeaderboardManager::leaderboardAllianceSortByWins);
    LeaderboardManager::s_TopAlliancesChallenges =
        alliancesFrom(reply[5], &LeaderboardManager::leaderboardAllianceSortByWins);
    // This part is keyed by the name of the rarity, and each key holds one ranking.
    const Value tournaments = reply[6];
    LeaderboardManager::s_TopCommonPlayers = tournamentPlayersFrom(tournaments["common"]);
    LeaderboardManager::s_TopUncommonPlayers = tournamentPlayersFrom(tournaments["uncommon"]);
    LeaderboardManager::s_TopRarePlayers = tournamentPlayersFrom(tournaments["rare"]);
    LeaderboardManager::s_TopElitePlayers = tournamentPlayersFrom(tournaments["elite"]);
    LeaderboardManager::s_TopEpicPlayers = tournamentPlayersFrom(tournaments["epic"]);
    LeaderboardManager::s_TopLegendaryPlayers = tournamentPlayersFrom(tournaments["legendary"]);
}

/// The lists are fetched as the game loads and again only on a refresh, while the main player's own medals and lunar
/// taken move with every raid: the player's own row shows what the game knows now, and takes its place by it.
void takeOwnFigures(const std::vector<Ref<PlayerInfoVO>>& list) {
    const Ref<Player> self = Player::player;
    if (!self) return;
    for (const Ref<PlayerInfoVO>& row : list) {
        // Only a row that is already there is corrected. A player whom the server did not list is
        // not added, however high the present figures are.
        if (row->m_Id != self->playerID) continue;
        row->m_Medals = self->getMedals();
        row->m_TotalLunarJacked = self->getTotalLunarJacked();
    }
}

/// The player's own alliance total was summed by the server when the lists were fetched; the medals that the player
/// won or lost since then are added to it, once, so that it agrees with the player's own row.
void takeOwnMedalsChange(const std::vector<Ref<LeaderboardAllianceVO>>& list) {
    const std::optional<int> now = ownMedalsNow();
    std::optional<int>& counted = LeaderboardManager::s_OwnMedalsAtFetch;
    if (!now || !counted || AllianceManager::playerAllianceId <= 0) return;
    // With 500 medals at the fetch and 530 now, the alliance gains 30; with 480 now, it loses 20.
    const int change = *now - *counted;
    for (const Ref<LeaderboardAllianceVO>& row : list)
        if (row->m_Id == AllianceManager::playerAllianceId) row->m_Trophies += change;
    // Moving the starting point is what keeps the change from being added twice: after going from
    // 500 to 530, a second call at 530 adds 0, and one at 520 takes off 10.
    counted = now;
}

void onRefresh(const Value& reply) {
    parse(reply);
    // The slot is emptied before the callback runs, so a callback that asks for another refresh
    // can store a new one without losing it. The lists are already replaced by then.
    if (const Callback<void()> callback = std::exchange(s_RefreshCallback, nullptr)) callback();
}

void request(TransactionManager::ReplyCallback onReply) {
    // Called first, so that it comes ahead of the leaderboard request.
    AllianceManager::queueSetChallengeConstantOverrides();
    TransactionManager::queue(kGetLeaderboards, std::move(onReply), Debug::isDebugRuntime());
}

}  // namespace

void LeaderboardManager::onGameLoadComplete() {
    request(&parse);
}

void LeaderboardManager::refreshLeaderboardData(Callback<void()> callback) {
    // With two calls in a row, the first reply runs the second callback, and the second reply
    // finds the slot empty but still replaces the lists.
    s_RefreshCallback = std::move(callback);
    request(&onRefresh);
}

// The player's own row is corrected before the sort, so that its place fits its figures. The
// reference is to the live list: a later reply replaces its contents and a later call may reorder
// it.
const std::vector<Ref<PlayerInfoVO>>& LeaderboardManager::getTopPlayersByMedals() {
    takeOwnFigures(s_TopPlayersMedals);
    sortBy(s_TopPlayersMedals, &PlayerInfoManager::playerInfoSortByMedals);
    return s_TopPlayersMedals;
}

const std::vector<Ref<PlayerInfoVO>>& LeaderboardManager::getTopPlayersByLunarJacked() {
    takeOwnFigures(s_TopPlayersLunarJack);
    sortBy(s_TopPlayersLunarJack, &PlayerInfoManager::playerInfoSortByLunarJacked);
    return s_TopPlayersLunarJack;
}

const std::vector<Ref<LeaderboardAllianceVO>>& LeaderboardManager::getTopAlliancesByMedals() {
    // Has to come before the sort, since the change can move the alliance up or down.
    takeOwnMedalsChange(s_TopAlliancesMedals);
    sortBy(s_TopAlliancesMedals, &LeaderboardManager::leaderboardAllianceSortByMedals);
    return s_TopAlliancesMedals;
}

int LeaderboardManager::leaderboardAllianceSortByMedals(const LeaderboardAllianceVO& x,
                                                        const LeaderboardAllianceVO& y) {
    return compareDescending(x.m_Trophies, y.m_Trophies);
}

// Ranks both the occupation and the challenge lists. The points of the current challenge play no
// part in the order.
int LeaderboardManager::leaderboardAllianceSortByWins(const LeaderboardAllianceVO& x, const LeaderboardAllianceVO& y) {
    return compareDescending(x.m_ChallengesWon, y.m_ChallengesWon);
}

// The portrait of the mascot if the icon id names a beast, with a negative skin index raised to 0.
// Otherwise the name decides between two stock images: an empty one stands for no alliance, any
// other for an alliance without a mascot.
std::string LeaderboardAllianceVO::getIconFilename() const {
    if (const Ref<MonsterTag> mascot = MonsterManager::getTagByID(m_IconId))
        return mascot->getHudFilenamePortrait(m_IconEvo, std::max(0, mascot->getSkinIndex(m_IconSkin)));
    return UIManager::getImageFilename(m_Name.empty() ? kNoAllianceImage : kNoMascotImage);
}

void LeaderboardAllianceVO::describe(Members<LeaderboardAllianceVO>& m) {
    m.field("m_Name", &LeaderboardAllianceVO::m_Name)
        .field("m_Description", &LeaderboardAllianceVO::m_Description)
        .field("m_Id", &LeaderboardAllianceVO::m_Id)
        .field("m_ChallengesWon", &LeaderboardAllianceVO::m_ChallengesWon)
        .field("m_Trophies", &LeaderboardAllianceVO::m_Trophies)
        .field("m_ChallengePoints", &LeaderboardAllianceVO::m_ChallengePoints)
        .field("m_IconId", &LeaderboardAllianceVO::m_IconId)
        .field("m_IconEvo", &LeaderboardAllianceVO::m_IconEvo)
        .field("m_IconSkin", &LeaderboardAllianceVO::m_IconSkin)
        .field("m_OpposingAlliance", &LeaderboardAllianceVO::m_OpposingAlliance)
        .getter("getIconFilename", &LeaderboardAllianceVO::getIconFilename);
}

}  // namespace driftkin
