#pragma once

#include <string>

namespace driftkin {

/// What a tile needs in order to load the model of one animation later.
struct DeferredLoadInfoVO {
    std::string m_Filename;
    std::string m_MovieName;
    int m_Frame = -1;
    std::string m_AnimationName;
    int m_Rot = 0;
    bool m_OnDemand = false;
    double m_WidthScale = 1;
    double m_HeightScale = 1;
    double m_OffsetX = 0;
    double m_OffsetY = 0;
};

}  // namespace driftkin
