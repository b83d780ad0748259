/*
 * Measures, parses and draws SVG documents through librsvg, and keeps the pixels for reuse.
 * Painting parses on first use, takes a raster of the size that the art has on the canvas, and
 * places it there. Views report when they enter and leave the stage, and their count decides
 * whether rasters outlive the paint that made them.
 */
#include "platform/display/detail/Artwork.h"

#include <librsvg/rsvg.h>

#include <unordered_map>

#include "platform/core/Log.h"
#include "platform/core/RunLoop.h"
#include "platform/display/detail/Canvas.h"
#include "platform/display/detail/Space.h"

namespace driftkin::display {
namespace {

constexpr std::size_t kKeptRasters = 4;
constexpr double kLargestRasterSide = 4096;

/// Without a base address the document can refer to no other file.
RsvgHandle* parseSvg(const std::string& svg) {
    if (svg.empty()) throw SymbolFileError("The SVG document is empty");
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error);
    if (handle) return handle;

    std::string reason = error ? error->message : "unknown fault";
    g_clear_error(&error);
    // Strips trailing line breaks; if there is nothing else, `npos + 1` wraps to 0 and the whole
    // reason goes.
    reason.erase(reason.find_last_not_of('\n') + 1);
    throw SymbolFileError("Bad SVG document: " + reason);
}

int rasterSide(double length) {
    // Rounds to the nearest pixel within the limits: 0.2 gives 1, and 5000 gives 4096.
    return toInt(clampTo(std::floor(length + 0.5), 1.0, kLargestRasterSide));
}

}  // namespace

ArtworkDefinition measureSvg(std::string svg) {
    RsvgHandle* handle = parseSvg(svg);
    double width = 0;
    double height = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &width, &height)) {
        gboolean hasViewBox = false;
        RsvgRectangle viewBox{};
        rsvg_handle_get_intrinsic_dimensions(handle, nullptr, nullptr, nullptr, nullptr, &hasViewBox, &viewBox);
        width = hasViewBox ? viewBox.width : 0;
        height = hasViewBox ? viewBox.height : 0;
    }
    // Released before the check below, which may throw.
    g_object_unref(handle);
    // Written as a negation so that NaN is refused too.
    if (!(width > 0 && height > 0)) throw SymbolFileError("The SVG document has neither a size nor a viewBox");
    return {std::move(svg), width, height};
}

std::shared_ptr<Artwork> Artwork::shared(ArtworkDefinition definition) {
    // Weak pointers, so that the table keeps no artwork alive.
    static std::unordered_map<std::size_t, std::weak_ptr<Artwork>> s_ByHash;
    std::weak_ptr<Artwork>& entry = s_ByHash[std::hash<std::string>{}(definition.svg)];
    std::shared_ptr<Artwork> artwork = entry.lock();
    const bool same = artwork && artwork->m_Definition.svg == definition.svg &&
                      artwork->m_Definition.width == definition.width &&
                      artwork->m_Definition.height == definition.height;
    // Also reached when different documents share a hash: the newer one takes over the entry, and
    // the older lives on with its owners.
    if (!same) entry = artwork = std::make_shared<Artwork>(std::move(definition));
    return artwork;
}

Artwork::~Artwork() {
    if (m_Handle) g_object_unref(m_Handle);
}

void Artwork::parse() {
    if (!m_Handle) m_Handle = parseSvg(m_Definition.svg);
}

void Artwork::viewLeft() {
    if (--m_ViewsOnStage > 0) return;
    const std::weak_ptr<Artwork> self = weak_from_this();
    // Without a shared owner there is nothing by which the posted task could tell that the artwork
    // still lives, so the pixels go at once.
    if (self.expired()) return m_Rasters.clear();
    // Drawing the loading screen's two artworks again took 40 ms of each loading step that rearranged its layers.
    RunLoop::post([self] {
        // The count is tested again, since a view may have come back before the task ran.
        if (const auto artwork = self.lock(); artwork && artwork->m_ViewsOnStage == 0) artwork->m_Rasters.clear();
    });
}

// Needs `parse` to have succeeded. The reference holds until its raster is dropped, by a later
// call or by clearing.
const Image& Artwork::pixelsAt(int width, int height) {
    for (const Image& raster : m_Rasters) {
        if (raster.width == width && raster.height == height) return raster;
    }
    // The raster made first goes, however recently it was used.
    if (m_Rasters.size() == kKeptRasters) m_Rasters.pop_front();
    Image& raster = m_Rasters.emplace_back(Image::filled(width, height));

    Canvas canvas(raster);
    // The two scales can differ slightly, because each side was rounded to whole pixels on its
    // own.
    canvas.setMatrix({width / m_Definition.width, 0, 0, height / m_Definition.height, 0, 0});
    const RsvgRectangle viewport{0, 0, m_Definition.width, m_Definition.height};
    rsvg_handle_render_document(m_Handle, canvas.cr, &viewport, nullptr);
    return raster;
}

void Artwork::paint(Canvas& canvas) {
    if (m_Broken) return;
    try {
        parse();
    } catch (const SymbolFileError& error) {
        m_Broken = true;
        return Log::line(error.what());
    }

    const Matrix m = canvas.matrix();
    // The lengths of the transformed axes give the size even for turned art: 100 wide, doubled and
    // turned by 90 degrees, a is 0 and b is 2, which makes 200 pixels.
    const Image& pixels = pixelsAt(rasterSide(m_Definition.width * std::hypot(m.a, m.b)),
                                   rasterSide(m_Definition.height * std::hypot(m.c, m.d)));
    Matrix placed = Matrix{m_Definition.width / pixels.width, 0, 0, m_Definition.height / pixels.height, 0, 0}.then(m);
    // Upright art is copied pixel for pixel, which keeps it sharp.
    const auto fitsRaster = [](double scale, int side) { return std::abs(scale - 1) * side <= 0.5; };
    // The rounding may add up to half a pixel over a whole side: art 100.4 wide has a raster of
    // 100 and is 0.4 off. Mirrored art, with a negative scale, fails the test and keeps its
    // matrix.
    if (m.b == 0 && m.c == 0 && fitsRaster(placed.a, pixels.width) && fitsRaster(placed.d, pixels.height)) {
        placed = {1, 0, 0, 1, std::floor(placed.tx + 0.5), std::floor(placed.ty + 0.5)};
    }
    const SavedState saved(canvas);
    // Art squashed to no width or height has no invertible matrix and is not drawn.
    if (canvas.setMatrix(placed)) canvas.drawImage(pixels, true);
    // Comes after drawing, because `pixels` refers into this queue.
    if (m_ViewsOnStage == 0) m_Rasters.clear();
}

ArtworkView::~ArtworkView() {
    // A view destroyed while on the stage must still be counted out, or the count would not return
    // to 0.
    if (m_OnStage) m_Artwork->viewLeft();
}

void ArtworkView::start() {
    DisplayObject::start();
    addEventListener(Event::ADDED_TO_STAGE, this, &ArtworkView::onStageChange);
    addEventListener(Event::REMOVED_FROM_STAGE, this, &ArtworkView::onStageChange);
}

void ArtworkView::onStageChange(Event& event) {
    const bool onStage = event.type() == Event::ADDED_TO_STAGE;
    // Only a real change passes, so a repeated event cannot count a view twice.
    if (std::exchange(m_OnStage, onStage) == onStage) return;
    if (onStage) {
        m_Artwork->viewEntered();
    } else {
        m_Artwork->viewLeft();
    }
}

}  // namespace driftkin::display
