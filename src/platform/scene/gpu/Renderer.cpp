#include "platform/scene/gpu/Renderer.h"

#include <GLES2/gl2.h>

#include <numeric>

#include "platform/scene/gpu/GlContext.h"

namespace driftkin::scene {
namespace {

/// As many as 16-bit indices can address.
constexpr int kMaxQuadsPerCall = 16384;
constexpr int kIndicesPerQuad = 6;
constexpr GLenum kGlContextLost = 0x0507;
/// From the extensions that take pixels in our byte order, and rows of a larger picture.
constexpr GLenum kBgraFormat = 0x80E1;
constexpr GLenum kUnpackRowLength = 0x0CF2;
constexpr GLenum kUnpackSkipRows = 0x0CF3;
constexpr GLenum kUnpackSkipPixels = 0x0CF4;
constexpr std::uint32_t kBlack = 0xFF000000;
/// Changed parts of the picture closer than this, in pixels, are drawn as one.
constexpr double kDamageGap = 16;
/// At most so many parts are drawn one by one; more are joined.
constexpr std::size_t kMostDamagedAreas = 16;
/// When the changed parts cover more than this share of the picture, it is drawn whole.
constexpr double kMostDamagedShare = 0.5;
/// The changed parts of a window that keeps its picture are shown in at most so many pieces.
constexpr std::size_t kMostShownAreas = 4;

/// Not destroyed at exit, when the GL driver may have shut down already.
Renderer* s_Shared = nullptr;

/// Between 0xAARRGGBB and GL's bytes red, green, blue, alpha; the same both ways.
void swapRedAndBlue(const std::uint32_t* from, std::uint32_t* to, std::size_t count) {
    for (const std::uint32_t* end = from + count; from != end; ++from, ++to) {
        *to = (*from & 0xFF00FF00) | (*from >> 16 & 0xFF) | (*from & 0xFF) << 16;
    }
}

/// GL's format for pixels of `format`; `inOurOrder` when the driver takes 32-bit pixels as they lie in memory.
GLenum glFormat(TextureFormat format, bool inOurOrder = false) {
    if (format == TextureFormat::kBgr565) return GL_RGB;
    return format == TextureFormat::kBgra && inOurOrder ? kBgraFormat : GL_RGBA;
}

GLenum glType(TextureFormat format) {
    if (format == TextureFormat::kBgra) return GL_UNSIGNED_BYTE;
    return format == TextureFormat::kBgr565 ? GL_UNSIGNED_SHORT_5_6_5 : GL_UNSIGNED_SHORT_4_4_4_4;
}

/// A rectangle of a picture, in pixels.
struct PixelArea {
    int left, top, width, height;
};

/// Pixels in GL's byte order, or packed into 16 bits, for a driver that does not take them as they lie.
struct Converted {
    std::unique_ptr<std::uint32_t[]> words;
    std::unique_ptr<std::uint16_t[]> halves;

