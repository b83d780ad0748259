#pragma once

#include "platform/codec/Image.h"
#include "platform/core/Core.h"
#include "platform/scene/TextureFormat.h"

namespace driftkin::scene {

struct Surface;

struct TextureOptions {
    TextureFormat format = TextureFormat::kBgra;
    bool mipMaps = false;
    bool repeat = false;
    /// Pixels per point. Zero or less means the scene's own, which is 1.
    double scale = 1;
};

struct RegionOptions {
    /// For trimmed art: the size that images get, and minus the region's place within it.
    std::optional<Rect> frame;
    /// Disposing the region disposes the whole texture.
    bool ownsParent = false;
};

/// Pixels for images to show, or a region of another texture. Nothing reaches the GPU before it is first drawn.
class Texture : public Object {
public:
    static constexpr int kMaxSize = driftkin::Image::kMaxSide;

    /// The makers throw `std::invalid_argument` for a side below one pixel or above `kMaxSize`. Where the scene handles
    /// a lost GL context, pixels of 64 KiB or more are deflated on a worker for it, and let go once the GPU has them.
    static Ref<Texture> fromPixels(driftkin::Image pixels, const TextureOptions& options = {});
    /// Pixels decoded from an image file. They are let go once the GPU has them, and decoded again from the file only
    /// when a lost GL context must be refilled, which spares memory for the price of a decoding then.
    static Ref<Texture> fromDecoded(driftkin::Image pixels, std::shared_ptr<const Bytes> file,
                                    const TextureOptions& options = {});
    /// Pixels that `draw` makes whenever the GPU needs them, and that are let go once it has them: for a picture that
    /// the program can always make again, which then takes no memory of its own before or after it is uploaded.
    static Ref<Texture> fromDrawing(int width, int height, std::function<driftkin::Image()> draw,
                                    const TextureOptions& options = {});
    /// Lets go of the pixels of the textures that can make them again (decoded from a file, or kept deflated) that
    /// were made at least `waitedMs` ago and have not been drawn since: much art that a library brings is never shown,
    /// or only later. They are made again when they are first drawn. Gives the bytes let go.
    static std::int64_t releaseUndrawnPixels(std::int64_t waitedMs);
    /// Takes the format from the file; see `CompressedTexture`.
    static Ref<Texture> fromAtfData(const Bytes& file, const TextureOptions& options = {});
    static Ref<Texture> fromColor(double width, double height, std::uint32_t argb = 0xFFFFFFFF,
                                  const TextureOptions& options = {});
    static Ref<Texture> empty(double width, double height, const TextureOptions& options = {});
    /// A view of part of a texture, in its points; all of it by default.
    static Ref<Texture> fromTexture(Texture& parent, const std::optional<Rect>& region = {},
                                    const RegionOptions& options = {});

    Texture(std::shared_ptr<Surface> surface, const TextureOptions& options);
    Texture(Texture& parent, const Rect& region, const RegionOptions& options);

    /// In points.
    double width() const { return m_Width; }
    double height() const { return m_Height; }
    double nativeWidth() const { return m_Width * m_Options.scale; }
    double nativeHeight() const { return m_Height * m_Options.scale; }
    double scale() const { return m_Options.scale; }
    const std::optional<Rect>& frame() const { return m_Frame; }
    TextureFormat format() const { return m_Options.format; }
    bool mipMapping() const { return m_Options.mipMaps; }
    /// Only a whole texture can repeat.
    bool repeat() const { return m_Options.repeat; }
    void setRepeat(bool repeat) { m_Options.repeat = repeat; }

    /// Releases the pixels. Images of the texture and of its regions keep their size and show nothing.
    void dispose();
    bool isDisposed() const { return !surface(); }

    /// For drawing: the pixels, null once disposed, and this texture's share of them from 0 to 1.
    const std::shared_ptr<Surface>& surface() const;
    const Rect& window() const { return m_Window; }

protected:
    std::shared_ptr<Surface> m_Surface;

private:
    Ref<Texture> m_Parent;
    TextureOptions m_Options;
    double m_Width;
    double m_Height;
    Rect m_Window{0, 0, 1, 1};
    std::optional<Rect> m_Frame;
    bool m_OwnsParent = false;
};

}  // namespace driftkin::scene
