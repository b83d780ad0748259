/*
 * Opens an SDL window with an OpenGL ES 2 context, shows what is drawn into it and takes both down
 * again. The constructor starts SDL's video, then makes the window and the context, and only then
 * enters itself in `s_Current`, which the static queries read. When one of these steps fails,
 * `fail` closes what was opened and throws. Each new context is also searched for a call that
 * copies parts of the window to the screen, which decides how `show` works.
 */
#include "platform/scene/gpu/GlContext.h"

#include <GLES2/gl2.h>
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

// Last: it brings the X11 headers, whose macros would clash with names above.
#include <SDL_syswm.h>

namespace driftkin::scene {
namespace {

// These have no full stop, because `fail` adds it after the reason from SDL.
constexpr char kNoDisplay[] = "Cannot open a window: no display was found";
constexpr char kNoGl[] = "Cannot draw: OpenGL ES 2 is not available";
/// Leaves room for the title bar.
constexpr double kMaxShareOfScreen = 0.95;

GlContext* s_Current = nullptr;

/// Of the X server's GL, by their own names.
using CurrentDrawable = XID (*)();
using ExtensionsOfScreen = const char* (*)(Display*, int);
using CopySubBuffer = void (*)(Display*, XID, int, int, int, int);

// The spaces around both make only whole names match: `GL_EXT_a` is not found in a list that holds
// just `GL_EXT_ab`.
bool inList(const std::string& names, const std::string& name) {
    return (' ' + names + ' ').find(' ' + name + ' ') != std::string::npos;
}

/// Without a display SDL falls back to drivers that show nothing, which is fine only if the user asked for them.
bool fellBackToInvisibleDriver() {
    const std::string driver = SDL_GetCurrentVideoDriver();
    return !SDL_GetHint(SDL_HINT_VIDEODRIVER) && (driver == "offscreen" || driver == "dummy" || driver == "evdev");
}

/// Null leaves the choice to SDL. Wayland cannot work without its folder, and would print a complaint of its own.
const char* desktopDriver() {
    return SDL_GetHint(SDL_HINT_VIDEODRIVER) || SDL_getenv("XDG_RUNTIME_DIR") ? nullptr : "x11";
}

// Never enlarges. For 2400 by 1200 on a usable 1920 by 1080 the ratios are 0.8 and 0.9, and the
// smaller one gives 0.95 * 0.8 = 0.76. One factor for both sides keeps the proportions.
double scaleToFitScreen(int width, int height) {
    SDL_Rect screen;
    if (SDL_GetDisplayUsableBounds(0, &screen) != 0 || (width <= screen.w && height <= screen.h)) return 1;
    return kMaxShareOfScreen * std::min(1.0 * screen.w / width, 1.0 * screen.h / height);
}

}  // namespace

GlContext::GlContext(Mode mode, const std::string& title, int width, int height) {
    // Thrown directly, since `fail` would shut down the video that the existing context uses.
    if (s_Current) throw std::logic_error("There already is a GL context");
    const bool offscreen = mode == Mode::kOffscreen;
    // SDL reads these hints while it starts the video and makes the window, so they come first.
    // With the first, SDL does not turn SIGINT and SIGTERM into quit events.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_VideoInit(offscreen ? "offscreen" : desktopDriver()) != 0) fail(offscreen ? kNoGl : kNoDisplay);
    if (!offscreen && fellBackToInvisibleDriver()) {
        // The start itself succeeded, so a message still held by SDL would be a misleading reason
        // in the error.
        SDL_ClearError();
        fail(kNoDisplay);
    }

    // SDL chooses the window's pixel format by these, so they must be set before the window is
    // made.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    for (SDL_GLattr channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE}) SDL_GL_SetAttribute(channel, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);

    Uint32 flags =
        SDL_WINDOW_OPENGL | (offscreen ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (mode == Mode::kFullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    const double scale = scaleToFitScreen(width, height);
    m_Window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                static_cast<int>(width * scale), static_cast<int>(height * scale), flags);
    if (!m_Window) fail(kNoGl);
    // The driver is asked, not the mode, because a user's hint can choose the offscreen driver for
    // a windowed mode too.
    m_Offscreen = std::string(SDL_GetCurrentVideoDriver()) == "offscreen";
    createContext();
    s_Current = this;
}

GlContext::~GlContext() {
    close();
}

bool GlContext::exists() {
    return s_Current != nullptr;
}

GlContext* GlContext::current() {
    return s_Current;
}

std::string GlContext::extensions() {
    const GLubyte* names = s_Current ? glGetString(GL_EXTENSIONS) : nullptr;
    return names ? reinterpret_cast<const char*>(names) : "";
}

// The window stays, but the textures, buffers and programs of the old context are gone and must be
// made again. If no new context can be made, `m_Context` is already null when `close` runs, so the
// old one is not deleted twice.
void GlContext::recreate() {
    SDL_GL_DeleteContext(m_Context);
    createContext();
}

void GlContext::createContext() {
    m_Context = SDL_GL_CreateContext(m_Window);
    if (!m_Context) fail(kNoGl);
    // The main loop keeps the pace. Waiting for the screen could stall it for as long as the window is covered.
    SDL_GL_SetSwapInterval(0);
    // Needs the new context to be current, because it asks GLX for the current drawable.
    findPartialShowing();
}

bool GlContext::hasExtension(const std::string& name) {
    return inList(extensions(), name);
}

void GlContext::findPartialShowing() {
    // Cleared first, so that each early return below leaves `show` swapping the whole window.
    m_CopyPart = nullptr;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(m_Window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    const auto drawable = reinterpret_cast<CurrentDrawable>(SDL_GL_GetProcAddress("glXGetCurrentDrawable"));
    const auto extensionsOf = reinterpret_cast<ExtensionsOfScreen>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
    const auto copy = SDL_GL_GetProcAddress("glXCopySubBufferMESA");
    // The context may have been made through EGL instead, which has no such copy.
    if (!drawable || !extensionsOf || !copy || drawable() != info.info.x11.window) return;
    Display* display = info.info.x11.display;
    const char* names = extensionsOf(display, DefaultScreen(display));
    // GLX may give an address even for a function that the driver lacks, so the extension's name
    // must be listed too.
    if (!names || !inList(names, "GLX_MESA_copy_sub_buffer")) return;
    m_Display = display;
    m_Drawable = info.info.x11.window;
    m_CopyPart = reinterpret_cast<void (*)()>(copy);
}

void GlContext::show(const std::optional<std::vector<Rect>>& areas) {
    // A swap shows everything, whatever the areas. Where the copy exists it is used for whole
    // pictures as well, since a swap would leave the back buffer undefined and later partial
    // frames build on it.
    if (!m_CopyPart) return SDL_GL_SwapWindow(m_Window);
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(m_Window, &width, &height);
    const auto copy = reinterpret_cast<CopySubBuffer>(m_CopyPart);
    if (!areas) return copy(static_cast<Display*>(m_Display), m_Drawable, 0, 0, width, height);
    // No areas in the list means that nothing is copied. Edges are rounded outwards: from 10.4 to
    // 15.6 becomes 10 to 16, a width of 6.
    for (const Rect& area : *areas) {
        const int left = static_cast<int>(std::floor(area.x));
        const int bottom = static_cast<int>(std::floor(area.y));
        copy(static_cast<Display*>(m_Display), m_Drawable, left, bottom,
             static_cast<int>(std::ceil(area.right())) - left, static_cast<int>(std::ceil(area.bottom())) - bottom);
    }
}

// Copes with a window or context that was not made, and with a second call, as when the destructor
// runs after a failed `recreate`.
void GlContext::close() {
    if (m_Context) SDL_GL_DeleteContext(m_Context);
    if (m_Window) SDL_DestroyWindow(m_Window);
    m_Context = nullptr;
    m_Window = nullptr;
    SDL_VideoQuit();
    s_Current = nullptr;
}

void GlContext::fail(const std::string& what) {
    // Taken before `close`, whose SDL calls could replace the message. The constructor relies on
    // `fail` to clean up, as no destructor runs when it throws.
    const std::string reason = SDL_GetError();
    close();
    throw std::runtime_error(reason.empty() ? what + "." : what + " (" + reason + ").");
}

}  // namespace driftkin::scene
