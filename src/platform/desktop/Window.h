#pragma once

#include <chrono>

#include "platform/core/Core.h"

struct SDL_Cursor;
struct SDL_KeyboardEvent;
struct SDL_WindowEvent;
union SDL_Event;

namespace driftkin {

namespace scene {
class GlContext;
}
class Application;

/// What one frame cost, for measuring.
struct FrameTimes {
    /// From taking its input to showing its picture.
    std::chrono::microseconds total{};
    /// The part of it before drawing: the input, the timers and replies, and the frame's updates.
    std::chrono::microseconds work{};
    bool drawn = false;
};

struct WindowOptions {
    std::string title;
    bool fullscreen = false;
    /// The longest that an exit waits for uploads.
    std::chrono::milliseconds exitGrace{4000};
    /// For measuring: called after each frame with what it cost.
    std::function<void(const FrameTimes&)> onFrame;
};

/// Hands a key or a typed text of the desktop to the application, as a window does; false for any other event.
bool deliverTyping(Application& application, const SDL_Event& event);

/// Shows an application on the desktop and feeds it input. F11 switches full screen.
class Window {
public:
    /// Opens at the application's size, or smaller if the screen is. Without a display or OpenGL this throws
    /// `std::runtime_error` with one line for the user.
    Window(Application& application, const WindowOptions& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Runs frames until the application exits, and gives its exit code. Closing the window, SIGINT and SIGTERM
    /// request that exit.
    int run();

    /// The steps of `run`: takes the waiting input; draws if the picture changed, and says whether it did.
    void handleEvents();
    bool redraw();

private:
    void handle(const SDL_Event& event);
    void handleWindowChange(const SDL_WindowEvent& event);
    void toggleFullscreen();
    void replaceLostContext();
    void applySettings();
    void finishUploads();
    /// From the window's coordinates.
    Point toStage(double x, double y) const;

    Ref<Application> m_Application;
    WindowOptions m_Options;
    std::unique_ptr<scene::GlContext> m_Context;
    bool m_Minimized = false;
    bool m_NeedsRedraw = true;
    Point m_Mouse;
    std::string m_CursorName;
    SDL_Cursor* m_Cursor = nullptr;
};

}  // namespace driftkin
