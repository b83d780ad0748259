/*
 * Fetches the news file, keeps its announcements and serves them as pages of a chosen number of
 * words. `dailyNewsInit` starts the fetch; its reply fills `s_Announcements` and puts the texts
 * into `LocalizationManager`, from where a `NewsEdition` reads them back when it cuts its pages.
 * `requestDailyNewsPanels` reuses the last edition if it fits and otherwise builds a new one.
 * Without banners the answer is immediate; with them it waits until the set of missing banners is
 * empty.
 */
#include "managers/data/GlobalDataManager.h"

#include "engine/util/Utils.h"
#include "game/Globals.h"
#include "managers/assets/ClipAssetManager.h"
#include "managers/data/LocalizationManager.h"
#include "managers/data/NewsPanelInfoVO.h"
#include "managers/network/LoadManager.h"
#include "platform/codec/Json.h"
#include "platform/core/Unicode.h"
#include "platform/display/MovieClip.h"
#include "platform/io/HttpLoader.h"

namespace driftkin {

namespace {

constexpr char kNewsPath[] = "fancyDailyNews/fancyDailyNews.json";

/// One announcement of the news file.
struct RawNewsPanel {
    std::string m_BannerUrl;
    std::string m_LocTag;
};

std::vector<RawNewsPanel> s_Announcements;
bool s_NewsDone = false;
bool s_NewsFailed = false;

// The last page takes what is left: 250 words at 100 a page give pages of 100, 100 and 50. A page
// size below 1 counts as 1, which also keeps the modulo from dividing by zero.
std::vector<std::string> cutIntoPages(const std::string& text, int wordsPerPage) {
    const std::vector<std::string> words = Utils::split(text, ' ');
    const std::size_t pageSize = std::max(wordsPerPage, 1);
    std::vector<std::string> pages;
    for (std::size_t index = 0; index < words.size(); ++index) {
        if (index % pageSize == 0) {
            pages.push_back(words[index]);
        } else {
            pages.back() += " " + words[index];
        }
    }
    return pages;
}

std::string firstLink(const std::string& page) {
    // `npos` is the largest value of its type, so a scheme that is absent loses to one that is
    // found, and the minimum is `npos` when neither occurs.
    const std::size_t start = std::min(page.find("http://"), page.find("https://"));
    if (start == std::string::npos) return "";
    // Decoded first, so that the search for the closing space looks at whole characters and not at
    // single bytes. The link runs up to that space, or to the end of the page.
    const std::u32string rest = unicode::decode(page.substr(start));
    return unicode::encode(std::u32string(rest.begin(), std::ranges::find_if(rest, unicode::isSpace)));
}

// Going byte by byte does no harm to UTF-8, where these four characters never occur inside a
// longer sequence.
std::string escapeMarkup(const std::string& text) {
    std::string escaped;
    for (const char character : text) {
        switch (character) {
            case '&': escaped += "&amp;"; break;
            case '<': escaped += "&lt;"; break;
            case '>': escaped += "&gt;"; break;
            case '"': escaped += "&quot;"; break;
            default: escaped += character;
        }
    }
    return escaped;
}

// The text before the link, the link and the text after it are escaped separately, because
// escaping the finished string would destroy the anchor tag as well. Further links on the page
// stay plain text.
std::string markUp(const std::string& page, const std::string& link) {
    const std::size_t start = link.empty() ? std::string::npos : page.find(link);
    if (start == std::string::npos) return escapeMarkup(page);
    return fmt::format("{0}<a href=\"{1}\">{1}</a>{2}", escapeMarkup(page.substr(0, start)), escapeMarkup(link),
                       escapeMarkup(page.substr(start + link.size())));
}

/// The news cut into pages of one length, and the loading of their banners.
class NewsEdition : public Object {
public:
    explicit NewsEdition(int wordsPerPage) : m_WordsPerPage(wordsPerPage) {}

    void start() override {
        for (int index = 0; index < std::ssize(s_Announcements); ++index) addPages(index);
    }

    const GlobalDataManager::NewsPanels& pages() const { return m_Pages; }

    bool canServe(int wordsPerPage, bool withBanners) const {
        // An edition with no pages is not reused, and one whose banners are still outstanding can
        // serve callers that do not want banners.
        if (m_Pages.empty() || (withBanners && !m_MissingBanners.empty())) return false;
        return std::ssize(Utils::split(m_Pages.front()->m_Content, ' ')) == wordsPerPage;
    }

    void loadBanners(GlobalDataManager::NewsCallback callBack) {
        m_Waiting = std::move(callBack);
        // Runs over a copy, since the loop erases from the set itself.
        for (const int index : std::set(m_MissingBanners)) {
            m_Holders.push_back(ClipAssetManager::load(
                s_Announcements[index].m_BannerUrl, {.m_OnComplete = completion(this, &NewsEdition::onBanner, index),
                                                     .m_OnError = completion(this, &NewsEdition::onBannerError, index),
                                                     .m_Priority = kPriorityLow}));
            // With no holder there is no load to wait for, so the banner counts as failed.
            if (!m_Holders.back()) m_MissingBanners.erase(index);
        }
        // Answers at once when no announcement has a banner or none could be loaded.
        deliverWhenComplete();
    }

