/*
 * Drives the news and game data downloads against an in-process content host, with the run loop
 * and the clock moved by hand. A test fills the host's file map, starts a fetch through
 * GlobalDataManager and turns the loop until a condition holds or the steps run out. The handler
 * reads the map at the time of each request, so a file can be added or replaced between two
 * attempts. Tests that load banners or the data file call startAssets first; tests of the news
 * text alone go without it.
 */
#include "data/DataFixtures.h"
#include "engine/tags/TileTag.h"
#include "game/Globals.h"
#include "managers/assets/AssetManager.h"
#include "managers/assets/ClipAssetManager.h"
#include "managers/assets/SnoAssetManager.h"
#include "managers/data/NewsPanelInfoVO.h"
#include "platform/codec/Amf3.h"
#include "platform/codec/Deflate.h"
#include "platform/codec/Image.h"
#include "platform/codec/Json.h"
#include "platform/core/Clock.h"
#include "platform/core/RunLoop.h"
#include "platform/io/Files.h"
#include "platform/io/HttpTransport.h"
#include "platform/services/NativeAlert.h"
#include "support/TempFolder.h"

namespace driftkin::test {
namespace {

using NewsPanels = GlobalDataManager::NewsPanels;

/// A content host that serves `m_Files` by the end of the address, to a client with nothing stored.
class Downloads : public testing::Test {
protected:
    // Application and storage directories share one temporary folder. The handler captures this,
    // so requests may only be made while the fixture lives. A name that matches no address ending
    // leaves the 404 in place.
    Downloads() {
        Files::setApplicationDirectory(m_Folder.path());
        Files::setStorageDirectory(m_Folder.path());
        Globals::init();
        HttpTransport::replace(std::make_unique<DirectTransport>([this](const HttpRequest& request) {
            HttpResponse response;
            response.status = 404;
            for (const auto& [name, bytes] : m_Files) {
                if (!request.url.ends_with(name)) continue;
                response.status = 200;
                response.body = bytes;
            }
            return response;
        }));
    }

    /// Gives up after long enough for the asset loader to have used all its retries.
    static bool runUntil(const Callback<bool()>& done, bool withAssets = true) {
        // 4000 steps of 50 ms give a limit of 200 seconds on the test clock.
        constexpr int kStepMillis = 50;
        for (int step = 0; step < 4000 && !done(); ++step) {
            // Drains the loop before time moves on, so work queued by a callback still runs in the
            // same step.
            do RunLoop::turn();
            while (RunLoop::busy());
            Clock::advance(kStepMillis);
            if (withAssets) AssetManager::update(kStepMillis);
        }
        return done();
    }

    static void startAssets() {
        AssetManager::init();
        SnoAssetManager::init();
        ClipAssetManager::init();
    }

    // Without a text the file stays out of the map and the request gets a 404, whereas an empty
    // string is served as a 200 with no body. The wait ends on failure too, since dailyNewsInited
    // also turns true for news that cannot be used. The asset loader stands still during this
    // wait; pages() is what advances it.
    void fetchNews(const std::optional<std::string>& text) {
        if (text) m_Files["fancyDailyNews.json"] = Bytes(text->begin(), text->end());
        loadTexts({});
        GlobalDataManager::dailyNewsInit();
        ASSERT_TRUE(runUntil(GlobalDataManager::dailyNewsInited, false));
    }

    void fetchPanels(const ValueList& panels) { fetchNews(json::stringify(ValueMap{{"panels", panels}})); }

    static NewsPanels pages(int words, int banners = GlobalDataManager::kWithoutBanners) {
        // Shared with the callback, which may outlive this call if the wait runs out. In that case
        // value() throws instead of returning an empty list that could pass for a real answer.
        const auto result = std::make_shared<std::optional<NewsPanels>>();
        GlobalDataManager::requestDailyNewsPanels(words, banners, [result](const NewsPanels& list) { *result = list; });
        runUntil([result] { return result->has_value(); });
        return result->value();
    }