    const void* data() const { return words ? static_cast<const void*>(words.get()) : halves.get(); }
};

Converted convert(const driftkin::Image& picture, const PixelArea& part, TextureFormat format) {
    const std::size_t count = static_cast<std::size_t>(part.width) * part.height;
    Converted converted;
    if (format == TextureFormat::kBgra) {
        converted.words = std::make_unique_for_overwrite<std::uint32_t[]>(count);
    } else {
        converted.halves = std::make_unique_for_overwrite<std::uint16_t[]>(count);
    }
    for (std::size_t row = 0; row < static_cast<std::size_t>(part.height); ++row) {
        const std::uint32_t* source = picture.pixels.data() + (part.top + row) * picture.width + part.left;
        if (converted.words) {
            swapRedAndBlue(source, &converted.words[row * part.width], part.width);
        } else {
            std::uint16_t* packed = &converted.halves[row * part.width];
            for (int x = 0; x < part.width; ++x) packed[x] = packPixel(source[x], format);
        }
    }
    return converted;
}

/// The next smaller level of a mip map: each pixel the mean of the two by two that it stands for, where the picture
/// has them.
driftkin::Image halved(const driftkin::Image& level) {
    auto smaller = driftkin::Image::filled(std::max(1, level.width / 2), std::max(1, level.height / 2));
    const int across = level.width > 1 ? 2 : 1;
    const int down = level.height > 1 ? 2 : 1;
    for (int y = 0; y < smaller.height; ++y) {
        for (int x = 0; x < smaller.width; ++x) {
            std::uint32_t sums[4] = {};
            for (int dy = 0; dy < down; ++dy) {
                for (int dx = 0; dx < across; ++dx) {
                    const std::uint32_t pixel = level.at(x * across + dx, y * down + dy);
                    for (int channel = 0; channel < 4; ++channel) sums[channel] += pixel >> (channel * 8) & 0xFF;
                }
            }
            const std::uint32_t count = across * down;
            std::uint32_t mean = 0;
            for (int channel = 0; channel < 4; ++channel) mean |= (sums[channel] + count / 2) / count << (channel * 8);
            smaller.at(x, y) = mean;
        }
    }
    return smaller;
}

GLint glMinFilter(Smoothing smoothing, bool mipMaps) {
    if (smoothing == Smoothing::kNone) return GL_NEAREST;
    if (!mipMaps) return GL_LINEAR;
    return smoothing == Smoothing::kTrilinear ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST;
}

/// Leaves the new texture bound.
GLuint createTexture(int width, int height, TextureFormat format, bool inOurOrder = false) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    const GLenum glFormatOf = glFormat(format, inOurOrder);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(glFormatOf), width, height, 0, glFormatOf, glType(format),
                 nullptr);
    return name;
}

/// The top row of the picture becomes the first row of the texture.
Shaders::Projection textureProjection(int width, int height) {
    return {2.0f / static_cast<float>(width), 2.0f / static_cast<float>(height), -1, -1};
}

Shaders::Projection windowProjection(int width, int height) {
    return {2.0f / static_cast<float>(width), -2.0f / static_cast<float>(height), -1, 1};
}

/// The frontmost layer that hides all behind it, or the end.
auto findCover(const Composition& composition) {
    auto cover = composition.layers.end();
    for (auto layer = composition.layers.begin(); layer != composition.layers.end(); ++layer) {
        if ((*layer)->coversTarget) cover = layer;
    }
    return cover;
}

std::vector<const DrawList*> visibleLayers(const Composition& composition) {
    const auto cover = findCover(composition);
    return {cover == composition.layers.end() ? composition.layers.begin() : cover, composition.layers.end()};
}

/// The quads of the list that reach into the area, in their order.
DrawList cropped(const DrawList& list, const Rect& area) {
    DrawList part;
    part.coversTarget = list.coversTarget;
    const auto* quad = reinterpret_cast<const QuadVertices*>(list.vertices.data());
    for (const Batch& batch : list.batches) {
        for (const QuadVertices* end = quad + batch.quads; quad != end; ++quad) {
            if (boundsOf(*quad).intersects(area)) part.append(*quad, batch.material);
        }
    }
    return part;
}

Rect wholeOf(const Composition& composition) {
    return {0, 0, 1.0 * composition.width, 1.0 * composition.height};
}

/// The share of the picture that the areas cover, counting overlaps twice.
double coveredShare(const std::vector<Rect>& areas, int width, int height) {
    const double total = std::accumulate(areas.begin(), areas.end(), 0.0,
                                         [](double sum, const Rect& area) { return sum + area.width * area.height; });
    return total / (1.0 * width * height);
}

/// The pixels in the areas; all of them without areas.
std::int64_t pixelCount(const std::optional<std::vector<Rect>>& areas, int width, int height) {
    const double pixels = 1.0 * width * height;
    return static_cast<std::int64_t>(areas ? coveredShare(*areas, width, height) * pixels : pixels);
}

