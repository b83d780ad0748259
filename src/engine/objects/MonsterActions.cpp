// What a beast does while it stands on the playfield.

#include "engine/nav/Nav.h"
#include "engine/objects/Monster.h"
#include "engine/playfield/Playfield.h"
#include "game/Debug.h"
#include "game/player/Player.h"
#include "managers/sound/SoundManager.h"
#include "platform/core/Clock.h"

namespace driftkin {

namespace {

constexpr char kAnimAttack[] = "attack";
constexpr char kAnimHit[] = "hit";
constexpr char kAnimDeath[] = "death";

// Longest time one update may count, so after a gap of 3 seconds actionTimeInterval is still 0.2.
constexpr double kMaxStepSeconds = 0.2;
constexpr std::int64_t kMaxAttackMillis = 500;
constexpr std::int64_t kMinChaseMillis = 1000;
constexpr std::int64_t kMaxChaseMillis = 5000;
// In cells.
constexpr double kAggroRadius = 10;
constexpr double kGiveUpDistance = 11;
constexpr double kHomeDistance = 0.4;

}  // namespace

// A caller that names its own animation skips enterAction, and with it the sounds, resets and
// alarms tied to entering the action.
void Monster::setAction(int action, const std::string& anim, const PlayAnimOptions& options) {
    Moby::setAction(action, anim, options);
    if (anim.empty()) enterAction();
}

void Monster::enterAction() {
    switch (action()) {
        case ACTION_IDLE:
            meanderCenter.reset();
            playAnim(ANIM_IDLE);
            break;
        case ACTION_WALK: playAnim(ANIM_WALK); break;
        case ACTION_ATTACK:
            SoundManager::play("monster_attack");
            playAnim(kAnimAttack);
            break;
        case ACTION_HIT: playAnim(kAnimHit); break;
        case ACTION_DEATH: playAnim(kAnimDeath); break;
        case ACTION_WAIT: playAnim(ANIM_IDLE); break;
        case ACTION_AGGRO:
            // The spot where the chase begins is kept as the home that stepGoHome walks back to.
            m_AggroStartPos = pos;
            m_AggroStartTime = Clock::millis();
            // The alarm spreads in a chain, since each neighbour woken here alerts its own
            // neighbours in turn. It ends because a beast already in ACTION_AGGRO is skipped,
            // which also covers this beast if the query returns it.
            for (const Ref<Monster>& neighbour : getAggroMonstersInRange()) {
                if (neighbour->action() != ACTION_AGGRO) neighbour->setAction(ACTION_AGGRO);
            }
            playAnim(ANIM_WALK);
            break;
        default: break;
    }
}

void Monster::update() {
    Moby::update();
    // Without a playfield lastUpdateTime stays as it was, and the clamp below absorbs the gap once
    // a playfield exists again.
    if (!Playfield::getInstance()) return;

    const std::int64_t now = Clock::millis();
    actionTimeInterval = clampTo(static_cast<double>(now - lastUpdateTime) / 1000, 0, kMaxStepSeconds);
    lastUpdateTime = now;

    const IsoVec before = pos;
    stepAction();
    // Only a step that changed the position renders again.
    if (pos != before) qvRender();
}

void Monster::stepAction() {
    const bool animFinished = animCycles > 0;
    // An idle beast on an authored path follows it and neither meanders nor reaches
    // updateAttackTransitions.
    if (isOnPath() && action() == ACTION_IDLE) {
        stepPath();
        return;
    }
    switch (action()) {
        case ACTION_IDLE:
            if (canMeander) doMeander();
            updateAttackTransitions();
            break;
        case ACTION_WALK:
            if (moveTowardTarget() == ACTION_STATUS_COMPLETE) setAction(ACTION_IDLE);
            break;
        case ACTION_ATTACK:
            // The time limit ends the attack even if another animation is playing or the attack
            // animation has not completed a cycle within 500 ms.
            if ((curAnimName() == kAnimAttack && animFinished) || currentActionTime() > kMaxAttackMillis)
                setAction(ACTION_IDLE);
            break;
        case ACTION_HIT:
            // A beast that has been hit goes on to attack once the hit animation has played
            // through.
            if (animFinished) setAction(ACTION_ATTACK);
            break;
        case ACTION_DEATH:
            if (animFinished) bury();
            break;
        case ACTION_AGGRO: stepAggro(); break;
        case ACTION_GO_HOME: stepGoHome(); break;
        default: break;
    }
}

// The route is worked out afresh on each step because the player moves. The chase ends when the
// beast is blocked, when it is outrun, or after 5 seconds in any case.
void Monster::stepAggro() {
    const IsoVec target = Player::player->planetPos;
    followPathTo(target);
    updateAttackTransitions();

    const bool blocked = moveTowardTarget() == ACTION_STATUS_COLLISION;
    // Both conditions must hold: a player 20 cells away after 900 ms is still chased, but one 11.5
    // cells away after 1001 ms is not.
    const bool outrun =
        Clock::millis() - m_AggroStartTime > kMinChaseMillis && IsoVec::dist(pos, target) > kGiveUpDistance;
    if (blocked || outrun || currentActionTime() > kMaxChaseMillis) setAction(ACTION_GO_HOME);
}

// Being blocked also ends the walk home, so the beast may turn idle short of its starting point
// rather than push on forever.
void Monster::stepGoHome() {
    followPathTo(m_AggroStartPos);
    const ActionStatus status = moveTowardTarget();
    const bool stopped = status == ACTION_STATUS_COLLISION || status == ACTION_STATUS_COMPLETE;
    if (stopped || IsoVec::dist(pos, m_AggroStartPos) < kHomeDistance) setAction(ACTION_IDLE);
}

// Splits a route into the next waypoint, in targetPos, and the rest, in navPath. A route of A, B,
// C leaves targetPos at A and navPath with B and C. If no route is found, targetPos stays at the
// goal itself.
void Monster::followPathTo(const IsoVec& goal) {
    targetPos = goal;
    navPath = Nav::makeNavPath(pos, targetPos, this, {.shortRange = true});
    if (navPath.empty()) return;
    targetPos = navPath.front();
    navPath.erase(navPath.begin());
}

void Monster::walkTo(const IsoVec& goal, const Ref<GameObj>& target) {
    m_TargetObj = target;
    followPathTo(goal);
    setAction(ACTION_WALK);
}

void Monster::qvRender(double scale) {
    Moby::qvRender(scale);
    scaleClip(1);
}

// A wild beast of this game never turns to attack on its own, so the idle and aggro steps have nothing to change here;
// the hook stays for the kinds of beast that replace it.
void Monster::updateAttackTransitions() {}

// Only starts the death; stepAction calls bury once the animation has completed a cycle.
void Monster::die() {
    setAction(ACTION_DEATH, kAnimDeath);
}

void Monster::bury() {
    const Ref<Playfield> field = Playfield::getInstance();
    if (!field) return;
    field->removeGameplayObject(*this);
    cleanup();
}

std::vector<Ref<Monster>> Monster::getAggroMonstersInRange(double radius) const {
    const Ref<Playfield> field = Playfield::getInstance();
    if (!field) return {};

    std::vector<Ref<Monster>> beasts;
    // A negative radius selects the default of 10 cells.
    const ObjectQuery query{.classType = CLASS_MONSTER, .range = radius < 0 ? kAggroRadius : radius, .pos = pos};
    for (const Ref<GameObj>& object : field->getAllObjects(query)) {
        if (const Ref<Monster> beast = refCast<Monster>(object)) beasts.push_back(beast);
    }
    return beasts;
}

}  // namespace driftkin
