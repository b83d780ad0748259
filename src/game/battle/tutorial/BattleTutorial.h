#pragma once

#include "game/battle/PlayerBattle.h"
#include "platform/codec/Image.h"
#include "platform/scene/Tween.h"

namespace driftkin {

namespace display {
class DisplayObject;
class TextField;
}  // namespace display
namespace scene {
class Image;
class Texture;
}  // namespace scene
class BattleAttackInfo;
class BattleEvent;
class Model;

/// A player battle with a script on top: it holds the battle until the player has made the gesture it shows.
class BattleTutorial : public PlayerBattle {
public:
    /// The darkness of a dim.
    static constexpr double kMaxAlpha = 0.7;
    /// Seconds of every fade of a dim or a text.
    static constexpr double kFadeTime = 0.5;
    /// The player position is this far below the beast's cell point.
    static constexpr double kBeastOffsetY = 20;
    /// The side of the spotlight square before the global scale, and where its gradient starts, out of 255.
    static constexpr double kSpotlightSize = 220;
    static constexpr double kSpotlightInner = 200;

    explicit BattleTutorial(const Ref<StartBattleOptionsVO>& options = nullptr) : PlayerBattle(options) {}
    void start() override;
    void destroy() override;

    /// The enemy that the script points at.
    virtual IBattleTarget* getEnemy() const;
    /// Every attack of the enemy side does half damage.
    virtual void handleStartAttack(BattleAttackInfo& attack);

    /// The beast that the script follows, once the battle has started.
    IBattleAttacker* playerAttacker() const;
    Point playerPos() const { return m_PlayerPos; }
    bool isDimmed() const { return m_Dimmed; }
    bool isShowingDrag() const { return m_ShowingDrag; }
    const Ref<scene::Image>& tutorialText() const { return m_TutorialText; }
    /// Holds the dim on show, if any.
    const Ref<scene::Container>& dimHolder() const { return m_DimHolder; }

    /// A black square, clear in its middle and rising to `maxAlpha` at its rim (and in its corners).
    static Ref<scene::Texture> createSpotlight(double size, double innerShare, double maxAlpha = kMaxAlpha);
    static driftkin::Image spotlightPixels(int side, double innerShare, double maxAlpha = kMaxAlpha);
    /// The point of a target's cell, the player position's offset below.
    static Point spotPoint(IBattleTarget& target);
    /// The words of a text box, white and centred in the box's background, as large as fits.
    static Ref<display::TextField> createTextField(const std::string& text, const display::DisplayObject* background);

protected:
    /// Finds the beast to follow; it neither steps the simulation nor the view.
    void updateBattle() override;
    /// The simulation's step of a frame: the battle goes on, or stands still while numbers already shown finish.
    void stepSimulation(bool advance);

    Ref<scene::Container> createEnemyDim();
    Ref<scene::Container> createTwoBeastDim();
    Ref<scene::Image> createTextBox(const std::string& key, int frame);
    void showText(const Ref<scene::Image>& box);
    void hideText(const Ref<scene::Image>& box);
    Ref<scene::Tween> dimTarget(const Ref<scene::DisplayObject>& dim,
                                scene::Transition transition = scene::Transition::kLinear);
    Ref<scene::Tween> removeDimTarget(const Ref<scene::DisplayObject>& dim = nullptr,
                                      scene::Transition transition = scene::Transition::kLinear);
    void clearDim();
    void showDragAction();
    void removeDragAction();

    /// Adds a tween to the scene's shared clock, which runs in real time.
    static void play(const Ref<scene::Tween>& tween);
    static void stop(const Ref<scene::Tween>& tween);
    /// Stops every tween of that target.
    static void unplay(const Ref<scene::DisplayObject>& target);
    /// A black cover over the span between two edges on each axis, in either order.
    static void addCover(scene::Container& dim, double x0, double y0, double x1, double y1);
    /// A spotlight image centred (rounded) on a point; answers its bounds.
    Rect addSpotlight(scene::Container& dim, const Ref<scene::Texture>& texture, Point centre) const;

    bool m_Dimmed = false;
    bool m_ShowingDrag = false;
    Ref<scene::Texture> m_SpotlightTexture;
    Ref<Model> m_Finger;
    int m_TextStage = 0;
    Ref<scene::Image> m_TutorialText;
    Ref<BattleEntity> m_PlayerMonster;
    Point m_PlayerPos;

private:
    void onStartAttack(BattleEvent& event);
    void dragStep(int step);
    void onTextHidden(Ref<scene::Image> box);

    Ref<scene::Tween> m_FingerTween;
    Ref<scene::Container> m_DimHolder;
    Ref<scene::Container> m_DragHolder;
    Ref<scene::Container> m_TextHolder;
    /// The texts on their way out, so that hiding one twice starts no second fade.
    std::map<const scene::DisplayObject*, Ref<scene::Tween>> m_TextFades;
    bool m_TutorialDestroyed = false;
};

}  // namespace driftkin
