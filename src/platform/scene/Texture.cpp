#include "platform/scene/Texture.h"

#include <fmt/format.h>

#include "platform/scene/CompressedTexture.h"
#include "platform/scene/Scene.h"
#include "platform/scene/gpu/DrawList.h"

namespace driftkin::scene {
namespace {

double scaleOf(const TextureOptions& options) {
    return options.scale > 0 ? options.scale : 1;
}

void checkSize(double width, double height) {
    if (width >= 1 && height >= 1 && width <= Texture::kMaxSize && height <= Texture::kMaxSize) return;
    throw std::invalid_argument(fmt::format("Invalid texture size {} x {}", width, height));
}

bool isOpaque(const driftkin::Image& image) {
    const std::uint32_t* pixel = image.pixels.data();
    const std::uint32_t* end = pixel + image.pixels.size();
    while (pixel != end && *pixel >= 0xFF000000) ++pixel;
    return pixel == end;
}

}  // namespace

Ref<Texture> Texture::fromPixels(driftkin::Image pixels, const TextureOptions& options) {
    if (std::ssize(pixels.pixels) != std::int64_t{pixels.width} * pixels.height) {
        throw std::invalid_argument("The pixels of a texture do not match its size");
    }
    auto surface = std::make_shared<Surface>();
    surface->width = pixels.width;
    surface->height = pixels.height;
    surface->format = options.format;
    surface->mipMaps = options.mipMaps;
    surface->opaque = options.format == TextureFormat::kBgr565 || isOpaque(pixels);
    surface->keepPixels = Scene::handleLostContext();
    surface->pixels = std::make_shared<driftkin::Image>(std::move(pixels));
    return make<Texture>(std::move(surface), options);
}

Ref<Texture> Texture::fromDecoded(driftkin::Image pixels, std::shared_ptr<const Bytes> file,
                                  const TextureOptions& options) {
    const Ref<Texture> texture = fromPixels(std::move(pixels), options);
    Surface& surface = *texture->surface();
    if (surface.keepPixels && file) {
        surface.keepPixels = false;
        surface.refill = [file = std::move(file)] { return decodeImage(*file); };
    }
    return texture;
}

Ref<Texture> Texture::fromAtfData(const Bytes& file, const TextureOptions& options) {
    CompressedTexture content = CompressedTexture::decode(file);
    TextureOptions fileOptions = options;
    fileOptions.format = content.format;
    return fromPixels(std::move(content.pixels), fileOptions);
}

Ref<Texture> Texture::fromColor(double width, double height, std::uint32_t argb, const TextureOptions& options) {
    const double nativeWidth = std::ceil(width * scaleOf(options));
    const double nativeHeight = std::ceil(height * scaleOf(options));
    checkSize(nativeWidth, nativeHeight);
    return fromPixels(driftkin::Image::filled(toInt(nativeWidth), toInt(nativeHeight), premultiply(argb)), options);
}

Ref<Texture> Texture::empty(double width, double height, const TextureOptions& options) {
    return fromColor(width, height, 0, options);
}

Ref<Texture> Texture::fromTexture(Texture& parent, const std::optional<Rect>& region, const RegionOptions& options) {
    return make<Texture>(parent, region.value_or(Rect{0, 0, parent.width(), parent.height()}), options);
}

Texture::Texture(std::shared_ptr<Surface> surface, const TextureOptions& options)
    : m_Surface(std::move(surface)),
      m_Options(options),
      m_Width(m_Surface->width / scaleOf(options)),
      m_Height(m_Surface->height / scaleOf(options)) {
    checkSize(m_Surface->width, m_Surface->height);
    m_Options.scale = scaleOf(options);
}

Texture::Texture(Texture& parent, const Rect& region, const RegionOptions& options)
    : m_Parent(&parent),
      m_Options(parent.m_Options),
      m_Width(region.width),
      m_Height(region.height),
      m_Frame(options.frame),
      m_OwnsParent(options.ownsParent) {
    const Rect& whole = parent.m_Window;
    const double across = whole.width / parent.m_Width;
    const double down = whole.height / parent.m_Height;
    m_Window = {whole.x + region.x * across, whole.y + region.y * down, region.width * across, region.height * down};
}

void Texture::dispose() {
    if (m_Parent && m_OwnsParent) m_Parent->dispose();
    m_Parent = nullptr;
    m_Surface.reset();
}

const std::shared_ptr<Surface>& Texture::surface() const {
    return m_Parent ? m_Parent->surface() : m_Surface;
}

}  // namespace driftkin::scene
