#pragma once

#include "game/battle/view/BattleView.h"

namespace driftkin {

class BattleAttackLine;
class IBattleAttacker;
class IBattleTarget;
class PlayerControlledSimulation;
namespace scene {
struct Touch;
}

/// The view of a battle that the player fights by touch: beasts are dragged onto enemies, enemies tapped, and items
/// dragged onto beasts.
class BattleViewInput : public BattleView {
public:
    static constexpr double kDragOffsetY = -40;
    static constexpr double kTargetLineStemLength = 130;
    /// Milliseconds within which a second tap on the same enemy sends every beast.
    static constexpr int kDoubleClickFocusSpeed = 400;

    explicit BattleViewInput(PlayerControlledSimulation& simulation,
                             const Ref<StartBattleOptionsVO>& options = nullptr);

    void update() override;
    void destroy() override;

    bool isDragging() const { return m_DragTouchId != -1; }
    bool isTouching() const { return m_TouchCount > 0; }

    // Aim lines, one for each of the player's beasts
    Ref<BattleAttackLine> addLine(IBattleAttacker& beast);
    Ref<BattleAttackLine> getLine(const IBattleAttacker& beast) const;
    void showLine(const IBattleAttacker& beast);
    void hideLine(const IBattleAttacker& beast);
    void removeLine(const IBattleAttacker& beast);
    void setLineWidth(BattleAttackLine& line, double width);
    void setLineTarget(BattleAttackLine& line, double x, double y);

    /// Whether the player's beasts can be dragged; the tutorials turn it off and on.
    bool m_CanDrag = true;

protected:
    void addEntity(BattleEntity& entity) override;
    void updateReadyTexts() override;
    void onStartAttack(const BattleEvent& event) override;
    void onKillMonster(const BattleEvent& event) override;
    void onRemoveEntity(const BattleEvent& event) override;

private:
    void onStageTouch(const scene::TouchEvent& event);
    void touchBegan(const scene::Touch& touch);
    void touchMoved(const scene::Touch& touch);
    void touchEnded(const scene::Touch& touch);
    void moveBeastDrag(Point point);
    void moveItemDrag(Point point);
    void endBeastDrag(BattleEntity* released);
    void endItemDrag(BattleEntity* released);
    void setAllMonstersToTarget(IBattleTarget& target, bool force);
    void showArrow(const IBattleAttacker& beast, IBattleTarget& target);
    void placeShapeMarkers(IBattleAttacker& beast, Point aim, BattleEntity* entity);
    void removeMarkers();
    void removeArrows();
    void showTarget(bool valid, Point aim);
    void onTimeLimitWarning();
    void onTimeLimitWarningComplete();
    void onPauseTouch(const scene::TouchEvent& event);

    PlayerControlledSimulation& m_PlayerControlledSimulation;
    Ref<Model> m_TimeLimitWarning;
    Ref<scene::Container> m_SpeedPausedButton;
    int m_TouchCount = 0;
    int m_DragTouchId = -1;
    Ref<BattleEntity> m_DragAttacker;
    Ref<BattleItem> m_DragItem;
    Ref<Model> m_DragItemGraphic;
    Ref<BattleAttackLine> m_DragItemLine;
    std::map<const BattleEntity*, Ref<BattleAttackLine>> m_DragMonsterLines;
    Ref<scene::Container> m_DisplayLines;
    Ref<BattleEntity> m_FocusTarget;
    int m_FocusTouchId = -1;
    Ref<BattleEntity> m_LastFocusTarget;
    std::int64_t m_LastFocusTime = 0;
    Ref<Model> m_TargetArrowUp;
    Ref<Model> m_TargetArrowDown;
    Ref<Model> m_TargetOff;
    Ref<Model> m_TargetOn;
    std::vector<Ref<Model>> m_TargetExtra;
};

}  // namespace driftkin
