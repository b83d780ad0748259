/*
 * Loads the background layers of a level, rasterises them into textures and shifts them as the
 * camera moves. loadBackground starts the art loads and joins their callbacks; drawing waits until
 * both the art and the level's camera bounds are there, whichever comes last, with backgroundDirty
 * and m_BackgroundBoundsReady carrying that state between calls. renderBackground then sizes and
 * builds a clip for each layer that belongs to the current region, and updateBackgroundScrolling
 * places the clips by their scroll factor. unloadBackground resets the shared state, which must
 * happen before another set of tags can load.
 */
#include "engine/display/Display.h"
#include "engine/display/GpuUtils.h"
#include "engine/playfield/Playfield.h"
#include "engine/util/MathUtils.h"
#include "engine/util/SyncCurryCallbackObject.h"
#include "engine/util/Utils.h"
#include "engine/vo/BackgroundTagVO.h"
#include "engine/vo/FilenameTagVO.h"
#include "game/Debug.h"
#include "game/Globals.h"
#include "game/screen/Game.h"
#include "managers/assets/ClipAssetManager.h"
#include "managers/data/DeviceCapabilitiesManager.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/MovieClip.h"
#include "platform/scene/Image.h"
#include "platform/scene/Quad.h"
#include "platform/scene/Texture.h"

