#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/Geometry.h"

struct SDL_Window;

namespace driftkin::scene {

/// An SDL window with a current OpenGL ES 2 context. There is one at a time.
class GlContext {
public:
    enum class Mode { kOffscreen, kWindowed, kFullscreen };

    /// Throws `std::runtime_error` with one line for the user when there is no display or no OpenGL.
    GlContext(Mode mode, const std::string& title, int width, int height);
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    static bool exists();
    /// The one there is, if any.
    static GlContext* current();
    /// The names of the extensions that the driver offers; empty without a context.
    static std::string extensions();
    static bool hasExtension(const std::string& name);
    SDL_Window* window() const { return m_Window; }
    /// Replaces a context that the driver has given up.
    void recreate();

    /// Whether what is drawn into the window stays there from one frame to the next, and parts of it can be shown
    /// alone: then a frame need draw and show only what changed. Otherwise each frame shows a new picture, drawn whole.
    bool showsParts() const { return m_CopyPart != nullptr || m_Offscreen; }
    /// Shows what was drawn into the window: these areas of it (in pixels, from its bottom left corner, as GL counts
    /// them) where it shows parts, or else all of it.
    void show(const std::optional<std::vector<Rect>>& areas);

private:
    void createContext();
    /// Finds whether the window's drawable can show a part of what was drawn into it.
    void findPartialShowing();
    void close();
    [[noreturn]] void fail(const std::string& what);

    SDL_Window* m_Window = nullptr;
    void* m_Context = nullptr;
    /// A buffer that nothing shows keeps what was drawn into it.
    bool m_Offscreen = false;
    /// Copies a part of the window's back buffer to the screen, leaving the back buffer as it is.
    void (*m_CopyPart)() = nullptr;
    void* m_Display = nullptr;
    unsigned long m_Drawable = 0;
};

}  // namespace driftkin::scene
