// The two sides of a registered battle: who fought whom, and the parties that they fought with.

#include <map>

#include "platform/codec/Amf3.h"
#include "platform/codec/Deflate.h"
#include "server/raids/Raids.h"
#include "wire/FastBase64.h"
#include "wire/Protocol.h"

namespace driftkin::server {
namespace {

/// The class under which the game stores a battle record, and reads one back.
constexpr char kBattleRecordAlias[] = "com.vivevurizarav.game.battle.BattleRecordData";
/// The first seed that the battles' generator takes.
constexpr int kSeed = 1;
constexpr std::size_t kPartySlots = 6;

/// A beast of the save as a battle record describes it: species, level, stage and the skills chosen at each stage.
Value beastOf(const Value& pet) {
    const int stage = std::max(0, pet["evolutionStage"].asInt());
    ValueList skillOptions;
    for (int each = 0; each <= stage; ++each)
        skillOptions.emplace_back(pet["evolutionSkillOptions"][static_cast<std::size_t>(each)].asText());
    return ValueMap{{"tagId", pet["tagId"].asInt()},
                    {"level", std::max(1, pet["level"].asInt())},
                    {"crystalEnhancement", pet["crystalEnhancement"].asInt()},
                    {"echelon", pet["echelon"].asInt()},
                    {"evolutionStage", stage},
                    {"skinIndex", 0},
                    {"skillOptions", std::move(skillOptions)}};
}

/// The player's party slot by slot, null where a slot is empty or names no beast of the save.
ValueList partyOf(Context& context, std::int64_t playerId) {
    std::map<int, Value> petsByIndex;
    for (const auto& [path, pet] : context.saves.elements(playerId, "pets")) petsByIndex[pet["index"].asInt()] = pet;
    const Value party = context.saves.record(playerId)["party"];
    ValueList slots(kPartySlots);
    for (std::size_t slot = 0; slot < kPartySlots && slot < party.size(); ++slot) {
        const auto pet = petsByIndex.find(party[slot].asInt());
        if (party[slot].asInt() >= 0 && pet != petsByIndex.end()) slots[slot] = beastOf(pet->second);
    }
    return slots;
}

}  // namespace

std::optional<std::int64_t> opponentInBattle(Context& context, std::int64_t battleId, std::int64_t playerId) {
    const Value battle = context.db.row("SELECT attacker_id, defender_id FROM raid_battles WHERE id = ?", battleId);
    if (battle.isNull()) return std::nullopt;
    const std::int64_t attacker = battle["attacker_id"].asInt64();
    const std::int64_t defender = battle["defender_id"].asInt64();
    if (attacker == playerId) return defender;
    if (defender == playerId) return attacker;
    return std::nullopt;
}

std::string partiesRecord(Context& context, std::int64_t attackerId, std::int64_t defenderId, int version) {
    ValueMap record{{"m_BattleVersion", version},
                    {"m_Seed", kSeed},
                    {"m_AiDifficulty", 0},
                    {"m_Outcome", 0},
                    {"m_Attacks", ValueList()},
                    {"m_Items", ValueList()},
                    {"m_EndTime", 0},
                    {"m_PlayerMonsters", partyOf(context, attackerId)},
                    {"m_EnemyMonsters", partyOf(context, defenderId)},
                    {"m_LunarJack", 0},
                    {"m_ChestOptions", 0},
                    {"m_StartActions", Value()},
                    {"m_BackgroundId", 0}};
    record.alias = kBattleRecordAlias;
    return FastBase64::encode(deflateZlib(amf3::encode(Value(std::move(record)))));
}

}  // namespace driftkin::server