const void* bufferOffset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

void pointAtQuad(int quad) {
    const std::size_t base = quad * sizeof(QuadVertices);
    constexpr GLsizei kStride = sizeof(Vertex);
    glVertexAttribPointer(Shaders::kPosition, 2, GL_FLOAT, GL_FALSE, kStride, bufferOffset(base + offsetof(Vertex, x)));
    glVertexAttribPointer(Shaders::kTexCoords, 2, GL_FLOAT, GL_FALSE, kStride,
                          bufferOffset(base + offsetof(Vertex, u)));
    glVertexAttribPointer(Shaders::kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, kStride,
                          bufferOffset(base + offsetof(Vertex, color)));
}

}  // namespace

Renderer& Renderer::shared() {
    if (!s_Shared) s_Shared = new Renderer;
    return *s_Shared;
}

void Renderer::release() {
    delete std::exchange(s_Shared, nullptr);
}

Renderer::Renderer() {
    if (!GlContext::exists()) m_Offscreen = std::make_unique<GlContext>(GlContext::Mode::kOffscreen, "", 1, 1);

    std::vector<GLushort> indices;
    indices.reserve(kMaxQuadsPerCall * kIndicesPerQuad);
    for (int quad = 0; quad < kMaxQuadsPerCall; ++quad) {
        for (int corner : {0, 1, 2, 1, 3, 2}) indices.push_back(static_cast<GLushort>(quad * 4 + corner));
    }
    glGenBuffers(1, &m_IndexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_IndexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, std::ssize(indices) * sizeof(GLushort), indices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &m_VertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, m_VertexBuffer);
    glGenFramebuffers(1, &m_Framebuffer);

    for (GLuint attribute : {Shaders::kPosition, Shaders::kTexCoords, Shaders::kColor}) {
        glEnableVertexAttribArray(attribute);
    }
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DITHER);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 2);
    m_TakesOurOrder =
        GlContext::hasExtension("GL_EXT_texture_format_BGRA8888") && GlContext::hasExtension("GL_EXT_unpack_subimage");
    m_WindowKeepsPicture = GlContext::current() && GlContext::current()->showsParts();
}

Renderer::~Renderer() {
    for (const auto& [surface, texture] : m_Textures) glDeleteTextures(1, &texture.name);
    glDeleteFramebuffers(1, &m_Framebuffer);
    glDeleteBuffers(1, &m_VertexBuffer);
    glDeleteBuffers(1, &m_IndexBuffer);
}

