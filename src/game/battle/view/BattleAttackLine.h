#pragma once

#include "platform/scene/Container.h"

namespace driftkin {

namespace scene {
class Image;
class Texture;
}  // namespace scene

/// The aim line of the battle: a ball at its start, a stretchable shaft and a tip. Its user sets its origin and
/// rotation.
class BattleAttackLine : public scene::Container {
public:
    static constexpr double s_BallOffsetX = 100;
    static constexpr double s_ShaftPaddingX = -20;
    static constexpr double s_TipPaddingX = -20;
    static constexpr double s_TopTipOffsetX = 5;
    static constexpr double s_MinLineLength = 20;

    /// Build and release the textures that all lines share.
    static void init();
    static void destroy();

    BattleAttackLine();

    /// The length in screen pixels that the line should reach.
    void setWidth(double width) override;

private:
    static inline Ref<scene::Texture> s_BallTexture;
    static inline Ref<scene::Texture> s_ShaftTopTexture;
    static inline Ref<scene::Texture> s_ShaftBackTexture;
    static inline Ref<scene::Texture> s_TipTopTexture;
    static inline Ref<scene::Texture> s_TipBackTexture;

    double shaftStart() const;

    Ref<scene::Image> m_ShaftBack;
    Ref<scene::Image> m_TipBack;
    Ref<scene::Image> m_Ball;
    Ref<scene::Image> m_ShaftTop;
    Ref<scene::Image> m_TipTop;
};

}  // namespace driftkin
