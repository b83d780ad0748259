// Every mission says in its own words what completes it, and its completion notice claims nothing more.

#include <set>

#include "engine/tags/SkillPointTag.h"
#include "engine/tags/TileTag.h"
#include "managers/buildings/BuildingConstants.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/buildings/BuildingTagVO.h"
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
    // Only campaign battles count, each once, whatever the stars of raids.
    {"3 star battles won", {"campaign battles"}},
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
            SCOPED_TRACE(
                fmt::format("mission {}, \"{}\", condition \"{}\"", mission->id, description, condition->m_Type));
            const auto words = kWordsByCondition.find(condition->m_Type);
            ASSERT_NE(words, kWordsByCondition.end()) << "a kind of condition that this table does not know yet";
            EXPECT_THAT(description, testing::HasSubstr(words->second.named));
            if (words->second.neverClaimed)
                EXPECT_THAT(notice, testing::Not(testing::HasSubstr(words->second.neverClaimed)));
        }
    }
}

// The action bar of a breeding den, an incubator and a lunar booster offers no upgrade, so a mission that asks to
// raise one of them could never be completed.
TEST_F(MissionWords, NoMissionAsksForAnUpgradeThatNoActionBarOffers) {
    const std::set<std::string> withoutUpgrade = {BuildingConstants::kBuildingTypeBreeding,
                                                  BuildingConstants::kBuildingTypeIncubation,
                                                  BuildingConstants::kBuildingTypeQuantum};
    if (!TileTag::inited()) TileTag::init();
    if (!BuildingManager::inited()) BuildingManager::init();
    int upgrades = 0;
    for (const Ref<SkillPointTag>& mission :
         GlobalDataManager::getList<SkillPointTag>("SkillPointManager.s_AllSkillTags")) {
        for (const Ref<GameConditionVO>& condition : mission->m_CompleteConditions) {
            if (condition->m_Type != "building upgrade") continue;
            ++upgrades;
            const auto tile = TileTag::getTag(condition->m_TileId);
            ASSERT_TRUE(tile) << "mission " << mission->id;
            const auto building = BuildingManager::getBuildingTagById(tile->buildingID);
            ASSERT_TRUE(building) << "mission " << mission->id;
            EXPECT_FALSE(withoutUpgrade.contains(building->type))
                << "mission " << mission->id << " asks to upgrade a " << building->type;
        }
    }
    EXPECT_GT(upgrades, 0);
}

/// The words of the party, the habitats and the family in each language's glossary.
struct LanguageWords {
    int language;
    const char* party;
    const char* habitats;
    const char* family;
};

class MissionWordsIn : public MissionWords, public testing::WithParamInterface<LanguageWords> {};

TEST_P(MissionWordsIn, EachLanguageSaysWhatCompletesTheMissionsOfThePartyTheHabitatsAndBreeding) {
    // The translations follow the English: a party's mission counts the party, a count of beasts counts those in the
    // habitats, and a breeding completes before anything hatches.
    const LanguageWords& words = GetParam();
    LocalizationManager::setLanguage(words.language);
    const std::map<std::string, Words> byCondition = {
        {"have party size", {words.party}}, {"own pet", {words.habitats}}, {"total breeds", {nullptr, words.family}}};
    for (const Ref<SkillPointTag>& mission :
         GlobalDataManager::getList<SkillPointTag>("SkillPointManager.s_AllSkillTags")) {
        const std::string description = LocalizationManager::msg(mission->m_SkillPointDescription);
        const std::string notice = LocalizationManager::msg(mission->m_SkillPointComplete);
        for (const Ref<GameConditionVO>& condition : mission->m_CompleteConditions) {
            const auto found = byCondition.find(condition->m_Type);
            if (found == byCondition.end()) continue;
            SCOPED_TRACE(fmt::format("mission {}, \"{}\", notice \"{}\"", mission->id, description, notice));
            if (found->second.named) EXPECT_THAT(description, testing::HasSubstr(found->second.named));
            if (found->second.neverClaimed)
                EXPECT_THAT(notice, testing::Not(testing::HasSubstr(found->second.neverClaimed)));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    , MissionWordsIn,
    testing::Values(LanguageWords{LocalizationManager::kLanguageFrench, "équipe", "habitats", "famille"},
                    LanguageWords{LocalizationManager::kLanguageItalian, "squadra", "habitat", "famiglia"},
                    LanguageWords{LocalizationManager::kLanguageGerman, "Trupp", "Habitaten", "Familie"},
                    LanguageWords{LocalizationManager::kLanguageSpanish, "equipo", "hábitats", "familia"},
                    LanguageWords{LocalizationManager::kLanguageRussian, "отряд", "вольер", "семь"},
                    LanguageWords{LocalizationManager::kLanguagePortugese, "equipe", "habitats", "família"}));

}  // namespace
}  // namespace driftkin
