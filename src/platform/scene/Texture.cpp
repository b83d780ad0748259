#include "platform/scene/Texture.h"

#include <fmt/format.h>

#include <cstring>

#include "platform/codec/Deflate.h"
#include "platform/core/Clock.h"
#include "platform/core/Workers.h"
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

/// Pixels kept for a lost context take so many bytes or more before they are kept deflated instead.
constexpr std::size_t kDeflatedFromBytes = std::size_t{64} << 10;

std::size_t bytesOf(const driftkin::Image& image) {
    return image.pixels.size() * sizeof(std::uint32_t);
}

/// Deflates the pixels on a worker, and gives what makes them again from that: the game's own pictures are mostly
/// flat colour, so the copy takes a small share of their room.
std::function<driftkin::Image()> deflatedCopyOf(std::shared_ptr<const driftkin::Image> pixels) {
    const int width = pixels->width;
    const int height = pixels->height;
    // The future holds the work as long as its result, so the work lets go of the pixels itself.
    std::shared_future<Bytes> deflated =
        Workers::run([pixels = std::move(pixels)]() mutable {
            Bytes bytes = deflateRaw({reinterpret_cast<const std::uint8_t*>(pixels->pixels.data()), bytesOf(*pixels)});
            pixels.reset();
            // The deflater gives room for the worst case.
            bytes.shrink_to_fit();
            return bytes;
        }).share();
    return [width, height, deflated = std::move(deflated)] {
        auto image = driftkin::Image::filled(width, height);
        const Bytes bytes = inflateRaw(deflated.get(), bytesOf(image));
        if (bytes.size() != bytesOf(image)) throw std::logic_error("A texture's kept pixels do not match its size");
        std::memcpy(image.pixels.data(), bytes.data(), bytes.size());
        return image;
    };
}

/// A texture whose pixels can be made again that has yet to be drawn, and when it was made.
struct UndrawnSurface {
    std::weak_ptr<Surface> surface;
    std::int64_t madeAt;
};

/// Only the main thread makes textures.
std::vector<UndrawnSurface>& undrawnSurfaces() {
    static std::vector<UndrawnSurface> s_Undrawn;
    return s_Undrawn;
}

/// The pixels, kept for a lost context where the scene handles one.
std::shared_ptr<Surface> surfaceOf(driftkin::Image pixels, const TextureOptions& options) {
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
    return surface;
}

/// The pixels go once uploaded, and also after waiting undrawn, and are made again by `refill` when needed.
void letPixelsGo(const std::shared_ptr<Surface>& surface, std::function<driftkin::Image()> refill) {
    surface->keepPixels = false;
    surface->refill = std::move(refill);
    undrawnSurfaces().push_back({surface, Clock::millis()});
}

}  // namespace

Ref<Texture> Texture::fromPixels(driftkin::Image pixels, const TextureOptions& options) {
    auto surface = surfaceOf(std::move(pixels), options);
    if (surface->keepPixels && bytesOf(*surface->pixels) >= kDeflatedFromBytes) {
        letPixelsGo(surface, deflatedCopyOf(surface->pixels));
    }
    return make<Texture>(std::move(surface), options);
}

Ref<Texture> Texture::fromDecoded(driftkin::Image pixels, std::shared_ptr<const Bytes> file,
                                  const TextureOptions& options) {
    auto surface = surfaceOf(std::move(pixels), options);
    if (surface->keepPixels && file) letPixelsGo(surface, [file = std::move(file)] { return decodeImage(*file); });
    return make<Texture>(std::move(surface), options);
}

Ref<Texture> Texture::fromDrawing(int width, int height, std::function<driftkin::Image()> draw,
                                  const TextureOptions& options) {
    checkSize(width, height);
    auto surface = std::make_shared<Surface>();
    surface->width = width;
    surface->height = height;
    surface->format = options.format;
    surface->mipMaps = options.mipMaps;
    // Nothing tells before drawing whether every pixel is opaque, so only a format without alpha counts as opaque.
    surface->opaque = options.format == TextureFormat::kBgr565;
    surface->keepPixels = false;
    surface->refill = [width, height, draw = std::move(draw)] {
        driftkin::Image pixels = draw();
        if (pixels.width != width || pixels.height != height ||
            std::ssize(pixels.pixels) != std::int64_t{width} * height) {
            throw std::logic_error("A texture's drawing does not match its size");
        }
        return pixels;
    };
    return make<Texture>(std::move(surface), options);
}

std::int64_t Texture::releaseUndrawnPixels(std::int64_t waitedMs) {
    const std::int64_t now = Clock::millis();
    std::int64_t released = 0;
    std::erase_if(undrawnSurfaces(), [&](const UndrawnSurface& undrawn) {
        const std::shared_ptr<Surface> surface = undrawn.surface.lock();
        // Drawing lets the pixels go, and they are not kept again.
        if (!surface || !surface->pixels) return true;
        if (now - undrawn.madeAt < waitedMs) return false;
        released += static_cast<std::int64_t>(surface->pixels->pixels.size() * sizeof(std::uint32_t));
        surface->pixels.reset();
        surface->changes.clear();
        return true;
    });
    return released;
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
