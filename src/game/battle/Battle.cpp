/*
 * Runs a battle by passing setup, frames and questions about the result to a simulation and a
 * view. `setUp` must come first, because nearly everything else uses those two objects. Fighters,
 * items and treasure are then added, each requesting its art, and `update` holds the battle back
 * until all models are loaded. From then on each frame steps the simulation and then the view.
 * Once the simulation has ended, a tap or a short wait makes `isFinished` true. `destroy` undoes
 * what `setUp` registered and releases the art.
 */
#include "game/battle/Battle.h"

#include <bit>

#include "engine/input/InputManager.h"
#include "engine/models/Model.h"
#include "engine/models/ModelManager.h"
#include "engine/objects/Monster.h"
#include "engine/tags/MonsterTag.h"
#include "engine/util/MathUtils.h"
#include "game/Globals.h"
#include "game/battle/BattleItem.h"
#include "game/battle/entities/BattleMonster.h"
#include "game/battle/simulation/TimeActiveSimulation.h"
#include "game/battle/view/BattleAttackLine.h"
#include "game/battle/view/BattleMonsterHud.h"
#include "game/battle/view/BattleView.h"
#include "game/player/Player.h"
#include "managers/beasts/MonsterManager.h"
#include "managers/beasts/MonsterRarityManager.h"
#include "managers/beasts/SpawnInfoVO.h"
#include "managers/data/Macro.h"
#include "managers/data/UIManager.h"
#include "platform/core/Clock.h"
#include "platform/scene/Events.h"
#include "platform/scene/Stage.h"

