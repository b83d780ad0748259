/*
 * Checks that a reward survives being cloned, saved and loaded, and that it is described in the
 * right words. Rewards are built from stored field names through record, then compared with their
 * clone or with the reward read back from a save record. The description tests load their own
 * texts first, because describeReward and getIconPath draw on the static text and loot tables. The
 * language is static as well, so a test that changes it has to set it back.
 */
#include "data/DataFixtures.h"
#include "engine/tags/LootTag.h"
#include "engine/tags/RewardTag.h"
#include "engine/vo/TimeLengthVO.h"
#include "game/tracked/CrystalDataVO.h"
#include "game/tracked/TalismanDataVO.h"
#include "generated/io2/PlayerSaveData.h"
#include "generated/io2/RewardSaveData.h"
#include "managers/beasts/SpawnInfoVO.h"
#include "managers/loot/LootManager.h"

namespace driftkin::test {
namespace {

Ref<RewardTag> fullReward() {
    // Type 64 is the shield reward, which is why the save test expects kRewardTypeShield back. The
    // shield time is a nested record, so copying it takes more than copying a plain value.
    return record<RewardTag>({{"m_Type", 64},
                              {"m_GameVar", "fuel"},
                              {"m_Id", 2},
                              {"m_Value", 3},
                              {"m_Count", 4},
                              {"m_MonsterLevel", 5},
                              {"m_ShieldTime", ValueMap{{"m_Hours", 2}}},
                              {"m_InstantFunction", 2},
                              {"m_BuildingType", "lab"},
                              {"m_StarReward", 1},
                              {"m_TileFlags", 1},
                              {"m_MonsterIsSellable", false}});
}

TEST(Rewards, ACopyHasEveryFieldAndNothingStale) {
    const auto source = fullReward();
    const auto copy = source->clone();
    for (const auto& [name, value] : storedMembersOf(*source)) {
        // The shield time is left out of the field by field comparison because the clone has an
        // object of its own; its content is checked below.
        if (name == "m_ShieldTime") continue;
        EXPECT_EQ(Value(copy)[name], value) << name;
    }
    // If the clone shared the object, it would now report 9 hours; it still has 2 hours, which is
    // 7200 seconds.
    source->m_ShieldTime->m_Hours = 9;
    EXPECT_EQ(copy->m_ShieldTime->getTotalSeconds(), 7200);
    // Copying from an empty reward must also clear what the target held, or the old shield time
    // would outlive the copy.
    copy->copyFrom(*make<RewardTag>());
    EXPECT_FALSE(copy->m_ShieldTime);
}

TEST(Rewards, DescribesAmountsInTheFormOfTheirNumber) {
    loadTexts({{"currency", "Lunar"},
               {"currency2", "Stargems"},
               {"currency2_one", "Stargem"},
               {"loot_item_497_name", "Dew"}});
    // The two currencies differ in their grouping: 1000 is "1,000" for currency but "1000" for
    // currency2. A count of 1 takes the "_one" text, while 0 takes the plural in English. Fuel
    // gets its name from the loot item text, and dust is described by an empty string here.
    const std::vector<std::tuple<std::string, int, std::string>> cases{{"currency", 1000, "1,000 Lunar"},
                                                                       {"currency2", 1000, "1000 Stargems"},
                                                                       {"currency2", 1, "1 Stargem"},
                                                                       {"currency2", 0, "0 Stargems"},
                                                                       {"fuel", 1, "1 Dew"},
                                                                       {"dust", 1000, ""}};
    const auto describe = [](const std::string& gameVar, int amount) {
        return record<RewardTag>({{"m_Type", 4}, {"m_GameVar", gameVar}, {"m_Value", amount}})->describeReward();
    };
    for (const auto& [gameVar, amount, text] : cases) EXPECT_EQ(describe(gameVar, amount), text);

    // The key "r" adds the Russian text. Currency2 is given no "_few" form, and the counts tried
    // with it below, 21 and 100, do not ask for one.
    for (const auto& [key, text] : std::vector<std::pair<std::string, std::string>>{{"currency", "Лунар"},
                                                                                    {"currency_one", "лунар"},
                                                                                    {"currency_few", "лунара"},
                                                                                    {"currency_many", "лунаров"},
                                                                                    {"currency2", "Самоцветы"},
                                                                                    {"currency2_one", "самоцвет"},
                                                                                    {"currency2_many", "самоцветов"}})
        LocalizationManager::insertTagObject(key, ValueMap{{"r", text}});
    LocalizationManager::setLanguage(LocalizationManager::kLanguageRussian);
    // Russian picks the form by the last digits: 1021 ends in 21 and takes "_one", 122 ends in 22
    // and takes "_few", but 112 ends in 12, one of the teens, and takes "_many", as 5000 does.
    const std::vector<std::tuple<std::string, int, std::string>> russian{
        {"currency", 5000, "5,000 лунаров"}, {"currency", 1021, "1,021 лунар"}, {"currency", 122, "122 лунара"},
        {"currency", 112, "112 лунаров"},    {"currency2", 21, "21 самоцвет"},  {"currency2", 100, "100 самоцветов"}};
    for (const auto& [gameVar, amount, text] : russian) EXPECT_EQ(describe(gameVar, amount), text);

    // After a count, French names the thing in a form of its own, which its title does not take.
    for (const auto& [key, text] :
         std::vector<std::pair<std::string, std::string>>{{"loot_item_497_name", "Carburant"},
                                                          {"loot_item_497_name_one", "unité de carburant"},
                                                          {"loot_item_497_name_many", "unités de carburant"},
                                                          {"currency2", "Astrogemmes"},
                                                          {"currency2_one", "astrogemme"},
                                                          {"currency2_many", "astrogemmes"}})
        LocalizationManager::insertTagObject(key, ValueMap{{"f", text}});
    LocalizationManager::setLanguage(LocalizationManager::kLanguageFrench);
    // French counts 0 as singular, unlike English, so 0 gives "astrogemme" and 15 gives
    // "astrogemmes".
    const std::vector<std::tuple<std::string, int, std::string>> french{{"fuel", 4, "4 unités de carburant"},
                                                                        {"fuel", 1, "1 unité de carburant"},
                                                                        {"currency2", 0, "0 astrogemme"},
                                                                        {"currency2", 15, "15 astrogemmes"}};
    for (const auto& [gameVar, amount, text] : french) EXPECT_EQ(describe(gameVar, amount), text);
    // The language outlives the test, so it goes back to English for the tests that run after this
    // one. A failed EXPECT does not return early, so this line is still reached.
    LocalizationManager::setLanguage(LocalizationManager::kLanguageEnglish);
}

TEST(RewardContents, ACloneOwnsItsBeastCrystalAndTalisman) {
    const auto source = record<RewardTag>({{"m_Type", 8},
                                           {"m_SpawnInfoVO", ValueMap{{"m_MonsterId", 21}}},
                                           {"m_CrystalData", ValueMap{{"m_Attack", 6}}},
                                           {"m_TalismanData", ValueMap{{"m_RecipeId", 7}}}});
    const auto copy = source->clone();
    // Zeroing all three nested records of the source would show through in the copy if it held the
    // same objects.
    source->m_SpawnInfoVO->m_MonsterId = source->m_CrystalData->m_Attack = source->m_TalismanData->m_RecipeId = 0;
    EXPECT_EQ(
        std::tuple(copy->m_SpawnInfoVO->m_MonsterId, copy->m_CrystalData->m_Attack, copy->m_TalismanData->m_RecipeId),
        std::tuple(21, 6, 7));
}

TEST(RewardContents, TheSaveRecordKeepsWhatItHasRoomFor) {
    const auto save = make<PlayerSaveData>("7");
    const auto saved = make<RewardSaveData>("reward", *save);
    fullReward()->copyToSaveData(*saved);
    const auto back = RewardTag::newCopyFromSaveData(*saved);
    // Only these fields and the two below are compared; the others that fullReward sets are not
    // checked after the round trip.
    EXPECT_EQ(std::tuple(back->m_Type, back->m_GameVar, back->m_Id, back->m_Value, back->m_Count, back->m_MonsterLevel),
              std::tuple(RewardTag::kRewardTypeShield, "fuel", 2, 3, 4, 5));
    // The shield time was given as 2 hours and comes back as one figure in seconds: 2 * 3600 =
    // 7200.
    EXPECT_EQ(back->m_ShieldTime->m_Seconds, 7200);
    // The source had no crystal, yet the loaded reward has a crystal record, with element -1, and
    // not a null one.
    EXPECT_EQ(back->m_CrystalData->getElementId(), -1);
}

TEST(RewardContents, ItemsAreShownByTheirDefinitions) {
    loadTexts({{"berry", "Berry"}});
    storeTable<LootTag>("LootManager.lootTags",
                        {{{"id", 3}, {"nameTag", "berry"}, {"filenames", listOf(file("berry.png"))}}});
    LootManager::init();
    const auto items = [](int id, int count) {
        return record<RewardTag>({{"m_Type", 1}, {"m_Id", id}, {"m_Count", count}});
    };
    // The count is written out only above one: 1 gives the bare name, 3 adds "(x3)".
    EXPECT_EQ(items(3, 1)->describeReward(), "Berry");
    EXPECT_EQ(items(3, 3)->describeReward(), "Berry (x3)");
    EXPECT_EQ(items(3, 1)->getIconPath(), "berry.png");
    // No loot tag has the id 4, so the icon path is empty and the lookup does not fail.
    EXPECT_EQ(items(4, 1)->getIconPath(), "");
}

}  // namespace
}  // namespace driftkin::test
