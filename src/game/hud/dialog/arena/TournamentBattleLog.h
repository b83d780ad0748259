#pragma once

#include "game/hud/dialog/Dialog.h"
#include "game/hud/dialog/arena/ArenaScrollList.h"

namespace driftkin {

class BattleRecordData;
class Monster;
class TournamentPlayer;
class TournamentPool;
struct TournamentPoolBattleRecord;

/// One battle of a pool: both players, who won, both parties, and a replay.
class MPTournamentBattlesScrollItem : public HudElement {
public:
    static constexpr char kSymbol[] = "MPTournamentBattlesScrollItemMC";
    static constexpr char kReplayButton[] = "ReplayButtonMC";

    MPTournamentBattlesScrollItem(display::DisplayObject& display, const Ref<HudElement>& parent)
        : HudElement(display, parent) {}
    void start() override;

    /// Null when the battle has no record that can be read.
    const Ref<BattleRecordData>& record() const { return m_Record; }

protected:
    void initVariablesInternal() override;
    void initCompletedInternal() override;
    void cleanupInternal() override;

private:
    void showResult(bool attackerWon);
    void bindSide(const ValueList& monsters, const char* prefix);
    void onReplay();
    void replayUnderCurtain();

    Ref<TournamentPoolBattleRecord> m_Battle;
    Ref<TournamentPool> m_Pool;
    Ref<TournamentPlayer> m_Attacker;
    Ref<TournamentPlayer> m_Defender;
    Ref<BattleRecordData> m_Record;
    std::vector<Ref<Monster>> m_Monsters;
    std::vector<std::string> m_PetBindings;
};

/// The battles of a pool, in the pool's order.
class MPTournamentBattlesScrollCollection : public ArenaScrollList {
public:
    static constexpr char kSymbol[] = "MPTournamentBattlesScrollListMC";
    static constexpr double m_YSpacing = 12;

    MPTournamentBattlesScrollCollection(display::DisplayObject& display, const Ref<HudElement>& parent)
        : ArenaScrollList(display, parent) {}

    void createList(const Ref<TournamentPool>& pool);
    void setTournament(const Ref<TournamentPool>& pool);
    void resetList() { clearRows(); }
};

/// The battle log of a pool, as it stands when it opens.
class TournamentBattleLog : public Dialog {
public:
    static constexpr std::uint32_t kFlags = kDialogFlagHaveBlackBackground;
    static constexpr char kSymbol[] = "MPTournamentBattlesDialogMC";

    explicit TournamentBattleLog(TournamentPool& pool);
    const Ref<TournamentPool>& pool() const { return m_Pool; }

protected:
    void initVariablesInternal() override;

private:
    Ref<TournamentPool> m_Pool;
};

}  // namespace driftkin