namespace driftkin {

namespace {

constexpr int kMillisecondsPerSecond = 1000;
constexpr char kKnockOutImage[] = "ko_text";

// Null entries and unknown species count neither in the sum nor in the number of spawns, so they
// don't pull the average down. With nothing left to count the result is 0, which also avoids a
// division by zero.
double averageRarityOrder(const std::vector<Ref<SpawnInfoVO>>& spawns) {
    double sum = 0;
    int count = 0;
    for (const Ref<SpawnInfoVO>& spawn : spawns) {
        const Ref<MonsterTag> species = spawn ? MonsterManager::getTagById(spawn->m_MonsterId) : nullptr;
        if (!species) continue;
        sum += MonsterRarityManager::getRarityOrder(species->getRarityId());
        ++count;
    }
    return count == 0 ? 0 : sum / count;
}

void markAsSeen(const BattleMonster& monster) {
    const Ref<Player> player = Player::player;
    if (player && !player->hasSeenMonsterByIdAndEvolution(monster.getMonsterId(), monster.getEvolutionStage())) {
        player->setMonsterEncounterDataSeen(monster.getMonsterId(), monster.getEvolutionStage());
    }
}

}  // namespace

int Battle::thirdStarTime(const std::vector<Ref<SpawnInfoVO>>& spawns) {
    const double baseSeconds = Macro::getVal(Macro::kBattleThirdStarTimeSeconds, 0, 0);
    const double secondsPerRarity = Macro::getVal(Macro::kBattleThirdStarTimeSeconds, 0, 1);
    // With a base of 60 seconds, 10 seconds per rarity and an average rarity order of 1.5, this
    // gives 60000 + 15000 = 75000 milliseconds. Without spawns only the base remains.
    const double time =
        kMillisecondsPerSecond * baseSeconds + averageRarityOrder(spawns) * kMillisecondsPerSecond * secondsPerRarity;
    return MathUtils::roundToMultiple(time, kMillisecondsPerSecond);
}

int Battle::thirdStarTimeFromMonsters(const std::vector<Ref<Monster>>& monsters) {
    std::vector<Ref<SpawnInfoVO>> spawns;
    for (const Ref<Monster>& monster : monsters) {
        if (monster) spawns.push_back(monster->createSpawnInfo());
    }
    return thirdStarTime(spawns);
}

// ---- Setting up ----

void Battle::setUp(TimeActiveSimulation& simulation, BattleView& view) {
    m_Simulation = simulation;
    m_View = view;
    addChild(m_View);
    // Listens on the whole stage, so a tap anywhere can end the wait after the battle. `destroy`
    // has to remove the listener again.
    Globals::stage->addEventListener(scene::TouchEvent::kTouch, this, &Battle::onStageTouch);
    addToEffectPool(UIManager::getImageFilename(kKnockOutImage));
    loadSounds();
    // Called without enemies, so this is only the base time. `setThreeStarTime` must come after
    // `setUp`, or its value is overwritten here.
    m_ThreeStarTime = thirdStarTime();
    BattleAttackLine::init();
    BattleMonsterHud::init();
}

void Battle::setStartActions(const std::vector<Ref<StartBattleActionVO>>& actions) {
    m_Simulation->setStartActions(actions);
}

void Battle::addMonster(Monster& monster, int side, int position) {
    const Ref<BattleMonster> fighter = make<BattleMonster>(monster);
    // `addEntity` is given no slot, so side and position have to be on the fighter before it is
    // handed over.
    fighter->setSide(side);
    fighter->setPosition(position);
    addMonsterEffects(*fighter);
    m_Simulation->addEntity(*fighter);
    markAsSeen(*fighter);
}

void Battle::addMonsters(const std::vector<Ref<Monster>>& monsters, int side) {
    // The index is the slot: a list of a fighter, null and a fighter fills positions 0 and 2 and
    // leaves 1 empty.
    for (int position = 0; position < std::ssize(monsters); ++position) {
        if (monsters[position]) addMonster(*monsters[position], side, position);
    }
}

void Battle::addItem(BuildingAppointmentDataVO& appointment) {
    addBattleItem(*BattleItem::itemFromAppointment(appointment));
}

void Battle::addItems(const std::vector<Ref<BuildingAppointmentDataVO>>& appointments) {
    for (const Ref<BuildingAppointmentDataVO>& appointment : appointments) addItem(*appointment);
}

void Battle::addBattleItem(BattleItem& item) {
    addItemEffects(item);
    m_Simulation->addItem(item);
}

void Battle::setLunarTreasure(int side, int lunar, int options) {
    m_Simulation->setLunarJackAmount(side, *make<BattleTreasureSource>(lunar, options));
    // Requests a picture for each remaining life down to 1, so the chest can change its look
    // without loading. The file name is also the key, so a file shared by several lives or by both
    // sides is kept once.
    for (int life = kMaxChestHits; life > 0; --life) {
        const std::string file = BattleTreasure::getFilenameAtLife(life, kMaxChestHits);
        keepModel(file, file, "", BattleView::kMonsterImageManagerOptions);
    }
}

void Battle::setPlayersNames(const std::string& leftName, const std::string& rightName) {
    m_View->setPlayersNames(leftName, rightName);
}

// ---- Running ----

void Battle::update() {
    // The frame that finds the models loaded only starts the battle; the first step comes on the
    // next call. The check is not repeated afterwards, so a model requested later does not pause a
    // running battle.
    if (m_Loaded) {
        updateBattle();
    } else if (ModelManager::allLoaded()) {
        m_Loaded = true;
        startBattle();
    }
}

void Battle::updateBattle() {
    // The simulation goes first, so that the view draws the state of this frame and not of the
    // last one.
    m_Simulation->update();
    m_View->update();
}

void Battle::startBattle() {
    m_View->startBattle();
}

void Battle::restart() {
    m_Simulation->restart();
    m_View->restart();
    m_Finished = false;
    // An old time left here would make the next ending count as waited out at once. The loaded
    // flag and the third star's time are kept, so the battle starts again directly.
    m_FinishedTimer.reset();
    m_StarRating = 0;
    startBattle();
}

void Battle::onStageTouch(const scene::TouchEvent& event) {
    InputManager::resetLastEventTime();
    const bool lifted = std::ranges::count(event.touches(), scene::TouchPhase::kEnded, &scene::Touch::phase) > 0;
    // Only a lifted finger counts, and only after the end, so touches during the fight do not skip
    // the wait.
    if (lifted && m_Simulation->isBattleEnded()) m_Finished = true;
}

void Battle::destroy() {
    // A second call returns here, so the views, the pool and the shared helpers are torn down
    // once.
    if (std::exchange(m_Destroyed, true)) return;
    Globals::stage->removeEventListener(scene::TouchEvent::kTouch, this, &Battle::onStageTouch);
    m_Simulation->destroy();
    removeChild(m_View, true);
    m_View->destroy();
    for (const auto& [key, model] : std::exchange(m_Effects, {})) model->cleanup();
    ModelManager::destroyPool(kEffectPool);
    BattleAttackLine::destroy();
    BattleMonsterHud::destroy();
}

// ---- The grid ----

Ref<BattleEntity> Battle::removeEntity(int side, int position) {
    return m_Simulation->removeEntity(side, position);
}

Ref<BattleEntity> Battle::getEntity(int side, int position) const {
    return m_Simulation->getEntity(side, position);
}

Ref<IBattleAttacker> Battle::getAttacker(int side, int position) const {
    return refCast<IBattleAttacker>(getEntity(side, position));
}

Ref<IBattleTarget> Battle::getTarget(int side, int position) const {
    return refCast<IBattleTarget>(getEntity(side, position));
}

Ref<BattleMonster> Battle::getMonster(int side, int position) const {
    return refCast<BattleMonster>(getEntity(side, position));
}

// ---- Results ----

bool Battle::isStarted() const {
    return m_Simulation->isBattleStarted();
}

// Not const, because the first question after the end starts the wait. Asked first at 10000, it
// turns true once the clock passes 12000, unless a tap has set `m_Finished` before that.
bool Battle::isFinished() {
    if (m_Finished) return true;
    if (!m_Simulation->isBattleEnded()) return false;
    if (!m_FinishedTimer) m_FinishedTimer = Clock::millis();
    return Clock::millis() - *m_FinishedTimer > kFinishTimerMs;
}

bool Battle::isVictory() const {
    return m_Simulation->isVictory();
}

std::uint32_t Battle::getVictoryTimeInMilliseconds() const {
    return m_Simulation->getVictoryTimeInMilliseconds();
}

// Does not check for a victory itself. Bits are only added, so a repeated call changes nothing,
// and `restart` clears them.
void Battle::calculateStarRating() {
    m_StarRating |= kStarVictory;
    const int total = m_Simulation->getBattleSide(kSideEnemy)->getLunarJackAmount();
    // A side without treasure has a total of 0 and gives no star, which leaves two at most.
    if (total != 0 && getLunarJacked(kSideEnemy) == total) m_StarRating |= kStarAllLunar;
    if (m_Simulation->getVictoryTimeInMilliseconds() <= m_ThreeStarTime) m_StarRating |= kStarInTime;
}

int Battle::getStarCount() const {
    // A victory in time without all the treasure is 1 + 4 = 5, binary 101, which counts as two
    // stars.
    return std::popcount(m_StarRating);
}

int Battle::getLunarJacked(int side) const {
    return isSide(side) ? m_Simulation->getBattleSide(side)->getLunarJacked() : 0;
}

double Battle::getLunarJackPercent(int side) const {
    return isSide(side) ? m_Simulation->getBattleSide(side)->getLunarJackPercentage() : 0;
}

}  // namespace driftkin
