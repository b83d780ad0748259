/*
 * Turns loaded sources into textures and images, and answers hit tests on them. A request looks
 * for a texture of the same frame and filters at a near enough scale, and otherwise uploads
 * compressed data, a plain picture or a rasterised display object. Pictures and rasterised art
 * also leave a bit mask per frame on the source, since a texture's pixels cannot be read back
 * cheaply. Images are tied to their texture record by serial number, and the record counts them.
 * Freeing must therefore happen while the model still has both its image and its source.
 */
#include <fmt/format.h>

#include <bit>

#include "engine/models/Model.h"
#include "engine/models/ModelManager.h"
#include "engine/models/ModelSourceVO.h"
#include "engine/util/Utils.h"
#include "game/Debug.h"
#include "platform/codec/DecodeError.h"
#include "platform/display/Bitmap.h"
#include "platform/display/MovieClip.h"
#include "platform/scene/Image.h"

namespace driftkin {
namespace {

using display::BitmapData;

/// Textures whose squared scales differ by no more than this share are as good as each other.
constexpr double kScaleSharingTolerance = 0.05;
constexpr int kWordBits = ModelHitTestDataVO::kWordBits;

/// By the serial number of the image.
std::map<std::uint64_t, Ref<ModelTextureVO>> s_ImageToTextureVO;

// Hit masks

void recalculateHitTestData(ModelHitTestDataVO& mask, const BitmapData& bitmap, const Rect& region) {
    // Small art keeps its own size and larger art is squeezed per axis: a region of 200 by 40
    // gives a mask of 64 by 40, drawn at 0.32 by 1.
    mask.maskWidth = std::min(toInt(region.width), ModelManager::kHitTestDataSizeDefault);
    mask.maskHeight = std::min(toInt(region.height), ModelManager::kHitTestDataSizeDefault);
    const auto scratch = make<BitmapData>(mask.maskWidth, mask.maskHeight, true, 0);
    const Matrix shrink = Matrix().scale(mask.maskWidth / region.width, mask.maskHeight / region.height);
    scratch->draw(bitmap, {.matrix = shrink, .clipRect = region, .smoothing = true});

    const std::vector<std::uint32_t>& pixels = scratch->image().pixels;
    // One bit per pixel, row by row, with the word count rounded up so the last partial word has
    // room.
    mask.maskBits.assign((pixels.size() + kWordBits - 1) / kWordBits, 0);
    for (std::size_t n = 0; n < pixels.size(); ++n) {
        // The top byte is alpha, so even a faintly visible pixel counts as solid.
        if (pixels[n] >> 24 != 0) mask.maskBits[n / kWordBits] |= 1U << n % kWordBits;
    }
}

/// A larger rasterisation refines a coarse mask.
ModelHitTestDataVO& getHitTestData(ModelSourceVO& source, int frame, const BitmapData& bitmap, const Rect& region) {
    ModelHitTestDataVO& mask = source.m_HitTestData[frame];
    const bool coarse = std::min(mask.maskWidth, mask.maskHeight) < ModelManager::kHitTestDataSizeDefault;
    // A mask of 64 by 40 made from 200 by 40 pixels is redone for a bake of 400 by 80, and becomes
    // 64 by 64. Once both sides reach 64 it is kept for good.
    if (coarse && (mask.maskWidth < region.width || mask.maskHeight < region.height)) {
        recalculateHitTestData(mask, bitmap, region);
    }
    return mask;
}

// Counts one use per texture made; `freeImageData` takes it back when that texture goes.
void addHitTestVO(ModelSourceVO& source, int frame, const BitmapData& bitmap, const Rect& region) {
    if (region.isEmpty()) return Debug::log("no bitmap data for hittest data.");
    ++getHitTestData(source, frame, bitmap, region).refCount;
}

ModelHitTestDataVO* findMask(const Model& model, int frame) {
    if (!model.sourceObj) return nullptr;
    const auto mask = model.sourceObj->m_HitTestData.find(frame);
    return mask == model.sourceObj->m_HitTestData.end() ? nullptr : &mask->second;
}

// Maps the point to the nearest cell. With bounds of 200 by 40 and a mask of 64 by 40, the point
// (100, 20) gives 31.5 and 19.5, so column 32, row 20 and bit 20 * 64 + 32 = 1312. Scaling by the
// side less one keeps a point on the far edge inside the mask.
bool maskHolds(const ModelHitTestDataVO& mask, Point point, const Rect& bounds) {
    const int column = toInt(roundHalfUp(point.x * (mask.maskWidth - 1) / bounds.width));
    const int row = toInt(roundHalfUp(point.y * (mask.maskHeight - 1) / bounds.height));
    const int n = row * mask.maskWidth + column;
    return mask.maskBits.at(n / kWordBits) >> n % kWordBits & 1;
}

// Textures

/// Pixels of a picture file are decoded from it again for a new GL context rather than kept for it.
Ref<scene::Texture> upload(const BitmapData& bitmap, const ModelSourceVO& source) {
    // Opaque art spends all 16 bits on colour; other art gives four of them to alpha.
    const auto format = source.m_IsOpaque ? scene::TextureFormat::kBgr565 : scene::TextureFormat::kBgra4444;
    return scene::Texture::fromDecoded(bitmap.image(), bitmap.sourceFile(),
                                       {.format = format, .mipMaps = source.m_MipMapped});
}

// An exact match is sought through the whole list first, so a merely similar texture that was made
// earlier cannot win over it.
Ref<ModelTextureVO> findQuantizedScaleMatch(const std::vector<Ref<ModelTextureVO>>& records, Point scale) {
    for (const auto& record : records) {
        if (record->scaleX == scale.x && record->scaleY == scale.y) return record;
    }
    const double wanted = scale.x * scale.x + scale.y * scale.y;
    for (const auto& record : records) {
        const double baked = record->scaleX * record->scaleX + record->scaleY * record->scaleY;
        const bool sameSigns = record->scaleX > 0 && record->scaleY > 0;
        // The tolerance applies to squares, so it allows about 2.5% in plain scale. For a wanted
        // scale of 1 by 1, a bake at 0.98 gives 1.9208 against 2, a difference of 4%, and is
        // shared; one at 0.97 differs by 5.9% and is not.
        if (sameSigns && std::abs(wanted - baked) / std::max(wanted, baked) <= kScaleSharingTolerance) return record;
    }
    return nullptr;
}

/// Once the texture and the hit mask are made, the picture lets its pixels go; another texture decodes them again.
void createBitmapDataFastPath(const display::Bitmap& picture, ModelSourceVO& source, ModelTextureVO& record) {
    BitmapData& pixels = *picture.bitmapData();
    record.m_Texture = upload(pixels, source);
    record.scaleX /= picture.scaleX();
    record.scaleY /= picture.scaleY();
    record.m_FromBitmapData = true;
    addHitTestVO(source, record.frame, pixels, pixels.rect());
    // Comes last, because both the upload and the mask read the pixels.
    pixels.releasePixels();
}

/// Null when the art is too large for a texture, or its border leaves nothing of it.
Ref<BitmapData> createBitmapDataFromDisplayObject(const display::DisplayObject& content, const Rect& bounds,
                                                  Point scale, const ModelSourceVO& source, ModelTextureVO& record) {
    const double border = source.m_BorderPixels;
    // The art is resized so that the border fits inside the nominal size, while anti-seaming
    // pixels enlarge it. At scale 1, art 100 wide with a border of 2 and no anti-seaming shrinks
    // to 96, and the borders bring the region back to 100.
    const double growth = 2 * (source.m_AntiSeamingPixels - border);
    const Point nominal{scale.x * bounds.width, scale.y * bounds.height};
    scale = {scale.x * (nominal.x + growth) / nominal.x, scale.y * (nominal.y + growth) / nominal.y};

    const Rect region{0, 0, std::ceil(std::abs(scale.x * bounds.width) + 2 * border),
                      std::ceil(std::abs(scale.y * bounds.height) + 2 * border)};
    // Tested before the rounding below, so a negative side is never converted to unsigned and no
    // oversized bitmap is allocated.
    if (region.isEmpty() || std::max(region.width, region.height) > scene::Texture::kMaxSize) return nullptr;
    const auto powerOfTwo = [](double side) { return static_cast<int>(std::bit_ceil(toUint(side))); };
    // The bitmap is padded to powers of two, 100 becoming 128; the drawn region remembers which
    // part holds the art.
    const auto bitmap = make<BitmapData>(powerOfTwo(region.width), powerOfTwo(region.height), true, 0);

    // Moves the art's top left corner to the border, rounded down to a whole pixel. The negated
    // shift is stored so that `createImage` can set the pivot to the art's own origin: bounds
    // starting at -10 at scale 1 without a border give a shift of 10 and a pivot of 10.
    const Point origin{std::floor(-bounds.x * scale.x + border), std::floor(-bounds.y * scale.y + border)};
    bitmap->draw(content, {.matrix = Matrix().scale(scale.x, scale.y).translate(origin.x, origin.y)});
    record.xTrans = -origin.x;
    record.yTrans = -origin.y;
    record.m_DrawnRegion = region;
    return bitmap;
}

void rasterise(const Ref<display::DisplayObject>& content, ModelSourceVO& source, ModelTextureVO& record) {
    // The frame has to be set before measuring, since the bounds depend on it.
    Utils::stopAtFrame(content, record.frame);
    const Rect bounds = content->getBounds(content);
    if (bounds.isEmpty()) return;

    const display::FilterList ownFilters = content->filters();
    display::FilterList filters = ownFilters;
    filters.insert(filters.end(), record.m_Filters.begin(), record.m_Filters.end());
    // The source's art is shared by later bakes, so the baked-in filters are added only for the
    // drawing and its own list is put back afterwards, even when no bitmap results.
    content->setFilters(std::move(filters));
    // The bounds are in the content's own coordinates, so its own scale has to be multiplied in.
    const Point scale{content->scaleX() * record.scaleX, content->scaleY() * record.scaleY};
    const auto bitmap = createBitmapDataFromDisplayObject(*content, bounds, scale, source, record);
    content->setFilters(ownFilters);
    if (!bitmap) return;

    addHitTestVO(source, record.frame, *bitmap, record.m_DrawnRegion);
    // The image shows only the drawn part of the padded texture. The part owns the whole, so
    // disposing of it frees both.
    record.m_Texture =
        scene::Texture::fromTexture(*upload(*bitmap, source), record.m_DrawnRegion, {.frame = {}, .ownsParent = true});
    bitmap->dispose();
}

/// Leaves the record without a texture when the art yields none.
void makeTexture(ModelSourceVO& source, ModelTextureVO& record) {
    // Compressed data wins over a clip. A decoding failure is logged and shows up only as a record
    // without a texture.
    if (source.m_AtfData) {
        try {
            record.m_Texture = scene::Texture::fromAtfData(*source.m_AtfData);
        } catch (const DecodeError& error) {
            Debug::error("Could not load: " + source.m_UrlStr + " because " + error.what());
        }
        return;
    }
    if (!source.m_ClipSource || source.m_ClipSource->numChildren() == 0) return;
    const auto content = source.m_ClipSource->getChildAt(0);
    const auto picture = refCast<display::Bitmap>(content);
    // A picture with filters cannot be uploaded as it is, and is rasterised like other art.
    if (picture && record.m_Filters.empty()) return createBitmapDataFastPath(*picture, source, record);
    rasterise(content, source, record);
}

Ref<ModelTextureVO> createTextureData(ModelSourceVO& source, Point scale, int frame, const BakeInFilters& filters) {
    if (scale.x < 0 || scale.y < 0) throw std::invalid_argument("Don't use negative scale anymore");
    if (scale.x == 0 || scale.y == 0) return nullptr;
    // The key leaves out the scale, so one list holds all bakes of a frame and filter set at their
    // different scales.
    const std::string key = ModelManager::getTextureHashString(frame, filters);
    if (const auto shared = findQuantizedScaleMatch(source.m_TextureArray[key], scale)) return shared;

    const auto record = make<ModelTextureVO>();
    record->scaleX = scale.x;
    record->scaleY = scale.y;
    record->frame = frame;
    record->m_Filters = filters;
    makeTexture(source, *record);
    // A failed record is not stored, so the next request tries again.
    if (!record->m_Texture) return nullptr;

    record->parent = source;
    record->lookupStr = key;
    source.m_TextureArray[key].push_back(record);
    return record;
}

}  // namespace

Ref<scene::Image> ModelManager::createImage(const std::string& url, double scaleX, double scaleY, int frame,
                                            const BakeInFilters& filters) {
    const auto source = findSource(url);
    if (!source || !source->m_IsLoaded) return nullptr;
    const auto record = createTextureData(*source, {scaleX, scaleY}, frame, filters);
    if (!record) {
        Debug::log(fmt::format("ModelManager: unable to create bitmap data URL: {} scaleX: {} scaleY: {} frame: {}",
                               url, scaleX, scaleY, frame));
        return nullptr;
    }
    record->urlStr = url;
    // Each image counts once, including those that share a record; `freeImageData` is the
    // counterpart.
    ++record->refCount;

    const auto image = make<scene::Image>(record->m_Texture);
    image->setTouchable(false);
    // Trilinear smoothing blends between mip levels, so it is set only where the texture has them.
    // Pictures uploaded directly keep the default.
    if (source->m_MipMapped && !record->m_FromBitmapData) image->setSmoothing(scene::Smoothing::kTrilinear);
    image->setPivotX(-record->xTrans);
    image->setPivotY(-record->yTrans);
    image->setName(fmt::format("{}:{}", url, frame));
    // Rasterised art already contains its scale, and scaling its image too would apply it twice.
    if (record->m_DrawnRegion.isEmpty()) {
        // Pictures and compressed textures are uploaded at their own size, so the image supplies the bake scale.
        image->setScaleX(scaleX);
        image->setScaleY(scaleY);
    }
    s_ImageToTextureVO[image->serial()] = record;
    return image;
}

Ref<ModelTextureVO> ModelManager::textureVOOf(const Model& model) {
    const auto art = model.getDisplayObject();
    const auto record = art ? s_ImageToTextureVO.find(art->serial()) : s_ImageToTextureVO.end();
    return record == s_ImageToTextureVO.end() ? nullptr : record->second;
}

void ModelManager::freeImageData(Model& model) {
    const auto record = textureVOOf(model);
    if (!record) return;
    // Dropping the entry first makes a second call for the same image do nothing. The local
    // reference keeps the record alive for the steps below.
    s_ImageToTextureVO.erase(model.getDisplayObject()->serial());
    // Other images still show the texture, so only the last one disposes of it.
    if (--record->refCount > 0) return;

    record->m_Texture->dispose();
    if (record->parent) std::erase(record->parent->m_TextureArray[record->lookupStr], record);
    if (ModelHitTestDataVO* mask = findMask(model, record->frame)) --mask->refCount;
}

bool ModelManager::hitTest(Model& model, const Point& point) {
    const auto art = model.getDisplayObject();
    // A scale of 0 leaves a matrix that cannot be inverted.
    if (!art || art->scaleX() == 0 || art->scaleY() == 0) return false;
    const Point local = art->transformationMatrix().inverted().transformPoint(point);
    const Rect bounds = art->getBounds(art.get());
    if (!bounds.contains(local)) return false;
    // Art that is not an image, such as a movie, has no mask here and tests its own shape.
    if (!refCast<scene::Image>(art)) return art->hitTest(local, true) != nullptr;

    if (const ModelHitTestDataVO* mask = findMask(model, model.curFrame())) return maskHolds(*mask, local, bounds);
    // Logged once per model, as hit tests can repeat often.
    if (!model.getErrorPrinted()) {
        Debug::log(fmt::format("ModelManager.hitTest({}) - error - no hitTestData for frame {}", model.m_UrlStr,
                               model.curFrame()));
        model.setErrorPrinted(true);
    }
    return false;
}

// Frame 3 without filters gives "3"; a colour matrix appends "CMF:" and its values, so differently
// tinted bakes never share a texture.
std::string ModelManager::getTextureHashString(int frame, const BakeInFilters& filters) {
    std::string key = std::to_string(frame);
    for (const display::Filter& filter : filters) {
        if (const auto* colors = std::get_if<display::ColorMatrixFilter>(&filter)) {
            key += "CMF:" + Value(ValueList(colors->matrix.begin(), colors->matrix.end())).asText();
        } else {
            Debug::error("ModelManager: need implementation for toString for this filter type");
        }
    }
    return key;
}

}  // namespace driftkin
