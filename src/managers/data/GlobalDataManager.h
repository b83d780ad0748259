#pragma once

#include "platform/core/Core.h"

namespace driftkin {

struct NewsPanelInfoVO;

/// Loads the global data file, which holds every table of definitions, and the daily news.
class GlobalDataManager {
public:
    // The data file

    /// Has effect only before `init`, and only for a file on the game's own servers that stays inside the cache.
    static void setGlobalDataFile(const std::string& path);
    /// Starts the load. While it fails, the player is told and it is tried again.
    static void init();
    static bool inited();
    /// Takes an already decoded data object, and counts as loaded from then on.
    static void setGlobalData(ValueMap data);
    static void cleanup();

    /// Keys are of the form "Owner.table". An absent one gives null.
    static Value getData(const std::string& key);
    static void setData(const std::string& key, Value value);

    /// The records under a key, shared and not copied. Empty if the key is absent or holds anything but `T`s.
    template <class T>
    static std::vector<Ref<T>> getList(const std::string& key) {
        std::vector<Ref<T>> records;
        for (const Ref<Object>& object : getObjects(key)) {
            records.push_back(refCast<T>(object));
            if (!records.back()) return {};
        }
        return records;
    }

    template <class T>
    static void setList(const std::string& key, const std::vector<Ref<T>>& records) {
        setObjects(key, {records.begin(), records.end()});
    }

    // The daily news

    enum BannerWish : int {
        kWithoutBanners = 0,
        kWithBanners = 1,
    };
    static constexpr int kWordsPerPanel = 100;

    using NewsPanels = std::vector<Ref<NewsPanelInfoVO>>;
    using NewsCallback = Callback<void(const NewsPanels&)>;

    /// The text of the news file; empty until it has arrived.
    static inline std::string s_JsonNews;

    static void dailyNewsInit();
    static bool dailyNewsInited();
    static bool dailyNewsFailed();
    /// Hands over the news in pages: at once or, with banners, when each has arrived or failed. There may be no page.
    static void requestDailyNewsPanels(int wordsPerPanel, int wantBanners, NewsCallback callBack);

private:
    static std::vector<Ref<Object>> getObjects(const std::string& key);
    static void setObjects(const std::string& key, const std::vector<Ref<Object>>& objects);
};

}  // namespace driftkin
