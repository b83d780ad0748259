/*
 * Turns a button's display name and the beast shared by the dialog into one skill to show. The
 * skill is looked up once at initialisation and kept in m_Skill; redraws then hide, grey or fade
 * the button according to that skill and the beast's current choice. Every early exit before the
 * lookup leaves m_Skill null, which the redraw treats as nothing to show.
 */
#include "game/hud/dialog/beasts/PetSkillsInfo.h"

#include <charconv>

#include "engine/objects/Pet.h"
#include "engine/util/Utils.h"
#include "engine/vo/MonsterRecords.h"
#include "engine/vo/MonsterSkillVO.h"
#include "game/hud/dialog/beasts/CardParts.h"
#include "managers/beasts/MonsterManager.h"

namespace driftkin {
namespace {

constexpr int kNoShape = -1;

}  // namespace

void PetSkillsInfo::initVariablesInternal() {
    ButtonElement::initVariablesInternal();
    // The beast must have been published under kValuePet before this runs, as PetSkillsDialog does
    // ahead of its base initialisation.
    const Ref<Pet> pet = getObject<Pet>(kValuePet);
    if (!pet) return;
    // "b$2" splits into "b" and "2". Any first part other than option A counts as option B.
    const std::vector<std::string> parts = Utils::split(m_Display->name(), '$');
    if (parts.size() != 2) return;
    m_SkillOption =
        parts[0] == Monster::kEvolutionSkillOptionA ? Monster::kEvolutionSkillOptionA : Monster::kEvolutionSkillOptionB;
    // If the second part does not start with a number, the stage keeps its default of 0.
    std::from_chars(parts[1].data(), parts[1].data() + parts[1].size(), m_EvolutionStage);
    const Ref<MonsterEvoVO> evolution = pet->getEvolution(m_EvolutionStage);
    if (!evolution) return;
    const std::vector<int>& ids =
        m_SkillOption == Monster::kEvolutionSkillOptionA ? evolution->m_OptionASkillIds : evolution->m_OptionBSkillIds;
    // Only the first skill of the option is shown; an empty list asks for id 0.
    m_Skill = MonsterManager::getSkill(ids.empty() ? 0 : ids.front());
    if (!m_Skill) return;
    // A skill that has a group, or no actions, gets no shape; otherwise the first action decides.
    const int shape =
        !m_Skill->m_Group && !m_Skill->m_Actions.empty() ? m_Skill->m_Actions.front()->m_ShapeId : kNoShape;
    // Only an id that names a formation has a picture; the default id of an action without an area has none.
    if (shape != kNoShape && MonsterManager::getShape(shape)) {
        addVariable(shape, kValueIndex);
    } else {
        setCardPartVisible(*this, kSkillAttackShape, false);
    }
    addVariable(m_Skill, kValueMonsterSkill);
    addVariable(true, kValueOverride);
}

void PetSkillsInfo::updateDisplayInternal() {
    ButtonElement::updateDisplayInternal();
    if (!m_Skill) {
        setVisible(false);
        return;
    }
    const Ref<Pet> pet = getObject<Pet>(kValuePet);
    if (!pet) return;
    const std::string chosen = pet->getEvolutionSkillOption(m_EvolutionStage);
    // While nothing is chosen, neither option is greyed.
    const bool otherChosen = !chosen.empty() && chosen != m_SkillOption;
    // The filter is touched only when the state changes, so repeated redraws do not add it again.
    if (otherChosen != m_Greyed) {
        m_Greyed = otherChosen;
        otherChosen ? addFilter(kGreyFilter) : removeFilter(kGreyFilter);
    }
    if (m_EvolutionStage > pet->getEvolutionStage()) m_Display->setAlpha(kAboveStageAlpha);
}

void PetSkillsInfo::select() {
    // The label is checked first, so a clip without this frame keeps its picture.
    if (clip().hasLabel(kFrameNotChosen)) clip().gotoAndStop(kFrameNotChosen);
    ButtonElement::select();
}

void PetSkillsInfo::deselect() {
    if (clip().hasLabel(kFrameChosen)) clip().gotoAndStop(kFrameChosen);
    ButtonElement::deselect();
}

void PetSkillsInfo::cleanupInternal() {
    removeVariable(kValueIndex);
    removeVariable(kValueMonsterSkill);
    removeVariable(kValueOverride);
    m_Skill = nullptr;
    ButtonElement::cleanupInternal();
}

}  // namespace driftkin
