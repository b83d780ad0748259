/*
 * Draws one battle entity as a stack of models and works out how far the figure stands off its
 * place. Each update tints the art, swaps the status effect and moves the lean and shake offsets;
 * they are only handed out by getOffsetX and getOffsetY, not applied here. Killing the entity
 * detaches art and shadow and shows the tombstone, reviving reverses that, and destroy throws the
 * models away. Dancing moves the art inside the figure with tweens, apart from those offsets.
 */
#include "game/battle/view/ViewEntity.h"

#include "engine/display/GpuUtils.h"
#include "engine/models/Model.h"
#include "engine/models/ModelManager.h"
#include "engine/vo/FilenameTagVO.h"
#include "game/Globals.h"
#include "game/battle/BattleGrid.h"
#include "game/battle/entities/BattleEntity.h"
#include "game/battle/entities/BattleMonster.h"
#include "game/battle/view/BattleView.h"
#include "managers/data/UIManager.h"
#include "platform/core/Random.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Tween.h"

namespace driftkin {

namespace {

constexpr char kIdleAnim[] = "idle";
constexpr char kTombstoneImage[] = "tombstone";
constexpr char kShadowImage[] = "pet_shadow";
// A still picture has no origin of its own: it would hang from its top left corner, below and beside the cell that
// answers to taps and drops. These are the points of each picture that stand on the figure's point, in the pictures'
// own pixels: the chest's foot in the frame that all its pictures share, the tombstone's foot, the shadow's middle.
constexpr Point kChestFoot{110, 150};
constexpr Point kTombstoneFoot{55, 128};
constexpr Point kShadowMiddle{64, 16};
/// Ticks around an attack in which a beast snaps back quickly.
constexpr int kJustAttacked = 5;
/// Ticks before its attack from which a beast without target draws back.
constexpr int kWindUp = 17;
constexpr double kDanceHeight = 50;
/// The tallest that a beast's art is drawn, in design pixels: what the top row leaves above a beast's feet, less a
/// margin. Taller art, the largest beasts of the last stage, is drawn smaller so that it stays on the screen.
constexpr double kTallestArt = 128;
// The delay, rise, fall and rest of one hop add up to this.
constexpr double kDanceCycle = 0.9;

Ref<Model> scaledModel(const std::string& file, const std::string& anim, const ModelParams& params = {}) {
    const Ref<Model> model = ModelManager::getModel(file, anim, params);
    model->setDynamicScale(Globals::s_GlobalScale, Globals::s_GlobalScale);
    return model;
}

// Takes the pointer by reference and clears it, so the member is null afterwards and a second call
// does nothing.
void throwAway(Ref<Model>& model) {
    if (!model) return;
    model->removeFromParent();
    model->cleanup();
    model.reset();
}

/// A beast's movie stands on its own origin; a chest's picture is placed by its foot.
ModelParams mainParams(BattleEntity& entity) {
    if (!entity.asTreasure()) return {};
    return {.offsetX = -kChestFoot.x, .offsetY = -kChestFoot.y};
}

double randomSigned() {
    return Random::next() * 2 - 1;
}

}  // namespace

ViewEntity::ViewEntity(BattleEntity& entity) : m_Entity(entity) {
    buildMain();
    BattleMonster* monster = entity.asMonster();
    // Only monsters get a tombstone and a shadow. For other entities both stay null, which
    // killEntity and reviveEntity check for.
    if (!monster) return;
    const std::string tomb = UIManager::getImageFilename(kTombstoneImage);
    // Built now but not added as a child: killEntity puts it on show.
    if (!tomb.empty()) m_Tomb = scaledModel(tomb, "", {.offsetX = -kTombstoneFoot.x, .offsetY = -kTombstoneFoot.y});
    if (const Ref<FilenameTagVO> shadow = UIManager::getImageFile(kShadowImage, monster->getEvolutionStage())) {
        m_Shadow =
            scaledModel(FilenameTagVO::pathOf(shadow), shadow->animName,
                        {.scaleX = 0.8, .scaleY = 0.8, .offsetX = -kShadowMiddle.x, .offsetY = -kShadowMiddle.y});
        addChildAt(m_Shadow, 0);
    }
}

void ViewEntity::buildMain() {
    m_ArtScale = 1;
    m_ArtFitted = false;
    const std::string file = m_Entity->getFilename();
    if (file.empty()) return;
    m_Main = scaledModel(file, kIdleAnim, mainParams(*m_Entity));
    addChild(m_Main);
}

void ViewEntity::fitArt() {
    if (m_ArtFitted || !m_Main || !m_Entity->asMonster()) return;
    const double scale = Globals::s_GlobalScale;
    const double height = m_Main->height();
    // The art's size is known once it has arrived.
    if (height <= 0 || scale <= 0) return;
    // Measured only once per art, because jump stretches the model later and that height must not
    // be taken for the art's own.
    m_ArtFitted = true;
    const double room = kTallestArt * scale;
    if (height <= room) return;
    // At a global scale of 2 the room is 256, so art 320 high gets 0.8 and is drawn at a scale of
    // 1.6.
    m_ArtScale = room / height;
    m_Main->setDynamicScale(scale * m_ArtScale, scale * m_ArtScale);
}

void ViewEntity::updateFilename() {
    if (!m_Main) {
        buildMain();
        return;
    }
    // Read before the old model goes, so that the new art takes the same depth between the shadow
    // and the effect.
    const int index = getChildIndex(m_Main);
    throwAway(m_Main);
    m_ArtScale = 1;
    m_ArtFitted = false;
    const std::string file = m_Entity->getFilename();
    if (file.empty()) return;
    m_Main = scaledModel(file, kIdleAnim, mainParams(*m_Entity));
    addChildAt(m_Main, std::max(index, 0));
}

void ViewEntity::update(int time, int continuousTime) {
    BattleEntity& entity = *m_Entity;
    // An inactive entity keeps its last tint, effect and offsets.
    if (!entity.isActive()) return;

    if (m_Main) {
        fitArt();
        const std::uint32_t color = entity.getStatusColor();
        // Splits a 0xRRGGBB colour into shares of 1: 0xFF8000 gives 1, about 0.5 and 0.
        m_Main->setTint(((color >> 16) & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0, (color & 0xFF) / 255.0);
    }

    const std::string effect = entity.getStatusEffect();
    // Compared by name, so an effect that goes on is not rebuilt, and its animation not restarted,
    // in each frame.
    if (effect != m_EffectString) {
        removeEffect();
        m_EffectString = effect;
        if (!effect.empty()) {
            m_Effect = scaledModel(effect, "");
            addChild(m_Effect);
        }
    }

    updateLean(time);
    updateShake(continuousTime);
}

// Chooses a target offset for attackers, by finger, by target or by the coming attack, in that
// order, then moves the current offset part of the way there.
void ViewEntity::updateLean(int time) {
    IBattleAttacker* attacker = m_Entity->asAttacker();
    double rate = 0.2;
    if (attacker) {
        const int remaining = std::max(attacker->getAttackTime() - time, 0);
        const int since = time - attacker->getLastAttackTime();
        const IBattleTarget* target = attacker->getTarget();
        const Point own = BattleView::getScreenPosition(m_Entity->getSide(), m_Entity->getPosition());
        if (m_MouseTarget && (since > kJustAttacked || time < kJustAttacked)) {
            // The figure leans away from the finger but never to the right: with the finger to its
            // left, dx is 0.
            const double dx = std::trunc(std::min(own.x - m_MouseTargetX, 0.0));
            const double dy = own.y - m_MouseTargetY;
            // The lean grows with the squared distance: dx -200 and dy 100 give 50000 / 100000, so
            // half of kLeanDistance, and it is full from about 316 units.
            const double share = std::clamp((dx * dx + dy * dy) / 100000, 0.0, 1.0);
            const double angle = std::atan2(dy, dx);
            m_TargetOffsetX = kLeanDistance * share * std::cos(angle);
            m_TargetOffsetY = kLeanDistance * share * std::sin(angle);
        } else if (target) {
            const Point other = BattleView::getScreenPosition(target->getSide(), target->getPosition());
            // The angle points from the target to the figure, so the figure draws back: a target
            // straight to its right gives an offset of -50, 0.
            const double angle = std::atan2(own.y - other.y, own.x - other.x);
            m_TargetOffsetX = kLeanDistance * std::cos(angle);
            m_TargetOffsetY = kLeanDistance * std::sin(angle);
        } else if (remaining < kWindUp) {
            // Each side draws back its own way, the player's to the left. An attack time of 100
            // starts this at tick 84, when 16 ticks remain.
            m_TargetOffsetX = m_Entity->getSide() == BattleGrid::kSidePlayer ? -kLeanDistance : kLeanDistance;
            m_TargetOffsetY = 0;
        } else {
            m_TargetOffsetX = 0;
            m_TargetOffsetY = 0;
        }
        // The check on time keeps a last attack time near 0 from passing for a fresh attack in the
        // first ticks of a battle.
        if (since < kJustAttacked && time > kJustAttacked) rate = 0.9;
    }
    // Covers a fixed share of the remaining gap per call: from 0 towards 50, a rate of 0.2 gives
    // 10, then 18, while 0.9 gives 45 at once.
    m_CurrentOffsetX += rate * (m_TargetOffsetX - m_CurrentOffsetX);
    m_CurrentOffsetY += rate * (m_TargetOffsetY - m_CurrentOffsetY);
}

void ViewEntity::updateShake(int continuousTime) {
    // The shake dies away towards its end time: 10 before the end the fade is 0.4, so each axis
    // moves by up to 12. The cast keeps the division from dropping the fraction.
    const double fade = std::max(m_EndShakeTime - continuousTime, 0) / static_cast<double>(kShakeFrameTime);
    m_ShakeOffsetX = kShakeDistance * fade * randomSigned();
    m_ShakeOffsetY = kShakeDistance * fade * randomSigned();
}

void ViewEntity::clearOffsets() {
    m_CurrentOffsetX = m_CurrentOffsetY = 0;
    m_TargetOffsetX = m_TargetOffsetY = 0;
    m_ShakeOffsetX = m_ShakeOffsetY = 0;
    m_MouseTarget = false;
}

void ViewEntity::removeEffect() {
    throwAway(m_Effect);
}

void ViewEntity::killEntity() {
    // Art and shadow are detached but kept, so that reviveEntity can put the same models back.
    if (m_Main) m_Main->removeFromParent();
    if (m_Shadow) m_Shadow->removeFromParent();
    removeEffect();
    // Without this, the same effect after a revival would count as already shown and would not be
    // built again.
    m_EffectString.clear();
    if (m_Tomb) addChildAt(m_Tomb, 0);
    clearOffsets();
}

void ViewEntity::reviveEntity() {
    if (m_Main) addChildAt(m_Main, 0);
    // Added after the art and also at index 0, so the shadow ends up behind it.
    if (m_Shadow) addChildAt(m_Shadow, 0);
    if (m_Tomb) m_Tomb->removeFromParent();
}

void ViewEntity::dance() {
    clearOffsets();
    if (m_Main) jump();
}

void ViewEntity::jump() {
    if (!m_Main || !GpuUtils::scene) return;
    const double delay = Random::next() * 0.1;
    const double up = 0.25 + Random::next() * 0.1;
    // Rise and fall take equal time: a delay of 0.05 and a rise of 0.3 leave a rest of 0.25.
    const double rest = kDanceCycle - delay - 2 * up;

    const Ref<Model> main = m_Main;
    const Ref<scene::Tween> hop = make<scene::Tween>(main, up, scene::Transition::kEaseOut);
    hop->moveTo(0, -kDanceHeight);
    hop->setDelay(delay);
    // The second run goes backwards, which brings the art down to where it started.
    hop->setRepeatCount(2);
    hop->setReverse(true);
    // The callbacks hold weak pointers, so they do not keep the art or the figure alive.
    const Weak<Model> weakMain = main;
    const double artScale = m_ArtScale;
    hop->setOnUpdate([weakMain, artScale] {
        if (const Ref<Model> art = weakMain.lock()) {
            // At the top, y is -50 and rise is 1: the art is 5% narrower and 30% taller, on top of
            // its fitted scale.
            const double rise = std::clamp(-art->y() / kDanceHeight, 0.0, 1.0);
            const double scale = Globals::s_GlobalScale * artScale;
            art->setDynamicScale(scale * (1 - 0.05 * rise), scale * (1 + 0.3 * rise));
        }
    });
    const Weak<ViewEntity> self = this;
    hop->setOnComplete([self, rest] {
        const Ref<ViewEntity> figure = self.lock();
        if (!figure || !GpuUtils::scene) return;
        // This tween animates nothing and serves as a timer for the rest. The next hop starts from
        // its end, so the dance goes on until the figure, its art or the scene is gone.
        const Ref<scene::Tween> wait = make<scene::Tween>(figure, std::max(rest, 0.0));
        wait->setOnComplete([self] {
            if (const Ref<ViewEntity> again = self.lock(); again && again->m_Main) again->jump();
        });
        GpuUtils::scene->juggler().add(wait);
    });
    GpuUtils::scene->juggler().add(hop);
}

void ViewEntity::destroy() {
    throwAway(m_Main);
    throwAway(m_Tomb);
    removeEffect();
    throwAway(m_Shadow);
}

}  // namespace driftkin
