/*
 * Shows one species at one evolution stage as text, pictures and numbers. The content is worked
 * out on request from m_MonsterTag and m_EvoLevel, which are set at construction. skillOfSlot
 * decides which skill each of the four slots stands for, and the names, descriptions and shape
 * icons all go through it, so they stay in step. Stats are taken at the level where the stage
 * begins. Opening plays the sound of the species' element, and closing is announced on the native
 * stage.
 */
#include "game/hud/dialog/beasts/bestiary/BeastInfoDialog.h"

#include "engine/tags/MonsterTag.h"
#include "engine/vo/MonsterRecords.h"
#include "engine/vo/MonsterSkillVO.h"
#include "game/Globals.h"
#include "game/hud/HudEvent.h"
#include "game/hud/dialog/beasts/PetInfoDialog.h"
#include "managers/battle/ElementManager.h"
#include "managers/beasts/MonsterManager.h"
#include "managers/beasts/MonsterRarityManager.h"
#include "managers/beasts/MonsterRarityTagVO.h"
#include "managers/data/LocalizationManager.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"

namespace driftkin {
namespace {

constexpr int kNoShape = -1;

// A negative id means no skill and is answered without a lookup.
Ref<MonsterSkillVO> skillById(int id) {
    return id < 0 ? nullptr : MonsterManager::getSkill(id);
}

Ref<MonsterSkillVO> firstOf(const std::vector<int>& ids) {
    return ids.empty() ? nullptr : skillById(ids.front());
}

}  // namespace

// The tag comes by reference and is not replaced later, so the methods use it unchecked. The stage
// is stored as given; firstLevel and petAndRarity check its range themselves.
BeastInfoDialog::BeastInfoDialog(MonsterTag& tag, int evo)
    : Dialog(kSymbol, kFlags), m_MonsterTag(&tag), m_EvoLevel(evo) {}

void BeastInfoDialog::describe(Members<BeastInfoDialog>& m) {
    m.getter("firstSkillFirstEvoName", &BeastInfoDialog::firstSkillFirstEvoName)
        .getter("firstSkillFirstEvoDesc", &BeastInfoDialog::firstSkillFirstEvoDesc)
        .getter("secondSkillFirstEvoName", &BeastInfoDialog::secondSkillFirstEvoName)
        .getter("secondSkillFirstEvoDesc", &BeastInfoDialog::secondSkillFirstEvoDesc)
        .getter("firstSkillSecondEvoName", &BeastInfoDialog::firstSkillSecondEvoName)
        .getter("firstSkillSecondEvoDesc", &BeastInfoDialog::firstSkillSecondEvoDesc)
        .getter("secondSkillSecondEvoName", &BeastInfoDialog::secondSkillSecondEvoName)
        .getter("secondSkillSecondEvoDesc", &BeastInfoDialog::secondSkillSecondEvoDesc)
        .getter("getFullBodyImage", &BeastInfoDialog::getFullBodyImage)
        .getter("petAndRarity", &BeastInfoDialog::petAndRarity)
        .getter("describeBeast", &BeastInfoDialog::describeBeast)
        .getter("beastAttack", &BeastInfoDialog::beastAttack)
        .getter("beastDefense", &BeastInfoDialog::beastDefense)
        .getter("beastSpeed", &BeastInfoDialog::beastSpeed)
        .getter("beastHealth", &BeastInfoDialog::beastHealth);
}

// With two stages, skillOfSlot puts the base skill in the first column and the options of
// evolution one in the second, so the titles are changed to match.
void BeastInfoDialog::start() {
    // Set before the widgets are made, these become the titles' start texts and are localized as such.
    if (stageCount() == 2) {
        const auto symbol = getDisplayAsContainer();
        if (const auto first = symbol->getChildByName<display::TextField>(kFirstColumnTitle)) {
            first->setText(kBaseSkillTitle);
        }
        if (const auto second = symbol->getChildByName<display::TextField>(kSecondColumnTitle)) {
            second->setText(kEvolutionOneTitle);
        }
    }
    Dialog::start();
}

void BeastInfoDialog::initVariablesInternal() {
    addVariable(m_MonsterTag, kValueMonsterTag);
    addVariable(this, kValueInfo);
    // Each icon must know its slot's shape before it first draws.
    for (int slot = 0; slot < static_cast<int>(kShapeIcons.size()); ++slot) {
        const auto icon = findChild(kShapeIcons[slot]);
        if (!icon) continue;
        const auto shape = shapeOfSlot(slot);
        // A slot without a shape is hidden and gets no index value.
        icon->setVisible(shape.has_value());
        if (shape) addVariable(*shape, kValueIndex, kShapeIcons[slot]);
    }
    Dialog::initVariablesInternal();
    PetInfoDialog::playElementSound(ElementManager::idToName(m_MonsterTag->elementId));
}

int BeastInfoDialog::stageCount() const {
    return static_cast<int>(m_MonsterTag->m_Evos.size());
}

// Stage 0 is the base form, so the options of evolution one sit at index 1. Slots 0 and 1 form the
// first column, 2 and 3 the second.
Ref<MonsterSkillVO> BeastInfoDialog::skillOfSlot(int slot) const {
    const int stages = stageCount();
    const auto optionA = [this, stages](int stage) {
        // The bounds test lets a slot ask for a stage the species lacks: with one stage,
        // optionA(1) gives null instead of reading past the end.
        return stage < stages ? firstOf(m_MonsterTag->m_Evos[stage]->m_OptionASkillIds) : nullptr;
    };
    const auto optionB = [this, stages](int stage) {
        return stage < stages ? firstOf(m_MonsterTag->m_Evos[stage]->m_OptionBSkillIds) : nullptr;
    };
    switch (slot) {
        case 0:
            if (const auto base = firstOf(m_MonsterTag->m_Skills)) return base;
            return optionA(1);
        case 1: return stages > 2 ? optionB(1) : nullptr;
        // With two stages the second column takes evolution one's options A and B, with three it
        // takes evolution two's. A single stage leaves it empty.
        case 2: return stages == 2 ? optionA(1) : stages > 2 ? optionA(2) : nullptr;
        case 3: return stages == 2 ? optionB(1) : stages > 2 ? optionB(2) : nullptr;
        default: return nullptr;
    }
}

// Judges by the skill's first action alone. An empty result hides just the icon; the slot's name
// and description are still supplied.
std::optional<int> BeastInfoDialog::shapeOfSlot(int slot) const {
    const auto skill = skillOfSlot(slot);
    if (!skill || skill->m_Actions.empty() || !skill->m_Actions.front()) return std::nullopt;
    const int shape = skill->m_Actions.front()->m_ShapeId;
    // An action that strikes no area keeps the default id, which names no formation: its icon would be an empty grid.
    if (shape == kNoShape || !MonsterManager::getShape(shape)) return std::nullopt;
    // Only the first column hides a skill that stands for a group of others, and its first slot only when it shows the
    // first evolution's option in place of a base skill.
    const bool groupRuleApplies = slot == 1 || (slot == 0 && !firstOf(m_MonsterTag->m_Skills));
    if (groupRuleApplies && !skill->m_GroupSkills.empty()) return std::nullopt;
    return shape;
}

std::string BeastInfoDialog::skillName(int slot) const {
    const auto skill = skillOfSlot(slot);
    return skill ? skill->m_Name : "";
}

std::string BeastInfoDialog::skillDescription(int slot) const {
    const auto skill = skillOfSlot(slot);
    return skill ? skill->m_Description : "";
}

std::string BeastInfoDialog::getFullBodyImage() const {
    return m_MonsterTag->getHudFilenameFullBody(m_EvoLevel);
}

std::string BeastInfoDialog::petAndRarity() const {
    // A stage out of range leaves the name empty but keeps the brackets, and a missing rarity
    // gives the stage name followed by empty brackets.
    const bool hasStage = m_EvoLevel >= 0 && m_EvoLevel < stageCount();
    const std::string stageName = hasStage ? m_MonsterTag->m_Evos[m_EvoLevel]->m_Name : "";
    const auto rarity = m_MonsterTag->rarity();
    const std::string rarityName =
        rarity ? MonsterRarityManager::nameAgreeingWith(rarity->m_Name, MonsterRarityManager::kBeastNoun) : "";
    return stageName + " [" + rarityName + "]";
}

std::string BeastInfoDialog::describeBeast() const {
    return m_MonsterTag->description;
}

int BeastInfoDialog::firstLevel() const {
    // A level equal to the stage count still passes, since the line below reads the stage before
    // it. If stage 0 ends at level 15, stage 1 begins at 16.
    if (m_EvoLevel <= 0 || m_EvoLevel > stageCount()) return 1;
    return m_MonsterTag->m_Evos[m_EvoLevel - 1]->m_MaxLevel + 1;
}

double BeastInfoDialog::statAtFirstLevel(Stat stat) const {
    return m_MonsterTag->getStatFromLevel(stat, firstLevel());
}

void BeastInfoDialog::closeInternal() {
    // Sent before the base class closes, and skipped when there is no native stage.
    if (Globals::nativeStage) Globals::nativeStage->dispatchEvent(HudEvent(kFinishedViewingEvent));
    Dialog::closeInternal();
}

void BeastInfoDialog::setDialogFlags() {
    m_DialogFlag = kFlags;
}

}  // namespace driftkin
