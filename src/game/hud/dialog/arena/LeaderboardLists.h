#pragma once

#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/dialog/arena/ArenaScrollList.h"
#include "platform/display/DisplayObject.h"

namespace driftkin {

class Player;
class TournamentPlayer;
struct LeaderboardAllianceVO;
struct PlayerInfoVO;

/// Opens a player's info for a leaderboard row, once that player's data has loaded.
class LeaderboardInfoOpener : public Object {
public:
    explicit LeaderboardInfoOpener(std::string loadingId) : m_LoadingId(std::move(loadingId)) {}

    void open(PlayerInfoVO& info);
    /// Forgets a load under way.
    void cancel();

private:
    void onLoaded();

    std::string m_LoadingId;
    Ref<Player> m_Loading;
    Ref<PlayerInfoVO> m_Record;
};

/// A row of a leaderboard that opens a player's info when tapped.
class LeaderboardPlayerRow : public ButtonElement {
public:
    void start() override;

protected:
    LeaderboardPlayerRow(display::DisplayObject& display, const Ref<HudElement>& parent, std::string loadingId)
        : ButtonElement(display, parent), m_Opener(make<LeaderboardInfoOpener>(std::move(loadingId))) {}
    void cleanupInternal() override;
    virtual void onTap() = 0;
    /// Shows the player's title between the name and the alliance texts, or none. A row is bound to another player
    /// when its list is refreshed, so whatever an earlier title moved or tinted goes back first.
    void showPlayerTitle(int titleIndex, const char* nameText, const char* allianceText);

    Ref<LeaderboardInfoOpener> m_Opener;

private:
    /// As the row symbol places and colours them, remembered on the first redraw.
    std::optional<double> m_NameY;
    std::optional<double> m_AllianceY;
    std::optional<display::ColorTransform> m_Untinted;
};

/// A player of the players tab: medals or lunar taken, name, alliance and title.
class LeaderboardPlayerObject : public LeaderboardPlayerRow {
public:
    static constexpr char kSymbol[] = "LeaderboardPlayerObjectMC";
    static constexpr char kLoadingId[] = "LeaderboardPlayerObject:showPlayerInfo";

    LeaderboardPlayerObject(display::DisplayObject& display, const Ref<HudElement>& parent)
        : LeaderboardPlayerRow(display, parent, kLoadingId) {}

protected:
    void updateDisplayInternal() override;

private:
    void onTap() override;
};

/// An alliance of the alliances tab, by medals or by occupation; the list handles its taps.
class LeaderboardAllianceObject : public HudElement {
public:
    static constexpr char kSymbol[] = "LeaderboardAllianceObjectMC";

    LeaderboardAllianceObject(display::DisplayObject& display, const Ref<HudElement>& parent)
        : HudElement(display, parent) {}
    void start() override;

protected:
    void updateDisplayInternal() override;
};

/// One side of a pair of the current alliance challenge; a tap opens that alliance.
class LeaderboardChallengeObject : public ButtonElement {
public:
    static constexpr char kLeftSymbol[] = "LeaderboardLeftChallengeTeamMC";
    static constexpr char kRightSymbol[] = "LeaderboardRightChallengeTeamMC";

    LeaderboardChallengeObject(display::DisplayObject& display, const Ref<HudElement>& parent)
        : ButtonElement(display, parent) {}
    void start() override;

private:
    void onTap();
};

/// A player of the tournaments tab, with the medals and cup of the rarity shown.
class LeaderboardTournamentObject : public LeaderboardPlayerRow {
public:
    static constexpr char kSymbol[] = "LeaderboardTournamentPlayerMC";
    static constexpr char kLoadingId[] = "LeaderboardTournamentObject:showPlayerInfo";

    LeaderboardTournamentObject(display::DisplayObject& display, const Ref<HudElement>& parent)
        : LeaderboardPlayerRow(display, parent, kLoadingId) {}

protected:
    void updateDisplayInternal() override;
    void cleanupInternal() override;

private:
    void onTap() override;
    void onInfo(const Ref<PlayerInfoVO>& info);

    bool m_Asked = false;
};

/// A leaderboard's list, built again from the leaderboard manager's lists whenever they change.
class LeaderboardList : public ArenaScrollList {
public:
    using ArenaScrollList::ArenaScrollList;

    virtual void setupList() = 0;
    void refreshList() { setupList(); }

protected:
    void initCompletedInternal() override;
};

/// The players by medals (mode 0) or by lunar taken in raids (mode 1).
class LeaderboardsPlayerScrollCollection : public LeaderboardList {
public:
    static constexpr char kSymbol[] = "LeaderboardPlayerScrollCollection";
    enum State : int { kPlayerLeaderboardStateMedals = 0, kPlayerLeaderboardStateLunarJacked = 1 };
    static constexpr double kRowGap = 10;

    LeaderboardsPlayerScrollCollection(display::DisplayObject& display, const Ref<HudElement>& parent)
        : LeaderboardList(display, parent) {}

    void setNewList(int mode);
    void setupList() override;

    int m_LeaderboardState = kPlayerLeaderboardStateMedals;

protected:
    void initVariablesInternal() override;
};

/// The alliances by medals (0), by occupation (1), or the pairs of the current challenge (2).
class LeaderboardsAllianceScrollCollection : public LeaderboardList {
public:
    static constexpr char kSymbol[] = "LeaderboardAllianceScrollCollectionMC";
    static constexpr char kPairSymbol[] = "LeaderboardChallengeAllianceObjectMC";
    enum State : int {
        kPlayerLeaderboardStateMedals = 0,
        kPlayerLeaderboardStateOccupation = 1,
        kPlayerLeaderboardStateChallengeStatus = 2,
    };
    static constexpr double kRowGap = 10;

    LeaderboardsAllianceScrollCollection(display::DisplayObject& display, const Ref<HudElement>& parent)
        : LeaderboardList(display, parent) {}

    void setNewList(int mode);
    void setupList() override;

    int m_LeaderboardState = kPlayerLeaderboardStateMedals;
    std::vector<Ref<LeaderboardAllianceVO>> m_allianceList;
    bool m_HardWipe = false;

protected:
    void initVariablesInternal() override;

private:
    void onRowClick(Event& event);
};

/// The tournament players of one rarity, by their medals of it.
class LeaderboardsTournamentScrollCollection : public LeaderboardList {
public:
    static constexpr char kSymbol[] = "LeaderboardTournamentScrollCollectionMC";
    static constexpr double kRowGap = 10;

    LeaderboardsTournamentScrollCollection(display::DisplayObject& display, const Ref<HudElement>& parent)
        : LeaderboardList(display, parent) {}

    void setState(int mode);
    void setupList() override;

    int m_LeaderboardState = 1;
    std::vector<Ref<TournamentPlayer>> currentList;
};

}  // namespace driftkin
