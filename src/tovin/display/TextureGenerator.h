#pragma once

#include <span>

#include "platform/scene/Texture.h"

namespace driftkin::display {
class Bitmap;
class BitmapData;
}  // namespace driftkin::display

namespace driftkin::tovin {

/// Makes a texture at once while the application is active, and otherwise at its next activation.
/// It holds one upload back: a second one takes the place of the first.
class TextureGenerator : public Object {
public:
    using OnTexture = Callback<void(scene::Texture&)>;
    using TextureConfig = scene::TextureOptions;

    static constexpr TextureConfig kPixelDefaults{.mipMaps = true};
    static constexpr double kSceneScale = -1;

    /// Without `onError`, data that makes no texture throws.
    explicit TextureGenerator(Callback<void(const std::string&)> onError = {}) : m_OnError(std::move(onError)) {}
    void start() override;
    /// An upload that is held back is then never made.
    void dispose();

    /// For a picture file that is compiled into the program.
    void fromEmbeddedAsset(OnTexture callback, std::span<const std::uint8_t> resource,
                           const TextureConfig& config = kPixelDefaults);
    void fromBitmap(OnTexture callback, display::Bitmap& bitmap, const TextureConfig& config = kPixelDefaults);
    /// With the image file that the pixels were decoded from, they need not be kept for a lost GL context.
    void fromBitmapData(OnTexture callback, display::BitmapData& pixels, const TextureConfig& config = kPixelDefaults,
                        std::shared_ptr<const Bytes> file = nullptr);
    void fromAtfData(OnTexture callback, Bytes data, const TextureConfig& config = kPixelDefaults);
    void fromColor(OnTexture callback, double width, double height, std::uint32_t argb = 0xFFFFFFFF,
                   const TextureConfig& config = {.scale = kSceneScale});
    void empty(OnTexture callback, double width, double height,
               const TextureConfig& config = {.mipMaps = true, .scale = kSceneScale});
    /// A view needs no upload, so it never waits.
    void fromTexture(const OnTexture& callback, scene::Texture& texture, const std::optional<Rect>& region = {},
                     const std::optional<Rect>& frame = {});

private:
    struct Upload {
        OnTexture callback;
        Callback<Ref<scene::Texture>()> makeTexture;
    };

    void request(Upload upload);
    void runPendingUpload();

    std::optional<Upload> m_Pending;
    Callback<void(const std::string&)> m_OnError;
};

}  // namespace driftkin::tovin