void Renderer::drawToWindow(const Composition& composition, const Rect& viewport, int windowWidth, int windowHeight) {
    prepare(composition);
    m_Drawn = true;
    const int width = toInt(viewport.width);
    const int height = toInt(viewport.height);
    m_PictureWidth = width;
    m_PictureHeight = height;
    const bool windowChanged =
        m_LastViewport != viewport || m_LastWindowWidth != windowWidth || m_LastWindowHeight != windowHeight;
    m_LastViewport = viewport;
    m_LastWindowWidth = windowWidth;
    m_LastWindowHeight = windowHeight;
    const std::vector<const DrawList*> layers = visibleLayers(composition);
    const bool covered = findCover(composition) != composition.layers.end();
    const std::optional<std::uint32_t> background = covered ? std::nullopt : std::optional(composition.background);
    if (m_WindowKeepsPicture ? windowChanged : sizePicture(m_Frame, width, height)) m_FrameStale = true;
    const std::optional<std::vector<Rect>> damaged =
        toPixels(m_Damage.update(layers, background, m_Refreshed), composition);
    const bool changedWholeBefore = std::exchange(m_ChangedWhole, !damaged);
    const std::optional<std::vector<Rect>> changed = std::exchange(m_FrameStale, false) ? std::nullopt : damaged;
    // A layer that hides the world, such as a dialog over the whole screen, is a few quads, and drawn from them.
    const bool keepWorld = !layers.empty() && layers.front() == composition.layers.front();
    std::optional<std::vector<Rect>> worldChanged;
    if (keepWorld) {
        worldChanged = toPixels(m_WorldDamage.update({layers.front()}, background, m_Refreshed), composition);
        noteWorldChanges(worldChanged);
    } else {
        m_WorldDamage.forget();
        m_WorldBehind.reset();
    }
    m_Refreshed.clear();
    m_ChangedInWindow.reset();

    Composition frame{composition.width, composition.height, composition.background, layers};
    DrawList world;
    if (m_WindowKeepsPicture) {
        if (!changed && keepWorld && worldChanged) {
            drawOverWorld(frame, world);
        } else {
            m_Counters.redrawnPixels += pixelCount(changed, width, height);
        }
        redrawWindow(frame, changed, viewport, windowWidth, windowHeight);
        return;
    }
    if (!damaged && changedWholeBefore && !(keepWorld && worldChanged)) {
        // While the picture changes as a whole from frame to frame, as while panning, keeping it would only add a
        // copy: it goes straight to the window, and is kept again once only parts of it change.
        drawToViewport(frame, viewport, windowWidth, windowHeight);
        m_FrameStale = true;
        m_Counters.redrawnPixels += static_cast<std::int64_t>(width) * height;
        return;
    }
    if (!changed && keepWorld) {
        drawOverWorld(frame, world);
    } else {
        m_Counters.redrawnPixels += pixelCount(changed, width, height);
    }
    redraw(m_Frame, frame, changed);
    DrawList copy;
    copy.append(makeQuad(wholeOf(composition)), {.surface = m_Frame, .smoothing = Smoothing::kNone, .blend = false});
    copy.coversTarget = true;
    drawToViewport({composition.width, composition.height, kBlack, {&copy}}, viewport, windowWidth, windowHeight);
}

void Renderer::setWindowKeepsPicture(bool keeps) {
    if (std::exchange(m_WindowKeepsPicture, keeps) != keeps) m_FrameStale = true;
}

/// A picture that changed as a whole over a world that did not, as when a dialog opens, is drawn over a copy of the
/// world's picture, brought up to date where the world changed since it was last drawn. The texture is made when it
/// is first needed.
void Renderer::drawOverWorld(Composition& frame, DrawList& world) {
    const std::vector<const DrawList*> layers = frame.layers;
    if (sizePicture(m_World, m_PictureWidth, m_PictureHeight)) m_WorldBehind.reset();
    redraw(m_World, {frame.width, frame.height, frame.background, {layers.front()}}, m_WorldBehind);
    m_Counters.redrawnPixels += pixelCount(m_WorldBehind, m_PictureWidth, m_PictureHeight);
    m_WorldBehind.emplace();
    world.append(makeQuad(wholeOf(frame)), {.surface = m_World, .smoothing = Smoothing::kNone, .blend = false});
    world.coversTarget = true;
    frame.layers = {&world};
    frame.layers.insert(frame.layers.end(), layers.begin() + 1, layers.end());
}

void Renderer::redrawWindow(const Composition& composition, const std::optional<std::vector<Rect>>& areas,
                            const Rect& viewport, int windowWidth, int windowHeight) {
    if (!areas) return drawToViewport(composition, viewport, windowWidth, windowHeight);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    const double left = toInt(viewport.x);
    const double bottom = windowHeight - toInt(viewport.bottom());
    glViewport(toInt(left), toInt(bottom), toInt(viewport.width), toInt(viewport.height));
    // The window's rows run upwards.
    const auto inWindow = [&](const Rect& area) {
        return Rect{left + area.x, bottom + viewport.height - area.bottom(), area.width, area.height};
    };
    drawAreas(composition, *areas, viewport.width / composition.width, viewport.height / composition.height,
              windowProjection(composition.width, composition.height), inWindow);
    std::vector<Rect> shown;
    for (const Rect& area : *areas) shown.push_back(inWindow(area));
    m_ChangedInWindow = joinAreas(std::move(shown), kDamageGap, kMostShownAreas);
}

