#pragma once

#include "engine/display/DisposableImage.h"
#include "platform/display/Effects.h"
#include "platform/display/Events.h"

namespace driftkin {

namespace display {
class BitmapData;
class DisplayObject;
}  // namespace display

namespace scene {
class ColorMatrixFilter;
class RenderTexture;
class Scene;
}  // namespace scene

struct BitmapTextureOptions {
    bool repeat = false;
};

struct TextTextureOptions {
    /// The game font when absent.
    std::optional<std::string> font = {};
    double size = 14;
    std::uint32_t color = 0xFFFF00;
    display::FilterList filters = {};
};

/// What the entry class knows about the main program file.
struct LoaderInfo {
    int formatVersion = 0;
};

/// The app-wide state of the GPU scene, and the bridges to it from the classic display list.
/// Textures and images made here belong to the caller.
class GpuUtils {
public:
    using Format = scene::TextureFormat;

    GpuUtils() = delete;

    // ---- State that the entry class sets ----

    static Ref<scene::Scene> scene;
    static inline LoaderInfo loaderInfo;

    static void setInBackground(bool inBackground);
    static bool getInBackground();
    static void setNeedsContextRestore(bool needed);
    static bool getNeedsContextRestore();

    // ---- From the classic display list ----

    /// Told of each classic object as it is drawn into a texture, with that texture. Once drawn, its texts are only
    /// pixels; the screen checks read them here.
    using DrawnListener = std::function<void(const display::DisplayObject&, const Ref<scene::Texture>&)>;
    static inline DrawnListener s_OnClassicDrawn;

    /// The top left corner of the object's own bounds becomes the first pixel.
    static Ref<scene::Texture> textureFromClassicDisplayObject(display::DisplayObject& object,
                                                               Format format = Format::kBgra);
    static Ref<DisposableImage> fromClassicDisplayObject(display::DisplayObject& object);
    static Ref<DisposableImage> fromClassicDisplayObjectPackedAlpha(display::DisplayObject& object);
    static Ref<DisposableImage> fromClassicDisplayObjectOpaque(display::DisplayObject& object);

    /// The 16-bit format that suits the bitmap's alpha.
    static Format detectRequiredFormat(const display::BitmapData& bitmap);
    /// Frees the bitmap, unless the scene handles lost contexts.
    static Ref<scene::Texture> textureFromBitmapData(display::BitmapData& bitmap, Format format = Format::kBgra,
                                                     BitmapTextureOptions options = {});
    static Ref<DisposableImage> fromBitmapData(display::BitmapData& bitmap, Format format = Format::kBgra);

    static Ref<scene::Texture> textureFromText(const std::string& text, const TextTextureOptions& options = {});
    static Ref<DisposableImage> disposableImageFromText(const std::string& text,
                                                        const TextTextureOptions& options = {});

    // ---- Within the GPU scene ----

    // These two draw the object without its own placement, by default over its own bounds. Null gives null.
    static Ref<scene::RenderTexture> textureFromDisplayObject(const Ref<scene::DisplayObject>& object,
                                                              const std::optional<Rect>& clipRect = {});
    static Ref<display::BitmapData> toBitmapData(const Ref<scene::DisplayObject>& object,
                                                 const std::optional<Rect>& clipRect = {});

    static Ref<scene::Quad> drawQuad(int width, int height, std::uint32_t color, double alpha = 1);
    /// The leaves under a stage point, front to back, whether or not they are visible or touchable.
    static std::vector<Ref<scene::DisplayObject>> getObjectsUnderPoint(const scene::Container& root, Point point);
    /// Always fully grey, whatever the argument.
    static Ref<scene::ColorMatrixFilter> createGreyscaleFilter(double saturation = 1);
    /// None for an event that is not a key's.
    static std::optional<display::KeyboardEvent> classicKeyboardEventFromGpuEvent(const Event& event);
    /// Takes the object's whole subtree apart, disposing nothing.
    static void destroyRecursive(scene::DisplayObject& object);
};

}  // namespace driftkin
