/*
 * Runs a lesson on targeting as a small state machine on top of the battle frame. While the lesson
 * lasts, updateBattle hands the player's beast to the step of the current phase, and that step's
 * answer decides whether the simulation advances, so the battle stands still while the player owes
 * an input. m_TargetPhase moves forward from a first target to a switch, a closing text and the
 * end. A looping finger hint runs beside the phases on its own chain of tweens, and m_ShowingClick
 * ties the two together.
 */
#include "game/battle/tutorial/BattleTutorialThree.h"

#include "engine/models/Model.h"
#include "game/battle/entities/BattleEntity.h"
#include "game/battle/simulation/PlayerControlledSimulation.h"
#include "game/battle/view/BattleViewInput.h"
#include "platform/scene/Image.h"

namespace driftkin {

namespace {

constexpr char kTapText[] = "tutorial_click_1";
constexpr int kTapFrame = 3;
constexpr Point kTapOffset{0, 40};
constexpr char kSwitchText[] = "tutorial_click_3";
constexpr int kSwitchFrame = 4;
constexpr Point kSwitchOffset{-30, -15};
constexpr char kClosingText[] = "tutorial_click_2";
constexpr int kClosingFrame = 1;
constexpr Point kClosingOffset{0, 40};

// The tap hint, in seconds
constexpr double kClickFadeTime = 0.5;
constexpr double kDoubleTapTime = 0.2;
constexpr double kDoubleTapSwell = 0.3;
constexpr double kClickWaitTime = 2;

// The hint loops from start to lift to wait and back; the double tap comes between start and lift
// once the first target is given.
enum ClickStep : int { kClickStart, kClickDoubleTap, kClickLift, kClickWait };

}  // namespace

void BattleTutorialThree::start() {
    BattleTutorial::start();
    m_ClickHolder = make<scene::Container>();
    // The finger is drawn over the enemy to be tapped, so the holder must let touches through.
    m_ClickHolder->setTouchable(false);
    addChild(m_ClickHolder);
    // Until the switch is done, targets are given by tapping only.
    m_View->m_CanDrag = false;
}

void BattleTutorialThree::destroy() {
    // The flag turns a second call into a no-op. The finger leaves m_ClickHolder before the holder
    // is removed for good, since the finger is an inherited member and not this lesson's own.
    if (std::exchange(m_ThreeDestroyed, true)) return;
    removeClickAction();
    BattleTutorial::destroy();
    m_ClickHolder->removeFromParent(true);
    if (m_CharacterDim) {
        unplay(m_CharacterDim);
        m_CharacterDim->removeFromParent(true);
        m_CharacterDim = nullptr;
    }
}

// With enemies A and B in that order and no target yet, this answers B; once the beast targets B,
// it answers A. That change makes the same dim and hint code point at the enemy to switch to. The
// answer is null when there is no enemy or the beast already targets the only one.
IBattleTarget* BattleTutorialThree::getEnemy() const {
    const IBattleAttacker* beast = playerAttacker();
    const IBattleTarget* own = beast ? beast->getTarget() : nullptr;
    const BattleList<IBattleTarget> targets = m_Simulation->getTargets(kSideEnemy);
    for (int i = targets.size() - 1; i >= 0; --i) {
        if (&targets[i] != own) return &targets[i];
    }
    return nullptr;
}

// ---- The frame ----

void BattleTutorialThree::updateBattle() {
    BattleTutorial::updateBattle();
    bool advance = false;
    IBattleAttacker* beast = playerAttacker();
    if (m_Simulation->isBattleStarted()) {
        advance = true;
        // Tested each frame, so a dim that dropCharacterDim has released is replaced here before
        // the phase step wants it.
        if (!m_CharacterDim && getEnemy()) m_CharacterDim = createEnemyDim();
        const int time = m_Simulation->getBattleTime();
        if (beast && m_TargetPhase < kPhaseDone) {
            // With no other enemy to point at, no step runs and advance stays true, so the lesson
            // does not freeze the battle.
            if (IBattleTarget* enemy = getEnemy()) {
                const Point point = BattleView::getScreenPosition(enemy->getSide(), enemy->getPosition());
                advance = updatePhase(*beast, point, time);
            }
        }
    }
    stepSimulation(advance);
    m_View->update();
}

bool BattleTutorialThree::updatePhase(IBattleAttacker& beast, Point enemy, int time) {
    switch (m_TargetPhase) {
        case kPhaseTapEnemy: return tapEnemy(beast, enemy);
        case kPhaseSwitchTarget: return switchTarget(beast, time);
        case kPhaseClosingText: closingText(time); return true;
        default: return true;
    }
}

bool BattleTutorialThree::tapEnemy(IBattleAttacker& beast, Point enemy) {
    if (!beast.getTarget()) {
        // m_CharDimmed lets the dim and its text appear once instead of on each frame of the hold.
        if (!m_CharDimmed && m_CharacterDim) {
            dimTarget(m_CharacterDim, scene::Transition::kEaseOut);
            const Ref<scene::Image> box = createTextBox(kTapText, kTapFrame);
            box->setPosition(enemy.x - box->width() + kTapOffset.x, enemy.y + kTapOffset.y);
            showText(box);
            m_CharDimmed = true;
        }
        if (!m_ShowingClick) showClickAction();
        return false;
    }
    m_TargetPhase = kPhaseSwitchTarget;
    forgetText();
    // A new dim is built next frame, around the enemy that is then the one to switch to.
    if (m_CharDimmed) dropCharacterDim(true);
    if (m_ShowingClick) removeClickAction();
    return true;
}

bool BattleTutorialThree::switchTarget(IBattleAttacker& beast, int time) {
    IBattleTarget* enemy = getEnemy();
    // Kept from the first frame of the phase on, because getEnemy() leaves out the beast's current
    // target and so answers another enemy as soon as the switch is made.
    if (!m_PhaseOneTarget && enemy) m_PhaseOneTarget = enemy->entity();
    const int period = beast.getSpeed();
    // The inner max keeps the upper bound from falling below 0, as std::clamp is undefined when
    // its bounds cross.
    const int left = std::clamp(beast.getAttackTime() - time, 0, std::max(period, 0));
    // With a period of 100 and an attack due at 130, time 70 leaves 60 ticks and a charge of 0.4,
    // so the battle runs on; time 90 leaves 40 and gives 0.6, so it holds. A period of 0 counts as
    // fully charged.
    const double charge = period > 0 ? 1 - static_cast<double>(left) / period : 1;
    if (charge < kSwitchCharge) return true;
    IBattleTarget* target = beast.getTarget();
    // Only the remembered enemy counts as the switch; choosing a third one leaves the battle held.
    const bool switched = target && m_PhaseOneTarget && &target->entity() == m_PhaseOneTarget.get();
    if (!switched) {
        if (!m_ShowingClick) showClickAction();
        if (!m_CharDimmed && m_CharacterDim && enemy) {
            const Point point = BattleView::getScreenPosition(enemy->getSide(), enemy->getPosition());
            const Ref<scene::Image> box = createTextBox(kSwitchText, kSwitchFrame);
            box->setPosition(point.x - box->width() + kSwitchOffset.x, point.y + kSwitchOffset.y);
            showText(box);
            dimTarget(m_CharacterDim, scene::Transition::kEaseOut);
            m_CharDimmed = true;
        }
        return false;
    }
    m_TargetPhase = kPhaseClosingText;
    forgetText();
    // The faded dim is kept here, since a null m_CharacterDim would make updateBattle build
    // another one next frame. destroy() removes it.
    if (m_CharDimmed) dropCharacterDim(false);
    if (m_ShowingClick) removeClickAction();
    m_View->m_CanDrag = true;
    return true;
}

void BattleTutorialThree::closingText(int time) {
    // A negative start means not yet set. If the phase begins at time 400, the text comes once the
    // time passes 460 and goes once it passes 580. This works because the phase lets the
    // simulation advance.
    if (m_SwitchTargetStartTime < 0) m_SwitchTargetStartTime = time;
    const int elapsed = time - m_SwitchTargetStartTime;
    if (elapsed > kClosingTextEnd) {
        forgetText();
        m_TargetPhase = kPhaseDone;
    } else if (elapsed > kClosingTextStart && !m_TutorialText) {
        const Ref<scene::Image> box = createTextBox(kClosingText, kClosingFrame);
        box->setPosition(m_PlayerPos.x + kClosingOffset.x, m_PlayerPos.y + kClosingOffset.y);
        showText(box);
    }
}

void BattleTutorialThree::forgetText() {
    if (m_TutorialText) hideText(m_TutorialText);
    m_TutorialText = nullptr;
}

void BattleTutorialThree::dropCharacterDim(bool release) {
    const Ref<scene::Tween> fade = removeDimTarget(m_CharacterDim, scene::Transition::kLinear);
    m_CharDimmed = false;
    if (!release) return;
    // The member is cleared at once so that a new dim can be built, while the callback's own
    // reference keeps the old one alive until its fade ends. Without a fade it is removed right
    // away.
    const Ref<scene::DisplayObject> dim = std::exchange(m_CharacterDim, nullptr);
    if (fade) {
        fade->setOnComplete([dim]() { dim->removeFromParent(true); });
    } else if (dim) {
        dim->removeFromParent(true);
    }
}

// ---- The tap hint ----

void BattleTutorialThree::showClickAction() {
    m_ClickHolder->addChild(m_Finger);
    m_ShowingClick = true;
    clickStep(kClickStart);
}

void BattleTutorialThree::removeClickAction() {
    // Detached without disposal, because the next showClickAction adds the same finger again.
    if (m_Finger) m_Finger->removeFromParent();
    stop(m_ClickTween);
    m_ClickTween = nullptr;
    m_ShowingClick = false;
}

void BattleTutorialThree::scaleFinger(double scale) {
    // A model refuses its display object's scale; the dynamic scale animates without baking the art again.
    m_Finger->setDynamicScale(scale, scale);
}

void BattleTutorialThree::clickStep(int step) {
    // A step that arrives after the hint was removed must not start a new tween.
    if (!m_ShowingClick) return;
    stop(m_ClickTween);
    int next = kClickStart;
    switch (step) {
        // The enemy is looked up again on each round, so the hint follows a change of target.
        // Without one it ends, and clearing m_ShowingClick lets a phase step start it afresh.
        case kClickStart: {
            IBattleTarget* enemy = getEnemy();
            if (!enemy) {
                removeClickAction();
                return;
            }
            const Point point = BattleView::getScreenPosition(enemy->getSide(), enemy->getPosition());
            m_Finger->setPosition(point.x, point.y);
            m_Finger->setAlpha(0);
            scaleFinger(kFingerScale);
            m_ClickTween = make<scene::Tween>(m_Finger, kClickFadeTime, scene::Transition::kEaseOut);
            m_ClickTween->fadeTo(1);
            m_ClickTween->setOnUpdate(weakly(this, &BattleTutorialThree::onClickProgress, kClickStart));
            next = m_TargetPhase == kPhaseTapEnemy ? kClickLift : kClickDoubleTap;
            break;
        }
        case kClickDoubleTap:
            m_ClickTween = make<scene::Tween>(m_Finger, kDoubleTapTime, scene::Transition::kEaseOut);
            m_ClickTween->setRepeatCount(2);
            m_ClickTween->setReverse(true);
            m_ClickTween->setOnUpdate(weakly(this, &BattleTutorialThree::onClickProgress, kClickDoubleTap));
            next = kClickLift;
            break;
        case kClickLift:
            m_ClickTween = make<scene::Tween>(m_Finger, kClickFadeTime, scene::Transition::kEaseOut);
            m_ClickTween->fadeTo(0);
            m_ClickTween->setOnUpdate(weakly(this, &BattleTutorialThree::onClickProgress, kClickLift));
            next = kClickWait;
            break;
        // This tween changes nothing on the finger; it only spends the pause, and next is still
        // kClickStart, which closes the loop.
        default: m_ClickTween = make<scene::Tween>(m_Finger, kClickWaitTime); break;
    }
    m_ClickTween->setOnComplete(weakly(this, &BattleTutorialThree::clickStep, next));
    play(m_ClickTween);
}

void BattleTutorialThree::onClickProgress(int step) {
    if (!m_ClickTween) return;
    const double progress = m_ClickTween->progress();
    switch (step) {
        // With kFingerScale at 2, the finger shrinks from 2 to 1 as it lands, swells up to 1.3 for
        // the double tap and grows from 1 to 2 as it lifts.
        case kClickStart: scaleFinger(1 + (kFingerScale - 1) * (1 - progress)); break;
        case kClickDoubleTap: scaleFinger(1 + (kFingerScale - 1) * progress * kDoubleTapSwell); break;
        default: scaleFinger(1 + (kFingerScale - 1) * progress); break;
    }
}

}  // namespace driftkin