    TempFolder m_Folder;
    std::map<std::string, Bytes> m_Files;
};

using News = Downloads;
using Loading = Downloads;

TEST_F(News, IsCutIntoPagesThatAreReused) {
    // Only spaces part words, and a double space holds an empty word between its two. At two words
    // a page, "a b\nc  d e" is read as "a", "b\nc", "", "d", "e" and gives "a b\nc", " d" and "e".
    fetchPanels(listOf(ValueMap{{"e", "a b\nc  d e"}}, ValueMap{{"e", "f g"}}));
    EXPECT_FALSE(GlobalDataManager::dailyNewsFailed());
    const NewsPanels first = pages(2, GlobalDataManager::kWithBanners);
    std::vector<std::pair<int, std::string>> contents;
    for (const auto& page : first) contents.emplace_back(page->m_BannerIndex, page->m_Content);
    EXPECT_EQ(contents, (decltype(contents){{0, "a b\nc"}, {0, " d"}, {0, "e"}, {1, "f g"}}));
    // The same page size gives equal pages again, even though the banner argument differs. A size
    // of 100 cuts anew, into one page per panel.
    EXPECT_EQ(pages(2), first);
    EXPECT_EQ(pages(100).size(), 2u);
}

TEST_F(News, OnlyTheFirstLinkBecomesMarkup) {
    // The link runs up to the next white space, here the newline, so quotes and angle brackets
    // belong to it. m_Link keeps the raw address, while m_Content holds it escaped, both in the
    // attribute and as the visible text.
    fetchPanels(listOf(ValueMap{{"e", "<b>See</b> https://a.test/?x=\">&y\nor http://b.test"}}));
    const auto page = pages(100).at(0);
    EXPECT_EQ(page->m_Link, "https://a.test/?x=\">&y");
    EXPECT_EQ(page->m_Content,
              "&lt;b&gt;See&lt;/b&gt; <a href=\"https://a.test/?x=&quot;&gt;&amp;y\">"
              "https://a.test/?x=&quot;&gt;&amp;y</a>\nor http://b.test");
}

class UnusableNews : public Downloads, public testing::WithParamInterface<std::optional<std::string>> {};

TEST_P(UnusableNews, CountsAsFailed) {
    fetchNews(GetParam());
    EXPECT_TRUE(GlobalDataManager::dailyNewsFailed());
    // loadTexts was given no texts, so this one is put in place by the failed fetch itself.
    EXPECT_EQ(LocalizationManager::msg("daily_news_tag"), "No news is good news!");
    EXPECT_TRUE(pages(100, GlobalDataManager::kWithBanners).empty());
}

// In order: no file, an empty body, a body that is not JSON, an object without panels, and a list
// in which one null entry spoils the good panel beside it.
INSTANTIATE_TEST_SUITE_P(, UnusableNews,
                         testing::Values(std::nullopt, "", "<html>", "{}", R"({"panels": [{"e": "a"}, null]})"));

TEST_F(Loading, ABannerThatFailsDoesNotHoldBackTheNews) {
    startAssets();
    m_Files["good.png"] = encodePng(Image::filled(1, 1));
    fetchPanels(
        listOf(ValueMap{{"e", "a b"}, {"imageUrl", "good.png"}}, ValueMap{{"e", "c"}, {"imageUrl", "lost.png"}}));
    // One word a page makes two pages of the first panel and one of the second. The first two
    // share a banner; the third arrives without one after its requests have failed.
    const NewsPanels list = pages(1, GlobalDataManager::kWithBanners);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_TRUE(list[0]->m_Banner);
    EXPECT_TRUE(list[0]->m_Banner == list[1]->m_Banner);
    EXPECT_FALSE(list[2]->m_Banner);
}

TEST_F(Loading, ABannerFromElsewhereIsNotFetched) {
    startAssets();
    m_Files["good.png"] = encodePng(Image::filled(1, 1));
    // The host matches only the end of an address, so it would answer for all three of these. A
    // missing banner therefore shows that the address was refused, not that the file was absent.
    fetchPanels(listOf(ValueMap{{"e", "a"}, {"imageUrl", "http://elsewhere.invalid/good.png"}},
                       ValueMap{{"e", "b"}, {"imageUrl", "../../good.png"}},
                       ValueMap{{"e", "c"}, {"imageUrl", "good.png"}}));
    const NewsPanels list = pages(1, GlobalDataManager::kWithBanners);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_FALSE(list[0]->m_Banner);
    EXPECT_FALSE(list[1]->m_Banner);
    EXPECT_TRUE(list[2]->m_Banner);
}

class ForeignDataFile : public Downloads, public testing::WithParamInterface<std::string> {};

TEST_P(ForeignDataFile, IsIgnoredForTheBuiltInOne) {
    startAssets();
    for (const char* name : {"globaldataandroid.sno", "globalDataPatch.sno"}) {
        // The reference points into the map, so decrypt changes the served bytes in place. Using
        // it on plain data to make the stored form relies on a second pass restoring the bytes.
        Bytes& bytes = m_Files[name] = deflateRaw(amf3::encode(ValueMap{{"Macro.s_AllTags", ValueList{}}}));
        SnoAssetManager::decrypt(bytes);
    }
    GlobalDataManager::setGlobalDataFile(GetParam());
    GlobalDataManager::init();
    EXPECT_TRUE(runUntil(GlobalDataManager::inited)) << GetParam();
    EXPECT_FALSE(NativeAlert::current());
}

INSTANTIATE_TEST_SUITE_P(, ForeignDataFile,
                         testing::Values("http://elsewhere.invalid/assets/xml/globalDataPatch.sno",
                                         "xml/../../globalDataPatch.sno", "xml/"));

TEST_F(Loading, AMissingOrDamagedDataFileRaisesAnAlertAndIsFetchedAgain) {
    // Compresses and scrambles the given bytes as the data file, replacing what was served before,
    // so the next attempt reads the new content.
    const auto serve = [this](const Bytes& plain) {
        Bytes& bytes = m_Files["globalDataPatch.sno"] = deflateRaw(plain);
        SnoAssetManager::decrypt(bytes);
    };
    const auto alerted = [] { return static_cast<bool>(NativeAlert::current()); };
    startAssets();
    GlobalDataManager::setGlobalDataFile("xml/globalDataPatch.sno");
    GlobalDataManager::init();
    // A name set after init must have no effect: nothing is served under this one, so the last
    // wait below would fail if it were taken.
    GlobalDataManager::setGlobalDataFile("too/late.sno");
    ASSERT_TRUE(runUntil(alerted));

    // These bytes unpack correctly but do not decode as AMF3, so this attempt fails at a later
    // stage than the 404 before it.
    serve({0xFF, 0xFF});
    NativeAlert::current()->press(0);
    ASSERT_TRUE(runUntil(alerted));
    EXPECT_FALSE(GlobalDataManager::inited());

    ValueMap tile{{"id", 7}};
    // The alias names the class that the decoder builds for this map, which lets getList return it
    // as a TileTag.
    tile.alias = "com.vivevurizarav.engine.TileTag";
    serve(amf3::encode(ValueMap{{"TileTag.allTags", listOf(tile)}}));
    NativeAlert::current()->press(0);
    ASSERT_TRUE(runUntil(GlobalDataManager::inited));
    EXPECT_EQ(GlobalDataManager::getList<TileTag>("TileTag.allTags").at(0)->id, 7);
}

}  // namespace
}  // namespace driftkin::test
