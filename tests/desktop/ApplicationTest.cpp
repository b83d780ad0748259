/*
 * Drives an Application without a window: the tests call its input, frame and state methods
 * directly, then check a screenshot or the order of entries in a shared log. The fixture's
 * listeners fill that log from two places, the classic stage with mouse events and the scene's
 * stage with touch phases. Tests that need more add listeners of their own, most of which write to
 * the same log. The language test at the end uses no application, only environment variables.
 */
#include "platform/desktop/Application.h"

#include "platform/core/RunLoop.h"
#include "platform/display/Events.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/scene/Quad.h"
#include "platform/scene/Scene.h"
#include "platform/scene/gpu/GlContext.h"
#include "platform/scene/gpu/Renderer.h"
#include "support/Pixels.h"

namespace driftkin {
namespace {

using display::MouseEvent;
using scene::TouchPhase;
using testing::ElementsAre;

// Both stages write to one vector, so an expected list such as mouseDown, began, mouseUp, click,
// ended also fixes that the classic stage hears of a press before the scene does.
struct ApplicationTest : testing::Test {
    void SetUp() override {
        for (const char* type : {MouseEvent::kMouseDown, MouseEvent::kMouseUp, MouseEvent::kClick}) {
            app.nativeStage().addEventListener(type, [this](Event& event) { log.push_back(event.type()); });
        }
        app.scene().stage().addEventListener(scene::TouchEvent::kTouch, [this](scene::TouchEvent& event) {
            if (event.getTouch(app.scene().stage(), TouchPhase::kBegan)) log.push_back("began");
            if (event.getTouch(app.scene().stage(), TouchPhase::kEnded)) log.push_back("ended");
        });
    }

    static Ref<display::Sprite> addBox(display::Stage& stage, Rect area, std::uint32_t color, double alpha = 1) {
        auto box = make<display::Sprite>();
        box->graphics().beginFill(color, alpha);
        box->graphics().drawRect(area.x, area.y, area.width, area.height);
        stage.addChild(box);
        return box;
    }

