#pragma once

#include "platform/scene/Container.h"

namespace driftkin {

namespace scene {
class Filter;
class Image;
}  // namespace scene

/// The chart of the six elements on a ring, at the top of the battle. While a beast is dragged it lights the beast's
/// element and dims all but its two neighbours.
class BattleElementWheel : public scene::Container {
public:
    enum Element : int {
        kInvalidElement = 0,
        kSnowElement = 1,
        kFlameElement = 2,
        kFloraElement = 3,
        kTerraElement = 4,
        kLightningElement = 5,
        kAquaticElement = 6,
    };
    static constexpr double kAdjacentAlpha = 0.75;
    static constexpr double kNonselectedAlpha = 0.3;

    /// Builds the highlight, once at start-up.
    static void init();

    BattleElementWheel();

    void addSelection(int elementId);
    void removeSelections();
    void cleanup();

    Element selectedElement() const { return m_SelectedElement; }

private:
    static inline Ref<scene::Filter> s_HardGlowFilter;

    Ref<scene::Image> imageOf(Element element) const;

    Ref<scene::Image> m_BackgroundImage;
    Ref<scene::Image> m_SnowElement;
    Ref<scene::Image> m_FlameElement;
    Ref<scene::Image> m_FloraElement;
    Ref<scene::Image> m_TerraElement;
    Ref<scene::Image> m_LightningElement;
    Ref<scene::Image> m_AquaticElement;
    std::vector<Ref<scene::Image>> m_ElementsImages;
    Element m_SelectedElement = kInvalidElement;
    Ref<scene::Image> m_SelectionOne;
    Ref<scene::Image> m_SelectionTwo;
    Ref<scene::Image> m_SelectionThree;
};

}  // namespace driftkin
