#pragma once

#include "engine/tags/DefsTag.h"

namespace driftkin {

struct FilenameTagVO;
struct GameConditionVO;

/// Where a tutorial's arrow points.
struct TutorialTarget : Object {
    std::string m_Target;
    std::string m_Direction;
    /// The offsets are fractions of the screen, rather than design pixels from the target.
    bool m_GlobalPosition = false;
    double m_OffsetX = 0;
    double m_OffsetY = 0;
    /// Empty for a plain arrow.
    std::string m_TextTag;

    static void describe(Members<TutorialTarget>& m);
};

/// One step of the first-time tutorial.
struct TutorialTag : DefsTag {
    std::vector<Ref<GameConditionVO>> m_StartConditions;
    /// When these hold the step is abandoned. Without a list it never is; an empty list always holds.
    std::optional<std::vector<Ref<GameConditionVO>>> m_UnstartConditions;
    std::vector<Ref<GameConditionVO>> m_EndConditions;
    /// A later entry takes precedence.
    std::vector<Ref<TutorialTarget>> m_Targets;

    static void describe(Members<TutorialTag>& m);
};

/// Tutorial ids in the order in which they are played.
struct TutorialSetTag : Object {
    int m_Id = 0;
    std::vector<int> m_Tutorials;

    static void describe(Members<TutorialSetTag>& m);
};

/// A short explanation, shown when the player first meets a feature.
struct TutorialDialogTag : Object {
    int m_Id = 0;
    std::string m_TitleTag;
    std::string m_MessageTag;
    Ref<FilenameTagVO> m_Filename;
    /// Its bit in the save's mask of viewed dialogs; negative for one that is never remembered.
    int m_SaveIndex = -1;

    static void describe(Members<TutorialDialogTag>& m);
};

}  // namespace driftkin
