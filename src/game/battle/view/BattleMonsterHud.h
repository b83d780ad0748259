#pragma once

#include "engine/models/ModelParams.h"
#include "platform/scene/Container.h"

namespace driftkin {

namespace scene {
class Image;
class Quad;
class Texture;
}  // namespace scene
class BattleMonster;
class Model;

/// The bar under a beast in battle: its health, a badge of its element that fills as its attack charges, and the icon
/// of its negative status.
class BattleMonsterHud : public scene::Container {
public:
    static constexpr const char* kElementIndexes[] = {"aquatic", "flame", "flora",  "lightning",
                                                      "snow",    "terra", "mystery"};
    static constexpr int kElementCount = 7;

    static constexpr double kHealthBarWidth = 77;
    static constexpr double kHealthBarHeight = 23;
    static constexpr std::uint32_t kHealthBarColor = 0x00CCFF;
    static constexpr double kHealthBarSkewX = 0.5235987755982988;
    static constexpr double kHealthBarX = 59;
    static constexpr double kHealthBarY = 20;
    static constexpr double kElementBgX = -2;
    static constexpr double kElementBgY = -2;
    static constexpr double kElementFillX = 2;
    static constexpr double kElementFillY = 1;
    static constexpr double kElementGlossX = 5;
    static constexpr double kElementGlossY = 3;
    static constexpr double kElementIconX = 30;
    static constexpr double kElementIconY = 20;
    static constexpr double kStatusIconX = 134;
    static constexpr double kStatusIconY = 21;

    /// Build and release the textures that all of them share.
    static void init();
    static void destroy();
    /// How the icon of a negative status is requested.
    static ModelParams statusImageOptions();
    /// The index in `kElementIndexes` that a beast of this element shows.
    static int elementIndex(int elementId);

    explicit BattleMonsterHud(BattleMonster& monster);
    void dispose() override;

    /// Once a frame, with the battle time.
    void updateBar(int time);

private:
    static inline Ref<scene::Texture> s_BgTexture;
    static inline Ref<scene::Texture> s_ElementGlossTexture;
    static inline std::vector<Ref<scene::Texture>> s_ElementBgTextures;
    static inline std::vector<Ref<scene::Texture>> s_ElementFillTextures;
    static inline std::vector<Ref<scene::Texture>> s_ElementIconTextures;

    Ref<BattleMonster> m_Monster;
    Ref<scene::Image> m_Bg;
    Ref<scene::Quad> m_HealthBar;
    Ref<scene::Image> m_ElementBg;
    Ref<scene::Image> m_ElementFill;
    Ref<scene::Image> m_ElementGloss;
    Ref<scene::Image> m_ElementIcon;
    Ref<Model> m_StatusIcon;
    std::optional<std::string> m_StatusName;
    double m_OldHealth = 0;
    double m_FillHeight = 0;
};

}  // namespace driftkin
