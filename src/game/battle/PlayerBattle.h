#pragma once

#include "game/battle/Battle.h"

namespace driftkin {

class BattleRecordData;
class BattleViewInput;
class Player;
class PlayerControlledSimulation;
struct StartBattleOptionsVO;

/// A battle that the player fights, with its style of control and its time limits.
class PlayerBattle : public Battle {
public:
    enum BattleStyle : int {
        kBattleStyleNormal = 0,
        kBattleStyleAuto = 1,
        kBattleStyleTotalControl = 2,
        kBattleStyleCOUNT = 3,
    };

    /// In ticks of battle time.
    static constexpr int kPvpClientTimeout = 2700;
    /// In seconds of server time.
    static constexpr int kPvpServerTimeout = 120;

    explicit PlayerBattle(const Ref<StartBattleOptionsVO>& options = nullptr) : m_Options(options) {}
    void start() override;
    void restart() override;

    /// Leaves out the beasts that are busy in buildings.
    void addPlayerParty(const Player& player, int side, int partyId);
    void setBattleStyle(int style);
    /// Whose party the enemy's is.
    enum class Opponent { kGame, kPlayer };

    /// The enemy's, from 0 to 100. Against another player's party the player's beasts, when they fight on their own,
    /// choose their blows at that difficulty too: both sides then play alike, and the power that the two players
    /// compare says who is likely to win.
    void setDifficulty(int difficulty, Opponent opponent = Opponent::kGame);
    int getDifficulty() const;
    /// That of the player's beasts when they fight on their own.
    int getPlayerDifficulty() const;

    void setClientTimeout(int ticks);
    /// Counts from now, and runs on through pauses and restarts.
    void setServerTimeout(int seconds);
    /// The battle must end by a time of the server's, which runs on whatever holds the battle here.
    bool hasServerDeadline() const { return m_ServerTimeout.has_value(); }
    bool almostOutOfTime() const;

    Ref<BattleRecordData> getRecord() const;
    /// The `BattleReportStats` bits.
    std::uint32_t report(const Player& player);

protected:
    void updateBattle() override;

    Ref<PlayerControlledSimulation> m_Simulation;
    Ref<BattleViewInput> m_View;

private:
    bool hasAtMostSecondsLeft(int seconds) const;

    Ref<StartBattleOptionsVO> m_Options;
    bool m_ShowTimeLimitWarning = false;
    int m_BattleStyle = kBattleStyleNormal;
    /// A server time.
    std::optional<int> m_ServerTimeout;
    /// A battle tick.
    std::optional<int> m_ClientTimeout;
};

}  // namespace driftkin
