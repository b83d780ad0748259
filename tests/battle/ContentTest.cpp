/*
 * Checks the loaded game content against the code that interprets it. One test pins the order and
 * the positions of the elements. The other builds a SkillRule from each skill, gathers the
 * triggers, conditions and actions that come out, and compares these sets with the enum codes; the
 * status actions are compared with a written list of words. The sets must be equal, so a code that
 * no skill uses fails just like an unexpected one.
 */
#include "engine/vo/MonsterStatusVO.h"
#include "game/battle/entities/SkillRule.h"
#include "managers/battle/ElementManager.h"
#include "managers/data/GlobalDataManager.h"
#include "support/game/ScreenTest.h"

namespace driftkin::test {
namespace {

using BattleContent = ScreenTest;

/// Every code from the first after `kNone` to `last`.
template <class Code>
std::set<Code> codesUpTo(Code last) {
    // Relies on the codes being contiguous from 1: a last code of 3 gives {1, 2, 3}. When a code
    // is appended to an enum, the caller's argument has to move with it.
    std::set<Code> codes;
    for (int code = 1; code <= static_cast<int>(last); ++code) codes.insert(static_cast<Code>(code));
    return codes;
}

TEST_F(BattleContent, ElementsKeepTheOrderThatSavesCountBy) {
    ElementManager::init();
    EXPECT_THAT(ElementManager::getAllIds(), testing::ElementsAre(393, 441, 333, 465, 243, 106));
    EXPECT_EQ(ElementManager::getPositionOfElement("terra"), 5);
    EXPECT_EQ(ElementManager::getIndex(ElementManager::kRandomElementId), 8);
    // Index 0 belongs to no element, so the lookup gives null there.
    EXPECT_EQ(ElementManager::getElementByIndex(0), nullptr);
}

// A misspelt word would do nothing, silently.
TEST_F(BattleContent, SkillsAndStatusesUseTheWholeVocabularyAndNothingElse) {
    std::set<SkillTrigger> triggers;
    std::set<SkillCondition> conditions;
    std::set<SkillAction> actions;
    for (const auto& skill : GlobalDataManager::getList<MonsterSkillVO>("MonsterManager.s_SkillArray")) {
        EXPECT_TRUE(!skill->m_Name.empty() && !skill->m_Description.empty()) << skill->m_Id;
        const auto rule = make<SkillRule>(*skill);
        // Skills without a trigger are left out, because codesUpTo starts at 1 and a kNone in the
        // set would break the comparison below.
        if (skill->m_Trigger) triggers.insert(rule->trigger);
        for (const auto& condition : rule->conditions) conditions.insert(condition.type);
        for (const auto& action : rule->actions) {
            actions.insert(action.type);
            // For these three action types shape id 0 is refused; the other types may carry it.
            const bool zeroIsAShape = action.type == SkillAction::kAtbChange ||
                                      action.type == SkillAction::kBonusDamage ||
                                      action.type == SkillAction::kRemoveStatusType;
            EXPECT_FALSE(zeroIsAShape && action.data->m_ShapeId == 0) << skill->m_Name;
        }
    }
    EXPECT_EQ(triggers, codesUpTo(SkillTrigger::kPostTakeDamage));
    EXPECT_EQ(conditions, codesUpTo(SkillCondition::kPositionAbsolute));
    EXPECT_EQ(actions, codesUpTo(SkillAction::kStatBoost));

    std::set<std::string> statusActions;
    for (const auto& status : GlobalDataManager::getList<MonsterStatusVO>("MonsterManager.s_StatusArray")) {
        EXPECT_TRUE(!status->m_Name.empty() && !status->m_Description.empty()) << status->m_Id;
        for (const auto& action : status->m_Actions) statusActions.insert(action->m_Type);
    }
    EXPECT_THAT(statusActions, testing::UnorderedElementsAre("stat change", "atb speed change", "atb freeze",
                                                             "remove on damage", "damage per turn", "damage per time",
                                                             "heal per time", "multiply healing", "multiply damage"));
}

}  // namespace
}  // namespace driftkin::test
