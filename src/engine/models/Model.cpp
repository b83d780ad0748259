/*
 * Turns loaded source data into something on the screen: a movie that plays, or still art baked
 * into an image for the current scale. The load methods first drop the previous art and then lead
 * to finishLoad(), or to ModelManager::failModel() when the art cannot be made. Playing, tinting
 * and hit tests branch on whether a movie or an image is held. dispose() gives back what the model
 * still has queued, shown or registered with the manager.
 */
#include "engine/models/Model.h"

#include "engine/models/ModelManager.h"
#include "engine/models/ModelSourceVO.h"
#include "engine/util/Utils.h"
#include "game/Debug.h"
#include "platform/core/Random.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/scene/Filter.h"
#include "platform/scene/Image.h"
#include "tovin/display/Movie.h"

namespace driftkin {
namespace {

constexpr int kDefaultTextureSide = 64;
constexpr int kRandomFrame = -1;
constexpr double kMovieAlpha = 0.999;
constexpr std::uint32_t kWhite = 0xFFFFFF;

Ref<scene::Texture> s_DefaultTexture;

/// The size that the header of a compressed texture states.
std::optional<Point> atfSize(const Bytes& file) {
    constexpr std::string_view kSignature = "ATF";
    constexpr std::size_t kShortHeaderFields = 6;
    constexpr std::size_t kLongHeaderFields = 12;
    constexpr std::uint8_t kLongHeaderMark = 0xFF;

    if (file.size() <= kShortHeaderFields || !std::equal(kSignature.begin(), kSignature.end(), file.begin())) return {};
    const std::size_t format = file[kShortHeaderFields] == kLongHeaderMark ? kLongHeaderFields : kShortHeaderFields;
    if (file.size() <= format + 2) return {};
    // The two bytes after the format byte are exponents of two: 9 and 8 mean 512 by 256.
    return Point{std::ldexp(1, file[format + 1]), std::ldexp(1, file[format + 2])};
}

bool isFraction(double value) {
    return value >= 0 && value <= 1;
}

std::uint32_t channel(double fraction) {
    return toUint(fraction * 255);
}

}  // namespace

Model::Model() {
    setTouchable(false);
}

Model::~Model() = default;

void Model::dispose() {
    setFilter(nullptr);
    // The queued job holds a reference to the model and would otherwise still create art for it
    // after disposal.
    if (m_BestStageQualityKey) ModelManager::removeBestStageQualityCallback(*m_BestStageQualityKey);
    m_BestStageQualityKey.reset();
    removeClickPad();
    clearCurrentImage();
    clearCurrentMovie();
    ModelManager::removeModel(*this);
    m_BakeInFilters.clear();
    m_ImageFilterTint = nullptr;
    m_IsLoaded = false;
    onLoadCallback = nullptr;
    onErrorCallback = nullptr;
    Container::dispose();
}

void Model::cleanup() {
    dispose();
}

void Model::initDefaultTexture() {
    if (!s_DefaultTexture) s_DefaultTexture = scene::Texture::empty(kDefaultTextureSide, kDefaultTextureSide);
}

int Model::sortByY(const Model& a, const Model& b) {
    return toInt(a.y() - b.y());
}

// Art

void Model::loadTovin(tovin::Library& library, const std::string& movie, int frame) {
    beginLoad();
    TovinAssetManager::create(library, movie,
                              {.m_OnComplete = completion(this, &Model::onCreateTovinMovie, frame),
                               .m_OnError = completion(this, &Model::onCreateTovinMovieFailed)},
                              {.looping = m_IsLooping});
}

void Model::loadClip(display::DisplayObjectContainer& clip, int frame) {
    beginLoad();
    showStillArt({clip.width(), clip.height()}, frame);
}

void Model::loadAtf(const Bytes& bytes, int frame) {
    beginLoad();
    if (const auto size = atfSize(bytes)) return showStillArt(*size, frame);
    Debug::error("Invalid ATF data");
    ModelManager::failModel(*this);
}

void Model::beginLoad() {
    // When the manager's queue starts this load, the job has already left the queue, so its key no
    // longer cancels anything.
    m_BestStageQualityKey.reset();
    clearCurrentImage();
    clearCurrentMovie();
}

void Model::finishLoad() {
    // The owner's callback is only queued here; the manager runs it from its own update, when
    // m_IsLoaded is already set.
    if (onLoadCallback) ModelManager::addModelLoadedCallback(onLoadCallback, *this);
    m_IsLoaded = true;
}

void Model::showStillArt(Point sourceSize, int frame) {
    m_SourceSize = sourceSize;
    calcScaleValuesFromTargetWidthAndHeight();
    calcScaleToBakeValues();
    // Set before the image is made, because createCurrentImage() asks curFrame() for the frame to
    // bake, and that returns this field while there is no movie.
    m_CurrentFrame = frame;
    createCurrentImage();
    finishLoad();
}

void Model::onCreateTovinMovie(tovin::Movie& movie, int frame) {
    setCurrentMovie(movie);
    if (frame == kRandomFrame) frame = toInt(Random::next() * (totalFrames() - 1));
    if (frame != curFrame()) gotoFrame(frame);
    // Starting on the last frame is announced, and a listener may have disposed the model.
    if (m_Movie) finishLoad();
}

void Model::onCreateTovinMovieFailed() {
    Debug::log("Model: unable to load " + m_UrlStr);
    ModelManager::failModel(*this);
}

void Model::setCurrentMovie(tovin::Movie& movie) {
    m_Movie = movie;
    movie.setName(m_UrlStr + ":" + movieName);
    // Measured before scaleMovie(), because the stored size is the one at scale 1.
    m_SourceSize = Point{movie.width(), movie.height()};
    m_CompleteCount = 0;
    getUnwrappedMovie()->labelPassed.add(this, &Model::onLabelPassed);
    calcScaleValuesFromTargetWidthAndHeight();
    scaleMovie();
    movie.setAlpha(kMovieAlpha);
    addChild(movie);
}

void Model::createCurrentImage() {
    // The image has the bake scale in itself, so the container supplies only the rest: art wanted
    // at 3 and baked at 2 needs 1.5 from the container.
    m_DisplayObjectScale = m_ToBakeScale;
    m_ScaleSet = true;
    m_Image = ModelManager::createImage(m_UrlStr, m_ToBakeScale.x, m_ToBakeScale.y, curFrame(), m_BakeInFilters);
    if (!m_Image) return;
    addChild(m_Image);
    updateContainerScale();
    flatten();
}

void Model::clearCurrentImage() {
    if (!m_Image) return;
    ModelManager::freeImageData(*this);
    removeChild(std::exchange(m_Image, nullptr), true);
}

void Model::clearCurrentMovie() {
    if (!m_Movie) return;
    getUnwrappedMovie()->labelPassed.remove(this, &Model::onLabelPassed);
    // Must run while m_Movie is still set, since the manager reaches the movie through
    // getDisplayObject().
    ModelManager::freeMovieData(*this);
    removeChild(std::exchange(m_Movie, nullptr));
}

bool Model::getIsLoaded() const {
    return m_IsLoaded;
}

bool Model::getHasFailed() const {
    return m_HasFailed;
}

Ref<scene::DisplayObject> Model::getDisplayObject() const {
    if (m_Movie) return m_Movie;
    return m_Image;
}

void Model::reload() {
    clearCurrentImage();
    if (!m_Movie) createCurrentImage();
}

void Model::unloadBackingAsset() {
    ModelManager::unloadBackingAsset(*this);
}

// Playing

Ref<tovin::Movie> Model::getUnwrappedMovie() const {
    Ref<tovin::Movie> movie = m_Movie;
    // Goes down through the first child of each one-frame movie. A one-frame wrapper around a
    // 20-frame movie gives the inner one; a chain that ends without such a movie falls back to
    // m_Movie. The result is therefore null only when there is no movie at all, and callers that
    // have checked m_Movie use it directly.
    while (movie && movie->numFrames() == 1) {
        movie = movie->numChildren() > 0 ? refCast<tovin::Movie>(movie->getChildAt(0)) : nullptr;
    }
    return movie ? movie : m_Movie;
}

int Model::totalFrames() const {
    return m_Movie ? getUnwrappedMovie()->numFrames() : 1;
}

int Model::curFrame() const {
    return m_Movie ? getUnwrappedMovie()->frame() : m_CurrentFrame;
}

void Model::setCurFrame(int frame) {
    playFromFrame(frame);
}

bool Model::getIsAnimated() const {
    return m_Movie && m_Movie->numFrames() > 1;
}

void Model::playFromFrame(int frame) {
    if (m_Movie) Utils::playFromFrame(Ref<scene::DisplayObject>(getUnwrappedMovie()), frame);
}

void Model::gotoFrame(int frame) {
    playFromFrame(frame);
}

void Model::stop() {
    if (m_Movie) m_Movie->stop();
}

void Model::onLabelPassed(const std::string& label) {
    if (label != tovin::Movie::LAST_FRAME) return;
    // A pass over the last frame counts whether the movie loops or not; only the event differs.
    ++m_CompleteCount;
    dispatchEventWith(m_IsLooping ? kEventAnimLooped : kEventAnimComplete);
}

int Model::getCompleteCount() const {
    return m_CompleteCount;
}

void Model::resetCompleteCount() {
    m_CompleteCount = 0;
}

// Filters and tint

void Model::setBakeInFilters(const BakeInFilters& filters) {
    if (m_Movie) return Debug::error("Model.setBakeInFilters: not valid for Movies, " + m_UrlStr);
    if (filters == m_BakeInFilters) return;
    m_BakeInFilters = filters;
    // Before the art has loaded the filters are only stored, and the first bake picks them up.
    if (m_IsLoaded) reload();
}

const BakeInFilters& Model::getBakeInFilters() const {
    return m_BakeInFilters;
}

// The cached picture is dropped before a new filter goes on. The closing flatten() does nothing
// while a filter is set, so it matters when the filter has been removed.
void Model::setFilter(const Ref<scene::Filter>& value) {
    if (value != filter()) {
        if (value) unflatten();
        Container::setFilter(value);
    }
    flatten();
}

void Model::flatten() {
    // A filter caches its output by itself.
    if (m_AllowFlatten && !m_Movie && !filter()) Container::flatten();
}

void Model::setAllowFlatten(bool allowed) {
    if (allowed == m_AllowFlatten) return;
    m_AllowFlatten = allowed;
    if (allowed) {
        flatten();
    } else {
        unflatten();
    }
}

void Model::setTint(double rMul, double gMul, double bMul, double rOfs, double gOfs, double bOfs) {
    // Multipliers from 0 to 1 without offsets fit into a plain colour: 1, 0.2 and 0 become
    // 0xFF3300. Other values, such as a multiplier of 1.5, need the colour matrix, which is
    // applied to images only.
    if (rOfs == 0 && gOfs == 0 && bOfs == 0 && isFraction(rMul) && isFraction(gMul) && isFraction(bMul)) {
        return setPlainTint(channel(rMul) << 16 | channel(gMul) << 8 | channel(bMul));
    }
    Debug::log("Applying tint for model: " + m_UrlStr + Value(listOf(rMul, gMul, bMul, rOfs, gOfs, bOfs)).asText());
    if (!m_Image) return Debug::log("filters with red/green/blue offsets are supported only on images");

    if (!m_ImageFilterTint) m_ImageFilterTint = make<scene::ColorMatrixFilter>();
    // Four rows of five, for red, green, blue and alpha, with the offsets in the fifth column.
    // alpha() is read once here, so a later change of alpha does not reach the matrix by itself.
    m_ImageFilterTint->setMatrix({rMul, 0, 0, 0, rOfs, 0, gMul, 0, 0, gOfs, 0, 0, bMul, 0, bOfs, 0, 0, 0, alpha(), 0});
    // White removes an earlier plain tint, so that the two do not combine.
    m_Image->setColor(kWhite);
    m_Image->setFilter(m_ImageFilterTint);
    flatten();
}

void Model::setPlainTint(std::uint32_t color) {
    if (m_Image) {
        m_Image->setFilter(nullptr);
        m_Image->setColor(color);
        unflatten();
    } else if (m_Movie) {
        m_Movie->setColor(color);
    } else {
        Debug::log("setTint only on supported on images.");
    }
}

// Hit tests

void Model::addClickPad(scene::DisplayObject& pad) {
    removeClickPad();
    m_ClickPad = pad;
    addChildAt(pad, 0);
}

void Model::removeClickPad() {
    if (contains(m_ClickPad)) m_ClickPad->removeFromParent();
    m_ClickPad = nullptr;
}

void Model::setClickable(bool value) {
    m_IsClickable = value;
}

bool Model::hitTestModel(int globalX, int globalY) {
    if (!m_IsClickable) return false;
    const Point global{static_cast<double>(globalX), static_cast<double>(globalY)};
    // With a pad, an image is hit on the pad or on the image itself. Movies, and images without a
    // pad, go to the manager's test with a point in the model's own coordinates.
    if (m_Image && contains(m_ClickPad)) {
        return m_ClickPad->hitTest(m_ClickPad->globalToLocal(global), true) ||
               m_Image->hitTest(m_Image->globalToLocal(global));
    }
    return ModelManager::hitTest(*this, globalToLocal(global));
}

// Answers with the model itself rather than the child under the point, and does not look at the
// touchable flag that the constructor turns off.
Ref<scene::DisplayObject> Model::hitTest(Point point, bool /*forTouch*/) {
    return m_IsClickable && m_IsLoaded && ModelManager::hitTest(*this, point) ? this : nullptr;
}

bool Model::getErrorPrinted() const {
    return m_ErrorPrinted;
}

void Model::setErrorPrinted(bool value) {
    m_ErrorPrinted = value;
}

}  // namespace driftkin
