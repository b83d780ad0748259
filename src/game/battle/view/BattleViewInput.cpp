/*
 * Lets the player steer the battle by touch: drag a beast onto an enemy to aim it, drag an item
 * onto an entity to use it, or tap an enemy to aim several beasts at once. Stage touches enter at
 * onStageTouch, which sorts them into began, ended and moved. A drag is held by m_DragAttacker or
 * m_DragItem with m_DragTouchId, a tap by m_FocusTarget with m_FocusTouchId. Orders go to the
 * simulation; lines, markers and arrows display them. The overrides keep the lines of the player's
 * beasts in step with the entities of the base view.
 */
#include "game/battle/view/BattleViewInput.h"

#include "engine/display/DisposableImage.h"
#include "engine/display/GpuUtils.h"
#include "engine/models/Model.h"
#include "engine/models/ModelManager.h"
#include "engine/vo/FilenameTagVO.h"
#include "game/Globals.h"
#include "game/battle/Battle.h"
#include "game/battle/BattleEvent.h"
#include "game/battle/BattleGrid.h"
#include "game/battle/BattleItem.h"
#include "game/battle/entities/BattleEntity.h"
#include "game/battle/simulation/BattleAttackInfo.h"
#include "game/battle/simulation/PlayerControlledSimulation.h"
#include "game/battle/view/BattleAttackLine.h"
#include "game/battle/view/BattleElementWheel.h"
#include "game/battle/view/BattleReadyText.h"
#include "game/battle/view/ViewEntity.h"
#include "managers/DialogManager.h"
#include "managers/battle/ElementManager.h"
#include "managers/beasts/MonsterModShape.h"
#include "managers/data/UIManager.h"
#include "managers/sound/SoundManager.h"
#include "platform/core/Clock.h"
#include "platform/scene/Events.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Stage.h"
#include "platform/scene/Tween.h"