void Renderer::noteWorldChanges(const std::optional<std::vector<Rect>>& areas) {
    if (!m_WorldBehind) return;
    if (!areas) return m_WorldBehind.reset();
    m_WorldBehind->insert(m_WorldBehind->end(), areas->begin(), areas->end());
    *m_WorldBehind = joinAreas(std::move(*m_WorldBehind), kDamageGap, kMostDamagedAreas);
    if (coveredShare(*m_WorldBehind, m_PictureWidth, m_PictureHeight) > kMostDamagedShare) m_WorldBehind.reset();
}

void Renderer::drawToViewport(const Composition& composition, const Rect& viewport, int windowWidth, int windowHeight) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    const int width = toInt(viewport.width);
    const int height = toInt(viewport.height);
    const int left = toInt(viewport.x);
    const int bottom = windowHeight - toInt(viewport.bottom());
    if (width != windowWidth || height != windowHeight) {
        clear(kBlack);
        glEnable(GL_SCISSOR_TEST);
        glScissor(left, bottom, width, height);
    }
    glViewport(left, bottom, width, height);
    draw(composition, windowProjection(composition.width, composition.height));
    glDisable(GL_SCISSOR_TEST);
}

bool Renderer::sizePicture(std::shared_ptr<Surface>& picture, int width, int height) {
    if (picture && picture->width == width && picture->height == height) return false;
    if (picture) {
        glDeleteTextures(1, &m_Textures[picture].name);
        m_Textures.erase(picture);
    }
    picture = std::make_shared<Surface>();
    picture->width = width;
    picture->height = height;
    m_Textures[picture] = {createTexture(width, height, TextureFormat::kBgra)};
    return true;
}

std::optional<std::vector<Rect>> Renderer::toPixels(const std::optional<std::vector<Rect>>& areas,
                                                    const Composition& composition) const {
    if (!areas) return std::nullopt;
    const int width = m_PictureWidth;
    const int height = m_PictureHeight;
    const double across = 1.0 * width / composition.width;
    const double down = 1.0 * height / composition.height;
    const Rect frame{0, 0, 1.0 * width, 1.0 * height};
    std::vector<Rect> pixels;
    for (const Rect& area : *areas) {
        // A pixel is drawn when its centre lies in a quad; one more all round leaves nothing to chance.
        const Rect covered = Rect::fromEdges(std::floor(area.x * across) - 1, std::floor(area.y * down) - 1,
                                             std::ceil(area.right() * across) + 1, std::ceil(area.bottom() * down) + 1);
        pixels.push_back(covered.intersection(frame));
    }
    pixels = joinAreas(std::move(pixels), kDamageGap, kMostDamagedAreas);
    if (coveredShare(pixels, width, height) > kMostDamagedShare) return std::nullopt;
    return pixels;
}

void Renderer::redraw(const std::shared_ptr<Surface>& picture, const Composition& composition,
                      const std::optional<std::vector<Rect>>& areas) {
    beginOffscreen(m_Textures[picture].name, picture->width, picture->height);
    const auto projection = textureProjection(composition.width, composition.height);
    if (!areas) return draw(composition, projection);
    // The texture's rows run downwards from the picture's top, as the areas do.
    drawAreas(composition, *areas, 1.0 * picture->width / composition.width, 1.0 * picture->height / composition.height,
              projection, [](const Rect& area) { return area; });
}

