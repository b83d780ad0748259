#pragma once

#include "platform/core/Core.h"

namespace driftkin {

struct FilenameTagVO;

/// One element, with the look and sound of its attack.
struct ElementVO : Object {
    int m_Id = 0;
    /// Also the localization key of the name that is shown.
    std::string m_Name;
    /// -1 for none.
    int m_AttackSoundId = 0;
    Ref<FilenameTagVO> m_AttackShaftFilename;
    Ref<FilenameTagVO> m_AttackTipFilename;
    Ref<FilenameTagVO> m_AttackImpactSmallFilename;
    Ref<FilenameTagVO> m_AttackImpactMediumFilename;
    Ref<FilenameTagVO> m_AttackImpactLargeFilename;
    /// The elements that this one hits for double damage, the primary one first.
    std::vector<int> m_Strong;
    /// The elements that this one hits for half damage.
    std::vector<int> m_Weak;

    static void describe(Members<ElementVO>& m);
};

}  // namespace driftkin
