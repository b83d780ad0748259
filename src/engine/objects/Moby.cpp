/*
 * Animates a figure and walks it over the playfield. loadAnims() turns the definition's files into
 * clips, one for each animation name, and playAnim() puts one of them into the container, so clips
 * must be loaded before an animation can show. followPath() with stepPath(), and doMeander(),
 * choose targetPos; moveTowardTarget() takes a single step toward it, with navPath holding the
 * waypoints still to come, and its status tells them when to choose again. Turning picks the art
 * by facing and mirrors it for the left-hand ones, so a change to _rot must go through setRot().
 */
#include "engine/objects/Moby.h"

#include <cmath>

#include "engine/nav/Nav.h"
#include "engine/objects/LevelRect.h"
#include "engine/objects/MobyClip.h"
#include "engine/objects/Monster.h"
#include "engine/objects/MonsterCollDataVO.h"
#include "engine/objects/PathNode.h"
#include "engine/objects/RectGameDataVO.h"
#include "engine/objects/Tile.h"
#include "engine/playfield/Iso.h"
#include "engine/playfield/Playfield.h"
#include "engine/tags/MobyTag.h"
#include "engine/tags/MonsterSkinTag.h"
#include "engine/tags/MonsterTag.h"
#include "engine/tags/TileTag.h"
#include "engine/util/MathUtils.h"
#include "engine/vo/FilenameTagVO.h"
#include "managers/network/TimeManager.h"
#include "managers/sound/SoundManager.h"
#include "platform/core/Random.h"

