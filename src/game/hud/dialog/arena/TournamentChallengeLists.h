#pragma once

#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/dialog/arena/ArenaScrollList.h"

namespace driftkin {

struct ChallengeTag;
struct TournamentTag;

/// One trial of a ladder: its number, its medals, its first reward, and a lock until the trial before it is won.
class TournamentChallengeListButton : public ButtonElement {
public:
    static constexpr char kSymbol[] = "TournamentChallengeListButtonMC";

    TournamentChallengeListButton(display::DisplayObject& display, const Ref<HudElement>& parent)
        : ButtonElement(display, parent) {}
    void start() override;

    /// A locked trial does nothing when tapped.
    void lockChallenge();
    bool isLocked() const { return m_Locked; }

protected:
    void initVariablesInternal() override;
    void initCompletedInternal() override;
    void cleanupInternal() override;

private:
    void openCard();
    Ref<ChallengeTag> challenge() const;
    int difficulty() const;

    bool m_Locked = false;
};

/// The trials of the chosen ladder, at the ladder's current difficulty.
class TournamentListScrollColleciton : public ArenaScrollList {
public:
    static constexpr char kSymbol[] = "TournamentListScrollMC";

    TournamentListScrollColleciton(display::DisplayObject& display, const Ref<HudElement>& parent)
        : ArenaScrollList(display, parent) {}

    /// Null shows no trials.
    void setTourny(const Ref<TournamentTag>& ladder);
    void resetList();
    /// Input and visibility together.
    void enable() override;
    void disable() override;
    const std::vector<Ref<TournamentChallengeListButton>>& entries() const { return m_Entries; }

private:
    Ref<TournamentTag> m_Ladder;
    std::vector<Ref<TournamentChallengeListButton>> m_Entries;
};

}  // namespace driftkin
