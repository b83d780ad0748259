/*
 * Runs an Application inside a real SDL window and checks when it draws, how it maps input, how it
 * keeps time and how it ends. The tests either step by hand, pushing SDL events and running single
 * frames, or hand control to run() and steer it from ENTER_FRAME listeners until the application
 * exits. An upload in progress is played by setExecuteInBackground(true), which holds the exit
 * back until it is cleared or the grace time is over.
 */
#include "platform/desktop/Window.h"

#include <SDL.h>
#include <gmock/gmock.h>

#include <csignal>

#include "platform/desktop/Application.h"
#include "platform/display/Events.h"
#include "platform/display/Stage.h"
#include "platform/scene/Quad.h"
#include "platform/scene/Scene.h"

namespace driftkin {
namespace {

using namespace std::chrono_literals;

struct WindowTest : testing::Test {
    // SDL copies the event into its queue, and handleEvents takes it from there at once, so its
    // effects can be checked as soon as this returns.
    void send(SDL_Event event) {
        SDL_PushEvent(&event);
        window.handleEvents();
    }

    void change(Uint8 what) { send({.window = {.type = SDL_WINDOWEVENT, .event = what}}); }

    // The frame must run before redraw, whose result tells whether anything was drawn.
    bool frameDraws() {
        app.runFrame();
        return window.redraw();
    }

