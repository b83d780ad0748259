// Every mission says in its own words what completes it, and its completion notice claims nothing more.

#include "engine/tags/SkillPointTag.h"
#include "managers/data/GlobalDataManager.h"
#include "managers/data/LocalizationManager.h"
#include "managers/missions/GameConditionVO.h"
#include "support/game/RulesTest.h"

namespace driftkin {
namespace {

/// What a mission's description must name for each kind of condition that completes it, and what its notice must
/// not claim: a breeding counts when the egg is made, before anything hatches from it.
struct Words {
    const char* named;
    const char* neverClaimed = nullptr;
};

const std::map<std::string, Words> kWordsByCondition = {
    {"player level", {"level"}},
    {"total hatches", {"Hatch"}},
    {"total breeds", {"Breed", "joined"}},
    {"own tile", {"Own"}},
    {"construction complete", {"Build"}},
    {"building upgrade", {"Upgrade"}},
    {"have party size", {"party"}},
    {"own pet", {"habitats"}},
    {"own pet by rarity", {"Own"}},
    {"complete planet", {"Free"}},
    {"overall stars", {"stars"}},
    {"3 star battles won", {"3 stars"}},
    {"total deco tiles", {"decorations"}},
    {"total crystals created", {"crystals"}},
    {"total fuses", {"Fuse"}},
    {"evolve beast of rarity", {"Evolve"}},
    {"total expansions", {"Expand"}},
};

class MissionWords : public test::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        test::initRuleManagers();
    }
};

TEST_F(MissionWords, EachDescriptionNamesWhatCompletesTheMissionAndTheNoticeClaimsNoMore) {
    const auto missions = GlobalDataManager::getList<SkillPointTag>("SkillPointManager.s_AllSkillTags");
    ASSERT_GT(missions.size(), 30u);
    for (const Ref<SkillPointTag>& mission : missions) {
        const std::string description = LocalizationManager::msg(mission->m_SkillPointDescription);
        const std::string notice = LocalizationManager::msg(mission->m_SkillPointComplete);
        for (const Ref<GameConditionVO>& condition : mission->m_CompleteConditions) {
            SCOPED_TRACE(fmt::format("mission {}, \"{}\", condition \"{}\"", mission->id, description, condition->m_Type));
            const auto words = kWordsByCondition.find(condition->m_Type);
            ASSERT_NE(words, kWordsByCondition.end()) << "a kind of condition that this table does not know yet";
            EXPECT_THAT(description, testing::HasSubstr(words->second.named));
            if (words->second.neverClaimed) EXPECT_THAT(notice, testing::Not(testing::HasSubstr(words->second.neverClaimed)));
        }
    }
}

}  // namespace
}  // namespace driftkin
