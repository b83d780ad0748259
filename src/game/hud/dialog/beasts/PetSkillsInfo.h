#pragma once

#include "game/hud/buttons/ButtonElement.h"

namespace driftkin {

struct MonsterSkillVO;

/// One skill option of an evolution stage, named "a$1", "b$2" and so on after its option and stage.
class PetSkillsInfo final : public ButtonElement {
public:
    static constexpr char kSymbol[] = "PetSkillsButtonMC";
    static constexpr char kSkillAttackShape[] = "skillAttackShape";
    static constexpr char kFrameChosen[] = "selected";
    static constexpr char kFrameNotChosen[] = "deselected";
    static constexpr double kAboveStageAlpha = 0.3;
    static constexpr display::ColorMatrixFilter kGreyFilter{
        {0.33, 0.33, 0.33, 0, 0, 0.33, 0.33, 0.33, 0, 0, 0.33, 0.33, 0.33, 0, 0, 0.33, 0.33, 0.33, 1, 0}};

    using ButtonElement::ButtonElement;

    /// Shows it as the stage's choice.
    void deselect() override;
    /// Shows it as not chosen.
    void select() override;

    int evolutionStage() const { return m_EvolutionStage; }
    const std::string& skillOption() const { return m_SkillOption; }
    Ref<MonsterSkillVO> skill() const { return m_Skill; }

protected:
    void updateDisplayInternal() override;
    void initVariablesInternal() override;
    void cleanupInternal() override;

private:
    int m_EvolutionStage = 0;
    std::string m_SkillOption;
    Ref<MonsterSkillVO> m_Skill;
    bool m_Greyed = false;
};

}  // namespace driftkin
