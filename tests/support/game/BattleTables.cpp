/*
 * Builds battle data in the global tables record by record, then runs simulations on it frame by
 * frame. loadBattleTables lays the ground with macros, elements, a rarity and a shape; skills,
 * statuses, items and species added afterwards refer to one another by the ids they were given.
 * RandomBattles makes a pool of such records from a fixed seed and draws its battles from that
 * pool with the caller's Rand. replay fights a battle again from a record, and resultOf turns a
 * simulation into text that can be compared.
 */
#include "support/game/BattleTables.h"

#include "engine/objects/Monster.h"
#include "engine/tags/LootTag.h"
#include "engine/tags/MonsterTag.h"
#include "engine/util/Rand.h"
#include "engine/vo/MonsterStatusVO.h"
#include "game/battle/BattleItem.h"
#include "game/battle/simulation/BattlePlayback.h"
#include "managers/battle/ElementManager.h"
#include "managers/beasts/MonsterManager.h"
#include "managers/beasts/MonsterModShape.h"
#include "managers/beasts/MonsterRarityManager.h"
#include "managers/beasts/MonsterRarityTagVO.h"
#include "managers/data/GlobalDataManager.h"
#include "managers/data/LocalizationManager.h"
#include "managers/data/Macro.h"
#include "managers/loot/LootManager.h"