    Application& app = Application::create({.width = 300, .height = 200});
    std::vector<std::string> log;
};

TEST_F(ApplicationTest, ShowsTheSceneUnderTheClassicListUnderAlerts) {
    app.scene().stage().setColor(0x102030);
    app.scene().stage().addChild(make<scene::Quad>(100, 100, 0xFF0000));
    addBox(app.nativeStage(), {50, 50, 250, 150}, 0x0000FF, 0.5);
    addBox(app.nativeStage(), {150, 100, 150, 100}, 0x00FF00);
    auto alert = addBox(app.modalStage(), {200, 0, 10, 200}, 0xFFFFFF);

    const Image picture = app.screenshot();
    EXPECT_THAT(picture.at(49, 49), IsColor(0xFFFF0000));
    // This is the first pixel of the half-transparent blue box over the red quad: red falls to
    // 0x7F and blue rises to 0x80. One pixel up and left, the quad is still pure red.
    EXPECT_THAT(picture.at(50, 50), IsColor(0xFF7F0080));
    EXPECT_THAT(picture.at(299, 0), IsColor(0xFF102030));
    EXPECT_THAT(picture.at(299, 199), IsColor(0xFF00FF00));
    // The alert covers x 200 to 209 over the full height, so this point lies on the green box too,
    // which shows again once the alert is removed.
    EXPECT_THAT(picture.at(205, 150), IsColor(0xFFFFFFFF));
    app.modalStage().removeChild(alert);
    EXPECT_THAT(app.screenshot().at(205, 150), IsColor(0xFF00FF00));
}

TEST_F(ApplicationTest, UploadsOnlyWhatChangedOfTheClassicList) {
    auto box = addBox(app.nativeStage(), {0, 0, 10, 10}, 0xFF0000);
    app.screenshot();
    // The screenshot before this line takes the first upload, so the difference counts only the
    // move. The limit is 6,000 pixels, a tenth of the stage; the box's old and new places make 200
    // together.
    const auto before = scene::Renderer::shared().counters().uploadedPixels;
    box->setX(40);
    const Image picture = app.screenshot();
    EXPECT_THAT(picture.at(5, 5), IsColor(0xFF000000));
    EXPECT_THAT(picture.at(45, 5), IsColor(0xFFFF0000));
    EXPECT_LT(scene::Renderer::shared().counters().uploadedPixels - before, 300 * 200 / 10);
}

TEST_F(ApplicationTest, AFrameRunsInOrderWithoutGlAndSurvivesErrors) {
    RunLoop::setUncaughtErrorHandler([&](const std::string&) { log.push_back("error"); });
    app.nativeStage().addEventListener(Event::ENTER_FRAME, [&] { log.push_back("classic"); });
    // The exception ends up in the uncaught error handler, and the classic listener still runs
    // after it.
    app.scene().stage().addEventListener(Event::ENTER_FRAME, [] { throw std::runtime_error("scene"); });
    RunLoop::post([&] { log.push_back("posted"); });
    app.runFrame();
    EXPECT_THAT(log, ElementsAre("posted", "error", "classic"));
    EXPECT_FALSE(scene::GlContext::exists());
}

TEST_F(ApplicationTest, AnAlertTakesTheInputButAPressUnderWayStillEnds) {
    // The press begins before the alert exists, so it still gets its mouseUp and ended, but no
    // click.
    app.pointerDown({5, 5});
    auto button = addBox(app.modalStage(), {0, 0, 10, 10}, 0);
    button->addEventListener(MouseEvent::kClick, [&] {
        log.push_back("answered");
        app.modalStage().removeChild(button);
    });
    app.addEventListener(scene::KeyboardEvent::kKeyDown, [&] { log.push_back("key"); });
    app.pointerUp({5, 5});
    // With the alert up, the key listener stays silent: the expected log has no "key".
    app.keyDown({display::kKeyEscape});
    // The first tap clicks the button, whose listener removes it, so the second tap reaches both
    // stages again.
    for (int tap = 0; tap < 2; ++tap) {
        app.pointerDown({5, 5});
        app.pointerUp({5, 5});
    }
    EXPECT_THAT(log, ElementsAre("mouseDown", "began", "mouseUp", "ended", "answered",  //
                                 "mouseDown", "began", "mouseUp", "click", "ended"));
}

TEST_F(ApplicationTest, ASecondFingerTurnsAPressIntoAPinch) {
    app.nativeStage().addEventListener(display::GestureEvent::kZoom, [&](display::GestureEvent& event) {
        log.push_back(fmt::format("zoom {} at {}", event.scaleX, event.stageX));
    });
    app.touch(7, TouchPhase::kBegan, {100, 50});
    app.touch(8, TouchPhase::kBegan, {120, 50});
    // The fingers go from 20 to 40 apart: scale 2, centre 120. The next move takes them from 40 to
    // 10, which gives 0.25 at 135, so a scale is measured from the previous distance, not the
    // first.
    app.touch(8, TouchPhase::kMoved, {140, 50});
    app.touch(7, TouchPhase::kMoved, {130, 50});
    app.touch(7, TouchPhase::kEnded, {130, 50});
    // The finger left over neither zooms nor presses, so this move logs nothing.
    app.touch(8, TouchPhase::kMoved, {10, 50});
    app.touch(8, TouchPhase::kEnded, {10, 50});
    EXPECT_THAT(log, ElementsAre("mouseDown", "began", "mouseUp", "ended", "zoom 2 at 120", "zoom 0.25 at 135"));

    log.clear();
    app.touch(9, TouchPhase::kBegan, {1, 1});
    app.touch(9, TouchPhase::kEnded, {1, 1});
    EXPECT_THAT(log, testing::Contains("click"));
}

TEST_F(ApplicationTest, EscapeIsTheBackKeyUnlessItWasHandled) {
    std::vector<int> codes;
    // One recorder serves both targets, so the unhandled escape leaves two codes, 27 and then
    // 16777238. Once a classic listener prevents the default, the second escape leaves only 27.
    const auto record = [&](scene::KeyboardEvent& event) { codes.push_back(event.key.keyCode); };
    app.scene().stage().addEventListener(scene::KeyboardEvent::kKeyDown, record);
    app.addEventListener(scene::KeyboardEvent::kKeyDown, record);
    app.keyDown({27});
    app.nativeStage().addEventListener(display::KeyboardEvent::kKeyDown, [](Event& event) { event.preventDefault(); });
    app.keyDown({27});
    EXPECT_THAT(codes, ElementsAre(27, 16777238, 27));
}

TEST_F(ApplicationTest, AnnouncesEachChangeOfStateOnce) {
    for (const char* type :
         {Event::ACTIVATE, Event::DEACTIVATE, Application::kEventSuspend, Application::kEventExiting}) {
        app.addEventListener(type, [&](Event& event) { log.push_back(event.type()); });
    }
    // The application is active from the start, so this announces nothing.
    app.activate();
    app.pointerDown({1, 1});
    // Suspending in mid-press ends the press first, without a click, then deactivates, then
    // suspends. The deactivate() that follows adds nothing.
    app.suspend();
    app.deactivate();
    app.activate();
    app.requestExit();
    // The first request has already announced the exit, so neither this one nor exit(1) logs
    // anything, and the exit code stays 0.
    app.requestExit();
    app.exit(1);
    EXPECT_THAT(log, ElementsAre("mouseDown", "began", "mouseUp", "ended", "deactivate", "suspend", "activate",
                                 "deactivate", "exiting"));
    EXPECT_EQ(app.exitCode(), 0);
}

TEST(Capabilities, TakeTheLanguageFromTheLocale) {
    // By POSIX rules LC_ALL and LC_MESSAGES come before LANG, so both are put out of the way to
    // let LANG decide.
    setenv("LC_ALL", "", 1);
    unsetenv("LC_MESSAGES");
    for (const auto& [locale, language] :
         {std::pair{"ru_RU.UTF-8", "ru"}, {"de", "de"}, {"C.UTF-8", "en"}, {"", "en"}}) {
        setenv("LANG", locale, 1);
        EXPECT_EQ(Capabilities().language, language);
    }
}

}  // namespace
}  // namespace driftkin