    void dropCallback() { m_Waiting = nullptr; }

private:
    // Pages cut from one announcement share its banner address and index; `onBanner` finds them
    // again by that index.
    void addPages(int index) {
        const RawNewsPanel& announcement = s_Announcements[index];
        if (!announcement.m_BannerUrl.empty()) m_MissingBanners.insert(index);
        for (const std::string& text : cutIntoPages(LocalizationManager::msg(announcement.m_LocTag), m_WordsPerPage)) {
            const auto page = make<NewsPanelInfoVO>();
            page->m_BannerUrl = announcement.m_BannerUrl;
            page->m_BannerIndex = index;
            page->m_Link = firstLink(text);
            page->m_Content = markUp(text, page->m_Link);
            m_Pages.push_back(page);
        }
    }

    void onBanner(display::DisplayObject& banner, int index) {
        for (const Ref<NewsPanelInfoVO>& page : m_Pages) {
            if (page->m_BannerIndex == index) page->m_Banner = banner;
        }
        m_MissingBanners.erase(index);
        deliverWhenComplete();
    }

    void onBannerError(const LoadError& error, int index) {
        // The index stays in the set during a retry, so the delivery goes on waiting for it.
        if (error.willRetry) return;
        m_MissingBanners.erase(index);
        deliverWhenComplete();
    }

    void deliverWhenComplete() {
        if (!m_MissingBanners.empty()) return;
        // Banners that arrived are now referred to by their pages, so the holders are no longer
        // needed.
        m_Holders.clear();
        // The callback is taken out before it is called, so it runs at most once even if it leads
        // back here.
        if (const auto callBack = std::exchange(m_Waiting, nullptr)) callBack(m_Pages);
    }

    int m_WordsPerPage;
    GlobalDataManager::NewsPanels m_Pages;
    /// The announcements whose banner has neither arrived nor failed.
    std::set<int> m_MissingBanners;
    // What the loader returned for each banner, kept until the last of them has arrived or failed.
    std::vector<Ref<display::MovieClip>> m_Holders;
    GlobalDataManager::NewsCallback m_Waiting;
};

Ref<NewsEdition> s_LastEdition;
/// Only the latest request for banners is answered.
Weak<NewsEdition> s_WaitingEdition;

// Failure also counts as done, so code that waits for `dailyNewsInited` goes on and can then ask
// `dailyNewsFailed`.
void onDailyNewsFailed() {
    LocalizationManager::insertTagObject("daily_news_tag", ValueMap{{"e", "No news is good news!"}});
    s_NewsFailed = true;
    s_NewsDone = true;
}

/// Null when the text is not a news file.
Value decodePanels(const std::string& text) {
    try {
        return json::parse(text)["panels"];
    } catch (const DecodeError&) {
        return nullptr;
    }
}

void onDailyNewsFetched(const std::string& text) {
    GlobalDataManager::s_JsonNews = text;
    const Value panels = decodePanels(text);
    // Checked before anything is cleared, so a malformed reply leaves the earlier announcements as
    // they were.
    if (!panels.isList() || !std::ranges::all_of(panels.list(), &Value::isMap)) return onDailyNewsFailed();

    s_Announcements.clear();
    for (const Value& panel : panels.list()) {
        // The number is the announcement's index, as the list has not grown yet: the first gets
        // "daily_news_tag_0".
        const std::string key = "daily_news_tag_" + std::to_string(s_Announcements.size());
        s_Announcements.push_back({.m_BannerUrl = panel["imageUrl"].asText(), .m_LocTag = key});
        // The panel itself serves as the message: its language fields, such as "e" and "f", stand
        // beside "imageUrl".
        LocalizationManager::insertTagObject(key, panel);
    }
    s_NewsDone = true;
}

}  // namespace

void NewsPanelInfoVO::describe(Members<NewsPanelInfoVO>& m) {
    m.field("m_BannerUrl", &NewsPanelInfoVO::m_BannerUrl)
        .field("m_BannerIndex", &NewsPanelInfoVO::m_BannerIndex)
        .field("m_Banner", &NewsPanelInfoVO::m_Banner)
        .field("m_Content", &NewsPanelInfoVO::m_Content)
        .field("m_Link", &NewsPanelInfoVO::m_Link);
}

void GlobalDataManager::dailyNewsInit() {
    // Not cached, so that a start of the game does not show the news of an earlier day.
    LoadManager::urlReqEx(Globals::getCdn(kNewsPath) + kNewsPath,
                          [](HttpLoader& reply) { onDailyNewsFetched(reply.text()); },
                          {.onFault = [](IoErrorEvent&) { onDailyNewsFailed(); }, .cache = false});
}

bool GlobalDataManager::dailyNewsInited() {
    return s_NewsDone;
}

bool GlobalDataManager::dailyNewsFailed() {
    return s_NewsFailed;
}

void GlobalDataManager::requestDailyNewsPanels(int wordsPerPanel, int wantBanners, NewsCallback callBack) {
    const bool withBanners = wantBanners != kWithoutBanners;
    if (s_LastEdition && s_LastEdition->canServe(wordsPerPanel, withBanners)) return callBack(s_LastEdition->pages());

    s_LastEdition = make<NewsEdition>(wordsPerPanel);
    if (!withBanners) return callBack(s_LastEdition->pages());

    // The earlier request loses its callback, so its banners can still finish without answering a
    // caller that has been replaced.
    if (s_WaitingEdition) s_WaitingEdition->dropCallback();
    s_WaitingEdition = s_LastEdition;
    s_LastEdition->loadBanners(std::move(callBack));
}

}  // namespace driftkin