/// Each changed part is drawn whole, from the background up, with the rest of the picture shut out.
void Renderer::drawAreas(const Composition& composition, const std::vector<Rect>& areas, double across, double down,
                         const Shaders::Projection& projection, const std::function<Rect(const Rect&)>& scissor) {
    // Only the quads that reach into a part are sent with it, which spares the driver the others.
    const std::vector<const DrawList*> layers = visibleLayers(composition);
    std::vector<DrawList> parts(layers.size());
    glEnable(GL_SCISSOR_TEST);
    for (const Rect& area : areas) {
        const Rect box = scissor(area);
        glScissor(toInt(box.x), toInt(box.y), toInt(box.width), toInt(box.height));
        const Rect reach{area.x / across, area.y / down, area.width / across, area.height / down};
        Composition part{composition.width, composition.height, composition.background, {}};
        for (std::size_t layer = 0; layer < layers.size(); ++layer) {
            parts[layer] = cropped(*layers[layer], reach);
            part.layers.push_back(&parts[layer]);
        }
        draw(part, projection);
    }
    glDisable(GL_SCISSOR_TEST);
}

driftkin::Image Renderer::drawToPixels(const Composition& composition) {
    prepare(composition);
    auto image = driftkin::Image::filled(composition.width, composition.height);
    const GLuint target = createTexture(image.width, image.height, TextureFormat::kBgra);
    beginOffscreen(target, image.width, image.height);
    draw(composition, textureProjection(image.width, image.height));
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    glDeleteTextures(1, &target);
    swapRedAndBlue(image.pixels.data(), image.pixels.data(), image.pixels.size());
    return image;
}

bool Renderer::isContextLost() const {
    return glGetError() == kGlContextLost;
}

void Renderer::prepare(const Composition& composition) {
    dropUnusedTextures();
    for (const DrawList* layer : visibleLayers(composition)) prepare(*layer);
}

void Renderer::prepare(const DrawList& list) {
    for (const Batch& batch : list.batches) {
        if (batch.material.surface) prepare(batch.material.surface);
    }
}

void Renderer::prepare(const std::shared_ptr<Surface>& surface) {
    if (const auto known = m_Textures.find(surface); known != m_Textures.end()) {
        if (surface->changes.empty()) return;
        glBindTexture(GL_TEXTURE_2D, known->second.name);
        for (const Rect& area : std::exchange(surface->changes, {})) {
            upload(*surface, area);
            // Without a window's picture yet, the next one is drawn whole anyway.
            if (m_Drawn) m_Refreshed[surface.get()].push_back(area);
        }
        return;
    }
    prepare(surface->picture);
    if (!surface->pixels && surface->refill) surface->pixels = std::make_shared<driftkin::Image>(surface->refill());
    const int width = surface->width;
    const int height = surface->height;
    const GLuint name = surface->pixels ? createTexture(width, height, surface->format, m_TakesOurOrder)
                                        : createTexture(width, height, TextureFormat::kBgra);
    m_Textures[surface] = {name};
    if (surface->pixels) {
        upload(*surface, {0, 0, 1.0 * width, 1.0 * height});
        if (surface->mipMaps) uploadMipMaps(*surface);
        surface->changes.clear();
        if (!surface->keepPixels) surface->pixels.reset();
        return;
    }
    beginOffscreen(name, width, height);
    draw({width, height, 0, {&surface->picture}}, textureProjection(width, height));
    if (surface->mipMaps) {
        glBindTexture(GL_TEXTURE_2D, name);
        glGenerateMipmap(GL_TEXTURE_2D);
    }
}

/// The smaller levels are made here rather than by the driver: a software GL compiled programs of its own to shrink
/// each picture, which took about a sixth of a second for each of the small pictures of the homeworld.
void Renderer::uploadMipMaps(const Surface& surface) {
    const GLenum format = glFormat(surface.format, m_TakesOurOrder);
    const bool asTheyLie = surface.format == TextureFormat::kBgra && m_TakesOurOrder;
    driftkin::Image level = halved(*surface.pixels);
    for (int number = 1;; ++number) {
        m_Counters.uploadedPixels += static_cast<std::int64_t>(level.pixels.size());
        const Converted converted =
            asTheyLie ? Converted{} : convert(level, {0, 0, level.width, level.height}, surface.format);
        glTexImage2D(GL_TEXTURE_2D, number, static_cast<GLint>(format), level.width, level.height, 0, format,
                     glType(surface.format), asTheyLie ? level.pixels.data() : converted.data());
        if (level.width == 1 && level.height == 1) return;
        level = halved(level);
    }
}