namespace driftkin::test {

namespace {

constexpr int kCommonRarity = 1;
constexpr int kCommonHealth = 60;
// Compared with getBattleTime() in fight, so it counts ticks of the battle.
constexpr int kTimeLimit = 2700;

// The id is the record's place in the table counted from 1, so the first record gets 1 and the
// fourth gets 4. The list is read, extended and set again as a whole. Ids stay distinct only as
// long as no record is removed or numbered in some other way.
template <class T>
int append(const std::string& table, const char* idField, ValueMap fields) {
    std::vector<Ref<T>> records = GlobalDataManager::getList<T>(table);
    const int id = static_cast<int>(records.size()) + 1;
    records.push_back(Value(fields.set(idField, id)).as<Ref<T>>());
    GlobalDataManager::setList(table, records);
    return id;
}

// MonsterManager::init() runs again after each append, before the new id is handed out for other
// records to use.
template <class T>
int appendToCatalogue(const std::string& table, const char* idField, ValueMap fields) {
    const int id = append<T>("MonsterManager." + table, idField, std::move(fields));
    MonsterManager::init();
    return id;
}

void addElement(const char* name, ValueList strong, ValueList weak) {
    append<ElementVO>("ElementManager.s_Elements", "m_Id", {{"m_Name", name}, {"m_Strong", strong}, {"m_Weak", weak}});
}

// The choices must not be empty, since the drawn element is dereferenced. An element listed twice
// is twice as likely.
template <class T>
T pick(Rand& rand, const std::vector<T>& choices) {
    return *rand.randomElementFromArray(choices);
}

const std::vector<std::string> kRoles = {"owner", "target", "friend"};

ValueMap randomStatus(Rand& rand, const std::string& type) {
    // Types with " per " in their name get a twentieth of the usual value: a draw of 10 gives 0.05
    // for "damage per turn" but 1 for "stat change".
    const bool share = type.find(" per ") != std::string::npos;
    const ValueMap action{{"m_Type", type},
                          {"m_PercentBased", true},
                          {"m_Value", rand.randInRangeInt(5, 15) / (share ? 200.0 : 10.0)},
                          {"m_OnTime", 25},
                          {"m_Stat", rand.randInRangeInt(0, 1)}};
    // Draws within braces run from left to right, so a seed gives the same status with every
    // compiler. Moving a field changes what it and its neighbours draw.
    return {{"m_Types", listOf(rand.randInRangeInt(1, 2))}, {"m_Negative", rand.random() < 0.5},
            {"m_NegativeType", rand.randInRangeInt(1, 2)},  {"m_Time", rand.randInRangeInt(30, 200)},
            {"m_Hits", rand.randInRangeInt(0, 3)},          {"m_Actions", listOf(action)}};
}

// The same fields are drawn for each type, whether or not the type has a use for them. `statuses`
// must hold at least one id.
ValueMap randomAction(Rand& rand, const std::string& type, const std::vector<int>& statuses) {
    return {{"m_Type", type},
            {"m_Target", pick(rand, kRoles)},
            {"m_PercentBased", true},
            {"m_Value", rand.randInRangeInt(1, 5) / 10.0},
            {"m_StatusId", pick(rand, statuses)},
            {"m_StatusTypeId", rand.randInRangeInt(1, 2)},
            {"m_ShapeId", rand.random() < 0.25 ? kCrossShape : -1},
            {"m_RandomCount", rand.randInRangeInt(0, 2)}};
}

ValueList randomConditions(Rand& rand) {
    const ValueMap cooldown{{"m_Type", "cooldown"}, {"m_Timer", rand.randInRangeInt(60, 600)}};
    const ValueMap chance{{"m_Type", "percent chance"}, {"m_Chance", rand.random()}};
    // Both conditions are in the list either way; just their order varies.
    return rand.random() < 0.5 ? listOf(cooldown, chance) : listOf(chance, cooldown);
}

/// What a player might do between two frames.
void meddle(PlayerControlledSimulation& simulation, Rand& rand) {
    const auto any = [&](const auto& list) { return &list[rand.randInRangeInt(0, list.size() - 1)]; };
    const BattleList<IBattleAttacker> attackers = simulation.getAttackers(BattleGrid::kSidePlayer);
    const BattleList<IBattleTarget> targets = simulation.getTargets(BattleGrid::kSideEnemy);
    // With an empty list, `any` would ask for an index between 0 and -1, so this has to come
    // before it.
    if (attackers.empty() || targets.empty()) return;
    IBattleAttacker* attacker = any(attackers);
    simulation.setPlayerAttack(attacker, any(targets));
    simulation.breakPause();

    BattleEntity* patient = simulation.getEntity(BattleGrid::kSidePlayer, rand.randInRangeInt(0, 5));
    // Once there is a patient and an item, one call in ten goes on to use one. As fight meddles
    // after about one frame in ten, that is at most about one frame in a hundred.
    if (!patient || simulation.m_UsableItems.empty() || rand.random() > 0.1) return;
    const Ref<BattleItem> item = pick(rand, simulation.m_UsableItems);
    if (item->validEntity(*patient)) simulation.useItem(*item, *patient);
}

}  // namespace

// Each manager's last init() follows the appends to its table. The order of the appends matters as
// well, because it decides the ids that the constants for elements, rarity and shape stand for.
void loadBattleTables() {
    GlobalDataManager::setData(LocalizationManager::kMessagesKey, ValueMap{});
    LocalizationManager::init();
    BattleRecordData::init();

    append<MacroValVO>("Macro.s_AllTags", "id", {{"name", Macro::kBattleSpeedAdjust}, {"valArr", listOf(listOf(1))}});
    append<MacroValVO>("Macro.s_AllTags", "id",
                       {{"name", Macro::kCrystalEnhancementMaxPerEchelon}, {"valArr", listOf(listOf(0, 0, 0, 0))}});
    Macro::init();

    // The order must match kFire, kIce, kLeaf and kPlain, since ids are given out in turn from 1.
    // Fire can name ice before ice is added because it stores the id alone.
    addElement("fire", listOf(kIce), listOf(kLeaf));
    addElement("ice", listOf(kLeaf), listOf(kFire));
    addElement("leaf", listOf(kFire), listOf(kIce));
    addElement("plain", {}, {});
    ElementManager::init();

    MonsterRarityManager::init();
    // storedBeast refers to this record as kCommonRarity, so it has to come first in its table and
    // get id 1.
    append<MonsterRarityTagVO>("MonsterRarityManager.s_RarityTags", "m_Id",
                               {{"m_Name", MonsterRarityManager::getDefaultRarityName()}});
    MonsterRarityManager::init();

    const auto cell = [](int x, int y) { return make<IntPoint>(x, y); };
    // Has to be the first shape, so that its id equals kCrossShape.
    appendToCatalogue<MonsterModShape>(
        "s_ShapeArray", "m_Id",
        {{"m_Positions", listOf(cell(0, 0), cell(-1, 0), cell(1, 0), cell(0, 1), cell(0, -1))}});
}

// With an empty trigger the skill gets no m_Trigger at all and `conditions` is dropped. The shape
// attack and the skills of the items are made this way.
int addSkill(const std::string& trigger, ValueList conditions, ValueList actions, int timing) {
    ValueMap skill{{"m_Actions", actions}, {"m_ActionTiming", timing}};
    if (!trigger.empty()) skill.set("m_Trigger", ValueMap{{"m_Type", trigger}, {"m_Conditions", conditions}});
    return appendToCatalogue<MonsterSkillVO>("s_SkillArray", "m_Id", skill);
}

int addStatus(ValueMap fields) {
    return appendToCatalogue<MonsterStatusVO>("s_StatusArray", "m_Id", std::move(fields));
}

// The skill must be added first, since its id goes into the item's single upgrade entry.
int addItem(int skillId, double cooldownSeconds) {
    const ValueMap level{{"m_AbilityId", skillId}, {"m_Cooldown", cooldownSeconds}};
    const int id = append<LootTag>("LootManager.lootTags", "id", {{"battleUpgradeInfo", listOf(level)}});
    LootManager::init();
    return id;
}

// Each call adds a species, even for a plan used before. The returned value can be placed as often
// as needed without the tables growing.
Value storedBeast(const BeastPlan& plan) {
    const int species =
        appendToCatalogue<MonsterTag>("tagsArray", "id",
                                      {{"elementId", plan.element},
                                       {"rarityId", kCommonRarity},
                                       {"statCoeffs", listOf(plan.attack, plan.defense, plan.speed, 0)},
                                       {"m_Skills", toValue(plan.skills)},
                                       {"m_Evos", listOf(ValueMap{{"m_MaxLevel", Monster::MAX_LEVEL}})}});
    // Health beyond kCommonHealth is stored as the fourth crystal stat: a plan with 100 stores 40,
    // and one with 60 stores 0.
    return ValueMap{{"tagId", species},
                    {"level", Monster::MAX_LEVEL},
                    {"crystalStats", listOf(0, 0, 0, plan.health - kCommonHealth)}};
}

// Constructs a new beast from the stored form on each call, so one value can fill several
// positions at once. Side and position are set before addEntity, which thus receives the beast
// with its place known.
BattleMonster& place(TimeActiveSimulation& simulation, int side, int position, const Value& stored) {
    const Ref<BattleMonster> beast = make<BattleMonster>(*Monster::objectConstructor(stored, {.noAnims = true}));
    beast->setSide(side);
    beast->setPosition(position);
    simulation.addEntity(*beast);
    return *beast;
}

// Builds from the bottom up: statuses, then skills that name statuses, then items and beasts that
// name skills. loadBattleTables must have run, as beasts also name an element and a rarity.
RandomBattles::RandomBattles() {
    const std::vector<std::string> triggers = {"battle start",      "on entity battle start",
                                               "on time",           "on ready",
                                               "on entity status",  "on entity heal",
                                               "on attack blocked", "on attack",
                                               "on ally attack",    "post attack",
                                               "on defend",         "on ally defend",
                                               "post defend",       "on post ally defend",
                                               "take damage",       "post take damage"};
    // Repeats are weights: "status effect" fills 3 of the 16 entries, so about 3 in 16 random
    // skills have it.
    const std::vector<std::string> actions = {"revive",
                                              "status effect",
                                              "status effect",
                                              "status effect",
                                              "atb change",
                                              "defend",
                                              "meatshield",
                                              "block",
                                              "heal",
                                              "bonus damage",
                                              "bonus attack",
                                              "ko",
                                              "drain life",
                                              "remove status type",
                                              "remove trigger status",
                                              "multiply trigger status time"};

    // A draw added, removed or moved below can change all the records after it, and with them the
    // battles that a caller's seed leads to.
    Rand rand(1, Rand::kRandSeedInitializeSpin);
    for (const char* type :
         {"stat change", "stat change", "atb speed change", "atb freeze", "remove on damage", "damage per turn",
          "damage per time", "heal per time", "multiply healing", "multiply damage"}) {
        m_Statuses.push_back(addStatus(randomStatus(rand, type)));
    }
    for (const std::string& trigger : triggers) {
        // Five skills for each of the 16 triggers make 80.
        for (int count = 0; count < 5; ++count) {
            // Conditions and action are drawn in statements of their own, because the order in
            // which a call's arguments are evaluated is unspecified and could differ between
            // compilers.
            const ValueList conditions = randomConditions(rand);
            const ValueMap action = randomAction(rand, pick(rand, actions), m_Statuses);
            m_Skills.push_back(addSkill(trigger, conditions, listOf(action), rand.randInRangeInt(0, 3)));
        }
    }
    // Kept out of m_Skills, so neither random picks nor start actions include it. Every fourth
    // beast below carries it, 12 of the 48.
    const int shaped = addSkill("", {}, listOf(ValueMap{{"m_Type", "shape attack"}, {"m_ShapeId", kCrossShape}}));
    for (const char* type : {"heal", "revive", "status effect", "atb change"}) {
        m_Items.push_back(addItem(addSkill("", {}, listOf(randomAction(rand, type, m_Statuses))), 2));
    }
    for (int count = 0; count < 48; ++count) {
        m_Beasts.push_back(storedBeast(
            {.element = rand.randInRangeInt(kFire, kPlain),
             .attack = rand.randInRangeInt(70, 160),
             .defense = rand.randInRangeInt(70, 160),
             .speed = rand.randInRangeInt(15, 40),
             .health = rand.randInRangeInt(60, 120),
             .skills = {pick(rand, m_Skills), pick(rand, m_Skills), count % 4 == 0 ? shaped : pick(rand, m_Skills)}}));
    }
}

void RandomBattles::fill(TimeActiveSimulation& simulation, Rand& rand, double share) const {
    for (const int side : {BattleGrid::kSidePlayer, BattleGrid::kSideEnemy}) {
        // This position is filled whatever `share` is, so that neither side starts empty. A share
        // of 0 leaves the side with this beast alone, and a share of 1 leaves no gaps.
        const int certain = rand.randInRangeInt(0, BattleGrid::kMaxSideCount - 1);
        for (int position = 0; position < BattleGrid::kMaxSideCount; ++position) {
            if (position == certain || rand.random() < share) place(simulation, side, position, pick(rand, m_Beasts));
        }
    }
}

Ref<PlayerControlledSimulation> RandomBattles::sixAgainstSix(Rand& rand) const {
    const auto simulation = make<PlayerControlledSimulation>(0);
    fill(*simulation, rand, 1);
    simulation->setPlayerAutoAttack(true);
    simulation->setEnemyDifficulty(BattleAI::kDifficultyPvpDefense);
    return simulation;
}

// Set-up and meddling draw from the same `rand`, so a change to either shifts the draws that
// follow. Beasts, items and start actions are all in place before startBattle.
Ref<PlayerControlledSimulation> RandomBattles::fight(Rand& rand) const {
    const auto simulation = make<PlayerControlledSimulation>(0);
    fill(*simulation, rand, rand.random());
    const int lunar = rand.randInRangeInt(0, 5000);
    simulation->setLunarJackAmount(BattleGrid::kSideEnemy,
                                   *make<BattleTreasureSource>(lunar, rand.randInRangeInt(0, 31)));
    // Each draw is independent, so the same item can be added more than once.
    for (int count = 0; count < 4; ++count) simulation->addItem(*BattleItem::itemFromItemInfo(pick(rand, m_Items), 0));

    // Holds 0 to 3 null refs until the loop gives each its object.
    std::vector<Ref<StartBattleActionVO>> actions(rand.randInRangeInt(0, 3));
    for (Ref<StartBattleActionVO>& action : actions) {
        action = make<StartBattleActionVO>();
        // The type is spelled out because it can't be deduced from a braced list. By their
        // repeats, 2 and 5 come up twice as often as 4 and 6.
        action->m_Type = pick<int>(rand, {2, 2, 4, 5, 5, 6});
        action->m_Side = rand.randInRangeInt(1, 2);
        action->m_Position = pick<int>(rand, {-1, -1, 1, 4});
        action->m_Statuses = m_Statuses;
        action->m_Skills = m_Skills;
    }
    simulation->setStartActions(actions);
    simulation->setEnemyDifficulty(rand.randInRangeInt(0, 100));
    simulation->setPlayerAutoAttack(rand.random() < 0.6);
    simulation->setPlayerPauseIfAttackersWaiting(rand.random() < 0.5);

    simulation->startBattle();
    while (!simulation->isBattleEnded() && simulation->getBattleTime() < kTimeLimit) {
        simulation->updateInternal();
        // The battle may have ended in the update just above, and then the player must not act any
        // more.
        if (!simulation->isBattleEnded() && rand.random() < 0.1) meddle(*simulation, rand);
    }
    // A fight that ran into the time limit is still open here, and this closes it.
    simulation->endBattle();
    return simulation;
}

// Everything that shapes the battle is taken from the record and set before the start: seed,
// beasts, start actions, lunar and chests.
Ref<TimeActiveSimulation> replay(BattleRecordData& record) {
    const auto simulation = make<TimeActiveSimulation>();
    simulation->setSeed(record.m_Seed);
    for (int position = 0; position < BattleGrid::kMaxSideCount; ++position) {
        // A null entry is a position without a beast, and nothing is placed there.
        const Value &player = record.m_PlayerMonsters[position], &enemy = record.m_EnemyMonsters[position];
        if (!player.isNull()) place(*simulation, BattleGrid::kSidePlayer, position, player);
        if (!enemy.isNull()) place(*simulation, BattleGrid::kSideEnemy, position, enemy);
    }
    if (record.m_StartActions) simulation->setStartActions(*record.m_StartActions);
    simulation->setLunarJackAmount(BattleGrid::kSideEnemy,
                                   *make<BattleTreasureSource>(record.m_LunarJack, record.m_ChestOptions));
    // Made before the start and held in a local, so that it lives until the loop is over.
    const auto playback = make<BattlePlayback>(record, *simulation);
    // The loop below has no time limit, unlike the one in fight, so the battle has to reach its
    // own end.
    simulation->startBattle();
    while (!simulation->isBattleEnded()) simulation->updateInternal();
    return simulation;
}

// A victory at tick 900 with 350 lunar taken and two beasts at 60 and 0 health gives "900 won 350
// 60 0". Anything but a victory reads "lost", a fight stopped by the time limit included unless it
// counts as won.
std::string resultOf(const TimeActiveSimulation& simulation) {
    std::string result = fmt::format("{} {} {}", simulation.getBattleTime(), simulation.isVictory() ? "won" : "lost",
                                     simulation.getBattleSide(BattleGrid::kSideEnemy)->getLunarJacked());
    for (BattleEntity* beast : simulation.getEntities()) result += " " + numberToText(beast->asTarget()->getHealth());
    return result;
}

}  // namespace driftkin::test