    // The window is built from the application, so app must be declared first.
    Application& app = Application::create({.width = 200, .height = 100});
    Window window{app, {.exitGrace = 300ms}};
};

TEST_F(WindowTest, DrawsOnlyWhatChangedAndNothingWhileMinimised) {
    auto quad = make<scene::Quad>(10, 10);
    app.scene().stage().addChild(quad);
    EXPECT_TRUE(frameDraws());
    EXPECT_FALSE(frameDraws());
    // The stage is 200 wide, so moving to 500 takes the quad out of sight, which is a visible
    // change. From 500 to 600 it stays out of sight, and nothing is drawn.
    quad->setX(500);
    EXPECT_TRUE(frameDraws());
    quad->setX(600);
    EXPECT_FALSE(frameDraws());

    const std::pair<Uint8, Uint8> awayAndBack[] = {{SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED},
                                                   {SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN}};
    for (const auto& [away, back] : awayAndBack) {
        change(away);
        // The quad goes from 600 to 0 in the first round and from 0 to 1 in the second, so there
        // is a visible change waiting both times while the window is away.
        quad->setX(quad->x() == 0 ? 1 : 0);
        EXPECT_FALSE(app.isActive()) << int(away);
        EXPECT_FALSE(frameDraws()) << int(away);
        change(back);
        EXPECT_TRUE(app.isActive()) << int(back);
        EXPECT_TRUE(frameDraws()) << int(back);
    }

    // With a shared context, even a move within the stage makes no frame draw.
    app.scene().setShareContext(true);
    quad->setX(5);
    EXPECT_FALSE(frameDraws());
}

TEST_F(WindowTest, DrawsAgainAfterALostContext) {
    app.scene().stage().addChild(make<scene::Quad>(10, 10, 0x00FF00));
    // This uses up the first draw, so that the next one can only come from the reset.
    frameDraws();
    send({.type = SDL_RENDER_DEVICE_RESET});
    EXPECT_TRUE(frameDraws());
    EXPECT_EQ(app.screenshot().at(5, 5), 0xFF00FF00);
}

TEST_F(WindowTest, AResizedWindowKeepsProportionsAndMapsThePointer) {
    std::vector<Point> presses;
    app.nativeStage().addEventListener(display::MouseEvent::kMouseDown, [&](display::MouseEvent& event) {
        presses.push_back({event.stageX, event.stageY});
    });
    SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 400, 400);
    // The 200 by 100 stage fits twice into 400 by 400, giving 400 by 200 with a band of 100 above
    // and below. The press at y 50 falls in the upper band and is dropped; the one at (100, 150)
    // becomes (100 / 2, (150 - 100) / 2) = (50, 25).
    EXPECT_EQ(app.viewport(400, 400), (Rect{0, 100, 400, 200}));
    for (const int y : {50, 150}) {
        send({.button = {.type = SDL_MOUSEBUTTONDOWN, .button = SDL_BUTTON_LEFT, .x = 100, .y = y}});
    }
    EXPECT_THAT(presses, testing::ElementsAre(Point{50, 25}));
}

TEST_F(WindowTest, KeepsItsPaceAndGivesTheExitCode) {
    int frames = 0;
    app.nativeStage().addEventListener(Event::ENTER_FRAME, [&] {
        if (++frames == 7) app.exit(3);
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(window.run(), 3);
    // Seven frames have six waits between them, about 33 ms each, or 200 ms in all.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 199ms);
    EXPECT_EQ(frames, 7);
}

TEST(Window, AHurriedFrameShowsNothingAndTheNextComesAtOnceButNotForEver) {
    Application& app = Application::create({.width = 200, .height = 100});
    std::vector<bool> drawn;
    Window hurrying{app, {.onFrame = [&](const FrameTimes& frame) { drawn.push_back(frame.drawn); }}};
    int frames = 0;
    app.nativeStage().addEventListener(Event::ENTER_FRAME, [&] {
        if (++frames == 20) app.exit();
        // The hurry is asked for again in every frame, so only the window's own limit can break
        // the row.
        app.hurryNextFrame();
    });
    const auto start = std::chrono::steady_clock::now();
    hurrying.run();
    // Twenty frames at their pace would take 0.63 s; these wait only once, after the fifteenth in a row.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 500ms);
    ASSERT_EQ(drawn.size(), 20U);
    // Frames 0 to 14 are hurried and not drawn, 15 is drawn, and the count then starts afresh for
    // 16 to 19.
    for (std::size_t frame = 0; frame < drawn.size(); ++frame) EXPECT_EQ(drawn[frame], frame == 15) << frame;
}

TEST_F(WindowTest, ASignalWaitsForTheUpload) {
    int framesSinceExit = 0;
    // The background work starts only on deactivation, so frames go on after the signal. The
    // second inactive frame ends the work, well within the 300 ms of grace.
    app.addEventListener(Event::DEACTIVATE, [&] { app.setExecuteInBackground(true); });
    app.nativeStage().addEventListener(Event::ENTER_FRAME, [&] {
        if (app.isActive()) std::raise(SIGTERM);
        if (!app.isActive() && ++framesSinceExit == 2) app.setExecuteInBackground(false);
    });
    EXPECT_EQ(window.run(), 0);
    EXPECT_EQ(framesSinceExit, 2);
}

TEST_F(WindowTest, ClosingGivesUpOnAnUploadThatHangs) {
    // Nothing clears the flag here, so only exitGrace can end run(), still with code 0.
    app.addEventListener(Event::DEACTIVATE, [&] { app.setExecuteInBackground(true); });
    change(SDL_WINDOWEVENT_CLOSE);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(window.run(), 0);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 300ms);
}

TEST(Window, SaysInOneLineWhatIsMissing) {
    const auto complaint = []() -> std::string {
        try {
            Window window(Application::current(), {});
        } catch (const std::runtime_error& error) {
            return error.what();
        }
        return "";
    };
    setenv("SDL_VIDEODRIVER", "x11", 1);
    unsetenv("DISPLAY");
    // The pattern must match the whole message, so a line break anywhere in it fails the test.
    EXPECT_THAT(complaint(), testing::MatchesRegex("Cannot open a window: no display[^\n]*"));
    // The dummy driver needs no display, so the attempt gets past the first complaint and stops at
    // OpenGL.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    EXPECT_THAT(complaint(), testing::MatchesRegex("Cannot draw: OpenGL[^\n]*"));
}

}  // namespace
}  // namespace driftkin
