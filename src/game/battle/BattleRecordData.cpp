/*
 * Collects what a battle did as it runs, packs it into text, and turns such text back into a
 * record that a replay can trust to be well formed. The setters and `addMove` or `addItem` fill
 * the record, `toString` stamps the version and encodes it, and `toRecord` reverses the steps and
 * then checks ranges. The parties stay in stored form until `getPlayerMonsters` or
 * `getEnemyMonsters` builds beasts from them. The encoding relies on the class aliases, so `init`
 * has to come before it.
 */
#include "game/battle/BattleRecordData.h"

#include "engine/objects/Monster.h"
#include "engine/tags/LootTag.h"
#include "engine/util/RandUtils.h"
#include "game/battle/entities/BattleEntity.h"
#include "managers/data/RegisterClassAliases.h"
#include "managers/loot/LootManager.h"
#include "platform/codec/Amf3.h"
#include "platform/codec/Deflate.h"
#include "wire/FastBase64.h"

namespace driftkin {

namespace {

constexpr char kRecordAlias[] = "game.battle.BattleRecordData";
/// A trial has a handful. Each can add a skill to every beast, and so work to every tick.
constexpr std::size_t kMaxStartActions = 32;

// Has all six slots from the start, since `setEntities` writes into existing entries by position.
// A slot that nobody fills stays null.
ValueList emptyParty() {
    ValueList party(BattleGrid::kMaxSideCount);
    party.form = ValueList::kObjectVector;
    return party;
}

// The result has six entries whatever the stored length: a shorter list leaves the rest null, and
// entries past the sixth are ignored. A slot that holds no map stays null too.
std::vector<Ref<Monster>> rebuildParty(const ValueList& stored) {
    std::vector<Ref<Monster>> party(BattleGrid::kMaxSideCount);
    for (std::size_t slot = 0; slot < std::min(stored.size(), party.size()); ++slot) {
        if (stored[slot].isMap()) party[slot] = Monster::objectConstructor(stored[slot]);
    }
    return party;
}

bool isOnGrid(int side, int position) {
    return BattleGrid::isSide(side) && BattleGrid::isPosition(position);
}

bool isSoundMove(const Ref<BattlePlayerMove>& move) {
    return move && isOnGrid(move->m_AttackerSide, move->m_AttackerPos) &&
           isOnGrid(move->m_DefenderSide, move->m_DefenderPos);
}

// The level has no upper limit here because `BattleItem` clamps it to the last upgrade row. A
// negative one is refused, and so is an id without a loot tag.
bool isSoundItemUse(const Ref<BattlePlayerItem>& use) {
    return use && isOnGrid(use->m_TargetSide, use->m_TargetPos) && use->m_ItemUpgrade >= 0 &&
           LootManager::getTagById(use->m_ItemId);
}

// Unlike a move, an action may leave its target open: side 0 stands for both sides and position -1
// for no particular slot.
bool isSoundStartAction(const Ref<StartBattleActionVO>& action) {
    return action && (action->m_Side == BattleGrid::kSideAll || BattleGrid::isSide(action->m_Side)) &&
           (action->m_Position == BattleGrid::kPositionUndefined || BattleGrid::isPosition(action->m_Position));
}

/// From 0, or from the modulus on, the generator would give the same number for ever.
bool isSoundSeed(int seed) {
    // The first test has ruled out negative seeds before the cast, which would turn them into
    // large positive numbers.
    return seed >= 1 && static_cast<std::uint32_t>(seed) < RandUtils::kMod;
}

bool isSound(const BattleRecordData& record) {
    if (!isSoundSeed(record.m_Seed)) return false;
    if (const auto& actions = record.m_StartActions) {
        // The count is tested first, so an overlong list is refused without looking at its
        // entries.
        if (actions->size() > kMaxStartActions || !std::ranges::all_of(*actions, isSoundStartAction)) return false;
    }
    return std::ranges::all_of(record.m_Attacks, isSoundMove) && std::ranges::all_of(record.m_Items, isSoundItemUse);
}

}  // namespace

void BattlePlayerMove::describe(Members<BattlePlayerMove>& m) {
    m.field("m_AttackerSide", &BattlePlayerMove::m_AttackerSide)
        .field("m_AttackerPos", &BattlePlayerMove::m_AttackerPos)
        .field("m_DefenderSide", &BattlePlayerMove::m_DefenderSide)
        .field("m_DefenderPos", &BattlePlayerMove::m_DefenderPos)
        .field("m_Time", &BattlePlayerMove::m_Time);
}

void BattlePlayerItem::describe(Members<BattlePlayerItem>& m) {
    m.field("m_ItemId", &BattlePlayerItem::m_ItemId)
        .field("m_ItemUpgrade", &BattlePlayerItem::m_ItemUpgrade)
        .field("m_TargetSide", &BattlePlayerItem::m_TargetSide)
        .field("m_TargetPos", &BattlePlayerItem::m_TargetPos)
        .field("m_Time", &BattlePlayerItem::m_Time);
}

// A field that is left out here would not travel with the record, so a new one has to be added to
// this list as well.
void BattleRecordData::describe(Members<BattleRecordData>& m) {
    m.field("m_BattleVersion", &BattleRecordData::m_BattleVersion)
        .field("m_Seed", &BattleRecordData::m_Seed)
        .field("m_AiDifficulty", &BattleRecordData::m_AiDifficulty)
        .field("m_Outcome", &BattleRecordData::m_Outcome)
        .field("m_Attacks", &BattleRecordData::m_Attacks)
        .field("m_Items", &BattleRecordData::m_Items)
        .field("m_EndTime", &BattleRecordData::m_EndTime)
        .field("m_PlayerMonsters", &BattleRecordData::m_PlayerMonsters)
        .field("m_EnemyMonsters", &BattleRecordData::m_EnemyMonsters)
        .field("m_LunarJack", &BattleRecordData::m_LunarJack)
        .field("m_ChestOptions", &BattleRecordData::m_ChestOptions)
        .field("m_StartActions", &BattleRecordData::m_StartActions)
        .field("m_BackgroundId", &BattleRecordData::m_BackgroundId);
}

BattleRecordData::BattleRecordData() : m_PlayerMonsters(emptyParty()), m_EnemyMonsters(emptyParty()) {}

void BattleRecordData::init() {
    // `toRecord` compares against the same constant, so the name that is written and the name that
    // is expected can't drift apart.
    RegisterClassAliases::add<BattleRecordData>(kRecordAlias);
    RegisterClassAliases::add<BattlePlayerMove>("game.battle.BattlePlayerMove");
    RegisterClassAliases::add<BattlePlayerItem>("game.battle.BattlePlayerItem");
    RegisterClassAliases::add<StartBattleActionVO>("managers.vo.ChallengeActionVO");
}

std::string BattleRecordData::toString(BattleRecordData& record) {
    // Changes the caller's record, which is why it is taken by non-const reference. `validVersion`
    // holds for it from here on.
    record.m_BattleVersion = s_CurrentVersion;
    return FastBase64::encode(deflateZlib(amf3::encode(record)));
}

Ref<BattleRecordData> BattleRecordData::toRecord(const std::string& text) {
    try {
        // Undoes `toString` in reverse order: base64, then inflating, then AMF3. The inflated size
        // is capped at 1 << 20, or 1048576 bytes, so that a short text can't grow without limit.
        // Typed objects come back as maps, which leaves the alias readable before any record is
        // built.
        const Value stored =
            amf3::decode(inflateZlib(FastBase64::decode(text), kMaxInflatedBytes), {.typedAsMaps = true});
        if (stored.map().alias != std::string(RegisterClassAliases::kAliasPrefix) + kRecordAlias) return nullptr;
        const auto record = stored.as<Ref<BattleRecordData>>();
        // Another version number is no reason for null here. The caller asks `validVersion` about
        // that.
        return isSound(*record) ? record : nullptr;
    } catch (const DecodeError&) {
        // Text that can't be decoded and values of the wrong shape both end as null, so the caller
        // has one case to handle.
        return nullptr;
    } catch (const ValueError&) {
        return nullptr;
    }
}

// Positions must be slots from 0 to 5. Any side other than the player's counts as the enemy's, and
// slots without an entity keep what they held.
void BattleRecordData::setEntities(const BattleList<BattleEntity>& entities) {
    for (const BattleEntity* entity : entities) {
        ValueList& party = entity->getSide() == BattleGrid::kSidePlayer ? m_PlayerMonsters : m_EnemyMonsters;
        party.at(entity->getPosition()) = entity->createObject();
    }
}

void BattleRecordData::setStartActions(const std::vector<Ref<StartBattleActionVO>>& actions) {
    // An empty list becomes no list at all, so a reader has to test the optional before using it.
    m_StartActions = actions.empty() ? std::nullopt : std::optional(actions);
}

// Appends without checking, so the moves stand in the order of the calls. The range checks run
// when the text is read back.
void BattleRecordData::addMove(int attackerSide, int attackerPos, int defenderSide, int defenderPos, int time) {
    BattlePlayerMove& move = *m_Attacks.emplace_back(make<BattlePlayerMove>());
    move.m_AttackerSide = attackerSide;
    move.m_AttackerPos = attackerPos;
    move.m_DefenderSide = defenderSide;
    move.m_DefenderPos = defenderPos;
    move.m_Time = time;
}

void BattleRecordData::addItem(int itemId, int itemUpgrade, int targetSide, int targetPos, int time) {
    BattlePlayerItem& use = *m_Items.emplace_back(make<BattlePlayerItem>());
    use.m_ItemId = itemId;
    use.m_ItemUpgrade = itemUpgrade;
    use.m_TargetSide = targetSide;
    use.m_TargetPos = targetPos;
    use.m_Time = time;
}

std::vector<Ref<Monster>> BattleRecordData::getPlayerMonsters() const {
    return rebuildParty(m_PlayerMonsters);
}

std::vector<Ref<Monster>> BattleRecordData::getEnemyMonsters() const {
    return rebuildParty(m_EnemyMonsters);
}

}  // namespace driftkin
