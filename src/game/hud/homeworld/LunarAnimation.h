#pragma once

#include "platform/scene/Container.h"
#include "platform/scene/Juggler.h"

namespace driftkin {

namespace scene {
class Image;
class Texture;
}  // namespace scene

class Model;
class Tile;

/// A coin that rises, bursts into a fountain of small coins that fall and fade, with an explosion and "+amount". It
/// counts frames of the scene's animation driver.
class LunarAnimation : public scene::Container, public scene::Animatable {
public:
    static constexpr int kAnimationStateStart = 0;
    static constexpr int kAnimationStateShoot = 1;
    static constexpr int kAnimationStateExplode = 2;
    static constexpr double kFloatDistance = 280;
    static constexpr int kShootAnimationFrames = 26;
    static constexpr int kExplodeAnimationFrames = 40;
    static constexpr double kAlphaChangeAmount = 0.025;
    static constexpr int kMaxCoins = 40;
    static constexpr char kExplosionAsset[] = "lunar_collection_explosion";

    /// Prepares the explosion models and the coin textures that every burst shares.
    static void loadExplosions();
    /// How many coins a burst of that amount throws.
    static int coinCount(int amount, double exponent);

    explicit LunarAnimation(int amountGained, int animationState = kAnimationStateStart);
    void start() override;
    void advanceTime(double seconds) override;

    int animationState() const { return m_AnimationState; }
    const std::vector<Ref<scene::Image>>& coins() const { return m_FireWorksCoins; }
    Ref<scene::Image> amountText() const { return m_AmountShown; }

    /// The shared picture of the falling coins in place of lunar, or none.
    static inline Ref<scene::Texture> m_EasterEggOverrider;

protected:
    virtual void completeAnimation();
    void createExplosion();

    int m_AnimationState;
    int m_AmountGained;
    double m_AmountPower = 0.35;
    double m_DisplayScale = 0.75;
    bool m_ScrollText = true;
    int m_FrameCounter = 1;
    double m_PreviousPosition = 0;
    Ref<scene::Texture> m_FirstTexture;
    Ref<scene::Texture> m_SecondTexture;

private:
    void startFrame();
    void shootFrame();
    void explodeFrame();

    Ref<scene::Image> m_StartCoin;
    Ref<Model> m_ExplosionSmall;
    Ref<Model> m_ExplosionLarge;
    std::vector<Ref<scene::Image>> m_FireWorksCoins;
    std::vector<Point> m_CoinVelocities;
    std::vector<double> m_CoinGravities;
    Ref<scene::Image> m_AmountShown;
};

/// The burst above a habitat whose lunar was collected.
class CollectLunarAnimation : public LunarAnimation {
public:
    CollectLunarAnimation(int amountGained, Tile& tile);
    void start() override;

protected:
    void completeAnimation() override;

private:
    Weak<Tile> m_ParentTile;
};

/// The burst above a dust collector whose dust was collected.
class CollectDustAnimation : public LunarAnimation {
public:
    CollectDustAnimation(int amountGained, Tile& tile);
    void start() override;

protected:
    void completeAnimation() override;

private:
    Weak<Tile> m_ParentTile;
};

}  // namespace driftkin
