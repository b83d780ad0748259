/*
 * Turns each kind of source into an Upload, a pair of a texture-making function and the callback
 * for its result. request stores it in the single slot m_Pending, and runPendingUpload empties
 * that slot, either at once or on the activation event. Since the making may wait, the functions
 * own or hold what they capture, apart from the embedded bytes.
 */
#include "tovin/display/TextureGenerator.h"

#include "platform/display/Bitmap.h"
#include "tovin/display/NativeApplicationState.h"

namespace driftkin::tovin {

using scene::Texture;

void TextureGenerator::start() {
    Application::current().addEventListener(Event::ACTIVATE, this, &TextureGenerator::runPendingUpload);
}

void TextureGenerator::dispose() {
    Application::current().removeEventListener(Event::ACTIVATE, this, &TextureGenerator::runPendingUpload);
}

void TextureGenerator::fromEmbeddedAsset(OnTexture callback, std::span<const std::uint8_t> resource,
                                         const TextureConfig& config) {
    // The copied span still points at the caller's bytes, which must outlive the wait.
    request({std::move(callback), [=] { return Texture::fromPixels(decodeImage(resource), config); }});
}

void TextureGenerator::fromBitmap(OnTexture callback, display::Bitmap& bitmap, const TextureConfig& config) {
    fromBitmapData(std::move(callback), *bitmap.bitmapData(), config);
}

void TextureGenerator::fromBitmapData(OnTexture callback, display::BitmapData& pixels, const TextureConfig& config,
                                      std::shared_ptr<const Bytes> file) {
    // The reference keeps the pixels alive until the upload. They are read only then, so changes
    // made to them during the wait show in the texture.
    request({std::move(callback), [held = Ref<display::BitmapData>(pixels), config, file = std::move(file)] {
                 return Texture::fromDecoded(held->image(), file, config);
             }});
}

void TextureGenerator::fromAtfData(OnTexture callback, Bytes data, const TextureConfig& config) {
    request({std::move(callback), [data = std::move(data), config] { return Texture::fromAtfData(data, config); }});
}

void TextureGenerator::fromColor(OnTexture callback, double width, double height, std::uint32_t argb,
                                 const TextureConfig& config) {
    request({std::move(callback), [=] { return Texture::fromColor(width, height, argb, config); }});
}

void TextureGenerator::empty(OnTexture callback, double width, double height, const TextureConfig& config) {
    request({std::move(callback), [=] { return Texture::empty(width, height, config); }});
}

void TextureGenerator::fromTexture(const OnTexture& callback, Texture& texture, const std::optional<Rect>& region,
                                   const std::optional<Rect>& frame) {
    // Runs before the call returns, and an exception here reaches the caller instead of m_OnError.
    callback(*Texture::fromTexture(texture, region, {.frame = frame}));
}

void TextureGenerator::request(Upload upload) {
    // The callback of an upload that is replaced here is never called.
    m_Pending = std::move(upload);
    if (NativeApplicationState::isActive()) runPendingUpload();
}

void TextureGenerator::runPendingUpload() {
    // The slot is emptied first, so that the callback can request another upload without losing
    // it.
    const std::optional<Upload> upload = std::exchange(m_Pending, std::nullopt);
    if (!upload) return;
    Ref<Texture> texture;
    try {
        texture = upload->makeTexture();
    } catch (const std::exception& error) {
        if (!m_OnError) throw;
        return m_OnError(error.what());
    }
    // Outside the try, so that an exception of the callback is not reported as a failed texture.
    upload->callback(*texture);
}

}  // namespace driftkin::tovin
