#pragma once

#include "game/battle/StartBattleActionVO.h"
#include "game/battle/entities/BattleList.h"

namespace driftkin {

class BattleEntity;
class Monster;

/// One attack that a beast of either side started.
struct BattlePlayerMove : Object {
    int m_AttackerSide = 0;
    int m_AttackerPos = 0;
    int m_DefenderSide = 0;
    /// For a chest, its row.
    int m_DefenderPos = 0;
    int m_Time = 0;

    static void describe(Members<BattlePlayerMove>& m);
};

/// One use of an item.
struct BattlePlayerItem : Object {
    int m_ItemId = 0;
    int m_ItemUpgrade = 0;
    int m_TargetSide = 0;
    int m_TargetPos = 0;
    int m_Time = 0;

    static void describe(Members<BattlePlayerItem>& m);
};

/// Everything that is needed to play a battle again, tick for tick.
class BattleRecordData : public Object {
public:
    static constexpr int kOutcomeWin = 1;
    static constexpr int kOutcomeLoss = 2;
    static constexpr int s_CurrentVersion = 5;
    /// Room for tens of thousands of moves, where a long battle has a few hundred.
    static constexpr std::size_t kMaxInflatedBytes = 1 << 20;

    /// Set when the record is encoded.
    int m_BattleVersion = 0;
    int m_Seed = 0;
    /// Reserved.
    int m_AiDifficulty = 0;
    /// 0 until the battle ends.
    int m_Outcome = 0;
    std::vector<Ref<BattlePlayerMove>> m_Attacks;
    std::vector<Ref<BattlePlayerItem>> m_Items;
    int m_EndTime = 0;
    /// By slot, what `Monster::createObject` gave, or null.
    ValueList m_PlayerMonsters;
    ValueList m_EnemyMonsters;
    /// The enemy side's chests.
    int m_LunarJack = 0;
    int m_ChestOptions = 0;
    /// Stored as null when there are none.
    std::optional<std::vector<Ref<StartBattleActionVO>>> m_StartActions;
    int m_BackgroundId = 0;

    BattleRecordData();
    static void describe(Members<BattleRecordData>& m);
    /// Registers the class aliases.
    static void init();

    /// AMF3, compressed, as base64.
    static std::string toString(BattleRecordData& record);
    /// The text comes from another player: null unless it holds a record whose seed, sides, slots and items are sound.
    static Ref<BattleRecordData> toRecord(const std::string& text);
    bool validVersion() const { return m_BattleVersion == s_CurrentVersion; }

    void setEntities(const BattleList<BattleEntity>& entities);
    void setStartActions(const std::vector<Ref<StartBattleActionVO>>& actions);
    void addMove(int attackerSide, int attackerPos, int defenderSide, int defenderPos, int time);
    void addItem(int itemId, int itemUpgrade, int targetSide, int targetPos, int time);

    /// New beasts for the six slots, null where there is none. The caller cleans them up.
    std::vector<Ref<Monster>> getPlayerMonsters() const;
    std::vector<Ref<Monster>> getEnemyMonsters() const;
};

}  // namespace driftkin
