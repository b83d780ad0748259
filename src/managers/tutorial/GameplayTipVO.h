#pragma once

#include "platform/core/Core.h"

namespace driftkin {

struct FilenameTagVO;
struct GameConditionVO;

/// A short hint for a loading screen or the end of a battle.
struct GameplayTipVO : Object {
    int id = 0;
    std::string name;
    /// Like `tipText`, a key in the data and translated at start-up.
    std::string title;
    std::uint32_t m_Category = 0;
    std::string tipText;
    Ref<FilenameTagVO> imageFilenameTag;
    std::vector<Ref<GameConditionVO>> triggers;

    std::string getTipText() const;
    std::string getTipName() const;
    std::string toString() const;

    static void describe(Members<GameplayTipVO>& m);
};

/// One player's state of one tip. Both flags only ever go from false to true.
struct GameplayTipDataVO : EventDispatcher {
    static constexpr char EVENT_UNLOCKED[] = "EVENT_UNLOCKED";
    static constexpr char EVENT_VIEWED[] = "EVENT_VIEWED";

    int id = 0;
    int unlockedTimestamp = -1;
    int viewedTimestamp = -1;

    bool unlocked() const { return m_Unlocked; }
    void setUnlocked(bool unlocked);
    bool viewed() const { return m_Viewed; }
    void setViewed(bool viewed);

private:
    bool m_Unlocked = false;
    bool m_Viewed = false;
};

}  // namespace driftkin
