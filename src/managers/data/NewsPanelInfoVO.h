#pragma once

#include "platform/core/Core.h"

namespace driftkin {

namespace display {
class DisplayObject;
}

/// One page of the daily news.
struct NewsPanelInfoVO : Object {
    std::string m_BannerUrl;
    /// Which announcement the page belongs to.
    int m_BannerIndex = 0;
    /// Shared by the pages of an announcement; null if there is none or it could not be loaded.
    Ref<display::DisplayObject> m_Banner;
    /// Rich text, in which only the link is markup.
    std::string m_Content;
    /// The page's first web address, or empty.
    std::string m_Link;

    static void describe(Members<NewsPanelInfoVO>& m);
};

}  // namespace driftkin
