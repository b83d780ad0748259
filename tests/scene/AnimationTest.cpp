/*
 * Steps tweens by hand and compares the quad's x and the order of the callbacks with values worked
 * out beforehand. One juggler drives the fixture's quad; the last two tests nest it in another
 * juggler and in a scene. Time passes through the seconds given to a step or through
 * Clock::advance, so no test waits.
 */
#include <gmock/gmock.h>

#include "platform/core/Clock.h"
#include "platform/core/RunLoop.h"
#include "platform/scene/Quad.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Tween.h"

namespace driftkin::scene {
namespace {

struct Animation : testing::Test {
    Ref<Tween> slide(double seconds, double x) {
        auto tween = make<Tween>(quad, seconds);
        tween->animate(&DisplayObject::x, &DisplayObject::setX, x);
        juggler->add(tween);
        return tween;
    }

    double step(double seconds) {
        juggler->advanceTime(seconds);
        return quad->x();
    }

    Ref<Juggler> juggler = make<Juggler>();
    Ref<Quad> quad = make<Quad>(1, 1);
};

TEST_F(Animation, CurvesPassThroughTheirKnownPoints) {
    const std::tuple<Transition, double, double> cases[] = {{Transition::kLinear, 0.3, 0.3},
                                                            {Transition::kEaseIn, 0.5, 0.125},
                                                            {Transition::kEaseOut, 0.5, 0.875},
                                                            {Transition::kEaseInOut, 0.25, 0.0625},
                                                            {Transition::kEaseInOut, 0.75, 0.9375},
                                                            {Transition::kEaseOutBounce, 4.0 / 11, 1},
                                                            {Transition::kEaseOutBounce, 6.0 / 11, 0.75}};
    for (const auto& [transition, ratio, expected] : cases) {
        EXPECT_NEAR(ease(transition, ratio), expected, 1e-12);
        // The ends must be exact, unlike the points between, so that a finished tween rests on its
        // target value.
        EXPECT_EQ(ease(transition, 0), 0);
        EXPECT_EQ(ease(transition, 1), 1);
    }
}

TEST_F(Animation, ATweenWaitsRepeatsAndReversesWithoutLosingTime) {
    std::string log;
    auto tween = slide(1, 110);
    tween->setDelay(0.5);
    tween->setRepeatCount(2);
    tween->setReverse(true);
    tween->setOnStart([&] { log += "S"; });
    tween->setOnUpdate([&] { log += "u"; });
    tween->setOnRepeat([&] { log += "R"; });
    tween->setOnComplete([&] { log += "C"; });

    EXPECT_EQ(step(0.25), 0);
    // The start value is read when the delay ends, not when the tween is made: a quarter of the
    // way from 10 to 110 is 35.
    quad->setX(10);
    EXPECT_EQ(step(0.5), 35);
    // The first run is over and the second is a quarter of the way back: 110 - 25 = 85.
    EXPECT_EQ(step(1), 85);
    EXPECT_EQ(step(100), 10);
    step(1);
    // The step to 85 crosses the end of the first run, so it updates at 110, reports the repeat
    // and updates again.
    EXPECT_EQ(log, "SuuRuuC");
    EXPECT_FALSE(juggler->contains(tween));
}

TEST_F(Animation, ATweenEndsOnTheFrameThatItsTimeIsUp) {
    auto tween = slide(1, 0.3);
    // Thirty additions of a rounded 1/30 need not give exactly 1, yet the tween must end on the
    // last of them.
    for (int frame = 0; frame < 30; ++frame) step(1.0 / 30);
    EXPECT_TRUE(tween->isComplete());
    EXPECT_EQ(quad->x(), 0.3);

    slide(0, 7);
    EXPECT_EQ(step(0.001), 7);
}

TEST_F(Animation, ACompletionCanStartItsTweenAnew) {
    auto tween = slide(1, 10);
    tween->setOnComplete([&] {
        // The reset drops the completion callback too, or the second end would start the tween
        // once more.
        tween->reset(quad, 2);
        tween->moveTo(30, 0);
        juggler->add(tween);
    });
    EXPECT_EQ(step(1), 10);
    EXPECT_EQ(step(1), 20);
    EXPECT_EQ(step(1), 30);
    EXPECT_FALSE(juggler->contains(tween));
}

TEST_F(Animation, AnEndlessTweenGoesWithItsTarget) {
    Weak<Tween> tween = slide(1, 10);
    tween->setRepeatCount(Tween::kForever);
    EXPECT_EQ(step(3.5), 5);
    quad = nullptr;
    RunLoop::turn();
    juggler->advanceTime(1);
    RunLoop::turn();
    EXPECT_FALSE(tween);
}

TEST_F(Animation, JugglersNestAndSkipWhatIsRemovedDuringAStep) {
    auto outer = make<Juggler>();
    outer->add(juggler);
    auto first = make<Tween>(nullptr, 1);
    first->setOnComplete([&] { juggler->removeTweens(quad); });
    juggler->add(first);
    // Added after first, so its turn in the second step comes after the removal; otherwise x would
    // reach 50.
    juggler->add(slide(2, 100));
    outer->advanceTime(0.5);
    EXPECT_EQ(quad->x(), 25);
    outer->advanceTime(0.5);
    EXPECT_EQ(quad->x(), 25);
    EXPECT_THROW(outer->add(quad), std::invalid_argument);
}

TEST_F(Animation, TheSceneStepsItselfUntilItsOwnerTakesOver) {
    auto scene = make<Scene>(10, 10);
    scene->juggler().add(juggler);
    slide(10, 100);
    const auto frame = [&](int millis) {
        Clock::advance(millis);
        scene->onNativeFrame();
        return quad->x();
    };
    int contexts = 0;
    scene->launch([&] { return quad; }, [&] { ++contexts; });
    EXPECT_EQ(frame(0), 0);
    EXPECT_FALSE(scene->root());
    scene->handleNewContext();
    EXPECT_EQ(quad->stage().get(), &scene->stage());
    EXPECT_EQ(frame(500), 5);

    scene->setShareContext(true);
    EXPECT_EQ(frame(60000), 5);
    scene->nextFrame();
    // Of the 60 seconds that passed without a step, one is counted: 5 + 10 = 15.
    EXPECT_EQ(quad->x(), 15);

    scene->loseContext();
    frame(0);
    scene->handleNewContext();
    EXPECT_EQ(contexts, 2);
    // The new context keeps the root; a second child would mean that it was added again.
    EXPECT_EQ(scene->stage().numChildren(), 1);
}

}  // namespace
}  // namespace driftkin::scene
