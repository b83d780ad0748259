// The world object base: ids, depth, the position flag, display slots, tint and state.

#include "engine/objects/GameObj.h"
#include "engine/playfield/Playfield.h"
#include "engine/util/Profiler.h"
#include "objects/ObjectsTest.h"
#include "platform/desktop/Application.h"
#include "platform/scene/Filter.h"
#include "tovin/Loading.h"
#include "tovin/display/Movie.h"

namespace driftkin {
namespace {

using ObjectBase = test::ObjectsTest;
using testing::ElementsAre;

TEST_F(ObjectBase, AFullRenderLeavesTheAnimationsOfObjectsOnScreenRunning) {
    Application::create({.width = 1024, .height = 768});
    const Ref<Playfield> playfield = make<Playfield>();
    const Ref<tovin::Movie> idle = tovin::libraryOf(tovin::loadArchive(props()))->createMovie("idle");
    const Ref<GameObj> object = make<GameObj>();
    const auto model = make<scene::Container>();
    model->addChild(idle);
    object->m_Model = model;
    object->setRegion(0);
    playfield->gameplayObjects.push_back(object);
    // The tree is built from the objects in the playfield, so the object has to be added first.
    playfield->generateQuadTree();
    // This pass sets the object playing, which the two checks below need as their starting point.
    playfield->updateDisplayList();
    ASSERT_EQ(object->isPlaying, GameObj::PLAYING);
    ASSERT_TRUE(idle->isPlaying());

    playfield->qvRender();
    EXPECT_TRUE(idle->isPlaying()) << "the display-list pass that ends the render starts what it stopped";
    EXPECT_EQ(object->isPlaying, GameObj::PLAYING);

    // A one-shot animation that has ended stays on its last frame when its object comes back into view.
    idle->playOnce();
    // Far enough to run the animation past its end, as the next check confirms.
    idle->advanceTime(5);
    ASSERT_FALSE(idle->isPlaying());
    playfield->qvRender();
    EXPECT_FALSE(idle->isPlaying());
}

TEST_F(ObjectBase, IdsOfLevelObjectsAndBuildingsComeFromOneCounter) {
    // A building id is 1073741824 plus the shared counter. The first call takes 2 and gives
    // 1073741826; the level id after it is then 3 and not 2. An id drawn earlier in this test
    // would shift both numbers.
    EXPECT_EQ(GameObj::getNewBuildUID(), 1073741826);
    EXPECT_EQ(GameObj::getNewLevelUID(), 3);
    const Ref<GameObj> object = make<GameObj>();
    // Setting an id lifts the counter but does not lower it. 1073741830 counts as 6 once the
    // building base is taken off, 40 raises the counter to 40, and 12 leaves it there.
    const std::vector<std::pair<int, int>> assignments = {{1073741830, 6}, {40, 40}, {12, 40}};
    for (const auto& [luid, highest] : assignments) {
        object->setLuid(luid);
        EXPECT_EQ(GameObj::highestLuid(), highest) << luid;
    }
    // The base itself is not a building id; the first one is the base plus 1.
    EXPECT_FALSE(GameObj::isBuildUID(1073741824));
    EXPECT_TRUE(GameObj::isBuildUID(1073741825));
}

TEST_F(ObjectBase, DepthFollowsTheRoundedCellAndTheBiases) {
    // The first two rows round to the cell 2, 4, which the third gives in whole numbers. They
    // differ in height alone, and half a unit of it lowers the depth by 80.
    struct Case {
        IsoVec pos;
        int depthAdj;
        int depthPush;
        int depth;
    };
    for (const Case& c :
         {Case{{2.4, 3.6, 0}, 4, 0, 1744}, Case{{2.4, 3.6, 0.5}, 4, 0, 1664}, Case{{2, 4, 0}, 2, -1, 1242}}) {
        const Ref<GameObj> object = make<GameObj>();
        object->pos = c.pos;
        object->depthAdj = c.depthAdj;
        object->depthPush = c.depthPush;
        // The depth is worked out here from the three fields, so they must be set before the call.
        object->setDepth();
        EXPECT_EQ(object->depth, c.depth) << c.pos.toString();
    }
}

TEST_F(ObjectBase, SlowMovementRaisesThePositionFlagOnceItPassesATenthOfACell) {
    const Ref<GameObj> object = make<GameObj>();
    // Called once before any movement, so that what a new object reports in its first frame stays
    // out of the list.
    object->postUpdate();
    std::vector<bool> raised;
    for (int frame = 0; frame < 3; ++frame) {
        // The offsets are 0.04, 0.08 and 0.12. The flag rises at the third because the distance is
        // measured from the last reported position; measured from frame to frame it would stay at
        // 0.04 and not rise.
        object->pos.x += 0.04;
        object->postUpdate();
        raised.push_back(object->wasPosUpdated());
    }
    EXPECT_THAT(raised, ElementsAre(false, false, true));
}

TEST_F(ObjectBase, OverlaysCountNegativeIndexesFromTheTopAndTheMainModelKeepsItsSlot) {
    const Ref<GameObj> object = make<GameObj>();
    std::vector<Ref<scene::Container>> parts;
    for (const char* name : {"a", "b", "c", "d", "u"}) {
        parts.push_back(make<scene::Container>());
        parts.back()->setName(name);
    }
    object->addOverlay(*parts[0]);
    object->addOverlay(*parts[1]);
    // The list is a, b at this point. An index of -2 puts the new part one place below the top,
    // giving a, c, b, and the 0 after it puts d at the bottom.
    object->addOverlay(*parts[2], -2);
    object->addOverlay(*parts[3], 0);
    // The overlays share one container, which is reached here through a part of it.
    const Ref<scene::Container> overlay = refCast<scene::Container>(parts[0]->parent());
    std::vector<std::string> order;
    for (const auto& child : overlay->children()) order.push_back(child->name());
    EXPECT_THAT(order, ElementsAre("d", "a", "c", "b"));

    // The underlay goes below the main model and moves it to index 1, the slot that both
    // replacements below have to keep.
    object->addUnderlay(*parts[4]);
    const Ref<scene::DisplayObject> placeholder = object->getMainModel();
    const auto art = make<scene::Container>();
    object->setMainModel(art);
    EXPECT_EQ(object->m_Model->getChildIndex(art), 1);
    // A null model brings back the placeholder that the object began with, so the slot is not left
    // empty.
    object->setMainModel(nullptr);
    EXPECT_EQ(object->getMainModel(), placeholder);
    EXPECT_EQ(object->m_Model->getChildIndex(placeholder), 1);
}

TEST_F(ObjectBase, TintTextKeepsTheAuthoredTintWhileAreasBlendTheShownOne) {
    const Ref<GameObj> object = make<GameObj>();
    object->setTint(0.333, 1, 1);
    // The text keeps two decimals at most and writes whole numbers without any.
    EXPECT_EQ(object->tintStr, "0.33 1 1");
    EXPECT_TRUE(object->getMainModel()->filter());

    object->setTintWithStr("");
    EXPECT_EQ(object->tintStr, "1 1 1");
    // At 1 1 1 the tint changes nothing, and the filter is taken off.
    EXPECT_FALSE(object->getMainModel()->filter());

    // One number stands for all three channels. Two numbers are not a tint, and the one before
    // stays.
    object->setTintWithStr("0.5");
    EXPECT_EQ(object->getTint(), (std::array<double, 3>{0.5, 0.5, 0.5}));
    object->setTintWithStr("0.2 0.3");
    EXPECT_EQ(object->getTint(), (std::array<double, 3>{0.5, 0.5, 0.5}));

    const Ref<GameObj> walker = make<GameObj>();
    walker->tintStr = "authored";
    // The last argument is a step, not a fraction: 1 moves towards 0.5 by 0.05 and gives 0.95,
    // where a fraction of 0.05 would give 0.975. The text is left as it was, so the blend does not
    // replace the authored tint.
    walker->lerpTint(0.5, 0.5, 0.5, 0.05);
    EXPECT_DOUBLE_EQ(walker->getTint()[0], 0.95);
    EXPECT_EQ(walker->tintStr, "authored");
}

TEST_F(ObjectBase, ARepeatedStateKeepsAPendingTrigger) {
    const Ref<GameObj> object = make<GameObj>();
    object->trigger();
    // The object is already in state 0, so this changes nothing and the trigger stays. The next
    // call has the same state with a new substate, which counts as a change and clears the
    // trigger.
    object->setState(0);
    EXPECT_TRUE(object->isTriggered());
    object->setState(0, {.subState = 2});
    EXPECT_FALSE(object->isTriggered());
    EXPECT_EQ(object->subState, 2);
    // Rotations are quarter turns and wrap after four, so 5 is the same as 1.
    EXPECT_EQ(GameObj::rotToDegrees(5), 90);
}

TEST_F(ObjectBase, CleanupReleasesTheModelOnceAndForgetsTheSprite) {
    const Ref<GameObj> object = make<GameObj>();
    object->addToModelDictionary();
    // Keeps the sprite alive past the clean-up, so that it can still be looked up afterwards.
    const Ref<scene::Container> sprite = object->m_Model;
    EXPECT_EQ(GameObj::modelToGameObj(*sprite), object);
    object->cleanup();
    // A second clean-up has to pass without effect, as the model is already gone.
    object->cleanup();
    EXPECT_FALSE(GameObj::modelToGameObj(*sprite));
    EXPECT_FALSE(object->m_Model);
}

TEST_F(ObjectBase, TheProfilerCountsEachLiveObjectOnce) {
    // The count belongs to the whole process, so the checks are relative to what is there already.
    const int before = Profiler::getInstanceCountByType("GameObj");
    const std::array objects{make<GameObj>(), make<GameObj>()};
    EXPECT_EQ(Profiler::getInstanceCountByType("GameObj"), before + 2);
    // The same object is cleaned up twice and must be taken off the count once.
    for (int i = 0; i < 2; ++i) objects[0]->cleanup();
    EXPECT_EQ(Profiler::getInstanceCountByType("GameObj"), before + 1);

    EXPECT_EQ(Profiler::getInstanceCountByType("never counted"), 0);
    Profiler::clearInstanceCountByType("GameObj");
    // Returns the count after adding, so a cleared type begins again at 1.
    EXPECT_EQ(Profiler::addInstanceCountByType("GameObj"), 1);
}

}  // namespace
}  // namespace driftkin
