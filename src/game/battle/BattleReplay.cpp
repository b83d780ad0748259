/*
 * Rebuilds a battle from its record and runs it again in a fresh simulation. `start` restores the
 * seed, both parties, the start actions, the item effects and the chests, and makes the playback
 * last, from the record and the finished simulation. `destroy` gives back the beasts that were
 * built for it.
 */
#include "game/battle/BattleReplay.h"

#include "engine/objects/Monster.h"
#include "game/battle/BattleItem.h"
#include "game/battle/simulation/BattlePlayback.h"
#include "game/battle/simulation/TimeActiveSimulation.h"
#include "game/battle/view/BattleViewReplay.h"

namespace driftkin {

namespace {

// Empties the list before the cleanup starts, so a second call finds nothing and no beast is
// cleaned up twice.
void release(std::vector<Ref<Monster>>& monsters) {
    for (const Ref<Monster>& monster : std::exchange(monsters, {})) {
        if (monster) monster->cleanup();
    }
}

}  // namespace

BattleReplay::BattleReplay(BattleRecordData& record, const Ref<StartBattleOptionsVO>& options)
    : m_Record(record), m_Options(options) {}

void BattleReplay::start() {
    Battle::start();
    m_Simulation = make<TimeActiveSimulation>();
    const Ref<BattleViewReplay> view = make<BattleViewReplay>(*m_Simulation, m_Options);
    setUp(*m_Simulation, *view);
    m_Simulation->setSeed(m_Record->m_Seed);

    m_PlayerMonsters = m_Record->getPlayerMonsters();
    addMonsters(m_PlayerMonsters, kSidePlayer);
    m_EnemyMonsters = m_Record->getEnemyMonsters();
    addMonsters(m_EnemyMonsters, kSideEnemy);
    if (m_Record->m_StartActions) setStartActions(*m_Record->m_StartActions);

    // Once for each kind of item, however often the record uses it.
    std::set<Ref<MonsterSkillVO>> prepared;
    for (const Ref<BattlePlayerItem>& use : m_Record->m_Items) {
        const Ref<BattleItem> item = BattleItem::itemFromItemInfo(use->m_ItemId, use->m_ItemUpgrade);
        // The set is keyed by skill, so two uses that share a skill object prepare it once.
        if (prepared.insert(item->getSkill()).second) addItemEffects(*item);
    }
    setLunarTreasure(kSideEnemy, m_Record->m_LunarJack, m_Record->m_ChestOptions);
    view->showSpeedButton();
    m_Playback = make<BattlePlayback>(*m_Record, *m_Simulation);
}

void BattleReplay::update() {
    if (!m_Simulation->isBattleEnded()) Battle::update();
}

// Needs an earlier `start`, which makes the playback that is stopped here.
void BattleReplay::destroy() {
    release(m_PlayerMonsters);
    release(m_EnemyMonsters);
    m_Playback->stop();
    Battle::destroy();
}

}  // namespace driftkin