void Renderer::upload(const Surface& surface, const Rect& area) {
    const int left = toInt(area.x);
    const int top = toInt(area.y);
    const int width = toInt(area.width);
    const int height = toInt(area.height);
    m_Counters.uploadedPixels += static_cast<std::int64_t>(width) * height;
    if (surface.format == TextureFormat::kBgra && m_TakesOurOrder) {
        // Straight from the picture, with no copy.
        glPixelStorei(kUnpackRowLength, surface.width);
        glPixelStorei(kUnpackSkipRows, top);
        glPixelStorei(kUnpackSkipPixels, left);
        glTexSubImage2D(GL_TEXTURE_2D, 0, left, top, width, height, kBgraFormat, GL_UNSIGNED_BYTE,
                        surface.pixels->pixels.data());
        for (const GLenum setting : {kUnpackRowLength, kUnpackSkipRows, kUnpackSkipPixels}) glPixelStorei(setting, 0);
        return;
    }
    const Converted converted = convert(*surface.pixels, {left, top, width, height}, surface.format);
    glTexSubImage2D(GL_TEXTURE_2D, 0, left, top, width, height, glFormat(surface.format), glType(surface.format),
                    converted.data());
}

void Renderer::beginOffscreen(unsigned texture, int width, int height) {
    glBindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    glViewport(0, 0, width, height);
}

void Renderer::clear(std::uint32_t color) {
    const auto channel = [color](int shift) { return static_cast<GLfloat>(color >> shift & 0xFF) / 255; };
    glClearColor(channel(16), channel(8), channel(0), channel(24));
    glClear(GL_COLOR_BUFFER_BIT);
    ++m_Counters.clears;
}

void Renderer::draw(const Composition& composition, const Shaders::Projection& projection) {
    if (findCover(composition) == composition.layers.end()) clear(composition.background);
    for (const DrawList* layer : visibleLayers(composition)) draw(*layer, projection);
}

void Renderer::draw(const DrawList& list, const Shaders::Projection& projection) {
    if (list.empty()) return;
    glBufferData(GL_ARRAY_BUFFER, std::ssize(list.vertices) * sizeof(Vertex), list.vertices.data(), GL_STREAM_DRAW);
    int quad = 0;
    for (const Batch& batch : list.batches) {
        m_Shaders.use(batch.material, projection);
        bind(batch.material);
        for (const int end = quad + batch.quads; quad < end;) {
            const int index = quad % kMaxQuadsPerCall;
            if (index == 0) pointAtQuad(quad);
            const int count = std::min(end - quad, kMaxQuadsPerCall - index);
            glDrawElements(GL_TRIANGLES, count * kIndicesPerQuad, GL_UNSIGNED_SHORT,
                           bufferOffset(index * kIndicesPerQuad * sizeof(GLushort)));
            quad += count;
            ++m_Counters.drawCalls;
        }
    }
}

void Renderer::bind(const Material& material) {
    (material.blend ? glEnable : glDisable)(GL_BLEND);
    if (!material.surface) return;
    GlTexture& texture = m_Textures.find(material.surface)->second;
    glBindTexture(GL_TEXTURE_2D, texture.name);
    const GLint minFilter = glMinFilter(material.smoothing, material.surface->mipMaps);
    if (std::exchange(texture.minFilter, minFilter) != minFilter) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, minFilter == GL_NEAREST ? GL_NEAREST : GL_LINEAR);
    }
    const GLint wrap = material.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    if (std::exchange(texture.wrap, wrap) != wrap) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    }
}

void Renderer::dropUnusedTextures() {
    std::erase_if(m_Textures, [](const auto& entry) {
        if (!entry.first.expired()) return false;
        glDeleteTextures(1, &entry.second.name);
        return true;
    });
}

}  // namespace driftkin::scene
