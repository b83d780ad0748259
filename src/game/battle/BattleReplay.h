/*
 * Declares a battle driven by a record instead of by input; `start` creates the simulation and
 * playback, and `destroy` ends them.
 */
#pragma once

#include "game/battle/Battle.h"

namespace driftkin {

class BattlePlayback;
class BattleRecordData;
struct StartBattleOptionsVO;

/// Shows a recorded battle again.
class BattleReplay final : public Battle {
public:
    explicit BattleReplay(BattleRecordData& record, const Ref<StartBattleOptionsVO>& options = nullptr);
    void start() override;
    /// Stands still from the end on.
    void update() override;
    void destroy() override;

private:
    Ref<BattleRecordData> m_Record;
    Ref<StartBattleOptionsVO> m_Options;
    Ref<TimeActiveSimulation> m_Simulation;
    Ref<BattlePlayback> m_Playback;
    // Held here because the record hands over new beasts and leaves their cleanup to the caller.
    std::vector<Ref<Monster>> m_PlayerMonsters;
    std::vector<Ref<Monster>> m_EnemyMonsters;
};

}  // namespace driftkin
