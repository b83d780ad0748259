#pragma once

#include "game/battle/BattleRecordData.h"

namespace driftkin {

class TimeActiveSimulation;

/// Issues a record's moves and item uses to a simulation at their ticks, and ends the battle when the record does.
class BattlePlayback : public Object {
public:
    BattlePlayback(BattleRecordData& record, TimeActiveSimulation& simulation);
    void start() override;
    void stop();

private:
    void issueOrders();

    Ref<BattleRecordData> m_Record;
    Weak<TimeActiveSimulation> m_Simulation;
    /// Sorted by tick, so that a tick finds its own without reading them all.
    std::vector<Ref<BattlePlayerMove>> m_Moves;
    std::vector<Ref<BattlePlayerItem>> m_Items;
};

}  // namespace driftkin