namespace driftkin {
namespace {

constexpr char kErrorStars[] = "*****************************************";
constexpr std::uint32_t kOpaqueWhite = 0xFFFFFFFF;

// Rounds up to a power of two: 300 gives 512, 512 stays 512, 256.5 gives 512, and zero or less
// gives 1.
int nextPowerOfTwo(double size) {
    int power = 1;
    while (power < size) power *= 2;
    return power;
}

Ref<scene::Container> namedContainer(const std::string& name) {
    auto container = make<scene::Container>();
    container->setName(name);
    return container;
}

double stageWidth() {
    return Globals::initStageWidth;
}

double stageHeight() {
    return Globals::initStageHeight;
}

/// The texture of a rasterised layer, with fewer bits on a device that is short of memory.
Ref<scene::Texture> layerTexture(display::BitmapData& bitmap, bool repeat) {
    const GpuUtils::Format format =
        DeviceCapabilitiesManager::isLowMemory() ? GpuUtils::detectRequiredFormat(bitmap) : GpuUtils::Format::kBgra;
    return GpuUtils::textureFromBitmapData(bitmap, format, {.repeat = repeat});
}

// Coordinates run from 0 to 1 over one texture, so on a repeating texture a value of 2.5 shows two
// and a half copies.
void setTexCoords(scene::Image& image, double across, double down) {
    image.setTexCoords(scene::kTopLeft, {0, 0});
    image.setTexCoords(scene::kTopRight, {across, 0});
    image.setTexCoords(scene::kBottomLeft, {0, down});
    image.setTexCoords(scene::kBottomRight, {across, down});
}

// The callers catch every std::exception, so the line from error.what() tells the real cause even
// when size was not the problem.
void logTooBig(const char* title, const std::exception& error, const display::DisplayObject& art, double scale) {
    Debug::log(title);
    Debug::log(kErrorStars);
    Debug::log(error.what());
    Debug::log("backgroundClip: " + art.name() + " is way too big");
    Debug::log(fmt::format("{} {}", art.width(), art.height()));
    Debug::log(fmt::format("{} {}", scale, scale));
    Debug::log(kErrorStars);
}

/// The art is seen only through its layer's texture, so the pixels that its pictures decoded to draw it need not
/// stay; they are decoded again from their files if the layer is drawn anew.
void releaseDecodedArt(display::DisplayObject& art) {
    // A picture is a leaf and drops its own pixels; a container is walked child by child at any
    // depth. Other display objects are left as they are.
    if (const Ref<display::Bitmap> picture = refCast<display::Bitmap>(&art)) {
        if (const Ref<display::BitmapData> pixels = picture->bitmapData()) pixels->releasePixels();
    } else if (const Ref<display::DisplayObjectContainer> group = refCast<display::DisplayObjectContainer>(&art)) {
        for (int i = 0; i < group->numChildren(); ++i) releaseDecodedArt(*group->getChildAt(i));
    }
}

/// A strip or a sheet of the art repeated over the layer.
Ref<scene::DisplayObject> tiledLayer(const BackgroundTagVO& tag, display::DisplayObject& art, double layerWidth,
                                     double layerHeight) {
    // The limit applies to the texture alone. The size on screen comes from the art's own size
    // below, so clamped art loses sharpness but not extent.
    const Point fitted =
        Utils::clampDimensions(art.width(), art.height(), Game::MAX_BACKGROUND_WIDTH, Game::MAX_BACKGROUND_HEIGHT);
    const int textureWidth = nextPowerOfTwo(fitted.x);
    const int textureHeight = nextPowerOfTwo(fitted.y);
    const double artWidth = art.width();
    const double artHeight = art.height();
    Utils::resetRegPoint(Ref<display::DisplayObject>(art));
    auto bitmap = make<display::BitmapData>(textureWidth, textureHeight, true, 0);
    // The art is stretched to fill the whole texture, because a repeat wraps at the texture's
    // edges and an unfilled margin would show as a gap between copies. Art of 300 by 100, if not
    // clamped, fills 512 by 128. The stretch vanishes again on screen, where one copy takes
    // repeatWidth by repeatHeight.
    bitmap->draw(art,
                 {.matrix = Matrix{}.scale(textureWidth / artWidth, textureHeight / artHeight), .smoothing = true});
    releaseDecodedArt(art);
    const double repeatWidth = artWidth * tag.scale;
    const double repeatHeight = artHeight * tag.scale;
    double width = layerWidth;
    double height = layerHeight;
    // A horizontal strip is one copy high and a vertical one is one copy wide, which makes the
    // texture coordinate on that axis exactly 1. Other tile methods cover the layer both ways.
    if (tag.tileMethod == BackgroundTagVO::TILE_METHOD_HORIZONTAL) height = repeatHeight;
    if (tag.tileMethod == BackgroundTagVO::TILE_METHOD_VERTICAL) width = repeatWidth;
    auto image = make<scene::Image>(layerTexture(*bitmap, true));
    image->setName("tiledImage");
    image->setWidth(width);
    image->setHeight(height);
    // The number of copies on each axis. A layer 1300 wide with art 300 wide at scale 0.5 has
    // copies 150 wide, so about 8.67 of them fit across.
    setTexCoords(*image, width / repeatWidth, height / repeatHeight);
    auto tileClip = namedContainer("tileClip");
    tileClip->addChild(image);
    if (tag.tileMethod == BackgroundTagVO::TILE_METHOD_HORIZONTAL) {
        tileClip->setY((layerHeight - tag.scale * repeatHeight) * tag.yPercent);
    } else if (tag.tileMethod == BackgroundTagVO::TILE_METHOD_VERTICAL) {
        tileClip->setX((layerWidth - tag.scale * repeatWidth) * tag.xPercent);
    }
    return tileClip;
}

/// The art drawn once, at its scale, on white.
Ref<scene::DisplayObject> singleLayer(const BackgroundTagVO& tag, display::DisplayObject& art) {
    const double width = art.width() * tag.scale;
    const double height = art.height() * tag.scale;
    Utils::resetRegPoint(Ref<display::DisplayObject>(art));
    // Unlike a tile, the art is neither clamped nor stretched to the texture. At 600 by 300 after
    // scaling it lies in a bitmap of 1024 by 512, and the rest keeps the white fill.
    auto bitmap = make<display::BitmapData>(nextPowerOfTwo(width), nextPowerOfTwo(height), false, kOpaqueWhite);
    bitmap->draw(art, {.matrix = Matrix{}.scale(tag.scale, tag.scale), .smoothing = true});
    releaseDecodedArt(art);
    auto image = make<scene::Image>(layerTexture(*bitmap, false));
    image->setName("singleImage");
    auto singleClip = namedContainer("singleClip");
    singleClip->addChild(image);
    return singleClip;
}

// The quad starts in the primary colour and its two bottom corners take the secondary one, which
// gives a vertical gradient, or a flat fill when both are equal.
Ref<scene::DisplayObject> fillLayer(const BackgroundTagVO& tag, double width, double height) {
    auto quad = make<scene::Quad>(width, height, tag.primaryColor);
    quad->setName("backgroundFill");
    quad->setVertexColor(scene::kBottomLeft, tag.secondaryColor);
    quad->setVertexColor(scene::kBottomRight, tag.secondaryColor);
    return quad;
}

// Zero sizes are refused as well as absent art, since tiledLayer divides by the art's width and
// height.
bool hasArt(const BackgroundClipVO& layer) {
    return layer.clipFile && layer.clipFile->width() > 0 && layer.clipFile->height() > 0;
}

}  // namespace

void Game::loadBackground(const std::vector<Ref<BackgroundTagVO>>& backgroundTags) {
    // A background that is already there is kept, whatever the new tags are; call unloadBackground
    // first to replace it. No render follows from this call, so the flag is set here.
    if (m_Background || backgroundTags.empty()) {
        m_RenderBackgroundCalled = true;
        return;
    }
    unloadBackground();
    m_Background = namedContainer(Display::LAYER_BACKGROUND);
    // While this is false, setBackgroundDirty can only set its flag. A load that completes during
    // the loop below therefore cannot draw a half-built list of layers.
    m_BackgroundBoundsReady = false;
    const auto needsArt = [](const Ref<BackgroundTagVO>& tag) { return tag->type != BackgroundTagVO::TYPE_FILL; };
    // Waits for one report from each layer that needs art; fills have nothing to load.
    const auto join = make<SyncCurryCallbackObject>(static_cast<int>(std::ranges::count_if(backgroundTags, needsArt)));
    join->onComplete = weakly(this, &Game::setBackgroundDirty);
    join->setTimeout(0);
    int withoutClip = 0;
    for (const auto& tag : backgroundTags) {
        auto layer = make<BackgroundClipVO>();
        layer->tag = tag;
        if (needsArt(tag)) {
            const std::string filename = tag->filenameTag ? tag->filenameTag->getFilename() : std::string();
            // Success and failure both report, so one broken file does not hold back the other
            // layers. Its own layer is skipped later by hasArt.
            layer->clipFile =
                ClipAssetManager::load(filename, {.m_OnComplete = [join](display::DisplayObject&) { join->report(); },
                                                  .m_OnError = [join](const LoadError&) { join->report(); }});
            if (!layer->clipFile) ++withoutClip;
        }
        // The order of the tags is the order of drawing: later layers are added over earlier ones.
        m_BackgroundClips.push_back(layer);
    }
    // With nothing but fills no callback will come, so the background is marked as ready to draw
    // here.
    if (join->getPendingCount() == 0) setBackgroundDirty();
    m_Display->addLayer(m_Background, Display::LAYER_BACKGROUND);
    m_Display->moveLayerToBack(Display::LAYER_BACKGROUND);
    // A layer without a file name gets no clip and so no callback. It counts as a failed load, or the sky would wait
    // for it for ever.
    for (int i = 0; i < withoutClip; ++i) join->report();
}

// The art of a level arrives while that level loads. It is drawn only once the playfield has the level's camera
// bounds, since before then the playfield still holds those of the previous level, or none.
void Game::setBackgroundDirty() {
    if (m_BackgroundBoundsReady && playfield && playfield->areTilesLoaded()) {
        backgroundDirty = false;
        return renderBackground();
    }
    backgroundDirty = true;
}

// The bounds must be set before the drawing, which measures them. Art that arrived earlier left
// backgroundDirty set and is drawn now; art still on its way is drawn by setBackgroundDirty when
// it comes.
void Game::setCameraBoundsAndReboundCamera() {
    playfield->setCameraBounds();
    m_BackgroundBoundsReady = true;
    if (std::exchange(backgroundDirty, false)) renderBackground();
    playfield->reboundCamera();
}

void Game::forceSetCameraBoundsAndReboundCamera() {
    playfield->setCameraBounds();
    m_BackgroundBoundsReady = true;
    // The drawing below happens whether or not the art has arrived, and it settles a pending
    // request, which would otherwise draw the same layers again.
    backgroundDirty = false;
    renderBackground();
    playfield->reboundCamera();
}

void Game::renderBackground() {
    m_RenderBackgroundCalled = true;
    auto corners = playfield ? playfield->getCameraBoundsScreenCorners() : std::vector<Point>{};
    if (!m_Background || corners.empty()) {
        return Debug::logf("Game.renderBackground: background:% playfield:% playfield camera bounds: %",
                           m_Background != nullptr, playfield != nullptr, !corners.empty());
    }
    m_Background->removeChildren();
    const double zoom = playfield->zoomFactor();
    // Layers are measured at one fixed zoom, so their size does not depend on the zoom of the
    // moment. The corners have to be read again after the change.
    playfield->setZoomFactor(Playfield::kZoomMax);
    corners = playfield->getCameraBoundsScreenCorners();
    const auto [left, right] = std::ranges::minmax(corners, {}, &Point::x);
    const auto [top, bottom] = std::ranges::minmax(corners, {}, &Point::y);
    for (const auto& layer : m_BackgroundClips) renderBackgroundLayer(*layer, right.x - left.x, bottom.y - top.y);
    // The zoom goes back before the scrolling is updated, because that reads the screen corners
    // anew and must see the real zoom.
    playfield->setZoomFactor(zoom);
    updateBackgroundScrolling();
}

void Game::renderBackgroundLayer(BackgroundClipVO& layer, double cameraWidth, double cameraHeight) {
    const BackgroundTagVO& tag = *layer.tag;
    if (layer.clipFile) Utils::stopAll(layer.clipFile);
    const bool fill = tag.type == BackgroundTagVO::TYPE_FILL;
    // A layer with an empty region list matches no region and is not drawn.
    const bool inRegion = std::ranges::find(tag.regionList, playfield->curRegion) != tag.regionList.end();
    if (!inRegion || (!fill && !hasArt(layer))) return;
    // The screen plus the share of the camera bounds that the layer scrolls through. With a stage
    // of 800, bounds of 1000 and a factor of 0.5 it is 1300; a factor of 0 gives a layer of just
    // the stage's size.
    const double width = stageWidth() + cameraWidth * tag.scrollFactor;
    const double height = stageHeight() + cameraHeight * tag.scrollFactor;
    auto clip = namedContainer("clip");
    if (fill) {
        clip->addChild(fillLayer(tag, width, height));
    } else if (tag.type == BackgroundTagVO::TYPE_TILE) {
        try {
            clip->addChild(tiledLayer(tag, *layer.clipFile, width, height));
        } catch (const std::exception& error) {
            // After a failure the clip stays empty but is still added, and the remaining layers
            // are drawn.
            logTooBig("BACKGROUND CLIP TILE ERROR", error, *layer.clipFile, tag.scale);
        }
    } else {
        try {
            clip->addChild(singleLayer(tag, *layer.clipFile));
        } catch (const std::exception& error) {
            logTooBig("BACKGROUND CLIP SINGLE ERROR", error, *layer.clipFile, tag.scale);
        }
    }
    clip->flatten();
    layer.clip = clip;
    layer.maxWidth = width;
    layer.maxHeight = height;
    m_Background->addChild(clip);
}

void Game::updateBackgroundScrolling() {
    if (!m_Background || !playfield) return;
    const auto corners = playfield->getCameraBoundsScreenCorners();
    if (corners.empty()) return;
    const Point camera = MathUtils::centerOfPolygon(corners);
    const Point centre{stageWidth() / 2, stageHeight() / 2};
    for (const auto& layer : m_BackgroundClips) {
        if (!layer->clip) continue;
        const double factor = layer->tag->scrollFactor;
        // Centres the layer on the stage, then moves it by its share of the camera's offset. With
        // a stage of 800, a width of 1300 and a factor of 0.5, x is -250 when the bounds are
        // centred. Bounds of 1000 shifted by 500 either way give 0 or -500, so the layer still
        // just covers the screen. A factor of 0 keeps it still.
        layer->clip->setPosition(centre.x - layer->maxWidth / 2 - (centre.x - camera.x) * factor,
                                 centre.y - layer->maxHeight / 2 - (centre.y - camera.y) * factor);
    }
}

// Clips already drawn stay on show, since they use their own textures. A later renderBackground
// would remove them and draw only the fills. Each reference is cleared as it is taken, so a second
// call unloads nothing twice.
void Game::unloadBackgroundAssets() {
    for (const auto& layer : m_BackgroundClips) {
        if (const auto art = std::exchange(layer->clipFile, nullptr)) {
            ClipAssetManager::unload(refCast<display::MovieClip>(art));
        }
    }
}

void Game::unloadBackground() {
    Debug::log("Game.unloadBackground");
    unloadBackgroundAssets();
    for (const auto& layer : m_BackgroundClips) {
        if (const auto clip = std::exchange(layer->clip, nullptr)) clip->removeFromParent();
    }
    m_BackgroundClips.clear();
    backgroundDirty = false;
    m_BackgroundBoundsReady = false;
    // The layer is removed only if one was added; loadBackground also comes through here with no
    // background yet. The null m_Background is what lets the next load proceed.
    if (std::exchange(m_Background, nullptr)) m_Display->removeLayer(Display::LAYER_BACKGROUND);
}

void Game::lightsOut(double alpha) {
    if (!m_LightsOutOverlay) return;
    m_LightsOutOverlay->setAlpha(alpha);
    m_LightsOutOverlay->setVisible(true);
}

// Undoes lightsOut, and like it does nothing when there is no overlay.
void Game::lightsIn() {
    if (!m_LightsOutOverlay) return;
    m_LightsOutOverlay->setAlpha(0);
    m_LightsOutOverlay->setVisible(false);
}

}  // namespace driftkin
