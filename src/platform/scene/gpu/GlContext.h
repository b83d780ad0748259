#pragma once

#include <string>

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
    /// The names of the extensions that the driver offers; empty without a context.
    static std::string extensions();
    SDL_Window* window() const { return m_Window; }
    /// Replaces a context that the driver has given up.
    void recreate();

private:
    void createContext();
    void close();
    [[noreturn]] void fail(const std::string& what);

    SDL_Window* m_Window = nullptr;
    void* m_Context = nullptr;
};

}  // namespace driftkin::scene
