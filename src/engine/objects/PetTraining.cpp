// How an owned beast gains levels and evolves.

#include <cmath>

#include "engine/events/CustomEvent.h"
#include "engine/objects/Pet.h"
#include "engine/tags/MonsterTag.h"
#include "engine/vo/CostVO.h"
#include "engine/vo/MonsterRecords.h"
#include "game/Globals.h"
#include "game/player/Player.h"
#include "game/screen/Game.h"
#include "generated/io2/PlayerSaveData.h"
#include "managers/beasts/MonsterRarityManager.h"
#include "managers/store/StoreManager.h"
#include "managers/telemetry/StatsManager.h"
#include "managers/tutorial/TutorialManager.h"

namespace driftkin {

namespace {

// Marks the xp source in telemetry and is also the reason passed along when an evolution is paid.
constexpr char kSourceTraining[] = "pet training";

std::vector<Ref<CostVO>> lunarCosts(int lunar) {
    return {make<CostVO>(CostVO::kCostTypeCurrency, lunar)};
}

}  // namespace

// Training

int Pet::trainingXp() const {
    return level() >= MAX_LEVEL ? kTrainingXpPerLevel : m_TrainingXp;
}

void Pet::setTrainingXp(int value) {
    m_TrainingXp = value;
    m_SaveData->setTrainingXp(value);
    checkForLevelUp();
}

// Calls itself through `setTrainingXp` until less than a level's worth is left: 9 xp gives a level
// and leaves 5, then another and leaves 1. At the stage's top level it stops and the xp stays
// banked, which `needsTrainingAtCap` relies on.
void Pet::checkForLevelUp() {
    if (level() >= std::min(getMaxLevelForEvolutionStage(), MAX_LEVEL) || m_TrainingXp < kTrainingXpPerLevel) return;
    incLevel();
    setTrainingXp(m_TrainingXp - kTrainingXpPerLevel);
}

void Pet::train() {
    addXP(kTrainingXpPerLevel, kSourceTraining);
}

void Pet::addXP(int value, const std::string& source) {
    setXP(trainingXp() + value, source);
    dispatchEvent(Event(PET_XP_CHANGED));
    getOwner()->dispatchEvent(CustomEvent(Player::kEventPetXpUp, m_PetIndex));
}

// `before` is read first because a level-up spends xp. Going from 2 to 6 reports a gain of 4 and a
// balance of 2, although the bar ends at 2 again if a level was gained; the level reported is the
// one after that.
void Pet::setXP(int value, const std::string& source) {
    const int before = trainingXp();
    setTrainingXp(value);
    StatsManager::event("xp_monster_gain", {{"xp_source", source},
                                            {"monster_ID", id()},
                                            {"monster_level", level()},
                                            {"xp_monster_gain_amount", std::abs(value - before)},
                                            {"xp_monster_sbal", std::abs(before)},
                                            {"planet_ID", Game::getCurLevel()},
                                            {"feature_id", -1}});
}

// Saves `level()` rather than `value`, so the record matches what the base class settled on.
void Pet::setLevel(int value) {
    Monster::setLevel(value);
    m_SaveData->setLevel(level());
}

// Comparing the level before and after counts a beast only on the step that reaches the top, not
// on later calls.
void Pet::incLevel() {
    const int before = level();
    Monster::incLevel();
    if (before < MAX_LEVEL && level() == MAX_LEVEL)
        Player::player->addToTotalPetsReachedMaxLevel(MonsterRarityManager::getRarityOrder(tag->rarityId));

    getOwner()->dispatchEvent(CustomEvent(Player::EVENT_PET_LEVEL_UP, m_PetIndex));
    for (const char* type :
         {PET_ATTACK_CHANGED, PET_DEFENSE_CHANGED, PET_SPEED_CHANGED, PET_MAX_HEALTH_CHANGED, PET_LEVEL_CHANGED})
        dispatchEvent(Event(type));
}

int Pet::calcLevelingCost() const {
    return tag->monsterLevelCost(level());
}

int Pet::calcTrainingCost() const {
    return calcLevelingCost();
}

std::vector<Ref<CostVO>> Pet::getTrainingCosts() const {
    return lunarCosts(calcTrainingCost());
}

// Evolution

/// One last training at a stage's top level comes before every evolution.
bool Pet::needsTrainingAtCap() const {
    return level() == getMaxLevelForEvolutionStage() && trainingXp() < kTrainingXpPerLevel;
}

bool Pet::mustEvolve() const {
    return !needsTrainingAtCap() && Monster::mustEvolve();
}

bool Pet::canEvolveWithoutRunes() const {
    return !needsTrainingAtCap() && Monster::canEvolve();
}

// A rune listed several times is needed that many times: a list of 7, 7, 9 asks for two of rune 7
// and one of rune 9. An empty list asks for none.
bool Pet::canEvolve() const {
    if (!canEvolveWithoutRunes()) return false;

    const Ref<Player> owner = getOwner();
    const std::vector<int>& runes = getEvolution()->m_RequiredLootIds;
    const auto hasEnough = [&](int rune) { return owner->getEvoItemCount(rune) >= std::ranges::count(runes, rune); };
    return owner->currency() >= calcEvolutionCost() && std::ranges::all_of(runes, hasEnough);
}

// Price and runes are taken before the base call, since both are looked up by the current stage
// and would otherwise be those of the next one. Each list entry removes one rune, matching the
// count in `canEvolve`.
void Pet::doEvolution() {
    if (!canEvolve()) return;

    StoreManager::payCosts(lunarCosts(calcEvolutionCost()), kSourceTraining);
    for (const int rune : getEvolution()->m_RequiredLootIds) getOwner()->decEvoItemCount(rune, 1);
    Monster::doEvolution();
    // The 4 xp banked at the old cap can now be spent, so a beast that evolves at level 10 moves
    // on to 11 if the new stage allows it.
    checkForLevelUp();

    if (m_OwnerId != Globals::playerID) return;
    TutorialManager::setTutorialDialogViewed(TutorialManager::kDialogEvolution);
    Player::preloadSelectedPetImage(*this);
}

int Pet::calcEvolutionCost() const {
    return tag->monsterEvoCost(m_EvolutionStage);
}

// The name event is raised as well because `petName` uses the stage's name when the player has
// given none.
void Pet::setEvolutionStage(int stage) {
    Monster::setEvolutionStage(stage);
    m_SaveData->setEvolutionStage(stage);
    dispatchEvent(Event(PET_EVOLUTION_CHANGED));
    dispatchEvent(Event(PET_NAME_CHANGED));
}

// The option is read back after the base call, so the record gets the value actually in force. It
// is saved each time, but the event is raised only when the value differs.
void Pet::setEvolutionSkillOption(int stage, const std::string& option) {
    const std::string before = getEvolutionSkillOption(stage);
    Monster::setEvolutionSkillOption(stage, option);
    const std::string after = getEvolutionSkillOption(stage);
    m_SaveData->m_EvolutionSkillOptions.set(stage, after);
    if (after != before) dispatchEvent(Event(PET_SKILLS_CHANGED));
}

}  // namespace driftkin
