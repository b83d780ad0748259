#pragma once

#include "game/hud/dialog/Dialog.h"

namespace driftkin {

class LeaderboardsAllianceScrollCollection;
class LeaderboardsPlayerScrollCollection;
class LeaderboardsTournamentScrollCollection;

/// A rarity button of the tournaments tab; one of the six shows as selected.
class LeaderboardsTournamentButton : public ButtonElement {
public:
    static constexpr char kSymbol[] = "TournamentImagesButton";

    static inline Weak<LeaderboardsTournamentButton> s_SelectedButton;

    LeaderboardsTournamentButton(display::DisplayObject& display, const Ref<HudElement>& parent)
        : ButtonElement(display, parent) {}

    void selected();
    int getState() const;

protected:
    void initVariablesInternal() override;
    void initCompletedInternal() override;
    void cleanupInternal() override;

private:
    void showBackground(bool selected);
};

/// The players tab: by medals or by lunar taken in raids.
class LeaderboardPlayerInfos : public HudElement {
public:
    static constexpr char kSymbol[] = "PlayersInfoMC";

    LeaderboardPlayerInfos(display::DisplayObject& display, const Ref<HudElement>& parent)
        : HudElement(display, parent) {}
    void start() override;

    void selectPlayerInfos();
    void deselectPlayerInfos();
    void refreshList();

private:
    void onSubTab(int mode);
    Ref<LeaderboardsPlayerScrollCollection> m_List;
};

/// The alliances tab: by medals, by occupation, or the pairs of the current challenge.
class LeaderboardAllianceInfos : public HudElement {
public:
    static constexpr char kSymbol[] = "AlliancesInfoMC";

    LeaderboardAllianceInfos(display::DisplayObject& display, const Ref<HudElement>& parent)
        : HudElement(display, parent) {}
    void start() override;

    void selectAllianceInfos();
    void deselectAllianceInfos();
    void refreshList();

private:
    void onSubTab(int mode);
    Ref<LeaderboardsAllianceScrollCollection> m_List;
};

/// The tournaments tab: the top tournament players of one rarity at a time.
class LeaderboardTournamentInfos : public HudElement {
public:
    static constexpr char kSymbol[] = "TournamentsInfoMC";
    enum State : int {
        kTournamentLeaderboardStateCommon = 1,
        kTournamentLeaderboardStateUncommon = 2,
        kTournamentLeaderboardStateRare = 3,
        kTournamentLeaderboardStateElite = 4,
        kTournamentLeaderboardStateEpic = 5,
        kTournamentLeaderboardStateLegendary = 6,
    };

    LeaderboardTournamentInfos(display::DisplayObject& display, const Ref<HudElement>& parent)
        : HudElement(display, parent) {}
    void start() override;

    void selectTournamentInfos();
    void deselectTournamentInfos();
    void refreshList();

protected:
    void initVariablesInternal() override;
    void initCompletedInternal() override;

private:
    void onRarity(const Weak<LeaderboardsTournamentButton>& button);
    /// Shows the note behind the list exactly when the rarity shown has nobody to list.
    void showEmptyNote();
    Ref<LeaderboardsTournamentScrollCollection> m_List;
};

/// The leaderboards of players, alliances and tournament players, in three tabs, with a refresh.
class LeaderboardsDialog : public Dialog {
public:
    static constexpr std::uint32_t kFlags = kDialogFlagAlwaysInBack | kDialogFlagNeverHide;
    static constexpr char kSymbol[] = "LeaderboardsInfoMC";
    static constexpr char kLoadingId[] = "LeaderboardsDialog:onRefreshLeaderboards";
    enum State : int { kLeaderboardPlayers = 0, kLeaderboardAlliances = 1, kLeaderboardTournaments = 2 };

    LeaderboardsDialog();
    void start() override;

    int m_LeaderboardState = kLeaderboardPlayers;

private:
    void onTab(int state);
    void showTab(int state);
    void onRefresh();
    void onRefreshed();
    void rebuildLists();

    Ref<LeaderboardPlayerInfos> m_Players;
    Ref<LeaderboardAllianceInfos> m_Alliances;
    Ref<LeaderboardTournamentInfos> m_Tournaments;
};

}  // namespace driftkin
