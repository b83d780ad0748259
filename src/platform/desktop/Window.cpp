/*
 * Runs an application in an SDL window, one turn of the loop for each frame: input is passed on,
 * the application does its work, its settings are brought to the window, and a changed picture is
 * shown. Window events only set flags, which `redraw` reads later: nothing is drawn while
 * minimized, and all of it is shown after the window was exposed or resized. The application's
 * exit code ends the loop, after which work in the background gets a limited time to finish.
 */
#include "platform/desktop/Window.h"

#include <SDL.h>

#include <csignal>
#include <thread>

#include "platform/core/RunLoop.h"
#include "platform/desktop/Application.h"
#include "platform/display/Events.h"
#include "platform/scene/Scene.h"
#include "platform/scene/gpu/GlContext.h"
#include "platform/scene/gpu/Renderer.h"

namespace driftkin {
namespace {

using namespace std::chrono_literals;
using WallClock = std::chrono::steady_clock;
using scene::GlContext;
using scene::TouchPhase;

constexpr auto kUploadPollInterval = 10ms;
/// Frames in a row that may hurry on without a picture, so that the window is shown even if one keeps asking.
constexpr int kMaxHurriedFrames = 15;

// Outside the class because a signal handler has no object to reach; this type is one that a
// handler may write.
volatile std::sig_atomic_t s_StopSignalled = 0;

/// Turns the first SIGINT or SIGTERM into a flag. A second one ends the process at once.
class StopSignals {
public:
    StopSignals() {
        // Cleared before the handlers are in place, so that a signal from an earlier run does not
        // end this one.
        s_StopSignalled = 0;
        struct sigaction action = {};
        action.sa_handler = [](int) { s_StopSignalled = 1; };
        // `SA_RESETHAND` puts back the default action of the signal that came; `SA_RESTART` lets
        // system calls that it interrupted go on.
        action.sa_flags = static_cast<int>(SA_RESETHAND | SA_RESTART);
        sigaction(SIGINT, &action, &m_Interrupt);
        sigaction(SIGTERM, &action, &m_Terminate);
    }

    ~StopSignals() {
        sigaction(SIGINT, &m_Interrupt, nullptr);
        sigaction(SIGTERM, &m_Terminate, nullptr);
    }

private:
    struct sigaction m_Interrupt = {};
    struct sigaction m_Terminate = {};
};

/// 0 for a key that the runtime has no code for.
int keyCodeOf(SDL_Keycode key) {
    // SDL names letter keys by their lower-case character, the runtime by the upper-case one:
    // `SDLK_c` gives 'A' + 2, which is 'C'. Digits are the same in both.
    if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9) return key;
    switch (key) {
        case SDLK_BACKSPACE: return display::kKeyBackspace;
        case SDLK_TAB: return display::kKeyTab;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return display::kKeyEnter;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return display::kKeyEscape;
        case SDLK_SPACE: return display::kKeySpace;
        case SDLK_END: return display::kKeyEnd;
        case SDLK_HOME: return display::kKeyHome;
        case SDLK_LEFT: return display::kKeyLeft;
        case SDLK_UP: return display::kKeyUp;
        case SDLK_RIGHT: return display::kKeyRight;
        case SDLK_DOWN: return display::kKeyDown;
        case SDLK_DELETE: return display::kKeyDelete;
        default: return 0;
    }
}

SDL_SystemCursor systemCursor(const std::string& name) {
    if (name == "button" || name == "hand") return SDL_SYSTEM_CURSOR_HAND;
    return name == "ibeam" ? SDL_SYSTEM_CURSOR_IBEAM : SDL_SYSTEM_CURSOR_ARROW;
}

TouchPhase phaseOf(const SDL_TouchFingerEvent& event) {
    if (event.type == SDL_FINGERDOWN) return TouchPhase::kBegan;
    return event.type == SDL_FINGERUP ? TouchPhase::kEnded : TouchPhase::kMoved;
}

std::string clipboardText() {
    // SDL allocates this text, so it has to go back through `SDL_free`.
    const std::unique_ptr<char, void (*)(void*)> text(SDL_GetClipboardText(), SDL_free);
    return text ? text.get() : "";
}

}  // namespace

// The result tells whether the event was of a kind handled here, not whether the application got
// anything: a key without a code still gives true.
bool deliverTyping(Application& application, const SDL_Event& event) {
    if (event.type == SDL_TEXTINPUT) {
        application.typeText(event.text.text);
        return true;
    }
    if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP) return false;
    const SDL_Keycode symbol = event.key.keysym.sym;
    const bool down = event.type == SDL_KEYDOWN;
    // Keys without a character, such as the arrows, carry the scancode bit in their symbol and get
    // a `charCode` of 0.
    const scene::Key key{.keyCode = keyCodeOf(symbol),
                         .charCode = symbol & SDLK_SCANCODE_MASK ? 0 : symbol,
                         .ctrlKey = (event.key.keysym.mod & KMOD_CTRL) != 0,
                         .altKey = (event.key.keysym.mod & KMOD_ALT) != 0,
                         .shiftKey = (event.key.keysym.mod & KMOD_SHIFT) != 0};
    // Held down, Escape would close one dialog after another.
    if (event.key.repeat && key.keyCode == display::kKeyEscape) return true;
    // Pasting replaces the key press, but the release of V is still passed on as a key up.
    if (down && key.ctrlKey && symbol == SDLK_v) {
        application.typeText(clipboardText());
    } else if (key.keyCode != 0) {
        down ? application.keyDown(key) : application.keyUp(key);
    }
    return true;
}

