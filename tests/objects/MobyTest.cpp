// The walking creature: facing, falling, wandering and which animation it shows.

#include "engine/objects/Moby.h"
#include "engine/objects/MobyClip.h"
#include "engine/objects/PathGameDataVO.h"
#include "engine/objects/PathNode.h"
#include "engine/playfield/Playfield.h"
#include "engine/tags/MobyTag.h"
#include "objects/ObjectsTest.h"
#include "platform/core/Clock.h"

namespace driftkin {
namespace {

using Creatures = test::ObjectsTest;
using testing::ElementsAre;

// With no files given the creature has no art, which is enough for the tests of movement and
// facing; the animation tests pass records from art().
Ref<Moby> creature(const std::vector<Ref<FilenameTagVO>>& files = {}, const MobyOptions& options = {}) {
    const Ref<MobyTag> tag = make<MobyTag>();
    tag->filenames = files;
    return make<Moby>(tag, 1, options);
}

// Gives a point one unit from the origin on the ground. Creatures start at the origin, so it
// doubles as the direction to look in: 0 gives (1, 0) and 90 gives (0, 1), apart from rounding.
IsoVec atAngle(double degrees) {
    const double radians = degrees * std::numbers::pi / 180;
    return IsoVec{std::cos(radians), std::sin(radians), 0};
}

// Facing 0 holds at 46 degrees and gives way at 47, a little past the 45 degree midpoint, so a
// target near the border between two facings does not make the creature flicker. The negative
// angles check the same margin on the other side.
TEST_F(Creatures, TurnOnlyWhenANewFacingIsClearlyCloser) {
    struct Case {
        int from;
        double degrees;
        int to;
    };
    const Ref<Moby> walker = creature();
    for (const Case& c :
         {Case{0, 50, 3}, Case{0, 46, 0}, Case{0, 47, 3}, Case{1, 45, 0}, Case{0, -47, 1}, Case{0, -46, 0}}) {
        // The facing is set anew for each case because the result depends on the one held before:
        // 46 degrees keeps 0 only when starting from 0.
        walker->setRot(c.from);
        walker->turnTowardPos(atAngle(c.degrees));
        EXPECT_EQ(walker->rot(), c.to) << c.from << " toward " << c.degrees;
    }
    walker->setRot(2);
    // A target on the creature's own position gives no direction at all. The result is facing 0
    // and not the 2 it had, so the call does not simply leave the facing alone.
    walker->turnTowardPos(walker->pos);
    EXPECT_EQ(walker->rot(), 0);
}

TEST_F(Creatures, FallUnderAConstantAccelerationAndLand) {
    const Ref<Moby> jumper = creature();
    jumper->pos.z = 1;
    std::vector<double> heights;
    for (int call = 0; call < 4; ++call) {
        jumper->updateGroundZ(0);
        // Rounding to hundredths removes the floating-point residue of the repeated subtraction,
        // so the heights can be compared exactly.
        heights.push_back(std::round(jumper->pos.z * 100) / 100);
    }
    EXPECT_THAT(heights, ElementsAre(0.9, 0.7, 0.4, 0));
    // Landing must clear the speed, or the next fall would begin with what was left of this one.
    EXPECT_EQ(jumper->zVel, 0);
}

// The distance is measured from the creature and not from the meander centre, which is why it
// stands off-centre at (3, -2). The expected 4.5 is one and a half times a radius of 3.
TEST_F(Creatures, AMeanderHeadsOneAndAHalfRadiiAway) {
    const Ref<Moby> wanderer = creature();
    wanderer->pos = {3, -2, 0};
    wanderer->meanderCenter = IsoVec{0, 0, 0};
    for (int attempt = 0; attempt < 20; ++attempt) {
        wanderer->setMeanderTarget();
        EXPECT_NEAR(IsoVec::dist2D(wanderer->pos, wanderer->targetPos), 4.5, 1e-9);
    }
}

// The step still reports OK, so a caller cannot tell from the status that nothing moved; the
// position has to be compared.
TEST_F(Creatures, WithoutAPlayfieldAStepMovesNothing) {
    const Ref<Moby> walker = creature();
    walker->targetPos = {5, 0, 0};
    walker->actionTimeInterval = 0.5;
    EXPECT_EQ(walker->moveTowardTarget(), Moby::ACTION_STATUS_OK);
    EXPECT_EQ(walker->pos, (IsoVec{0, 0, 0}));
}

/// A row of floor cells from (0, 0) to (4, 0), the one at `raisedX` lifted by 0.8.
Ref<Playfield> floorRow(int raisedX = -1) {
    const Ref<Playfield> playfield = make<Playfield>();
    // The scale is set once the playfield exists and before any cell is placed, so that the whole
    // row is laid out at zoom 1.
    Iso::setScale(1);
    for (int x = 0; x < 5; ++x) {
        const Ref<TileTag> tag = TileTag::newTileTag(TileTag::ITEM_TYPE_FLOOR);
        tag->collision = GameObj::COLL_TYPE_FLOOR;
        const Ref<Tile> cell = make<Tile>();
        cell->setTag(tag);
        // The default raisedX of -1 matches no x from 0 to 4, which leaves the row flat.
        cell->setPosition(x, 0, x == raisedX ? 0.8 : 0);
        playfield->addTile(*cell, Playfield::LAYER_BACKGROUND);
        // Being on a layer and being in the collision grid are separate registrations, and the row
        // makes both for each cell. The tests hold the returned playfield in a local, while the
        // creature is never handed it and finds it by itself.
        playfield->addObjToCollGrid(*cell);
    }
    return playfield;
}

// The interval of 0.5 is cut to 0.2, so the first step covers 1.75 * 0.2 = 0.35 and not 0.875.
TEST_F(Creatures, WalkAFifthOfASecondAtMostPerStepAndArriveExactly) {
    const Ref<Playfield> playfield = floorRow();
    const Ref<Moby> walker = creature();
    walker->walkSpeed = 1.75;
    walker->actionTimeInterval = 0.5;
    walker->targetPos = {3, 0, 0};
    EXPECT_EQ(walker->moveTowardTarget(), Moby::ACTION_STATUS_OK);
    EXPECT_NEAR(walker->pos.x, 0.35, 1e-9);

    // The remaining 0.1 is less than a full step of 0.35. The creature must land on the target
    // without overshooting, hence the exact comparison of x and the distance of 0.
    walker->targetPos = {0.45, 0, 0};
    EXPECT_EQ(walker->moveTowardTarget(), Moby::ACTION_STATUS_COMPLETE);
    EXPECT_EQ(walker->pos.x, 0.45);
    EXPECT_EQ(walker->distToTarget, 0);
}

/// Nodes of path 9 at the given x positions on the floor row, indexed in order.
Ref<Path> pathAlong(const std::vector<double>& xs) {
    // Path id and index are filled in before validatePathData, after which the node can be reached
    // through Path::getPath(9). Paths are looked up by id from a shared place, so the tests that
    // use them end with removeAllPaths.
    for (size_t i = 0; i < xs.size(); ++i) {
        const Ref<PathNode> node = make<PathNode>();
        node->pathGameData()->pathID = 9;
        node->pathGameData()->nodeIndex = int(i);
        node->pos = {xs[i], 0, 0};
        node->validatePathData();
    }
    return Path::getPath(9);
}

/// Steps until the walker's x reaches `x` (within a few steps) and returns how many steps that took.
int stepUntil(Moby& walker, double x, int limit = 200) {
    // The position is checked before stepping, so a walker already at x gives 0, and -1 means the
    // limit ran out. The tight tolerance works because walkers stop exactly on a node; one that
    // ran past x would not be noticed.
    for (int i = 0; i < limit; ++i) {
        if (std::abs(walker.pos.x - x) < 1e-9) return i;
        // The interval is given again for each step, at the 0.2 that is the most a step makes use
        // of.
        walker.actionTimeInterval = 0.2;
        walker.stepPath();
    }
    return -1;
}

// The nodes lie at 1, 3 and 2, so the last leg goes backwards. That shows the walker follows the
// node index and not the order of the positions.
TEST_F(Creatures, FollowAPathNodeByNodeAndStopAtItsLastNode) {
    const Ref<Playfield> playfield = floorRow();
    const Ref<Path> path = pathAlong({1, 3, 2});
    const Ref<Moby> walker = creature();
    walker->followPath(path);
    EXPECT_TRUE(walker->isOnPath());
    EXPECT_GE(stepUntil(*walker, 1), 0);
    EXPECT_GE(stepUntil(*walker, 3), 0);
    EXPECT_GE(stepUntil(*walker, 2), 0);
    // Reaching the last node does not yet end the path; the step after it does, and that step must
    // leave x at 2.
    walker->actionTimeInterval = 0.2;
    walker->stepPath();
    EXPECT_FALSE(walker->isOnPath());
    EXPECT_EQ(walker->pos.x, 2);
    Path::removeAllPaths();
}

// The rest is timed by the clock and not by steps, so the test runs on virtual time. It has to
// restore real time and drop the paths at its end, and the checks are EXPECT, which let it run on
// to there after a failure.
TEST_F(Creatures, APatrolRestsAtEveryNodeAndTurnsRoundAtTheEnds) {
    Clock::useVirtualTime(1'000'000);
    const Ref<Playfield> playfield = floorRow();
    const Ref<Path> path = pathAlong({1, 3});
    const Ref<Moby> walker = creature();
    walker->followPath(path, true);
    EXPECT_EQ(walker->walkSpeed, Moby::PATROL_WALK_SPEED);
    EXPECT_GE(stepUntil(*walker, 1), 0);
    walker->actionTimeInterval = 0.2;
    // The step that reached node 0 started the rest.
    walker->stepPath();
    walker->stepPath();
    EXPECT_EQ(walker->pos.x, 1) << "a resting patrol does not move";
    // The rest is over once 2501 ms have passed. Without this advance the walker would stay at
    // node 0 and stepUntil would return -1.
    Clock::advance(2'501);
    EXPECT_GE(stepUntil(*walker, 3), 0);
    walker->stepPath();
    EXPECT_EQ(walker->pos.x, 3) << "it turned round at the far end and rests there";
    Clock::advance(2'501);
    EXPECT_GE(stepUntil(*walker, 1), 0);
    EXPECT_TRUE(walker->isOnPath());
    Clock::useRealTime();
    Path::removeAllPaths();
}

TEST_F(Creatures, LeaveAPathWhoseNextNodeIsMissingOrThatHasNoFirstNode) {
    const Ref<Playfield> playfield = floorRow();
    const Ref<Moby> walker = creature();
    // The path is fetched before it has nodes, and those made below with id 9 join this same
    // object.
    const Ref<Path> gap = Path::getPath(9);
    // Nodes 0 and 2 stand at x 1 and 3, and index 1 is left out. The walker must stop at node 0
    // and not skip ahead to node 2.
    for (const int index : {0, 2}) {
        const Ref<PathNode> node = make<PathNode>();
        node->pathGameData()->pathID = 9;
        node->pathGameData()->nodeIndex = index;
        node->pos = {double(index + 1), 0, 0};
        node->validatePathData();
    }
    walker->followPath(gap);
    EXPECT_GE(stepUntil(*walker, 1), 0);
    walker->actionTimeInterval = 0.2;
    walker->stepPath();
    EXPECT_FALSE(walker->isOnPath());
    EXPECT_EQ(walker->pos.x, 1);

    // Path 4 has no nodes, so followPath itself leaves the walker off any path, without a step
    // being needed.
    walker->followPath(Path::getPath(4));
    EXPECT_FALSE(walker->isOnPath());
    Path::removeAllPaths();
}

// Speed 5 for 0.2 seconds makes a step of one whole cell. Towards -3 it would end at x -1, where
// there is no floor; towards 3 it would end on cell 1, which is 0.8 higher.
TEST_F(Creatures, AStepOffTheFloorOrUpAHighLedgeIsRefusedButTheyStillTurn) {
    const Ref<Playfield> playfield = floorRow(1);
    const Ref<Moby> walker = creature();
    walker->walkSpeed = 5;
    walker->actionTimeInterval = 0.2;
    walker->targetPos = {-3, 0, 0};
    EXPECT_EQ(walker->moveTowardTarget(), Moby::ACTION_STATUS_COLLISION);
    EXPECT_EQ(walker->pos, (IsoVec{0, 0, 0}));
    // The facing changes although the step is refused, so the creature looks at what blocks it.
    EXPECT_EQ(walker->rot(), Moby::BACK_LEFT);

    walker->targetPos = {3, 0, 0};
    EXPECT_EQ(walker->moveTowardTarget(), Moby::ACTION_STATUS_COLLISION);
    EXPECT_EQ(walker->pos, (IsoVec{0, 0, 0}));
    EXPECT_EQ(walker->rot(), Moby::FRONT_RIGHT);
}

TEST_F(Creatures, AnAnimationChangeIsAnnouncedOnlyWhenSomethingIsShownAgain) {
    const Ref<Moby> walker = creature(art({"idle", "walk"}));
    settle();
    int changes = 0;
    // The listener joins after the first animation is already showing, so that one is not counted.
    walker->addEventListener(Moby::EVENT_ANIM_CHANGED, [&changes] { ++changes; });
    EXPECT_EQ(walker->curAnimName(), "idle");

    walker->playAnim("walk");
    // Asking for the animation already on show does nothing, and the count stays at 1.
    walker->playAnim("walk");
    EXPECT_EQ(changes, 1);
    walker->playAnim("walk", {.forceReload = true});
    EXPECT_EQ(changes, 2);
    // The reload replaces the old clip; a second child would mean that both are drawn.
    EXPECT_EQ(walker->animClipContainer->numChildren(), 1);

    // An unknown name still counts as a change because something is shown again, but the reported
    // name stays "walk".
    walker->playAnim("dance");
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(walker->curAnimName(), "walk");
}

TEST_F(Creatures, MirrorTheDrawnArtForTheLeftHandFacings) {
    const Ref<Moby> walker = creature(art({"idle"}));
    settle();
    // The scale waits for the art, and this update commits it once settle() has brought the art
    // in.
    MobyClip::update();
    walker->setRot(Moby::FRONT_LEFT);
    EXPECT_LT(walker->curAnimClip->scaleX(), 0);
    walker->setRot(Moby::FRONT_RIGHT);
    EXPECT_GT(walker->curAnimClip->scaleX(), 0);
    // Only a front view exists, so the back facings stay on it.
    walker->setRot(Moby::BACK_RIGHT);
    EXPECT_EQ(walker->curAnimClip->curAngle(), MobyClip::kFront);
}

// Finishing the wait creates the clip but starts nothing, so the name stays empty until playAnim.
TEST_F(Creatures, AHeldCreatureShowsNothingUntilAnAnimationIsAskedFor) {
    const Ref<Moby> waiting = creature(art({"idle"}), {.waitForAnims = true});
    EXPECT_TRUE(waiting->animClips.empty());
    waiting->finishWaitingForAnims();
    EXPECT_EQ(waiting->animClips.size(), 1u);
    EXPECT_EQ(waiting->curAnimName(), "");
    waiting->playAnim("idle");
    EXPECT_EQ(waiting->curAnimName(), "idle");
}

TEST_F(Creatures, CountACycleOnEveryUpdateThatFindsTheLastFrame) {
    const Ref<Moby> walker = creature(art({"idle"}));
    settle();
    MobyClip::update();
    walker->update();
    // The count goes up per update and not per completed run: two updates on the same last frame
    // give 2.
    walker->update();
    EXPECT_EQ(walker->animCycles, 2) << "a one-frame movie stands on its last frame";
    walker->playAnim("idle", {.forceReload = true});
    EXPECT_EQ(walker->animCycles, 0);
}

TEST_F(Creatures, AMissingDefinitionIsRefused) {
    // The creature cannot exist without its tag, so the constructor throws and no half-built
    // object is left to the caller.
    EXPECT_THROW(make<Moby>(nullptr), std::invalid_argument);
}

}  // namespace
}  // namespace driftkin

namespace driftkin {
namespace {

using Clips = test::ObjectsTest;

TEST_F(Clips, KeepTheirScalePendingUntilTheArtArrives) {
    const Ref<GameObj> owner = make<GameObj>();
    const Ref<MobyClip> clip = make<MobyClip>(*owner);
    clip->setScaleY(-0.6);
    // The sign and the size are kept apart: the clip reports 0.6, while its own display object
    // carries only the flip of -1.
    EXPECT_EQ(clip->scaleY(), 0.6);
    EXPECT_EQ(clip->DisplayObject::scaleY(), -1) << "the clip itself turns upside down";

    clip->load("art/props.zip", "walk", MobyClip::kFront);
    // Until the art is there the clip must answer with neutral values, and commitScale reports
    // false to say the scale is still owed.
    EXPECT_EQ(clip->totFrames(), 0);
    EXPECT_FALSE(clip->animCycleTriggered());
    EXPECT_FALSE(clip->hitTestXY(0, 0));
    EXPECT_FALSE(clip->commitScale());
    MobyClip::addDeferredClip(*clip);
    // Adding the clip twice must count as once: a single update has to take it off the list.
    MobyClip::addDeferredClip(*clip);
    EXPECT_TRUE(MobyClip::isDeferred(*clip));

    settle();
    MobyClip::update();
    EXPECT_FALSE(MobyClip::isDeferred(*clip)) << "committed once its art was there";
    EXPECT_EQ(clip->clipContainer->numChildren(), 1);
}

// The waiting list is shared by all clips and worked through by MobyClip::update, so a clip that
// is cleaned up has to take itself off it.
TEST_F(Clips, LeaveTheWaitingListWhenCleanedUp) {
    const Ref<GameObj> owner = make<GameObj>();
    const Ref<MobyClip> clip = make<MobyClip>(*owner);
    clip->load("art/props.zip", "walk", MobyClip::kFront);
    MobyClip::addDeferredClip(*clip);
    clip->cleanup();
    EXPECT_FALSE(MobyClip::isDeferred(*clip));
    // A request for another angle after cleanup leaves the clip at the front view.
    clip->setAngle(Moby::BACK_LEFT);
    EXPECT_EQ(clip->curAngle(), MobyClip::kFront);
}

}  // namespace
}  // namespace driftkin
