/*
 * Declares a static interface to the announcements, with no instances and no state of its own in
 * the class. A caller takes the current list from getCurrentFeatured, may sort it with
 * orderFeatured, and reports what was shown through markViewed.
 */
#pragma once

#include "platform/core/Core.h"

namespace driftkin {

// Only declared here; code that reads an announcement's fields has to include FeaturedTagVO.h too.
struct FeaturedTagVO;

/// Says which announcements are current, and which the player has seen.
class FeaturedManager {
public:
    static constexpr char FEATURE_TYPE_GAMEPLAY_FEATURE[] = "gameplay feature";
    static constexpr char FEATURE_TYPE_NEW_STORE_ITEMS[] = "new store items";
    static constexpr char FEATURE_TYPE_TOURNAMENT[] = "tournament";
    static constexpr char FEATURE_TYPE_NEW_AVATAR_GEAR[] = "new avatar gear";
    static constexpr char FEATURE_TYPE_NEW_PET[] = "new pet";

    static constexpr char GAMEPLAY_FEATURE_ALLIANCES[] = "alliances";
    static constexpr char GAMEPLAY_FEATURE_BEAST_ARMOR[] = "beast armor";
    static constexpr char GAMEPLAY_FEATURE_BEAST_EGGS[] = "beast eggs";
    static constexpr char GAMEPLAY_FEATURE_FRIEND_CHALLENGES[] = "friend challenges";
    static constexpr char GAMEPLAY_FEATURE_GEM_AND_METAL[] = "gem and metal types";
    static constexpr char GAMEPLAY_FEATURE_MOONS[] = "moons";

    static void registerClassAliases();
    static void init();
    static bool inited();

    static const std::vector<Ref<FeaturedTagVO>>& allTags();
    static Ref<FeaturedTagVO> getTag(int id);
    static Ref<FeaturedTagVO> getTag(const std::string& name);
    // Built anew at each call and returned by value, so reordering the result leaves allTags as it
    // was.
    static std::vector<Ref<FeaturedTagVO>> getCurrentFeatured();
    /// Moves the viewed ones to the end.
    static void orderFeatured(std::vector<Ref<FeaturedTagVO>>& list);

    static bool isViewed(int id);
    // Looks only at the current announcements, not at all loaded ones.
    static bool viewedAll();
    static void markViewed(int id);
    static void clearViewed(int id);
    static void clearAllViewed();
};

}  // namespace driftkin
