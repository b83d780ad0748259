/*
 * Answers what a store page must know about itself: its icon file, its label, how many of its
 * entries are new to the player and whether it has anything to show. Both questions about entries
 * walk m_Items, ask StoreManager to turn each id into an item or a sub-tab, and recurse into
 * sub-tabs, so a tab must not contain itself at any depth.
 */
#include "managers/store/StoreTabVO.h"

#include "engine/vo/FilenameTagVO.h"
#include "managers/data/LocalizationManager.h"
#include "managers/missions/EventManager.h"
#include "managers/store/StoreItemVO.h"
#include "managers/store/StoreManager.h"

namespace driftkin {

void StoreTabItemVO::describe(Members<StoreTabItemVO>& m) {
    m.field("m_Type", &StoreTabItemVO::m_Type).field("m_Id", &StoreTabItemVO::m_Id);
}

void StoreTabVO::describe(Members<StoreTabVO>& m) {
    m.include<DefsTag>()
        .field("m_UiLink", &StoreTabVO::m_UiLink)
        .field("tooltipTag", &StoreTabVO::tooltipTag)
        .field("m_IconFilenameTag", &StoreTabVO::m_IconFilenameTag)
        .field("m_Items", &StoreTabVO::m_Items)
        .field("m_StoreType", &StoreTabVO::m_StoreType)
        .getter("getFilename", &StoreTabVO::getFilename)
        .getter("getLocName", &StoreTabVO::getLocName)
        .getter("getUnlockedAndUnseenItemCount", &StoreTabVO::getUnlockedAndUnseenItemCount)
        .getter("hasShownItems", &StoreTabVO::hasShownItems);
}

std::string StoreTabVO::getFilename() const {
    return m_IconFilenameTag ? m_IconFilenameTag->getFilename() : "";
}

std::string StoreTabVO::getLocName() const {
    // The store puts the text in place of the key when it loads.
    return name;
}

// Ids are not remembered between entries, so an item listed both here and in a sub-tab counts
// twice. Two matching items here and a sub-tab with three give 5. A sub-tab id that finds no tab
// adds nothing.
int StoreTabVO::getUnlockedAndUnseenItemCount() const {
    int count = 0;
    for (const Ref<StoreTabItemVO>& entry : m_Items) {
        if (entry->m_Type == StoreTabItemVO::kTypeStoreItem) {
            if (StoreManager::isUnlockedAndUnseen(entry->m_Id)) ++count;
        } else if (entry->m_Type == StoreTabItemVO::kTypeStoreTab) {
            if (const Ref<StoreTabVO> sub = StoreManager::getStoreTabByID(entry->m_Id)) {
                count += sub->getUnlockedAndUnseenItemCount();
            }
        }
    }
    return count;
}

bool StoreTabVO::hasShownItems() const {
    for (const Ref<StoreTabItemVO>& entry : m_Items) {
        if (entry->m_Type == StoreTabItemVO::kTypeStoreItem) {
            const Ref<StoreItemVO> item = StoreManager::getItemById(entry->m_Id);
            // An item that shows while locked passes without its conditions being checked. One hit
            // settles the answer, so later entries are not looked at.
            if (item && (item->m_ShowIfLocked || EventManager::checkConditionsComplete(item->getConditions()))) {
                return true;
            }
        } else if (entry->m_Type == StoreTabItemVO::kTypeStoreTab) {
            const Ref<StoreTabVO> sub = StoreManager::getStoreTabByID(entry->m_Id);
            if (sub && sub->hasShownItems()) return true;
        }
    }
    return false;
}

}  // namespace driftkin
