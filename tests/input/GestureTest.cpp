/*
 * Drives the input manager through an application's stage on virtual time and checks which events
 * reach its registered handlers. The fixture publishes the stages in Globals, starts the manager
 * and registers a recorder that appends each event's type to a list owned by the fixture. Tests
 * send presses, moves and keys in at the native stage or the application, let time pass with wait,
 * and then read that list. A second fixture adds a playfield with one tile, because a long press
 * comes about only over an object of the world.
 */
#include <gtest/gtest.h>

#include "engine/display/GpuUtils.h"
#include "engine/events/MouseEvent.h"
#include "engine/input/InputManager.h"
#include "engine/objects/Tile.h"
#include "engine/playfield/Playfield.h"
#include "engine/tags/TileTag.h"
#include "game/Globals.h"
#include "platform/core/Clock.h"
#include "platform/core/RunLoop.h"
#include "platform/desktop/Application.h"
#include "platform/display/Events.h"
#include "platform/display/Stage.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Stage.h"

namespace driftkin::test {
namespace {

// The application gets this as its height and the tests give drag lengths as shares of it: 0.1 is
// 76.8 pixels and 0.03 is 23.04.
constexpr int kStageHeight = 768;

/// Writes down the type of every event that the handlers pass to it.
class Recorder : public Object {
public:
    // Without a label the recorder notes the type of the event; with one it notes its own name,
    // which tells several recorders of the same event apart. The log is kept by address and must
    // outlive the recorder. The status is what each call answers, so a test can choose how the
    // manager goes on.
    explicit Recorder(std::vector<std::string>& log, std::string label = {},
                      InputManager::Status status = InputManager::STATUS_OK)
        : m_Log(&log), m_Label(std::move(label)), m_Status(status) {}

    InputManager::Status onEvent(Event& event) {
        m_Log->push_back(m_Label.empty() ? event.type() : m_Label);
        return m_Status;
    }

private:
    std::vector<std::string>* m_Log;
    std::string m_Label;
    InputManager::Status m_Status;
};

class GestureTest : public testing::Test {
protected:
    void SetUp() override {
        // Comes first so that whatever is created below and reads Clock starts out on virtual
        // time.
        Clock::useVirtualTime(1'800'000'000'000);
        Application& app = Application::create({.width = 1024, .height = kStageHeight});
        // InputManager::init is given no stage, so both stages are in Globals before it is called.
        Globals::nativeStage = Ref<display::Stage>(&app.nativeStage());
        Globals::stage = Ref<scene::Stage>(&app.scene().stage());
        InputManager::init();
        recorder = make<Recorder>(events);
        InputManager::registerHandler(recorder.get(), &Recorder::onEvent, "recorder");
    }

    // The registration holds a raw pointer to an object that the fixture owns, so it is taken out
    // before the fixture goes. One test has already removed the recorder itself, so this call also
    // has to cope with a handler that is no longer registered.
    void TearDown() override { InputManager::removeHandler(recorder.get()); }

    display::Stage& stage() { return *Globals::nativeStage; }

    /// Moves are examined every second time, so each is sent twice.
    void moveTo(Point point) {
        stage().pointerMove(point);
        stage().pointerMove(point);
    }

    // Time jumps in one step and a single turn of the loop follows, however long the jump. Code
    // that needs several frames has to call this several times, as dragDown does.
    void wait(std::int64_t millis) {
        Clock::advance(millis);
        RunLoop::turn();
    }

    void tap(Point point) {
        stage().pointerDown(point);
        stage().pointerUp(point);
    }

    /// Drags down by a share of the stage's height in ten steps over the time given, then rests and lets go.
    void dragDown(double share, std::int64_t millis, std::int64_t restMillis) {
        const Point start{500, 300};
        stage().pointerDown(start);
        for (int i = 1; i <= 10; ++i) {
            // Whole-number division: 1000 ms gives steps of 100 and 200 ms steps of 20, but a time
            // that is not a multiple of ten would come out shorter than asked.
            wait(millis / 10);
            // Each position is reckoned from the start and not from the last one, so the tenth
            // step arrives where the finger is later lifted. With a share of 0.1 a step is 7.68
            // pixels.
            moveTo({start.x, start.y + share * kStageHeight * i / 10});
        }
        // The finger stays down without moving. A long rest makes the release one from standstill,
        // while a short one leaves it close behind the last move, as in a flick.
        wait(restMillis);
        stage().pointerUp({start.x, start.y + share * kStageHeight});
    }

