// A battle record, as replays of other players' battles arrive: base64 text of a zlib stream of an AMF3 record. An
// accepted record is played out as a replay does, without its view, against tables of skills, statuses and beasts.

#include "FuzzInput.h"
#include "engine/objects/Monster.h"
#include "game/battle/BattleItem.h"
#include "game/battle/BattleRecordData.h"
#include "game/battle/entities/BattleMonster.h"
#include "game/battle/simulation/BattlePlayback.h"
#include "game/battle/simulation/TimeActiveSimulation.h"
#include "platform/codec/Deflate.h"
#include "support/game/BattleTables.h"
#include "wire/FastBase64.h"

using namespace driftkin;

namespace {

/// Far more ticks than the time limit of a battle allows.
constexpr int kMaxTicks = 1'000'000;

void addParty(TimeActiveSimulation& simulation, const std::vector<Ref<Monster>>& party, int side) {
    for (int position = 0; position < std::ssize(party); ++position) {
        if (!party[position]) continue;
        const auto fighter = make<BattleMonster>(*party[position]);
        fighter->setSide(side);
        fighter->setPosition(position);
        simulation.addEntity(*fighter);
    }
}

void play(BattleRecordData& record) {
    const auto simulation = make<TimeActiveSimulation>();
    simulation->setSeed(record.m_Seed);
    const std::vector<Ref<Monster>> players = record.getPlayerMonsters();
    const std::vector<Ref<Monster>> enemies = record.getEnemyMonsters();
    addParty(*simulation, players, BattleGrid::kSidePlayer);
    addParty(*simulation, enemies, BattleGrid::kSideEnemy);
    if (record.m_StartActions) simulation->setStartActions(*record.m_StartActions);
    for (const Ref<BattlePlayerItem>& use : record.m_Items)
        BattleItem::itemFromItemInfo(use->m_ItemId, use->m_ItemUpgrade);
    simulation->setLunarJackAmount(BattleGrid::kSideEnemy,
                                   *make<BattleTreasureSource>(record.m_LunarJack, record.m_ChestOptions));
    const auto playback = make<BattlePlayback>(record, *simulation);
    simulation->startBattle();
    for (int tick = 0; !simulation->isBattleEnded(); ++tick) {
        if (tick == kMaxTicks) {
            std::fprintf(stderr, "the replay never ended\n");
            std::abort();
        }
        simulation->updateInternal();
    }
    playback->stop();
    for (const auto& party : {players, enemies}) {
        for (const Ref<Monster>& monster : party) {
            if (monster) monster->cleanup();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    test::loadBattleTables();
    // The kept records were fought among these tables, which stay registered for as long as the program runs.
    static const test::RandomBattles s_Tables;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::FuzzInput input = fuzz::splitInput(data, size);
    const std::string text =
        input.wrapped ? FastBase64::encode(deflateZlib(input.rest)) : std::string(input.rest.begin(), input.rest.end());
    const Ref<BattleRecordData> record = BattleRecordData::toRecord(text);
    if (!record || !record->validVersion()) return 0;
    // What was accepted is written back when the replay is kept.
    BattleRecordData::toString(*record);
    play(*record);
    Object::collect();
    return 0;
}