Window::Window(Application& application, const WindowOptions& options)
    : m_Application(&application), m_Options(options) {
    // OpenGL objects belong to their context, so a renderer left from an earlier window must not
    // be carried into the new one.
    scene::Renderer::release();
    // Fingers are handled as fingers, not a second time as a mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // The click that brings the window to the front also counts as a click in it.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // Keeps a full-screen window in place when another one gets the focus.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    const auto mode = options.fullscreen ? GlContext::Mode::kFullscreen : GlContext::Mode::kWindowed;
    m_Context = std::make_unique<GlContext>(mode, options.title, application.width(), application.height());
    // Makes the application agree with the window just opened; otherwise `applySettings` would
    // switch the mode in the first frame.
    application.setFullScreen(options.fullscreen);
}

Window::~Window() {
    // Has to come before `m_Context` is destroyed, which happens after this body, so that the
    // context still exists here.
    scene::Renderer::release();
    SDL_FreeCursor(m_Cursor);
}

int Window::run() {
    const StopSignals signals;
    auto nextFrame = WallClock::now();
    int hurriedFrames = 0;
    while (true) {
        const auto began = WallClock::now();
        // Whatever fails in a frame goes to the uncaught-error handler, which reports it and ends the program in its
        // own time; without one it ends the loop here.
        RunLoop::guard([this] { handleEvents(); });
        // The flag stays set, so the request is repeated each turn until there is an exit code.
        if (s_StopSignalled) m_Application->requestExit();
        // Stands between input and work, so that an exit decided while handling events does not
        // run another frame.
        if (m_Application->exitCode()) break;
        m_Application->runFrame();
        // Taken before the settings are applied, so these count in `total` but not in `work`.
        const auto worked = WallClock::now();
        RunLoop::guard([this] { applySettings(); });
        // If every frame asks to hurry, 15 go by undrawn; the next makes the count 16, is drawn,
        // and starts the count again.
        const bool hurried = m_Application->takeHurry() && ++hurriedFrames <= kMaxHurriedFrames;
        if (!hurried) hurriedFrames = 0;
        bool drawn = false;
        RunLoop::guard([&] { drawn = !hurried && redraw(); });
        if (m_Options.onFrame) {
            using std::chrono::duration_cast, std::chrono::microseconds;
            RunLoop::guard([&] {
                m_Options.onFrame({.total = duration_cast<microseconds>(WallClock::now() - began),
                                   .work = duration_cast<microseconds>(worked - began),
                                   .drawn = drawn});
            });
        }
        RunLoop::guard([this] { m_Application->afterFrame(); });
        if (hurried) {
            // Begins the schedule anew, so that the frame after the hurried ones is not due in the
            // past.
            nextFrame = WallClock::now();
            continue;
        }
        // A late frame delays those after it instead of making them hurry.
        const std::chrono::duration<double> period(1 / m_Application->frameRate());
        // At 50 frames a second the period is 20 ms: if a frame due at 0 ends at 30 ms, the next
        // is due at 30, not at 20, and the one after it at 50 at the earliest.
        nextFrame = std::max(nextFrame + std::chrono::duration_cast<WallClock::duration>(period), WallClock::now());
        RunLoop::waitUntil(nextFrame);
    }
    finishUploads();
    return *m_Application->exitCode();
}

// The window goes at once, while frames without input or drawing keep the application running. It
// ends when nothing is left to do in the background or the grace has passed, whichever is first.
void Window::finishUploads() {
    SDL_HideWindow(m_Context->window());
    const auto deadline = WallClock::now() + m_Options.exitGrace;
    while (m_Application->executeInBackground() && WallClock::now() < deadline) {
        m_Application->runFrame();
        std::this_thread::sleep_for(kUploadPollInterval);
    }
}

bool Window::redraw() {
    // Returns before `m_NeedsRedraw` is taken, so the wish for a full redraw outlasts the time out
    // of sight.
    if (m_Minimized) return false;
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(m_Context->window(), &width, &height);
    // Taken before drawing: if the context proves lost below, `replaceLostContext` sets it again
    // for the next frame.
    const bool whole = std::exchange(m_NeedsRedraw, false);
    if (!m_Application->present(width, height, whole)) return false;
    // After the window was covered, resized or shown again, all of it is shown, whatever changed.
    const scene::Renderer& renderer = scene::Renderer::shared();
    // Showing just the changed part also needs a window that still holds the picture before it.
    m_Context->show(whole || !renderer.windowKeepsPicture() ? std::nullopt : renderer.changedInWindow());
    if (scene::Renderer::shared().isContextLost()) replaceLostContext();
    return true;
}