namespace driftkin {

namespace {

constexpr char kTimeLimitWarningImage[] = "time_limit_warning";
constexpr char kTimeLimitWarningSound[] = "lunar_frenzy";
constexpr char kPausedButtonSymbol[] = "SpeedPausedButtonMC";
constexpr double kPausedButtonTop = 0.73;
constexpr double kDragItemSize = 80;
constexpr double kSlideBackSeconds = 0.35;
constexpr double kArrowOffsetX = -120;
constexpr double kArrowOffsetY = -17;

// Gives null when no file is known for the name, so the markers and arrows built with it are
// tested before use.
Ref<Model> uiModel(const char* name, double scale) {
    const std::string file = UIManager::getImageFilename(name);
    if (file.empty()) return nullptr;
    return ModelManager::getModel(file, "", {.scaleX = scale, .scaleY = scale});
}

// Clears the caller's own reference as well, so a second call on the same member does nothing.
void dropModel(Ref<Model>& model) {
    if (!model) return;
    model->removeFromParent();
    model->cleanup();
    model.reset();
}

}  // namespace

BattleViewInput::BattleViewInput(PlayerControlledSimulation& simulation, const Ref<StartBattleOptionsVO>& options)
    : BattleView(simulation, options), m_PlayerControlledSimulation(simulation) {
    m_DisplayLines = make<scene::Container>();
    m_DisplayLines->setTouchable(false);

    if (const Ref<FilenameTagVO> warning = UIManager::getImageFile(kTimeLimitWarningImage, 0);
        warning && !FilenameTagVO::pathOf(warning).empty()) {
        m_TimeLimitWarning =
            ModelManager::getModel(FilenameTagVO::pathOf(warning), warning->animName, {.looping = false});
    }
    // Registered even when there is no warning model; the handler tests for that, and destroy can
    // remove the listener without a condition.
    m_Simulation.addEventListener(BattleEvent::kTimeLimitWarning, this, &BattleViewInput::onTimeLimitWarning);

    m_SpeedPausedButton = make<scene::Container>();
    if (const Ref<DisposableImage> picture = pictureOfControl(kPausedButtonSymbol))
        m_SpeedPausedButton->addChild(picture);
    m_SpeedPausedButton->setScaleX(Globals::s_GlobalScale);
    m_SpeedPausedButton->setScaleY(Globals::s_GlobalScale);
    // The scale has to be set before this, because centring reads the scaled width. On a stage
    // 1000 wide, a button 200 wide lands at x 400.
    m_SpeedPausedButton->setPosition(Globals::stage->stageWidth() / 2.0 - m_SpeedPausedButton->width() / 2,
                                     kPausedButtonTop * Globals::stage->stageHeight());
    m_SpeedPausedButton->setVisible(false);
    m_SpeedPausedButton->addEventListener(scene::TouchEvent::kTouch, this, &BattleViewInput::onPauseTouch);
    m_TouchableHud->addChild(m_SpeedPausedButton);

    // Taking the HUD's own index puts the lines directly beneath it, so they are drawn under the
    // touchable controls.
    addChildAt(m_DisplayLines, getChildIndex(m_TouchableHud));
    // The stage is global and not owned by this view, so destroy must take this listener off
    // again.
    Globals::stage->addEventListener(scene::TouchEvent::kTouch, this, &BattleViewInput::onStageTouch);

    m_TargetArrowUp = uiModel("up_arrow", 1);
    m_TargetArrowDown = uiModel("down_arrow", 1);
    m_TargetOff = uiModel("target_off", Globals::s_GlobalScale);
    m_TargetOn = uiModel("target_on", Globals::s_GlobalScale);
    // One marker is made in advance; placeShapeMarkers adds more when a shape covers more cells.
    if (const Ref<Model> extra = uiModel("target_extra", Globals::s_GlobalScale)) m_TargetExtra.push_back(extra);

    // Entities that arrived while the base was being built get their lines now.
    for (BattleEntity* entity : m_Simulation.getEntities(BattleGrid::kSidePlayer)) {
        // During the base constructor a call to addEntity reaches the version of BattleView and
        // not the override below, so such a beast has no line yet. The getLine test leaves alone
        // one that already has it.
        if (IBattleAttacker* beast = entity->asAttacker(); beast && !getLine(*beast)) {
            addLine(*beast);
            hideLine(*beast);
        }
    }
}

// ---- Each frame ----

void BattleViewInput::update() {
    // A line may stay visible while its beast is being dragged or has a target. Others are hidden
    // but kept, ready for the next aim.
    for (const auto& [entity, line] : m_DragMonsterLines) {
        IBattleAttacker* beast = const_cast<BattleEntity*>(entity)->asAttacker();
        const bool dragged = m_DragAttacker.get() == entity;
        if (!dragged && !(beast && beast->getTarget())) line->setVisible(false);
    }
    const bool paused = m_PlayerControlledSimulation.isBattlePaused();
    // The button's visibility doubles as memory of the last pause state, so the two buttons are
    // swapped once per change and not on every frame.
    if (paused && !m_SpeedPausedButton->visible()) {
        m_SpeedPausedButton->setVisible(true);
        hideSpeedButton();
    } else if (!paused && m_SpeedPausedButton->visible()) {
        m_SpeedPausedButton->setVisible(false);
        showSpeedButton();
    }
    BattleView::update();
}

void BattleViewInput::updateReadyTexts() {
    BattleView::updateReadyTexts();
    const bool paused = m_PlayerControlledSimulation.isBattlePaused();
    for (const auto& [entity, text] : m_ReadyTexts) {
        const IBattleAttacker* beast = const_cast<BattleEntity*>(entity)->asAttacker();
        const bool passing = beast && m_PlayerControlledSimulation.isBattleAttackerPassing(*beast);
        // In a pause a beast counts as waiting for an order unless it has been told to pass;
        // outside a pause none is waiting.
        text->setIsWaiting(paused && !passing);
    }
}

// ---- Lines ----

Ref<BattleAttackLine> BattleViewInput::addLine(IBattleAttacker& beast) {
    const Ref<BattleAttackLine> line = make<BattleAttackLine>();
    BattleEntity& entity = beast.entity();
    // The cell's position is the fallback for a beast without a graphic. When there is a graphic,
    // its coordinates replace this point, kEntityOffsetY included.
    Point start = getScreenPosition(entity.getSide(), entity.getPosition());
    start.y += kEntityOffsetY;
    if (const Ref<ViewEntity> graphic = getEntityGraphic(entity)) start = {graphic->x(), graphic->y()};
    line->setPosition(start.x, start.y + kDragOffsetY);
    // The map holds one line per beast. An older one is disposed before its entry is overwritten,
    // or it would stay on the layer out of reach of hideLine and removeLine.
    if (const Ref<BattleAttackLine> old = getLine(beast)) old->removeFromParent(true);
    m_DragMonsterLines[&entity] = line;
    m_DisplayLines->addChild(line);
    return line;
}

Ref<BattleAttackLine> BattleViewInput::getLine(const IBattleAttacker& beast) const {
    // The cast serves the lookup alone: the entity's address is the key, and nothing is written
    // through it.
    const auto found = m_DragMonsterLines.find(&const_cast<IBattleAttacker&>(beast).entity());
    return found == m_DragMonsterLines.end() ? nullptr : found->second;
}

void BattleViewInput::showLine(const IBattleAttacker& beast) {
    if (const Ref<BattleAttackLine> line = getLine(beast)) line->setVisible(true);
}

void BattleViewInput::hideLine(const IBattleAttacker& beast) {
    if (const Ref<BattleAttackLine> line = getLine(beast)) line->setVisible(false);
}

void BattleViewInput::removeLine(const IBattleAttacker& beast) {
    const auto found = m_DragMonsterLines.find(&const_cast<IBattleAttacker&>(beast).entity());
    if (found == m_DragMonsterLines.end()) return;
    found->second->removeFromParent(true);
    m_DragMonsterLines.erase(found);
}

void BattleViewInput::setLineWidth(BattleAttackLine& line, double width) {
    line.setWidth(width);
}

// The line is laid out along its own x axis, so its width is the distance to the aim. addLine
// shifted the start by kDragOffsetY, and adding the same here cancels it out: from a beast at
// (100, 50) to an aim at (400, 450), dx is 300, dy 400 and the width 500.
void BattleViewInput::setLineTarget(BattleAttackLine& line, double x, double y) {
    const double dx = x - line.x();
    const double dy = y + kDragOffsetY - line.y();
    setLineWidth(line, std::sqrt(dx * dx + dy * dy));
    line.setRotation(std::atan2(dy, dx));
}

// ---- Overrides ----

void BattleViewInput::addEntity(BattleEntity& entity) {
    // The base goes first, so that a graphic made there can already give addLine its starting
    // point.
    BattleView::addEntity(entity);
    if (entity.getSide() != BattleGrid::kSidePlayer) return;
    if (IBattleAttacker* beast = entity.asAttacker()) {
        addLine(*beast);
        hideLine(*beast);
    }
}

void BattleViewInput::onStartAttack(const BattleEvent& event) {
    if (event.m_AttackInfo) {
        // The line is hidden because the base now draws a charge from the attacker to its
        // defender. It is not removed, as the beast can be aimed again.
        if (IBattleAttacker* attacker = event.m_AttackInfo->getAttacker()) hideLine(*attacker);
    }
    BattleView::onStartAttack(event);
}

void BattleViewInput::onKillMonster(const BattleEvent& event) {
    if (event.m_TargetEntity) {
        // Hiding is enough at this point; the line is disposed in onRemoveEntity.
        if (IBattleAttacker* beast = event.m_TargetEntity->asAttacker()) hideLine(*beast);
    }
    BattleView::onKillMonster(event);
}

void BattleViewInput::onRemoveEntity(const BattleEvent& event) {
    if (event.m_TargetEntity && event.m_TargetEntity->asMonster()) {
        // The line must go with the entity, since the map is keyed by its address and update calls
        // asAttacker through that key.
        if (IBattleAttacker* beast = event.m_TargetEntity->asAttacker()) removeLine(*beast);
    }
    BattleView::onRemoveEntity(event);
}

// ---- Touches ----

void BattleViewInput::onStageTouch(const scene::TouchEvent& event) {
    // Returns a copy of the first touch in the given phase, or nothing if there is none.
    const auto first = [&](scene::TouchPhase phase) {
        const auto found = std::ranges::find(event.touches(), phase, &scene::Touch::phase);
        return found == event.touches().end() ? std::optional<scene::Touch>{} : std::optional(*found);
    };
    if (const auto touch = first(scene::TouchPhase::kBegan)) touchBegan(*touch);
    // Two fingers may lift together; each of them ends what it held, and the count of touches stays true.
    const std::vector<scene::Touch> touches(event.touches().begin(), event.touches().end());
    for (const scene::Touch& touch : touches) {
        if (touch.phase == scene::TouchPhase::kEnded) touchEnded(touch);
    }
    // Moves come after endings, so when the dragging finger has lifted, its id is already cleared
    // and no other finger can carry the drag on.
    if (const auto touch = first(scene::TouchPhase::kMoved)) touchMoved(*touch);
}

void BattleViewInput::touchBegan(const scene::Touch& touch) {
    // Counted before the early returns, because touchEnded subtracts one for each lifted finger
    // without asking what it held.
    ++m_TouchCount;
    if (m_PlayerControlledSimulation.isBattleEnded()) return;
    const Point point = globalToLocal(touch.position);

    // Items are looked up before entities. One that cannot be used right now does not block the
    // touch, which goes on to the entity test.
    BattleItem* item = getItemAtScreenPosition(point.x, point.y);
    if (item && m_PlayerControlledSimulation.canUseItem(*item)) {
        if (isDragging()) return;
        m_DragItem = item;
        m_DragTouchId = touch.id;
        m_DragItemLine = make<BattleAttackLine>();
        const Point slot = getScreenPositionFromItem(*item);
        m_DragItemLine->setPosition(slot.x, slot.y);
        setLineTarget(*m_DragItemLine, point.x, point.y);
        m_DisplayLines->addChild(m_DragItemLine);
        // An item without a picture has no icon in the strip, and none follows the finger.
        if (const std::string file = item->getFilename(); !file.empty()) {
            const double side = kDragItemSize * Globals::s_GlobalScale;
            m_DragItemGraphic = ModelManager::getModel(file);
            m_DragItemGraphic->setWidthHeight(side, side, kTargetSizeScaleAspectFit);
            m_DragItemGraphic->setPosition(point.x, point.y);
            m_DragItemGraphic->setTouchable(false);
            addChild(m_DragItemGraphic);
        }
        // The icon in the strip stays dimmed during the drag; endItemDrag restores it if the item
        // is not used.
        fadeItem(*item);
        return;
    }

    BattleEntity* entity = getEntityAtScreenPosition(point.x, point.y);
    if (!entity || !entity->isActive()) return;
    if (entity->getSide() == BattleGrid::kSidePlayer) {
        // The asAttacker test is a precondition of the whole drag: moveBeastDrag and endBeastDrag
        // dereference its result unchecked.
        if (m_CanDrag && entity->asAttacker() && !m_DragAttacker && !isDragging()) {
            m_DragAttacker = entity;
            m_DragTouchId = touch.id;
            m_ElementChart->addSelection(entity->asAttacker()->getElementId());
        }
    } else if (Battle::s_AllowClickTarget && entity->asTarget() && !m_FocusTarget) {
        // Pressing an enemy gives no order yet. That happens in touchEnded, provided the finger
        // lifts over the same entity.
        m_FocusTarget = entity;
        m_FocusTouchId = touch.id;
    }
}

void BattleViewInput::touchMoved(const scene::Touch& touch) {
    if (touch.id != m_DragTouchId) return;
    const Point point = globalToLocal(touch.position);
    if (m_DragAttacker) {
        moveBeastDrag(point);
    } else if (m_DragItem) {
        moveItemDrag(point);
    }
}

void BattleViewInput::moveBeastDrag(Point point) {
    // Old arrows go on every move, and showArrow brings one back when the aim calls for it, so
    // none is left at an enemy the finger has passed.
    removeArrows();
    IBattleAttacker& beast = *m_DragAttacker->asAttacker();
    BattleEntity* entity = getEntityAtScreenPosition(point.x, point.y);
    // Only the enemy side can be aimed at; an entity on the player's side is treated like empty
    // ground.
    if (entity && entity->getSide() != BattleGrid::kSideEnemy) entity = nullptr;
    // Over empty ground the aim falls back to the target the beast already has. This matches
    // endBeastDrag, which leaves that target in place if the finger lifts here.
    if (!entity && beast.getTarget()) {
        if (IBattleTarget* target = m_PlayerControlledSimulation.getPlayerTarget(beast)) entity = &target->entity();
    }

    // The aim follows the finger until an active entity with a graphic is found, and then snaps to
    // that graphic.
    Point aim = point;
    const bool activeTarget = entity && entity->isActive() && entity->asTarget();
    if (entity && entity->isActive()) {
        if (const Ref<ViewEntity> graphic = getEntityGraphic(*entity)) aim = {graphic->x(), graphic->y()};
        if (IBattleTarget* target = entity->asTarget()) {
            m_ElementChart->addSelection(target->getElementId());
            showArrow(beast, *target);
        }
    }

    const Ref<ViewEntity> own = getEntityGraphic(*m_DragAttacker);
    if (m_DragAttacker->isActive() && own) {
        Ref<BattleAttackLine> line = getLine(beast);
        if (!line) line = addLine(beast);
        line->setVisible(true);
        showTarget(activeTarget, aim);
        placeShapeMarkers(beast, aim, entity);
        setLineTarget(*line, aim.x, aim.y);
        own->m_MouseTarget = true;
        own->m_MouseTargetX = aim.x;
        own->m_MouseTargetY = aim.y;
        return;
    }
    // The beast became inactive or lost its graphic in mid-drag. With the reference and the touch
    // id cleared, further moves of this finger do nothing and its release gives no order.
    m_DragAttacker.reset();
    m_DragTouchId = -1;
    removeMarkers();
    m_ElementChart->removeSelections();
}

void BattleViewInput::moveItemDrag(Point point) {
    BattleEntity* entity = getEntityAtScreenPosition(point.x, point.y);
    // The item decides whom it may be used on, and an entity it rejects counts as empty ground.
    if (entity && !m_DragItem->validEntity(*entity)) entity = nullptr;
    Point aim = point;
    if (!entity) {
        if (m_TargetOn) m_TargetOn->removeFromParent();
        if (m_TargetOff) m_TargetOff->removeFromParent();
    } else {
        if (const Ref<ViewEntity> graphic = getEntityGraphic(*entity)) aim = {graphic->x(), graphic->y()};
        showTarget(true, aim);
    }
    if (m_DragItemLine) setLineTarget(*m_DragItemLine, aim.x, aim.y);
    if (m_DragItemGraphic) m_DragItemGraphic->setPosition(aim.x, aim.y);
}

void BattleViewInput::touchEnded(const scene::Touch& touch) {
    --m_TouchCount;
    const Point point = globalToLocal(touch.position);
    BattleEntity* released = getEntityAtScreenPosition(point.x, point.y);
    if (touch.id == m_DragTouchId && m_DragAttacker) {
        endBeastDrag(released);
    } else if (touch.id == m_DragTouchId && m_DragItem) {
        endItemDrag(released);
    } else if (touch.id == m_FocusTouchId && m_FocusTarget) {
        const Ref<BattleEntity> pressed = m_FocusTarget;
        const std::int64_t now = Clock::millis();
        if (released == pressed.get()) {
            // A second tap on the same enemy within the limit redirects beasts that already have a
            // target, while a single tap aims the idle ones. If the limit were 300, taps at 1000
            // and 1299 would make a pair, but 1000 and 1300 would not.
            const bool twice = now < m_LastFocusTime + kDoubleClickFocusSpeed && m_LastFocusTarget == pressed;
            if (IBattleTarget* target = pressed->asTarget()) setAllMonstersToTarget(*target, twice);
        }
        m_LastFocusTarget = pressed;
        m_LastFocusTime = now;
        m_FocusTarget.reset();
        m_FocusTouchId = -1;
    }
    m_ElementChart->removeSelections();
}

void BattleViewInput::endBeastDrag(BattleEntity* released) {
    IBattleAttacker& beast = *m_DragAttacker->asAttacker();
    // Both sides are checked again on release, since either may have fallen during the drag.
    // Without a new order the former target stands.
    if (m_DragAttacker->isActive() && released && released->isActive() &&
        released->getSide() == BattleGrid::kSideEnemy && released->asTarget()) {
        m_PlayerControlledSimulation.setPlayerAttack(&beast, released->asTarget());
    }
    if (const Ref<BattleAttackLine> line = getLine(beast)) {
        if (beast.getTarget()) {
            // A beast with a target keeps a short stem; its length changes here and its rotation
            // stays as it was.
            setLineWidth(*line, kTargetLineStemLength);
        } else {
            line->setVisible(false);
        }
    }
    if (const Ref<ViewEntity> own = getEntityGraphic(*m_DragAttacker)) {
        own->m_MouseTarget = false;
        own->m_MouseTargetX = 0;
        own->m_MouseTargetY = 0;
    }
    // Cleared only now, because beast is a reference into the entity held here.
    m_DragAttacker.reset();
    m_DragTouchId = -1;
    removeMarkers();
    removeArrows();
}

void BattleViewInput::endItemDrag(BattleEntity* released) {
    const Ref<BattleItem> item = m_DragItem;
    bool used = false;
    // The battle may have ended while the item was held. Then, as when useItem refuses, used stays
    // false and the item goes back.
    if (!m_PlayerControlledSimulation.isBattleEnded() && released && item->validEntity(*released))
        used = m_PlayerControlledSimulation.useItem(*item, *released);
    if (m_DragItemLine) m_DragItemLine->removeFromParent(true);

    // A used item's picture vanishes at once. The same happens without a scene, because there is
    // no juggler to run the slide, and the icon is then restored directly.
    if (used || !GpuUtils::scene) {
        dropModel(m_DragItemGraphic);
        if (!used) unfadeItem(*item);
    } else if (m_DragItemGraphic) {
        // The local reference lets m_DragItemGraphic be cleared below, so a new drag can begin
        // while this picture is still sliding home.
        const Ref<Model> image = m_DragItemGraphic;
        Point home = getScreenPositionFromItem(*item);
        // When the strip has a graphic for the item, its real place is preferred to the calculated
        // slot. The point goes through global coordinates because the two have different parents.
        if (const Ref<Model> slot = getItemGraphic(*item)) home = globalToLocal(slot->localToGlobal({0, 0}));
        const Ref<scene::Tween> slide = make<scene::Tween>(image, kSlideBackSeconds, scene::Transition::kEaseOut);
        slide->moveTo(home.x, home.y);
        // The slide may outlast the view; a strong reference in the callback would keep the view
        // alive until the slide ends.
        const Weak<BattleViewInput> self = this;
        slide->setOnComplete([self, item, image] {
            const Ref<BattleViewInput> view = self.lock();
            // If the same item has been picked up again meanwhile, its icon must stay dimmed for
            // the new drag. The picture is released in either case, even when the view is gone.
            if (view && view->m_DragItem != item) view->unfadeItem(*item);
            image->removeFromParent();
            image->cleanup();
        });
        GpuUtils::scene->juggler().add(slide);
    } else {
        unfadeItem(*item);
    }
    m_DragItem.reset();
    m_DragItemLine.reset();
    m_DragItemGraphic.reset();
    m_DragTouchId = -1;
    if (m_TargetOn) m_TargetOn->removeFromParent();
    if (m_TargetOff) m_TargetOff->removeFromParent();
}

void BattleViewInput::setAllMonstersToTarget(IBattleTarget& target, bool force) {
    for (IBattleAttacker* beast : m_PlayerControlledSimulation.getAttackers(BattleGrid::kSidePlayer)) {
        if (!beast->entity().isActive()) continue;
        if (force || !beast->getTarget()) m_PlayerControlledSimulation.setPlayerAttack(beast, &target);
        // Read back from the beast and not taken from the argument, because without force a beast
        // keeps its earlier target and its line must point there.
        IBattleTarget* aimed = beast->getTarget();
        const Ref<ViewEntity> graphic = aimed ? getEntityGraphic(aimed->entity()) : nullptr;
        if (!graphic) continue;
        Ref<BattleAttackLine> line = getLine(*beast);
        if (!line) line = addLine(*beast);
        line->setVisible(true);
        setLineTarget(*line, graphic->x(), graphic->y());
        // Must follow setLineTarget, which sets the rotation but also stretches the line all the
        // way to the enemy.
        setLineWidth(*line, kTargetLineStemLength);
    }
}

// ---- Aids ----

void BattleViewInput::showTarget(bool valid, Point aim) {
    const Ref<Model>& shown = valid ? m_TargetOn : m_TargetOff;
    const Ref<Model>& hidden = valid ? m_TargetOff : m_TargetOn;
    if (hidden) hidden->removeFromParent();
    // Both markers are moved, although one of the two is shown, so they share the same place when
    // validity changes.
    for (const Ref<Model>& marker : {m_TargetOn, m_TargetOff}) {
        if (marker) marker->setPosition(aim.x, aim.y + kDragOffsetY);
    }
    if (shown && !m_DisplayHud->contains(shown)) m_DisplayHud->addChild(shown);
}

void BattleViewInput::showArrow(const IBattleAttacker& beast, IBattleTarget& target) {
    const Ref<ViewEntity> graphic = getEntityGraphic(target.entity());
    if (!graphic) return;
    const double multiplier = ElementManager::getElementMultiplier(beast.getElementId(), target.getElementId());
    // A multiplier of 1.5 shows the up arrow and 0.5 the down arrow; exactly 1 shows none.
    const Ref<Model> arrow = multiplier > 1 ? m_TargetArrowUp : multiplier < 1 ? m_TargetArrowDown : nullptr;
    if (!arrow) return;
    arrow->setPosition(graphic->x() + kArrowOffsetX, graphic->y() + kArrowOffsetY);
    m_DisplayHud->addChild(arrow);
}

void BattleViewInput::placeShapeMarkers(IBattleAttacker& beast, Point aim, BattleEntity* entity) {
    // Marks the further cells that the attack shape covers around the aim. The offset (0, 0) is
    // skipped below, since showTarget already marks that point.
    const Ref<MonsterModShape> shape = beast.getAttackShape();
    if (!shape) return;
    const bool onChest = entity && entity->asTreasure();
    std::optional<GridPoint> cell;
    if (entity && entity->getSide() == BattleGrid::kSideEnemy && entity->asTarget())
        cell = BattleGrid::positionToGrid(entity->getPosition());
    std::size_t next = 0;
    for (const Ref<IntPoint>& offset : shape->m_Positions) {
        if (!offset || (offset->m_X == 0 && offset->m_Y == 0)) continue;
        // Markers are created as shapes need them and kept for later drags. If the image is
        // missing, no more can be made and the method stops.
        while (m_TargetExtra.size() <= next) {
            const Ref<Model> extra = uiModel("target_extra", Globals::s_GlobalScale);
            if (!extra) return;
            m_TargetExtra.push_back(extra);
        }
        const Ref<Model>& marker = m_TargetExtra[next++];
        // A positive x offset goes left on the screen and a positive y offset down. If cells were
        // 100 by 80 apart, offset (1, 1) from an aim at (500, 300) would give x 400 and y 380,
        // plus kDragOffsetY.
        marker->setPosition(aim.x - offset->m_X * kMonsterSpacingX,
                            aim.y + offset->m_Y * kMonsterSpacingY + kDragOffsetY);
        // Aiming at a chest hides all extra markers; otherwise a marker is hidden when the cell it
        // covers holds a chest. With no enemy cell under the aim, none is hidden.
        bool hidden = onChest;
        if (!hidden && cell) {
            const GridPoint covered{cell->x + offset->m_X, cell->y + offset->m_Y};
            BattleEntity* there = m_PlayerControlledSimulation.getActiveEntity(BattleGrid::kSideEnemy,
                                                                               BattleGrid::gridToPosition(covered));
            hidden = there && there->asTreasure();
        }
        marker->setVisible(!hidden);
        if (!m_DisplayHud->contains(marker)) m_DisplayHud->addChild(marker);
    }
}

void BattleViewInput::removeMarkers() {
    if (m_TargetOn) m_TargetOn->removeFromParent();
    if (m_TargetOff) m_TargetOff->removeFromParent();
    // The models are detached and not cleaned up, as the next drag uses them again; destroy
    // releases them.
    for (const Ref<Model>& marker : m_TargetExtra) marker->removeFromParent();
}

void BattleViewInput::removeArrows() {
    if (m_TargetArrowUp) m_TargetArrowUp->removeFromParent();
    if (m_TargetArrowDown) m_TargetArrowDown->removeFromParent();
}

// ---- Pause button and time-limit warning ----

void BattleViewInput::onPauseTouch(const scene::TouchEvent& event) {
    // An open dialog blocks the button, so a tap meant for the dialog cannot end the pause behind
    // it.
    if (DialogManager::hasDialog() || !m_SpeedPausedButton->visible()) return;
    if (event.getTouch(*m_SpeedPausedButton, scene::TouchPhase::kEnded)) m_PlayerControlledSimulation.breakPause();
}

void BattleViewInput::onTimeLimitWarning() {
    if (!m_TimeLimitWarning) return;
    addChild(m_TimeLimitWarning);
    m_TimeLimitWarning->setPosition(Globals::stage->stageWidth() / 2.0, Globals::stage->stageHeight() / 2.0);
    // Added before playback starts and removed on completion, so each showing has its own single
    // registration.
    m_TimeLimitWarning->addEventListener(Model::kEventAnimComplete, this, &BattleViewInput::onTimeLimitWarningComplete);
    m_TimeLimitWarning->playFromFrame(0);
    SoundManager::play(kTimeLimitWarningSound);
}

void BattleViewInput::onTimeLimitWarningComplete() {
    m_TimeLimitWarning->removeEventListener(Model::kEventAnimComplete, this,
                                            &BattleViewInput::onTimeLimitWarningComplete);
    m_TimeLimitWarning->removeFromParent();
}

// ---- Release ----

void BattleViewInput::destroy() {
    // Taken off first, so no touch can reach the view while its parts are being released.
    Globals::stage->removeEventListener(scene::TouchEvent::kTouch, this, &BattleViewInput::onStageTouch);
    for (Ref<Model>* model : {&m_TargetArrowUp, &m_TargetArrowDown, &m_TargetOff, &m_TargetOn}) dropModel(*model);
    for (Ref<Model>& marker : m_TargetExtra) dropModel(marker);
    m_TargetExtra.clear();
    m_SpeedPausedButton->removeEventListener(scene::TouchEvent::kTouch, this, &BattleViewInput::onPauseTouch);
    m_SpeedPausedButton->removeFromParent(true);
    m_Simulation.removeEventListener(BattleEvent::kTimeLimitWarning, this, &BattleViewInput::onTimeLimitWarning);
    if (m_TimeLimitWarning) {
        // The warning may still be playing, in which case its completion handler has not yet
        // removed the listener.
        m_TimeLimitWarning->removeEventListener(Model::kEventAnimComplete, this,
                                                &BattleViewInput::onTimeLimitWarningComplete);
        dropModel(m_TimeLimitWarning);
    }
    dropModel(m_DragItemGraphic);
    for (const auto& [entity, line] : std::exchange(m_DragMonsterLines, {})) line->removeFromParent(true);
    // The base comes last, because the steps above still use its simulation and layers.
    BattleView::destroy();
}

}  // namespace driftkin
