#include "game/Globals.h"
#include "managers/data/GlobalDataManager.h"
#include "managers/data/LocalizationManager.h"
#include "managers/data/NewsPanelInfoVO.h"
#include "pack/common/Node.h"
#include "pack/data/Texts.h"
#include "pack/packer/Packer.h"
#include "platform/codec/Deflate.h"
#include "platform/core/Clock.h"
#include "platform/core/RunLoop.h"
#include "platform/io/Files.h"
#include "platform/io/HttpTransport.h"
#include "support/TempFolder.h"
#include "wire/AssetStash.h"

namespace driftkin::pack {
namespace {

/// The news as the pack writes it, served to the game as its content host would serve it.
TEST(News, TheGameReadsThePackedNewsInItsLanguageAndCutsItIntoPages) {
    const test::TempFolder folder;
    Files::writeText(folder.path() / "content/news.yaml", R"(
panels:
  - {imageUrl: "", e: "Three new beasts hatch this week on the snowy world.", f: "Trois nouvelles bêtes éclosent."}
  - {e: "Visit the store for the moon hoard."}
)");
    Packer packer(folder.path() / "content", folder.path() / "cache");
    packer.build();  // The folder holds nothing else, and the rest is reported missing.
    const Asset* news = packer.assets().find("fancyDailyNews/fancyDailyNews.json");
    ASSERT_NE(news, nullptr);

    Files::setApplicationDirectory(folder.path());
    Files::setStorageDirectory(folder.path());
    Globals::init();
    HttpTransport::replace(std::make_unique<DirectTransport>([&](const HttpRequest& request) {
        const bool isNews = request.url.find("fancyDailyNews/fancyDailyNews.json") != std::string::npos;
        return isNews ? HttpResponse{200, news->bytes, 0, {}} : HttpResponse{404, {}, 0, {}};
    }));
    LocalizationManager::setLanguage(LocalizationManager::kLanguageFrench);
    GlobalDataManager::setData(LocalizationManager::kMessagesKey, ValueMap());
    LocalizationManager::init();

    GlobalDataManager::dailyNewsInit();
    for (int step = 0; step < 100 && !GlobalDataManager::dailyNewsInited(); ++step) {
        do RunLoop::turn();
        while (RunLoop::busy());
        Clock::advance(50);
    }
    ASSERT_TRUE(GlobalDataManager::dailyNewsInited());
    EXPECT_FALSE(GlobalDataManager::dailyNewsFailed());

    std::vector<std::string> pages;
    GlobalDataManager::requestDailyNewsPanels(4, GlobalDataManager::kWithoutBanners, [&](const auto& panels) {
        for (const auto& panel : panels) pages.push_back(panel->m_Content);
    });
    // French where the news has it; the game has no fall-back language, so the other shows its key.
    EXPECT_THAT(pages, testing::ElementsAre("Trois nouvelles bêtes éclosent.", "daily_news_tag_1"));
    LocalizationManager::setLanguage(LocalizationManager::kLanguageEnglish);
    pages.clear();
    GlobalDataManager::requestDailyNewsPanels(5, GlobalDataManager::kWithoutBanners, [&](const auto& panels) {
        for (const auto& panel : panels) pages.push_back(panel->m_Content);
    });
    EXPECT_THAT(pages, testing::ElementsAre("Three new beasts hatch this", "week on the snowy world.",
                                            "Visit the store for the", "moon hoard."));
}

// The welcome item sends a new player to the attack button, so it names that button as the button reads.
TEST(News, TheWelcomeItemNamesTheAttackButtonAsItReadsInEveryLanguage) {
    const std::filesystem::path content = std::filesystem::path(DRIFTKIN_SOURCE_DIR) / "content";
    const Value welcome = Node::load(content / "news.yaml").toValue()["panels"][0];
    Problems problems;
    Texts texts;
    texts.load(content / "text", problems);
    const std::vector<std::string>& button = texts.all().at("hud_attack");
    // The news names its languages by a letter, in the game's order of languages.
    constexpr std::string_view kLetters = "efigsrp";
    ASSERT_EQ(button.size(), kLetters.size());
    for (std::size_t language = 0; language < kLetters.size(); ++language) {
        const std::string text = welcome[std::string(1, kLetters[language])].asText();
        EXPECT_NE(text.find(button[language]), std::string::npos) << text << " lacks " << button[language];
    }
}

// The news is first shown at the start after the tutorial, whose last step frees the first planet; by then the player
// has flown and fought for a while. The first item speaks to that player: it is no newcomer's welcome, and it says that
// the first planet is freed in words that cannot be read as "free it".
TEST(News, TheFirstItemSpeaksToAPlayerWhoHasFreedTheFirstPlanet) {
    const Value first =
        Node::load(std::filesystem::path(DRIFTKIN_SOURCE_DIR) / "content/news.yaml").toValue()["panels"][0];
    const struct {
        const char* letter;
        const char* freed;
        const char* welcome;
    } cases[] = {
        {"e", "freed your first planet", "Welcome"},
        {"f", "libéré votre première planète", "Bienvenue"},
        {"i", "liberato il tuo primo pianeta", "Benvenut"},
        {"s", "liberado tu primer planeta", "Bienvenid"},
        {"p", "libertou seu primeiro planeta", "Boas-vindas"},
        {"g", "erster Planet ist befreit", "Willkommen"},
        {"r", "освободили свою первую планету", "Добро пожаловать"},
    };
    for (const auto& each : cases) {
        const std::string text = first[each.letter].asText();
        EXPECT_THAT(text, testing::HasSubstr(each.freed)) << each.letter;
        EXPECT_THAT(text, testing::Not(testing::HasSubstr(each.welcome))) << each.letter;
    }
}

}  // namespace
}  // namespace driftkin::pack
