#pragma once

#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/dialog/arena/ArenaScrollList.h"

namespace driftkin {

class Dialog;
class Player;
class TournamentPool;

/// A player of the pool; a tap on anyone but oneself opens that opponent's card.
class MPTournamentScrollItem : public ButtonElement {
public:
    static constexpr char kSymbol[] = "TournamentsMultiplayerNameButtonMC";
    static constexpr char kLoadingId[] = "MPTournamentScrollItem:selectThisPlayer";

    /// The opponent's card opened last from any row.
    static inline Weak<Dialog> s_CurrentDialog;

    MPTournamentScrollItem(display::DisplayObject& display, const Ref<HudElement>& parent)
        : ButtonElement(display, parent) {}
    void start() override;

protected:
    void initVariablesInternal() override;
    void initCompletedInternal() override;
    void cleanupInternal() override;

private:
    void selectThisPlayer();
    void onPlayerLoaded();

    Ref<TournamentPool> m_Pool;
    Ref<Player> m_Loading;
};

/// The pool's players by place.
class MPTournamentScrollCollection : public ArenaScrollList {
public:
    static constexpr char kSymbol[] = "TournamentMultiplayerListScrollMC";
    static constexpr double kRowGap = 12;

    MPTournamentScrollCollection(display::DisplayObject& display, const Ref<HudElement>& parent)
        : ArenaScrollList(display, parent) {}

    void setTournament();
    void createList();
    void resetList() { clearRows(); }
};

/// The tournament window's panel of a running pool: the player's medals and attacks, the time left and the players.
class MPTournamentPoolElements : public HudElement {
public:
    static constexpr char kSymbol[] = "MPTournamentsPoolMC";

    MPTournamentPoolElements(display::DisplayObject& display, const Ref<HudElement>& parent)
        : HudElement(display, parent) {
        display.setVisible(false);
    }

    /// `element` is the window's battle-log button, shown once the pool has battles.
    void enable(TournamentPool& pool, const Ref<HudElement>& element = nullptr);
    void disable();
    void updateTimer();
    const Ref<TournamentPool>& pool() const { return m_Pool; }

protected:
    void cleanupInternal() override;

private:
    void onPoolInfoChanged();
    void show(TournamentPool& pool, bool passedElement);
    void markSeen(TournamentPool& pool);
    void listen(bool on);

    Ref<TournamentPool> m_Pool;
    Ref<HudElement> m_Element;
    bool m_Listening = false;
};

}  // namespace driftkin