namespace driftkin {

namespace {

constexpr char kClipContainerName[] = "MobyAnimClipContainer";
constexpr int kDepthAdj = 4;
/// A step covers at most this much time, so that a long pause does not make a leap.
constexpr double kMaxStepSeconds = 0.2;
/// Higher or lower than this off a ramp blocks a step.
constexpr double kMaxStepHeight = 0.75;
/// Only a smaller change of direction than this keeps the current facing.
constexpr double kFacingHysteresisDegrees = 2;
constexpr double kFacingSearchStart = 90;
constexpr double kNonMonsterCollRadius = 0.5;
constexpr double kMeanderSpread = 70;
constexpr double kMeanderReach = 1.5;
constexpr int kPlayFromFrame = 1;

/// True for the two left-hand facings, which mirror the drawn art.
bool mirrored(int facing) {
    return facing == GameObj::BACK_LEFT || facing == GameObj::FRONT_LEFT;
}

// Takes the short way round, so the result lies between 0 and 180: 350 and 10 differ by 340, which
// becomes 20.
double absAngleDiff(double a, double b) {
    double d = std::fmod(std::abs(a - b), 360.0);
    return d > 180 ? 360 - d : d;
}

double uniform(double min, double max) {
    return min + Random::next() * (max - min);
}

}  // namespace

Moby::Moby(const Ref<MobyTag>& tag, int level, const MobyOptions& options)
    : mobyTag(tag), m_Options(options), m_Level(level > 0 ? level : 1) {
    if (!tag) throw std::invalid_argument("Null mobyTag.");
}

Moby::~Moby() = default;

void Moby::start() {
    GameObj::start();
    m_WaitForAnimsLoad = m_Options.waitForAnims;
    depthAdj = kDepthAdj;
    animClipContainer = make<scene::Container>();
    animClipContainer->setName(kClipContainerName);
    setMainModel(animClipContainer);
    m_MaxHealth = 0;
    setLevel(m_Level);
    setRow(0);
    setCol(0);
    targetPos = {};
    curAnimClip = nullptr;
    // No clip is current yet, so this just stores the facing, which loadAnims() then reads to
    // choose the sign of the horizontal scale.
    setRot(FRONT_RIGHT);
    if (!m_Options.noAnims && !m_Options.waitForAnims) loadAnims();
    lastUpdateTime = TimeManager::getTime();
    playAnim(ANIM_IDLE);
}

void Moby::describe(Members<Moby>& m) {
    m.include<GameObj>().getter("level", &Moby::level).getter("curAnimName", &Moby::curAnimName);
}

// Level and stats

int Moby::level() const {
    return m_Level;
}

void Moby::setLevel(int value) {
    m_Level = value;
}

void Moby::incLevel() {
    setLevel(m_Level + 1);
}

int Moby::getNextLevel() const {
    return m_Level + 1;
}

double Moby::maxHealth() const {
    return m_MaxHealth;
}

void Moby::setMaxHealth(double value) {
    m_MaxHealth = std::max(value, 0.0);
}

double Moby::getBaseStat(int stat) const {
    return mobyTag ? mobyTag->getStat(stat) : 0;
}

double Moby::getStat(int stat, bool /*ignoreBattleEffects*/) const {
    // No creature of this game has perks or permanent increases of its own.
    constexpr double kPerkIncrease = 0;
    constexpr double kPermanentIncrease = 0;
    return getBaseStat(stat) + kPerkIncrease + kPermanentIncrease;
}

double Moby::getAttackMultiplierByType(int /*type*/) const {
    return 1;
}

double Moby::getDefenseMultiplierByType(int /*type*/) const {
    return 1;
}

void Moby::setName(const std::string& value) {
    if (!value.empty()) name = value;
}

// Art

std::string Moby::getFilename(const std::string& anim, int rotation) const {
    return mobyTag ? mobyTag->getFilename(anim, rotation) : "";
}

std::vector<Ref<FilenameTagVO>> Moby::getFilenames() const {
    if (!mobyTag) return {};
    const auto* monster = dynamic_cast<const Monster*>(this);
    // At stage -1 the definition's own files are used. A stage that the skin lacks, or holds as
    // null, gives an empty list and not the base art: with three stages, 0 to 2 can have files and
    // 3 has none.
    if (m_VisualEvolution > -1 && monster && monster->tag) {
        const Ref<MonsterSkinTag> skin = monster->tag->getSkin(0);
        if (skin && m_VisualEvolution < int(skin->m_Evos.size()) && skin->m_Evos[m_VisualEvolution])
            return skin->m_Evos[m_VisualEvolution]->m_Filenames;
        return {};
    }
    return mobyTag->filenames;
}

// Files with the same animation name share one clip, which loads the art of each under its own
// rotation. If several of them name a sound, the last one stays.
void Moby::loadAnims() {
    addToModelDictionary();
    // This forgets the clips without cleaning them up; where some exist, unloadAnims() has to come
    // first, as in reloadAnims().
    animClips.clear();
    curAnimClip = nullptr;
    const double clipScale = getScaleForClip();
    for (const Ref<FilenameTagVO>& file : getFilenames()) {
        if (!file) continue;
        Ref<MobyClip> clip;
        for (const Ref<MobyClip>& each : animClips) {
            if (each->animName == file->animName) clip = each;
        }
        if (!clip) {
            clip = make<MobyClip>(*this);
            clip->animName = file->animName;
            animClips.push_back(clip);
        }
        if (!file->sound.empty()) clip->sound = file->sound;
        clip->setScaleX(clipScale * (mirrored(_rot) ? -1 : 1));
        clip->setScaleY(clipScale);
        clip->load(file->getFilename(), file->animName, file->rot, file->xflip);
    }
}

void Moby::unloadAnims() {
    for (const Ref<MobyClip>& clip : animClips) clip->cleanup();
    animClips.clear();
    curAnimClip = nullptr;
}

void Moby::reloadAnims() {
    // While the animations are held back nothing is loaded here; finishWaitingForAnims() does it
    // later, with whatever stage is set by then.
    if (m_WaitForAnimsLoad) return;
    if (animClipContainer) animClipContainer->removeChildren();
    unloadAnims();
    loadAnims();
    playAnim(ANIM_IDLE);
}

// Loads the clips but starts none of them: no clip is current until playAnim() is called.
void Moby::finishWaitingForAnims() {
    if (!m_WaitForAnimsLoad) return;
    m_WaitForAnimsLoad = false;
    loadAnims();
}

void Moby::setVisualEvolution(int stage) {
    if (stage == m_VisualEvolution) return;
    m_VisualEvolution = stage;
    // A creature made without animations (one that a list only shows as a portrait) stays without them.
    if (m_Options.noAnims) return;
    reloadAnims();
}

void Moby::playAnim(const std::string& animName, const PlayAnimOptions& options) {
    if (animClips.empty()) return;
    // Asking for the running animation does not restart it, so a caller may repeat the request on
    // each frame; forceReload starts it over.
    if (curAnimClip && curAnimClip->animName == animName && !options.forceReload) return;
    animCycles = 0;
    Ref<MobyClip> found;
    for (const Ref<MobyClip>& clip : animClips) {
        if (clip->animName == animName) {
            found = clip;
            break;
        }
    }
    if (found) {
        if (curAnimClip && animClipContainer) animClipContainer->removeChild(curAnimClip);
        curAnimClip = found;
        // Turns and scale changes reach the current clip alone, so a clip that was out of use has
        // to catch up before it is shown.
        found->setAngle(_rot);
        scaleClip();
        found->playFromFrame(kPlayFromFrame);
        if (!found->sound.empty()) SoundManager::play(found->sound);
        if (animClipContainer) animClipContainer->addChild(found);
    }
    // Also sent when no clip has the name; the old clip then stays on show, though its cycle count
    // has gone back to 0.
    dispatchEvent(Event(EVENT_ANIM_CHANGED));
}

std::string Moby::curAnimName() const {
    return curAnimClip ? curAnimClip->animName : "";
}

std::string Moby::getCurAnimName() const {
    return curAnimName();
}

void Moby::qvRender(double scale) {
    setX(Iso::getX(pos));
    setY(Iso::getY(pos));
    scaleClip(scale);
    const Ref<Playfield> playfield = Playfield::getInstance();
    if (playfield && m_Model && m_Model->isWithin(*playfield)) playfield->sortMoby(*this);
}

namespace {

void commitOrDefer(MobyClip& clip) {
    if (!clip.commitScale()) MobyClip::addDeferredClip(clip);
}

}  // namespace

void Moby::scaleClip(double scale) {
    if (!curAnimClip) return;
    const double clipScale = getScaleForClip(scale);
    curAnimClip->setScaleX(clipScale * (mirrored(_rot) ? -1 : 1));
    curAnimClip->setScaleY(clipScale);
    commitOrDefer(*curAnimClip);
}

double Moby::getScaleForClip(double scale) const {
    // A scale of 0 or NaN in the definition counts as 1, since the figure would vanish otherwise.
    // With an Iso scale of 0.5, a definition scale of 2 gives 1.
    const double tagScale = mobyTag && mobyTag->scale != 0 && !std::isnan(mobyTag->scale) ? mobyTag->scale : 1;
    return Iso::getScale() * scale * tagScale;
}

void Moby::applyRotation() {
    if (!curAnimClip) return;
    const double current = curAnimClip->scaleX();
    const bool wantNegative = mirrored(_rot);
    // Changes the sign and keeps the size, so a scale passed to qvRender() survives a turn: 0.8
    // becomes -0.8 when the figure turns left.
    if ((current < 0) != wantNegative) curAnimClip->setScaleX(-current);
    commitOrDefer(*curAnimClip);
}

bool Moby::hitTest(int globalX, int globalY) const {
    if (curAnimClip) return curAnimClip->hitTestXY(globalX, globalY);
    return GameObj::hitTest(globalX, globalY);
}

void Moby::adjustTintByRectangle(double maxDelta) {
    const Ref<Playfield> playfield = Playfield::getInstance();
    if (!playfield) return;
    // This target holds where no tint area covers the position, so the figure loses its tint after
    // leaving one. Where areas overlap, the first one found wins.
    std::array<double, 3> target = {1, 1, 1};
    for (const Ref<LevelRect>& rect : playfield->getRectsByPos(pos, {.region = region()})) {
        if (rect->type() != RectGameDataVO::ACTION_TINT) continue;
        const Ref<RectGameDataVO> data = rect->rectGameData();
        target = {data->tintR, data->tintG, data->tintB};
        break;
    }
    lerpTint(target[0], target[1], target[2], maxDelta);
}

// Walking

void Moby::setAction(int action, const std::string& anim, const PlayAnimOptions& options) {
    state = action;
    subState = 0;
    actionStartTime = TimeManager::getTime();
    if (!anim.empty()) playAnim(anim, options);
}

std::int64_t Moby::currentActionTime() const {
    return TimeManager::getTime() - actionStartTime;
}

void Moby::setRot(int value) {
    _rot = value;
    if (!curAnimClip) return;
    curAnimClip->setAngle(value);
    applyRotation();
}

void Moby::rotate() {
    const int facing = _rot < 0 || _rot >= MAX_ANGLES ? 0 : _rot;
    setRot((facing + 3) % MAX_ANGLES);
}

void Moby::turnTowardPos(const IsoVec& point) {
    const int facing = calcFacingAngle(point);
    if (facing != _rot) setRot(facing);
}

// Picks the facing nearest to the direction of the point, but changes it only for a clear gain. If
// facings lay at 0 and 90 degrees and the current one were 0, a direction of 46 would gain 46 - 44
// = 2 and keep it, while 47 would gain 4 and turn. This stops flicker between two facings on a
// diagonal.
int Moby::calcFacingAngle(const IsoVec& point) const {
    const double dx = point.x - pos.x;
    const double dy = point.y - pos.y;
    const double a = dx == 0 && dy == 0 ? 0 : std::atan2(dy, dx) * 180 / std::numbers::pi;
    const double d = absAngleDiff(a, rotToDegrees(_rot));
    int best = _rot;
    double bestDiff = kFacingSearchStart;
    for (int facing = 0; facing < MAX_ANGLES; ++facing) {
        const double diff = absAngleDiff(a, rotToDegrees(facing));
        if (diff < bestDiff) {
            bestDiff = diff;
            best = facing;
        }
    }
    return std::abs(d - bestDiff) > kFacingHysteresisDegrees ? best : _rot;
}

// The position changes after both the tile and the height check have passed. On a collision the
// figure therefore stays where it is, though it may already have turned and taken its next
// waypoint.
Moby::ActionStatus Moby::moveTowardTarget() {
    if (navPath.empty()) navPath.clear();
    IsoVec goal = targetPos;
    const Ref<Playfield> playfield = Playfield::getInstance();
    if (!playfield) return ACTION_STATUS_OK;
    if (playfield->regionHasTintRectangles(region())) adjustTintByRectangle(0.05);

    const auto deltaTo = [this](const IsoVec& to) {
        IsoVec delta;
        delta.setFromScalars(to.x - pos.x, to.y - pos.y, 0);
        return delta;
    };
    IsoVec delta = deltaTo(goal);
    // At a speed of 2, an interval of 0.5 counts as 0.2 and gives a step of 0.4.
    const double dt = std::min(actionTimeInterval, kMaxStepSeconds);
    const double step = walkSpeed * dt;
    turnTowardPos(targetPos);
    // A waypoint is given up for the next one when less than two steps remain, so the figure
    // rounds corners without stopping: with a step of 0.4 it switches below 0.8. The last target
    // is not cut short here, as navPath is then empty.
    if (!navPath.empty() && 2 * step > delta.length2D()) {
        targetPos = navPath.front();
        goal = targetPos;
        delta = deltaTo(goal);
        navPath.erase(navPath.begin());
    }
    IsoVec move = delta;
    move.scale2D(step);
    IsoVec probe = pos;
    probe.x += move.x;
    probe.y += move.y;
    if (!playfield->isTileWalkable(probe, {.ignoreMoby = this})) return ACTION_STATUS_COLLISION;
    Ref<Tile> groundTile;
    const double ground = Nav::getGroundZ(probe, {.groundTile = &groundTile});
    const bool onRamp = groundTile && groundTile->tag() && groundTile->tag()->isRamp();
    if (std::abs(ground - pos.z) > kMaxStepHeight && !onRamp) return ACTION_STATUS_COLLISION;

    // A last step that would reach or pass the goal lands exactly on it; without this the figure
    // could overshoot and swing back and forth.
    if (step >= delta.length2D() && navPath.empty()) {
        pos.x = goal.x;
        pos.y = goal.y;
        distToTarget = 0;
        // The ground height found above belongs to the probe, which may lie beyond the goal, so it
        // is looked up again.
        updateGroundZ();
        return ACTION_STATUS_COMPLETE;
    }
    pos.x += move.x;
    pos.y += move.y;
    distToTarget = std::hypot(goal.x - pos.x, goal.y - pos.y);
    updateGroundZ(ground);
    return distToTarget < targetDistThresh && navPath.empty() ? ACTION_STATUS_COMPLETE : ACTION_STATUS_OK;
}

// Climbs at once but falls with a speed that grows by call, not by time: from rest the first call
// lowers the figure by one FALLING_ACCELERATION and the second by two more, until it lands.
// Returns the height of the ground, not of the figure.
double Moby::updateGroundZ(std::optional<double> groundZ) {
    const double ground = groundZ ? *groundZ : Nav::getGroundZ(pos);
    if (ground > pos.z) {
        pos.z = ground;
    } else if (pos.z > ground) {
        zVel -= FALLING_ACCELERATION;
        pos.z += zVel;
        if (pos.z < ground) {
            pos.z = ground;
            zVel = 0;
        }
    } else {
        zVel = 0;
    }
    return ground;
}

// The earlier path is dropped even if the new one is null or has no first node. A patrol also
// changes walkSpeed, which is not put back when the path ends.
void Moby::followPath(const Ref<Path>& path, bool patrol) {
    m_Path = nullptr;
    const Ref<PathNode> first = path ? path->getNode(0) : nullptr;
    if (!first) return;
    m_Path = path;
    m_PathIndex = 0;
    m_PathDirection = 1;
    m_Patrolling = patrol;
    m_PathRestTimer = TimeManager::kNoDeadline;
    if (patrol) walkSpeed = PATROL_WALK_SPEED;
    // Waypoints left from an earlier walk would lead away from the first node and delay its
    // completion.
    navPath.clear();
    targetPos = first->pos;
    playAnim(ANIM_WALK);
}

void Moby::stepPath() {
    if (!m_Path) return;
    if (m_PathRestTimer != TimeManager::kNoDeadline) {
        if (!TimeManager::timerExpired(m_PathRestTimer)) return;
        m_PathRestTimer = TimeManager::kNoDeadline;
        playAnim(ANIM_WALK);
    }
    // A collision counts as not yet arrived, so the next call tries for the same node again.
    if (moveTowardTarget() != ACTION_STATUS_COMPLETE) return;

    const bool atEnd = m_PathDirection > 0 ? m_PathIndex >= m_Path->lastNodeIndex() : m_PathIndex <= 0;
    if (atEnd && !m_Patrolling) {
        m_Path = nullptr;
        playAnim(ANIM_IDLE);
        return;
    }
    // A patrol turns round at both ends: three nodes are visited as 0, 1, 2, 1, 0, 1.
    if (atEnd) m_PathDirection = -m_PathDirection;
    const Ref<PathNode> next = m_Path->getNode(m_PathIndex + m_PathDirection);
    if (!next) {
        m_Path = nullptr;
        playAnim(ANIM_IDLE);
        return;
    }
    m_PathIndex += m_PathDirection;
    targetPos = next->pos;
    // A patrol rests at the nodes in between too, not just at the ends. The next target is already
    // set, so walking resumes as soon as the timer runs out.
    if (m_Patrolling) {
        m_PathRestTimer = TimeManager::setTimerInSecs(uniform(PATROL_REST_MIN_TIME, PATROL_REST_MAX_TIME));
        playAnim(ANIM_IDLE);
    }
}

// Alternates between waiting (subState 0) and walking (subState 1). The first call fixes the
// centre where the figure stands. A walk ends on arrival, on a collision, when its timer runs out
// or, if the figure must stay near, when it leaves the radius.
void Moby::doMeander() {
    if (!meanderCenter) {
        IsoVec center;
        center.setFromScalars(pos.x, pos.y, 0);
        meanderCenter = center;
        subState = 0;
        walkTimer = TimeManager::kNoDeadline;
        waitTimer = TimeManager::kNoDeadline;
    }
    if (!startPosSet) {
        startPos = pos;
        startPosSet = true;
    }
    if (subState == 0) {
        if (!TimeManager::timerExpired(waitTimer)) return;
        setMeanderTarget();
        walkTimer = TimeManager::setTimerInSecs(uniform(MEANDER_WALK_MIN_TIME, MEANDER_WALK_MAX_TIME));
        playAnim(ANIM_WALK);
        subState = 1;
        return;
    }
    bool ended = false;
    const ActionStatus status = moveTowardTarget();
    if (status == ACTION_STATUS_COMPLETE || status == ACTION_STATUS_COLLISION) ended = true;
    const MonsterCollDataVO crowd = getMonsterCollData();
    if (!crowd.monsters.empty()) {
        IsoVec toTarget = IsoVec::subVecs(targetPos, pos);
        IsoVec away = IsoVec::subVecs(pos, crowd.centerOfGravity);
        away.scale(1);
        // A negative product means that the target lies on the crowd's side. With the figure at
        // (0, 0), the crowd at (1, 0) and the target at (2, 0), it is 2 * -1 = -2, so the target
        // becomes (-1, 0) and the walk gets fresh time.
        if (IsoVec::dot(toTarget, away) < 0) {
            targetPos = IsoVec::addVecs(pos, away);
            walkTimer = TimeManager::setTimerInSecs(uniform(MEANDER_WALK_MIN_TIME, MEANDER_WALK_MAX_TIME));
        }
    }
    if (shouldStayInMeanderCenter && IsoVec::dist2DSqr(pos, *meanderCenter) > meanderRadius * meanderRadius)
        ended = true;
    if (TimeManager::timerExpired(walkTimer)) ended = true;
    if (!ended) return;
    waitTimer = TimeManager::setTimerInSecs(uniform(MEANDER_WAIT_MIN_TIME, MEANDER_WAIT_MAX_TIME));
    playAnim(ANIM_IDLE);
    subState = 0;
}

// Needs meanderCenter to be set, as doMeander() does first. The heading starts from the direction
// of the centre, or from 0 degrees when standing on it, and is turned by a random spread. A radius
// of 2 puts the target 3 cells away.
void Moby::setMeanderTarget() {
    const IsoVec& center = *meanderCenter;
    const double toCenter = center.x == pos.x && center.y == pos.y
                                ? 0
                                : std::atan2(center.y - pos.y, center.x - pos.x) * 180 / std::numbers::pi;
    const double spread = MathUtils::randInRange2(0, kMeanderSpread);
    const double direction = MathUtils::angleSum(toCenter, spread) * std::numbers::pi / 180;
    const double reach = kMeanderReach * meanderRadius;
    targetPos.setFromScalars(pos.x + std::cos(direction) * reach, pos.y + std::sin(direction) * reach, pos.z);
}

MonsterCollDataVO Moby::getMonsterCollData() const {
    MonsterCollDataVO result;
    const auto* self = dynamic_cast<const Monster*>(this);
    const double ownRadius = self && self->tag ? self->tag->collRadius : kNonMonsterCollRadius;
    const Ref<Playfield> playfield = Playfield::getInstance();
    if (!playfield) return result;
    IsoVec sum;
    for (const Ref<Monster>& other : playfield->getAllMonsters({.region = playfield->curRegion})) {
        if (!other || other.get() == self || static_cast<const GameObj*>(other.get()) == this) continue;
        // Two figures touch when they are closer than the sum of their radii: 0.5 and 0.7 give
        // 1.2, compared as 1.44 with the squared distance. At exactly that distance they do not
        // count.
        const double reach = (other->tag ? other->tag->collRadius : 0) + ownRadius;
        if (IsoVec::dist2DSqr(pos, other->pos) >= reach * reach) continue;
        result.monsters.push_back(other);
        sum.add(other->pos);
    }
    // With nobody near, centerOfGravity is left unset, so callers must look at the monsters first,
    // as doMeander() does.
    if (!result.monsters.empty()) {
        sum.mul(1.0 / double(result.monsters.size()));
        result.centerOfGravity = sum;
    }
    return result;
}

// Per frame and clean-up

void Moby::update() {
    if (curAnimClip && curAnimClip->animCycleTriggered()) ++animCycles;
}

void Moby::cleanup() {
    GameObj::cleanup();
    unloadAnims();
    animClipContainer = nullptr;
}

}  // namespace driftkin
