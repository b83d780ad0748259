/*
 * Filters the loaded announcements down to those whose server-time window is open and whose unlock
 * conditions hold, and keeps track of which ones the player has seen. The definitions sit in one
 * shared table that init fills from the global data, so the lookups depend on it having run. The
 * seen ids are stored on the player, in featuredTable, so the methods that read or change them
 * need a current player.
 */
#include "managers/missions/FeaturedManager.h"

#include "engine/tags/VariantTable.h"
#include "engine/vo/FilenameTagVO.h"
#include "game/player/Player.h"
#include "managers/data/GlobalDataManager.h"
#include "managers/data/RegisterClassAliases.h"
#include "managers/missions/EventManager.h"
#include "managers/missions/FeaturedTagVO.h"
#include "managers/missions/GameConditionVO.h"
#include "managers/network/TimeManager.h"

namespace driftkin {

namespace {

constexpr char kTagsKey[] = "FeaturedManager.allTags";

bool s_Inited = false;
/// Remembered by address with the A/B tests, so it lives for the run.
VariantTable<FeaturedTagVO> s_Tags;

// Returns a reference, so that adding and erasing change the player's own list and not a copy.
std::vector<int>& viewed() {
    return Player::player->featuredTable;
}

}  // namespace

void FeaturedManager::registerClassAliases() {
    RegisterClassAliases::add<FeaturedTagVO>("managers.vo.FeaturedTagVO");
}

void FeaturedManager::init() {
    s_Tags.load(GlobalDataManager::getList<FeaturedTagVO>(kTagsKey));
    s_Inited = true;
}

bool FeaturedManager::inited() {
    return s_Inited;
}

const std::vector<Ref<FeaturedTagVO>>& FeaturedManager::allTags() {
    return s_Tags.list();
}

Ref<FeaturedTagVO> FeaturedManager::getTag(int id) {
    return s_Tags.get(id);
}

Ref<FeaturedTagVO> FeaturedManager::getTag(const std::string& name) {
    return s_Tags.get(name);
}

std::vector<Ref<FeaturedTagVO>> FeaturedManager::getCurrentFeatured() {
    std::vector<Ref<FeaturedTagVO>> current;
    for (const Ref<FeaturedTagVO>& tag : allTags()) {
        // The window is tested first, so conditions are evaluated only for announcements inside
        // it.
        if (!TimeManager::inServerTimeRange(tag->startTimestamp, tag->endTimestamp)) continue;
        if (EventManager::checkConditionsComplete(tag->unlockConditions)) current.push_back(tag);
    }
    return current;
}

void FeaturedManager::orderFeatured(std::vector<Ref<FeaturedTagVO>>& list) {
    // The predicate is true for unseen announcements, which puts them in front, and a stable
    // partition keeps the order inside both groups: ids 1, 2, 3, 4 with 1 and 3 viewed become 2,
    // 4, 1, 3.
    std::ranges::stable_partition(list, [](const Ref<FeaturedTagVO>& tag) { return !isViewed(tag->id); });
}

bool FeaturedManager::isViewed(int id) {
    return std::ranges::find(viewed(), id) != viewed().end();
}

bool FeaturedManager::viewedAll() {
    // With nothing current this is true, as all_of holds for an empty list.
    return std::ranges::all_of(getCurrentFeatured(), [](const Ref<FeaturedTagVO>& tag) { return isViewed(tag->id); });
}

void FeaturedManager::markViewed(int id) {
    // The check keeps an id from being stored twice, however often its announcement is shown.
    if (!isViewed(id)) viewed().push_back(id);
}

void FeaturedManager::clearViewed(int id) {
    std::erase(viewed(), id);
}

void FeaturedManager::clearAllViewed() {
    viewed().clear();
}

std::string FeaturedTagVO::toString() const {
    return "[" + name + "]";
}

void FeaturedTagVO::describe(Members<FeaturedTagVO>& m) {
    m.include<DefsTag>()
        .field("titleTag", &FeaturedTagVO::titleTag)
        .field("messageTag", &FeaturedTagVO::messageTag)
        .field("type", &FeaturedTagVO::type)
        .field("featureName", &FeaturedTagVO::featureName)
        .field("imageFilenameTag", &FeaturedTagVO::imageFilenameTag)
        .field("backgroundFilenameTag", &FeaturedTagVO::backgroundFilenameTag)
        .field("levelID", &FeaturedTagVO::levelID)
        .field("startTimestamp", &FeaturedTagVO::startTimestamp)
        .field("endTimestamp", &FeaturedTagVO::endTimestamp)
        .field("titleColor", &FeaturedTagVO::titleColor)
        .field("titleBorder", &FeaturedTagVO::titleBorder)
        .field("titleGlow", &FeaturedTagVO::titleGlow)
        .field("textColor", &FeaturedTagVO::textColor)
        .field("unlockConditions", &FeaturedTagVO::unlockConditions);
}

}  // namespace driftkin
