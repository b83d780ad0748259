/*
 * Teaches the elements before the first attack of the player's side, and holds the battle for a
 * short note once the enemy side has no active entity left but treasure. Both parts meet in
 * updateBattle, where either can withhold the simulation step. The element lesson swaps between
 * two looks as the player picks up or lets go of the beast: arrows with two lit beasts, or the lit
 * element chart. handleStartAttack counts the attacks that end the lesson, and m_CharDimmed
 * records which look is up.
 */
#include "game/battle/tutorial/BattleTutorialTwo.h"

#include "engine/models/Model.h"
#include "engine/models/ModelManager.h"
#include "game/Globals.h"
#include "game/battle/entities/BattleSide.h"
#include "game/battle/simulation/BattleAttackInfo.h"
#include "game/battle/simulation/PlayerControlledSimulation.h"
#include "game/battle/view/BattleViewInput.h"
#include "managers/data/UIManager.h"
#include "platform/scene/Image.h"
#include "platform/scene/Stage.h"
#include "platform/scene/Texture.h"

namespace driftkin {

namespace {

constexpr char kArrowImage[] = "tutorial arrow";

constexpr char kCharacterText[] = "tutorial_element_0";
constexpr char kElementText[] = "tutorial_element_1";
constexpr char kFrenzyText[] = "tutorial_frenzy_1";
constexpr int kCentredFrame = 2;
constexpr double kElementTextTop = 150;
constexpr double kFrenzyTextTop = 200;

/// The front middle slot, under which the first text stands.
constexpr int kFrontMiddle = 4;
constexpr int kBelowFrame = 1;
constexpr int kAboveFrame = 8;
constexpr Point kBelowOffset{40, 50};
constexpr Point kAboveOffset{40, -40};

constexpr Point kPlayerArrowOffset{-70, -60};
constexpr Point kEnemyArrowOffset{-70, -40};

}  // namespace

void BattleTutorialTwo::start() {
    BattleTutorial::start();
    // The inner value is a double, so 220 / 255 keeps its fraction and goes in as about 0.86.
    m_ElementSpotlightTexture =
        createSpotlight(std::round(kElementSpotlightSize * Globals::s_GlobalScale), kElementSpotlightInner / 255);
    m_ArrowHolder = make<scene::Container>();
    m_ArrowHolder->setTouchable(false);
    // The loop runs over pointers to the members, so that each new model lands in the member
    // itself and not in a copy.
    for (Ref<Model>* arrow : {&m_PlayerArrow, &m_EnemyArrow}) {
        *arrow = ModelManager::getModel(UIManager::getImageFilename(kArrowImage));
        (*arrow)->setAlpha(0);
        (*arrow)->setTouchable(false);
        m_ArrowHolder->addChild(*arrow);
    }
    addChild(m_ArrowHolder);
}

void BattleTutorialTwo::destroy() {
    if (std::exchange(m_TwoDestroyed, true)) return;
    BattleTutorial::destroy();
    // Each arrow's fade is taken off before the arrow is cleaned up, so that no tween goes on
    // changing it.
    for (const Ref<Model>& arrow : {m_PlayerArrow, m_EnemyArrow}) {
        unplay(arrow);
        arrow->cleanup();
    }
    if (m_ElementSpotlightTexture) m_ElementSpotlightTexture->dispose();
    for (const Ref<scene::Container>& dim : {m_CharacterDim, m_ElementDim}) {
        // The dims are built on the lesson's first frame, so they are still null if the battle
        // never got that far.
        if (!dim) continue;
        unplay(dim);
        dim->removeFromParent(true);
    }
    m_ArrowHolder->removeFromParent(true);
}

void BattleTutorialTwo::handleStartAttack(BattleAttackInfo& attack) {
    BattleTutorial::handleStartAttack(attack);
    const IBattleAttacker* attacker = attack.getAttacker();
    if (!attacker || attacker->getSide() != kSidePlayer) return;
    // The value is replaced, not multiplied: an element factor of 1.5 sets 5, while a factor of 1
    // keeps what the base call left.
    if (attack.elementMod() > 1) attack.m_DamageMod = kStrongDamageMod;
    ++m_AttackCount;
}

Ref<scene::Tween> BattleTutorialTwo::fadeArrow(const Ref<Model>& arrow, double alpha) {
    // An earlier fade must go first, or two tweens could pull the same alpha in opposite
    // directions.
    unplay(arrow);
    const auto tween = make<scene::Tween>(arrow, kArrowFadeTime);
    tween->fadeTo(alpha);
    play(tween);
    return tween;
}

// ---- The frame ----

void BattleTutorialTwo::updateBattle() {
    // The lesson below can turn advance from true to false but not back, so the note's hold stands
    // whatever the lesson finds.
    bool advance = !updateFrenzyNote();
    BattleTutorial::updateBattle();
    if (m_Simulation->isBattleStarted()) {
        IBattleAttacker* beast = playerAttacker();
        if (!beast) return;
        if (m_AttackCount == 0) {
            const bool hasTarget = beast->getTarget() != nullptr;
            updateElementLesson(*beast);
            // A beast that loses its target before its first attack stops the battle again.
            if (!hasTarget) advance = false;
        }
    }
    stepSimulation(advance);
    m_View->update();
}

bool BattleTutorialTwo::updateFrenzyNote() {
    const BattleSide* enemies = m_Simulation->getBattleSide(kSideEnemy);
    if (m_LunarFrenzyShown || !enemies || enemies->hasActiveNonTreasureEntities()) return false;
    if (m_LunarFrenzyTimer == 0) showCentredText(kFrenzyText, kFrenzyTextTop);
    ++m_LunarFrenzyTimer;
    // This counts frames, because battle time stands still during the hold. Untouched, the 121st
    // call ends the note; with a touch down, the 31st can. That last call still answers true, so
    // the battle resumes on the next frame.
    if (m_LunarFrenzyTimer > kFrenzyNoteFrames ||
        (m_LunarFrenzyTimer > kFrenzyNoteTouchFrames && m_View->isTouching())) {
        m_LunarFrenzyShown = true;
        if (m_TutorialText) hideText(m_TutorialText);
    }
    return true;
}

void BattleTutorialTwo::updateElementLesson(IBattleAttacker& beast) {
    if (!m_CharacterDim) m_CharacterDim = createTwoBeastDim();
    if (!m_ElementDim) m_ElementDim = createElementDimmer();
    if (beast.getTarget()) {
        // m_CharDimmed alone would miss the element look, which clears it, so m_Dimmed is tested
        // too. Clearing both makes this cleanup run once.
        if (m_Dimmed || m_CharDimmed) {
            removeDimTarget(m_CharacterDim);
            removeDimTarget(m_ElementDim);
            fadeArrow(m_PlayerArrow, 0);
            fadeArrow(m_EnemyArrow, 0);
            if (m_TutorialText) hideText(m_TutorialText);
            m_Dimmed = false;
            m_CharDimmed = false;
        }
        return;
    }
    const bool dragging = m_View->isDragging();
    // Each look is set up only when the drag state and m_CharDimmed disagree, which keeps the
    // fades and the text from restarting on each frame.
    if (dragging && m_CharDimmed) {
        showElementLook();
    } else if (!dragging && !m_CharDimmed) {
        showCharacterLook();
    }
}

void BattleTutorialTwo::showCharacterLook() {
    removeDimTarget(m_ElementDim, scene::Transition::kEaseOut);
    dimTarget(m_CharacterDim, scene::Transition::kEaseOut);
    m_PlayerArrow->setPosition(m_PlayerPos.x + kPlayerArrowOffset.x, m_PlayerPos.y + kPlayerArrowOffset.y);
    if (IBattleTarget* enemy = getEnemy()) {
        const Point e = BattleView::getScreenPosition(enemy->getSide(), enemy->getPosition());
        m_EnemyArrow->setPosition(e.x + kEnemyArrowOffset.x, e.y + kEnemyArrowOffset.y);
        fadeArrow(m_EnemyArrow, 1);
    }
    fadeArrow(m_PlayerArrow, 1);
    const IBattleAttacker* beast = playerAttacker();
    // In the front middle slot the text goes 50 below the beast's point, in other slots 40 above
    // it.
    const bool below = beast && beast->getPosition() == kFrontMiddle;
    const Ref<scene::Image> box = createTextBox(kCharacterText, below ? kBelowFrame : kAboveFrame);
    const Point offset = below ? kBelowOffset : kAboveOffset;
    box->setPosition(m_PlayerPos.x + offset.x, m_PlayerPos.y + offset.y);
    showText(box);
    m_CharDimmed = true;
}

void BattleTutorialTwo::showElementLook() {
    removeDimTarget(m_CharacterDim, scene::Transition::kEaseOut);
    dimTarget(m_ElementDim, scene::Transition::kEaseOut);
    fadeArrow(m_PlayerArrow, 0);
    fadeArrow(m_EnemyArrow, 0);
    showCentredText(kElementText, kElementTextTop);
    // Cleared so that letting go of the beast without a target brings the character look back.
    m_CharDimmed = false;
}

void BattleTutorialTwo::showCentredText(const std::string& key, double top) {
    const Ref<scene::Image> box = createTextBox(key, kCentredFrame);
    // Rounded to a whole pixel: a box 301 wide on a stage of 960 goes to 330, not 329.5.
    box->setPosition(std::round((Globals::stage->stageWidth() - box->width()) / 2), top);
    showText(box);
}

// ---- The element dim ----

Ref<scene::Container> BattleTutorialTwo::createElementDimmer() {
    const auto dim = make<scene::Container>();
    dim->setAlpha(0);
    const double w = Globals::stage->stageWidth();
    const double h = Globals::stage->stageHeight();
    const double m = w / 2;
    const Rect e = addSpotlight(*dim, m_ElementSpotlightTexture, m_View->getElementChartPos());
    const Rect p = addSpotlight(*dim, m_SpotlightTexture, m_PlayerPos);
    // Without an enemy to light, the right half stays dark but for the chart.
    IBattleTarget* enemy = getEnemy();
    const Rect q = enemy ? addSpotlight(*dim, m_SpotlightTexture, spotPoint(*enemy)) : Rect{w, h, 0, 0};

    // The covers fill the left half around the player's spot and the chart without overlapping: a
    // full strip left of the spot, the part under it, and the part right of it below the chart.
    addCover(*dim, 0, 0, p.left(), h);
    addCover(*dim, p.left(), p.bottom(), p.right(), h);
    addCover(*dim, p.right(), e.bottom(), m, h);
    // Take a chart from x 330 with its bottom at 150. A spot over x 100 to 300 with its top at 200
    // ends left of the chart, so the covers go above the spot and into the gap from 300 to 330. A
    // spot over x 200 to 400 reaches under the chart, so the second cover fills the strip from y
    // 150 to 200 between them.
    if (p.top() < e.bottom() || p.right() <= e.left()) {
        addCover(*dim, p.left(), 0, p.right(), p.top());
        addCover(*dim, p.right(), 0, e.left(), e.bottom());
    } else {
        addCover(*dim, p.left(), 0, e.left(), p.top());
        addCover(*dim, e.left(), e.bottom(), p.right(), p.top());
    }

    // The right half mirrors the left. With no enemy, q is an empty rectangle at the bottom right
    // corner, so the covers at its edges have no area and the other two fill everything beside and
    // below the chart.
    addCover(*dim, q.right(), 0, w, h);
    addCover(*dim, q.left(), q.bottom(), q.right(), h);
    addCover(*dim, m, e.bottom(), q.left(), h);
    if (q.top() < e.bottom() || q.left() >= e.right()) {
        addCover(*dim, q.left(), 0, q.right(), q.top());
        addCover(*dim, e.right(), 0, q.left(), e.bottom());
    } else {
        addCover(*dim, e.right(), 0, q.right(), q.top());
        addCover(*dim, q.left(), e.bottom(), e.right(), q.top());
    }
    return dim;
}

}  // namespace driftkin