    int count(const std::string& type) const {
        return static_cast<int>(std::count(events.begin(), events.end(), type));
    }

    /// Without the pointer's comings and goings over the stage.
    std::vector<std::string> presses() const {
        std::vector<std::string> result;
        for (const std::string& type : events) {
            if (type != "mouseOver" && type != "mouseOut") result.push_back(type);
        }
        return result;
    }

    // Declared before the recorder that points to it: members are destroyed in reverse order, so
    // the list is still there when the fixture lets go of the recorder.
    std::vector<std::string> events;
    Ref<Recorder> recorder;
};

TEST_F(GestureTest, ATapPressesReleasesAndClicks) {
    tap({100, 100});
    EXPECT_EQ(presses(), (std::vector<std::string>{"mouseDown", "mouseUp", "click"}));
}

TEST_F(GestureTest, ALongSlowDragOrAFlickSwallowsItsClickButAShortOneDoesNot) {
    struct Case {
        double share;
        std::int64_t millis;
        std::int64_t rest;
        int clicks;
    };
    // The first two cases cover the same 76.8 pixels, once slowly with a rest and once as a flick,
    // and lose their click. The third covers 23.04 pixels just as slowly as the first and keeps
    // it, so there the length alone decides.
    for (const Case& c : {Case{0.1, 1000, 200, 0}, Case{0.1, 200, 20, 0}, Case{0.03, 1000, 200, 1}}) {
        events.clear();
        dragDown(c.share, c.millis, c.rest);
        EXPECT_EQ(count("click"), c.clicks) << c.share << " in " << c.millis << " ms";
        // Keeps the release of one case well apart in time from the press of the next.
        wait(1000);
    }
}

TEST_F(GestureTest, TwoQuickTapsCloseTogetherMakeADoubleClick) {
    tap({100, 100});
    wait(150);
    // The taps lie 200 pixels apart on both axes and 150 ms apart in time, and still pair up. Each
    // also gives its own click, so the double click comes on top of the two.
    tap({300, 300});
    EXPECT_EQ(count("click"), 2);
    EXPECT_EQ(count(InputManager::DOUBLE_CLICK), 1);

    events.clear();
    // Without this pause the first tap below could pair with the last one above, and the count of
    // zero double clicks would fail.
    wait(1000);
    tap({100, 100});
    wait(150);
    stage().pointerDown({300, 300});
    // The second tap slides 10 pixels between press and release. That still makes a click, but no
    // longer the second half of a double click.
    stage().pointerUp({310, 300});
    EXPECT_EQ(count("click"), 2);
    EXPECT_EQ(count(InputManager::DOUBLE_CLICK), 0);
}

TEST_F(GestureTest, HandlersRunByPriorityNewestFirstUntilOneStops) {
    InputManager::removeHandler(recorder.get());
    std::vector<std::string> order;
    const Ref<Recorder> oldest = make<Recorder>(order, "oldest");
    const Ref<Recorder> stopper = make<Recorder>(order, "stopper", InputManager::STOP_PROPAGATION);
    const Ref<Recorder> unhandled = make<Recorder>(order, "unhandled", InputManager::STATUS_UNHANDLED);
    const Ref<Recorder> urgent = make<Recorder>(order, "urgent", InputManager::STATUS_ERROR);
    InputManager::registerHandler(oldest.get(), &Recorder::onEvent, "oldest");
    InputManager::registerHandler(stopper.get(), &Recorder::onEvent, "stopper");
    InputManager::registerHandler(unhandled.get(), &Recorder::onEvent, "unhandled");
    // The one handler with a priority of its own runs first. The other three share the default and
    // run from the newest back, so "oldest" comes after the stopper and is not reached. Neither
    // the error status nor the unhandled one ends the round.
    InputManager::registerHandler(urgent.get(), &Recorder::onEvent, "urgent", 5);

    CustomEvent event("probe");
    InputManager::processEvent(event);
    EXPECT_EQ(order, (std::vector<std::string>{"urgent", "unhandled", "stopper"}));

    order.clear();
    // With the stopper gone the same event gets through to "oldest", which shows that it was the
    // stopper's status that held it back.
    InputManager::removeHandler(stopper.get());
    InputManager::processEvent(event);
    EXPECT_EQ(order, (std::vector<std::string>{"urgent", "unhandled", "oldest"}));
    // These recorders write to a list local to this test, so none may stay registered when it
    // ends.
    for (const Ref<Recorder>& r : {oldest, unhandled, urgent}) InputManager::removeHandler(r.get());
}

TEST_F(GestureTest, TheWorldGetsNoPointerInputUntilEveryRequesterHasUnblocked) {
    const Ref<Object> first = make<Object>();
    const Ref<Object> second = make<Object>();
    InputManager::blockAllGpuInput(*first);
    InputManager::blockAllGpuInput(*second);
    tap({100, 100});
    InputManager::unblockAllGpuInput(*first);
    tap({100, 100});
    // Checks the whole list and not presses(), so not even a mouseOver may get through while one
    // requester still blocks.
    EXPECT_TRUE(events.empty());

    InputManager::unblockAllGpuInput(*second);
    // A requester may unblock twice. The repeat must leave the input open, as the tap below shows.
    InputManager::unblockAllGpuInput(*second);
    tap({100, 100});
    EXPECT_EQ(presses(), (std::vector<std::string>{"mouseDown", "mouseUp", "click"}));
}

TEST_F(GestureTest, KeysWhileNoFieldIsEditedReachTheHandlersAndTheIdleClock) {
    // A marker that the key press has to overwrite; the test asks only that the time changed, not
    // what it became.
    InputManager::setLastEventTime(-1);
    Application::current().keyDown({.keyCode = 'A'});
    EXPECT_EQ(count("keyDown"), 1);
    EXPECT_NE(InputManager::getLastEventTime(), -1);
}

/// A playfield with one floor whose art covers the stage's corner from (0, 0) to (200, 200).
class LongPressTest : public GestureTest {
protected:
    void SetUp() override {
        GestureTest::SetUp();
        playfield = make<Playfield>();
        Globals::stage->addChild(playfield);
        floor = make<Tile>();
        floor->setTag(make<TileTag>());
        // The quad hangs in the background layer's clip, so a press at (100, 100) lands on the
        // floor and one at (600, 600) beside it.
        playfield->layerClips[Playfield::LAYER_BACKGROUND]->addChild(floor->m_Model);
        floor->m_Model->addChild(GpuUtils::drawQuad(200, 200, 0xff336699));
        floor->addToModelDictionary();
        playfield->addTile(*floor, Playfield::LAYER_BACKGROUND);
    }

