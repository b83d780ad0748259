#pragma once

#include <map>

#include "platform/scene/gpu/Damage.h"
#include "platform/scene/gpu/Shaders.h"

namespace driftkin::scene {

class GlContext;

/// Pictures of one size, from back to front, over a premultiplied 0xAARRGGBB background.
struct Composition {
    int width = 0;
    int height = 0;
    std::uint32_t background = 0;
    std::vector<const DrawList*> layers;
};

/// Turns draw lists into pixels. It alone holds GL objects, so dropping it is all that a lost context takes.
class Renderer {
public:
    /// Work done so far.
    struct Counters {
        std::int64_t drawCalls = 0;
        std::int64_t clears = 0;
        std::int64_t uploadedPixels = 0;
        /// Pixels drawn anew from the quads of the world, or of a layer that hides it, counted once each time.
        std::int64_t redrawnPixels = 0;
    };

    /// Uses the window's context, or else makes an offscreen one.
    static Renderer& shared();
    /// Frees every GL object, and the offscreen context if there is one.
    static void release();

    Renderer();
    ~Renderer();

    /// Draws into `viewport` of the window, with black around it, only where the composition differs from the last
    /// one. A window that keeps what is drawn into it is drawn into directly; otherwise the picture is kept in a
    /// texture of the viewport's size and copied to the window, and a picture that changes as a whole twice running
    /// goes straight to the window. When the picture changes as a whole over a world (the first layer) that does not,
    /// it is drawn over a copy of the world's own picture, kept in a second texture and brought up to date only then.
    void drawToWindow(const Composition& composition, const Rect& viewport, int windowWidth, int windowHeight);
    /// Whether the window keeps what is drawn into it from one frame to the next; by default, what its context says.
    bool windowKeepsPicture() const { return m_WindowKeepsPicture; }
    void setWindowKeepsPicture(bool keeps);
    /// Where the last `drawToWindow` changed the window, in its pixels from the bottom left corner, as GL counts them;
    /// none when it may have changed all of it.
    const std::optional<std::vector<Rect>>& changedInWindow() const { return m_ChangedInWindow; }
    driftkin::Image drawToPixels(const Composition& composition);
    /// Whether the driver has given up the context.
    bool isContextLost() const;

    const Counters& counters() const { return m_Counters; }
    std::size_t textureCount() const { return m_Textures.size(); }

private:
    struct GlTexture {
        unsigned name = 0;
        int minFilter = 0;
        int wrap = 0;
    };

    void prepare(const DrawList& list);
    void prepare(const Composition& composition);
    void prepare(const std::shared_ptr<Surface>& surface);
    void upload(const Surface& surface, const Rect& area);
    /// Every smaller level, down to one pixel, made from the pixels of the bound texture's surface.
    void uploadMipMaps(const Surface& surface);
    /// Gives a kept picture this size; true when it is new.
    bool sizePicture(std::shared_ptr<Surface>& picture, int width, int height);
    /// The changed areas in pixels of the picture, joined; none when it is best drawn whole.
    std::optional<std::vector<Rect>> toPixels(const std::optional<std::vector<Rect>>& areas,
                                              const Composition& composition) const;
    /// Draws the composition into the texture of `picture` where the areas (in its pixels) lie, or whole without them.
    void redraw(const std::shared_ptr<Surface>& picture, const Composition& composition,
                const std::optional<std::vector<Rect>>& areas);
    /// Puts a copy of the world's picture, brought up to date, in place of the world at the back of the frame.
    void drawOverWorld(Composition& frame, DrawList& world);
    /// Draws the composition into the window where the areas (in pixels of the viewport) lie, or whole without them.
    void redrawWindow(const Composition& composition, const std::optional<std::vector<Rect>>& areas,
                      const Rect& viewport, int windowWidth, int windowHeight);
    /// Draws each area, in the GL pixels that `scissor` gives for it, from the quads that reach into it.
    void drawAreas(const Composition& composition, const std::vector<Rect>& areas, double across, double down,
                   const Shaders::Projection& projection, const std::function<Rect(const Rect&)>& scissor);
    void drawToViewport(const Composition& composition, const Rect& viewport, int windowWidth, int windowHeight);
    /// Adds to where the world's picture is behind the world.
    void noteWorldChanges(const std::optional<std::vector<Rect>>& areas);
    void beginOffscreen(unsigned texture, int width, int height);
    void clear(std::uint32_t color);
    void draw(const Composition& composition, const Shaders::Projection& projection);
    void draw(const DrawList& list, const Shaders::Projection& projection);
    void bind(const Material& material);
    void dropUnusedTextures();

    std::unique_ptr<GlContext> m_Offscreen;
    Shaders m_Shaders;
    std::map<std::weak_ptr<Surface>, GlTexture, std::owner_less<>> m_Textures;
    unsigned m_Framebuffer = 0;
    unsigned m_VertexBuffer = 0;
    unsigned m_IndexBuffer = 0;
    Counters m_Counters;
    /// The driver takes 32-bit pixels in the byte order of our pictures, and a part of a picture's rows.
    bool m_TakesOurOrder = false;
    bool m_WindowKeepsPicture = false;
    std::optional<std::vector<Rect>> m_ChangedInWindow;
    /// The size of the picture and of the window that it was last drawn into.
    int m_PictureWidth = 0;
    int m_PictureHeight = 0;
    Rect m_LastViewport;
    int m_LastWindowWidth = 0;
    int m_LastWindowHeight = 0;
    bool m_Drawn = false;
    /// The window's picture, where the window does not keep it, and what changed in it.
    std::shared_ptr<Surface> m_Frame;
    Damage m_Damage;
    bool m_FrameStale = true;
    bool m_ChangedWhole = false;
    /// The world's picture over the background, what changed in the world, and where its picture is behind it (all of
    /// it when none).
    std::shared_ptr<Surface> m_World;
    Damage m_WorldDamage;
    std::optional<std::vector<Rect>> m_WorldBehind;
    /// What was uploaded since the window's picture was last drawn.
    RefreshedAreas m_Refreshed;
};

}  // namespace driftkin::scene
