#pragma once

#include "game/hud/dialog/arena/ArenaScrollList.h"

namespace driftkin {

class TournamentPool;

/// One player of an ended pool: place, name, tokens, wins and losses, and what the place wins.
class TournamentResultsScrollItem : public HudElement {
public:
    static constexpr char kSymbol[] = "TournamentResultBarMC";

    TournamentResultsScrollItem(display::DisplayObject& display, const Ref<HudElement>& parent)
        : HudElement(display, parent) {}

protected:
    void initVariablesInternal() override;
    void cleanupInternal() override;
};

/// The players of an ended pool by place.
class TournamentResultsScrollList : public ArenaScrollList {
public:
    static constexpr char kSymbol[] = "TournamentResultListScrollMC";
    static constexpr double kRowGap = 12;

    TournamentResultsScrollList(display::DisplayObject& display, const Ref<HudElement>& parent)
        : ArenaScrollList(display, parent) {}

    void createList();
    void clearList() { clearRows(); }

protected:
    void initCompletedInternal() override;
};

/// The tournament window's panel of an ended pool.
class TournamentResults : public HudElement {
public:
    static constexpr char kSymbol[] = "MPTournamentsResultMC";

    TournamentResults(display::DisplayObject& display, const Ref<HudElement>& parent) : HudElement(display, parent) {
        display.setVisible(false);
    }

    void enable(TournamentPool& pool);
    void disable() { setVisible(false); }
    const Ref<TournamentPool>& pool() const { return m_Pool; }

protected:
    void initVariablesInternal() override;
    void cleanupInternal() override;

private:
    Ref<TournamentPool> m_Pool;
};

}  // namespace driftkin