    Ref<Playfield> playfield;
    Ref<Tile> floor;
};

TEST_F(LongPressTest, AFingerHeldStillOnTheWorldLongPressesAndSwallowsItsClick) {
    stage().pointerDown({100, 100});
    EXPECT_EQ(InputManager::playfieldTarget(), floor);
    // Stops one millisecond short to pin the limit exactly. The event then comes while the finger
    // is still down, not on its release.
    wait(InputManager::kLongPressMs - 1);
    EXPECT_EQ(count(InputManager::LONG_PRESS), 0);
    wait(1);
    EXPECT_EQ(count(InputManager::LONG_PRESS), 1);
    EXPECT_FALSE(InputManager::dragging());
    stage().pointerUp({100, 100});
    EXPECT_EQ(count("click"), 0);
}

TEST_F(LongPressTest, AFingerThatWanderedMakesNoLongPress) {
    stage().pointerDown({100, 100});
    wait(100);
    // Wanders 38.4 pixels before the time is up. The full long-press time then passes with the
    // finger at rest, and the gesture still remains a drag.
    moveTo({100, 100 + 0.05 * kStageHeight});
    wait(InputManager::kLongPressMs);
    EXPECT_EQ(count(InputManager::LONG_PRESS), 0);
    EXPECT_TRUE(InputManager::dragging());
}

TEST_F(LongPressTest, NoLongPressWhereNoWorldObjectLies) {
    stage().pointerDown({600, 600});
    EXPECT_EQ(InputManager::playfieldTarget(), nullptr);
    wait(InputManager::kLongPressMs);
    EXPECT_EQ(count(InputManager::LONG_PRESS), 0);
}

// Installs and removals are counted against each other, and one removal too many throws instead of
// being ignored. The test relies on an even balance at its start, since an install left over would
// let the second removal succeed.
TEST(InputIdleClock, RemovingMoreThanWasInstalledThrows) {
    EXPECT_TRUE(InputManager::installNativeStageReset());
    EXPECT_FALSE(InputManager::removeNativeStageReset());
    EXPECT_THROW(InputManager::removeNativeStageReset(), std::logic_error);
}

}  // namespace
}  // namespace driftkin::test
