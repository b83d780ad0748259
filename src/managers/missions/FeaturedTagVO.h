/*
 * Holds the definition of one announcement: its texts, images and colors, the window in which it
 * runs, and the conditions that FeaturedManager checks before it counts the announcement as
 * current.
 */
#pragma once

#include "engine/tags/DefsTag.h"

namespace driftkin {

struct FilenameTagVO;
struct GameConditionVO;

/// An announcement that holds for a window of server time.
struct FeaturedTagVO : DefsTag {
    std::string titleTag;
    std::string messageTag;
    std::string type;
    std::string featureName;
    Ref<FilenameTagVO> imageFilenameTag;
    Ref<FilenameTagVO> backgroundFilenameTag;
    int levelID = 0;
    double startTimestamp = 0;
    double endTimestamp = 0;
    int titleColor = 0;
    int titleBorder = 0;
    int titleGlow = 0;
    int textColor = 0;
    std::vector<Ref<GameConditionVO>> unlockConditions;

    std::string toString() const;

    static void describe(Members<FeaturedTagVO>& m);
};

}  // namespace driftkin
