// The texts that the game ships: every language has every text of English.

#include "managers/beasts/MonsterRarityManager.h"
#include "managers/data/GlobalDataManager.h"
#include "managers/data/LocalizationManager.h"
#include "pack/data/Texts.h"

namespace driftkin::pack {
namespace {

TEST(ShippedTexts, EveryLanguageHasEveryTextSoThatNothingIsFilledFromEnglish) {
    const std::filesystem::path folder = std::filesystem::path(DRIFTKIN_SOURCE_DIR) / "content/text";
    Problems problems;
    Texts texts;
    texts.load(folder, problems);
    texts.takeBuiltIn(folder, problems);
    texts.checkAgreement(folder, problems);
    EXPECT_THAT(problems.messages(), testing::IsEmpty());

    constexpr std::array<const char*, LocalizationManager::kLanguageMax> kCodes{"en", "fr", "it", "de",
                                                                                "es", "ru", "pt"};
    std::vector<std::string> missing;
    for (const auto& [key, message] : texts.all()) {
        if (texts.isOwnForm(key)) continue;
        for (int language = LocalizationManager::kLanguageFirst + 1; language < std::ssize(message); ++language) {
            if (message[language].empty()) missing.push_back(fmt::format("{}: {}", kCodes.at(language), key));
        }
    }
    EXPECT_EQ(texts.gaps(), 0u);
    EXPECT_THAT(missing, testing::IsEmpty());
}

TEST(ShippedTexts, ARarityAgreesWithTheBeastOrTheEggThatItIsShownOn) {
    const std::filesystem::path folder = std::filesystem::path(DRIFTKIN_SOURCE_DIR) / "content/text";
    Problems problems;
    Texts texts;
    texts.load(folder, problems);
    GlobalDataManager::setData(LocalizationManager::kMessagesKey, texts.messages());
    LocalizationManager::init();
    const struct {
        int language;
        std::string rarity, onBeast, onEgg;
    } cases[] = {
        {LocalizationManager::kLanguageFrench, "common", "Commune", "Commun"},
        {LocalizationManager::kLanguageFrench, "uncommon", "Peu commune", "Peu commun"},
        {LocalizationManager::kLanguageSpanish, "rare", "Rara", "Raro"},
        {LocalizationManager::kLanguageItalian, "legendary", "Leggendaria", "Leggendario"},
        {LocalizationManager::kLanguagePortugese, "epic", "Épica", "Épico"},
        {LocalizationManager::kLanguageRussian, "common", "Обычный", "Обычное"},
    };
    for (const auto& each : cases) {
        LocalizationManager::setLanguage(each.language);
        EXPECT_EQ(LocalizationManager::msgForGender(each.rarity, MonsterRarityManager::kBeastNoun), each.onBeast);
        EXPECT_EQ(LocalizationManager::msgForGender(each.rarity, MonsterRarityManager::kEggNoun), each.onEgg);
    }
    LocalizationManager::setLanguage(LocalizationManager::kLanguageEnglish);
}

TEST(ShippedTexts, ARarityAgreesWithTheRuneTalismanOrRecipeThatItIsShownOn) {
    const std::filesystem::path folder = std::filesystem::path(DRIFTKIN_SOURCE_DIR) / "content/text";
    Problems problems;
    Texts texts;
    texts.load(folder, problems);
    GlobalDataManager::setData(LocalizationManager::kMessagesKey, texts.messages());
    LocalizationManager::init();
    using M = MonsterRarityManager;
    const struct {
        int language;
        std::string rarity, onRune, onTalisman, onRecipe;
    } cases[] = {
        {LocalizationManager::kLanguageFrench, "common", "Commune", "Commun", "Commune"},
        {LocalizationManager::kLanguageItalian, "epic", "Epica", "Epico", "Epica"},
        {LocalizationManager::kLanguageSpanish, "legendary", "Legendaria", "Legendario", "Legendaria"},
        {LocalizationManager::kLanguagePortugese, "rare", "Rara", "Raro", "Rara"},
        {LocalizationManager::kLanguageRussian, "rare", "Редкая", "Редкий", "Редкий"},
    };
    for (const auto& each : cases) {
        LocalizationManager::setLanguage(each.language);
        EXPECT_EQ(LocalizationManager::msgForGender(each.rarity, M::kRuneNoun), each.onRune) << each.language;
        EXPECT_EQ(LocalizationManager::msgForGender(each.rarity, M::kTalismanNoun), each.onTalisman) << each.language;
        EXPECT_EQ(LocalizationManager::msgForGender(each.rarity, M::kRecipeNoun), each.onRecipe) << each.language;
    }
    LocalizationManager::setLanguage(LocalizationManager::kLanguageEnglish);
}

}  // namespace
}  // namespace driftkin::pack