void Window::replaceLostContext() {
    // The scene gives up the old context before it is replaced; the new one starts without a
    // picture, hence the full redraw.
    m_Application->scene().loseContext();
    m_Context->recreate();
    m_NeedsRedraw = true;
}

// Compares with SDL's present state instead of a remembered one, so SDL is called only where the
// two differ, and a change made elsewhere is brought back in line.
void Window::applySettings() {
    const bool maySleep = m_Application->systemIdleMode() == IdleMode::kNormal;
    if (maySleep != (SDL_IsScreenSaverEnabled() == SDL_TRUE))
        maySleep ? SDL_EnableScreenSaver() : SDL_DisableScreenSaver();

    const bool fullScreen = m_Application->fullScreen();
    if (fullScreen != ((SDL_GetWindowFlags(m_Context->window()) & SDL_WINDOW_FULLSCREEN) != 0))
        SDL_SetWindowFullscreen(m_Context->window(), fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);

    const bool wantsText = m_Application->wantsText();
    if (wantsText != (SDL_IsTextInputActive() == SDL_TRUE)) wantsText ? SDL_StartTextInput() : SDL_StopTextInput();

    // Returns early, so settings added after this point would be applied only when the cursor
    // changes.
    if (m_CursorName == m_Application->cursor()) return;
    m_CursorName = m_Application->cursor();
    // The new cursor is set before the old one is freed, so the one in use is never freed.
    SDL_Cursor* old = std::exchange(m_Cursor, SDL_CreateSystemCursor(systemCursor(m_CursorName)));
    SDL_SetCursor(m_Cursor);
    SDL_FreeCursor(old);
}

// With a stage 800 wide shown from x = 100 at a width of 1600, a window x of 900 gives 800 * 800 /
// 1600 = 400. Points beside the picture give values below 0 or beyond the stage's size.
Point Window::toStage(double x, double y) const {
    int width = 0, height = 0;
    SDL_GetWindowSize(m_Context->window(), &width, &height);
    const Rect area = m_Application->viewport(width, height);
    return {(x - area.x) * m_Application->width() / area.width, (y - area.y) * m_Application->height() / area.height};
}

void Window::handleEvents() {
    SDL_Event event;
    while (!m_Application->exitCode() && SDL_PollEvent(&event)) handle(event);
}

void Window::handle(const SDL_Event& event) {
    Application& application = *m_Application;
    switch (event.type) {
        case SDL_QUIT: return application.requestExit();
        case SDL_WINDOWEVENT: return handleWindowChange(event.window);
        case SDL_RENDER_DEVICE_RESET: return replaceLostContext();
        case SDL_KEYDOWN:
            if (event.key.keysym.sym == SDLK_F11) {
                // Holding the key sends repeats, which would switch back and forth.
                if (event.key.repeat == 0) toggleFullscreen();
                return;
            }
            deliverTyping(application, event);
            return;
        case SDL_KEYUP:
        case SDL_TEXTINPUT: deliverTyping(application, event); return;
        case SDL_MOUSEMOTION:
            // Remembered because the wheel is reported to the application at the last known place
            // of the mouse.
            m_Mouse = toStage(event.motion.x, event.motion.y);
            return application.pointerMove(m_Mouse);
        case SDL_MOUSEWHEEL:
            if (event.wheel.y != 0) application.wheel(m_Mouse, event.wheel.y);
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.button != SDL_BUTTON_LEFT) return;
            m_Mouse = toStage(event.button.x, event.button.y);
            // A release is passed on wherever it happens, so that a drag may end outside the
            // stage; a press counts only inside.
            if (event.type == SDL_MOUSEBUTTONUP) return application.pointerUp(m_Mouse);
            if (Rect{0, 0, 1.0 * application.width(), 1.0 * application.height()}.contains(m_Mouse)) {
                application.pointerDown(m_Mouse);
            }
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // SDL gives finger positions as fractions of the window: 0.5 in a window 1280 wide is
            // 640, which `toStage` then converts.
            int width = 0, height = 0;
            SDL_GetWindowSize(m_Context->window(), &width, &height);
            const SDL_TouchFingerEvent& finger = event.tfinger;
            return application.touch(finger.fingerId, phaseOf(finger),
                                     toStage(double{finger.x} * width, double{finger.y} * height));
        }
        default: return;
    }
}

void Window::handleWindowChange(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_CLOSE: return m_Application->requestExit();
        // A window that nobody can see, iconified or taken off the screen, draws nothing and runs as in the
        // background.
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN: m_Minimized = true; return m_Application->deactivate();
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            m_NeedsRedraw = true;
            // One return to the screen can send several of these events; only the first activates
            // the application.
            if (std::exchange(m_Minimized, false)) m_Application->activate();
            return;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED: m_NeedsRedraw = true; return;
        default: return;
    }
}

void Window::toggleFullscreen() {
    m_Application->setFullScreen(!m_Application->fullScreen());
    // Applied at once, without waiting for the loop's own call.
    applySettings();
}

}  // namespace driftkin
