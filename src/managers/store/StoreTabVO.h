#pragma once

#include "engine/tags/DefsTag.h"

namespace driftkin {

struct FilenameTagVO;

/// One entry of a tab: an item or a sub-tab.
struct StoreTabItemVO : Object {
    enum Type : int { kTypeNone = 0, kTypeStoreTab = 1, kTypeStoreItem = 2 };

    Type m_Type = kTypeNone;
    int m_Id = 0;

    static void describe(Members<StoreTabItemVO>& m);
};

/// One page of the store.
struct StoreTabVO : DefsTag {
    /// The name of the tab's button on the store's main screen.
    std::string m_UiLink;
    std::string tooltipTag;
    Ref<FilenameTagVO> m_IconFilenameTag;
    std::vector<Ref<StoreTabItemVO>> m_Items;
    std::string m_StoreType;

    std::string getFilename() const;
    std::string getLocName() const;
    /// Sub-tabs included.
    int getUnlockedAndUnseenItemCount() const;
    bool hasShownItems() const;

    static void describe(Members<StoreTabVO>& m);
};

}  // namespace driftkin
