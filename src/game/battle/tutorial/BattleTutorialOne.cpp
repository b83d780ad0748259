/*
 * Runs a lesson in which the battle stands still until the player gives the followed beast a
 * target. Each frame updateBattle picks the lesson from m_AttackCount, which grows as the player's
 * blows fire, and from whether the beast has a target. It then sets the dim, finger and text,
 * steps or holds the simulation, and updates the view last. The first lesson covers the drag and
 * the charging; the second begins after one blow, if a chest then heads the enemy list.
 */
#include "game/battle/tutorial/BattleTutorialOne.h"

#include "game/battle/BattleEvent.h"
#include "game/battle/simulation/BattleAttackInfo.h"
#include "game/battle/simulation/PlayerControlledSimulation.h"
#include "game/battle/view/BattleViewInput.h"
#include "platform/scene/Image.h"

namespace driftkin {

namespace {

struct StageText {
    int stage;
    const char* key;
    int frame;
};

// showStage looks a stage up here; a stage without a row leaves the current text as it is.
constexpr StageText kTexts[] = {
    {BattleTutorialOne::kStageDrag, "tutorial_drag_0", 1},
    {BattleTutorialOne::kStageCharging, "tutorial_charging_0", 1},
    {BattleTutorialOne::kStageCharged, "tutorial_charging_2", 1},
    {BattleTutorialOne::kStageTreasure, "tutorial_treasure_0", 3},
};

// Where the texts stand from the beast, and from the chest
constexpr Point kChargingOffset{-30, 70};
constexpr double kTreasureGapX = 40;
constexpr double kTreasureOffsetY = 90;

}  // namespace

void BattleTutorialOne::start() {
    BattleTutorial::start();
    m_View->m_ShowLunarFrenzy = false;
    m_Simulation->addEventListener(BattleEvent::kBattleStarted, this, &BattleTutorialOne::onBattleStarted);
}

void BattleTutorialOne::destroy() {
    if (std::exchange(m_OneDestroyed, true)) return;
    BattleTutorial::destroy();
    m_Simulation->removeEventListener(BattleEvent::kBattleStarted, this, &BattleTutorialOne::onBattleStarted);
}

void BattleTutorialOne::onBattleStarted() {
    m_Simulation->setBattleSpeed(kBattleSpeed);
}

void BattleTutorialOne::handleStartAttack(BattleAttackInfo& attack) {
    BattleTutorial::handleStartAttack(attack);
    const IBattleAttacker* attacker = attack.getAttacker();
    if (!attacker || attacker->getSide() != kSidePlayer) return;
    if (m_TutorialText) hideText(m_TutorialText);
    // Replaces the modifier instead of scaling it, so the falloff by distance no longer counts for
    // the player's blows.
    attack.m_DamageMod = kPlayerDamageMod;
    // The event comes once for each blow that fires, so this counts blows, not turns.
    ++m_AttackCount;
}

void BattleTutorialOne::updateBattle() {
    // Comes first, so that the beast is already chosen in the first frame after the battle starts.
    BattleTutorial::updateBattle();
    if (!m_Simulation->isBattleStarted()) {
        m_View->update();
        return;
    }
    IBattleAttacker* beast = playerAttacker();
    if (!beast) return;
    bool advance = true;
    const bool hasTarget = beast->getTarget() != nullptr;
    if (m_AttackCount == 0) {
        advance = hasTarget;
        updateDimAndDrag(hasTarget);
        if (hasTarget) {
            const int period = beast->getSpeed();
            // With a speed of 100, an attack time of 250 and a battle time of 180, 70 is left and
            // the beast is charging; from 250 on, nothing is left and it is charged.
            const int left = std::clamp(beast->getAttackTime() - m_Simulation->getBattleTime(), 0, period);
            const bool charged = period <= 0 || left == 0;
            showStage(charged ? kStageCharged : kStageCharging);
        } else {
            showStage(kStageDrag);
        }
    } else if (m_AttackCount == 1) {
        const BattleList<IBattleTarget> targets = m_Simulation->getTargets(kSideEnemy);
        // If something other than a chest comes first, the battle simply runs on.
        if (!targets.empty() && targets[0].entity().asTreasure()) {
            // The simulation clears the target as an attack starts, before its blows fire, so the
            // player has to drag again for the chest.
            advance = hasTarget;
            updateDimAndDrag(hasTarget);
            if (!hasTarget) {
                showStage(kStageTreasure);
            } else if (m_TutorialText) {
                hideText(m_TutorialText);
            }
        }
    }
    stepSimulation(advance);
    m_View->update();
}

void BattleTutorialOne::updateDimAndDrag(bool hasTarget) {
    if (hasTarget) {
        // removeDimTarget clears m_Dimmed when it starts the fade, so later frames don't start it
        // again.
        if (m_Dimmed) {
            if (const Ref<scene::Tween> fade = removeDimTarget()) {
                const Ref<scene::DisplayObject> dim =
                    fade->target() ? refCast<scene::DisplayObject>(fade->target()) : nullptr;
                fade->setOnComplete([dim]() {
                    if (dim) dim->removeFromParent(true);
                });
            }
        }
        if (m_ShowingDrag) removeDragAction();
        return;
    }
    // The dim lights the enemy that the beast beats, or else the one that the finger shows.
    if (!m_Dimmed) {
        // Drops a dim that is still fading out, along with its callback, so that two never lie
        // over each other.
        clearDim();
        dimTarget(createTwoBeastDim());
    }
    // While the player drags, the finger is out of the way but the dim stays; letting go without a
    // target brings the finger back from its first step.
    if (m_View->isDragging()) {
        if (m_ShowingDrag) removeDragAction();
    } else if (!m_ShowingDrag) {
        showDragAction();
    }
}

void BattleTutorialOne::showStage(int stage) {
    // Called on every frame, so an unchanged stage must return before a new box is built. A text
    // that was hidden also stays away until the stage changes.
    if (stage == m_TextStage) return;
    const auto text = std::ranges::find(kTexts, stage, &StageText::stage);
    if (text == std::end(kTexts)) return;
    m_TextStage = stage;
    const Ref<scene::Image> box = createTextBox(text->key, text->frame);
    if (stage == kStageTreasure) {
        const BattleList<IBattleTarget> targets = m_Simulation->getTargets(kSideEnemy);
        const Point chest =
            targets.empty() ? Point{} : BattleView::getScreenPosition(kSideEnemy, targets[0].getPosition());
        // The box ends 40 to the left of the chest's point: with the chest at (700, 300) and a box
        // 360 wide, it goes to (300, 390). The width already includes the global scale.
        box->setPosition(chest.x - box->width() - kTreasureGapX, chest.y + kTreasureOffsetY);
    } else {
        box->setPosition(m_PlayerPos.x + kChargingOffset.x, m_PlayerPos.y + kChargingOffset.y);
    }
    showText(box);
}

}  // namespace driftkin
