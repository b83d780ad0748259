#pragma once

#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/dialog/arena/ArenaScrollList.h"

namespace driftkin {

class TournamentEvent;
struct TournamentTag;

/// One entry of the tournament window's list: a tournament event of the player, or a ladder of trials.
class TournamentEventButton : public ButtonElement {
public:
    static constexpr char kSymbol[] = "TournamentEventButtonMC";

    TournamentEventButton(display::DisplayObject& display, const Ref<HudElement>& parent)
        : ButtonElement(display, parent) {}

    void addEventInfo(TournamentEvent& event);
    /// The event as the manager knows it now; null for a ladder.
    Ref<TournamentEvent> getEventInfo() const;
    /// The ladder of a trials entry.
    Ref<TournamentTag> getLadder() const;
    void setButtonText(const std::string& text);
    void select() override;
    void deselect() override;

protected:
    void initVariablesInternal() override;

private:
    void hideMarks();
    void showInfo();

    /// The colour mark of the status, if it has one.
    const char* m_Mark = nullptr;
    bool m_TypeShown = false;
    /// A pool's pool id, or an event's id.
    int m_InfoId = -1;
    bool m_IsPool = false;
};

/// The tournament window's list of entries: the player's tournament events, or the ladders of trials.
class TournamentChallengeTypeScrollCollection : public ArenaScrollList {
public:
    static constexpr char kSymbol[] = "TournamentChallengeTypeScrollCollectionMC";

    TournamentChallengeTypeScrollCollection(display::DisplayObject& display, const Ref<HudElement>& parent)
        : ArenaScrollList(display, parent) {}

    /// Rebuilds the entries: 1 the tournament events, 2 the ladders, anything else none.
    void setEvents(int mode);
    void selectDefault();
    void selectTournamentEvent(const TournamentEvent& event);
    void deselectEvent();
    int getListCount() const { return static_cast<int>(m_Entries.size()); }
    int getLength() const { return getListCount(); }
    /// Input and visibility together.
    void enable() override;
    void disable() override;
    const std::vector<Ref<TournamentEventButton>>& entries() const { return m_Entries; }

protected:
    void cleanupInternal() override;

private:
    void onLadderTap(int index);
    void onEventTap(int index);
    void chooseEvent(TournamentEventButton& entry);
    void chooseLadder(TournamentEventButton& entry);

    std::vector<Ref<TournamentEventButton>> m_Entries;
    Ref<TournamentEventButton> m_Selected;
    int m_ListMode = 0;
};

}  // namespace driftkin
