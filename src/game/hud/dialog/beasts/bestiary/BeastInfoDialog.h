#pragma once

#include "game/hud/dialog/Dialog.h"

namespace driftkin {

struct MonsterSkillVO;
struct MonsterTag;

/// One species at one evolution stage as the catalogue defines it: its name and rarity, description, picture, stats at
/// the stage's first level and up to four skills with their attack shapes.
class BeastInfoDialog final : public Dialog {
public:
    static constexpr char kSymbol[] = "BeastInfoDialogMC";
    static constexpr char kFirstColumnTitle[] = "firstEvo";
    static constexpr char kSecondColumnTitle[] = "secondEvo";
    /// The column titles of a species with two stages, as start texts.
    static constexpr char kBaseSkillTitle[] = "Base Skill";
    static constexpr char kEvolutionOneTitle[] = "Evolution One Skills";
    /// The shape icons of skill slots 1 to 4.
    static constexpr std::array<const char*, 4> kShapeIcons = {
        "skillAttackShapeSkillOneEvoOne", "skillAttackShapeSkillTwoEvoOne", "skillAttackShapeSkillOneEvoTwo",
        "skillAttackShapeSkillTwoEvoTwo"};
    /// Sent on the native stage whenever the dialog closes.
    static constexpr char kFinishedViewingEvent[] = "finished_veiwing_beast";
    static constexpr std::uint32_t kFlags = kDialogFlagAlwaysInFront | kDialogFlagNeverHide;

    BeastInfoDialog(MonsterTag& tag, int evo);
    void start() override;
    static void describe(Members<BeastInfoDialog>& m);

    std::string firstSkillFirstEvoName() const { return skillName(0); }
    std::string firstSkillFirstEvoDesc() const { return skillDescription(0); }
    std::string secondSkillFirstEvoName() const { return skillName(1); }
    std::string secondSkillFirstEvoDesc() const { return skillDescription(1); }
    std::string firstSkillSecondEvoName() const { return skillName(2); }
    std::string firstSkillSecondEvoDesc() const { return skillDescription(2); }
    std::string secondSkillSecondEvoName() const { return skillName(3); }
    std::string secondSkillSecondEvoDesc() const { return skillDescription(3); }
    std::string getFullBodyImage() const;
    /// The stage's name and the rarity's between square brackets.
    std::string petAndRarity() const;
    std::string describeBeast() const;
    double beastAttack() const { return statAtFirstLevel(kStatAttack); }
    double beastDefense() const { return statAtFirstLevel(kStatDefense); }
    double beastSpeed() const { return statAtFirstLevel(kStatSpeed); }
    double beastHealth() const { return statAtFirstLevel(kStatHealth); }

    /// The skill of a slot, 0 to 3, or null.
    Ref<MonsterSkillVO> skillOfSlot(int slot) const;
    /// The attack shape that a slot's icon shows, or none when the icon is hidden.
    std::optional<int> shapeOfSlot(int slot) const;
    /// The level at which the shown stage begins.
    int firstLevel() const;

protected:
    void initVariablesInternal() override;
    void closeInternal() override;
    void setDialogFlags() override;

private:
    enum Stat : int { kStatAttack = 0, kStatDefense = 1, kStatSpeed = 2, kStatHealth = 3 };

    std::string skillName(int slot) const;
    std::string skillDescription(int slot) const;
    double statAtFirstLevel(Stat stat) const;
    int stageCount() const;

    Ref<MonsterTag> m_MonsterTag;
    int m_EvoLevel;
};

}  // namespace driftkin
