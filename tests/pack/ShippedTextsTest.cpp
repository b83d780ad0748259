// The texts that the game ships: every language has every text of English.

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
    EXPECT_THAT(problems.messages(), testing::IsEmpty());

    constexpr std::array<const char*, LocalizationManager::kLanguageMax> kCodes{"en", "fr", "it", "de",
                                                                                "es", "ru", "pt"};
    std::vector<std::string> missing;
    for (const auto& [key, message] : texts.all()) {
        if (texts.isCountFormOnly(key)) continue;
        for (int language = LocalizationManager::kLanguageFirst + 1; language < std::ssize(message); ++language) {
            if (message[language].empty()) missing.push_back(fmt::format("{}: {}", kCodes.at(language), key));
        }
    }
    EXPECT_EQ(texts.gaps(), 0u);
    EXPECT_THAT(missing, testing::IsEmpty());
}

}  // namespace
}  // namespace driftkin::pack
